// Rate laws: values against hand calculations, mode 'J' partials against
// central differences of mode 'R', the position lists of mode 'S', the
// zero-exponent rule and the list capacities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "kinetics/ratelaw.h"

using namespace kinrx;

namespace {

using Fn = std::function<double(const std::vector<double>&)>;

// Partials d of f at x against central differences, variable by variable:
// within rtol (the truncation of the difference) plus the rounding of the
// function values over the step.
void expect_partials(const std::string& what, const Fn& f, const std::vector<double>& x, const std::vector<double>& d,
                     double rtol = 1e-6) {
  ASSERT_EQ(x.size(), d.size()) << what;
  const double f0 = f(x);
  for (size_t i = 0; i < x.size(); ++i) {
    const double h = std::max(1e-7 * std::fabs(x[i]), 1e-9);
    std::vector<double> xp = x, xm = x;
    xp[i] += h;
    xm[i] -= h;
    const double fp = f(xp), fm = f(xm);
    const double fd = (fp - fm) / (2 * h);
    const double fmax = std::max({std::fabs(f0), std::fabs(fp), std::fabs(fm)});
    EXPECT_NEAR(d[i], fd, rtol * std::max(std::fabs(d[i]), std::fabs(fd)) + 1e-13 * fmax / h)
        << what << ": variable " << i + 1 << " at " << x[i];
  }
}

std::vector<fint> kinopt(fint method) {
  std::vector<fint> k(15, 0);
  k[14] = method;
  return k;
}

// A small compiled network: reactant, product and order stores, records,
// activity lists and the by-species lists, built reaction by reaction.
struct Net {
  struct Side {
    std::vector<fint> ptr{1}, idx;
    std::vector<double> coef;
    void add(const std::vector<std::pair<fint, double>>& e) {
      for (auto [c, v] : e) {
        idx.push_back(c);
        coef.push_back(v);
      }
      ptr.push_back(static_cast<fint>(idx.size()) + 1);
    }
    Vec<const fint> P() const { return {ptr.data(), (fint)ptr.size()}; }
    Vec<const fint> I() const { return {idx.data(), (fint)idx.size()}; }
    Vec<const freal> C() const { return {coef.data(), (fint)coef.size()}; }
  };
  Side r, p, o;
  std::vector<fint> rec;  // 24 words per reaction
  std::vector<fint> actptr{1}, actlst;
  fint nrxn = 0;

  // Adds a reaction: reactants, products, orders (empty: the reactants).
  fint add(const std::vector<std::pair<fint, double>>& re, const std::vector<std::pair<fint, double>>& pr,
           const std::vector<std::pair<fint, double>>& ord, std::vector<fint> act = {}) {
    r.add(re);
    p.add(pr);
    o.add(ord.empty() ? re : ord);
    ++nrxn;
    rec.resize(static_cast<size_t>(24 * nrxn), 0);
    word(1, nrxn) = 1;
    word(2, nrxn) = 101;
    word(15, nrxn) = 1;
    if (!act.empty()) {
      for (fint c : act) actlst.push_back(c);
      actptr.push_back(static_cast<fint>(actlst.size()) + 1);
      word(23, nrxn) = static_cast<fint>(actptr.size()) - 1;
    }
    return nrxn;
  }
  fint& word(fint w, fint rx) { return rec[static_cast<size_t>((rx - 1) * 24 + (w - 1))]; }
  Mat<const fint> REC() const { return {rec.data(), 24, nrxn}; }

  // By-species lists over ncomp components, in reaction order.
  std::vector<fint> sprptr, sprrxn, sprpos, sppptr, spprxn, spppos;
  void species(fint ncomp) {
    auto build = [&](const Side& s, std::vector<fint>& ptr, std::vector<fint>& rxn, std::vector<fint>& pos) {
      ptr = {1};
      rxn.clear();
      pos.clear();
      for (fint c = 1; c <= ncomp; ++c) {
        for (fint n = 1; n <= nrxn; ++n)
          for (fint k = s.ptr[n - 1]; k < s.ptr[n]; ++k)
            if (s.idx[k - 1] == c) {
              rxn.push_back(n);
              pos.push_back(k);
            }
        ptr.push_back(static_cast<fint>(rxn.size()) + 1);
      }
    };
    build(r, sprptr, sprrxn, sprpos);
    build(p, sppptr, spprxn, spppos);
  }
};

template <class T>
Vec<const T> cv(const std::vector<T>& v) {
  return {v.data(), static_cast<fint>(v.size())};
}

}  // namespace

// ---- rate constants and equilibrium constants -----------------------------------

