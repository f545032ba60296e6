// The argument list of the packing export WBT_RXRDTOB: 85 arguments, all
// by address, no character lengths (the mode is one letter, MECHID always
// 16 characters and area 3 is addressed by position).  One table names
// every argument and its kind; the export binds the host's addresses into
// PackArgs from it and the reference host calls the export through it.
//
// The packed block.  Area 1 (integers) holds from IPOS the 74-word
// directory PACKDIR, the 13 count words and sections 14 to 57; area 2
// (reals) holds sections 58 to 73 from P2; area 3 (characters) holds
// section 74, the mechanism identifier, from P3.  PACKDIR word k is the
// 1-based position of section k in its area.
#pragma once

#include <cstdint>

#include "common/ftypes.h"

namespace kinrx {

// Kinds:
//   PC(name)  character (by address, no length)
//   SI(name)  integer scalar     SR(name)  real scalar
//   VI(name)  integer array      VR(name)  real array
// The array extents follow from the counts (see pack.cpp).
#define KINRX_RXRDTOB_ARGS(PC, SI, SR, VI, VR)                                              \
  PC(MODE) SI(NWORDS1) SI(IPOS) VI(AREA1) SI(NWORDS2) SI(P2) VR(AREA2) SI(NCHARS3) SI(P3)  \
  PC(AREA3) PC(MECHID)                                                                      \
  SI(NCOMP) SI(NRXN) SI(NREV) SI(NEXT) SI(NEXTCF) SI(NEXGRP) SI(NTEXP) SI(NACTCL)           \
  SI(NACTPT) SI(NEXGPT) SI(NGRP) SI(NVIDX) SI(NCOUNT12) SI(NCOUNT13)                        \
  VI(THERMO) VI(CFGOPT) VI(KINOPT) VI(RXNREC) VI(INTRPTR) VI(INTPPTR) VI(INTRIDX)           \
  VI(INTPIDX) VI(SPRPTR) VI(SPRRXN) VI(SPRPOS) VI(SPPPTR) VI(SPPRXN) VI(SPPPOS) VI(ORDPTR)  \
  VI(ORDIDX) VI(EXTRXN) VI(EXTNGR) VI(EXGPTR) VI(EXGIDX) VI(ACTPTR) VI(ACTTAB) VI(ACTLST)   \
  VI(USRCLS) VI(COMPTAB)                                                                    \
  VI(VIDXTAB) VI(GPTR) VI(GIDX) VI(GNZPTR) VI(IROW) VI(JCOL) VI(SGRPW) VI(SAPTR) VI(SAIDX)  \
  VI(SBIDX) VI(SCPTR) VI(SCIDX) VI(SDIDX) VI(SEPTR) VI(SEIDX) VI(SFPTR) VI(SFIDX) VI(SGPTR) \
  VR(INTRCOEF) VR(INTPCOEF) VR(ORDEXP) VR(EXGMUL) SR(TKREF)                                 \
  VR(RXNLNA) VR(RXNEA) VR(KEQCOF) VR(KEQMUL) VR(RXNTEXP) VR(MWCOMP) VR(ATOMCNT) VR(UNITCNV) \
  VR(KINRPAR) VI(DUTAB) VR(DUWRK) SR(EPSPOW)

constexpr int RXRDTOB_NARGS = 85;

// The arguments of one call.  The inputs are only read; NWORDS1, IPOS,
// NWORDS2, NCHARS3 and the three areas are written.
struct PackArgs {
#define KX_PC(n) char* n = nullptr;
#define KX_SI(n) fint* n = nullptr;
#define KX_SR(n) freal* n = nullptr;
#define KX_VI(n) fint* n = nullptr;
#define KX_VR(n) freal* n = nullptr;
  KINRX_RXRDTOB_ARGS(KX_PC, KX_SI, KX_SR, KX_VI, KX_VR)
#undef KX_PC
#undef KX_SI
#undef KX_SR
#undef KX_VI
#undef KX_VR
};

// Argument names and kinds in list order ('C', 'I' scalar, 'R' scalar,
// 'i' integer array, 'r' real array).
struct PackArgSpec {
  const char* name;
  char kind;
};
inline constexpr PackArgSpec kPackArgSpecs[RXRDTOB_NARGS] = {
#define S_PC(n) {#n, 'C'},
#define S_SI(n) {#n, 'I'},
#define S_SR(n) {#n, 'R'},
#define S_VI(n) {#n, 'i'},
#define S_VR(n) {#n, 'r'},
    KINRX_RXRDTOB_ARGS(S_PC, S_SI, S_SR, S_VI, S_VR)
#undef S_PC
#undef S_SI
#undef S_SR
#undef S_VI
#undef S_VR
};

// Views of one call from the 85 argument addresses.
inline void rxrdtob_bind(PackArgs& a, void* const* args) {
  int i = 0;
#define B_PC(n) a.n = static_cast<char*>(args[i++]);
#define B_SI(n) a.n = static_cast<fint*>(args[i++]);
#define B_SR(n) a.n = static_cast<freal*>(args[i++]);
#define B_VI(n) a.n = static_cast<fint*>(args[i++]);
#define B_VR(n) a.n = static_cast<freal*>(args[i++]);
  KINRX_RXRDTOB_ARGS(B_PC, B_SI, B_SR, B_VI, B_VR)
#undef B_PC
#undef B_SI
#undef B_SR
#undef B_VI
#undef B_VR
}

// Layout of the block.
constexpr int PACK_SECTIONS = 74;
constexpr int PACK_COUNTS = 13;
constexpr int PACK_LAST_AREA1 = 57;  // sections 1 to 57 lie in area 1
constexpr int PACK_LAST_AREA2 = 73;  // sections 58 to 73 in area 2, 74 in area 3

// The work of the export: sizes in every mode, the block unless the mode
// letter is 'I'.
void RXRDTOB(const PackArgs& a);

}  // namespace kinrx

