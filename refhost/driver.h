// The reference host's equation-oriented driver.
//
// Three layers, each usable on its own:
//
// 1. Newton's method on a square sparse system (newton_solve).  The system
//    is a pattern of (row, column) pairs, a residual function and a
//    Jacobian-value function that writes its values in the order of the
//    pattern (duplicate pairs add up), and a flag per variable that holds
//    it at its value.  The Jacobian's free columns go into one sparse LU
//    (Eigen's SparseLU): the pattern is analysed once and refactored at
//    every iteration.  A step is halved while its residuals are not finite
//    or do not decrease.  Convergence is measured by the scaled residual
//    norm: the largest |f_i| / s_i, where s_i is the larger of 1 and the
//    largest |J_ij x_j| of row i (the size of the row's largest term).
//
// 2. Fixed variables (complete_fixed).  A family names every variable's
//    role: free, fixed (a host specification), or optional (fixed unless an
//    equation pins it, such as an extended-reaction coefficient or a user
//    variable).  A maximum matching of the rows on the free and optional
//    columns decides which optional variables stay free, checks that the
//    fixed count equals variables minus equations, and when it does not
//    (or the equations are structurally singular) says in words which
//    blocks of the layout are off.
//
// 3. A reactor block run (BlockRun, ReactorFamily, solve_block): the host's
//    order of calls for one reactor block of a configuration that the
//    caller has read (KinCfgHost): request 1 of RXR_INTERFACE, the family's
//    layout export, its structure export (grown on the capacity codes), its
//    start sequence with the host's specifications, Newton's method on
//    requests 2 and 7, and request 5 for the report.  A family plugs in by
//    deriving from ReactorFamily; see that class.
//
// The variable listing (write_var_listing) writes one tab-separated line
// per variable: position, block, component or reaction, fixed or free,
// value (shortest round-trip decimal).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace refhost {

class KinCfgHost;

// ---- 1. Newton's method ---------------------------------------------------

struct NewtonSystem {
  std::int64_t nvar = 0;  // variables: columns 1..nvar
  std::int64_t neq = 0;   // equations: rows 1..neq
  // The Jacobian's pattern, 1-based, in the order of the values that
  // `jacobian` writes.  Pairs may repeat (their values add up).
  std::vector<std::int64_t> irow, jcol;
  // nvar flags: non-zero holds the variable at its value.
  std::vector<unsigned char> fixed;
  // f(1..neq) at x(1..nvar) into f[0..neq-1]; false when the evaluation
  // failed (a reason in why).
  std::function<bool(const double* x, double* f, std::string& why)> residuals;
  // The pattern's values at x into jac[0..nnz-1]; false on failure.
  std::function<bool(const double* x, double* jac, std::string& why)> jacobian;
  // Words for a row and a variable in messages ("row 7 (energy balance)").
  // Optional: plain numbers without them.
  std::function<std::string(std::int64_t row)> row_name;
  std::function<std::string(std::int64_t col)> var_name;
};

struct NewtonOptions {
  int max_iter = 50;      // Newton steps at most
  double tol = 1e-9;      // on the scaled residual norm
  int max_halvings = 30;  // step halvings per iteration
};

enum class NewtonStatus {
  Converged,
  Singular,        // the Jacobian is singular; `row` names a dependent row
  IterationLimit,  // no convergence within max_iter steps
  NonFinite,       // a residual is not finite; `row` names it
  EvalFailed,      // the residual or Jacobian function reported a failure
  BadSystem,       // pattern outside the system, or free columns != rows
};

struct NewtonResult {
  NewtonStatus status = NewtonStatus::BadSystem;
  int iterations = 0;   // Newton steps taken
  double norm = 0.0;    // scaled residual norm at the final x
  std::int64_t row = 0; // the row a failure names (0: none)
  std::string message;  // one sentence: what happened
};

// Solves the system from x (nvar values; fixed ones are never changed).
NewtonResult newton_solve(const NewtonSystem& s, std::vector<double>& x, const NewtonOptions& opt = {});

// The scaled residual norm of f at x with the Jacobian values jac
// (the measure newton_solve converges on).
double scaled_norm(const NewtonSystem& s, const std::vector<double>& x, const std::vector<double>& f,
                   const std::vector<double>& jac);

