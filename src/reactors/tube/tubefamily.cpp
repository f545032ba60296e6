// The tube's descriptor for the axial engine: its groups in the order of
// the point routines, their gathers and kinds, and the start sequence.
#include "reactors/axial/axial_groups.h"
#include "reactors/tube/tube.h"
#include "reactors/tube/tubeblock.h"
#include "reactors/tube/tubelayout.h"

namespace kinrx {

// Copies the call into a fresh TubeGroup, runs the group on it and hands back the counts its mode
// serves. In 'I' there is no output slice: start values go straight into the shared vector x, and
// the counts in c stay as they were.
void tube_group_call(TubeGroupFn fn, AxialCall& c) {
  const AxialBlock& b = *c.blk;
  TubeGroup g;
  g.mode = c.mode;
  g.ncp = c.ncp;
  g.j = c.jpt;
  g.p = c.ipt;
  g.z = c.z;
  g.cfgopt = b.CFGOPT;
  g.ncomp = b.NCOMP;
  g.mwcomp = b.MWCOMP;
  g.vidxtab = b.VIDXTAB;
  g.x = c.x;
  g.xd = c.xd;
  g.ptcol = c.ptcol;
  g.irow = c.irow;
  g.jcol = c.jcol;
  if (c.mode == 'R') g.res = c.out;
  if (c.mode == 'J') g.val = c.out;
  g.lustd = b.LUSTD;
  g.luerr = b.LUERR;
  // Passed by address, so host failures inside the group add directly to the call's own count.
  g.nerr = &c.nerr;
  fn(g);
  if (c.mode == 'S') {
    c.rows = g.rows;
    c.nnz = g.nnz;
    // RowWriter keeps counting past the end of the lists without storing, so nnz is the room
    // needed: 120 pairs against 100 words of irow sets the flag.
    c.short_room = g.nnz > c.irow.n;
  } else if (c.mode == 'R') {
    c.rows = g.rows;
  } else if (c.mode == 'J') {
    c.nnz = g.nnz;
  }
}

void tube_plan(const AxialBlock& b, AxialPlan& p, const AxialGroup& extended, const AxialGroup& kinetic) {
  using K = AxialKind;
  using P = AxialPhase;
  const bool film = b.CFGOPT(14) == 2, radiant = b.CFGOPT(4) == 43;
  fint g = 0;
  p.grp[g++] = extended;
  p.grp[g++] = {"PHTHERM", K::Block, axial_block_group<PHTHERM>, false, false, P::Reacting,
                axial_block_need<phtherm_sizes>};
  p.grp[g++] = kinetic;
  p.grp[g++] = {"PFRENT", K::Block, axial_block_group<PFRENT>, false, false, P::Reacting,
                axial_block_need<pfrent_sizes>};
  p.grp[g++] = {"PFRMAS", K::Point, tube_group<PFRMAS>, true, true, P::None, nullptr};
  p.grp[g++] = {"PFRHYD", K::Block, axial_block_group<PFRHYD>, false, true, P::Reacting,
                axial_block_need_opt<pfrhyd_sizes>};
  p.grp[g++] = {"PFRPRS", K::Point, tube_group<PFRPRS>, true, true, P::None, nullptr};
  // Either wall group takes slot 8, so later numbers and start step 8 hold for both heat options.
  if (radiant) p.grp[g++] = {"RADWALL", K::Point, tube_group<RADWALL>, true, true, P::None, nullptr};
  else p.grp[g++] = {"TUBPOLY", K::Point, tube_group<TUBPOLY>, true, true, P::None, nullptr};
  p.grp[g++] = {"PFRENE", K::Point, tube_group<PFRENE>, true, true, P::None, nullptr};
  if (film) p.grp[g++] = {"PFRFLM", K::Point, tube_group<PFRFLM>, true, true, P::None, nullptr};
  p.grp[g++] = {"PFRGEO", K::Point, tube_group<PFRGEO>, true, true, P::None, nullptr};
  p.ngrp = g;
  // The recompute: the extended reactions, the stream and geometry of the
  // first point, the hydraulics, the wall, the film, the rates.
  fint k = 0;
  // A nonzero number is the group's 1-based position in grp; 0 goes with a function instead.
  p.start[k++] = {1, nullptr};
  p.start[k++] = {0, tube_derive};
  p.start[k++] = {6, nullptr};
  p.start[k++] = {8, nullptr};
  // Without the film, position 10 is PFRGEO, hence the condition.
  if (film) p.start[k++] = {10, nullptr};
  p.start[k++] = {3, nullptr};
  p.nstart = k;
}

bool tube_refuse(const AxialBlock& b) {
  fint nerr = 0;
  // A refusal here returns at once, so tube_refuse_options runs only when this check passes.
  if (tube_options_refused(b.CFGOPT, b.KINOPT, b.LUSTD, b.LUERR, nerr)) {
    *b.NERR = nerr;
    return true;
  }
  return tube_refuse_options(b);
}

}  // namespace kinrx
