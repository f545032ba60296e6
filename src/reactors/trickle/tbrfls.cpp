// The trickle bed's flash group (see flash.h).
#include <cstring>

#include "common/fmt.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "frame/thermodx.h"
#include "host/host.h"
#include "host/host_flash.h"
#include "host/host_props.h"
#include "reactors/trickle/flash.h"

namespace kinrx {

namespace {

// Work storage of one call; nothing in it outlives the call.
struct FlashWork {
  freal propl[20] = {}, propv[20] = {};
  freal wl[MAX_COMPONENTS] = {}, wv[MAX_COMPONENTS] = {}, wc[MAX_COMPONENTS] = {}, w4[MAX_COMPONENTS] = {};
  // Derivative blocks of QVM_RTHERMODX for both phases at depth 4.
  freal deriv[(MAX_COMPONENTS + 2) * (2 * MAX_COMPONENTS + 4)] = {};
  freal absent = 0.0;  // the water-phase word when the caller gives no scratch array
  fint mixed = 0;      // the host's mixed-phase code
  fint word = 0;       // static words the host receives by address
};

FlashWork& work() {
  static FlashWork w;
  return w;
}

// Start positions (1-based) of the local vector's blocks.
struct Starts {
  fint z, beta, fv, y, sv, a, fl, x, sl, b;
  explicit Starts(fint n)
      : z(6), beta(n + 6), fv(n + 7), y(n + 12), sv(2 * n + 12), a(2 * n + 13), fl(3 * n + 13), x(3 * n + 18),
        sl(4 * n + 18), b(4 * n + 19) {}
};

void say(std::string_view text) { put_line(QVM_INT("STD", 3), FLine().ld(text).view()); }

// THERMO words 11-14: each range clipped to 1..n, an empty one made 1..n;
// the second range kept only when the first spans every component.
void normalise_ranges(fint* thermo, fint n) {
  auto clip = [n](fint& lo, fint& hi) {
    lo = lo > 1 ? lo : 1;
    hi = hi < n ? hi : n;
    if (hi < lo) {
      lo = 1;
      hi = n;
    }
  };
  fint lo1 = thermo[10], hi1 = thermo[11], lo2 = thermo[12], hi2 = thermo[13];
  clip(lo1, hi1);
  clip(lo2, hi2);
  thermo[10] = lo1;
  thermo[11] = hi1;
  if (lo1 == 1 && hi1 == n) {
    thermo[12] = lo2;
    thermo[13] = hi2;
  } else {
    thermo[12] = 1;
    thermo[13] = n;
  }
}

// Sets THERMO word 2 to 4 for the host calls of a mode and restores it.
struct Depth4 {
  fint* thermo;
  fint saved;
  explicit Depth4(fint* t) : thermo(t), saved(t[1]) { t[1] = 4; }
  ~Depth4() { thermo[1] = saved; }
  Depth4(const Depth4&) = delete;
  Depth4& operator=(const Depth4&) = delete;
};

// A failed evaluation still hands back the pattern's count, as zeros, so
// every later value of the point stays in its place; the failure is
// counted.
void zero_fill(freal* out, fint count) {
  for (fint k = 0; k < count; ++k) out[k] = 0.0;
}
void failed(FlashGroup& g, freal* out, fint want) {
  *g.nerr += 1;
  zero_fill(out, want);
}

// The host wrote another number of rows or values than its pattern holds.
bool count_differs(std::string_view what, fint got, fint want) {
  if (got == want) return false;
  put_line(QVM_INT("STD", 3),
           FLine().a(" flash: the host wrote ").i(got, 0).a(" ").a(what).a(", the pattern has ").i(want, 0).view());
  return true;
}

void flash_s(FlashGroup& g, FlashWork& w, const Starts& s, fint iwat, const fint* gcopy) {
  const fint n = g.ncomp, rowh = 1, rowv = 2;
  fint nrow = 2, nval = 0, e = 0;
  const fint f = 1, t = 2, p = 3, h = 4, v = 5, fv = s.fv, tv = fv + 1, pv = fv + 2, hv = fv + 3, vv = fv + 4;
  const fint fl = s.fl, tl = fl + 1, pl = fl + 2, hl = fl + 3, vl = fl + 4;
  const fint* k = &g.kabsent;
  {
    Depth4 d(g.thermo);
    QVM_FLASHAS(&n, g.ids, g.thermo, &w.mixed, &iwat, &gcopy[0], &gcopy[2], &gcopy[1], &rowh, &rowv, &nrow, &nval,
                g.jcol, g.irow, &f, &t, &p, &h, &v, &s.z, &s.beta, k, &fv, &tv, &pv, &hv, &vv, &s.y, &s.sv, &s.a, &fl,
                &tl, &pl, &hl, &vl, &s.x, &s.sl, &s.b, k, k, k, k, k, k, k, k, k, &e);
  }
  if (e != 0) *g.nerr += 1;  // the pattern's failures are only counted
  g.rows = nrow;
  g.nnz = nval;
}

void flash_r(FlashGroup& g, FlashWork& w, const Starts& s, fint iwat, const fint* lg, const fint* gcopy, freal* sw) {
  const fint n = g.ncomp, want = g.rows;
  freal* x = g.x;
  auto at = [x](fint k) { return x + (k - 1); };
  fint e = 0;
  {
    Depth4 d(g.thermo);
    QVM_THERMO(g.thermo, &w.mixed, &n, g.ids, at(s.x), at(s.y), at(2), at(3), w.propl, w.propv, w.wl, w.wv, w.wc,
               w.w4, &e);
  }
  g.rows = want;
  if (e != 0) {
    say("BAD THERMO");
    failed(g, g.res, want);
    return;
  }
  const freal vl = w.propl[1], vv = w.propv[1], hl = w.propl[2], hv = w.propv[2];
  const fint rowh = 1, rowv = 2;
  fint nrow = 3;
  QVM_FLASH(&n, &g.thermo[12], &g.thermo[13], &iwat, &rowh, &rowv, &nrow, &lg[0], &lg[1], g.res, at(1), at(2), at(3),
            at(4), at(5), at(s.z), at(s.beta), at(s.fv), at(s.fv + 1), at(s.fv + 2), at(s.fv + 3), at(s.fv + 4),
            at(s.y), at(s.sv), at(s.a), at(s.fl), at(s.fl + 1), at(s.fl + 2), at(s.fl + 3), at(s.fl + 4), at(s.x),
            at(s.sl), at(s.b), sw, sw, sw, sw, sw, sw, sw, sw, sw, &vl, &vv, &hl, &hv, w.wl, w.wv, sw, sw, sw,
            &gcopy[0], &gcopy[2], &w.word, &w.word, &g.lu, &e);
  if (e != 0) {
    say("bad flash");
    QVM_PAUSE();
    failed(g, g.res, want);
  } else if (count_differs("residuals", nrow, want)) {
    failed(g, g.res, want);
  }
}

void flash_j(FlashGroup& g, FlashWork& w, const Starts& s, fint iwat, const fint* lg, const fint* gcopy, freal* sw) {
  const fint n = g.ncomp, want = g.nnz;
  freal* x = g.x;
  auto at = [x](fint k) { return x + (k - 1); };
  fint e = 0;
  {
    Depth4 d(g.thermo);
    rthermodx(g.thermo, w.mixed, n, g.ids, at(s.x), at(s.y), *at(2), *at(3), w.propl, w.propv, w.wl, w.wv, w.wc,
              w.deriv, &e);
  }
  g.nnz = want;
  if (e != 0) {
    say("BAD THERMO");
    failed(g, g.val, want);
    return;
  }
  // Blocks of n + 2: vV, vL, hV, hL, then n vapour and n liquid
  // per-component values.
  const fint bl = n + 2;
  const freal* d = w.deriv;
  const freal vl = w.propl[1], vv = w.propv[1], hl = w.propl[2], hv = w.propv[2], one = 1.0;
  const fint rowh = 1, rowv = 2, offh = 0, offv = 4;
  fint nrow = 3, nval = 8;
  const bool all = g.thermo[12] == 1 && g.thermo[13] == n;
  auto jacfn = all ? &FLWATVF : &QVM_FLASHJAC;
  const fint* lo = all ? &g.thermo[10] : &g.thermo[12];
  const fint* hi = all ? &g.thermo[11] : &g.thermo[13];
  jacfn(&n, lo, hi, &iwat, &rowh, &offh, &rowv, &offv, &nrow, &lg[0], &lg[1], &w.word, g.val, &w.word, &nval, at(1),
        at(2), at(3), at(4), at(5), at(s.z), at(s.beta), at(s.fv), at(s.fv + 1), at(s.fv + 2), at(s.fv + 3),
        at(s.fv + 4), at(s.y), at(s.sv), at(s.a), at(s.fl), at(s.fl + 1), at(s.fl + 2), at(s.fl + 3), at(s.fl + 4),
        at(s.x), at(s.sl), at(s.b), sw, sw, sw, sw, sw, sw, sw, sw, sw, &vl, d + bl, &vv, d, &hl, d + 3 * bl, &hv,
        d + 2 * bl, w.wl, d + (4 + n) * bl, w.wv, d + 4 * bl, sw, sw, sw, sw, sw, sw, &w.word, &gcopy[2], &one, &one,
        &g.lu, &e);
  if (e != 0 || count_differs("values", nval, want)) failed(g, g.val, want);
}

void flash_i(FlashGroup& g, FlashWork& w, const Starts& s, fint iwat, const fint* gcopy, freal* sw) {
  const fint n = g.ncomp, lg3 = kTrue;
  freal* x = g.x;
  auto at = [x](fint k) { return x + (k - 1); };
  fint e = 0;
  {
    Depth4 d(g.thermo);
    QVM_FLASHINI(g.thermo, &w.mixed, &n, g.ids, &iwat, &gcopy[0], &gcopy[2], &lg3, &w.word, &w.word, at(1), at(2),
                 at(3), at(4), at(5), at(s.z), at(s.beta), &w.word, at(s.fv), at(s.fv + 1), at(s.fv + 2),
                 at(s.fv + 3), at(s.fv + 4), at(s.y), at(s.sv), at(s.a), at(s.fl), at(s.fl + 1), at(s.fl + 2),
                 at(s.fl + 3), at(s.fl + 4), at(s.x), at(s.sl), at(s.b), sw, sw, sw, sw, sw, sw, sw, sw, sw, w.propl,
                 w.propv, w.wl, w.wv, w.wc, w.deriv, &w.word, g.arg17, &g.lu, &e);
  }
  if (e != 0) {
    say("BAD THERMO");
    *g.nerr += 1;
  }
}

}  // namespace

void TBRFLS(FlashGroup& g) {
  FlashWork& w = work();
  const fint n = g.ncomp;
  if (n < 1 || n > MAX_COMPONENTS) {
    put_line(QVM_INT("STD", 3), FLine().a(" flash: ").i(n, 0).a(" components, the flash takes 1 to ")
                                    .i(MAX_COMPONENTS, 0).view());
    *g.nerr += 1;
    if (g.mode == 'R') zero_fill(g.res, g.rows);
    if (g.mode == 'J') zero_fill(g.val, g.nnz);
    if (g.mode == 'S') g.rows = g.nnz = 0;
    return;
  }
  const Starts s(n);
  QVM_GETPHASE("Mixed", &w.mixed, g.nerr, 5);
  const fint lg[2] = {kTrue, kTrue};
  const fint iwat = 0;
  normalise_ranges(g.thermo, n);
  // GENOPT words 7, 4 and 29, in the order the host routines take them.
  const fint gcopy[3] = {g.genopt[6], g.genopt[3], g.genopt[28]};
  g.thermo[28] = 1;
  freal* sw = g.scratch ? g.scratch + (5 * n + 19) : &w.absent;
  switch (g.mode) {
    case 'S': flash_s(g, w, s, iwat, gcopy); break;
    case 'R': flash_r(g, w, s, iwat, lg, gcopy, sw); break;
    case 'J': flash_j(g, w, s, iwat, lg, gcopy, sw); break;
    case 'I': flash_i(g, w, s, iwat, gcopy, sw); break;
    default: break;
  }
}

}  // namespace kinrx
