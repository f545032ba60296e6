// What the axial families' layout exports share: the position table laid
// end to end from block lengths, and the appending of gather items to
// GIDX within its room.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// vidxtab(1) = 1 and vidxtab(k+1) = vidxtab(k) + len[k] for k = 1..nvidx-1
// (len is indexed by entry, len[0] unused).
inline void axial_lay_blocks(const fint* len, fint nvidx, fint* vidxtab) {
  vidxtab[0] = 1;
  for (fint k = 1; k < nvidx; ++k) vidxtab[k] = vidxtab[k - 1] + len[k];
}

// Appends gather items to GIDX, never past its room; n counts every item,
// also those that found no room.
struct AxialGather {
  const fint* vidx;  // vidxtab, 1-based
  fint* gidx;
  fint cap;
  fint n = 0;
  fint start(fint k) const { return vidx[k - 1]; }
  fint length(fint k) const { return vidx[k] - vidx[k - 1]; }
  void put(fint pos) {
    ++n;
    if (n <= cap) gidx[n - 1] = pos;
  }
  // E k: every word of block k (nothing when absent).
  AxialGather& e(fint k) {
    for (fint w = 0; w < length(k); ++w) put(start(k) + w);
    return *this;
  }
  // E k.w: word w of block k, also when the block is absent.
  AxialGather& ew(fint k, fint w) {
    put(start(k) + w - 1);
    return *this;
  }
};

}  // namespace kinrx
