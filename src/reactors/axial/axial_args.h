// The argument lists of the axial families' layout, structure and start
// exports (PFRVIDX, TBRVIDX, BFBVIDX; PFRASDR, TBRASDR, BFBASDR; PFRINI,
// TBRINI, BFBINI): one table each, from which the exports' declarations
// and definitions, the structs the engine binds and the argument numbers
// are generated (export_args.h).  Words named ARGn are not read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reactors/export_args.h"

// The layout export: 18 arguments by address.
#define KINRX_AXIAL_VIDX_ARGS(A, L)                                                                             \
  A(const std::int64_t*, NCOMP) A(const std::int64_t*, NRXN) A(const std::int64_t*, NREV)                      \
  A(const std::int64_t*, NEXTCF) A(const std::int64_t*, NEXGRP) A(const std::int64_t*, NTEXP)                  \
  A(const std::int64_t*, NACTCL) A(std::int64_t*, NGRP) A(const std::int64_t*, CFGOPT)                         \
  A(const std::int64_t*, KINOPT) A(const std::int64_t*, RXNREC) A(const std::int64_t*, USRCLS)                 \
  A(std::int64_t*, NVL) A(std::int64_t*, NGLB) A(std::int64_t*, NVIDX) A(std::int64_t*, VIDXTAB)               \
  A(std::int64_t*, GPTR) L(std::int64_t*, GIDX)

// The structure export: 71 arguments by address.  Argument 37 is the host
// component identifiers where the family reads them (the trickle bed's
// flash), DUWRK (64) is not read.
#define KINRX_AXIAL_ASDR_ARGS(A, L)                                                                             \
  A(const std::int64_t*, NCOMP) A(const std::int64_t*, NRXN) A(const std::int64_t*, NREV)                      \
  A(const std::int64_t*, NEXT) A(const std::int64_t*, NEXTCF) A(const std::int64_t*, NEXGRP)                   \
  A(const std::int64_t*, NTEXP) A(const std::int64_t*, NACTCL) A(const void*, ARG9) A(std::int64_t*, THERMO)   \
  A(const std::int64_t*, GENOPT) A(const std::int64_t*, CFGOPT) A(const std::int64_t*, KINOPT)                 \
  A(const std::int64_t*, RXNREC) A(const std::int64_t*, INTRPTR) A(const std::int64_t*, INTPPTR)               \
  A(const std::int64_t*, INTRIDX) A(const std::int64_t*, INTPIDX) A(const double*, INTRCOEF)                   \
  A(const double*, INTPCOEF) A(const std::int64_t*, SPRPTR) A(const std::int64_t*, SPRRXN)                     \
  A(const std::int64_t*, SPRPOS) A(const std::int64_t*, SPPPTR) A(const std::int64_t*, SPPRXN)                 \
  A(const std::int64_t*, SPPPOS) A(const std::int64_t*, ORDPTR) A(const std::int64_t*, ORDIDX)                 \
  A(const double*, ORDEXP) A(const std::int64_t*, EXTRXN) A(const std::int64_t*, EXTNGR)                       \
  A(const std::int64_t*, EXGPTR) A(const std::int64_t*, EXGIDX) A(const std::int64_t*, ACTPTR)                 \
  A(const std::int64_t*, ACTLST) A(const std::int64_t*, USRCLS) A(const void*, COMP_ID)                        \
  A(const double*, ATOMCNT) A(const std::int64_t*, NVPT) A(const std::int64_t*, NGLB) A(std::int64_t*, NVAR)   \
  A(std::int64_t*, NEQ) A(const std::int64_t*, VIDXTAB) A(const std::int64_t*, GPTR)                           \
  A(const std::int64_t*, GIDX) A(std::int64_t*, NNZ) A(std::int64_t*, GNZPTR) A(std::int64_t*, IROW)           \
  A(std::int64_t*, JCOL) A(std::int64_t*, SGRPW) A(std::int64_t*, SAPTR) A(std::int64_t*, SAIDX)               \
  A(std::int64_t*, SBIDX) A(std::int64_t*, SCPTR) A(std::int64_t*, SCIDX) A(std::int64_t*, SDIDX)              \
  A(std::int64_t*, SEPTR) A(std::int64_t*, SEIDX) A(std::int64_t*, SFPTR) A(std::int64_t*, SFIDX)              \
  A(std::int64_t*, SGPTR) A(std::int64_t*, SGIDX) A(const std::int64_t*, DUTAB) A(const double*, DUWRK)        \
  A(std::int64_t*, LIWK) A(std::int64_t*, IWORK) A(const std::int64_t*, LRWK) A(double*, RWORK)                \
  A(const std::int64_t*, LUSTD) A(const std::int64_t*, LUERR) L(std::int64_t*, NERR)

