// The user-kinetics call-outs: family choice, handles per family, the
// not-found line, the forwarded slots with their lengths and fillers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kinetics/ukcall.h"
#include "kinrx_ukin.h"
#include "tests/kinetics/ukhost.h"

using namespace kinrx;
using kinrx_test::UkEnv;

namespace {

std::string id16(std::string s) {
  s.resize(16, ' ');
  return s;
}

// What the last typed routine saw.
struct Seen {
  int calls = 0;
  int tag = 0;
  char mode = 0;
  std::string mechid;
  kinrx_len lmode = 0, lmechid = 0;
  const void* first = nullptr;  // its first argument after MECHID
  const void* last = nullptr;   // NERR
} g_seen;

template <int Tag>
void ceqn(const char* mode, const char* mechid, const kinrx_int* ncomp, const kinrx_int*, const kinrx_int*,
          kinrx_real*, const kinrx_int*, kinrx_real*, kinrx_real*, kinrx_int* nout, kinrx_int*, kinrx_int*,
          const kinrx_int*, const kinrx_int*, kinrx_int* nerr, kinrx_len lmode, kinrx_len lmechid) {
  ++g_seen.calls;
  g_seen.tag = Tag;
  g_seen.mode = *mode;
  g_seen.mechid.assign(mechid, 16);
  g_seen.lmode = lmode;
  g_seen.lmechid = lmechid;
  g_seen.first = ncomp;
  g_seen.last = nerr;
  *nout = Tag;
}

fint call_ceqn(char mode, fint& nerr, fint* nout_out = nullptr) {
  const fint ncomp = 3, iclass = 1, neq = 1, lu = UkEnv::kStd, le = UkEnv::kErr;
  fint uksect[13] = {}, nout = -1, irow[4], icol[4];
  freal v[4], res[4], jac[4];
  UKCALLCEQN(mode, &ncomp, &iclass, uksect, v, &neq, res, jac, &nout, irow, icol, &lu, &le, &nerr);
  if (nout_out) *nout_out = nout;
  return nout;
}

}  // namespace

TEST(UkCall, FamilyChoice) {
  struct Case {
    std::string mechid;
    UkFamily fam;
  } cases[] = {
      {id16("KX_PLD"), UKF_KX_PLD},       {id16("KX_PLD2"), UKF_KX_PLD},
      {id16("KX_PLDWHATEVER"), UKF_KX_PLD}, {id16("KX_MORVEL"), UKF_KX_MORVEL},
      {id16("KX_MORVEL2"), UKF_KX_MORVEL}, {id16("KX_TRAN"), UKF_KX_TRAN},
      {id16("KX_TRAN   XYZ"), UKF_KX_TRAN}, {id16("KX_TRAN2"), UKF_USER},
      {id16("KX_BEL"), UKF_KX_BEL},       {id16("KX_BELL"), UKF_USER},
      {id16("KX_SUPLD"), UKF_KX_SUPLD},   {id16("KX_SUPLDX"), UKF_USER},
      {id16("kx_pld"), UKF_USER},         {id16("KX_PL"), UKF_USER},
      {std::string(16, '\0'), UKF_USER},  {id16(""), UKF_USER},
      {std::string("KX_TRAN\0\0       ", 16), UKF_USER},
  };
  for (const Case& c : cases) EXPECT_EQ(ukfamily(c.mechid.data()), c.fam) << c.mechid;
  char name[32];
  EXPECT_EQ(std::string(name, ukroutine_name(UK_RATE, UKF_KX_MORVEL, name)), "KX_MORVEL_UKINRATE");
  EXPECT_EQ(std::string(name, ukroutine_name(UK_GEQN, UKF_USER, name)), "USER_UKINGEQN");
}

TEST(UkCall, NotFoundLineAndErrorCount) {
  UkEnv env;
  UkEnv::mechid("KX_PLD7");
  const fint ncomp = 2, irxn = 1, iclass = 1, irev = 0, revon = kTrue, nr = 0, np = 0, lu = UkEnv::kStd,
             le = UkEnv::kErr;
  fint uksect[13] = {}, ridx[1] = {}, pidx[1] = {}, npos = 0, ipos[4] = {};
  freal rcoef[1] = {}, pcoef[1] = {}, v[4] = {}, rate = 0, drate[4] = {};
  fint nerr = 0;
  auto rate_call = [&](char mode) {
    return UKCALLRATE(mode, &ncomp, &irxn, &iclass, &irev, &revon, &nr, ridx, rcoef, &np, pidx, pcoef, uksect, v,
                      &rate, drate, &npos, ipos, &lu, &le, &nerr);
  };
  EXPECT_FALSE(rate_call('S'));
  EXPECT_EQ(nerr, 1);
  EXPECT_EQ(env.out(), " KX_PLD_UKINRATE NOT FOUND\n");
  EXPECT_EQ(env.err(), " KX_PLD_UKINRATE NOT FOUND\n");
  // Later modes use the stored 0: the line and the error again, no look-up.
  EXPECT_FALSE(rate_call('J'));
  EXPECT_FALSE(rate_call('R'));
  EXPECT_EQ(nerr, 3);
  EXPECT_EQ(kinrx_test::occurrences(env.out(), "KX_PLD_UKINRATE NOT FOUND"), 3);
  EXPECT_EQ(refhost::lookup_count("KX_PLD_UKINRATE"), 1);
  // Every sparsity pass looks again: a routine the host added is found.
  refhost::register_routine("KX_PLD_UKINRATE", [](void* const*, std::size_t) {});
  EXPECT_TRUE(rate_call('S'));
  EXPECT_EQ(nerr, 3);
  EXPECT_EQ(refhost::lookup_count("KX_PLD_UKINRATE"), 2);

  // The same for a class call of the USER family, first looked up in 'R'.
  UkEnv::mechid("");
  env.clear_units();
  nerr = 0;
  call_ceqn('R', nerr);
  call_ceqn('R', nerr);
  call_ceqn('S', nerr);
  EXPECT_EQ(nerr, 3);
  EXPECT_EQ(kinrx_test::occurrences(env.out(), " USER_UKINCEQN NOT FOUND\n"), 3);
  EXPECT_EQ(kinrx_test::occurrences(env.err(), " USER_UKINCEQN NOT FOUND\n"), 3);
  EXPECT_EQ(refhost::lookup_count("USER_UKINCEQN"), 2);
}

