// The library's own input and output on units that the host assigns.
//
// The host keeps one table from unit number to open file; its routines and
// these share it.  Formatted output is one line per call; list-directed
// reads take integers or reals separated by commas or blanks, continue on
// the next line when a line holds fewer items than asked for, and treat
// "!" as the start of a comment; record files use the common Fortran
// sequential unformatted framing (a 4-byte little-endian length before and
// after each record's payload).
#pragma once

#include "host/host.h"

extern "C" {

// Write one formatted line (len characters, no newline) to unit.
// ierr non-zero when the line could not be written.
void KRXIO_WRITE(const hint* unit, const char* line, hint* ierr, hlen len);
// List-directed read of n integers / reals.  lines receives the number of
// lines consumed.  ierr: 0 read, -1 end of file before n items, >0 a bad
// item or read error.
void KRXIO_READI(const hint* unit, const hint* n, hint* values, hint* lines, hint* ierr);
void KRXIO_READD(const hint* unit, const hint* n, double* values, hint* lines, hint* ierr);
// Write one unformatted record of nbytes bytes.  ierr non-zero on failure.
void KRXIO_UWRITE(const hint* unit, const void* data, const hint* nbytes, hint* ierr);
// Read the next unformatted record into data (capacity cap bytes); nbytes
// receives its length.  ierr: 0 read, -1 end of file, >0 a short record,
// length markers that disagree, a record longer than cap, or a read error.
void KRXIO_UREAD(const hint* unit, void* data, const hint* cap, hint* nbytes, hint* ierr);
// Close a unit that the library opened (status "KEEP" or "DELETE").
void KRXIO_CLOSE(const hint* unit, const char* status, hint* ierr, hlen lstatus);

}  // extern "C"
