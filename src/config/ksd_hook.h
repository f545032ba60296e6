// The kinetic system data set reader and writer as the configuration pass
// calls it.
#pragma once

#include "config/reader.h"

namespace kinrx {

// Reads (mode 1) or writes (any other mode) the kinetic system data set
// <CFGDIR><MECHNAM(IMECH)>.ksd with the arrays of the configuration.  The
// caller clears ierr; every failure adds 1 to it and writes its box to
// LUERR and then LUSTD.  The caller adds ierr to NERR.  Defined in
// config/ksdrdwr.cpp.
void KSDRDWR(KinCfg& a, Reader& r, fint mode, fint& ierr);

}  // namespace kinrx
