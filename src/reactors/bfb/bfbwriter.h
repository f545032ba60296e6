// The output side of a bed equation group in one mode.
//
// A group describes each of its rows once: the residual, then each pattern
// entry with its Jacobian value.  The writer keeps what the mode asks for
// (the pairs in 'S', the values in 'J', the residuals in 'R'), so the
// pattern and the values cannot fall out of step.  In 'S' the values are
// never read: x() and d() give 0 there.
#pragma once

#include "reactors/bfb/bfbgroups.h"

namespace kinrx::bfb {

class GroupWriter {
 public:
  explicit GroupWriter(BedCall& c) : c_(c), m_(c.mode) {}

  // True in the three modes that write equations.
  bool works() const { return m_ == 'S' || m_ == 'J' || m_ == 'R'; }
  char mode() const { return m_; }

  // Value and axial derivative at local position i (1-based).
  freal x(fint i) const { return m_ == 'S' ? 0.0 : c_.x[i - 1]; }
  freal d(fint i) const { return (m_ == 'S' || c_.xd == nullptr) ? 0.0 : c_.xd[i - 1]; }

  // Start a row with its residual.
  void row(freal residual) {
    ++rows_;
    if (m_ == 'R') c_.f[rows_ - 1] = residual;
  }
  // One pattern entry of the current row with its Jacobian value.
  void at(fint col, freal value) {
    ++k_;
    if (m_ == 'S') {
      c_.irow[k_ - 1] = rows_;
      c_.jcol[k_ - 1] = col;
    } else if (m_ == 'J') {
      c_.jac[k_ - 1] = value;
    }
  }
  // A row x(a) - x(b).
  void diff(fint a, fint b) {
    row(x(a) - x(b));
    at(a, 1.0);
    at(b, -1.0);
  }
  // A position whose axial derivative enters the current row with the
  // factor coef: the entry at this point, with coef times this point's
  // derivative coefficient plus the direct partial `direct`, then the run
  // of ncp entries -col for the element's other points in point order.
  void dcol(fint col, freal coef, freal direct = 0.0) {
    at(col, coef * pt(c_.j) + direct);
    for (fint k = 1; k <= c_.ncp + 1; ++k)
      if (k != c_.j) at(-col, coef * pt(k));
  }
  // Set the counts of the mode.
  void done() {
    c_.nrow = (m_ == 'S' || m_ == 'R') ? rows_ : 0;
    c_.nnz = (m_ == 'S' || m_ == 'J') ? k_ : 0;
  }

 private:
  freal pt(fint k) const { return m_ == 'J' ? c_.ptcol[k - 1] : 0.0; }
  BedCall& c_;
  char m_;
  fint rows_ = 0;
  fint k_ = 0;
};

// Word w (1-based) of the call's CFGOPT.
inline fint cfgword(const BedCall& c, fint w) { return c.cfgopt[w - 1]; }

// Counts of a call that writes nothing.
inline void write_nothing(BedCall& c) {
  c.nrow = 0;
  c.nnz = 0;
}

}  // namespace kinrx::bfb
