// QVX_KINCHK: the option combinations that the kinetic models do not
// support, reported against the model and its mechanism set.
#include "config/kinchk.h"

#include "common/fmt.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "host/host.h"

namespace kinrx {

namespace {

// Gathers the entry point's pointers into a KinChkArgs, applies one default to the option vector,
// then tests three option combinations independently, so one call can raise up to three boxes.
// Every box opens with the model and mechanism set names and adds one to the caller's error count,
// which is not reset here.
constexpr fint PARSRC_DATA = 62;     // CFGOPT word 6: kinetic parameters are data
constexpr fint DYN_EQUILIBRIUM = 22; // KINOPT word 2

// The view points into the host's characters. A negative length gives an empty name, and one
// beyond the field is cut to the field.
std::string_view trimmed(FStr f) {
  const hint n = QVM_STRLEN(f.p, f.len);
  return {f.p, n < 0 ? 0 : (static_cast<flen>(n) > f.len ? f.len : static_cast<flen>(n))};
}

}  // namespace

void KINCHK(const KinChkArgs& a) {
  // Must come before the tests, since the second one reads word 25: with -1 here and 0 in KINOPT
  // word 9 it sees 0. The value stays in the caller's array.
  if (a.CFGOPT(25) == -1) a.CFGOPT(25) = a.KINOPT(9);

  FLine model, set;
  model.a("  Kinetic model \"").a(trimmed(a.model)).a("\".");
  set.a("  Using mechanism set \"").a(trimmed(a.set)).a("\".");
  const auto box = [&](std::initializer_list<std::string_view> text) {
    // Two name lines plus the text; the longest call below passes four lines, so six of the eight
    // slots are used.
    std::string_view lines[8];
    flen n = 0;
    lines[n++] = model.view();
    lines[n++] = set.view();
    for (std::string_view t : text) lines[n++] = t;
    msgbox(a.LUERR, a.LUSTD, BoxSpec{}, lines, n);
    *a.NERR += 1;
  };

  if (a.CFGOPT(6) == PARSRC_DATA && a.NEXT >= 1)
    box({"  Kinetic parameters may not be declared data", "  when EXTENDED REACTIONS exist in the mechanism.",
         "  (current restriction only)."});
  if (a.CFGOPT(25) == 0 && a.KINOPT(2) == DYN_EQUILIBRIUM)
    box({"  NET GENERATION variables must be in X domain", "  of a mechanism with Dynamic Equilibrium active.",
         "  (current restriction only)."});
  if (a.CFGOPT(6) == PARSRC_DATA && a.KINOPT(5) == 0)
    box({"", "  Model parameters specified as data, but none", "  were loaded by Kinetic Parameter Data statement",
         "  in the specified mechanism."});
}

}  // namespace kinrx

KINRX_EXPORT void QVX_KINCHK(char* model, void*, void*, void*, void*, void*, void*, void*, void*, void*, void*,
                             void*, void*, void*, void*, void*, void*, void*, void*, char* set, std::int64_t* cfgopt,
                             std::int64_t* kinopt, void*, void*, void*, void*, void*, void*, void*, void*, void*,
                             std::int64_t* next, void*, void*, std::int64_t* lustd, std::int64_t* luerr,
                             std::int64_t* nerr, std::size_t lmodel, std::size_t lset) {
  kinrx::KinChkArgs a;
  a.model = kinrx::FStr(model, lmodel);
  a.set = kinrx::FStr(set, lset);
  a.CFGOPT = kinrx::Vec<kinrx::fint>(cfgopt, kinrx::CFGOPT_WORDS);
  a.KINOPT = kinrx::Vec<kinrx::fint>(kinopt, kinrx::KINOPT_WORDS);
  a.NEXT = *next;
  a.LUSTD = *lustd;
  a.LUERR = *luerr;
  a.NERR = nerr;
  kinrx::KINCHK(a);
}
