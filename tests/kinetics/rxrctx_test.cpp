// The reactor context accessors: values at load, short and long fields,
// copies, indices outside the table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/limits.h"
#include "kinetics/kinstate.h"
#include "kinetics/rxrctx.h"

using namespace kinrx;

namespace {

struct Fresh {
  Fresh() { kin_state_reset(); }
  ~Fresh() { kin_state_reset(); }
};

std::string get_mechid(flen len) {
  // Guard bytes after the field show a write past it.
  std::string buf(len + 4, '#');
  RXR_GET_MECHID(buf.data(), len);
  return buf;
}

}  // namespace

TEST(ReactorContext, ValuesBeforeTheFirstSet) {
  Fresh f;
  EXPECT_EQ(get_mechid(16), std::string(16, '\0') + "####");
  EXPECT_EQ(get_mechid(20), std::string(16, '\0') + "    ####");
  freal z = -1.0;
  RXR_GET_Z(&z);
  EXPECT_EQ(z, 0.0);
  std::vector<fint> thermo(THERMO_WORDS, -1), genopt(GENOPT_WORDS, -1);
  RXR_GET_THERMO(thermo.data());
  RXR_GET_GENOPT(genopt.data());
  EXPECT_EQ(thermo, std::vector<fint>(THERMO_WORDS, 0));
  EXPECT_EQ(genopt, std::vector<fint>(GENOPT_WORDS, 0));
  fint phase = 9, id = 9, i = 1;
  RXR_GET_PHASE(&phase);
  RXR_GET_COMP_ID(&i, &id);
  EXPECT_EQ(phase, 0);
  EXPECT_EQ(id, 0);
}

TEST(ReactorContext, MechidShortAndLongFields) {
  Fresh f;
  struct Case {
    std::string set;
    flen len;           // length passed to the setter
    std::string stored;  // the 16 stored characters
  } cases[] = {
      {"KX_PLD", 6, "KX_PLD          "},
      {"ABCDEFGHIJKLMNOPQRST", 20, "ABCDEFGHIJKLMNOP"},
      {"ABCDEFGHIJKLMNOP", 16, "ABCDEFGHIJKLMNOP"},
      {"", 0, std::string(16, ' ')},
  };
  for (const Case& c : cases) {
    // The setter must not read past its length: the byte after it is junk.
    std::string src = c.set + "\x01junk";
    RXR_SET_MECHID(src.data(), c.len);
    EXPECT_EQ(get_mechid(16), c.stored + "####") << c.set;
    EXPECT_EQ(get_mechid(4), c.stored.substr(0, 4) + "####") << c.set;
    EXPECT_EQ(get_mechid(24), c.stored + std::string(8, ' ') + "####") << c.set;
  }
}

TEST(ReactorContext, SettersCopy) {
  Fresh f;
  std::vector<fint> thermo(THERMO_WORDS), genopt(GENOPT_WORDS), ids(MAX_COMPONENTS);
  for (fint k = 0; k < THERMO_WORDS; ++k) thermo[k] = 1000 + k;
  for (fint k = 0; k < GENOPT_WORDS; ++k) genopt[k] = -k;
  for (fint k = 0; k < MAX_COMPONENTS; ++k) ids[k] = 7 * k + 1;
  const freal z0 = 2.5;
  const fint ph = -1;
  RXR_SET_THERMO(thermo.data());
  RXR_SET_GENOPT(genopt.data());
  RXR_SET_COMP_ID(ids.data());
  RXR_SET_Z(&z0);
  RXR_SET_PHASE(&ph);
  const std::vector<fint> t0 = thermo, g0 = genopt, i0 = ids;
  thermo.assign(THERMO_WORDS, 5);
  genopt.assign(GENOPT_WORDS, 5);
  ids.assign(MAX_COMPONENTS, 5);
  std::vector<fint> t(THERMO_WORDS), g(GENOPT_WORDS);
  RXR_GET_THERMO(t.data());
  RXR_GET_GENOPT(g.data());
  EXPECT_EQ(t, t0);
  EXPECT_EQ(g, g0);
  for (fint i = 1; i <= MAX_COMPONENTS; ++i) {
    fint id = -1;
    RXR_GET_COMP_ID(&i, &id);
    EXPECT_EQ(id, i0[i - 1]) << i;
  }
  // A getter's result is a copy too.
  t[0] = 0;
  std::vector<fint> t2(THERMO_WORDS);
  RXR_GET_THERMO(t2.data());
  EXPECT_EQ(t2, t0);
  freal z = 0;
  fint p = 0;
  RXR_GET_Z(&z);
  RXR_GET_PHASE(&p);
  EXPECT_EQ(z, 2.5);
  EXPECT_EQ(p, -1);
}

TEST(ReactorContext, ComponentIdentifiers) {
  Fresh f;
  std::vector<fint> ids(MAX_COMPONENTS, 42);
  RXR_SET_COMP_ID(ids.data());
  for (fint i : {fint{0}, fint{-3}, fint{201}, fint{1} << 40}) {
    fint id = 9;
    RXR_GET_COMP_ID(&i, &id);
    EXPECT_EQ(id, 0) << i;
  }
  // The library's own callers stage NCOMP identifiers, here field 15 of a
  // component table of 16 words per component, in a zero-filled block.
  const fint ncomp = 3;
  std::vector<fint> comptab(16 * ncomp, -7);
  for (fint k = 0; k < ncomp; ++k) comptab[16 * k + 14] = 100 + k;
  rxr_set_comp_ids(ncomp, &comptab[14], 16);
  for (fint i = 1; i <= 5; ++i) {
    fint id = -1;
    RXR_GET_COMP_ID(&i, &id);
    EXPECT_EQ(id, i <= ncomp ? 100 + i - 1 : 0) << i;
  }
}
