// The kinetic system data set: one record sequence, written at the end of
// a configuration pass and read by the system data set statement.
//
// KSDRDWR itself is declared in config/ksd_hook.h.  The file is a
// sequential file of unformatted records in the common Fortran framing;
// inside a record integers and reals are 8 bytes little-endian and names
// are blank-padded fixed-length fields.
#pragma once

#include "config/ksd_hook.h"

namespace kinrx {

// Rebuilds the activity assignment pairs (act_pairs()) from the
// per-reaction lists (RXNREC word 23, ACTPTR, ACTLST), so that a later
// ACTCLS in the same pass rebuilds the same lists.  NACTPR becomes the
// number of pairs.  Entries that point outside the lists are skipped.
void ksd_rebuild_activity_pairs(KinCfg& a);

}  // namespace kinrx
