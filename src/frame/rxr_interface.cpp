// RXR_INTERFACE and its collocation driver (see rxr_interface.h).
#include "frame/rxr_interface.h"

#include <cstring>
#include <string_view>

#include "common/fmt.h"
#include "common/fstr.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "common/shared_state.h"
#include "frame/colloc.h"
#include "frame/frame_state.h"
#include "host/host.h"
#include "kinetics/rxrctx.h"

namespace kinrx {

namespace {

// Dispatches one host request to the routine of the reactor family named by CFGOPT(5), after
// publishing the reactor context. The exported entry binds the host's arguments into one RxrArgs,
// and rxr_interface completes it before a tank or axial handler runs. The tank is called once per
// request, whereas the axial families are walked point by point and then get their continuity
// rows. The units, titles, identifiers and walk position live in FRAME, which every call
// overwrites. Failures travel through NERR.
constexpr fint REQ_CONTEXT = 1, REQ_RESIDUALS = 2, REQ_REPORT = 5, REQ_JACOBIAN = 7;
constexpr fint CLASS_TANK = 54, CLASS_TRICKLE = 57, CLASS_BUBBLING = 58;

// A field of the length a routine expects, filled from the host's text of
// its own length and padded with blanks.
void copy_field(char* dst, flen n, const char* src, flen len) {
  // Longer host text is cut at n and shorter text is padded. With n = 48 and len = 10, 10
  // characters are copied and 38 blanks follow; a full field gets a fill of zero length.
  const flen k = len < n ? len : n;
  if (k > 0) std::memcpy(dst, src, k);
  std::memset(dst + k, ' ', n - k);
}

// Needs LUSTD and LUERR already resolved, which rxr_interface does before it dispatches.
void refuse(const RxrArgs& a, std::string_view l1, std::string_view l2) {
  *a.NERR = 1;
  msgbox(a.LUSTD, a.LUERR, BoxSpec{}, {l1, l2});
}

void not_available(const RxrArgs& a, const char* name) {
  FLine l1, l2;
  l1.a("  Reactor class").i(a.CFGOPT[4], 4).a(": the ").a(name).a(" model is not available");
  l2.a("  in this build of the library (request").i(*a.IREQ, 3).a(").");
  refuse(a, l1.view(), l2.view());
}

// Stirred tank: one call per request.
void tank(RxrArgs& a) {
  const RxrTankFamily& fam = RXR_FAMILIES.tank;
  const fint req = *a.IREQ;
  if (req == REQ_RESIDUALS || req == REQ_JACOBIAN) {
    *a.NERR = 0;
    // The entry is looked up at call time, so a table overwritten by a test takes effect with the
    // next request.
    RxrTankRoutine r = req == REQ_RESIDUALS ? fam.res : fam.jac;
    if (r == nullptr)
      not_available(a, fam.name);
    else if (req == REQ_RESIDUALS)
      r(a, a.F, a.NRPT);
    else
      r(a, a.JACV, a.NJPT);
    // Covers both the missing routine, since refuse set NERR to 1, and a routine that reported a
    // failure itself. The axial walk leaves IREQ alone.
    if (*a.NERR != 0) *a.IREQ = -1;
    return;
  }
  if (req == REQ_REPORT) {
    if (fam.rpt == nullptr) {
      not_available(a, fam.name);
      return;
    }
    RxrLent& l = FRAME.lent;
    // The tank has no axial length, hence the zero in the RLEN position.
    const RxrReport rep{FRAME.walk.LURPT, 0.0, l.ABBRLST, l.ABBRLEN, l.NAMELST, l.SORTLST, l.RPTW12, l.RPTW5};
    fam.rpt(a, rep);
  }
}

// The checks that keep the walk inside the host's arrays.
bool walk_ok(const RxrArgs& a, const Colloc& c, fint nvl) {
  // The walk takes points 1..NCP+1 and the matrix rows have n entries, so both counts must agree;
  // end nodes are needed because the continuity rows compare the last point of one element with
  // the first of the next.
  if (c.word(DU_N0) != 1 || c.word(DU_N1) != 1 || c.n() != c.ncp() + 1) {
    FLine l2;
    l2.a("  (N0 = N1 = 1); these hold N0 =").i(c.word(DU_N0), 3).a(", N1 =").i(c.word(DU_N1), 3).a(".");
    refuse(a, "  The collocation tables must have nodes at both element ends", l2.view());
    return false;
  }
  if (c.ne() < 1) {
    FLine l1;
    l1.a("  The collocation tables hold no element (NE =").i(c.ne(), 4).a(").");
    refuse(a, l1.view(), "  Lay out the tables with at least one element.");
    return false;
  }
  // Room for PTVAL and PTDER (nvl words each) and PTCOL (n words). With NGLB = 2, NVPT = 10 and n
  // = 4 the minimum is 28 words. Negative counts are refused here too, as they would spoil the
  // offsets.
  if (a.NVPT < 0 || a.NGLB < 0 || a.LRWK < 2 * nvl + c.n()) {
    FLine l2;
    l2.a("  LRWK has at least to be").i(2 * nvl + c.n(), 12);
    refuse(a, "  not enough real workspace for the collocation point vector", l2.view());
    return false;
  }
  return true;
}

// Axial families, requests 2 and 7: the collocation driver.
void walk(RxrArgs& a, const RxrAxialFamily& fam) {
  const fint req = *a.IREQ;
  *a.NERR = 0;
  const fint nvl = a.NGLB + a.NVPT;
  *a.NVL = nvl;
  RxrPointRoutine routine = req == REQ_RESIDUALS ? fam.res : fam.jac;
  if (routine == nullptr) {
    not_available(a, fam.name);
    return;
  }
  const Colloc c{a.DUTAB, a.DUWRK};
  if (!walk_ok(a, c, nvl)) return;
  RxrWalk& w = FRAME.walk;
  const fint ne = c.ne(), n = c.n();
  w.NCP = c.ncp();
  w.NPTS = ne * (w.NCP + 1);
  // IPT is incremented before each use, so the first point becomes 1.
  w.IPT = 0;
  RxrPoint pt{};
  pt.NCP = w.NCP;
  pt.NPTS = w.NPTS;
  pt.NVL = nvl;
  pt.PTVAL = a.RWORK;
  pt.PTDER = a.RWORK + nvl;
  pt.PTCOL = a.RWORK + 2 * nvl;
  pt.PTJBUF = pt.PTCOL + n;
  // The remaining length is counted from where each routine's own buffer begins: PTCOL for
  // residuals, PTJBUF for the Jacobian.
  pt.LRWK = req == REQ_RESIDUALS ? a.LRWK - 2 * nvl : a.LRWK - 2 * nvl - n;
  freal* const out = req == REQ_RESIDUALS ? a.F : a.JACV;
  fint* const count = req == REQ_RESIDUALS ? a.NRPT : a.NJPT;
  const freal* xp = a.X + a.NGLB;
  fint k = 1;
  for (fint e = 1; e <= ne; ++e) {
    fint first = 1;
    if (e > 1) {
      // The skipped point still counts, because X holds a block for it. With NCP = 3, element 2
      // starts at IPT = 5 and its first call has IPT = 6.
      ++w.IPT;  // point 1 of a later element: its rows are the continuity rows
      first = 2;
    }
    const freal z0 = c.z(e - 1), h = c.z(e) - z0;
    for (fint j = first; j <= w.NCP + 1; ++j) {
      w.JPT = j;
      // The roots are relative to the element: a root of 0.5 in an element from 2 to 4 gives Z =
      // 3.
      w.Z = z0 + h * c.root(j);
      RXR_SET_Z(&w.Z);
      ++w.IPT;
      for (fint i = 0; i < a.NGLB; ++i) {
        pt.PTVAL[i] = a.X[i];
        pt.PTDER[i] = 0.0;
      }
      // IPT is 1-based, so point 6 starts 5 NVPT words after the globals.
      const freal* block = xp + (w.IPT - 1) * a.NVPT;
      for (fint v = 1; v <= a.NVPT; ++v) {
        pt.PTVAL[a.NGLB + v - 1] = block[v - 1];
        // Receives the base of all point blocks, not this point's block, together with v, e and j
        // to locate the variable.
        DUDER('R', a.NVPT, xp, v, e, j, &pt.PTDER[a.NGLB + v - 1], nullptr, nullptr, a.DUTAB, a.DUWRK);
      }
      // Dividing by h turns a derivative over the unit element into one over z.
      if (req == REQ_JACOBIAN)
        for (fint m = 1; m <= n; ++m) pt.PTCOL[m - 1] = c.a(j, m) / h;
      pt.JPT = j;
      pt.IPT = w.IPT;
      pt.Z = w.Z;
      routine(a, pt, out + (k - 1), count);
      // The count may differ from point to point, so k follows what was stored. NRPT or NJPT ends
      // up holding the last point's count, not the total.
      k += *count;
    }
  }
  // Continuity of every point variable across the inner element boundaries.
  for (fint v = 1; v <= a.NVPT; ++v) {
    // With a single element this loop is empty and no continuity rows are added.
    for (fint e = 1; e <= ne - 1; ++e) {
      if (req == REQ_RESIDUALS) {
        // Last point of element e minus first point of element e+1. For NCP = 3 and e = 1 these
        // are the blocks at offsets 3 NVPT and 4 NVPT, points 4 and 5.
        a.F[k - 1] = xp[(e * (w.NCP + 1) - 1) * a.NVPT + v - 1] - xp[e * (w.NCP + 1) * a.NVPT + v - 1];
        k += 1;
      } else {
        // The partials of the difference above, in the same row order, two values per row.
        a.JACV[k - 1] = 1.0;
        a.JACV[k] = -1.0;
        k += 2;
      }
    }
  }
}

void axial(RxrArgs& a, const RxrAxialFamily& fam) {
  const fint req = *a.IREQ;
  if (req == REQ_RESIDUALS || req == REQ_JACOBIAN) {
    walk(a, fam);
    return;
  }
  // Other request numbers return without touching NERR.
  if (req != REQ_REPORT) return;
  if (fam.rpt == nullptr) {
    not_available(a, fam.name);
    return;
  }
  const Colloc c{a.DUTAB, a.DUWRK};
  // Reports bypass walk_ok, so a table without elements can arrive here; boundary 0 is then taken.
  FRAME.walk.RLEN = c.z(c.ne() > 0 ? c.ne() : 0);
  RxrLent& l = FRAME.lent;
  const RxrReport rep{FRAME.walk.LURPT, FRAME.walk.RLEN, l.ABBRLST, l.ABBRLEN, l.NAMELST, l.SORTLST, l.RPTW12, l.RPTW5};
  fam.rpt(a, rep);
}

}  // namespace

// The units come first because messages need them, then the context, which every request
// refreshes, and only then the family dispatch.
void rxr_interface(RxrArgs& a, const freal* eps) {
  RxrWalk& w = FRAME.walk;
  w.LURPT = QVM_INT("RPT", 3);
  a.LUSTD = QVM_INT("STD", 3);
  a.LUERR = QVM_INT("ERR", 3);
  // The reactor context: NCOMP identifiers of field 15, the rest zero.
  const fint ncomp = a.NCOMP < 0 ? 0 : a.NCOMP > MAX_COMPONENTS ? MAX_COMPONENTS : a.NCOMP;
  // COMPTAB stores its fields one after another, NCOMP words each. With NCOMP = 5, field 15
  // occupies offsets 70 to 74.
  for (fint i = 0; i < MAX_COMPONENTS; ++i) w.COMPID[i] = i < ncomp ? a.COMPTAB[14 * a.NCOMP + i] : 0;
  RXR_SET_MECHID(a.MECHID, a.LMECHID);
  RXR_SET_THERMO(a.THERMO);
  RXR_SET_GENOPT(a.GENOPT);
  RXR_SET_COMP_ID(w.COMPID);
  // A context request ends here, before the family-only pointers are filled in.
  if (*a.IREQ == REQ_CONTEXT) return;
  EPSPOW = *eps;
  a.COMP_ID = w.COMPID;
  a.RPTFLAG = a.COMPTAB + 15 * a.NCOMP;
  a.ZDUM = &FRAME.lent.ZDUM;
  a.RESBUF = FRAME.lent.RESBUF;
  switch (a.CFGOPT[4]) {
    case CLASS_TANK: tank(a); break;
    case CLASS_TRICKLE: axial(a, RXR_FAMILIES.trickle); break;
    case CLASS_BUBBLING: axial(a, RXR_FAMILIES.bubbling); break;
    default: axial(a, RXR_FAMILIES.tube); break;
  }
}

}  // namespace kinrx

