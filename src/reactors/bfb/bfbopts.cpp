// Options the bubbling bed runs on, and the refusals of the others.
#include "common/fmt.h"
#include "common/msgbox.h"
#include "reactors/bfb/bfbgroups.h"

namespace kinrx::bfb {

namespace {

// The message goes out even when nerr is null; only the flag is skipped.
void refuse(fint lustd, fint luerr, fint* nerr, std::initializer_list<std::string_view> lines) {
  msgbox(lustd, luerr, BoxSpec{}, lines);
  if (nerr != nullptr) *nerr = 1;
}

}  // namespace

// cfgopt counts from 0, so index 28 is CFGOPT(29). Code 291 gives +1 for vapour and 292 gives -1
// for liquid; 0 stands for every other code and makes bfb_check_phase refuse.
fint bfb_phase_flag(const fint* cfgopt) {
  const fint w = cfgopt[28];
  return w == 291 ? 1 : (w == 292 ? -1 : 0);
}

bool bfb_check_phase(const fint* cfgopt, fint lustd, fint luerr, fint* nerr) {
  if (bfb_phase_flag(cfgopt) != 0) return true;
  // l has to outlive the call to refuse, because l.view() only refers to its text.
  FLine l("  The configuration gives the phase code ");
  l.i(cfgopt[28], 0).a(".");
  refuse(lustd, luerr, nerr,
         {"  The bubbling fluidized bed reacts in one phase:", "  REACTOR PHASE must be VAPOR or LIQUID.",
          l.view()});
  return false;
}

// BFBMAS writes no rows for a basis other than 261, so such a run would lack its mole balances.
bool bfb_check_basis(const fint* cfgopt, fint lustd, fint luerr, fint* nerr) {
  if (cfgopt[25] == 261) return true;
  FLine l("  The configuration gives the basis code ");
  l.i(cfgopt[25], 0).a(".");
  refuse(lustd, luerr, nerr,
         {"  The bubbling fluidized bed balances mole", "  fractions: STREAM CONCENTRATION TYPE must be",
          "  MFRAC.", l.view()});
  return false;
}

// With KINOPT(9) = 0 the layout gives the net generation rates no words, and BFBMAS reads them.
bool bfb_check_netgen(const fint* kinopt, fint lustd, fint luerr, fint* nerr) {
  if (kinopt[8] != 0) return true;
  refuse(lustd, luerr, nerr,
         {"  The bubbling fluidized bed needs the net", "  generation rates as variables of the equation",
          "  system; the kinetic options have them off."});
  return false;
}

bool bfb_check_options(const fint* cfgopt, const fint* kinopt, fint lustd, fint luerr, fint* nerr) {
  // Each result is stored before the three are combined; chaining the calls with && would hide
  // every refusal after the first.
  const bool phase = bfb_check_phase(cfgopt, lustd, luerr, nerr);
  const bool basis = bfb_check_basis(cfgopt, lustd, luerr, nerr);
  const bool netgen = bfb_check_netgen(kinopt, lustd, luerr, nerr);
  return phase && basis && netgen;
}

}  // namespace kinrx::bfb
