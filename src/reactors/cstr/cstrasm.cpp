// The stirred tank assembled (see cstr.h).
#include <algorithm>
#include <string>

#include "common/fmt.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "common/shared_state.h"
#include "reactors/cstr/cstr.h"
#include "reactors/cstr/cstrfam.h"
#include "reactors/cstr/cstrgrp.h"
#include "reactors/cstr/cstrvidx.h"

namespace kinrx {

// The neighbouring blocks of groups 1 to 3.
CstrBlockTable CSTR_BLOCKS = {
    {"extended-reaction equations", cstr_exr_block, cstr_exr_sizes},
    {"product phase closure", cstr_phase_block, cstr_phase_sizes},
    {"kinetic rate block", cstr_kin_block, cstr_kin_sizes},
};

namespace {

// The reacting-phase word the blocks get, from the configuration of the
// block at hand on every call: +1 vapour from CFGOPT word 29 = 291, -1
// liquid from 292, 0 from any other word (which cstr_check refuses).
fint reacting_phase(const fint* cfgopt) { return cfgopt[28] == 291 ? 1 : cfgopt[28] == 292 ? -1 : 0; }

// Callers reach this with g from 1 to 3; groups 4 to 7 go through kOwn[g - 4] instead.
const CstrBlock& block_of(fint g) {
  return g == 1 ? CSTR_BLOCKS.exr : g == 2 ? CSTR_BLOCKS.phase : CSTR_BLOCKS.kin;
}

// The tank's own groups 4 to 7 with their pair and row counts.
struct OwnGroup {
  CstrGroup run;
  // The component balances have 7 n + 3 pairs: n + 3 in the total row and 6 in each of the n
  // component rows, so n = 2 gives 17. cstr_structure tests this count against the capacity before
  // the group writes its pairs.
  fint pairs_a, pairs_b;  // pairs = pairs_a n + pairs_b
  fint rows_a, rows_b;
};
constexpr OwnGroup kOwn[4] = {{CSTRMAS, 7, 3, 1, 1}, {CSTRENE, 0, 5, 0, 1}, {CSTRDP, 0, 3, 0, 1}, {CSTRVOL, 0, 4, 0, 1}};

// Code 1 marks an error that more room cannot cure; cstr_structure uses 20 for arrays that are too
// short.
void fail(const CstrModel& m, std::initializer_list<std::string_view> lines) {
  BoxSpec spec;
  msgbox(m.LUSTD, m.LUERR, spec, lines);
  *m.NERR = 1;
}

// GPTR holds 1-based starts with one entry more than there are groups, so group g owns GIDX
// entries GPTR[g-1] to GPTR[g]-1, and equal neighbours mean an empty group.
fint glen(const CstrModel& m, fint g) { return m.GPTR[g] - m.GPTR[g - 1]; }

// The extended-reaction equations of a tank without extended reactions
// have no rows and no values: the group is passed over.
bool skipped(const CstrModel& m, fint g) { return g == 1 && m.next < 1; }

// The checks every routine makes before it reads the vector: counts within
// the build limits, one reacting phase (the phase closure evaluates the
// vapour or the liquid), the net generation rates the mole balances
// gather, and gather lists that stay inside the vector.
bool cstr_check(const CstrModel& m) {
  // The upper limit on ncomp also protects CSTRSTM, whose local derivative array holds
  // MAX_COMPONENTS values.
  if (m.ncomp < 0 || m.ncomp > MAX_COMPONENTS || m.nrxn < 0 || m.nrev < 0 || m.next < 0 || m.nextcf < 0 ||
      m.nexgrp < 0 || m.ntexp < 0 || m.nactcl < 0) {
    fail(m, {"  The stirred tank's model counts lie outside the", "  limits of this library build."});
    return false;
  }
  if (m.CFGOPT[28] != 291 && m.CFGOPT[28] != 292) {
    FLine l;
    l.a("  or LIQUID; the phase code is").i(m.CFGOPT[28], 6).a(".");
    fail(m, {"  The stirred tank evaluates one reacting phase:", "  the reactor phase must be GAS, VAPOR", l.view()});
    return false;
  }
  if (m.KINOPT[8] == 0) {
    fail(m, {"  The stirred tank needs the net generation rates",
             "  as variables of the equation system; kinetic", "  option 9 of this configuration is 0."});
    return false;
  }
  // The last table entry points one past the final variable, so a value of 121 means 120
  // variables.
  const fint nvar = m.VIDXTAB[CSTR_NVIDX - 1] - 1;
  // The order matters here: the starts must begin at 1 and not fall before GPTR[CSTR_NGRP] can
  // bound the walk over GIDX. Once this passes, gather and scatter index the vector without
  // further tests.
  bool ok = m.GPTR[0] == 1;
  for (fint g = 1; g <= CSTR_NGRP && ok; ++g) ok = m.GPTR[g] >= m.GPTR[g - 1];
  for (fint k = 1; ok && k < m.GPTR[CSTR_NGRP]; ++k) ok = m.GIDX[k - 1] >= 1 && m.GIDX[k - 1] <= nvar;
  if (!ok) {
    fail(m, {"  The stirred tank's gather lists do not match its", "  layout table."});
    return false;
  }
  return true;
}

// Without a pattern at hand, as in the structure pass and the starting values, the block's stored
// SGRPW word counts as 0. A block with no size routine gets default sizes.
CstrBlockSizes sizes_of(const CstrModel& m, fint g, const fint* sgrpw = nullptr) {
  const CstrBlock& b = block_of(g);
  return b.sizes != nullptr ? b.sizes(m, glen(m, g), sgrpw != nullptr ? sgrpw[g - 1] : 0) : CstrBlockSizes{};
}

// Gathers group g into RWORK (the kinetic block's values followed by as
// many zeros, their axial derivatives); returns the local vector.
freal* gather(const freal* x, const CstrModel& m, fint g, fint mult) {
  const fint L = glen(m, g);
  const fint* gx = m.GIDX + m.GPTR[g - 1] - 1;
  freal* v = m.RWORK;
  // GIDX holds 1-based positions of the whole vector, hence the shift by one. The local copy lives
  // at the start of RWORK and lasts only until the next group is gathered.
  for (fint k = 0; k < L; ++k) v[k] = x[gx[k] - 1];
  for (fint k = L; k < mult * L; ++k) v[k] = 0.0;
  return v;
}

// The inverse of gather, used for starting values. The full local vector goes back, so entries the
// group left alone return unchanged; if a position is listed twice, the later entry wins.
void scatter(freal* x, const CstrModel& m, fint g) {
  const fint L = glen(m, g);
  const fint* gx = m.GIDX + m.GPTR[g - 1] - 1;
  for (fint k = 0; k < L; ++k) x[gx[k] - 1] = m.RWORK[k];
}

// Twice the length applies to the kinetic block's Jacobian and residual calls alone. gather and
// value_call must both use this factor, or the block's work area would overlap its local vector.
fint mult_of(fint g, char mode) { return g == 3 && (mode == 'J' || mode == 'R') ? 2 : 1; }

// The work area is checked once per call, before any group runs.
bool work_ok(const CstrModel& m, const fint* sgrpw) {
  const fint need = cstr_rwork_need(m, sgrpw);
  if (m.LRWK >= need && m.RWORK != nullptr) return true;
  FLine l;
  l.a("  LRWK has at least to be").i(need, 10);
  fail(m, {"  not enough real workspace for the stirred tank", l.view()});
  return false;
}

// Builds the call for a block whose local vector gather has put, or is about to put, into RWORK.
// Without a pattern, as for starting values, the side lists and counts are left for the caller to
// set.
CstrBlockCall value_call(char mode, const CstrModel& m, fint g, fint phase, const CstrPattern* p) {
  CstrBlockCall c;
  c.mode = mode;
  c.m = &m;
  c.group = g;
  c.phase = phase;
  const fint mult = mult_of(g, mode);
  c.nv = glen(m, g);
  c.v = m.RWORK;
  c.liwk = m.LIWK;
  c.iwork = m.IWORK;
  // The block's own work starts behind the local vector. With 40 kinetic entries, a Jacobian call
  // and LRWK = 500, w begins at RWORK + 80 and lw is 420.
  c.w = m.RWORK + mult * c.nv;
  c.lw = m.LRWK - mult * c.nv;
  if (p != nullptr) {
    const fint i = g - 1;
    c.npair = p->GNZPTR[i + 1] - p->GNZPTR[i];
    // SGPTR advances by the row count in cstr_structure, so its differences give the rows of a
    // group even when the block wrote no row list.
    c.nrow = p->SGPTR[i + 1] - p->SGPTR[i];
    c.sgrpw = p->SGRPW[i];
    // Turns a 1-based pointer pair into a start address and a count: ptr values 5 and 9 give list
    // + 4 and 4 entries. The cast is needed because the call record is shared with the structure
    // pass, which writes these lists.
    auto slice = [](const fint* ptr, const fint* list, fint i0, fint& count) {
      count = ptr[i0 + 1] - ptr[i0];
      return const_cast<fint*>(list + ptr[i0] - 1);
    };
    // SBIDX runs parallel to SAIDX, and SDIDX to SCIDX, under one pointer list each; the repeated
    // count is dropped.
    fint dummy = 0;
    c.sa = slice(p->SAPTR, p->SAIDX, i, c.nsa);
    c.sb = slice(p->SAPTR, p->SBIDX, i, dummy);
    c.sc = slice(p->SCPTR, p->SCIDX, i, c.nsc);
    c.sd = slice(p->SCPTR, p->SDIDX, i, dummy);
    c.se = slice(p->SEPTR, p->SEIDX, i, c.nse);
    c.sf = slice(p->SFPTR, p->SFIDX, i, c.nsf);
    c.sg = p->SGIDX != nullptr ? slice(p->SGPTR, p->SGIDX, i, c.nsg) : nullptr;
  }
  return c;
}

// Holds what the modes share; the caller adds the row, column, value and count pointers its mode
// writes to.
CstrGroupArgs own_args(char mode, const CstrModel& m, freal* v) {
  CstrGroupArgs a;
  a.mode = mode;
  a.ncomp = m.ncomp;
  a.v = v;
  a.lustd = m.LUSTD;
  a.luerr = m.LUERR;
  a.nerr = m.NERR;
  return a;
}

// Unlike the groups, the stream relations work on the whole vector through VIDXTAB, so nothing is
// gathered. The structure pass hands in a null x because it needs positions alone.
CstrStmArgs stm_args(char mode, const CstrModel& m, freal* x) {
  CstrStmArgs a;
  a.mode = mode;
  a.cfgopt = Vec<const fint>(m.CFGOPT, CFGOPT_WORDS);
  a.ncomp = m.ncomp;
  a.mwcomp = Vec<const freal>(m.MWCOMP, m.ncomp);
  a.vidxtab = Vec<const fint>(m.VIDXTAB, CSTR_NVIDX);
  a.x = Vec<freal>(x, m.VIDXTAB[CSTR_NVIDX - 1] - 1);
  return a;
}

void count_mismatch(const CstrModel& m, fint g, const char* what, fint got, fint want) {
  FLine l1, l2;
  l1.a("  The stirred tank's group").i(g, 2).a(" wrote").i(got, 8).a(" ").a(what);
  l2.a("  where its structure has").i(want, 8).a(".");
  fail(m, {l1.view(), l2.view()});
}

}  // namespace

// The groups run one after another in the same RWORK, so the need is the largest group's and not
// the sum. A kinetic group of 40 entries with 100 words of block work asks for 2 * 40 + 100 = 180.
fint cstr_rwork_need(const CstrModel& m, const fint* sgrpw) {
  fint need = 0;
  for (fint g = 1; g <= CSTR_NGRP; ++g) {
    if (skipped(m, g)) continue;
    const fint work = g <= 3 ? sizes_of(m, g, sgrpw).work : 0;
    need = std::max(need, (g == 3 ? 2 : 1) * glen(m, g) + work);
  }
  return need;
}

// Writes the pattern that the value routines later follow entry by entry: stream relations first,
// then groups 1 to 7. NNZ carries the capacity of the arrays in and the number of pairs out. After
// an error other than the capacity code, NEQ and NNZ stay 0.
void cstr_structure(const CstrModel& m, const CstrStructOut& o) {
  *m.NERR = 0;
  const fint phase = reacting_phase(m.CFGOPT);
  // The capacity must be read before NNZ is cleared below.
  const fint cap = *o.NNZ;
  *o.NEQ = 0;
  *o.NNZ = 0;
  if (!cstr_check(m)) return;
  const fint n = m.ncomp;
  fint need = 0;
  // One capacity serves the pair arrays and the side lists alike, so the largest extent met
  // decides the need.
  auto fits = [&](fint extent) {
    need = std::max(need, extent);
    return extent <= cap;
  };
  // The need covers what was tested up to this point. Later groups have not been counted yet, so a
  // second call with this capacity can return a larger need.
  auto short_of = [&] {
    *m.NERR = 20;
    *o.NNZ = need;
  };
  // Each stream has n + 3 pairs for mean weight and density and 6 n for its basis values, together
  // 14 n + 6; n = 2 gives 34.
  if (!fits(14 * n + 6)) return short_of();
  fint nrow = 0, nval = 0;
  {
    CstrStmArgs a = stm_args('S', m, nullptr);
    a.nrow = &nrow;
    a.nval = &nval;
    a.row = o.IROW;
    a.col = o.JCOL;
    CSTRSTM(a);
  }
  fint neq = nrow, nnz = nval;
  // The group pointers count from the first group and leave out the stream relations. With n = 2,
  // GNZPTR value 1 stands for pair 35 of IROW and JCOL.
  o.GNZPTR[0] = 1;
  o.SAPTR[0] = o.SCPTR[0] = o.SEPTR[0] = o.SFPTR[0] = o.SGPTR[0] = 1;
  for (fint g = 1; g <= CSTR_NGRP; ++g) {
    const fint i = g - 1;
    const fint L = glen(m, g);
    const fint* gx = m.GIDX + m.GPTR[i] - 1;
    CstrBlockCall c;
    if (skipped(m, g)) {
      // no rows, no pairs
    } else if (g <= 3) {
      const CstrBlock& b = block_of(g);
      const CstrBlockSizes sz = sizes_of(m, g);
      // Tested before the call because the block writes straight into the tail of the tank's
      // arrays.
      const bool ok = fits(nnz + sz.pairs) && fits(o.SAPTR[i] - 1 + sz.chain) && fits(o.SCPTR[i] - 1 + sz.compact) &&
                      fits(o.SEPTR[i] - 1 + sz.se) && fits(o.SFPTR[i] - 1 + sz.sf) && fits(o.SGPTR[i] - 1 + sz.sg);
      if (!ok) return short_of();
      o.SGRPW[i] = 0;
      c.mode = 'S';
      c.m = &m;
      c.group = g;
      c.phase = phase;
      c.nv = L;
      c.row = o.IROW + nnz;
      c.col = o.JCOL + nnz;
      c.sa = o.SAIDX + o.SAPTR[i] - 1;
      c.sb = o.SBIDX + o.SAPTR[i] - 1;
      c.sc = o.SCIDX + o.SCPTR[i] - 1;
      c.sd = o.SDIDX + o.SCPTR[i] - 1;
      c.se = o.SEIDX + o.SEPTR[i] - 1;
      c.sf = o.SFIDX + o.SFPTR[i] - 1;
      c.sg = o.SGIDX + o.SGPTR[i] - 1;
      // What is left behind the entries of earlier groups, so the block can test its own lists
      // when their lengths are known only while it runs.
      c.room_pairs = cap - nnz;
      c.room_chain = cap - (o.SAPTR[i] - 1);
      c.room_compact = cap - (o.SCPTR[i] - 1);
      c.room_se = cap - (o.SEPTR[i] - 1);
      c.room_sf = cap - (o.SFPTR[i] - 1);
      c.room_sg = cap - (o.SGPTR[i] - 1);
      c.liwk = m.LIWK;
      c.iwork = m.IWORK;
      c.lw = m.LRWK;
      c.w = m.RWORK;
      b.run(c);
      if (*m.NERR == 20) {
        // The block's own lists did not fit: the need from its slices.
        fits(nnz + c.need.pairs);
        fits(o.SAPTR[i] - 1 + c.need.chain);
        fits(o.SCPTR[i] - 1 + c.need.compact);
        fits(o.SEPTR[i] - 1 + c.need.se);
        fits(o.SFPTR[i] - 1 + c.need.sf);
        fits(o.SGPTR[i] - 1 + c.need.sg);
        // Integer work is reported through the same single number, three words to one unit of
        // capacity and rounded up: 100 words give 34.
        fits((c.need.iwork + 2) / 3);
        return short_of();
      }
      if (*m.NERR != 0) return;
      if (g == 1) {
        // The extended-reaction equations keep no side lists.
        c.nsa = c.nsc = c.nse = c.nsf = c.nsg = 0;
        c.sgrpw = 0;
      }
    } else {
      const OwnGroup& og = kOwn[g - 4];
      if (!fits(nnz + og.pairs_a * n + og.pairs_b)) return short_of();
      fint gr = 0, gv = 0;
      CstrGroupArgs a = own_args('S', m, nullptr);
      a.nrow = &gr;
      a.nval = &gv;
      a.row = o.IROW + nnz;
      a.col = o.JCOL + nnz;
      og.run(a);
      if (*m.NERR != 0) return;
      c.nrow = gr;
      c.npair = gv;
    }
    // Rows after those of the steps before; local columns to positions of
    // the vector.
    for (fint k = nnz; k < nnz + c.npair; ++k) {
      const fint lc = o.JCOL[k];
      // Must come before the lookup in gx, which has L entries.
      if (lc < 1 || lc > L) {
        count_mismatch(m, g, "a column outside its local vector, of length", lc, L);
        return;
      }
      // The block numbers its rows from 1, and neq still holds the rows before this group. With n
      // = 2 the streams take rows 1 to 8, so local row 1 of the first group with rows becomes row
      // 9.
      o.IROW[k] += neq;
      o.JCOL[k] = gx[lc - 1];
    }
    // Groups that write no row list get zeros in theirs.
    if (c.nsg == 0 && c.nrow > 0) {
      if (!fits(o.SGPTR[i] - 1 + c.nrow)) return short_of();
      std::fill(o.SGIDX + o.SGPTR[i] - 1, o.SGIDX + o.SGPTR[i] - 1 + c.nrow, 0);
    }
    o.SGRPW[i] = c.sgrpw;
    o.GNZPTR[i + 1] = o.GNZPTR[i] + c.npair;
    o.SAPTR[i + 1] = o.SAPTR[i] + c.nsa;
    o.SCPTR[i + 1] = o.SCPTR[i] + c.nsc;
    o.SEPTR[i + 1] = o.SEPTR[i] + c.nse;
    o.SFPTR[i + 1] = o.SFPTR[i] + c.nsf;
    // Advanced by rows, not by nsg, because value_walk takes the expected residual count from
    // these differences.
    o.SGPTR[i + 1] = o.SGPTR[i] + c.nrow;
    neq += c.nrow;
    nnz += c.npair;
  }
  *o.NEQ = neq;
  *o.NNZ = nnz;
}

// Mode 'B' fills the vector from the input data and returns; any other mode estimates the
// remaining variables and relies on those inputs being in x already. NERR is not cleared here, so
// the caller has to do it first.
void cstr_start(char mode, freal* x, const CstrModel& m, const CstrStartIn& s) {
  const fint phase = reacting_phase(m.CFGOPT);
  if (!cstr_check(m)) return;
  const fint n = m.ncomp;
  const fint* vt = m.VIDXTAB;
  auto first = [&](fint b) { return vt[b - 1]; };
  auto len = [&](fint b) { return vt[b] - vt[b - 1]; };
  if (mode == 'B') {
    // The fill below writes NVAR entries while the blocks are placed by the table, so the two have
    // to agree.
    if (s.NVAR != vt[CSTR_NVIDX - 1] - 1) {
      fail(m, {"  The stirred tank's variable count does not match", "  its layout table."});
      return;
    }
    std::fill(x, x + s.NVAR, 0.0);
    // Both b's start and k are 1-based: a block starting at 10 with k = 3 lands in x[11]. Entries
    // beyond the block's length are dropped, so a block that is absent from this layout takes
    // nothing.
    auto put = [&](fint b, fint k, freal v) {
      if (k >= 1 && k <= len(b)) x[first(b) + k - 2] = v;
    };
    for (fint k = 1; k <= 5; ++k) put(CB_FEED, k, s.FEED[k - 1]);
    put(CB_HOLD1, 1, s.SPEC[4]);
    put(CB_HOLD2, 1, s.SPEC[5]);
    put(CB_VOL, 1, s.SPEC[3]);
    put(CB_DP, 1, 0.0);
    // FEED holds the five stream scalars first, then the mole fractions from FEED[5].
    for (fint i = 1; i <= n; ++i) put(CB_FEEDX, i, s.FEED[4 + i]);
    for (fint k = 1; k <= len(CB_ACT); ++k) put(CB_ACT, k, 1.0);
    // TREF is dereferenced only when the layout has a place for it.
    if (len(CB_TREF) > 0) put(CB_TREF, 1, *s.TREF);
    for (fint r = 1; r <= m.nrxn; ++r) {
      put(CB_LNA, r, s.RXNLNA[r - 1]);
      put(CB_EA, r, s.RXNEA[r - 1]);
    }
    for (fint k = 1; k <= m.ntexp; ++k) put(CB_TEXP, k, s.RXNTEXP[k - 1]);
    for (fint k = 1; k <= m.nrev; ++k) {
      put(CB_KEQMUL, k, s.KEQMUL[k - 1]);
      for (fint w = 1; w <= 4; ++w) put(CB_KEQCOF, 4 * (k - 1) + w, s.KEQCOF[4 * (k - 1) + w - 1]);
    }
    // Running positions in the two user arrays. Their values are packed in the block order of the
    // loops, 2, 4, 3 and 5, 7, 6, so reordering the loops would hand values to the wrong block.
    fint u1 = 0, u2 = 0;
    for (fint b : {CB_USR2, CB_USR4, CB_USR3})
      for (fint k = 1; k <= len(b); ++k) put(b, k, s.USRINI1[u1++]);
    for (fint b : {CB_USR5, CB_USR7, CB_USR6})
      for (fint k = 1; k <= len(b); ++k) put(b, k, s.USRINI2[u2++]);
    return;
  }
  if (!work_ok(m, nullptr)) return;
  // The product starts as the feed.
  for (fint k = 0; k < 5; ++k) x[first(CB_PROD) - 1 + k] = x[first(CB_FEED) - 1 + k];
  for (fint i = 0; i < n; ++i) x[first(CB_PRODX) - 1 + i] = x[first(CB_FEEDX) - 1 + i];
  // Runs before the groups because they gather the mean weights, densities and basis values it
  // sets.
  CSTRSTM(stm_args('I', m, x));
  // Each group's result is scattered before the next one gathers, so later groups start from the
  // values of earlier ones.
  for (fint g = 1; g <= CSTR_NGRP; ++g) {
    if (skipped(m, g)) continue;
    freal* v = gather(x, m, g, 1);
    if (g <= 3) {
      const CstrBlock& b = block_of(g);
      CstrBlockCall c = value_call('I', m, g, phase, nullptr);
      const fint i = g - 1;
      c.nsf = s.SFPTR[i + 1] - s.SFPTR[i];
      c.sf = const_cast<fint*>(s.SFIDX + s.SFPTR[i] - 1);
      b.run(c);
    } else {
      kOwn[g - 4].run(own_args('I', m, v));
    }
    // Tested before scatter so that a failed group leaves x as the groups before it made it.
    if (*m.NERR != 0) return;
    scatter(x, m, g);
  }
}

namespace {

// Requests 7 ('J') and 2 ('R'): the stream relations, then every group on
// its gathered vector, each writing after the values before it; a group
// that writes another count than its structure gave is an error.
void value_walk(char mode, const freal* x, const CstrModel& m, const CstrPattern& p, freal* out, fint* count) {
  const fint phase = reacting_phase(m.CFGOPT);
  if (!cstr_check(m) || !work_ok(m, p.SGRPW)) return;
  const bool jac = mode == 'J';
  fint nrow = 0, nval = 0;
  {
    CstrStmArgs a = stm_args(mode, m, const_cast<freal*>(x));
    // The cast is sound because CSTRSTM only reads x in modes 'J' and 'R'.
    a.nrow = &nrow;
    a.nval = &nval;
    (jac ? a.jac : a.res) = out;
    CSTRSTM(a);
  }
  // The groups' output continues behind the stream relations: 14 n + 6 Jacobian values or 2 n + 4
  // residuals.
  fint k = jac ? nval : nrow;
  for (fint g = 1; g <= CSTR_NGRP; ++g) {
    if (skipped(m, g)) continue;
    freal* v = gather(x, m, g, mult_of(g, mode));
    const fint want = jac ? p.GNZPTR[g] - p.GNZPTR[g - 1] : p.SGPTR[g] - p.SGPTR[g - 1];
    fint got = 0;
    if (g <= 3) {
      const CstrBlock& b = block_of(g);
      CstrBlockCall c = value_call(mode, m, g, phase, &p);
      c.out = out + k;
      b.run(c);
      got = c.nout;
    } else {
      // Takes the count that this mode does not use; CSTRENE clears both counts when it fails.
      fint other = 0;
      CstrGroupArgs a = own_args(mode, m, v);
      a.nrow = jac ? &other : &got;
      a.nval = jac ? &got : &other;
      (jac ? a.jac : a.res) = out + k;
      kOwn[g - 4].run(a);
    }
    if (*m.NERR != 0) return;
    // A wrong count would shift the values of later groups against the pattern's rows and columns.
    if (got != want) return count_mismatch(m, g, jac ? "Jacobian values" : "residuals", got, want);
    k += got;
  }
  // Set on success alone; after an error the caller's count keeps its old value.
  if (count != nullptr) *count = k;
}

}  // namespace

// jacv[k] belongs to row IROW[k] and column JCOL[k] of the pattern cstr_structure produced for the
// same model.
void cstr_jacobian(const freal* x, const CstrModel& m, const CstrPattern& p, freal* jacv, fint* njpt) {
  value_walk('J', x, m, p, jacv, njpt);
}

void cstr_residuals(const freal* x, const CstrModel& m, const CstrPattern& p, freal* f, fint* nrpt) {
  value_walk('R', x, m, p, f, nrpt);
}

}  // namespace kinrx