// ---- 2. Fixed variables ----------------------------------------------------

enum class VarRole : unsigned char { Free, Fixed, Optional };

// A block of the layout: `length` variables from position `first`, with a
// name and, per entry k = 1..length, the component or reaction it belongs
// to (empty when none).
struct VarBlock {
  std::string name;
  std::int64_t first = 1, length = 0;
  std::function<std::string(std::int64_t k)> entity;
};

// A run of consecutive rows from the same equations.
struct RowGroup {
  std::string name;
  std::int64_t first = 1, count = 0;
};

// Names of positions and rows through the blocks and row groups.
struct BlockNames {
  std::vector<VarBlock> blocks;
  std::vector<RowGroup> rows;
  const VarBlock* block_of(std::int64_t pos) const;
  std::string block_name(std::int64_t pos) const;  // "" outside every block
  std::string entity(std::int64_t pos) const;      // "" when none
  std::string var(std::int64_t pos) const;         // "variable 12 (feed mole fractions, H2O)"
  std::string row(std::int64_t r) const;           // "row 7 (energy balance)"
};

struct FixedResult {
  bool ok = false;
  std::vector<unsigned char> fixed;  // nvar flags (also when not ok)
  std::int64_t nfixed = 0;
  std::vector<std::string> message;  // when not ok: lines that say what is off
};

// Decides the fixed variables from the roles and the pattern (see the top).
FixedResult complete_fixed(std::int64_t nvar, std::int64_t neq, const std::vector<std::int64_t>& irow,
                           const std::vector<std::int64_t>& jcol, const std::vector<VarRole>& role,
                           const BlockNames& names);

// ---- the variable listing ---------------------------------------------------

// Writes path: a header line and one line per variable (position, block,
// entity, "fixed" or "free", value).  False when the file cannot be
// written.
bool write_var_listing(const std::string& path, const std::vector<double>& x, const std::vector<unsigned char>& fixed,
                       const BlockNames& names);

// The shortest decimal text that reads back as exactly v.
std::string shortest(double v);

// ---- 3. A reactor block run -------------------------------------------------

// Every array a reactor block's exports and RXR_INTERFACE take, owned by the
// host.  Families size and fill what they use; the rest stays empty and is
// passed as a zero word.
struct BlockRun {
  KinCfgHost* cfg = nullptr;
  std::int64_t lustd = 0, luerr = 0, lurpt = 0;
  // Counts.
  std::int64_t ncomp = 0, nrxn = 0, nrev = 0, next = 0, nextcf = 0, nexgrp = 0, ntexp = 0, nactcl = 0;
  std::int64_t nvar = 0, neq = 0, nnz = 0;  // variables, equations, pattern pairs
  std::int64_t nvpt = 0, nglb = 0, ngrp = 0;
  // Layout.
  std::vector<std::int64_t> vidxtab, gptr, gidx;
  // Pattern and side lists of the structure export.
  std::vector<std::int64_t> gnzptr, irow, jcol, sgrpw;
  std::vector<std::int64_t> saptr, saidx, sbidx, scptr, scidx, sdidx, septr, seidx, sfptr, sfidx, sgptr, sgidx;
  // Collocation tables (axial families).
  std::vector<std::int64_t> dutab;
  std::vector<double> duwrk;
  // Variables, residuals, Jacobian values and the host's workspaces.
  std::vector<double> x, f, jacv;
  std::vector<std::int64_t> iwork;
  std::vector<double> rwork;
  // Start-value arguments.
  std::vector<double> feed, spec;
  // The user-kinetics lists as PROCUSER completes them (user_lists): the
  // names of the discretized variables, the nondiscretized variables and
  // the equations (18 characters each), their counts, and the start values
  // of the two kinds of variables, each list in the order global, class,
  // reaction items.  Room for kinrx::MAX_USER_NAMES entries each.
  std::vector<char> usrnam2, usrnam3, usrnam4;
  std::int64_t nusr2 = 0, nusr3 = 0, nusr4 = 0;
  std::vector<double> usrval, usrval2;
  double eps = 1e-4;  // smoothing threshold handed to the start export and RXR_INTERFACE
  // The configuration's component table rearranged into 16 fields of
  // NCOMP words, and the mechanism identifier (16 characters).
  std::vector<std::int64_t> comptab;
  std::string mechid = std::string(16, ' ');
  // Text arguments of RXR_INTERFACE.
  std::string rpttxt = std::string(48, ' '), modttl = std::string(32, ' '), moddesc = std::string(80, ' ');
  // Where request 5 writes: the host's report unit is opened on this file
  // for the request (empty: the unit as it is).
  std::string report_path;
  // What the run decided.
  std::vector<VarRole> role;
  std::vector<unsigned char> fixed;
  BlockNames names;
  std::int64_t ireq_last = 0;  // IREQ as the last RXR_INTERFACE call left it
};

