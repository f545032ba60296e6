// The variable layout of the bubbling fluidized bed (reactor class 58): the
// position table VIDXTAB (100 entries), the gather lists of its 14
// equation groups and the two lengths of the point vector.
//
// VIDXTAB entry k is the point-local position of the first word of block
// k; the blocks lie end to end in entry order from position 1, a block
// absent under the options has length 0 (its entry holds the position of
// the block that follows) and entry 100 is NVL + 1.  Entries 1 to 54 are
// global (ports, bed, hydrodynamic constants, parameters), 55 to 99 belong
// to every collocation point.  Every point carries three gas streams, each
// five scalars (flow, temperature, pressure, molar enthalpy, molar volume),
// a composition, a mean molecular weight and a molar density: the gas
// mixture (58 to 61), the bubble phase (74 to 77) and the emulsion phase
// (86 to 89); each phase has its own copy of the kinetic block's point
// variables (78 to 85 and 90 to 97).
//
// Groups (the point routines call them in this order):
//    1 extended-reaction equations (first point only)
//    2 PHTHERM gas mixture   3 PHTHERM bubble phase   4 PHTHERM emulsion
//    5 kinetic rate block, bubble phase   6 kinetic rate block, emulsion
//    7 BFBMAS    8 BFBPROP    9 PHSAVG bubble   10 PHSAVG emulsion
//   11 BFBHYD   12 BFBPRS    13 BFBENE          14 BFBHGT
// The two kinetic groups gather the same shared parameters and differ in
// the phase blocks and in their last word, the holdup voidage (the bubble
// phase's voidage for 5, the voidage at minimum fluidization for 6); both
// end with the particle density and that voidage.
//
// Without the net generation rates as variables (KINOPT word 9 = 0) the
// layout gives the rate blocks 85 and 97 no words and the mole balances'
// list is 2n shorter; the structure and start exports refuse such a block.
#pragma once

#include "common/ftypes.h"
#include "reactors/axial/axial_args.h"
#include "reactors/layout_in.h"

