// Configurations and local vectors of the tube groups for the tests.
#pragma once

#include <array>
#include <vector>

#include "common/ftypes.h"

namespace kinrx_test {

using kinrx::fint;

// CFGOPT with the words the tube groups read.
struct Cfg {
  std::array<fint, 40> w{};
  Cfg(fint heat, fint cls, fint film = 0, fint basis = 261, fint coke = 331) {
    w[3] = heat;
    w[4] = cls;
    w[13] = film;
    w[25] = basis;
    w[28] = 291;
    w[32] = coke;
  }
  kinrx::Vec<const fint> view() const { return kinrx::Vec<const fint>(w.data(), 40); }
};

// PFRGEO: l0, z, tau, l, F, T, P, h, v, L, g, D, Do, A, delta.
inline std::vector<double> geo_values() {
  return {2.0, 0.4, 3.0, 5.0, 100.0, 600.0, 300.0, -5.0e4, 20.0, 12.0, 1.0e-3, 0.1, 0.12, 7.8e-3, 2.0e-3};
}

// PFRENE: feed F, T, P, h, v; point F, T, P, h, v; q, Q, L, Do, A.
inline std::vector<double> ene_values() {
  return {100.0, 600.0, 300.0, -5.0e4, 20.0, 98.0, 640.0, 290.0, -4.7e4, 21.0, 2.5e4, 3.0e5, 12.0, 0.12, 7.8e-3};
}

// PFRPRS by class: F, T, P, h, v, L, D, A, m, then the class words.
inline std::vector<double> prs_values(fint cls) {
  std::vector<double> v = {100.0, 600.0, 300.0, -5.0e4, 20.0, 12.0, 0.1, 7.8e-3, 0.9};
  if (cls == 52) v.insert(v.end(), {35.0, 0.02, 1800.0, 5.0e-3, 0.42});
  if (cls == 51) v.insert(v.end(), {35.0, 0.004});
  if (cls == 56) v.insert(v.end(), {1800.0, 2.0e-4, 0.55});
  return v;
}

// PFRMAS with n components: F, T, P, h, v, s_1..s_n, M, c, R_1..R_n, L, A.
inline std::vector<double> mas_values(fint n, fint basis) {
  std::vector<double> v = {100.0, 600.0, 300.0, -5.0e4, 20.0};
  for (fint i = 1; i <= n; ++i) {
    const double x = 0.2 + 0.1 * static_cast<double>(i);
    v.push_back(basis == 262 ? 100.0 * x : basis == 264 ? 0.05 * x : x);
  }
  v.push_back(25.0);
  v.push_back(0.05);
  for (fint i = 1; i <= n; ++i) v.push_back(0.3 - 0.25 * static_cast<double>(i));
  v.push_back(12.0);
  v.push_back(7.8e-3);
  return v;
}

// TUBPOLY: z, feed F..v, point F..v, q, c1..c7.
inline std::vector<double> poly_values() {
  return {0.35, 100.0, 600.0, 300.0, -5.0e4, 20.0, 98.0, 640.0, 290.0, -4.7e4, 21.0,
          2.5e4, 80.0, 0.1, 30.0, 1.5, -0.7, 0.4, -0.2};
}

// RADWALL: z, Do, D, F..v, q, h_i, the 16 parameters, the 13 point
// variables (temperatures in the host unit given by tk(T in K)).
template <class TK>
std::vector<double> wall_values(TK tk, double coke) {
  std::vector<double> v = {0.3, 0.12, 0.1, 98.0, tk(900.0), 290.0, -4.7e4, 21.0, 2.9e5, 2.0e3};
  // a1 a2 a3 a4..a7 e1 e2 s phi int1 int2 h_o k_w k_c
  v.insert(v.end(), {50.0, 0.1, tk(1200.0), 1.0, 0.5, -0.2, 0.1, 0.55, 0.6, 0.25, 1.0, 1000.0, 100.0, 40.0,
                     80.0, 0.02});
  // T_g, 28, 29, integral, T_ff, 32, 33, q_r, q_c, delta, T_wo, T_wi, T_cs
  v.insert(v.end(), {tk(1300.0), 169.0, 28561.0, 400.0, 1000.0, 100.0, 1.0e4, 2.0e5, 0.9e5, coke, tk(1000.0),
                     tk(980.0), tk(950.0)});
  return v;
}

}  // namespace kinrx_test
