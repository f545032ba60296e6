// TBRVIDX: the trickle bed's variable layout and gather lists.
#include <initializer_list>

#include "reactors/axial/axial_layout.h"
#include "reactors/trickle/tricklelayout.h"

namespace kinrx {

// Works in two passes: block lengths are settled and turned into start positions in vidxtab, then
// the gather lists are built from those positions, so no list can be moved ahead of
// axial_lay_blocks.
TubeLayout trickle_layout(const TubeLayoutIn& in, fint* vidxtab, fint* gptr, fint* gidx, fint gidx_cap) {
  const fint n = in.ncomp;
  const bool h43 = in.cfgopt(4) == 43;
  const auto b = [](bool c) -> fint { return c ? 1 : 0; };
  // Zero-filled so that numbers no block uses, such as 27, 28 and 62 to 68, take no room; index 0
  // is spare because blocks count from 1.
  fint len[TRICKLE_NVIDX + 1] = {};
  len[TB_FEED] = len[TB_PROD] = 5;
  len[TB_FEEDX] = len[TB_PRODX] = n;
  len[TB_FEEDMW] = len[TB_FEEDRHO] = len[TB_PRODMW] = len[TB_PRODRHO] = 1;
  for (fint k = TB_TAUTOT; k <= TB_DPZ; ++k) len[k] = 1;
  len[TB_POLY] = h43 ? 0 : 7;
  len[TB_RADPAR] = h43 ? 16 : 0;
  len[TB_HTC] = b(h43);
  len[TB_Z] = len[TB_TAU] = len[TB_LCOORD] = 1;
  len[TB_MIX] = len[TB_VAP] = len[TB_LIQ] = 5;
  for (fint k : {TB_MIXX, TB_VAPY, TB_VAPA, TB_LIQX, TB_LIQB, TB_XFER}) len[k] = n;
  for (fint k : {TB_BETA, TB_VAPW, TB_LIQW, TB_XFAC, TB_VAPMW, TB_VAPRHO, TB_LIQMW, TB_LIQRHO}) len[k] = 1;
  tube_kinetic_lengths(in,
                       KineticBlocks{TB_ACT, TB_TREF, TB_LNA, TB_EA, TB_TEXP, TB_KEQMUL, TB_KEQCOF, TB_EXTCF, TB_EXTGRP,
                                     TB_USRG5, TB_USRG7, TB_USRG6, TB_DRIVE, TB_KVAR, TB_KEQVAR, TB_USRP2, TB_USRP4,
                                     TB_USRP3, TB_RATE, TB_NETGEN},
                       len);
  len[TB_RADPT] = h43 ? 13 : 0;
  for (fint k = TB_FLUX; k <= TB_AREA; ++k) len[k] = 1;
  // With n = 3, block 1 starts at 1, block 2 at 6 and block 3 at 9.
  axial_lay_blocks(len, TRICKLE_NVIDX, vidxtab);

  TubeLayout out;
  out.nglb = vidxtab[TB_Z - 1] - 1;
  out.nvl = vidxtab[TB_END - 1] - 1;
  out.ngrp = TRICKLE_GROUPS;

  AxialGather G{vidxtab, gidx, gidx_cap};
  fint g = 0;
  // Records the one-based start of the next list, so list k runs from gptr(k) to gptr(k+1) - 1.
  const auto group = [&] { gptr[g++] = G.n + 1; };
  group();  // 1: extended-reaction equations
  G.e(39).e(40);
  group();  // 2: TBRFLS
  for (fint k = 47; k <= 57; ++k) G.e(k);
  group();  // 3: kinetic rate block on the liquid, in the kinetic block's order
  G.e(54).e(55).e(32).e(33).e(34).e(35).e(36).e(37).e(38).e(39).e(69).e(70).e(78).e(79).e(80).e(84).e(85);
  G.e(81).e(41).e(82).e(42).e(83).e(43).e(23).e(25);
  group();  // 4: TBRMAS
  // TBRMAS reads by fixed offsets, so this order must match its own: with n = 3 the vapour flow
  // lands at 9, the liquid flow at 19 and the area at 37, the last of 5n + 22.
  G.e(47).e(48).e(50).e(51).e(60).e(61).e(54).e(55).e(69).e(70).e(58).e(59).e(85).e(15).e(91);
  group();  // 5: PHSAVG of the vapour
  G.e(50).e(51).e(60).e(61);
  group();  // 6: PHSAVG of the liquid
  G.e(54).e(55).e(69).e(70);
  group();  // 7: TBRPRS
  // Block 26 must follow these four blocks: TBRPRS reads the drop as word 9, after 5 + 1 + 1 + 1
  // words.
  G.e(47).e(15).e(89).e(91).e(26).e(23).e(24).e(25);
  group();  // 8: RADWALL or TUBPOLY
  if (h43) G.e(44).e(90).e(89).e(47).e(87).e(31).e(30).e(86);
  else G.e(44).e(1).e(47).e(87).e(29);
  group();  // 9: TBRENE
  G.e(1).e(47).e(87).e(88).e(15).e(90).e(91);
  group();  // 10: TBRGEO
  G.e(16).e(44).e(45).e(46).e(47).e(15).e(22).e(89).e(90).e(91);
  // Without this eleventh entry list 10 would have no end.
  group();  // end of the last list
  out.gidx_len = G.n;
  return out;
}

}  // namespace kinrx

KINRX_EXPORT void TBRVIDX(KINRX_AXIAL_VIDX_PARAMS) {
  kinrx::tube_vidx({KINRX_AXIAL_VIDX_NAMES}, kinrx::trickle_layout, kinrx::trickle_gidx_bound, kinrx::TRICKLE_NVIDX);
}
