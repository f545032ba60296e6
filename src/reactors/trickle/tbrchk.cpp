// Options the trickle-bed groups cannot evaluate.
#include "common/fmt.h"
#include "common/msgbox.h"
#include "reactors/trickle/trickle.h"
#include "reactors/tube/tube.h"

namespace kinrx {

bool trickle_options_refused(Vec<const fint> cfgopt, Vec<const fint> kinopt, fint lustd, fint luerr, fint& nerr) {
  bool refused = false;
  // The mole balances and the flash work on mole fractions; another
  // basis (CONCENTRATION VARIABLE TYPE does not look at the class) would
  // leave the balances without rows.
  if (cfgopt(26) != 261) {
    FLine code;
    code.a(" be MFRAC; its code is ").i(cfgopt(26), 0).a(".");
    BoxSpec spec;
    spec.blank_after_header = false;
    msgbox(lustd, luerr, spec,
           {" The trickle-bed reactor model works on mole", " fractions: the stream concentration type must",
            code.view()});
    refused = true;
  }
  fint tube_err = 0;
  if (tube_options_refused(cfgopt, kinopt, lustd, luerr, tube_err)) refused = true;
  if (refused) nerr = 1;
  return refused;
}

}  // namespace kinrx
