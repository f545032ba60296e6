// The point equation groups of the tubular plug-flow family.
//
// Classes 51 (empty tube), 52 (packed tube), 53 (batch) and 56 (dense
// fluidized bed).  The axial assembly calls them at every collocation
// point in a fixed order; each works on a local vector that the layout's
// gather list of its group collects from the point vector (PTVAL), with
// the axial derivatives of the same positions (PTDER) where noted.  The
// mode protocol and the TubeGroup arguments are in tubegroup.h.
//
// Local vectors (n = NCOMP; "E k" is the layout's variable block k, the
// words of one block in order):
//
//   PFRGEO   E17, E47, E48, E49, E50(5), E16, E23, E83, E84, E85, and E80.10
//            under coke (heat 43 with coke effect 332); 14 or 15 words;
//            values and derivatives; needs z.  Rows 3 at the first point,
//            6 elsewhere; nnz 7 (8 with coke) / 18 + 3·NCP (19 + 3·NCP).
//   PFRMAS   E50, E51(n), E52, E53, E77(n), E16, E85; 2n + 9 words; values
//            and derivatives; reads ncomp, mwcomp, CFGOPT(26).  No rows at
//            the first point; else n + 1 rows, nnz (n + 3 + NCP) plus per
//            component 4 + NCP (262), 5 + 2·NCP (261), 6 + 3·NCP (263, 264).
//            Needs the net generation rates E77 as point variables
//            (KINOPT word 9 non-zero): see tube_options_refused.
//   PFRENE   E1, E50, E81, E82, E16, E84, E85; 15 words; values and
//            derivatives.  First point: 1 row, 5 + 2·NCP nnz with heat 42,
//            none otherwise; elsewhere 2 rows, 9 + NCP nnz.
//   PFRPRS   E50, E16, E83, E85, E27, then 52: E62, E63, E24, E25, E26;
//            51: E62, E63; 56: E24, E25, E26; 53: nothing.  Values and
//            derivatives.  No rows at the first point (and no unit calls);
//            else 1 row for 51, 52, 56, nnz 6 + NCP (51, 52), 5 + NCP (56).
//            Sets rows and nnz to 0 on every call first.
//   TUBPOLY  E47, E1, E50, E81, E33(7); 19 words (reports 20); values only;
//            no point arguments.  1 row at every point, 9 nnz (heat 41) or
//            10.  'I' sets the flux (41) or the temperature.
//   RADWALL  E47, E84, E83, E50, E81, E66, E34(16), E80(13); 39 words
//            (reports 40); values and derivatives.  12 rows and 54 nnz at
//            the first point, 13 rows and 56 + NCP nnz elsewhere; 'I'.
//   PFRFLM   E50, E69, E26.1, E25.1, E61.1, E64, E32, E67, E57, E68, E79,
//            E78, E16, E85; 18 words; values and derivatives; film only
//            (CFGOPT(14) = 2).  4 rows and 18 + NCP nnz at every point; 'I'.
//
// PFRINL and PFROUT have no gather list: x is the point vector PTVAL
// itself (globals, then the point's block) and vidxtab the layout; their
// columns are point-local positions.  PFRINL: the reactor's first point,
// n + 10 rows (n + 9 with heat 42, one more with heat 43), 7n + 22 nnz
// (7n + 20 with heat 42, one more with heat 43).  PFROUT: the last point,
// n + 15 rows (n + 16 with heat 43), 6n + 33 nnz (6n + 36).  Neither has a
// derivative column nor an 'I' mode.
#pragma once

#include "common/ftypes.h"
#include "frame/propblock.h"
#include "reactors/tube/tubegroup.h"

