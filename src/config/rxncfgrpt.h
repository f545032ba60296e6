// The reaction network configuration report: the first part of the
// kinetic summary file.
#pragma once

#include "config/reader.h"

namespace kinrx {

// Writes the report of the configuration in `a` on unit lu: banner,
// mechanism source, species, counts with their build limits, the
// integrated reactions, the by-species view (reaction check level 10 or
// more), the dynamic-equilibrium and equilibrium-ratio reactions, the
// equilibrium-ratio expressions, the user-kinetics classes and the
// incidence-matrix note (when r asks for it).  SUMNLEN is refreshed from
// SUMNAM first; nothing else of the configuration changes.  The host's
// name routines count their errors in NERR.
void RXNCFGRPT(KinCfg& a, const Reader& r, fint lu);

}  // namespace kinrx