using namespace kinrx;

// NNZ must hold the capacity of the arrays on entry, since cstr_structure reads it before writing
// the count back.
KINRX_EXPORT void CSTRNMAS(KINRX_ARG_PARAMS(KINRX_CSTR_NMAS_ARGS)) {
  const CstrNmasArgs a{KINRX_ARG_NAMES(KINRX_CSTR_NMAS_ARGS)};
  CstrModel m;
  cstr_bind(m, a);
  CstrStructOut o{NEQ,   NNZ,   GNZPTR, IROW,  JCOL,  SGRPW, SAPTR, SAIDX, SBIDX, SCPTR,
                  SCIDX, SDIDX, SEPTR,  SEIDX, SFPTR, SFIDX, SGPTR, SGIDX};
  cstr_structure(m, o);
}

KINRX_EXPORT void CSTRINI(KINRX_ARG_PARAMS(KINRX_CSTR_INI_ARGS)) {
  const CstrIniArgs a{KINRX_ARG_NAMES(KINRX_CSTR_INI_ARGS)};
  // EPSPOW is shared state and keeps this value after the call returns.
  EPSPOW = *EPS;
  *NERR = 0;
  // An empty mode string becomes a blank, which cstr_start treats like any mode other than 'B'.
  const char mode = LMODE > 0 ? MODE[0] : ' ';
  CstrModel m;
  cstr_bind(m, a);
  m.EXGMUL = EXGMUL, m.KINRPAR = KINRPAR;
  // The component identifiers lie behind 14 words per component: three components put them at
  // COMPTAB + 42.
  m.COMP_ID = *NCOMP > 0 ? COMPTAB + 14 * *NCOMP : COMPTAB;
  m.MWCOMP = MWCOMP;
  CstrStartIn s;
  s.FEED = FEED, s.SPEC = SPEC, s.TREF = TREF, s.RXNLNA = RXNLNA, s.RXNEA = RXNEA, s.KEQCOF = KEQCOF;
  s.KEQMUL = KEQMUL, s.RXNTEXP = RXNTEXP, s.USRINI1 = USRINI1, s.USRINI2 = USRINI2, s.NVAR = *NVAR;
  s.SFPTR = SFPTR, s.SFIDX = SFIDX;
  cstr_start(mode, X, m, s);
}
