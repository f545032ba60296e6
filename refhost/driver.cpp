// Newton's method, the fixed-variable decision and the variable listing of
// the reference host's driver (see driver.h).
#include "refhost/driver.h"

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace refhost {

namespace {

using SpMat = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

std::string num(std::int64_t v) { return std::to_string(v); }

// Rows are numbered from 1 here, as in the pattern. A system that supplies no row_name function
// gets the plain "row 7" form.
std::string row_words(const NewtonSystem& s, std::int64_t r) {
  return s.row_name ? s.row_name(r) : "row " + num(r);
}

// The row scales s_i = max(1, max_j |J_ij x_j|) over the whole pattern.
void row_scales(const NewtonSystem& s, const std::vector<double>& x, const std::vector<double>& jac,
                std::vector<double>& scale) {
  // Starting from 1 keeps the division in max_scaled and sum_sq_scaled defined and measures rows
  // with small terms absolutely. A row with J x terms of 600 and -500 gets the scale 600, so a
  // residual of 0.6 counts as 0.001.
  scale.assign(static_cast<std::size_t>(s.neq), 1.0);
  for (std::size_t k = 0; k < s.irow.size(); ++k) {
    // The pattern's indices count from 1 and the vectors from 0. Fixed variables take part too,
    // since their terms also set the size of the row's balance.
    const double t = std::fabs(jac[k] * x[static_cast<std::size_t>(s.jcol[k] - 1)]);
    double& sc = scale[static_cast<std::size_t>(s.irow[k] - 1)];
    if (t > sc) sc = t;
  }
}

// The first row whose residual is not finite, 0 when all are.
std::int64_t nonfinite_row(const std::vector<double>& f) {
  // The result counts from 1, which leaves 0 free to mean that no row is affected.
  for (std::size_t i = 0; i < f.size(); ++i)
    if (!std::isfinite(f[i])) return static_cast<std::int64_t>(i + 1);
  return 0;
}

// The largest scaled residual, 0 for an empty system. std::max(m, NaN) keeps m, so a NaN residual
// would not show in the result; newton_solve therefore runs nonfinite_row on a residual vector
// before it gets here.
double max_scaled(const std::vector<double>& f, const std::vector<double>& scale) {
  double m = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) m = std::max(m, std::fabs(f[i]) / scale[i]);
  return m;
}

// The measure that the step halving compares. It sums over the rows, so progress in several rows
// counts even when the largest residual hardly moves.
double sum_sq_scaled(const std::vector<double>& f, const std::vector<double>& scale) {
  double m = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const double v = f[i] / scale[i];
    m += v * v;
  }
  return m;
}

// The column index in "... ZERO COLUMN AT <n>" of the factorization's
// message (1-based), 0 when the message holds none.
std::int64_t zero_column(const std::string& msg) {
  // The last "AT " is taken, and the number must follow it directly because from_chars skips no
  // blanks. "ZERO COLUMN AT 7" gives 7.
  const std::size_t at = msg.rfind("AT ");
  if (at == std::string::npos) return 0;
  std::int64_t v = 0;
  const char* b = msg.data() + at + 3;
  const char* e = msg.data() + msg.size();
  if (std::from_chars(b, e, v).ec != std::errc()) return 0;
  return v;
}

}  // namespace

// The same measure that newton_solve tests against its tolerance. Both f and jac must belong to
// the given x, and f must be finite.
double scaled_norm(const NewtonSystem& s, const std::vector<double>& x, const std::vector<double>& f,
                   const std::vector<double>& jac) {
  std::vector<double> scale;
  row_scales(s, x, jac, scale);
  return max_scaled(f, scale);
}

