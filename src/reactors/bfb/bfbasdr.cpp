// The bed's descriptor and its exports: the structure export BFBASDR, the
// start export BFBINI and the point routines of the interface's table.
#include <initializer_list>

#include "frame/propblock.h"
#include "reactors/axial/axial_groups.h"
#include "reactors/bfb/bfbblock.h"
#include "reactors/bfb/bfbgroups.h"
#include "reactors/bfb/bfblayout.h"
#include "reactors/bfb/bfbprop.h"
#include "reactors/tube/tubeblock.h"

namespace kinrx::bfb {

namespace {

// The phase flag of each assembly routine.  Every export and point routine
// clears it before the engine reads CFGOPT word 29, so the flag always
// follows the block at hand (a word other than 291 or 292 leaves it 0,
// which the exports refuse and the property blocks report).
AxialFlags BFB_FLAGS;

// The kinetic rate block under the name of its phase.
AxialGroup kinetic_of(const char* name) {
  AxialGroup g = AXIAL_KINETIC;
  g.name = name;
  return g;
}

void plan(const AxialBlock&, AxialPlan& p) {
  using K = AxialKind;
  using P = AxialPhase;
  const AxialGroup therm{"PHTHERM", K::Block, axial_block_group<PHTHERM>, false, false, P::Reacting,
                         axial_block_need<phtherm_sizes>};
  const AxialGroup avg{"PHSAVG", K::Block, axial_block_group<PHSAVG>, false, true, P::Reacting,
                       axial_block_need<phsavg_sizes>};
  fint g = 0;
  p.grp[g++] = AXIAL_EXTENDED;
  p.grp[g++] = therm;  // 2: gas mixture
  p.grp[g++] = therm;  // 3: bubble phase
  p.grp[g++] = therm;  // 4: emulsion phase
  p.grp[g++] = kinetic_of("KINETIC (BUBBLE PHASE)");
  p.grp[g++] = kinetic_of("KINETIC (EMULSION PHASE)");
  p.grp[g++] = {"BFBMAS", K::Point, tube_group<BFBMAS>, true, true, P::None, nullptr};
  p.grp[g++] = {"BFBPROP", K::Block, axial_block_group<BFBPROP>, false, true, P::Reacting,
                axial_block_need<bfbprop_sizes>};
  p.grp[g++] = avg;  // 9: bubble phase
  p.grp[g++] = avg;  // 10: emulsion phase
  p.grp[g++] = {"BFBHYD", K::Point, tube_group<BFBHYD>, true, true, P::None, nullptr};
  p.grp[g++] = {"BFBPRS", K::Point, tube_group<BFBPRS>, true, true, P::None, nullptr};
  p.grp[g++] = {"BFBENE", K::Point, tube_group<BFBENE>, true, true, P::None, nullptr};
  p.grp[g++] = {"BFBHGT", K::Point, tube_group<BFBHGT>, true, true, P::None, nullptr};
  p.ngrp = g;
  // The recompute: the first point's streams, the extended reactions, the
  // gas properties, both phase averages, the hydrodynamics, the rates of
  // both phases, then the split of the gas into the phases.
  fint k = 0;
  p.start[k++] = {0, bed_derive};
  for (fint grp : {1, 8, 9, 10, 11, 5, 6}) p.start[k++] = {grp, nullptr};
  p.start[k++] = {0, bed_split};
  p.nstart = k;
}

}  // namespace

bool bed_refuse(const AxialBlock& b) {
  fint nerr = 0;
  if (bfb_check_options(b.CFGOPT.p, b.KINOPT.p, b.LUSTD, b.LUERR, &nerr)) return false;
  *b.NERR = nerr != 0 ? nerr : 1;
  return true;
}

// Initialised as a constant: loading the library runs nothing.
const AxialFamily BFB_FAMILY{"bubbling-bed", BFB_NVIDX,          &BFB_FLAGS,         plan,
                             bed_refuse,     tube_group<BFBINL>, tube_group<BFBOUT>, bed_fresh,
                             bed_start_check};

// The flags of every routine start from 0 on each call.
void bfb_clear_flags() { BFB_FLAGS = AxialFlags{}; }

}  // namespace kinrx::bfb

namespace kinrx {

void BFBRES(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count) {
  bfb::bfb_clear_flags();
  axial_rxr_point(bfb::BFB_FAMILY, a, pt, 'R', out, count);
}
void BFBJAC(const RxrArgs& a, const RxrPoint& pt, freal* out, fint* count) {
  bfb::bfb_clear_flags();
  axial_rxr_point(bfb::BFB_FAMILY, a, pt, 'J', out, count);
}

}  // namespace kinrx

KINRX_EXPORT void BFBASDR(KINRX_AXIAL_ASDR_PARAMS) {
  kinrx::AxialAsdrArgs a{KINRX_AXIAL_ASDR_NAMES};
  a.COMP_ID = nullptr;  // argument 37 is not read
  kinrx::bfb::bfb_clear_flags();
  kinrx::axial_asdr(kinrx::bfb::BFB_FAMILY, a);
}

KINRX_EXPORT void BFBINI(KINRX_AXIAL_INI_PARAMS) {
  kinrx::AxialIniArgs a{KINRX_AXIAL_INI_NAMES};
  a.GENOPT = nullptr;  // argument 16 is not read
  kinrx::bfb::bfb_clear_flags();
  kinrx::axial_ini(kinrx::bfb::BFB_FAMILY, a);
}
