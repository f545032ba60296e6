// The bed's start values: the fresh vector of mode 'B', the stream values
// of the bed bottom that the recompute derives before its groups run, and
// the split of the gas into the phases after them (the engine runs the
// groups and copies the bed bottom to every point).
#include <initializer_list>

#include "common/limits.h"
#include "kinetics/basis.h"
#include "reactors/bfb/bfbblock.h"
#include "reactors/bfb/bfblayout.h"
#include "reactors/bfb/bfbunits.h"

namespace kinrx::bfb {

namespace {

constexpr freal kQuarterPi = 0.7853999733924866;  // 0.7854 as a single-precision constant
constexpr freal kPi = 3.1415998935699463;         // 3.1416 as a single-precision constant

// Density times length cubed into the host's mass unit, and square metres
// into the host's area unit.
constexpr UnitTerm kMassUnits[] = {{"kg/m3", +1}, {"m", +1}, {"m", +1}, {"m", +1}, {"kg", 0}};
constexpr UnitTerm kAreaUnits[] = {{"m", +1, true}, {"m", +1, true}, {"m", -1}, {"m", -1}};

}  // namespace

bool bed_fresh(const AxialStart& s) {
  const AxialBlock& b = *s.blk;
  const fint n = b.NCOMP;
  const freal fm = unit_factor(kMassUnits, b.LUSTD, b.LUERR, b.NERR);
  const freal fa = unit_factor(kAreaUnits, b.LUSTD, b.LUERR, b.NERR);
  for (fint w = 1; w <= 5; ++w) s.at(BE_FEED, w) = s.FEED[w - 1];
  s.at(BE_TBED) = s.FEED[1];
  for (fint i = 1; i <= n; ++i) s.at(BE_FEEDX, i) = s.at(BE_PRODX, i) = s.FEED[4 + i];
  const freal height = s.SPEC[0], diam = s.SPEC[1], rhop = s.SPEC[4], emf = s.SPEC[5], dp = s.SPEC[6];
  s.at(BE_H) = s.at(BE_HTOP) = height;
  s.at(BE_DIAM) = diam;
  s.at(BE_AREA) = kQuarterPi * diam * diam;
  s.at(BE_PW) = kPi * s.at(BE_DIAM);
  s.at(BE_RHOP) = rhop;
  s.at(BE_DPART) = dp;
  s.at(BE_EPS) = s.at(BE_EMF) = emf;
  s.at(BE_MASS) = s.at(BE_W1) = fm * height * (1.0 - emf) * rhop * s.at(BE_AREA);
  s.at(BE_CP) = 1.0;
  s.at(BE_NOR) = fa != 0.0 ? 1000.0 / fa : 1000.0;
  s.at(BE_CB0) = 1.0;
  s.at(BE_CG) = 0.0;
  s.at(BE_CU) = s.at(BE_CR) = s.at(BE_CDL) = s.at(BE_CX) = 1.0;
  axial_place_kinetic(s, AxialKineticEntries{BE_ACT, BE_TREF, BE_LNA, BE_EA, BE_TEXP, BE_KEQMUL, BE_KEQCOF,
                                             {BE_BUSR2, BE_BUSR4, BE_BUSR3}, {BE_USRG5, BE_USRG7, BE_USRG6}});
  // Both phases start from the same user point values.
  for (fint k : {BE_BUSR2, BE_BUSR4, BE_BUSR3})
    for (fint w = 1; w <= s.length(k); ++w) s.at(k + BE_EMU - BE_BUB, w) = s.at(k, w);
  return true;
}

bool bed_start_check(const AxialStart& s) { return axial_feed_volume_ok(s, BE_FEED); }

bool bed_derive(const AxialStart& s) {
  const AxialBlock& b = *s.blk;
  const fint n = b.NCOMP;
  s.at(BE_TBED) = s.at(BE_FEED, 2);
  freal m = 0.0;
  freal dm[MAX_COMPONENTS];
  MWMIX('R', 261, n, Vec<const freal>(&s.at(BE_FEEDX), n), b.MWCOMP, m, Vec<freal>(dm, MAX_COMPONENTS));
  s.at(BE_FEEDMW) = m;
  s.at(BE_FEEDC) = 1.0 / s.at(BE_FEED, 5);
  s.at(BE_Z) = s.at(BE_TAUZ) = s.at(BE_HZ) = 0.0;
  for (fint k : {BE_MIX, BE_PROD, BE_BUB, BE_EMU})
    for (fint w = 1; w <= 5; ++w) s.at(k, w) = s.at(BE_FEED, w);
  s.at(BE_PRODMW) = s.at(BE_FEEDMW);
  s.at(BE_PRODC) = s.at(BE_FEEDC);
  const fint basis = b.CFGOPT(26);
  for (fint i = 1; i <= n; ++i) {
    freal y = 0.0, d[5] = {};
    MFBAS('R', basis, b.MWCOMP(i), s.at(BE_FEEDX, i), s.at(BE_FEED, 1), s.at(BE_FEED, 3), s.at(BE_FEEDC),
          s.at(BE_FEEDMW), y, d[0], d[1], d[2], d[3], d[4], 0);
    s.at(BE_MIXX, i) = s.at(BE_BUBX, i) = s.at(BE_EMUX, i) = y;
  }
  for (fint k : {BE_MIXMW, BE_BUBMW, BE_EMUMW}) s.at(k) = s.at(BE_FEEDMW);
  for (fint k : {BE_MIXC, BE_BUBC, BE_EMUC}) s.at(k) = s.at(BE_FEEDC);
  s.at(BE_PHI) = 1.0;
  // Space velocity: the feed's mass flow per bed mass (0 without solids).
  const freal fs = unit_factor(kSpaceVelocityUnits, b.LUSTD, b.LUERR, b.NERR);
  const freal mass = s.at(BE_MASS);
  s.at(BE_SV) = mass != 0.0 ? s.at(BE_FEED, 1) * s.at(BE_FEEDMW) / mass * fs : 0.0;
  return true;
}

bool bed_split(const AxialStart& s) {
  // The gas beyond minimum fluidization rises in the bubbles; without a
  // superficial velocity all of it is the emulsion's.
  const freal u = s.at(BE_U), umf = s.at(BE_UMF), f = s.at(BE_MIX, 1);
  s.at(BE_BUB, 1) = u != 0.0 ? (u - umf) * f / u : 0.0;
  s.at(BE_EMU, 1) = u != 0.0 ? f * umf / u : f;
  return true;
}

}  // namespace kinrx::bfb
