// The kinetic rate block: the equation group of concentrations, rate
// constants, equilibrium constants, rates and net generation (with the
// user-kinetics equations) that every reactor family evaluates at every
// point.
//
// Local vector.  Positions 1 to KOFF(27) - 1 in the order of KINOFF
// (kinoff.h).  Each computed quantity is either a variable with its own
// row (residual = computed value - variable) or substituted, computed and
// used in place:
//   concentrations   rows KOFF(14) + i - 1   variables unless KINOPT(10) = 71
//   rate constants   rows KOFF(15) + j - 1   variables when RXNREC(10, j) != 0
//   equilibrium c.   rows KOFF(16) + m - 1   variables when RXNREC(10) != 0
//   rates            rows KOFF(17) + j - 1   variables when RXNREC(8, j) != 0
//   net generation   rows KOFF(18) + i - 1   variables unless KINOPT(9) = 0
// and the user equations follow with rows KOFF(27) + their row.
//
// Structure pass (KINSTR).  The entries of the full value list, in the
// order of the value passes: per row the diagonal (a variable) and then
// its dependencies.  The substituted positions are eliminated by the
// chain rule (SPCOMB), the rest sorted and merged; rows are renumbered
// 1..NSG (SGIDX, the distinct rows kept), columns 1..NSF as positions in
// the vector the family gathers for the block: SFIDX, every position that
// is not substituted, ascending.  The side lists (KinSide) are what the
// value passes need to deliver Jacobian values in the pattern's order
// without any searching.
//
// Value passes (KININI 'I', KINJAC 'J', KINRES 'R') share one evaluation
// sequence and take the gathered values X(1..NSF) (an axial family's
// derivatives that follow them are not read) and the side lists the
// structure pass gave for this group.
//
// A family calls, per equation group of the kinetic block:
//   structure:  KinSide s = slices of its side-list arrays at the group's
//               pointers, extents the room left; KINSTR(...); then
//               SGRPW(g) = s.sgrpw and the pointers of group g + 1 advance
//               by s.nch, s.nkeep, s.nse, s.nsf and s.nsg;
//   values:     KinSideIn s = the same slices with the group's counts
//               (kin_side_in below), then KININI / KINJAC / KINRES.
// The pattern does not depend on the on/off words or on any value, and
// identical arguments give identical results (the bubbling bed calls the
// structure pass twice per point).
//
// Work: KINWORK gives the integer and real work each pass needs; each
// pass checks the lengths it is given.  Nothing is allocated and nothing
// is written past a view; failures are reported (boxes on LUSTD, then
// LUERR, and the error word), never thrown.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// What the block reads of the compiled network and the options.
struct KinNet {
  fint ncomp = 0, nrxn = 0, nrev = 0, nextcf = 0, ntexp = 0, nactcl = 0;
  Vec<const fint> cfgopt;  // CFGOPT: words 14, 26, 29, 30
  Vec<const fint> kinopt;  // KINOPT: words 9, 10, 13, 14, 15
  Mat<const fint> rxnrec;  // RXNREC(24, NRXN)
  Vec<const fint> intrptr, intpptr, intridx, intpidx;
  Vec<const freal> intrcoef, intpcoef;
  Vec<const fint> sprptr, sprrxn, sprpos, sppptr, spprxn, spppos;
  Vec<const fint> ordptr, ordidx;
  Vec<const freal> ordexp;
  Vec<const fint> actptr, actlst;
  Mat<const fint> usrcls;    // USRCLS(10, 0:40)
  Vec<const freal> mwcomp;   // value passes: molecular weights
  Vec<const freal> kinrpar;  // value passes: KINRPAR(1..10)
};

// The side lists of one kinetic group.  KINSTR writes them (each list a
// view whose extent is the room the caller has) with their counts; the
// value passes read them back (KinSideIn, extents the counts).
template <class T>
struct KinSideT {
  fint sgrpw = 0;  // length of the full value list
  fint nch = 0;    // chain records: W(SB(k)) *= W(SA(k))
  Vec<T> saidx, sbidx;
  fint nkeep = 0;  // compaction: JACV(SD(k)) += W(SC(k))
  Vec<T> scidx, sdidx;
  fint nse = 0;  // substituted positions, in the order met
  Vec<T> seidx;
  fint nsf = 0;  // free positions (gathered), ascending
  Vec<T> sfidx;
  fint nsg = 0;  // rows kept, ascending (local numbering)
  Vec<T> sgidx;
};
using KinSide = KinSideT<fint>;
using KinSideIn = KinSideT<const fint>;

// The lists of a KinSide as the value passes read them: extents = counts.
inline KinSideIn kin_side_in(const KinSide& s) {
  KinSideIn o;
  o.sgrpw = s.sgrpw;
  o.nch = s.nch;
  o.saidx = Vec<const fint>(s.saidx.p, s.nch);
  o.sbidx = Vec<const fint>(s.sbidx.p, s.nch);
  o.nkeep = s.nkeep;
  o.scidx = Vec<const fint>(s.scidx.p, s.nkeep);
  o.sdidx = Vec<const fint>(s.sdidx.p, s.nkeep);
  o.nse = s.nse;
  o.seidx = Vec<const fint>(s.seidx.p, s.nse);
  o.nsf = s.nsf;
  o.sfidx = Vec<const fint>(s.sfidx.p, s.nsf);
  o.nsg = s.nsg;
  o.sgidx = Vec<const fint>(s.sgidx.p, s.nsg);
  return o;
}

