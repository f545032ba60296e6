// What the three passes of the axial engine share: the call of one group
// set up from the block, the phase flag of a group, the lengths of a
// group's lists, and the engine's own messages.
#pragma once

#include <initializer_list>
#include <string_view>

#include "reactors/axial/axial.h"

namespace kinrx {

// Words of the residual scratch that RXR_INTERFACE lends.
constexpr fint AXIAL_RESBUF_WORDS = 20032;

// n_g: the length of group g's gather list.
inline fint axial_nloc(const AxialBlock& b, fint g) { return b.GPTR(g + 1) - b.GPTR(g); }
inline bool axial_has_sides(AxialKind k) { return k == AxialKind::Block || k == AxialKind::Kinetic; }

// The phase flag a group receives: the routine's own flag, or the phase the
// family fixes for it.
inline fint axial_group_phase(const AxialGroup& g, fint flag) {
  switch (g.phase) {
    case AxialPhase::Vapour: return 1;
    case AxialPhase::Liquid: return -1;
    case AxialPhase::Reacting: return flag;
    default: return 0;
  }
}

// The extents of GPTR and GIDX from the plan's group count.
void axial_fit_layout(AxialBlock& b, const AxialPlan& plan);

// A call of group g (0: inlet or outlet) with the block's options and work.
AxialCall axial_call(const AxialBlock& b, char mode, fint g, fint ncp);

// The box for a real workspace shorter than `need` words in `where`.
void axial_short_rwork(const AxialBlock& b, std::string_view where, fint need);
// The box for a pattern entry outside a group's local vector.
void axial_bad_column(const AxialBlock& b, const char* group, fint col, fint nloc);
// The box for a group whose values do not match its pattern.
void axial_bad_count(const AxialBlock& b, const char* group, char mode, fint ipt, fint got, fint want);

}  // namespace kinrx
