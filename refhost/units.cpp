// The reference host's units of measure: the unit table, the three unit
// sets and the QVM_EUC* services.
#include "refhost/units.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/messages.h"

namespace refhost {
namespace {

// Exact defining values (SI base units).
constexpr double LB = 0.45359237;            // kg
constexpr double FT = 0.3048;                // m
constexpr double INCH = 0.0254;              // m
// The Btu and the calorie rest on different calorie definitions, so ratios between them are not
// the round ones: 1 Btu/lbmol is 1055.05585262 / 0.45359237 = 2326 J/kmol, or 2326 / 4184 =
// 0.55593 kcal/kmol, not 5/9.
constexpr double BTU = 1055.05585262;        // J (International Table)
constexpr double CAL = 4.184;                // J (thermochemical)
constexpr double ATM = 101325.0;             // Pa
constexpr double PSI = 6894.757293168;       // Pa
constexpr double BAR = 1.0e5;                // Pa
// Kept apart from the torr, which the table derives as ATM / 760 = 133.322368 Pa; the two differ
// from the seventh digit on.
constexpr double MMHG = 133.322387415;       // Pa (conventional)
constexpr double KGF_CM2 = 98066.5;          // Pa
constexpr double GAL = 3.785411784e-3;       // m3 (US gallon)
constexpr double BBL = 42.0 * GAL;           // m3 (oil barrel)
constexpr double MIN = 60.0;                 // s
constexpr double HR = 3600.0;                // s
constexpr double DAY = 86400.0;              // s
// Used alone for temperature differences inside compound units. The F scale also needs its zero
// shifted: 459.67 * 5/9 = 255.372 K, so 32 F gives 17.778 + 255.372 = 273.15 K.
constexpr double DEGF = 5.0 / 9.0;           // K per degree F or R
constexpr double KMOL = 1.0;                 // reference amount
constexpr double MOL = 1.0e-3;               // kmol
// A mole count is mass over molecular weight, so the pound-to-kilogram factor also turns
// pound-moles into kmol; Btu/lb and Btu/lbmol therefore get the same factor.
constexpr double LBMOL = LB;                 // kmol (a pound-mole is 0.45359237 kmol)
constexpr double LITRE = 1.0e-3;             // m3
constexpr double CM = 1.0e-2;                // m
constexpr double CM3 = CM * CM * CM;         // m3
constexpr double FT3 = FT * FT * FT;         // m3

// One row of the unit table. A value converts to the reference unit of its class as value * factor
// + offset. A unit's public index is its row number plus 1, so inserting or reordering rows
// changes the indices that callers see.
struct Unit {
  const char* name;
  // Two units convert into each other in QVM_EUCX only when this class is equal.
  std::int64_t cls;
  // Size of one unit in reference units. It is divided by in the reverse direction, so it must not
  // be zero.
  double factor;
  // Where the scale's zero lies, in reference units, not in the unit itself. It is nonzero only
  // for C, F, barg and psig.
  double offset;
};

// Every unit the host knows.  Amount-per-volume units and composition
// words are deliberately absent: the library rearranges the former and
// reads the latter itself.
constexpr Unit kUnits[] = {
    // molar flow (reference kmol/s)
    {"kmol/h", UC_MOLAR_FLOW, KMOL / HR, 0.0},
    {"kmol/s", UC_MOLAR_FLOW, KMOL, 0.0},
    {"kmol/min", UC_MOLAR_FLOW, KMOL / MIN, 0.0},
    {"kmol/d", UC_MOLAR_FLOW, KMOL / DAY, 0.0},
    {"mol/s", UC_MOLAR_FLOW, MOL, 0.0},
    {"mol/min", UC_MOLAR_FLOW, MOL / MIN, 0.0},
    {"mol/h", UC_MOLAR_FLOW, MOL / HR, 0.0},
    {"gmol/s", UC_MOLAR_FLOW, MOL, 0.0},
    {"gmol/min", UC_MOLAR_FLOW, MOL / MIN, 0.0},
    {"gmol/h", UC_MOLAR_FLOW, MOL / HR, 0.0},
    {"lbmol/h", UC_MOLAR_FLOW, LBMOL / HR, 0.0},
    {"lbmol/hr", UC_MOLAR_FLOW, LBMOL / HR, 0.0},
    {"lbmol/s", UC_MOLAR_FLOW, LBMOL, 0.0},
    {"lbmol/min", UC_MOLAR_FLOW, LBMOL / MIN, 0.0},
    {"lbmol/d", UC_MOLAR_FLOW, LBMOL / DAY, 0.0},
    {"kmol/hr", UC_MOLAR_FLOW, KMOL / HR, 0.0},
    // mass flow (kg/s)
    {"kg/h", UC_MASS_FLOW, 1.0 / HR, 0.0},
    {"kg/hr", UC_MASS_FLOW, 1.0 / HR, 0.0},
    {"kg/s", UC_MASS_FLOW, 1.0, 0.0},
    {"kg/min", UC_MASS_FLOW, 1.0 / MIN, 0.0},
    {"kg/d", UC_MASS_FLOW, 1.0 / DAY, 0.0},
    {"g/s", UC_MASS_FLOW, 1.0e-3, 0.0},
    {"g/min", UC_MASS_FLOW, 1.0e-3 / MIN, 0.0},
    {"g/h", UC_MASS_FLOW, 1.0e-3 / HR, 0.0},
    {"t/h", UC_MASS_FLOW, 1000.0 / HR, 0.0},
    {"t/d", UC_MASS_FLOW, 1000.0 / DAY, 0.0},
    {"lb/h", UC_MASS_FLOW, LB / HR, 0.0},
    {"lb/hr", UC_MASS_FLOW, LB / HR, 0.0},
    {"lb/s", UC_MASS_FLOW, LB, 0.0},
    {"lb/min", UC_MASS_FLOW, LB / MIN, 0.0},
    {"lb/d", UC_MASS_FLOW, LB / DAY, 0.0},
    {"klb/h", UC_MASS_FLOW, 1000.0 * LB / HR, 0.0},
    // volume flow (m3/s)
    {"m3/h", UC_VOLUME_FLOW, 1.0 / HR, 0.0},
    {"m3/hr", UC_VOLUME_FLOW, 1.0 / HR, 0.0},
    {"m3/s", UC_VOLUME_FLOW, 1.0, 0.0},
    {"m3/min", UC_VOLUME_FLOW, 1.0 / MIN, 0.0},
    {"m3/d", UC_VOLUME_FLOW, 1.0 / DAY, 0.0},
    {"L/s", UC_VOLUME_FLOW, LITRE, 0.0},
    {"L/min", UC_VOLUME_FLOW, LITRE / MIN, 0.0},
    {"L/h", UC_VOLUME_FLOW, LITRE / HR, 0.0},
    {"cm3/s", UC_VOLUME_FLOW, CM3, 0.0},
    {"cm3/min", UC_VOLUME_FLOW, CM3 / MIN, 0.0},
    {"cm3/h", UC_VOLUME_FLOW, CM3 / HR, 0.0},
    {"ft3/h", UC_VOLUME_FLOW, FT3 / HR, 0.0},
    {"ft3/hr", UC_VOLUME_FLOW, FT3 / HR, 0.0},
    {"ft3/min", UC_VOLUME_FLOW, FT3 / MIN, 0.0},
    {"ft3/s", UC_VOLUME_FLOW, FT3, 0.0},
    {"CFH", UC_VOLUME_FLOW, FT3 / HR, 0.0},
    {"CFM", UC_VOLUME_FLOW, FT3 / MIN, 0.0},
    {"CFS", UC_VOLUME_FLOW, FT3, 0.0},
    {"gal/min", UC_VOLUME_FLOW, GAL / MIN, 0.0},
    {"GPM", UC_VOLUME_FLOW, GAL / MIN, 0.0},
    {"gal/h", UC_VOLUME_FLOW, GAL / HR, 0.0},
    {"bbl/d", UC_VOLUME_FLOW, BBL / DAY, 0.0},
    // temperature (K); C and F are relative scales
    {"K", UC_TEMPERATURE, 1.0, 0.0},
    {"C", UC_TEMPERATURE, 1.0, 273.15},
    {"F", UC_TEMPERATURE, DEGF, 459.67 * DEGF},
    {"R", UC_TEMPERATURE, DEGF, 0.0},
    // pressure (Pa); the gauge scales start at one standard atmosphere
    {"Pa", UC_PRESSURE, 1.0, 0.0},
    {"N/m2", UC_PRESSURE, 1.0, 0.0},
    {"kPa", UC_PRESSURE, 1.0e3, 0.0},
    {"MPa", UC_PRESSURE, 1.0e6, 0.0},
    {"bar", UC_PRESSURE, BAR, 0.0},
    {"bara", UC_PRESSURE, BAR, 0.0},
    {"barg", UC_PRESSURE, BAR, ATM},
    {"mbar", UC_PRESSURE, 1.0e-3 * BAR, 0.0},
    {"atm", UC_PRESSURE, ATM, 0.0},
    {"psia", UC_PRESSURE, PSI, 0.0},
    {"psi", UC_PRESSURE, PSI, 0.0},
    {"psig", UC_PRESSURE, PSI, ATM},
    {"mmHg", UC_PRESSURE, MMHG, 0.0},
    {"torr", UC_PRESSURE, ATM / 760.0, 0.0},
    {"kg/cm2", UC_PRESSURE, KGF_CM2, 0.0},
    // molar enthalpy (J/kmol)
    {"J/kmol", UC_MOLAR_ENTHALPY, 1.0, 0.0},
    {"kJ/kmol", UC_MOLAR_ENTHALPY, 1.0e3, 0.0},
    {"MJ/kmol", UC_MOLAR_ENTHALPY, 1.0e6, 0.0},
    {"J/mol", UC_MOLAR_ENTHALPY, 1.0 / MOL, 0.0},
    {"J/gmol", UC_MOLAR_ENTHALPY, 1.0 / MOL, 0.0},
    {"kJ/mol", UC_MOLAR_ENTHALPY, 1.0e3 / MOL, 0.0},
    {"cal/mol", UC_MOLAR_ENTHALPY, CAL / MOL, 0.0},
    {"cal/gmol", UC_MOLAR_ENTHALPY, CAL / MOL, 0.0},
    {"kcal/kmol", UC_MOLAR_ENTHALPY, 1.0e3 * CAL, 0.0},
    {"kcal/mol", UC_MOLAR_ENTHALPY, 1.0e3 * CAL / MOL, 0.0},
    {"kcal/gmol", UC_MOLAR_ENTHALPY, 1.0e3 * CAL / MOL, 0.0},
    {"Btu/lbmol", UC_MOLAR_ENTHALPY, BTU / LBMOL, 0.0},
    // mass enthalpy (J/kg)
    {"J/kg", UC_MASS_ENTHALPY, 1.0, 0.0},
    {"kJ/kg", UC_MASS_ENTHALPY, 1.0e3, 0.0},
    {"MJ/kg", UC_MASS_ENTHALPY, 1.0e6, 0.0},
    {"J/g", UC_MASS_ENTHALPY, 1.0e3, 0.0},
    {"cal/g", UC_MASS_ENTHALPY, CAL * 1.0e3, 0.0},
    {"kcal/kg", UC_MASS_ENTHALPY, CAL * 1.0e3, 0.0},
    {"Btu/lb", UC_MASS_ENTHALPY, BTU / LB, 0.0},
    // molar volume (m3/kmol)
    {"m3/kmol", UC_MOLAR_VOLUME, 1.0, 0.0},
    {"m3/mol", UC_MOLAR_VOLUME, 1.0 / MOL, 0.0},
    {"L/mol", UC_MOLAR_VOLUME, LITRE / MOL, 0.0},
    {"L/kmol", UC_MOLAR_VOLUME, LITRE, 0.0},
    {"cm3/mol", UC_MOLAR_VOLUME, CM3 / MOL, 0.0},
    {"cm3/gmol", UC_MOLAR_VOLUME, CM3 / MOL, 0.0},
    {"ml/mol", UC_MOLAR_VOLUME, CM3 / MOL, 0.0},
    {"ft3/lbmol", UC_MOLAR_VOLUME, FT3 / LBMOL, 0.0},
    // density (kg/m3)
    {"kg/m3", UC_DENSITY, 1.0, 0.0},
    {"g/cm3", UC_DENSITY, 1.0e-3 / CM3, 0.0},
    {"g/ml", UC_DENSITY, 1.0e-3 / CM3, 0.0},
    {"g/L", UC_DENSITY, 1.0e-3 / LITRE, 0.0},
    {"kg/L", UC_DENSITY, 1.0 / LITRE, 0.0},
    {"lb/ft3", UC_DENSITY, LB / FT3, 0.0},
    {"lb/gal", UC_DENSITY, LB / GAL, 0.0},
    // length (m)
    {"m", UC_LENGTH, 1.0, 0.0},
    {"cm", UC_LENGTH, CM, 0.0},
    {"mm", UC_LENGTH, 1.0e-3, 0.0},
    {"um", UC_LENGTH, 1.0e-6, 0.0},
    {"km", UC_LENGTH, 1.0e3, 0.0},
    {"ft", UC_LENGTH, FT, 0.0},
    {"in", UC_LENGTH, INCH, 0.0},
    // area (m2)
    {"m2", UC_AREA, 1.0, 0.0},
    {"cm2", UC_AREA, CM * CM, 0.0},
    {"mm2", UC_AREA, 1.0e-6, 0.0},
    {"ft2", UC_AREA, FT * FT, 0.0},
    {"in2", UC_AREA, INCH * INCH, 0.0},
    // volume (m3)
    {"m3", UC_VOLUME, 1.0, 0.0},
    {"L", UC_VOLUME, LITRE, 0.0},
    {"ml", UC_VOLUME, CM3, 0.0},
    {"cm3", UC_VOLUME, CM3, 0.0},
    {"ft3", UC_VOLUME, FT3, 0.0},
    {"in3", UC_VOLUME, INCH * INCH * INCH, 0.0},
    {"gal", UC_VOLUME, GAL, 0.0},
    {"bbl", UC_VOLUME, BBL, 0.0},
    // time (s)
    {"s", UC_TIME, 1.0, 0.0},
    {"sec", UC_TIME, 1.0, 0.0},
    {"min", UC_TIME, MIN, 0.0},
    {"h", UC_TIME, HR, 0.0},
    {"hr", UC_TIME, HR, 0.0},
    {"d", UC_TIME, DAY, 0.0},
    {"day", UC_TIME, DAY, 0.0},
    // energy (J)
    {"J", UC_ENERGY, 1.0, 0.0},
    {"kJ", UC_ENERGY, 1.0e3, 0.0},
    {"MJ", UC_ENERGY, 1.0e6, 0.0},
    {"GJ", UC_ENERGY, 1.0e9, 0.0},
    {"cal", UC_ENERGY, CAL, 0.0},
    {"kcal", UC_ENERGY, 1.0e3 * CAL, 0.0},
    {"Gcal", UC_ENERGY, 1.0e9 * CAL, 0.0},
    {"Btu", UC_ENERGY, BTU, 0.0},
    {"MMBtu", UC_ENERGY, 1.0e6 * BTU, 0.0},
    {"kWh", UC_ENERGY, 3.6e6, 0.0},
    // heat flow (W = J/s)
    {"W", UC_HEAT_FLOW, 1.0, 0.0},
    {"kW", UC_HEAT_FLOW, 1.0e3, 0.0},
    {"MW", UC_HEAT_FLOW, 1.0e6, 0.0},
    {"J/s", UC_HEAT_FLOW, 1.0, 0.0},
    {"kJ/s", UC_HEAT_FLOW, 1.0e3, 0.0},
    {"J/h", UC_HEAT_FLOW, 1.0 / HR, 0.0},
    {"kJ/h", UC_HEAT_FLOW, 1.0e3 / HR, 0.0},
    {"MJ/h", UC_HEAT_FLOW, 1.0e6 / HR, 0.0},
    {"GJ/h", UC_HEAT_FLOW, 1.0e9 / HR, 0.0},
    {"cal/s", UC_HEAT_FLOW, CAL, 0.0},
    {"kcal/s", UC_HEAT_FLOW, 1.0e3 * CAL, 0.0},
    {"kcal/h", UC_HEAT_FLOW, 1.0e3 * CAL / HR, 0.0},
    {"kcal/hr", UC_HEAT_FLOW, 1.0e3 * CAL / HR, 0.0},
    {"Gcal/h", UC_HEAT_FLOW, 1.0e9 * CAL / HR, 0.0},
    {"Btu/s", UC_HEAT_FLOW, BTU, 0.0},
    {"Btu/h", UC_HEAT_FLOW, BTU / HR, 0.0},
    {"Btu/hr", UC_HEAT_FLOW, BTU / HR, 0.0},
    {"MMBtu/h", UC_HEAT_FLOW, 1.0e6 * BTU / HR, 0.0},
    // heat flux (W/m2)
    {"W/m2", UC_HEAT_FLUX, 1.0, 0.0},
    {"kW/m2", UC_HEAT_FLUX, 1.0e3, 0.0},
    {"J/s m2", UC_HEAT_FLUX, 1.0, 0.0},
    {"kJ/s m2", UC_HEAT_FLUX, 1.0e3, 0.0},
    {"kJ/h m2", UC_HEAT_FLUX, 1.0e3 / HR, 0.0},
    {"kcal/h m2", UC_HEAT_FLUX, 1.0e3 * CAL / HR, 0.0},
    {"kcal/s m2", UC_HEAT_FLUX, 1.0e3 * CAL, 0.0},
    {"Btu/h ft2", UC_HEAT_FLUX, BTU / HR / (FT * FT), 0.0},
    {"Btu/s ft2", UC_HEAT_FLUX, BTU / (FT * FT), 0.0},
    // heat transfer coefficient (W/m2 K)
    {"W/m2 K", UC_HEAT_TRANSFER, 1.0, 0.0},
    {"kW/m2 K", UC_HEAT_TRANSFER, 1.0e3, 0.0},
    {"J/s m2 K", UC_HEAT_TRANSFER, 1.0, 0.0},
    {"kJ/s m2 K", UC_HEAT_TRANSFER, 1.0e3, 0.0},
    {"kJ/h m2 K", UC_HEAT_TRANSFER, 1.0e3 / HR, 0.0},
    {"kcal/h m2 K", UC_HEAT_TRANSFER, 1.0e3 * CAL / HR, 0.0},
    {"kcal/h m2 C", UC_HEAT_TRANSFER, 1.0e3 * CAL / HR, 0.0},
    {"kcal/s m2 K", UC_HEAT_TRANSFER, 1.0e3 * CAL, 0.0},
    {"cal/s cm2 K", UC_HEAT_TRANSFER, CAL / (CM * CM), 0.0},
    {"Btu/h ft2 F", UC_HEAT_TRANSFER, BTU / HR / (FT * FT) / DEGF, 0.0},
    {"Btu/h ft2 R", UC_HEAT_TRANSFER, BTU / HR / (FT * FT) / DEGF, 0.0},
    {"Btu/s ft2 F", UC_HEAT_TRANSFER, BTU / (FT * FT) / DEGF, 0.0},
    // thermal conductivity (W/m K)
    {"W/m K", UC_CONDUCTIVITY, 1.0, 0.0},
    {"kW/m K", UC_CONDUCTIVITY, 1.0e3, 0.0},
    {"J/s m K", UC_CONDUCTIVITY, 1.0, 0.0},
    {"kJ/s m K", UC_CONDUCTIVITY, 1.0e3, 0.0},
    {"kJ/h m K", UC_CONDUCTIVITY, 1.0e3 / HR, 0.0},
    {"kcal/h m K", UC_CONDUCTIVITY, 1.0e3 * CAL / HR, 0.0},
    {"kcal/h m C", UC_CONDUCTIVITY, 1.0e3 * CAL / HR, 0.0},
    {"cal/s cm K", UC_CONDUCTIVITY, CAL / CM, 0.0},
    {"Btu/h ft F", UC_CONDUCTIVITY, BTU / HR / FT / DEGF, 0.0},
    {"Btu/h ft R", UC_CONDUCTIVITY, BTU / HR / FT / DEGF, 0.0},
    // molar heat capacity and molar entropy (J/kmol K)
    {"J/kmol K", UC_MOLAR_HEAT_CAP, 1.0, 0.0},
    {"kJ/kmol K", UC_MOLAR_HEAT_CAP, 1.0e3, 0.0},
    {"J/mol K", UC_MOLAR_HEAT_CAP, 1.0 / MOL, 0.0},
    {"kJ/mol K", UC_MOLAR_HEAT_CAP, 1.0e3 / MOL, 0.0},
    {"cal/mol K", UC_MOLAR_HEAT_CAP, CAL / MOL, 0.0},
    {"cal/gmol K", UC_MOLAR_HEAT_CAP, CAL / MOL, 0.0},
    {"kcal/kmol K", UC_MOLAR_HEAT_CAP, 1.0e3 * CAL, 0.0},
    {"kcal/kmol C", UC_MOLAR_HEAT_CAP, 1.0e3 * CAL, 0.0},
    {"Btu/lbmol F", UC_MOLAR_HEAT_CAP, BTU / LBMOL / DEGF, 0.0},
    {"Btu/lbmol R", UC_MOLAR_HEAT_CAP, BTU / LBMOL / DEGF, 0.0},
    // mass heat capacity (J/kg K)
    {"J/kg K", UC_MASS_HEAT_CAP, 1.0, 0.0},
    {"kJ/kg K", UC_MASS_HEAT_CAP, 1.0e3, 0.0},
    {"J/g K", UC_MASS_HEAT_CAP, 1.0e3, 0.0},
    {"cal/g K", UC_MASS_HEAT_CAP, CAL * 1.0e3, 0.0},
    {"kcal/kg K", UC_MASS_HEAT_CAP, CAL * 1.0e3, 0.0},
    {"kcal/kg C", UC_MASS_HEAT_CAP, CAL * 1.0e3, 0.0},
    {"Btu/lb F", UC_MASS_HEAT_CAP, BTU / LB / DEGF, 0.0},
    {"Btu/lb R", UC_MASS_HEAT_CAP, BTU / LB / DEGF, 0.0},
    // viscosity (Pa s)
    {"Pa s", UC_VISCOSITY, 1.0, 0.0},
    {"mPa s", UC_VISCOSITY, 1.0e-3, 0.0},
    {"cP", UC_VISCOSITY, 1.0e-3, 0.0},
    {"poise", UC_VISCOSITY, 0.1, 0.0},
    {"kg/m s", UC_VISCOSITY, 1.0, 0.0},
    {"kg/m h", UC_VISCOSITY, 1.0 / HR, 0.0},
    {"g/cm s", UC_VISCOSITY, 0.1, 0.0},
    {"lb/ft s", UC_VISCOSITY, LB / FT, 0.0},
    {"lb/ft h", UC_VISCOSITY, LB / FT / HR, 0.0},
    // mass (kg)
    {"kg", UC_MASS, 1.0, 0.0},
    {"g", UC_MASS, 1.0e-3, 0.0},
    {"t", UC_MASS, 1.0e3, 0.0},
    {"tonne", UC_MASS, 1.0e3, 0.0},
    {"lb", UC_MASS, LB, 0.0},
    {"klb", UC_MASS, 1.0e3 * LB, 0.0},
    // amount (kmol)
    {"kmol", UC_AMOUNT, KMOL, 0.0},
    {"mol", UC_AMOUNT, MOL, 0.0},
    {"gmol", UC_AMOUNT, MOL, 0.0},
    {"lbmol", UC_AMOUNT, LBMOL, 0.0},
    // velocity (m/s)
    {"m/s", UC_VELOCITY, 1.0, 0.0},
    {"m/min", UC_VELOCITY, 1.0 / MIN, 0.0},
    {"m/h", UC_VELOCITY, 1.0 / HR, 0.0},
    {"cm/s", UC_VELOCITY, CM, 0.0},
    {"km/h", UC_VELOCITY, 1.0e3 / HR, 0.0},
    {"ft/s", UC_VELOCITY, FT, 0.0},
    {"ft/min", UC_VELOCITY, FT / MIN, 0.0},
    {"ft/h", UC_VELOCITY, FT / HR, 0.0},
};
// Also the highest valid index, because indices start at 1 and 0 stands for "no such unit".
constexpr std::int64_t kNumUnits = static_cast<std::int64_t>(sizeof kUnits / sizeof kUnits[0]);

// The host's unit of every class, by unit set.  Each set is coherent: the
// flows are amount, mass, volume and energy per the one time unit, the
// mass and amount units share one factor (so a molecular weight is the
// same number in every set), and the compound classes are built from the
// set's own energy, length, temperature, mass and amount units.
struct UnitSet {
  const char* name;
  // The position is the class number, so the names must follow the order of the UC_ constants.
  // Each name must be in kUnits under that same class: host_table stores 0 for a name it cannot
  // find and does not compare classes. A name left out would be a null pointer, from which no
  // string_view can be made.
  const char* host[UC_COUNT_];  // indexed by class, [0] unused
};

// The position of a set here is the value kept in g_set, so the first entry is the default set.
constexpr UnitSet kSets[] = {
    {"SI",
     {nullptr, "kmol/h", "kg/h", "m3/h", "K", "kPa", "kJ/kmol", "kJ/kg", "m3/kmol", "kg/m3", "m", "m2", "m3", "h",
      "kJ", "kJ/h", "kJ/h m2", "kJ/h m2 K", "kJ/h m K", "kJ/kmol K", "kJ/kg K", "cP", "kg", "kmol", "m/s"}},
    {"ENGLISH",
     {nullptr, "lbmol/h", "lb/h", "ft3/h", "F", "psia", "Btu/lbmol", "Btu/lb", "ft3/lbmol", "lb/ft3", "ft", "ft2",
      "ft3", "h", "Btu", "Btu/h", "Btu/h ft2", "Btu/h ft2 F", "Btu/h ft F", "Btu/lbmol F", "Btu/lb F", "cP", "lb",
      "lbmol", "ft/s"}},
    {"REFERENCE",
     {nullptr, "kmol/h", "kg/h", "m3/h", "K", "atm", "kcal/kmol", "kcal/kg", "m3/kmol", "kg/m3", "m", "m2", "m3", "h",
      "kcal", "kcal/h", "kcal/h m2", "kcal/h m2 K", "kcal/h m K", "kcal/kmol K", "kcal/kg K", "cP", "kg", "kmol",
      "m/s"}},
};
constexpr int kNumSets = static_cast<int>(sizeof kSets / sizeof kSets[0]);

// Changed only by set_unit_set, which stores positions found in kSets; host_table relies on this
// and does not check the range.
int g_set = 0;  // SI

// Changes ASCII letters only, so the result does not depend on the locale and a negative char
// value is harmless.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool blank(char c) { return c == ' ' || c == '\t'; }

// A name as it is compared: up to the first NUL, surrounding blanks
// dropped, inner runs of blanks as one blank, lower case.
std::string normalise(std::string_view s) {
  // Example: "  Btu/h   ft2 F " becomes "btu/h ft2 f". Since case is dropped, "mpa" and "MPa" are
  // the same name, and two units that differ only in case could not both be found.
  std::string out;
  bool gap = false;
  for (char c : s) {
    if (c == '\0') break;
    if (blank(c)) {
      // A blank is only remembered here and written when a further character follows, which is how
      // trailing blanks disappear.
      gap = true;
      continue;
    }
    // While the output is still empty the remembered blank is leading and is dropped.
    if (gap && !out.empty()) out.push_back(' ');
    gap = false;
    out.push_back(lower(c));
  }
  return out;
}

// Looks a unit up by its normalised name and returns its 1-based index, or 0 when the name is
// blank or unknown. The table's names go through the same normalise as the key, so both sides must
// keep using it.
std::int64_t find(std::string_view name) {
  // The table's names, compared form, made once; a name listed twice
  // answers its first entry.
  static const std::unordered_map<std::string, std::int64_t> index = [] {
    std::unordered_map<std::string, std::int64_t> m;
    // emplace leaves an existing key alone, which is what makes the first of two equal names win.
    // Storing i + 1 keeps 0 free for "not found".
    for (std::int64_t i = 0; i < kNumUnits; ++i) m.emplace(normalise(kUnits[i].name), i + 1);
    return m;
  }();
  const std::string key = normalise(name);
  if (key.empty()) return 0;
  const auto it = index.find(key);
  return it != index.end() ? it->second : 0;
}

// The one place where a 1-based index becomes a table row: 1 gives the first row, while 0,
// negative numbers and anything above kNumUnits give null. Callers choose their own result for
// null.
const Unit* at(std::int64_t index) { return (index >= 1 && index <= kNumUnits) ? &kUnits[index - 1] : nullptr; }

// Host unit indices of every set, resolved once.
const std::int64_t* host_table(int set) {
  // One row per set and one column per class; column 0 is never filled and stays 0. All sets are
  // resolved together, so switching sets later needs no rebuild.
  static std::int64_t table[kNumSets][UC_COUNT_] = {};
  static bool done = false;
  if (!done) {
    for (int s = 0; s < kNumSets; ++s)
      for (int c = 1; c < UC_COUNT_; ++c) table[s][c] = find(kSets[s].host[c]);
    // Set after the loops, so that later calls go straight to the finished table.
    done = true;
  }
  return table[set];
}

// Fills a fixed-length character field: the text is cut at llabel or padded with blanks, and no
// terminating NUL is written. With length 6, "psia" becomes "psia" and two blanks. A null label is
// skipped, so the caller need not supply one.
void put_label(char* label, hlen llabel, std::string_view text) {
  if (label == nullptr) return;
  for (hlen i = 0; i < llabel; ++i) label[i] = i < text.size() ? text[i] : ' ';
}

// The output units are optional pointers; a null one is passed on to host_message as -1.
void message(const hint* lustd, const hint* luerr, const char* text) {
  host_message(lustd != nullptr ? *lustd : -1, luerr != nullptr ? *luerr : -1, text);
}

}  // namespace

// Selects the set that host_unit falls back on. The name is compared in normalised form, so
// "english" finds "ENGLISH". An unknown name returns false and leaves the current set in place.
bool set_unit_set(std::string_view name) {
  const std::string key = normalise(name);
  for (int s = 0; s < kNumSets; ++s) {
    if (normalise(kSets[s].name) == key) {
      // The per-class overrides are not touched, so a class set through set_host_unit keeps its
      // unit across a change of set.
      g_set = s;
      return true;
    }
  }
  return false;
}

// The view points at a string literal in kSets, so it stays valid after the set is changed.
std::string_view unit_set() { return kSets[g_set].name; }

std::int64_t unit_index(std::string_view name) { return find(name); }
// An index without a unit gives an empty name, which put_label then turns into a blank field.
std::string_view unit_name(std::int64_t index) {
  const Unit* u = at(index);
  return u != nullptr ? u->name : "";
}
std::int64_t unit_class(std::int64_t index) {
  const Unit* u = at(index);
  return u != nullptr ? u->cls : UC_NONE;
}
// For an index without a unit, the factor 1 here and the offset 0 in unit_offset together leave a
// value unchanged.
double unit_factor(std::int64_t index) {
  const Unit* u = at(index);
  return u != nullptr ? u->factor : 1.0;
}
double unit_offset(std::int64_t index) {
  const Unit* u = at(index);
  return u != nullptr ? u->offset : 0.0;
}
namespace {
// Unit index chosen for each class in place of the active set's unit. 0 means no override, which
// cannot clash with a unit because indices start at 1.
std::int64_t g_override[UC_COUNT_] = {};
}  // namespace

// Puts one unit in place of the set's unit for a class. The name must belong to that class: "bar"
// is accepted for UC_PRESSURE, "K" is refused. A refused call returns false and keeps the earlier
// override.
bool set_host_unit(std::int64_t cls, std::string_view name) {
  if (cls <= UC_NONE || cls >= UC_COUNT_) return false;
  // Only a zero-length name removes the override. A name made of blanks goes on to the lookup, is
  // not found and is refused.
  if (name.empty()) {
    g_override[cls] = 0;
    return true;
  }
  const std::int64_t idx = unit_index(name);
  if (idx == 0 || unit_class(idx) != cls) return false;
  g_override[cls] = idx;
  return true;
}

// Every class goes back to the unit of the active set; the choice of set itself stays.
void clear_host_units() {
  for (auto& o : g_override) o = 0;
}

// The override comes first, then the active set. A class out of range gives 0, so the UC_NONE of
// an unknown unit can be passed in without a check.
std::int64_t host_unit(std::int64_t cls) {
  if (cls <= UC_NONE || cls >= UC_COUNT_) return 0;
  if (g_override[cls] != 0) return g_override[cls];
  return host_table(g_set)[cls];
}
// Treats the value as a reading on the unit's scale, not as a difference: 25 C gives 298.15 K and
// 0 psig gives 101325 Pa. An index without a unit returns the value unchanged, with no sign of an
// error.
double to_reference(std::int64_t index, double value) {
  const Unit* u = at(index);
  return u != nullptr ? value * u->factor + u->offset : value;
}
// Exact reverse order of to_reference: the offset is in reference units, so it must come off
// before the division. For F, 373.15 K gives (373.15 - 255.372) / (5/9) = 212.
double from_reference(std::int64_t index, double value) {
  const Unit* u = at(index);
  return u != nullptr ? (value - u->offset) / u->factor : value;
}
std::int64_t unit_count() { return kNumUnits; }

}  // namespace refhost

