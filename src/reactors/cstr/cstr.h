// The stirred tank assembled: structure (CSTRNMAS), start values
// (CSTRINI), Jacobian values and residuals of the whole tank (requests 7
// and 2 of RXR_INTERFACE).
//
// The four routines walk one fixed sequence: the stream relations over the
// whole vector, then groups 1 to 7 on the local vectors gathered through
// GPTR/GIDX: 1 extended-reaction equations, 2 product phase closure, 3
// kinetic rate block, 4 mole balances, 5 energy balance, 6 pressure
// relation, 7 volume relation.  Groups 1 to 3 are the neighbouring
// subsystems' blocks; the tank reaches them through CSTR_BLOCKS, one entry
// per group with the block's one routine for the four modes and its list
// lengths.
//
// Local vectors and work area: the group's local vector lies at the start
// of RWORK (for the kinetic block followed by as many zeros, its axial
// derivatives), the block's own work area after it.  The need, the largest
// over the groups of that length plus the block's work, is checked against
// LRWK before any group runs (cstr_rwork_need).
//
// Pattern capacity: CSTRNMAS takes the capacity of IROW and JCOL in NNZ,
// and every side list (SAIDX, SBIDX, SCIDX, SDIDX, SEIDX, SFIDX, SGIDX)
// holds that many words too.  Before each step it checks the step's peak
// (the raw lists a block writes before compacting them) against the
// capacity; when it does not fit nothing is written past the arrays, NERR
// := 20 and NNZ := the capacity needed so far (a later step may need more:
// the host grows its arrays and calls again until the code is gone).
// SGRPW, GNZPTR and the six pointer lists hold 7, 8 and 8 words.
//
// Integer work: the pattern combinations of the phase closure and the
// kinetic rate block work in IWORK, three words per raw pair, so a host
// gives LIWK at least three words per capacity word.  A block that finds
// too little integer work (its box says how much) asks through the same
// capacity code: NNZ := a capacity whose three words per pair cover it.
#pragma once

#include "common/ftypes.h"
#include "reactors/export_args.h"

