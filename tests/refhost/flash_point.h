// Test support for the flash: the local vector of the trickle bed's flash
// group (mixed stream, vapour fraction, vapour stream with its phase word
// and coefficients, the same for the liquid) and the host's flash routines
// called on it directly, with the property values and derivative blocks
// they need taken from the host's property routines.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/shared_state.h"
#include "host/host.h"
#include "host/host_flash.h"
#include "host/host_props.h"
#include "refhost/components.h"
#include "refhost/propvec.h"
#include "refhost/units.h"
#include "support/fdcheck.h"
#include "support/props.h"

namespace flash_test {

// Differences for the flash: enthalpies of order 1e4 next to fractions.
inline kinrx_test::FdOptions flash_fd() {
  kinrx_test::FdOptions opt;
  opt.rel_step = 1e-7;
  opt.rtol = 1e-5;
  opt.atol = 1e-6;
  return opt;
}

// The property fixture with the configuration stamp set, as a configuration
// pass leaves it (the library's flash Jacobian works only then).
class StampedProps : public kinrx_test::PropsFixture {
 protected:
  void SetUp() override {
    PropsFixture::SetUp();
    kinrx::KINSTAMP[0] = kinrx::KINSTAMP_1;
    kinrx::KINSTAMP[1] = kinrx::KINSTAMP_2;
  }
  void TearDown() override {
    kinrx::KINSTAMP[0] = kinrx::KINSTAMP[1] = 0;
    PropsFixture::TearDown();
  }
};

// Positions (1-based) in the local vector of n components.
struct Layout {
  hint n = 0;
  hint F() const { return 1; }
  hint T() const { return 2; }
  hint P() const { return 3; }
  hint H() const { return 4; }
  hint V() const { return 5; }
  hint z(hint i) const { return 5 + i; }
  hint beta() const { return n + 6; }
  hint FV() const { return n + 7; }  // then TV, PV, HV, VV
  hint y(hint i) const { return n + 11 + i; }
  hint sV() const { return 2 * n + 12; }
  hint a(hint i) const { return 2 * n + 12 + i; }
  hint FL() const { return 3 * n + 13; }  // then TL, PL, HL, VL
  hint x(hint i) const { return 3 * n + 17 + i; }
  hint sL() const { return 4 * n + 18; }
  hint b(hint i) const { return 4 * n + 18 + i; }
  hint size() const { return 5 * n + 18; }
  hint rows() const { return 4 * n + 15; }
  hint values() const { return 2 * n * n + 20 * n + 40; }
};

// The host's flash on a local vector u (u[pos - 1]).
struct HostFlash {
  Layout L;
  std::vector<hint> ids;
  std::array<hint, 75> thermo{};
  hint mixed = 0, newton = -1, lg = -1, zero = 0;
  double cfac = 1.0;
  // The routine that writes the Jacobian values (QVM_FLASHJAC's list).
  using JacFn = decltype(&QVM_FLASHJAC);
  JacFn jacfn = &QVM_FLASHJAC;

  explicit HostFlash(std::vector<const char*> names) {
    for (const char* c : names) ids.push_back(kinrx_test::load_component(c));
    L.n = static_cast<hint>(ids.size());
    thermo.fill(-1);
    thermo[1] = 4;
    hint e = 0;
    QVM_GETPHASE("Mixed", &mixed, &e, 5);
  }
  std::size_t un() const { return ids.size(); }
  const double* at(const std::vector<double>& u, hint k) const { return &u[static_cast<std::size_t>(k - 1)]; }
  double* at(std::vector<double>& u, hint k) const { return &u[static_cast<std::size_t>(k - 1)]; }

