// The evaluation interface: the context and units of every request, the
// requests that do nothing, the stirred tank's error signal, the
// collocation walk (points, positions, point vector, continuity rows), the
// refusals, and a small axial model whose Jacobian values match central
// differences of its residuals and whose converged profile matches the
// closed-form solution.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/shared_state.h"
#include "frame/colloc.h"
#include "frame/frame_state.h"
#include "frame/rxr_family.h"
#include "frame/rxr_interface.h"
#include "host/host.h"
#include "kinetics/rxrctx.h"
#include "refhost/unittab.h"
#include "support/alloc_count.h"
#include "support/fdcheck.h"

namespace {

using kinrx::fint;
using kinrx::freal;

// Every argument of one RXR_INTERFACE call, held in vectors of exactly the
// sizes the block needs (the sanitizer build catches any read past them).
struct Host {
  // The -5 in nvl is a marker. The axial walk replaces it with nglb + nvpt, while request 1, the
  // unknown requests and the stirred tank are expected to leave it alone.
  fint nvl = -5, nrpt = 0, njpt = 0, ireq = 1;
  std::vector<double> x, f, jacv;
  std::vector<fint> dummy = std::vector<fint>(8, 0);
  std::string rpttxt = "Report text", modttl = "Model title", moddesc = "Description", mechid = "MECH_ONE";
  fint ncomp = 3, nrxn = 0, nrev = 0, next = 0, nextcf = 0, nexgrp = 0, ntexp = 0, nactcl = 0;
  fint nvpt = 1, nglb = 0;
  std::vector<fint> thermo = std::vector<fint>(75, -1), genopt = std::vector<fint>(100, 0);
  std::vector<fint> cfgopt = std::vector<fint>(40, 0), kinopt = std::vector<fint>(15, 0);
  std::vector<fint> comptab;
  std::vector<fint> ilists = std::vector<fint>(4, 0);
  std::vector<double> rlists = std::vector<double>(4, 0.0);
  std::vector<double> kinrpar = std::vector<double>(10, 1.0);
  std::vector<fint> dutab = std::vector<fint>(17, 0);
  std::vector<double> duwrk;
  double eps = 3.5e-6;
  fint liwk = 10;
  std::vector<fint> iwork = std::vector<fint>(10, 0);
  fint lrwk = 0;
  std::vector<double> rwork;
  fint lustd = -1, luerr = -1, nerr = 0;

  // The option arrays get a different value at each index, so a copy shifted by one word cannot
  // pass the comparisons with the getters: thermo holds 100 to 174 and genopt 0 to 693. Class 52
  // leads to the tubular routines, so that family runs unless a test changes cfgopt[4].
  Host() {
    thermo[1] = 2;
    for (fint i = 0; i < 75; ++i) thermo[static_cast<std::size_t>(i)] = 100 + i;
    for (fint i = 0; i < 100; ++i) genopt[static_cast<std::size_t>(i)] = 7 * i;
    cfgopt[4] = 52;
    set_components({11, 22, 33});
  }
  // The table is stored field after field, with one entry per component in each of 16 fields.
  // Three components give 48 words: the identifiers sit at offsets 42 to 44 (field 15), ones at 45
  // to 47 (field 16), and the rest hold the marker -4.
  void set_components(std::vector<fint> ids) {
    ncomp = static_cast<fint>(ids.size());
    comptab.assign(16 * ids.size(), -4);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      comptab[14 * ids.size() + i] = ids[i];
      comptab[15 * ids.size() + i] = 1;
    }
  }
  // Collocation tables with both element ends as nodes.
  void tables(fint ne, fint ncp, std::vector<double> zgrid) {
    // DUIDX has to run first: word 17 of dutab, which it fills, is one more than the length of
    // duwrk. DU_INI then fills duwrk from the ne + 1 element boundaries in zgrid.
    fint one = 1;
    DUIDX(&ne, &ncp, &one, &one, dutab.data());
    duwrk.assign(static_cast<std::size_t>(dutab[16] - 1), 0.0);
    double zero = 0.0;
    DU_INI(&ne, zgrid.data(), &zero, &zero, dutab.data(), duwrk.data());
  }
  // A boundary between two elements counts twice, once as the last node of the left element and
  // once as the first node of the right one: 3 elements with ncp = 2 give 3 * 3 = 9 points.
  fint npts() const { return dutab[0] * (dutab[1] + 1); }
  // Call this after tables() and after nglb and nvpt are set, because the length of x follows from
  // them. Values already in x survive the resize. f and jacv are filled with -9, which lets a test
  // see the entries a request did not write. Without tables dutab is all zero and x has room for
  // the globals alone.
  void size_vectors(std::size_t nf, std::size_t nj, fint work) {
    x.resize(static_cast<std::size_t>(nglb + npts() * nvpt), 0.0);
    f.assign(nf, -9.0);
    jacv.assign(nj, -9.0);
    lrwk = work;
    rwork.assign(static_cast<std::size_t>(work), 0.0);
  }
  // The interface may change the request word, so it is set again before each call and can be
  // inspected afterwards. The list arguments share the two four-word arrays i and r, and the four
  // sizes at the end are the lengths of the character arguments.
  void call(fint req) {
    ireq = req;
    fint* i = ilists.data();
    double* r = rlists.data();
    // Request 1 gets a null threshold, so reading it there would fail at once instead of passing
    // unnoticed.
    double* const epsp = req == 1 ? nullptr : &eps;
    RXR_INTERFACE(&nvl, &nrpt, &njpt, x.data(), f.data(), jacv.data(), dummy.data(), dummy.data(), dummy.data(),
                  dummy.data(), dummy.data(), dummy.data(), dummy.data(), &ireq, rpttxt.data(), modttl.data(),
                  moddesc.data(), mechid.data(), &ncomp, &nrxn, &nrev, &next, &nextcf, &nexgrp, &ntexp, &nactcl,
                  &nvpt, &nglb, thermo.data(), genopt.data(), cfgopt.data(), kinopt.data(), i, i, i, i, i, r, r, i, i,
                  i, i, i, i, i, i, r, i, i, i, i, r, i, i, i, comptab.data(), r, r, r, kinrpar.data(), i, i, i, i, i,
                  i, i, i, i, i, i, i, i, i, i, i, i, i, dutab.data(), duwrk.data(), epsp, &liwk, iwork.data(),
                  &lrwk, rwork.data(), &lustd, &luerr, &nerr, rpttxt.size(), modttl.size(), moddesc.size(),
                  mechid.size());
  }
};

