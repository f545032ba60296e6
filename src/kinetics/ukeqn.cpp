// User-kinetics argument lists and the user equations in the four modes.
#include "kinetics/ukeqn.h"

#include <string_view>

#include "common/fconv.h"
#include "common/fmt.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "kinetics/ukcall.h"

namespace kinrx {

namespace {

// Builds the argument list of each user-equation call and runs the calls for sparsity, start
// values, Jacobian and residuals. The UK entry points pass a lambda to walk, which takes the calls
// from each_call in a fixed order, fills the position list in iwork and checks it. The lambda then
// splits the workspace with scratch, gathers the values and reaches the routine through callout.
// UKWORK must size iwork and rwork beforehand, and the calls reuse the same space. Pattern,
// Jacobian and residual entries correspond only because these passes share that order.
fint cnt(fint v) { return v < 0 ? 0 : v; }
bool is_class(fint c) { return c >= 1 && c <= MAX_USER_CLASSES; }

}  // namespace

// Sizes of the argument sections. Negative counts become 0, and a class outside its range empties
// sections 8 to 11, so the global call (class 0) keeps only the common ones. Sections 10 and 11
// also need u(1, c) above 0.
void uksizes(fint c, fint ncomp, Mat<const fint> u, fint* n) {
  n[0] = n[1] = 1;
  n[2] = cnt(ncomp);
  n[3] = n[4] = n[5] = 1;
  n[6] = cnt(u(2, 0));
  n[7] = cnt(u(5, 0));
  const bool cls = is_class(c);
  n[8] = cls ? cnt(u(6, c)) : 0;
  n[9] = cls ? cnt(u(7, c)) : 0;
  const bool rxns = cls && u(1, c) > 0;
  n[10] = rxns ? cnt(u(3, c)) : 0;
  n[11] = rxns ? cnt(u(4, c)) : 0;
}

// Adds up the same sizes that UKARGS lays out, but with saturation, so a huge configuration gives
// a capped length instead of a wrapped one.
fint UKLENOF(fint c, fint ncomp, Mat<const fint> u) {
  fint n[UK_SECTIONS];
  uksizes(c, ncomp, u, n);
  bool over = false;
  fint len = 0;
  for (fint k : n) len = sat_add(len, k, over);
  return len;
}

// First position of each section in the kinetic block. The ordinals r, q, a, b and the class
// starts count from 1, hence the - 1: a = 3 gives koff(23) + 2. Without a class or reaction the
// start of the block is used; sections 4 and 5 have size 1 even then, so they still need a
// position.
void ukfirsts(Vec<const fint> koff, fint trx, fint c, Mat<const fint> u, fint r, fint q, fint a, fint b,
              fint* first) {
  const bool cls = is_class(c);
  const bool rxn = r >= 1;
  first[0] = koff(1) + 1;
  first[1] = koff(1) + 2;
  first[2] = koff(14);
  first[3] = trx;
  first[4] = rxn ? koff(15) + r - 1 : koff(15);
  first[5] = rxn ? koff(16) + q - 1 : koff(16);
  first[6] = koff(19);
  first[7] = koff(20);
  first[8] = cls ? koff(21) + u(9, c) - 1 : koff(21);
  first[9] = cls ? koff(22) + u(10, c) - 1 : koff(22);
  first[10] = rxn ? koff(23) + a - 1 : koff(23);
  first[11] = rxn ? koff(24) + b - 1 : koff(24);
}

// Expands the section starts into one flat list of positions. uksect holds starts counted from 1
// plus a closing entry, so section k has uksect[k + 1] - uksect[k] members: sizes 1, 1, 3 give 1,
// 2, 3, 6. An empty section shares its start with the next one.
void UKARGS(fint c, fint ncomp, Mat<const fint> u, const fint* first, fint* uksect, fint& uklen, fint* uklist) {
  fint n[UK_SECTIONS];
  uksizes(c, ncomp, u, n);
  fint len = 0;
  for (int k = 0; k < UK_SECTIONS; ++k) {
    uksect[k] = len + 1;
    for (fint i = 0; i < n[k]; ++i) uklist[len++] = first[k] + i;
  }
  uksect[UK_SECTIONS] = len + 1;
  uklen = len;
}

namespace {

// Indexed by UkKind, so the order must follow that enum.
constexpr std::string_view kRoutine[4] = {"UKINGEQN", "UKINCEQN", "UKINREQN", "UKINRATE"};

// One call of the user equations.
struct Call {
  UkKind kind = UK_GEQN;
  fint c = 0;        // class (0 for the global call)
  fint r = 0;        // reaction (0 for global and class calls)
  fint neq = 0;      // configured equations
  fint rowbase = 0;  // configured equations of the calls before it
  fint uksect[UKSECT_WORDS] = {};
  fint uklen = 0;
};

// The lines that name a call in a box: what was being done, then the class
// and the reaction.
struct Ident {
  FLine what, which;
  bool has_which = false;
};

// Mode 'R' is the fallback text. A rate call knows only two texts, and each mode but 'S' gets the
// Jacobian one.
Ident ident(const Call& cl, char mode) {
  Ident id;
  const bool global = cl.kind == UK_GEQN;
  if (cl.kind == UK_RATE)
    id.what.a(mode == 'S' ? "  Generating sparsity pattern for user reaction rate"
                          : "  Evaluating Jacobian values of user reaction rate");
  else if (mode == 'S')
    id.what.a(global ? "  Generating sparsity pattern for user global equations"
                     : "  Generating sparsity pattern for user class equations");
  else if (mode == 'J')
    id.what.a(global ? "  Evaluating Jacobian values of user global equations"
                     : "  Evaluating Jacobian values of user class equations");
  else if (mode == 'I')
    id.what.a(global ? "  Setting start values of user global equations"
                     : "  Setting start values of user class equations");
  else
    id.what.a(global ? "  Evaluating residuals of user global equations"
                     : "  Evaluating residuals of user class equations");
  if (cl.kind == UK_CEQN) {
    id.which.a("  User class ").i(cl.c, 4);
    id.has_which = true;
  } else if (cl.kind == UK_REQN || cl.kind == UK_RATE) {
    id.which.a("  Reaction ").i(cl.r, 4).a(", User class ").i(cl.c, 4);
    id.has_which = true;
  }
  return id;
}

// An error box about one call: its naming lines, then the detail lines as
// one paragraph.
void call_box(fint lustd, fint luerr, const Call& cl, char mode, std::initializer_list<std::string_view> detail) {
  // The lines are views into id and into the caller's FLine objects, so both must live until
  // msgbox returns.
  const Ident id = ident(cl, mode);
  std::string_view lines[8];
  flen n = 0;
  lines[n++] = id.what.view();
  lines[n++] = {};
  if (id.has_which) {
    lines[n++] = id.which.view();
    lines[n++] = {};
  }
  // Up to four lines are taken by the naming part, which leaves at least four for detail; further
  // ones are dropped.
  for (std::string_view d : detail)
    if (n < 8) lines[n++] = d;
  msgbox(lustd, luerr, BoxSpec{}, lines, n);
}
void call_box(const UkModel& m, const Call& cl, char mode, std::initializer_list<std::string_view> detail) {
  call_box(m.lustd, m.luerr, cl, mode, detail);
}

// The count check of the sparsity pass: the last row against the
// configured number of equations.
void count_box(const UkModel& m, const Call& cl, fint returned) {
  FLine a, b;
  if (cl.kind == UK_GEQN) {
    a.a("  Number of user global equations from UKINGEQN = ").i(returned, 4);
    b.a("  Number of user global equations from CFG file = ").i(cl.neq, 4);
  } else if (cl.kind == UK_CEQN) {
    a.a("  Number of user class equations from UKINCEQN = ").i(returned, 4);
    b.a("  Number of user class equations from CFG file = ").i(cl.neq, 4);
  } else {
    a.a("  Number of user class rate equations from UKINREQN = ").i(returned, 4);
    b.a("  Number of user class rate equations from CFG file = ").i(cl.neq, 4);
  }
  call_box(m, cl, 'S', {a.view(), b.view()});
}

void count_of_entries_box(const UkModel& m, const Call& cl, char mode, fint nout, fint cap) {
  FLine a, b;
  a.a(mode == 'S' ? "  Number of pattern entries from " : "  Number of Jacobian values from ")
      .a(kRoutine[cl.kind])
      .a(" = ")
      .i(nout, 8);
  b.a("  Entries allowed (equations times arguments) = ").i(cap, 8);
  call_box(m, cl, mode, {a.view(), b.view()});
}

// The calls of one mode, in their order: f(cl, q, a, b) with the call's
// kind, class, reaction, configured equations and row base, q the reversible
// count and a, b the reaction's starts in blocks 23 and 24.  'I' makes every
// call; the other modes skip those without equations.
template <class F>
void each_call(char mode, const UkModel& m, F&& f) {
  // Column 0 of usrcls holds the totals that gate each group of calls, even in mode 'I'; the other
  // columns belong to the classes.
  Mat<const fint> u = m.usrcls;
  const bool all = mode == 'I';
  bool over = false;
  fint rowbase = 0;
  auto call = [&](Call& cl, fint q, fint a, fint b) {
    cl.rowbase = rowbase;
    f(cl, q, a, b);
    // The base advances whether or not f succeeded, so a failed call does not shift the rows of
    // later ones. With 2 global equations and a class of 3, the bases are 0, 2 and 5.
    rowbase = sat_add(rowbase, cl.neq, over);
  };
  if (cnt(u(8, 0)) > 0) {
    Call cl;
    cl.kind = UK_GEQN;
    cl.neq = cnt(u(8, 0));
    call(cl, 0, 1, 1);
  }
  if (cnt(u(10, 0)) > 0) {
    // The configured class count is clamped so that c stays within the range is_class accepts.
    const fint ncls = u(1, 0) < MAX_USER_CLASSES ? u(1, 0) : MAX_USER_CLASSES;
    for (fint c = 1; c <= ncls; ++c) {
      Call cl;
      cl.kind = UK_CEQN;
      cl.c = c;
      cl.neq = cnt(u(8, c));
      if (all || cl.neq > 0) call(cl, 0, 1, 1);
    }
  }
  if (cnt(u(9, 0)) > 0) {
    fint q = 0, a = 1, b = 1;
    for (fint r = 1; r <= m.nrxn; ++r) {
      // Counted before the filters below, because q runs over all reactions and not just the user
      // ones. It includes reaction r itself.
      if (m.rxnrec(5, r) != 0) ++q;
      if (m.rxnrec(24, r) != 242) continue;
      const fint c = m.rxnrec(3, r);
      if (!is_class(c)) continue;
      Call cl;
      cl.kind = UK_REQN;
      cl.c = c;
      cl.r = r;
      cl.neq = cnt(u(5, c));
      if (all || cl.neq > 0) call(cl, q, a, b);
      // The starts grow after every user reaction, called or not.
      a = sat_add(a, cnt(u(3, c)), over);
      b = sat_add(b, cnt(u(4, c)), over);
    }
  }
}

// The walk over the calls of one mode.  For each call it builds UKLIST at
// iwork[0] with UKSECT, checks that every position lies in 1..nloc and hands
// the call to f.
template <class F>
void walk(char mode, const UkModel& m, fint nloc, fint* iwork, fint& nerr, F&& f) {
  // Chooses the position for section 3. In the second case it equals the position of section 0, so
  // the list then holds the same position twice.
  const fint trx = m.cfgopt(14) == 2 ? m.koff(3) : m.koff(1) + 1;
  each_call(mode, m, [&](Call& cl, fint q, fint a, fint b) {
    fint first[UK_SECTIONS];
    ukfirsts(m.koff, trx, cl.c, m.usrcls, cl.r, q, a, b, first);
    UKARGS(cl.c, m.ncomp, m.usrcls, first, cl.uksect, cl.uklen, iwork);
    // Done before f, since the lambdas index x with these positions unchecked. A bad position
    // drops this call and counts one error; the walk goes on with the next call.
    for (fint i = 0; i < cl.uklen; ++i)
      if (iwork[i] < 1 || iwork[i] > nloc) {
        FLine a1, b1;
        a1.a("  Argument ").i(i + 1, 6).a(" of the list is position ").i(iwork[i], 8);
        b1.a("  The kinetic block has positions 1 to ").i(nloc, 8);
        call_box(m, cl, mode, {a1.view(), b1.view()});
        nerr += 1;
        return;
      }
    f(static_cast<const Call&>(cl));
  });
}

// Hands a call to its call-out.  False when the routine was not found.
bool callout(const UkModel& m, const Call& cl, char mode, freal* v, freal* res, freal* jac, fint* nout, fint* irow,
             fint* icol, fint& nerr) {
  const fint ncomp = m.ncomp;
  if (cl.kind == UK_GEQN)
    return UKCALLGEQN(mode, &ncomp, cl.uksect, v, &cl.neq, res, jac, nout, irow, icol, &m.lustd, &m.luerr, &nerr);
  if (cl.kind == UK_CEQN)
    return UKCALLCEQN(mode, &ncomp, &cl.c, cl.uksect, v, &cl.neq, res, jac, nout, irow, icol, &m.lustd, &m.luerr,
                      &nerr);
  const fint r = cl.r;
  // intrptr and intpptr are start pointers: the entries of reaction r run up to the start of r +
  // 1, so both need an entry for nrxn + 1.
  const fint rp = m.intrptr(r), pp = m.intpptr(r);
  const fint nr = m.intrptr(r + 1) - rp, np = m.intpptr(r + 1) - pp;
  return UKCALLREQN(mode, &ncomp, &cl.r, &cl.c, &nr, m.intridx.at(rp), m.intrcoef.at(rp), &np, m.intpidx.at(pp),
                    m.intpcoef.at(pp), cl.uksect, v, &cl.neq, res, jac, nout, irow, icol, &m.lustd, &m.luerr, &nerr);
}

// Per-call work: UKLIST, then the column and row answers.
struct Scratch {
  fint* uklist;
  fint* icol;
  fint* irow;
  freal* v;
  freal* vals;
  fint cap;  // entries the routine may return
};

// Splits the workspace for one call, with the list first because walk has already written it at
// iwork[0]. With neq = 2 and uklen = 10, cap is 20: iwork needs 10 + 20 + 20 = 50 words and rwork
// 10 + 20 = 30, the amounts UKWORK computes.
Scratch scratch(const Call& cl, fint* iwork, freal* rwork) {
  Scratch s;
  s.cap = cl.neq * cl.uklen;
  s.uklist = iwork;
  s.icol = iwork + cl.uklen;
  s.irow = s.icol + s.cap;
  s.v = rwork;
  s.vals = rwork + cl.uklen;
  return s;
}

// The routine gets a copy in list order, so nothing it writes to its arguments reaches x unless
// the caller copies it back, as UKINI does.
void gather(const Scratch& s, fint uklen, Vec<const freal> x) {
  for (fint i = 0; i < uklen; ++i) s.v[i] = x(s.uklist[i]);
}

// A call whose routine reports how many entries ('S') or values ('J') it
// wrote: that number, or -1 when the routine was not found or the number
// lies outside 0 to NEQ * UKLEN (reported).
fint counted_call(const UkModel& m, const Call& cl, char mode, const Scratch& s, fint& nerr) {
  // Preset to 0, so a routine that never sets the count is taken to have returned nothing.
  fint nout = 0;
  if (!callout(m, cl, mode, s.v, s.vals, s.vals, &nout, s.irow, s.icol, nerr)) return -1;
  if (nout < 0 || nout > s.cap) {
    count_of_entries_box(m, cl, mode, nout, s.cap);
    nerr += 1;
    return -1;
  }
  return nout;
}

}  // namespace

// Checks what a rate routine returned, by mode: count and positions in 'S', the count against
// expect in 'J', nothing in other modes. An empty line a means that no fault was found.
bool ukrate_answer_ok(char mode, fint irxn, fint iclass, fint npos, const fint* ipos, fint uklen, fint expect,
                      fint lustd, fint luerr, fint& nerr) {
  Call cl;
  cl.kind = UK_RATE;
  cl.r = irxn;
  cl.c = iclass;
  FLine a, b;
  if (mode == 'S') {
    if (npos < 0 || npos > uklen) {
      a.a("  Number of rate arguments from UKINRATE = ").i(npos, 8);
      b.a("  Length of the argument list           = ").i(uklen, 8);
    } else {
      // Reached only when npos fits the list, so ipos is read within uklen. The loop ends at the
      // first bad position, and only that one is reported.
      for (fint k = 0; k < npos && a.size() == 0; ++k)
        if (ipos[k] < 1 || ipos[k] > uklen) {
          a.a("  Rate argument ").i(k + 1, 6).a(" from UKINRATE is position ").i(ipos[k], 8);
          b.a("  Positions lie in 1 to ").i(uklen, 8);
        }
    }
  } else if (mode == 'J' && npos != expect) {
    a.a("  Number of partials from UKINRATE        = ").i(npos, 8);
    b.a("  Number of arguments of its sparsity pass = ").i(expect, 8);
  }
  if (a.size() == 0) return true;
  call_box(lustd, luerr, cl, mode, {a.view(), b.view()});
  nerr += 1;
  return false;
}

UkWork UKWORK(const UkModel& m) {
  UkWork w;
  bool over = false;
  // Mode 'I' is used because it also visits classes and reactions without equations, whose lists
  // still need room. The largest need is kept, not the sum, since the calls take turns in the same
  // workspace.
  each_call('I', m, [&](const Call& cl, fint, fint, fint) {
    const fint len = UKLENOF(cl.c, m.ncomp, m.usrcls);
    const fint cap = sat_mul(cl.neq, len, over);
    const fint li = sat_add(len, sat_mul(2, cap, over), over);
    const fint lr = sat_add(len, cap, over);
    if (li > w.liwk) w.liwk = li;
    if (lr > w.lrwk) w.lrwk = lr;
  });
  return w;
}

// Total of the configured equations. No routine is called; mode 'R' merely skips calls that would
// add 0.
fint UKNEQ(const UkModel& m) {
  fint n = 0;
  bool over = false;
  each_call('R', m, [&](const Call& cl, fint, fint, fint) { n = sat_add(n, cl.neq, over); });
  return n;
}

// Collects the pattern of the user equations. Without need, a shortage of room is an error with a
// box and ends the collecting. With need, the routines are still called and checked so that total
// is complete, and nothing is reported; the caller sees the shortage by comparing need with the
// room.
void UKSTR(const UkModel& m, fint row0, Vec<fint> row, Vec<fint> col, fint& nnz, fint* iwork, freal* rwork,
           fint& nerr, fint* need) {
  nnz = 0;
  const fint room = row.n < col.n ? row.n : col.n;
  bool full = false;  // the pattern ran out of room: nothing more is taken
  fint total = 0;     // entries of every call that passed its checks
  walk('S', m, m.koff(27) - 1, iwork, nerr, [&](const Call& cl) {
    if (full && !need) return;
    const Scratch s = scratch(cl, iwork, rwork);
    // No values exist at this stage, so the routine is given zeros.
    for (fint i = 0; i < cl.uklen; ++i) s.v[i] = 0.0;
    const fint nout = counted_call(m, cl, 'S', s, nerr);
    if (nout < 0) return;
    for (fint i = 0; i < nout; ++i)
      if (s.irow[i] < 1 || s.irow[i] > cl.neq || s.icol[i] < 1 || s.icol[i] > cl.uklen) {
        FLine a, b;
        a.a("  Pattern entry ").i(i + 1, 6).a(" has row ").i(s.irow[i], 6).a(" and argument ").i(s.icol[i], 6);
        b.a("  Rows lie in 1 to ").i(cl.neq, 6).a(" and arguments in 1 to ").i(cl.uklen, 6);
        call_box(m, cl, 'S', {a.view(), b.view()});
        nerr += 1;
        return;
      }
    // The row of the last entry stands for the number of equations, so the routine must end its
    // pattern with its last row: for neq = 3, rows 1, 1, 2, 3 pass. An empty pattern counts as 0
    // and is reported.
    const fint last = nout > 0 ? s.irow[nout - 1] : 0;
    if (last != cl.neq) {
      count_box(m, cl, last);
      nerr += 1;
      return;
    }
    total += nout;
    if (full) return;
    // Checked for the whole call before anything is stored, so a call's entries go in completely
    // or not at all.
    if (nout > room - nnz) {
      if (need) {
        full = true;
        return;
      }
      FLine a, b;
      a.a("  The pattern has room for ").i(room, 8).a(" user entries");
      b.a("  Entries needed at least   ").i(nnz + nout, 8);
      call_box(m, cl, 'S', {a.view(), b.view()});
      nerr += 1;
      full = true;
      return;
    }
    for (fint i = 0; i < nout; ++i) {
      ++nnz;
      // Turns local numbers into those of the whole system: row0 = 10, rowbase = 2 and irow = 1
      // give row 13. The column is the position in the kinetic block that argument icol stands
      // for.
      row(nnz) = row0 + cl.rowbase + s.irow[i];
      col(nnz) = s.uklist[s.icol[i] - 1];
    }
  });
  if (need) *need = total;
}

void UKINI(const UkModel& m, Vec<freal> x, fint* iwork, freal* rwork, fint& nerr) {
  walk('I', m, x.n, iwork, nerr, [&](const Call& cl) {
    const Scratch s = scratch(cl, iwork, rwork);
    // Gathered anew for each call, so a routine sees the start values that earlier calls have set.
    gather(s, cl.uklen, x);
    fint nout = 0;
    if (!callout(m, cl, 'I', s.v, s.vals, s.vals, &nout, s.irow, s.icol, nerr)) return;
    // Copied back in list order, so for a position listed twice the later argument wins. This
    // happens for sections 0 and 3 when walk gives both the same position.
    for (fint i = 0; i < cl.uklen; ++i) x(s.uklist[i]) = s.v[i];
  });
}

// Stores the values one after another without positions. They match the pattern only if each
// routine returns them in the order of its 'S' entries.
void UKJAC(const UkModel& m, Vec<const freal> x, Vec<freal> jac, fint& nval, fint* iwork, freal* rwork, fint& nerr) {
  nval = 0;
  const fint nerr0 = nerr;
  fint total = 0;  // values the routines returned
  bool over = false;
  walk('J', m, x.n, iwork, nerr, [&](const Call& cl) {
    const Scratch s = scratch(cl, iwork, rwork);
    gather(s, cl.uklen, x);
    const fint nout = counted_call(m, cl, 'J', s, nerr);
    if (nout < 0) return;
    total = sat_add(total, nout, over);
    // total already includes this call and nval never exceeds the earlier counts, so total is now
    // above jac.n and the check at the end applies.
    if (nout > jac.n - nval) return;  // reported below, with the total
    for (fint i = 0; i < nout; ++i) jac(++nval) = s.vals[i];
  });
  // The totals are compared only when no call has failed, since a failed call makes them differ
  // and has already been reported.
  if (total != jac.n && nerr == nerr0) {
    FLine a, b;
    a.a("  Number of values from the user routines = ").i(total, 8);
    b.a("  Number of entries of their pattern       = ").i(jac.n, 8);
    msgbox(m.lustd, m.luerr, BoxSpec{}, {"  Evaluating Jacobian values of user equations", "", a.view(), b.view()});
    nerr += 1;
  }
}

void UKRES(const UkModel& m, Vec<const freal> x, Vec<freal> res, fint& nres, fint* iwork, freal* rwork, fint& nerr) {
  nres = 0;
  bool stop = false;
  walk('R', m, x.n, iwork, nerr, [&](const Call& cl) {
    if (stop) return;
    // Written as a subtraction so that no sum can overflow. After the first shortage stop skips
    // the remaining calls, so one box is written.
    if (cl.neq > res.n - nres) {
      FLine a, b;
      a.a("  The residuals have room for ").i(res.n, 8).a(" user equations");
      b.a("  Equations needed at least    ").i(nres + cl.neq, 8);
      call_box(m, cl, 'R', {a.view(), b.view()});
      nerr += 1;
      stop = true;
      return;
    }
    const Scratch s = scratch(cl, iwork, rwork);
    gather(s, cl.uklen, x);
    // The routine writes its residuals straight into res. They are zeroed first, so equations it
    // leaves alone, or whose routine is not found, have residual 0.
    freal* out = res.at(nres + 1);
    for (fint i = 0; i < cl.neq; ++i) out[i] = 0.0;
    fint nout = 0;
    callout(m, cl, 'R', s.v, out, s.vals, &nout, s.irow, s.icol, nerr);
    // Advances even when the routine was not found, so the next call's residuals keep their place;
    // callout has counted that error in nerr.
    nres += cl.neq;
  });
}

}  // namespace kinrx