TEST(RateConstants, HandValues) {
  const std::vector<fint> ko = kinopt(321);
  double k = 0, d1 = -1, d2 = -1, d3 = -1, d4 = -1, d5 = -1;
  RLARR('R', cv(ko), 800.0, 14.0, 14.433, k, d1, d2, d3);
  EXPECT_NEAR(k, std::exp(14.0 - 18.04125), 1e-12 * k);
  EXPECT_NEAR(k, 1.7575489317e-2, 1e-10 * k);
  EXPECT_EQ(d1, -1.0);  // 'R' writes K only
  RLARR('J', cv(ko), 640.0, 0.0, 0.0, k, d1, d2, d3);
  EXPECT_EQ(k, 1.0);
  EXPECT_DOUBLE_EQ(d3, -1000.0 / 640.0);
  // N = 0 is the plain form; at T = 298 the power factor is 1.
  double kn;
  RLARR('R', cv(ko), 713.0, 9.5, 12.0, k, d1, d2, d3);
  RLARRN('R', cv(ko), 713.0, 9.5, 12.0, 0.0, kn, d1, d2, d3, d4);
  EXPECT_EQ(kn, k);
  RLARR('R', cv(ko), 298.0, 9.5, 12.0, k, d1, d2, d3);
  RLARRN('R', cv(ko), 298.0, 9.5, 12.0, 2.0, kn, d1, d2, d3, d4);
  EXPECT_DOUBLE_EQ(kn, k);
  // The reference form at T = TREF gives A whatever E is, with dK/dE = 0.
  RLARRT('J', cv(ko), 650.0, 650.0, 3.25, 17.0, k, d1, d2, d3, d4);
  EXPECT_EQ(k, 3.25);
  EXPECT_EQ(d4, 0.0);
  RLARRTN('R', cv(ko), 650.0, 650.0, 3.25, 17.0, 1.7, k, d1, d2, d3, d4, d5);
  EXPECT_DOUBLE_EQ(k, 3.25);
  // PMUL = 0: KEQ = 1 and every coefficient partial 0.
  const double coef[4] = {3.0, -2000.0, 1e5, -1e7};
  double dc[4] = {-1, -1, -1, -1};
  RLKEQ('J', 700.0, 0.0, {coef, 4}, k, d1, d2, {dc, 4});
  EXPECT_EQ(k, 1.0);
  for (double v : dc) EXPECT_EQ(v, 0.0);
  EXPECT_DOUBLE_EQ(d2, 0.01 * (3.0 - 2000.0 / 700 + 1e5 / (700.0 * 700) - 1e7 / (700.0 * 700 * 700)));
  // Other letters write nothing.
  k = -5;
  RLARR('S', cv(ko), 800.0, 1.0, 1.0, k, d1, d2, d3);
  RLARRTN('I', cv(ko), 800.0, 700.0, 1.0, 1.0, 1.0, k, d1, d2, d3, d4, d5);
  RLKEQ('S', 700.0, 1.0, {coef, 4}, k, d1, d2, {dc, 4});
  EXPECT_EQ(k, -5.0);
}

// Every form's 'J' partials against central differences of its 'R' value,
// for both power methods and temperature exponents of each sign.
TEST(RateConstants, PartialsMatchCentralDifferences) {
  for (fint method : {321, 322}) {
    const std::vector<fint> ko = kinopt(method);
    const Vec<const fint> K = cv(ko);
    for (double t : {450.0, 298.0, 1100.0}) {
      const std::string at = " method " + std::to_string(method) + " T " + std::to_string(t);
      {
        double k, a, b, c;
        RLARR('J', K, t, 14.0, 14.433, k, a, b, c);
        expect_partials("RLARR" + at, [&](const std::vector<double>& x) {
          double y, u, v, w;
          RLARR('R', K, x[0], x[1], x[2], y, u, v, w);
          return y;
        }, {t, 14.0, 14.433}, {a, b, c});
      }
      for (double n : {-1.3, 0.0, 0.5, 2.0}) {
        double k, a, b, c, d;
        RLARRN('J', K, t, 9.0, 11.0, n, k, a, b, c, d);
        expect_partials("RLARRN n " + std::to_string(n) + at, [&](const std::vector<double>& x) {
          double y, u, v, w, z;
          RLARRN('R', K, x[0], x[1], x[2], x[3], y, u, v, w, z);
          return y;
        }, {t, 9.0, 11.0, n}, {a, b, c, d});
        double kt, e1, e2, e3, e4, e5;
        RLARRTN('J', K, t, 600.0, 2.5, 8.0, n, kt, e1, e2, e3, e4, e5);
        expect_partials("RLARRTN n " + std::to_string(n) + at, [&](const std::vector<double>& x) {
          double y, u, v, w, z, q;
          RLARRTN('R', K, x[0], x[1], x[2], x[3], x[4], y, u, v, w, z, q);
          return y;
        }, {t, 600.0, 2.5, 8.0, n}, {e1, e2, e3, e4, e5});
      }
      {
        double k, a, b, c, d;
        RLARRT('J', K, t, 600.0, 2.5, 8.0, k, a, b, c, d);
        expect_partials("RLARRT" + at, [&](const std::vector<double>& x) {
          double y, u, v, w, z;
          RLARRT('R', K, x[0], x[1], x[2], x[3], y, u, v, w, z);
          return y;
        }, {t, 600.0, 2.5, 8.0}, {a, b, c, d});
      }
      {
        const std::vector<double> c0 = {2.1, 1800.0, -3.0e5, 2.0e7};
        double k, dt, dp, dc[4];
        RLKEQ('J', t, 0.8, cv(c0), k, dt, dp, {dc, 4});
        expect_partials("RLKEQ" + at, [&](const std::vector<double>& x) {
          const std::vector<double> c(x.begin() + 2, x.end());
          double y, u, v, w[4];
          RLKEQ('R', x[0], x[1], cv(c), y, u, v, {w, 4});
          return y;
        }, {t, 0.8, c0[0], c0[1], c0[2], c0[3]}, {dt, dp, dc[0], dc[1], dc[2], dc[3]});
      }
    }
  }
}