// What the fake family routines saw.
struct Seen {
  // The vectors are copies taken during each call. The pointers in the point record lead into the
  // workspace, so they cannot be relied on to show a point's values once the walk has moved on.
  std::vector<kinrx::RxrPoint> points;
  std::vector<std::vector<double>> ptval, ptder, ptcol;
  std::vector<std::ptrdiff_t> out_offset;
  int tank_calls = 0, reports = 0;
  kinrx::RxrReport report{};
  std::string rpttxt, modttl;
  fint set_nerr = 0;     // what the routines leave in NERR
  fint count = 2;        // values each point routine claims to write
  bool context_ok = true;
  std::string context_error;
};
// The family routines have no argument that leads back to the test, so they report through g_seen
// and find the expected context through g_host. SetUp resets both before each test.
Seen g_seen;
Host* g_host = nullptr;

// Stands in for the residual and the Jacobian routine of the axial families. It stores the point,
// writes recognisable output and then reads the context through the getters, which shows that the
// context is in place while a family routine runs.
void record(const kinrx::RxrArgs& a, const kinrx::RxrPoint& pt, freal* out, fint* count) {
  g_seen.points.push_back(pt);
  // Word 6 of DUTAB is the number of nodes per element, which is the length of the coefficient row
  // PTCOL.
  const std::size_t n = static_cast<std::size_t>(a.DUTAB[5]);
  g_seen.ptval.emplace_back(pt.PTVAL, pt.PTVAL + pt.NVL);
  g_seen.ptder.emplace_back(pt.PTDER, pt.PTDER + pt.NVL);
  g_seen.ptcol.emplace_back(pt.PTCOL, pt.PTCOL + n);
  // The distance from the start of F (request 2) or JACV shows where the walk placed this point's
  // output, and so whether the counts of the earlier points were added up correctly.
  const freal* base = *a.IREQ == 2 ? a.F : a.JACV;
  g_seen.out_offset.push_back(out - base);
  // The value names its point and its position: point 5 writes 5000 and 5001 when count is 2.
  for (fint k = 0; k < g_seen.count; ++k) out[k] = 1000.0 * static_cast<double>(pt.IPT) + static_cast<double>(k);
  *count = g_seen.count;
  // NERR is written only for a nonzero setting. With set_nerr at 0, a zero found after the call
  // must therefore come from the interface clearing the word.
  if (g_seen.set_nerr != 0) *a.NERR = g_seen.set_nerr;
  // The context a user routine would read now.
  char mech[16];
  RXR_GET_MECHID(mech, 16);
  std::array<fint, 75> th{};
  std::array<fint, 100> go{};
  RXR_GET_THERMO(th.data());
  RXR_GET_GENOPT(go.data());
  double z = -1.0;
  RXR_GET_Z(&z);
  std::string want_mech = g_host->mechid;
  // The getter fills a fixed field of 16 characters, so the expected text is padded with blanks to
  // that length.
  want_mech.resize(16, ' ');
  if (std::string(mech, 16) != want_mech || !std::equal(th.begin(), th.end(), g_host->thermo.begin()) ||
      !std::equal(go.begin(), go.end(), g_host->genopt.begin()) || z != pt.Z) {
    g_seen.context_ok = false;
    g_seen.context_error = "point " + std::to_string(pt.IPT);
  }
  // The getter is asked for 200 positions whatever the number of components; those past ncomp must
  // give 0, not a leftover identifier or a word of another field.
  for (fint i = 1; i <= 200; ++i) {
    fint id = -1;
    RXR_GET_COMP_ID(&i, &id);
    const fint want = i <= g_host->ncomp ? g_host->comptab[static_cast<std::size_t>(14 * g_host->ncomp + i - 1)] : 0;
    if (id != want) g_seen.context_ok = false;
  }
}

