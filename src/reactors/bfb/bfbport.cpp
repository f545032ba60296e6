// BFBINL and BFBOUT: the bed-bottom and bed-top groups of the bubbling bed.
//
// Both work on the whole vector of their point (the global variables, then
// the point's own block) and locate every variable through the layout's
// position table: V(k, w) is word w of block k.  Their columns are
// point-local positions, never negative.
//
// Bed bottom: the mixture takes the feed's flow, pressure, composition,
// mean molecular weight and molar density and the bed temperature; the
// feed's enthalpy flow plus the inlet duty is the mixture's; the heat load,
// residence time, solids inventory and bubble diameter start at their
// bottom values; the area is pi/4 D^2; all the gas enters in the bubble
// phase, and the emulsion carries no flow there but has the mixture's
// temperature and pressure.
//
// Bed top: the product is the mixture at the top; residence time, height
// and inventory at the top are the bed-wide values; the residence time in
// the bed, the pressure drop and the bed mass are top minus bottom; the
// space velocity is the feed's mass flow per bed mass; the total duty is
// the heat load at the top.
#include "kinetics/basis.h"
#include "reactors/bfb/bfbgroups.h"
#include "reactors/bfb/bfbunits.h"
#include "reactors/tube/tubeunits.h"

namespace kinrx::bfb {

namespace {

// Layout entries read here.
enum : fint {
  E_FEED = 1, E_FEEDX = 2, E_FEEDMW = 3, E_FEEDC = 4, E_PROD = 5, E_PRODX = 6, E_PRODMW = 7, E_PRODC = 8,
  E_TBED = 9, E_TAU = 10, E_TAU0 = 11, E_TAU1 = 12, E_DP = 14, E_QIN = 15, E_QTOT = 16, E_HTOP = 19,
  E_DIAM = 20, E_AREA = 21, E_MASS = 23, E_W0 = 24, E_W1 = 25, E_SV = 26, E_DB0 = 36, E_TAUZ = 56,
  E_HZ = 57, E_MIX = 58, E_MIXX = 59, E_MIXMW = 60, E_MIXC = 61, E_DB = 67, E_WZ = 73, E_BUB = 74,
  E_BUBX = 75, E_EMU = 86, E_QZ = 99
};

class Port {
 public:
  Port(TubeGroup& g, RowWriter& w) : g_(g), w_(w), x_(local_values(g)) {}
  // Position of word wd of block k.
  fint at(fint k, fint wd = 1) const { return g_.vidxtab(k) + wd - 1; }
  freal v(fint k, fint wd = 1) const { return x_(at(k, wd)); }
  // The row of two layout words' positions, a - b.
  void diff(fint a, fint b) { diff_row(w_, x_, a, b); }
  // The rows B(x_i) - y_i, i = 1..n, of a composition x in mole fractions
  // (block kx, with the flow and pressure of stream block ks and the mean
  // molecular weight and molar density of blocks km, kc) and the mixture's
  // composition in the stream basis.
  void composition(fint kx, fint ks, fint kc, fint km) {
    const fint basis = g_.cfgopt(26);
    const freal F = v(ks, 1), P = v(ks, 3), cm = v(kc), M = v(km);
    for (fint i = 1; i <= g_.ncomp; ++i) {
      freal y = 0.0, dx = 0.0, dF = 0.0, dP = 0.0, dc = 0.0, dM = 0.0;
      if (g_.mode != 'S') MFBAS('J', basis, g_.mwcomp(i), v(kx, i), F, P, cm, M, y, dx, dF, dP, dc, dM, 0);
      w_.row(y - v(E_MIXX, i));
      w_.col(at(kx, i), dx);
      w_.col(at(ks, 1), dF);
      w_.col(at(ks, 3), dP);
      w_.col(at(kc), dc);
      w_.col(at(km), dM);
      w_.col(at(E_MIXX, i), -1.0);
    }
  }

