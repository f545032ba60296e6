// The reactor component statement ("REACTION COMPONENTS = ..."), shared by
// the configuration file and the mechanism files.
#pragma once

#include <string_view>

#include "common/ftypes.h"
#include "config/kincfg_args.h"
#include "config/reader.h"

namespace kinrx {

// Reads the component names of the statement st (continuation lines
// included, st.line advanced) into COMPNAM and KDIMS(1), marks free
// radicals ("*" prefix) and components named with a prefix ("*" or "+")
// in COMPTAB, lists the components named without a prefix in PLAINIDS and
// KDIMS(6), loads each component (KCOMPID), its atom counts (ATOMCNT) and
// the position of water (SPCPOS(1)), reports duplicates and replaces the
// names by the host's abbreviations.
//
// nerr is the error count the statement adds to (NERR of the pass for the
// configuration file, the file's count for a mechanism file); file is the
// name its boxes show in their "Reading" line.  Returns false when the
// count passed 100 after a component failed to load: the caller then stops
// reading statements.
//
// The configuration file's "REAC" "COMP" statement is this call with
// *a.NERR and cfg_name(a).
bool read_component_list(KinCfg& a, Stmt& st, fint& nerr, std::string_view file);

}  // namespace kinrx
