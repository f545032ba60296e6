// The trickle bed's start values: the fresh vector of mode 'B', and the
// first point's mixed stream and derived values around its flash in the
// recompute (the engine runs the groups and copies the point).
#include "common/limits.h"
#include "kinetics/basis.h"
#include "reactors/trickle/trickleblock.h"
#include "reactors/trickle/tricklelayout.h"

namespace kinrx {

namespace {

constexpr freal kQuarterPi = 0.7853999733924866;  // 0.7854 as a single-precision constant

}  // namespace

bool trickle_fresh(const AxialStart& s) {
  const fint n = s.blk->NCOMP;
  for (fint w = 1; w <= 5; ++w) s.at(TB_FEED, w) = s.FEED[w - 1];
  for (fint i = 1; i <= n; ++i) s.at(TB_FEEDX, i) = s.at(TB_PRODX, i) = s.FEED[4 + i];
  // Every trickle bed holds a catalyst bed.
  s.at(TB_CATRHO) = s.SPEC[4];
  s.at(TB_DPART) = s.SPEC[6];
  s.at(TB_VOID) = s.SPEC[5];
  s.at(TB_LEN) = s.at(TB_L1) = s.SPEC[0];
  s.at(TB_DIIN) = s.at(TB_DIOUT) = s.SPEC[1];
  s.at(TB_DOIN) = s.at(TB_DOOUT) = s.SPEC[2];
  s.at(TB_XFAC) = 1.0;
  axial_place_kinetic(s, AxialKineticEntries{TB_ACT, TB_TREF, TB_LNA, TB_EA, TB_TEXP, TB_KEQMUL, TB_KEQCOF,
                                             {TB_USRP2, TB_USRP4, TB_USRP3}, {TB_USRG5, TB_USRG7, TB_USRG6}});
  return true;
}

bool trickle_feed_mix(const AxialStart& s) {
  // The flash splits the feed: its flow, temperature, pressure and
  // composition go to the first point's mixed stream.
  for (fint w = 1; w <= 3; ++w) s.at(TB_MIX, w) = s.at(TB_FEED, w);
  for (fint i = 1; i <= s.blk->NCOMP; ++i) s.at(TB_MIXX, i) = s.at(TB_FEEDX, i);
  return true;
}

bool trickle_derive(const AxialStart& s) {
  const AxialBlock& b = *s.blk;
  const fint n = b.NCOMP;
  // The feed's molar enthalpy and volume are those of its flash.
  s.at(TB_FEED, 4) = s.at(TB_MIX, 4);
  s.at(TB_FEED, 5) = s.at(TB_MIX, 5);
  freal m = 0.0;
  freal dm[MAX_COMPONENTS];
  MWMIX('R', 261, n, Vec<const freal>(&s.at(TB_FEEDX), n), b.MWCOMP, m, Vec<freal>(dm, MAX_COMPONENTS));
  s.at(TB_FEEDMW) = m;
  const freal v = s.at(TB_FEED, 5);
  if (v == 0.0) {
    axial_refuse(b, {"  The flash of the feed gives a molar volume of 0: its",
                     "  molar density, the start value of every point,", "  cannot be formed."});
    return false;
  }
  s.at(TB_FEEDRHO) = 1.0 / v;
  s.at(TB_Z) = s.at(TB_TAU) = s.at(TB_LCOORD) = 0.0;
  for (fint w = 1; w <= 5; ++w) s.at(TB_MIX, w) = s.at(TB_PROD, w) = s.at(TB_FEED, w);
  s.at(TB_PRODMW) = s.at(TB_FEEDMW);
  s.at(TB_PRODRHO) = s.at(TB_FEEDRHO);
  s.at(TB_DI) = s.at(TB_DIIN);
  s.at(TB_DO) = s.at(TB_DOIN);
  s.at(TB_AREA) = kQuarterPi * s.at(TB_DIIN) * s.at(TB_DIIN);
  return true;
}

}  // namespace kinrx
