// The printed report of the tube and the trickle bed (request 5): a title
// and page header, the feed and product summary, condition profiles,
// radiant-wall and temperature profiles under the radiant heat balance,
// composition profiles in bands of five components, and the extended
// reactions with their product groups.  The two families differ only in
// the layout entries the report reads and in three column labels; each
// hands its own AxialReportLayout.  A family with profile sections of its
// own (the bubbling bed) hands a `sections` routine instead, which the
// report calls in place of the condition and radiant profiles and again
// after the composition profiles, with the report's steps.
//
// Profiles are interpolated (DUINTP) at CFGOPT(9) + 1 equidistant
// positions from 0 to the reactor length; a CFGOPT(9) below 1 is taken as
// one interval.  CFGOPT(10) 0 writes nothing, 1 and 2 the summary only, 3
// everything.  Unit labels come from the host's units service and
// abbreviations from its component service; both add their failures to
// NERR.
#pragma once

#include <initializer_list>
#include <string_view>

#include "frame/rxr_family.h"

namespace kinrx {

constexpr int AXIAL_REPORT_MAX_COLS = 7;

// One column of a profile table: its label and unit label centred as the
// table prints them, and its position within a point block.
struct AxialReportColumn {
  char label[20];
  char unit[20];
  fint pos;
};

// The steps of the report a family's own sections are written with.
class AxialReportSteps {
 public:
  // Two empty lines, a new page, the page header, then the spaced heading:
  // an empty line, the title at column 3, its underline of `runs` "- "
  // pairs separated by `gaps` blanks, an empty line.
  virtual void section(std::string_view title, std::initializer_list<int> runs,
                       std::initializer_list<int> gaps) const = 0;
  // The host's label (20 characters) of the class of a reference unit.
  virtual void unit_label(char* out, std::string_view ref) const = 0;
  // Column `index` (0 the first, centred in 10; else in 12).
  virtual AxialReportColumn column(int index, std::string_view label, std::string_view unit, fint pos,
                                   fint width = 0) const = 0;
  // The four header records and the interpolated values at the report
  // positions of nc columns.
  virtual void table(const AxialReportColumn* c, int nc) const = 0;
  virtual void blank() const = 0;
  virtual void line(std::string_view s) const = 0;
  // Position of word w of point entry k within a point block.
  virtual fint pos(fint k, fint w = 1) const = 0;
  // Component i's abbreviation (32 characters).
  virtual std::string_view abbr(fint i) const = 0;
  // The components whose report flag is 1, in order, into the report's
  // sort list; their count.
  virtual fint report_list() const = 0;
  virtual fint list_item(fint k) const = 0;  // k = 1..report_list()

 protected:
  ~AxialReportSteps() = default;
};

struct AxialReportLayout {
  fint length;        // point entry of the length coordinate (LENGTH)
  fint stream;        // point stream scalars (TEMPERATURE word 2, PRESSURE word 3)
  fint comp;          // point composition in the stream basis
  fint vapfrac;       // point entry of the vapour fraction, or 0 for no VAP FRAC column
  fint flux, load;    // heat flux per area, heat load
  fint radiant;       // radiant wall point variables
  fint extcf, extgrp; // extended-reaction coefficient and group variables (global)
  const char* front;  // label of the radiant section's front-face column
  fint front_width;   // the width it is centred in (its first 12 columns print)
  const char* gas;    // label of the radiant section's gas-temperature column
  // The columns of the profile values (AXIAL_REPORT_MAX_COLS entries), or
  // null for 1, 14, 28, 42, 56, 69.
  const int* value_cols = nullptr;
  // A family's own profile sections (null: the condition and radiant
  // profiles): stage 1 in their place, stage 2 after the compositions.
  void (*sections)(const AxialReportSteps& steps, const RxrArgs& a, int stage) = nullptr;
};

// The report of one block; r.LURPT and r.RLEN from the interface.
void axial_report(const AxialReportLayout& lay, const RxrArgs& a, const RxrReport& r);

}  // namespace kinrx
