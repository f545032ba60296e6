// The reference host's pure-component data: the table of
// refhost/data/components.tsv (its README gives every column and unit) and
// the pure-component correlations built on it.
//
// A component's host identifier is its row number in the file (1 for the
// first data row), so identifiers stay the same as long as the file does.
// All values are SI on a kmol basis: K, Pa, J/kmol, m3/kmol, Pa s, W/(m K).
// A number that the file leaves empty is NaN here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace refhost {

constexpr double kGasR = 8314.462618;   // J/(kmol K)
constexpr double kTRef = 298.15;        // K, reference temperature of the enthalpies
constexpr double kPRef = 101325.0;      // Pa, standard pressure of the entropies

struct Component {
  std::string abbr, name, formula;
  double mw = 0, atoms[5] = {0, 0, 0, 0, 0};  // C H O N S
  double sg = 0, tb = 0, tc = 0, pc = 0, omega = 0;
  double hf298 = 0, s298 = 0;
  bool poly4 = false;                          // cp form POLY4 (else NASA7)
  double cp_tmin = 0, cp_tmid = 0, cp_tmax = 0;
  double lo[7] = {}, hi[7] = {};
  double psat[5] = {}, psat_tmin = 0, psat_tmax = 0;  // DIPPR 101
  double vl298 = 0, zra = 0;
  double dens[4] = {};                         // DIPPR 105
  double hvaptb = 0, hvap_tc = 0, hvap[4] = {};  // DIPPR 106
  double visl[5] = {};                         // DIPPR 101
  double kl[5] = {};                           // DIPPR 100
  double lj_sigma = 0, lj_epsk = 0, lj_dipole = 0;
  bool stockmayer = false;                     // LJ pair meant for the dipole correction
};

// Directory of components.tsv: KINRX_REFHOST_DATA unless set here.  Setting
// it forgets the table; the next QVM_VRNINIT (or component look-up) loads
// from the new place.
void set_data_dir(std::string_view dir);
std::string data_dir();

// Load the table now.  false (and the reason in props_last_error) when the
// file is missing or malformed; the previous table is then dropped.
bool load_components();
// The component of a host identifier, nullptr when there is none (the table
// is loaded on first use).
const Component* component(std::int64_t id);
std::int64_t component_count();
// Reason of the last failure of a component or property service.
std::string props_last_error();
void set_props_error(std::string text);

// Pure-component correlations (SI).  Ideal-gas values are at kPRef.
double ig_cp(const Component& c, double t);          // J/(kmol K)
double ig_h(const Component& c, double t);           // J/kmol, elements at 298.15 K
double ig_s(const Component& c, double t);           // J/(kmol K) at kPRef
// Heat of vaporisation and its temperature derivative; false without data.
bool hvap(const Component& c, double t, double& dh, double& ddh_dt);
// Saturated-liquid molar volume; false without data.
bool liquid_volume(const Component& c, double t, double& v);
// Vapour pressure; false without data.
bool vapour_pressure(const Component& c, double t, double& p);
// Dilute-gas viscosity by Chapman-Enskog; false without LJ data.
bool gas_viscosity(const Component& c, double t, double& mu);
// Liquid viscosity and conductivity (DIPPR 101, 100); false without data.
bool liquid_viscosity(const Component& c, double t, double& mu);
bool liquid_conductivity(const Component& c, double t, double& k);

}  // namespace refhost
