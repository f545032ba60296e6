// Test support: a bubbling-bed block of a configuration, prepared as the
// reference host prepares it (request 1, layout and collocation tables,
// structure export grown on its codes, start values 'B', specification,
// recompute, specification) and evaluated through RXR_INTERFACE, or solved
// by the host's driver; request 7 against central differences of request
// 2 with every row scaled by its largest term (scaled_fd).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "reactors/bfb/bfblayout.h"
#include "refhost/driver.h"
#include "refhost/driver_bfb.h"
#include "refhost/kincfg_host.h"
#include "refhost/unittab.h"
#include "refhost/units.h"
#include "support/cfgpass.h"
#include "tests/reactors/tube/tube_driver.h"

namespace kinrx_test {

// A first-order catalytic isomerisation n-butane -> isobutane in nitrogen,
// the rate constant exp(lna) per unit mass of catalyst in the host's units,
// in a bed of sand-like particles; `extra` statements follow (the later
// ones win).
inline std::string bed_config(double lna, const std::string& extra = "") {
  char k[32];
  std::snprintf(k, sizeof k, "%.17g", lna);
  return "TITLE = Isomerisation bed\nREACTOR CLASS = BUBBLING FLUIDIZED BED\nREACTOR PHASE = VAPOR\n"
         "HEAT BALANCE = ISOTHERMAL\nREACTOR LENGTH (m) = 2\nREACTOR DIAMETER (m) = 1\nVOID FRACTION = 0.45\n"
         "EFFECTIVE CATALYST DIAMETER (m) = 0.0002\nCATALYST PARTICLE DENSITY (kg/m3) = 2500\n"
         "REACTION COMPONENTS = NC4H10, IC4H10, N2\nFLOW RATE (kmol/h) = 40\nTEMPERATURE (K) = 600\n"
         "PRESSURE (kPa) = 200\nCOMPOSITION (MFRAC) = 0.3, 0.0, 0.7\nREACTION RATE VARIABLES = NONE\n"
         "REACTION COEFFICIENT VARIABLES = NONE\nREACTION DRIVING FORCE VARIABLES = NONE\n"
         "NUMBER OF SPLINES = 2\nSPLINE POINT LOCATION (1) = 0.5\nSPLINE POINT LOCATION (2) = 1.0\n"
         "SPLINE POLYNOMIAL ORDER = 3\nREPORT FORMAT = FULL\n" +
         extra + "REACTION MECHANISM\nISOM : NC4H10 => IC4H10\nEND\nKINETIC PARAMETER DATA\n rxn   ln A    Ea\n" +
         " 1     " + k + "    0.0\n end\n";
}

struct DriverBed : BlockHost<refhost::BedFamily> {
  CfgPass pass;
  std::function<void(kinrx::KinCfg&)> edit_config;

  explicit DriverBed(const std::string& cfg, const char* units = "SI") : pass("bed") {
    refhost::set_unit_set(units);
    pass.cfg(cfg);
    pass.host().keep_slots = true;
  }
  ~DriverBed() { refhost::set_unit_set("SI"); }

  bool configure(std::string& why) {
    if (!BlockHost::configure(pass, edit_config, why)) return false;
    run.modttl = "bed";
    run.moddesc = std::string(pass.v().TITLE.p, pass.v().TITLE.len);
    refhost::unit_attach_buffer(kStd);
    refhost::unit_attach_buffer(kErr);
    return true;
  }
  // The block prepared for evaluation; false with the reason.
  bool prepare(std::string& why) { return configure(why) && prepare_block(why); }
  // The block solved by the host's driver (report into the RPT buffer).
  refhost::SolveOutcome solve(std::string& why) {
    refhost::SolveOutcome out;
    if (!configure(why)) return out;
    refhost::unit_attach_buffer(refhost::unit_for_purpose("RPT"));
    out = refhost::solve_block(run, fam);
    why = refhost::unit_buffer(kStd);
    return out;
  }
};

}  // namespace kinrx_test
