// What the reference host does alike for every axial block (tube, trickle
// bed, bubbling bed): the collocation grid from the configuration's
// splines, the structure export called until its arrays suffice, the
// start export on the run's arrays, and a value per unit of a reference
// unit in the host's units.
#pragma once

#include <cstdint>
#include <string>

#include "reactors/bfb/bfbblock.h"
#include "refhost/driver.h"

namespace refhost {

// The structure and start exports of the axial families share their
// argument lists (PFRASDR and BFBASDR, PFRINI and BFBINI).
using AxialStructureExport = decltype(&BFBASDR);
using AxialStartExport = decltype(&BFBINI);

// The collocation grid: one element per spline (NE = NSPL) with the
// element boundaries at the spline point locations, which must rise from 0
// to 1, both element ends as nodes, and one collocation order for the
// block, the splines' common polynomial order (NCP).  Fills run.dutab and
// run.duwrk; false (with a host message naming `what`) when the splines
// cannot be mapped.
bool axial_collocation(BlockRun& run, const std::string& what, std::int64_t& ne, std::int64_t& ncp);

// The structure export, called again with larger arrays on its codes 20
// and 10 (every side list as long as IROW and JCOL); sets run.neq, run.nnz
// and the pattern.  false when it keeps failing (a message naming `what`)
// or reports another error.
bool axial_structure(BlockRun& run, AxialStructureExport fn, const std::string& what);

// The start export with the letter mode on the run's arrays (FEED and
// SPEC from the configuration, the user start values as PROCUSER
// completes them, user_lists); false when it reports an error.
bool axial_start(BlockRun& run, AxialStartExport fn, char mode, std::int64_t ne, std::int64_t ncp);

// A value given per unit of `ref` (a unit name) in the host's unit of its
// class raised to `power`: value / factor^power, where factor converts one
// `ref` into the host unit.  The value itself when the units service
// fails.
double per_host_unit(double value, const char* ref, int power);

}  // namespace refhost
