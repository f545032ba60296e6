// The bubbling bed solved by the reference host's driver with the real
// kinetic rate block: no reaction, the bed-weight pressure drop at the
// voidage of minimum fluidization, the first-order reaction of the
// two-phase model with a stagnant emulsion against its closed form, and
// the conversion rising with the exchange multiplier.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/rxr_family.h"
#include "reactors/bfb/bfblayout.h"
#include "support/props.h"
#include "tests/reactors/bfb/bfb_driver.h"

namespace {

using namespace kinrx_test;
using namespace kinrx::bfb;
using kinrx::fint;

class BedSolve : public PropsFixture {
 protected:
  kinrx::RxrFamilyGuard guard;
};

// Four elements of four points: the exponential profiles to about 1e-8.
const std::string kFine =
    "NUMBER OF SPLINES = 4\nSPLINE POINT LOCATION (1) = 0.25\nSPLINE POINT LOCATION (2) = 0.5\n"
    "SPLINE POINT LOCATION (3) = 0.75\nSPLINE POINT LOCATION (4) = 1.0\nSPLINE POLYNOMIAL ORDER = 4\n";

TEST_F(BedSolve, WithoutReactionTheProductIsTheFeed) {
  for (const char* units : {"SI", "ENGLISH"}) {
    SCOPED_TRACE(units);
    DriverBed t(bed_config(0.0), units);
    t.fam.activity = 0.0;
    t.fam.cg = 0.4;
    std::string why;
    const refhost::SolveOutcome out = t.solve(why);
    ASSERT_EQ(out.status, refhost::SolveStatus::Converged) << why << refhost::unit_buffer(kErr);
    EXPECT_NEAR(t.at(BE_PROD, 1), t.at(BE_FEED, 1), 1e-12 * t.at(BE_FEED, 1));
    for (fint i = 1; i <= 3; ++i) EXPECT_NEAR(t.at(BE_PRODX, i), t.at(BE_FEEDX, i), 1e-12) << i;
    // Along the bed too: the mixture flow is the feed's, the phases add up.
    for (fint p = 1; p <= t.npts(); ++p) {
      EXPECT_NEAR(t.at(BE_MIX, 1, p), t.at(BE_FEED, 1), 1e-9 * t.at(BE_FEED, 1)) << p;
      EXPECT_NEAR(t.at(BE_BUB, 1, p) + t.at(BE_EMU, 1, p), t.at(BE_MIX, 1, p), 1e-9 * t.at(BE_FEED, 1)) << p;
    }
  }
}

// Without bubbles the bed is at minimum fluidization everywhere, and the
// pressure drop is the bed's weight per area: cp g rho_p (1 - eps_mf) H, in
// SI kPa (1e-3 per Pa) and in ENGLISH psia (per lb/ft3 times ft:
// 1/(144 g_n)).  The bubble-fraction multiplier is 1e-12, not 0: with no
// bubbles at all the emulsion, which carries no gas at the distributor,
// neither flows nor exchanges, and the composition of its inert
// components is left undetermined (the Jacobian is singular there).  The
// voidage then differs from eps_mf by about 1e-13.
TEST_F(BedSolve, AtMinimumFluidizationThePressureDropIsTheBedWeight) {
  struct U {
    const char* set;
    double factor;
  };
  for (const U u : {U{"SI", 1e-3}, U{"ENGLISH", 1.0 / (144.0 * 9.80665)}}) {
    SCOPED_TRACE(u.set);
    DriverBed t(bed_config(0.0), u.set);
    t.fam.cdelta = 1e-12;
    t.fam.cp = 0.8;
    std::string why;
    const refhost::SolveOutcome out = t.solve(why);
    ASSERT_EQ(out.status, refhost::SolveStatus::Converged) << why << refhost::unit_buffer(kErr);
    const double emf = t.at(BE_EMF);
    for (fint p = 1; p <= t.npts(); ++p) {
      EXPECT_NEAR(t.at(BE_EPS, 1, p), emf, 1e-12) << p;
    }
    const double want = 0.8 * 9.8 * t.at(BE_RHOP) * (1.0 - emf) * t.at(BE_H) * u.factor;
    EXPECT_NEAR(t.at(BE_DP), want, 1e-9 * want);
    EXPECT_GT(emf, 0.3);
    EXPECT_LT(emf, 0.7);
  }
}

// The two-phase model with all the gas entering in the bubbles, constant
// bubble properties (no growth, no pressure effect), catalyst-free
// bubbles and an equimolar first-order reaction: the emulsion carries no
// flow (the phases have one molar density, so no net exchange), its
// concentration balances the exchange and the reaction,
// Kbe delta (Ce - Cb) = -k_e (1 - delta) Ce, and the bubbles lose
// Kbe delta (Cb - Ce) A H per unit of z; so
// X = 1 - exp(-K_o A H / Q), 1/K_o = 1/(Kbe delta) + 1/(k_e (1 - delta)),
// with k_e = k rho_p (1 - eps_mf) the emulsion's rate constant per volume
// (the kinetic block scales a heterogeneous rate by the particle density
// and one minus the phase's voidage).
struct ClosedForm {
  double x = 0.0, x_model = 0.0, emulsion_flow = 0.0, ke = 0.0, ke_model = 0.0;
};

ClosedForm first_order(double lna, double cx) {
  ClosedForm r;
  DriverBed t(bed_config(lna, kFine));
  t.fam.cp = 0.0;
  t.fam.cx = cx;
  std::string why;
  const refhost::SolveOutcome out = t.solve(why);
  EXPECT_EQ(out.status, refhost::SolveStatus::Converged) << why << refhost::unit_buffer(kErr);
  if (out.status != refhost::SolveStatus::Converged) return r;
  const kinrx::KinCfg& v = t.pass.v();
  const double k = std::exp(lna) * v.KINRPAR(5) * v.KINRPAR(2);
  const double emf = t.at(BE_EMF), rhop = t.at(BE_RHOP);
  r.ke = k * rhop * (1.0 - emf);
  const fint pl = t.npts();
  const double delta = t.at(BE_DELTA, 1, pl), kbe = t.at(BE_KBE, 1, pl);
  const double ko = 1.0 / (1.0 / (kbe * delta) + 1.0 / (r.ke * (1.0 - delta)));
  const double q = t.at(BE_FEED, 1) * t.at(BE_FEED, 5);
  r.x = 1.0 - std::exp(-ko * t.at(BE_AREA) * t.at(BE_H) / q);
  r.x_model = 1.0 - t.at(BE_PRODX, 1) / t.at(BE_FEEDX, 1);
  for (fint p = 1; p <= pl; ++p) r.emulsion_flow = std::max(r.emulsion_flow, std::fabs(t.at(BE_EMU, 1, p)));
  // The emulsion's rate constant as the solved rates give it.
  const double ce = t.at(BE_EMUC, 1, pl) * t.at(BE_EMUX, 1, pl);
  r.ke_model = -t.at(BE_ENETGEN, 1, pl) / ce;
  return r;
}

TEST_F(BedSolve, FirstOrderReactionMatchesTheTwoPhaseClosedForm) {
  const ClosedForm r = first_order(0.0, 1.0);
  EXPECT_NEAR(r.ke_model, r.ke, 1e-9 * r.ke);
  EXPECT_LT(r.emulsion_flow, 1e-9);
  EXPECT_GT(r.x, 0.3);
  EXPECT_LT(r.x, 0.95);
  EXPECT_NEAR(r.x_model, r.x, 1e-7);
}

TEST_F(BedSolve, TheConversionRisesWithTheExchangeMultiplier) {
  double last = 0.0;
  for (double cx : {0.25, 1.0, 4.0}) {
    SCOPED_TRACE(cx);
    const ClosedForm r = first_order(0.0, cx);
    EXPECT_NEAR(r.x_model, r.x, 1e-7);
    EXPECT_GT(r.x_model, last + 0.01);
    last = r.x_model;
  }
}

}  // namespace