TEST(UkCall, HandlesPerFamily) {
  UkEnv env;
  refhost::register_routine("KX_PLD_UKINCEQN", refhost::slot_routine<&ceqn<1>>());
  refhost::register_routine("KX_BEL_UKINCEQN", refhost::slot_routine<&ceqn<2>>());
  refhost::register_routine("USER_UKINCEQN", refhost::slot_routine<&ceqn<3>>());
  fint nerr = 0;
  UkEnv::mechid("KX_PLD");
  EXPECT_EQ(call_ceqn('S', nerr), 1);
  UkEnv::mechid("KX_BEL");
  EXPECT_EQ(call_ceqn('R', nerr), 2);  // its own first look-up
  UkEnv::mechid("KX_PLD");
  EXPECT_EQ(call_ceqn('R', nerr), 1);
  EXPECT_EQ(call_ceqn('J', nerr), 1);
  UkEnv::mechid(std::string(16, '\0'));  // a context never set: USER
  EXPECT_EQ(call_ceqn('I', nerr), 3);
  EXPECT_EQ(refhost::lookup_count("KX_PLD_UKINCEQN"), 1);
  EXPECT_EQ(refhost::lookup_count("KX_BEL_UKINCEQN"), 1);
  // A routine the host removed is still called through its stored handle
  // until the next sparsity pass looks again.
  refhost::unregister_routine("KX_PLD_UKINCEQN");
  UkEnv::mechid("KX_PLD");
  EXPECT_EQ(call_ceqn('R', nerr), 1);
  EXPECT_EQ(nerr, 0);
  fint nout = 0;
  call_ceqn('S', nerr, &nout);
  EXPECT_EQ(nout, -1);  // not called: the output left as it was
  EXPECT_EQ(nerr, 1);
  // Another kind keeps handles of its own.
  EXPECT_EQ(refhost::lookup_count("KX_PLD_UKINGEQN"), 0);
}

TEST(UkCall, SlotsLengthsAndFillers) {
  UkEnv env;
  refhost::register_routine("USER_UKINCEQN", refhost::slot_routine<&ceqn<4>>());
  for (const char* name : {"USER_UKINGEQN", "USER_UKINREQN", "USER_UKINRATE"})
    refhost::register_routine(name, [](void* const*, std::size_t) {});
  refhost::log_calls(true);
  UkEnv::mechid("MYMECH");
  g_seen = Seen{};
  fint nerr = 0;
  call_ceqn('J', nerr);
  // The typed routine sees its mode, MECHID and the lengths 1 and 16.
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(g_seen.mode, 'J');
  EXPECT_EQ(g_seen.mechid, id16("MYMECH"));
  EXPECT_EQ(g_seen.lmode, 1u);
  EXPECT_EQ(g_seen.lmechid, 16u);

  // The slots of every kind: explicit arguments, the values 1 and 16, then
  // one filler address repeated to the slot count.
  const fint one = 1, lu = UkEnv::kStd, le = UkEnv::kErr;
  fint i[16] = {}, uksect[13] = {};
  freal r[16] = {};
  UKCALLGEQN('S', &one, uksect, r, &one, r, r, i, i, i, &lu, &le, &nerr);
  UKCALLREQN('S', &one, &one, &one, &one, i, r, &one, i, r, uksect, r, &one, r, r, i, i, i, &lu, &le, &nerr);
  UKCALLRATE('S', &one, &one, &one, &one, &one, &one, i, r, &one, i, r, uksect, r, r, r, i, i, &lu, &le, &nerr);
  const auto& log = refhost::call_log();
  ASSERT_EQ(log.size(), 4u);
  struct Expect {
    const char* name;
    std::size_t slots;
    std::size_t explicit_args;  // the routine's, MECHID included
  } ex[] = {{"USER_UKINCEQN", 18, 15}, {"USER_UKINGEQN", 18, 14}, {"USER_UKINREQN", 78, 22},
            {"USER_UKINRATE", 78, 22}};
  for (std::size_t k = 0; k < 4; ++k) {
    const refhost::DispatchCall& c = log[k];
    SCOPED_TRACE(ex[k].name);
    EXPECT_EQ(c.name, ex[k].name);
    ASSERT_EQ(c.slots.size(), ex[k].slots);
    EXPECT_EQ(c.len1, 1u);
    EXPECT_EQ(c.len2, 16u);
    EXPECT_EQ(std::memcmp(c.slots[1], id16("MYMECH").data(), 16), 0);
    const std::size_t n = ex[k].explicit_args;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.slots[n]), 1u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c.slots[n + 1]), 16u);
    for (std::size_t s = n + 2; s < c.slots.size(); ++s) {
      EXPECT_EQ(c.slots[s], c.slots[n + 2]) << s;
      EXPECT_NE(c.slots[s], nullptr);
    }
    // The last explicit argument is the caller's error word, unchanged.
    EXPECT_EQ(c.slots[n - 1], &nerr);
  }
  EXPECT_EQ(log[1].slots.size() - 16, 2u);  // UKINGEQN: two fillers after its lengths
}
