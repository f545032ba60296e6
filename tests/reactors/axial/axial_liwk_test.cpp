// The integer-workspace code of the axial structure exports, per family on
// an example block: a call with too little IWORK gives code 10 and a
// length; with that length the pattern is the one of a call with a large
// IWORK, with one word less it is code 10 and the same length again.  The
// tubes of the two published networks have large rate blocks (325 and 553
// reactions); the user-kinetics tube's rate block calls its user routine in
// the pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "refhost/dispatch.h"
#include "refhost/driver_bfb.h"
#include "refhost/driver_trickle.h"
#include "tests/reactors/tube/tube_driver.h"

namespace {

struct Pattern {
  std::int64_t nerr = 0, nnz = 0, liwk = 0, neq = 0;
  std::vector<std::int64_t> irow, jcol, gnzptr, sgrpw, saptr, scptr, septr, sfptr, sgptr;
  std::vector<std::int64_t> saidx, sbidx, scidx, sdidx, seidx, sfidx, sgidx;
};

// One call of the family's structure export with IROW, JCOL and the side
// lists of cap words and IWORK of liwk words; what it wrote.
template <class Family>
Pattern structure(kinrx_test::DriverBlock<Family>& t, std::int64_t cap, std::int64_t liwk) {
  refhost::BlockRun& r = t.run;
  const auto& e = t.fam.exports();
  const refhost::AxialStructureCall c = refhost::axial_structure_call(r, e.structure, e.comp_id, cap, liwk);
  Pattern p;
  p.nerr = c.nerr;
  p.nnz = c.nnz;
  p.liwk = c.liwk;
  p.neq = c.neq;
  if (c.nerr != 0) return p;
  auto head = [](const std::vector<std::int64_t>& v, std::int64_t n) {
    return std::vector<std::int64_t>(v.begin(), v.begin() + n);
  };
  p.irow = head(r.irow, c.nnz);
  p.jcol = head(r.jcol, c.nnz);
  p.gnzptr = r.gnzptr;
  p.sgrpw = r.sgrpw;
  p.saptr = r.saptr;
  p.scptr = r.scptr;
  p.septr = r.septr;
  p.sfptr = r.sfptr;
  p.sgptr = r.sgptr;
  const std::size_t last = static_cast<std::size_t>(r.ngrp);
  p.saidx = head(r.saidx, r.saptr[last] - 1);
  p.sbidx = head(r.sbidx, r.saptr[last] - 1);
  p.scidx = head(r.scidx, r.scptr[last] - 1);
  p.sdidx = head(r.sdidx, r.scptr[last] - 1);
  p.seidx = head(r.seidx, r.septr[last] - 1);
  p.sfidx = head(r.sfidx, r.sfptr[last] - 1);
  p.sgidx = head(r.sgidx, r.sgptr[last] - 1);
  return p;
}

void expect_same(const Pattern& a, const Pattern& b) {
  EXPECT_EQ(a.nnz, b.nnz);
  EXPECT_EQ(a.neq, b.neq);
  EXPECT_EQ(a.irow, b.irow);
  EXPECT_EQ(a.jcol, b.jcol);
  EXPECT_EQ(a.gnzptr, b.gnzptr);
  EXPECT_EQ(a.sgrpw, b.sgrpw);
  using List = std::vector<std::int64_t> Pattern::*;
  for (List l : {&Pattern::saptr, &Pattern::scptr, &Pattern::septr, &Pattern::sfptr, &Pattern::sgptr,
                 &Pattern::saidx, &Pattern::sbidx, &Pattern::scidx, &Pattern::sdidx, &Pattern::seidx,
                 &Pattern::sfidx, &Pattern::sgidx})
    EXPECT_EQ(a.*l, b.*l);
}

// Family's example: the workspace code from a short IWORK, its length
// exact.
template <class Family>
void check_example(const std::string& dir, const std::string& name) {
  kinrx_test::DriverBlock<Family> t(name);
  t.pass.host().keep_slots = true;
  t.pass.load(std::string(KINRX_SOURCE_DIR) + "/" + dir);
  std::string why;
  ASSERT_TRUE(t.prepare(why)) << why;
  const std::int64_t cap = t.run.nnz;
  const Pattern large = structure(t, cap, 1 << 22);
  ASSERT_EQ(large.nerr, 0) << refhost::unit_buffer(kinrx_test::kStd);

  const Pattern first = structure(t, cap, 1);
  ASSERT_EQ(first.nerr, 10) << refhost::unit_buffer(kinrx_test::kStd);
  ASSERT_GT(first.liwk, 1);
  const Pattern exact = structure(t, cap, first.liwk);
  ASSERT_EQ(exact.nerr, 0) << refhost::unit_buffer(kinrx_test::kStd);
  expect_same(exact, large);
  const Pattern less = structure(t, cap, first.liwk - 1);
  EXPECT_EQ(less.nerr, 10);
  EXPECT_EQ(less.liwk, first.liwk);
  const Pattern half = structure(t, cap, first.liwk / 2);
  EXPECT_EQ(half.nerr, 10);
  EXPECT_EQ(half.liwk, first.liwk);
  // No box: a capacity code is not an error.
  EXPECT_EQ(refhost::unit_buffer(kinrx_test::kStd).find("LIWK has at least to be"), std::string::npos);
}

}  // namespace

TEST(AxialWorkspace, TheLengthOfCodeTenIsExactInEveryFamily) {
  {
    SCOPED_TRACE("tube");
    check_example<refhost::TubeFamily>("examples/steam-reformer", "reformer");
  }
  {
    SCOPED_TRACE("trickle bed");
    check_example<refhost::TrickleFamily>("examples/trickle-bed", "styrene");
  }
  {
    SCOPED_TRACE("bubbling bed");
    check_example<refhost::BedFamily>("examples/fluidized-bed", "dehydration");
  }
  for (const char* net : {"GRI30", "NDODEC"}) {
    SCOPED_TRACE(net);
    check_example<refhost::TubeFamily>("bench/data", net);
  }
  std::string why;
  ASSERT_TRUE(refhost::load_user_library(KINRX_USERKIN_LIB, &why)) << why;
  SCOPED_TRACE("user-kinetics tube");
  check_example<refhost::TubeFamily>("examples/user-kinetics", "hydrogenation");
}
