// The stirred tank's report (see cstrrpt.h).
#include "reactors/cstr/cstrrpt.h"

#include <algorithm>

#include "common/fmt.h"
#include "common/fstr.h"
#include "common/msgbox.h"
#include "host/host_report.h"
#include "reactors/cstr/cstrvidx.h"
#include "reactors/report.h"

namespace kinrx {

namespace {

// The version text of the title.
constexpr std::string_view kVersion = "9.4";

// The columns of the extended reactions' line buffer: a term may start at
// column 71 - its length and end at column 79, " => " then reaches column
// 81 and the line written is at most 82 columns long.
constexpr int kEqCols = 82;

}  // namespace

void CSTRRPT(const CstrRptIn& in) {
  if (in.cfgopt(10) == 0) return;
  const fint lu = in.lurpt;
  const hint page_unit = lu;
  QVM_PAGE(&page_unit);
  put_line(lu, {});
  FLine title;
  title.a("Kinetic Model - Version ").a(kVersion).a(" : ").a(std::string_view(in.modttl, 32));
  put_line(lu, title.view());
  std::string_view desc = ftrim(in.moddesc, in.lmoddesc);
  if (desc.empty()) desc = in.lmoddesc > 0 ? std::string_view(in.moddesc, 1) : std::string_view(" ");
  put_line(lu, FLine().a("Description: ").a(desc).view());
  put_line(lu, FLine().a("Mechanism Data Set = ").a(ftrim(in.mechid, in.lmechid)).view());

  const fint n = std::clamp<fint>(in.ncomp, 0, std::min(in.abbrlst.n, in.abbrlen.n));
  rpt_abbreviations(n, in.comp_id, in.abbrlst, in.abbrlen, in.nerr);
  rpt_summary_head(lu);
  Vec<const fint> vt = in.vidxtab;
  const freal m1 = in.x(vt(CB_FEEDMW)), m2 = in.x(vt(CB_PRODMW));
  const bool filter = in.cfgopt(21) == 1;
  for (fint i = 1; i <= n; ++i) {
    const Percent feed = rpt_percent(in.x(vt(CB_FEEDX) + i - 1), in.mwcomp(i), m1, filter);
    const Percent prod = rpt_percent(in.x(vt(CB_PRODX) + i - 1), in.mwcomp(i), m2, filter);
    rpt_summary_line(lu, std::string_view(in.abbrlst(i), in.abbrlst.len), feed, prod);
  }

  if (in.next == 0 || in.cfgopt(6) != 61 || in.cfgopt(10) <= 1) return;
  QVM_PAGE(&page_unit);
  ExtRxnReport r;
  r.lu = lu;
  r.next = in.next;
  r.rxnrec = in.rxnrec;
  r.intrptr = in.intrptr;
  r.intpptr = in.intpptr;
  r.intridx = in.intridx;
  r.intpidx = in.intpidx;
  r.intrcoef = in.intrcoef;
  r.intpcoef = in.intpcoef;
  r.extrxn = in.extrxn;
  r.extngr = in.extngr;
  r.exgptr = in.exgptr;
  r.exgidx = in.exgidx;
  r.exgmul = in.exgmul;
  r.abbr = in.abbrlst;
  r.abbrlen = in.abbrlen;
  r.coef = Vec<const freal>(in.x.at(vt(CB_EXTCF)), vt(CB_EXTCF + 1) - vt(CB_EXTCF));
  r.groups = Vec<const freal>(in.x.at(vt(CB_EXGRP)), vt(CB_EXGRP + 1) - vt(CB_EXGRP));
  r.coef_width = 5;
  r.cols = kEqCols;
  rpt_extended_reactions(r);
}

}  // namespace kinrx
