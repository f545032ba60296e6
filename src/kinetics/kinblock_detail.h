// What the structure pass and the value passes of the kinetic rate block
// share: the layout of the local vector, the variable-or-substituted rules,
// the reaction temperature, the phase flag and the arguments of the
// user-kinetics routines.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/ftypes.h"
#include "kinetics/kinblock.h"
#include "kinetics/kinoff.h"
#include "kinetics/ukeqn.h"

namespace kinrx::kinblk {

constexpr fint RSRC_USER = 242;
constexpr fint KIN_NO_DRIVING_FORCES = 71;  // KINOPT(10): concentrations substituted
constexpr fint KIN_REFERENCE_FORM = 132;    // KINOPT(13)
constexpr fint KIN_CONC_MOLAR = 264;        // KINOPT(14): RLCMC
constexpr fint KIN_CONC_PRESSURE = 265;     // KINOPT(14): RLCPP

// The offset table of one call and the length of the local vector.
struct Layout {
  fint off[KOFF_ENTRIES] = {};
  fint nv = 0;  // KOFF(27) - 1
  fint k(int e) const { return off[e - 1]; }
  Vec<const fint> koff() const { return {off, KOFF_ENTRIES}; }
};
// KINOFF for the block's counts; false (with a box) when the local vector
// does not fit in a word.
bool layout(const KinNet& m, Layout& L, fint lustd, fint luerr);

// The reacting-phase flag of one of the four routines: +1 for CFGOPT(29)
// 291, -1 for 292, otherwise as it was; handed to the reactor context.
void set_phase(Vec<const fint> cfgopt, fint& flag);

// Variables of the equation system (the others are substituted).
inline bool conc_var(const KinNet& m) { return m.kinopt(10) != KIN_NO_DRIVING_FORCES; }
inline bool k_var(const KinNet& m, fint j) { return m.rxnrec(10, j) != 0; }
inline bool rate_var(const KinNet& m, fint j) { return m.rxnrec(8, j) != 0; }
inline bool ng_var(const KinNet& m) { return m.kinopt(9) != 0; }
inline bool reversible(const KinNet& m, fint j) { return m.rxnrec(5, j) != 0; }
inline bool user_rate(const KinNet& m, fint j) { return m.rxnrec(24, j) == RSRC_USER; }
inline bool scaled(const KinNet& m) { return m.cfgopt(30) == 1; }
inline bool heterogeneous(const KinNet& m, fint j) { return m.rxnrec(22, j) == 1; }

// Position of the temperature of reaction j: the surface temperature for a
// heterogeneous reaction when the configuration has one, else T.
inline fint rxn_temperature(const KinNet& m, const Layout& L, fint j) {
  return m.cfgopt(14) == 2 && heterogeneous(m, j) ? L.k(3) : 2;
}

// The model the user-kinetics equations read.
UkModel uk_model(const KinNet& m, const Layout& L, fint lustd, fint luerr);

// The arguments of the rate routine of user reaction j: its class, its
// reversible ordinal q (reversible reactions up to and including j) and the
// starts a, b of its reaction variables.  UKLIST goes to uklist (room for
// UKLENOF of the class), UKSECT to uksect (13 words).
struct UkRateArgs {
  fint cls = 0;
  fint uklen = 0;
  fint uksect[UKSECT_WORDS] = {};
};
// False, with a box and NERR raised, when a position of the list lies
// outside the local vector (user class counts that do not match the
// layout); the reaction's rate routine is then not called.
bool uk_rate_args(const KinNet& m, const Layout& L, fint j, fint q, fint a, fint b, fint* uklist, UkRateArgs& u,
                  fint lustd, fint luerr, fint& nerr);
// Largest UKLEN over the user-rate reactions (0 without any).
fint uk_rate_len(const KinNet& m);

// The box of too little real workspace, naming the length LRWK needs.
void lrwk_box(fint lustd, fint luerr, fint need);
// An ERROR box with the given text lines, to LUSTD then LUERR.
void kin_box(fint lustd, fint luerr, std::initializer_list<std::string_view> lines);

}  // namespace kinrx::kinblk