TEST(RateConstants, ConcentrationBasisEquilibriumConstant) {
  Net net;
  net.add({{1, 1.0}, {2, 2.0}}, {{3, 1.0}}, {});          // dn = -2
  net.add({{1, 0.1}, {2, 0.2}}, {{3, 0.3}}, {});          // dn within rounding of 0
  const auto call = [&](char m, fint basis, fint rx, double keq, double x, double y, double* d) {
    double kc = -1;
    RLKEQC(m, basis, rx, net.p.P(), net.p.C(), net.r.P(), net.r.C(), keq, x, y, kc, d[0], d[1], d[2]);
    return kc;
  };
  double d[3] = {-1, -1, -1};
  const double kc = call('J', 264, 1, 3.5, 0.7, 2.9, d);
  EXPECT_NEAR(kc, 3.5 * std::pow(0.7 * 2.9 / 101.325, -2.0), 1e-12 * kc);
  expect_partials("RLKEQC 264", [&](const std::vector<double>& v) {
    double e[3];
    return call('R', 264, 1, v[0], v[1], v[2], e);
  }, {3.5, 0.7, 2.9}, {d[0], d[1], d[2]});
  // No mole change: KC = KEQ, even where X or Y lie inside the threshold.
  EXPECT_EQ(call('J', 264, 2, 3.5, 0.5 * EPSPOW, -1.0, d), 3.5);
  EXPECT_EQ(d[0], 1.0);
  EXPECT_EQ(d[1], 0.0);
  EXPECT_EQ(call('J', 265, 1, 3.5, 0.7, 2.9, d), 3.5);
  EXPECT_EQ(d[0], 1.0);
  EXPECT_EQ(d[1], 0.0);
  EXPECT_EQ(d[2], 0.0);
  EXPECT_EQ(call('J', 263, 1, 3.5, 0.7, 2.9, d), -1.0);
}

// ---- power-law and reversible rates ---------------------------------------------

