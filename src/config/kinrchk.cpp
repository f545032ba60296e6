// Reaction-set checks: the atom and molecular-weight balance of every
// stored reaction (and of each product group of a group-extended
// reaction), and, under dynamic equilibrium, the free-radical rules of the
// dynamic-equilibrium mechanism.  Balance failures are warnings; radical
// failures are errors.  Nothing stored is changed.
#include <cmath>
#include <initializer_list>

#include "common/fmt.h"
#include "common/msgbox.h"
#include "config/reader.h"
#include "config/rxnline.h"

namespace kinrx {

namespace {

// Element tolerance of the integrated and equilibrium-ratio reactions, of
// the dynamic-equilibrium reactions with non-integer coefficients, and the
// relative molecular-weight tolerance.
constexpr freal kTolIntegrated = 1.0e-5;
constexpr freal kTolNonInteger = 1.0e-6;
constexpr freal kTolMW = 0.001;

// These codes belong to different words: kExtended is compared with RXNREC word 1, kGroupExtended
// with RXNREC word 2, kNonInteger with PSSREC word 2, kRadical with COMPTAB word 1 and kDynamicEq
// with KINOPT word 2.
constexpr fint kExtended = 2;
constexpr fint kGroupExtended = 601;
constexpr fint kNonInteger = 201;
constexpr fint kRadical = 2;
constexpr fint kDynamicEq = 22;

// A box written to one unit; the closing is written separately.
void box_to(fint unit, std::string_view header, std::string_view reading, std::initializer_list<std::string_view> lines,
            bool rule) {
  put_line(unit, {});
  put_box_line(unit, header);
  put_line(unit, {});
  put_box_line(unit, reading);
  put_line(unit, {});
  for (std::string_view l : lines) put_box_line(unit, l);
  // Without the rule the box stays open, so the caller can append a reaction listing and then
  // close it.
  if (rule) msgbox_close(unit);
}

fint bounded(fint n, fint cap) { return n < 0 ? 0 : (n > cap ? cap : n); }

// Reactants add and products subtract, so a balanced reaction leaves every delta at zero. One
// reactant with 2 H forming two products with 1 H each gives 2 - 1 - 1 = 0.
struct Deltas {
  freal d[6] = {};   // C H O N S, then MW
  freal mref = 0.0;  // reactant sum of coefficient times molecular weight