// Serves as both residual and Jacobian routine of the tank. Unlike record it writes NERR on each
// call, also when the value is 0.
void tank_routine(const kinrx::RxrArgs& a, freal* out, fint* count) {
  ++g_seen.tank_calls;
  out[0] = 42.0;
  *count = 1;
  *a.NERR = g_seen.set_nerr;
}

void report_routine(const kinrx::RxrArgs& a, const kinrx::RxrReport& r) {
  ++g_seen.reports;
  g_seen.report = r;
  // Fixed widths are read here, 48 and 32 characters, although the host's strings may be shorter.
  // The report test relies on this to check that the titles arrive padded or cut to these widths.
  g_seen.rpttxt.assign(a.RPTTXT, 48);
  g_seen.modttl.assign(a.MODTTL, 32);
}

class RxrInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = Seen{};
    g_host = &host;
    refhost::unit_reset_all();
    refhost::unit_attach_buffer(QVM_INT("STD", 3));
    refhost::unit_attach_buffer(QVM_INT("ERR", 3));
    // Each entry holds the name used in messages, then the residual, Jacobian and report routines.
    // The three axial families share record, so a test sees the walk itself and not a reactor
    // model.
    kinrx::RXR_FAMILIES.tank = {"stirred-tank", tank_routine, tank_routine, report_routine};
    kinrx::RXR_FAMILIES.tube = {"tubular", record, record, report_routine};
    kinrx::RXR_FAMILIES.trickle = {"trickle-bed", record, record, report_routine};
    kinrx::RXR_FAMILIES.bubbling = {"bubbling-bed", record, record, report_routine};
    // A starting value that differs from the host's eps of 3.5e-6, so a test can tell whether a
    // call set the threshold or left it.
    kinrx::EPSPOW = 1e-4;
  }
  void TearDown() override { refhost::unit_reset_all(); }
  static std::string err_text() { return refhost::unit_buffer(QVM_INT("ERR", 3)); }
  kinrx::RxrFamilyGuard guard;
  Host host;
};

// Request 1 comes before the layout and structure exports: it reads no
// variable vector, collocation table, workspace or smoothing threshold
// (here they are not even there).
TEST_F(RxrInterface, RequestOneSetsUnitsAndContextOnly) {
  ASSERT_EQ(host.x.data(), nullptr);
  ASSERT_EQ(host.duwrk.data(), nullptr);
  // With no words left in dutab, any read of the collocation table during request 1 would be out
  // of bounds.
  host.dutab.clear();
  host.call(1);
  EXPECT_EQ(host.lustd, QVM_INT("STD", 3));
  EXPECT_EQ(host.luerr, QVM_INT("ERR", 3));
  EXPECT_EQ(host.nvl, -5);
  EXPECT_EQ(kinrx::EPSPOW, 1e-4);
  EXPECT_EQ(host.ireq, 1);
  char mech[16];
  RXR_GET_MECHID(mech, 16);
  EXPECT_EQ(std::string(mech, 16), "MECH_ONE        ");
  std::array<fint, 75> th{};
  RXR_GET_THERMO(th.data());
  EXPECT_TRUE(std::equal(th.begin(), th.end(), host.thermo.begin()));
  // Three identifiers from field 15, the rest of the 200 zero.
  for (fint i : {1, 2, 3, 4, 200}) {
    // The identifiers are 11, 22 and 33, hence 11 * i. Positions 4 and 200 check the first and the
    // last of the zero entries.
    fint id = -1;
    RXR_GET_COMP_ID(&i, &id);
    EXPECT_EQ(id, i <= 3 ? 11 * i : 0) << i;
  }
  EXPECT_TRUE(g_seen.points.empty());
}