  struct Props {
    std::array<double, 20> pl{}, pv{};
    std::vector<double> wl, wv, wc;
    // Blocks of n + 2: vV, vL, hV, hL, n vapour and n liquid per-component values.
    std::vector<double> deriv;
    hint ierr = 0;
  };
  // Property values at (T, P, x, y), with the derivative blocks when asked.
  Props props(const std::vector<double>& u, bool derivs) const {
    Props r;
    const hint n = L.n;
    const std::size_t nn = un(), g = nn + 2;
    r.wl.assign(nn, 0.0);
    r.wv = r.wc = r.wl;
    std::vector<double> xl(nn), xv(nn);
    for (hint i = 1; i <= n; ++i) {
      xl[static_cast<std::size_t>(i - 1)] = *at(u, L.x(i));
      xv[static_cast<std::size_t>(i - 1)] = *at(u, L.y(i));
    }
    double w4 = 0.0;
    if (!derivs) {
      QVM_THERMO(thermo.data(), &mixed, &n, ids.data(), xl.data(), xv.data(), at(u, L.T()), at(u, L.P()),
                 r.pl.data(), r.pv.data(), r.wl.data(), r.wv.data(), r.wc.data(), &w4, &r.ierr);
      return r;
    }
    const hint gd = static_cast<hint>(g);
    std::vector<double> sxl(nn * g, 0.0), sxv(nn * g, 0.0), st(g, 0.0), sp(g, 0.0);
    for (std::size_t i = 0; i < nn; ++i) sxl[i * g + i] = sxv[i * g + i] = 1.0;
    st[nn] = 1.0;
    sp[nn + 1] = 1.0;
    std::vector<double> dpl(20 * g), dpv(20 * g), dwl(nn * g), dwv(nn * g), dwc(nn * g);
    G_QVM_THERMO(&gd, thermo.data(), &mixed, &n, ids.data(), xl.data(), sxl.data(), &gd, xv.data(), sxv.data(), &gd,
                 at(u, L.T()), st.data(), &gd, at(u, L.P()), sp.data(), &gd, r.pl.data(), dpl.data(), &gd,
                 r.pv.data(), dpv.data(), &gd, r.wl.data(), dwl.data(), &gd, r.wv.data(), dwv.data(), &gd,
                 r.wc.data(), dwc.data(), &gd, &w4, &r.ierr);
    auto block = [&](const std::vector<double>& d, std::size_t item) {
      r.deriv.insert(r.deriv.end(), d.begin() + static_cast<std::ptrdiff_t>(item * g),
                     d.begin() + static_cast<std::ptrdiff_t>((item + 1) * g));
    };
    block(dpv, refhost::pv::kVolume - 1);
    block(dpl, refhost::pv::kVolume - 1);
    block(dpv, refhost::pv::kEnthalpy - 1);
    block(dpl, refhost::pv::kEnthalpy - 1);
    for (std::size_t i = 0; i < nn; ++i) block(dwv, i);
    for (std::size_t i = 0; i < nn; ++i) block(dwl, i);
    return r;
  }

  // QVM_FLASHAS with the local positions; pairs (rows, cols).
  void pattern(std::vector<std::int64_t>& rows, std::vector<std::int64_t>& cols, hint& nrow, hint& nval,
               hint& ierr) const {
    const hint n = L.n, rowh = 1, rowv = 2, f = 1, t = 2, p = 3, h = 4, v = 5, z = 6, be = L.beta(), w = 0;
    const hint fv = L.FV(), tv = fv + 1, pv = fv + 2, hv = fv + 3, vv = fv + 4, y = L.y(1), sv = L.sV(), a = L.a(1);
    const hint fl = L.FL(), tl = fl + 1, pl = fl + 2, hl = fl + 3, vl = fl + 4, x = L.x(1), sl = L.sL(), b = L.b(1);
    rows.assign(static_cast<std::size_t>(L.values()) + 16, -9);
    cols = rows;
    nrow = 2;
    nval = 0;
    QVM_FLASHAS(&n, ids.data(), thermo.data(), &mixed, &zero, &zero, &zero, &zero, &rowh, &rowv, &nrow, &nval,
                cols.data(), rows.data(), &f, &t, &p, &h, &v, &z, &be, &w, &fv, &tv, &pv, &hv, &vv, &y, &sv, &a, &fl,
                &tl, &pl, &hl, &vl, &x, &sl, &b, &w, &w, &w, &w, &w, &w, &w, &w, &w, &ierr);
    rows.resize(static_cast<std::size_t>(nval > 0 ? nval : 0));
    cols.resize(rows.size());
  }

  // QVM_FLASH on u with the property values taken at u.
  std::vector<double> residuals(const std::vector<double>& u, hint* nrow_out = nullptr, hint* ierr_out = nullptr) const {
    Props pr = props(u, false);
    EXPECT_EQ(pr.ierr, 0) << refhost::props_last_error();
    std::vector<double> uu = u, res(static_cast<std::size_t>(L.rows()), -99.0);
    const hint n = L.n, rowh = 1, rowv = 2;
    hint nrow = 3, ierr = 0, s0 = 0;
    double s = 0.0;
    const double vl = pr.pl[1], vv = pr.pv[1], hl = pr.pl[2], hv = pr.pv[2];
    QVM_FLASH(&n, &s0, &s0, &zero, &rowh, &rowv, &nrow, &lg, &newton, res.data(), at(uu, 1), at(uu, 2), at(uu, 3),
              at(uu, 4), at(uu, 5), at(uu, 6), at(uu, L.beta()), at(uu, L.FV()), at(uu, L.FV() + 1),
              at(uu, L.FV() + 2), at(uu, L.FV() + 3), at(uu, L.FV() + 4), at(uu, L.y(1)), at(uu, L.sV()),
              at(uu, L.a(1)), at(uu, L.FL()), at(uu, L.FL() + 1), at(uu, L.FL() + 2), at(uu, L.FL() + 3),
              at(uu, L.FL() + 4), at(uu, L.x(1)), at(uu, L.sL()), at(uu, L.b(1)), &s, &s, &s, &s, &s, &s, &s, &s, &s,
              &vl, &vv, &hl, &hv, pr.wl.data(), pr.wv.data(), &s, &s, &s, &s0, &s0, &s0, &s0, &s0, &ierr);
    if (nrow_out) *nrow_out = nrow;
    if (ierr_out) *ierr_out = ierr;
    return res;
  }

