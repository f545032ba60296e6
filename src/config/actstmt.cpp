// The activity-class statements: class names, the calculation method of
// classes, and the assignment of classes to reactions.
//
//   ACTIVITY CLASS NAME = K1, K2, ...
//   ACTIVITY CLASS METHOD (K1, K2) = SCALAR | QUADRATIC | EXPONENTIAL
//   ACTIVITY (3, RX*, NAME) = K1, K2
//
// Every error ends the statement with a box on both message units and is
// counted in the error word; pairs appended before the error stay.
#include <cstring>

#include "common/fmt.h"
#include "common/lists.h"
#include "common/msgbox.h"
#include "config/actpairs.h"
#include "config/reader.h"
#include "host/host.h"

namespace kinrx {

ActPairs& act_pairs() {
  static ActPairs p;
  return p;
}

namespace {

constexpr fint kMaxNames = MAX_ACT_CLASSES;   // class names of one statement
constexpr fint kMaxItems = MAX_INT_RXN;       // reaction items of one statement
constexpr flen kItemLen = LEN_RXNNAME;

// Scratch of the statement (static: no allocation at run time).
struct Scratch {
  char names[kMaxNames][LEN_ACTNAME];
  fint classes[kMaxNames];
  char items[kMaxItems][kItemLen];
  fint sel_idx[MAX_INT_RXN];
  char sel_names[MAX_INT_RXN][LEN_RXNNAME];
};
Scratch& scratch() {
  static Scratch s;
  return s;
}

// "  On line<n><phrase>", then (after an empty line unless `tight`) the
// detail line.  No closing rule.
void act_box(KinCfg& a, const Stmt& st, fint& ierr, std::string_view phrase, std::string_view detail = {},
             bool tight = false) {
  FLine rl, l1;
  rl.a("  Reading \"").a(ftrim(st.file, sizeof st.file)).a("\" configuration file.");
  l1.a("  On line").i(st.line, 6).a(phrase);
  BoxSpec spec;
  spec.header = BOX_ERROR;
  spec.reading = rl.view();
  spec.rule = false;
  if (detail.empty()) {
    msgbox(*a.LUSTD, *a.LUERR, spec, {l1.view()});
  } else if (tight) {
    msgbox(*a.LUSTD, *a.LUERR, spec, {l1.view(), detail});
  } else {
    msgbox(*a.LUSTD, *a.LUERR, spec, {l1.view(), "", detail});
  }
  ierr += 1;
}

constexpr std::string_view kDefining = " in defining activity class.";
constexpr std::string_view kAssigning = " in assigning activity class to reactions";
constexpr std::string_view kSpecifying = " in specifying activity class method";
constexpr std::string_view kReadingMethod = " in reading activity class method";

// "  Activity class name "<name>" has not been defined yet "
void undefined_class_box(KinCfg& a, const Stmt& st, fint& ierr, std::string_view phrase, const char* name) {
  FLine d;
  d.a("  Activity class name \"").a(ftrim(name, LEN_ACTNAME)).a("\" has not been defined yet ");
  act_box(a, st, ierr, phrase, d.view());
}

// An item that reads as an integer under a list-directed read: optional
// sign and digits, nothing else.
bool read_integer(std::string_view item, fint& n) {
  item = ftrim(fltrim(item));
  flen i = 0;
  bool neg = false;
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
    neg = item[i] == '-';
    ++i;
  }
  if (i >= item.size()) return false;
  fint v = 0;
  for (; i < item.size(); ++i) {
    const char ch = item[i];
    if (ch < '0' || ch > '9') return false;
    if (v > 100000000000LL) return false;  // far beyond any reaction number
    v = v * 10 + (ch - '0');
  }
  n = neg ? -v : v;
  return true;
}

// Class names of the value field; false when the host's reader failed.
bool read_class_names(KinCfg& a, Stmt& st, fint& count, fint& ierr) {
  Scratch& s = scratch();
  fint maxn = kMaxNames, rerr = 0;
  count = 0;
  QVM_READNAME(&st.unit, st.text, &st.len, &st.line, &st.a, &st.b, &s.names[0][0], &count, &maxn, &rerr, 80,
               LEN_ACTNAME);
  (void)a;
  if (rerr != 0) {
    // The host has written its message; the statement ends with one error.
    ierr += 1;
    return false;
  }
  if (count > maxn) count = maxn;
  if (count < 0) count = 0;
  return true;
}

void class_names(KinCfg& a, Stmt& st, fint& ierr) {
  ActPairs& pairs = act_pairs();
  // The first class of a configuration starts a new set of assignments:
  // pairs of an earlier configuration name classes and reactions of that
  // one.
  if (*a.NACTCL == 0) pairs.count = 0;
  fint count = 0;
  if (!read_class_names(a, st, count, ierr)) return;
  Scratch& s = scratch();
  const fint cap = a.ACTNAM.n < MAX_ACT_CLASSES ? a.ACTNAM.n : MAX_ACT_CLASSES;
  for (fint k = 0; k < count; ++k) {
    if (*a.NACTCL >= cap) {
      FLine d;
      d.a("  Exceeded maximum number of ").i(MAX_ACT_CLASSES, 6);
      act_box(a, st, ierr, kDefining, d.view(), true);
      return;
    }
    *a.NACTCL += 1;
    fassign(a.ACTNAM(*a.NACTCL), LEN_ACTNAME, {s.names[k], LEN_ACTNAME});
  }
}

// Looks up a class name among the declared classes (case ignored).
bool find_class(KinCfg& a, char* name, fint& index) {
  const fint n = *a.NACTCL < a.ACTNAM.n ? *a.NACTCL : a.ACTNAM.n;
  fint iflag = 0;
  index = 0;
  NAMEIDX(n, a.ACTNAM, name, LEN_ACTNAME, index, iflag);
  return iflag == 0;
}

void class_method(KinCfg& a, Stmt& st, fint& ierr) {
  if (*a.NACTCL <= 0) {
    act_box(a, st, ierr, kSpecifying, "  No activity class name has been defined yet ");
    return;
  }
  Scratch& s = scratch();
  const std::string_view idx = st.index();
  fint count = 0, serr = 0;
  STRSPLIT(static_cast<fint>(idx.size()), idx, count, StrArr(&s.names[0][0], LEN_ACTNAME, kMaxNames), kMaxNames,
           serr);
  if (serr != 0) {
    act_box(a, st, ierr, kReadingMethod);
    return;
  }
  for (fint k = 0; k < count; ++k) {
    if (!find_class(a, s.names[k], s.classes[k])) {
      undefined_class_box(a, st, ierr, kSpecifying, s.names[k]);
      return;
    }
  }
  // The method word: the value left-trimmed and upper-cased.
  char word[40];
  {
    const std::string_view v = fltrim(st.value());
    fblank(word, sizeof word);
    for (flen i = 0; i < v.size() && i < sizeof word; ++i) {
      const char ch = v[i];
      word[i] = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
  }
  const std::string_view w4(word, 4);
  fint method = 0;
  if (w4 == "SCAL") method = 1;
  else if (w4 == "QUAD") method = 2;
  else if (w4 == "EXPO") method = 3;
  if (method == 0) {
    FLine d;
    d.a("  Invalid calculation method \"").a(ftrim(word, 12)).a("\"");
    act_box(a, st, ierr, kSpecifying, d.view());
    return;
  }
  for (fint k = 0; k < count; ++k) {
    const fint c = s.classes[k];
    if (a.ACTTAB(1, c) != 0) {
      FLine d;
      d.a("  Activity class \"").a(ftrim(a.ACTNAM(c), LEN_ACTNAME)).a("\" has already been assigned a method");
      act_box(a, st, ierr, kSpecifying, d.view());
      return;
    }
    a.ACTTAB(1, c) = method;
  }
}

// One pair per listed class; false (with its box) when the list is full.
bool append_pairs(KinCfg& a, const Stmt& st, fint& ierr, fint rxn, fint nclass) {
  ActPairs& pairs = act_pairs();
  const Scratch& s = scratch();
  for (fint k = 0; k < nclass; ++k) {
    if (!pairs.append(rxn, s.classes[k])) {
      FLine d;
      d.a("  Exceeded maximum number of activity assignments ").i(MAX_ACT_ASSIGN, 6);
      act_box(a, st, ierr, kAssigning, d.view());
      return false;
    }
  }
  return true;
}

void assign_classes(KinCfg& a, Stmt& st, fint& ierr) {
  Scratch& s = scratch();
  fint nclass = 0;
  if (!read_class_names(a, st, nclass, ierr)) return;
  for (fint k = 0; k < nclass; ++k) {
    if (!find_class(a, s.names[k], s.classes[k])) {
      undefined_class_box(a, st, ierr, kAssigning, s.names[k]);
      return;
    }
  }
  const std::string_view idx = st.index();
  fint nitem = 0, serr = 0;
  STRSPLIT(static_cast<fint>(idx.size()), idx, nitem, StrArr(&s.items[0][0], kItemLen, kMaxItems), kMaxItems, serr);
  if (serr != 0) {
    act_box(a, st, ierr, kAssigning);
    return;
  }
  const fint nrxn = *a.NRXN < a.RXNNAM.n ? *a.NRXN : a.RXNNAM.n;
  for (fint k = 0; k < nitem; ++k) {
    const std::string_view item = ftrim(s.items[k], kItemLen);
    fint n = 0;
    if (read_integer(item, n)) {
      if (n > *a.NRXN) {
        FLine d;
        d.a("  Reaction index ").i(n, 4).a(" exceeds total number ").a("of integrated reaction ").i(*a.NRXN, 4);
        act_box(a, st, ierr, kAssigning, d.view());
        return;
      }
      if (n < 1) {
        // Reaction numbers start at 1.
        FLine d;
        d.a("  Reaction index ").i(n, 4).a(" is not a reaction number (at least 1)");
        act_box(a, st, ierr, kAssigning, d.view());
        return;
      }
      if (!append_pairs(a, st, ierr, n, nclass)) return;
      continue;
    }
    fint nsel = 0, werr = 0;
    WILDMATCH(nrxn, a.RXNNAM, item, nsel, s.sel_idx, StrArr(&s.sel_names[0][0], LEN_RXNNAME, MAX_INT_RXN), st.line,
              *a.LUSTD, *a.LUERR, werr);
    if (werr != 0 || nsel < 1) {
      FLine d;
      d.a("  Reaction name \"").a(item).a("\" has not been defined yet ");
      act_box(a, st, ierr, kAssigning, d.view());
      return;
    }
    for (fint j = 0; j < nsel; ++j)
      if (!append_pairs(a, st, ierr, s.sel_idx[j], nclass)) return;
  }
}

}  // namespace

void ACTSTMT(KinCfg& a, Reader&, Stmt& st, fint& accepted, fint& ierr) {
  const std::string_view w2 = st.word(2), w3 = st.word(3);
  if (w2 == "CLAS" && w3 == "NAME") {
    class_names(a, st, ierr);
  } else if (w2 == "CLAS" && w3 == "METH") {
    class_method(a, st, ierr);
  } else if (w2 == "    " && w3 == "    ") {
    assign_classes(a, st, ierr);
  } else {
    accepted = kFalse;
  }
}

}  // namespace kinrx
