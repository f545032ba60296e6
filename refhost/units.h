// The reference host's units of measure.
//
// A table of named units, each of one quantity class, with the factor and
// offset that turn a value in the unit into the class's reference unit:
//   reference value = value * factor + offset.
// The reference units are coherent, built on kmol, kg, m, s, J and K (so
// the reference pressure is Pa = J/m3 and the reference heat flow W = J/s).
// Only the temperature scales C and F and the gauge pressures carry an
// offset.  Names match ignoring case and surrounding blanks; runs of
// blanks inside a name count as one blank ("kJ/s m2 K").
//
// The host's own unit of each class comes from the unit set the host
// program chooses before it reads a configuration: "SI" (the default),
// "ENGLISH" or "REFERENCE".  QVM_EUCINDEX, QVM_EUCDEF, QVM_EUCCLASS,
// QVM_EUCCONV and QVM_EUCX (src/host/host.h) are served from this table.
//
// Error words of those routines are counters: a failure adds 1, success
// leaves them alone (callers pass their running error count).  Index 0 is
// never a unit.
#pragma once

#include <cstdint>
#include <string_view>

namespace refhost {

// Quantity classes (the values QVM_EUCCLASS returns).
enum UnitClass : std::int64_t {
  UC_NONE = 0,
  UC_MOLAR_FLOW = 1,     // amount / time
  UC_MASS_FLOW,          // mass / time
  UC_VOLUME_FLOW,        // volume / time
  UC_TEMPERATURE,        // K, C, F, R
  UC_PRESSURE,           // force / area
  UC_MOLAR_ENTHALPY,     // energy / amount
  UC_MASS_ENTHALPY,      // energy / mass
  UC_MOLAR_VOLUME,       // volume / amount
  UC_DENSITY,            // mass / volume
  UC_LENGTH,
  UC_AREA,
  UC_VOLUME,
  UC_TIME,
  UC_ENERGY,
  UC_HEAT_FLOW,          // energy / time
  UC_HEAT_FLUX,          // energy / (time area)
  UC_HEAT_TRANSFER,      // energy / (time area temperature)
  UC_CONDUCTIVITY,       // energy / (time length temperature)
  UC_MOLAR_HEAT_CAP,     // energy / (amount temperature), also molar entropy
  UC_MASS_HEAT_CAP,      // energy / (mass temperature)
  UC_VISCOSITY,          // pressure * time
  UC_MASS,
  UC_AMOUNT,
  UC_VELOCITY,           // length / time
  UC_COUNT_              // one past the last class
};

// Choose the host's unit set: "SI", "ENGLISH" or "REFERENCE" (case and
// surrounding blanks ignored).  false, and the set unchanged, for any
// other name.
bool set_unit_set(std::string_view name);
// The unit set in use ("SI", "ENGLISH" or "REFERENCE").
std::string_view unit_set();

// Override the host unit of one class in whatever unit set is in use
// (an empty name removes the override).  false when the name is not a unit
// of that class.  clear_host_units() removes every override.
bool set_host_unit(std::int64_t cls, std::string_view name);
void clear_host_units();

// Direct access for the other refhost services (no error counting).
// Index of a unit name, 0 when unknown.
std::int64_t unit_index(std::string_view name);
// Name, class, factor and offset of an index ("" / UC_NONE / 1 / 0 when
// the index is not a unit).
std::string_view unit_name(std::int64_t index);
std::int64_t unit_class(std::int64_t index);
double unit_factor(std::int64_t index);
double unit_offset(std::int64_t index);
// The host unit of a class in the current unit set (0 for UC_NONE or an
// out-of-range class).
std::int64_t host_unit(std::int64_t cls);
// A value in unit `index` into the reference unit of its class and back
// (the value unchanged when the index is not a unit).
double to_reference(std::int64_t index, double value);
double from_reference(std::int64_t index, double value);
// Number of units in the table (indices run from 1 to this).
std::int64_t unit_count();

}  // namespace refhost
