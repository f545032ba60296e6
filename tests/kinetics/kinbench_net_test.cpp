// The two published benchmark networks: every rate constant of the block
// at the 1500 K state of their configurations against the Arrhenius
// expression computed here from the rows of the mechanism file, and the
// Jacobian of the whole block against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kinetics/kinoff.h"
#include "support/cfgpass.h"
#include "support/kinblock.h"

using namespace kinrx;

namespace {


// The rows of a mechanism file read here: per reaction ln A and E, the
// temperature exponent of each reaction marked TEMP (0 otherwise).
struct Rows {
  std::vector<double> lna, e, b;
};
Rows read_rows(const std::string& text) {
  Rows r;
  std::istringstream in(text);
  std::string line;
  std::vector<bool> temp;
  enum { Head, Block, Params, Keq, Mult, Texp, Done } at = Head;
  std::vector<int> texp_rxn;
  std::vector<double> texp_val;
  while (std::getline(in, line)) {
    if (at == Head && line == "REACTION MECHANISM") {
      at = Block;
      continue;
    }
    if (at == Block) {
      if (line == "END") {
        at = Params;
        continue;
      }
      temp.push_back(line.find(": TEMP") != std::string::npos);
      continue;
    }
    if (line.find("EQUILIBRIUM CONSTANT COEFFICIENTS") != std::string::npos)
      at = Keq;
    else if (line.find("TEMPERATURE EXPONENTS") != std::string::npos)
      at = Texp;
    else if (line.find("END KINETIC PARAMETER DATA") != std::string::npos)
      at = Done;
    std::istringstream f(line);
    double a = 0, x = 0, y = 0;
    if (!(f >> a >> x)) continue;
    if (at == Params) {
      f.clear();
      std::istringstream g(line);
      g >> a >> x >> y;
      if (g) {
        r.lna.push_back(x);
        r.e.push_back(y);
      }
    } else if (at == Texp) {
      texp_rxn.push_back(static_cast<int>(a));
      texp_val.push_back(x);
    }
  }
  r.b.assign(r.lna.size(), 0.0);
  // The exponents belong, in order, to the reactions marked TEMP; each row
  // names its reaction, which must agree.
  size_t k = 0;
  for (size_t j = 0; j < temp.size(); ++j)
    if (temp[j]) {
      EXPECT_LT(k, texp_rxn.size());
      if (k >= texp_rxn.size()) break;
      EXPECT_EQ(texp_rxn[k], static_cast<int>(j + 1));
      r.b[j] = texp_val[k++];
    }
  EXPECT_EQ(k, texp_rxn.size());
  return r;
}

struct Net {
  const char* name;
  fint nspecies, nrxn;
};

class BenchNet : public ::testing::TestWithParam<Net> {};

TEST_P(BenchNet, RateConstantsAtTheConfiguredState) {
  const Net n = GetParam();
  const std::string dir = std::string(KINRX_SOURCE_DIR) + "/bench/data";
  kinrx_test::CfgPass pass(n.name);
  pass.load(dir);
  const std::string mch = kinrx_test::CfgPass::read_file(dir + "/" + n.name + ".mch");
  ASSERT_EQ(pass.run(), 0) << pass.out();
  KinCfg& v = pass.v();
  ASSERT_EQ(v.KDIMS(1), n.nspecies);
  ASSERT_EQ(*v.NRXN, n.nrxn);
  const Rows rows = read_rows(mch);
  ASSERT_EQ(static_cast<fint>(rows.lna.size()), n.nrxn);

  kinrx_test::KinBlock b(v);
  ASSERT_EQ(b.structure(), 0) << b.out();
  std::vector<double> x = b.start();
  ASSERT_EQ(b.last_nerr, 0) << b.out();
  const KinNet m = b.net();
  std::vector<fint> koff(27);
  KINOFF(m.ncomp, m.nrxn, m.nrev, m.nextcf, m.ntexp, m.nactcl, m.cfgopt, m.kinopt, m.usrcls,
         Vec<fint>(koff.data(), 27));
  ASSERT_EQ(b.side.nse, 0);  // every quantity a variable: x is the local vector
  const double T = 1500.0;
  ASSERT_EQ(x[1], T);
  for (fint j = 1; j <= n.nrxn; ++j) {
    const size_t i = static_cast<size_t>(j - 1);
    const double k = std::exp(rows.lna[i] - 1000.0 * rows.e[i] / T) * std::pow(T / 298.0, rows.b[i]);
    EXPECT_NEAR(x[static_cast<size_t>(koff[14] + j - 2)], k, 1e-12 * k) << "reaction " << j;
  }
}

TEST_P(BenchNet, JacobianMatchesCentralDifferences) {
  const Net n = GetParam();
  kinrx_test::CfgPass pass(n.name);
  pass.load(std::string(KINRX_SOURCE_DIR) + "/bench/data");
  ASSERT_EQ(pass.run(), 0) << pass.out();
  kinrx_test::KinBlock b(pass.v());
  const auto r = kinrx_test::check_kin_block(b);

  EXPECT_TRUE(r.ok) << r.report;
}

INSTANTIATE_TEST_SUITE_P(Published, BenchNet, ::testing::Values(Net{"GRI30", 53, 325}, Net{"NDODEC", 100, 553}),
                         [](const ::testing::TestParamInfo<Net>& i) { return std::string(i.param.name); });

}  // namespace
