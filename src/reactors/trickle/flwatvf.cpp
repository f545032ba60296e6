// The free-water flash Jacobian of the trickle bed (see flash.h): the
// values of every flash relation in the order of the host's pattern, with
// the phase state of the Newton test on the Rachford-Rice function.
#include "common/fmt.h"
#include "common/msgbox.h"
#include "common/shared_state.h"
#include "host/host.h"
#include "reactors/trickle/flash.h"
#include "reactors/trickle/flphase.h"

namespace kinrx {

void FLWATVF(const fint* n, const fint* lo, const fint* hi, const fint* iwat, const fint* rowh, const fint* offh,
             const fint* rowv, const fint* offv, fint* nrow, const fint* lg1, const fint* newton, fint* w1,
             freal* jac, fint* w2, fint* nval, const freal* f, const freal* t, const freal* p, const freal* h,
             const freal* v, const freal* z, const freal* beta, const freal* fv, const freal* tv, const freal* pv,
             const freal* hv, const freal* vv, const freal* y, const freal* sv, const freal* a, const freal* fl,
             const freal* tl, const freal* pl, const freal* hl, const freal* vl, const freal* x, const freal* sl,
             const freal* b, freal* s1, freal* s2, freal* s3, freal* s4, freal* s5, freal* s6, freal* s7, freal* s8,
             freal* s9, const freal* vlv, const freal* dvl, const freal* vvv, const freal* dvv, const freal* hlv,
             const freal* dhl, const freal* hvv, const freal* dhv, const freal* wl, const freal* dwl,
             const freal* wv, const freal* dwv, freal* s10, freal* s11, freal* s12, freal* s13, freal* s14,
             freal* s15, fint* w3, const fint* g29, const freal* cfac, const freal* cfac2, const fint* lu,
             fint* ierr) {
  // Quantities of the water phase, the stream values themselves and the
  // phase properties enter only through their derivatives and the state.
  (void)lo, (void)hi, (void)iwat, (void)rowh, (void)lg1, (void)w1, (void)w2, (void)t, (void)p, (void)h, (void)v;
  (void)fv, (void)fl, (void)tv, (void)pv, (void)tl, (void)pl, (void)sv, (void)sl, (void)s1, (void)s2, (void)s3, (void)s4, (void)s5;
  (void)s6, (void)s7, (void)s8, (void)s9, (void)vlv, (void)vvv, (void)hlv, (void)hvv, (void)s10, (void)s11;
  (void)s12, (void)s13, (void)s14, (void)s15, (void)w3, (void)g29, (void)cfac2, (void)lu;
  if (KINSTAMP[0] != KINSTAMP_1 || KINSTAMP[1] != KINSTAMP_2) {
    put_line(QVM_INT("STD", 3), FLine().ld("flash Jacobian not evaluated: no configuration has been read").view());
    *ierr += 1;
    return;
  }
  const fint nc = *n;
  const FlashPhase ph = flash_phase(nc, z, wl, wv, *beta, ftest(*newton));
  const freal be = ph.be, phi = ph.phi, c = *cfac;
  const freal dl = ph.liquid() ? 1.0 : 0.0, dv = ph.vapour() ? 1.0 : 0.0;

  // Mixing rows at their own offsets.
  jac[*offh] = 1.0;
  jac[*offh + 1] = phi * (*hl - *hv);
  jac[*offh + 2] = -be;
  jac[*offh + 3] = be - 1.0;
  if (*rowv > 0) {
    jac[*offv] = 1.0;
    jac[*offv + 1] = phi * (*vl - *vv);
    jac[*offv + 2] = -be;
    jac[*offv + 3] = be - 1.0;
  }
  fint k = *nval;
  auto put = [&](freal value) { jac[k++] = value; };
  // A property row: 1, then minus the derivatives by T, P and each
  // composition entry (words n+1, n+2, 1..n of the block).
  auto prop = [&](const freal* d) {
    put(1.0);
    put(-d[nc]);
    put(-d[nc + 1]);
    for (fint j = 0; j < nc; ++j) put(-d[j]);
  };
  auto word = [&](freal dbeta) {
    put(1.0);
    put(dbeta);
    for (fint j = 0; j < nc; ++j) put(-1.0);
  };
  const fint blk = nc + 2;

  put(1.0);  // vapour flow
  put(-phi * *f);
  put(-be);
  put(1.0);  // vapour temperature
  put(-1.0);
  put(c);  // vapour pressure
  put(-c);
  prop(dhv);
  prop(dvv);
  for (fint i = 0; i < nc; ++i) {  // equilibrium
    put(a[i]);
    put(y[i]);
    put(-b[i]);
    put(-x[i]);
  }
  word(dl);
  for (fint i = 0; i < nc; ++i) prop(dwv + i * blk);
  put(-1.0);  // total flow
  put(-1.0);
  put(1.0);
  put(1.0);  // liquid temperature
  put(-1.0);
  put(c);  // liquid pressure
  put(-c);
  prop(dhl);
  prop(dvl);
  for (fint i = 0; i < nc; ++i) {  // component balances
    put(1.0);
    put(phi * (x[i] - y[i]));
    put(-be);
    put(be - 1.0);
  }
  word(-dv);
  for (fint i = 0; i < nc; ++i) prop(dwl + i * blk);
  put(1.0);  // closing row
  put(-1.0);

  *nval = k;
  *nrow += 4 * nc + 12;
}

}  // namespace kinrx
