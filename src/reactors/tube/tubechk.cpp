// Options the tubular and trickle-bed equation groups cannot evaluate,
// refused before a structure or start pass writes anything.
#include "reactors/tube/tube.h"

#include "common/msgbox.h"

namespace kinrx {

namespace {

void refuse(fint lustd, fint luerr, std::initializer_list<std::string_view> lines) {
  BoxSpec spec;
  spec.header = BOX_ERROR;
  spec.blank_after_header = false;
  msgbox(lustd, luerr, spec, lines);
}

}  // namespace

bool tube_options_refused(Vec<const fint> cfgopt, Vec<const fint> kinopt, fint lustd, fint luerr, fint& nerr) {
  const fint cls = cfgopt(5);
  if (cls == 54 || cls == 58) return false;
  const bool trickle = cls == 57;
  bool refused = false;
  // The mole balances take the net generation rates from the point
  // variables of the kinetic block; without them the groups' local
  // vectors have no source positions.
  if (kinopt(9) == 0) {
    if (trickle)
      refuse(lustd, luerr,
             {" The trickle-bed reactor model needs the net",
              " generation rates as variables of the equation",
              " system; kinetic option word 9 is 0."});
    else
      refuse(lustd, luerr,
             {" The tubular reactor model needs the net",
              " generation rates as variables of the equation",
              " system; kinetic option word 9 is 0."});
    refused = true;
  }
  // The tube's phase closure and hydraulics evaluate one phase, vapour or
  // liquid.
  if (!trickle && cfgopt(29) != 291 && cfgopt(29) != 292) {
    refuse(lustd, luerr,
           {" The tubular reactor model evaluates one reacting",
            " phase, vapour or liquid: the reactor phase must",
            " be GAS, VAPOR or LIQUID."});
    refused = true;
  }
  if (refused) nerr = 1;
  return refused;
}

}  // namespace kinrx
