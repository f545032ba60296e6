// The stirred tank's report: a golden report of a small tank with
// extended reactions, the summary percentages worked by hand, a vector
// straight from the fresh start, and the extended-reaction line at the
// right edge of its buffer.
#include "reactors/cstr/cstrrpt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "reactors/cstr/cstrvidx.h"
#include "reactors/report.h"
#include "refhost/unittab.h"

namespace {

using kinrx::fint;

constexpr fint kRpt = 63;

// A file that cannot be opened gives an empty string, which expect_golden relies on to report it
// as missing.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one.
fint comp_id(const char* name) {
  hint id = 0, ierr = 0;
  QVM_COMPLOAD(name, &id, &ierr, std::strlen(name));
  EXPECT_EQ(ierr, 0) << name;
  return id;
}

// A tank of four components and four extended reactions:
//   1 EXT1  CH4 + H2O => CO + CO2           (coefficient variables 1-4)
//   2 EXTG  CH4 => CO + CO2, two groups      (product variables 5, 6)
//   3 EXT1  three reactants, four products   (7-13; the products wrap)
//   4 EXT1  no reactant => CO                (14)
struct Tank {
  // nextcf and nexgrp size blocks of the layout, so they must agree with the tables below: 14
  // coefficient variables and 2 groups.
  fint n = 4, nrxn = 4, next = 4, nextcf = 14, nexgrp = 2;
  std::vector<fint> cfgopt = std::vector<fint>(40, 0), kinopt = std::vector<fint>(15, 0);
  std::vector<fint> rxnrec = std::vector<fint>(24 * 4, 0), usrcls = std::vector<fint>(410, 0);
  std::vector<fint> vidx = std::vector<fint>(37, 0);
  // Pointers count from 1: reaction r owns entries intrptr(r) to intrptr(r + 1) - 1. Reaction 3
  // owns 4 to 6, components 1, 3 and 2. Reaction 4 runs from 7 to 6, an empty range, so the
  // closing 0 is filler.
  std::vector<fint> intrptr = {1, 3, 4, 7, 7}, intridx = {1, 3, 1, 1, 3, 2, 0};
  // Numbers of coefficient variables, not coefficients. Reactions 1 and 2 both use variable 1 for
  // CH4.
  std::vector<double> intrcoef = {1, 2, 1, 7, 8, 9, 0};
  // The same scheme for products: reaction 3 owns entries 5 to 8, and reaction 4 owns entry 9
  // alone, component 4 with variable 14.
  std::vector<fint> intpptr = {1, 3, 5, 9, 10}, intpidx = {4, 2, 4, 2, 4, 2, 3, 1, 4, 0};
  std::vector<double> intpcoef = {3, 4, 5, 6, 10, 11, 12, 13, 14, 0};
  std::vector<fint> extrxn = {1, 2, 3, 4}, extngr = {0, 2, 0, 0};
  // Group 1 owns entry 1; group 2 owns entries 2 and 3, with multipliers 2 and 1.
  std::vector<fint> exgptr = {1, 2, 4}, exgidx = {1, 1, 2};
  std::vector<double> exgmul = {1.0, 2.0, 1.0};
  std::vector<fint> ids;
  std::vector<double> mw = {16, 44, 18, 28};
  std::vector<double> x;
  fint nvar = 0;
  // Blank slots with lengths of 0, so the names in the report have to come from ids.
  std::vector<char> abbr = std::vector<char>(200 * 32, ' ');
  std::vector<fint> abbrlen = std::vector<fint>(200, 0);
  // modttl is passed without a length, unlike the other two, so its trailing blanks must stay.
  std::string modttl = "Small tank                      ", moddesc = "Golden report   ", mechid = "SMALLTANK       ";

