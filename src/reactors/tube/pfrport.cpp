// The port groups of the tube and the trickle bed: the inlet ties the
// first point to the feed port, the outlet the product port to the last
// point.  Both read the point vector directly through the layout's
// position table; the two families differ in the layout entries of the
// point blocks and in three rows (see PortMap).
#include "common/limits.h"
#include "kinetics/basis.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tubegroup.h"
#include "reactors/tube/tubeunits.h"

namespace kinrx {

namespace {

// Word w of layout block k of the point vector: its position and value.
struct Ports {
  const TubeGroup& g;
  LocalIn x;
  fint pos(fint k, fint w = 1) const { return g.vidxtab(k) + w - 1; }
  freal operator()(fint k, fint w = 1) const { return x(pos(k, w)); }
};

// One composition row: the stream-basis value of port block `kx` word i
// from its flow, pressure, density and mean molecular weight equals the
// point's value (block kp).
void basis_row(RowWriter& w, const Ports& P, fint basis, freal mw, fint kx, fint ks, fint i, fint kd, fint km,
               fint kp) {
  freal y = 0.0, dx = 0.0, df = 0.0, dp = 0.0, dc = 0.0, dm = 0.0;
  MFBAS(P.g.mode == 'J' ? 'J' : 'R', basis, mw, P(kx, i), P(ks, 1), P(ks, 3), P(kd), P(km), y, dx, df, dp, dc,
        dm, 0);
  w.row(y - P(kp, i));
  w.col(P.pos(kx, i), dx);
  w.col(P.pos(ks, 1), df);
  w.col(P.pos(ks, 3), dp);
  w.col(P.pos(kd), dc);
  w.col(P.pos(km), dm);
  w.col(P.pos(kp, i), -1.0);
}

// a - b of two layout words.
void equal_row(RowWriter& w, const Ports& P, fint ka, fint wa, fint kb, fint wb) {
  w.row(P(ka, wa) - P(kb, wb));
  w.col(P.pos(ka, wa), 1.0);
  w.col(P.pos(kb, wb), -1.0);
}

// The mean molecular weight of block km from the mole fractions of block kx.
void mw_row(RowWriter& w, const Ports& P, fint km, fint kx) {
  const TubeGroup& g = P.g;
  const fint n = g.ncomp;
  freal m = 0.0;
  static freal dm[MAX_COMPONENTS];
  const Vec<freal> dmv(dm, MAX_COMPONENTS);
  if (g.mode != 'S') {
    const Vec<const freal> xf(g.x.at(P.pos(kx)), n);
    MWMIX(g.mode == 'J' ? 'J' : 'R', 261, n, xf, g.mwcomp, m, dmv);
  }
  w.row(P(km) - m);
  w.col(P.pos(km), 1.0);
  for (fint i = 1; i <= n; ++i) w.col(P.pos(kx, i), g.mode == 'J' ? -dmv(i) : 0.0);
}

// The port's molar density kd times its molar volume (word 5 of ks) is 1.
void density_row(RowWriter& w, const Ports& P, fint kd, fint ks) {
  w.row(P(ks, 5) * P(kd) - 1.0);
  w.col(P.pos(kd), P(ks, 5));
  w.col(P.pos(ks, 5), P(kd));
}

}  // namespace

void port_inlet(TubeGroup& g, const PortMap& m) {
  const freal c = heat_flow_factor(g.lustd, g.luerr, g.nerr);
  // A failed conversion is the group's error: no pair or value is written.
  if (g.nerr != nullptr && *g.nerr != 0) return;
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const fint n = g.ncomp, heat = g.cfgopt(4), basis = g.cfgopt(26);
  const Ports P{g, local_values(g)};
  RowWriter w(g);
  equal_row(w, P, 1, 1, m.stream, 1);
  // With the temperature-driven balance the inlet temperature is free.
  if (heat != 42) equal_row(w, P, 1, 2, m.stream, 2);
  equal_row(w, P, 1, 3, m.stream, 3);
  // The feed's enthalpy flow with the inlet heat duty.
  w.row(P(1, 4) * P(1, 1) - P(m.stream, 4) * P(m.stream, 1) + c * P(13));
  w.col(P.pos(1, 1), P(1, 4));
  w.col(P.pos(1, 4), P(1, 1));
  w.col(P.pos(m.stream, 1), -P(m.stream, 4));
  w.col(P.pos(m.stream, 4), -P(m.stream, 1));
  w.col(P.pos(13), c);
  equal_row(w, P, 13, 1, m.load, 1);
  for (fint i = 1; i <= n; ++i) basis_row(w, P, basis, g.mode == 'S' ? 1.0 : g.mwcomp(i), 2, 1, i, 4, 3, m.comp);
  mw_row(w, P, 3, 2);
  if (m.trickle)
    density_row(w, P, 4, 1);
  else
    equal_row(w, P, 4, 1, m.dens, 1);
  equal_row(w, P, 10, 1, m.tau, 1);
  equal_row(w, P, m.din_in, 1, m.din, 1);
  equal_row(w, P, m.dout_in, 1, m.dout, 1);
  // The flue-gas integral starts at zero.
  if (heat == 43) {
    w.row(P(m.wall, 4));
    w.col(P.pos(m.wall, 4), 1.0);
  }
  w.finish(0);
}

void port_outlet(TubeGroup& g, const PortMap& m) {
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const fint n = g.ncomp, basis = g.cfgopt(26);
  const Ports P{g, local_values(g)};
  RowWriter w(g);
  for (fint k = 1; k <= 5; ++k) equal_row(w, P, 5, k, m.stream, k);
  for (fint i = 1; i <= n; ++i) basis_row(w, P, basis, g.mode == 'S' ? 1.0 : g.mwcomp(i), 6, 5, i, 8, 7, m.comp);
  if (m.trickle) {
    mw_row(w, P, 7, 6);
    density_row(w, P, 8, 5);
  } else {
    equal_row(w, P, 7, 1, m.mw, 1);
    equal_row(w, P, 8, 1, m.dens, 1);
  }
  equal_row(w, P, 11, 1, m.tau, 1);
  equal_row(w, P, m.din_out, 1, m.din, 1);
  equal_row(w, P, m.dout_out, 1, m.dout, 1);
  // Total residence time, pressure drop and length coordinate.
  w.row(P(9) + P(10) - P(11));
  w.col(P.pos(9), 1.0);
  w.col(P.pos(10), 1.0);
  w.col(P.pos(11), -1.0);
  w.row(P(12) - P(1, 3) + P(5, 3));
  w.col(P.pos(12), 1.0);
  w.col(P.pos(1, 3), -1.0);
  w.col(P.pos(5, 3), 1.0);
  w.row(P(m.length) + P(m.length + 1) - P(m.length + 2));
  w.col(P.pos(m.length), 1.0);
  w.col(P.pos(m.length + 1), 1.0);
  w.col(P.pos(m.length + 2), -1.0);
  equal_row(w, P, 14, 1, m.load, 1);
  if (!m.trickle) equal_row(w, P, 15, 1, m.rxheat, 1);
  // The two radiant parameters add up to the flue-gas integral.
  if (g.cfgopt(4) == 43) {
    w.row(P(m.wallpar, 12) + P(m.wallpar, 13) - P(m.wall, 4));
    w.col(P.pos(m.wallpar, 12), 1.0);
    w.col(P.pos(m.wallpar, 13), 1.0);
    w.col(P.pos(m.wall, 4), -1.0);
  }
  w.finish(0);
}

// The tube's layout entries (the trickle bed's are in its own groups).
static constexpr PortMap kTubePorts = {50, 51, 52, 53, 48, 82, 20, 19, 22, 21, 83, 84, 16, 79, 34, 80, false};

void PFRINL(TubeGroup& g) { port_inlet(g, kTubePorts); }
void PFROUT(TubeGroup& g) { port_outlet(g, kTubePorts); }

}  // namespace kinrx
