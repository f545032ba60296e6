// Host routines of the vapour-liquid flash: residuals, pattern, start
// values and Jacobian values of the equilibrium relations that split a
// mixed stream into a vapour and a liquid stream.  Every argument by
// address; integers 64 bits, reals doubles, logicals tested on their
// lowest bit.
//
// Quantities (n components; the mixed stream's F, T, P and z are what the
// relations are solved for, the others are the unknowns):
//   mixed stream     F, T, P, H, V, z(n), vapour fraction beta
//   vapour stream    FV, TV, PV, HV, VV, y(n), phase word sV, coefficients a(n)
//   liquid stream    FL, TL, PL, HL, VL, x(n), phase word sL, coefficients b(n)
// and the host's phase properties at (T, P): hl, vl of the liquid at x,
// hv, vv of the vapour at y, the liquid and vapour per-component values
// wl(n), wv(n) of QVM_THERMO (depth 4), whose ratio wl/wv is the
// equilibrium ratio K.
//
// The relations, in row order (4n + 15 rows): the enthalpy and the volume
// mixing rows (at the row numbers given; the volume row only when its
// number is positive), then from the row counter on
//   FV - be*F;  TV - T;  PV - P;  HV - hv;  VV - vv;
//   y_i*a_i - x_i*b_i (i = 1..n);  sV - sum y + 1 + dL*beta;
//   a_i - wv_i (i = 1..n);
//   F - FV - FL;  TL - T;  PL - P;  HL - hl;  VL - vl;
//   z_i - be*y_i - (1 - be)*x_i (i = 1..n);  sL - sum x + 1 - dV*(beta - 1);
//   b_i - wl_i (i = 1..n);  sV - sL
// with the mixing rows H - be*HV - (1 - be)*HL and V - be*VV - (1 - be)*VL.
// The phase state comes from one Newton step on the Rachford-Rice
// function from the given beta (bounded to [-0.05, 1.05]) with K = wl/wv,
// the same test as the library's flash Jacobian makes: all liquid when the
// step and the bounded beta are both below 0, all vapour when both are
// above 1, else two-phase (without the Newton test, or with one component,
// beta alone decides).  Two-phase be = beta; all vapour be = 1 and dV = 1;
// all liquid be = 0 and dL = 1 (dL, dV are 0 otherwise).  Two-phase the words give
// sum y = sum x, the Rachford-Rice condition; at a single-phase solution
// beta carries on continuously from the bubble (beta = sum y - sum x, below
// 0) or the dew point (beta = 1 + sum y - sum x, above 1).
//
// The pattern lists each row's columns in this order (j = 1..n):
//   H mix  H, beta, HV, HL          V mix  V, beta, VV, VL
//   FV     FV, beta, F              TV, PV  TV, T / PV, P
//   HV, VV HV (VV), T, P, y_j       equilibrium i  y_i, a_i, x_i, b_i
//   sV     sV, beta, y_j            a_i    a_i, T, P, y_j
//   total  FV, FL, F                TL, PL  TL, T / PL, P
//   HL, VL HL (VL), T, P, x_j       balance i  z_i, beta, y_i, x_i
//   sL     sL, beta, x_j            b_i    b_i, T, P, x_j
//   closing  sV, sL
// 2n^2 + 20n + 40 values with both mixing rows.  There is no separate water
// phase: a non-zero water-component index is a failure, and the position
// and address arguments of water-phase quantities are never used.
// THERMO words 13 and 14 (a component range), the GENOPT words and the
// static words are accepted and not used by the ideal mixture.
#pragma once

#include "host/host.h"