namespace kinrx::bfb {

// Entries of VIDXTAB by what they hold.
enum BedEntry : fint {
  BE_FEED = 1,      // feed stream scalars
  BE_FEEDX = 2,     // feed mole fractions (n)
  BE_FEEDMW = 3,    // feed mean molecular weight
  BE_FEEDC = 4,     // feed molar density
  BE_PROD = 5,      // product stream scalars
  BE_PRODX = 6,     // product composition (n)
  BE_PRODMW = 7,
  BE_PRODC = 8,
  BE_TBED = 9,      // bed temperature
  BE_TAU = 10,      // gas residence time in the bed
  BE_TAU0 = 11,     // residence time at the bed bottom, at the top
  BE_TAU1 = 12,
  BE_CP = 13,       // pressure-drop multiplier
  BE_DP = 14,       // pressure drop
  BE_QIN = 15,      // inlet heat duty
  BE_QTOT = 16,     // total heat duty
  BE_H = 17,        // expanded bed height (scale of the axial coordinate)
  BE_HBOT = 18,     // height of the bed bottom
  BE_HTOP = 19,     // height of the bed top
  BE_DIAM = 20,     // bed diameter
  BE_AREA = 21,     // bed cross-section area
  BE_PW = 22,       // wall perimeter
  BE_MASS = 23,     // bed mass
  BE_W0 = 24,       // solids inventory at the bed bottom, at the top
  BE_W1 = 25,
  BE_SV = 26,       // space velocity
  BE_PHI = 27,      // particle sphericity
  BE_RHOP = 28,     // particle density
  BE_DPART = 29,    // particle diameter
  BE_AR = 30,       // Archimedes number
  BE_REMF = 31,     // Reynolds number at minimum fluidization
  BE_UMF = 32,      // minimum fluidization velocity
  BE_EMF = 33,      // voidage at minimum fluidization
  BE_EB = 34,       // voidage of the bubble phase
  BE_NOR = 35,      // distributor orifice density
  BE_DB0 = 36,      // initial bubble diameter
  BE_CB0 = 37,      // multipliers: initial bubble diameter, growth rate,
  BE_CG = 38,       // excess velocity, single-bubble rise, bubble
  BE_CU = 39,       // fraction, gas exchange rate
  BE_CR = 40,
  BE_CDL = 41,
  BE_CX = 42,
  BE_ACT = 43,      // activity block (NACTCL + 1)
  BE_TREF = 44,     // reference temperature (KINOPT(13) = 132)
  BE_LNA = 45,      // first and second rate-constant parameters (NRXN)
  BE_EA = 46,
  BE_TEXP = 47,     // temperature exponents (NTEXP)
  BE_KEQMUL = 48,   // equilibrium multipliers (NREV), coefficients (4 NREV)
  BE_KEQCOF = 49,
  BE_EXTCF = 50,    // extended-reaction coefficient variables (NEXTCF)
  BE_EXTGRP = 51,   // extended-reaction product-group variables (NEXGRP)
  BE_USRG5 = 52,    // user global blocks, USRCLS(5, 0), (7, 0), (6, 0)
  BE_USRG7 = 53,
  BE_USRG6 = 54,
  BE_Z = 55,        // axial position
  BE_TAUZ = 56,     // residence time from the bottom
  BE_HZ = 57,       // height above the reference
  BE_MIX = 58,      // gas mixture: scalars, composition (stream basis),
  BE_MIXX = 59,     // mean molecular weight, molar density
  BE_MIXMW = 60,
  BE_MIXC = 61,
  BE_RHOG = 62,     // gas density, viscosity, superficial velocity
  BE_MU = 63,
  BE_U = 64,
  BE_RED = 65,      // Reynolds numbers on the bed and particle diameters
  BE_REP = 66,
  BE_DB = 67,       // bubble diameter, growth rate, rise velocity,
  BE_GB = 68,       // bubble fraction, bed voidage, exchange rate
  BE_UB = 69,
  BE_DELTA = 70,
  BE_EPS = 71,
  BE_KBE = 72,
  BE_WZ = 73,       // solids inventory from the bottom
  BE_BUB = 74,      // bubble phase: scalars, composition, mean MW, density
  BE_BUBX = 75,
  BE_BUBMW = 76,
  BE_BUBC = 77,
  BE_BDRIVE = 78,   // bubble phase: driving forces (n unless KINOPT(10) = 71),
  BE_BKVAR = 79,    // rate-constant and equilibrium-constant variables,
  BE_BKEQVAR = 80,  // user point blocks USRCLS(2, 0), (4, 0), (3, 0), rate
  BE_BUSR2 = 81,    // variables, net generation rates (n unless KINOPT(9)
  BE_BUSR4 = 82,    // = 0)
  BE_BUSR3 = 83,
  BE_BRATE = 84,
  BE_BNETGEN = 85,
  BE_EMU = 86,      // emulsion phase: the same blocks
  BE_EMUX = 87,
  BE_EMUMW = 88,
  BE_EMUC = 89,
  BE_EDRIVE = 90,
  BE_EKVAR = 91,
  BE_EKEQVAR = 92,
  BE_EUSR2 = 93,
  BE_EUSR4 = 94,
  BE_EUSR3 = 95,
  BE_ERATE = 96,
  BE_ENETGEN = 97,
  BE_FLUX = 98,     // heat flux through the wall per unit area
  BE_LOAD = 99,     // heat load from the bottom
  BE_END = 100
};
constexpr fint BFB_NVIDX = 100;
constexpr fint BFB_NGRP = 14;

// The layout of the counts and options.
// The bed's layout reads KINOPT words 9, 10, 13, RXNREC words 5, 8, 10
// and USRCLS column 0 words 2 to 7.
using BedLayoutIn = LayoutIn;
struct BedLayout {
  fint nvl = 0, nglb = 0;
  fint gidx_len = 0;  // GPTR(15) - 1
};

// BFBVIDX: vidxtab(1..100), gptr(1..15) and gidx(1..) from the options.
// Nothing is written into gidx past gidx_cap; gidx_len says what was
// needed.
BedLayout bed_layout(const BedLayoutIn& in, fint* vidxtab, fint* gptr, fint* gidx, fint gidx_cap);

// A length that every gather list of the bed fits in, from the counts
// alone (a group gathers each layout block at most once): hosts size GIDX
// with it before the layout is known.  nuser is the sum of USRCLS(2..7, 0).
inline fint bfb_gidx_bound(fint ncomp, fint nrxn, fint nrev, fint nextcf, fint nexgrp, fint ntexp, fint nactcl,
                           fint nuser) {
  // NGLB + NVPT: the layout holds n nine times, NRXN at most eight times,
  // NREV five times, the user blocks at most twice and 88 words of fixed
  // length.
  const fint nvl = 9 * ncomp + 8 * nrxn + 5 * nrev + ntexp + nactcl + nextcf + nexgrp + 2 * nuser + 90;
  return BFB_NGRP * nvl;
}

}  // namespace kinrx::bfb

// The layout export.  GIDX must hold bfb_gidx_bound() words; CFGOPT is not
// read.
KINRX_EXPORT void BFBVIDX(KINRX_AXIAL_VIDX_PARAMS);
static_assert(kinrx::export_shape<decltype(BFBVIDX)>(18, 0));
