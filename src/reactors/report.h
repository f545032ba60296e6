// Text that the reactor reports share: the component abbreviations, the
// feed and product summary, and the section of extended reactions with
// their current stoichiometry and product groups.
#pragma once

#include <string_view>

#include "common/ftypes.h"

namespace kinrx {

// Fills abbr(1..n) with the components' abbreviations (the host's
// QVM_COMPABBR, 32-character entries, error word nerr) and len(1..n) with
// their lengths without trailing blanks.  n is cut to the lists' size.
void rpt_abbreviations(fint n, const fint* comp_id, StrArr abbr, Vec<fint> len, fint* nerr);

// The summary heading: two empty lines, "S U M M A R Y" and its rule, an
// empty line, "FEED" and "PRODUCT" over their columns, and the column
// labels with their rules (nine lines).
void rpt_summary_head(fint lu);

// Weight and mole percent of a component with mole fraction x and
// molecular weight mw in a stream of mean molecular weight m: 100 x and
// 100 x mw / m (0 when m is 0, as in a vector not yet computed).  With the
// filter on, a mole percent below 1e-25 counts as 0 first.
struct Percent {
  freal wt = 0.0, mole = 0.0;
};
Percent rpt_percent(freal x, freal mw, freal m, bool filter);

// One summary line: the abbreviation (32 characters) from column 3, the
// four percentages as F7.2 in columns 27, 36, 50 and 59.
void rpt_summary_line(fint lu, std::string_view abbr32, Percent feed, Percent product);

// The section of extended reactions.
struct ExtRxnReport {
  fint lu = 0;
  fint next = 0;                 // extended reactions
  Mat<fint> rxnrec;              // word 2 (601: EXTG)
  Vec<fint> intrptr, intpptr, intridx, intpidx;
  Vec<freal> intrcoef, intpcoef;  // coefficient-variable numbers of the entries
  Vec<fint> extrxn, extngr, exgptr, exgidx;
  Vec<freal> exgmul;
  StrArr abbr;                    // abbreviations (32 characters)
  Vec<fint> abbrlen;
  Vec<const freal> coef;          // the coefficient variables (1..NEXTCF)
  Vec<const freal> groups;        // the group variables (1..NEXGRP)
  int coef_width = 6;             // Fw.2 of a term's coefficient
  int cols = 80;                  // the line buffer's columns (a term is cut there)
};

// Writes, after the caller's page break: an empty line, "E X T E N D E D
// R E A C T I O N S " from column 2 and an empty line; then per extended
// reaction k (reaction r = EXTRXN(k)) an empty line, "Extended Reaction #
// " k " Reaction # " r (I4 each) from column 2, its equation in the line
// buffer from column 5 (reactant terms advance the column by length + 10,
// product terms by length + 9; a term that would reach beyond column 71
// starts a continuation line; " => " replaces the last reactant " + " and
// starts the buffer when there is no reactant; the products follow it)
// and, for an EXTG reaction, its product-group
// summary.  A coefficient whose variable number lies outside the block is
// shown as 0.
void rpt_extended_reactions(const ExtRxnReport& r);

}  // namespace kinrx