extern "C" {

// Pattern.  Pairs are appended after *nval (the mixing rows' eight first,
// at rows rowh and rowv), the other rows numbered from *nrow + 1 on; on
// return *nrow is the last row number and *nval the pair count.  The
// kX arguments are the positions of the quantities in the caller's vector
// (kz, ky, ka, kx, kb the first of n consecutive positions).
void QVM_FLASHAS(const hint* n, const hint* ids, const hint* thermo, const hint* mixed, const hint* iwat,
                 const hint* g7, const hint* g29, const hint* g4, const hint* rowh, const hint* rowv, hint* nrow,
                 hint* nval, hint* jcol, hint* irow, const hint* kf, const hint* kt, const hint* kp, const hint* kh,
                 const hint* kv, const hint* kz, const hint* kbeta, const hint* kwat, const hint* kfv,
                 const hint* ktv, const hint* kpv, const hint* khv, const hint* kvv, const hint* ky,
                 const hint* ksv, const hint* ka, const hint* kfl, const hint* ktl, const hint* kpl,
                 const hint* khl, const hint* kvl, const hint* kx, const hint* ksl, const hint* kb,
                 const hint* kw1, const hint* kw2, const hint* kw3, const hint* kw4, const hint* kw5,
                 const hint* kw6, const hint* kw7, const hint* kw8, const hint* kw9, hint* ierr);

// Residuals.  The mixing rows go to res(rowh) and res(rowv); the others to
// res(*nrow), res(*nrow + 1), ...; on return *nrow is the last row
// written.  newton (lowest bit) selects the Newton phase test; lg1 is not
// used.  wl, wv: the per-component values of the liquid and the vapour.
void QVM_FLASH(const hint* n, const hint* lo, const hint* hi, const hint* iwat, const hint* rowh, const hint* rowv,
               hint* nrow, const hint* lg1, const hint* newton, double* res, const double* f, const double* t,
               const double* p, const double* h, const double* v, const double* z, const double* beta,
               const double* fv, const double* tv, const double* pv, const double* hv, const double* vv,
               const double* y, const double* sv, const double* a, const double* fl, const double* tl,
               const double* pl, const double* hl, const double* vl, const double* x, const double* sl,
               const double* b, double* s1, double* s2, double* s3, double* s4, double* s5, double* s6, double* s7,
               double* s8, double* s9, const double* propvl, const double* propvv, const double* prophl,
               const double* prophv, const double* wl, const double* wv, double* s10, double* s11, double* s12,
               const hint* g7, const hint* g29, hint* w1, hint* w2, const hint* lu, hint* ierr);

// Start values.  Reads F, T, P and z; solves the Rachford-Rice equation
// with the equilibrium ratios at (T, P) (all liquid below the bubble point,
// all vapour above the dew point) and writes every other quantity so that
// each relation holds: beta, H and V of the mixed stream, both streams,
// their compositions, phase words and coefficients.  propl, propv, wl, wv,
// w3 receive the host's property values at the result (depth 4); deriv,
// the static words and arg17 are not used.
void QVM_FLASHINI(const hint* thermo, const hint* mixed, const hint* n, const hint* ids, const hint* iwat,
                  const hint* g7, const hint* g29, const hint* lg3, hint* w1, hint* w2, const double* f,
                  const double* t, const double* p, double* h, double* v, const double* z, double* beta, hint* w3,
                  double* fv, double* tv, double* pv, double* hv, double* vv, double* y, double* sv, double* a,
                  double* fl, double* tl, double* pl, double* hl, double* vl, double* x, double* sl, double* b,
                  double* s1, double* s2, double* s3, double* s4, double* s5, double* s6, double* s7, double* s8,
                  double* s9, double* propl, double* propv, double* wl, double* wv, double* wc, double* deriv,
                  hint* w4, hint* arg17, const hint* lu, hint* ierr);

// Jacobian values in the order of the pattern.  The mixing rows' four
// values each go to jac(offh + 1..4) and jac(offv + 1..4) (the volume row
// only when rowv > 0); the others are appended after *nval, which returns
// the value count; *nrow is advanced by 4n + 12.  dvl, dvv, dhl, dhv: the
// derivative blocks (n + 2 words: composition entries 1..n, T, P) of the
// phase volumes and enthalpies; dwl, dwv: n such blocks each for the
// per-component values.  c (cfac) multiplies the pressure rows' values;
// cfac2 is not used.
void QVM_FLASHJAC(const hint* n, const hint* lo, const hint* hi, const hint* iwat, const hint* rowh, const hint* offh,
                  const hint* rowv, const hint* offv, hint* nrow, const hint* lg1, const hint* newton, hint* w1,
                  double* jac, hint* w2, hint* nval, const double* f, const double* t, const double* p,
                  const double* h, const double* v, const double* z, const double* beta, const double* fv,
                  const double* tv, const double* pv, const double* hv, const double* vv, const double* y,
                  const double* sv, const double* a, const double* fl, const double* tl, const double* pl,
                  const double* hl, const double* vl, const double* x, const double* sl, const double* b,
                  double* s1, double* s2, double* s3, double* s4, double* s5, double* s6, double* s7, double* s8,
                  double* s9, const double* vlv, const double* dvl, const double* vvv, const double* dvv,
                  const double* hlv, const double* dhl, const double* hvv, const double* dhv, const double* wl,
                  const double* dwl, const double* wv, const double* dwv, double* s10, double* s11, double* s12,
                  double* s13, double* s14, double* s15, hint* w3, const hint* g29, const double* cfac,
                  const double* cfac2, const hint* lu, hint* ierr);

}  // extern "C"