namespace {

constexpr fint NC = 6;

// Orders of every kind: first order, fractional, second, a repeated
// component with 1.5, an order of 0, a negative order.
Net power_net() {
  Net n;
  n.add({{1, 1.0}, {2, 1.0}}, {{3, 1.0}},
        {{1, 1.0}, {2, 0.5}, {3, 2.0}, {1, 1.5}, {4, 0.0}, {5, -0.5}});
  n.add({}, {{6, 1.0}}, {});  // no order entries
  // A + 2 B <=> C with orders A 1, B 2 and a catalyst D of order 0.7: the
  // reverse exponents are A 0, B 0, C 1, D 0.7.
  n.add({{1, 1.0}, {2, 2.0}}, {{3, 1.0}}, {{1, 1.0}, {2, 2.0}, {4, 0.7}});
  // Non-integer coefficients whose reverse sums are rounding residues:
  // 0.1 A + 0.2 B <=> 0.3 E with orders 0.1 + 0.2 of A (sum 0.3 - 0.2).
  n.add({{1, 0.3}, {2, 0.2}}, {{5, 0.3}, {2, 0.1}, {2, 0.1}}, {{1, 0.1}, {1, 0.2}, {2, 0.2}, {5, -0.5}});
  n.add({{6, 1.5}}, {{1, 1.0}}, {});  // one order of 1.5
  return n;
}

// Central differences across the kink of the second derivative (at 0 and at
// +-EPSPOW) are first-order accurate only.
double rtol_of(const std::string& set) { return set == "zero" || set == "threshold" ? 1e-4 : 1e-6; }

struct PowOut {
  double r = 0, drdk = 0, drdkeq = 0;
  std::vector<double> d = std::vector<double>(40, -9.0);
  std::vector<fint> pos = std::vector<fint>(40, -9);
  fint npos = -1;
  bool ok = false;
};

PowOut pow_call(const Net& n, char m, fint method, fint rx, double rk, const std::vector<double>& c) {
  const std::vector<fint> ko = kinopt(method);
  PowOut o;
  o.ok = RLPOW(m, cv(ko), rx, n.o.P(), n.o.I(), n.o.C(), rk, cv(c), o.r, o.drdk, {o.d.data(), 40}, o.npos,
               {o.pos.data(), 40});
  return o;
}

PowOut rev_call(const Net& n, char m, fint method, fint rx, double yrev, double rk, double keq,
                const std::vector<double>& c) {
  const std::vector<fint> ko = kinopt(method);
  PowOut o;
  o.ok = RLREV(m, cv(ko), rx, n.r.P(), n.r.I(), n.r.C(), n.p.P(), n.p.I(), n.p.C(), n.o.P(), n.o.I(), n.o.C(), yrev,
               rk, keq, cv(c), o.r, o.drdk, o.drdkeq, {o.d.data(), 40}, o.npos, {o.pos.data(), 40});
  return o;
}

// Concentration sets: positive, exactly zero, inside +-EPSPOW, below -EPSPOW.
std::vector<std::pair<std::string, std::vector<double>>> conc_sets() {
  const double e = EPSPOW;
  return {
      {"positive", {0.8, 1.7, 0.35, 2.2, 0.6, 1.0}},
      {"zero", {0.3, 0.0, 0.0, 0.0, 0.0, 1.0}},
      {"inside", {0.4 * e, -0.7 * e, 0.2 * e, 0.9 * e, -0.3 * e, 1.0}},
      {"threshold", {e, -e, e, -e, e, 1.0}},
      {"below", {-3 * e, -0.2, -2.5, -0.4, -5 * e, 1.0}},
  };
}

}  // namespace

TEST(PowerLaw, PartialsMatchCentralDifferences) {
  const Net n = power_net();
  for (fint method : {321, 322})
    for (const auto& [name, c0] : conc_sets())
      for (fint rx : {1, 2}) {
        const std::string what = "RLPOW " + name + " method " + std::to_string(method) + " rx " + std::to_string(rx);
        const PowOut j = pow_call(n, 'J', method, rx, 2.7, c0);
        ASSERT_TRUE(j.ok);
        EXPECT_EQ(j.r, pow_call(n, 'R', method, rx, 2.7, c0).r) << what;
        std::vector<double> grad(1 + NC, 0.0);
        grad[0] = j.drdk;
        for (fint k = 0; k < j.npos; ++k) grad[static_cast<size_t>(j.pos[k])] += j.d[k];
        std::vector<double> x = {2.7};
        x.insert(x.end(), c0.begin(), c0.end());
        expect_partials(what, [&](const std::vector<double>& v) {
          return pow_call(n, 'R', method, rx, v[0], std::vector<double>(v.begin() + 1, v.end())).r;
        }, x, grad, rtol_of(name));
      }
}

