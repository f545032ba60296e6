// The user-kinetics equations of the kinetic rate block and the argument
// lists of every user-kinetics call.
//
// At one point the block asks the host's user routines (ukcall.h, contract
// in include/kinrx_ukin.h) for the global equations, the equations of each
// user class and the class rate equations of each user reaction.  Each call
// gets an argument list UKLIST of positions in the block's local vector
// (positions 1 to KOFF(27) - 1) in twelve sections, with the section table
// UKSECT (13 words, UKSECT(13) = UKLEN + 1) and the values V(i) =
// X(UKLIST(i)).  Calls and rows come in this order: the global equations
// (when USRCLS(8,0) > 0), class c = 1 .. USRCLS(1,0) (when USRCLS(10,0) > 0;
// 'S', 'J', 'R' skip a class without equations, 'I' calls every class), and
// each reaction with rate source 242 in reaction order (when USRCLS(9,0) > 0;
// 'S', 'J', 'R' skip one whose class has no rate equations, 'I' calls every
// one).  The running starts a and b of the reactions' variables grow after
// every user reaction, called or not.  Negative counts are taken as 0.
//
// Work: the callers check the work lengths first (UKWORK) and hand the mode
// routines plain work pointers.  Outputs are views whose extent is the room
// the caller has; nothing is written past them.  Failures write a box to
// LUSTD and then LUERR and add 1 to NERR; the call-outs report a missing
// routine the same way, and a call whose routine is missing gives nothing.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

constexpr int UK_SECTIONS = 12;
constexpr int UKSECT_WORDS = 13;

// ---- argument lists ----------------------------------------------------------

// Entries of each section of a call for class c (0: the global call, which
// has no class, so sections 9 to 12 are empty): 1, 1, NCOMP, 1, 1, 1,
// USRCLS(2,0), USRCLS(5,0), USRCLS(6,c), USRCLS(7,c), and USRCLS(3,c),
// USRCLS(4,c) when class c has user reactions (USRCLS(1,c) > 0), else 0.
// n[k-1] is section k.
void uksizes(fint c, fint ncomp, Mat<const fint> usrcls, fint* n);
// UKLEN of such a call (saturated at the largest word).
fint UKLENOF(fint c, fint ncomp, Mat<const fint> usrcls);

// First positions of the twelve sections (first[k-1] section k) of a call:
// the global call (c = 0, r = 0), class c (r = 0) or user reaction r of class
// c, where q counts the reactions 1..r whose REV word is non-zero and a, b are
// the reaction's starts in blocks 23 and 24 (1 for the first user reaction).
// trx is the reaction-temperature position (section 4).  Sections 5 and 6
// are KOFF(15) + r - 1 and KOFF(16) + q - 1 for a reaction, KOFF(15) and
// KOFF(16) otherwise.
void ukfirsts(Vec<const fint> koff, fint trx, fint c, Mat<const fint> usrcls, fint r, fint q, fint a, fint b,
              fint* first);

// UKARGS: writes UKLIST (uklen entries from uklist[0]) and UKSECT (uksect[k-1]
// = UKSECT(k)) of a call of class c from the first positions of its
// sections; a section of zero entries adds nothing.  The caller checks that
// uklist has room for UKLENOF(c, ...) entries first.
void UKARGS(fint c, fint ncomp, Mat<const fint> usrcls, const fint* first, fint* uksect, fint& uklen, fint* uklist);

// The answer of a user rate routine (UKCALLRATE, ukcall.h), checked before
// anything of it is used: in 'S' the count lies in 0 to UKLEN and every
// position in 1 to UKLEN; in 'J' the count equals `expect`, the count of the
// same reaction's 'S' call.  On a failure it writes a box naming the
// reaction to LUSTD and LUERR, adds 1 to NERR and returns false; the caller
// then takes nothing of the answer.  The caller checks its integer work
// (2 * UKLEN: UKLIST, then the positions) before UKARGS writes the list.
bool ukrate_answer_ok(char mode, fint irxn, fint iclass, fint npos, const fint* ipos, fint uklen, fint expect,
                      fint lustd, fint luerr, fint& nerr);

// ---- the equations -------------------------------------------------------------

// What the user equations read of the model and the point's block.
struct UkModel {
  fint ncomp = 0;
  fint nrxn = 0;
  Vec<const fint> cfgopt;                        // CFGOPT: word 14
  Mat<const fint> rxnrec;                        // RXNREC(24, NRXN): words 3, 5, 24
  Vec<const fint> intrptr, intpptr;              // NRXN + 1 entries
  Vec<const fint> intridx, intpidx;              // the reaction store
  Vec<const freal> intrcoef, intpcoef;
  Mat<const fint> usrcls;                        // USRCLS(10, 0:40)
  Vec<const fint> koff;                          // KOFF(1..27) from KINOFF
  fint lustd = 6;
  fint luerr = 6;
};

// Work the mode routines need: integer words (UKLIST, then the column and
// row answers of a call, NEQ * UKLEN each) and real words (V, then the
// values of a call, NEQ * UKLEN), the largest over the calls of any mode.
// Saturated at the largest word.
struct UkWork {
  fint liwk = 0;
  fint lrwk = 0;
};
UkWork UKWORK(const UkModel& m);
// Number of user equations at a point: the rows of UKSTR, the residuals of
// UKRES.
fint UKNEQ(const UkModel& m);

// 'S': appends the pattern of the user equations, nnz entries (counted from
// 0) to row(1..) and col(1..): rows row0 + the row within the user
// equations (the rows of a call shifted by the configured equations of the
// calls before it), columns positions of the local vector.  Each call's
// answer is checked (0 <= NOUT <= NEQ * UKLEN, rows in 1 to NEQ, columns in
// 1 to UKLEN, the last entry's row NEQ); a failing call gives no entries.
// Identical arguments give identical patterns.  When the entries do not
// fit row and col, a box is written and NERR raised; with `need` given
// instead the calls go on without a box, nothing more is written and *need
// receives the number of entries that every call gave (nnz those written).
void UKSTR(const UkModel& m, fint row0, Vec<fint> row, Vec<fint> col, fint& nnz, fint* iwork, freal* rwork,
           fint& nerr, fint* need = nullptr);
// 'I': start values; x is the local vector (1 to KOFF(27) - 1), gathered
// into V before each call and stored back from V after it.
void UKINI(const UkModel& m, Vec<freal> x, fint* iwork, freal* rwork, fint& nerr);
// 'J': appends the Jacobian values in the order of the UKSTR pattern,
// nval of them (counted from 0) to jac(1..).  jac's extent is the number of
// entries UKSTR gave for this block: values beyond it are not written and a
// total that differs from it is reported.
void UKJAC(const UkModel& m, Vec<const freal> x, Vec<freal> jac, fint& nval, fint* iwork, freal* rwork, fint& nerr);
// 'R': appends the residuals, the configured number of each call (cleared
// before the call), nres of them (counted from 0) to res(1..); res needs
// room for UKNEQ.
void UKRES(const UkModel& m, Vec<const freal> x, Vec<freal> res, fint& nres, fint* iwork, freal* rwork, fint& nerr);

}  // namespace kinrx
