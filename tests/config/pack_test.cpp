// The packed reactor block: sizes of mode 'I' against the words the
// packing fills, every section read back through the directory and
// compared with its source, the edge cases of empty networks, and
// sections whose sources are shorter than the sections or whose lengths
// come out negative.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/limits.h"
#include "frame/rxr_interface.h"
#include "reactors/cstr/tankrun.h"
#include "refhost/packblock.h"
#include "support/cfgpass.h"

namespace {

using kinrx::fint;
using kinrx_test::CfgPass;
using refhost::FamilyTables;
using refhost::PackedBlock;
using refhost::PackInputs;
using refhost::PackReader;
namespace pk = refhost::pk;
using I = std::vector<fint>;
using D = std::vector<double>;

std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A configuration pass on fixture or example files.
struct Config {
  CfgPass pass;
  explicit Config(const std::string& name) : pass(name) {}
  void files_from(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".cfg" || e.path().extension() == ".mch")
        pass.write(e.path().filename().string(), slurp(e.path()));
  }
  kinrx::KinCfg& v() { return pass.v(); }
};

std::filesystem::path fixture(const char* f) { return std::filesystem::path(KINRX_FIXTURES) / "pack" / f; }

// Tables of a stirred tank with n components, laid out as the tank's
// layout and structure exports leave them: 37 layout entries, 7 groups,
// and a pattern whose stream relations (14n+6 pairs) come before the
// groups' pairs, so IROW and JCOL are longer than GNZPTR counts.  The
// values are distinct, so that a section taken from the wrong place shows.
FamilyTables stirred_tank(fint n) {
  FamilyTables f;
  f.ngrp = 7;
  f.nvidx = 37;
  for (fint k = 1; k <= 37; ++k) f.vidxtab.push_back(1 + 3 * (k - 1));
  f.gptr = {1, 3, 3 + n + 7, 30 + n, 30 + 4 * n + 11, 30 + 4 * n + 22, 30 + 4 * n + 33, 30 + 4 * n + 40};
  for (fint k = 1; k < f.gptr[7]; ++k) f.gidx.push_back(100 + k);
  const fint pairs[7] = {0, 3 * n, 9 * n + 4, 4 * n + 2, 11, 11, 7};
  f.gnzptr = {1};
  for (fint p : pairs) f.gnzptr.push_back(f.gnzptr.back() + p);
  const fint total = 14 * n + 6 + f.gnzptr[7] - 1;
  for (fint k = 1; k <= total; ++k) {
    f.irow.push_back(1000 + k);
    f.jcol.push_back(5000 + k);
  }
  f.sgrpw = {0, 21, 22, 0, 0, 0, 0};
  f.saptr = {1, 1, 1 + 2 * n, 1 + 5 * n, 1 + 5 * n, 1 + 5 * n, 1 + 5 * n, 1 + 5 * n};
  for (fint k = 1; k < f.saptr[7]; ++k) f.saidx.push_back(200 + k), f.sbidx.push_back(300 + k);
  f.scptr = {1, 1, 4, 4 + n, 4 + n, 4 + n, 4 + n, 4 + n};
  for (fint k = 1; k < f.scptr[7]; ++k) f.scidx.push_back(400 + k), f.sdidx.push_back(500 + k);
  f.septr = {1, 1, 3, 5, 5, 5, 5, 5};
  for (fint k = 1; k < f.septr[7]; ++k) f.seidx.push_back(600 + k);
  f.sfptr = {1, 3, 5, 8, 8, 8, 8, 8};
  for (fint k = 1; k < f.sfptr[7]; ++k) f.sfidx.push_back(700 + k);
  f.sgptr = {1, 1, 3, 3 + n, 3 + 2 * n + 1, 3 + 2 * n + 2, 3 + 2 * n + 3, 3 + 2 * n + 4};
  return f;
}

// Tables of an axial block with the collocation tables of two elements
// with three interior points (N0 = N1 = 1, N = 4): DUTAB word 17 is 58 and
// DUWRK holds 57 words.
FamilyTables collocated(fint nvidx, fint ngrp) {
  FamilyTables f;
  f.ngrp = ngrp;
  f.nvidx = nvidx;
  for (fint k = 1; k <= nvidx; ++k) f.vidxtab.push_back(2 * k - 1);
  f.gptr = {1};
  f.gnzptr = {1};
  f.saptr = f.scptr = f.septr = f.sfptr = f.sgptr = {1};
  for (fint g = 1; g <= ngrp; ++g) {
    f.gptr.push_back(f.gptr.back() + g + 1);
    f.gnzptr.push_back(f.gnzptr.back() + 2 * g);
    f.saptr.push_back(f.saptr.back() + (g % 2));
    f.scptr.push_back(f.scptr.back() + (g % 3 == 0 ? 2 : 0));
    f.septr.push_back(f.septr.back() + 1);
    f.sfptr.push_back(f.sfptr.back() + (g == 2 ? 3 : 0));
    f.sgptr.push_back(f.sgptr.back() + g);
    f.sgrpw.push_back(g == 2 ? 17 : 0);
  }
  for (fint k = 1; k < f.gptr.back(); ++k) f.gidx.push_back(10 + k);
  // The whole block's pattern runs over every point: longer than one
  // point's pairs.
  for (fint k = 1; k < 5 * f.gnzptr.back(); ++k) f.irow.push_back(k), f.jcol.push_back(-k);
  for (fint k = 1; k < f.saptr.back(); ++k) f.saidx.push_back(30 + k), f.sbidx.push_back(40 + k);
  for (fint k = 1; k < f.scptr.back(); ++k) f.scidx.push_back(50 + k), f.sdidx.push_back(60 + k);
  for (fint k = 1; k < f.septr.back(); ++k) f.seidx.push_back(70 + k);
  for (fint k = 1; k < f.sfptr.back(); ++k) f.sfidx.push_back(80 + k);
  f.dutab = {2, 3, 1, 1, 2, 4, 1, 4, 5, 6, 10, 14, 18, 22, 38, 54, 58};
  for (int k = 1; k <= 57; ++k) f.duwrk.push_back(0.25 * k);
  return f;
}

