// Concentration bases: conversions between the five basis codes and the
// mixture mean of a per-component property.
//
// A stream carries its composition in one basis (CFGOPT word 26); the
// rate laws need molar concentrations or partial pressures (KINOPT word
// 14).  With x the mole fraction, F the stream's molar amount or flow, P
// the pressure, C the molar density, MW the component's molecular weight
// and M the mixture's mean molecular weight, the component value V is:
//   261 MFRAC x, 262 MOLES x F, 263 WFRAC x MW / M, 264 MCONC x C,
//   265 PRESSURE x P.
//
// The four conversions take one component at a time, in one argument
// order:
//   mode, basis, mw, v (x for MFBAS), f, p, c, mwmix,
//   out result, out d/dv, d/df, d/dp, d/dc, d/dmwmix
// (the partial order value, F, P, molar density, mean molecular weight).
// Mode 'R' writes the result, 'J' the result and the five partials (0 for
// a quantity the formula does not contain; MW is a constant).  Any other
// letter, or a basis code outside 261..265, writes nothing.  Nothing is
// checked: a zero divisor divides by zero.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

constexpr fint BASIS_MFRAC = 261;
constexpr fint BASIS_MOLES = 262;
constexpr fint BASIS_WFRAC = 263;
constexpr fint BASIS_MCONC = 264;
constexpr fint BASIS_PRESSURE = 265;

// Mole fraction x to the stream basis: x, x F, x MW/M, x C, x P.  The last
// argument is a flag that is not read (its callers pass one).
void MFBAS(char mode, fint basis, freal mw, freal x, freal f, freal p, freal c, freal mwmix, freal& y, freal& dydx,
           freal& dydf, freal& dydp, freal& dydc, freal& dydm, fint flag);

// Stream-basis value V to the mole fraction: V, V/F, V M/MW, V/C, V/P.
void BASMF(char mode, fint basis, freal mw, freal v, freal f, freal p, freal c, freal mwmix, freal& x, freal& dxdv,
           freal& dxdf, freal& dxdp, freal& dxdc, freal& dxdm);

// Stream-basis value V to the molar concentration: C V, C V/F, C V M/MW,
// V, C V/P.
void RLCMC(char mode, fint basis, freal mw, freal v, freal f, freal p, freal c, freal mwmix, freal& cm, freal& dcdv,
           freal& dcdf, freal& dcdp, freal& dcdc, freal& dcdm);

// Stream-basis value V to the partial pressure: P V, P V/F, P V M/MW,
// P V/C, V.
void RLCPP(char mode, fint basis, freal mw, freal v, freal f, freal p, freal c, freal mwmix, freal& pp, freal& dpdv,
           freal& dpdf, freal& dpdp, freal& dpdc, freal& dpdm);

// Mixture mean Y of PROP over the composition X(1..n) in basis `basis`:
// bases 261, 262, 264, 265 the linear mean sum(PROP X)/sum(X) with
// dY/dX(i) = (PROP(i) - Y)/sum(X); basis 263 (mass fractions) the harmonic
// mean sum(X)/sum(X/PROP) with dY/dX(i) = (1 - Y/PROP(i))/sum(X/PROP).
// Mode 'R' writes Y, 'J' Y and DYDX(1..n); any other letter or basis
// nothing.  x, prop and dydx must hold n entries.
void MWMIX(char mode, fint basis, fint n, Vec<const freal> x, Vec<const freal> prop, freal& y, Vec<freal> dydx);

}  // namespace kinrx