// Solves for the free variables and leaves the fixed ones at their values in x. Each completed
// step overwrites x, so after a failure it holds the last point reached, or the start values when
// no step was completed. Size and pattern errors return before a callback runs.
NewtonResult newton_solve(const NewtonSystem& s, std::vector<double>& x, const NewtonOptions& opt) {
  NewtonResult res;
  const std::int64_t n = s.nvar, m = s.neq;
  const std::size_t nnz = s.irow.size();
  auto bad = [&](const std::string& why) {
    res.status = NewtonStatus::BadSystem;
    res.message = why;
    return res;
  };
  // These tests come first because the code below indexes x, the flags and the pattern without
  // further bounds checks.
  if (static_cast<std::int64_t>(x.size()) != n || static_cast<std::int64_t>(s.fixed.size()) != n)
    return bad("the vector or the fixed flags do not have " + num(n) + " entries");
  if (s.jcol.size() != nnz) return bad("the pattern's row and column lists differ in length");
  // Free columns numbered 0..nfree-1.
  std::vector<int> colmap(static_cast<std::size_t>(n), -1);
  // Flags {0, 1, 0} give colmap {0, -1, 1}: variables 1 and 3 become unknowns 0 and 1, and -1
  // marks the fixed one.
  int nfree = 0;
  for (std::int64_t j = 0; j < n; ++j)
    if (s.fixed[static_cast<std::size_t>(j)] == 0) colmap[static_cast<std::size_t>(j)] = nfree++;
  // The factorization needs a square matrix, so the free variables must be exactly as many as the
  // equations.
  if (nfree != m)
    return bad(num(nfree) + " free variables for " + num(m) + " equations");
  // row_scales, colmap and the slot table all subtract 1 from these indices and use them directly,
  // so an entry outside 1..m or 1..n has to stop here.
  for (std::size_t k = 0; k < nnz; ++k)
    if (s.irow[k] < 1 || s.irow[k] > m || s.jcol[k] < 1 || s.jcol[k] > n)
      return bad("pattern entry " + num(static_cast<std::int64_t>(k + 1)) + " (row " + num(s.irow[k]) +
                 ", column " + num(s.jcol[k]) + ") lies outside the system");

  // The factored matrix is A = (D J)^T over the free columns: its columns
  // are the rows of J, so a zero pivot names a dependent row.  slot[k] is
  // the position of pattern entry k among A's stored values (-1: fixed
  // column).
  SpMat a(nfree, static_cast<int>(m));
  {
    // The value 1.0 is only a placeholder to create the pattern; the real values are written in
    // each iteration. Repeated pattern entries merge into one stored position.
    std::vector<Eigen::Triplet<double, int>> t;
    t.reserve(nnz);
    for (std::size_t k = 0; k < nnz; ++k) {
      const int c = colmap[static_cast<std::size_t>(s.jcol[k] - 1)];
      if (c >= 0) t.emplace_back(c, static_cast<int>(s.irow[k] - 1), 1.0);
    }
    a.setFromTriplets(t.begin(), t.end());
    a.makeCompressed();
  }
  std::vector<std::int64_t> slot(nnz, -1);
  for (std::size_t k = 0; k < nnz; ++k) {
    const int c = colmap[static_cast<std::size_t>(s.jcol[k] - 1)];
    if (c < 0) continue;
    const int col = static_cast<int>(s.irow[k] - 1);
    const int* inner = a.innerIndexPtr();
    const int b = a.outerIndexPtr()[col], e = a.outerIndexPtr()[col + 1];
    // The row indices inside a compressed column are sorted, and c was inserted from this same
    // entry, so the search lands exactly on it. If positions 3 to 5 hold rows 0, 4 and 7, then c =
    // 4 gives slot 4. Repeated entries get the same slot.
    const int* p = std::lower_bound(inner + b, inner + e, c);
    slot[k] = p - inner;
  }
  Eigen::SparseLU<SpMat, Eigen::COLAMDOrdering<int>> lu;
  // The pattern does not change during the solve, so the ordering is worked out once and only
  // factorize is repeated. A change to the stored pattern after this point would need a new
  // analysis.
  lu.analyzePattern(a);

  std::vector<double> f(static_cast<std::size_t>(m)), ft(static_cast<std::size_t>(m)), jac(nnz);
  std::vector<double> scale, rowmax(static_cast<std::size_t>(m));
  std::vector<double> xt(x.size());
  Eigen::VectorXd rhs(m), dx(m);
  std::string why;

  // This is the only residual evaluation at the start point. Later iterations reuse the residuals
  // of the trial that was taken.
  if (!s.residuals(x.data(), f.data(), why)) {
    res.status = NewtonStatus::EvalFailed;
    res.message = "the residuals could not be evaluated at the start values" + (why.empty() ? "" : ": " + why);
    return res;
  }
  if (const std::int64_t r = nonfinite_row(f); r != 0) {
    res.status = NewtonStatus::NonFinite;
    res.row = r;
    res.message = "the residual of " + row_words(s, r) + " is not finite at the start values";
    return res;
  }
  // The loop ends only through its return statements. At the top of each pass f holds the
  // residuals at the current x.
  for (int it = 0;; ++it) {
    res.iterations = it;
    if (!s.jacobian(x.data(), jac.data(), why)) {
      res.status = NewtonStatus::EvalFailed;
      res.message = "the Jacobian could not be evaluated" + (why.empty() ? "" : ": " + why);
      return res;
    }
    // The scales are renewed with each Jacobian and then held through the halving below, so that
    // the trials and phi0 are measured alike.
    row_scales(s, x, jac, scale);
    res.norm = max_scaled(f, scale);
    // Convergence is tested before the iteration limit, so a solution reached by the last
    // permitted step still counts. With max_iter = 0 the start values are tested and no step is
    // made.
    if (res.norm <= opt.tol) {
      res.status = NewtonStatus::Converged;
      res.message = "converged in " + num(it) + " iteration" + (it == 1 ? "" : "s");
      return res;
    }
    if (it >= opt.max_iter) {
      res.status = NewtonStatus::IterationLimit;
      res.message = "no convergence within " + num(opt.max_iter) + " iterations";
      return res;
    }
    // Values in fixed columns are checked as well, although they do not enter the factored matrix.
    for (std::size_t k = 0; k < nnz; ++k)
      if (!std::isfinite(jac[k])) {
        res.status = NewtonStatus::NonFinite;
        res.row = s.irow[k];
        res.message = "a Jacobian value of " + row_words(s, s.irow[k]) + " is not finite";
        return res;
      }
    // Rows equilibrated by their largest free entry: A = (D J)^T.
    std::fill(rowmax.begin(), rowmax.end(), 0.0);
    // Fixed columns are left out: a large entry there would shrink the row's free entries and hide
    // how well they determine the step.
    for (std::size_t k = 0; k < nnz; ++k)
      if (slot[k] >= 0) {
        double& r = rowmax[static_cast<std::size_t>(s.irow[k] - 1)];
        r = std::max(r, std::fabs(jac[k]));
      }
    // The values must be cleared first because repeated pattern entries are added up in their
    // common slot.
    std::fill(a.valuePtr(), a.valuePtr() + a.nonZeros(), 0.0);
    for (std::size_t k = 0; k < nnz; ++k)
      if (slot[k] >= 0) a.valuePtr()[slot[k]] += jac[k];
    for (std::int64_t i = 0; i < m; ++i) {
      const double r = rowmax[static_cast<std::size_t>(i)];
      // Such a row would lead to a division by zero below, and catching it here lets the message
      // name the row directly.
      if (r == 0.0) {
        res.status = NewtonStatus::Singular;
        res.row = i + 1;
        res.message = "the Jacobian is singular: " + row_words(s, i + 1) + " has no non-zero free entry";
        return res;
      }
      // Matrix row and right-hand side are divided by the same r, so the solution is unchanged.
      // Entries 2e5 and 5e4 with a residual of 1e3 become 1 and 0.25 with the right-hand side
      // -0.005.
      for (int p = a.outerIndexPtr()[i]; p < a.outerIndexPtr()[i + 1]; ++p) a.valuePtr()[p] /= r;
      rhs(i) = -f[static_cast<std::size_t>(i)] / r;
    }
    lu.factorize(a);
    if (lu.info() != Eigen::Success) {
      res.status = NewtonStatus::Singular;
      const std::int64_t zc = zero_column(lu.lastErrorMessage());
      if (zc >= 1 && zc <= m) {
        // Column zc of the permuted matrix is column i of A, that is row i+1
        // of J.
        const auto& perm = lu.colsPermutation().indices();
        // perm(i) is the 0-based position that column i of A moved to, while zc counts from 1.
        // With zc = 3 and perm(5) = 2, the reported row is 6.
        for (std::int64_t i = 0; i < m; ++i)
          if (perm(i) == zc - 1) res.row = i + 1;
      }
      res.message = res.row != 0 ? "the Jacobian is singular: " + row_words(s, res.row) +
                                       " depends on the rows before it"
                                 : "the Jacobian is singular";
      return res;
    }
    // A is the transpose of the scaled Jacobian, so the transposed solve gives D J dx = -D f. The
    // entries of dx follow the numbering in colmap.
    dx = lu.transpose().solve(rhs);
    bool finite = true;
    // A factorization can report success with tiny pivots and still overflow in the solve, so the
    // step itself is checked too.
    for (std::int64_t i = 0; i < m; ++i) finite = finite && std::isfinite(dx(i));
    if (!finite) {
      res.status = NewtonStatus::Singular;
      res.message = "the Jacobian is numerically singular (the Newton step is not finite)";
      return res;
    }
    // Step with halving: accept the first step length whose residuals are
    // finite and decrease; after the last halving take the shortest finite
    // trial (the iteration limit ends a run that stalls).
    const double phi0 = sum_sq_scaled(f, scale);
    // max_halvings = 3 allows four trials, with lambda 1, 0.5, 0.25 and 0.125. The halving sits in
    // the loop header, so a trial left by continue also shortens the next one.
    double lambda = 1.0;
    bool taken = false, any_finite = false;
    std::int64_t bad_row = 0;
    std::vector<double> best;
    std::vector<double> fbest;
    for (int h = 0; h <= opt.max_halvings; ++h, lambda *= 0.5) {
      // Each trial starts again from x, so step lengths do not add up and the fixed variables keep
      // their values.
      xt = x;
      for (std::int64_t j = 0; j < n; ++j) {
        const int c = colmap[static_cast<std::size_t>(j)];
        if (c >= 0) xt[static_cast<std::size_t>(j)] += lambda * dx(c);
      }
      // A failed evaluation is treated like a step that is too long: the next, shorter trial may
      // lie where the residuals can be computed.
      if (!s.residuals(xt.data(), ft.data(), why)) continue;
      if (const std::int64_t r = nonfinite_row(ft); r != 0) {
        // The first such row is kept, the one from the longest step, for the message in case no
        // trial is finite.
        if (bad_row == 0) bad_row = r;
        continue;
      }
      any_finite = true;
      // Each finite trial replaces the one before. When the loop runs out, this is therefore the
      // shortest finite step; when it breaks, it is the accepted one.
      best = xt;
      fbest = ft;
      // The decrease asked for shrinks with the step: a full step must reach 0.9999 phi0, a half
      // step 0.99995 phi0. This turns away steps whose gain is negligible.
      if (sum_sq_scaled(ft, scale) <= (1.0 - 1e-4 * lambda) * phi0) {
        taken = true;
        break;
      }
    }
    // Without a finite trial there is no point to move to, so x stays as it was. A non-finite row
    // is reported in preference to a failed evaluation because it can be named.
    if (!taken && !any_finite) {
      if (bad_row != 0) {
        res.status = NewtonStatus::NonFinite;
        res.row = bad_row;
        res.message = "the residual of " + row_words(s, bad_row) + " is not finite along the Newton step";
      } else {
        res.status = NewtonStatus::EvalFailed;
        res.message = "the residuals could not be evaluated along the Newton step" + (why.empty() ? "" : ": " + why);
      }
      // The attempted step is counted, although it was not carried out.
      res.iterations = it + 1;
      return res;
    }
    // Both must change together, or the next Jacobian and right-hand side would belong to
    // different points.
    x = best;
    f = fbest;
  }
}

