// Layout of the reference host's thermodynamic block and property vectors.
//
// This is the one place that fixes what QVM_THERMO reads from THERMO and
// writes into the phase property vectors and the per-component arrays;
// the derivative-capable variant fills the same words.
//
// THERMO (75 integer words; the configuration reader presets them to -1
// and word 2 to 2):
//   word 1      thermodynamic method (-1 or 1: ideal gas and ideal liquid,
//               the only method; set by the THERMODYNAMIC METHOD statement)
//   word 2      depth: 1 molar volume only; 2 or 3 adds enthalpy and
//               entropy; 4 or more adds the per-component arrays.  Any
//               value below 1 is taken as 2.
//   words 3-7   unit indices of temperature, pressure, molar enthalpy,
//               molar entropy and heat capacity, molar volume.  A word that
//               is not positive means the host's unit of that class.
//   word 31     1: fill the molar heat capacity
//   word 56     1: fill the viscosity
//   word 57     1: fill the thermal conductivity
// Viscosity and conductivity are always in the host's units (classes of
// "cP" and "W/m K").
//
// Phase property vector (20 real words, one for each phase):
//   1 compressibility factor P v / (R T)
//   2 molar volume
//   3 molar enthalpy (elements at 298.15 K; depth 2 or more)
//   4 molar entropy (depth 2 or more)
//   5 mean molecular weight (kg/kmol)
//   7 molar heat capacity at constant pressure (word 31)
//   10 viscosity (word 56)
//   11 thermal conductivity (word 57)
// Words not listed, and listed words not asked for, are written 0.
//
// Per-component arrays (depth 4 or more; n words each; QVM_THERMO leaves
// them untouched at a smaller depth):
//   w1  liquid value psat_i / P (ideal liquid fugacity coefficient)
//   w2  vapour value 1 (ideal-gas fugacity coefficient)
//   w3  ideal-gas molar enthalpy of each pure component (host unit)
// so that the equilibrium ratio is K_i = w1(i) / w2(i).  The fourth work
// argument is never touched (callers pass a single word there).
#pragma once

namespace refhost::pv {

constexpr int kLen = 20;        // words of a phase property vector
constexpr int kZ = 1;
constexpr int kVolume = 2;
constexpr int kEnthalpy = 3;
constexpr int kEntropy = 4;
constexpr int kMolWeight = 5;
constexpr int kHeatCapacity = 7;
constexpr int kViscosity = 10;
constexpr int kConductivity = 11;

// THERMO words.
constexpr int tMethod = 1;
constexpr int tDepth = 2;
constexpr int tUnitT = 3;
constexpr int tUnitP = 4;
constexpr int tUnitH = 5;
constexpr int tUnitS = 6;
constexpr int tUnitV = 7;
constexpr int tWantCp = 31;
constexpr int tWantMu = 56;
constexpr int tWantK = 57;

// Method codes of THERMO word 1.
constexpr long kMethodIdeal = 1;

}  // namespace refhost::pv

namespace refhost {

// Phase codes of QVM_THERMO and G_QVM_THERMO: +1 vapour, -1 liquid; every
// other code evaluates both phases.  kPhaseMixed is the code QVM_GETPHASE
// answers for "Mixed".
constexpr long kPhaseVapour = 1;
constexpr long kPhaseLiquid = -1;
constexpr long kPhaseMixed = 0;

}  // namespace refhost
