// Host routine of report paging.  Arguments by address.
#pragma once

#include "host/host.h"

extern "C" {

// Start a new page of the report written on unit.
void QVM_PAGE(const hint* unit);

}  // extern "C"
