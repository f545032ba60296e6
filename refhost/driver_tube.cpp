// The tubular block as the reference host drives it (see driver_tube.h).
#include "refhost/driver_tube.h"

#include "refhost/driver_feed.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "host/host.h"
#include "reactors/tube/tubeblock.h"
#include "reactors/tube/tubelayout.h"
#include "refhost/kincfg_host.h"
#include "refhost/components.h"
#include "refhost/driver_axial.h"
#include "refhost/messages.h"
#include "refhost/tube_host.h"

namespace refhost {

// Hands the shared axial driver this block's three exports, table sizes and index bound. The
// closing flag is false, where the trickle bed passes true because its flash needs the component
// identifiers.
TubeFamily::TubeFamily()
    : AxialBlockFamily({"tubular", PFRVIDX, PFRASDR, PFRINI, kinrx::TUBE_NVIDX, kinrx::TUBE_MAX_GROUPS,
                        kinrx::tube_gidx_bound, false}) {}

// The reactor class decides which bed and wall values are written; entries skipped for a class
// keep what the start export gave them. The public members dp_multiplier, poly and roughness_m
// must be set beforehand.
void TubeFamily::specify(BlockRun& run) {
  using namespace kinrx;
  kinrx::KinCfg& v = run.cfg->v();
  const std::int64_t n = run.ncomp, cls = v.CFGOPT(5);
  for (std::int64_t w = 1; w <= 3; ++w) entry_at(run, TE_FEED, w) = v.FEEDSPEC(w);
  for (std::int64_t i = 1; i <= n; ++i) entry_at(run, TE_FEEDX, i) = v.FEEDSPEC(5 + i);
  // Fills words 4 and 5 of the feed, which the loop above leaves out, so that enthalpy and volume
  // agree with the host's own properties instead of being copied from FEEDSPEC.
  feed_enthalpy_volume(run, entry_at(run, TE_FEED, 4), entry_at(run, TE_FEED, 5));
  entry_at(run, TE_TAUIN) = 0.0;
  entry_at(run, TE_LEN) = v.RCTPAR(1);
  entry_at(run, TE_L0) = 0.0;
  entry_at(run, TE_DIIN) = v.RCTPAR(2);
  entry_at(run, TE_DOIN) = v.RCTPAR(3);
  entry_at(run, TE_DDIA) = 0.0;
  // Classes 52 and 56 hold catalyst and take its density, voidage and particle diameter. The empty
  // tube, class 51, takes a wall roughness instead.
  if (cls == 52 || cls == 56) {
    entry_at(run, TE_CATRHO) = v.RCTPAR(5);
    entry_at(run, TE_VOID) = v.RCTPAR(6);
    entry_at(run, TE_DPART) = v.RCTPAR(7);
  }
  // The member is kept in metres whatever units the run uses, so it is converted here, unlike the
  // RCTPAR values, which are copied as they are.
  if (cls == 51) entry_at(run, TE_ROUGH) = to_host_unit(roughness_m, "m", 1);
  entry_at(run, TE_DPMULT) = dp_multiplier;
  // Written only when the block has its seven words, since otherwise the loop would overwrite its
  // neighbours. Word w takes poly[w - 1].
  if (entry_length(run, TE_POLY) == 7)
    for (std::int64_t w = 1; w <= 7; ++w) entry_at(run, TE_POLY, w) = poly[static_cast<std::size_t>(w - 1)];
}

// Works out the roles from the pointer table and the configuration options, then passes them to
// the shared axial code. It uses the same ne and ncp as names(), so both describe the same points.
void TubeFamily::roles(BlockRun& run) {
  axial_roles(run, tube_roles(run.vidxtab, axial_cfgopt(run), run.nglb, run.nvpt, ne, ncp));
}

void TubeFamily::names(BlockRun& run) {
  const AxialEntities en = axial_entities(run);
  using E = std::function<std::string(std::int64_t)>;
  // Position k in this list must match block k of the layout, as the numeric cases below rely on
  // it: the 37th and 38th names are the rate-constant parameters, which cases 37 and 38 label by
  // reaction.
  static const char* kNames[85] = {
      "feed stream", "feed mole fractions", "feed mean molecular weight", "feed molar density", "product stream",
      "product mole fractions", "product mean molecular weight", "product molar density", "total residence time",
      "inlet residence time", "outlet residence time", "pressure drop", "inlet heat duty", "outlet heat load",
      "outlet reaction heat", "reactor length", "inlet length coordinate", "outlet length coordinate",
      "inlet outside diameter", "inlet inside diameter", "outlet outside diameter", "outlet inside diameter",
      "diameter change per length", "catalyst density", "particle diameter", "bed voidage",
      "pressure-drop multiplier", "wall roughness", "first Ergun multiplier", "second Ergun multiplier",
      "inside heat-transfer correction", "pellet-film correction", "heat-flux polynomial", "radiant wall parameters",
      "activity factors", "reference temperature", "first rate-constant parameters",
      "second rate-constant parameters", "temperature exponents", "equilibrium multipliers",
      "equilibrium coefficients", "extended-reaction coefficients", "extended-reaction group fractions",
      "user global variables (word 5)", "user global variables (word 7)", "user global variables (word 6)",
      "axial position", "residence time", "length coordinate", "stream", "composition (stream basis)",
      "mean molecular weight", "molar density", "mass density", "viscosity", "wall viscosity",
      "thermal conductivity", "heat capacity", "superficial velocity", "Reynolds number", "particle Reynolds number",
      "dynamic pressure", "friction factor", "Prandtl number", "inside Nusselt number", "inside heat-transfer coefficient",
      "pellet-film Nusselt number", "pellet-film heat-transfer coefficient", "pellet surface temperature",
      "driving forces", "rate-constant variables", "equilibrium-constant variables", "user point variables (word 2)",
      "user point variables (word 4)", "user point variables (word 3)", "rate variables", "net generation rates",
      "pellet-film heat flow", "reaction heat", "radiant wall point variables", "heat flux", "heat load",
      "inside diameter", "outside diameter", "flow area"};
  // Returns the labelling function for the words of block k, or an empty function for a block
  // without a case.
  auto entity = [&](std::int64_t k) -> E {
    switch (k) {
      case 1: case 5: case 50: return en.scalar;
      case 2: case 6: case 51: case 70: case 77: return en.comp;
      case 37: case 38: return en.rxn;
      case kinrx::TE_USRG5: return user_entity(run, 5);
      case kinrx::TE_USRG7: return user_entity(run, 7);
      case kinrx::TE_USRG6: return user_entity(run, 6);
      case kinrx::TE_USRP2: return user_entity(run, 2);
      case kinrx::TE_USRP4: return user_entity(run, 4);
      case kinrx::TE_USRP3: return user_entity(run, 3);
      default: return nullptr;
    }
  };
  // Block 47, the axial position, is the first point block, and 86 is one past the last of the 85
  // names. The row count gains one under heat balance 43: with 5 components it is 20, or 21 with
  // the radiant wall.
  axial_names(run, kNames, 47, 86, entity, run.ncomp + 15 + (run.cfg->v().CFGOPT(4) == 43 ? 1 : 0), ne, ncp);
}

}  // namespace refhost