// ---- fixed variables --------------------------------------------------------

const VarBlock* BlockNames::block_of(std::int64_t pos) const {
  // Positions count from 1 and a block covers first up to first + length - 1: first 11 with length
  // 3 holds 11, 12 and 13. The first block that fits wins. The pointer refers into blocks and
  // lasts only as long as that list is unchanged.
  for (const VarBlock& b : blocks)
    if (b.length > 0 && pos >= b.first && pos < b.first + b.length) return &b;
  return nullptr;
}

std::string BlockNames::block_name(std::int64_t pos) const {
  const VarBlock* b = block_of(pos);
  return b ? b->name : "";
}

std::string BlockNames::entity(std::int64_t pos) const {
  const VarBlock* b = block_of(pos);
  if (b == nullptr || !b->entity) return "";
  // The entity function receives the position inside the block, counted from 1: position 12 in a
  // block that starts at 11 is passed as 2.
  return b->entity(pos - b->first + 1);
}

// Builds, for example, "variable 12 (block, entity)". The entity is dropped when there is none,
// and the whole bracket when no block holds the position.
std::string BlockNames::var(std::int64_t pos) const {
  std::string s = "variable " + num(pos);
  const VarBlock* b = block_of(pos);
  if (b == nullptr) return s;
  s += " (" + b->name;
  const std::string e = entity(pos);
  if (!e.empty()) s += ", " + e;
  return s + ")";
}

