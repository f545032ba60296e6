// The family table of the evaluation interface (see rxr_family.h).  Each
// family fills its own entry with the addresses of its routines; an empty
// entry makes the interface refuse the request as not available.
#include "frame/rxr_family.h"

#include "reactors/bfb/bfbblock.h"
#include "reactors/cstr/cstrfam.h"
#include "reactors/trickle/trickleblock.h"
#include "reactors/tube/tubeblock.h"

namespace kinrx {

RxrFamilyTable RXR_FAMILIES = {
    /* tank     */ {"stirred-tank", CSTRRES, CSTRJAC, CSTRRPT},
    /* tube     */ {"tubular", PFRRES, PFRJAC, PFRRPT},
    /* trickle  */ {"trickle-bed", TBRRES, TBRJAC, TBRRPT},
    /* bubbling */ {"bubbling-bed", BFBRES, BFBJAC, BFBRPT},
};

}  // namespace kinrx
