// Rate laws: the terms from which the kinetic rate block assembles its
// equations, one reaction or one component at a time.
//
// Modes of the mode letter: 'R' the value, 'J' the value and its partial
// derivatives, 'S' (where listed) the positions the value depends on, in
// the order in which 'J' returns the partials; any other letter does
// nothing.  The caller converts temperature, pressure and concentrations to
// the units of the kinetic data, scales the rates and applies the chain
// rule of those conversions; these routines know no units.  Smoothed
// powers take the threshold EPSPOW and the method of KINOPT word 15 (321
// standard, 322 advanced).  Nothing is allocated; the power terms of one
// call live in fixed tables sized from the store limits (an order list
// holds at most MAX_INTRXN_RCOEF entries, a reaction at most
// MAX_COMPONENTS distinct components).
//
// Lists out (positions, partials) are written from their first element.
// The routines that write lists return false when a list's view is too
// short (or, which the configuration's stores rule out, a reaction
// exceeds the tables): the count word then holds the length needed and no
// list entry is written past its view.  They return true otherwise, and
// for a letter that does nothing.
//
// A power with an exponent within 1e-12 of zero (an order entry of 0, a
// reverse exponent or a mole change that sums to zero) is the factor 1
// with the partial 0; its component stays in the position list, so the
// pattern does not depend on values.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// |exponent| below this is an exponent of zero.
constexpr freal RL_ZERO_EXPONENT = 1.0e-12;

// ---- rate constants and equilibrium constants: modes 'R' and 'J' ------------
// 'R' writes K only; 'J' K and the partials.  kinopt is read only by the
// temperature-power forms (word 15).

// K = exp(lna - 1000 e / t) (the host's exponential).
// dk/dt = 1000 e K / t^2, dk/dlna = K, dk/de = -1000 K / t.
void RLARR(char mode, const Vec<const fint>& kinopt, freal t, freal lna, freal e, freal& k, freal& dkdt, freal& dkdlna,
           freal& dkde);

// K = a exp(e (1 - tref / t)) (the host's exponential).
// dk/dt = e K tref / t^2, dk/dtref = -e K / t, dk/da = exp(..),
// dk/de = K (1 - tref / t).
void RLARRT(char mode, const Vec<const fint>& kinopt, freal t, freal tref, freal a, freal e, freal& k, freal& dkdt,
            freal& dkdtref, freal& dkda, freal& dkde);

// K = exp(lna - 1000 e / t) (t / 298)^n, the power a smoothed power.
void RLARRN(char mode, const Vec<const fint>& kinopt, freal t, freal lna, freal e, freal n, freal& k, freal& dkdt,
            freal& dkdlna, freal& dkde, freal& dkdn);

// K = a exp(e (1 - tref / t)) (t / tref)^n, the power a smoothed power.
void RLARRTN(char mode, const Vec<const fint>& kinopt, freal t, freal tref, freal a, freal e, freal n, freal& k,
             freal& dkdt, freal& dkdtref, freal& dkda, freal& dkde, freal& dkdn);

// KEQ = exp(0.01 pmul s), s = coef(1) + coef(2)/t + coef(3)/t^2 + coef(4)/t^3.
// 'J': dkdt, dkdp (by pmul) and dkdc(1..4) (by the coefficients).
void RLKEQ(char mode, freal t, freal pmul, const Vec<const freal>& coef, freal& keq, freal& dkdt, freal& dkdp,
           Vec<freal> dkdc);

// Equilibrium constant to the concentration basis.  basis 264: with dn the
// product minus the reactant coefficient sum of reaction irxn,
// KC = KEQ x^dn y^dn / 101.325^dn (smoothed standard powers); 'J' the
// partials by KEQ, x and y.  basis 265: KC = KEQ, partials 1, 0, 0.  Other
// codes: nothing.
void RLKEQC(char mode, fint basis, fint irxn, const Vec<const fint>& intpptr, const Vec<const freal>& intpcoef,
            const Vec<const fint>& intrptr, const Vec<const freal>& intrcoef, freal keq, freal x, freal y, freal& kc,
            freal& dkcdk, freal& dkcdx, freal& dkcdy);

