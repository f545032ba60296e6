// The trickle bed as the reference host drives it (see driver_trickle.h).
#include "refhost/driver_trickle.h"

#include <algorithm>
#include <functional>
#include <string>

#include "reactors/trickle/trickleblock.h"
#include "reactors/trickle/tricklelayout.h"
#include "refhost/driver_axial.h"
#include "refhost/kincfg_host.h"

namespace refhost {

// The flash of every point reads the host component identifiers.
TrickleFamily::TrickleFamily()
    : AxialBlockFamily({"trickle-bed", TBRVIDX, TBRASDR, TBRINI, kinrx::TRICKLE_NVIDX, kinrx::TRICKLE_GROUPS,
                        kinrx::trickle_gidx_bound, true}) {}

// Writes the specified values straight into the run's variables through entry_at, whose word
// numbers start at 1. Which of them stay fixed is decided separately, in roles(). The public
// members pressure_drop, poly, htc and transfer are read here, so they must be set before this
// call.
void TrickleFamily::specify(BlockRun& run) {
  using namespace kinrx;
  KinCfg& v = run.cfg->v();
  for (std::int64_t w = 1; w <= 3; ++w) entry_at(run, TB_FEED, w) = v.FEEDSPEC(w);
  // Component i sits in FEEDSPEC(5 + i), behind the stream's scalars, so component 1 comes from
  // word 6. Only the first three scalars are copied above.
  for (std::int64_t i = 1; i <= run.ncomp; ++i) entry_at(run, TB_FEEDX, i) = v.FEEDSPEC(5 + i);
  entry_at(run, TB_TAUIN) = 0.0;
  entry_at(run, TB_LEN) = v.RCTPAR(1);
  entry_at(run, TB_L0) = 0.0;
  entry_at(run, TB_DIIN) = v.RCTPAR(2);
  entry_at(run, TB_DOIN) = v.RCTPAR(3);
  entry_at(run, TB_DDIA) = 0.0;
  entry_at(run, TB_CATRHO) = v.RCTPAR(5);
  entry_at(run, TB_VOID) = v.RCTPAR(6);
  entry_at(run, TB_DPART) = v.RCTPAR(7);
  entry_at(run, TB_DPZ) = pressure_drop;
  // The length of this block is tested first because a write into a block without its seven words
  // would land in a neighbouring one. The heat-transfer coefficient below is guarded in the same
  // way.
  if (entry_length(run, TB_POLY) == 7)
    for (std::int64_t w = 1; w <= 7; ++w) entry_at(run, TB_POLY, w) = poly[static_cast<std::size_t>(w - 1)];
  if (entry_length(run, TB_HTC) == 1) entry_at(run, TB_HTC) = htc;
  const std::int64_t npts = ne * (ncp + 1);
  // The value goes to every point, including the first point of a later element, although
  // trickle_roles leaves the factor free there.
  for (std::int64_t p = 1; p <= npts; ++p) entry_at(run, TB_XFAC, 1, p) = transfer;
}

void TrickleFamily::roles(BlockRun& run) {
  axial_roles(run, trickle_roles(run.vidxtab, axial_cfgopt(run), run.nglb, run.nvpt, ne, ncp));
}

void TrickleFamily::names(BlockRun& run) {
  // The names are tied to the layout by position: the k-th entry belongs to block k, so the 34th,
  // "first rate-constant parameters", matches case 34 below. Unnamed places must stay in the list,
  // or every later name would shift to the wrong block.
  static const char* kNames[91] = {
      "feed stream", "feed mole fractions", "feed mean molecular weight", "feed molar density", "product stream",
      "product mole fractions", "product mean molecular weight", "product molar density", "total residence time",
      "inlet residence time", "outlet residence time", "pressure drop", "inlet heat duty", "outlet heat load",
      "reactor length", "inlet length coordinate", "outlet length coordinate", "inlet outside diameter",
      "inlet inside diameter", "outlet outside diameter", "outlet inside diameter", "diameter change per length",
      "catalyst density", "particle diameter", "bed voidage", "pressure drop per axial position", "", "",
      "heat-flux polynomial", "radiant wall parameters", "inside heat-transfer coefficient", "activity factors",
      "reference temperature", "first rate-constant parameters", "second rate-constant parameters",
      "temperature exponents", "equilibrium multipliers", "equilibrium coefficients",
      "extended-reaction coefficients", "extended-reaction group fractions", "user global variables (word 5)",
      "user global variables (word 7)", "user global variables (word 6)", "axial position", "residence time",
      "length coordinate", "mixed stream", "mixed mole fractions", "vapour fraction", "vapour stream",
      "vapour mole fractions", "vapour-phase word", "vapour-phase coefficients", "liquid stream",
      "liquid mole fractions", "liquid-phase word", "liquid-phase coefficients", "interphase transfer terms",
      "interphase transfer factor", "vapour mean molecular weight", "vapour molar density", "", "", "", "", "", "",
      "", "liquid mean molecular weight", "liquid molar density", "", "", "", "", "", "", "", "driving forces",
      "rate-constant variables", "equilibrium-constant variables", "user point variables (word 2)",
      "user point variables (word 4)", "user point variables (word 3)", "rate variables",
      "net generation rates (liquid)", "radiant wall point variables", "heat flux", "heat load", "inside diameter",
      "outside diameter", "flow area"};
  const AxialEntities en = axial_entities(run);
  using E = std::function<std::string(std::int64_t)>;
  // Picks the function that labels the single words of block k by stream scalar, component,
  // reaction or user entity. Blocks without a case get an empty function.
  auto entity = [&](std::int64_t k) -> E {
    switch (k) {
      case 1: case 5: case 47: case 50: case 54: return en.scalar;
      case 2: case 6: case 48: case 51: case 53: case 55: case 57: case 58: case 78: case 85: return en.comp;
      case 34: case 35: return en.rxn;
      // The argument is the user word number, not the place in the layout: word 7 comes before
      // word 6 among the globals, and word 4 before word 3 among the point variables.
      case kinrx::TB_USRG5: return user_entity(run, 5);
      case kinrx::TB_USRG7: return user_entity(run, 7);
      case kinrx::TB_USRG6: return user_entity(run, 6);
      case kinrx::TB_USRP2: return user_entity(run, 2);
      case kinrx::TB_USRP4: return user_entity(run, 4);
      case kinrx::TB_USRP3: return user_entity(run, 3);
      default: return nullptr;
    }
  };
  // TBROUT: n + 14 rows, one more with the radiant wall.
  axial_names(run, kNames, kinrx::TB_Z, kinrx::TB_END, entity,
              run.ncomp + 14 + (run.cfg->v().CFGOPT(4) == 43 ? 1 : 0), ne, ncp);
}

// Starts with every variable free, then marks whole blocks and finally corrects single words, so
// later steps override earlier ones. vidx holds first word numbers counted from 1 and needs an
// entry after the last block used, because a block ends where the next one begins.
std::vector<unsigned char> trickle_roles(const std::vector<std::int64_t>& vidx,
                                         const std::vector<std::int64_t>& cfgopt, std::int64_t nglb,
                                         std::int64_t nvpt, std::int64_t ne, std::int64_t ncp) {
  using namespace kinrx;
  const std::int64_t npts = ne * (ncp + 1);
  std::vector<unsigned char> role(static_cast<std::size_t>(nglb + npts * nvpt), TUBE_FREE);
  const auto first = [&](std::int64_t k) { return vidx[static_cast<std::size_t>(k - 1)]; };
  // Point 0 means a global. Point blocks are addressed by their word number at point 1, which
  // already counts the globals, so only p - 1 strides are added. With nvpt = 40, word 103 at point
  // 3 is index 102 + 80 = 182.
  const auto cell = [&](std::int64_t c, std::int64_t p) -> unsigned char& {
    return role[static_cast<std::size_t>(c - 1 + (p > 0 ? (p - 1) * nvpt : 0))];
  };
  // A block of length zero has equal first words for k and k + 1, so the loop marks nothing and
  // callers may list blocks that the configuration leaves out.
  const auto block = [&](std::int64_t k, unsigned char r, std::int64_t p) {
    for (std::int64_t c = first(k); c < first(k + 1); ++c) cell(c, p) = r;
  };
  for (std::int64_t k : {TB_FEED, TB_FEEDX, TB_TAUIN, TB_LEN, TB_L0, TB_DOIN, TB_DIIN, TB_DDIA, TB_CATRHO, TB_DPART,
                         TB_VOID, TB_DPZ, TB_POLY, TB_RADPAR, TB_HTC, TB_ACT, TB_TREF, TB_LNA, TB_EA, TB_TEXP,
                         TB_KEQMUL, TB_KEQCOF})
    block(k, TUBE_FIXED, 0);
  for (std::int64_t k : {TB_EXTCF, TB_EXTGRP, TB_USRG5, TB_USRG7, TB_USRG6}) block(k, TUBE_OPTIONAL, 0);
  for (std::int64_t p = 1; p <= npts; ++p)
    for (std::int64_t k : {TB_USRP2, TB_USRP4, TB_USRP3}) block(k, TUBE_OPTIONAL, p);
  // The outlet row ties the second term of the flue-gas integral to the
  // integral.
  const bool radiant = cfgopt[3] == 43;
  // This must follow the pass that fixes all of TB_RADPAR, which would otherwise fix the word
  // again. The test on the heat balance keeps the offset from reaching into another block when
  // there is no radiant wall.
  if (radiant) cell(first(TB_RADPAR) + 12, 0) = TUBE_FREE;  // word 13
  for (std::int64_t e = 1; e <= ne; ++e)
    for (std::int64_t j = e == 1 ? 1 : 2; j <= ncp + 1; ++j) {
      // Points are numbered through all elements, ncp + 1 to each. With ne = 2 and ncp = 3, the
      // loops visit points 1 to 4 and 6 to 8; point 5, the first of the second element, is passed
      // over and stays free.
      const std::int64_t p = (e - 1) * (ncp + 1) + j;
      cell(first(TB_XFAC), p) = TUBE_FIXED;
      if (radiant) cell(first(TB_RADPT) + 9, p) = TUBE_FIXED;  // word 10, the coke thickness
    }
  return role;
}

// Reduces the three roles to a flag per variable, in the same order as trickle_roles: 0 for free,
// 1 for fixed or optional. The difference between fixed and optional is lost here, so callers that
// need it must use trickle_roles.
std::vector<unsigned char> trickle_fixed(const std::vector<std::int64_t>& vidx,
                                         const std::vector<std::int64_t>& cfgopt, std::int64_t nglb,
                                         std::int64_t nvpt, std::int64_t ne, std::int64_t ncp) {
  std::vector<unsigned char> r = trickle_roles(vidx, cfgopt, nglb, nvpt, ne, ncp);
  for (auto& v : r) v = v != TUBE_FREE ? 1 : 0;
  return r;
}

}  // namespace refhost