namespace kinrx {

// What every routine of the tank reads: the host's arguments as views.
struct CstrModel {
  fint ncomp = 0, nrxn = 0, nrev = 0, next = 0, nextcf = 0, nexgrp = 0, ntexp = 0, nactcl = 0;
  fint* THERMO = nullptr;
  fint* GENOPT = nullptr;
  const fint* CFGOPT = nullptr;
  const fint* KINOPT = nullptr;
  fint* RXNREC = nullptr;
  fint *INTRPTR = nullptr, *INTPPTR = nullptr, *INTRIDX = nullptr, *INTPIDX = nullptr;
  freal *INTRCOEF = nullptr, *INTPCOEF = nullptr;
  fint *SPRPTR = nullptr, *SPRRXN = nullptr, *SPRPOS = nullptr, *SPPPTR = nullptr, *SPPRXN = nullptr,
       *SPPPOS = nullptr;
  fint *ORDPTR = nullptr, *ORDIDX = nullptr;
  freal* ORDEXP = nullptr;
  fint *EXTRXN = nullptr, *EXTNGR = nullptr, *EXGPTR = nullptr, *EXGIDX = nullptr;
  freal* EXGMUL = nullptr;  // not passed to the structure export
  fint *ACTPTR = nullptr, *ACTLST = nullptr, *USRCLS = nullptr;
  const fint* COMP_ID = nullptr;  // NCOMP host component identifiers
  const freal* MWCOMP = nullptr;
  freal* ATOMCNT = nullptr;
  freal* KINRPAR = nullptr;
  const fint *VIDXTAB = nullptr, *GPTR = nullptr, *GIDX = nullptr;
  fint LIWK = 0;
  fint* IWORK = nullptr;
  fint LRWK = 0;
  freal* RWORK = nullptr;
  fint LUSTD = 0, LUERR = 0;
  fint* NERR = nullptr;
};

// The words every routine of the tank binds alike, by name from the
// host's arguments: an export's (counts and workspace lengths by address)
// or the interface's RxrArgs (by value).  The component data, EXGMUL and
// KINRPAR are left to the caller (the structure export has none).
inline fint cstr_word(const fint* p) { return *p; }
inline fint cstr_word(fint v) { return v; }
template <class Args>
void cstr_bind(CstrModel& m, const Args& a) {
  m.ncomp = cstr_word(a.NCOMP), m.nrxn = cstr_word(a.NRXN), m.nrev = cstr_word(a.NREV);
  m.next = cstr_word(a.NEXT), m.nextcf = cstr_word(a.NEXTCF), m.nexgrp = cstr_word(a.NEXGRP);
  m.ntexp = cstr_word(a.NTEXP), m.nactcl = cstr_word(a.NACTCL);
  m.THERMO = a.THERMO, m.GENOPT = a.GENOPT, m.CFGOPT = a.CFGOPT, m.KINOPT = a.KINOPT, m.RXNREC = a.RXNREC;
  m.INTRPTR = a.INTRPTR, m.INTPPTR = a.INTPPTR, m.INTRIDX = a.INTRIDX, m.INTPIDX = a.INTPIDX;
  m.INTRCOEF = a.INTRCOEF, m.INTPCOEF = a.INTPCOEF;
  m.SPRPTR = a.SPRPTR, m.SPRRXN = a.SPRRXN, m.SPRPOS = a.SPRPOS;
  m.SPPPTR = a.SPPPTR, m.SPPRXN = a.SPPRXN, m.SPPPOS = a.SPPPOS;
  m.ORDPTR = a.ORDPTR, m.ORDIDX = a.ORDIDX, m.ORDEXP = a.ORDEXP;
  m.EXTRXN = a.EXTRXN, m.EXTNGR = a.EXTNGR, m.EXGPTR = a.EXGPTR, m.EXGIDX = a.EXGIDX;
  m.ACTPTR = a.ACTPTR, m.ACTLST = a.ACTLST, m.USRCLS = a.USRCLS, m.ATOMCNT = a.ATOMCNT;
  m.VIDXTAB = a.VIDXTAB, m.GPTR = a.GPTR, m.GIDX = a.GIDX;
  m.LIWK = cstr_word(a.LIWK), m.IWORK = a.IWORK, m.LRWK = cstr_word(a.LRWK), m.RWORK = a.RWORK;
  m.LUSTD = cstr_word(a.LUSTD), m.LUERR = cstr_word(a.LUERR), m.NERR = a.NERR;
}

// The pattern and side lists of the structure export, as the value modes
// read them.
struct CstrPattern {
  const fint *GNZPTR = nullptr, *IROW = nullptr, *JCOL = nullptr, *SGRPW = nullptr;
  const fint *SAPTR = nullptr, *SAIDX = nullptr, *SBIDX = nullptr;
  const fint *SCPTR = nullptr, *SCIDX = nullptr, *SDIDX = nullptr;
  const fint *SEPTR = nullptr, *SEIDX = nullptr;
  const fint *SFPTR = nullptr, *SFIDX = nullptr;
  const fint *SGPTR = nullptr, *SGIDX = nullptr;
};

// One call of a neighbouring block (groups 1 to 3).  The tank fills what
// the mode uses; slices start at the group's first word.
struct CstrBlockCall {
  char mode = ' ';  // 'S', 'I', 'J', 'R'
  const CstrModel* m = nullptr;
  fint group = 0;
  fint phase = 0;   // the tank's reacting-phase flag
  freal* v = nullptr;  // local vector ('J', 'R' of the kinetic block: then nv zeros)
  fint nv = 0;
  // 'S' out (rows from 1, columns local positions); 'J' in: npair, sgrpw.
  fint* row = nullptr;
  fint* col = nullptr;
  fint npair = 0, nrow = 0, sgrpw = 0;
  // Side-list slices: 'S' out, value modes in (counts as the structure
  // pass left them).
  fint nsa = 0;
  fint *sa = nullptr, *sb = nullptr;
  fint nsc = 0;
  fint *sc = nullptr, *sd = nullptr;
  fint nse = 0;
  fint* se = nullptr;
  fint nsf = 0;
  fint* sf = nullptr;
  fint nsg = 0;
  fint* sg = nullptr;
  // 'J' values or 'R' residuals from out[0]; nout := their number.
  freal* out = nullptr;
  fint nout = 0;
  // 'S': the room left in each list from its slice's start.  A block that
  // checks its own lists reports a shortfall with NERR := 20 and, in
  // `need`, the lengths it needs from the slices' starts.
  fint room_pairs = 0, room_chain = 0, room_compact = 0, room_se = 0, room_sf = 0, room_sg = 0;
  struct Need {
    fint pairs = 0, chain = 0, compact = 0, se = 0, sf = 0, sg = 0;
    fint iwork = 0;  // integer work words (three per capacity word)
  } need;
  // Workspaces: IWORK whole, and the real work area after the local vector.
  fint liwk = 0;
  fint* iwork = nullptr;
  fint lw = 0;
  freal* w = nullptr;
};

// Peak list lengths of a block's 'S' (raw pairs before compaction, chain
// pairs, compaction pairs, eliminated, free and row entries), as far as
// they are known before the call (a block that checks its own lists may
// give 0), and the real work words its value modes use after the local
// vector (sgrpw: the group's value-list length from the structure pass, 0
// when not known).
struct CstrBlockSizes {
  fint pairs = 0, chain = 0, compact = 0, se = 0, sf = 0, sg = 0, work = 0;
};

struct CstrBlock {
  const char* name = nullptr;
  void (*run)(CstrBlockCall& c) = nullptr;
  CstrBlockSizes (*sizes)(const CstrModel& m, fint nv, fint sgrpw) = nullptr;
};

struct CstrBlockTable {
  CstrBlock exr;    // group 1: extended-reaction equations
  CstrBlock phase;  // group 2: product phase closure
  CstrBlock kin;    // group 3: kinetic rate block
};
extern CstrBlockTable CSTR_BLOCKS;

// Restores the block table when it goes out of scope (tests).
struct CstrBlockGuard {
  CstrBlockTable saved = CSTR_BLOCKS;
  CstrBlockGuard() = default;
  CstrBlockGuard(const CstrBlockGuard&) = delete;
  CstrBlockGuard& operator=(const CstrBlockGuard&) = delete;
  ~CstrBlockGuard() { CSTR_BLOCKS = saved; }
};

// RWORK words the value modes need: the largest over the groups of the
// local vector (twice its length for the kinetic block) and the block's
// work.  sgrpw: the structure pass's SGRPW (7 words), or null.
fint cstr_rwork_need(const CstrModel& m, const fint* sgrpw = nullptr);

// The structure pass (see the top).  cap: capacity in; nnz: out.
struct CstrStructOut {
  fint* NEQ;
  fint* NNZ;  // in: capacity; out: pairs (or the need with code 20)
  fint *GNZPTR, *IROW, *JCOL, *SGRPW;
  fint *SAPTR, *SAIDX, *SBIDX, *SCPTR, *SCIDX, *SDIDX, *SEPTR, *SEIDX, *SFPTR, *SFIDX, *SGPTR, *SGIDX;
};
void cstr_structure(const CstrModel& m, const CstrStructOut& o);

// The start values: 'B' a fresh vector from feed and specifications, any
// other letter the dependent variables recomputed from x.
struct CstrStartIn {
  const freal* FEED = nullptr;     // 5 scalars, then n mole fractions
  const freal* SPEC = nullptr;     // word 4 volume, 5 and 6 the holdup words
  const freal* TREF = nullptr;
  const freal *RXNLNA = nullptr, *RXNEA = nullptr, *KEQCOF = nullptr, *KEQMUL = nullptr, *RXNTEXP = nullptr;
  const freal *USRINI1 = nullptr, *USRINI2 = nullptr;
  fint NVAR = 0;
  const fint *SFPTR = nullptr, *SFIDX = nullptr;
};
void cstr_start(char mode, freal* x, const CstrModel& m, const CstrStartIn& s);

// Requests 7 and 2: the values in the order of the structure pass's
// pattern (njpt := their number), the residuals in its row order.
void cstr_jacobian(const freal* x, const CstrModel& m, const CstrPattern& p, freal* jacv, fint* njpt);
void cstr_residuals(const freal* x, const CstrModel& m, const CstrPattern& p, freal* f, fint* nrpt);

}  // namespace kinrx