// ---- rates, activity, net generation: modes 'S', 'J', 'R' ------------------

// Activity factor of reaction irxn: Y = X(1) times X(1 + class) over the
// reaction's activity list (ACTPTR/ACTLST at RXNREC word 23; 0 = none).
// 'R' writes Y; 'J' also DYDX(1..npos); 'S' and 'J' npos = 1 + classes,
// pos(1) = 1, pos(1 + m) = class + 1 (positions within X).  X is not read
// in 'S'.
bool RLPROD(char mode, fint irxn, const Mat<const fint>& rxnrec, const Vec<const fint>& actptr,
            const Vec<const fint>& actlst, const Vec<const freal>& x, freal& y, Vec<freal> dydx, fint& npos,
            Vec<fint> pos);

// Irreversible power-law rate R = rk * prod_j P_j over the order entries of
// irxn, P_j the smoothed odd power of c(ORDIDX(j)) with exponent ORDEXP(j).
// 'R' writes R; 'J' R, drdk and drdc(1..npos); 'S' and 'J' npos = the
// number of order entries and pos(j) = ORDIDX(j) in list order.  rk and c
// are not read in 'S'.
bool RLPOW(char mode, const Vec<const fint>& kinopt, fint irxn, const Vec<const fint>& ordptr,
           const Vec<const fint>& ordidx, const Vec<const freal>& ordexp, freal rk, const Vec<const freal>& c, freal& r,
           freal& drdk, Vec<freal> drdc, fint& npos, Vec<fint> pos);

// Reversible rate R = rk (F - yrev B / keq): F the forward product as in
// RLPOW, B the product over the reaction's distinct components g of the
// smoothed power of c(g) with exponent b_g = orders - reactant coefficients
// + product coefficients of g.  'R' writes R; 'J' R, drdk, drdkeq and
// drdc(1..npos) (forward and reverse partials summed per component);
// 'S' and 'J' npos = the distinct components and pos their numbers,
// ascending.  yrev, rk, keq and c are not read in 'S'.
bool RLREV(char mode, const Vec<const fint>& kinopt, fint irxn, const Vec<const fint>& intrptr,
           const Vec<const fint>& intridx, const Vec<const freal>& intrcoef, const Vec<const fint>& intpptr,
           const Vec<const fint>& intpidx, const Vec<const freal>& intpcoef, const Vec<const fint>& ordptr,
           const Vec<const fint>& ordidx, const Vec<const freal>& ordexp, freal yrev, freal rk, freal keq,
           const Vec<const freal>& c, freal& r, freal& drdk, freal& drdkeq, Vec<freal> drdc, fint& npos, Vec<fint> pos);

// Net generation of component icomp: G = sum over its product entries of
// coefficient * RATE(n) minus the same over its reactant entries (the
// by-species lists).  The coefficient is XC(trunc(stored)) for an extended
// reaction (RXNREC word 1 = 2; on the reactant side not for word 2 = 601),
// else the stored coefficient.  'R' writes G; 'J' G, dgdr(1..nr) (-coef for
// a reactant entry, +coef for a product, 0 for a reaction whose on/off word
// 15 is 2) and dgdx(1..nxc) (-RATE(n) or +RATE(n) for each entry that takes
// its coefficient from XC); 'S' and 'J' nr, rlist (reaction numbers,
// reactant entries first), nxc and xclist (coefficient-variable numbers) in
// the same traversal order.  xc and rate are not read in 'S'.
bool RLNETG(char mode, fint icomp, const Mat<const fint>& rxnrec, const Vec<const freal>& intrcoef,
            const Vec<const freal>& intpcoef, const Vec<const fint>& sprptr, const Vec<const fint>& sprrxn,
            const Vec<const fint>& sprpos, const Vec<const fint>& sppptr, const Vec<const fint>& spprxn,
            const Vec<const fint>& spppos, const Vec<const freal>& xc, const Vec<const freal>& rate, freal& g,
            Vec<freal> dgdr, fint& nr, Vec<fint> rlist, Vec<freal> dgdx, fint& nxc, Vec<fint> xclist);

}  // namespace kinrx
