// The activity-class assignments of the configuration: (reaction, class)
// pairs in the order the assignment statements produce them, duplicates
// included.  The activity statements append to the list; the activity
// post-processing sorts it into the per-reaction lists.  The list belongs
// to the reader's persistent state: it starts empty again whenever the
// first activity class of a configuration is declared (NACTCL still 0).
#pragma once

#include "common/ftypes.h"
#include "common/limits.h"

namespace kinrx {

struct ActPairs {
  fint count = 0;                      // NACTPR
  fint list[2 * MAX_ACT_ASSIGN] = {};  // reaction column, then the class column MAX_ACT_ASSIGN words on
  fint& rxn(fint k) { return list[k - 1]; }
  fint& cls(fint k) { return list[MAX_ACT_ASSIGN + k - 1]; }
  // Appends one pair; false (nothing stored) when the list is full.
  bool append(fint r, fint c) {
    if (count >= MAX_ACT_ASSIGN) return false;
    ++count;
    rxn(count) = r;
    cls(count) = c;
    return true;
  }
};

ActPairs& act_pairs();

}  // namespace kinrx
