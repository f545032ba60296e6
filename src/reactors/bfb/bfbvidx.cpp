// BFBVIDX: the bubbling bed's variable layout and gather lists.
#include "reactors/bfb/bfblayout.h"

#include <initializer_list>

namespace kinrx::bfb {

// Works in two passes: block lengths are summed into 1-based starts in vidxtab, then the gather
// lists copy positions from it, so vidxtab must be complete before the first list is opened.
BedLayout bed_layout(const BedLayoutIn& in, fint* vidxtab, fint* gptr, fint* gidx, fint gidx_cap) {
  const auto pos = [](fint v) { return v > 0 ? v : fint{0}; };
  const fint n = pos(in.ncomp), nrxn = pos(in.nrxn);
  // r10v counts a subset of r10, since it needs record word 5 as well as word 10. Three reactions
  // with word 10 set, one of them also with word 5, give r10 = 3 and r10v = 1.
  fint r10 = 0, r10v = 0, r8 = 0;
  for (fint r = 1; r <= nrxn; ++r) {
    if (in.rxnrec(10, r) != 0) ++r10;
    if (in.rxnrec(10, r) != 0 && in.rxnrec(5, r) != 0) ++r10v;
    if (in.rxnrec(8, r) != 0) ++r8;
  }
  const fint df = in.kinopt(10) != 71 ? n : 0;
  const fint ng = in.kinopt(9) != 0 ? n : 0;
  const auto u = [&](fint w) { return pos(in.usrcls(w, 0)); };

  // Indexed by block number from 1, one word unless overridden below; the last table entry gets no
  // length here because it marks where the blocks end.
  fint len[BFB_NVIDX + 1] = {};
  for (fint k = 1; k < BFB_NVIDX; ++k) len[k] = 1;
  len[BE_FEED] = len[BE_PROD] = len[BE_MIX] = len[BE_BUB] = len[BE_EMU] = 5;
  len[BE_FEEDX] = len[BE_PRODX] = len[BE_MIXX] = len[BE_BUBX] = len[BE_EMUX] = n;
  len[BE_ACT] = pos(in.nactcl) + 1;
  len[BE_TREF] = in.kinopt(13) == 132 ? 1 : 0;
  len[BE_LNA] = len[BE_EA] = nrxn;
  len[BE_TEXP] = pos(in.ntexp);
  len[BE_KEQMUL] = pos(in.nrev);
  len[BE_KEQCOF] = 4 * pos(in.nrev);
  len[BE_EXTCF] = pos(in.nextcf);
  len[BE_EXTGRP] = pos(in.nexgrp);
  len[BE_USRG5] = u(5);
  len[BE_USRG7] = u(7);
  len[BE_USRG6] = u(6);
  // The kinetic point blocks of both phases.
  for (fint k0 : {BE_BDRIVE, BE_EDRIVE}) {
    len[k0] = df;
    len[k0 + 1] = r10;
    len[k0 + 2] = r10v;
    len[k0 + 3] = u(2);
    len[k0 + 4] = u(4);
    len[k0 + 5] = u(3);
    len[k0 + 6] = r8;
    len[k0 + 7] = ng;
  }
  vidxtab[0] = 1;
  // A 5-word block starting at 1 puts the next at 6; a zero-length block shares its start with its
  // successor and so adds nothing to a gather list.
  for (fint k = 1; k < BFB_NVIDX; ++k) vidxtab[k] = vidxtab[k - 1] + len[k];

  BedLayout out;
  out.nglb = vidxtab[BE_Z - 1] - 1;
  out.nvl = vidxtab[BE_END - 1] - 1;

  // Gather lists: whole blocks in the order listed, never past gidx_cap.
  fint ng_words = 0, g = 0;
  const auto e = [&](std::initializer_list<fint> blocks) {
    for (fint k : blocks)
      for (fint w = vidxtab[k - 1]; w < vidxtab[k]; ++w) {
        // Counted even past the capacity, so gidx_len is the full length of the lists.
        ++ng_words;
        if (ng_words <= gidx_cap) gidx[ng_words - 1] = w;
      }
  };
  // Records the 1-based start of the next list, which is also one past the end of the previous
  // one; the closing call after list 14 fills a fifteenth entry.
  const auto group = [&] { gptr[g++] = ng_words + 1; };
  group();  // 1: extended-reaction equations
  e({BE_EXTCF, BE_EXTGRP});
  group();  // 2 to 4: phase closures of the mixture and the two phases
  e({BE_MIX, BE_MIXX, BE_MIXMW, BE_MIXC});
  group();
  e({BE_BUB, BE_BUBX, BE_BUBMW, BE_BUBC});
  group();
  e({BE_EMU, BE_EMUX, BE_EMUMW, BE_EMUC});
  // 5 and 6: the kinetic block of each phase, in the block's own order.
  const auto kinetic = [&](fint s, fint k0, fint void_entry) {
    group();
    // User-class words go in as pairs, 2 with 5, 4 with 7 and 3 with 6, after k0 + 6 and k0 + 7,
    // so the local order differs from the k0 blocks' storage order.
    e({s, s + 1, BE_ACT, BE_TREF, BE_LNA, BE_EA, BE_TEXP, BE_KEQMUL, BE_KEQCOF, BE_EXTCF, s + 2, s + 3, k0, k0 + 1,
       k0 + 2, k0 + 6, k0 + 7, k0 + 3, BE_USRG5, k0 + 4, BE_USRG7, k0 + 5, BE_USRG6, BE_RHOP, void_entry});
  };
  kinetic(BE_BUB, BE_BDRIVE, BE_EB);
  kinetic(BE_EMU, BE_EDRIVE, BE_EMF);
  group();  // 7: BFBMAS
  e({BE_MIX, BE_MIXX, BE_MIXMW, BE_MIXC, BE_BUB, BE_BUBX, BE_BUBMW, BE_BUBC, BE_BNETGEN, BE_EMU, BE_EMUX, BE_EMUMW,
     BE_EMUC, BE_ENETGEN, BE_DELTA, BE_KBE, BE_H, BE_AREA});
  group();  // 8: BFBPROP
  e({BE_MIX, BE_MIXX, BE_MIXMW, BE_MIXC, BE_RHOG, BE_MU, BE_U, BE_RED, BE_REP, BE_DIAM, BE_AREA, BE_DPART});
  group();  // 9, 10: phase averages
  e({BE_BUB, BE_BUBX, BE_BUBMW, BE_BUBC});
  group();
  e({BE_EMU, BE_EMUX, BE_EMUMW, BE_EMUC});
  group();  // 11: BFBHYD
  e({BE_MIX,  BE_MIXX, BE_MIXMW, BE_MIXC, BE_RHOG, BE_MU,  BE_U,  BE_DIAM,  BE_AREA, BE_PHI, BE_RHOP, BE_DPART,
     BE_RED,  BE_REP,  BE_AR,    BE_REMF, BE_UMF,  BE_EMF, BE_EB, BE_NOR,   BE_CB0,  BE_DB0, BE_CG,   BE_GB,
     BE_DB,   BE_CU,   BE_CR,    BE_UB,   BE_CDL,  BE_DELTA, BE_EPS, BE_CX, BE_KBE,  BE_H});
  group();  // 12: BFBPRS
  // Three 5-word streams and four single words make the 19 positions that BFBPRS addresses by
  // number, such as the pressures at 3, 8 and 13; moving a block here shifts them.
  e({BE_MIX, BE_BUB, BE_EMU, BE_H, BE_RHOP, BE_EPS, BE_CP});
  group();  // 13: BFBENE
  e({BE_FEED, BE_MIX, BE_BUB, BE_EMU, BE_TBED, BE_FLUX, BE_LOAD, BE_H, BE_AREA, BE_PW});
  group();  // 14: BFBHGT
  e({BE_HBOT, BE_Z, BE_TAUZ, BE_HZ, BE_MIX, BE_H, BE_AREA, BE_EPS, BE_WZ, BE_RHOP});
  group();  // end of the last list
  out.gidx_len = ng_words;
  return out;
}

}  // namespace kinrx::bfb

