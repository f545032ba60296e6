// The whole bubbling-bed block with the kinetic rate block, prepared as
// the reference host prepares it: request 7 against central differences of
// request 2 through the pattern, in SI and ENGLISH hosts, with bubble
// growth, solids in the bubbles and the smoothing band around the
// correlations' powers; the host's fixed count; the refusals of the
// structure and start exports.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frame/rxr_family.h"
#include "refhost/dispatch.h"
#include "reactors/bfb/bfbblock.h"
#include "reactors/bfb/bfblayout.h"
#include "refhost/faults.h"
#include "support/alloc_origin.h"
#include "support/props.h"
#include "tests/kinetics/ukhost.h"
#include "tests/reactors/bfb/bfb_driver.h"

namespace {

using namespace kinrx_test;
using namespace kinrx::bfb;
using kinrx::fint;

struct Case {
  const char* name;
  const char* units;
  std::string extra;     // statements after the bed's own
  double eps = 1e-4;     // smoothing threshold of the block
  double cg = 0.0, eps_b = 1.0;
  bool network = false;  // the rate block's rich network in place of the isomerisation
};

// The rate block's fixture network (reversible reactions with a
// temperature power, a group-extended and an atom-balance extended
// reaction, reactions switched off and left out of net generation, a
// homogeneous reaction, activity classes) without its user-kinetics
// reaction, in a bubbling bed.
std::string network_bed() {
  std::string cfg = CfgPass::read_file(std::string(KINRX_FIXTURES) + "/kinblock/base.cfg");
  const auto cut = [&](const std::string& from, const std::string& to) {
    const std::size_t a = cfg.find(from), b = cfg.find(to, a);
    cfg.erase(a, b - a);
  };
  cut("UK1 :", "EX1 :");
  cut("USER KINETIC CLASSES", "KINETIC PARAMETER DATA");
  cut(" 7     10.0", " 8      9.0");
  cfg.replace(cfg.find(" 8      9.0"), 3, " 7 ");
  cfg.replace(cfg.find("ACTIVITY (POX, UK1)"), 19, "ACTIVITY (POX)     ");
  cfg.replace(cfg.find("REACTOR CLASS = PACKED BED"), 26, "REACTOR CLASS = BUBBLING FLUIDIZED BED");
  cfg.replace(cfg.find("CALCULATE CATALYST SURFACE TEMPERATURE = YES"), 44, "HEAT BALANCE = ISOTHERMAL");
  return cfg +
         "REACTOR PHASE = VAPOR\nREACTOR LENGTH (m) = 2\nREACTOR DIAMETER (m) = 0.5\nVOID FRACTION = 0.45\n"
         "EFFECTIVE CATALYST DIAMETER (m) = 0.0002\nCATALYST PARTICLE DENSITY (kg/m3) = 2500\n"
         "NUMBER OF SPLINES = 2\nSPLINE POINT LOCATION (1) = 0.5\nSPLINE POINT LOCATION (2) = 1.0\n"
         "SPLINE POLYNOMIAL ORDER = 2\nREPORT FORMAT = FULL\n";
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> cases() {
  return {
      {"si", "SI", ""},
      {"english", "ENGLISH", ""},
      {"growth_and_solids_in_bubbles", "SI", "", 1e-4, 0.5, 0.9},
      {"one_element_one_point", "SI",
       "NUMBER OF SPLINES = 1\nSPLINE POINT LOCATION (1) = 1.0\nSPLINE POLYNOMIAL ORDER = 1\n"},
      {"english_growth", "ENGLISH", "", 1e-4, 0.5, 0.8},
      // A threshold above the gas density, the velocity and the bubble
      // diameter: the correlations' powers inside the smoothing band.
      {"inside_the_smoothing_band", "SI", "", 4.0, 0.5, 0.9},
      {"advanced_powers_inside_the_band", "SI", "POWER FUNCTION APPROX METHOD = ADVANCED\n", 4.0, 0.5, 0.9},
      {"homogeneous", "SI", "DEFAULT REACTION TYPE = HOMOGENEOUS\n", 1e-4, 0.3, 0.9},
      {"network", "SI", "", 1e-4, 0.2, 0.9, true},
      {"network_english", "ENGLISH", "", 1e-4, 0.2, 0.9, true},
  };
}

class BedWhole : public PropsFixture, public ::testing::WithParamInterface<Case> {
 protected:
  kinrx::RxrFamilyGuard guard;
};

TEST_P(BedWhole, ValuesMatchCentralDifferencesAndTheFixedCountMatches) {
  const Case k = GetParam();
  DriverBed t(k.network ? network_bed() : bed_config(0.0, k.extra), k.units);
  t.fam.cg = k.cg;
  t.fam.eps_bubble = k.eps_b;
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  t.run.eps = k.eps;
  t.fam.roles(t.run);
  t.fam.names(t.run);
  const refhost::FixedResult fx =
      refhost::complete_fixed(t.run.nvar, t.run.neq, t.run.irow, t.run.jcol, t.run.role, t.run.names);
  ASSERT_TRUE(fx.ok) << (fx.message.empty() ? std::string() : fx.message[0]);
  EXPECT_EQ(t.run.nvar - t.run.neq, fx.nfixed);
  const FdResult r = t.check_perturbed();
  EXPECT_TRUE(r.ok) << r.report;
  if (k.network) {
    // The report reaches the extended reactions after the bed's sections.
    const fint lurpt = refhost::unit_for_purpose("RPT");
    refhost::unit_attach_buffer(lurpt);
    refhost::call_interface(t.run, 5);
    const std::string rpt = refhost::unit_buffer(lurpt);
    const std::size_t phase = rpt.find("P H A S E"), ext = rpt.find("Extended Reaction #    2 Reaction #    7");
    EXPECT_NE(phase, std::string::npos);
    EXPECT_NE(ext, std::string::npos) << rpt;
    EXPECT_LT(phase, ext);
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, BedWhole, ::testing::ValuesIn(cases()),
                         [](const auto& i) { return std::string(i.param.name); });

class BedBlock : public PropsFixture {
 protected:
  kinrx::RxrFamilyGuard guard;
};

// The kinetic block of both phases calling user kinetics: the example's
// Langmuir-Hinshelwood rate with its adsorption constants as global user
// variables, in a bed.
TEST_F(BedBlock, UserKineticsInBothPhasesMatchesCentralDifferences) {
  UkEnv env;
  std::string why;
  ASSERT_TRUE(refhost::load_user_library(KINRX_USERKIN_LIB, &why)) << why;
  const std::string dir = std::string(KINRX_SOURCE_DIR) + "/examples/user-kinetics/";
  DriverBed t(CfgPass::read_file(dir + "hydrogenation.cfg") +
              "REACTOR CLASS = BUBBLING FLUIDIZED BED\nREACTOR PHASE = VAPOR\nREACTOR DIAMETER (m) = 0.5\n"
              "EFFECTIVE CATALYST DIAMETER (m) = 0.0002\nNUMBER OF SPLINES = 1\nSPLINE POINT LOCATION (1) = 1.0\n"
              "SPLINE POLYNOMIAL ORDER = 2\n");
  t.pass.write("hydrogenation.mch", CfgPass::read_file(dir + "hydrogenation.mch"));
  t.fam.cg = 0.2;
  t.fam.eps_bubble = 0.9;
  ASSERT_TRUE(t.prepare(why)) << why;
  EXPECT_GT(t.run.vidxtab[BE_USRG7] - t.run.vidxtab[BE_USRG7 - 1], 0);
  const FdResult r = t.check(t.run.x);
  EXPECT_TRUE(r.ok) << r.report;
}

// Configurations the bed cannot evaluate are refused by the structure
// export before anything is written, each with its box.
TEST_F(BedBlock, OptionsTheBedCannotEvaluateAreRefused) {
  struct Refusal {
    const char* name;
    std::string extra;
    std::function<void(kinrx::KinCfg&)> edit;
    const char* text;
  };
  const std::vector<Refusal> cases = {
      {"vapour-liquid phase", "REACTOR PHASE = VL\n", nullptr, "REACTOR PHASE must be VAPOR or LIQUID"},
      {"molar concentrations", "CONCENTRATION VARIABLE TYPE = MCONC\n", nullptr, "STREAM CONCENTRATION TYPE must be"},
      {"no net generation rates", "", [](kinrx::KinCfg& v) { v.KINOPT(9) = 0; }, "generation rates as variables"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    DriverBed t(bed_config(0.0, c.extra));
    t.edit_config = c.edit;
    std::string why;
    EXPECT_FALSE(t.prepare(why));
    EXPECT_NE(why.find(c.text), std::string::npos) << why;
    EXPECT_NE(why.find("ERROR"), std::string::npos) << why;
  }
}

// The reacting-phase flag comes from the block at hand: a vapour block
// evaluated once, then asked for with the phase word "VL", is refused by
// its property blocks instead of running on the vapour flag it had.
TEST_F(BedBlock, ThePhaseFlagFollowsTheBlockOfEachCall) {
  DriverBed t(bed_config(0.0));
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  // The interface writes to the host's own message unit.
  const fint std_unit = refhost::unit_for_purpose("STD");
  refhost::unit_attach_buffer(std_unit);
  t.residuals(t.run.x);
  EXPECT_EQ(refhost::unit_buffer(std_unit).find("reacting phase"), std::string::npos);
  t.pass.v().CFGOPT(29) = 293;
  t.residuals(t.run.x);
  EXPECT_NE(refhost::unit_buffer(std_unit).find("needs one reacting phase"), std::string::npos)
      << refhost::unit_buffer(std_unit);
  refhost::unit_close(std_unit);
}

// The structure export on lists of `cap` words and 8 spare ones, all -5.
struct Lists {
  std::vector<fint> ir, jc, sa, sb, sc, sd, se, sf, sg;
  std::vector<fint> gnz = std::vector<fint>(15), sgrpw = std::vector<fint>(15), saptr = std::vector<fint>(15),
                    scptr = std::vector<fint>(15), septr = std::vector<fint>(15), sfptr = std::vector<fint>(15),
                    sgptr = std::vector<fint>(15);
  fint nvar = 0, neq = 0, nnz = 0, nerr = 0;
  explicit Lists(fint cap) {
    for (auto* l : {&ir, &jc, &sa, &sb, &sc, &sd, &se, &sf, &sg}) l->assign(static_cast<std::size_t>(cap) + 8, -5);
    nnz = cap;
  }
};

Lists call_asdr(DriverBed& t, fint cap) {
  Lists l(cap);
  refhost::BlockRun& r = t.run;
  const kinrx::KinCfg& v = t.pass.v();
  fint liwk = static_cast<fint>(r.iwork.size()), lrwk = static_cast<fint>(r.rwork.size());
  BFBASDR(&r.ncomp, &r.nrxn, &r.nrev, &r.next, &r.nextcf, &r.nexgrp, &r.ntexp, &r.nactcl, nullptr, v.THERMO.p,
          v.GENOPT.p, v.CFGOPT.p, v.KINOPT.p, v.RXNREC.p, v.INTRPTR.p, v.INTPPTR.p, v.INTRIDX.p, v.INTPIDX.p,
          v.INTRCOEF.p, v.INTPCOEF.p, v.SPRPTR.p, v.SPRRXN.p, v.SPRPOS.p, v.SPPPTR.p, v.SPPRXN.p, v.SPPPOS.p,
          v.ORDPTR.p, v.ORDIDX.p, v.ORDEXP.p, v.EXTRXN.p, v.EXTNGR.p, v.EXGPTR.p, v.EXGIDX.p, v.ACTPTR.p, v.ACTLST.p,
          v.USRCLS.p, nullptr, v.ATOMCNT.p, &r.nvpt, &r.nglb, &l.nvar, &l.neq, r.vidxtab.data(), r.gptr.data(),
          r.gidx.data(), &l.nnz, l.gnz.data(), l.ir.data(), l.jc.data(), l.sgrpw.data(), l.saptr.data(), l.sa.data(),
          l.sb.data(), l.scptr.data(), l.sc.data(), l.sd.data(), l.septr.data(), l.se.data(), l.sfptr.data(),
          l.sf.data(), l.sgptr.data(), l.sg.data(), r.dutab.data(), nullptr, &liwk, r.iwork.data(), &lrwk,
          r.rwork.data(), &r.lustd, &r.luerr, &l.nerr);
  return l;
}

// The structure export with room for exactly the pattern, and one word
// less (code 20 with the count), writing nothing past IROW, JCOL or any
// side list; then requests 2 and 7 allocate nothing.
TEST_F(BedBlock, CapacityCodesAndNoAllocationInRequestsTwoAndSeven) {
  DriverBed t(bed_config(0.0));
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  refhost::BlockRun& r = t.run;
  const fint need = r.nnz;
  for (fint cap : {need, need - 1}) {
    SCOPED_TRACE(cap);
    const Lists l = call_asdr(t, cap);
    EXPECT_EQ(l.nerr, cap == need ? 0 : 20);
    EXPECT_EQ(l.nnz, need);
    for (std::size_t k = static_cast<std::size_t>(cap); k < l.ir.size(); ++k)
      for (const std::vector<fint>* v : {&l.ir, &l.jc, &l.sa, &l.sb, &l.sc, &l.sd, &l.se, &l.sf, &l.sg})
        ASSERT_EQ((*v)[k], -5) << k;
    if (cap == need) {
      EXPECT_EQ(std::vector<fint>(l.ir.begin(), l.ir.begin() + need), r.irow);
      EXPECT_EQ(std::vector<fint>(l.jc.begin(), l.jc.begin() + need), r.jcol);
      EXPECT_EQ(l.neq, r.neq);
      EXPECT_EQ(l.nvar, r.nvar);
      // The kinetic block of both phases: the same counts and side lists
      // in ranges of their own (group 5 before group 6).
      const auto count = [](const std::vector<fint>& ptr, fint g) { return ptr[g] - ptr[g - 1]; };
      EXPECT_GT(count(l.gnz, 5), 0);
      EXPECT_EQ(l.sgrpw[4], l.sgrpw[5]);
      for (const std::vector<fint>* ptr : {&l.gnz, &l.saptr, &l.scptr, &l.septr, &l.sfptr, &l.sgptr})
        EXPECT_EQ(count(*ptr, 5), count(*ptr, 6));
      const auto word = [](const std::vector<fint>& list, const std::vector<fint>& ptr, fint g, fint k) {
        return list[static_cast<std::size_t>(ptr[g - 1] - 1 + k)];
      };
      for (fint k = 0; k < count(l.sfptr, 5); ++k) EXPECT_EQ(word(l.sf, l.sfptr, 5, k), word(l.sf, l.sfptr, 6, k));
      for (fint k = 0; k < count(l.saptr, 5); ++k) EXPECT_EQ(word(l.sb, l.saptr, 5, k), word(l.sb, l.saptr, 6, k));
    }
  }
  // The host's services allocate as they like; the library does not.
  t.residuals(r.x);
  t.jacobian(r.x);
  LibraryAllocations lib;
  refhost::call_interface(r, 2);
  refhost::call_interface(r, 7);
  EXPECT_EQ(lib.count(), 0);
}


// A failure of the units service in the inlet group reaches the host: the
// structure export stops there and keeps the error word.
TEST_F(BedBlock, AUnitsFailureOfTheInletGroupIsKept) {
  DriverBed t(bed_config(0.0));
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  refhost::FaultGuard faults;
  refhost::fail_next("QVM_EUCCONV");
  const Lists l = call_asdr(t, t.run.nnz);
  EXPECT_NE(l.nerr, 0);
  EXPECT_EQ(refhost::injected_count("QVM_EUCCONV"), 1);
}

TEST_F(BedBlock, ElevenPointsPerElementAreRefused) {
  DriverBed t(bed_config(0.0, "NUMBER OF SPLINES = 1\nSPLINE POINT LOCATION (1) = 1.0\n"));
  t.edit_config = [](kinrx::KinCfg& v) { v.SPLORD(0) = 11; };
  std::string why;
  EXPECT_FALSE(t.prepare(why));
  EXPECT_NE(why.find("takes 1 to 10 collocation points"), std::string::npos) << why;
}

}  // namespace