 private:
  TubeGroup& g_;
  RowWriter& w_;
  LocalIn x_;
};

}  // namespace

GroupSize bfbinl_size(fint n) { return {2 * n + 17, 8 * n + 36}; }
GroupSize bfbout_size(fint n) { return {n + 15, 6 * n + 35}; }

void BFBINL(TubeGroup& g) {
  // Heat rate divided by molar enthalpy into molar flow.
  const freal kq = heat_flow_factor(g.lustd, g.luerr, g.nerr);
  RowWriter w(g);
  if (!w.works()) return w.finish_counts();
  Port t(g, w);
  const fint n = g.ncomp;
  t.diff(t.at(E_FEED, 1), t.at(E_MIX, 1));
  t.diff(t.at(E_TBED), t.at(E_MIX, 2));
  t.diff(t.at(E_FEED, 3), t.at(E_MIX, 3));
  // Feed enthalpy flow plus the inlet duty is the mixture's.
  w.row(t.v(E_FEED, 1) * t.v(E_FEED, 4) - t.v(E_MIX, 1) * t.v(E_MIX, 4) + kq * t.v(E_QIN));
  w.col(t.at(E_FEED, 1), t.v(E_FEED, 4));
  w.col(t.at(E_FEED, 4), t.v(E_FEED, 1));
  w.col(t.at(E_MIX, 1), -t.v(E_MIX, 4));
  w.col(t.at(E_MIX, 4), -t.v(E_MIX, 1));
  w.col(t.at(E_QIN), kq);
  t.diff(t.at(E_QIN), t.at(E_QZ));
  t.composition(E_FEEDX, E_FEED, E_FEEDC, E_FEEDMW);
  t.diff(t.at(E_FEEDMW), t.at(E_MIXMW));
  t.diff(t.at(E_FEEDC), t.at(E_MIXC));
  t.diff(t.at(E_TAU0), t.at(E_TAUZ));
  t.diff(t.at(E_W0), t.at(E_WZ));
  // Area pi/4 D^2 (pi/4 and its double in single precision).
  const freal d = t.v(E_DIAM);
  w.row(t.v(E_AREA) - static_cast<freal>(0.7853981f) * d * d);
  w.col(t.at(E_AREA), 1.0);
  w.col(t.at(E_DIAM), -1.570796251296997 * d);
  t.diff(t.at(E_DB0), t.at(E_DB));
  // All the gas enters in the bubble phase.
  for (fint wd = 1; wd <= 3; ++wd) {
    w.row(t.v(E_BUB, wd) - t.v(E_MIX, wd));
    w.col(t.at(E_MIX, wd), -1.0);
    w.col(t.at(E_BUB, wd), 1.0);
  }
  for (fint i = 1; i <= n; ++i) {
    w.row(t.v(E_BUBX, i) - t.v(E_MIXX, i));
    w.col(t.at(E_MIXX, i), -1.0);
    w.col(t.at(E_BUBX, i), 1.0);
  }
  // The emulsion carries no gas at the distributor.
  w.row(t.v(E_EMU, 1));
  w.col(t.at(E_EMU, 1), 1.0);
  for (fint wd = 2; wd <= 3; ++wd) {
    w.row(t.v(E_EMU, wd) - t.v(E_MIX, wd));
    w.col(t.at(E_MIX, wd), -1.0);
    w.col(t.at(E_EMU, wd), 1.0);
  }
  w.finish_counts();
}

void BFBOUT(TubeGroup& g) {
  const freal ks = unit_factor(kSpaceVelocityUnits, g.lustd, g.luerr, g.nerr);
  RowWriter w(g);
  if (!w.works()) return w.finish_counts();
  Port t(g, w);
  for (fint wd = 1; wd <= 5; ++wd) t.diff(t.at(E_PROD, wd), t.at(E_MIX, wd));
  t.composition(E_PRODX, E_PROD, E_PRODC, E_PRODMW);
  t.diff(t.at(E_PRODMW), t.at(E_MIXMW));
  t.diff(t.at(E_PRODC), t.at(E_MIXC));
  t.diff(t.at(E_TAU1), t.at(E_TAUZ));
  t.diff(t.at(E_HTOP), t.at(E_HZ));
  t.diff(t.at(E_W1), t.at(E_WZ));
  // Top minus bottom: residence time, pressure drop, bed mass.
  w.row(t.v(E_TAU) + t.v(E_TAU0) - t.v(E_TAU1));
  w.col(t.at(E_TAU), 1.0);
  w.col(t.at(E_TAU0), 1.0);
  w.col(t.at(E_TAU1), -1.0);
  w.row(t.v(E_DP) - t.v(E_FEED, 3) + t.v(E_PROD, 3));
  w.col(t.at(E_DP), 1.0);
  w.col(t.at(E_FEED, 3), -1.0);
  w.col(t.at(E_PROD, 3), 1.0);
  w.row(t.v(E_MASS) + t.v(E_W0) - t.v(E_W1));
  w.col(t.at(E_MASS), 1.0);
  w.col(t.at(E_W0), 1.0);
  w.col(t.at(E_W1), -1.0);
  // Space velocity: SV W - Ks F M.
  const freal sv = t.v(E_SV), mass = t.v(E_MASS), F = t.v(E_FEED, 1), M = t.v(E_FEEDMW);
  w.row(sv * mass - ks * F * M);
  w.col(t.at(E_SV), mass);
  w.col(t.at(E_MASS), sv);
  w.col(t.at(E_FEED, 1), -ks * M);
  w.col(t.at(E_FEEDMW), -ks * F);
  t.diff(t.at(E_QTOT), t.at(E_QZ));
  w.finish_counts();
}

}  // namespace kinrx::bfb