// The export: 85 addresses.
extern "C" void WBT_RXRDTOB(
    char* a1, std::int64_t* a2, std::int64_t* a3, std::int64_t* a4, std::int64_t* a5, std::int64_t* a6, double* a7,
    std::int64_t* a8, std::int64_t* a9, char* a10, char* a11, std::int64_t* a12, std::int64_t* a13, std::int64_t* a14,
    std::int64_t* a15, std::int64_t* a16, std::int64_t* a17, std::int64_t* a18, std::int64_t* a19, std::int64_t* a20,
    std::int64_t* a21, std::int64_t* a22, std::int64_t* a23, std::int64_t* a24, std::int64_t* a25, std::int64_t* a26,
    std::int64_t* a27, std::int64_t* a28, std::int64_t* a29, std::int64_t* a30, std::int64_t* a31, std::int64_t* a32,
    std::int64_t* a33, std::int64_t* a34, std::int64_t* a35, std::int64_t* a36, std::int64_t* a37, std::int64_t* a38,
    std::int64_t* a39, std::int64_t* a40, std::int64_t* a41, std::int64_t* a42, std::int64_t* a43, std::int64_t* a44,
    std::int64_t* a45, std::int64_t* a46, std::int64_t* a47, std::int64_t* a48, std::int64_t* a49, std::int64_t* a50,
    std::int64_t* a51, std::int64_t* a52, std::int64_t* a53, std::int64_t* a54, std::int64_t* a55, std::int64_t* a56,
    std::int64_t* a57, std::int64_t* a58, std::int64_t* a59, std::int64_t* a60, std::int64_t* a61, std::int64_t* a62,
    std::int64_t* a63, std::int64_t* a64, std::int64_t* a65, std::int64_t* a66, std::int64_t* a67, std::int64_t* a68,
    double* a69, double* a70, double* a71, double* a72, double* a73, double* a74, double* a75, double* a76, double* a77,
    double* a78, double* a79, double* a80, double* a81, double* a82, std::int64_t* a83, double* a84, double* a85);