std::string BlockNames::row(std::int64_t r) const {
  std::string s = "row " + num(r);
  for (const RowGroup& g : rows)
    if (r >= g.first && r < g.first + g.count) return s + " (" + g.name + ")";
  return s;
}

namespace {

// Maximum matching of rows to columns (augmenting paths, iterative).  adj
// lists each row's columns in the order they are tried.
struct Matching {
  // The two lists mirror each other: row_of[c] == r exactly when col_of[r] == c. Indices count
  // from 0 here, unlike in the pattern, so every change has to set both.
  std::vector<std::int64_t> row_of;  // per column: its row, -1 none
  std::vector<std::int64_t> col_of;  // per row: its column, -1 none
};

// Augments the matching mt along paths through the columns of adj.
// Columns once matched stay matched.
void match(std::int64_t nrow, std::int64_t ncol, const std::vector<std::vector<std::int64_t>>& adj, Matching& mt) {
  // Holds the last start row whose search visited the column. Stamping with r0 saves clearing the
  // list for each search, and -1 equals no row.
  std::vector<std::int64_t> seen(static_cast<std::size_t>(ncol), -1);
  // Cheap first pass: every row takes its first unmatched column.
  for (std::int64_t r = 0; r < nrow; ++r) {
    // Rows matched by an earlier call are skipped, which is what lets complete_fixed call this
    // twice on the same matching.
    if (mt.col_of[static_cast<std::size_t>(r)] >= 0) continue;
    for (std::int64_t c : adj[static_cast<std::size_t>(r)])
      if (mt.row_of[static_cast<std::size_t>(c)] < 0) {
        mt.row_of[static_cast<std::size_t>(c)] = r;
        mt.col_of[static_cast<std::size_t>(r)] = c;
        break;
      }
  }
  // One level of the depth-first search: a row and the next of its columns to try. An explicit
  // stack keeps long paths from using up the call stack.
  struct Frame {
    std::int64_t row;
    std::size_t next;
  };
  std::vector<Frame> stack;
  std::vector<std::int64_t> via;  // column taken at each level
  for (std::int64_t r0 = 0; r0 < nrow; ++r0) {
    if (mt.col_of[static_cast<std::size_t>(r0)] >= 0) continue;
    // During the search via is one shorter than stack: via[k] is the column that leads from
    // stack[k].row to stack[k + 1].row. Finding an unmatched column makes the two equally long.
    stack.assign(1, Frame{r0, 0});
    via.clear();
    bool found = false;
    while (!stack.empty() && !found) {
      Frame& fr = stack.back();
      const auto& cols = adj[static_cast<std::size_t>(fr.row)];
      // The row has no column left to try, so the search steps back and also drops the column that
      // led to it. The start row has no such column.
      if (fr.next >= cols.size()) {
        stack.pop_back();
        if (!via.empty()) via.pop_back();
        continue;
      }
      const std::int64_t c = cols[fr.next++];
      // A column already visited in this search is either on the current path or has proved a dead
      // end. Skipping it also keeps the search from going in circles.
      if (seen[static_cast<std::size_t>(c)] == r0) continue;
      seen[static_cast<std::size_t>(c)] = r0;
      const std::int64_t owner = mt.row_of[static_cast<std::size_t>(c)];
      via.push_back(c);
      if (owner < 0) {
        found = true;
      } else {
        // The column is taken, so its owner must find another one before it can give this one up.
        // The reference fr may be invalid after this push and must not be used again in this pass.
        stack.push_back(Frame{owner, 0});
      }
    }
    if (!found) continue;
    // Flip the path: stack[k].row takes via[k].
    for (std::size_t k = 0; k < via.size(); ++k) {
      // If row 0 holds column 0 and could use column 1, while row 1 can use only column 0, the
      // search from row 1 gives via {0, 1}. Row 1 then takes column 0 and row 0 moves to column 1.
      const std::int64_t r = stack[k].row, c = via[k];
      mt.row_of[static_cast<std::size_t>(c)] = r;
      mt.col_of[static_cast<std::size_t>(r)] = c;
    }
  }
}

// "block (3), other block (1)": the distinct blocks of the positions, with
// how many of the positions each holds, in the order met.
std::string blocks_of(const BlockNames& names, const std::vector<std::int64_t>& pos, std::size_t shown = 8) {
  std::vector<std::pair<std::string, std::int64_t>> seen;
  for (std::int64_t p : pos) {
    std::string b = names.block_name(p);
    // A position outside the blocks is listed under its own number instead of being lost from the
    // count.
    if (b.empty()) b = "variable " + num(p);
    auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == b; });
    if (it == seen.end())
      seen.emplace_back(b, 1);
    else
      ++it->second;
  }
  std::string s;
  for (std::size_t k = 0; k < seen.size() && k < shown; ++k) {
    if (!s.empty()) s += ", ";
    s += "\"" + seen[k].first + "\" (" + num(seen[k].second) + ")";
  }
  if (seen.size() > shown) s += ", ...";
  return s;
}

}  // namespace