// The structure export: 66 arguments by address (36 and 38 not read).
#define KINRX_CSTR_NMAS_ARGS(A, L)                                                                              \
  A(const std::int64_t*, NCOMP) A(const std::int64_t*, NRXN) A(const std::int64_t*, NREV)                      \
  A(const std::int64_t*, NEXT) A(const std::int64_t*, NEXTCF) A(const std::int64_t*, NEXGRP)                   \
  A(const std::int64_t*, NTEXP) A(const std::int64_t*, NACTCL) A(std::int64_t*, THERMO)                        \
  A(std::int64_t*, GENOPT) A(const std::int64_t*, CFGOPT) A(const std::int64_t*, KINOPT)                       \
  A(std::int64_t*, RXNREC) A(std::int64_t*, INTRPTR) A(std::int64_t*, INTPPTR) A(std::int64_t*, INTRIDX)       \
  A(std::int64_t*, INTPIDX) A(double*, INTRCOEF) A(double*, INTPCOEF) A(std::int64_t*, SPRPTR)                 \
  A(std::int64_t*, SPRRXN) A(std::int64_t*, SPRPOS) A(std::int64_t*, SPPPTR) A(std::int64_t*, SPPRXN)          \
  A(std::int64_t*, SPPPOS) A(std::int64_t*, ORDPTR) A(std::int64_t*, ORDIDX) A(double*, ORDEXP)                \
  A(std::int64_t*, EXTRXN) A(std::int64_t*, EXTNGR) A(std::int64_t*, EXGPTR) A(std::int64_t*, EXGIDX)          \
  A(std::int64_t*, ACTPTR) A(std::int64_t*, ACTLST) A(std::int64_t*, USRCLS) A(void*, ARG36)                   \
  A(double*, ATOMCNT) A(void*, ARG38) A(std::int64_t*, NEQ) A(std::int64_t*, NNZ) A(std::int64_t*, GNZPTR)     \
  A(std::int64_t*, IROW) A(std::int64_t*, JCOL) A(const std::int64_t*, VIDXTAB) A(const std::int64_t*, GPTR)   \
  A(const std::int64_t*, GIDX) A(std::int64_t*, SGRPW) A(std::int64_t*, SAPTR) A(std::int64_t*, SAIDX)         \
  A(std::int64_t*, SBIDX) A(std::int64_t*, SCPTR) A(std::int64_t*, SCIDX) A(std::int64_t*, SDIDX)              \
  A(std::int64_t*, SEPTR) A(std::int64_t*, SEIDX) A(std::int64_t*, SFPTR) A(std::int64_t*, SFIDX)              \
  A(std::int64_t*, SGPTR) A(std::int64_t*, SGIDX) A(const std::int64_t*, LIWK) A(std::int64_t*, IWORK)         \
  A(const std::int64_t*, LRWK) A(double*, RWORK) A(const std::int64_t*, LUSTD) A(const std::int64_t*, LUERR)   \
  L(std::int64_t*, NERR)

