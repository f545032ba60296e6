// The example user-kinetics library of examples/user-kinetics: its
// configuration passes, PROCUSER names its class variables, and its
// USER_UKINRATE, found by symbol in the loaded library, gives the
// Langmuir-Hinshelwood rate with exact partials.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kinetics/kinoff.h"
#include "kinetics/procuser.h"
#include "kinetics/ukcall.h"
#include "kinetics/ukeqn.h"
#include "support/cfgpass.h"
#include "tests/kinetics/ukhost.h"

using namespace kinrx;
using kinrx_test::UkEnv;

namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, so a
// wrong path shows up only in the later checks.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

// The steps build on each other: configuration, names, offsets, argument list, then calls in modes
// 'S', 'R' and 'J'. The ASSERTs stop the test where later indexing would rest on a failed step.
TEST(UserKineticsExample, RateFromTheSharedLibrary) {
  UkEnv env;
  kinrx_test::CfgPass pass("hydrogenation");
  const std::string dir = std::string(KINRX_SOURCE_DIR) + "/examples/user-kinetics/";
  pass.cfg(slurp(dir + "hydrogenation.cfg"));
  pass.write("hydrogenation.mch", slurp(dir + "hydrogenation.mch"));
  ASSERT_EQ(pass.run(), 0) << pass.out();
  KinCfg& v = pass.v();

  // The names and start values of the example's class variables.
  fint ierr = 0, nrxn = *v.NRXN, ncls = v.USRCLS(1, 0), lu = UkEnv::kStd, le = UkEnv::kErr;
  // The trailing integers are the lengths of the character arguments, in argument order: 13 is the
  // length of "hydrogenation", and the names checked below are 18 wide.
  PROCUSER("hydrogenation", &nrxn, v.RXNNAM.p, v.RXNREC.p, v.USRCLS.p, &ncls, v.USRCNT2, v.USRCNT3, v.USRCNT4,
           v.USRCNT5, v.USRCNT6, v.USRKEY1.p, v.USRKEY2.p, v.USRKEY3.p, v.USRNAM1.p, v.USRNAM2.p, v.USRNAM3.p,
           v.USRNAM4.p, v.USRKEY4.p, v.USRKEY5.p, v.USRVAL.p, v.USRVAL2.p, &ierr, &lu, &le, 13, 12, 18, 18, 18, 18);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(*v.USRCNT3, 2);
  // Names are blank-padded to 18 characters, so the string is built with an explicit length.
  EXPECT_EQ(std::string(v.USRNAM3(1), 18), "USR1_KADS_C2H4    ");
  EXPECT_EQ(std::string(v.USRNAM3(2), 18), "USR1_KADS_H2      ");
  EXPECT_EQ(v.USRVAL2(1), 2.0);
  EXPECT_EQ(v.USRVAL2(2), 0.5);
  EXPECT_EQ(*v.USRCNT2, 0);
  EXPECT_EQ(*v.USRCNT4, 0);

  // The block's local vector and the reaction's argument list.
  const fint ncomp = v.KDIMS(1);
  fint ntexp = 0;
  for (fint r = 1; r <= nrxn; ++r) ntexp += v.RXNREC(7, r) == 2 ? 1 : 0;
  std::vector<fint> koffv(27);
  const Vec<fint> koff(koffv.data(), 27);
  ASSERT_TRUE(KINOFF(ncomp, nrxn, *v.NREV, *v.NEXTCF, ntexp, *v.NACTCL, v.CFGOPT, v.KINOPT, v.USRCLS, koff));
  // The code below addresses reaction 1 and class 1 directly, so the example must keep exactly one
  // reaction.
  ASSERT_EQ(nrxn, 1);
  ASSERT_EQ(v.RXNREC(24, 1), 242);
  const fint c = v.RXNREC(3, 1);
  ASSERT_EQ(c, 1);
  fint first[12], uksect[13], uklen = 0;
  ukfirsts(koff, koff(1) + 1, c, v.USRCLS, 1, 0, 1, 1, first);
  std::vector<fint> uklist(static_cast<std::size_t>(UKLENOF(c, ncomp, v.USRCLS)));
  UKARGS(c, ncomp, v.USRCLS, first, uksect, uklen, uklist.data());
  ASSERT_EQ(uklen, static_cast<fint>(uklist.size()));
  // koff(27) is the 1-based position just past the vector, hence the minus 1. The values 0.37,
  // 0.44, 0.51 and so on all differ, so an argument taken from the wrong place changes the rate.
  std::vector<double> x(static_cast<std::size_t>(koff(27) - 1));
  for (std::size_t p = 0; p < x.size(); ++p) x[p] = 0.3 + 0.07 * static_cast<double>(p + 1);
  std::vector<double> vv(static_cast<std::size_t>(uklen));
  // uklist holds 1-based positions in x: an entry of 4 copies x[3].
  for (fint i = 0; i < uklen; ++i) vv[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(uklist[i] - 1)];

  const fint irev = 0, revon = kTrue;
  const fint nr = v.INTRPTR(2) - v.INTRPTR(1), np = v.INTPPTR(2) - v.INTPPTR(1);
  fint nerr = 0, npos = 0;
  std::vector<fint> ipos(static_cast<std::size_t>(uklen), 0);
  std::vector<double> drate(static_cast<std::size_t>(uklen), 0.0);
  double rate = 0.0;
  const fint irxn = 1;
  // Captures by reference: rate, drate, ipos, npos and nerr are shared by all the calls, so a
  // result must be read or reset before a later call overwrites it.
  auto call = [&](char mode, const std::vector<double>& args) {
    return UKCALLRATE(mode, &ncomp, &irxn, &c, &irev, &revon, &nr, v.INTRIDX.at(1), v.INTRCOEF.at(1), &np,
                      v.INTPIDX.at(1), v.INTPCOEF.at(1), uksect, args.data(), &rate, drate.data(), &npos,
                      ipos.data(), &lu, &le, &nerr);
  };

  // Not loaded yet: not found.
  env.clear_units();
  // This has to precede the load, since the symbol must still be absent. The reset of nerr
  // afterwards keeps this expected failure out of the later zero checks.
  EXPECT_FALSE(call('S', vv));
  EXPECT_EQ(env.out(), " USER_UKINRATE NOT FOUND\n");
  nerr = 0;

  std::string why;
  ASSERT_TRUE(refhost::load_user_library(KINRX_USERKIN_LIB, &why)) << why;
  refhost::log_calls(true);
  ASSERT_TRUE(call('S', vv));
  EXPECT_EQ(nerr, 0);
  ASSERT_EQ(npos, 5);
  ASSERT_EQ(refhost::call_log().back().name, "USER_UKINRATE");
  // k, C(C2H4), C(H2), and the class's two adsorption constants.
  const fint nd = v.USRCLS(10, c);
  // nd is a 1-based offset into the block at koff(22): with nd = 1 the two constants sit at
  // koff(22) and koff(22) + 1.
  const std::vector<fint> local{koff(15), koff(14), koff(14) + 1, koff(22) + nd - 1, koff(22) + nd};
  // Two 1-based lookups: ipos gives a place in the argument list, and uklist turns that into a
  // position in x.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(uklist[static_cast<std::size_t>(ipos[static_cast<std::size_t>(k)] - 1)], local[static_cast<std::size_t>(k)]) << k;

  auto value = [&](const std::vector<double>& args) {
    // Cleared first, so a call that writes no rate yields 0 instead of the previous result.
    rate = 0.0;
    call('R', args);
    return rate;
  };
  const double kk = x[static_cast<std::size_t>(local[0] - 1)], ca = x[static_cast<std::size_t>(local[1] - 1)],
               cb = x[static_cast<std::size_t>(local[2] - 1)], ka = x[static_cast<std::size_t>(local[3] - 1)],
               kb = x[static_cast<std::size_t>(local[4] - 1)];
  const double d = 1.0 + ka * ca + kb * cb;
  EXPECT_NEAR(value(vv), kk * ka * kb * ca * cb / (d * d), 1e-15);

  // Zeroed so that the 5 below must come from the 'J' call and not from the earlier 'S' call.
  npos = 0;
  ASSERT_TRUE(call('J', vv));
  ASSERT_EQ(npos, 5);
  for (int k = 0; k < 5; ++k) {
    // drate is packed in the order of ipos, not by argument position: if ipos[2] is 7, drate[2] is
    // the partial by vv[6]. The 'R' calls in this loop must leave drate and ipos alone, as both
    // are still being read.
    const std::size_t i = static_cast<std::size_t>(ipos[static_cast<std::size_t>(k)] - 1);
    std::vector<double> up = vv, dn = vv;
    const double h = 1e-6 * std::fabs(vv[i]);
    up[i] += h;
    dn[i] -= h;
    const double fd = (value(up) - value(dn)) / (2 * h);
    EXPECT_NEAR(drate[static_cast<std::size_t>(k)], fd, 1e-7 * std::fabs(fd) + 1e-12) << k;
  }
  EXPECT_EQ(nerr, 0);
}