namespace kinrx {

void PFRINL(TubeGroup& g);
void PFROUT(TubeGroup& g);

// The port groups of the tube and of the trickle bed are one code on the
// layout entries of each family.  The ports' own blocks are entries 1 to
// 14 in both; the map names the rest.  trickle: the port molar densities
// are closed by the ports' molar volumes (v·rho = 1), the product mean
// molecular weight is that of the product mole fractions, and there is no
// reaction-heat row; otherwise they equal the point's values.
struct PortMap {
  fint stream, comp, mw, dens;                // point stream scalars, composition, mean MW, molar density
  fint tau, load;                             // point residence time, heat load
  fint din_in, dout_in, din_out, dout_out;    // inside and outside diameters at the inlet, at the outlet
  fint din, dout;                             // the point's inside and outside diameters
  fint length;                                // reactor length, then the length coordinates at inlet, outlet
  fint rxheat;                                // the point's reaction heat (tube)
  fint wallpar, wall;                         // radiant wall parameters, radiant wall point variables
  bool trickle;
};
void port_inlet(TubeGroup& g, const PortMap& m);
void port_outlet(TubeGroup& g, const PortMap& m);
void PFRGEO(TubeGroup& g);
// The rows of PFRGEO with the area constants a4 (of D^2 in the area), a2
// (its derivative factor) and a1 (of the coke thickness under coke
// narrowing); the trickle bed's geometry group uses them without coke.
void geometry_rows(TubeGroup& g, bool coke, freal a4, freal a2, freal a1);
void PFRMAS(TubeGroup& g);
void PFRENE(TubeGroup& g);
void PFRPRS(TubeGroup& g);
void PFRFLM(TubeGroup& g);
void TUBPOLY(TubeGroup& g);
void RADWALL(TubeGroup& g);

// Friction factor by the Ergun relation (constants halved: 0.875, 75) of
// the packed tube: 'R' res = f - g·B with g = (1-eps)/eps^3 and
// B = 0.875·a + 75·(1-eps)·b/Re; 'J' writes the five partials by f, Re,
// eps, a, b into vals(1..5) and count = 5; 'I' sets f = g·B.
void FRERGUN(char mode, freal& f, freal re, freal eps, freal a, freal b, freal& res, fint& count, Vec<freal> vals);

// Fanning friction factor by the Colebrook relation of the empty tube:
// 'R' res = 1.7372·s·ln(a) + 1 with s = sqrt(f) (smoothed power of 1000·f)
// and a = 1.256/(Re·s) + e/D/3.7, the logarithm smoothed below 2e-5;
// 'J' writes the partials by f, Re, D, e into vals(1..4), all through the
// smoothed logarithm's slope, and count = 4; 'I' sets f from one pass of
// the relation started at the Blasius value 0.316·Re^-0.25.
void FRCOLEBR(char mode, freal& f, freal re, freal d, freal e, freal& res, fint& count, Vec<freal> vals);

// ---- property blocks on the 33-argument interface (frame/propblock.h) ----
//
// PFRHYD (group 6): hydraulics and heat transfer.  Values list V (its SF
// list): the internal positions but the n mole fractions, that is
//   E50(5), E51(n), E52, E53, E54, E55, [E57, E58 heat 43 or film],
//   [E56 heat 43], E59, E60, E83, [E80.10 coke], then by class
//   52: E29, E30, E24, E25, E26, E61, E62, E63; 51: E28, E62, E63;
//   56: E24, E25, E26, E61; 53: nothing; then E64, E65, E31, E66 as
//   present, and with the film three carried words more (see below).
// The block reads values only (no derivatives).  Equations in the order of
// their defined positions: M, c, rho, mu, [k, Cp], [mu_w], u, Re, [Rep],
// [q, f], [Pr], [Nu], [h].  Host calls: QVM_THERMO ('R', 'I'; two with
// heat 43), RTHERMODXW ('J'; one per property: viscosity, conductivity,
// heat capacity, wall viscosity), with THERMO words 2, 31, 56, 57 set
// around them and restored.  The phase argument: -1 liquid, anything else
// the vapour vector (the exports refuse a reacting phase that is neither).
// W: the internal vector (pfrhyd_length words), the value list (NVAL
// words and one spare) and from there to LRWK the derivative routine's
// work area; pfrhyd_sizes gives the list capacities and a work length for
// one pass over all directions (RTHERMODXW splits its directions to fit a
// shorter one, at least 5n+42 words).
//
// With the pellet film the values list is three words longer than the
// layout's gather list (the heat section carries C+2..C+4, or C+5..C+7
// with heat 43): the caller sizes V from NSF (pfrhyd_sizes().sf), fills
// the words beyond the gathered ones with zero, and in 'I' scatters back
// only the gathered words.
void PFRHYD(const PropBlockArgs& a);
PropBlockSizes pfrhyd_sizes(const fint* cfgopt, fint n);
fint pfrhyd_length(const fint* cfgopt, fint n);
// TUBHYD: PFRHYD of the tube's class (CFGOPT word 5) without heat
// transfer; PCKHYD: the packed-tube block whatever the class, without heat
// transfer, whose 'I' also computes M and c.  THERMO word 2 is 1 around
// their host calls.  No caller in the library.
void TUBHYD(const PropBlockArgs& a);
void PCKHYD(const PropBlockArgs& a);
PropBlockSizes tubhyd_sizes(const fint* cfgopt, fint n);
PropBlockSizes pckhyd_sizes(const fint* cfgopt, fint n);

// PFRENT (group 4): the reaction heat, F_f·h_f + c·Q_R - F·h(T_f, P_f, x).
// V: E1(5), E50(5), E51(n), E52, E53, E79 (n + 13 words; its gather list),
// values only.  One row; modes 'S', 'J', 'R'.  Host calls: QVM_THERMO
// ('R') or QVM_RTHERMODX ('J', whose property vector gives the enthalpy
// at the current point), THERMO word 2 set to 2 and restored.  W: the
// internal vector (2n + 13 words) and the value list (NVAL words).
void PFRENT(const PropBlockArgs& a);
PropBlockSizes pfrent_sizes(fint n);

// Configurations the tube groups (and the trickle bed's mole balances)
// cannot evaluate.  PFRASDR and PFRINI (and TBRASDR, TBRINI) call this
// before writing anything.  Refused, each with an ERROR box on lustd and
// then luerr: KINOPT word 9 = 0 (no net generation rates as point
// variables) for the tube classes and the trickle bed (57); a reacting
// phase other than vapour or liquid (CFGOPT word 29 not 291 or 292) for
// the tube classes.  Classes 54 and 58 are not checked here.  Returns true
// and sets nerr to 1 when anything was refused; writes nothing otherwise.
bool tube_options_refused(Vec<const fint> cfgopt, Vec<const fint> kinopt, fint lustd, fint luerr, fint& nerr);

}  // namespace kinrx
