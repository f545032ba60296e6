// Test support: a stirred tank read from configuration text and driven by
// the reference host's driver with the library's own blocks (extended
// reactions, phase closure, kinetic rate block).
//
//   kinrx_test::TankCfg c;  c.heat = "ADIABATIC";     // the configuration
//   kinrx_test::TankRun t(c.text());
//   ASSERT_TRUE(t.prepare()) << t.messages();         // up to the start values
//   t.solve();                                        // or the whole run
//   t.X(kinrx::CB_PRODX, 1);                          // block 7, entry 1
//
// The configuration is read in SI units into mechanism slot 1 kept as a
// host keeps it; messages go to the test units kStd and kErr, the report
// to the "RPT" unit's buffer.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "reactors/cstr/cstrvidx.h"
#include "refhost/driver.h"
#include "refhost/driver_tank.h"
#include "refhost/unittab.h"
#include "refhost/units.h"
#include "support/cfgpass.h"
#include "support/fdcheck.h"

namespace kinrx_test {

// A tank's configuration text from its parts.
struct TankCfg {
  std::string phase = "VAPOR";       // REACTOR PHASE
  std::string heat = "ISOTHERMAL";   // HEAT BALANCE
  std::string basis = "MFRAC";       // STREAM CONCENTRATION TYPE
  std::string components = "NC4H10, IC4H10";
  std::string composition = "0.9, 0.1";
  std::string flow = "10", temperature = "400", pressure = "500", volume = "2";
  std::string options =  // statements before the mechanism
      "REACTION RATE VARIABLES = NONE\nREACTION COEFFICIENT VARIABLES = NONE\n"
      "REACTION DRIVING FORCE VARIABLES = NONE\n";
  std::string mechanism = "ISOM : NC4H10 => IC4H10\n";
  std::string after;  // statements after the mechanism (parameter data, ...)

  // First-order kinetic data: ln A and E of every reaction (one row each).
  static std::string rate_data(const std::vector<std::pair<double, double>>& rows) {
    std::string s = "KINETIC PARAMETER DATA\n rxn  ln A   E\n";
    for (std::size_t r = 0; r < rows.size(); ++r)
      s += " " + std::to_string(r + 1) + "  " + num(rows[r].first) + "  " + num(rows[r].second) + "\n";
    return s + " end\n";
  }
  static std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
  }

  std::string text() const {
    return "TITLE = Test tank\nREACTOR CLASS = CSTR\nREACTOR PHASE = " + phase + "\nHEAT BALANCE = " + heat +
           "\nSTREAM CONCENTRATION TYPE = " + basis + "\nREACTOR VOLUME (m3) = " + volume +
           "\nREACTION COMPONENTS = " + components + "\nFLOW RATE (kmol/h) = " + flow + "\nTEMPERATURE (K) = " +
           temperature + "\nPRESSURE (kPa) = " + pressure + "\nCOMPOSITION (MFRAC) = " + composition + "\n" +
           options + "REACTION MECHANISM\n" + mechanism + "END\n" + after;
  }
};

class TankRun {
 public:
  // cfg: the configuration text; files: further files (name, text) of the
  // configuration's directory.
  explicit TankRun(const std::string& cfg, const std::vector<std::pair<std::string, std::string>>& files = {},
                   const std::string& name = "tank")
      : pass(name) {
    refhost::set_unit_set("SI");
    pass.cfg(cfg);
    for (const auto& [f, t] : files) pass.write(f, t);
    pass.host().keep_slots = true;
    read_errors = pass.run();
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    refhost::unit_attach_buffer(refhost::unit_for_purpose("RPT"));
    run.cfg = &pass.host();
    run.lustd = kStd;
    run.luerr = kErr;
    run.modttl = name;
    run.moddesc = std::string(pass.v().TITLE.p, pass.v().TITLE.len);
  }

  // The host's order up to the start values (user lists, request 1,
  // layout, structure, start sequence) and the roles and names.
  bool prepare() {
    if (read_errors != 0) return false;
    refhost::bind_config(run);
    if (!refhost::user_lists(run)) return false;
    refhost::call_interface(run, 1);
    if (!tank.layout(run) || !tank.structure(run) || !tank.start(run)) return false;
    tank.roles(run);
    tank.names(run);
    run.f.assign(static_cast<std::size_t>(std::max<std::int64_t>(run.neq, 1)), 0.0);
    run.jacv.assign(static_cast<std::size_t>(std::max<std::int64_t>(run.nnz, 1)), 0.0);
    return true;
  }

