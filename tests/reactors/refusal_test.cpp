// What the four reactor families refuse at their exports, over one table
// of cases: each block prepared by the reference host's driver, then one
// change (an option word, an argument, the host's vector, a failing host
// service) and the structure export, the start export ('B' and the
// recompute) and, for the tank, requests 2 and 7 of the interface called
// again.  Every refusal writes its box, returns an error word and leaves
// the host's arrays as they were: the pattern, the side and pointer lists
// and the integer work hold a sentinel, the vector of 'B' a sentinel and
// the vector of the recompute the host's values.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/rxr_family.h"
#include "reactors/bfb/bfblayout.h"
#include "reactors/tube/tubelayout.h"
#include "refhost/driver_axial.h"
#include "refhost/driver_tank.h"
#include "refhost/driver_trickle.h"
#include "refhost/faults.h"
#include "support/props.h"
#include "tests/reactors/bfb/bfb_driver.h"
#include "tests/reactors/cstr/tankrun.h"
#include "tests/reactors/tube/tube_driver.h"

namespace {

using namespace kinrx_test;
using DriverTrickle = DriverBlock<refhost::TrickleFamily>;

constexpr std::int64_t kSentinel = -424242;
constexpr double kSentinelX = -4.25e7;

enum class Family { Tank, Tube, Trickle, Bed };

std::string example(const char* folder, const char* file) {
  return CfgPass::read_file(std::string(KINRX_SOURCE_DIR) + "/examples/" + folder + "/" + file);
}

const char* const kOneElement = "NUMBER OF SPLINES = 1\nSPLINE POINT LOCATION (1) = 1.0\nSPLINE POLYNOMIAL ORDER = 2\n";

// One block of a family prepared up to its start values.
struct Block {
  Family family;
  std::unique_ptr<TankRun> tank;
  std::unique_ptr<DriverTube> tube;
  std::unique_ptr<DriverTrickle> trickle;
  std::unique_ptr<DriverBed> bed;

  explicit Block(Family f) : family(f) {}
  bool prepare(std::string& why) {
    switch (family) {
      case Family::Tank: {
        TankCfg c;
        c.after = TankCfg::rate_data({{1.0, 0.5}});
        tank = std::make_unique<TankRun>(c.text());
        why = tank->messages();
        return tank->prepare();
      }
      case Family::Tube:
        tube = std::make_unique<DriverTube>("reformer");
        tube->pass.cfg(example("steam-reformer", "reformer.cfg") + kOneElement);
        tube->pass.write("reformer.mch", example("steam-reformer", "reformer.mch"));
        return tube->prepare(why);
      case Family::Trickle:
        trickle = std::make_unique<DriverTrickle>("styrene");
        trickle->pass.cfg(example("trickle-bed", "styrene.cfg") + kOneElement);
        return trickle->prepare(why);
      case Family::Bed:
        bed = std::make_unique<DriverBed>(bed_config(0.0, kOneElement));
        return bed->prepare(why);
    }
    return false;
  }
  refhost::BlockRun& run() {
    switch (family) {
      case Family::Tank: return tank->run;
      case Family::Tube: return tube->run;
      case Family::Trickle: return trickle->run;
      default: return bed->run;
    }
  }
  kinrx::KinCfg& v() { return run().cfg->v(); }
  refhost::ReactorFamily& fam() {
    switch (family) {
      case Family::Tank: return tank->tank;
      case Family::Tube: return tube->fam;
      case Family::Trickle: return trickle->fam;
      default: return bed->fam;
    }
  }
  refhost::AxialBlockFamily& axial() { return static_cast<refhost::AxialBlockFamily&>(fam()); }
  // The collocation points per element the exports receive (NCP of the
  // start export, DUTAB word 2 of the structure export).
  void points(std::int64_t ncp) {
    axial().ncp = ncp;
    run().dutab[1] = ncp;
  }