TEST(PowerLaw, ListsZeroOrderAndCapacity) {
  const Net n = power_net();
  // 'S' lists every order entry in list order, the zero order included.
  PowOut s = pow_call(n, 'S', 321, 1, 0, {});
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(std::vector<fint>(s.pos.begin(), s.pos.begin() + s.npos), (std::vector<fint>{1, 2, 3, 1, 4, 5}));
  // No order entries: R = RK, DRDK = 1, NPOS = 0.
  PowOut e = pow_call(n, 'J', 321, 2, 2.5, std::vector<double>(NC, 1.0));
  EXPECT_EQ(e.r, 2.5);
  EXPECT_EQ(e.drdk, 1.0);
  EXPECT_EQ(e.npos, 0);
  // An order of 0 is the factor 1 wherever its component lies, in both
  // methods; its partial is 0 and it keeps its place in the list.
  for (fint method : {321, 322})
    for (double c4 : {5.0, EPSPOW, 0.3 * EPSPOW, 0.0, -0.5 * EPSPOW, -2.0}) {
      std::vector<double> c = {0.8, 1.7, 0.35, c4, 0.6, 1.0};
      std::vector<double> c1 = c;
      c1[3] = 1.0;
      const PowOut j = pow_call(n, 'J', method, 1, 1.0, c), ref = pow_call(n, 'R', method, 1, 1.0, c1);
      EXPECT_DOUBLE_EQ(j.r, ref.r) << "C = " << c4;
      EXPECT_EQ(j.pos[4], 4);
      EXPECT_EQ(j.d[4], 0.0);
    }
  // X = 0 with 1 < A < 2: the slope there is 0 by definition (a central
  // difference would see |h|^0.5).
  for (fint method : {321, 322}) {
    const PowOut z = pow_call(n, 'J', method, 5, 2.0, {1, 1, 1, 1, 1, 0.0});
    EXPECT_EQ(z.r, 0.0);
    EXPECT_EQ(z.npos, 1);
    EXPECT_EQ(z.d[0], 0.0);
  }
  // Lists one entry short: false, NPOS the length needed, nothing written.
  const std::vector<fint> ko = kinopt(321);
  std::vector<fint> pos(8, -9);
  std::vector<double> d(8, -9.0);
  fint npos = 0;
  double r = 0, drdk = 0;
  const std::vector<double> cc(NC, 1.0);
  EXPECT_FALSE(RLPOW('S', cv(ko), 1, n.o.P(), n.o.I(), n.o.C(), 1.0, cv(cc), r, drdk, {d.data(), 6}, npos,
                     {pos.data(), 5}));
  EXPECT_EQ(npos, 6);
  EXPECT_EQ(pos[0], -9);
  EXPECT_FALSE(RLPOW('J', cv(ko), 1, n.o.P(), n.o.I(), n.o.C(), 1.0, cv(cc), r, drdk, {d.data(), 5}, npos,
                     {pos.data(), 6}));
  EXPECT_EQ(d[0], -9.0);
  EXPECT_TRUE(RLPOW('J', cv(ko), 1, n.o.P(), n.o.I(), n.o.C(), 1.0, cv(cc), r, drdk, {d.data(), 6}, npos,
                    {pos.data(), 6}));
  EXPECT_EQ(pos[6], -9);
  EXPECT_EQ(d[6], -9.0);
}

TEST(ReversibleRate, PartialsMatchCentralDifferences) {
  const Net n = power_net();
  for (fint method : {321, 322})
    for (const auto& [name, c0] : conc_sets())
      for (fint rx : {3, 4})
        for (double yrev : {1.0, 0.0}) {
          const std::string what = "RLREV " + name + " method " + std::to_string(method) + " rx " +
                                   std::to_string(rx) + " yrev " + std::to_string(yrev);
          const PowOut j = rev_call(n, 'J', method, rx, yrev, 2.7, 0.45, c0);
          ASSERT_TRUE(j.ok);
          EXPECT_EQ(j.r, rev_call(n, 'R', method, rx, yrev, 2.7, 0.45, c0).r) << what;
          for (fint k = 1; k < j.npos; ++k) EXPECT_LT(j.pos[k - 1], j.pos[k]) << what;
          std::vector<double> grad(2 + NC, 0.0);
          grad[0] = j.drdk;
          grad[1] = j.drdkeq;
          for (fint k = 0; k < j.npos; ++k) grad[static_cast<size_t>(1 + j.pos[k])] += j.d[k];
          std::vector<double> x = {2.7, 0.45};
          x.insert(x.end(), c0.begin(), c0.end());
          expect_partials(what, [&](const std::vector<double>& v) {
            return rev_call(n, 'R', method, rx, yrev, v[0], v[1], std::vector<double>(v.begin() + 2, v.end())).r;
          }, x, grad, rtol_of(name));
          if (yrev == 0.0) {
            EXPECT_EQ(j.drdkeq, 0.0);
          }
        }
}