// What section k must hold: the text's table read off the sources.
struct Want {
  I ints;
  D reals;
};

I take(const fint* p, fint n) { return n > 0 ? I(p, p + n) : I{}; }
D take(const double* p, fint n) { return n > 0 ? D(p, p + n) : D{}; }
fint last(const fint* ptr, fint k) { return k >= 1 && ptr[k - 1] > 1 ? ptr[k - 1] - 1 : 0; }

// nc: the component count (KDIMS word 1 when not given).
std::vector<Want> wanted(kinrx::KinCfg& v, FamilyTables& f, fint ncomp = -1) {
  std::vector<Want> w(refhost::kPackSections + 1);
  const fint nc = ncomp >= 0 ? ncomp : v.KDIMS(1), nr = *v.NRXN, nrev = *v.NREV, next = *v.NEXT;
  fint ntexp = 0;
  for (fint r = 1; r <= nr; ++r) ntexp += v.RXNREC(7, r) == 2;
  const fint counts[14] = {0, nc, nr, nrev, next, *v.NEXTCF, *v.NEXGRP, ntexp, *v.NACTCL, *v.NEXGPT, f.ngrp, f.nvidx,
                           0, 0};
  for (int k = 1; k <= 13; ++k) w[k].ints = {counts[k]};
  w[pk::THERMO].ints = take(v.THERMO.p, 75);
  w[pk::CFGOPT].ints = take(v.CFGOPT.p, 40);
  w[pk::KINOPT].ints = take(v.KINOPT.p, 15);
  w[pk::RXNREC].ints = take(v.RXNREC.p, 24 * nr);
  w[pk::INTRPTR].ints = take(v.INTRPTR.p, nr + 1);
  w[pk::INTPPTR].ints = take(v.INTPPTR.p, nr + 1);
  w[pk::INTRIDX].ints = take(v.INTRIDX.p, last(v.INTRPTR.p, nr + 1));
  w[pk::INTPIDX].ints = take(v.INTPIDX.p, last(v.INTPPTR.p, nr + 1));
  w[pk::SPRPTR].ints = take(v.SPRPTR.p, nc + 1);
  w[pk::SPRRXN].ints = take(v.SPRRXN.p, last(v.SPRPTR.p, nc + 1));
  w[pk::SPRPOS].ints = take(v.SPRPOS.p, last(v.SPRPTR.p, nc + 1));
  w[pk::SPPPTR].ints = take(v.SPPPTR.p, nc + 1);
  w[pk::SPPRXN].ints = take(v.SPPRXN.p, last(v.SPPPTR.p, nc + 1));
  w[pk::SPPPOS].ints = take(v.SPPPOS.p, last(v.SPPPTR.p, nc + 1));
  w[pk::ORDPTR].ints = take(v.ORDPTR.p, nr + 1);
  w[pk::ORDIDX].ints = take(v.ORDIDX.p, last(v.ORDPTR.p, nr + 1));
  w[pk::EXTRXN].ints = take(v.EXTRXN.p, next);
  w[pk::EXTNGR].ints = take(v.EXTNGR.p, next);
  w[pk::EXGPTR].ints = take(v.EXGPTR.p, *v.NEXGPT);
  w[pk::EXGIDX].ints = take(v.EXGIDX.p, last(v.EXGPTR.p, *v.NEXGPT));
  w[pk::ACTPTR].ints = take(v.ACTPTR.p, *v.NACTPT);
  // ACTTAB from its first word, one class more than NACTCL; past the
  // host's 100 classes the section is zero.
  const fint nact = 10 * (*v.NACTCL + 1);
  w[pk::ACTTAB].ints = take(v.ACTTAB.p, nact < 1000 ? nact : 1000);
  w[pk::ACTTAB].ints.resize(static_cast<std::size_t>(nact), 0);
  w[pk::ACTLST].ints = take(v.ACTLST.p, last(v.ACTPTR.p, *v.NACTPT));
  w[pk::USRCLS].ints = take(v.USRCLS.p, 410);
  for (fint word = 1; word <= 16; ++word)
    for (fint c = 1; c <= nc; ++c) w[pk::COMPTAB].ints.push_back(v.COMPTAB(word, c));
  w[pk::VIDXTAB].ints = take(f.vidxtab.data(), f.nvidx);
  w[pk::GPTR].ints = take(f.gptr.data(), f.ngrp + 1);
  w[pk::GIDX].ints = take(f.gidx.data(), last(f.gptr.data(), f.ngrp + 1));
  w[pk::GNZPTR].ints = take(f.gnzptr.data(), f.ngrp + 1);
  w[pk::IROW].ints = take(f.irow.data(), last(f.gnzptr.data(), f.ngrp + 1));
  w[pk::JCOL].ints = take(f.jcol.data(), last(f.gnzptr.data(), f.ngrp + 1));
  // One SGRPW word per group; the section's last word is zero.
  w[pk::SGRPW].ints = take(f.sgrpw.data(), f.ngrp);
  w[pk::SGRPW].ints.push_back(0);
  w[pk::SAPTR].ints = take(f.saptr.data(), f.ngrp + 1);
  w[pk::SAIDX].ints = take(f.saidx.data(), last(f.saptr.data(), f.ngrp + 1));
  w[pk::SBIDX].ints = take(f.sbidx.data(), last(f.saptr.data(), f.ngrp + 1));
  w[pk::SCPTR].ints = take(f.scptr.data(), f.ngrp + 1);
  w[pk::SCIDX].ints = take(f.scidx.data(), last(f.scptr.data(), f.ngrp + 1));
  w[pk::SDIDX].ints = take(f.sdidx.data(), last(f.scptr.data(), f.ngrp + 1));
  w[pk::SEPTR].ints = take(f.septr.data(), f.ngrp + 1);
  w[pk::SEIDX].ints = take(f.seidx.data(), last(f.septr.data(), f.ngrp + 1));
  w[pk::SFPTR].ints = take(f.sfptr.data(), f.ngrp + 1);
  w[pk::SFIDX].ints = take(f.sfidx.data(), last(f.sfptr.data(), f.ngrp + 1));
  w[pk::SGPTR].ints = take(f.sgptr.data(), f.ngrp + 1);
  w[pk::DUTAB].ints = f.dutab;
  w[pk::INTRCOEF].reals = take(v.INTRCOEF.p, last(v.INTRPTR.p, nr + 1));
  w[pk::INTPCOEF].reals = take(v.INTPCOEF.p, last(v.INTPPTR.p, nr + 1));
  w[pk::ORDEXP].reals = take(v.ORDEXP.p, last(v.ORDPTR.p, nr + 1));
  w[pk::EXGMUL].reals = take(v.EXGMUL.p, last(v.EXGPTR.p, *v.NEXGPT));
  w[pk::TKREF].reals = {*v.TKREF};
  w[pk::RXNLNA].reals = take(v.RXNLNA.p, nr);
  w[pk::RXNEA].reals = take(v.RXNEA.p, nr);
  w[pk::KEQCOF].reals = take(v.KEQCOF.p, 4 * nrev);
  w[pk::KEQMUL].reals = take(v.KEQMUL.p, nrev);
  w[pk::RXNTEXP].reals = take(v.RXNTEXP.p, ntexp);
  w[pk::MWCOMP].reals = take(v.MWCOMP.p, nc);
  w[pk::ATOMCNT].reals = take(v.ATOMCNT.p, 5 * nc);
  w[pk::UNITCNV].reals = take(v.UNITCNV.p, 10);
  w[pk::KINRPAR].reals = take(v.KINRPAR.p, 10);
  // DUWRK holds DUTAB(17) - 1 words; the section's last word is zero.
  if (f.dutab[16] > 0) {
    w[pk::DUWRK].reals = take(f.duwrk.data(), f.dutab[16] - 1);
    w[pk::DUWRK].reals.push_back(0.0);
  }
  w[pk::EPSPOW].reals = {*v.EPSOUT};
  return w;
}

