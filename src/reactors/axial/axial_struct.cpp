// The structure pass of the axial engine: the whole block's pattern from
// the inlet group, the pattern of the first point, the pattern of one
// interior point replicated over the reactor, the outlet group and the
// continuity rows.
//
// Every pass writes into IROW and JCOL within the capacity the host gave;
// the groups count past it without writing, so a short capacity gives the
// count needed (exact when the arrays held the point patterns being
// counted, else enough for the next call).  The interior pattern is kept
// in IWORK before the replication writes over it.
//
// The groups' own integer work (a property block's or the rate block's
// combination of its pattern) is the host's IWORK or, when that is
// shorter, the engine's scratch table, so that a group short of the
// host's IWORK still gives its exact counts: the pass then ends with code
// 10 and the length that serves every group and the kept pattern.  Only a
// group that needs more than both is counted by bounds of its needs.
#include <algorithm>

#include "common/fmt.h"
#include "reactors/axial/axial_detail.h"

namespace kinrx {

namespace {

struct Pass {
  const AxialFamily& fam;
  AxialBlock& b;
  const AxialPlan& plan;
  fint cap;        // capacity of IROW, JCOL and the side lists
  fint* irow;      // IROW, JCOL (0-based pointers)
  fint* jcol;
  fint ncp;
  bool short_room = false;  // a list had no room for a group
  bool room_first = false;  // ... before any group was short of work (so for certain)
  bool work_short = false;  // IWORK was too short for a group
  fint side_need = 0;  // the longest side list used
  fint liwk_need = 0;  // integer work the groups asked for
};

// Integer work of the groups in 'S' when the host's IWORK is shorter (no
// state: every group's use ends with its call).
constexpr fint STRUCT_SCRATCH_LEN = 1 << 17;
fint STRUCT_SCRATCH[STRUCT_SCRATCH_LEN];

fint room_from(fint cap, fint used) { return used < cap ? cap - used : 0; }

// The error count of a group that failed in the pass, as NERR returns it:
// the codes 20 and 10 ask the host to grow its arrays, so a count of
// errors that equals one of them (ten failed unit look-ups, say) is
// returned one higher, still an error that the messages explain.
fint axial_group_errors(fint nerr) { return nerr == 20 || nerr == 10 ? nerr + 1 : nerr; }

// Slice of a side list from 1-based pointer ptr with the room left.
Vec<fint> side_slice(fint* list, fint ptr, fint cap) {
  const fint room = room_from(cap, ptr - 1);
  return room > 0 ? Vec<fint>(list + ptr - 1, room) : Vec<fint>();
}

// Maps a group's new pairs: rows shifted by `r0`, columns through the
// group's gather list (signs kept).  False (with a box) when a pair names
// a position outside the local vector or a row outside the group's rows.
bool map_pairs(const Pass& P, const AxialGroup& grp, fint g, fint from, const AxialCall& c, fint r0) {
  const AxialBlock& b = P.b;
  const fint nloc = axial_nloc(b, g);
  const bool runs = grp.kind == AxialKind::Point;
  for (fint k = from; k < from + c.nnz; ++k) {
    const fint col = P.jcol[k];
    const fint a = col < 0 ? -col : col;
    if (a < 1 || a > nloc || (col < 0 && !runs)) {
      axial_bad_column(b, grp.name, col, nloc);
      return false;
    }
    const fint pos = b.GIDX(b.GPTR(g) + a - 1);
    if (col < 0 && pos <= b.NGLB) {
      // A position of another point must be a point variable.
      axial_bad_column(b, grp.name, col, nloc);
      return false;
    }
    if (P.irow[k] < 1 || P.irow[k] > c.rows) {
      axial_bad_column(b, grp.name, col, nloc);
      return false;
    }
    P.jcol[k] = col < 0 ? -pos : pos;
    P.irow[k] += r0;
  }
  return true;
}

// The pattern of one point of type t (1 the reactor's first point, 2 an
// interior point) from 0-based position `from`; rows from 1 within the
// point, columns point-local (negative runs kept).  False on a failure
// (NERR set).
bool point_pattern(Pass& P, fint t, fint from, fint& rows, fint& nnz) {
  AxialBlock& b = P.b;
  const AxialLists& L = b.L;
  const AxialPlan& plan = P.plan;
  const fint flag = P.fam.flags->s;
  fint R = 0, N = 0;
  if (t == 1) {
    L.GNZPTR[0] = 1;
    L.SGRPW[0] = 0;
    L.SAPTR[0] = L.SCPTR[0] = L.SEPTR[0] = L.SFPTR[0] = L.SGPTR[0] = 1;
  }
  for (fint g = 1; g <= plan.ngrp; ++g) {
    const AxialGroup& grp = plan.grp[g - 1];
    if (grp.kind == AxialKind::Extended && t != 1) continue;
    const bool sides = axial_has_sides(grp.kind);
    AxialCall c = axial_call(b, 'S', g, P.ncp);
    c.jpt = 1;
    c.ipt = t;
    c.phase = axial_group_phase(grp, flag);
    c.nloc = axial_nloc(b, g);
    if (c.liwk < STRUCT_SCRATCH_LEN) {
      c.liwk = STRUCT_SCRATCH_LEN;
      c.iwork = STRUCT_SCRATCH;
    }
    const fint pair_room = room_from(P.cap, from + N);
    if (pair_room > 0) {
      c.irow = Vec<fint>(P.irow + from + N, pair_room);
      c.jcol = Vec<fint>(P.jcol + from + N, pair_room);
    }
    if (sides) {
      c.saidx = side_slice(L.SAIDX, L.SAPTR[g - 1], P.cap);
      c.sbidx = side_slice(L.SBIDX, L.SAPTR[g - 1], P.cap);
      c.scidx = side_slice(L.SCIDX, L.SCPTR[g - 1], P.cap);
      c.sdidx = side_slice(L.SDIDX, L.SCPTR[g - 1], P.cap);
      c.seidx = side_slice(L.SEIDX, L.SEPTR[g - 1], P.cap);
      c.sfidx = side_slice(L.SFIDX, L.SFPTR[g - 1], P.cap);
      c.sgidx = side_slice(L.SGIDX, L.SGPTR[g - 1], P.cap);
    }
    bool called = true, work_out = false;
    if (grp.need != nullptr) {
      const AxialNeed nd = grp.need(b, 'S', 0);
      P.liwk_need = std::max(P.liwk_need, nd.liwk);
      if (nd.lrwk > b.LRWK) {
        axial_short_rwork(b, "the sparsity calculation", nd.lrwk);
        return false;
      }
      const bool room_short = nd.pairs > pair_room || nd.chain > c.saidx.n || nd.compact > c.scidx.n ||
                              nd.se > c.seidx.n || nd.sf > c.sfidx.n || nd.sg > c.sgidx.n;
      work_out = nd.liwk > c.liwk;
      if (room_short || work_out) {
        // Not called: what it needs is counted instead.
        called = false;
        c.nnz = nd.pairs;
        c.rows = nd.sg;
        c.nsa = nd.chain;
        c.nsc = nd.compact;
        c.nse = nd.se;
        c.nsf = nd.sf;
        c.nsg = nd.sg;
        c.short_room = room_short;
      }
    }
    if (called) {
      grp.fn(c);
      if (c.nerr != 0) {
        *b.NERR = axial_group_errors(c.nerr);
        return false;
      }
      // A group that found its work short wrote nothing and counted.
      P.liwk_need = std::max(P.liwk_need, c.liwk_need);
      if (c.liwk_need > c.liwk) {
        called = false;
        work_out = true;
      }
    }
    // The counts of a group short of work are bounds, and so are the
    // positions of the groups after it: a list found short before the
    // first such group is short for certain.
    const bool room_short = c.short_room || c.nnz > pair_room;
    if (room_short && !P.work_short) P.room_first = true;
    if (work_out) P.work_short = true;
    if (room_short) {
      P.short_room = true;
    } else if (!called) {
      // Counted only; the pass ends with code 10.
    } else if (!map_pairs(P, grp, g, from + N, c, R)) {
      return false;
    }
    L.GNZPTR[g] = L.GNZPTR[g - 1] + c.nnz;
    L.SGPTR[g] = L.SGPTR[g - 1] + c.rows;
    if (sides) {
      L.SGRPW[g - 1] = c.sgrpw;
      L.SAPTR[g] = L.SAPTR[g - 1] + c.nsa;
      L.SCPTR[g] = L.SCPTR[g - 1] + c.nsc;
      L.SEPTR[g] = L.SEPTR[g - 1] + c.nse;
      L.SFPTR[g] = L.SFPTR[g - 1] + c.nsf;
      P.side_need = std::max({P.side_need, L.SAPTR[g] - 1, L.SCPTR[g] - 1, L.SEPTR[g] - 1, L.SFPTR[g] - 1,
                              L.SGPTR[g - 1] + c.nsg - 1});
    } else {
      L.SGRPW[g - 1] = 0;
      L.SAPTR[g] = L.SAPTR[g - 1];
      L.SCPTR[g] = L.SCPTR[g - 1];
      L.SEPTR[g] = L.SEPTR[g - 1];
      L.SFPTR[g] = L.SFPTR[g - 1];
    }
    R += c.rows;
    N += c.nnz;
  }
  rows = R;
  nnz = N;
  return true;
}

// The inlet or outlet group in 'S' from 0-based position `from`; its
// columns are point-local positions.  False on a failure.
bool port_pattern(Pass& P, AxialGroupFn fn, const char* name, fint from, fint& rows, fint& nnz, bool& fits) {
  AxialBlock& b = P.b;
  AxialCall c = axial_call(b, 'S', 0, P.ncp);
  c.nloc = b.NVL;
  const fint room = room_from(P.cap, from);
  if (room > 0) {
    c.irow = Vec<fint>(P.irow + from, room);
    c.jcol = Vec<fint>(P.jcol + from, room);
  }
  fn(c);
  if (c.nerr != 0) {
    *b.NERR = axial_group_errors(c.nerr);
    return false;
  }
  rows = c.rows;
  nnz = c.nnz;
  fits = !c.short_room && c.nnz <= room;
  if (fits)
    for (fint k = from; k < from + nnz; ++k)
      if (P.jcol[k] < 1 || P.jcol[k] > b.NVL || P.irow[k] < 1 || P.irow[k] > rows) {
        axial_bad_column(b, name, P.jcol[k], b.NVL);
        return false;
      }
  return true;
}

}  // namespace

void axial_structure(const AxialFamily& fam, AxialBlock& b, const AxialStructure& s) {
  *b.NERR = 0;
  *s.NVAR = 0;
  *s.NEQ = 0;
  const fint cap = *s.NNZ > 0 ? *s.NNZ : 0;
  *s.NNZ = 0;
  const fint ne = s.NE, ncp = s.NCP;
  if (ne < 1 || ncp < 1 || ncp > AXIAL_MAX_NCP) {
    FLine l1, l2;
    l1.a("  The ").a(fam.name).a(" model takes 1 to").i(AXIAL_MAX_NCP, 3).a(" collocation points");
    l2.a("  per element and at least one element; NCP =").i(ncp, 6).a(", NE =").i(ne, 6).a(".");
    axial_refuse(b, {l1.view(), l2.view()});
    return;
  }
  if (fam.refuse != nullptr && fam.refuse(b)) return;
  axial_phase_update(fam.flags->s, b.CFGOPT);
  AxialPlan plan;
  fam.plan(b, plan);
  axial_fit_layout(b, plan);
  // The groups' real work, before the inlet writes its pairs.
  for (fint g = 1; g <= plan.ngrp; ++g) {
    if (plan.grp[g - 1].need == nullptr) continue;
    const fint lrwk = plan.grp[g - 1].need(b, 'S', 0).lrwk;
    if (lrwk > b.LRWK) {
      axial_short_rwork(b, "the sparsity calculation", lrwk);
      return;
    }
  }
  Pass P{fam, b, plan, cap, s.IROW, s.JCOL, ncp};
  const fint nvpt = b.NVPT, nglb = b.NGLB, npts = ne * (ncp + 1);

  // Inlet, first point, interior point and the outlet's count, one after
  // the other.
  fint rin = 0, nzin = 0, rf = 0, nzf = 0, ri = 0, nzi = 0, ro = 0, nzo = 0;
  bool fits_in = false, fits_out = false;
  if (!port_pattern(P, fam.inlet, "inlet", 0, rin, nzin, fits_in)) return;
  if (!fits_in) P.short_room = P.room_first = true;
  if (!point_pattern(P, 1, nzin, rf, nzf)) return;
  if (!P.short_room && !P.work_short) {
    // The first point's negative runs: the k-th entry of a run is the
    // position at point k+1 of the first element.
    fint run = 0;
    for (fint k = nzin; k < nzin + nzf; ++k) {
      P.irow[k] += rin;
      if (P.jcol[k] > 0) {
        run = 0;
        continue;
      }
      ++run;
      P.jcol[k] = -P.jcol[k] + run * nvpt;
      if (run == ncp) run = 0;
    }
  }
  const fint nfirst = nzin + nzf, rfirst = rin + rf;
  if (!point_pattern(P, 2, nfirst, ri, nzi)) return;
  if (!port_pattern(P, fam.outlet, "outlet", nfirst + nzi, ro, nzo, fits_out)) return;
  (void)ro;

  // Capacity of the pattern and of the side lists; when a group was short
  // of work, its counts are bounds, and the work is asked for first unless
  // a list was short for certain.
  const fint need = std::max(nfirst + ne * ncp * nzi + nzo + 2 * nvpt * (ne - 1), P.side_need);
  if (P.room_first || (!P.work_short && (P.short_room || need > cap))) {
    *b.NERR = 20;
    *s.NNZ = need;
    return;
  }
  // Integer workspace: the kept interior pattern and the column map, and
  // what the groups need.
  const fint liwk = std::max(b.NVL + 2 * nzi, P.liwk_need);
  if (P.work_short || liwk > *s.LIWK) {
    *b.NERR = 10;
    *s.LIWK = liwk;
    *s.NNZ = nfirst;
    return;
  }
  fint* kcol = b.IWORK;
  fint* krow = b.IWORK + nzi;
  fint* map = b.IWORK + 2 * nzi;  // map[c - 1]
  for (fint k = 0; k < nzi; ++k) {
    kcol[k] = P.jcol[nfirst + k];
    krow[k] = P.irow[nfirst + k];
  }

  // Every other point of the reactor from the kept pattern.
  fint nnz = nfirst, neq = rfirst;
  fint d[AXIAL_MAX_NCP];
  for (fint e = 1; e <= ne; ++e) {
    for (fint j = 2; j <= ncp + 1; ++j) {
      const fint p = (e - 1) * (ncp + 1) + j;
      for (fint c = 1; c <= b.NVL; ++c) map[c - 1] = c <= nglb ? c : c + (p - 1) * nvpt;
      fint nd = 0;
      for (fint i = 1; i <= ncp + 1; ++i)
        if (i != j) d[nd++] = i - j;
      fint run = 0;
      for (fint k = 0; k < nzi; ++k) {
        P.irow[nnz + k] = neq + krow[k];
        const fint col = kcol[k];
        if (col > 0) {
          run = 0;
          P.jcol[nnz + k] = map[col - 1];
        } else {
          P.jcol[nnz + k] = map[-col - 1] + d[run] * nvpt;
          if (++run == ncp) run = 0;
        }
      }
      neq += ri;
      nnz += nzi;
    }
  }

  // The outlet on the last point.
  fint nzo2 = 0;
  if (!port_pattern(P, fam.outlet, "outlet", nnz, ro, nzo2, fits_out)) return;
  if (!fits_out || nzo2 != nzo) {
    axial_bad_count(b, "outlet", 'S', npts, nzo2, nzo);
    return;
  }
  for (fint k = nnz; k < nnz + nzo2; ++k) {
    P.irow[k] += neq;
    if (P.jcol[k] > nglb) P.jcol[k] += (npts - 1) * nvpt;
  }
  nnz += nzo2;
  neq += ro;

  // Continuity of every point variable across the inner boundaries.
  for (fint v = 1; v <= nvpt; ++v) {
    for (fint e = 1; e <= ne - 1; ++e) {
      ++neq;
      P.irow[nnz] = neq;
      P.jcol[nnz] = nglb + (e * (ncp + 1) - 1) * nvpt + v;
      P.irow[nnz + 1] = neq;
      P.jcol[nnz + 1] = nglb + e * (ncp + 1) * nvpt + v;
      nnz += 2;
    }
  }
  *s.NNZ = nnz;
  *s.NEQ = neq;
  *s.NVAR = nglb + npts * nvpt;
}

}  // namespace kinrx
