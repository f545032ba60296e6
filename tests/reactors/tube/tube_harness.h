// Test support for the tube's point groups: one collocation element's
// values of a group's local vector, the group's 'S' pattern placed on them
// (negative columns expanded to the other points of the element), its 'J'
// values, and central differences of its 'R' residuals through the shared
// checker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reactors/tube/tubegroup.h"
#include "refhost/units.h"
#include "support/fdcheck.h"

namespace kinrx_test {

using kinrx::fint;
using kinrx::freal;
using kinrx::TubeGroup;
using kinrx::TubeGroupFn;

// The collocation coefficients of the test element (any values serve: the
// derivative is the linear map they define).
inline std::vector<double> test_ptcol(fint ncp) {
  static const double c[] = {-2.1, 0.7, 1.9, -0.4, 0.35, -0.8, 1.1, 0.25, -1.3, 0.6, 0.45};
  return std::vector<double>(c, c + ncp + 1);
}

// The host's unit set for one test; SI again afterwards.
struct UnitSetGuard {
  explicit UnitSetGuard(const char* set) { refhost::set_unit_set(set); }
  ~UnitSetGuard() { refhost::set_unit_set("SI"); }
  UnitSetGuard(const UnitSetGuard&) = delete;
  UnitSetGuard& operator=(const UnitSetGuard&) = delete;
};

struct Pattern {
  fint rows = 0, nnz = 0, nloc = 0;
  std::vector<fint> irow, jcol;
};

// Differences for the groups: residuals of order 1e3 to 1e5 want a
// larger step than the default.
inline FdOptions group_fd() {
  FdOptions o;
  o.rel_step = 1e-5;
  o.step_floor = 1e-3;
  o.atol = 1e-7;
  return o;
}

// One group at one point of an element of ncp+1 points.  `elem` holds the
// group's local vector at each point of the element, point after point
// (nloc words each); the group is evaluated at point j, its derivatives
// from the coefficients of test_ptcol.
struct GroupAtPoint {
  TubeGroupFn fn;
  TubeGroup proto;  // cfgopt, ncomp, mwcomp, z and the message units set by the caller
  fint nloc;        // gathered local length
  fint ncp = 2;
  fint j = 1;
  fint p = 1;  // 1: the reactor's first point (then j = 1)

  Pattern pattern() const {
    Pattern pt;
    std::vector<fint> ir(4096), jc(4096);
    TubeGroup g = proto;
    g.mode = 'S';
    g.ncp = ncp;
    g.j = 1;
    g.p = p == 1 ? 1 : 2;
    g.irow = kinrx::Vec<fint>(ir.data(), static_cast<fint>(ir.size()));
    g.jcol = kinrx::Vec<fint>(jc.data(), static_cast<fint>(jc.size()));
    g.rows = g.nnz = -1;
    fn(g);
    pt.rows = g.rows;
    pt.nnz = g.nnz;
    pt.nloc = g.nloc;
    if (pt.nnz > 0) {
      pt.irow.assign(ir.begin(), ir.begin() + pt.nnz);
      pt.jcol.assign(jc.begin(), jc.begin() + pt.nnz);
    }
    return pt;
  }

  // Local values and derivatives at point j from the element's values.
  void point(const std::vector<double>& elem, std::vector<double>& x, std::vector<double>& xd) const {
    const std::vector<double> c = test_ptcol(ncp);
    x.assign(elem.begin() + (j - 1) * nloc, elem.begin() + j * nloc);
    xd.assign(static_cast<std::size_t>(nloc), 0.0);
    for (fint k = 1; k <= ncp + 1; ++k)
      for (fint i = 0; i < nloc; ++i) xd[i] += c[k - 1] * elem[(k - 1) * nloc + i];
  }

  TubeGroup at(char mode, std::vector<double>& x, std::vector<double>& xd, std::vector<double>& c) const {
    TubeGroup g = proto;
    g.mode = mode;
    g.ncp = ncp;
    g.j = j;
    g.p = p;
    c = test_ptcol(ncp);
    g.x = kinrx::Vec<freal>(x.data(), nloc);
    g.xd = kinrx::Vec<const freal>(xd.data(), nloc);
    g.ptcol = kinrx::Vec<const freal>(c.data(), ncp + 1);
    return g;
  }