// Every integer and real section of a block read back against what it must
// hold.
void expect_sections(const PackReader& r, const std::vector<Want>& w) {
  for (int k = 1; k <= pk::DUTAB; ++k) {
    const auto got = r.ints(k);
    EXPECT_EQ(I(got.begin(), got.end()), w[k].ints) << "section " << k << " " << refhost::pack_section_name(k);
  }
  for (int k = pk::INTRCOEF; k <= pk::EPSPOW; ++k) {
    const auto got = r.reals(k);
    EXPECT_EQ(D(got.begin(), got.end()), w[k].reals) << "section " << k << " " << refhost::pack_section_name(k);
  }
}

// Packs the configuration with the family's tables, reads the block back
// through its directory and compares every section with its source.
void round_trip(kinrx::KinCfg& v, refhost::KinCfgHost& h, FamilyTables& f, const std::string& what) {
  SCOPED_TRACE(what);
  PackInputs in;
  in.from_config(h);
  in.from_family(f);
  in.set_mechid("MECH-" + what);
  const PackedBlock b = refhost::pack_block(in, 3, 2, 5);
  const PackReader r(b);
  ASSERT_TRUE(r.ok()) << r.error();
  expect_sections(r, wanted(v, f));
  EXPECT_EQ(r.mechid(), std::string("MECH-" + what).append(16 - 5 - what.size(), ' ').substr(0, 16));
  EXPECT_EQ(r.comptab(15, v.KDIMS(1)), v.KDIMS(1) > 0 ? v.COMPTAB(15, v.KDIMS(1)) : 0);
}

// The sources of one round trip: a configuration pass and the family's
// tables.
struct Case {
  const char* what;
  const char* example;  // folder under examples/, or "" for the text below
  const char* name;
  std::string cfg;
  FamilyTables (*family)(fint ncomp);
};

FamilyTables tube(fint) { return collocated(12, 9); }
FamilyTables bed(fint) { return collocated(40, 14); }

std::string activity_classes(int n) {
  std::string s = "REACTION COMPONENTS = CH4, H2O, CO, H2\nREACTION MECHANISM\nSMR : CH4 + H2O => CO + 3*H2\nEND\n";
  for (int k = 1; k <= n; ++k) s += "ACTIVITY CLASS NAME = C" + std::to_string(k) + "\n";
  s += "ACTIVITY (SMR) = C1, C" + std::to_string(n) + "\n";
  return s;
}

