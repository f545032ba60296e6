// The tube's report on a state built by hand: the sections each report
// format writes, the profile positions (also for report intervals 0 and
// -1), the weight percentages of a stream without a mean molecular
// weight, and the extended-reaction lines at their edges (no reactants,
// a reaction arrow at the end of the line).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frame/colloc.h"
#include "host/host.h"
#include "refhost/paging.h"
#include "refhost/unittab.h"
#include "reactors/tube/tubelayout.h"
#include "support/rxr_call.h"

namespace {

using kinrx::fint;

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

struct TubeState {
  fint n = 4, nrxn = 2, nrev = 0, nextcf = 2, nexgrp = 0, ntexp = 0, nactcl = 0, ngrp = 0, nvl = 0, nglb = 0,
       nvidx = 0;
  std::vector<fint> cfgopt = std::vector<fint>(40, 0), kinopt = std::vector<fint>(15, 0),
                    rxnrec = std::vector<fint>(48, 0), usrcls = std::vector<fint>(410, 0),
                    vidx = std::vector<fint>(86), gptr = std::vector<fint>(12), gidx = std::vector<fint>(2000),
                    comptab, dutab = std::vector<fint>(17);
  std::vector<double> x, duwrk, mw = {16.043, 18.015, 44.01, 30.07};
  // Reaction 1: no reactants, two products; reaction 2: six reactants
  // whose terms end at column 81, one product.
  std::vector<fint> intrptr = {1, 1, 7}, intpptr = {1, 3, 4}, intridx = {1, 2, 3, 1, 4, 4}, intpidx = {1, 2, 3},
                    extrxn = {1, 2}, extngr = {0, 0};
  std::vector<double> intrcoef = std::vector<double>(6, 1.0), intpcoef = {1.0, 2.0, 2.0};
  kinrx_test::RxrCall c;

