// Test support for the bubbling bed's equation groups: one group run in its
// modes at one point of an element, with the pattern's negative columns
// placed at the element's other points, and its Jacobian values checked
// against central differences of its residuals over the whole element.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reactors/bfb/bfbgroups.h"
#include "refhost/units.h"
#include "support/fdcheck.h"

namespace bfbtest {

using kinrx::fint;
using kinrx::freal;
using kinrx::TubeGroup;
using kinrx::TubeGroupFn;
using kinrx::Vec;

// The host's unit set for the life of a test; SI again afterwards.
struct UnitSet {
  explicit UnitSet(const char* name) { EXPECT_TRUE(refhost::set_unit_set(name)); }
  ~UnitSet() {
    refhost::clear_host_units();
    refhost::set_unit_set("SI");
  }
  UnitSet(const UnitSet&) = delete;
  UnitSet& operator=(const UnitSet&) = delete;
};

// The pattern and values of one call.
struct GroupRun {
  std::vector<fint> irow, jcol;
  std::vector<freal> jac, f;
  fint nrow = 0, nnz = 0, nloc = 0, nerr = 0;
};

// Point a call's outputs at out (room for cap entries each) and give it
// the message units and out's error word.
inline void wire(TubeGroup& c, GroupRun& out, std::size_t cap = 20000) {
  out.irow.assign(cap, 0);
  out.jcol.assign(cap, 0);
  out.jac.assign(cap, 0.0);
  out.f.assign(cap, 0.0);
  const fint n = static_cast<fint>(cap);
  c.irow = Vec<fint>(out.irow.data(), n);
  c.jcol = Vec<fint>(out.jcol.data(), n);
  c.val = Vec<freal>(out.jac.data(), n);
  c.res = Vec<freal>(out.f.data(), n);
  c.lustd = 6;
  c.luerr = 7;
  c.nerr = &out.nerr;
}

// Keep of out what the call wrote in its mode.
inline void trim(GroupRun& out, const TubeGroup& c) {
  out.nrow = c.rows;
  out.nnz = c.nnz;
  out.nloc = c.nloc;
  out.irow.resize(static_cast<std::size_t>(c.mode == 'S' ? c.nnz : 0));
  out.jcol.resize(static_cast<std::size_t>(c.mode == 'S' ? c.nnz : 0));
  out.jac.resize(static_cast<std::size_t>(c.mode == 'J' ? c.nnz : 0));
  out.f.resize(static_cast<std::size_t>(c.mode == 'R' ? c.rows : 0));
}

// A group at point j (1..ncp+1) of one element: the element holds ncp+1
// copies of the local vector, point k's at offset (k-1)*nloc of the element
// vector.  The group sees point j's copy as its values and, as its axial
// derivatives, the sum over k of ptcol(k) times point k's copy.
struct ElementCase {
  TubeGroupFn fn = nullptr;
  fint nloc = 0;
  fint ncp = 2;
  fint j = 1;
  bool first = false;          // the bed's first point (p = 1), else p = 3
  fint ncomp = 0;
  std::vector<fint> cfgopt = std::vector<fint>(40, 0);
  freal z = 0.0;
  std::vector<freal> ptcol;    // ncp+1 derivative coefficients
  std::vector<freal> elem;     // (ncp+1)*nloc values

  TubeGroup call(char mode, std::vector<freal>& x, std::vector<freal>& xd, GroupRun& out) {
    TubeGroup c;
    c.mode = mode;
    c.ncp = ncp;
    c.j = mode == 'S' ? 1 : j;
    c.p = first ? 1 : (mode == 'S' ? 2 : 3);
    c.z = z;
    c.cfgopt = Vec<const fint>(cfgopt.data(), static_cast<fint>(cfgopt.size()));
    c.ncomp = ncomp;
    c.x = Vec<freal>(x.data(), nloc);
    c.xd = Vec<const freal>(xd.data(), nloc);
    c.ptcol = Vec<const freal>(ptcol.data(), static_cast<fint>(ptcol.size()));
    wire(c, out);
    return c;
  }

  // Point j's values and derivatives from an element vector.
  void point(const std::vector<freal>& e, std::vector<freal>& x, std::vector<freal>& xd) const {
    x.assign(static_cast<std::size_t>(nloc), 0.0);
    xd.assign(static_cast<std::size_t>(nloc), 0.0);
    for (fint i = 0; i < nloc; ++i) {
      x[i] = e[(j - 1) * nloc + i];
      for (fint k = 1; k <= ncp + 1; ++k) xd[i] += ptcol[k - 1] * e[(k - 1) * nloc + i];
    }
  }

  GroupRun run(char mode, const std::vector<freal>& e) {
    std::vector<freal> x, xd;
    point(e, x, xd);
    GroupRun out;
    TubeGroup c = call(mode, x, xd, out);
    fn(c);
    trim(out, c);
    return out;
  }

  // Columns of an 'S' pattern as positions of the element vector at point
  // j: a non-negative column is point j's, the k-th entry of a run of
  // negative ones is the k-th other point's (the run restarts after ncp
  // entries and at every non-negative column).
  std::vector<fint> element_columns(const std::vector<fint>& jcol) const {
    std::vector<fint> others;
    for (fint k = 1; k <= ncp + 1; ++k)
      if (k != j) others.push_back(k);
    std::vector<fint> out;
    fint run = 0;
    for (fint c : jcol) {
      if (c > 0) {
        run = 0;
        out.push_back((j - 1) * nloc + c);
      } else {
        if (run == ncp) run = 0;
        out.push_back((others[static_cast<std::size_t>(run)] - 1) * nloc + (-c));
        ++run;
      }
    }
    return out;
  }

  // 'J' against central differences of 'R' over the element vector.
  kinrx_test::FdResult check(kinrx_test::FdOptions opt = {}) {
    const GroupRun s = run('S', elem);
    const GroupRun jv = run('J', elem);
    EXPECT_EQ(jv.nnz, s.nnz);
    const std::vector<fint> cols = element_columns(s.jcol);
    auto res = [&](const std::vector<freal>& e) { return run('R', e).f; };
    return kinrx_test::check_jacobian(elem, s.irow, cols, jv.jac, res, opt);
  }
};

// Fill an element vector: point k's copy of position i is base[i] times a
// small factor of the point, so that every axial derivative is non-zero.
inline std::vector<freal> element_of(const std::vector<freal>& base, fint ncp) {
  std::vector<freal> e;
  for (fint k = 1; k <= ncp + 1; ++k)
    for (std::size_t i = 0; i < base.size(); ++i)
      e.push_back(base[i] * (1.0 + 0.03 * static_cast<double>(k) + 0.001 * static_cast<double>(i % 7)));
  return e;
}

// A derivative-coefficient row of ncp+1 values (any numbers serve the
// check; these sum to zero as a derivative row does).
inline std::vector<freal> ptcol_of(fint ncp) {
  std::vector<freal> p;
  freal s = 0.0;
  for (fint k = 1; k <= ncp; ++k) {
    p.push_back(0.7 * static_cast<double>(k) - 1.9 + 0.11 * static_cast<double>(k * k));
    s += p.back();
  }
  p.push_back(-s);
  return p;
}

}  // namespace bfbtest
