// Text writers of one reaction and of the product groups of a
// group-extended reaction.  The configuration report, the reaction-set
// checks and the reactor reports write reactions through these.
//
// Every array is a bounded view: entries outside a view are not read (a
// pointer or index outside its list ends the list or leaves the name
// blank), and every line is built in a fixed 80-column buffer that is
// never written past.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// One reaction store: reactant and product pointers (one entry per
// reaction and one after the last), component indices and coefficients.
struct RxnStoreView {
  Vec<fint> rptr, pptr;
  Vec<fint> ridx, pidx;
  Vec<freal> rcoef, pcoef;
};

// Component names (fixed-length elements) with their trimmed lengths.
struct NameView {
  StrArr names;
  Vec<fint> len;
};

// The group lists of the extended reactions: per product entry the range
// of its group entries (exgptr), the group of each entry (exgidx) with the
// product's multiplicity in it (exgmul), and the number of product groups
// of each extended slot (extngr).
struct GroupView {
  Vec<fint> exgptr, exgidx;
  Vec<freal> exgmul;
  Vec<fint> extngr;
};

// Width of the line buffers of the writers.
constexpr int RXN_LINE_COLS = 80;

// Writes reaction irxn of store s as equation text on unit lu, wrapped
// over lines: "    <n> .. A + 2*B => C ".  rec is the reaction's record
// (words 1, 2 and 5 are read: the store's type, the type code and the
// reversible ordinal).
void RXNLINE(fint irxn, const RxnStoreView& s, const NameView& nm, const Vec<fint>& rec, fint lu);

// Writes the product-group lines of integrated reaction irxn on unit lu.
// iext: the reaction's extended slot (index into extngr); igrp 0: every
// group, after the "Product Group Summary" heading; g > 0: group g alone.
// pptr, pidx: the integrated product pointer and indices.  igp: the
// position in exgptr of the reaction's first product entry.  lfrac: each
// group's fraction gfrac(g) is shown (gfrac is read only then).
// A group whose text does not fit one 80-column buffer continues on
// further lines, aligned under its first term.
void PGRPSUM(fint irxn, fint iext, fint igrp, const Vec<fint>& pptr, const Vec<fint>& pidx, fint igp,
             const GroupView& g, const NameView& nm, bool lfrac, const Vec<freal>& gfrac, fint lu);

}  // namespace kinrx
