// The evaluation interface's view of a reactor block and the family table
// through which RXR_INTERFACE reaches the model families.
//
// RXR_INTERFACE binds the host's 89 arguments into one RxrArgs and hands
// it, unchanged, to the family routine of the request.  Arrays are the
// host's own (raw addresses of their first word, 1-based in every
// description); a routine writes only what its mode writes (F, JACV, the
// count words, IWORK, RWORK, NERR and, for the reports, the lent lists).
//
// Plugging a family in: declare its routines (the signatures below) in the
// family's own header, include that header in src/frame/rxr_family.cpp and
// put their addresses into that family's entry of RXR_FAMILIES.  Until an
// entry holds a routine the interface refuses the request through NERR
// ("not available"; for the stirred tank also IREQ := -1) and calls
// nothing.  Tests may overwrite entries and must restore them
// (RxrFamilyGuard).
//
//   class CFGOPT(5)       family      residuals      Jacobian     report
//   54                    tank        whole model    whole model  once
//   57                    trickle     per point      per point    once
//   58                    bubbling    per point      per point    once
//   any other             tube        per point      per point    once
//
// Axial point routines (requests 2 and 7).  The collocation driver walks
// the elements e = 1..NE and in each the points JPT = 1..NCP+1, skipping
// JPT = 1 of every element after the first (its rows are the continuity
// equations the driver appends after the last point).  At each point it
// fills the point work vector at the start of RWORK (PTVAL, PTDER, PTCOL),
// sets Z in the reactor context and calls
//     res(args, point, &F(k), args.NRPT)      request 2
//     jac(args, point, &JACV(k), args.NJPT)   request 7
// where k = 1 + the values written so far.  The routine writes its
// residuals (Jacobian values in the order of its structure pattern) from
// out[0] on and stores their number in *count; the driver advances k by
// it.  A failure is reported through *args.NERR (with the routine's own
// message); the walk still goes on to the last point.
//
// Stirred tank (class 54): one call per request,
//     res(args, F, args.NRPT) / jac(args, JACV, args.NJPT)
// from position 1, with NERR cleared before; a non-zero NERR afterwards
// makes the interface set IREQ := -1.  The tank reads RWORK / LRWK itself.
//
// Reports (request 5): rpt(args, report); the axial reports receive the
// reactor length RLEN (the last element boundary) in report.RLEN.
//
// The order of the whole block's Jacobian pattern, which the structure
// exports build (IROW, JCOL as global rows and columns) and request 7
// writes value for value: point by point, IPT = 1..NPTS skipping point 1
// of every element after the first, the rows the point routine emits there
// (the inlet group first at IPT = 1, the outlet group last at IPT = NPTS);
// then the continuity rows, variable v = 1..NVPT outer and element
// boundary e = 1..NE-1 inner, each with +1 at variable v of the last point
// of element e and then -1 at variable v of the first point of element
// e+1.  Point j of element e is point (e-1)(NCP+1) + j; a point-local
// position c is global column c when c <= NGLB, else c + (IPT-1) NVPT.
// The stirred tank has no points and no continuity rows.
//
// Mode letters of the equation routines: 'S' pattern (rows from 1 within
// the block, columns positions in the block's gathered local vector, a
// negative column -c a run of NCP entries for position c at the element's
// other points in point order), 'I' initial values, 'J' values in exactly
// the 'S' order, 'R' residuals in row order; any other letter does
// nothing.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// The block's arguments as the host passed them (the names the export lists use).
struct RxrArgs {
  // Request and counts written back.
  fint* IREQ;
  fint* NVL;   // written only for requests 2 and 7 of the axial families
  fint* NRPT;  // residuals of the last point (axial) or of the tank
  fint* NJPT;  // Jacobian values likewise
  freal* X;    // NGLB globals, then one block of NVPT words per point
  freal* F;
  freal* JACV;
  // Text: the report and model titles blank-padded to 48 and 32
  // characters (the interface's own copies), the description and the
  // mechanism identifier as the host passed them.
  char* RPTTXT;    // 48
  char* MODTTL;    // 32
  char* MODDESC;
  flen LMODDESC;
  char* MECHID;
  flen LMECHID;
  // The eight model counts and the point layout.
  fint NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL;
  fint NVPT, NGLB;
  // Option blocks.
  fint* THERMO;  // 75
  fint* GENOPT;  // 100
  fint* CFGOPT;  // 40
  fint* KINOPT;  // 15
  // Reaction store.
  fint* RXNREC;
  fint *INTRPTR, *INTPPTR, *INTRIDX, *INTPIDX;
  freal *INTRCOEF, *INTPCOEF;
  fint *SPRPTR, *SPRRXN, *SPRPOS, *SPPPTR, *SPPRXN, *SPPPOS;
  fint *ORDPTR, *ORDIDX;
  freal* ORDEXP;
  fint *EXTRXN, *EXTNGR, *EXGPTR, *EXGIDX;
  freal* EXGMUL;
  fint *ACTPTR, *ACTLST, *USRCLS;
  // Components: COMP_ID is the interface's zero-filled 200-word copy of
  // field 15 of COMPTAB; RPTFLAG is field 16 (NCOMP words) as passed.
  fint* COMPTAB;
  fint* COMP_ID;
  fint* RPTFLAG;
  freal* MWCOMP;
  freal* ATOMCNT;
  void* ARG60;  // argument 60, passed on unread
  freal* KINRPAR;
  // The family's layout and the structure export's pattern and side lists.
  fint *VIDXTAB, *GPTR, *GIDX;
  fint *GNZPTR, *IROW, *JCOL, *SGRPW;
  fint *SAPTR, *SAIDX, *SBIDX, *SCPTR, *SCIDX, *SDIDX, *SEPTR, *SEIDX, *SFPTR, *SFIDX, *SGPTR;
  // Collocation tables.
  fint* DUTAB;
  freal* DUWRK;
  // Workspaces and messages.
  fint LIWK;
  fint* IWORK;
  fint LRWK;
  freal* RWORK;
  fint LUSTD, LUERR;
  fint* NERR;
  // Lent by the interface: one zero word, and the 20032-word list handed to
  // the residual routines in the place of the distinct-row list.
  fint* ZDUM;
  fint* RESBUF;
};

