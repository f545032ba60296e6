// Test support for the tube's property blocks on the 33-argument
// interface: the side lists a caller keeps from 'S', the values of 'J'
// placed on the pattern, and central differences of 'R' through the shared
// checker.
#pragma once

#include <string>
#include <vector>

#include "frame/propblock.h"
#include "host/host.h"
#include "support/fdcheck.h"

namespace kinrx_test {

// Owns the arrays that one property block reads and writes, and drives the block through its
// modes. The constructor sizes the arrays; structure() must then run first, because it fills the
// pattern and side lists that later calls hand back to the block, and gives j its length. After
// that residuals(), values() and check() can be called at any number of points, all sharing the
// same members, so each call overwrites the r or j of the one before.
struct BlockRun {
  kinrx::PropBlock fn;
  kinrx::PropBlockSizes sz;
  std::vector<kinrx::fint> cfgopt, thermo = std::vector<kinrx::fint>(75, -1), ids;
  std::vector<double> mw;
  kinrx::fint phase = 1;
  kinrx::fint nz = 0, nval = 0, nsa = 0, nsc = 0, nse = 0, nsf = 0, nsg = 0, nerr = 0;
  std::vector<kinrx::fint> row, col, sa, sb, sc, sd, se, sf, sg, iwork;
  std::vector<double> w, j, r;

  BlockRun(kinrx::PropBlock f, kinrx::PropBlockSizes s, std::vector<kinrx::fint> cfg, std::vector<kinrx::fint> comp,
           std::vector<double> mws)
      : fn(f), sz(s), cfgopt(std::move(cfg)), ids(std::move(comp)), mw(std::move(mws)) {
    // A size of zero or less still gives one element, so data() has a real word behind it for a
    // list the block leaves empty.
    auto u = [](kinrx::fint k) { return static_cast<std::size_t>(k > 0 ? k : 1); };
    row.assign(u(sz.pairs), 0);
    col = row;
    sa.assign(u(sz.chain), 0);
    sb = sa;
    sc.assign(u(sz.compact), 0);
    sd = sc;
    se.assign(u(sz.se), 0);
    sf.assign(u(sz.sf), 0);
    sg.assign(u(sz.sg), 0);
    iwork.assign(u(3 * sz.pairs + 16), 0);
    // The nonzero fill, like those of r and j, keeps a word the block failed to write from passing
    // as a computed zero.
    w.assign(u(sz.work), -5.0);
    r.assign(u(sz.sg), -9.0);
    thermo[1] = 4;
  }
  kinrx::fint n() const { return static_cast<kinrx::fint>(ids.size()); }
  void run(char mode, std::vector<double>& v) {
    kinrx::PropBlockArgs a{mode, cfgopt.data(), phase, thermo.data(), ids.data(), mw.data(), n(), v.data(),
                           r.data(), &nz, row.data(), col.data(), &nval, &nsa, sa.data(), sb.data(), &nsc,
                           sc.data(), sd.data(), &nse, se.data(), &nsf, sf.data(), &nsg, sg.data(), j.data(),
                           static_cast<kinrx::fint>(iwork.size()), iwork.data(), static_cast<kinrx::fint>(w.size()),
                           w.data(), QVM_INT("STD", 3), QVM_INT("ERR", 3), &nerr};
    fn(a);
  }
  void structure() {
    std::vector<double> none(1, 0.0);
    // The vector has one word only, so 'S' must not read state values. nz is known only after this
    // call, which is why j is sized below it.
    run('S', none);
    j.assign(static_cast<std::size_t>(nz > 0 ? nz : 1), -9.0);
  }
  std::vector<double> residuals(std::vector<double> v) {
    // With the count preset to -1, a block that does not set it yields an empty vector instead of
    // reusing an older count.
    nsg = -1;
    run('R', v);
    return std::vector<double>(r.begin(), r.begin() + (nsg > 0 ? nsg : 0));
  }
  std::vector<double> values(std::vector<double> v) {
    run('J', v);
    return std::vector<double>(j.begin(), j.begin() + nz);
  }
  // 'J' against central differences of 'R' at V (its NSF words).
  std::string check(const std::vector<double>& v, FdOptions o = {}) {
    const kinrx::fint rows = sz.sg;
    std::vector<kinrx::fint> rr(row.begin(), row.begin() + nz), cc(col.begin(), col.begin() + nz);
    const std::vector<double> jv = values(v);
    const FdResult f = check_jacobian(
        v, rr, cc, jv,
        [&](const std::vector<double>& x) {
          std::vector<double> res = residuals(x);
          // Padding to the full row count gives every difference the same length, even when the
          // block reports fewer rows.
          res.resize(static_cast<std::size_t>(rows), 0.0);
          return res;
        },
        o);
    return f.report;
  }
};

}  // namespace kinrx_test
