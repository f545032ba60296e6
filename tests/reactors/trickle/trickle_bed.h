// Test support: a trickle bed on the axial engine with its own groups and
// the reference host's flash, a first-order rate group A -> B of the
// liquid standing in for the kinetic block (R_A = -k x_A c_L, R_B = -R_A),
// in the whole-block harness of the axial families; a two-phase bed and
// the fixture that builds it up to the start values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reactors/trickle/trickle.h"
#include "reactors/trickle/trickleblock.h"
#include "reactors/trickle/tricklelayout.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tubeblock.h"
#include "refhost/driver_trickle.h"
#include "refhost/flash_point.h"
#include "tests/reactors/tube/tube_block.h"
#include "tests/reactors/tube/tube_cases.h"

namespace trickle_test {

using namespace kinrx;
using namespace kinrx_test;

// Position of layout word (k, w) in group g's local vector (0: absent).
inline fint lpos(const AxialBlock& b, fint g, fint k, fint w = 1) {
  const fint p = b.VIDXTAB(k) + w - 1;
  for (fint i = b.GPTR(g); i < b.GPTR(g + 1); ++i)
    if (b.GIDX(i) == p) return i - b.GPTR(g) + 1;
  return 0;
}

inline double g_rate = 0.0;  // rate constant of the stand-in: 1/h per unit of the liquid concentration

// The stand-in rate group of the liquid: R_A = -k c_A, R_B = k c_A with
// c_A = x_A c_L, the liquid's molar concentration of A.
inline void rate_group(AxialCall& c) {
  const AxialBlock& b = *c.blk;
  const fint n = b.NCOMP;
  const fint pa = lpos(b, 3, TB_LIQX, 1), pc = lpos(b, 3, TB_LIQRHO);
  if (c.mode == 'S') {
    c.rows = n;
    c.nnz = 3 * n;
    if (c.irow.n < c.nnz) {
      c.short_room = true;
      return;
    }
    fint k = 0;
    for (fint i = 1; i <= n; ++i)
      for (fint col : {lpos(b, 3, TB_NETGEN, i), pa, pc}) {
        c.irow(++k) = i;
        c.jcol(k) = col;
      }
    return;
  }
  const double ca = c.x(pa) * c.x(pc);
  for (fint i = 1; i <= n; ++i) {
    const double nu = i == 1 ? -1.0 : i == 2 ? 1.0 : 0.0;
    const fint pg = lpos(b, 3, TB_NETGEN, i);
    if (c.mode == 'R') c.out(i) = c.x(pg) - nu * g_rate * ca;
    if (c.mode == 'I') c.x(pg) = nu * g_rate * ca;
    if (c.mode == 'J') {
      const fint k = 3 * (i - 1);
      c.out(k + 1) = 1.0;
      c.out(k + 2) = -nu * g_rate * c.x(pc);
      c.out(k + 3) = -nu * g_rate * c.x(pa);
    }
  }
  if (c.mode == 'R') c.rows = n;
  if (c.mode == 'J') c.nnz = 3 * n;
}
inline void no_extended(AxialCall& c) {
  c.rows = 0;
  c.nnz = 0;
}

inline void standin_plan(const AxialBlock& b, AxialPlan& p) {
  const AxialGroup ext{"EXR", AxialKind::Extended, no_extended, false, false, AxialPhase::None, nullptr};
  const AxialGroup kin{"RATES", AxialKind::Flash, rate_group, true, true, AxialPhase::None, nullptr};
  trickle_plan(b, p, ext, kin);
}

inline AxialFlags g_flags;
inline const AxialFamily kStandin = standin_of(TRICKLE_FAMILY, standin_plan, &g_flags);

inline BlockKind trickle_kind() {
  BlockKind k;
  k.vidx = TBRVIDX;
  k.bound = trickle_gidx_bound;
  k.fixed = refhost::trickle_fixed;
  k.slot = &RxrFamilyTable::trickle;
  k.name = "trickle-bed";
  k.report = TBRRPT;
  return k;
}

// The heat balance and the collocation grid of a bed.
struct Case {
  fint heat, ne, ncp;
};

// A bed of the given components, feed and conditions.
struct Bed {
  std::vector<const char*> names;
  std::vector<double> z;
  double f = 100.0, t = 0.0, p = 0.0;
};
// Hydrogen and styrene over ethylbenzene: two phases at 380 K and 2 MPa.
inline Bed two_phase() { return {{"C8H8", "C8H10", "H2"}, {0.3, 0.1, 0.6}, 100.0, 380.0, 2000.0}; }

class TrickleBed : public flash_test::StampedProps {
 protected:
  RxrFamilyGuard guard;
  TubeBlock b;

  void build(const Case& k, const Bed& bed, double rate) {
    g_rate = rate;
    b.kind = trickle_kind();
    b.fam = &kStandin;
    b.ids.clear();
    for (const char* nm : bed.names) b.ids.push_back(load_component(nm));
    set_components(b);
    b.cfgopt[3] = k.heat;
    b.cfgopt[4] = 57;
    b.cfgopt[8] = 4;
    b.cfgopt[9] = 3;
    b.cfgopt[25] = 261;
    b.cfgopt[28] = 293;
    b.cfgopt[29] = 1;
    b.assemble(k.ne, k.ncp);
    ASSERT_EQ(b.nerr, 0) << std_text();
    b.feed = {bed.f, bed.t, bed.p, 0.0, 0.0};
    b.feed.insert(b.feed.end(), bed.z.begin(), bed.z.end());
    b.spec = {6.0, 0.5, 0.52, 0.0, 1500.0, 0.4, 0.003};
    b.start_sequence([&] { specify(k); });
  }
  // The components' molecular weights and host identifiers in the block.
  static void set_components(TubeBlock& t) {
    const std::size_t n = t.ids.size();
    t.n = static_cast<fint>(n);
    t.mw.assign(n, 0.0);
    hint nn = t.n, ierr = 0;
    QVM_COMPMW(&nn, t.ids.data(), t.mw.data(), &ierr);
    t.atomcnt.assign(5 * n, 0.0);
    t.comptab.assign(16 * n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      t.comptab[14 * n + i] = t.ids[i];
      t.comptab[15 * n + i] = 1;
    }
    t.sprptr.assign(n + 1, 1);
    t.sppptr.assign(n + 1, 1);
  }
  // The host's specifications beyond the fresh vector: the radiant wall's
  // parameters and coke thickness.
  void specify(const Case& k) {
    if (k.heat != 43) return;
    const std::vector<double> w = wall_values([](double v) { return v; }, 0.002);
    for (fint i = 1; i <= 16; ++i) b.x[b.at(TB_RADPAR, i)] = w[static_cast<std::size_t>(9 + i)];
    b.x[b.at(TB_HTC)] = 800.0;
    for (fint p = 1; p <= b.npts(); ++p) b.x[b.at(TB_RADPT, 10, p)] = 0.002;
  }
};

}  // namespace trickle_test
