// The argument list of the configuration pass QVX_KINCFG: 142 explicit
// arguments by address, then the lengths of the five character arguments
// by value.  One table describes every argument, its kind and the extent
// the host allocates for it; the export, the reference host program and
// the tests all size and view the arrays from this table.
#pragma once

#include "common/fstr.h"
#include "common/ftypes.h"
#include "common/limits.h"

namespace kinrx {

// Kinds:
//   PC(name)               character scalar, length passed by value
//   PA(name, n)            character array of n elements, element length passed by value
//   SI(name) / SR(name)    integer / real scalar
//   VI(name, n, lo)        integer vector of n entries from lo
//   VR(name, n, lo)        real vector
//   MI(name, ni, nj, ilo, jlo) integer matrix, column-major
//   MR(name, ni, nj, ilo, jlo) real matrix
//   AC(name, len, n)       character array of fixed element length
// SPL marks the spline arrays, whose extent is MAXSPL+1 from 0 (MAXSPL is
// argument 97).
#define KINRX_KINCFG_ARGS(PC, PA, SI, SR, VI, VR, MI, MR, AC, VIS, VRS) \
  PC(CFGDIR) PC(CFGNAME) PC(TITLE) PC(RCFGNAME) PA(MECHNAM, MAX_MECH)    \
  SI(IMECH) VI(CFGOPT, CFGOPT_WORDS, 1) VI(KINOPT, KINOPT_WORDS, 1)      \
  MI(USRCLS, 10, MAX_USER_CLASSES + 1, 1, 0)                             \
  VI(THERMO, THERMO_WORDS, 1) VI(GENOPT, GENOPT_WORDS, 1)                \
  SI(NINTP) VI(INTCID, MAX_COMPONENTS, 1) AC(INTCNAM, LEN_COMPNAME, MAX_COMPONENTS) \
  VI(NINTC, 2, 1) VR(INTPLOC, MAX_INTERP_POINTS, 1)                      \
  VI(PROFCID, MAX_COMPONENTS, 1) AC(PROFCNAM, LEN_COMPNAME, MAX_COMPONENTS) \
  MI(SLOTDIMS, KDIMS_WORDS, MAX_MECH, 1, 1) MI(SLOTCID, MAX_COMPONENTS, MAX_MECH, 1, 1) \
  SI(DBGLVL) SI(NRXDIR) SI(NRXN) SI(NXRATE) SI(NXK) SI(NREV)             \
  MI(RXNREC, RXNREC_WORDS, MAX_INT_RXN, 1, 1)                            \
  VI(INTRPTR, MAX_INT_RXN + 1, 1) VI(INTPPTR, MAX_INT_RXN + 1, 1)        \
  VI(INTRIDX, MAX_INTRXN_RCOEF, 1) VI(INTPIDX, MAX_INTRXN_PCOEF, 1)      \
  VR(INTRCOEF, MAX_INTRXN_RCOEF, 1) VR(INTPCOEF, MAX_INTRXN_PCOEF, 1)    \
  VI(SPRPTR, MAX_COMPONENTS + 1, 1) VI(SPRRXN, MAX_INTRXN_RCOEF, 1) VI(SPRPOS, MAX_INTRXN_RCOEF, 1) \
  VI(SPPPTR, MAX_COMPONENTS + 1, 1) VI(SPPRXN, MAX_INTRXN_PCOEF, 1) VI(SPPPOS, MAX_INTRXN_PCOEF, 1) \
  VI(ORDPTR, MAX_INT_RXN + 1, 1) VI(ORDIDX, MAX_INTRXN_RCOEF, 1) VR(ORDEXP, MAX_INTRXN_RCOEF, 1) \
  VI(NGMPTR, MAX_COMPONENTS + 1, 1) VI(NGMLST, MAX_NG_PTR, 1) VI(NGMFLG, MAX_COMPONENTS, 1) \
  SI(NEXT) SI(NEXTCF) SI(NEXGRP) SI(NEXGPT)                              \
  VI(EXTRXN, MAX_EXT_RXN, 1) VI(EXTNGR, MAX_EXT_RXN, 1)                  \
  VI(EXGPTR, MAX_EXTGRP_PTR + 1, 1) VI(EXGIDX, MAX_EXTGRP_IDX, 1) VR(EXGMUL, MAX_EXTGRP_IDX, 1) \
  SI(NPSS) VI(PSSRPTR, MAX_PSS_RXN + 1, 1) VI(PSSPPTR, MAX_PSS_RXN + 1, 1) \
  VI(PSSRIDX, MAX_PSSRXN_COEF, 1) VI(PSSPIDX, MAX_PSSRXN_COEF, 1)        \
  VR(PSSRCOEF, MAX_PSSRXN_COEF, 1) VR(PSSPCOEF, MAX_PSSRXN_COEF, 1)      \
  MI(PSSREC, 5, MAX_PSS_RXN, 1, 1)                                       \
  SI(NEQL) VI(EQLRPTR, MAX_EQL_RXN + 1, 1) VI(EQLPPTR, MAX_EQL_RXN + 1, 1) \
  VI(EQLRIDX, MAX_EQLSTORE_RCOEF, 1) VI(EQLPIDX, MAX_EQLSTORE_PCOEF, 1)  \
  VR(EQLRCOEF, MAX_EQLSTORE_RCOEF, 1) VR(EQLPCOEF, MAX_EQLSTORE_PCOEF, 1) \
  MI(EQLREC, 5, MAX_EQL_RXN, 1, 1)                                       \
  VI(EQLRAD, MAX_EQL_RXN, 1) VI(EQSRPTR, MAX_COMPONENTS + 1, 1) VI(EQSPPTR, MAX_COMPONENTS + 1, 1) \
  VI(EQSRLST, MAX_EQLSTORE_RCOEF, 1) VI(EQSPLST, MAX_EQLSTORE_PCOEF, 1)  \
  VI(SPCLST, MAX_COMPONENTS, 1) VI(PSSSPC, MAX_COMPONENTS, 1)            \
  VI(KDIMS, KDIMS_WORDS, 1) VI(KCOMPID, MAX_COMPONENTS, 1)               \
  MI(COMPTAB, COMPTAB_WORDS, MAX_COMPONENTS, 1, 1) VI(SPCPOS, 10, 1)     \
  AC(COMPNAM, LEN_COMPNAME, MAX_COMPONENTS) VI(COMPNLEN, MAX_COMPONENTS, 1) \
  VR(MWCOMP, MAX_COMPONENTS, 1) MR(ATOMCNT, 5, MAX_COMPONENTS, 1, 1)     \
  VI(PLAINIDS, MAX_COMPONENTS, 1) SR(TKREF)                              \
  VR(RXNLNA, MAX_INT_RXN, 1) VR(RXNEA, MAX_INT_RXN, 1)                   \
  MR(KEQCOF, 4, MAX_INT_RXN, 1, 1) VR(KEQCOFE, 4, 1) VR(KEQMUL, MAX_INT_RXN, 1) SR(KEQMULE) \
  VR(RXNTEXP, MAX_INT_RXN, 1)                                            \
  AC(SUMNAM, LEN_COMPNAME, MAX_COMPONENTS) VI(SUMNLEN, MAX_COMPONENTS, 1) \
  SI(MAXSPL) SI(NSPL) VIS(SPLORD) VRS(SPLLOC) SI(NRSPL) VIS(RSPLORD) VRS(RSPLLOC) \
  VR(FEEDSPEC, FEEDSPEC_WORDS, 1) VR(RCTPAR, 7, 1)                       \
  AC(RXNNAM, LEN_RXNNAME, MAX_INT_RXN) AC(PSSNAM, LEN_RXNNAME, MAX_PSS_RXN) AC(EQLNAM, LEN_RXNNAME, MAX_EQL_RXN) \
  SI(NACTCL) MI(ACTTAB, ACTTAB_WORDS, MAX_ACT_CLASSES, 1, 1) AC(ACTNAM, LEN_ACTNAME, MAX_ACT_CLASSES) \
  SI(NACTPT) VI(ACTPTR, MAX_INT_RXN + 1, 1) VI(ACTLST, MAX_ACT_ASSIGN, 1) \
  SI(USRCNT1) SI(USRCNT2) SI(USRCNT3) SI(USRCNT4) SI(USRCNT5) SI(USRCNT6) \
  MI(USRKEY1, 3, MAX_USER_LIST, 1, 1) MI(USRKEY2, 3, MAX_USER_LIST, 1, 1) MI(USRKEY3, 3, MAX_USER_LIST, 1, 1) \
  AC(USRNAM1, LEN_USERNAME, MAX_USER_CLASSES) AC(USRNAM2, LEN_USERNAME, MAX_USER_LIST) \
  AC(USRNAM3, LEN_USERNAME, MAX_USER_LIST) AC(USRNAM4, LEN_USERNAME, MAX_USER_LIST) \
  MI(USRKEY4, 3, MAX_USER_LIST, 1, 1) MI(USRKEY5, 3, MAX_USER_LIST, 1, 1) \
  VR(USRVAL, MAX_USER_LIST, 1) VR(USRVAL2, MAX_USER_LIST, 1)             \
  MR(UNITCNV, 5, 2, 1, 1) VI(KINUNIT, 5, 1) VR(KINRPAR, 10, 1) SR(EPSOUT) \
  SI(LUSTD) SI(LUERR) SI(NERR) SR(REALR1) SR(REALR2) SR(REALR3) SR(REALR4)

// Views over the arguments of one pass.  Scalars are pointers; arrays are
// 1-based (or lower-bounded) views sized from the table above.
struct KinCfg {
#define KX_PC(n) FStr n{nullptr, 0};
#define KX_PA(n, k) StrArr n;
#define KX_SI(n) fint* n = nullptr;
#define KX_SR(n) freal* n = nullptr;
#define KX_VI(n, k, lo) Vec<fint> n;
#define KX_VR(n, k, lo) Vec<freal> n;
#define KX_MI(n, a, b, ilo, jlo) Mat<fint> n;
#define KX_MR(n, a, b, ilo, jlo) Mat<freal> n;
#define KX_AC(n, len, k) StrArr n;
#define KX_VIS(n) Vec<fint> n;
#define KX_VRS(n) Vec<freal> n;
  KINRX_KINCFG_ARGS(KX_PC, KX_PA, KX_SI, KX_SR, KX_VI, KX_VR, KX_MI, KX_MR, KX_AC, KX_VIS, KX_VRS)
#undef KX_PC
#undef KX_PA
#undef KX_SI
#undef KX_SR
#undef KX_VI
#undef KX_VR
#undef KX_MI
#undef KX_MR
#undef KX_AC
#undef KX_VIS
#undef KX_VRS
};

// Number of explicit arguments.
constexpr int KINCFG_NARGS = 142;

// The extent of one argument as the host allocates it: element count and
// element size in bytes.
struct KinCfgArgSpec {
  const char* name;
  fint count;      // elements (spline arrays: MAXSPL+1)
  flen elem;       // bytes per element
  char kind;       // 'I' integer, 'R' real, 'C' character
  bool spline;     // extent depends on MAXSPL
  bool passed_len; // character length passed by value (arguments 1-5)
};
inline constexpr KinCfgArgSpec kKinCfgArgSpecs[KINCFG_NARGS] = {
#define S_PC(n) {#n, 1, 0, 'C', false, true},
#define S_PA(n, k) {#n, k, 0, 'C', false, true},
#define S_SI(n) {#n, 1, sizeof(fint), 'I', false, false},
#define S_SR(n) {#n, 1, sizeof(freal), 'R', false, false},
#define S_VI(n, k, lo) {#n, k, sizeof(fint), 'I', false, false},
#define S_VR(n, k, lo) {#n, k, sizeof(freal), 'R', false, false},
#define S_MI(n, a, b, ilo, jlo) {#n, (a) * (b), sizeof(fint), 'I', false, false},
#define S_MR(n, a, b, ilo, jlo) {#n, (a) * (b), sizeof(freal), 'R', false, false},
#define S_AC(n, len, k) {#n, k, len, 'C', false, false},
#define S_VIS(n) {#n, 0, sizeof(fint), 'I', true, false},
#define S_VRS(n) {#n, 0, sizeof(freal), 'R', true, false},
    KINRX_KINCFG_ARGS(S_PC, S_PA, S_SI, S_SR, S_VI, S_VR, S_MI, S_MR, S_AC, S_VIS, S_VRS)
#undef S_PC
#undef S_PA
#undef S_SI
#undef S_SR
#undef S_VI
#undef S_VR
#undef S_MI
#undef S_MR
#undef S_AC
#undef S_VIS
#undef S_VRS
};


// Builds the views of one pass from the 142 argument addresses and the
// five passed lengths.
inline void kincfg_bind(KinCfg& a, void* const* args, const flen* lens) {
  int i = 0;
  int li = 0;
  fint maxspl = 0;
#define B_PC(n) a.n = FStr(static_cast<char*>(args[i++]), lens[li++]);
#define B_PA(n, k) { flen l = lens[li++]; a.n = StrArr(static_cast<char*>(args[i++]), l, k); }
#define B_SI(n) a.n = static_cast<fint*>(args[i++]);
#define B_SR(n) a.n = static_cast<freal*>(args[i++]);
#define B_VI(n, k, lo) a.n = Vec<fint>(static_cast<fint*>(args[i++]), k, lo);
#define B_VR(n, k, lo) a.n = Vec<freal>(static_cast<freal*>(args[i++]), k, lo);
#define B_MI(n, r, c, ilo, jlo) a.n = Mat<fint>(static_cast<fint*>(args[i++]), r, c, ilo, jlo);
#define B_MR(n, r, c, ilo, jlo) a.n = Mat<freal>(static_cast<freal*>(args[i++]), r, c, ilo, jlo);
#define B_AC(n, len, k) a.n = StrArr(static_cast<char*>(args[i++]), len, k);
#define B_VIS(n) a.n = Vec<fint>(static_cast<fint*>(args[i++]), maxspl + 1, 0);
#define B_VRS(n) a.n = Vec<freal>(static_cast<freal*>(args[i++]), maxspl + 1, 0);
  // MAXSPL (argument 97) sizes the spline arrays that follow it.
  maxspl = *static_cast<const fint*>(args[96]);
  if (maxspl < 0) maxspl = 0;
  KINRX_KINCFG_ARGS(B_PC, B_PA, B_SI, B_SR, B_VI, B_VR, B_MI, B_MR, B_AC, B_VIS, B_VRS)
#undef B_PC
#undef B_PA
#undef B_SI
#undef B_SR
#undef B_VI
#undef B_VR
#undef B_MI
#undef B_MR
#undef B_AC
#undef B_VIS
#undef B_VRS
}


}  // namespace kinrx

