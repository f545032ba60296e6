// The user-kinetics call-outs: each finds the host's routine of its kind
// for the family that the context's MECHID selects, and calls it through
// the host's dispatcher with the mode letter, its own copy of MECHID and
// its remaining arguments unchanged (the argument lists of
// include/kinrx_ukin.h, after MODE and MECHID).
//
// A routine's handle is kept per kind and family; it is looked up on the
// first call and again on every call in mode 'S'.  When the host has no
// such routine the call-out writes " <NAME> NOT FOUND" to the first and
// then the second message unit, adds 1 to the error word and returns false
// without calling anything; the caller's outputs are then untouched, so
// callers preset what they read.  True when the routine was called.
#pragma once

#include <string_view>

#include "common/ftypes.h"
#include "kinetics/kinstate.h"

namespace kinrx {

enum UkKind { UK_GEQN = 0, UK_CEQN = 1, UK_REQN = 2, UK_RATE = 3 };
enum UkFamily { UKF_KX_PLD = 0, UKF_KX_MORVEL, UKF_KX_TRAN, UKF_KX_BEL, UKF_KX_SUPLD, UKF_USER };

// The family that a 16-character MECHID selects (exact, case-sensitive).
UkFamily ukfamily(const char* mechid);
// "KX_PLD", ... "USER"; the routine name "<family>_<UKINGEQN|...>" into
// buf (at least 18 characters), returning its length.
std::string_view ukfamily_name(UkFamily f);
flen ukroutine_name(UkKind kind, UkFamily f, char* buf);

// UKINGEQN (arguments 3 to 14 of its prototype).
bool UKCALLGEQN(char mode, const fint* ncomp, const fint* uksect, freal* v, const fint* neq, freal* res, freal* jac,
                fint* nout, fint* irow, fint* icol, const fint* lustd, const fint* luerr, fint* nerr);
// UKINCEQN (arguments 3 to 15).
bool UKCALLCEQN(char mode, const fint* ncomp, const fint* iclass, const fint* uksect, freal* v, const fint* neq,
                freal* res, freal* jac, fint* nout, fint* irow, fint* icol, const fint* lustd, const fint* luerr,
                fint* nerr);
// UKINREQN (arguments 3 to 22).
bool UKCALLREQN(char mode, const fint* ncomp, const fint* irxn, const fint* iclass, const fint* nr, const fint* ridx,
                const freal* rcoef, const fint* np, const fint* pidx, const freal* pcoef, const fint* uksect,
                freal* v, const fint* neq, freal* res, freal* jac, fint* nout, fint* irow, fint* icol,
                const fint* lustd, const fint* luerr, fint* nerr);
// UKINRATE (arguments 3 to 22): the rate of user reaction irxn of class
// iclass, irev its reversible ordinal (0 irreversible), revon the reverse
// term as a logical (kFalse when the reaction's on/off word is -1), its
// reactant and product entries, the sections and values of its argument
// vector v (UKARGS, ukeqn.h), the rate ('R'), its partials drate ('J') by
// the npos positions ipos ('S'; each in 1 to UKLEN).  The caller presets
// rate, drate and npos, checks npos <= UKLEN and every position, and in 'J'
// that npos equals the 'S' count; ipos and drate need room for UKLEN.
// Modes 'S', 'J' and 'R'.
bool UKCALLRATE(char mode, const fint* ncomp, const fint* irxn, const fint* iclass, const fint* irev,
                const fint* revon, const fint* nr, const fint* ridx, const freal* rcoef, const fint* np,
                const fint* pidx, const freal* pcoef, const fint* uksect, const freal* v, freal* rate, freal* drate,
                fint* npos, fint* ipos, const fint* lustd, const fint* luerr, fint* nerr);

}  // namespace kinrx