TEST_F(RxrInterface, UnknownRequestsSetTheContextAndThresholdAndDoNothingElse) {
  host.tables(1, 1, {0.0, 1.0});
  host.size_vectors(4, 4, 50);
  // The tank (54) and several axial classes are tried, because a request must be recognised as
  // unknown whichever family the class selects.
  for (fint cls : {54, 52, 57, 58}) {
    host.cfgopt[4] = cls;
    for (fint req : {3, -1, 0, 6}) {
      kinrx::EPSPOW = 1e-4;
      // A different threshold for each request, from 4e-7 for request -1 to 1.8e-6 for request 6,
      // so a value kept from the previous call cannot pass.
      host.eps = 2e-7 * static_cast<double>(req + 3);
      host.mechid = "OTHER" + std::to_string(req);
      host.call(req);
      EXPECT_EQ(kinrx::EPSPOW, host.eps);
      EXPECT_EQ(host.ireq, req);
      EXPECT_EQ(host.nvl, -5);
      char mech[16];
      RXR_GET_MECHID(mech, 16);
      // Six characters are compared, the word OTHER and the first character of the number, so
      // request -1 is expected to give OTHER followed by a minus sign.
      EXPECT_EQ(std::string(mech, 6), "OTHER" + std::to_string(req).substr(0, 1));
    }
  }
  EXPECT_TRUE(g_seen.points.empty());
  EXPECT_EQ(g_seen.tank_calls, 0);
  EXPECT_EQ(g_seen.reports, 0);
  EXPECT_EQ(host.f, std::vector<double>(4, -9.0));
  EXPECT_EQ(host.jacv, std::vector<double>(4, -9.0));
}

// For the tank a nonzero NERR after a residual or Jacobian call is also signalled by IREQ = -1. No
// collocation tables are built here, so dutab stays zero.
TEST_F(RxrInterface, StirredTankErrorSignal) {
  host.cfgopt[4] = 54;
  host.size_vectors(2, 2, 10);
  for (fint req : {2, 7}) {
    for (fint left : {0, 4}) {
      g_seen.set_nerr = left;
      host.nerr = 9;  // cleared before the routine
      host.call(req);
      EXPECT_EQ(host.nerr, left);
      // The request word must survive a call without error. Call sets it again each time, so a -1
      // from one pass cannot carry over into the next.
      EXPECT_EQ(host.ireq, left == 0 ? req : -1) << req << " " << left;
      EXPECT_EQ(req == 2 ? host.f[0] : host.jacv[0], 42.0);
    }
  }
  EXPECT_EQ(host.nvl, -5);  // the tank's NVL is its own
  // The report is called without the error test.
  g_seen.set_nerr = 0;
  // The 3 is set before the report and must still be there afterwards, with IREQ unchanged: for
  // request 5 the word is neither cleared nor turned into the -1 signal.
  host.nerr = 3;
  host.call(5);
  EXPECT_EQ(g_seen.reports, 1);
  EXPECT_EQ(host.ireq, 5);
  EXPECT_EQ(host.nerr, 3);
  EXPECT_EQ(g_seen.report.RLEN, 0.0);
}