TEST(PackedBlock, EverySectionComesBackThroughTheDirectory) {
  const Case cases[] = {
      {"empty", "", "E", "TITLE = nothing to react\n", stirred_tank},
      {"reformer", "steam-reformer", "reformer", "", tube},
      {"network", "", "network", slurp(fixture("network.cfg")), stirred_tank},
      {"network-bed", "", "network", slurp(fixture("network.cfg")), bed},
      {"100 classes", "", "A", activity_classes(100), tube},
      {"tank", "stirred-tank", "esterification", "", stirred_tank},
  };
  for (const Case& c : cases) {
    Config cf(c.name);
    if (*c.example)
      cf.files_from(std::filesystem::path(KINRX_SOURCE_DIR) / "examples" / c.example);
    else
      cf.pass.cfg(c.cfg);
    ASSERT_EQ(cf.pass.run(), 0) << c.what << "\n" << cf.pass.out();
    FamilyTables f = c.family(cf.v().KDIMS(1));
    round_trip(cf.v(), cf.pass.host(), f, c.what);
  }
}

// The network fixture with a stirred tank's tables, ready to pack.
struct Packing {
  Config c{"network"};
  FamilyTables f;
  PackInputs in;
  Packing() {
    c.pass.write("network.cfg", slurp(fixture("network.cfg")));
    EXPECT_EQ(c.pass.run(), 0) << c.pass.out();
    f = stirred_tank(c.v().KDIMS(1));
    in.from_config(c.pass.host());
    in.from_family(f);
    in.set_mechid("NETWORK");
  }
};

// One call of the export with the three areas as they are; returns the
// three sizes and IPOS as the call left it.
struct Areas {
  I a1;
  D a2;
  std::string a3;
};
struct Sizes {
  fint n1 = -7, n2 = -7, n3 = -7, ipos = 0;
};
Sizes call(PackInputs& in, char mode, fint ipos, fint p2, fint p3, Areas& ar) {
  Sizes z;
  z.ipos = ipos;
  in.arg(1) = &mode;
  in.arg(2) = &z.n1;
  in.arg(3) = &z.ipos;
  in.arg(4) = ar.a1.data();
  in.arg(5) = &z.n2;
  in.arg(6) = &p2;
  in.arg(7) = ar.a2.data();
  in.arg(8) = &z.n3;
  in.arg(9) = &p3;
  in.arg(10) = ar.a3.data();
  refhost::call_rxrdtob(in.args());
  return z;
}

constexpr fint kGuard = 6;
Areas filled(fint n1, fint n2, fint n3, fint word, double real, char ch) {
  return {I(static_cast<std::size_t>(n1 + kGuard), word), D(static_cast<std::size_t>(n2 + kGuard), real),
          std::string(static_cast<std::size_t>(n3 + kGuard), ch)};
}

// Sizes from the text's table: 87 words and sections 14 to 57 in area 1,
// sections 58 to 73 in area 2.
std::pair<fint, fint> table_sizes(kinrx::KinCfg& v, FamilyTables& f) {
  const auto w = wanted(v, f);
  fint n1 = 87, n2 = 0;
  for (int k = pk::THERMO; k <= pk::DUTAB; ++k) n1 += static_cast<fint>(w[k].ints.size());
  for (int k = pk::INTRCOEF; k <= pk::EPSPOW; ++k) n2 += static_cast<fint>(w[k].reals.size());
  return {n1, n2};
}

// Packs twice, into areas filled with two different patterns: a word the
// packing writes comes out the same, a word it leaves keeps its pattern.
// Expects exactly the words from the given positions for the given sizes
// to be written.
void expect_fills_exactly(PackInputs& in, fint ipos, fint p2, fint p3, const Sizes& z) {
  Areas x = filled(ipos - 1 + z.n1, p2 - 1 + z.n2, p3 - 1 + z.n3, -11, -1.5, '#');
  Areas y = filled(ipos - 1 + z.n1, p2 - 1 + z.n2, p3 - 1 + z.n3, 23, 2.5, '%');
  const Sizes zx = call(in, 'P', ipos, p2, p3, x);
  const Sizes zy = call(in, 'P', ipos, p2, p3, y);
  EXPECT_EQ(zx.n1, z.n1);
  EXPECT_EQ(zx.n2, z.n2);
  EXPECT_EQ(zy.n3, 16);
  EXPECT_EQ(zx.ipos, ipos);
  for (std::size_t k = 0; k < x.a1.size(); ++k) {
    const bool in_block = static_cast<fint>(k) >= ipos - 1 && static_cast<fint>(k) < ipos - 1 + z.n1;
    if (in_block)
      EXPECT_EQ(x.a1[k], y.a1[k]) << "area 1 word " << k + 1 << " not written";
    else
      EXPECT_TRUE(x.a1[k] == -11 && y.a1[k] == 23) << "area 1 word " << k + 1 << " written";
  }
  for (std::size_t k = 0; k < x.a2.size(); ++k) {
    const bool in_block = static_cast<fint>(k) >= p2 - 1 && static_cast<fint>(k) < p2 - 1 + z.n2;
    if (in_block)
      EXPECT_EQ(x.a2[k], y.a2[k]) << "area 2 word " << k + 1 << " not written";
    else
      EXPECT_TRUE(x.a2[k] == -1.5 && y.a2[k] == 2.5) << "area 2 word " << k + 1 << " written";
  }
  EXPECT_EQ(x.a3.substr(0, static_cast<std::size_t>(p3 - 1)), std::string(static_cast<std::size_t>(p3 - 1), '#'));
  EXPECT_EQ(x.a3.substr(static_cast<std::size_t>(p3 - 1), 16), y.a3.substr(static_cast<std::size_t>(p3 - 1), 16));
  EXPECT_EQ(x.a3.substr(static_cast<std::size_t>(p3 - 1 + 16)), std::string(kGuard, '#'));
}

