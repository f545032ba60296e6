// Test support: a tubular block (or a block of another family on the
// tube's driver) of a configuration, prepared as the reference host
// prepares it (request 1, layout and collocation tables, structure export
// grown on its codes, start values 'B', specification, recompute,
// specification) and evaluated through RXR_INTERFACE; the Jacobian values
// of request 7 against central differences of request 2, every row scaled
// by its largest term.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "refhost/driver.h"
#include "refhost/driver_tube.h"
#include "refhost/kincfg_host.h"
#include "refhost/unittab.h"
#include "support/alloc_origin.h"
#include "support/cfgpass.h"
#include "support/fdcheck.h"

namespace kinrx_test {

// Central differences of f against the values jv placed through
// (rows, cols), each row scaled by the largest |J x| of its entries (rows
// of enthalpy flows reach 1e7; their differences carry round-off that a
// small coefficient must not be held to).
inline FdResult scaled_fd(const std::vector<double>& x, const std::vector<std::int64_t>& rows,
                          const std::vector<std::int64_t>& cols, const std::vector<double>& jv, std::int64_t neq,
                          const std::function<std::vector<double>(const std::vector<double>&)>& f) {
  std::vector<double> scale(static_cast<std::size_t>(neq), 1.0);
  for (std::size_t k = 0; k < jv.size(); ++k) {
    const std::size_t i = static_cast<std::size_t>(rows[k] - 1);
    const double xk = std::max(1.0, std::fabs(x[static_cast<std::size_t>(cols[k] - 1)]));
    scale[i] = std::max(scale[i], std::fabs(jv[k]) * xk);
  }
  std::vector<double> sj(jv.size());
  for (std::size_t k = 0; k < jv.size(); ++k) sj[k] = jv[k] / scale[static_cast<std::size_t>(rows[k] - 1)];
  FdOptions o;
  o.rel_step = 1e-6;
  o.rtol = 2e-4;  // parameters far below 1 take the unit step floor
  o.atol = 1e-7;
  return check_jacobian(x, rows, cols, sj, [&](const std::vector<double>& v) {
    std::vector<double> r = f(v);
    for (std::size_t i = 0; i < r.size(); ++i) r[i] /= scale[i];
    return r;
  }, o);
}

// What every family's driver helper holds and does: the run and the
// family (the tube's, or another family's on the same driver), the
// configuration bound into the run, the block prepared for evaluation,
// requests 2 and 7, the scaled derivative check and the words of the
// layout's entries.
template <class Family>
struct BlockHost {
  refhost::BlockRun run;
  Family fam;

  // The configuration of pass (edit applied when given) bound into the
  // run, the messages in the STD and ERR buffers; false with the reason.
  bool configure(CfgPass& pass, const std::function<void(kinrx::KinCfg&)>& edit, std::string& why) {
    if (pass.run() != 0) {
      why = "configuration: " + pass.out();
      return false;
    }
    if (edit) edit(pass.v());
    run.cfg = &pass.host();
    run.lustd = kStd;
    run.luerr = kErr;
    return true;
  }
  // Request 1 and the family's layout, structure and start sequence, the
  // residual and value arrays sized; false with the reason.
  bool prepare_block(std::string& why) {
    refhost::bind_config(run);
    refhost::call_interface(run, 1);
    if (!(fam.layout(run) && fam.structure(run) && fam.start(run))) {
      why = "block: " + refhost::unit_buffer(kStd);
      return false;
    }
    run.f.assign(static_cast<std::size_t>(run.neq), 0.0);
    run.jacv.assign(static_cast<std::size_t>(run.nnz), 0.0);
    return true;
  }
  std::vector<double> residuals(const std::vector<double>& x) {
    refhost::call_interface(run, 2, x.data());
    return run.f;
  }
  std::vector<double> jacobian(const std::vector<double>& x) {
    refhost::call_interface(run, 7, x.data());
    return run.jacv;
  }
  FdResult check(const std::vector<double>& x) {
    const std::vector<double> jv = jacobian(x);
    return scaled_fd(x, run.irow, run.jcol, jv, run.neq, [&](const std::vector<double>& v) { return residuals(v); });
  }
  // The check away from the start state: word i scaled by
  // 1 + 0.005 sin(0.41 i).
  FdResult check_perturbed() {
    std::vector<double> x = run.x;
    for (std::size_t i = 0; i < x.size(); ++i) x[i] *= 1.0 + 0.005 * std::sin(0.41 * static_cast<double>(i));
    return check(x);
  }
  // What the library allocates in requests 2 and 7 after a first call of
  // each (the host's services allocate as they like).
  std::int64_t request_allocations() {
    residuals(run.x);
    jacobian(run.x);
    LibraryAllocations lib;
    refhost::call_interface(run, 2);
    refhost::call_interface(run, 7);
    return lib.count();
  }
  // The number of variables the family's roles do not leave free.
  std::int64_t fixed_count() {
    fam.roles(run);
    std::int64_t nfix = 0;
    for (refhost::VarRole r : run.role) nfix += r != refhost::VarRole::Free ? 1 : 0;
    return nfix;
  }
  // Word w of layout entry k (at point p > 0 for a point entry).
  double& at(std::int64_t k, std::int64_t w = 1, std::int64_t p = 0) {
    return run.x[static_cast<std::size_t>(run.vidxtab[static_cast<std::size_t>(k - 1)] + w - 2 +
                                          (p > 0 ? (p - 1) * run.nvpt : 0))];
  }
  std::int64_t npts() const { return fam.ne * (fam.ncp + 1); }
};

// A block of a configuration prepared by the reference host and evaluated
// through RXR_INTERFACE.
template <class Family>
struct DriverBlock : BlockHost<Family> {
  CfgPass pass;
  // Hooks: after the configuration pass (arrays may be edited), after the
  // start values (the vector may be edited).
  std::function<void(kinrx::KinCfg&)> edit_config;
  std::function<void(DriverBlock&)> edit_start;

  explicit DriverBlock(const std::string& name) : pass(name) {}

  // Runs the configuration and prepares the block; false with the reason.
  bool prepare(std::string& why) {
    if (!this->configure(pass, edit_config, why) || !this->prepare_block(why)) return false;
    if (edit_start) edit_start(*this);
    return true;
  }
};
using DriverTube = DriverBlock<refhost::TubeFamily>;

// A block of a configuration solved by the reference host's driver
// (solve_block), in the host's units.
template <class Family>
struct SolvedBlock : BlockHost<Family> {
  CfgPass pass;
  refhost::SolveOutcome out;
  explicit SolvedBlock(const std::string& name) : pass(name) {}
  // Configuration pass and the driver's run; true when converged.
  bool solve(const std::string& cfg) {
    pass.host().keep_slots = true;  // as kinrx solve keeps the mechanism in its slot
    pass.cfg(cfg);
    std::string why;
    if (!this->configure(pass, nullptr, why)) {
      ADD_FAILURE() << pass.out();
      return false;
    }
    out = refhost::solve_block(this->run, this->fam);
    if (out.status != refhost::SolveStatus::Converged) ADD_FAILURE() << refhost::unit_buffer(kStd);
    return out.status == refhost::SolveStatus::Converged;
  }
};

}  // namespace kinrx_test