using namespace refhost;

extern "C" {

// The name is a character field with its length passed by value at the end of the argument list,
// and needs no NUL. The error count is added to, not set, so the caller must initialise it and can
// collect errors over several calls.
void QVM_EUCINDEX(const char* name, hint* index, hint* ierr, hlen lname) {
  const std::int64_t i = should_fail("QVM_EUCINDEX") ? 0 : find(std::string_view(name, lname));
  *index = i;
  if (i == 0) *ierr += 1;
}

// Gives the host's own unit for the class of the named unit, not the named unit itself: "psig"
// under the SI set without an override gives the index and label of "kPa".
void QVM_EUCDEF(const char* name, char* label, hint* index, hint* ierr, hlen lname, hlen llabel) {
  std::int64_t h = 0;
  // An unknown name needs no test of its own: find gives 0, unit_class turns that into UC_NONE and
  // host_unit gives 0 again, which ends as a blank label and one error.
  if (!should_fail("QVM_EUCDEF")) h = host_unit(unit_class(find(std::string_view(name, lname))));
  *index = h;
  put_label(label, llabel, unit_name(h));
  if (h == 0) *ierr += 1;
}

void QVM_EUCCLASS(const hint* index, hint* cls, hint* ierr) {
  const std::int64_t c = should_fail("QVM_EUCCLASS") ? UC_NONE : unit_class(*index);
  *cls = c;
  if (c == UC_NONE) *ierr += 1;
}

// The sizes of the +1 units multiplied, divided by those of the -1 units
// and of the unit coded 0: the factor that turns a value in the +1 units
// over the -1 units into the unit coded 0.  One entry alone gives that
// unit's own factor and offset into the reference unit of its class.  An
// offset is returned only where the conversion is between single units
// of one class (one +1 unit, optionally one unit coded 0); compound units
// carry temperature differences and no offset.
void QVM_EUCCONV(const hint* indices, const hint* codes, const hint* n, double* factor, double* offset,
                 const hint* lustd, const hint* luerr, hint* nerr) {
  *factor = 1.0;
  *offset = 0.0;
  char line[160];
  // Factor 1 and offset 0 are already stored at this point, so each failing return below leaves
  // the caller with a conversion that changes nothing.
  if (should_fail("QVM_EUCCONV")) {
    message(lustd, luerr, " Unit conversion failed: the units service is not available.");
    *nerr += 1;
    return;
  }
  const hint count = *n;
  if (count < 1) {
    std::snprintf(line, sizeof line, " Unit conversion: no units to combine (count %lld).",
                  static_cast<long long>(count));
    message(lustd, luerr, line);
    *nerr += 1;
    return;
  }
  double f = 1.0;
  hint bad = 0, nplus = 0, nminus = 0, nzero = 0;
  // plus and zero hold the last unit seen with their code; they are used for the offset only when
  // that code occurred exactly once.
  const Unit* plus = nullptr;
  const Unit* zero = nullptr;
  // A bad entry is reported and passed over instead of ending the loop, so one call reports every
  // bad entry and nerr grows by their number.
  for (hint k = 0; k < count; ++k) {
    const Unit* u = at(indices[k]);
    const hint code = codes[k];
    if (u == nullptr) {
      std::snprintf(line, sizeof line, " Unit conversion: entry %lld holds %lld, which is not a unit index.",
                    static_cast<long long>(k + 1), static_cast<long long>(indices[k]));
      message(lustd, luerr, line);
      ++bad;
      continue;
    }
    if (code != 0 && code != 1 && code != -1) {
      std::snprintf(line, sizeof line, " Unit conversion: entry %lld (%s) has the code %lld; codes are 0, +1 and -1.",
                    static_cast<long long>(k + 1), u->name, static_cast<long long>(code));
      message(lustd, luerr, line);
      ++bad;
      continue;
    }
    if (code == 1) {
      f *= u->factor;
      ++nplus;
      plus = u;
    } else {
      // Codes 0 and -1 both divide; they are counted apart because only a unit coded 0 can take
      // part in an offset. Example: kcal (+1), kg (-1) and kJ/kg (0) give 4184 / 1 / 1000 = 4.184.
      f /= u->factor;
      if (code == 0) {
        ++nzero;
        zero = u;
      } else {
        ++nminus;
      }
    }
  }
  if (bad > 0) {
    *nerr += bad;
    return;
  }
  // The loop has divided by this unit, so f holds the reciprocal of its factor; the unit's own
  // values are returned instead. For F they are 0.5556 and 255.372.
  if (count == 1 && nzero == 1) {
    *factor = zero->factor;
    *offset = zero->offset;
    return;
  }
  *factor = f;
  // Solving (v * plus.factor + plus.offset - zero.offset) / zero.factor for the constant part
  // gives the offset, to be added after multiplying by the factor. C to F: factor 1 / (5/9) = 1.8
  // and offset (273.15 - 255.372) / (5/9) = 32. Units of different classes keep offset 0.
  if (nminus == 0 && nplus == 1) {
    if (nzero == 0)
      *offset = plus->offset;
    else if (nzero == 1 && zero->cls == plus->cls)
      *offset = (plus->offset - zero->offset) / zero->factor;
  }
}

// Converts one value between two units of the same class, offsets included, so temperatures and
// gauge pressures are taken as scale readings and not as differences.
void QVM_EUCX(const hint* from, const hint* to, const double* value, double* result, hint* ierr) {
  const double v = *value;
  const Unit* a = at(*from);
  const Unit* b = at(*to);
  // On failure the result is the input value unchanged, so only the raised error count tells the
  // caller that nothing was converted.
  if (should_fail("QVM_EUCX") || a == nullptr || b == nullptr || a->cls != b->cls) {
    *result = v;
    *ierr += 1;
    return;
  }
  // The same unit returns the value bit for bit, without rounding. Without offsets one ratio is
  // enough: 1 atm to kPa is 101325 / 1000 = 101.325. Otherwise the value goes through the
  // reference unit: 0 barg to kPa is (0 * 100000 + 101325 - 0) / 1000 = 101.325.
  if (a == b)
    *result = v;
  else if (a->offset == 0.0 && b->offset == 0.0)
    *result = v * (a->factor / b->factor);
  else
    *result = ((v * a->factor + a->offset) - b->offset) / b->factor;
}

}  // extern "C"
