// The variable layout of the trickle bed (class 57): the position table
// VIDXTAB (92 entries), the gather lists of its ten equation groups and
// the two lengths of the point vector.
//
// The table is laid like the tube's (reactors/tube/tubelayout.h): block k
// starts at VIDXTAB(k), blocks lie end to end from position 1, an absent
// block has length 0, entry 92 is NVL + 1.  Entries 1 to 43 are global,
// 44 to 91 belong to every collocation point.  A point carries three
// streams: the mixed two-phase stream and, from the flash, its vapour and
// its liquid; the rates run in the liquid; mole fractions throughout.
//
// Groups (the point routines call them in this order):
//    1 extended-reaction equations (first point only)   2 TBRFLS (flash)
//    3 kinetic rate block, on the liquid                 4 TBRMAS
//    5 PHSAVG of the vapour    6 PHSAVG of the liquid    7 TBRPRS
//    8 RADWALL (heat 43) or TUBPOLY    9 TBRENE   10 TBRGEO
#pragma once

#include "common/ftypes.h"
#include "reactors/tube/tubelayout.h"

namespace kinrx {

// Entries of VIDXTAB by what they hold.
enum TrickleEntry : fint {
  TB_FEED = 1,       // feed stream scalars F, T, P, h, v
  TB_FEEDX = 2,      // feed mole fractions (n)
  TB_FEEDMW = 3,     // feed mean molecular weight
  TB_FEEDRHO = 4,    // feed molar density
  TB_PROD = 5,       // product stream scalars
  TB_PRODX = 6,      // product mole fractions (n)
  TB_PRODMW = 7,
  TB_PRODRHO = 8,
  TB_TAUTOT = 9,     // total, inlet and outlet residence time
  TB_TAUIN = 10,
  TB_TAUOUT = 11,
  TB_DP = 12,        // pressure drop
  TB_QIN = 13,       // inlet heat duty
  TB_QOUT = 14,      // outlet heat load
  TB_LEN = 15,       // reactor length
  TB_L0 = 16,        // length coordinate at the inlet
  TB_L1 = 17,        // length coordinate at the outlet
  TB_DOIN = 18,      // outside diameter at the inlet
  TB_DIIN = 19,      // inside diameter at the inlet
  TB_DOOUT = 20,
  TB_DIOUT = 21,
  TB_DDIA = 22,      // diameter change per unit length
  TB_CATRHO = 23,    // catalyst (solids) density
  TB_DPART = 24,     // particle diameter
  TB_VOID = 25,      // bed voidage
  TB_DPZ = 26,       // specified pressure drop per unit axial position
  TB_POLY = 29,      // heat-flux polynomial c1..c7 (heat not 43)
  TB_RADPAR = 30,    // radiant wall parameters (16, heat 43)
  TB_HTC = 31,       // inside heat-transfer coefficient (heat 43)
  TB_ACT = 32,       // activity block (NACTCL + 1)
  TB_TREF = 33,      // reference temperature (KINOPT(13) = 132)
  TB_LNA = 34,       // first rate-constant parameters (NRXN)
  TB_EA = 35,        // second rate-constant parameters (NRXN)
  TB_TEXP = 36,      // temperature exponents (NTEXP)
  TB_KEQMUL = 37,    // equilibrium multipliers (NREV)
  TB_KEQCOF = 38,    // equilibrium coefficients (4 NREV)
  TB_EXTCF = 39,     // extended-reaction coefficient variables (NEXTCF)
  TB_EXTGRP = 40,    // extended-reaction group variables (NEXGRP)
  TB_USRG5 = 41,     // user global blocks, USRCLS(5, 0), (7, 0), (6, 0)
  TB_USRG7 = 42,
  TB_USRG6 = 43,
  TB_Z = 44,         // axial position
  TB_TAU = 45,       // residence time
  TB_LCOORD = 46,    // length coordinate
  TB_MIX = 47,       // mixed stream scalars
  TB_MIXX = 48,      // mixed-stream mole fractions (n)
  TB_BETA = 49,      // vapour fraction of the mixed stream
  TB_VAP = 50,       // vapour stream scalars
  TB_VAPY = 51,      // vapour mole fractions (n)
  TB_VAPW = 52,      // vapour-phase word of the flash
  TB_VAPA = 53,      // vapour-phase coefficients (n)
  TB_LIQ = 54,       // liquid stream scalars
  TB_LIQX = 55,      // liquid mole fractions (n)
  TB_LIQW = 56,      // liquid-phase word of the flash
  TB_LIQB = 57,      // liquid-phase coefficients (n)
  TB_XFER = 58,      // interphase transfer term of each component (n)
  TB_XFAC = 59,      // interphase transfer factor
  TB_VAPMW = 60,     // vapour mean molecular weight and molar density
  TB_VAPRHO = 61,
  TB_LIQMW = 69,     // liquid mean molecular weight and molar density
  TB_LIQRHO = 70,
  TB_DRIVE = 78,     // driving-force terms (n unless KINOPT(10) = 71)
  TB_KVAR = 79,
  TB_KEQVAR = 80,
  TB_USRP2 = 81,     // user point blocks, USRCLS(2, 0), (4, 0), (3, 0)
  TB_USRP4 = 82,
  TB_USRP3 = 83,
  TB_RATE = 84,
  TB_NETGEN = 85,    // net generation rates in the liquid (n when KINOPT(9) != 0)
  TB_RADPT = 86,     // radiant wall point variables (13, heat 43)
  TB_FLUX = 87,      // heat flux per unit area
  TB_LOAD = 88,      // heat load
  TB_DI = 89,        // inside diameter
  TB_DO = 90,        // outside diameter
  TB_AREA = 91,      // flow cross-section
  TB_END = 92
};
constexpr fint TRICKLE_NVIDX = 92;
constexpr fint TRICKLE_GROUPS = 10;

// TBRVIDX: vidxtab(1..92), gptr(1..11) and gidx(1..) from the options (of
// CFGOPT only word 4 is read).  Nothing is written past gidx_cap; the
// returned gidx_len says how much was needed.
TubeLayout trickle_layout(const TubeLayoutIn& in, fint* vidxtab, fint* gptr, fint* gidx, fint gidx_cap);

// A length that every gather list of the trickle bed fits in, from the
// counts alone: hosts size GIDX with it before the layout is known.
inline fint trickle_gidx_bound(fint ncomp, fint nrxn, fint nrev, fint nextcf, fint nexgrp, fint ntexp, fint nactcl,
                               fint nuser) {
  // The layout holds n ten times, NRXN at most five times, NREV five
  // times and fewer than 125 words of fixed length; each group gathers a
  // block at most once.
  const fint nvl = 10 * ncomp + 5 * nrxn + 5 * nrev + ntexp + nactcl + nextcf + nexgrp + nuser + 125;
  return TRICKLE_GROUPS * (nvl + 2);
}

}  // namespace kinrx

// The layout export, with the argument list of PFRVIDX.  GIDX must hold
// trickle_gidx_bound() words.
KINRX_EXPORT void TBRVIDX(KINRX_AXIAL_VIDX_PARAMS);
static_assert(kinrx::export_shape<decltype(TBRVIDX)>(18, 0));
