// Names and initial values of the user-kinetics variables and equations.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// Capacities of PROCUSER: entries of each user list as the configuration
// gives it (MAX_USER_LIST, 300), and entries of the complete lists it
// writes: at most 600 variable names in the discretized and nondiscretized
// lists together and at most 600 equation names.  The host sizes USRNAM2,
// USRNAM3, USRNAM4, USRVAL and USRVAL2 to 600 entries.
constexpr fint MAX_USER_NAMES = 600;

// ENCODE: packs each row of DATA(NF, NROWS) (column-major) into one decimal
// integer OUT(r).  Every digit 1 of the decimal text of KEY starts a field;
// the fields run to the next such digit, the last to the end of the text
// (key 1100100: widths 1, 3, 3, so the row (3, 12, 5) gives 3012005).  Each
// value is written in its field with leading zeros.  IERR 0 done; 1 when the
// key has not NF fields; 2 when a value does not fit its field (negative
// values included), rows before it keep their packed values.  The failures
// write two free-format lines to the default output unit.
void ENCODE(fint nf, fint nrows, const fint* data, fint key, fint* out, fint& ierr);

// UNIQNAM: the distinct names of IN(1..N) in the order of their first
// appearance into OUT(1..COUNT) (blank-padded equality, case significant).
// OUT may be IN itself.  N < 1 gives COUNT 0.
void UNIQNAM(fint n, StrArr in, fint& count, StrArr out);

}  // namespace kinrx

// PROCUSER: turns the user-kinetics declarations into the complete lists
// the host needs, rewriting them in place: one 18-character name for every
// discretized variable (USRNAM2), nondiscretized variable (USRNAM3) and
// equation (USRNAM4), one initial value for every discretized (USRVAL) and
// nondiscretized (USRVAL2) variable, each count argument the length of its
// complete list.  Lists are ordered global items, class 1, 2, ... items,
// then the items of each reaction with rate source 242 in reaction order.
// Arguments 1 to 25 by address, then the lengths of arguments 1, 3, 15, 16,
// 17, 18 (only that of argument 1 is read; the arrays have the element
// lengths 12 and 18).  IERR is set to 1 on failure and left alone on
// success.  A configuration whose lists exceed the capacities above, or
// whose NCLS lies outside 0 to 40, is refused with a box before anything
// is written.
KINRX_EXPORT void PROCUSER(const char* cfgname, const kinrx::fint* nrxn, const char* rxnnam, const kinrx::fint* rxnrec,
                           const kinrx::fint* usrcls, const kinrx::fint* ncls, kinrx::fint* usrcnt2,
                           kinrx::fint* usrcnt3, kinrx::fint* usrcnt4, kinrx::fint* usrcnt5, kinrx::fint* usrcnt6,
                           const kinrx::fint* usrkey1, const kinrx::fint* usrkey2, const kinrx::fint* usrkey3,
                           const char* usrnam1, char* usrnam2, char* usrnam3, char* usrnam4,
                           const kinrx::fint* usrkey4, const kinrx::fint* usrkey5, kinrx::freal* usrval,
                           kinrx::freal* usrval2, kinrx::fint* ierr, const kinrx::fint* lustd,
                           const kinrx::fint* luerr, kinrx::flen lcfgname, kinrx::flen lrxnnam, kinrx::flen lusrnam1,
                           kinrx::flen lusrnam2, kinrx::flen lusrnam3, kinrx::flen lusrnam4);