// A <=> B, first order in A, fed with pure B: A takes no part in the
// reverse direction; its reverse factor is 1 wherever C(A) lies, so the
// reverse term neither vanishes at C(A) = 0 nor flips below -EPSPOW.
TEST(ReversibleRate, ZeroReverseExponentIsTheFactorOne) {
  Net n;
  n.add({{1, 1.0}}, {{2, 1.0}}, {});
  const double rk = 1.3, keq = 0.25, cb = 0.8;
  for (fint method : {321, 322})
    for (double ca : {0.0, 0.5 * EPSPOW, -0.5 * EPSPOW, -2.0 * EPSPOW, -1.0, 0.6}) {
      const PowOut j = rev_call(n, 'J', method, 1, 1.0, rk, keq, {ca, cb});
      ASSERT_EQ(j.npos, 2);
      EXPECT_EQ(j.pos[0], 1);  // A stays in the list with its exponent 0
      EXPECT_EQ(j.pos[1], 2);
      const double fwd = pow_call(n, 'R', method, 1, 1.0, {ca, cb}).r;  // smoothed C(A)
      EXPECT_NEAR(j.r, rk * (fwd - cb / keq), 1e-14) << "C(A) = " << ca;
      EXPECT_NEAR(j.d[1], -rk / keq, 1e-14);
    }
  // 'S' lists the distinct components once each, ascending.
  const Net pn = power_net();
  const PowOut s = rev_call(pn, 'S', 321, 3, 0, 0, 0, {});
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(std::vector<fint>(s.pos.begin(), s.pos.begin() + s.npos), (std::vector<fint>{1, 2, 3, 4}));
  const PowOut s4 = rev_call(pn, 'S', 321, 4, 0, 0, 0, {});
  EXPECT_EQ(std::vector<fint>(s4.pos.begin(), s4.pos.begin() + s4.npos), (std::vector<fint>{1, 2, 5}));
  // Reverse sums that are rounding residues (0.1 + 0.2 - 0.3) count as 0:
  // component 1 then has no reverse partial, and the value does not
  // depend on where C(1) lies once the forward product is fixed.
  const std::vector<double> c = {0.0, 1.7, 0.35, 2.2, 0.6, 1.0};
  const PowOut r4 = rev_call(pn, 'J', 321, 4, 1.0, 1.0, 1.0, c);
  const PowOut f4 = rev_call(pn, 'J', 321, 4, 0.0, 1.0, 1.0, c);
  EXPECT_NEAR(r4.r - f4.r, -std::pow(1.7, 0.2 + 0.1 + 0.1 - 0.2) * std::pow(0.6, 0.3 - 0.5), 1e-12);
  EXPECT_EQ(r4.d[0], f4.d[0]);
  // A list one entry short.
  const PowOut full = rev_call(pn, 'J', 321, 3, 1.0, 1.0, 1.0, {1, 1, 1, 1, 1, 1});
  const std::vector<fint> ko = kinopt(321);
  std::vector<fint> pos(6, -9);
  std::vector<double> d(6, -9.0);
  fint npos = 0;
  double r, dk, dq;
  const std::vector<double> cc(NC, 1.0);
  EXPECT_FALSE(RLREV('J', cv(ko), 3, pn.r.P(), pn.r.I(), pn.r.C(), pn.p.P(), pn.p.I(), pn.p.C(), pn.o.P(),
                     pn.o.I(), pn.o.C(), 1.0, 1.0, 1.0, cv(cc), r, dk, dq, {d.data(), 3}, npos, {pos.data(), 4}));
  EXPECT_EQ(npos, 4);
  EXPECT_EQ(d[0], -9.0);
  EXPECT_EQ(pos[0], -9);
  // The work tables are clean again after a refused call.
  const PowOut again = rev_call(pn, 'J', 321, 3, 1.0, 1.0, 1.0, {1, 1, 1, 1, 1, 1});
  EXPECT_EQ(again.npos, full.npos);
  EXPECT_EQ(again.r, full.r);
}

// Mass action with distinct components (orders = reactants) is evaluated
// without merging the reverse exponents.  The same reaction with one more
// order entry of exponent 0 takes the merge; the extra factor is exactly
// 1, so both must give the same numbers to the last bit, in 'R' and 'J'.
TEST(ReversibleRate, MassActionGivesTheMergedNumbers) {
  Net n;
  n.add({{1, 1.0}, {2, 2.0}}, {{3, 1.0}, {4, 1.5}, {5, 1.0}}, {});  // 1: mass action
  n.add({{1, 1.0}, {2, 2.0}}, {{3, 1.0}, {4, 1.5}, {5, 1.0}}, {{1, 1.0}, {2, 2.0}, {4, 0.0}});
  n.add({{6, 2.0}}, {{1, 1.0}, {2, 0.5}}, {});  // 3: one reactant twice over
  n.add({{6, 2.0}}, {{1, 1.0}, {2, 0.5}}, {{6, 2.0}, {1, 0.0}});
  for (fint method : {321, 322})
    for (const auto& [name, c0] : conc_sets())
      for (fint rx : {1, 3})
        for (double yrev : {1.0, 0.0}) {
          const std::string what = name + " method " + std::to_string(method) + " rx " + std::to_string(rx);
          EXPECT_EQ(rev_call(n, 'R', method, rx, yrev, 2.7, 0.45, c0).r,
                    rev_call(n, 'R', method, rx + 1, yrev, 2.7, 0.45, c0).r)
              << what;
          const PowOut a = rev_call(n, 'J', method, rx, yrev, 2.7, 0.45, c0);
          const PowOut b = rev_call(n, 'J', method, rx + 1, yrev, 2.7, 0.45, c0);
          ASSERT_TRUE(a.ok && b.ok) << what;
          EXPECT_EQ(a.r, b.r) << what;
          EXPECT_EQ(a.drdk, b.drdk) << what;
          EXPECT_EQ(a.drdkeq, b.drdkeq) << what;
          ASSERT_EQ(a.npos, b.npos) << what;
          for (fint k = 0; k < a.npos; ++k) {
            EXPECT_EQ(a.pos[k], b.pos[k]) << what;
            EXPECT_EQ(a.d[k], b.d[k]) << what << " partial " << k + 1;
          }
        }
}

