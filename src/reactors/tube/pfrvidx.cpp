// PFRVIDX: the tube's variable layout and gather lists.
#include "reactors/tube/tubelayout.h"

#include "reactors/axial/axial_layout.h"

namespace kinrx {

// Fills the lengths of the kinetic blocks alone, at the block numbers the caller passes in k, so
// the numbering stays with the caller's layout.
void tube_kinetic_lengths(const TubeLayoutIn& in, const KineticBlocks& k, fint* len) {
  fint nk = 0, nkeq = 0, nrate = 0;
  for (fint r = 1; r <= in.nrxn; ++r) {
    if (in.rxnrec(10, r) != 0) ++nk;
    // Word 5 counts only where word 10 is set too: if word 10 is set in two of three records and
    // word 5 in one of those two, nk is 2 and nkeq is 1.
    if (in.rxnrec(10, r) != 0 && in.rxnrec(5, r) != 0) ++nkeq;
    if (in.rxnrec(8, r) != 0) ++nrate;
  }
  const auto u = [&](fint w) { return in.usrcls(w, 0); };
  len[k.act] = in.nactcl + 1;
  len[k.tref] = in.kinopt(13) == 132 ? 1 : 0;
  len[k.lna] = len[k.ea] = in.nrxn;
  len[k.texp] = in.ntexp;
  len[k.keqmul] = in.nrev;
  len[k.keqcof] = 4 * in.nrev;
  len[k.extcf] = in.nextcf;
  len[k.extgrp] = in.nexgrp;
  len[k.usrg5] = u(5);
  len[k.usrg7] = u(7);
  len[k.usrg6] = u(6);
  len[k.drive] = in.kinopt(10) != 71 ? in.ncomp : 0;
  len[k.kvar] = nk;
  len[k.keqvar] = nkeq;
  len[k.usrp2] = u(2);
  len[k.usrp4] = u(4);
  len[k.usrp3] = u(3);
  len[k.rate] = nrate;
  // PFRMAS reads n words from this block, so a zero length would shift the length and area that
  // follow it; tube_options_refused turns that setting away.
  len[k.netgen] = in.kinopt(9) != 0 ? in.ncomp : 0;
}

// Works in two passes: block lengths from the options become start positions in vidxtab, then each
// group's gather list is written from those positions. The order of the blocks in a list is the
// numbering of that group's local vector, so a change here must be matched in the group's x(...)
// indices.
TubeLayout tube_layout(const TubeLayoutIn& in, fint* vidxtab, fint* gptr, fint* gidx, fint gidx_cap) {
  const fint n = in.ncomp;
  const fint heat = in.cfgopt(4), cls = in.cfgopt(5);
  const bool h43 = heat == 43, film = in.cfgopt(14) == 2, coke = h43 && in.cfgopt(33) == 332;
  const bool cat = cls == 52 || cls == 56, fric = cls == 51 || cls == 52;
  const auto b = [](bool c) -> fint { return c ? 1 : 0; };
  // Blocks count from 1 and start at length zero, so an option that is off leaves its block empty
  // without renumbering the others.
  fint len[TUBE_NVIDX + 1] = {};
  len[TE_FEED] = 5;
  len[TE_FEEDX] = n;
  len[TE_FEEDMW] = len[TE_FEEDRHO] = 1;
  len[TE_PROD] = 5;
  len[TE_PRODX] = n;
  len[TE_PRODMW] = len[TE_PRODRHO] = 1;
  for (fint k = TE_TAUTOT; k <= TE_DDIA; ++k) len[k] = 1;
  len[TE_CATRHO] = len[TE_DPART] = len[TE_VOID] = b(cat);
  len[TE_DPMULT] = 1;
  len[TE_ROUGH] = b(cls == 51);
  len[TE_ERGUN1] = len[TE_ERGUN2] = b(cls == 52);
  len[TE_HTCORR] = b(h43);
  len[TE_FLMCORR] = b(film);
  len[TE_POLY] = h43 ? 0 : 7;
  len[TE_RADPAR] = h43 ? 16 : 0;
  len[TE_Z] = len[TE_TAU] = len[TE_LCOORD] = 1;
  len[TE_PT] = 5;
  len[TE_PTX] = n;
  len[52] = len[53] = len[54] = len[55] = 1;
  len[56] = b(h43);
  len[57] = len[58] = b(h43 || film);
  len[59] = len[60] = 1;
  len[61] = b(cat);
  len[62] = len[63] = b(fric);
  len[64] = b(h43 || film);
  len[65] = len[66] = b(h43);
  len[67] = len[68] = len[TE_TSURF] = b(film);
  tube_kinetic_lengths(in,
                       KineticBlocks{TE_ACT, TE_TREF, TE_LNA, TE_EA, TE_TEXP, TE_KEQMUL, TE_KEQCOF, TE_EXTCF, TE_EXTGRP,
                                     TE_USRG5, TE_USRG7, TE_USRG6, TE_DRIVE, TE_KVAR, TE_KEQVAR, TE_USRP2, TE_USRP4,
                                     TE_USRP3, TE_RATE, TE_NETGEN},
                       len);
  len[78] = b(film);
  len[79] = 1;
  len[TE_RADPT] = h43 ? 13 : 0;
  for (fint k = TE_FLUX; k <= TE_AREA; ++k) len[k] = 1;
  axial_lay_blocks(len, TUBE_NVIDX, vidxtab);

  TubeLayout out;
  // Starts are 1-based, so the start of TE_Z less one is the number of global words ahead of the
  // point's own.
  out.nglb = vidxtab[TE_Z - 1] - 1;
  out.nvl = vidxtab[TE_END - 1] - 1;
  out.ngrp = film ? 11 : 10;

  AxialGather G{vidxtab, gidx, gidx_cap};
  fint g = 0;
  // Stores the 1-based start of the next list in gidx; list k runs from gptr[k-1] to gptr[k] - 1.
  const auto group = [&] { gptr[g++] = G.n + 1; };
  group();  // 1: extended-reaction equations
  G.e(42).e(43);
  group();  // 2: PHTHERM
  G.e(50).e(51).e(52).e(53);
  group();  // 3: kinetic rate block, in the kinetic block's own order
  G.e(50).e(51).e(69).e(35).e(36).e(37).e(38).e(39).e(40).e(41).e(42).e(52).e(53).e(70).e(71).e(72).e(76).e(77);
  G.e(73).e(44).e(74).e(45).e(75).e(46);
  // Catalyst density and voidage have words in classes 52 and 56 only; tube_refuse_options rejects
  // this option for the others.
  if (in.cfgopt(30) == 1) G.ew(24, 1).ew(26, 1);
  group();  // 4: PFRENT
  G.e(1).e(50).e(51).e(52).e(53).e(79);
  group();  // 5: PFRMAS
  G.e(50).e(51).e(52).e(53).e(77).e(16).e(85);
  group();  // 6: PFRHYD
  G.e(50).e(51).e(52).e(53).e(54).e(55).e(57).e(58).e(56).e(59).e(60).e(83);
  if (coke) G.ew(80, 10);
  if (cls == 52) G.e(29).e(30).e(24).e(25).e(26).e(61).e(62).e(63);
  else if (cls == 51) G.e(28).e(62).e(63);
  else if (cls == 56) G.e(24).e(25).e(26).e(61);
  G.e(64).e(65).e(31).e(66);
  group();  // 7: PFRPRS
  G.e(50).e(16).e(83).e(85).e(27);
  // The class decides what a position means: word 12 is E24 in class 52 but the voidage E26 in
  // class 56, as PFRPRS expects.
  if (cls == 52) G.e(62).e(63).e(24).e(25).e(26);
  else if (cls == 51) G.e(62).e(63);
  else if (cls == 56) G.e(24).e(25).e(26);
  group();  // 8: RADWALL or TUBPOLY
  if (h43) G.e(47).e(84).e(83).e(50).e(81).e(66).e(34).e(80);
  else G.e(47).e(1).e(50).e(81).e(33);
  group();  // 9: PFRENE
  G.e(1).e(50).e(81).e(82).e(16).e(84).e(85);
  if (film) {
    group();  // 10: PFRFLM
    G.e(50).e(69).ew(26, 1).ew(25, 1).ew(61, 1).e(64).e(32).e(67).e(57).e(68).e(79).e(78).e(16).e(85);
  }
  group();  // last: PFRGEO
  G.e(17).e(47).e(48).e(49).e(50).e(16).e(23).e(83).e(84).e(85);
  // Appended last so that words 1 to 14 keep their places; PFRGEO tests the same two options
  // before it reads word 15.
  if (coke) G.ew(80, 10);
  // This extra entry closes the last list, so gptr needs ngrp + 1 words: 11, or 12 with the film.
  group();  // end of the last list
  out.gidx_len = G.n;
  return out;
}

// The layout and bound functions are parameters, so another reactor family can share this argument
// handling with its own tables.
void tube_vidx(const AxialVidxArgs& a, TubeLayoutFn layout, TubeGidxBoundFn bound, fint nvidx) {
  const TubeLayoutIn in = layout_in(a.NCOMP, a.NRXN, a.NREV, a.NEXTCF, a.NEXGRP, a.NTEXP, a.NACTCL, a.CFGOPT,
                                    a.KINOPT, a.RXNREC, a.USRCLS);
  const fint cap = bound(in.ncomp, in.nrxn, in.nrev, in.nextcf, in.nexgrp, in.ntexp, in.nactcl, layout_nuser(in));
  const TubeLayout l = layout(in, a.VIDXTAB, a.GPTR, a.GIDX, cap);
  *a.NGRP = l.ngrp;
  *a.NVL = l.nvl;
  *a.NGLB = l.nglb;
  *a.NVIDX = nvidx;
}

}  // namespace kinrx

KINRX_EXPORT void PFRVIDX(KINRX_AXIAL_VIDX_PARAMS) {
  kinrx::tube_vidx({KINRX_AXIAL_VIDX_NAMES}, kinrx::tube_layout, kinrx::tube_gidx_bound, kinrx::TUBE_NVIDX);
}
