// Test support for the blocks of the property-block interface
// (frame/propblock.h): one block with its side lists kept the way a
// caller keeps them, run in any mode, and its Jacobian values checked
// against central differences of its residuals.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/propblock.h"
#include "host/host.h"
#include "support/fdcheck.h"

namespace kinrx_test {

struct PropBlockRun {
  kinrx::PropBlock fn;
  kinrx::fint n;
  kinrx::fint nrow;  // residuals of 'R'
  std::vector<kinrx::fint> cfgopt = std::vector<kinrx::fint>(40, 0), thermo = std::vector<kinrx::fint>(75, -1), ids;
  std::vector<double> mw;
  kinrx::fint nz = 0, nval = 0, nsa = 0, nsc = 0, nse = 0, nsf = 0, nsg = 0, nerr = 0;
  std::vector<kinrx::fint> row, col, sa, sb, sc, sd, se, sf, sg, iwork;
  std::vector<double> w, j, r;

  // rows: the residuals of 'R'; extra_work: real work beyond the block's
  // own words (for the host's derivative calls).  THERMO starts preset as
  // the configuration leaves it, with word 2 at 4 (the blocks set it
  // around their host calls).
  PropBlockRun(kinrx::PropBlock f, kinrx::PropBlockSizes (*sizes)(kinrx::fint), std::vector<kinrx::fint> comp,
               std::vector<double> mws, kinrx::fint rows = 2, kinrx::fint extra_work = 0)
      : PropBlockRun(f, sizes(static_cast<kinrx::fint>(comp.size())), comp, mws, rows, extra_work) {}
  // The same with the block's list lengths given (blocks whose lengths
  // depend on options as well).
  PropBlockRun(kinrx::PropBlock f, const kinrx::PropBlockSizes& z, std::vector<kinrx::fint> comp,
               std::vector<double> mws, kinrx::fint rows = 2, kinrx::fint extra_work = 0)
      : fn(f), n(static_cast<kinrx::fint>(comp.size())), nrow(rows), ids(std::move(comp)), mw(std::move(mws)) {
    auto u = [](kinrx::fint k) { return static_cast<std::size_t>(k > 0 ? k : 1); };
    row.assign(u(z.pairs), 0);
    col = row;
    sa.assign(u(z.chain), 0);
    sb = sa;
    sc.assign(u(z.compact), 0);
    sd = sc;
    se.assign(u(z.se), 0);
    sf.assign(u(z.sf), 0);
    sg.assign(u(z.sg), 0);
    iwork.assign(u(3 * z.pairs), 0);
    w.assign(u(z.work + extra_work), -5.0);
    r.assign(static_cast<std::size_t>(rows) + 2, -9.0);
    thermo[1] = 4;
  }
  void run(char mode, std::vector<double>& v, kinrx::fint phase) {
    kinrx::PropBlockArgs a{mode, cfgopt.data(), phase, thermo.data(), ids.data(), mw.data(), n, v.data(),
                           r.data(), &nz, row.data(), col.data(), &nval, &nsa, sa.data(), sb.data(), &nsc,
                           sc.data(), sd.data(), &nse, se.data(), &nsf, sf.data(), &nsg, sg.data(), j.data(),
                           static_cast<kinrx::fint>(iwork.size()), iwork.data(), static_cast<kinrx::fint>(w.size()),
                           w.data(), QVM_INT("STD", 3), QVM_INT("ERR", 3), &nerr};
    fn(a);
  }
  void structure() {
    std::vector<double> none;
    run('S', none, 1);
    j.assign(static_cast<std::size_t>(nz) + 2, -9.0);
  }
  template <class T>
  static std::vector<T> head(const std::vector<T>& v, kinrx::fint k) {
    return std::vector<T>(v.begin(), v.begin() + k);
  }
  // 'J' at v against central differences of 'R' (after structure()).
  FdResult check(std::vector<double> v, kinrx::fint phase, FdOptions opt = {}) {
    run('J', v, phase);
    EXPECT_EQ(nerr, 0);
    EXPECT_EQ(j[static_cast<std::size_t>(nz)], -9.0) << "written past NZ";
    const std::vector<std::int64_t> rows(row.begin(), row.begin() + nz), cols(col.begin(), col.begin() + nz);
    const std::vector<double> jac = head(j, nz);
    auto res = [&](const std::vector<double>& x) {
      std::vector<double> xx = x;
      run('R', xx, phase);
      return head(r, nrow);
    };
    return check_jacobian(v, rows, cols, jac, res, opt);
  }
};

}  // namespace kinrx_test
