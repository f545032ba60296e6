// Analytic thermodynamic derivatives by seeded host calls (see thermodx.h).
#include "frame/thermodx.h"

#include <cstring>
#include <string_view>

#include "common/fmt.h"
#include "common/fstr.h"
#include "common/msgbox.h"
#include "frame/frame_state.h"
#include "host/host_props.h"

namespace kinrx {

namespace {

// The two routines differ only in the blocks they return.
enum class Selection { Volume, Transport };

// Visits the blocks of DERIV in order: f(block, region, item), region 1
// the liquid property vector, 2 the vapour vector, 3 and 4 the liquid and
// vapour per-component arrays; item the word of the vector or the entry of
// the array.
template <class F>
fint for_each_block(Selection sel, const fint* thermo, fint phase, fint n, F&& f) {
  // The block number b advances only for blocks that exist, so a property or phase switched off
  // leaves no gap in DERIV. With phase 0, n = 2 and THERMO word 2 equal to 4, the walk visits 2 +
  // 2 + 2 + 2 = 8 blocks.
  fint b = 0;
  const bool vap = phase >= 0, liq = phase <= 0;
  auto row = [&](bool on, fint item) {
    if (!on) return;
    if (vap) f(b++, 2, item);
    if (liq) f(b++, 1, item);
  };
  if (sel == Selection::Volume) {
    row(true, 2);
    row(thermo[1] >= 2, 3);
    if (thermo[1] >= 4) {
      if (vap)
        for (fint i = 1; i <= n; ++i) f(b++, 4, i);
      if (liq)
        for (fint i = 1; i <= n; ++i) f(b++, 3, i);
    }
  } else {
    // These switches must equal exactly 1, unlike the depth thresholds above, which accept larger
    // values.
    row(thermo[55] == 1, 10);
    row(thermo[56] == 1, 11);
    row(thermo[30] == 1, 7);
  }
  return b;
}

// Counting runs the same walk with an empty visitor, so the sizes reported to callers cannot drift
// from the layout that thermo_dx fills.
fint block_count(Selection sel, const fint* thermo, fint phase, fint n) {
  return for_each_block(sel, thermo, phase, n, [](fint, int, fint) {});
}

// Runs its body once per state block. The unit numbers are kept from that first call, and the two
// routines hold separate states, so each fetches its own.
void start(ThermoDxState& st) {
  if (st.started) return;
  st.started = true;
  fassign(st.model, sizeof st.model, "QVM_THERMODX");
  st.lustd = QVM_INT("STD ", 4);
  st.luerr = QVM_INT("ERR ", 4);
}

void box(const ThermoDxState& st, std::string_view reason, const std::string_view* more, flen nmore) {
  FLine model;
  model.a(" Error in model \"").a(ftrim(st.model, sizeof st.model)).a("\".");
  std::string_view lines[10];
  flen k = 0;
  lines[k++] = model.view();
  lines[k++] = {};
  lines[k++] = reason;
  // The three fixed lines leave room for seven more; further ones are dropped.
  for (flen i = 0; i < nmore && k < 10; ++i) lines[k++] = more[i];
  BoxSpec spec;
  spec.blank_after_header = false;
  msgbox(st.lustd, st.luerr, spec, lines, k);
}

void workspace_box(const ThermoDxState& st, fint avail, fint minimum, fint optimum) {
  FLine a, mi, op;
  a.a("          Available: ").i(avail, 10);
  mi.a("            Minimum: ").i(minimum, 10);
  op.a("            Optimum: ").i(optimum, 10);
  const std::string_view more[] = {a.view(), mi.view(), op.view(), {}, " Increase the MAX_AWORK parameter"};
  box(st, " The analytical derivative workspace is too small.", more, 5);
}

void limit_box(const ThermoDxState& st, fint limit) {
  FLine l;
  l.a("              Limit: ").i(limit, 10);
  const std::string_view more[] = {l.view()};
  box(st, " The host allows no derivative direction per property call.", more, 1);
}

void thermo_dx(Selection sel, ThermoDxState& st, const fint* thermo, fint phase, fint n, const fint* ids,
               const freal* xl, const freal* xv, freal t, freal p, freal* propl, freal* propv, freal* w1, freal* w2,
               freal* w3, freal* deriv, fint avail, freal* work, fint* ierr) {
  start(st);
  const fint ndir = n + 2;
  // Words for one direction: 20 + 20 for the property vectors, 3n for the per-component arrays, 2n
  // for the composition seeds and 2 for temperature and pressure.
  const fint per_dir = 5 * n + 42;
  const fint limit = QVM_MAXGROUP();
  fint g0 = limit < ndir ? limit : ndir;
  const fint fit = avail >= per_dir ? avail / per_dir : 0;
  // Taken before the work area caps g0, so the box reports the size beyond which more space brings
  // no larger group. For n = 3 and a host limit of 10 this is 57 * 5 = 285 words.
  const fint optimum = per_dir * (g0 > 1 ? g0 : 1);
  if (fit < g0) g0 = fit;
  if (limit < 1) {
    *ierr += 1;
    limit_box(st, limit);
    return;
  }
  // The host limit has already been checked and ndir is taken as positive, so only a short work
  // area leads here.
  if (g0 < 1) {
    *ierr += 1;
    workspace_box(st, avail, per_dir, optimum);
    return;
  }
  // Rounding up twice evens out the groups without adding host calls: 10 directions with g0 = 6
  // give m = 2 and g = 5, hence 5 + 5 rather than 6 + 4. Since g <= g0 and (m - 1) * g0 < ndir,
  // the last group is never empty.
  const fint m = (ndir + g0 - 1) / g0;
  const fint g = (ndir + m - 1) / m;
  // Regions of the work area, each g words per item, direction first.
  freal* dpl = work;
  freal* dpv = dpl + 20 * g;
  freal* dw1 = dpv + 20 * g;
  freal* dw2 = dw1 + n * g;
  freal* dw3 = dw2 + n * g;
  freal* sxl = dw3 + n * g;
  freal* sxv = sxl + n * g;
  freal* st_t = sxv + n * g;
  freal* st_p = st_t + g;
  const bool seed_l = phase <= 0, seed_v = phase >= 0 || phase == -2;
  for (fint j = 1; j <= m; ++j) {
    const fint o = (j - 1) * g;
    const fint gj = j < m ? g : ndir - o;
    // The four seed regions are adjacent, so one sweep clears them all. Without it, ones from the
    // previous group would mix its directions into this one.
    for (freal* q = sxl; q < st_p + g; ++q) *q = 0.0;
    for (fint dir = o + 1; dir <= o + gj; ++dir) {
      const fint d = dir - o;
      if (dir <= n) {
        // Both phases share the direction number, so one pass yields each phase's derivatives
        // along composition entry dir.
        if (seed_l) sxl[(dir - 1) * g + d - 1] = 1.0;
        if (seed_v) sxv[(dir - 1) * g + d - 1] = 1.0;
      } else if (dir == n + 1) {
        st_t[d - 1] = 1.0;
      } else {
        st_p[d - 1] = 1.0;
      }
    }
    // gj is the number of active directions, while g stays the leading dimension of every
    // derivative array, even when the last group is shorter.
    G_QVM_THERMO(&gj, thermo, &phase, &n, ids, xl, sxl, &g, xv, sxv, &g, &t, st_t, &g, &p, st_p, &g, propl, dpl, &g,
                 propv, dpv, &g, w1, dw1, &g, w2, dw2, &g, w3, dw3, &g, &st.w4, ierr);
    if (*ierr != 0) return;
    for_each_block(sel, thermo, phase, n, [&](fint b, int region, fint item) {
      const freal* src = region == 1 ? dpl : region == 2 ? dpv : region == 3 ? dw1 : dw2;
      // For n = 3 and g = 3, the second group has o = 3 and gj = 2; block 1 then receives words 8
      // and 9 of deriv, counted from 0.
      freal* dst = deriv + b * ndir + o;
      for (fint d = 0; d < gj; ++d) dst[d] = src[(item - 1) * g + d];
    });
  }
}

}  // namespace

fint rthermodx_words(const fint* thermo, fint phase, fint n) {
  return block_count(Selection::Volume, thermo, phase, n) * (n + 2);
}
fint rthermodxw_words(const fint* thermo, fint phase, fint n) {
  return block_count(Selection::Transport, thermo, phase, n) * (n + 2);
}

void rthermodx(const fint* thermo, fint phase, fint n, const fint* ids, const freal* xl, const freal* xv, freal t,
               freal p, freal* propl, freal* propv, freal* w1, freal* w2, freal* w3, freal* deriv, fint* ierr) {
  // Calls share this one work area, so nothing in it may be relied on after the next call.
  thermo_dx(Selection::Volume, FRAME.rthermodx, thermo, phase, n, ids, xl, xv, t, p, propl, propv, w1, w2, w3, deriv,
            MAX_AWORK, FRAME.awork, ierr);
}

void RTHERMODXW(fint* thermo, fint phase, fint n, const fint* ids, const freal* xl, const freal* xv, freal t, freal p,
                freal* propl, freal* propv, freal* w1, freal* w2, freal* w3, freal* deriv, fint lwork, freal* work,
                fint* ierr) {
  const fint depth = thermo[1];
  thermo_dx(Selection::Transport, FRAME.rthermodxw, thermo, phase, n, ids, xl, xv, t, p, propl, propv, w1, w2, w3,
            deriv, lwork, work, ierr);
  // thermo_dx reports failures by returning, so this restore also runs after an error.
  thermo[1] = depth;
}

}  // namespace kinrx

KINRX_EXPORT void QVM_RTHERMODX(const std::int64_t* thermo, const std::int64_t* phase, const std::int64_t* n,
                                const std::int64_t* ids, const double* xl, const double* xv, const double* t,
                                const double* p, double* propl, double* propv, double* w1, double* w2, double* w3,
                                double* deriv, std::int64_t* ierr) {
  kinrx::rthermodx(thermo, *phase, *n, ids, xl, xv, *t, *p, propl, propv, w1, w2, w3, deriv, ierr);
}