  // The Jacobian routine on u; the values in pattern order.
  std::vector<double> jacobian(const std::vector<double>& u, hint* nval_out = nullptr, hint* nrow_out = nullptr,
                               hint* ierr_out = nullptr) const {
    Props pr = props(u, true);
    EXPECT_EQ(pr.ierr, 0) << refhost::props_last_error();
    std::vector<double> uu = u, jac(static_cast<std::size_t>(L.values()), -99.0);
    const hint n = L.n, rowh = 1, rowv = 2, offh = 0, offv = 4;
    const std::size_t g = un() + 2;
    const double* d = pr.deriv.data();
    hint nrow = 3, nval = 8, ierr = 0, s0 = 0;
    double s = 0.0;
    const double vl = pr.pl[1], vv = pr.pv[1], hl = pr.pl[2], hv = pr.pv[2];
    jacfn(&n, &s0, &s0, &zero, &rowh, &offh, &rowv, &offv, &nrow, &lg, &newton, &s0, jac.data(), &s0, &nval,
                 at(uu, 1), at(uu, 2), at(uu, 3), at(uu, 4), at(uu, 5), at(uu, 6), at(uu, L.beta()), at(uu, L.FV()),
                 at(uu, L.FV() + 1), at(uu, L.FV() + 2), at(uu, L.FV() + 3), at(uu, L.FV() + 4), at(uu, L.y(1)),
                 at(uu, L.sV()), at(uu, L.a(1)), at(uu, L.FL()), at(uu, L.FL() + 1), at(uu, L.FL() + 2),
                 at(uu, L.FL() + 3), at(uu, L.FL() + 4), at(uu, L.x(1)), at(uu, L.sL()), at(uu, L.b(1)), &s, &s, &s,
                 &s, &s, &s, &s, &s, &s, &vl, d + g, &vv, d, &hl, d + 3 * g, &hv, d + 2 * g, pr.wl.data(),
                 d + (4 + un()) * g, pr.wv.data(), d + 4 * g, &s, &s, &s, &s, &s, &s, &s0, &s0, &cfac, &cfac, &s0,
                 &ierr);
    if (nval_out) *nval_out = nval;
    if (nrow_out) *nrow_out = nrow;
    if (ierr_out) *ierr_out = ierr;
    return jac;
  }

  // The Jacobian routine's values at u against central differences of
  // the residuals, placed through the host's pattern.
  kinrx_test::FdResult fd(const std::vector<double>& u) const {
    std::vector<std::int64_t> rows, cols;
    hint nrow = 0, nval = 0, ierr = 0;
    pattern(rows, cols, nrow, nval, ierr);
    EXPECT_EQ(ierr, 0);
    return kinrx_test::check_jacobian(u, rows, cols, jacobian(u),
                                      [&](const std::vector<double>& w) { return residuals(w); }, flash_fd());
  }

  // QVM_FLASHINI from F, T, P, z; every other word starts as NaN.
  std::vector<double> ini(double f, double t, double p, const std::vector<double>& z, hint* ierr_out = nullptr) const {
    std::vector<double> u(static_cast<std::size_t>(L.size()), std::nan(""));
    u[0] = f;
    u[1] = t;
    u[2] = p;
    for (hint i = 1; i <= L.n; ++i) *at(u, L.z(i)) = z[static_cast<std::size_t>(i - 1)];
    std::array<double, 20> pl{}, pv{};
    std::vector<double> wl(un()), wv(un()), wc(un()), deriv((un() + 2) * (2 * un() + 4));
    const hint n = L.n;
    hint ierr = 0, s0 = 0;
    double s = 0.0;
    QVM_FLASHINI(thermo.data(), &mixed, &n, ids.data(), &zero, &s0, &s0, &lg, &s0, &s0, at(u, 1), at(u, 2), at(u, 3),
                 at(u, 4), at(u, 5), at(u, 6), at(u, L.beta()), &s0, at(u, L.FV()), at(u, L.FV() + 1),
                 at(u, L.FV() + 2), at(u, L.FV() + 3), at(u, L.FV() + 4), at(u, L.y(1)), at(u, L.sV()), at(u, L.a(1)),
                 at(u, L.FL()), at(u, L.FL() + 1), at(u, L.FL() + 2), at(u, L.FL() + 3), at(u, L.FL() + 4),
                 at(u, L.x(1)), at(u, L.sL()), at(u, L.b(1)), &s, &s, &s, &s, &s, &s, &s, &s, &s, pl.data(), pv.data(),
                 wl.data(), wv.data(), wc.data(), deriv.data(), &s0, &s0, &s0, &ierr);
    if (ierr_out) *ierr_out = ierr;
    return u;
  }
};

}  // namespace flash_test