  refhost::SolveOutcome solve(refhost::ReactorFamily* family = nullptr) {
    if (read_errors != 0) return {};
    out = refhost::solve_block(run, family != nullptr ? *family : tank);
    return out;
  }

  // Requests 2 and 7 at x (a refused request gives NaN).
  std::vector<double> residuals(const std::vector<double>& x) {
    if (refhost::call_interface(run, 2, x.data()) == -1) return std::vector<double>(run.neq, NAN);
    return std::vector<double>(run.f.begin(), run.f.begin() + run.neq);
  }
  std::vector<double> jacobian(const std::vector<double>& x) {
    refhost::call_interface(run, 7, x.data());
    return std::vector<double>(run.jacv.begin(), run.jacv.begin() + run.nnz);
  }

  // Request 7 against central differences of request 2 at x, with the
  // steps and tolerances the tank's magnitudes need: molar enthalpies of
  // order 1e5 leave differencing noise in partials that are exactly 0, a
  // coefficient of 1/T^w acts divided by T^w, rate and equilibrium
  // constants are stepped relative to their own values.
  FdResult check(const std::vector<double>& x) {
    const std::vector<double> j = jacobian(x);
    if (run.ireq_last == -1) {
      FdResult r;
      r.ok = false;
      r.report = "request 7 was refused: " + messages();
      return r;
    }
    FdOptions o;
    o.rel_step = 1e-6;
    o.rtol = 2e-5;
    o.atol = 1e-7;
    o.noise = 64.0;
    o.column_scale.assign(x.size(), 0.0);
    const double t = X(kinrx::CB_PROD, 2);
    for (std::int64_t k = 1; k <= length(kinrx::CB_KEQCOF); ++k)
      o.column_scale[static_cast<std::size_t>(at(kinrx::CB_KEQCOF, k) - 1)] = std::pow(t, static_cast<double>((k - 1) % 4));
    for (std::int64_t b : {kinrx::CB_KVAR, kinrx::CB_KEQVAR})
      for (std::int64_t k = 1; k <= length(b); ++k) o.column_scale[static_cast<std::size_t>(at(b, k) - 1)] = 1e-300;
    // Row scales: the largest term |J x| of each row.
    o.row_scale.assign(static_cast<std::size_t>(run.neq), 0.0);
    for (std::size_t k = 0; k < j.size(); ++k) {
      double& s = o.row_scale[static_cast<std::size_t>(run.irow[k] - 1)];
      s = std::max(s, std::fabs(j[k] * x[static_cast<std::size_t>(run.jcol[k] - 1)]));
    }
    const std::vector<double> f = residuals(x);
    for (std::size_t r = 0; r < f.size(); ++r) o.row_scale[r] = std::max(o.row_scale[r], std::fabs(f[r]));
    return check_jacobian(x, run.irow, run.jcol, j, [this](const std::vector<double>& v) { return residuals(v); }, o);
  }

  std::int64_t at(std::int64_t block, std::int64_t k = 1) const {
    return run.vidxtab[static_cast<std::size_t>(block - 1)] + k - 1;
  }
  std::int64_t length(std::int64_t block) const {
    return run.vidxtab[static_cast<std::size_t>(block)] - run.vidxtab[static_cast<std::size_t>(block - 1)];
  }
  double X(std::int64_t block, std::int64_t k = 1) const {
    return run.x[static_cast<std::size_t>(at(block, k) - 1)];
  }
  std::int64_t nfixed() const {
    std::int64_t n = 0;
    for (auto f : run.fixed) n += f;
    return n;
  }
  std::string messages() const { return pass.out() + refhost::unit_buffer(kStd); }
  std::string report() const { return refhost::unit_buffer(refhost::unit_for_purpose("RPT")); }

  CfgPass pass;
  refhost::BlockRun run;
  refhost::TankFamily tank;
  refhost::SolveOutcome out;
  std::int64_t read_errors = 0;
};

}  // namespace kinrx_test
