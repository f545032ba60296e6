// The model check QVX_KINCHK: a kinetic model's option vectors against the
// mechanism set it uses.  39 arguments: 37 by address, then the lengths of
// the model name (argument 1) and the mechanism set name (argument 20) by
// value.  Only arguments 1, 20, 21, 22, 32 and 35 to 39 are read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/fstr.h"
#include "common/ftypes.h"

namespace kinrx {

struct KinChkArgs {
  FStr model{nullptr, 0};  // shown without trailing blanks
  FStr set{nullptr, 0};
  Vec<fint> CFGOPT;        // 40 words; word 25 may be set
  Vec<fint> KINOPT;        // 15 words
  fint NEXT = 0;           // extended reactions of the mechanism set
  fint LUSTD = 0, LUERR = 0;
  fint* NERR = nullptr;    // 1 added per box
};

// CFGOPT word 25 taken from KINOPT word 9 when it is -1, then the three
// unsupported combinations, each an error box on LUERR and LUSTD.
void KINCHK(const KinChkArgs& a);

}  // namespace kinrx

extern "C" void QVX_KINCHK(char* model, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8,
                           void* a9, void* a10, void* a11, void* a12, void* a13, void* a14, void* a15, void* a16,
                           void* a17, void* a18, void* a19, char* set, std::int64_t* cfgopt, std::int64_t* kinopt,
                           void* a23, void* a24, void* a25, void* a26, void* a27, void* a28, void* a29, void* a30,
                           void* a31, std::int64_t* next, void* a33, void* a34, std::int64_t* lustd,
                           std::int64_t* luerr, std::int64_t* nerr, std::size_t lmodel, std::size_t lset);
