// Rate laws (see ratelaw.h).
#include "kinetics/ratelaw.h"

#include <cmath>

#include "common/fconv.h"
#include "common/limits.h"
#include "common/shared_state.h"
#include "host/host.h"
#include "kinetics/basis.h"
#include "kinetics/extpow.h"

namespace kinrx {

namespace rl {
// The one instance of the work tables, shared by every call, so calls that use it must not
// overlap. Static storage starts slot at zero, and the reversible merge relies on finding it all
// zero on entry.
Work g_work;
}  // namespace rl

namespace {

// Any word other than POW_ADVANCED selects the standard method.
bool advanced_pow(Vec<const fint> kinopt) { return kinopt(15) == POW_ADVANCED; }

// The switches below take 'S' as their default case, so each routine must drop other letters here
// first.
bool is_mode(char mode) { return mode == 'R' || mode == 'J' || mode == 'S'; }

// One rate constant by the kernel, written to the routine's arguments.
void constant_of(char mode, rl::KForm form, bool adv, freal t, freal tref, freal p1, freal p2, freal n, freal& k,
                 freal* dkdt, freal* dkdtref, freal* dkdp1, freal* dkde, freal* dkdn) {
  if (mode != 'R' && mode != 'J') return;
  // Only the reference forms divide by tref; the other two callers pass 0.0 for it, and their base
  // is t / 298.
  const bool ref = form == rl::KForm::ref || form == rl::KForm::ref_power;
  const rl::Temp T = rl::temp(t, ref, tref);
  // In 'R' the partial pointers are not touched, so the caller's old partials stay.
  if (mode == 'R') {
    k = rl::rate_constant<false>(form, T, p1, p2, n, adv, EPSPOW).k;
    return;
  }
  const rl::KVal v = rl::rate_constant<true>(form, T, p1, p2, n, adv, EPSPOW);
  k = v.k;
  *dkdt = v.dt;
  // Null for the forms without a reference temperature, as dkdn is for those without a power. The
  // other three pointers are written in every form and must not be null.
  if (dkdtref) *dkdtref = v.dtref;
  *dkdp1 = v.da;
  *dkde = v.de;
  if (dkdn) *dkdn = v.dn;
}

}  // namespace

// ---- rate constants -------------------------------------------------------------

void RLARR(char mode, const Vec<const fint>& /*kinopt: not read*/, freal t, freal lna, freal e, freal& k, freal& dkdt,
           freal& dkdlna, freal& dkde) {
  // With lna = 2, e = 1, t = 500 the exponent is 2 - 2 = 0, giving k = 1, dkdt = 0.004, dkdlna = 1
  // and dkde = -2.
  constant_of(mode, rl::KForm::plain, false, t, 0.0, lna, e, 0.0, k, &dkdt, nullptr, &dkdlna, &dkde, nullptr);
}

void RLARRT(char mode, const Vec<const fint>& /*kinopt: not read*/, freal t, freal tref, freal a, freal e, freal& k,
            freal& dkdt, freal& dkdtref, freal& dkda, freal& dkde) {
  // At t = tref the exponent is 0 and k = a: a = 5, e = 10 and both temperatures 400 give dkdt =
  // 0.125, dkdtref = -0.125 and dkde = 0.
  constant_of(mode, rl::KForm::ref, false, t, tref, a, e, 0.0, k, &dkdt, &dkdtref, &dkda, &dkde, nullptr);
}

void RLARRN(char mode, const Vec<const fint>& kinopt, freal t, freal lna, freal e, freal n, freal& k, freal& dkdt,
            freal& dkdlna, freal& dkde, freal& dkdn) {
  // Tested here as well as in constant_of because the kinopt argument is evaluated before that
  // call; an idle letter must not read it.
  if (mode != 'R' && mode != 'J') return;
  constant_of(mode, rl::KForm::power, advanced_pow(kinopt), t, 0.0, lna, e, n, k, &dkdt, nullptr, &dkdlna, &dkde,
              &dkdn);
}

void RLARRTN(char mode, const Vec<const fint>& kinopt, freal t, freal tref, freal a, freal e, freal n, freal& k,
             freal& dkdt, freal& dkdtref, freal& dkda, freal& dkde, freal& dkdn) {
  if (mode != 'R' && mode != 'J') return;
  constant_of(mode, rl::KForm::ref_power, advanced_pow(kinopt), t, tref, a, e, n, k, &dkdt, &dkdtref, &dkda, &dkde,
              &dkdn);
}

void RLKEQ(char mode, freal t, freal pmul, const Vec<const freal>& coef, freal& keq, freal& dkdt, freal& dkdp,
           Vec<freal> dkdc) {
  if (mode != 'R' && mode != 'J') return;
  const freal c[4] = {coef(1), coef(2), coef(3), coef(4)};
  if (mode != 'J') {
    keq = rl::equilibrium_constant<false>(t, pmul, c).keq;
    return;
  }
  // With pmul = 100 and coef = (1, 500, 0, 0) at t = 500, s is 2 and keq = exp(2), so dkdc(2) =
  // keq / 500 and dkdp = 0.02 keq.
  const rl::KeqVal v = rl::equilibrium_constant<true>(t, pmul, c);
  keq = v.keq;
  for (fint j = 1; j <= 4; ++j) dkdc(j) = v.dc[j - 1];
  dkdt = v.dt;
  dkdp = v.dp;
}

void RLKEQC(char mode, fint basis, fint irxn, const Vec<const fint>& intpptr, const Vec<const freal>& intpcoef,
            const Vec<const fint>& intrptr, const Vec<const freal>& intrcoef, freal keq, freal x, freal y, freal& kc,
            freal& dkcdk, freal& dkcdx, freal& dkcdy) {
  const bool jac = mode == 'J';
  if (mode != 'R' && !jac) return;
  if (basis == BASIS_PRESSURE) {
    kc = keq;
    if (jac) {
      dkcdk = 1.0;
      dkcdx = 0.0;
      dkcdy = 0.0;
    }
    return;
  }
  if (basis != BASIS_MCONC) return;
  freal dn = 0.0;
  // The run stops before the next reaction's pointer, so the pointer list needs one entry past the
  // last reaction; equal pointers add nothing.
  for (fint k = intpptr(irxn); k < intpptr(irxn + 1); ++k) dn += intpcoef(k);
  freal sr = 0.0;
  for (fint k = intrptr(irxn); k < intrptr(irxn + 1); ++k) sr += intrcoef(k);
  dn -= sr;
  // Coefficients such as 0.1 + 0.2 - 0.3 leave a rounding residue instead of 0. order_pow uses the
  // same threshold, so all three factors become 1 together and kc equals keq.
  const bool zero = std::fabs(dn) < RL_ZERO_EXPONENT;
  const freal ref = zero ? 1.0 : std::pow(101.325, dn);
  const PowResult px = rl::order_pow<true>(false, x, dn, EPSPOW);
  const PowResult py = rl::order_pow<true>(false, y, dn, EPSPOW);
  kc = keq * px.y * py.y / ref;
  if (!jac) return;
  // Formed from the factors, not as kc / keq, so it also holds for keq = 0.
  dkcdk = px.y * py.y / ref;
  dkcdx = keq * px.dydx * py.y / ref;
  dkcdy = keq * px.y * py.dydx / ref;
}

// ---- rates, activity, net generation ------------------------------------------

bool RLPROD(char mode, fint irxn, const Mat<const fint>& rxnrec, const Vec<const fint>& actptr,
            const Vec<const fint>& actlst, const Vec<const freal>& x, freal& y, Vec<freal> dydx, fint& npos,
            Vec<fint> pos) {
  if (!is_mode(mode)) return true;
  // Word 23 = 0 gives an empty run and y = X(1). Classes 2 and 4 give y = X(1) X(3) X(5) with
  // positions 1, 3, 5.
  const rl::ActRun act = rl::activity_run(rl::activity_runs(actptr, actlst), rxnrec(23, irxn));
  const freal* const xp = x.p;
  switch (mode) {
    case 'R':
      return rl::activity_factor<'R'>(act, xp, x.n, y, dydx, npos, pos);
    case 'J':
      return rl::activity_factor<'J'>(act, xp, x.n, y, dydx, npos, pos);
    default:
      return rl::activity_factor<'S'>(act, xp, x.n, y, dydx, npos, pos);
  }
}

bool RLPOW(char mode, const Vec<const fint>& kinopt, fint irxn, const Vec<const fint>& ordptr,
           const Vec<const fint>& ordidx, const Vec<const freal>& ordexp, freal rk, const Vec<const freal>& c, freal& r,
           freal& drdk, Vec<freal> drdc, fint& npos, Vec<fint> pos) {
  if (!is_mode(mode)) return true;
  const rl::Run ord = rl::run_of(ordptr, ordidx, ordexp, irxn);
  // 'S' evaluates no power, so kinopt is left unread.
  const bool adv = mode != 'S' && advanced_pow(kinopt);
  const freal* const cp = c.p;
  switch (mode) {
    case 'R':
      return rl::power_rate<'R'>(adv, EPSPOW, ord, rk, cp, c.n, r, drdk, drdc, npos, pos);
    case 'J':
      // Power terms 3 and 4 with rk = 2 give r = 24 and drdk = 12. If a list is too short, only
      // npos is written.
      return rl::power_rate<'J'>(adv, EPSPOW, ord, rk, cp, c.n, r, drdk, drdc, npos, pos);
    default:
      return rl::power_rate<'S'>(adv, EPSPOW, ord, rk, cp, c.n, r, drdk, drdc, npos, pos);
  }
}

bool RLREV(char mode, const Vec<const fint>& kinopt, fint irxn, const Vec<const fint>& intrptr,
           const Vec<const fint>& intridx, const Vec<const freal>& intrcoef, const Vec<const fint>& intpptr,
           const Vec<const fint>& intpidx, const Vec<const freal>& intpcoef, const Vec<const fint>& ordptr,
           const Vec<const fint>& ordidx, const Vec<const freal>& ordexp, freal yrev, freal rk, freal keq,
           const Vec<const freal>& c, freal& r, freal& drdk, freal& drdkeq, Vec<freal> drdc, fint& npos,
           Vec<fint> pos) {
  if (!is_mode(mode)) return true;
  const rl::Run re = rl::run_of(intrptr, intridx, intrcoef, irxn);
  const rl::Run pr = rl::run_of(intpptr, intpidx, intpcoef, irxn);
  // The reverse exponents come from all three runs. For A + B to C with orders 1 and 1, A and B
  // get -1 + 1 = 0 and C gets 1, so the reverse product is C's power alone.
  const rl::Run ord = rl::run_of(ordptr, ordidx, ordexp, irxn);
  const bool adv = mode != 'S' && advanced_pow(kinopt);
  const freal* const cp = c.p;
  switch (mode) {
    case 'R':
      return rl::reversible_rate<'R'>(adv, EPSPOW, re, pr, ord, yrev, rk, keq, cp, c.n, r, drdk, drdkeq, drdc, npos,
                                      pos);
    case 'J':
      // The partials follow ascending component numbers, not store order: reactants 5 and 2 with
      // product 3 give positions 2, 3, 5. keq is a divisor and must not be zero.
      return rl::reversible_rate<'J'>(adv, EPSPOW, re, pr, ord, yrev, rk, keq, cp, c.n, r, drdk, drdkeq, drdc, npos,
                                      pos);
    default:
      return rl::reversible_rate<'S'>(adv, EPSPOW, re, pr, ord, yrev, rk, keq, cp, c.n, r, drdk, drdkeq, drdc, npos,
                                      pos);
  }
}

bool RLNETG(char mode, fint icomp, const Mat<const fint>& rxnrec, const Vec<const freal>& intrcoef,
            const Vec<const freal>& intpcoef, const Vec<const fint>& sprptr, const Vec<const fint>& sprrxn,
            const Vec<const fint>& sprpos, const Vec<const fint>& sppptr, const Vec<const fint>& spprxn,
            const Vec<const fint>& spppos, const Vec<const freal>& xc, const Vec<const freal>& rate, freal& g,
            Vec<freal> dgdr, fint& nr, Vec<fint> rlist, Vec<freal> dgdx, fint& nxc, Vec<fint> xclist) {
  if (!is_mode(mode)) return true;
  // icomp serves as the number of runs, so the pointer lists are checked only up to entry icomp +
  // 1.
  const rl::NetStore st =
      rl::net_store(rxnrec, intrcoef, intpcoef, sprptr, sprrxn, sprpos, sppptr, spprxn, spppos, icomp);
  switch (mode) {
    case 'R':
      return rl::net_generation<'R'>(st, icomp, xc.p, xc.n, rate.p, rate.n, g, dgdr, nr, rlist, dgdx, nxc, xclist);
    case 'J':
      // Using 2 of reaction 1 at rate 3 and making 1 of reaction 4 at rate 5 gives g = 5 - 6 = -1
      // and dgdr = -2, 1. A reaction on both sides appears twice in rlist, and its partials must
      // be added.
      return rl::net_generation<'J'>(st, icomp, xc.p, xc.n, rate.p, rate.n, g, dgdr, nr, rlist, dgdx, nxc, xclist);
    default:
      return rl::net_generation<'S'>(st, icomp, xc.p, xc.n, rate.p, rate.n, g, dgdr, nr, rlist, dgdx, nxc, xclist);
  }
}

}  // namespace kinrx
