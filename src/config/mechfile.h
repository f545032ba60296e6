// Mechanism data files and reaction mechanism blocks.
//
// RXNMECH reads one reaction mechanism block (from the configuration file
// or from a mechanism file): statement by statement through the host's
// tokenizer until a statement without operators, parsing each one,
// applying the steam-reforming rule and filing the reaction by kind into
// the three stores.  MCHREAD is the statement loop of one mechanism file
// (<name>.mch) that the mechanism model statement has opened.
#pragma once

#include <string_view>

#include "common/ftypes.h"
#include "config/kincfg_args.h"
#include "config/reader.h"

namespace kinrx {

// The file a reaction mechanism block is read from.
struct MechBlock {
  fint unit = 0;            // unit of the open file
  fint* line = nullptr;     // running line number, advanced for every line read
  std::string_view file;    // name of the file being read, shown in the boxes
  std::string_view slot;    // mechanism slot name, shown in the boxes
  bool eof = false;         // out: the block ended at the end of the file
};

// One reaction mechanism block.  Returns the block's error count (0 when
// every statement was parsed and filed).  Only one block is read per
// configuration pass: the stores are laid out for one, so a second block
// is refused with a box (count 1) and none of its lines are read.
fint RXNMECH(KinCfg& a, Reader& r, MechBlock& b);

// The mechanism file being read.
struct MechSource {
  fint unit = 0;            // unit of the open .mch file
  std::string_view file;    // name shown in messages ("<slot>.mch", 40 characters)
  std::string_view slot;    // mechanism slot name
  fint* line = nullptr;     // running line number of the file (in and out)
};

// The statement loop of one mechanism file.  Returns the file's error word:
// 0 when the file was read without errors; when it is non-zero the caller
// counts one error and ends the configuration pass.  The file is not
// closed here.
fint MCHREAD(KinCfg& a, Reader& r, const MechSource& src);

}  // namespace kinrx
