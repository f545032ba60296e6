// The point equation groups of the tubular plug-flow family (empty tube 51,
// packed tube 52, batch 53, dense fluidized bed 56): the arguments they
// share and the row writer behind their three modes.  The trickle bed's
// and the bubbling bed's groups take the same call and writer.
//
// Every tube group is one routine of the mode letter:
//   'S'  appends (row, column) pairs from irow(1), jcol(1); rows from 1
//        within the group, columns positions of the group's local vector.
//        A negative column -c is written as a run of NCP entries, the k-th
//        standing for position c at the k-th of the element's other points
//        in point order (never the current point).  Returns rows, nnz and
//        the local length nloc.  The local vector is not read.
//   'J'  writes the Jacobian values from val(1) in exactly the 'S' order and
//        returns nnz.  A term x_k' contributes C(j) (own point) and C(k) for
//        each other point k, C = ptcol.
//   'R'  writes the residuals from res(1) in row order and returns rows.
//   'I'  (groups that have it) writes start values into the local vector;
//        no counts.
// Any other letter does nothing.  Counts of a mode a group does not serve
// are left as they came, except where a group says otherwise (PFRPRS).
#pragma once

#include "common/ftypes.h"
#include "common/shared_state.h"
#include "kinetics/extpow.h"

namespace kinrx {

// One call of a tube group.  The caller fills the inputs; the group writes
// the outputs its mode serves.
struct TubeGroup {
  char mode = ' ';
  // Point arguments.  In 'S': j = 1 and p = 1 for the reactor's first
  // point, p = 2 for the interior pattern that is replicated.
  fint ncp = 0;    // points per element beyond the first (NCP)
  fint j = 1;      // the point's number within its element, 1..NCP+1
  fint p = 1;      // the point's number within the reactor (1 = first)
  freal z = 0.0;   // axial position Z (PFRGEO)
  Vec<const fint> cfgopt;        // CFGOPT, 40 words
  fint ncomp = 0;                 // NCOMP (PFRMAS, PFRINL, PFROUT)
  Vec<const freal> mwcomp;        // molecular weights (PFRMAS, PFRINL, PFROUT)
  Vec<const fint> vidxtab;        // VIDXTAB, 86 entries (PFRINL, PFROUT)
  // The local vector (PTVAL itself for PFRINL and PFROUT) and the axial
  // derivatives of its positions; written in 'I'.
  Vec<freal> x;
  Vec<const freal> xd;
  Vec<const freal> ptcol;         // C(1..NCP+1), read in 'J'
  // Outputs.
  Vec<fint> irow, jcol;           // 'S'
  Vec<freal> res;                 // 'R'
  Vec<freal> val;                 // 'J'
  fint lustd = 0, luerr = 0;
  fint* nerr = nullptr;           // host failures are added here
  fint nloc = 0;                  // 'S': local length the group reports
  fint rows = 0;                  // 'S', 'R'
  fint nnz = 0;                   // 'S', 'J'
};

using TubeGroupFn = void (*)(TubeGroup&);

// Writes one group's rows in its mode: the same walk produces the pattern
// ('S'), the values ('J') and the residuals ('R'), so the three orders
// cannot drift apart.  Values are computed by the caller in every mode
// (on zeros in 'S', see TubeGroup::in) but stored only where the mode
// asks for them.
class RowWriter {
 public:
  explicit RowWriter(TubeGroup& g) : g_(g), s_(g.mode == 'S'), jv_(g.mode == 'J'), r_(g.mode == 'R') {}

  // Starts the next row; r is its residual.
  void row(freal r) {
    ++rows_;
    if (r_ && g_.res.in(rows_)) g_.res(rows_) = r;
  }
  // The current row depends on local position k with value v.
  void col(fint k, freal v) {
    ++nnz_;
    // Nothing is stored past the room of a list; the counts go on.
    if (s_) {
      if (g_.irow.in(nnz_) && g_.jcol.in(nnz_)) {
        g_.irow(nnz_) = rows_;
        g_.jcol(nnz_) = k;
      }
    } else if (jv_ && g_.val.in(nnz_)) {
      g_.val(nnz_) = v;
    }
  }
  // The current row holds a·x_k' + (terms of x_k whose derivative is b):
  // column k with a·C(j) + b, then -k for each other point with a·C(i).
  void dcol(fint k, freal a, freal b) {
    const fint npt = g_.ncp + 1;
    col(k, jv_ ? a * g_.ptcol(g_.j) + b : 0.0);
    for (fint i = 1; i <= npt; ++i) {
      if (i == g_.j) continue;
      col(-k, jv_ ? a * g_.ptcol(i) : 0.0);
    }
  }
  fint rows() const { return rows_; }
  fint nnz() const { return nnz_; }
  // Hands the counts back as the mode asks: rows and nnz in 'S', rows in
  // 'R', nnz in 'J'.
  void finish(fint nloc) {
    if (s_) {
      g_.rows = rows_;
      g_.nnz = nnz_;
      g_.nloc = nloc;
    } else if (r_) {
      g_.rows = rows_;
    } else if (jv_) {
      g_.nnz = nnz_;
    }
  }
  // True in the three modes that write equations ('S', 'J', 'R').
  bool works() const { return s_ || jv_ || r_; }
  // Hands back both counts in every mode, the one the mode does not serve
  // as 0: rows and nnz in 'S', rows (nnz 0) in 'R', nnz (rows 0) in 'J',
  // both 0 under any other letter.  nloc is left as it came.  For groups
  // whose callers read both counts after every call (the bubbling bed's).
  void finish_counts() {
    g_.rows = (s_ || r_) ? rows_ : 0;
    g_.nnz = (s_ || jv_) ? nnz_ : 0;
  }

 private:
  TubeGroup& g_;
  bool s_, jv_, r_;
  fint rows_ = 0, nnz_ = 0;
};

// The local values a group computes with: the gathered vector in 'J', 'R'
// and 'I', zero in 'S' (where nothing is gathered and only the pattern is
// kept).  Positions beyond what was gathered read as zero as well, so a
// group never reads past its caller's buffer.
struct LocalIn {
  Vec<const freal> v;
  bool none = true;
  freal operator()(fint k) const { return (none || !v.in(k)) ? 0.0 : v(k); }
};
inline LocalIn local_values(const TubeGroup& g) {
  LocalIn in;
  in.none = g.mode == 'S';
  in.v = Vec<const freal>(g.x.p, g.x.n);
  return in;
}
inline LocalIn local_derivs(const TubeGroup& g) {
  LocalIn in;
  in.none = g.mode == 'S';
  in.v = g.xd;
  return in;
}

// The row x(a) - x(b) of two local positions.
inline void diff_row(RowWriter& w, const LocalIn& x, fint a, fint b) {
  w.row(x(a) - x(b));
  w.col(a, 1.0);
  w.col(b, -1.0);
}

// y = x^a by the standard smoothed power at the shared threshold EPSPOW,
// with dy/dx when asked (the correlations of the film, the hydraulics and
// the friction factor).
inline freal tube_pow(freal x, freal a, freal* dydx) {
  freal y = 0.0, d = 0.0;
  const fint flag = dydx != nullptr ? kTrue : kFalse;
  QVX_EXTPOW1(&x, &a, &y, &d, &EPSPOW, &flag);
  if (dydx != nullptr) *dydx = d;
  return y;
}

}  // namespace kinrx
