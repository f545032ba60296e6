/*
 * Lays out the kinetic local vector as a running sum: each start is an earlier start plus that
 * block's length. Additions saturate and share one overflow flag, so the whole table is filled
 * before the result is known.
 */
#include "kinetics/kinoff.h"

#include "common/fconv.h"

namespace kinrx {

bool KINOFF(fint ncomp, fint nrxn, fint nrev, fint nextcf, fint ntexp, fint nactcl, Vec<const fint> cfgopt,
            Vec<const fint> kinopt, Mat<const fint> usrcls, Vec<fint> koff) {
  bool over = false;
  auto len = [](fint n) { return n < 0 ? fint{0} : n; };
  // k(e) = k(from) + n, saturated.
  auto after = [&](fint from, fint n) { return sat_add(from, len(n), over); };
  const bool surface = cfgopt(14) == 2;
  const bool reftemp = kinopt(13) == 132;
  const bool scaled = cfgopt(30) == 1;

  koff(1) = 1;
  koff(2) = 6;
  koff(3) = surface ? after(koff(2), ncomp) : 0;
  // Counted from entry 2, since entry 3 is 0 without a surface temperature and cannot carry the
  // sum.
  koff(4) = after(after(koff(2), ncomp), surface ? 1 : 0);
  const fint past_activity = after(after(koff(4), nactcl), 1);
  koff(5) = reftemp ? past_activity : 0;
  koff(6) = after(past_activity, reftemp ? 1 : 0);
  koff(7) = after(koff(6), nrxn);
  koff(8) = after(koff(7), nrxn);
  koff(9) = after(koff(8), ntexp);
  koff(10) = after(koff(9), nrev);
  // Spans the multipliers and four coefficients per reversible reaction: with koff(9) = 40 and
  // nrev = 2, koff(10) = 42 and koff(11) = 50.
  koff(11) = after(koff(9), sat_mul(5, len(nrev), over));
  koff(12) = after(koff(11), nextcf);
  koff(13) = after(koff(12), 1);
  koff(14) = after(koff(13), 1);
  koff(15) = after(koff(14), ncomp);
  koff(16) = after(koff(15), nrxn);
  koff(17) = after(koff(16), nrev);
  koff(18) = after(koff(17), nrxn);
  koff(19) = after(koff(18), ncomp);
  koff(20) = after(koff(19), usrcls(2, 0));
  koff(21) = after(koff(20), usrcls(5, 0));
  koff(22) = after(koff(21), usrcls(4, 0));
  koff(23) = after(koff(22), usrcls(7, 0));
  koff(24) = after(koff(23), usrcls(3, 0));
  koff(25) = after(koff(24), usrcls(6, 0));
  koff(26) = after(koff(25), scaled ? 1 : 0);
  // Also counted from entry 25, so without scaling all three coincide.
  koff(27) = after(koff(25), scaled ? 2 : 0);
  return !over;
}

}  // namespace kinrx