// Settles which optional variables are fixed by matching each equation to a variable it can
// determine. Success means that exactly nvar - neq variables are fixed and each row has its own
// variable, which gives the square system that newton_solve asks for.
FixedResult complete_fixed(std::int64_t nvar, std::int64_t neq, const std::vector<std::int64_t>& irow,
                           const std::vector<std::int64_t>& jcol, const std::vector<VarRole>& role,
                           const BlockNames& names) {
  FixedResult out;
  out.fixed.assign(static_cast<std::size_t>(nvar), 0);
  if (static_cast<std::int64_t>(role.size()) != nvar || irow.size() != jcol.size()) {
    out.message.push_back(" The host's variable roles do not cover the " + num(nvar) + " variables.");
    return out;
  }
  // Each row's columns: free ones first, then optional ones, each once.
  std::vector<std::vector<std::int64_t>> adj(static_cast<std::size_t>(neq));
  // Unlike adj, this keeps the fixed columns too. The diagnosis further down needs them to tell
  // which fixed variables stand in the way.
  std::vector<std::vector<std::int64_t>> all(static_cast<std::size_t>(neq));
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t k = 0; k < irow.size(); ++k) {
      const std::int64_t r = irow[k] - 1, c = jcol[k] - 1;
      if (r < 0 || r >= neq || c < 0 || c >= nvar) continue;
      const VarRole ro = role[static_cast<std::size_t>(c)];
      if (pass == 0) all[static_cast<std::size_t>(r)].push_back(c);
      if ((pass == 0 && ro == VarRole::Free) || (pass == 1 && ro == VarRole::Optional)) {
        auto& v = adj[static_cast<std::size_t>(r)];
        if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
      }
    }
  // Free columns first on their own, so that an optional variable is taken
  // only by a row that no free variable can serve.
  Matching mt;
  mt.row_of.assign(static_cast<std::size_t>(nvar), -1);
  mt.col_of.assign(static_cast<std::size_t>(neq), -1);
  std::vector<std::vector<std::int64_t>> adj_free(static_cast<std::size_t>(neq));
  for (std::int64_t r = 0; r < neq; ++r)
    for (std::int64_t c : adj[static_cast<std::size_t>(r)])
      if (role[static_cast<std::size_t>(c)] == VarRole::Free) adj_free[static_cast<std::size_t>(r)].push_back(c);
  // The order of the two calls matters, since matched columns stay matched. Say free A occurs in
  // rows 1 and 2 and optional B only in row 1. The first call gives A to row 1; the second moves
  // row 1 to B and gives A to row 2, so B is solved for.
  match(neq, nvar, adj_free, mt);
  match(neq, nvar, adj, mt);
  std::vector<std::int64_t> free_unmatched, rows_unmatched;
  for (std::int64_t c = 0; c < nvar; ++c) {
    const VarRole ro = role[static_cast<std::size_t>(c)];
    const bool matched = mt.row_of[static_cast<std::size_t>(c)] >= 0;
    // Fixed variables are not in adj and so are never matched. An optional one that no row took
    // becomes fixed, while an unmatched free one stays free and is reported.
    if (ro == VarRole::Fixed || (ro == VarRole::Optional && !matched)) out.fixed[static_cast<std::size_t>(c)] = 1;
    if (ro == VarRole::Free && !matched) free_unmatched.push_back(c + 1);
  }
  for (std::int64_t r = 0; r < neq; ++r)
    if (mt.col_of[static_cast<std::size_t>(r)] < 0) rows_unmatched.push_back(r + 1);
  for (unsigned char f : out.fixed) out.nfixed += f;
  const std::int64_t want = nvar - neq;
  // Both tests are needed. The surplus of fixed variables equals the unmatched rows minus the
  // unmatched free variables, so one of each gives the right count for a system that still cannot
  // be solved.
  if (out.nfixed == want && rows_unmatched.empty()) {
    out.ok = true;
    return out;
  }
  out.message.push_back(" The host fixes " + num(out.nfixed) + " of the " + num(nvar) + " variables; " +
                        num(neq) + " equations leave " + num(want) + " to fix.");
  if (!rows_unmatched.empty()) {
    // The fixed variables that an unmatched row reaches through alternating
    // paths: freeing one of them would give the row a variable.
    std::vector<std::int64_t> cand;
    std::vector<char> rseen(static_cast<std::size_t>(neq), 0), cseen(static_cast<std::size_t>(nvar), 0);
    std::vector<std::int64_t> queue(rows_unmatched.begin(), rows_unmatched.end());
    // The reported rows count from 1 and the search from 0.
    for (std::int64_t& q : queue) --q;
    for (std::int64_t q : queue) rseen[static_cast<std::size_t>(q)] = 1;
    // The loop goes by index because the queue grows while it is read.
    for (std::size_t h = 0; h < queue.size(); ++h) {
      for (std::int64_t c : all[static_cast<std::size_t>(queue[h])]) {
        if (cseen[static_cast<std::size_t>(c)]) continue;
        cseen[static_cast<std::size_t>(c)] = 1;
        if (out.fixed[static_cast<std::size_t>(c)]) {
          // A fixed variable ends the path here: freeing it would let the rows along the path
          // shift and leave a variable for the unmatched one.
          cand.push_back(c + 1);
          continue;
        }
        const std::int64_t owner = mt.row_of[static_cast<std::size_t>(c)];
        // The search goes on through the row that holds this column, since that row could give it
        // up if it got another.
        if (owner >= 0 && !rseen[static_cast<std::size_t>(owner)]) {
          rseen[static_cast<std::size_t>(owner)] = 1;
          queue.push_back(owner);
        }
      }
    }
    std::string rl;
    for (std::size_t k = 0; k < rows_unmatched.size() && k < 4; ++k)
      rl += (k ? ", " : "") + names.row(rows_unmatched[k]);
    if (rows_unmatched.size() > 4) rl += ", ...";
    out.message.push_back(" " + num(static_cast<std::int64_t>(rows_unmatched.size())) +
                          " equation(s) find no free variable: " + rl + ".");
    if (!cand.empty())
      out.message.push_back(" Too many fixed in: " + blocks_of(names, cand) + ".");
  }
  // This can appear together with the message on unmatched rows, when one part of the system has
  // too many fixed variables and another too few.
  if (!free_unmatched.empty())
    out.message.push_back(" No equation determines the free variables of: " + blocks_of(names, free_unmatched) +
                          "; too few fixed there.");
  return out;
}