TEST(PackedBlock, ModeIGivesTheWordsThePackingFills) {
  Packing p;
  const auto [n1, n2] = table_sizes(p.c.v(), p.f);
  for (const auto& [ipos, p2, p3] : {std::tuple<fint, fint, fint>{1, 1, 1}, {9, 4, 3}, {2, 30, 17}}) {
    SCOPED_TRACE(testing::Message() << "IPOS " << ipos << " P2 " << p2 << " P3 " << p3);
    Areas untouched = filled(n1 + ipos, n2 + p2, 16 + p3, 5, 0.5, '*');
    const Areas before = untouched;
    const Sizes z = call(p.in, 'I', ipos, p2, p3, untouched);
    EXPECT_EQ(z.ipos, 0);
    EXPECT_EQ(z.n1, n1);
    EXPECT_EQ(z.n2, n2);
    EXPECT_EQ(z.n3, 16);
    EXPECT_TRUE(untouched.a1 == before.a1 && untouched.a2 == before.a2 && untouched.a3 == before.a3);
    expect_fills_exactly(p.in, ipos, p2, p3, z);
  }
}

TEST(PackedBlock, EmptyNetworkHoldsTheFixedSections) {
  // No components and no reactions, every pointer list a single 1, no
  // activity classes, no groups and a zeroed DUTAB.
  Config c("E");
  c.pass.cfg("TITLE = empty\n");
  ASSERT_EQ(c.pass.run(), 0);
  kinrx::KinCfg& v = c.v();
  v.INTRPTR(1) = v.INTPPTR(1) = v.SPRPTR(1) = v.SPPPTR(1) = v.ORDPTR(1) = v.EXGPTR(1) = v.ACTPTR(1) = 1;
  *v.NEXGPT = *v.NACTPT = 1;
  FamilyTables f;
  f.gptr = f.gnzptr = f.saptr = f.scptr = f.septr = f.sfptr = f.sgptr = {1};
  PackInputs in;
  in.from_config(c.pass.host());
  in.from_family(f);
  const PackedBlock b = refhost::pack_block(in, 5, 2, 1);
  // 217 fixed words, 15 one-word pointer lists (SGRPW among them), ACTTAB's
  // 10 words of class 0, USRCLS and DUTAB; TKREF, UNITCNV, KINRPAR and
  // EPSPOW.
  EXPECT_EQ(b.words1, 217 + 15 + 10 + 410 + 17);
  EXPECT_EQ(b.words2, 1 + 10 + 10 + 1);
  const PackReader r(b);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.where(pk::NGRP).pos, 5 + 84);
  EXPECT_EQ(r.where(pk::NVIDX).pos, 5 + 83);
  EXPECT_EQ(r.where(pk::THERMO).pos, 5 + 87);
  EXPECT_EQ(r.where(74).pos, 1);
  for (int k : {pk::RXNREC, pk::INTRIDX, pk::SPRRXN, pk::SPPPOS, pk::ORDIDX, pk::EXTRXN, pk::EXGIDX, pk::ACTLST,
                pk::COMPTAB, pk::VIDXTAB, pk::GIDX, pk::IROW, pk::SFIDX}) {
    EXPECT_EQ(r.where(k).len, 0) << refhost::pack_section_name(k);
    EXPECT_EQ(b.area1[static_cast<std::size_t>(b.ipos - 1 + k - 1)], b.area1[static_cast<std::size_t>(b.ipos - 1 + k)])
        << "directory word of " << refhost::pack_section_name(k) << " is the next section's";
  }
  for (int k : {pk::INTRPTR, pk::EXGPTR, pk::ACTPTR, pk::GPTR, pk::SGRPW, pk::SGPTR}) {
    ASSERT_EQ(r.where(k).len, 1) << refhost::pack_section_name(k);
  }
  EXPECT_EQ(r.ints(pk::SGRPW)[0], 0);
  EXPECT_EQ(r.where(pk::ACTTAB).len, 10);
  EXPECT_EQ(r.where(pk::USRCLS).len, 410);
  for (int k : {pk::INTRCOEF, pk::EXGMUL, pk::RXNLNA, pk::KEQCOF, pk::MWCOMP, pk::ATOMCNT, pk::DUWRK})
    EXPECT_EQ(r.where(k).len, 0) << refhost::pack_section_name(k);
}

