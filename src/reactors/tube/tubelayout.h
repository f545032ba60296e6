// The variable layout of the tubular plug-flow family (classes 51 empty
// tube, 52 packed tube, 53 batch, 56 dense fluidized bed): the position
// table VIDXTAB (86 entries), the gather lists of the equation groups and
// the two lengths of the point vector.
//
// VIDXTAB entry k is the point-local position of the first word of block
// k; the blocks lie end to end in entry order from position 1, a block
// absent under the options has length 0 (its entry holds the position of
// the block that follows) and entry 86 is NVL + 1.  Entries 1 to 46 are
// global (ports, geometry, parameters), 47 to 85 belong to every
// collocation point.  A point-local position c is global column c when
// c <= NGLB, else column c + (IPT - 1) NVPT at point IPT.
//
// Groups (the point routines call them in this order; GPTR(g) .. GPTR(g+1)-1
// of GIDX is group g's gather list):
//    1 extended-reaction equations (first point only)   2 PHTHERM
//    3 kinetic rate block                                4 PFRENT
//    5 PFRMAS    6 PFRHYD    7 PFRPRS    8 RADWALL (heat 43) or TUBPOLY
//    9 PFRENE   10 PFRFLM (film only)   last (10 or 11) PFRGEO
#pragma once

#include "common/ftypes.h"
#include "reactors/axial/axial_args.h"
#include "reactors/layout_in.h"