  void add(const KinCfg& a, fint comp, freal coef, bool reactant) {
    // A component number outside the table contributes nothing, which also keeps the lookups below
    // in range.
    if (comp < 1 || comp > MAX_COMPONENTS) return;
    const freal s = reactant ? coef : -coef;
    for (fint e = 1; e <= 5; ++e) d[e - 1] += s * a.ATOMCNT(e, comp);
    d[5] += s * a.MWCOMP(comp);
    if (reactant) mref += coef * a.MWCOMP(comp);
  }
  // Out of balance: an element delta above the tolerance, or a molecular-
  // weight imbalance above 0.1 per cent of the reactant weight.  A reaction
  // whose reactants weigh nothing is tested on the absolute difference.
  bool out(freal tol) const {
    // The comparison is strict, so a tolerance of 0.0 accepts only an exact zero.
    for (int e = 0; e < 5; ++e)
      if (std::fabs(d[e]) > tol) return true;
    if (mref == 0.0) return std::fabs(d[5]) > kTolMW;
    // With a reactant weight of 100, a difference of 0.05 gives 0.0005 and passes, while 0.2 gives
    // 0.002 and fails.
    return std::fabs(d[5] / mref) > kTolMW;
  }
};

// Entries first..last of a pointer list, kept inside the entry arrays.
struct Range {
  // The defaults form an empty range: a loop from 1 to 0 does not run.
  fint first = 1, last = 0;
};
// Turns the pointer pair n, n+1 into inclusive bounds: pointers 4 and 7 give entries 4 to 6, and
// equal pointers give an empty range. The upper end is cut to cap, and a missing pointer also
// gives an empty range.
Range entries(const Vec<fint>& ptr, fint n, fint cap) {
  Range r;
  if (!ptr.in(n) || !ptr.in(n + 1)) return r;
  r.first = ptr(n) < 1 ? 1 : ptr(n);
  r.last = ptr(n + 1) - 1 > cap ? cap : ptr(n + 1) - 1;
  return r;
}

// One reaction family, its lists and its record table, so that balancing and printing share the
// same code for all three families.
struct Store {
  RxnStoreView v;
  Mat<fint> rec;
};

Deltas balance(const KinCfg& a, const Store& s, fint n) {
  Deltas d;
  // The same position reads both the index and the coefficient array, so the shorter of the two
  // sets the limit.
  const Range rr = entries(s.v.rptr, n, s.v.ridx.n < s.v.rcoef.n ? s.v.ridx.n : s.v.rcoef.n);
  for (fint k = rr.first; k <= rr.last; ++k) d.add(a, s.v.ridx(k), s.v.rcoef(k), true);
  const Range pr = entries(s.v.pptr, n, s.v.pidx.n < s.v.pcoef.n ? s.v.pidx.n : s.v.pcoef.n);
  for (fint k = pr.first; k <= pr.last; ++k) d.add(a, s.v.pidx(k), s.v.pcoef(k), false);
  return d;
}

// Balance failures only write boxes; the error count is raised solely by the radical rules. The
// configuration is reached through a reference and must outlive the object.
class Checker {
 public:
  Checker(KinCfg& a, fint& nerr) : a_(a), nerr_(nerr) {
    FLine f;
    f.a("  Reading \"").a(file()).a("\" configuration file.");
    // The text is copied into a member, cut to its size, because the line built here ends with the
    // constructor while every later box views it.
    reading_len_ = f.size() < sizeof reading_ ? f.size() : sizeof reading_;
    for (flen i = 0; i < reading_len_; ++i) reading_[i] = f.view()[i];
    names_.names = a.COMPNAM;
    names_.len = a.COMPNLEN;
    integ_.v = {a.INTRPTR, a.INTPPTR, a.INTRIDX, a.INTPIDX, a.INTRCOEF, a.INTPCOEF};
    integ_.rec = a.RXNREC;
    pss_.v = {a.PSSRPTR, a.PSSPPTR, a.PSSRIDX, a.PSSPIDX, a.PSSRCOEF, a.PSSPCOEF};
    pss_.rec = a.PSSREC;
    eql_.v = {a.EQLRPTR, a.EQLPPTR, a.EQLRIDX, a.EQLPIDX, a.EQLRCOEF, a.EQLPCOEF};
    eql_.rec = a.EQLREC;
  }

  void run() {
    integrated();
    const fint npss = bounded(*a_.NPSS, a_.PSSREC.nj);
    const fint neql = bounded(*a_.NEQL, a_.EQLREC.nj);
    for (fint j = 1; j <= npss; ++j) {
      // Other dynamic-equilibrium reactions must balance their elements exactly; the weight test
      // keeps its own relative tolerance either way.
      const freal tol = a_.PSSREC(2, j) == kNonInteger ? kTolNonInteger : 0.0;
      if (balance(a_, pss_, j).out(tol)) store_warning(pss_, "Dynamic Eq", j);
    }
    // Equilibrium-ratio reactions are held to the tolerance of the
    // integrated reactions, whatever dynamic-equilibrium reactions precede.
    for (fint j = 1; j <= neql; ++j)
      if (balance(a_, eql_, j).out(kTolIntegrated)) store_warning(eql_, "Equilibrium", j);
    if (a_.KINOPT(2) == kDynamicEq) radicals(npss, neql);
  }

 private:
  std::string_view file() const {
    const std::string_view f = cfg_name(a_);
    return f.empty() ? std::string_view(" ") : f;
  }
  std::string_view reading() const { return {reading_, reading_len_}; }

