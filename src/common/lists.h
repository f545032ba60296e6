// List and name utilities shared by the configuration reader, the kinetic
// rate block, the user-kinetics naming and the reactor families.
//
// Integer lists are 1-based in their meaning and passed as pointers to the
// first entry: x[0] is X(1).  Every routine reads and writes only within
// the sizes stated at each routine, all of them bounded by N, so a caller
// that sizes its arrays from N is always safe.  Pointer lists have one
// entry more than the groups they delimit; the last entry is N+1.
//
// Name lists are arrays of fixed-length blank-padded elements (StrArr);
// comparisons behave as if the shorter operand were padded with blanks.
// None of these routines allocates memory.
#pragma once

#include <string_view>

#include "common/ftypes.h"

namespace kinrx {

// ---- integer lists ---------------------------------------------------------

// Runs of equal consecutive values, with the differences kept.
// D(1) = 1, D(i) = X(i) - X(i-1); every i with D(i) != 0 starts a group:
// VAL(g) its value, POS(g) its first position, POS(COUNT+1) = N+1.
// Sizes: x N, val N, pos N+1, d max(N,1).  VAL may be X itself.
// Returns N+1.
fint IGRPDIF(fint n, const fint* x, fint& count, fint* val, fint* pos, fint* d);

// Runs of equal consecutive values as a group pointer list: VAL(g) the
// value of group g, its entries PTR(g) to PTR(g+1)-1.  The list is not
// sorted first.  N < 1 gives COUNT 0 and PTR(1) = 1 (no group; X is not
// read).  Sizes: x N, val N, ptr N+1.
void IGRPSTRT(fint n, const fint* x, fint& count, fint* val, fint* ptr);

// All positions i (in order) with X(i) = KEY.  IFLAG 1 when there is none,
// else 0.  Sizes: x N, pos N.
void IFINDALL(fint n, const fint* x, fint key, fint& count, fint* pos, fint& iflag);

// Index heap sort, ascending: KEY(IDX(1)) <= ... <= KEY(IDX(N)); KEY is
// not moved.  Equal keys end up adjacent, in the order the heap sort
// leaves them (not stable: (5,5) gives (2,1)).  N < 1 writes nothing.
// Sizes: key N, idx N.
void IHSORTX(fint n, const fint* key, fint* idx);

// Distinct values in order of first appearance.  N < 1 gives COUNT 0.
// Sizes: x N, val N.  VAL may be X itself.
void IUNIQL(fint n, const fint* x, fint& count, fint* val);

// ---- text --------------------------------------------------------------------

// Splits characters 1..N of TEXT at commas into NAMES(1..COUNT); blanks
// are dropped, empty items give no name, a name is cut to 80 characters and
// then blank-padded or cut to the element length.  At most NMAX names are
// stored (NMAX is also bounded by names.n): further names are not stored,
// COUNT stays NMAX and IERR is 1.  IERR 1 as well when no name results
// (also N < 1); 0 otherwise.  N beyond the text's length scans the text.
void STRSPLIT(fint n, std::string_view text, fint& count, StrArr names, fint nmax, fint& ierr);

// Case-insensitive exact lookup of NAME (a field of lname characters) in
// LIST(1..N).  Found: INDEX = i, IFLAG 0, NAME and LIST unchanged.  Not
// found (or N < 1): IFLAG 1, INDEX not written and NAME left upper-cased
// in place.
void NAMEIDX(fint n, StrArr list, char* name, flen lname, fint& index, fint& iflag);

// Selection of names by a pattern with at most one "*" (case ignored):
// "*" selects all; 'AB*' those beginning with AB, '*CD' those ending with
// CD, 'AB*CD' both (and at least four characters), a pattern without "*"
// those ending with it, blanks only every name.  IDX(1..COUNT) the
// indices, SEL(1..COUNT) copies of the selected names (blank-padded or
// cut to SEL's element length).  A second "*" writes an error box to LUSTD
// and then LUERR naming LINE; IERR 1 and COUNT not written.  IERR 1 also
// when nothing is selected.  Sizes: idx N, sel N.
void WILDMATCH(fint n, StrArr list, std::string_view pattern, fint& count, fint* idx, StrArr sel, fint line,
               fint lustd, fint luerr, fint& ierr);

}  // namespace kinrx

// Integer to trimmed text: N in a 15-character field (15 asterisks when it
// does not fit), leading blanks removed, then one NUL character, blank-
// padded or cut to the result length lres.
KINRX_EXPORT void QVM_ITOA(char* res, kinrx::flen lres, const kinrx::fint* n);
