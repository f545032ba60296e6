// The static storage of the evaluation frame: everything the interface,
// the thermodynamic-derivative routines and the phase closures keep between
// calls or use as fixed work space.  One object, FRAME; nothing here is
// allocated at run time.  The library is single-threaded and these routines
// are not re-entrant.
#pragma once

#include "common/ftypes.h"
#include "common/limits.h"
#include "frame/thermodx.h"

namespace kinrx {

// One thermodynamic-derivative routine's own words.
struct ThermoDxState {
  bool started = false;  // the message units have been fetched
  fint lustd = 0, luerr = 0;
  char model[16] = {};   // "QVM_THERMODX", blank-padded
  freal w4 = 0.0;        // the host's one-word fourth work item
};

// Work lists that the interface lends to the reports (kept between calls;
// what the reports put into them is theirs).
struct RxrLent {
  char ABBRLST[MAX_COMPONENTS * LEN_COMPNAME] = {};
  fint ABBRLEN[MAX_COMPONENTS] = {};
  char NAMELST[MAX_COMPONENTS * LEN_COMPNAME] = {};
  fint SORTLST[MAX_COMPONENTS] = {};
  freal RPTW12[12] = {};
  freal RPTW5[5] = {};
  fint ZDUM = 0;               // never written
  fint RESBUF[20032] = {};     // never written; stands in for the distinct-row list
};

// The point-walk words of the interface.
struct RxrWalk {
  fint LURPT = 0;
  fint NCP = 0, NPTS = 0, IPT = 0, JPT = 0;
  freal Z = 0.0;
  freal RLEN = 0.0;
  fint COMPID[MAX_COMPONENTS] = {};  // the staged component identifiers
  char RPTTXT[48] = {};              // the report and model titles, blank-padded
  char MODTTL[32] = {};
};

// PHTHERM's property vectors and per-component arrays for the host call
// and the derivative array of QVM_RTHERMODX (two blocks of n+2 words).
struct PhthermState {
  freal propl[20] = {}, propv[20] = {};
  freal w1[MAX_COMPONENTS] = {}, w2[MAX_COMPONENTS] = {}, w3[MAX_COMPONENTS] = {};
  freal w4 = 0.0;
  freal deriv[2 * (MAX_COMPONENTS + 2)] = {};
};

struct FrameState {
  RxrWalk walk;
  RxrLent lent;
  ThermoDxState rthermodx, rthermodxw;
  freal awork[MAX_AWORK] = {};  // QVM_RTHERMODX's work area
  PhthermState phtherm;
};

extern FrameState FRAME;

}  // namespace kinrx
