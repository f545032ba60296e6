// The stirred tank as the reference host drives it: its layout, structure
// and start exports, the host's specifications and fixed variables, and the
// names of its layout blocks.
//
// The host's fixed variables: the feed stream (its five scalars, with the
// molar enthalpy and volume from the host's property routine at the feed's
// temperature, pressure and composition, and its mole fractions), the
// reactor volume (REACTOR VOLUME), the duty (0 with a flux-driven heat
// balance) or the outlet temperature (the feed's, temperature driven), the
// pressure drop (0), the holdup words (catalyst particle density and void
// fraction), the activity block, the reference temperature, the kinetic
// parameters; the extended-reaction and user variables are fixed when no
// equation pins them.
#pragma once

#include "refhost/driver.h"

namespace refhost {

class TankFamily : public ReactorFamily {
 public:
  const char* name() const override { return "stirred-tank"; }
  bool layout(BlockRun& run) override;
  bool structure(BlockRun& run) override;
  bool start_letter(BlockRun& run, char mode) override;
  void specify(BlockRun& run) override;
  void roles(BlockRun& run) override;
  void names(BlockRun& run) override;
};

// One call of the structure export with IROW, JCOL and the side lists of
// cap words and IWORK of 3 cap + 64 words (the run's arrays), every word
// of them and of the pointer lists set to fill first; its error word and
// what it returned in NEQ and NNZ.
struct TankStructureCall {
  std::int64_t nerr = 0, neq = 0, nnz = 0;
};
TankStructureCall tank_structure_call(BlockRun& run, std::int64_t cap, std::int64_t fill = 0);

}  // namespace refhost
