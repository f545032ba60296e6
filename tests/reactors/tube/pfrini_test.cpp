// The tube's start values: the fresh vector ('B') entry by entry, the
// first point's derived stream and geometry values, the copy to every
// point, and the refusals (a feed without molar volume, heterogeneous
// rates without catalyst entries).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reactors/tube/tubeblock.h"
#include "reactors/tube/tubelayout.h"
#include "refhost/unittab.h"

namespace {

using namespace kinrx;

// Units whose output goes to memory buffers, so a test can search the messages of a call: the
// molar-volume refusal is looked up on kErrU, the option refusals on kStdU.
constexpr fint kStdU = 61, kErrU = 62;

// A two-component tube with everything axial_start needs. The pointers and views in b and s refer
// to the vectors and to nerr of this same object, so a test can change cfgopt or feed after
// construction and the next call sees it. A copied Start would still refer to the original's
// storage.
struct Start {
  fint n = 2, nrxn = 2, nrev = 1, nextcf = 0, nexgrp = 0, ntexp = 1, nactcl = 1, ngrp = 0, nvl = 0, nglb = 0,
       nvidx = 0, nerr = 0;
  std::vector<fint> cfgopt = std::vector<fint>(40, 0), kinopt = std::vector<fint>(15, 0),
                    rxnrec = std::vector<fint>(48, 0), usrcls = std::vector<fint>(410, 0),
                    vidx = std::vector<fint>(86), gptr = std::vector<fint>(12), gidx = std::vector<fint>(2000);
  std::vector<double> x, mw = {2.016, 18.015}, rwork = std::vector<double>(100);
  // FEED holds five stream words, the fifth being the molar volume, then the mole fractions. The
  // values are mostly distinct so that a word landing in the wrong entry shows up.
  std::vector<double> feed = {100.0, 700.0, 2000.0, -2.0e5, 3.0, 0.4, 0.6},
                      spec = {12.0, 0.1, 0.12, -1.0, 900.0, 0.45, 0.005};
  std::vector<double> lna = {10.0, 11.0}, ea = {5e4, 6e4}, keqcof = {1, 2, 3, 4}, keqmul = {0.5}, texp = {1.5},
                      usr1 = {7, 8, 9}, usr2 = {4, 5, 6};
  AxialFamily fam;
  AxialFlags flags;
  AxialBlock b;
  AxialStart s;