TEST(PackedBlock, ShortSourcesAreCopiedAndTheRestOfTheSectionIsZero) {
  // ACTTAB holds 100 classes, SGRPW one word per group and DUWRK
  // DUTAB(17) - 1 words, each one word or class short of its section.  The
  // sources are given exactly (a read past them is caught in the sanitizer
  // build) and followed by other words (which must not be copied).
  for (bool followed : {false, true}) {
    SCOPED_TRACE(followed ? "followed by other words" : "exact");
    Packing p;
    const fint extra = followed ? 10 : 0;
    I acttab(static_cast<std::size_t>(1000 + extra), 77);
    for (fint k = 0; k < 1000; ++k) acttab[static_cast<std::size_t>(k)] = k + 1;
    I sgrpw(static_cast<std::size_t>(7 + extra), 77);
    for (fint k = 0; k < 7; ++k) sgrpw[static_cast<std::size_t>(k)] = 10 + k;
    p.f = collocated(9, 7);
    p.f.sgrpw = std::move(sgrpw);
    D duwrk(static_cast<std::size_t>(57 + extra), 77.0);
    std::copy(p.f.duwrk.begin(), p.f.duwrk.end(), duwrk.begin());
    p.f.duwrk = std::move(duwrk);
    p.in.from_family(p.f);
    p.in.arg("ACTTAB") = acttab.data();
    p.in.count("NACTCL") = 100;
    const PackedBlock b = refhost::pack_block(p.in);
    const PackReader r(b);
    ASSERT_TRUE(r.ok()) << r.error();
    const auto act = r.ints(pk::ACTTAB);
    ASSERT_EQ(act.size(), 1010u);
    EXPECT_EQ(I(act.begin(), act.begin() + 1000), I(acttab.begin(), acttab.begin() + 1000));
    EXPECT_EQ(I(act.begin() + 1000, act.end()), I(10, 0));
    const auto w = r.ints(pk::SGRPW);
    EXPECT_EQ(I(w.begin(), w.end()), (I{10, 11, 12, 13, 14, 15, 16, 0}));
    const auto du = r.reals(pk::DUWRK);
    ASSERT_EQ(du.size(), 58u);
    EXPECT_EQ(du[56], 0.25 * 57);
    EXPECT_EQ(du[57], 0.0);
  }
}

// Mode 'I' and the packing agree, and the given sections are empty.
void expect_empty(PackInputs& in, const std::vector<int>& empty) {
  Areas none;
  const Sizes z = call(in, 'I', 1, 1, 1, none);
  expect_fills_exactly(in, 1, 1, 1, z);
  const PackedBlock b = refhost::pack_block(in);
  const PackReader r(b);
  ASSERT_TRUE(r.ok()) << r.error();
  for (int k : empty) EXPECT_EQ(r.where(k).len, 0) << refhost::pack_section_name(k);
}

TEST(PackedBlock, NegativeLengthsAndMissingPointerEntriesGiveEmptySections) {
  // Each case spoils one count or pointer entry; the sections it sizes come
  // out empty in mode 'I' and in the packing alike, and a pointer list
  // with no entries is not read at entry 0 (which holds 999 here, so a read
  // would show as a long section).
  struct Spoil {
    const char* what;
    const char* count;     // count argument to set ("" none)
    fint value;
    const char* ptr;       // pointer list given an entry 0 of 999 ("" none)
    std::vector<int> empty;
  };
  const Spoil cases[] = {
      {"no EXGPTR entries", "NEXGPT", 0, "EXGPTR", {pk::EXGPTR, pk::EXGIDX, pk::EXGMUL}},
      {"no ACTPTR entries", "NACTPT", 0, "ACTPTR", {pk::ACTPTR, pk::ACTLST}},
      {"negative NEXGPT", "NEXGPT", -3, "EXGPTR", {pk::EXGPTR, pk::EXGIDX, pk::EXGMUL}},
      {"NRXN -1", "NRXN", -1, "INTRPTR",
       {pk::RXNREC, pk::INTRPTR, pk::INTPPTR, pk::INTRIDX, pk::INTPIDX, pk::ORDPTR, pk::ORDIDX, pk::INTRCOEF,
        pk::INTPCOEF, pk::ORDEXP, pk::RXNLNA, pk::RXNEA}},
      {"NCOMP -2", "NCOMP", -2, "SPRPTR",
       {pk::SPRPTR, pk::SPRRXN, pk::SPRPOS, pk::SPPPTR, pk::SPPRXN, pk::SPPPOS, pk::COMPTAB, pk::MWCOMP, pk::ATOMCNT}},
      {"NGRP -1", "NGRP", -1, "GPTR",
       {pk::GPTR, pk::GIDX, pk::GNZPTR, pk::IROW, pk::JCOL, pk::SGRPW, pk::SAPTR, pk::SAIDX, pk::SBIDX, pk::SCPTR,
        pk::SCIDX, pk::SDIDX, pk::SEPTR, pk::SEIDX, pk::SFPTR, pk::SFIDX, pk::SGPTR}},
      {"NACTCL -3", "NACTCL", -3, "", {pk::ACTTAB}},
      {"negative counts", "NREV", -2, "", {pk::KEQCOF, pk::KEQMUL}},
      {"negative NEXT", "NEXT", -1, "", {pk::EXTRXN, pk::EXTNGR}},
      {"negative NVIDX", "NVIDX", -9, "", {pk::VIDXTAB}},
      {"negative NTEXP", "NTEXP", -1, "", {pk::RXNTEXP}},
  };
  for (const Spoil& c : cases) {
    SCOPED_TRACE(c.what);
    Packing p;
    if (*c.count) p.in.count(c.count) = c.value;
    I shifted;
    if (*c.ptr) {
      const fint* src = static_cast<const fint*>(p.in.arg(c.ptr));
      const std::size_t n = std::string(c.ptr) == "GPTR" ? p.f.gptr.size() : 20;
      shifted.assign(src, src + n);
      shifted.insert(shifted.begin(), 999);
      p.in.arg(c.ptr) = shifted.data() + 1;
    }
    expect_empty(p.in, c.empty);
  }
  // A pointer list's last entry below 1 empties the lists it sizes.
  struct Entry {
    const char* ptr;
    std::vector<int> empty;
  };
  for (const Entry& e : {Entry{"INTRPTR", {pk::INTRIDX, pk::INTRCOEF}}, Entry{"GNZPTR", {pk::IROW, pk::JCOL}},
                         Entry{"SAPTR", {pk::SAIDX, pk::SBIDX}}}) {
    SCOPED_TRACE(e.ptr);
    Packing p;
    const fint n = std::string(e.ptr) == "INTRPTR" ? *p.c.v().NRXN : p.f.ngrp;
    I list(static_cast<const fint*>(p.in.arg(e.ptr)), static_cast<const fint*>(p.in.arg(e.ptr)) + n + 1);
    list[static_cast<std::size_t>(n)] = -5;
    p.in.arg(e.ptr) = list.data();
    expect_empty(p.in, e.empty);
  }
  // A zeroed or negative DUTAB word 17 gives no collocation work words.
  for (fint w17 : {0, -3}) {
    Packing p;
    p.f.dutab[16] = w17;
    expect_empty(p.in, {pk::DUWRK});
  }
}