// ---- activity and net generation ------------------------------------------------

TEST(ActivityFactor, ValuesPartialsAndLists) {
  Net n;
  n.add({{1, 1.0}}, {{2, 1.0}}, {}, {2, 1, 3, 1});  // class 1 listed twice
  n.add({{1, 1.0}}, {{2, 1.0}}, {});            // no activity classes
  const std::vector<double> x0 = {0.9, 0.7, 0.0, 1.3};  // X(1) common, classes 1..3
  const auto call = [&](char m, fint rx, const std::vector<double>& x, std::vector<double>& d, std::vector<fint>& p,
                        fint& np) {
    double y = -1;
    RLPROD(m, rx, n.REC(), cv(n.actptr), cv(n.actlst), cv(x), y, {d.data(), (fint)d.size()}, np,
           {p.data(), (fint)p.size()});
    return y;
  };
  std::vector<double> d(6, -9.0);
  std::vector<fint> p(6, -9);
  fint np = 0;
  const double y = call('J', 1, x0, d, p, np);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(np, 5);
  EXPECT_EQ(std::vector<fint>(p.begin(), p.begin() + 5), (std::vector<fint>{1, 3, 2, 4, 2}));
  // The zero activity's partial is the product of the others (not y / x).
  EXPECT_DOUBLE_EQ(d[1], 0.9 * 0.7 * 1.3 * 0.7);
  EXPECT_EQ(d[2], 0.0);
  EXPECT_DOUBLE_EQ(d[0], 0.0);
  for (const std::vector<double>& xs : {x0, std::vector<double>{0.9, 0.7, 0.4, 1.3}}) {
    call('J', 1, xs, d, p, np);
    std::vector<double> grad(4, 0.0);
    for (fint k = 0; k < np; ++k) grad[static_cast<size_t>(p[k] - 1)] += d[k];
    expect_partials("RLPROD", [&](const std::vector<double>& x) {
      std::vector<double> dd(6);
      std::vector<fint> pp(6);
      fint nn;
      return call('R', 1, x, dd, pp, nn);
    }, xs, grad);
  }
  // Without classes: Y = X(1), NPOS 1, POS(1) 1, DYDX(1) 1.
  EXPECT_EQ(call('J', 2, x0, d, p, np), 0.9);
  EXPECT_EQ(np, 1);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(d[0], 1.0);
  // 'S' reads no X; a short list is refused.
  std::fill(p.begin(), p.end(), -9);
  EXPECT_EQ(call('S', 1, {}, d, p, np), -1.0);
  EXPECT_EQ(p[3], 4);
  std::vector<fint> small(4, -9);
  fint ns = 0;
  double yy = -1;
  EXPECT_FALSE(RLPROD('S', 1, n.REC(), cv(n.actptr), cv(n.actlst), {}, yy, {}, ns, {small.data(), 4}));
  EXPECT_EQ(ns, 5);
  EXPECT_EQ(small[0], -9);
}

namespace {

// Reactions for net generation of component 2:
//   1: 2 + 1 -> 3            (2 a reactant)
//   2: 3 -> 2 + 2            (2 twice a product)
//   3: extended EXT1: coefficients from XC (reactant 1 -> XC(2), product 2 -> XC(1))
//   4: EXTG (601): reactant coefficient stored, product from XC(3)
//   5: 2 -> 2 + 1            (2 on both sides)
Net netg_net() {
  Net n;
  n.add({{2, 1.5}, {1, 1.0}}, {{3, 1.0}}, {});
  n.add({{3, 1.0}}, {{2, 2.0}, {2, 0.5}}, {});
  n.add({{2, 2.0}}, {{2, 1.0}, {4, 1.0}}, {});
  n.word(1, 3) = 2;
  n.word(2, 3) = 411;
  n.add({{2, 0.7}}, {{5, 1.0}, {2, 3.0}}, {});
  n.word(1, 4) = 2;
  n.word(2, 4) = 601;
  n.add({{2, 1.0}}, {{2, 1.0}, {1, 1.0}}, {});
  n.species(5);
  return n;
}

struct NetgOut {
  double g = -1;
  std::vector<double> dr = std::vector<double>(20, -9.0), dx = std::vector<double>(20, -9.0);
  std::vector<fint> rl = std::vector<fint>(20, -9), xl = std::vector<fint>(20, -9);
  fint nr = -1, nx = -1;
  bool ok = false;
};

NetgOut netg(const Net& n, char m, fint ic, const std::vector<double>& xc, const std::vector<double>& rate,
             fint rcap = 20, fint xcap = 20) {
  NetgOut o;
  o.ok = RLNETG(m, ic, n.REC(), n.r.C(), n.p.C(), cv(n.sprptr), cv(n.sprrxn), cv(n.sprpos), cv(n.sppptr),
                cv(n.spprxn), cv(n.spppos), cv(xc), cv(rate), o.g, {o.dr.data(), rcap}, o.nr, {o.rl.data(), rcap},
                {o.dx.data(), xcap}, o.nx, {o.xl.data(), xcap});
  return o;
}

}  // namespace