// The export: 142 addresses then the five lengths.
extern "C" void QVX_KINCFG(
    char* a1, char* a2, char* a3, char* a4, char* a5, std::int64_t* a6, std::int64_t* a7, std::int64_t* a8,
    std::int64_t* a9, std::int64_t* a10, std::int64_t* a11, std::int64_t* a12, std::int64_t* a13, char* a14,
    std::int64_t* a15, double* a16, std::int64_t* a17, char* a18, std::int64_t* a19, std::int64_t* a20,
    std::int64_t* a21, std::int64_t* a22, std::int64_t* a23, std::int64_t* a24, std::int64_t* a25, std::int64_t* a26,
    std::int64_t* a27, std::int64_t* a28, std::int64_t* a29, std::int64_t* a30, std::int64_t* a31, double* a32,
    double* a33, std::int64_t* a34, std::int64_t* a35, std::int64_t* a36, std::int64_t* a37, std::int64_t* a38,
    std::int64_t* a39, std::int64_t* a40, std::int64_t* a41, double* a42, std::int64_t* a43, std::int64_t* a44,
    std::int64_t* a45, std::int64_t* a46, std::int64_t* a47, std::int64_t* a48, std::int64_t* a49, std::int64_t* a50,
    std::int64_t* a51, std::int64_t* a52, std::int64_t* a53, double* a54, std::int64_t* a55, std::int64_t* a56,
    std::int64_t* a57, std::int64_t* a58, std::int64_t* a59, double* a60, double* a61, std::int64_t* a62,
    std::int64_t* a63, std::int64_t* a64, std::int64_t* a65, std::int64_t* a66, std::int64_t* a67, double* a68,
    double* a69, std::int64_t* a70, std::int64_t* a71, std::int64_t* a72, std::int64_t* a73, std::int64_t* a74,
    std::int64_t* a75, std::int64_t* a76, std::int64_t* a77, std::int64_t* a78, std::int64_t* a79, std::int64_t* a80,
    std::int64_t* a81, char* a82, std::int64_t* a83, double* a84, double* a85, std::int64_t* a86, double* a87,
    double* a88, double* a89, double* a90, double* a91, double* a92, double* a93, double* a94, char* a95,
    std::int64_t* a96, std::int64_t* a97, std::int64_t* a98, std::int64_t* a99, double* a100, std::int64_t* a101,
    std::int64_t* a102, double* a103, double* a104, double* a105, char* a106, char* a107, char* a108,
    std::int64_t* a109, std::int64_t* a110, char* a111, std::int64_t* a112, std::int64_t* a113, std::int64_t* a114,
    std::int64_t* a115, std::int64_t* a116, std::int64_t* a117, std::int64_t* a118, std::int64_t* a119,
    std::int64_t* a120, std::int64_t* a121, std::int64_t* a122, std::int64_t* a123, char* a124, char* a125,
    char* a126, char* a127, std::int64_t* a128, std::int64_t* a129, double* a130, double* a131, double* a132,
    std::int64_t* a133, double* a134, double* a135, std::int64_t* a136, std::int64_t* a137, std::int64_t* a138,
    double* a139, double* a140, double* a141, double* a142, std::size_t l1, std::size_t l2, std::size_t l3,
    std::size_t l4, std::size_t l5);