  Tank() {
    // This order fixes the component numbers 1 to 4 used in intridx and intpidx, and mw follows
    // it.
    ids = {comp_id("CH4"), comp_id("CO2"), comp_id("H2O"), comp_id("CO")};
    kinopt[8] = 1;
    kinopt[9] = 73;
    kinopt[12] = 131;
    cfgopt[5] = 61;
    cfgopt[9] = 3;
    // Word 2 of each 24-word record is 601 for the EXTG reaction and 411 for the EXT1 ones.
    for (fint r = 0; r < 4; ++r) rxnrec[static_cast<std::size_t>(24 * r + 1)] = r == 1 ? 601 : 411;
    kinrx::CstrLayoutIn in;
    in.ncomp = n;
    in.nrxn = nrxn;
    in.nextcf = nextcf;
    in.nexgrp = nexgrp;
    in.cfgopt = kinrx::Vec<const fint>(cfgopt.data(), 40);
    in.kinopt = kinrx::Vec<const fint>(kinopt.data(), 15);
    in.rxnrec = kinrx::Mat<const fint>(rxnrec.data(), 24, 4);
    in.usrcls = kinrx::Mat<const fint>(usrcls.data(), 10, 41, 1, 0);
    kinrx::cstr_vidxtab(in, kinrx::Vec<fint>(vidx.data(), 37), nvar);
    // x can be sized only once the layout has set nvar.
    x.assign(static_cast<std::size_t>(nvar), 0.0);
  }
  // The block start and k both count from 1, hence the - 2: start 6 and k = 3 give x[7].
  double& at(fint block, fint k = 1) { return x[static_cast<std::size_t>(vidx[static_cast<std::size_t>(block - 1)] + k - 2)]; }