namespace kinrx {

// Entries of VIDXTAB by what they hold.
enum TubeEntry : fint {
  TE_FEED = 1,       // feed stream scalars F, T, P, h, v
  TE_FEEDX = 2,      // feed mole fractions (n)
  TE_FEEDMW = 3,     // feed mean molecular weight
  TE_FEEDRHO = 4,    // feed molar density
  TE_PROD = 5,       // product stream scalars
  TE_PRODX = 6,      // product mole fractions (n)
  TE_PRODMW = 7,
  TE_PRODRHO = 8,
  TE_TAUTOT = 9,     // total residence time
  TE_TAUIN = 10,     // inlet residence time
  TE_TAUOUT = 11,    // outlet residence time
  TE_DP = 12,        // pressure drop
  TE_QIN = 13,       // inlet heat duty
  TE_QOUT = 14,      // outlet heat load
  TE_RHEAT = 15,     // outlet reaction heat
  TE_LEN = 16,       // reactor length
  TE_L0 = 17,        // length coordinate at the inlet
  TE_L1 = 18,        // length coordinate at the outlet
  TE_DOIN = 19,      // outside diameter at the inlet
  TE_DIIN = 20,      // inside diameter at the inlet
  TE_DOOUT = 21,
  TE_DIOUT = 22,
  TE_DDIA = 23,      // diameter change per unit length
  TE_CATRHO = 24,    // catalyst density (52, 56)
  TE_DPART = 25,     // particle diameter (52, 56)
  TE_VOID = 26,      // bed voidage (52, 56)
  TE_DPMULT = 27,    // pressure-drop multiplier
  TE_ROUGH = 28,     // wall roughness (51)
  TE_ERGUN1 = 29,    // Ergun multipliers (52)
  TE_ERGUN2 = 30,
  TE_HTCORR = 31,    // inside heat-transfer correction (heat 43)
  TE_FLMCORR = 32,   // pellet-film correction (film)
  TE_POLY = 33,      // heat-flux polynomial c1..c7 (heat not 43)
  TE_RADPAR = 34,    // radiant wall parameters (16, heat 43)
  TE_ACT = 35,       // activity block (NACTCL + 1)
  TE_TREF = 36,      // reference temperature (KINOPT(13) = 132)
  TE_LNA = 37,       // first rate-constant parameters (NRXN)
  TE_EA = 38,        // second rate-constant parameters (NRXN)
  TE_TEXP = 39,      // temperature exponents (NTEXP)
  TE_KEQMUL = 40,    // equilibrium multipliers (NREV)
  TE_KEQCOF = 41,    // equilibrium coefficients (4 NREV)
  TE_EXTCF = 42,     // extended-reaction coefficient variables (NEXTCF)
  TE_EXTGRP = 43,    // extended-reaction group variables (NEXGRP)
  TE_USRG5 = 44,     // user global blocks, USRCLS(5, 0), (7, 0), (6, 0)
  TE_USRG7 = 45,
  TE_USRG6 = 46,
  TE_Z = 47,         // axial position
  TE_TAU = 48,       // residence time
  TE_LCOORD = 49,    // length coordinate
  TE_PT = 50,        // point stream scalars
  TE_PTX = 51,       // point composition in the stream basis (n)
  TE_PTMW = 52,
  TE_PTRHO = 53,
  TE_TSURF = 69,     // pellet surface temperature (film)
  TE_DRIVE = 70,     // driving-force terms (n unless KINOPT(10) = 71)
  TE_KVAR = 71,
  TE_KEQVAR = 72,
  TE_USRP2 = 73,     // user point blocks, USRCLS(2, 0), (4, 0), (3, 0)
  TE_USRP4 = 74,
  TE_USRP3 = 75,
  TE_RATE = 76,
  TE_NETGEN = 77,    // net generation rates (n when KINOPT(9) != 0)
  TE_RADPT = 80,     // radiant wall point variables (13, heat 43)
  TE_FLUX = 81,      // heat flux per unit area
  TE_LOAD = 82,      // heat load
  TE_DI = 83,        // inside diameter
  TE_DO = 84,        // outside diameter
  TE_AREA = 85,      // flow cross-section
  TE_END = 86
};
constexpr fint TUBE_NVIDX = 86;
constexpr fint TUBE_MAX_GROUPS = 11;

// The layout of the options and counts: the tube's layout reads CFGOPT words 4, 5, 14, 30, 33, KINOPT words 9,
// 10, 13, RXNREC words 5, 8, 10 and USRCLS column 0 words 2 to 7.
using TubeLayoutIn = LayoutIn;
struct TubeLayout {
  fint ngrp = 0, nvl = 0, nglb = 0;
  fint gidx_len = 0;  // GPTR(NGRP+1) - 1
};

// The blocks of the kinetic rate block and of the user classes, the same
// in every axial layout at entries of the family's own: global (activity
// block to the user blocks of USRCLS(5, 0), (7, 0), (6, 0)) and point
// (driving forces to the net generation rates).
struct KineticBlocks {
  fint act, tref, lna, ea, texp, keqmul, keqcof, extcf, extgrp, usrg5, usrg7, usrg6;
  fint drive, kvar, keqvar, usrp2, usrp4, usrp3, rate, netgen;
};
// Their lengths into len[entry] from the counts, KINOPT words 9, 10 and 13,
// RXNREC words 5, 8 and 10 and USRCLS column 0 words 2 to 7.
void tube_kinetic_lengths(const TubeLayoutIn& in, const KineticBlocks& k, fint* len);

// PFRVIDX: vidxtab(1..86), gptr(1..NGRP+1) and gidx(1..) from the options.
// gidx_cap is the room in gidx: nothing is written past it, and the
// returned gidx_len says how much was needed.
TubeLayout tube_layout(const TubeLayoutIn& in, fint* vidxtab, fint* gptr, fint* gidx, fint gidx_cap);

// A length that every gather list of the tube fits in, from the counts
// alone (each group gathers a layout block at most once, plus two single
// words): hosts size GIDX with it before the layout is known.
inline fint tube_gidx_bound(fint ncomp, fint nrxn, fint nrev, fint nextcf, fint nexgrp, fint ntexp, fint nactcl,
                            fint nuser) {
  // The layout holds n five times, NRXN at most five times, NREV five
  // times and fewer than 125 words of fixed length.
  const fint nvl = 5 * ncomp + 5 * nrxn + 5 * nrev + ntexp + nactcl + nextcf + nexgrp + nuser + 125;
  return TUBE_MAX_GROUPS * (nvl + 2);
}

// The body of the tube's and the trickle bed's layout exports: the layout
// of the options with GIDX as long as the family's bound of the counts,
// then NGRP, NVL, NGLB and NVIDX (nvidx).
using TubeLayoutFn = TubeLayout (*)(const TubeLayoutIn& in, fint* vidxtab, fint* gptr, fint* gidx, fint gidx_cap);
using TubeGidxBoundFn = fint (*)(fint ncomp, fint nrxn, fint nrev, fint nextcf, fint nexgrp, fint ntexp, fint nactcl,
                                 fint nuser);
void tube_vidx(const AxialVidxArgs& a, TubeLayoutFn layout, TubeGidxBoundFn bound, fint nvidx);

}  // namespace kinrx

// The layout export.  GIDX must hold tube_gidx_bound() words.
KINRX_EXPORT void PFRVIDX(KINRX_AXIAL_VIDX_PARAMS);
static_assert(kinrx::export_shape<decltype(PFRVIDX)>(18, 0));