  // Options must be set before PFRVIDX runs, because the layout it returns fixes nvl and nglb, and
  // with them the size of x.
  explicit Start(fint cls, fint heat = 41, fint film = 0, fint basis = 264) {
    cfgopt[3] = heat;
    cfgopt[4] = cls;
    cfgopt[13] = film;
    cfgopt[25] = basis;
    cfgopt[28] = 291;
    cfgopt[29] = cls == 52 || cls == 56 ? 1 : 0;
    kinopt[8] = 1;
    kinopt[9] = 72;
    kinopt[12] = 132;
    usrcls[1] = 1;  // USRCLS(2, 0)
    usrcls[2] = 1;  // (3, 0)
    usrcls[3] = 1;  // (4, 0)
    usrcls[4] = 2;  // (5, 0)
    usrcls[5] = 1;  // (6, 0)
    PFRVIDX(&n, &nrxn, &nrev, &nextcf, &nexgrp, &ntexp, &nactcl, &ngrp, cfgopt.data(), kinopt.data(),
            rxnrec.data(), usrcls.data(), &nvl, &nglb, &nvidx, vidx.data(), gptr.data(), gidx.data());
    // One point takes nvl - nglb words; x holds the globals once and then four points. The fill of
    // -3.0 marks words that no call has written.
    const fint nvpt = nvl - nglb;
    x.assign(static_cast<std::size_t>(nglb + 4 * nvpt), -3.0);
    fam.name = "tubular";
    fam.nvidx = 86;
    fam.flags = &flags;
    // The plan has a single start step, tube_derive.
    fam.plan = [](const AxialBlock&, AxialPlan& p) {
      p.nstart = 1;
      p.start[0] = {0, tube_derive};
    };
    fam.refuse = tube_refuse_options;
    fam.fresh = tube_fresh;
    fam.check = tube_start_check;
    b.NCOMP = n;
    b.NRXN = nrxn;
    b.NREV = nrev;
    b.NTEXP = ntexp;
    b.NACTCL = nactcl;
    b.NVPT = nvpt;
    b.NGLB = nglb;
    b.NVL = nvl;
    b.CFGOPT = Vec<const fint>(cfgopt.data(), 40);
    b.KINOPT = Vec<const fint>(kinopt.data(), 15);
    // Ten words per column, rows counted from 1 and columns from 0, so USRCLS(2, 0) is usrcls[1].
    b.USRCLS = Mat<const fint>(usrcls.data(), 10, 41, 1, 0);
    b.MWCOMP = Vec<const freal>(mw.data(), n);
    b.VIDXTAB = Vec<const fint>(vidx.data(), 86);
    b.LRWK = 100;
    b.RWORK = rwork.data();
    b.LUSTD = kStdU;
    b.LUERR = kErrU;
    b.NERR = &nerr;
    s.X = x.data();
    s.NE = 2;
    s.NCP = 1;
    s.FEED = feed.data();
    s.SPEC = spec.data();
    s.TREF = 650.0;
    s.RXNLNA = lna.data();
    s.RXNEA = ea.data();
    s.KEQCOF = keqcof.data();
    s.KEQMUL = keqmul.data();
    s.RXNTEXP = texp.data();
    s.USRINI1 = usr1.data();
    s.USRINI2 = usr2.data();
    refhost::unit_attach_buffer(kStdU);
    refhost::unit_attach_buffer(kErrU);
  }
  // Word w of entry k at point p. Both the start in vidx and w count from 1, hence the - 2: an
  // entry starting at 50 with w = 2, p = 2 and NVPT = 100 gives index 150. Entries up to 46 are
  // globals and exist once, so p must stay 1 for them.
  double at(fint k, fint w = 1, fint p = 1) const {
    return x[static_cast<std::size_t>(vidx[static_cast<std::size_t>(k - 1)] + w - 2 + (p - 1) * b.NVPT)];
  }
};

TEST(TubeStart, FreshVectorPlacesFeedSpecificationsAndParameters) {
  Start t(52);
  axial_start(t.fam, t.b, t.s, 'B');
  ASSERT_EQ(t.nerr, 0);
  for (fint w = 1; w <= 5; ++w) EXPECT_EQ(t.at(1, w), t.feed[static_cast<std::size_t>(w - 1)]);
  EXPECT_EQ(t.at(2, 2), 0.6);
  // The second stream's composition starts as the feed's.
  EXPECT_EQ(t.at(6, 1), 0.4);
  EXPECT_EQ(t.at(24), 900.0);   // SPEC(5) catalyst density
  EXPECT_EQ(t.at(25), 0.005);   // SPEC(7) particle diameter
  EXPECT_EQ(t.at(26), 0.45);    // SPEC(6) voidage
  EXPECT_EQ(t.at(16), 12.0);
  EXPECT_EQ(t.at(18), 12.0);
  EXPECT_EQ(t.at(20), 0.1);
  EXPECT_EQ(t.at(22), 0.1);
  EXPECT_EQ(t.at(19), 0.12);
  EXPECT_EQ(t.at(21), 0.12);
  // These entries have no word in SPEC and start at 1.
  for (fint k : {27, 29, 30}) EXPECT_EQ(t.at(k), 1.0) << k;
  EXPECT_EQ(t.at(35, 1), 1.0);
  EXPECT_EQ(t.at(35, 2), 1.0);
  EXPECT_EQ(t.at(36), 650.0);
  EXPECT_EQ(t.at(37, 2), 11.0);
  EXPECT_EQ(t.at(38, 1), 5e4);
  EXPECT_EQ(t.at(39), 1.5);
  EXPECT_EQ(t.at(40), 0.5);
  EXPECT_EQ(t.at(41, 4), 4.0);
  // USRINI1 fills the point blocks 73 (USRCLS(2,0)), 74 ((4,0)), 75
  // ((3,0)); USRINI2 the globals 44 ((5,0)), 45 ((7,0)), 46 ((6,0)).
  EXPECT_EQ(t.at(73), 7.0);
  EXPECT_EQ(t.at(74), 8.0);
  EXPECT_EQ(t.at(75), 9.0);
  EXPECT_EQ(t.at(44, 1), 4.0);
  EXPECT_EQ(t.at(44, 2), 5.0);
  // Entry 45 has no words here because USRCLS(7, 0) is 0, so the third value of USRINI2 falls to
  // entry 46.
  EXPECT_EQ(t.at(46), 6.0);
  EXPECT_EQ(t.at(50, 2), 0.0);  // cleared
  EXPECT_EQ(t.at(50, 2, 2), -3.0);  // later points untouched
}

TEST(TubeStart, RecomputeDerivesTheFirstPointAndCopiesIt) {
  Start t(51, 41, 0, 264);
  t.cfgopt[29] = 0;
  axial_start(t.fam, t.b, t.s, 'B');
  // 'I' works on the vector 'B' has filled; without that first call it would find the -3.0 fill as
  // its feed.
  axial_start(t.fam, t.b, t.s, 'I');
  ASSERT_EQ(t.nerr, 0) << refhost::unit_buffer(kStdU);
  EXPECT_DOUBLE_EQ(t.at(3), 0.4 * 2.016 + 0.6 * 18.015);
  EXPECT_DOUBLE_EQ(t.at(4), 1.0 / 3.0);
  for (fint p = 1; p <= 4; ++p) {
    EXPECT_EQ(t.at(50, 2, p), 700.0);
    // Basis 264 turns the mole fraction into a concentration by dividing by the molar volume: 0.4
    // / 3.0.
    EXPECT_DOUBLE_EQ(t.at(51, 1, p), 0.4 / 3.0);  // molar concentration
    EXPECT_EQ(t.at(83, 1, p), 0.1);
    EXPECT_EQ(t.at(84, 1, p), 0.12);
    // 0.01 is the square of the 0.1 in SPEC(2). The comparison allows only a few units in the last
    // place, so the factor has to keep all its digits.
    EXPECT_EQ(t.at(85, 1, p), 0.7853999733924866 * 0.01);
  }
  EXPECT_EQ(t.at(5, 3), 2000.0);
  EXPECT_EQ(t.at(8), t.at(4));
}

TEST(TubeStart, RefusesAFeedWithoutMolarVolumeAndCatalystlessRatesOrFilm) {
  Start t(52);
  t.feed[4] = 0.0;
  axial_start(t.fam, t.b, t.s, 'B');
  // Taken after 'B', so the comparison below covers only what 'I' writes.
  const std::vector<double> fresh = t.x;
  axial_start(t.fam, t.b, t.s, 'I');
  EXPECT_EQ(t.nerr, 1);
  EXPECT_NE(refhost::unit_buffer(kErrU).find("molar volume is 0"), std::string::npos);
  EXPECT_EQ(t.x, fresh);  // refused before the mean molecular weight or any start value is written
  for (fint cls : {51, 53}) {
    Start h(cls);
    // Set after construction, because the constructor leaves this word 0 for classes 51 and 53.
    h.cfgopt[29] = 1;
    axial_start(h.fam, h.b, h.s, 'B');
    EXPECT_EQ(h.nerr, 1);
    EXPECT_EQ(h.at(1, 1), -3.0);  // nothing written
    EXPECT_NE(refhost::unit_buffer(kStdU).find("Heterogeneous reactions"), std::string::npos);
    // The pellet film likewise.
    h.cfgopt[29] = 0;
    // With the heterogeneous word back at 0, only the film option can cause the second refusal.
    h.cfgopt[13] = 2;
    refhost::unit_attach_buffer(kStdU);
    axial_start(h.fam, h.b, h.s, 'B');
    EXPECT_EQ(h.nerr, 1);
    EXPECT_NE(refhost::unit_buffer(kStdU).find("pellet-film resistance"), std::string::npos);
  }
}

}  // namespace
