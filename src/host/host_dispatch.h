// The host's call dispatcher: a routine is looked up by name and then
// called with a fixed number of forwarded argument slots.
//
// A slot is one machine word handed to the routine as its next argument:
// usually an address, sometimes a value (a character length).  The
// dispatcher calls the routine behind a handle with the slots, in order, as
// its argument list; a routine that declares fewer arguments than there are
// slots ignores the rest.  The two trailing lengths are those of slots 1
// and 2, the dispatcher's two character slots.
#pragma once

#include "host/host.h"

// Slot parameter lists, ten or eight at a time.
#define KRX_SLOTS10(x) \
  void *x##0, void *x##1, void *x##2, void *x##3, void *x##4, void *x##5, void *x##6, void *x##7, void *x##8, void *x##9
#define KRX_SLOTS8(x) void *x##0, void *x##1, void *x##2, void *x##3, void *x##4, void *x##5, void *x##6, void *x##7

extern "C" {

// Handle of the host routine called `name` (lname characters, no trailing
// blanks), 0 when the host has none.
void QVS_FPFNDC(hint* handle, const char* name, hlen lname);
// Calls the routine behind handle with 18 slots.
void QVS_DOCALL_20(const hint* handle, KRX_SLOTS10(a), KRX_SLOTS8(b), hlen l1, hlen l2);
// Calls the routine behind handle with 78 slots.
void QVS_DOCALL(const hint* handle, KRX_SLOTS10(a), KRX_SLOTS10(b), KRX_SLOTS10(c), KRX_SLOTS10(d),
                KRX_SLOTS10(e), KRX_SLOTS10(f), KRX_SLOTS10(g), KRX_SLOTS8(h), hlen l1, hlen l2);

}  // extern "C"

// The slot counts of the two calls.
constexpr int KRX_DOCALL20_SLOTS = 18;
constexpr int KRX_DOCALL_SLOTS = 78;