  // Fills the input anew on each call, so a test can change options or x and print again.
  // Attaching the buffer just before CSTRRPT keeps the returned text to this report.
  std::string report() {
    kinrx::CstrRptIn in;
    in.lurpt = kRpt;
    in.modttl = modttl.data();
    in.moddesc = moddesc.data();
    in.lmoddesc = moddesc.size();
    in.mechid = mechid.data();
    in.lmechid = mechid.size();
    in.x = kinrx::Vec<const double>(x.data(), nvar);
    in.ncomp = n;
    in.next = next;
    in.cfgopt = kinrx::Vec<const fint>(cfgopt.data(), 40);
    in.rxnrec = kinrx::Mat<fint>(rxnrec.data(), 24, 4);
    in.intrptr = kinrx::Vec<fint>(intrptr.data(), 5);
    in.intpptr = kinrx::Vec<fint>(intpptr.data(), 5);
    in.intridx = kinrx::Vec<fint>(intridx.data(), 7);
    in.intpidx = kinrx::Vec<fint>(intpidx.data(), 10);
    in.intrcoef = kinrx::Vec<double>(intrcoef.data(), 7);
    in.intpcoef = kinrx::Vec<double>(intpcoef.data(), 10);
    in.extrxn = kinrx::Vec<fint>(extrxn.data(), 4);
    in.extngr = kinrx::Vec<fint>(extngr.data(), 4);
    in.exgptr = kinrx::Vec<fint>(exgptr.data(), 3);
    in.exgidx = kinrx::Vec<fint>(exgidx.data(), 3);
    in.exgmul = kinrx::Vec<double>(exgmul.data(), 3);
    in.comp_id = ids.data();
    in.mwcomp = kinrx::Vec<const double>(mw.data(), n);
    in.vidxtab = kinrx::Vec<const fint>(vidx.data(), 37);
    in.abbrlst = kinrx::StrArr(abbr.data(), 32, 200);
    in.abbrlen = kinrx::Vec<fint>(abbrlen.data(), 200);
    fint nerr = 0;
    in.nerr = &nerr;
    refhost::unit_attach_buffer(kRpt);
    kinrx::CSTRRPT(in);
    return refhost::unit_buffer(kRpt);
  }
};

// Line ends are dropped and a final one adds no empty line, so texts that differ only there
// compare equal.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

void expect_golden(const std::string& text, const std::string& name) {
  const auto path = std::filesystem::path(KINRX_FIXTURES) / "reactors" / "cstr" / name;
  // With the variable set, the text becomes the golden file and is then compared with itself. The
  // temporary stream closes at the end of the statement, before slurp reads the path.
  if (std::getenv("KINRX_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << text;
  const std::string want = slurp(path);
  ASSERT_FALSE(want.empty()) << "missing golden file " << path;
  const auto got = lines_of(text), exp = lines_of(want);
  // Stops at the first difference within the shorter text; surplus lines on either side show in
  // the count below. ASSERT leaves only this function, and the calling test goes on.
  for (std::size_t i = 0; i < got.size() && i < exp.size(); ++i) ASSERT_EQ(got[i], exp[i]) << name << " line " << i + 1;
  EXPECT_EQ(got.size(), exp.size()) << name;
}

// The four number fields of the CH4 line (from column 27).
std::string ch4_fields(const std::string& text) {
  // rfind at position 0 is a prefix test, and the length check keeps substr(26) from throwing on a
  // short line.
  for (const auto& line : lines_of(text))
    if (line.rfind("  CH4", 0) == 0 && line.size() >= 26) return line.substr(26);
  return "(no CH4 line)";
}

TEST(CstrReport, GoldenReportOfASmallTank) {
  Tank t;
  const double xf[4] = {0.25, 0.75, 0.0, 0.0}, xp[4] = {0.1, 0.6, 0.2, 0.1};
  for (fint i = 1; i <= 4; ++i) {
    t.at(kinrx::CB_FEEDX, i) = xf[i - 1];
    t.at(kinrx::CB_PRODX, i) = xp[i - 1];
  }
  t.at(kinrx::CB_FEEDMW) = 37;
  // 1.6 + 26.4 + 3.6 + 2.8 = 34.4. It must be kept in step with xp by hand.
  t.at(kinrx::CB_PRODMW) = 0.1 * 16 + 0.6 * 44 + 0.2 * 18 + 0.1 * 28;
  const double coef[14] = {1, 1, 1, 0.5, 0.25, 1.75, 2, 3, 0.5, 1, 2, 1.5, 12.25, 4};
  // Entry k is the variable that intrcoef and intpcoef refer to by number: reaction 3 gets 2, 3
  // and 0.5 for its reactants and 1, 2, 1.5 and 12.25 for its products.
  for (fint k = 1; k <= 14; ++k) t.at(kinrx::CB_EXTCF, k) = coef[k - 1];
  t.at(kinrx::CB_EXGRP, 1) = 0.6;
  t.at(kinrx::CB_EXGRP, 2) = 0.4;
  const std::string text = t.report();
  expect_golden(text, "report.golden");
  // The feed columns as worked by hand: x = (0.25, 0.75), MW = (16, 44).
  const auto l = lines_of(text);
  bool seen = false;
  for (const auto& line : l)
    if (line.rfind("  CH4", 0) == 0) {
      // Mass percent, then mole percent: 0.25*16/37 is 10.81 %, and for CO2 below 0.75*44/37 is
      // 89.19 %.
      EXPECT_EQ(line.substr(26, 16), "  10.81    25.00");
      seen = true;
    } else if (line.rfind("  CO2", 0) == 0) {
      EXPECT_EQ(line.substr(26, 16), "  89.19    75.00");
    }
  // Without this flag a report with no CH4 line would pass the loop unchecked.
  EXPECT_TRUE(seen);
}

TEST(CstrReport, FormatsAndFilters) {
  // Report format 0 writes nothing; parameter source 62 no extended
  // reactions; a vector straight from the fresh start prints zeros, no NaN.
  Tank t;
  t.cfgopt[9] = 0;
  EXPECT_EQ(t.report(), "");
  t.cfgopt[9] = 2;
  t.cfgopt[5] = 62;
  // All of x is 0 here, the molar masses included, so a plain x*MW/M would be 0/0, which is NaN.
  const std::string fresh = t.report();
  EXPECT_EQ(fresh.find("nan"), std::string::npos);
  EXPECT_EQ(fresh.find("NaN"), std::string::npos);
  EXPECT_EQ(fresh.find("E X T E N D E D"), std::string::npos);
  EXPECT_EQ(ch4_fields(fresh), "   0.00     0.00          0.00     0.00");
  // The filter takes a tiny negative mole fraction as 0.
  t.at(kinrx::CB_FEEDX, 1) = -1e-30;
  // With a nonzero molar mass the fields depend on the mole fraction and not on the zero-mass case
  // above.
  t.at(kinrx::CB_FEEDMW) = 30;
  t.cfgopt[20] = 1;
  EXPECT_EQ(ch4_fields(t.report()).substr(0, 16), "   0.00     0.00");
  t.cfgopt[20] = 0;
  // Rounded to two decimals the value is zero but keeps its sign.
  EXPECT_EQ(ch4_fields(t.report()).substr(0, 16), "  -0.00    -0.00");
}

TEST(CstrReport, EquationAtTheRightEdgeOfItsBufferIsPrintedWhole) {
  // Two reactants of 32 and 28 characters put " => " at columns 78 to 81;
  // the next product term wraps and the first line carries all of it.
  std::vector<char> abbr(3 * 32, ' ');
  const std::string a1(32, 'A'), a2(28, 'B');
  std::copy(a1.begin(), a1.end(), abbr.begin());
  std::copy(a2.begin(), a2.end(), abbr.begin() + 32);
  abbr[64] = 'C';
  std::vector<fint> len = {32, 28, 1};
  std::vector<fint> rxnrec(24, 0);
  rxnrec[1] = 411;
  std::vector<fint> rptr = {1, 3}, ridx = {1, 2}, pptr = {1, 2}, pidx = {3}, extrxn = {1}, extngr = {0};
  // coef(k) = k, so each printed number tells which variable was read.
  std::vector<double> rcoef = {1, 2}, pcoef = {3}, coef = {1, 2, 3};
  kinrx::ExtRxnReport r;
  r.lu = kRpt;
  r.next = 1;
  r.rxnrec = kinrx::Mat<fint>(rxnrec.data(), 24, 1);
  r.intrptr = kinrx::Vec<fint>(rptr.data(), 2);
  r.intridx = kinrx::Vec<fint>(ridx.data(), 2);
  r.intrcoef = kinrx::Vec<double>(rcoef.data(), 2);
  r.intpptr = kinrx::Vec<fint>(pptr.data(), 2);
  r.intpidx = kinrx::Vec<fint>(pidx.data(), 1);
  r.intpcoef = kinrx::Vec<double>(pcoef.data(), 1);
  r.extrxn = kinrx::Vec<fint>(extrxn.data(), 1);
  r.extngr = kinrx::Vec<fint>(extngr.data(), 1);
  r.abbr = kinrx::StrArr(abbr.data(), 32, 3);
  r.abbrlen = kinrx::Vec<fint>(len.data(), 3);
  r.coef = kinrx::Vec<const double>(coef.data(), 3);
  r.coef_width = 5;
  r.cols = 82;
  refhost::unit_attach_buffer(kRpt);
  // r refers to the local vectors above, so they must live until this call returns.
  kinrx::rpt_extended_reactions(r);
  const auto l = lines_of(refhost::unit_buffer(kRpt));
  // Four lines come before the reaction's own three. ASSERT guards the indexing of l[4] to l[6].
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[4], " Extended Reaction #    1 Reaction #    1");
  // 10 + 32 + 10 + 28 + 6 = 86 characters, the blanks after the arrow included. Changing a name's
  // length moves the arrow away from the edge under test.
  EXPECT_EQ(l[5], "     1.00*" + a1 + " +   2.00*" + a2 + "  =>  ");
  EXPECT_EQ(l[6], "         3.00*C ");
}

}  // namespace