TEST(PackedBlock, PositionsBeforeTheAreasWriteNothing) {
  // A packing call whose IPOS is still the 0 a call in mode 'I' left, or
  // whose P2 or P3 is below 1, would write before an area's first word:
  // it writes nothing and still returns the sizes.
  Packing p;
  Areas none;
  const Sizes z = call(p.in, 'I', 1, 1, 1, none);
  for (const auto& [ipos, p2, p3] : {std::tuple<fint, fint, fint>{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {-4, 1, 1}}) {
    Areas ar = filled(z.n1, z.n2, 16, 3, 0.75, '=');
    const Areas before = ar;
    // The areas are handed from their second word, so that a write at
    // position 0 lands inside the test's buffer.
    char mode = 'P';
    Sizes got;
    got.ipos = ipos;
    fint q2 = p2, q3 = p3;
    p.in.arg(1) = &mode;
    p.in.arg(2) = &got.n1;
    p.in.arg(3) = &got.ipos;
    p.in.arg(4) = ar.a1.data() + kGuard;
    p.in.arg(5) = &got.n2;
    p.in.arg(6) = &q2;
    p.in.arg(7) = ar.a2.data() + kGuard;
    p.in.arg(8) = &got.n3;
    p.in.arg(9) = &q3;
    p.in.arg(10) = ar.a3.data() + kGuard;
    refhost::call_rxrdtob(p.in.args());
    EXPECT_EQ(got.n1, z.n1);
    EXPECT_EQ(got.n2, z.n2);
    EXPECT_EQ(got.n3, 16);
    EXPECT_TRUE(std::equal(before.a1.begin(), before.a1.end(), ar.a1.begin()));
    EXPECT_TRUE(ar.a2 == before.a2 && ar.a3 == before.a3);
  }
}

TEST(PackedBlock, ReaderRefusesADamagedDirectory) {
  Packing p;
  PackedBlock b = refhost::pack_block(p.in, 2, 1, 1);
  ASSERT_TRUE(PackReader(b).ok());
  std::swap(b.area1[1 + 20], b.area1[1 + 21]);  // sections 21 and 22 out of order
  const PackReader r(b);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error().find("INTPIDX"), std::string::npos) << r.error();
  EXPECT_TRUE(r.ints(pk::THERMO).empty());
  b.area1.resize(50);
  EXPECT_FALSE(PackReader(b).ok());
}

