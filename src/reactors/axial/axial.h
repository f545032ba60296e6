// The axial engine: the one walk over collocation points and equation
// groups that the tube, the trickle bed and the bubbling bed share.
//
// A family describes itself once (AxialFamily below): its groups under the
// block's options, the kind of each group, how a group's values and
// derivatives are gathered, its phase rule, its inlet and outlet groups,
// the options it refuses, and its start values.  The engine then provides
// the family's structure export (axial_structure), its point routines for
// the residuals and Jacobian values that RXR_INTERFACE calls at every point
// (axial_point) and its start export (axial_start).  A family directory
// holds only its groups, its layout, its start placement and its report.
//
// ---- The whole block -----------------------------------------------------
// The variable vector holds NGLB global variables and then one block of
// NVPT variables per collocation point; an element has NCP+1 points (both
// ends included), the reactor NPTS = NE (NCP+1), and point j of element e
// is point (e-1)(NCP+1) + j.  A point-local position c (1..NVL, NVL = NGLB
// + NVPT) is global column c when c <= NGLB and c + (p-1) NVPT at point p.
//
// The pattern (IROW, JCOL, global rows and columns) lists: the inlet
// group, the rows of the first point, the rows of every other point in
// walk order (point 1 of each later element skipped: its rows are the
// continuity rows), the outlet group at the last point, and the continuity
// rows, variable v = 1..NVPT outer and element boundary e = 1..NE-1 inner,
// each +1 at v of the last point of element e, then -1 at v of the first
// point of element e+1.  Request 7 writes its values in exactly this order.
//
// ---- Groups --------------------------------------------------------------
// Group g (1..NGRP) works on a local vector gathered from the point vector
// PTVAL through the layout's lists: positions GIDX(GPTR(g)) ..
// GIDX(GPTR(g+1)-1), n_g = GPTR(g+1) - GPTR(g) words.  The inlet and outlet
// groups have no number and no list: their local vector is PTVAL itself
// and their columns are point-local positions.
//
// A group is one routine of the mode letter (AxialGroupFn) that receives
// an AxialCall.  'S' appends (row, column) pairs from irow(1), jcol(1):
// rows from 1 within the group, columns positions of its local vector
// (1..n_g), a negative column -c (point groups only) a run of NCP entries
// standing for position c at the element's other points in point order.
// A group must not write past the room of any list it is given (the view
// extents); when a list is short it still returns the counts it needs and
// sets short_room.  'J' writes its values from out(1) in exactly its 'S'
// order, 'R' its residuals in row order, 'I' start values into x.  Each
// mode returns its counts in rows and nnz as below.  Failures go to the
// call's own nerr (with the group's message); the engine stops at the
// first one and hands it to the host.
//
// Kinds (AxialKind):
//   Point     a family's own group (tube or bed group): no side lists, may
//             emit negative columns, gets the point arguments.  What it
//             emits at the reactor's first point is its own rule.
//   Flash     like Point, but no negative columns.
//   Extended  the extended-reaction equations: called only at the
//             reactor's first point, no side lists.
//   Block     a property block (the 33-argument interface): keeps side
//             lists.  'S' writes sgrpw and the SA, SC, SE, SF, SG slices
//             with their counts; rows = its SG count.
//   Kinetic   the kinetic rate block: keeps side lists as a Block.
// For the kinds without side lists the engine stores SGRPW(g) = 0, empty
// SA, SC, SE and SF entries and an SG entry of the group's row count.
//
// ---- Side lists ----------------------------------------------------------
// GNZPTR, SGRPW (one word per group) and the pointer lists SAPTR, SCPTR,
// SEPTR, SFPTR, SGPTR (NGRP+1 words) with their lists SAIDX/SBIDX,
// SCIDX/SDIDX, SEIDX, SFIDX, SGIDX are the structure export's.  Group 1's
// entries come from the first point, those of groups 2 and up from an
// interior point.  The host sizes each list (SAIDX ... SGIDX) with as many
// words as IROW and JCOL: the structure export checks them against the
// same capacity NNZ, and the count it returns with code 20 covers them.
//
// ---- Work ----------------------------------------------------------------
// In 'J' and 'R' the gathered words lie at the start of the point's buffer
// (PTJBUF or the residual scratch in RWORK); a group's real work area is
// what remains of RWORK after them.  In 'S' and 'I' the groups work in
// RWORK (after the gathered words in 'I') and IWORK.  A Block or Kinetic
// group's gathered values are max(n_g, its SF count) words, the words past
// n_g zero; derivatives, when gathered, follow them (n_g words).  Only the
// n_g gathered words are scattered back after 'I'.
//
// ---- Plugging a family in ------------------------------------------------
// 1. Adapters: a family's own groups take the tube's call (TubeGroup, the
//    RowWriter of reactors/tube/tubegroup.h stores nothing past a view and
//    counts on); tube_group<F> (reactors/tube/tubeblock.h) makes any such
//    routine an AxialGroupFn.  The property blocks take
//    axial_block_group<F> with axial_block_need<sizes>, the kinetic block
//    and the extended-reaction equations the stock AXIAL_KINETIC and
//    AXIAL_EXTENDED (axial_groups.h).  A group that takes other arguments
//    gets a small adapter of its own from AxialCall (the block's arrays
//    are in *c.blk, e.g. COMP_ID for a flash).
// 2. A plan function: fill AxialPlan.grp in the order of the point
//    routines (group g at grp[g-1], as the layout numbers them), with the
//    kind, the gathers in 'J' and 'R' and the phase rule of each group
//    (AxialPhase::Vapour / Liquid fixes the flag a block receives), and the
//    start steps (group numbers run in 'I', family functions between them).
//    The plan may depend on the options (a film group, a wall group by
//    heat balance); one routine may appear under several group numbers.
// 3. The descriptor: a constant AxialFamily {name, VIDXTAB entries, the
//    family's AxialFlags, plan, refuse, inlet, outlet, fresh}, initialised
//    as a constant so that loading the library runs nothing.
// 4. The exports (their argument lists are the tables of axial_args.h)
//    forward to axial_asdr and axial_ini with the descriptor;
//    the point routines of the interface's table call axial_rxr_point with
//    'R' and 'J'; the report is the family's own (reactors/axial/
//    axial_report.h serves the tube and the trickle bed).
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/ftypes.h"
#include "frame/rxr_family.h"
#include "reactors/axial/axial_args.h"