TEST_F(RxrInterface, WalkVisitsEveryPointWithItsValuesAndDerivatives) {
  host.nvpt = 2;
  host.nglb = 2;
  host.tables(3, 2, {0.0, 0.3, 1.0, 1.6});
  const fint nvl = 4, n = 3;
  // Room for the values and the derivatives of 4 variables and for a coefficient row of 3 words,
  // 11 in total, plus 7 spare words whose count should reach the point routine in LRWK.
  host.size_vectors(100, 100, 2 * nvl + n + 7);
  // Point variable 1 = z^2, variable 2 = 1 - z; the globals 5 and 6.
  const kinrx::Colloc c{host.dutab.data(), host.duwrk.data()};
  host.x[0] = 5.0;
  host.x[1] = 6.0;
  for (fint e = 1; e <= 3; ++e)
    for (fint j = 1; j <= 3; ++j) {
      // The roots lie in 0 to 1 and are mapped onto the element. Three nodes per element represent
      // z^2 exactly, so the derivatives can be checked to rounding error rather than to a
      // discretisation error.
      const double z = c.z(e - 1) + (c.z(e) - c.z(e - 1)) * c.root(j);
      const std::size_t p = static_cast<std::size_t>((e - 1) * 3 + j - 1);
      host.x[2 + 2 * p] = z * z;
      host.x[3 + 2 * p] = 1.0 - z;
    }
  // Request 2 has to come first. Its check on PTCOL expects the zeros that size_vectors put into
  // RWORK, and request 7 writes coefficients there.
  for (fint req : {2, 7}) {
    g_seen = Seen{};
    host.nerr = 7;  // cleared for the axial families too
    host.call(req);
    EXPECT_EQ(host.nerr, 0);
    EXPECT_EQ(host.nvl, nvl);
    ASSERT_TRUE(g_seen.context_ok) << g_seen.context_error;
    // NE NCP + 1 calls: IPT 1, 2, 3, then 5, 6, then 8, 9.
    ASSERT_EQ(g_seen.points.size(), 7u);
    // Points 4 and 7 are missing because they are the first nodes of elements 2 and 3. They repeat
    // the end node of the element before, and continuity rows take their place.
    const fint ipts[] = {1, 2, 3, 5, 6, 8, 9}, jpts[] = {1, 2, 3, 2, 3, 2, 3}, elems[] = {1, 1, 1, 2, 2, 3, 3};
    for (std::size_t q = 0; q < 7; ++q) {
      const auto& pt = g_seen.points[q];
      EXPECT_EQ(pt.IPT, ipts[q]);
      EXPECT_EQ(pt.JPT, jpts[q]);
      EXPECT_EQ(pt.NCP, 2);
      EXPECT_EQ(pt.NPTS, 9);
      const fint e = elems[q];
      const double h = c.z(e) - c.z(e - 1), z = c.z(e - 1) + h * c.root(pt.JPT);
      EXPECT_DOUBLE_EQ(pt.Z, z);
      EXPECT_EQ(g_seen.ptval[q], (std::vector<double>{5.0, 6.0, host.x[static_cast<std::size_t>(2 + 2 * (pt.IPT - 1))],
                                                      host.x[static_cast<std::size_t>(3 + 2 * (pt.IPT - 1))]}));
      // The globals do not vary along z, so their places in the derivative vector must hold zeros
      // and not leftover workspace.
      EXPECT_EQ(g_seen.ptder[q][0], 0.0);
      EXPECT_EQ(g_seen.ptder[q][1], 0.0);
      EXPECT_NEAR(g_seen.ptder[q][2], 2.0 * z, 1e-12);
      EXPECT_NEAR(g_seen.ptder[q][3], -1.0, 1e-12);
      // Output is packed without gaps for the skipped points: IPT 5 is the fourth call (q = 3) and
      // writes at offset 6.
      EXPECT_EQ(g_seen.out_offset[q], static_cast<std::ptrdiff_t>(2 * q));
      for (fint m = 1; m <= n; ++m) {
        if (req == 7) {
          // The table's coefficients belong to an element of length 1; dividing by h turns them
          // into derivatives with respect to z.
          EXPECT_DOUBLE_EQ(g_seen.ptcol[q][static_cast<std::size_t>(m - 1)], c.a(pt.JPT, m) / h);
        } else {
          // Residuals do not need the coefficient row, so request 2 leaves it unfilled, and its n
          // words are counted in LRWK as available.
          EXPECT_EQ(g_seen.ptcol[q][static_cast<std::size_t>(m - 1)], q == 0 ? 0.0 : g_seen.ptcol[0][0]);
        }
      }
      // The rest of RWORK after the point vector.
      EXPECT_EQ(pt.LRWK, req == 2 ? 7 + n : 7);
      EXPECT_EQ(pt.PTJBUF - pt.PTVAL, 2 * nvl + n);
    }
    EXPECT_EQ(req == 2 ? host.nrpt : host.njpt, 2);  // the count of the last point
    // Continuity after the 14 point values: (v=1, e=1), (v=1, e=2), (v=2, e=1), (v=2, e=2).
    const auto at = [&](fint e, fint j, fint v) { return host.x[static_cast<std::size_t>(2 + ((e - 1) * 3 + j - 1) * 2 + v - 1)]; };
    if (req == 2) {
      for (std::size_t k = 0; k < 14; ++k) EXPECT_EQ(host.f[k], 1000.0 * static_cast<double>(ipts[k / 2]) + static_cast<double>(k % 2));
      // Each row is the last node of one element minus the first node of the next. The element
      // index runs fastest, so both boundaries of variable 1 come before those of variable 2.
      const double want[] = {at(1, 3, 1) - at(2, 1, 1), at(2, 3, 1) - at(3, 1, 1), at(1, 3, 2) - at(2, 1, 2),
                             at(2, 3, 2) - at(3, 1, 2)};
      for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(host.f[14 + k], want[k]) << k;
      EXPECT_EQ(host.f[18], -9.0);
    } else {
      // Each of the four continuity rows has two entries, 1 for the left node and -1 for the right
      // one, which fill offsets 14 to 21. Offset 22 must keep its marker.
      for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(host.jacv[14 + k], k % 2 == 0 ? 1.0 : -1.0);
      EXPECT_EQ(host.jacv[22], -9.0);
    }
  }
  EXPECT_EQ(kinrx::EPSPOW, host.eps);
}