  explicit TubeState(fint intervals, fint format = 3) {
    cfgopt[3] = 41;
    cfgopt[4] = 52;
    cfgopt[5] = 61;
    cfgopt[8] = intervals;
    cfgopt[9] = format;
    cfgopt[20] = 1;
    cfgopt[25] = 261;
    cfgopt[28] = 291;
    kinopt[8] = 1;
    kinopt[9] = 71;
    rxnrec[1] = 411;
    rxnrec[24 + 1] = 411;
    PFRVIDX(&n, &nrxn, &nrev, &nextcf, &nexgrp, &ntexp, &nactcl, &ngrp, cfgopt.data(), kinopt.data(),
            rxnrec.data(), usrcls.data(), &nvl, &nglb, &nvidx, vidx.data(), gptr.data(), gidx.data());
    comptab.assign(static_cast<std::size_t>(16 * n), 0);
    const char* names[4] = {"CH4", "H2O", "CO2", "C2H6"};
    for (fint i = 0; i < n; ++i) {
      fint id = 0, ierr = 0;
      QVM_COMPLOAD(names[i], &id, &ierr, std::char_traits<char>::length(names[i]));
      comptab[static_cast<std::size_t>(14 * n + i)] = id;
      comptab[static_cast<std::size_t>(15 * n + i)] = i < 3 ? 1 : 0;  // shown in the profiles
    }
    fint ne = 1, ncp = 1, one = 1;
    DUIDX(&ne, &ncp, &one, &one, dutab.data());
    duwrk.assign(static_cast<std::size_t>(dutab[16] - 1), 0.0);
    double zg[2] = {0.0, 1.0}, zero = 0.0;
    DU_INI(&ne, zg, &zero, &zero, dutab.data(), duwrk.data());
    const fint nvpt = nvl - nglb;
    x.assign(static_cast<std::size_t>(nglb + 2 * nvpt), 0.0);
    set(1, 1, 100.0);
    set(2, 1, 0.25);
    set(2, 2, 0.75);
    set(3, 1, 0.25 * 16.043 + 0.75 * 18.015);
    set(6, 1, 0.5);
    set(6, 2, 0.5);
    set(7, 1, 0.0);  // the product's mean molecular weight left at 0
    set(42, 1, 1.5);
    set(42, 2, 2.5);
    for (fint p = 1; p <= 2; ++p) {
      pt(p, 49, 1, p == 1 ? 0.0 : 10.0);
      pt(p, 50, 2, p == 1 ? 800.0 : 900.0);
      pt(p, 50, 3, p == 1 ? 2500.0 : 2300.0);
      pt(p, 51, 1, p == 1 ? 0.25 : 0.15);
      pt(p, 81, 1, 1.0e4);
      pt(p, 82, 1, p == 1 ? 0.0 : 2.0e5);
    }
    c.x = x.data();
    c.ncomp = n;
    c.nrxn = nrxn;
    c.next = 2;
    c.nextcf = nextcf;
    c.nvpt = nvpt;
    c.nglb = nglb;
    c.cfgopt = cfgopt.data();
    c.kinopt = kinopt.data();
    c.rxnrec = rxnrec.data();
    c.intrptr = intrptr.data();
    c.intpptr = intpptr.data();
    c.intridx = intridx.data();
    c.intpidx = intpidx.data();
    c.intrcoef = intrcoef.data();
    c.intpcoef = intpcoef.data();
    c.extrxn = extrxn.data();
    c.extngr = extngr.data();
    c.comptab = comptab.data();
    c.mwcomp = mw.data();
    c.vidxtab = vidx.data();
    c.dutab = dutab.data();
    c.duwrk = duwrk.data();
    c.modttl = "Small tube";
    c.modttl.resize(32, ' ');
  }
  void set(fint k, fint w, double v) { x[static_cast<std::size_t>(vidx[static_cast<std::size_t>(k - 1)] + w - 2)] = v; }
  void pt(fint p, fint k, fint w, double v) {
    x[static_cast<std::size_t>(vidx[static_cast<std::size_t>(k - 1)] + w - 2 + (p - 1) * (nvl - nglb))] = v;
  }
  std::string report() {
    refhost::unit_reset_all();
    const fint lu = QVM_INT("RPT", 3);
    refhost::unit_attach_buffer(lu);
    refhost::unit_attach_buffer(QVM_INT("STD", 3));
    refhost::unit_attach_buffer(QVM_INT("ERR", 3));
    refhost::reset_page_counts();
    c.call(5);
    return refhost::unit_buffer(lu);
  }
};

TEST(TubeReport, SummaryFormatsWriteTheSummaryAlone) {
  TubeState s(4, 2);
  const std::vector<std::string> l = lines_of(s.report());
  ASSERT_GE(l.size(), 16u);
  EXPECT_EQ(l[2], "Kinetic Model - Version 9.4 : Small tube                      ");
  EXPECT_EQ(l[3], "Description: Test block");
  EXPECT_EQ(l[4], "Mechanism Data Set = MECH");
  EXPECT_EQ(l[7], "  S U M M A R Y");
  // The feed at 25 / 75 mole %; the product has no mean molecular weight,
  // so its weight percentages are 0.
  EXPECT_EQ(l[14], "  CH4                       22.89    25.00          0.00    50.00");
  EXPECT_EQ(l[15], "  H2O                       77.11    75.00          0.00    50.00");
  EXPECT_EQ(l.back(), "  C2H6                       0.00     0.00          0.00     0.00");
  EXPECT_EQ(s.c.nerr, 0);
  EXPECT_EQ(refhost::page_count(QVM_INT("RPT", 3)), 1);
  TubeState none(4, 0);
  EXPECT_EQ(none.report(), "");
}

// The LENGTH column of the condition profiles.
std::vector<std::string> lengths(const std::string& text) {
  const std::vector<std::string> l = lines_of(text);
  std::vector<std::string> out;
  for (std::size_t k = 0; k < l.size(); ++k)
    if (l[k].find("C O N D I T I O N") != std::string::npos)
      for (std::size_t j = k + 7; j < l.size() && !l[j].empty(); ++j) out.push_back(l[j].substr(0, 9));
  return out;
}

TEST(TubeReport, ProfilesAtTheReportIntervalsWithAtLeastOne) {
  TubeState two(2);
  EXPECT_EQ(lengths(two.report()), (std::vector<std::string>{" 0.00E+00", " 5.00E+00", " 1.00E+01"}));
  for (fint k : {0, -1}) {
    TubeState s(k);
    EXPECT_EQ(lengths(s.report()), (std::vector<std::string>{" 0.00E+00", " 1.00E+01"})) << k;
  }
  const std::string text = two.report();
  EXPECT_NE(text.find("  LENGTH    TEMPERATURE     PRESSURE     HEAT FLUX     HEAT LOAD    "), std::string::npos);
  EXPECT_NE(text.find(" 5.00E+00     8.500E+02     2.400E+03     1.000E+04     1.000E+05"), std::string::npos);
  // Three components selected: one band.
  EXPECT_NE(text.find("WET BASIS - MOLE FRACTIONS"), std::string::npos);
  EXPECT_NE(text.find(" 5.00E+00     2.000E-01"), std::string::npos);
}

TEST(TubeReport, ExtendedReactionLinesAtTheirEdges) {
  TubeState s(1);
  const std::vector<std::string> l = lines_of(s.report());
  std::size_t k = 0;
  while (k < l.size() && l[k].find("Extended Reaction #    1") == std::string::npos) ++k;
  ASSERT_LT(k + 4, l.size());
  // No reactants: the arrow from the buffer's first column.
  EXPECT_EQ(l[k + 1], "     =>   1.50*CH4 +  2.50*H2O");
  EXPECT_EQ(l[k + 3], " Extended Reaction #    2 Reaction #    2");
  // Six reactant terms end at column 81 of the buffer: the arrow reaches
  // it and the wrap prints 82 columns; the product follows on a line of
  // its own.
  const std::string& first = l[k + 4];
  EXPECT_EQ(first.size(), 86u);
  EXPECT_EQ(first.substr(0, 16), "      1.50*CH4 +");
  EXPECT_EQ(first.substr(first.size() - 9), "C2H6 =>  ");
  EXPECT_EQ(l[k + 5], "          2.50*CO2");
}

}  // namespace
