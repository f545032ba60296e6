// Equation groups of the bubbling fluidized bed (reactor class 58).
//
// The bed carries three gas streams at every collocation point (the gas
// mixture, the bubble phase and the emulsion phase) and these groups write
// the bed's own equations at one point: the hydrodynamic correlations
// (BFBHYD), the mole balances of both phases (BFBMAS), the pressure
// profile (BFBPRS), the energy balance (BFBENE), the height, residence-time
// and inventory profiles (BFBHGT), and the two port groups of the bed's
// first and last point (BFBINL, BFBOUT).  The gas-property block BFBPROP
// follows the property-block interface instead (bfbprop.h).
//
// Every group takes the call of the axial families' point groups
// (TubeGroup, reactors/tube/tubegroup.h) and writes through its RowWriter:
//   'S'  appends its (row, column) pairs from irow(1), jcol(1): rows from 1
//        within the group, columns positions of the vector it works on; a
//        column -c stands for position c at another point of the element,
//        written as a run of ncp entries, the k-th for the k-th of the
//        element's other points in point order.  rows and nnz are set.
//   'J'  writes the Jacobian values from val(1) in exactly the 'S' order;
//        nnz is set (rows 0).
//   'R'  writes the residuals from res(1) in row order; rows is set (nnz 0).
//   'I'  (BFBHYD only) writes start values of the variables it defines
//        into x.
// Any other letter writes nothing and sets both counts to 0.  Each group
// asks the host's units service for its conversion factors on every call
// before it looks at the letter (BFBPRS at the bed's first point excepted,
// where it has no equations); a failing units call is counted by the host
// in *nerr.  In 'S', BFBENE, BFBPRS (where it has equations) and BFBHGT
// store their local length in nloc; the others leave it as it came.
//
// The vector a group works on is x: its gathered local vector, or for the
// port groups the point vector (the global variables, then the point's own
// block), with xd the axial derivatives of the same positions ('J', 'R')
// and ptcol ('J') the derivative coefficients of the element's ncp+1
// points at this point.  Positions past x's or xd's extent read as 0.  In
// 'S' the groups never read x, xd or ptcol, so a caller may leave them
// empty there.  Of the point arguments, p is 1 at the bed's first point
// (in 'S' the point type, 1 or 2; else the point's number along the bed)
// and z the point's axial position ('J', 'R' of BFBHGT).  The port groups
// read mwcomp (each component's molecular weight) and vidxtab (the
// layout's position table, 100 entries); all read cfgopt (CFGOPT, 40
// words: 26 stream basis, 32 power-function method).
// BFBMAS refuses an x shorter than its local vector (the layout without
// the net generation rates): it sets *nerr to 1 and writes nothing.
#pragma once

#include "common/ftypes.h"
#include "reactors/tube/tubegroup.h"

namespace kinrx::bfb {

void BFBHYD(TubeGroup& g);  // hydrodynamic correlations; local vector n+37 (gather list 11)
void BFBMAS(TubeGroup& g);  // mole balances of both phases; local vector 5n+25 (gather list 7)
void BFBPRS(TubeGroup& g);  // pressure profile; local vector 19 (gather list 12)
void BFBENE(TubeGroup& g);  // energy balance and heat load; local vector 26 (gather list 13)
void BFBHGT(TubeGroup& g);  // height, residence time and solids inventory; local vector 14 (gather list 14)
void BFBINL(TubeGroup& g);  // bed-bottom group on the first point's vector
void BFBOUT(TubeGroup& g);  // bed-top group on the last point's vector

// Rows and pattern pairs of a group at the bed's first point (first) or
// at any later point, for n components and ncp points per element beyond
// the first; what 'S' returns.
struct GroupSize {
  fint rows = 0;
  fint nnz = 0;
};
GroupSize bfbhyd_size(bool first, fint ncp);
GroupSize bfbmas_size(bool first, fint n, fint ncp);
GroupSize bfbprs_size(bool first, fint ncp);
GroupSize bfbene_size(bool first, fint ncp);
GroupSize bfbhgt_size(bool first, fint ncp);
GroupSize bfbinl_size(fint n);
GroupSize bfbout_size(fint n);

// Local-vector lengths the groups read (n components, the net generation
// rates of both phases being variables).
constexpr fint BFBHYD_NLOC(fint n) { return n + 37; }
constexpr fint BFBMAS_NLOC(fint n) { return 5 * n + 25; }
constexpr fint BFBPROP_NLOC(fint n) { return n + 15; }
constexpr fint BFBPRS_NLOC = 19;
constexpr fint BFBENE_NLOC = 26;
constexpr fint BFBHGT_NLOC = 14;

// ---- options the bed can run on -------------------------------------------
// The reacting-phase flag the bed hands to its property blocks, derived
// from CFGOPT word 29 on every call: +1 for a vapour (291), -1 for a liquid
// (292) reacting phase, 0 for any other word (which the checks below refuse).
fint bfb_phase_flag(const fint* cfgopt);

// Refusals of the structure and start exports, made before any group is
// called.  Each writes an ERROR box on both message units and sets *nerr
// to 1; they return true when the option is one the bed runs on.
//   - the reacting phase must be vapour or liquid (CFGOPT word 29 291 or
//     292; "VL" and any other word would leave the property blocks without
//     a phase);
//   - the stream concentration basis must be mole fractions (CFGOPT word
//     26 = 261: the mole balances are written in mole fractions only);
//   - the net generation rates must be variables of the equation system
//     (KINOPT word 9 non-zero: the mole balances read them).
bool bfb_check_phase(const fint* cfgopt, fint lustd, fint luerr, fint* nerr);
bool bfb_check_basis(const fint* cfgopt, fint lustd, fint luerr, fint* nerr);
bool bfb_check_netgen(const fint* kinopt, fint lustd, fint luerr, fint* nerr);
// All three, each refusal with its own box; true when none refused.
bool bfb_check_options(const fint* cfgopt, const fint* kinopt, fint lustd, fint luerr, fint* nerr);

}  // namespace kinrx::bfb
