// The reference host's dispatcher: registry before symbols, exact names,
// handle 0 for a name found nowhere, slots forwarded to a routine found by
// symbol that declares fewer arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "host/host_dispatch.h"
#include "tests/kinetics/ukhost.h"

using kinrx::fint;

namespace {

std::int64_t lookup(const std::string& name) {
  hint h = -5;
  QVS_FPFNDC(&h, name.data(), name.size());
  return h;
}

int g_calls = 0;
std::size_t g_nslots = 0;
void counting(void* const*, std::size_t n) {
  ++g_calls;
  g_nslots = n;
}

void* word(std::uintptr_t v) { return reinterpret_cast<void*>(v); }

template <std::size_t... I>
void docall78(hint h, void* const* s, std::index_sequence<I...>) {
  QVS_DOCALL(&h, s[I]..., 1, 16);
}
void docall78(hint h, void* const* s) { docall78(h, s, std::make_index_sequence<KRX_DOCALL_SLOTS>{}); }

}  // namespace

TEST(Dispatcher, LookUp) {
  kinrx_test::UkEnv env;
  EXPECT_EQ(lookup("NO_SUCH_ROUTINE_ANYWHERE"), 0);
  EXPECT_EQ(lookup(""), 0);
  // A host routine of the running program is found by symbol; names are exact.
  const std::int64_t sym = lookup("QVM_UPPER");
  EXPECT_GT(sym, 0);
  EXPECT_EQ(lookup("qvm_upper"), 0);
  EXPECT_EQ(lookup("QVM_UPPER   "), sym);  // trailing blanks are not part of a name
  // The registry comes first, under the same handle for the same name.
  refhost::register_routine("QVM_UPPER", &counting);
  EXPECT_EQ(lookup("QVM_UPPER"), sym);
  void* s[KRX_DOCALL20_SLOTS] = {};
  hint h = sym;
  QVS_DOCALL_20(&h, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[14],
                s[15], s[16], s[17], 1, 16);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_nslots, 18u);
  EXPECT_EQ(refhost::lookup_count("QVM_UPPER"), 3);
  // The fault switch makes a look-up fail.
  refhost::fail_next("QVS_FPFNDC");
  EXPECT_EQ(lookup("QVM_UPPER"), 0);
}

TEST(Dispatcher, SymbolCalledWithTheSlots) {
  kinrx_test::UkEnv env;
  // QVM_UPPER(res, lres, text, ltext) declares four arguments and gets 78
  // slots and two lengths: it reads the first four.
  const hint h = lookup("QVM_UPPER");
  ASSERT_GT(h, 0);
  char res[8] = {'?', '?', '?', '?', '?', '?', '?', '?'};
  char text[] = "mixed";
  void* s[KRX_DOCALL_SLOTS];
  static fint filler = 0;
  for (void*& p : s) p = &filler;
  s[0] = res;
  s[1] = word(6);
  s[2] = text;
  s[3] = word(5);
  refhost::log_calls(true);
  docall78(h, s);
  EXPECT_EQ(std::string(res, 8), "MIXED ??");
  ASSERT_EQ(refhost::call_log().size(), 1u);
  const refhost::DispatchCall& c = refhost::call_log()[0];
  EXPECT_EQ(c.name, "QVM_UPPER");
  EXPECT_EQ(c.slots.size(), 78u);
  EXPECT_EQ(c.slots[77], &filler);
  EXPECT_EQ(c.len1, 1u);
  EXPECT_EQ(c.len2, 16u);
  // A handle that names nothing calls nothing.
  const hint bad = 999;
  docall78(bad, s);
  EXPECT_EQ(refhost::call_log().size(), 2u);
  EXPECT_EQ(refhost::call_log()[1].name, "");
}