// Lengths the structure pass needs, filled on every call as far as the
// pass got (see KINSTR).
struct KinNeed {
  fint pattern = 0;  // ROW and COL: the full value list (SGRPW)
  fint nnz = 0;      // entries of the result (known after the elimination)
  fint chain = 0;    // SAIDX, SBIDX
  fint map = 0;      // SCIDX, SDIDX
  fint se = 0, sf = 0, sg = 0;
  fint liwk = 0, lrwk = 0;
  bool exact = true;  // false: pattern, chain, map are lower bounds (user
                      // equation entries that found no room were not seen)
};

// Result codes of the structure pass (also the error word for code 20).
enum : fint {
  KIN_FITS = 0,
  KIN_SHORT_WORK = 10,   // IWORK or RWORK too short: box written, NERR = 1 (IWORK with
                         // work_code: no box, NERR = 0)
  KIN_SHORT_LISTS = 20,  // an output list too short: NERR = 20, no box
};
struct KinStrResult {
  fint code = KIN_FITS;
  KinNeed need;
};

// Work each pass needs: integer words (IWORK) and real words (RWORK); the
// value passes' real work starts with the local vector.
struct KinWork {
  fint liwk = 0;
  fint lrwk = 0;
};
// mode 'S', 'I', 'J' or 'R'; sgrpw: the group's SGRPW word (read for 'J').
// For 'S' the lengths are those needed before the elimination; the
// elimination needs 3 * SGRPW integer words besides (KINSTR reports it).
KinWork KINWORK(const KinNet& m, char mode, fint sgrpw);

// 'S': the pattern of the block, nnz entries in row(1..), col(1..) (rows
// 1..NSG, columns 1..NSF), with the side lists in `side`.  ROW and COL
// need room for the full list (need.pattern = SGRPW), not only the result.
// Every list is checked before it is written: on a shortfall nothing is
// written past any view, the result holds code 20 with every length in
// `need`, NNZ := need.pattern and NERR := 20, so the caller can grow its
// arrays and call again.  Too little IWORK or RWORK writes the box
// "not enough integer workspace for sparsity calculation" (or its real
// workspace form) and gives code 10 with NERR = 1.  With `work_code` a
// short IWORK is a result instead: code 10 with need.liwk, no box, NERR
// left 0, so that a caller can ask its host for more; the lengths are then
// those of the full list (need.exact false when IWORK did not even hold
// the user-kinetics lists, and nothing was counted).  The user-kinetics
// call-outs and the user equations report their own failures through
// NERR; the pass then stops after the elimination.  NERR must be 0 on
// entry.
KinStrResult KINSTR(const KinNet& m, fint& nnz, Vec<fint> row, Vec<fint> col, KinSide& side, fint liwk, Vec<fint> iwork,
                    fint lrwk, Vec<freal> rwork, fint lustd, fint luerr, fint& nerr, bool work_code = false);

// 'I': x(1..NSF) in and out: every gathered position that is a variable of
// the block receives its computed value (the user-kinetics variables the
// start values of the user routines), every other its own value.  Reads
// side.nsf and side.sfidx.
void KININI(Vec<freal> x, const KinNet& m, const KinSideIn& side, fint liwk, Vec<fint> iwork, fint lrwk,
            Vec<freal> rwork, fint lustd, fint luerr, fint& nerr);

// 'J': the Jacobian values of the block in the order of the KINSTR
// pattern, from jacv(1).  nnz in: the group's entry count from the
// structure pass; out: the number of values written, that count (zeros
// after a failure, so that the values the caller places after them stay
// where they belong).  Reads every list of `side` but SEIDX and SGIDX.
// Values that do not match the side lists (a count or an index off) are an
// error (a box, NERR = 1, the values 0), never a shifted Jacobian.  For a
// user reaction switched off the rate routine is asked for its 'S'
// positions before its 'J' call, so that the partial by its rate constant
// (passed as 0) can be left out.
void KINJAC(Vec<const freal> x, const KinNet& m, fint& nnz, const KinSideIn& side, Vec<freal> jacv, fint liwk,
            Vec<fint> iwork, fint lrwk, Vec<freal> rwork, fint lustd, fint luerr, fint& nerr);

// 'R': the residuals of the block in row order, from f(1).  nres in: the
// group's row count from the structure pass (NSG); out: the number of
// residuals written, that count (or f's extent when f is shorter).  A
// count of the block's residuals that differs from the rows passed in is
// an error (a box, NERR = 1, the rows not reached 0); nothing is written
// past nres words.  Reads side.nse, side.nsf and side.sfidx.
void KINRES(Vec<const freal> x, const KinNet& m, const KinSideIn& side, fint& nres, Vec<freal> f, fint liwk,
            Vec<fint> iwork, fint lrwk, Vec<freal> rwork, fint lustd, fint luerr, fint& nerr);

}  // namespace kinrx