KINRX_EXPORT void BFBVIDX(KINRX_AXIAL_VIDX_PARAMS) {
  using namespace kinrx;
  using namespace kinrx::bfb;
  // CFGOPT is not read.
  const BedLayoutIn in = layout_in(NCOMP, NRXN, NREV, NEXTCF, NEXGRP, NTEXP, NACTCL, CFGOPT, KINOPT, RXNREC, USRCLS);
  fint nuser = 0;
  for (fint w = 2; w <= 7; ++w) nuser += in.usrcls(w, 0) > 0 ? in.usrcls(w, 0) : 0;
  // Negative counts become 0 here as they do in bed_layout, so the capacity and the lists rest on
  // the same counts.
  const fint cap = bfb_gidx_bound(in.ncomp > 0 ? in.ncomp : 0, in.nrxn > 0 ? in.nrxn : 0, in.nrev > 0 ? in.nrev : 0,
                                  in.nextcf > 0 ? in.nextcf : 0, in.nexgrp > 0 ? in.nexgrp : 0,
                                  in.ntexp > 0 ? in.ntexp : 0, in.nactcl > 0 ? in.nactcl : 0, nuser);
  const BedLayout l = bed_layout(in, VIDXTAB, GPTR, GIDX, cap);
  *NGRP = BFB_NGRP;
  *NVL = l.nvl;
  *NGLB = l.nglb;
  *NVIDX = BFB_NVIDX;
}