// Counts, component table, mechanism identifier and threshold of the
// configuration in run.cfg into the run.
void bind_config(BlockRun& run);

// The names and start values of the user variables: PROCUSER on copies of
// the configuration's user lists, in arrays of the length its complete
// lists need.  A configuration without user kinetics gets empty lists
// (start values 0).  False after PROCUSER's box when it refuses the lists.
bool user_lists(BlockRun& run);

// What every start export takes from the host beyond the configuration:
// the user start values of PROCUSER's complete lists (user_lists, once),
// FEED and SPEC copied from the configuration's feed and reactor
// specifications.  False when PROCUSER refuses the lists.
bool start_arrays(BlockRun& run);

// Name k (1-based) of a user list as user_lists left it, without trailing
// blanks ("" outside the list).
std::string user_name(const std::vector<char>& names, std::int64_t count, std::int64_t k);

// The arrays of a structure export call, every word set to fill: IROW,
// JCOL and the side lists of `lists` words, GNZPTR and the side lists'
// pointers of `ptrs` words, SGRPW of `sgrpw` words, IWORK of `liwk` words.
void structure_arrays(BlockRun& run, std::size_t lists, std::size_t ptrs, std::size_t sgrpw, std::size_t liwk,
                      std::int64_t fill);

// The names of the entries of one layout block of user variables, by the
// USRCLS word that sizes it: 2, 4, 3 the discretized variables of the
// global, class and reaction items, 5, 7, 6 the nondiscretized ones.
// PROCUSER's complete lists hold each kind's global, then class, then
// reaction items.
std::function<std::string(std::int64_t)> user_entity(const BlockRun& run, int word);

// RXR_INTERFACE with request ireq on the run's arrays and the variable
// vector x (run.x when null); returns IREQ as the call left it (-1: the
// block reported an error).
std::int64_t call_interface(BlockRun& run, std::int64_t ireq, const double* x = nullptr);

// One model family as the host drives it.  The driver calls, in order:
//   layout(run)              the layout export; sets nvar, vidxtab, ...
//   structure(run)           the structure export; sets neq, nnz, irow, jcol
//                            and the side lists, growing arrays as needed
//   start(run)               the start sequence (default: start_letter('B'),
//                            specify, start_letter('I'), specify)
//   roles(run)               the role of every variable into run.role
//   names(run)               the layout's blocks and row groups
// Each returns false after saying why (host messages) when the run cannot
// go on; the driver then stops with a configuration error.
class ReactorFamily {
 public:
  virtual ~ReactorFamily() = default;
  virtual const char* name() const = 0;
  virtual bool layout(BlockRun& run) = 0;
  virtual bool structure(BlockRun& run) = 0;
  virtual bool start_letter(BlockRun& run, char mode) = 0;
  // The host's specifications: the values of the fixed variables.
  virtual void specify(BlockRun& run) = 0;
  virtual bool start(BlockRun& run) {
    if (!start_letter(run, 'B')) return false;
    specify(run);
    if (!start_letter(run, 'I')) return false;
    specify(run);
    return true;
  }
  virtual void roles(BlockRun& run) = 0;
  virtual void names(BlockRun& run) = 0;
};

enum class SolveStatus { Converged, ConfigError, NoConvergence };

struct SolveOutcome {
  SolveStatus status = SolveStatus::ConfigError;
  NewtonResult newton;
};

// Runs one block of the configuration in cfg (read without errors) through
// the host's order of calls (user_lists, request 1, the family's exports,
// Newton's method, request 5); messages go to the run's units, the report
// of request 5 to run.lurpt.
SolveOutcome solve_block(BlockRun& run, ReactorFamily& family, const NewtonOptions& opt = {});

}  // namespace refhost