  // The structure export once on arrays longer than the prepared pattern
  // holding the sentinel; its error word, untouched false when any word of
  // the arrays changed.  The run's arrays are restored after it.
  std::int64_t structure(bool& untouched) {
    refhost::BlockRun& r = run();
    const refhost::BlockRun kept = r;
    const std::int64_t cap = 4 * r.nnz + 256;
    std::int64_t nerr = 0;
    if (family == Family::Tank) {
      nerr = refhost::tank_structure_call(r, cap, kSentinel).nerr;
    } else {
      const refhost::AxialBlockFamily::Exports& e = axial().exports();
      nerr = refhost::axial_structure_call(r, e.structure, e.comp_id, cap, cap + r.nglb + r.nvpt, kSentinel).nerr;
    }
    untouched = true;
    for (const auto* l : {&r.irow, &r.jcol, &r.saidx, &r.sbidx, &r.scidx, &r.sdidx, &r.seidx, &r.sfidx, &r.sgidx,
                          &r.gnzptr, &r.sgrpw, &r.saptr, &r.scptr, &r.septr, &r.sfptr, &r.sgptr, &r.iwork})
      for (std::int64_t w : *l) untouched = untouched && w == kSentinel;
    r = kept;
    return nerr;
  }
  // The start export with the letter mode on the run's vector; true when
  // it reported no error.
  bool start(char mode) { return fam().start_letter(run(), mode); }
};

struct Refusal {
  const char* name;
  Family family;
  std::function<void(Block&)> change;
  const char* text;  // a fragment of the box
  bool structure, fresh, recompute;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

void no_net_rates(Block& b) { b.v().KINOPT(9) = 0; }
void two_phases(Block& b) { b.v().CFGOPT(29) = 293; }
void eleven_points(Block& b) { b.points(11); }

const Refusal kCases[] = {
    {"tank_without_net_generation_rates", Family::Tank, no_net_rates, "needs the net generation rates", true, true,
     true},
    {"tank_with_two_reacting_phases", Family::Tank, two_phases, "one reacting phase", true, true, true},
    {"tube_without_net_generation_rates", Family::Tube, no_net_rates, "kinetic option word 9 is 0", true, true, true},
    {"tube_with_two_reacting_phases", Family::Tube, two_phases, "be GAS, VAPOR or LIQUID.", true, true, true},
    {"tube_with_eleven_points_per_element", Family::Tube, eleven_points, "takes 1 to 10 collocation points", true,
     true, true},
    {"tube_with_a_feed_molar_volume_of_zero", Family::Tube,
     [](Block& b) { refhost::entry_at(b.run(), kinrx::TE_FEED, 5) = 0.0; }, "The feed's molar volume is 0", false,
     false, true},
    {"trickle_bed_with_eleven_points_per_element", Family::Trickle, eleven_points,
     "takes 1 to 10 collocation points", true, true, true},
    {"trickle_bed_with_a_short_real_workspace", Family::Trickle, [](Block& b) { b.run().rwork.resize(8); },
     "LRWK has at least to be", false, false, true},
    {"bed_with_a_feed_molar_volume_of_zero", Family::Bed,
     [](Block& b) { refhost::entry_at(b.run(), kinrx::bfb::BE_FEED, 5) = 0.0; }, "The feed's molar volume is 0",
     false, false, true},
};

class FamilyRefusal : public PropsFixture, public ::testing::WithParamInterface<Refusal> {
 protected:
  kinrx::RxrFamilyGuard guard;
};

TEST_P(FamilyRefusal, TheBoxAnErrorAndNothingWritten) {
  const Refusal& k = GetParam();
  Block b(k.family);
  std::string why;
  ASSERT_TRUE(b.prepare(why)) << why;
  k.change(b);
  refhost::BlockRun& r = b.run();
  const auto said = [&] {
    const std::string text = refhost::unit_buffer(kStd);
    refhost::unit_attach_buffer(kStd);
    return text;
  };
  refhost::unit_attach_buffer(kStd);
  if (k.structure) {
    bool untouched = false;
    const std::int64_t nerr = b.structure(untouched);
    const std::string text = said();
    EXPECT_EQ(nerr, 1) << text;
    EXPECT_NE(text.find(k.text), std::string::npos) << text;
    EXPECT_TRUE(untouched);
  }
  const std::vector<double> host = r.x;
  if (k.fresh) {
    r.x.assign(host.size(), kSentinelX);
    EXPECT_FALSE(b.start('B'));
    const std::string text = said();
    EXPECT_NE(text.find(k.text), std::string::npos) << text;
    EXPECT_EQ(r.x, std::vector<double>(host.size(), kSentinelX));
    r.x = host;
  }
  if (k.recompute) {
    EXPECT_FALSE(b.start('I'));
    const std::string text = said();
    EXPECT_NE(text.find(k.text), std::string::npos) << text;
    EXPECT_EQ(r.x, host);
  }
  if (k.family == Family::Tank) {
    // The interface refuses the tank's requests: IREQ = -1, no value
    // written, the box on the host's own message unit.
    const std::int64_t std_unit = refhost::unit_for_purpose("STD");
    for (std::int64_t ireq : {2, 7}) {
      SCOPED_TRACE(ireq);
      refhost::unit_attach_buffer(std_unit);
      r.f.assign(r.f.size(), kSentinelX);
      r.jacv.assign(r.jacv.size(), kSentinelX);
      EXPECT_EQ(refhost::call_interface(r, ireq, host.data()), -1);
      EXPECT_EQ(r.f, std::vector<double>(r.f.size(), kSentinelX));
      EXPECT_EQ(r.jacv, std::vector<double>(r.jacv.size(), kSentinelX));
      EXPECT_NE(refhost::unit_buffer(std_unit).find(k.text), std::string::npos) << refhost::unit_buffer(std_unit);
    }
    refhost::unit_close(std_unit);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FamilyRefusal, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A failure of the units service in the trickle bed's inlet group: the
// structure export stops there with the error word kept and writes no
// pair of the inlet.
TEST_F(PropsFixture, ATrickleBedsInletUnitsFailureIsKeptAndWritesNothing) {
  kinrx::RxrFamilyGuard guard;
  Block b(Family::Trickle);
  std::string why;
  ASSERT_TRUE(b.prepare(why)) << why;
  refhost::FaultGuard faults;
  refhost::fail_next("QVM_EUCCONV");
  bool untouched = false;
  EXPECT_GT(b.structure(untouched), 0);
  EXPECT_EQ(refhost::injected_count("QVM_EUCCONV"), 1);
  EXPECT_TRUE(untouched);
}

}  // namespace
