// The shared interface of the phase closures and the property blocks
// (PHTHERM, PHSAVG, and the tube's and bed's hydraulics and property
// blocks): one argument list of 33 items, bound here into PropBlockArgs.
//
// A block works on an internal vector in W whose entries are either the
// caller's local vector V (gathered through GIDX) or intermediates that the
// structure pass eliminates from the pattern by the chain rule, so the
// caller sees derivatives with respect to its own variables only.
//
//   #   item        'S'          'J'          'R'              'I'
//   1   mode
//   2   CFGOPT      in (w. 26)   in           in               in
//   3   phase (+1 vapour, -1 liquid)          in               in
//   4   THERMO                   in/out w.2   in/out w.2       in/out w.2
//   5   COMP_ID                  in           in               in
//   6   MWCOMP                   in           in               in
//   7   NCOMP       in           in           in               in
//   8   V                        in           in               in/out
//   9   R                                     out (F slot)
//  10   NZ          out          in
//  11   ROW         out                                           (rows 1..NSG)
//  12   COL         out                                           (positions in V)
//  13   NVAL        out          in                               (value list length)
//  14-16 NSA SA SB  out          in                               (chain-rule pairs)
//  17-19 NSC SC SD  out          in                               (compaction pairs)
//  20-21 NSE SE     out                                           (eliminated positions)
//  22-23 NSF SF     out          in           in               in (internal position of each V entry)
//  24-25 NSG SG     out                       out count (PHTHERM)  (rows as internal ids)
//  26   J                        out (JACV slot)
//  27-28 LIWK IWORK in / work
//  29   LRWK        (not read)
//  30   W                        work         work             work
//  31-33 LUSTD LUERR NERR
//
// The caller keeps what 'S' returns (its side lists SAIDX ... SFIDX and the
// group's SGRPW word = NVAL) and hands the same slices back in 'J', 'R' and
// 'I'.  Slots a mode does not use may point anywhere (the callers pass
// IWORK there).  The 'S' rows are numbered 1..NSG; the caller shifts them
// by its running row count.
#pragma once

#include "common/ftypes.h"
#include "common/limits.h"

namespace kinrx {

struct PropBlockArgs {
  char mode;            // 1
  const fint* CFGOPT;   // 2
  fint phase;           // 3
  fint* THERMO;         // 4
  const fint* COMP_ID;  // 5
  const freal* MWCOMP;  // 6
  fint NCOMP;           // 7
  freal* V;             // 8
  freal* R;             // 9
  fint* NZ;             // 10
  fint* ROW;            // 11
  fint* COL;            // 12
  fint* NVAL;           // 13
  fint* NSA;            // 14
  fint* SA;             // 15
  fint* SB;             // 16
  fint* NSC;            // 17
  fint* SC;             // 18
  fint* SD;             // 19
  fint* NSE;            // 20
  fint* SE;             // 21
  fint* NSF;            // 22
  fint* SF;             // 23
  fint* NSG;            // 24
  fint* SG;             // 25
  freal* J;             // 26
  fint LIWK;            // 27
  fint* IWORK;          // 28
  fint LRWK;            // 29 (not read)
  freal* W;             // 30
  fint LUSTD;           // 31
  fint LUERR;           // 32
  fint* NERR;           // 33
};

using PropBlock = void (*)(const PropBlockArgs& a);

// List lengths of one block with n components: what the caller provides
// for ROW/COL (raw and chain-created pairs), SA/SB, SC/SD, SE, SF, SG and
// W (internal vector and value list).
struct PropBlockSizes {
  fint pairs, chain, compact, se, sf, sg, work;
};

// The steps the blocks share.  Their internal vectors begin with the
// closures' 2n+7 words (flow, temperature, pressure, molar enthalpy, molar
// volume, the n basis values, the n mole fractions as intermediates, mean
// molecular weight, molar density) and run to position `last`, at most
// PROPBLOCK_MAX_INTERNAL; the value list of 'J' follows at W(last+1).
constexpr fint PROPBLOCK_MAX_INTERNAL = 2 * MAX_COMPONENTS + 32;
// A component count outside 0..MAX_COMPONENTS is refused: NERR := 1 and an
// ERROR box naming the block.
bool propblock_count_ok(const PropBlockArgs& a, const char* name);
// Where a block's mole fractions are: x_i at internal position x0 + i,
// converted from the basis value at s0 + i with the flow, pressure, molar
// density and mean molecular weight at their positions.  The closures'
// layout (the default) is {n, n+5, 5, 1, 3, 2n+7, 2n+6}; a block whose
// internal vector begins otherwise (the tube's reaction heat, with the
// feed ahead of the point) passes its own.
struct MoleFracs {
  fint n, x0, s0, flow, pres, dens, mean;
};
MoleFracs closure_fracs(fint n);
// 'S', after the block wrote its m raw pairs into ROW and COL (internal
// positions): eliminate the mole fractions through SPCOMB, fill SE, SA/SB,
// SC/SD, SG and SF, and number the rows 1..NSG and the columns by their
// position in V.
void propblock_structure(const PropBlockArgs& a, fint m, fint last, const PropBlockSizes& sz);
void propblock_structure(const PropBlockArgs& a, const MoleFracs& mf, fint m, fint last, const PropBlockSizes& sz);
// Start of 'R', 'I' and 'J': W(1..last) from V through SF (0 elsewhere),
// the mole fractions from the basis values; in 'J' the value list preset
// to 1 with the five conversion partials of each mole fraction first.
void propblock_internal(const PropBlockArgs& a, fint last, bool jac);
void propblock_internal(const PropBlockArgs& a, const MoleFracs& mf, fint last, bool jac);
// End of 'J': the chain rule over the created pairs, then the compaction
// into the block's pattern order.
void propblock_assemble(const PropBlockArgs& a, fint last);
// End of 'I': V from W through SF.
void propblock_scatter_back(const PropBlockArgs& a);

// Phase thermodynamics: R(1) = H_host(T, P, y) - H, R(2) = v_host(T, P, y)
// - v of the phase of argument 3, y the mole fractions of the stream
// composition.  V: flow, T, P, H, v, the n composition values, mean
// molecular weight, molar density.  THERMO word 2 is set to 2 for the host
// calls and restored before the block returns.  A phase other than +1 and
// -1 is refused in 'R', 'I' and 'J' (NERR := 1 and an ERROR box; 'R' still
// writes its two rows, as zeros, and 'J' its NZ values, as zeros).
void PHTHERM(const PropBlockArgs& a);
PropBlockSizes phtherm_sizes(fint n);

// Phase averages: R(1) = mean molecular weight of the composition - M,
// R(2) = v rho - 1.  Arguments 3, 4 and 5 are not read.
void PHSAVG(const PropBlockArgs& a);
PropBlockSizes phsavg_sizes(fint n);

}  // namespace kinrx