namespace kinrx {

constexpr fint AXIAL_MAX_GROUPS = 16;
constexpr fint AXIAL_MAX_STEPS = 24;
constexpr fint AXIAL_MAX_NCP = 10;  // points per element beyond the first

// ---- the block -------------------------------------------------------------

// The structure export's pattern and side lists (host arrays, 1-based).
// In the point routines IROW, JCOL and SGIDX are not used.
struct AxialLists {
  fint* GNZPTR = nullptr;
  fint* SGRPW = nullptr;
  fint *SAPTR = nullptr, *SAIDX = nullptr, *SBIDX = nullptr;
  fint *SCPTR = nullptr, *SCIDX = nullptr, *SDIDX = nullptr;
  fint *SEPTR = nullptr, *SEIDX = nullptr;
  fint *SFPTR = nullptr, *SFIDX = nullptr;
  fint *SGPTR = nullptr, *SGIDX = nullptr;
};

// Everything a group may read of one reactor block, as views over the
// host's arrays (extents from the counts).
struct AxialBlock {
  fint NCOMP = 0, NRXN = 0, NREV = 0, NEXT = 0, NEXTCF = 0, NEXGRP = 0, NTEXP = 0, NACTCL = 0;
  fint NVPT = 0, NGLB = 0, NVL = 0;
  fint* THERMO = nullptr;          // 75 words; property routines set and restore word 2
  const fint* GENOPT = nullptr;    // 100 words (may be null where an export does not take it)
  Vec<const fint> CFGOPT, KINOPT;  // 40, 15
  Mat<const fint> RXNREC;          // (24, NRXN)
  Vec<const fint> INTRPTR, INTPPTR, INTRIDX, INTPIDX;
  Vec<const freal> INTRCOEF, INTPCOEF;
  Vec<const fint> SPRPTR, SPRRXN, SPRPOS, SPPPTR, SPPRXN, SPPPOS;
  Vec<const fint> ORDPTR, ORDIDX;
  Vec<const freal> ORDEXP;
  Vec<const fint> EXTRXN, EXTNGR, EXGPTR, EXGIDX;
  Vec<const freal> EXGMUL;
  Vec<const fint> ACTPTR, ACTLST;
  Mat<const fint> USRCLS;          // (10, 0:40)
  Vec<const fint> COMP_ID;         // NCOMP host identifiers (may be empty in 'S')
  Vec<const freal> MWCOMP;         // NCOMP
  Mat<const freal> ATOMCNT;        // (5, NCOMP)
  Vec<const freal> KINRPAR;        // 10 (empty in 'S')
  // Layout of the family (VIDXTAB: the family's entry count).
  Vec<const fint> VIDXTAB, GPTR, GIDX;
  AxialLists L;
  // Workspaces and messages.
  fint LIWK = 0;
  fint* IWORK = nullptr;
  fint LRWK = 0;
  freal* RWORK = nullptr;
  fint LUSTD = 0, LUERR = 0;
  fint* NERR = nullptr;
  // The residual scratch that RXR_INTERFACE lends ('R'; not read).
  fint* RESBUF = nullptr;
};

// Reaction-store and component views from the host's raw arrays, with
// their extents taken from the counts and pointer lists.  Arrays may be
// null where an export does not receive them (their views stay empty).
struct AxialNetIn {
  fint NCOMP, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL;
  const fint *CFGOPT, *KINOPT, *RXNREC;
  const fint *INTRPTR, *INTPPTR, *INTRIDX, *INTPIDX;
  const freal *INTRCOEF, *INTPCOEF;
  const fint *SPRPTR, *SPRRXN, *SPRPOS, *SPPPTR, *SPPRXN, *SPPPOS;
  const fint *ORDPTR, *ORDIDX;
  const freal* ORDEXP;
  const fint *EXTRXN, *EXTNGR, *EXGPTR, *EXGIDX;
  const freal* EXGMUL;
  const fint *ACTPTR, *ACTLST, *USRCLS;
  const fint* COMP_ID;
  const freal *MWCOMP, *ATOMCNT, *KINRPAR;
};
void axial_bind_net(AxialBlock& b, const AxialNetIn& in);

// ---- one call of a group -----------------------------------------------------

struct AxialCall {
  char mode = ' ';
  fint group = 0;                 // 1..NGRP; 0 for the inlet and outlet groups
  const AxialBlock* blk = nullptr;
  // Point arguments.  'S': jpt = 1 and ipt the point type (1 the reactor's
  // first point, 2 the interior pattern); 'J', 'R': JPT and IPT of the
  // walk; 'I': jpt = ipt = 1.
  fint ncp = 0, jpt = 1, ipt = 1, npts = 0;
  freal z = 0.0;
  fint phase = 0;                 // the group's phase flag (Block groups)
  // Local vector ('J', 'R', 'I'; empty in 'S').
  Vec<freal> x;                   // gathered values (in/out in 'I')
  Vec<const freal> xd;            // gathered derivatives (empty when not gathered)
  fint nloc = 0;                  // n_g (the inlet and outlet: NVL)
  Vec<const freal> ptcol;         // 'J': C(1..NCP+1), the derivative row of this point
  // Work.
  fint lrwk = 0;
  freal* rwork = nullptr;
  fint liwk = 0;
  fint* iwork = nullptr;
  // 'S' output: pairs, with the room as extents.
  Vec<fint> irow, jcol;
  // Side lists.  'S': slices from the group's pointer entries with the
  // room as extents; the group sets the counts.  'J', 'R', 'I': the slices
  // of the structure pass with the counts as extents.
  fint sgrpw = 0;
  fint nsa = 0;
  Vec<fint> saidx, sbidx;
  fint nsc = 0;
  Vec<fint> scidx, sdidx;
  fint nse = 0;
  Vec<fint> seidx;
  fint nsf = 0;
  Vec<fint> sfidx;
  fint nsg = 0;
  Vec<fint> sgidx;                // 'R': the residual scratch in its place (not read)
  // 'J' values or 'R' residuals, from the group's first slot.
  Vec<freal> out;
  // Counts.  'S' out: rows and nnz.  'J' in: nnz of the pattern (-1 when
  // the engine does not know it: point groups at the first point); out:
  // values written.  'R' in: rows of the pattern (-1 likewise); out:
  // residuals written.
  fint rows = 0, nnz = 0;
  bool short_room = false;        // 'S': a list had no room; the counts are what is needed
  fint liwk_need = 0;             // 'S': integer work the group needs; above liwk it wrote
                                  // nothing and its counts are bounds of what it needs
  fint nerr = 0;                  // the group's error word (0 on entry)
};

using AxialGroupFn = void (*)(AxialCall& c);

enum class AxialKind : unsigned char { Point, Flash, Extended, Block, Kinetic };
enum class AxialPhase : unsigned char { None, Reacting, Vapour, Liquid };

// What a group needs of the lists and workspaces in a mode, for groups
// that do not check the room they are given themselves: the engine makes
// sure of it before the call (and counts it as needed when it is short).
struct AxialNeed {
  fint pairs = 0;                 // 'S': IROW/JCOL words written before compaction
  fint chain = 0, compact = 0, se = 0, sf = 0, sg = 0;  // 'S': side-list words
  fint liwk = 0, lrwk = 0;        // every mode: integer and real work words
};
using AxialNeedFn = AxialNeed (*)(const AxialBlock& b, char mode, fint sgrpw);

struct AxialGroup {
  const char* name = "";          // for messages
  AxialKind kind = AxialKind::Point;
  AxialGroupFn fn = nullptr;
  bool deriv_j = false;           // gathered with derivatives in 'J'
  bool deriv_r = false;           // gathered with derivatives in 'R'
  AxialPhase phase = AxialPhase::None;
  AxialNeedFn need = nullptr;     // null: the group checks its own room and needs no work
};

// ---- start values --------------------------------------------------------------

// The start export's arguments besides the block.
struct AxialStart {
  const AxialBlock* blk = nullptr;
  freal* X = nullptr;             // the variable vector
  fint NE = 0, NCP = 0;
  const freal* EPS = nullptr;     // the smoothing threshold, copied into EPSPOW on every call
  const freal* FEED = nullptr;    // five scalars, then NCOMP mole fractions
  const freal* SPEC = nullptr;
  freal TREF = 0.0;
  const freal *RXNLNA = nullptr, *RXNEA = nullptr, *KEQCOF = nullptr, *KEQMUL = nullptr, *RXNTEXP = nullptr;
  const freal *USRINI1 = nullptr, *USRINI2 = nullptr;
  fint phase = 0;                 // the start routine's phase flag
  // Word w of layout entry k at the first point (1-based).
  freal& at(fint k, fint w = 1) const { return X[blk->VIDXTAB(k) + w - 2]; }
  fint length(fint k) const { return blk->VIDXTAB(k + 1) - blk->VIDXTAB(k); }
};

// A family step of the start sequence: true when it went well (on a
// failure it has written its box and set *blk->NERR).
using AxialStartFn = bool (*)(const AxialStart& s);

// One step of the recompute: group g in mode 'I' (gathered from the first
// point, called, scattered back) when g > 0, else the family routine fn.
struct AxialStartStep {
  fint group = 0;
  AxialStartFn fn = nullptr;
};

// Entries of a family's layout that receive the kinetic and user start
// values in 'B' (axial_place_kinetic).  A zero entry places nothing.
struct AxialKineticEntries {
  fint act, tref, lna, ea, texp, keqmul, keqcof;
  fint usr1[3];  // blocks of USRINI1: USRCLS(2,0), (4,0), (3,0) words
  fint usr2[3];  // blocks of USRINI2: USRCLS(5,0), (7,0), (6,0) words
};
// The activity block := 1.0; TREF (when KINOPT(13) = 132); RXNLNA, RXNEA,
// the temperature exponents, KEQMUL and KEQCOF; the user start values.
void axial_place_kinetic(const AxialStart& s, const AxialKineticEntries& e);

// ---- the family ------------------------------------------------------------------

// The group sequence and the start sequence under the block's options.
struct AxialPlan {
  fint ngrp = 0;
  AxialGroup grp[AXIAL_MAX_GROUPS];   // group g at grp[g-1]
  fint nstart = 0;
  AxialStartStep start[AXIAL_MAX_STEPS];
};

// The phase flag each assembly routine keeps: +1 from CFGOPT(29) = 291, -1
// from 292, otherwise the value it had (0 before any setting).
struct AxialFlags {
  fint s = 0, j = 0, r = 0, i = 0;
};

struct AxialFamily {
  const char* name = "";          // in messages ("tubular")
  fint nvidx = 0;                 // entries of the family's VIDXTAB
  AxialFlags* flags = nullptr;    // the family's own words (static storage)
  // The groups and the start sequence of the block's options.
  void (*plan)(const AxialBlock& b, AxialPlan& p) = nullptr;
  // Options the family cannot evaluate: writes its box, sets *b.NERR and
  // returns true.  Called by the structure and start exports before
  // anything is written.  May be null.
  bool (*refuse)(const AxialBlock& b) = nullptr;
  AxialGroupFn inlet = nullptr;   // at the reactor's first point, before group 1
  AxialGroupFn outlet = nullptr;  // at the last point, after the last group
  AxialStartFn fresh = nullptr;   // mode 'B': places feed, specifications, parameters
  // The recompute: what the family cannot start from in the host's vector
  // (its box and *NERR set, false), checked before any step writes.  May
  // be null.
  AxialStartFn check = nullptr;
};

// ---- the engine --------------------------------------------------------------------

// Structure export.  nnz in: capacity of IROW, JCOL and of every side list;
// out: the nonzeros, or with *NERR = 20 the count needed.  liwk in: the
// length of IWORK; out with *NERR = 10: the length needed.  Also *NERR = 1
// (with a box) for NE < 1, NCP outside 1..10, a pattern that names a
// position outside a group's local vector, or what the family or a group
// refuses.  Nothing is written past IROW, JCOL, the side lists or IWORK.
struct AxialStructure {
  fint* NVAR;
  fint* NEQ;
  fint* NNZ;
  fint* LIWK;
  fint* IROW;
  fint* JCOL;
  fint NE, NCP;
};
void axial_structure(const AxialFamily& fam, AxialBlock& b, const AxialStructure& s);

// One collocation point of the walk of RXR_INTERFACE.
struct AxialPoint {
  fint NCP = 0, JPT = 0, IPT = 0, NPTS = 0;
  freal Z = 0.0;
  const freal* PTVAL = nullptr;   // NVL words
  const freal* PTDER = nullptr;   // NVL words
  const freal* PTCOL = nullptr;   // 'J': NCP+1 words
  freal* BUF = nullptr;           // the point's buffer: PTJBUF ('J') or the scratch from PTCOL ('R')
  fint LBUF = 0;                  // words of RWORK from BUF on
};
// mode 'J' or 'R': the point's values or residuals from out[0]; *count the
// number written.  Does nothing (count 0) when *b.NERR is already set.
void axial_point(const AxialFamily& fam, AxialBlock& b, const AxialPoint& pt, char mode, freal* out,
                 fint* count);

// The point routine of a family as RXR_INTERFACE calls it (rxr_family.h):
// binds the interface's arguments and runs axial_point.
void axial_rxr_point(const AxialFamily& fam, const RxrArgs& a, const RxrPoint& pt, char mode, freal* out,
                     fint* count);

// Start export: 'B' clears X(1..NVL) and calls the family's placement;
// any other letter runs the plan's start steps on the first point and
// copies the first point's block to every point.  *NERR is cleared first;
// NE < 1, NCP outside 1..10, short workspaces, what the family refuses and
// what its start check finds are boxed with *NERR = 1 before X is written.
void axial_start(const AxialFamily& fam, AxialBlock& b, AxialStart& s, char mode);

// ---- the exports ----------------------------------------------------------------
// The bodies of the three families' structure and start exports, on the
// exports' own arguments (a family's export forwards them with its
// descriptor).  The structure export hands argument 37 to the groups as
// COMP_ID (NCOMP words; null: none), the start export GENOPT as it is
// (null: none): a family whose groups do not read them passes null.  The
// start export's mode letter is MODE(1) (no letter when LMODE is 0: a
// recompute).

void axial_asdr(const AxialFamily& fam, const AxialAsdrArgs& a);
void axial_ini(const AxialFamily& fam, const AxialIniArgs& a);

// An ERROR box on both message units (LUSTD, then LUERR); *b.NERR := 1.
void axial_refuse(const AxialBlock& b, std::initializer_list<std::string_view> lines);

// The recompute's check of the host's feed (layout entry `feed`, its word
// 5 the molar volume): a molar volume of 0 is refused with a box, since
// the molar density of every point's start is formed from it.
bool axial_feed_volume_ok(const AxialStart& s, fint feed);

// The phase flag word of a routine after CFGOPT(29).
fint axial_phase_update(fint& flag, Vec<const fint> cfgopt);

}  // namespace kinrx
