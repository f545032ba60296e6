// Host property routines with derivatives, the host's direction limit and
// its phase codes.  Every argument by address; character lengths by value
// after the explicit arguments; integers 64 bits, reals doubles.
#pragma once

#include "host/host.h"

extern "C" {

// QVM_THERMO with derivatives along g seeded directions.  Each operand of
// QVM_THERMO is followed by its derivative array and that array's leading
// dimension ld (ld >= g): item k of direction d is word (k-1)*ld + d.  The
// seeds (the derivative arrays of xl, xv, t and p) are read; the
// derivative arrays of the two property vectors (20 items) and of the
// three per-component arrays (n items) are written with the exact
// derivatives of every word that QVM_THERMO writes, along each of the g
// directions.  A call with g below 1 or above QVM_MAXGROUP(), or a leading
// dimension below g, is a property failure (ierr increased).
void G_QVM_THERMO(const hint* g, const hint* thermo, const hint* phase, const hint* n, const hint* ids,
                  const double* xl, const double* sxl, const hint* ldxl, const double* xv, const double* sxv,
                  const hint* ldxv, const double* t, const double* st, const hint* ldt, const double* p,
                  const double* sp, const hint* ldp, double* propl, double* dpropl, const hint* ldpl, double* propv,
                  double* dpropv, const hint* ldpv, double* w1, double* dw1, const hint* ldw1, double* w2, double* dw2,
                  const hint* ldw2, double* w3, double* dw3, const hint* ldw3, double* w4, hint* ierr);

// The largest number of derivative directions G_QVM_THERMO takes per call.
hint QVM_MAXGROUP();

// The host's code of a named phase: "Mixed" (either case) gives the code
// that QVM_THERMO and G_QVM_THERMO take for both phases at once; an
// unknown name sets ierr non-zero and leaves code as it was.
void QVM_GETPHASE(const char* name, hint* code, hint* ierr, hlen lname);

}  // extern "C"
