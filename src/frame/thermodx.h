// Analytic thermodynamic derivatives: the host's phase property values with
// their derivatives with respect to every composition entry, the
// temperature and the pressure, obtained from the host's derivative-capable
// property routine by seeding the directions in groups.
//
// Directions: with n components there are n+2, numbered 1..n+2: entry i of
// the composition(s) (1..n), the temperature (n+1), the pressure (n+2).
//
// DERIV is a sequence of blocks of n+2 words; block b holds the derivatives
// of one scalar property, word d the derivative along direction d.  Within
// each row of the tables below the vapour block(s) come first and are
// present when phase >= 0, the liquid block(s) follow when phase <= 0 (so
// phase 0 gives both, -1 and -2 only liquid ones).
//
//   QVM_RTHERMODX                        RTHERMODXW
//   1 molar volume (PROPVEC word 2),     1 viscosity (word 10), THERMO word 56 = 1
//     always
//   2 molar enthalpy (word 3),           2 thermal conductivity (word 11), THERMO word 57 = 1
//     THERMO word 2 >= 2
//   3 per-component arrays,              3 heat capacity (word 7), THERMO word 31 = 1
//     THERMO word 2 >= 4: n blocks of
//     the vapour array (argument 12),
//     then n of the liquid array (11)
//
// Seeds: the liquid composition for phase <= 0, the vapour composition for
// phase >= 0 and for -2.  The host is asked in groups of g directions,
//   g0 = min(QVM_MAXGROUP(), n+2, floor(available / (5n + 42))),
//   m  = ceil((n+2) / g0) groups, g = ceil((n+2) / m) directions per group,
// the last group taking the rest (at least 1), so no group exceeds the
// host's limit or the work area and no direction beyond n+2 is asked for.
// g0 < 1 (a work area below 5n + 42 words, or a host limit below 1) adds 1
// to the error word, writes an ERROR box to both message units and returns
// without calling the host or touching the outputs.  A property failure of
// the host (the error word non-zero after a group) returns at once; DERIV
// keeps what the earlier groups wrote.
//
// QVM_RTHERMODX works in a static area of MAX_AWORK words and never writes
// THERMO; RTHERMODXW works in the caller's WORK of LWORK words and writes
// back the value THERMO word 2 had on entry before it returns.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

constexpr fint MAX_AWORK = 100000;

// Words of DERIV that QVM_RTHERMODX / RTHERMODXW write for the given
// THERMO block, phase and n: (number of blocks) * (n + 2).
fint rthermodx_words(const fint* thermo, fint phase, fint n);
fint rthermodxw_words(const fint* thermo, fint phase, fint n);

// The 17-argument routine of the property blocks (arguments 1 to 14 as for
// QVM_RTHERMODX, then the work length, the work area and the error word).
void RTHERMODXW(fint* thermo, fint phase, fint n, const fint* ids, const freal* xl, const freal* xv, freal t, freal p,
                freal* propl, freal* propv, freal* w1, freal* w2, freal* w3, freal* deriv, fint lwork, freal* work,
                fint* ierr);

// QVM_RTHERMODX as the library calls it.
void rthermodx(const fint* thermo, fint phase, fint n, const fint* ids, const freal* xl, const freal* xv, freal t,
               freal p, freal* propl, freal* propv, freal* w1, freal* w2, freal* w3, freal* deriv, fint* ierr);

}  // namespace kinrx

KINRX_EXPORT void QVM_RTHERMODX(const std::int64_t* thermo, const std::int64_t* phase, const std::int64_t* n,
                                const std::int64_t* ids, const double* xl, const double* xv, const double* t,
                                const double* p, double* propl, double* propv, double* w1, double* w2, double* w3,
                                double* deriv, std::int64_t* ierr);