  // "  Reaction check ! - <label> reaction # <n>"
  static FLine title(std::string_view label, fint n) {
    FLine l;
    l.a("  Reaction check ! - ").a(label).a(" reaction # ").i(n, 6);
    return l;
  }

  // A view of column n of the record table, numbered from 1, not a copy.
  Vec<fint> record(const Store& s, fint n) const { return Vec<fint>(s.rec.col(n), s.rec.ni, 1); }
  void reaction_line(const Store& s, fint n) const { RXNLINE(n, s.v, names_, record(s, n), *a_.LUERR); }

  void integrated() {
    const fint nrxn = bounded(*a_.NRXN, a_.RXNREC.nj);
    const fint lustd = *a_.LUSTD, luerr = *a_.LUERR;
    fint ordinal = 0;  // extended-reaction ordinal
    fint pos = 1;      // product-entry position into EXGPTR
    GroupView gv{a_.EXGPTR, a_.EXGIDX, a_.EXGMUL, a_.EXTNGR};
    for (fint n = 1; n <= nrxn; ++n) {
      // Reactions that are not extended are balanced here. Of the extended ones, only the
      // group-extended kind is checked, group by group.
      if (a_.RXNREC(1, n) != kExtended) {
        const Deltas d = balance(a_, integ_, n);
        if (!d.out(kTolIntegrated)) continue;
        const FLine t = title("Integrated", n);
        static const char* const kDelta[6] = {"   Delta C = ", "   Delta H = ", "   Delta O = ",
                                              "   Delta N = ", "   Delta S = ", "   Delta MW= "};
        FLine dl[6];
        for (int e = 0; e < 6; ++e) dl[e].a(kDelta[e]).pe(d.d[e], 15, 7);
        // The error unit gets the six deltas and stays open for the reaction line; the other unit
        // gets a short box that is closed at once.
        box_to(luerr, BOX_WARNING52, reading(),
               {t.view(), "   Reaction NOT in atom/MW balance.", dl[0].view(), dl[1].view(), dl[2].view(),
                dl[3].view(), dl[4].view(), dl[5].view()},
               false);
        box_to(lustd, BOX_WARNING52, reading(), {t.view(), "   Reaction NOT in atom/MW balance."}, true);
        reaction_line(integ_, n);
        msgbox_close(luerr);
        continue;
      }
      // Counted before the kind is tested, because EXTNGR has an entry for every extended
      // reaction, not just the group-extended ones.
      ++ordinal;
      if (a_.RXNREC(2, n) != kGroupExtended) continue;
      groups(n, ordinal, pos, gv);
      const Range pr = entries(a_.INTPPTR, n, a_.INTPIDX.n);
      // Only group-extended reactions advance the position, one step per product entry: from
      // position 1, a reaction with three products leaves the next one starting at 4. It must
      // follow the call, which needs the starting value.
      if (pr.last >= pr.first) pos += pr.last - pr.first + 1;
    }
  }

