// The user-kinetics statements: the number of user classes, the counts of
// variables and equations per class and for the whole model, and the names
// and initial values of those items.
//
//   USER KINETIC CLASSES = 3
//   USER 2 DISCRETIZED REACTION VARIABLES = 4
//   USER DISCRETIZED GLOBAL VARIABLES = 1
//   USER 2 DRV NAME (2) = rate_b
//   USER DGV VALUE (1) = 0.5
//
// Every error writes a box on both message units, adds 1 to the error
// flag and ends the statement as taken.
#include <cstring>

#include "common/fmt.h"
#include "common/lists.h"
#include "common/msgbox.h"
#include "config/reader.h"
#include "host/host.h"

namespace kinrx {

namespace {

bool is(std::string_view w, std::string_view key) { return w.substr(0, key.size()) == key; }
bool blank(std::string_view w) { return w == "    "; }

// Count words and the USRCLS word they set.
struct CountWords {
  const char* w[3];
  fint word;
};
constexpr CountWords kClassCounts[] = {
    {{"DISC", "REAC", "VARI"}, 3}, {{"NOND", "REAC", "VARI"}, 4}, {{"DISC", "REAC", "EQUA"}, 5},
    {{"DISC", "CLAS", "VARI"}, 6}, {{"NOND", "CLAS", "VARI"}, 7}, {{"DISC", "CLAS", "EQUA"}, 8},
};
constexpr CountWords kGlobalCounts[] = {
    {{"DISC", "GLOB", "VARI"}, 2}, {{"NOND", "GLOB", "VARI"}, 5}, {{"DISC", "GLOB", "EQUA"}, 8}};

// The count word whose three words are st words k..k+2; 0 when none.
template <flen N>
fint count_word(const Stmt& st, int k, const CountWords (&tab)[N]) {
  for (const CountWords& c : tab)
    if (st.word(k) == c.w[0] && st.word(k + 1) == c.w[1] && st.word(k + 2) == c.w[2]) return c.word;
  return 0;
}

// Kinds of named or valued items.
enum class List { DiscVar, NondVar, Equation };
struct Kind {
  const char* word;  // compared on its own length
  bool cls;          // class kind (class number in word 2) or global kind
  bool value;        // VALU statement (else NAME)
  fint level;        // 1 global, 2 class, 3 reaction
  fint count_word;   // USRCLS word of the declared count (class column or column 0)
  List list;
};
// In the order the forms are tested.
constexpr Kind kKinds[] = {
    {"DRV", true, false, 3, 3, List::DiscVar},   {"DCV", true, false, 2, 6, List::DiscVar},
    {"DGV", false, false, 1, 2, List::DiscVar},  {"DRV", true, true, 3, 3, List::DiscVar},
    {"DCV", true, true, 2, 6, List::DiscVar},    {"DGV", false, true, 1, 2, List::DiscVar},
    {"NDRV", true, false, 3, 4, List::NondVar},  {"NDCV", true, false, 2, 7, List::NondVar},
    {"NDGV", false, false, 1, 5, List::NondVar}, {"NDRV", true, true, 3, 4, List::NondVar},
    {"NDCV", true, true, 2, 7, List::NondVar},   {"NDGV", false, true, 1, 5, List::NondVar},
    {"DRE", true, false, 3, 5, List::Equation},  {"DCE", true, false, 2, 8, List::Equation},
    {"DGE", false, false, 1, 8, List::Equation},
};

struct Box {
  KinCfg& a;
  const Stmt& st;
  fint& ierr;
  // Writes the box: "  On line<n><phrase>" and the further lines.
  void write(std::string_view phrase, std::initializer_list<std::string_view> more) {
    FLine rl, l1;
    rl.a("  Reading \"").a(ftrim(st.file, sizeof st.file)).a("\" configuration file.");
    l1.a("  On line").i(st.line, 6).a(phrase);
    std::string_view lines[4];
    flen n = 0;
    lines[n++] = l1.view();
    for (std::string_view m : more)
      if (n < 4) lines[n++] = m;
    BoxSpec spec;
    spec.header = BOX_ERROR;
    spec.reading = rl.view();
    spec.rule = false;
    msgbox(*a.LUSTD, *a.LUERR, spec, lines, n);
    ierr += 1;
  }
  void class_number(fint c) {
    FLine d;
    d.a("  user class number ").i(c, 4).a(" exceeds number of user classes ").i(*a.USRCNT1, 4);
    write(" in declaring user kinetic variables", {"", d.view()});
  }
  void index(bool value, fint k, fint declared) {
    FLine d;
    d.a("  variable index ").i(k, 4).a(" exceeds declared number ").i(declared, 4);
    write(value ? " in setting user variable initial value" : " in specifying variable/equation name", {"", d.view()});
  }
  void list_full(bool value, fint cap) {
    FLine d;
    d.a("  Exceeded maximum number of user list entries ").i(cap, 6);
    write(value ? " in setting user variable initial value" : " in specifying variable/equation name", {"", d.view()});
  }
};

fint atoi_of(std::string_view s) { return QVM_ATOI(s.data(), s.size()); }

// Number of declared classes that the table can hold.
fint usable_classes(const KinCfg& a) {
  const fint n = *a.USRCNT1;
  return n < MAX_USER_CLASSES ? n : MAX_USER_CLASSES;
}

// A class number must name a declared class with a column of USRCLS.
bool class_ok(const KinCfg& a, fint c) { return c >= 1 && c <= usable_classes(a); }

// Text of TEXT(a:b) left-trimmed and upper-cased into an 18-character name.
void name_of(const Stmt& st, char* out) {
  const std::string_view v = fltrim(st.value());
  fblank(out, LEN_USERNAME);
  for (flen i = 0; i < v.size() && i < LEN_USERNAME; ++i) {
    const char ch = v[i];
    out[i] = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
  }
}

void class_count(KinCfg& a, const Stmt& st, Box& box) {
  const fint n = atoi_of(st.value());
  *a.USRCNT1 = n;
  if (n > MAX_USER_CLASSES) {
    FLine d;
    d.a("  Exceeded maximum number of ").i(MAX_USER_CLASSES, 6);
    box.write(" in specifying number of user class.", {d.view()});
    return;
  }
  a.USRCLS(1, 0) = n;
  for (fint i = 1; i <= n; ++i) {
    char num[4];
    QVM_ITOA(num, sizeof num, &i);
    char* name = a.USRNAM1(i);
    fblank(name, LEN_USERNAME);
    std::memcpy(name, "USR", 3);
    std::memcpy(name + 3, num, sizeof num);
  }
}

// Appends one entry to a user list; false (with its box) when it is full.
bool append(KinCfg& a, const Stmt& st, Box& box, const Kind& kd, fint c, fint k) {
  fint* count = nullptr;
  Mat<fint> key;
  StrArr names;
  Vec<freal> values;
  if (kd.list == List::DiscVar) {
    count = kd.value ? a.USRCNT5 : a.USRCNT2;
    key = kd.value ? a.USRKEY4 : a.USRKEY1;
    if (kd.value) values = a.USRVAL; else names = a.USRNAM2;
  } else if (kd.list == List::NondVar) {
    count = kd.value ? a.USRCNT6 : a.USRCNT3;
    key = kd.value ? a.USRKEY5 : a.USRKEY2;
    if (kd.value) values = a.USRVAL2; else names = a.USRNAM3;
  } else {
    count = a.USRCNT4;
    key = a.USRKEY3;
    names = a.USRNAM4;
  }
  fint cap = key.nj;
  if (kd.value && values.n < cap) cap = values.n;
  if (!kd.value && names.n < cap) cap = names.n;
  const fint n = *count + 1;
  if (n < 1 || n > cap) {
    box.list_full(kd.value, cap);
    return false;
  }
  *count = n;
  key(1, n) = kd.level;
  key(2, n) = kd.cls ? c : 0;
  key(3, n) = k;
  if (kd.value) {
    const std::string_view v = st.value();
    values(n) = QVM_ATOD(v.data(), v.size());
  } else {
    name_of(st, names(n));
  }
  return true;
}

}  // namespace

void USRSTMT(KinCfg& a, Reader&, Stmt& st, fint& accepted, fint& ierr) {
  Box box{a, st, ierr};
  const std::string_view w1 = st.word(1), w2 = st.word(2), w3 = st.word(3), w4 = st.word(4);

  // 1. Number of classes.
  if (w1 == "USER" && w2 == "KINE" && w3 == "CLAS" && blank(w4)) {
    class_count(a, st, box);
    return;
  }
  // 2. Counts of one class given by number.
  if (w1 == "USER") {
    if (const fint word = count_word(st, 3, kClassCounts)) {
      const fint c = atoi_of(w2);
      if (!class_ok(a, c)) {
        box.class_number(c);
        return;
      }
      a.USRCLS(word, c) = atoi_of(st.value());
      return;
    }
  }
  // 3. Counts of one class given by name.
  if (const fint word = count_word(st, 2, kClassCounts)) {
    char name[LEN_USERNAME];
    fassign(name, sizeof name, ftrim(w1));
    fint index = 0, iflag = 0;
    NAMEIDX(usable_classes(a), a.USRNAM1, name, sizeof name, index, iflag);
    if (iflag == 0 && index >= 1 && index <= MAX_USER_CLASSES) {
      a.USRCLS(word, index) = atoi_of(st.value());
    } else {
      FLine d;
      d.a("  user class name \"").a(ftrim(w1)).a("\" has not been defined yet ");
      box.write(" in declaring user kinetic variables", {"", d.view()});
    }
    return;
  }
  // 4. Counts of the whole model.
  if (w1 == "USER") {
    if (const fint word = count_word(st, 2, kGlobalCounts)) {
      a.USRCLS(word, 0) = atoi_of(st.value());
      return;
    }
  }
  // 5. Names and initial values.
  if (w1 == "USER") {
    for (const Kind& kd : kKinds) {
      const std::string_view kw = kd.cls ? w3 : w2;
      const std::string_view op = kd.cls ? w4 : w3;
      if (!is(kw, kd.word) || op != (kd.value ? "VALU" : "NAME")) continue;
      fint c = 0;
      if (kd.cls) {
        c = atoi_of(w2);
        if (!class_ok(a, c)) {
          box.class_number(c);
          return;
        }
      }
      const fint k = atoi_of(st.index());
      const fint declared = a.USRCLS(kd.count_word, kd.cls ? c : 0);
      if (k > declared) {
        box.index(kd.value, k, declared);
        return;
      }
      append(a, st, box, kd, c, k);
      return;
    }
  }
  accepted = kFalse;
}

}  // namespace kinrx
