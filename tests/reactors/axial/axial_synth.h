// Test support of the axial engine: a small synthetic family written in
// the test, and a collocation walk over the engine's point routine.
//
// The family: y' = -a k y on z in [0, 1], y(0) = y0, with
//   globals  1 y0   2 k   3 yout   4 a
//   points   5 z    6 y   7 r      (NGLB = 4, NVPT = 3)
//   group 1  Extended  [a]          a - 1.5 = 0 (first point only)
//   group 2  Block     [k, y, r]    r - k y = 0, value list of 4 words
//   group 3  Point     [a, y, r]    y' + a r = 0 (none at the first point)
//   group 4  Point     [z]          z - Z = 0
//   inlet              y - y0 = 0;  outlet  yout - y = 0
// Every group checks the room of each list it writes and counts past it.
#pragma once

#include <cmath>
#include <vector>

#include "reactors/axial/axial.h"

namespace kinrx_test {

using kinrx::AxialCall;
using kinrx::fint;
using kinrx::freal;

inline bool synth_room(const AxialCall& c, fint pairs) { return c.irow.n >= pairs && c.jcol.n >= pairs; }

// Group 1: a - 1.5.
inline void synth_ext(AxialCall& c) {
  switch (c.mode) {
    case 'S':
      c.rows = 1;
      c.nnz = 1;
      if (!synth_room(c, 1)) {
        c.short_room = true;
        return;
      }
      c.irow(1) = 1;
      c.jcol(1) = 1;
      return;
    case 'J': c.out(1) = 1.0; c.nnz = 1; return;
    case 'R': c.out(1) = c.x(1) - 1.5; c.rows = 1; return;
    case 'I': c.x(1) = 1.5; return;
    default: return;
  }
}

// Group 2: r - k y, a block group with side lists (a value list one word
// longer than its gather list).
inline void synth_block(AxialCall& c) {
  switch (c.mode) {
    case 'S': {
      c.rows = c.nsg = 1;
      c.nnz = 3;
      c.sgrpw = 3;
      c.nsf = 4;
      if (!synth_room(c, 3) || c.sfidx.n < 4 || c.sgidx.n < 1) {
        c.short_room = true;
        return;
      }
      const fint cols[3] = {3, 1, 2};
      for (fint k = 1; k <= 3; ++k) {
        c.irow(k) = 1;
        c.jcol(k) = cols[k - 1];
      }
      for (fint k = 1; k <= 4; ++k) c.sfidx(k) = k;
      c.sgidx(1) = 1;
      return;
    }
    case 'J':
    case 'R':
    case 'I':
      // The value list: the gathered words, then one zero word.
      if (c.x.n != 4 || c.x(4) != 0.0 || c.nsf != 4 || c.sfidx(4) != 4) {
        c.nerr = 77;
        return;
      }
      if (c.mode == 'J') {
        if (c.nnz != 3 || c.sgrpw != 3) {
          c.nerr = 78;
          return;
        }
        c.out(1) = 1.0;
        c.out(2) = -c.x(2);
        c.out(3) = -c.x(1);
      } else if (c.mode == 'R') {
        c.out(1) = c.x(3) - c.x(1) * c.x(2);
        c.rows = 1;
      } else {
        c.x(3) = c.x(1) * c.x(2);
      }
      return;
    default: return;
  }
}

// Group 3: y' + a r (no rows at the reactor's first point).
inline void synth_balance(AxialCall& c) {
  if (c.ipt == 1) {
    c.rows = c.nnz = 0;
    return;
  }
  const fint npair = 3 + c.ncp;
  switch (c.mode) {
    case 'S': {
      c.rows = 1;
      c.nnz = npair;
      if (!synth_room(c, npair)) {
        c.short_room = true;
        return;
      }
      fint k = 0;
      c.irow(++k) = 1;
      c.jcol(k) = 2;
      for (fint i = 1; i <= c.ncp; ++i) {
        c.irow(++k) = 1;
        c.jcol(k) = -2;
      }
      c.irow(++k) = 1;
      c.jcol(k) = 1;
      c.irow(++k) = 1;
      c.jcol(k) = 3;
      return;
    }
    case 'J': {
      fint k = 0;
      c.out(++k) = c.ptcol(c.jpt);
      for (fint i = 1; i <= c.ncp + 1; ++i)
        if (i != c.jpt) c.out(++k) = c.ptcol(i);
      c.out(++k) = c.x(3);
      c.out(++k) = c.x(1);
      c.nnz = k;
      return;
    }
    case 'R': c.out(1) = c.xd(2) + c.x(1) * c.x(3); c.rows = 1; return;
    default: return;
  }
}

// Group 4: z - Z.
inline void synth_position(AxialCall& c) {
  switch (c.mode) {
    case 'S':
      c.rows = c.nnz = 1;
      if (!synth_room(c, 1)) {
        c.short_room = true;
        return;
      }
      c.irow(1) = 1;
      c.jcol(1) = 1;
      return;
    case 'J': c.out(1) = 1.0; c.nnz = 1; return;
    case 'R': c.out(1) = c.x(1) - c.z; c.rows = 1; return;
    default: return;
  }
}

// Inlet and outlet on the point vector (point-local columns).
inline void synth_port(AxialCall& c, fint a, fint b) {
  switch (c.mode) {
    case 'S':
      c.rows = 1;
      c.nnz = 2;
      if (!synth_room(c, 2)) {
        c.short_room = true;
        return;
      }
      c.irow(1) = c.irow(2) = 1;
      c.jcol(1) = a;
      c.jcol(2) = b;
      return;
    case 'J': c.out(1) = 1.0; c.out(2) = -1.0; c.nnz = 2; return;
    case 'R': c.out(1) = c.x(a) - c.x(b); c.rows = 1; return;
    default: return;
  }
}
inline void synth_inlet(AxialCall& c) { synth_port(c, 6, 1); }
inline void synth_outlet(AxialCall& c) { synth_port(c, 3, 6); }

inline kinrx::AxialFlags& synth_flags() {
  static kinrx::AxialFlags f;
  return f;
}

inline bool synth_derive(const kinrx::AxialStart& s) {
  s.X[5] = s.X[0];  // y at the first point := y0
  s.X[4] = 0.0;
  return true;
}
inline bool synth_fresh(const kinrx::AxialStart& s) {
  s.X[0] = s.FEED[0];
  s.X[1] = s.SPEC[0];
  return true;
}

inline void synth_plan(const kinrx::AxialBlock&, kinrx::AxialPlan& p) {
  using kinrx::AxialKind;
  p.ngrp = 4;
  p.grp[0] = {"EXT", AxialKind::Extended, synth_ext, false, false, kinrx::AxialPhase::None, nullptr};
  p.grp[1] = {"BLOCK", AxialKind::Block, synth_block, false, false, kinrx::AxialPhase::Reacting, nullptr};
  p.grp[2] = {"BALANCE", AxialKind::Point, synth_balance, true, true, kinrx::AxialPhase::None, nullptr};
  p.grp[3] = {"POSITION", AxialKind::Point, synth_position, false, false, kinrx::AxialPhase::None, nullptr};
  p.nstart = 3;
  p.start[0] = {1, nullptr};
  p.start[1] = {0, synth_derive};
  p.start[2] = {2, nullptr};
}

inline kinrx::AxialFamily synth_family() {
  kinrx::AxialFamily f;
  f.name = "synthetic";
  f.flags = &synth_flags();
  f.plan = synth_plan;
  f.inlet = synth_inlet;
  f.outlet = synth_outlet;
  f.fresh = synth_fresh;
  return f;
}

// Collocation on NE equal elements of [0, 1] with NCP+1 equidistant nodes
// per element (both ends included): A(j, k) = l_k'(r_j).
struct Grid {
  fint ne = 1, ncp = 1;
  std::vector<double> r;   // nodes r_1..r_N at r[j-1]
  std::vector<double> A;   // A(j,k) at A[(j-1) N + k-1]
  fint n() const { return ncp + 1; }
  double z(fint k) const { return static_cast<double>(k) / static_cast<double>(ne); }
  double a(fint j, fint k) const { return A[static_cast<std::size_t>((j - 1) * n() + k - 1)]; }
};
inline Grid make_grid(fint ne, fint ncp) {
  Grid g;
  g.ne = ne;
  g.ncp = ncp;
  const fint n = ncp + 1;
  for (fint j = 1; j <= n; ++j) g.r.push_back(static_cast<double>(j - 1) / static_cast<double>(ncp));
  g.A.assign(static_cast<std::size_t>(n * n), 0.0);
  for (fint j = 1; j <= n; ++j)
    for (fint k = 1; k <= n; ++k) {
      double v = 0.0;
      const double rj = g.r[static_cast<std::size_t>(j - 1)], rk = g.r[static_cast<std::size_t>(k - 1)];
      if (j == k) {
        for (fint m = 1; m <= n; ++m)
          if (m != j) v += 1.0 / (rj - g.r[static_cast<std::size_t>(m - 1)]);
      } else {
        double num = 1.0, den = 1.0;
        for (fint m = 1; m <= n; ++m) {
          const double rm = g.r[static_cast<std::size_t>(m - 1)];
          if (m != j) num *= rj - rm;
          if (m != k) den *= rk - rm;
        }
        v = num / den / (rj - rk);
      }
      g.A[static_cast<std::size_t>((j - 1) * n + k - 1)] = v;
    }
  return g;
}

// The walk of the evaluation interface over the engine's point routine:
// the points of every element (point 1 of later elements skipped), then
// the continuity rows.  rwork must hold 2 NVL + N words and what the
// groups use.  Returns the number of values written.
inline fint walk(const kinrx::AxialFamily& fam, kinrx::AxialBlock& b, const Grid& g, char mode,
                 const std::vector<double>& x, std::vector<double>& out, std::vector<double>& rwork) {
  const fint nvl = b.NVL, nglb = b.NGLB, nvpt = b.NVPT, n = g.n();
  double* ptval = rwork.data();
  double* ptder = ptval + nvl;
  double* ptcol = ptder + nvl;
  kinrx::AxialPoint pt;
  pt.NCP = g.ncp;
  pt.NPTS = g.ne * (g.ncp + 1);
  pt.PTVAL = ptval;
  pt.PTDER = ptder;
  pt.PTCOL = ptcol;
  pt.BUF = mode == 'J' ? ptcol + n : ptcol;
  pt.LBUF = static_cast<fint>(rwork.size()) - (pt.BUF - rwork.data());
  fint k = 0, ipt = 0;
  for (fint e = 1; e <= g.ne; ++e) {
    fint first = 1;
    if (e > 1) {
      ++ipt;
      first = 2;
    }
    const double h = g.z(e) - g.z(e - 1);
    for (fint j = first; j <= g.ncp + 1; ++j) {
      ++ipt;
      for (fint i = 0; i < nglb; ++i) {
        ptval[i] = x[static_cast<std::size_t>(i)];
        ptder[i] = 0.0;
      }
      for (fint v = 1; v <= nvpt; ++v) {
        ptval[nglb + v - 1] = x[static_cast<std::size_t>(nglb + (ipt - 1) * nvpt + v - 1)];
        double d = 0.0;
        for (fint m = 1; m <= n; ++m)
          d += g.a(j, m) * x[static_cast<std::size_t>(nglb + ((e - 1) * n + m - 1) * nvpt + v - 1)];
        ptder[nglb + v - 1] = d / h;
      }
      for (fint m = 1; m <= n; ++m) ptcol[m - 1] = g.a(j, m) / h;
      pt.JPT = j;
      pt.IPT = ipt;
      pt.Z = g.z(e - 1) + h * g.r[static_cast<std::size_t>(j - 1)];
      fint cnt = 0;
      kinrx::axial_point(fam, b, pt, mode, out.data() + k, &cnt);
      k += cnt;
    }
  }
  for (fint v = 1; v <= nvpt; ++v)
    for (fint e = 1; e <= g.ne - 1; ++e) {
      if (mode == 'R') {
        out[static_cast<std::size_t>(k++)] =
            x[static_cast<std::size_t>(nglb + (e * (g.ncp + 1) - 1) * nvpt + v - 1)] -
            x[static_cast<std::size_t>(nglb + e * (g.ncp + 1) * nvpt + v - 1)];
      } else {
        out[static_cast<std::size_t>(k++)] = 1.0;
        out[static_cast<std::size_t>(k++)] = -1.0;
      }
    }
  return k;
}

}  // namespace kinrx_test