// The start export: 72 arguments by address, then the length of the mode
// letter.  GENOPT (16) is read where the family reads it (the trickle
// bed's flash).
#define KINRX_AXIAL_INI_ARGS(A, L)                                                                              \
  A(const char*, MODE) A(double*, X) A(const std::int64_t*, NE) A(const std::int64_t*, NCP)                    \
  A(const std::int64_t*, NVPT) A(const std::int64_t*, NGLB) A(const std::int64_t*, NCOMP)                      \
  A(const std::int64_t*, NRXN) A(const std::int64_t*, NREV) A(const std::int64_t*, NEXT)                       \
  A(const std::int64_t*, NEXTCF) A(const std::int64_t*, NEXGRP) A(const std::int64_t*, NTEXP)                  \
  A(const std::int64_t*, NACTCL) A(std::int64_t*, THERMO) A(const std::int64_t*, GENOPT)                       \
  A(const std::int64_t*, CFGOPT) A(const std::int64_t*, KINOPT) A(const std::int64_t*, RXNREC)                 \
  A(const std::int64_t*, INTRPTR) A(const std::int64_t*, INTPPTR) A(const std::int64_t*, INTRIDX)              \
  A(const std::int64_t*, INTPIDX) A(const double*, INTRCOEF) A(const double*, INTPCOEF)                        \
  A(const std::int64_t*, SPRPTR) A(const std::int64_t*, SPRRXN) A(const std::int64_t*, SPRPOS)                 \
  A(const std::int64_t*, SPPPTR) A(const std::int64_t*, SPPRXN) A(const std::int64_t*, SPPPOS)                 \
  A(const std::int64_t*, ORDPTR) A(const std::int64_t*, ORDIDX) A(const double*, ORDEXP)                       \
  A(const std::int64_t*, EXTRXN) A(const std::int64_t*, EXTNGR) A(const std::int64_t*, EXGPTR)                 \
  A(const std::int64_t*, EXGIDX) A(const double*, EXGMUL) A(const std::int64_t*, ACTPTR)                       \
  A(const std::int64_t*, ACTLST) A(const std::int64_t*, USRCLS) A(const std::int64_t*, COMPTAB)                \
  A(const double*, MWCOMP) A(const double*, ATOMCNT) A(const double*, FEED) A(const double*, SPEC)             \
  A(const double*, TREF) A(const double*, RXNLNA) A(const double*, RXNEA) A(const double*, KEQCOF)             \
  A(const double*, KEQMUL) A(const double*, RXNTEXP) A(const double*, USRINI1) A(const double*, USRINI2)       \
  A(const void*, ARG56) A(const double*, KINRPAR) A(const double*, EPS) A(const void*, ARG59)                  \
  A(const void*, ARG60) A(const std::int64_t*, VIDXTAB) A(const std::int64_t*, GPTR)                           \
  A(const std::int64_t*, GIDX) A(std::int64_t*, SFPTR) A(std::int64_t*, SFIDX) A(const std::int64_t*, LIWK)    \
  A(std::int64_t*, IWORK) A(const std::int64_t*, LRWK) A(double*, RWORK) A(const std::int64_t*, LUSTD)         \
  A(const std::int64_t*, LUERR) A(std::int64_t*, NERR) L(std::size_t, LMODE)

// Takes the table by its macro name, so the list is expanded where this name is used. The table
// gives each row to A and its last row to L, since a C++ parameter list allows no comma after its
// last entry. A row added at the end must therefore take over the L, and the former last row must
// become an A.
#define KINRX_AXIAL_VIDX_PARAMS KINRX_ARG_PARAMS(KINRX_AXIAL_VIDX_ARGS)
// The bare names in table order, which is also the order of the parameters and of the
// AxialVidxArgs fields. Passing on or filling by position is right only because all three come
// from one table.
#define KINRX_AXIAL_VIDX_NAMES KINRX_ARG_NAMES(KINRX_AXIAL_VIDX_ARGS)
// Const in the table is part of the exported signature. NNZ and LIWK are plain pointers because
// the call reads a capacity from them and writes back the count needed; LRWK is const, so a needed
// real work length can't be returned through it.
#define KINRX_AXIAL_ASDR_PARAMS KINRX_ARG_PARAMS(KINRX_AXIAL_ASDR_ARGS)
#define KINRX_AXIAL_ASDR_NAMES KINRX_ARG_NAMES(KINRX_AXIAL_ASDR_ARGS)
// LMODE is the one entry taken by value. It follows NERR because Fortran compilers commonly pass
// the length of a character argument as a hidden value after the listed arguments.
#define KINRX_AXIAL_INI_PARAMS KINRX_ARG_PARAMS(KINRX_AXIAL_INI_ARGS)
#define KINRX_AXIAL_INI_NAMES KINRX_ARG_NAMES(KINRX_AXIAL_INI_ARGS)