  // 'R' residuals (size rows) or 'J' values (size nnz) at point j; the count
  // the group returned in *count.
  std::vector<double> output(char mode, const std::vector<double>& elem, fint size, fint* count) const {
    std::vector<double> x, xd, c, out(static_cast<std::size_t>(size));
    point(elem, x, xd);
    TubeGroup g = at(mode, x, xd, c);
    const kinrx::Vec<freal> o(out.data(), size);
    if (mode == 'R') g.res = o; else g.val = o;
    g.rows = g.nnz = -1;
    fn(g);
    if (count != nullptr) *count = mode == 'R' ? g.rows : g.nnz;
    return out;
  }
  std::vector<double> residuals(const std::vector<double>& elem, fint rows, fint* count = nullptr) const {
    return output('R', elem, rows, count);
  }
  std::vector<double> values(const std::vector<double>& elem, fint nnz, fint* count = nullptr) const {
    return output('J', elem, nnz, count);
  }

  // The pattern's columns as positions of the element vector: a column c
  // at this point, a negative column -c the k-th of its run at the k-th
  // other point.
  std::vector<fint> element_columns(const Pattern& pt, std::string* fault) const {
    std::vector<fint> cols;
    fint run = 0;
    for (fint k = 0; k < pt.nnz; ++k) {
      const fint c = pt.jcol[k];
      if (c > 0) {
        run = 0;
        cols.push_back((j - 1) * nloc + c);
        continue;
      }
      if (run == ncp) run = 0;
      ++run;
      fint other = 0, seen = 0;
      for (fint i = 1; i <= ncp + 1 && other == 0; ++i)
        if (i != j && ++seen == run) other = i;
      if (c == 0 && fault != nullptr) *fault += "column 0 at entry " + std::to_string(k + 1) + "\n";
      cols.push_back((other - 1) * nloc + (-c));
    }
    return cols;
  }

  // The whole check: counts of the three modes agree and 'J' matches the
  // central differences of 'R'.  Returns an empty string when all holds.
  std::string check(const std::vector<double>& elem, FdOptions opt = group_fd()) const {
    std::string out;
    const Pattern pt = pattern();
    fint nr = -1, nj = -1;
    const std::vector<double> v = values(elem, pt.nnz, &nj);
    residuals(elem, pt.rows, &nr);
    if (nr != pt.rows) out += "R wrote " + std::to_string(nr) + " rows, S " + std::to_string(pt.rows) + "\n";
    if (nj != pt.nnz) out += "J wrote " + std::to_string(nj) + " values, S " + std::to_string(pt.nnz) + "\n";
    for (fint k = 0; k < pt.nnz; ++k)
      if (pt.jcol[k] > nloc || pt.jcol[k] < -nloc)
        out += "column " + std::to_string(pt.jcol[k]) + " beyond the local length\n";
    if (!out.empty()) return out;
    const std::vector<fint> cols = element_columns(pt, &out);
    FdOptions o = opt;
    // Columns of other points that no negative column names are outside
    // the pattern too, and the differences find them.
    const FdResult r = check_jacobian(
        elem, pt.irow, cols, v, [&](const std::vector<double>& e) { return residuals(e, pt.rows); }, o);
    return out + r.report;
  }
};

// An element of values: the point values `base`, varied from point to
// point so that the derivatives are not zero.
inline std::vector<double> element_of(const std::vector<double>& base, fint ncp, double spread = 0.03) {
  std::vector<double> e;
  for (fint k = 0; k <= ncp; ++k)
    for (std::size_t i = 0; i < base.size(); ++i)
      e.push_back(base[i] * (1.0 + spread * static_cast<double>(k) * (1.0 + 0.1 * static_cast<double>(i % 7))));
  return e;
}

}  // namespace kinrx_test