  // Each product group of a group-extended reaction balanced on its own
  // against all the reactants.
  void groups(fint n, fint ordinal, fint pos, const GroupView& gv) {
    const fint lustd = *a_.LUSTD, luerr = *a_.LUERR;
    // An ordinal outside the table gives no groups, so nothing is checked.
    const fint ngrp = a_.EXTNGR.in(ordinal) ? a_.EXTNGR(ordinal) : 0;
    const Range rr = entries(a_.INTRPTR, n, a_.INTRIDX.n);
    const Range pr = entries(a_.INTPPTR, n, a_.INTPIDX.n);
    bool failed = false;
    for (fint g = 1; g <= ngrp; ++g) {
      Deltas d;
      for (fint k = rr.first; k <= rr.last; ++k) d.add(a_, a_.INTRIDX(k), a_.INTRCOEF(k), true);
      for (fint k = pr.first; k <= pr.last; ++k) {
        // Maps a product entry to its EXGPTR slot: with pos 4 and first product entry 10, entry 12
        // uses slot 6.
        const fint p = pos + (k - pr.first);
        // A product can belong to several groups. Only its entries for group g count, and their
        // multiplier is used in place of the product coefficient.
        const Range gr = entries(a_.EXGPTR, p, a_.EXGIDX.n < a_.EXGMUL.n ? a_.EXGIDX.n : a_.EXGMUL.n);
        for (fint m = gr.first; m <= gr.last; ++m)
          if (a_.EXGIDX(m) == g) d.add(a_, a_.INTPIDX(k), a_.EXGMUL(m), false);
      }
      if (!d.out(kTolIntegrated)) continue;
      // The heading and reaction line are written once, at the first failing group. The error unit
      // then stays open so that each failing group's summary follows in the same box.
      if (!failed) {
        const FLine t = title("Integrated", n);
        const std::initializer_list<std::string_view> lines = {t.view(),
                                                               "   Groups that follow are NOT in atom/MW balance."};
        box_to(luerr, BOX_WARNING52, reading(), lines, false);
        box_to(lustd, BOX_WARNING52, reading(), lines, true);
        reaction_line(integ_, n);
        put_line(luerr, {});
        failed = true;
      }
      static const Vec<freal> kNoFractions;
      PGRPSUM(n, ordinal, g, a_.INTPPTR, a_.INTPIDX, pos, gv, names_, false, kNoFractions, luerr);
    }
    if (failed) msgbox_close(luerr);
  }

  // The reaction line goes to the error unit only, between the open box and its closing.
  void store_warning(const Store& s, std::string_view label, fint j) {
    const FLine t = title(label, j);
    box_to(*a_.LUERR, BOX_WARNING52, reading(), {t.view(), "   Reaction NOT in atom/MW balance."}, false);
    box_to(*a_.LUSTD, BOX_WARNING52, reading(), {t.view(), "   Reaction NOT in atom/MW balance."}, true);
    reaction_line(s, j);
    msgbox_close(*a_.LUERR);
  }

  // Laid out like the balance warning, but as an error: the count goes up once per reaction
  // although two units are written.
  void radical_error(const Store& s, std::string_view label, fint j) {
    nerr_ += 1;
    const FLine t = title(label, j);
    const std::initializer_list<std::string_view> lines = {t.view(), "  has a net change in number of free radicals."};
    box_to(*a_.LUERR, BOX_ERROR, reading(), lines, false);
    box_to(*a_.LUSTD, BOX_ERROR, reading(), lines, true);
    reaction_line(s, j);
    msgbox_close(*a_.LUERR);
  }

  // The range test comes first, so an invalid component number is never looked up.
  bool radical(fint c) const { return c >= 1 && c <= a_.COMPTAB.nj && a_.COMPTAB(1, c) == kRadical; }

