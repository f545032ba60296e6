// Extended-reaction equations (see exr.h).
#include "kinetics/exr.h"

#include "common/fconv.h"
#include "common/fmt.h"
#include "common/msgbox.h"

namespace kinrx {

namespace {

constexpr fint TYPE_EXT1 = 411;
constexpr fint TYPE_EXTG = 601;
constexpr int NATOM = 5;

fint span(Vec<const fint> ptr, fint i) {
  const fint d = ptr(i + 1) - ptr(i);
  return d > 0 ? d : 0;
}

// Extended reaction e: its number, type code and entries.
struct Ext {
  fint r, code, r0, nr, p0, np;
  Ext(const ExrNet& m, fint e)
      : r(m.extrxn(e)),
        code(m.rxnrec(2, r)),
        r0(m.intrptr(r)),
        nr(span(m.intrptr, r)),
        p0(m.intpptr(r)),
        np(span(m.intpptr, r)) {}
};

// Reactant atom totals: each entry counted once, unweighted.
void atom_totals(const ExrNet& m, const Ext& rx, freal* t) {
  for (int a = 0; a < NATOM; ++a) t[a] = 0.0;
  for (fint j = rx.r0; j < rx.r0 + rx.nr; ++j)
    for (int a = 0; a < NATOM; ++a) t[a] += m.atomcnt(a + 1, m.intridx(j));
}

// The one walk over the equations that every mode follows.  The sink gets
// row(constant) at the start of each row, then entry(column, value) for
// each pattern entry of the row; each row's residual is
// constant + sum value * X(column).  Values are read only when Values
// (EXRSTR has no EXGMUL).
template <bool Values, class Sink>
void walk(const ExrNet& m, Sink& s) {
  fint g = 1;   // running product entry of the 601 reactions (EXGPTR)
  fint gf = 0;  // group fractions of the 601 reactions before this one
  for (fint e = 1; e <= m.next; ++e) {
    const Ext rx(m, e);
    const fint r0 = rx.r0, nr = rx.nr, p0 = rx.p0, np = rx.np;
    if (rx.code == TYPE_EXT1) {
      freal t[NATOM];
      atom_totals(m, rx, t);
      for (int a = 0; a < NATOM; ++a) {
        if (!(t[a] > EXR_ATOM_MIN)) continue;
        s.row(0.0);
        for (fint j = r0; j < r0 + nr; ++j)
          s.entry(fint_trunc(m.intrcoef(j)), Values ? m.atomcnt(a + 1, m.intridx(j)) : 0.0);
        for (fint j = p0; j < p0 + np; ++j)
          s.entry(fint_trunc(m.intpcoef(j)), Values ? -m.atomcnt(a + 1, m.intpidx(j)) : 0.0);
      }
    } else if (rx.code == TYPE_EXTG) {
      const fint ng = m.extngr(e);
      const fint base = m.nextcf + gf;
      s.row(1.0);
      for (fint k = 1; k <= ng; ++k) s.entry(base + k, -1.0);
      for (fint j = p0; j < p0 + np; ++j, ++g) {
        s.row(0.0);
        s.entry(fint_trunc(m.intpcoef(j)), 1.0);
        for (fint q = m.exgptr(g); q < m.exgptr(g + 1); ++q) s.entry(base + m.exgidx(q), Values ? -m.exgmul(q) : 0.0);
      }
      if (ng > 0) gf += ng;
    }
  }
}

// Sinks of the three modes: each counts everything and writes only what
// fits its views.
struct PatternSink {
  Vec<fint> rows, cols;
  fint nrow = 0, nnz = 0;
  void row(freal) { ++nrow; }
  void entry(fint c, freal) {
    ++nnz;
    if (nnz <= rows.n && nnz <= cols.n) {
      rows(nnz) = nrow;
      cols(nnz) = c;
    }
  }
};

struct ValueSink {
  Vec<freal> jac;
  fint nval = 0;
  void row(freal) {}
  void entry(fint, freal v) {
    ++nval;
    if (nval <= jac.n) jac(nval) = v;
  }
};

struct ResidualSink {
  Vec<const freal> x;
  Vec<freal> f;
  fint nres = 0;
  void row(freal c) {
    ++nres;
    if (nres <= f.n) f(nres) = c;
  }
  void entry(fint col, freal v) {
    if (nres <= f.n) f(nres) += v * x(col);
  }
};

}  // namespace

bool EXRSTR(const ExrNet& m, fint& nvar, fint& nrow, fint& nnz, Vec<fint> row, Vec<fint> col) {
  nvar = m.nextcf + m.nexgrp;
  PatternSink s{row, col};
  walk<false>(m, s);
  nrow = s.nrow;
  nnz = s.nnz;
  return s.nnz <= row.n && s.nnz <= col.n;
}

bool EXRJAC(const ExrNet& m, fint& nval, Vec<freal> jac) {
  ValueSink s{jac};
  walk<true>(m, s);
  nval = s.nval;
  return s.nval <= jac.n;
}

bool EXRRES(Vec<const freal> x, const ExrNet& m, fint& nres, Vec<freal> f) {
  ResidualSink s{x, f};
  walk<true>(m, s);
  nres = s.nres;
  return s.nres <= f.n;
}

void EXRINI(Vec<freal> x, const ExrNet& m, fint lustd, fint luerr, fint& nerr) {
  nerr = 0;
  fint g = 1, gf = 0;
  for (fint e = 1; e <= m.next; ++e) {
    const Ext rx(m, e);
    const fint r0 = rx.r0, nr = rx.nr, p0 = rx.p0, np = rx.np;
    if (rx.code == TYPE_EXT1) {
      for (fint j = r0; j < r0 + nr; ++j) x(fint_trunc(m.intrcoef(j))) = 1.0;
      freal t[NATOM];
      atom_totals(m, rx, t);
      fint nb = 0;
      for (int a = 0; a < NATOM; ++a) {
        if (!(t[a] > EXR_ATOM_MIN)) continue;
        ++nb;
        for (fint j = r0; j < r0 + nr; ++j) x(fint_trunc(m.intrcoef(j))) = 1.0;
        for (fint j = p0; j < p0 + np; ++j) x(fint_trunc(m.intpcoef(j))) = 1.0;
      }
      if (nr + np < nb) {
        FLine l1;
        l1.a("  Initializing atom balances for reaction").i(rx.r, 6);
        BoxSpec spec;
        spec.header = BOX_ERROR;
        msgbox(
            lustd, luerr, spec,
            {l1.view(), "", "  Number of species in the reaction is less than ", "", "  the Number of atom balances"});
        nerr = 1;
      }
    } else if (rx.code == TYPE_EXTG) {
      const fint ng = m.extngr(e);
      const fint base = m.nextcf + gf;
      for (fint k = 1; k <= ng; ++k) x(base + k) = 1.0 / static_cast<freal>(ng);
      for (fint j = p0; j < p0 + np; ++j, ++g) {
        freal v = 0.0;
        for (fint q = m.exgptr(g); q < m.exgptr(g + 1); ++q) v += m.exgmul(q) * x(base + m.exgidx(q));
        x(fint_trunc(m.intpcoef(j))) = v;
      }
      if (ng > 0) gf += ng;
    }
  }
}

}  // namespace kinrx