// Scalars arrive by address and the four text lengths follow by value at the end, in the order of
// the text arguments.
KINRX_EXPORT void RXR_INTERFACE(
    std::int64_t* NVL, std::int64_t* NRPT, std::int64_t* NJPT, double* X, double* F, double* JACV, void* a7, void* a8,
    void* a9, void* a10, void* a11, void* a12, void* a13, std::int64_t* IREQ, char* RPTTXT, char* MODTTL,
    char* MODDESC, char* MECHID, std::int64_t* NCOMP, std::int64_t* NRXN, std::int64_t* NREV, std::int64_t* NEXT,
    std::int64_t* NEXTCF, std::int64_t* NEXGRP, std::int64_t* NTEXP, std::int64_t* NACTCL, std::int64_t* NVPT,
    std::int64_t* NGLB, std::int64_t* THERMO, std::int64_t* GENOPT, std::int64_t* CFGOPT, std::int64_t* KINOPT,
    std::int64_t* RXNREC, std::int64_t* INTRPTR, std::int64_t* INTPPTR, std::int64_t* INTRIDX, std::int64_t* INTPIDX,
    double* INTRCOEF, double* INTPCOEF, std::int64_t* SPRPTR, std::int64_t* SPRRXN, std::int64_t* SPRPOS,
    std::int64_t* SPPPTR, std::int64_t* SPPRXN, std::int64_t* SPPPOS, std::int64_t* ORDPTR, std::int64_t* ORDIDX,
    double* ORDEXP, std::int64_t* EXTRXN, std::int64_t* EXTNGR, std::int64_t* EXGPTR, std::int64_t* EXGIDX,
    double* EXGMUL, std::int64_t* ACTPTR, std::int64_t* ACTLST, std::int64_t* USRCLS, std::int64_t* COMPTAB,
    double* MWCOMP, double* ATOMCNT, void* a60, double* KINRPAR, std::int64_t* VIDXTAB, std::int64_t* GPTR,
    std::int64_t* GIDX, std::int64_t* GNZPTR, std::int64_t* IROW, std::int64_t* JCOL, std::int64_t* SGRPW,
    std::int64_t* SAPTR, std::int64_t* SAIDX, std::int64_t* SBIDX, std::int64_t* SCPTR, std::int64_t* SCIDX,
    std::int64_t* SDIDX, std::int64_t* SEPTR, std::int64_t* SEIDX, std::int64_t* SFPTR, std::int64_t* SFIDX,
    std::int64_t* SGPTR, std::int64_t* DUTAB, double* DUWRK, double* EPS, std::int64_t* LIWK, std::int64_t* IWORK,
    std::int64_t* LRWK, double* RWORK, std::int64_t* LUSTD, std::int64_t* LUERR, std::int64_t* NERR,
    std::size_t LRPTTXT, std::size_t LMODTTL, std::size_t LMODDESC, std::size_t LMECHID) {
  (void)a7, (void)a8, (void)a9, (void)a10, (void)a11, (void)a12, (void)a13;
  using kinrx::FRAME;
  kinrx::RxrWalk& w = FRAME.walk;
  // The titles go to the reports in the lengths they expect, never read
  // past the host's text.
  kinrx::copy_field(w.RPTTXT, sizeof w.RPTTXT, RPTTXT, LRPTTXT);
  kinrx::copy_field(w.MODTTL, sizeof w.MODTTL, MODTTL, LMODTTL);
  // The initialiser is positional and must follow the member order of RxrArgs exactly. The null
  // pointers and the two zero units are placeholders that rxr_interface fills.
  kinrx::RxrArgs a{
      IREQ, NVL, NRPT, NJPT, X, F, JACV, w.RPTTXT, w.MODTTL, MODDESC, LMODDESC, MECHID, LMECHID,
      *NCOMP, *NRXN, *NREV, *NEXT, *NEXTCF, *NEXGRP, *NTEXP, *NACTCL, *NVPT, *NGLB,
      THERMO, GENOPT, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, INTRCOEF, INTPCOEF,
      SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS, ORDPTR, ORDIDX, ORDEXP,
      EXTRXN, EXTNGR, EXGPTR, EXGIDX, EXGMUL, ACTPTR, ACTLST, USRCLS,
      COMPTAB, nullptr, nullptr, MWCOMP, ATOMCNT, a60, KINRPAR,
      VIDXTAB, GPTR, GIDX, GNZPTR, IROW, JCOL, SGRPW,
      SAPTR, SAIDX, SBIDX, SCPTR, SCIDX, SDIDX, SEPTR, SEIDX, SFPTR, SFIDX, SGPTR,
      DUTAB, DUWRK, *LIWK, IWORK, *LRWK, RWORK, 0, 0, NERR, nullptr, nullptr};
  // The host's LUSTD and LUERR are outputs only: their incoming values are not read, and they are
  // written back for every request, including a context request.
  kinrx::rxr_interface(a, EPS);
  *LUSTD = a.LUSTD;
  *LUERR = a.LUERR;
}