TEST_F(RxrInterface, OneElementHasNoContinuityRows) {
  host.tables(1, 3, {0.0, 2.0});
  host.size_vectors(20, 20, 20);
  // One value per point, so the four points fill f[0] to f[3]. The marker in f[4] then shows that
  // nothing was appended for a boundary that does not exist.
  g_seen.count = 1;
  host.call(2);
  ASSERT_EQ(g_seen.points.size(), 4u);
  EXPECT_EQ(host.f[3], 4000.0);
  EXPECT_EQ(host.f[4], -9.0);
  EXPECT_EQ(g_seen.points.front().Z, 0.0);
  EXPECT_EQ(g_seen.points.back().Z, 2.0);
  // A failing point routine does not stop the walk.
  g_seen = Seen{};
  g_seen.set_nerr = 3;
  g_seen.count = 1;
  host.call(7);
  EXPECT_EQ(g_seen.points.size(), 4u);
  EXPECT_EQ(host.nerr, 3);
  // The axial families report failure through NERR alone; the change of IREQ to -1 belongs to the
  // tank.
  EXPECT_EQ(host.ireq, 7);
}

// Each case spoils one condition of a valid setup and expects NERR = 1, a box with the given text,
// no point call and untouched output. The short workspace is 4 words, one below 2 * nvl + n = 2 *
// 1 + 3 = 5.
TEST_F(RxrInterface, RefusalsThroughTheErrorWord) {
  struct Case {
    const char* what;
    std::function<void(Host&)> setup;
    const char* text;
  } cases[] = {
      {"short RWORK", [](Host& h) { h.lrwk = 2 * 1 + 3 - 1; }, "LRWK has at least to be           5"},
      {"no end nodes",
       [](Host& h) {
         // Builds the index table again with one of the two end-node flags at zero. The walk needs
         // a node at both ends, since the inlet and the continuity rows are tied to them.
         fint ne = 2, np = 2, zero = 0, one = 1;
         DUIDX(&ne, &np, &zero, &one, h.dutab.data());
       },
       "must have nodes at both element ends"},
      {"no element", [](Host& h) { h.dutab[0] = 0; }, "hold no element"},
      {"trickle bed not built",
       [](Host& h) {
         h.cfgopt[4] = 57;
         kinrx::RXR_FAMILIES.trickle.res = nullptr;
         kinrx::RXR_FAMILIES.trickle.jac = nullptr;
       },
       "Reactor class  57: the trickle-bed model is not available"},
  };
  for (const auto& k : cases) {
    // Starts from a fresh host so that one case's damage does not reach the next. The assignment
    // keeps the object in place, so g_host stays valid.
    host = Host{};
    host.tables(2, 2, {0.0, 0.5, 1.0});
    host.size_vectors(20, 20, 20);
    k.setup(host);
    refhost::unit_attach_buffer(QVM_INT("ERR", 3));
    g_seen = Seen{};
    host.call(7);
    EXPECT_EQ(host.nerr, 1) << k.what;
    EXPECT_EQ(host.ireq, 7) << k.what;
    EXPECT_TRUE(g_seen.points.empty()) << k.what;
    EXPECT_EQ(host.jacv, std::vector<double>(20, -9.0)) << k.what;
    EXPECT_NE(err_text().find(k.text), std::string::npos) << k.what << "\n" << err_text();
    EXPECT_NE(err_text().find("+---------------------- ERROR ---------------------+"), std::string::npos);
  }
  // The stirred tank not built: also its request word.
  kinrx::RXR_FAMILIES.tank = {"stirred-tank", nullptr, nullptr, nullptr};
  // Two differences between the families are checked from here on: a refused tank request also
  // sets IREQ to -1, while a refused report for class 51 leaves it at 5.
  host.cfgopt[4] = 54;
  host.call(2);
  EXPECT_EQ(host.nerr, 1);
  EXPECT_EQ(host.ireq, -1);
  EXPECT_NE(err_text().find("the stirred-tank model is not available"), std::string::npos);
  // A report that does not exist yet.
  host.nerr = 0;
  kinrx::RXR_FAMILIES.tube.rpt = nullptr;
  host.cfgopt[4] = 51;
  host.call(5);
  EXPECT_EQ(host.nerr, 1);
  EXPECT_EQ(host.ireq, 5);
}