// The start export: 68 arguments by address (52 and 56 not read), then the
// mode letter's length.
#define KINRX_CSTR_INI_ARGS(A, L)                                                                               \
  A(const char*, MODE) A(double*, X) A(const std::int64_t*, NCOMP) A(const std::int64_t*, NRXN)                \
  A(const std::int64_t*, NREV) A(const std::int64_t*, NEXT) A(const std::int64_t*, NEXTCF)                     \
  A(const std::int64_t*, NEXGRP) A(const std::int64_t*, NTEXP) A(const std::int64_t*, NACTCL)                  \
  A(std::int64_t*, THERMO) A(std::int64_t*, GENOPT) A(const std::int64_t*, CFGOPT) A(const std::int64_t*, KINOPT) \
  A(std::int64_t*, RXNREC) A(std::int64_t*, INTRPTR) A(std::int64_t*, INTPPTR) A(std::int64_t*, INTRIDX)       \
  A(std::int64_t*, INTPIDX) A(double*, INTRCOEF) A(double*, INTPCOEF) A(std::int64_t*, SPRPTR)                 \
  A(std::int64_t*, SPRRXN) A(std::int64_t*, SPRPOS) A(std::int64_t*, SPPPTR) A(std::int64_t*, SPPRXN)          \
  A(std::int64_t*, SPPPOS) A(std::int64_t*, ORDPTR) A(std::int64_t*, ORDIDX) A(double*, ORDEXP)                \
  A(std::int64_t*, EXTRXN) A(std::int64_t*, EXTNGR) A(std::int64_t*, EXGPTR) A(std::int64_t*, EXGIDX)          \
  A(double*, EXGMUL) A(std::int64_t*, ACTPTR) A(std::int64_t*, ACTLST) A(std::int64_t*, USRCLS)                \
  A(const std::int64_t*, COMPTAB) A(const double*, MWCOMP) A(double*, ATOMCNT) A(const double*, FEED)          \
  A(const double*, SPEC) A(const double*, TREF) A(const double*, RXNLNA) A(const double*, RXNEA)               \
  A(const double*, KEQCOF) A(const double*, KEQMUL) A(const double*, RXNTEXP) A(const double*, USRINI1)        \
  A(const double*, USRINI2) A(void*, ARG52) A(double*, KINRPAR) A(const double*, EPS)                          \
  A(const std::int64_t*, NVAR) A(void*, ARG56) A(const std::int64_t*, VIDXTAB) A(const std::int64_t*, GPTR)    \
  A(const std::int64_t*, GIDX) A(const std::int64_t*, SFPTR) A(const std::int64_t*, SFIDX)                     \
  A(const std::int64_t*, LIWK) A(std::int64_t*, IWORK) A(const std::int64_t*, LRWK) A(double*, RWORK)          \
  A(const std::int64_t*, LUSTD) A(const std::int64_t*, LUERR) A(std::int64_t*, NERR) L(std::size_t, LMODE)

namespace kinrx {

// One export call's arguments, field for argument.
struct CstrNmasArgs {
  KINRX_ARG_FIELDS(KINRX_CSTR_NMAS_ARGS)
};
struct CstrIniArgs {
  KINRX_ARG_FIELDS(KINRX_CSTR_INI_ARGS)
};

}  // namespace kinrx

KINRX_EXPORT void CSTRNMAS(KINRX_ARG_PARAMS(KINRX_CSTR_NMAS_ARGS));
KINRX_EXPORT void CSTRINI(KINRX_ARG_PARAMS(KINRX_CSTR_INI_ARGS));
static_assert(kinrx::export_shape<decltype(CSTRNMAS)>(66, 0) && kinrx::export_shape<decltype(CSTRINI)>(68, 1));
