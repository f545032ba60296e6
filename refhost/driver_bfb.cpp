// The bubbling fluidized bed as the reference host drives it (see
// driver_bfb.h).
#include "refhost/driver_bfb.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "reactors/bfb/bfbblock.h"
#include "reactors/bfb/bfblayout.h"
#include "refhost/driver_axial.h"
#include "refhost/driver_feed.h"
#include "refhost/kincfg_host.h"
#include "refhost/messages.h"

namespace refhost {

using namespace kinrx::bfb;

// Supplies the parts that are particular to the bubbling bed, while the axial base class gets the
// family's name, exports and sizes from the constructor. specify writes the fixed values into the
// run's solution vector, roles says which variables the solver may move, and names gives the texts
// for messages. The three address variables through the same layout entries, so the layout must be
// in place before any of them runs. A variable that roles fixes keeps the value that specify or
// the start export left in it.
BedFamily::BedFamily()
    : AxialBlockFamily({"bubbling-bed", BFBVIDX, BFBASDR, BFBINI, BFB_NVIDX, BFB_NGRP, bfb_gidx_bound, false}) {}

void BedFamily::specify(BlockRun& run) {
  kinrx::KinCfg& v = run.cfg->v();
  const std::int64_t n = run.ncomp;
  // Only flow, temperature and pressure are copied from the feed words. Entries 4 and 5 of the
  // stream are computed below, and the mole fractions begin at word 6.
  for (std::int64_t w = 1; w <= 3; ++w) entry_at(run, BE_FEED, w) = v.FEEDSPEC(w);
  for (std::int64_t i = 1; i <= n; ++i) entry_at(run, BE_FEEDX, i) = v.FEEDSPEC(5 + i);
  // The two entries are passed by reference, so the results land directly in the solution vector.
  // The routine reads the configuration's feed words and not the entries set above.
  feed_enthalpy_volume(run, entry_at(run, BE_FEED, 4), entry_at(run, BE_FEED, 5));
  entry_at(run, BE_TBED) = v.FEEDSPEC(2);
  entry_at(run, BE_CP) = cp;
  entry_at(run, BE_H) = v.RCTPAR(1);
  entry_at(run, BE_HBOT) = bottom_height;
  entry_at(run, BE_DIAM) = v.RCTPAR(2);
  // The perimeter is a fixed variable of its own and no equation derives it here, so it must use
  // the same diameter word as BE_DIAM. A diameter of 2 gives 6.283.
  entry_at(run, BE_PW) = 3.14159265358979323846 * v.RCTPAR(2);
  entry_at(run, BE_PHI) = sphericity;
  entry_at(run, BE_RHOP) = v.RCTPAR(5);
  entry_at(run, BE_DPART) = v.RCTPAR(7);
  entry_at(run, BE_EB) = eps_bubble;
  // The power -2 marks a quantity per area. bottom_height above needs no such step because it is
  // already given in the host's length unit.
  entry_at(run, BE_NOR) = to_host_unit(orifices_per_m2, "m", -2);
  entry_at(run, BE_CB0) = cb0;
  entry_at(run, BE_CG) = cg;
  entry_at(run, BE_CU) = cu;
  entry_at(run, BE_CR) = cr;
  entry_at(run, BE_CDL) = cdelta;
  entry_at(run, BE_CX) = cx;
  entry_at(run, BE_TAU0) = 0.0;
  entry_at(run, BE_W0) = 0.0;
  // Only the first activity entry is written. The rest of the block keeps its start values,
  // although roles fixes the whole block.
  entry_at(run, BE_ACT, 1) = activity;
}

// Everything starts as Free, so a layout entry that is missing from the lists below is left for
// the solver to determine.
void BedFamily::roles(BlockRun& run) {
  run.role.assign(static_cast<std::size_t>(run.nvar), VarRole::Free);
  // Without p the offset is zero. With p it moves the entry to that point's copy, so p = 3 and
  // nvpt = 40 shift it by 80.
  auto set = [&](std::int64_t k, VarRole r, std::int64_t p = 0) {
    const std::int64_t off = p > 0 ? (p - 1) * run.nvpt : 0;
    // Layout positions count from 1, hence the q - 1 in the index. An entry of length zero marks
    // nothing.
    for (std::int64_t q = entry_first(run, k); q < entry_first(run, k) + entry_length(run, k); ++q)
      run.role[static_cast<std::size_t>(q - 1 + off)] = r;
  };
  for (std::int64_t k : {BE_FEED, BE_FEEDX, BE_TBED, BE_TAU0, BE_CP, BE_H, BE_HBOT, BE_DIAM, BE_PW, BE_W0, BE_PHI,
                         BE_RHOP, BE_DPART, BE_EB, BE_NOR, BE_CB0, BE_CG, BE_CU, BE_CR, BE_CDL, BE_CX, BE_ACT, BE_TREF,
                         BE_LNA, BE_EA, BE_TEXP, BE_KEQMUL, BE_KEQCOF})
    set(k, VarRole::Fixed);
  // Whether an equation determines these depends on the configuration, so the decision is left to
  // complete_fixed, which receives the roles together with the pattern.
  for (std::int64_t k : {BE_EXTCF, BE_EXTGRP, BE_USRG5, BE_USRG7, BE_USRG6}) set(k, VarRole::Optional);
  // User point variables of both phases at every point.
  const std::int64_t npts = ne * (ncp + 1);
  // With ne = 10 and ncp = 3 there are 40 points, and the last one lies 39 * nvpt behind the
  // first.
  for (std::int64_t p = 1; p <= npts; ++p)
    for (std::int64_t k : {BE_BUSR2, BE_BUSR4, BE_BUSR3, BE_EUSR2, BE_EUSR4, BE_EUSR3}) set(k, VarRole::Optional, p);
}

void BedFamily::names(BlockRun& run) {
  const AxialEntities en = axial_entities(run);
  using E = std::function<std::string(std::int64_t)>;
  // The texts follow the order of the layout entries. A surplus string does not compile, but a
  // forgotten one shifts the later names and leaves a null pointer at the end.
  static const char* kNames[BFB_NVIDX - 1] = {
      "feed stream", "feed mole fractions", "feed mean molecular weight", "feed molar density", "product stream",
      "product mole fractions", "product mean molecular weight", "product molar density", "bed temperature",
      "residence time in the bed", "residence time at the bottom", "residence time at the top",
      "pressure-drop multiplier", "pressure drop", "inlet heat duty", "total heat duty", "bed height",
      "height of the bed bottom", "height of the bed top", "bed diameter", "bed cross-section area",
      "wall perimeter", "bed mass", "solids inventory at the bottom", "solids inventory at the top",
      "space velocity", "particle sphericity", "particle density", "particle diameter", "Archimedes number",
      "Reynolds number at minimum fluidization", "minimum fluidization velocity",
      "voidage at minimum fluidization", "bubble-phase voidage", "orifice density", "initial bubble diameter",
      "initial bubble diameter multiplier", "bubble growth multiplier", "excess velocity multiplier",
      "single-bubble rise multiplier", "bubble fraction multiplier", "gas exchange multiplier", "activity factors",
      "reference temperature", "first rate-constant parameters", "second rate-constant parameters",
      "temperature exponents", "equilibrium multipliers", "equilibrium coefficients",
      "extended-reaction coefficients", "extended-reaction group fractions", "user global variables (word 5)",
      "user global variables (word 7)", "user global variables (word 6)", "axial position",
      "residence time from the bottom", "height", "gas mixture", "gas mixture composition",
      "gas mixture mean molecular weight", "gas mixture molar density", "gas density", "gas viscosity",
      "superficial velocity", "Reynolds number on the bed diameter", "particle Reynolds number", "bubble diameter",
      "bubble growth rate", "bubble rise velocity", "bubble fraction", "bed voidage", "gas exchange rate",
      "solids inventory from the bottom", "bubble phase", "bubble phase composition",
      "bubble phase mean molecular weight", "bubble phase molar density", "bubble phase driving forces",
      "bubble phase rate-constant variables", "bubble phase equilibrium-constant variables",
      "bubble phase user variables (word 2)", "bubble phase user variables (word 4)",
      "bubble phase user variables (word 3)", "bubble phase rate variables", "bubble phase net generation rates",
      "emulsion phase", "emulsion phase composition", "emulsion phase mean molecular weight",
      "emulsion phase molar density", "emulsion phase driving forces", "emulsion phase rate-constant variables",
      "emulsion phase equilibrium-constant variables", "emulsion phase user variables (word 2)",
      "emulsion phase user variables (word 4)", "emulsion phase user variables (word 3)",
      "emulsion phase rate variables", "emulsion phase net generation rates", "heat flux", "heat load"};
  // Chooses the function that names a single element of a block. The declared return type turns
  // nullptr into an empty function, which stands for a block without element names.
  auto entity = [&](std::int64_t k) -> E {
    switch (k) {
      case BE_FEED: case BE_PROD: case BE_MIX: case BE_BUB: case BE_EMU: return en.scalar;
      case BE_FEEDX: case BE_PRODX: case BE_MIXX: case BE_BUBX: case BE_EMUX: case BE_BDRIVE: case BE_BNETGEN:
      case BE_EDRIVE: case BE_ENETGEN: return en.comp;
      case BE_LNA: case BE_EA: return en.rxn;
      case BE_USRG5: return user_entity(run, 5);
      case BE_USRG7: return user_entity(run, 7);
      case BE_USRG6: return user_entity(run, 6);
      // Both phases use the same user names; the block title tells the bubble copy from the
      // emulsion copy.
      case BE_BUSR2: case BE_EUSR2: return user_entity(run, 2);
      case BE_BUSR4: case BE_EUSR4: return user_entity(run, 4);
      case BE_BUSR3: case BE_EUSR3: return user_entity(run, 3);
      default: return nullptr;
    }
  };
  axial_names(run, kNames, BE_Z, BE_END, entity, run.ncomp + 15, ne, ncp);
}

}  // namespace refhost
