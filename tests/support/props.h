// Test support for the property routines of the reference host: a fixture
// that starts from a loaded component table in the SI unit set with the
// message units in buffers, component look-up, and one plain property
// call with every output in one list (for central differences).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "refhost/components.h"
#include "refhost/faults.h"
#include "refhost/groups.h"
#include "refhost/units.h"
#include "refhost/unittab.h"

namespace kinrx_test {

inline hint load_component(const char* name) {
  hint id = 0, ierr = 0;
  QVM_COMPLOAD(name, &id, &ierr, std::strlen(name));
  EXPECT_EQ(ierr, 0) << name;
  return id;
}

class PropsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    refhost::set_unit_set("SI");
    hint ierr = 0;
    QVM_VRNINIT(&ierr);
    ASSERT_EQ(ierr, 0) << refhost::props_last_error();
    refhost::clear_gthermo_calls();
    refhost::unit_reset_all();
    refhost::unit_attach_buffer(QVM_INT("STD", 3));
    refhost::unit_attach_buffer(QVM_INT("ERR", 3));
  }
  void TearDown() override {
    refhost::clear_faults();
    refhost::reset_max_group();
    refhost::unit_reset_all();
  }
  static std::string std_text() { return refhost::unit_buffer(QVM_INT("STD", 3)); }
  static std::string err_text() { return refhost::unit_buffer(QVM_INT("ERR", 3)); }
};

// QVM_THERMO's outputs in one list: the liquid vector (20), the vapour
// vector (20) and the three per-component arrays (n each).
inline std::vector<double> thermo_outputs(const hint* thermo, hint phase, const std::vector<hint>& ids,
                                          std::vector<double> xl, std::vector<double> xv, double t, double p) {
  hint n = static_cast<hint>(ids.size());
  std::array<double, 20> ql{}, qv{};
  std::vector<double> a(ids.size()), b(ids.size()), c(ids.size());
  double w = 0.0;
  hint e = 0;
  QVM_THERMO(thermo, &phase, &n, ids.data(), xl.data(), xv.data(), &t, &p, ql.data(), qv.data(), a.data(), b.data(),
             c.data(), &w, &e);
  EXPECT_EQ(e, 0) << refhost::props_last_error();
  std::vector<double> out(ql.begin(), ql.end());
  out.insert(out.end(), qv.begin(), qv.end());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  out.insert(out.end(), c.begin(), c.end());
  return out;
}

}  // namespace kinrx_test