// The grid starts at 0.5 on purpose of the check on RLEN: the expected 3.25 is the last boundary,
// not the distance 3.25 - 0.5 = 2.75.
TEST_F(RxrInterface, ReportGetsTheReactorLengthAndTitlesInTheirLengths) {
  host.tables(2, 2, {0.5, 1.0, 3.25});
  host.size_vectors(4, 4, 20);
  host.rpttxt = "Short";
  // At 44 characters the title is longer than the 32 the report reads, so TAIL must be cut off.
  // The five characters of Short are filled up with 43 blanks.
  host.modttl = std::string(40, 'M') + "TAIL";
  host.call(5);
  ASSERT_EQ(g_seen.reports, 1);
  EXPECT_EQ(g_seen.report.RLEN, 3.25);
  EXPECT_EQ(g_seen.report.LURPT, QVM_INT("RPT", 3));
  EXPECT_EQ(g_seen.rpttxt, "Short" + std::string(43, ' '));
  EXPECT_EQ(g_seen.modttl, std::string(32, 'M'));
  // The report receives the very array lent to the frame, so the pointers are compared and not the
  // contents.
  EXPECT_EQ(g_seen.report.ABBRLST, kinrx::FRAME.lent.ABBRLST);
}

// A small axial model: one global k and one point variable u with
//   inlet (IPT 1): k - 2 = 0 and u - 1 = 0; every point: du/dz + k u = 0.
// Its exact solution is u = exp(-2 z).
void model_res(const kinrx::RxrArgs&, const kinrx::RxrPoint& pt, freal* out, fint* count) {
  // m counts the values as they are written. The walk needs the exact count to place the next
  // point: 2 at the inlet, 1 elsewhere.
  fint m = 0;
  if (pt.IPT == 1) {
    out[m++] = pt.PTVAL[0] - 2.0;
    out[m++] = pt.PTVAL[1] - 1.0;
  } else {
    // The index 0 is the global k and 1 is the point variable u, in PTVAL and PTDER alike.
    out[m++] = pt.PTDER[1] + pt.PTVAL[0] * pt.PTVAL[1];
  }
  *count = m;
}
// Values in the order of the pattern built by model_pattern: at a
// collocation row, column k, then u at the element's nodes in node order.
void model_jac(const kinrx::RxrArgs&, const kinrx::RxrPoint& pt, freal* out, fint* count) {
  // The number of values must agree with the pattern: 2 at the inlet and 1 + (NCP + 1) at the
  // other points, which is 7 for NCP = 5.
  fint m = 0;
  if (pt.IPT == 1) {
    out[m++] = 1.0;
    out[m++] = 1.0;
  } else {
    out[m++] = pt.PTVAL[1];
    // du/dz at this node is the sum of PTCOL times u over the element's nodes, so each node
    // contributes its coefficient. The term k u adds k only at the node where the row is written.
    for (fint k = 1; k <= pt.NCP + 1; ++k) out[m++] = pt.PTCOL[k - 1] + (k == pt.JPT ? pt.PTVAL[0] : 0.0);
  }
  *count = m;
}