  // The free-radical rules.  A free radical other than the scaling radical
  // counts only where it first appears in the equilibrium-ratio reactions;
  // the marks are kept apart from the component table.
  void radicals(fint npss, fint neql) {
    // Static storage keeps its values between calls, so the marks are cleared each time.
    // Components are numbered from 1, hence the extra slot.
    static bool marked[MAX_COMPONENTS + 1];
    for (bool& m : marked) m = false;
    const fint scal = a_.KINOPT(3);
    // The radical test guards the mark lookup, so the order of the two conditions matters.
    auto counts = [&](fint c) { return radical(c) && !marked[c]; };
    for (fint j = 1; j <= neql; ++j) {
      // Counts entries, not coefficients: reactants add one and products subtract one. A
      // first-time radical against the scaling radical gives 0. If that radical was marked by an
      // earlier reaction, only the scaling radical counts and the result is not 0.
      fint count = 0;
      const Range rr = entries(a_.EQLRPTR, j, a_.EQLRIDX.n);
      for (fint k = rr.first; k <= rr.last; ++k) {
        const fint c = a_.EQLRIDX(k);
        if (!counts(c)) continue;
        ++count;
        // The scaling radical is never marked, so it counts in each reaction where it appears.
        if (c != scal) marked[c] = true;
      }
      const Range pr = entries(a_.EQLPPTR, j, a_.EQLPIDX.n);
      for (fint k = pr.first; k <= pr.last; ++k) {
        const fint c = a_.EQLPIDX(k);
        if (!counts(c)) continue;
        --count;
        if (c != scal) marked[c] = true;
      }
      if (count != 0) radical_error(eql_, "Equilibrium", j);
    }

    // KDIMS word 5 is the number of free radicals that KINPOST stored, so five radicals need four
    // reactions. The reaction count is compared as given, not cut to the table size.
    if (*a_.NEQL != a_.KDIMS(5) - 1) {
      nerr_ += 1;
      FLine l1, l3;
      l1.a("  Number of \"equilibrium\" reactions specified,").i(*a_.NEQL, 3);
      l3.a("  free radicals minus 1 = ").i(a_.KDIMS(5) - 1, 3);
      const std::initializer_list<std::string_view> lines = {l1.view(), "  must equal the number of pseudo steady state",
                                                             l3.view()};
      box_to(*a_.LUERR, BOX_ERROR, reading(), lines, true);
      box_to(*a_.LUSTD, BOX_ERROR, reading(), lines, true);
    }

    const fint nc = bounded(a_.KDIMS(1), a_.COMPTAB.nj);
    for (fint c = 1; c <= nc; ++c) {
      // Relies on the marks left by the loop over the equilibrium reactions, so it must run after
      // it. The scaling radical is skipped because it carries no mark.
      if (!radical(c) || marked[c] || c == scal) continue;
      nerr_ += 1;
      FLine l2;
      l2.a("  Dynamic equilibrium free radical - \"").a(ftrim(a_.COMPNAM(c), a_.COMPNAM.len)).a("\"");
      const std::initializer_list<std::string_view> lines = {"  Reaction check ! ", l2.view(),
                                                             "  DOES NOT appear in an equilibrium reaction."};
      box_to(*a_.LUERR, BOX_ERROR, reading(), lines, true);
      box_to(*a_.LUSTD, BOX_ERROR, reading(), lines, true);
    }

    for (fint j = 1; j <= npss; ++j) {
      // Unlike the equilibrium reactions, these sum the coefficients, and every radical counts
      // wherever it appears.
      freal sp = 0.0, sr = 0.0;
      const Range pr = entries(a_.PSSPPTR, j, a_.PSSPIDX.n < a_.PSSPCOEF.n ? a_.PSSPIDX.n : a_.PSSPCOEF.n);
      for (fint k = pr.first; k <= pr.last; ++k)
        if (radical(a_.PSSPIDX(k))) sp += a_.PSSPCOEF(k);
      const Range rr = entries(a_.PSSRPTR, j, a_.PSSRIDX.n < a_.PSSRCOEF.n ? a_.PSSRIDX.n : a_.PSSRCOEF.n);
      for (fint k = rr.first; k <= rr.last; ++k)
        if (radical(a_.PSSRIDX(k))) sr += a_.PSSRCOEF(k);
      // No tolerance is applied: two products of 0.5 against one reactant of 1.0 give exactly 0
      // and pass, while any remainder is an error.
      if (sp - sr != 0.0) radical_error(pss_, "Dynamic Eq", j);
    }
  }

  KinCfg& a_;
  fint& nerr_;
  char reading_[160];
  flen reading_len_ = 0;
  NameView names_;
  Store integ_, pss_, eql_;
};

}  // namespace

// Adds to nerr without resetting it. Under dynamic equilibrium KINPOST must have run first, as it
// fills the scaling radical in KINOPT word 3 and the radical count in KDIMS word 5.
void KINRCHK(KinCfg& a, Reader&, fint& nerr) {
  Checker c(a, nerr);
  c.run();
}

}  // namespace kinrx