// The real stirred tank of the esterification example, laid out and
// structured by its exports on a configuration that a host keeps in its
// slot: every section equals its source, IROW and JCOL hold the first
// GNZPTR(8) - 1 pairs of the pattern (as many as the groups have; the
// pattern's tail, as long as the stream relations' pairs, is not packed),
// and requests 2 and 7 from the unpacked block give what the original
// arrays give.
TEST(PackedBlock, TheExampleTankUnpacksToTheSameResidualsAndJacobian) {
  kinrx_test::TankRun t(
      CfgPass::read_file(std::string(KINRX_SOURCE_DIR) + "/examples/stirred-tank/esterification.cfg"), {},
      "esterification");
  ASSERT_TRUE(t.prepare()) << t.messages();
  refhost::BlockRun& run = t.run;
  kinrx::KinCfg& v = t.pass.v();
  ASSERT_EQ(v.KDIMS(1), 0);  // the kept slot holds the count
  FamilyTables f;
  f.ngrp = run.ngrp;
  f.nvidx = kinrx::CSTR_NVIDX;
  f.vidxtab = run.vidxtab, f.gptr = run.gptr, f.gidx = run.gidx, f.gnzptr = run.gnzptr;
  f.irow = run.irow, f.jcol = run.jcol, f.sgrpw = run.sgrpw;
  f.saptr = run.saptr, f.saidx = run.saidx, f.sbidx = run.sbidx, f.scptr = run.scptr, f.scidx = run.scidx;
  f.sdidx = run.sdidx, f.septr = run.septr, f.seidx = run.seidx, f.sfptr = run.sfptr, f.sfidx = run.sfidx;
  f.sgptr = run.sgptr;
  PackInputs in;
  in.from_config(t.pass.host());
  in.from_family(f);
  const PackedBlock b = refhost::pack_block(in);
  const PackReader r(b);
  ASSERT_TRUE(r.ok()) << r.error();

  const fint n = run.ncomp;
  ASSERT_EQ(n, 4);
  EXPECT_EQ(r.count(pk::NCOMP), n);
  EXPECT_EQ(r.count(pk::NGRP), 7);
  expect_sections(r, wanted(v, f, n));
  const fint pairs = run.gnzptr[7] - 1;
  ASSERT_EQ(pairs + 14 * n + 6, run.nnz);
  EXPECT_EQ(I(r.ints(pk::IROW).begin(), r.ints(pk::IROW).end()), I(run.irow.begin(), run.irow.begin() + pairs));
  EXPECT_EQ(I(r.ints(pk::JCOL).begin(), r.ints(pk::JCOL).end()), I(run.jcol.begin(), run.jcol.begin() + pairs));
  I sgrpw = run.sgrpw;
  sgrpw.push_back(0);
  EXPECT_EQ(I(r.ints(pk::SGRPW).begin(), r.ints(pk::SGRPW).end()), sgrpw);
  EXPECT_GT(sgrpw[2], 0);  // the rate block's value list
  EXPECT_EQ(r.comptab(15, 2), v.COMPTAB(15, 2));

  // Requests 2 and 7 on copies of the unpacked sections (GENOPT, which the
  // block does not hold, the host's own).
  auto ints = [&](int k) {
    const auto s = r.ints(k);
    I c(s.begin(), s.end());
    if (c.empty()) c.push_back(0);
    return c;
  };
  auto reals = [&](int k) {
    const auto s = r.reals(k);
    D c(s.begin(), s.end());
    if (c.empty()) c.push_back(0.0);
    return c;
  };
  std::vector<I> is(pk::DUTAB + 1);
  std::vector<D> rs(pk::EPSPOW + 1);
  for (int k = 1; k <= pk::DUTAB; ++k) is[static_cast<std::size_t>(k)] = ints(k);
  for (int k = pk::INTRCOEF; k <= pk::EPSPOW; ++k) rs[static_cast<std::size_t>(k)] = reals(k);
  std::string mechid(r.mechid());
  auto unpacked = [&](std::int64_t ireq, std::vector<double>& out) {
    std::int64_t nvl = 0, nrpt = 0, njpt = 0, nerr = 0, unread = 0, req = ireq, nvpt = 0, nglb = 0;
    std::int64_t lustd = kinrx_test::kStd, luerr = kinrx_test::kErr;
    std::int64_t liwk = static_cast<std::int64_t>(run.iwork.size()), lrwk = static_cast<std::int64_t>(run.rwork.size());
    std::vector<double> x = run.x, fv(static_cast<std::size_t>(run.neq)), jv(static_cast<std::size_t>(run.nnz));
    std::vector<std::int64_t> iwork = run.iwork;
    std::vector<double> rwork = run.rwork;
    std::string rpttxt(48, ' '), modttl = run.modttl, moddesc = run.moddesc;
    I c[9];
    for (int k = 1; k <= 8; ++k) c[k] = is[static_cast<std::size_t>(k)];
    auto P = [&](int k) { return is[static_cast<std::size_t>(k)].data(); };
    auto Q = [&](int k) { return rs[static_cast<std::size_t>(k)].data(); };
    RXR_INTERFACE(&nvl, &nrpt, &njpt, x.data(), fv.data(), jv.data(), &unread, &unread, &unread, &unread, &unread,
                  &unread, &unread, &req, rpttxt.data(), modttl.data(), moddesc.data(), mechid.data(), c[1].data(),
                  c[2].data(), c[3].data(), c[4].data(), c[5].data(), c[6].data(), c[7].data(), c[8].data(), &nvpt,
                  &nglb, P(pk::THERMO), v.GENOPT.p, P(pk::CFGOPT), P(pk::KINOPT), P(pk::RXNREC), P(pk::INTRPTR),
                  P(pk::INTPPTR), P(pk::INTRIDX), P(pk::INTPIDX), Q(pk::INTRCOEF), Q(pk::INTPCOEF), P(pk::SPRPTR),
                  P(pk::SPRRXN), P(pk::SPRPOS), P(pk::SPPPTR), P(pk::SPPRXN), P(pk::SPPPOS), P(pk::ORDPTR),
                  P(pk::ORDIDX), Q(pk::ORDEXP), P(pk::EXTRXN), P(pk::EXTNGR), P(pk::EXGPTR), P(pk::EXGIDX),
                  Q(pk::EXGMUL), P(pk::ACTPTR), P(pk::ACTLST), P(pk::USRCLS), P(pk::COMPTAB), Q(pk::MWCOMP),
                  Q(pk::ATOMCNT), &unread, Q(pk::KINRPAR), P(pk::VIDXTAB), P(pk::GPTR), P(pk::GIDX), P(pk::GNZPTR),
                  P(pk::IROW), P(pk::JCOL), P(pk::SGRPW), P(pk::SAPTR), P(pk::SAIDX), P(pk::SBIDX), P(pk::SCPTR),
                  P(pk::SCIDX), P(pk::SDIDX), P(pk::SEPTR), P(pk::SEIDX), P(pk::SFPTR), P(pk::SFIDX), P(pk::SGPTR),
                  P(pk::DUTAB), Q(pk::DUWRK), Q(pk::EPSPOW), &liwk, iwork.data(), &lrwk, rwork.data(), &lustd, &luerr,
                  &nerr, 48, modttl.size(), moddesc.size(), 16);
    out = ireq == 2 ? fv : jv;
    return req;
  };
  std::vector<double> f2, j7;
  EXPECT_EQ(unpacked(2, f2), 2) << refhost::unit_buffer(kinrx_test::kStd);
  EXPECT_EQ(unpacked(7, j7), 7) << refhost::unit_buffer(kinrx_test::kStd);
  refhost::call_interface(run, 1);
  EXPECT_EQ(f2, t.residuals(run.x));
  EXPECT_EQ(j7, t.jacobian(run.x));
  bool moved = false;  // the start values are not a solution
  for (double e : f2) moved = moved || std::fabs(e) > 1e-6;
  EXPECT_TRUE(moved);
}

}  // namespace