TEST_F(RxrInterface, SmallAxialModelJacobianAndSolution) {
  kinrx::RXR_FAMILIES.tube = {"tubular", model_res, model_jac, nullptr};
  host.nglb = 1;
  host.nvpt = 1;
  const fint ncp = 5, nn = ncp + 1;
  host.tables(3, ncp, {0.0, 0.3, 0.6, 1.0});
  const fint np = host.npts();  // 18 points, 16 evaluated
  // One global and 18 point values make 19 unknowns, matched by 2 + 15 + 2 = 19 rows.
  const std::size_t nvar = static_cast<std::size_t>(1 + np);
  const std::size_t nrow = 2 + 15 + 2;  // inlet 2, 15 collocation rows, 2 continuity rows
  // One-based row and column of each Jacobian value, in the order request 7 writes them: point by
  // point, then the continuity rows. In total there are 2 + 15 * 7 + 4 = 111 entries.
  std::vector<std::int64_t> rows, cols;
  fint row = 0;
  for (fint e = 1; e <= 3; ++e)
    for (fint j = e == 1 ? 1 : 2; j <= nn; ++j) {
      const fint ipt = (e - 1) * nn + j;
      if (ipt == 1) {
        rows.insert(rows.end(), {row + 1, row + 2});
        cols.insert(cols.end(), {1, 2});
        row += 2;
        continue;
      }
      ++row;
      rows.push_back(row);
      cols.push_back(1);
      for (fint k = 1; k <= nn; ++k) {
        rows.push_back(row);
        // Column 1 is k, so the nodes of element e start one column after 1 + (e - 1) * 6: node 1
        // of element 2 is column 8.
        cols.push_back(1 + (e - 1) * nn + k);
      }
    }
  for (fint e = 1; e <= 2; ++e) {
    ++row;
    rows.insert(rows.end(), {row, row});
    // The first boundary couples columns 7 and 8, the second 13 and 14. Their values come from the
    // interface, not from model_jac.
    cols.insert(cols.end(), {1 + e * nn, 1 + e * nn + 1});
  }
  ASSERT_EQ(static_cast<std::size_t>(row), nrow);
  ASSERT_EQ(nrow, nvar);
  // The workspace is exactly the minimum, 2 * 2 + 6 = 10 words, which leaves nothing after the
  // coefficient row.
  host.size_vectors(nrow, rows.size(), 2 * 2 + nn);
  auto residuals = [&](const std::vector<double>& x) {
    host.x = x;
    host.call(2);
    EXPECT_EQ(host.nerr, 0);
    return host.f;
  };
  auto jacobian = [&](const std::vector<double>& x) {
    host.x = x;
    host.call(7);
    return host.jacv;
  };
  // A point away from the solution, with k and u both nonzero, so the derivatives of the product k
  // u take part in the comparison.
  std::vector<double> x(nvar, 0.7);
  x[0] = 1.5;
  const auto fd = kinrx_test::check_jacobian(x, rows, cols, jacobian(x), residuals);
  EXPECT_TRUE(fd.ok) << fd.report;
  // Newton's method on the dense system.
  for (int it = 0; it < 20; ++it) {
    // The inlet row fixes k = 2 in the first step. The remaining equations are then linear in u,
    // so the iteration settles well within the limit of 20.
    std::vector<double> r = residuals(x), jv = jacobian(x);
    std::vector<std::vector<double>> a(nvar, std::vector<double>(nvar + 1, 0.0));
    for (std::size_t k = 0; k < rows.size(); ++k)
      a[static_cast<std::size_t>(rows[k] - 1)][static_cast<std::size_t>(cols[k] - 1)] += jv[k];
    // The negated residual is the extra column of the matrix, so the row swaps and eliminations
    // below treat it together with its row.
    for (std::size_t i = 0; i < nvar; ++i) a[i][nvar] = -r[i];
    for (std::size_t p = 0; p < nvar; ++p) {
      // The largest entry in the column becomes the pivot. Without the exchange a small or zero
      // diagonal entry would spoil the division.
      std::size_t best = p;
      for (std::size_t i = p + 1; i < nvar; ++i)
        if (std::fabs(a[i][p]) > std::fabs(a[best][p])) best = i;
      std::swap(a[p], a[best]);
      for (std::size_t i = p + 1; i < nvar; ++i) {
        const double q = a[i][p] / a[p][p];
        for (std::size_t k = p; k <= nvar; ++k) a[i][k] -= q * a[p][k];
      }
    }
    std::vector<double> dx(nvar);
    for (std::size_t i = nvar; i-- > 0;) {
      double s = a[i][nvar];
      for (std::size_t k = i + 1; k < nvar; ++k) s -= a[i][k] * dx[k];
      dx[i] = s / a[i][i];
    }
    double step = 0.0;
    for (std::size_t i = 0; i < nvar; ++i) {
      x[i] += dx[i];
      step = std::fmax(step, std::fabs(dx[i]));
    }
    if (step < 1e-13) break;
  }
  for (double v : residuals(x)) EXPECT_NEAR(v, 0.0, 1e-12);
  // Requests 2 and 7 allocate nothing.
  const std::int64_t before = kinrx_test::allocation_count();
  // The interface is called directly here, because the helpers above return copies of the vectors
  // and would add allocations of their own.
  host.call(2);
  host.call(7);
  EXPECT_EQ(kinrx_test::allocation_count(), before);
  const kinrx::Colloc c{host.dutab.data(), host.duwrk.data()};
  for (fint e = 1; e <= 3; ++e)
    for (fint j = 1; j <= nn; ++j) {
      const double z = c.z(e - 1) + (c.z(e) - c.z(e - 1)) * c.root(j);
      // The residuals vanish to 1e-12, but the profile is a piecewise polynomial approximation of
      // the exponential, so the comparison with the closed form needs the wider 5e-7.
      EXPECT_NEAR(x[static_cast<std::size_t>(1 + (e - 1) * nn + j - 1)], std::exp(-2.0 * z), 5e-7) << z;
    }
}

}  // namespace