namespace kinrx {

// One export call's arguments, field for argument, as the export received
// them.
struct AxialVidxArgs {
  // The macro also supplies the semicolons, so none follows it here. The fields are the caller's
  // pointers, not copies: a write through NGRP, NVL, NGLB, NVIDX, VIDXTAB, GPTR or GIDX lands in
  // the caller's storage. The list carries no length for the last three, so their room has to be
  // agreed outside this call.
  KINRX_ARG_FIELDS(KINRX_AXIAL_VIDX_ARGS)
};
struct AxialAsdrArgs {
  // COMP_ID is an untyped pointer here, while AxialBlock holds it as a view of fint, so it needs a
  // cast and an extent (NCOMP) before a group can read it. EXGMUL, MWCOMP and KINRPAR are not in
  // this list, unlike in the start export's.
  KINRX_ARG_FIELDS(KINRX_AXIAL_ASDR_ARGS)
};
struct AxialIniArgs {
  // MODE carries no length of its own: LMODE has to be looked at before MODE(1) is read, and a
  // zero length means a recompute. LIWK and LRWK are both const here, so work that is too short
  // can only be reported through NERR and the message units.
  KINRX_ARG_FIELDS(KINRX_AXIAL_INI_ARGS)
};

// The argument numbers (from 1) of each list.
enum class AxialVidxArg { KINRX_ARG_POSITIONS(KINRX_AXIAL_VIDX_ARGS) kEnd_ };
// Scoped enums let the three lists share names that stand at different places: CFGOPT is 9 in the
// layout list, 12 here and 17 in the start list. A number must therefore be taken from the enum of
// the export being called.
enum class AxialAsdrArg { KINRX_ARG_POSITIONS(KINRX_AXIAL_ASDR_ARGS) kEnd_ };
// The expansion ends with a comma, so kEnd_ comes one past the last argument. Here LMODE is 73 and
// kEnd_ 74, although only 72 arguments go by address.
enum class AxialIniArg { KINRX_ARG_POSITIONS(KINRX_AXIAL_INI_ARGS) kEnd_ };

// The tables keep the documented numbering.
static_assert(static_cast<int>(AxialVidxArg::kEnd_) == 19 && static_cast<int>(AxialVidxArg::CFGOPT) == 9 &&
              static_cast<int>(AxialVidxArg::NVL) == 13);
// kEnd_ = 72 stands for 71 arguments. The named positions catch a row added in one place and
// dropped in another, which would leave the total unchanged: without ARG9, THERMO would move to 9
// and COMP_ID to 36, and the build stops. Two rows of the same type swapped between these
// positions, such as SPRRXN and SPRPOS, still pass, so their order has to be kept by hand.
static_assert(static_cast<int>(AxialAsdrArg::kEnd_) == 72 && static_cast<int>(AxialAsdrArg::ARG9) == 9 &&
              static_cast<int>(AxialAsdrArg::COMP_ID) == 37 && static_cast<int>(AxialAsdrArg::ATOMCNT) == 38 &&
              static_cast<int>(AxialAsdrArg::NNZ) == 46 && static_cast<int>(AxialAsdrArg::SGIDX) == 62 &&
              static_cast<int>(AxialAsdrArg::DUTAB) == 63 && static_cast<int>(AxialAsdrArg::DUWRK) == 64 &&
              static_cast<int>(AxialAsdrArg::NERR) == 71);
// EPS at 58 and VIDXTAB at 61 leave exactly two places between them, ARG59 and ARG60. These unread
// words must stay in the table, because removing one would shift every later pointer against what
// the caller passes. NERR at 72 and LMODE at 73 fix the change from addresses to the length passed
// by value.
static_assert(static_cast<int>(AxialIniArg::kEnd_) == 74 && static_cast<int>(AxialIniArg::GENOPT) == 16 &&
              static_cast<int>(AxialIniArg::COMPTAB) == 43 && static_cast<int>(AxialIniArg::FEED) == 46 &&
              static_cast<int>(AxialIniArg::ARG56) == 56 && static_cast<int>(AxialIniArg::EPS) == 58 &&
              static_cast<int>(AxialIniArg::VIDXTAB) == 61 && static_cast<int>(AxialIniArg::NERR) == 72 &&
              static_cast<int>(AxialIniArg::LMODE) == 73);

}  // namespace kinrx
