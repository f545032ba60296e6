// Sparsity combination: the structural chain rule that removes
// intermediate quantities from a dependency pattern.
//
// A pattern entry (R, C) says that the quantity of row R depends on column
// C.  An eliminated item X has its own row and is also a column.  SPCOMB
//   1. eliminates the items in XLIST order: for each entry q = (R, X) with
//      R != X (ascending position) and, within it, each entry p = (X, C)
//      with C != X, it appends (R, C) at position N+1 with the two chain
//      records (CHA, CHB) = (q, N+1) and (p, N+1); appended entries take
//      part in the eliminations of later items;
//   2. keeps, in position order, the entries whose row and column are no
//      eliminated item: KMAP(m) the position of the m-th kept entry;
//   3. sorts the kept entries by row, then |column|, then column (a
//      negative column is another point's position in the axial
//      families; c and -c stay apart, equal columns become adjacent) and
//      merges equal entries: ROW(1..N), COL(1..N) become the result, N its
//      length, and for the k-th kept entry in sorted order KMAP(k) is its
//      position in the extended list and CMAP(k) its result entry.
// The caller's values follow: value(CHB(k)) *= value(CHA(k)) for k = 1..NCH
// over the extended list (appended values start at 1), then result
// value(CMAP(k)) += value(KMAP(k)) for k = 1..NKEEP.
//
// Capacities are the views' extents (LIWK for the workspace, bounded by
// iwork.n).  Nothing is written past a list.  On a shortfall SPCOMB sets
// NERR to 1, leaves N as it was on entry and returns what was short with
// the length it needs (for the pattern and chain lists a lower bound when
// the elimination stopped early: a second call with that much room gets
// further).  Only too little workspace writes a box (to LUSTD, then
// LUERR); the caller turns the other shortfalls into its capacity code.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

enum : fint {
  SPC_FITS = 0,     // everything fitted
  SPC_IWORK = 1,    // integer workspace (box written)
  SPC_PATTERN = 2,  // ROW and COL, for the appended entries
  SPC_CHAIN = 3,    // CHA and CHB
  SPC_MAP = 4,      // KMAP and CMAP
};

struct SpcombShort {
  fint list = SPC_FITS;  // what was too short
  fint need = 0;         // the length it needs (at least)
};

// n: entries in; distinct result entries out.  col, row: the pattern, room
// for the appended entries.  nx, xlist: the eliminated items.  nch, cha,
// chb: chain records.  nkeep, kmap, cmap: compaction.  liwk, iwork:
// integer workspace, at least 3 n and 3 nkeep words (and, while
// eliminating one item, the number of its row entries).  nerr: set to 1 on
// failure, else left as it was.
SpcombShort SPCOMB(fint& n, Vec<fint> col, Vec<fint> row, fint nx, Vec<const fint> xlist, fint& nch, Vec<fint> cha,
                   Vec<fint> chb, fint& nkeep, Vec<fint> kmap, Vec<fint> cmap, fint liwk, Vec<fint> iwork,
                   fint lustd, fint luerr, fint& nerr);

// The box of too little integer workspace for a sparsity calculation,
// naming the length LIWK needs; to LUSTD, then LUERR.  The rate block's
// structure pass writes the same box.
void liwk_box(fint lustd, fint luerr, fint need);

}  // namespace kinrx
