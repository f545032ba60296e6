// The vapour-liquid flash group of the trickle bed (class 57).
//
// At every collocation point TBRFLS splits the point's mixed stream into
// a vapour and a liquid stream in equilibrium.  The relations are the
// host's (QVM_FLASHAS, QVM_FLASH, QVM_FLASHINI, QVM_FLASHJAC); TBRFLS lays
// out their quantities in its local vector, hands the host their positions
// ('S') or addresses ('R', 'J', 'I') with the property values the host
// needs, and reports failures.  Its Jacobian comes from FLWATVF whenever
// the normalised second component range of THERMO (words 13, 14) spans all
// components, else from QVM_FLASHJAC.
//
// Local vector (n = NCOMP, mole fractions throughout; 5n + 18 words, the
// gather list E47..E57 of the layout):
//   1..5          mixed stream F, T, P, H, V
//   6..n+5        mixed composition z
//   n+6           vapour fraction beta
//   n+7..n+11     vapour stream FV, TV, PV, HV, VV
//   n+12..2n+11   vapour composition y
//   2n+12         vapour-phase word
//   2n+13..3n+12  vapour-phase coefficients a
//   3n+13..3n+17  liquid stream FL, TL, PL, HL, VL
//   3n+18..4n+17  liquid composition x
//   4n+18         liquid-phase word
//   4n+19..5n+18  liquid-phase coefficients b
// Rows 4n + 15; values 2n^2 + 20n + 40 (88 for two components, 118 for
// three).  No negative columns, no side lists.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// One call of the flash group.
struct FlashGroup {
  char mode = ' ';
  fint* thermo = nullptr;        // THERMO, 75 words: words 11-14 normalised and word 29 set to 1 (kept so)
  const fint* genopt = nullptr;  // GENOPT, 100 words (words 4, 7, 29 read)
  fint ncomp = 0;
  const fint* ids = nullptr;     // host component identifiers, NCOMP words
  freal* x = nullptr;            // the local vector (written in 'I')
  // 'R': in the row count of the group's pattern, out the residuals
  // written (always that count: zeros when the host fails).
  fint rows = 0;
  freal* res = nullptr;
  // 'J': in the value count of the group's pattern, out the values
  // written (always that count: zeros when the evaluation fails).
  // 'S': out the pair count.
  fint nnz = 0;
  freal* val = nullptr;
  fint* irow = nullptr;          // 'S'
  fint* jcol = nullptr;          // 'S'
  fint kabsent = 0;              // 'S': the position handed for quantities of the absent water phase
  freal* scratch = nullptr;      // 'R', 'J', 'I': at least 5n + 20 words; word 5n + 20 stands for every
                                 // quantity of the absent water phase
  fint* arg17 = nullptr;         // handed to QVM_FLASHINI
  fint lu = 0;                   // message unit handed to the host's flash routines
  fint* nerr = nullptr;          // every failure adds 1
};

// Local vector length, rows and values of the flash group of n components.
constexpr fint tbrfls_length(fint n) { return 5 * n + 18; }
constexpr fint tbrfls_rows(fint n) { return 4 * n + 15; }
constexpr fint tbrfls_values(fint n) { return 2 * n * n + 20 * n + 40; }

// Modes 'S', 'R', 'J', 'I'; any other letter only makes the common steps
// (mixed-phase code, THERMO words 11-14 and 29).  Failures in 'R', 'J' and
// 'I' write one line on the default output unit (" BAD THERMO", " bad
// flash" followed by the host's pause, the line of FLWATVF's configuration
// check, or the host's count against the pattern's) and add 1 to *nerr; a
// failure of the pattern ('S') is only counted.  The group's own error
// word decides, so an earlier failure of the request does not stop it.
// THERMO word 2 leaves every mode with the value it came with.
void TBRFLS(FlashGroup& g);

// The free-water flash Jacobian: the argument list of QVM_FLASHJAC (see
// host/host_flash.h) with the first component range in arguments 2 and 3.
// Works only when both KINSTAMP words hold the configuration reader's
// values; otherwise it writes nothing but the line
// " flash Jacobian not evaluated: no configuration has been read" on the
// default output unit and adds 1 to *ierr.
void FLWATVF(const fint* n, const fint* lo, const fint* hi, const fint* iwat, const fint* rowh, const fint* offh,
             const fint* rowv, const fint* offv, fint* nrow, const fint* lg1, const fint* newton, fint* w1,
             freal* jac, fint* w2, fint* nval, const freal* f, const freal* t, const freal* p, const freal* h,
             const freal* v, const freal* z, const freal* beta, const freal* fv, const freal* tv, const freal* pv,
             const freal* hv, const freal* vv, const freal* y, const freal* sv, const freal* a, const freal* fl,
             const freal* tl, const freal* pl, const freal* hl, const freal* vl, const freal* x, const freal* sl,
             const freal* b, freal* s1, freal* s2, freal* s3, freal* s4, freal* s5, freal* s6, freal* s7, freal* s8,
             freal* s9, const freal* vlv, const freal* dvl, const freal* vvv, const freal* dvv, const freal* hlv,
             const freal* dhl, const freal* hvv, const freal* dhv, const freal* wl, const freal* dwl,
             const freal* wv, const freal* dwv, freal* s10, freal* s11, freal* s12, freal* s13, freal* s14,
             freal* s15, fint* w3, const fint* g29, const freal* cfac, const freal* cfac2, const fint* lu,
             fint* ierr);

}  // namespace kinrx