// The current collocation point of the walk.
struct RxrPoint {
  fint NCP;    // DUTAB(2); an element has NCP+1 points
  fint JPT;    // point within its element, 1..NCP+1
  fint IPT;    // point along the reactor, 1..NPTS
  fint NPTS;   // NE (NCP+1)
  freal Z;     // axial position
  fint NVL;    // NGLB + NVPT
  freal* PTVAL;   // NVL words: X(1..NGLB), then the point's block
  freal* PTDER;   // NVL words: 0 for the globals, then dX/dz of each point variable
  freal* PTCOL;   // N words: request 7 A(JPT,k)/h; request 2 scratch
  freal* PTJBUF;  // request 7: the Jacobian routine's buffer, after PTCOL
  // Words the routine may use from its buffer on: from PTCOL (LRWK - 2 NVL)
  // for the residual routine, from PTJBUF (LRWK - 2 NVL - N) for the
  // Jacobian routine.
  fint LRWK;
};

// What the interface hands to the reports besides RxrArgs.
struct RxrReport {
  fint LURPT;       // report unit
  freal RLEN;       // axial families: the last element boundary
  char* ABBRLST;    // 200 names of 32 characters
  fint* ABBRLEN;    // 200
  char* NAMELST;    // 200 names of 32 characters
  fint* SORTLST;    // 200 (axial)
  freal* RPTW12;    // 12 (axial)
  freal* RPTW5;     // 5 (axial)
};

using RxrPointRoutine = void (*)(const RxrArgs& args, const RxrPoint& point, freal* out, fint* count);
using RxrTankRoutine = void (*)(const RxrArgs& args, freal* out, fint* count);
using RxrReportRoutine = void (*)(const RxrArgs& args, const RxrReport& report);

struct RxrAxialFamily {
  const char* name;  // for the "not available" message
  RxrPointRoutine res;
  RxrPointRoutine jac;
  RxrReportRoutine rpt;
};

struct RxrTankFamily {
  const char* name;
  RxrTankRoutine res;
  RxrTankRoutine jac;
  RxrReportRoutine rpt;
};

struct RxrFamilyTable {
  RxrTankFamily tank;       // class 54
  RxrAxialFamily tube;      // 51, 52, 53, 56 and every other class
  RxrAxialFamily trickle;   // 57
  RxrAxialFamily bubbling;  // 58
};

extern RxrFamilyTable RXR_FAMILIES;

// Restores the family table when it goes out of scope (tests).
struct RxrFamilyGuard {
  RxrFamilyTable saved = RXR_FAMILIES;
  RxrFamilyGuard() = default;
  RxrFamilyGuard(const RxrFamilyGuard&) = delete;
  RxrFamilyGuard& operator=(const RxrFamilyGuard&) = delete;
  ~RxrFamilyGuard() { RXR_FAMILIES = saved; }
};

}  // namespace kinrx
