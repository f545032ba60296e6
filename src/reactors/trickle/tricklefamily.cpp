// The trickle bed's plan for the axial engine: its groups in the order of
// the point routines, their gathers, kinds and phases, the flash group's
// adapter, the start sequence and the refused options.
#include "common/limits.h"
#include "reactors/axial/axial_groups.h"
#include "reactors/trickle/flash.h"
#include "reactors/trickle/trickle.h"
#include "reactors/trickle/trickleblock.h"
#include "reactors/trickle/tricklelayout.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tubeblock.h"

namespace kinrx {

namespace {

// Stand-ins where an export does not receive an array the flash reads
// (GENOPT words 4, 7, 29; the component identifiers).
constexpr fint kNoGenopt[100] = {};
constexpr fint kNoIds[MAX_COMPONENTS] = {};
fint g_flash_arg17 = 0;  // the word the flash hands to QVM_FLASHINI

}  // namespace

void trickle_flash_group(AxialCall& c) {
  const AxialBlock& b = *c.blk;
  FlashGroup g;
  g.mode = c.mode;
  g.thermo = b.THERMO;
  g.genopt = b.GENOPT != nullptr ? b.GENOPT : kNoGenopt;
  g.ncomp = b.NCOMP;
  g.ids = b.COMP_ID.n >= b.NCOMP && b.COMP_ID.p != nullptr ? b.COMP_ID.p : kNoIds;
  g.x = c.x.p;
  g.scratch = c.rwork;
  g.arg17 = &g_flash_arg17;
  g.lu = b.LUSTD;
  g.nerr = &c.nerr;
  switch (c.mode) {
    case 'S':
      // The host writes its pattern without a bound: the engine has made
      // sure of the room (trickle_flash_need) before the call.
      g.irow = c.irow.p;
      g.jcol = c.jcol.p;
      TBRFLS(g);
      c.rows = g.rows;
      c.nnz = g.nnz;
      return;
    case 'R':
      g.rows = c.rows;
      g.res = c.out.p;
      TBRFLS(g);
      c.rows = g.rows;
      return;
    case 'J':
      g.nnz = c.nnz;
      g.val = c.out.p;
      TBRFLS(g);
      c.nnz = g.nnz;
      return;
    case 'I': TBRFLS(g); return;
    default: return;
  }
}

AxialNeed trickle_flash_need(const AxialBlock& b, char mode, fint) {
  AxialNeed nd;
  if (mode == 'S') nd.pairs = tbrfls_values(b.NCOMP);
  // The scratch word of the absent water phase, after 5n + 19 words.
  if (mode != 'S') nd.lrwk = 5 * b.NCOMP + 20;
  return nd;
}

void trickle_plan(const AxialBlock& b, AxialPlan& p, const AxialGroup& extended, const AxialGroup& kinetic) {
  using K = AxialKind;
  using P = AxialPhase;
  fint g = 0;
  p.grp[g++] = extended;
  p.grp[g++] = {"TBRFLS", K::Flash, trickle_flash_group, false, false, P::None, trickle_flash_need};
  p.grp[g++] = kinetic;
  p.grp[g++] = {"TBRMAS", K::Point, tube_group<TBRMAS>, true, true, P::None, nullptr};
  p.grp[g++] = {"PHSAVG", K::Block, axial_block_group<PHSAVG>, false, true, P::Vapour,
                axial_block_need<phsavg_sizes>};
  p.grp[g++] = {"PHSAVG", K::Block, axial_block_group<PHSAVG>, false, true, P::Liquid,
                axial_block_need<phsavg_sizes>};
  p.grp[g++] = {"TBRPRS", K::Point, tube_group<TBRPRS>, true, true, P::None, nullptr};
  if (b.CFGOPT(4) == 43) p.grp[g++] = {"RADWALL", K::Point, tube_group<RADWALL>, true, true, P::None, nullptr};
  else p.grp[g++] = {"TUBPOLY", K::Point, tube_group<TUBPOLY>, true, true, P::None, nullptr};
  p.grp[g++] = {"TBRENE", K::Point, tube_group<TBRENE>, true, true, P::None, nullptr};
  p.grp[g++] = {"TBRGEO", K::Point, tube_group<TBRGEO>, true, true, P::None, nullptr};
  p.ngrp = g;
  // The recompute: the extended reactions, the mixed stream from the feed
  // and its flash, the stream and geometry of the first point, the two
  // phase averages, the rates and the wall.
  fint k = 0;
  p.start[k++] = {1, nullptr};
  p.start[k++] = {0, trickle_feed_mix};
  p.start[k++] = {2, nullptr};
  p.start[k++] = {0, trickle_derive};
  p.start[k++] = {5, nullptr};
  p.start[k++] = {6, nullptr};
  p.start[k++] = {3, nullptr};
  p.start[k++] = {8, nullptr};
  p.nstart = k;
}

bool trickle_refuse(const AxialBlock& b) {
  fint nerr = 0;
  if (!trickle_options_refused(b.CFGOPT, b.KINOPT, b.LUSTD, b.LUERR, nerr)) return false;
  *b.NERR = nerr;
  return true;
}

}  // namespace kinrx