// ---- the variable listing -----------------------------------------------------

std::string shortest(double v) {
  // Without a format argument, to_chars writes the shortest text that reads back as the same
  // double, independent of the locale: 0.1 gives "0.1". 64 characters are ample for that.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool write_var_listing(const std::string& path, const std::vector<double>& x, const std::vector<unsigned char>& fixed,
                       const BlockNames& names) {
  std::FILE* f = std::fopen(path.c_str(), "wb");  // binary: LF line ends on every platform, like the run's other files
  if (f == nullptr) return false;
  bool ok = std::fputs("position\tblock\tentity\tstatus\tvalue\n", f) >= 0;
  for (std::size_t i = 0; i < x.size() && ok; ++i) {
    const std::int64_t pos = static_cast<std::int64_t>(i + 1);
    // Entries of x beyond the end of fixed are listed as free.
    const std::string line = num(pos) + "\t" + names.block_name(pos) + "\t" + names.entity(pos) + "\t" +
                             (i < fixed.size() && fixed[i] ? "fixed" : "free") + "\t" + shortest(x[i]) + "\n";
    ok = std::fputs(line.c_str(), f) >= 0;
  }
  // fclose stands first so that the file is closed even after a failed write. Its result counts
  // because buffered text may reach the disk only now.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace refhost
