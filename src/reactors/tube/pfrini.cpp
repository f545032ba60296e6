// The tube's start values: the fresh vector of mode 'B' and the stream and
// geometry values of the first point that the recompute derives before
// its groups run (the engine runs the groups and copies the point).
#include "common/fmt.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "kinetics/basis.h"
#include "reactors/tube/tubeblock.h"
#include "reactors/tube/tubelayout.h"

namespace kinrx {

namespace {

constexpr freal kQuarterPi = 0.7853999733924866;  // 0.7854 as a single-precision constant

}  // namespace

bool tube_fresh(const AxialStart& s) {
  const AxialBlock& b = *s.blk;
  const fint n = b.NCOMP, cls = b.CFGOPT(5);
  for (fint w = 1; w <= 5; ++w) s.at(TE_FEED, w) = s.FEED[w - 1];
  for (fint i = 1; i <= n; ++i) s.at(TE_FEEDX, i) = s.at(TE_PRODX, i) = s.FEED[4 + i];
  if (cls == 52 || cls == 56) {
    s.at(TE_CATRHO) = s.SPEC[4];
    s.at(TE_DPART) = s.SPEC[6];
    s.at(TE_VOID) = s.SPEC[5];
  }
  s.at(TE_LEN) = s.at(TE_L1) = s.SPEC[0];
  s.at(TE_DIIN) = s.at(TE_DIOUT) = s.SPEC[1];
  s.at(TE_DOIN) = s.at(TE_DOOUT) = s.SPEC[2];
  s.at(TE_DPMULT) = 1.0;
  if (cls == 52) s.at(TE_ERGUN1) = s.at(TE_ERGUN2) = 1.0;
  if (b.CFGOPT(4) == 43) s.at(TE_HTCORR) = 1.0;
  if (b.CFGOPT(14) == 2) s.at(TE_FLMCORR) = 1.0;
  axial_place_kinetic(s, AxialKineticEntries{TE_ACT, TE_TREF, TE_LNA, TE_EA, TE_TEXP, TE_KEQMUL, TE_KEQCOF,
                                             {TE_USRP2, TE_USRP4, TE_USRP3}, {TE_USRG5, TE_USRG7, TE_USRG6}});
  return true;
}

bool tube_start_check(const AxialStart& s) { return axial_feed_volume_ok(s, TE_FEED); }

bool tube_derive(const AxialStart& s) {
  const AxialBlock& b = *s.blk;
  const fint n = b.NCOMP;
  freal m = 0.0;
  freal dm[MAX_COMPONENTS];
  MWMIX('R', 261, n, Vec<const freal>(&s.at(TE_FEEDX), n), b.MWCOMP, m, Vec<freal>(dm, MAX_COMPONENTS));
  s.at(TE_FEEDMW) = m;
  s.at(TE_FEEDRHO) = 1.0 / s.at(TE_FEED, 5);
  s.at(TE_Z) = s.at(TE_TAU) = s.at(TE_LCOORD) = 0.0;
  for (fint w = 1; w <= 5; ++w) s.at(TE_PT, w) = s.at(TE_PROD, w) = s.at(TE_FEED, w);
  s.at(TE_PRODMW) = s.at(TE_FEEDMW);
  s.at(TE_PRODRHO) = s.at(TE_FEEDRHO);
  const fint basis = b.CFGOPT(26);
  for (fint i = 1; i <= n; ++i) {
    freal y = 0.0, d[5] = {};
    MFBAS('R', basis, b.MWCOMP(i), s.at(TE_FEEDX, i), s.at(TE_FEED, 1), s.at(TE_FEED, 3), s.at(TE_FEEDRHO),
          s.at(TE_FEEDMW), y, d[0], d[1], d[2], d[3], d[4], 0);
    s.at(TE_PTX, i) = y;
  }
  s.at(TE_PTMW) = s.at(TE_FEEDMW);
  s.at(TE_PTRHO) = s.at(TE_FEEDRHO);
  s.at(TE_DI) = s.at(TE_DIIN);
  s.at(TE_DO) = s.at(TE_DOIN);
  s.at(TE_AREA) = kQuarterPi * s.at(TE_DIIN) * s.at(TE_DIIN);
  return true;
}

bool tube_refuse_options(const AxialBlock& b) {
  // The heterogeneous rates and the pellet film take the catalyst density,
  // the particle diameter and the bed voidage of the packed tube and the
  // dense bed; other classes have none of them.
  const fint cls = b.CFGOPT(5);
  if (cls == 52 || cls == 56) return false;
  FLine l3;
  l3.a("  voidage, which reactor class").i(cls, 3).a(" does not have.");
  if (b.CFGOPT(30) == 1) {
    axial_refuse(b, {"  Heterogeneous reactions (default reaction type",
                     "  HETEROGENEOUS) need the catalyst density and bed", l3.view()});
    return true;
  }
  if (b.CFGOPT(14) == 2) {
    axial_refuse(b, {"  The pellet-film resistance (catalyst surface", "  temperature) needs the particle diameter and bed",
                     l3.view()});
    return true;
  }
  return false;
}

}  // namespace kinrx
