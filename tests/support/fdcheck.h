// Test support: Jacobian values against central differences of residuals.
//
// An equation group (or a whole block) is described by its pattern, a list of
// (row, column) pairs numbered from 1, the Jacobian values it writes in the
// order of that pattern, and a residual function of the vector it works on.
// `check_jacobian` perturbs every column that occurs in the pattern (and, when
// asked, every other column as well) by a central difference and compares:
//   - every pattern value with the difference quotient of its row and column;
//   - every difference quotient that is not zero with a pattern entry, so a
//     dependency missing from the pattern is found;
//   - the pattern itself for duplicate pairs.
// Each mismatch names the row, the column and both values.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kinrx_test {

struct FdOptions {
  double rel_step = 1e-6;   // step = rel_step * max(|x|, step_floor)
  double step_floor = 1.0;
  double rtol = 1e-6;       // |J - fd| <= atol + rtol * max(|J|, |fd|)
  double atol = 1e-8;
  bool scan_all_columns = true;  // also difference columns absent from the pattern
  int max_report = 20;           // mismatches listed in the message
  std::vector<std::int64_t> skip_columns;  // columns not differenced (e.g. integer-like inputs)
  // Per-column floor of the step scale (column c at [c-1]) in place of
  // step_floor where it is positive: a column whose effect is divided by a
  // large factor (a coefficient of 1/T^3, say) needs a step of that size,
  // and one that spans many decades (an equilibrium constant) a step
  // relative to its own value.
  std::vector<double> column_scale;
  // Per-row magnitude of the terms a residual is the difference of (row r
  // at [r-1]): a difference quotient of such a row carries a rounding error
  // of about eps * scale / step, which `noise` times that is allowed on top
  // of the tolerance (0: none).
  std::vector<double> row_scale;
  double noise = 0.0;
};

struct FdResult {
  bool ok = true;
  int mismatches = 0;
  std::string report;  // empty when ok
};

using ResidualFn = std::function<std::vector<double>(const std::vector<double>&)>;

// x: the vector at which the Jacobian values were taken (1-based positions map
// to x[pos-1]). rows/cols/jac: the pattern and its values, equal lengths.
inline FdResult check_jacobian(const std::vector<double>& x, const std::vector<std::int64_t>& rows,
                               const std::vector<std::int64_t>& cols, const std::vector<double>& jac,
                               const ResidualFn& res, const FdOptions& opt = {}) {
  FdResult out;
  std::ostringstream msg;
  msg.precision(12);
  auto fail = [&](const std::string& line) {
    out.ok = false;
    if (out.mismatches++ < opt.max_report) msg << line << "\n";
  };
  if (rows.size() != cols.size() || rows.size() != jac.size()) {
    std::ostringstream m;
    m << "pattern has " << rows.size() << " rows, " << cols.size() << " columns and " << jac.size()
      << " values";
    fail(m.str());
    out.report = msg.str();
    return out;
  }
  const std::vector<double> r0 = res(x);
  const std::int64_t nrow = static_cast<std::int64_t>(r0.size());
  // Merge the pattern: (row, col) -> value; duplicates are an error of their own.
  std::map<std::pair<std::int64_t, std::int64_t>, double> pat;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const auto key = std::make_pair(rows[k], cols[k]);
    if (rows[k] < 1 || rows[k] > nrow || cols[k] < 1 || cols[k] > static_cast<std::int64_t>(x.size())) {
      std::ostringstream m;
      m << "entry " << k + 1 << " (row " << rows[k] << ", column " << cols[k]
        << ") outside " << nrow << " rows and " << x.size() << " columns";
      fail(m.str());
      continue;
    }
    if (pat.count(key)) {
      std::ostringstream m;
      m << "duplicate pattern entry (row " << rows[k] << ", column " << cols[k] << ")";
      fail(m.str());
    }
    pat[key] += jac[k];
  }
  std::vector<bool> in_pattern(x.size() + 1, false);
  for (const auto& [key, v] : pat) in_pattern[static_cast<std::size_t>(key.second)] = true;
  for (std::size_t c = 1; c <= x.size(); ++c) {
    if (!in_pattern[c] && !opt.scan_all_columns) continue;
    if (std::find(opt.skip_columns.begin(), opt.skip_columns.end(), static_cast<std::int64_t>(c)) !=
        opt.skip_columns.end())
      continue;
    const double floor_c = c <= opt.column_scale.size() && opt.column_scale[c - 1] > 0 ? opt.column_scale[c - 1] : opt.step_floor;
    const double h = opt.rel_step * std::max(std::fabs(x[c - 1]), floor_c);
    std::vector<double> xp = x, xm = x;
    xp[c - 1] += h;
    xm[c - 1] -= h;
    const std::vector<double> rp = res(xp), rm = res(xm);
    for (std::int64_t r = 1; r <= nrow; ++r) {
      const double fd = (rp[static_cast<std::size_t>(r - 1)] - rm[static_cast<std::size_t>(r - 1)]) / (2 * h);
      const auto it = pat.find({r, static_cast<std::int64_t>(c)});
      const double jv = it == pat.end() ? 0.0 : it->second;
      const double rs = static_cast<std::size_t>(r) <= opt.row_scale.size() ? opt.row_scale[static_cast<std::size_t>(r - 1)] : 0.0;
      const double tol = opt.atol + opt.rtol * std::max(std::fabs(jv), std::fabs(fd)) + opt.noise * 2.220446049250313e-16 * rs / h;
      if (!(std::fabs(jv - fd) <= tol)) {
        std::ostringstream m;
        m.precision(12);
        m << (it == pat.end() ? "missing pattern entry" : "mismatch") << " at row " << r << ", column " << c
          << ": jacobian " << jv << ", central difference " << fd;
        fail(m.str());
      }
    }
  }
  if (!out.ok) {
    if (out.mismatches > opt.max_report) msg << "... " << out.mismatches - opt.max_report << " more\n";
    out.report = msg.str();
  }
  return out;
}

}  // namespace kinrx_test