TEST(NetGeneration, ValuesPartialsAndLists) {
  Net n = netg_net();
  // The coefficient-variable numbers of the extended entries.
  n.r.coef[n.r.ptr[2] - 1] = 2;  // reaction 3's reactant: XC(2)
  n.p.coef[n.p.ptr[2] - 1] = 1;  // reaction 3's first product: XC(1)
  n.p.coef[n.p.ptr[3]] = 3;      // reaction 4's second product (component 2): XC(3)
  const std::vector<double> xc = {1.25, 2.5, 0.6}, rate = {0.3, 1.1, 0.9, 0.4, 0.25};
  const NetgOut j = netg(n, 'J', 2, xc, rate);
  ASSERT_TRUE(j.ok);
  const double g = (2.0 * 1.1 + 0.5 * 1.1 + 1.25 * 0.9 + 0.6 * 0.4 + 1.0 * 0.25) -
                   (1.5 * 0.3 + 2.5 * 0.9 + 0.7 * 0.4 + 1.0 * 0.25);
  EXPECT_NEAR(j.g, g, 1e-15);
  EXPECT_EQ(netg(n, 'R', 2, xc, rate).g, j.g);
  // Reactant entries first, then products; reaction 5 appears twice.
  EXPECT_EQ(std::vector<fint>(j.rl.begin(), j.rl.begin() + j.nr), (std::vector<fint>{1, 3, 4, 5, 2, 2, 3, 4, 5}));
  EXPECT_EQ(std::vector<double>(j.dr.begin(), j.dr.begin() + j.nr),
            (std::vector<double>{-1.5, -2.5, -0.7, -1.0, 2.0, 0.5, 1.25, 0.6, 1.0}));
  // Coefficient variables: reaction 3's reactant (not 601), then the
  // products of reactions 3 and 4 (601 included on the product side).
  EXPECT_EQ(std::vector<fint>(j.xl.begin(), j.xl.begin() + j.nx), (std::vector<fint>{2, 1, 3}));
  // Partials by rates and coefficient variables against central differences.
  std::vector<double> grad(5 + 3, 0.0);
  for (fint k = 0; k < j.nr; ++k) grad[static_cast<size_t>(j.rl[k] - 1)] += j.dr[k];
  for (fint k = 0; k < j.nx; ++k) grad[static_cast<size_t>(5 + j.xl[k] - 1)] += j.dx[k];
  std::vector<double> x = rate;
  x.insert(x.end(), xc.begin(), xc.end());
  expect_partials("RLNETG", [&](const std::vector<double>& v) {
    return netg(n, 'R', 2, std::vector<double>(v.begin() + 5, v.end()), std::vector<double>(v.begin(), v.begin() + 5)).g;
  }, x, grad);
  // 'S' gives the same lists without reading XC or RATE.
  const NetgOut s = netg(n, 'S', 2, {}, {});
  EXPECT_EQ(s.nr, j.nr);
  EXPECT_EQ(s.rl, j.rl);
  EXPECT_EQ(s.xl, j.xl);
  EXPECT_EQ(s.g, -1.0);
  // On/off word 2: the rate still counts in G, its partials are 0.
  n.word(15, 5) = 2;
  const NetgOut off = netg(n, 'J', 2, xc, rate);
  EXPECT_EQ(off.g, j.g);
  EXPECT_EQ(off.dr[3], 0.0);
  EXPECT_EQ(off.dr[8], 0.0);
  EXPECT_EQ(off.dr[0], -1.5);
  // Lists one entry short: refused with the lengths needed, nothing past.
  const NetgOut sr = netg(n, 'J', 2, xc, rate, 8, 20);
  EXPECT_FALSE(sr.ok);
  EXPECT_EQ(sr.nr, 9);
  EXPECT_EQ(sr.rl[0], -9);
  const NetgOut sx = netg(n, 'S', 2, xc, rate, 20, 2);
  EXPECT_FALSE(sx.ok);
  EXPECT_EQ(sx.nx, 3);
  EXPECT_EQ(sx.xl[2], -9);
}
