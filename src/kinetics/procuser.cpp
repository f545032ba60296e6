// User variable naming: PROCUSER, ENCODE, UNIQNAM.
#include "kinetics/procuser.h"

#include <cstring>
#include <string_view>

#include "common/fconv.h"
#include "common/fmt.h"
#include "common/fstr.h"
#include "common/limits.h"
#include "common/lists.h"
#include "common/msgbox.h"
#include "host/host.h"

namespace kinrx {

namespace {

// The unit of free-format output written without a unit of its own.
fint default_output_unit() { return QVM_INT("STD", 3); }

// Decimal digits of a value that is not negative: the number of
// characters (at most 19).
flen digits(fint v, char* buf) {
  char rev[20];
  flen n = 0;
  do {
    rev[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  for (flen i = 0; i < n; ++i) buf[i] = rev[n - 1 - i];
  return n;
}

}  // namespace

void ENCODE(fint nf, fint nrows, const fint* data, fint key, fint* out, fint& ierr) {
  ierr = 0;
  auto fail = [&](std::string_view why) {
    const fint u = default_output_unit();
    put_line(u, FLine().ld(std::string_view("ERROR IN ENCODE")).view());
    put_line(u, FLine().ld(why).view());
  };
  // The key's text as QVM_ITOA writes it, in a 10-character field.
  char text[10];
  QVM_ITOA(text, sizeof text, &key);
  flen len = 0;
  while (len < sizeof text && text[len] != '\0' && text[len] != ' ') ++len;
  fint width[10];
  fint m = 0;
  flen start = 0;
  for (flen i = 0; i < len; ++i) {
    if (text[i] != '1') continue;
    if (m > 0) width[m - 1] = static_cast<fint>(i - start);
    start = i;
    ++m;
  }
  if (m > 0) width[m - 1] = static_cast<fint>(len - start);
  if (m != nf) {
    fail("KEY DOES NOT MATCH WITH DATA DIMENSION");
    ierr = 1;
    return;
  }
  for (fint r = 0; r < nrows; ++r) {
    fint packed = 0;
    for (fint j = 0; j < nf; ++j) {
      const fint v = data[j + r * nf];
      char buf[24];
      if (v < 0 || static_cast<fint>(digits(v, buf)) > width[j]) {
        fail("VALUE IN DATA IS TOO BIG, CHANGE THE KEY");
        ierr = 2;
        return;
      }
      // The field's digits follow those before it: at most ten in all.
      for (fint w = 0; w < width[j]; ++w) packed *= 10;
      packed += v;
    }
    out[r] = packed;
  }
}

void UNIQNAM(fint n, StrArr in, fint& count, StrArr out) {
  count = 0;
  if (n < 1) return;
  for (fint i = 1; i <= n; ++i) {
    const std::string_view name(in(i), in.len);
    bool seen = false;
    for (fint j = 1; j <= count && !seen; ++j) seen = feq(std::string_view(out(j), out.len), name);
    if (seen) continue;
    ++count;
    if (out(count) != in(i)) fassign(out(count), out.len, name);
  }
}

namespace {

constexpr fint kKey = 1100100;  // kind code (1 digit), class (3), index (3)
constexpr flen kName = LEN_USERNAME;

enum List { DISC = 0, NONDISC = 1, EQNS = 2 };
// USRCLS words that size each list: global (column 0), class, reaction.
constexpr fint kGlobalWord[3] = {2, 5, 8};
constexpr fint kClassWord[3] = {6, 7, 8};
constexpr fint kRxnWord[3] = {3, 4, 5};
constexpr std::string_view kGlobalGen[3] = {"USR_DGV", "USR_NDGV", "USR_DGE_"};
constexpr std::string_view kClassGen[3] = {"_DCV", "_NDCV", "_DCE"};
constexpr std::string_view kRxnGen[3] = {"_DRV", "_NDRV", "_DRE"};
constexpr std::string_view kListName[5] = {"discretized variable names", "nondiscretized variable names",
                                           "equation names", "discretized initial values",
                                           "nondiscretized initial values"};

fint cnt(fint v) { return v < 0 ? 0 : v; }

// A name field up to its first NUL, without trailing blanks.
std::string_view name_of(const char* s, flen n) {
  flen k = 0;
  while (k < n && s[k] != '\0') ++k;
  return ftrim(s, k);
}

struct Model {
  fint nrxn = 0;
  StrArr rxnnam;
  Mat<const fint> rxnrec;
  Mat<const fint> usrcls;
  fint ncls = 0;
  StrArr usrnam1;
  std::string_view cfg;
  fint lustd = 0, luerr = 0;
};

bool user_reaction(const Model& m, fint r) {
  const fint u = m.rxnrec(3, r);
  return m.rxnrec(24, r) == 242 && u >= 1 && u <= MAX_USER_CLASSES;
}

// Every item of a complete list in its order: f(level, class, reaction, k).
template <class F>
void each_item(const Model& m, List l, F&& f) {
  const Mat<const fint>& u = m.usrcls;
  for (fint k = 1; k <= cnt(u(kGlobalWord[l], 0)); ++k) f(1, fint{0}, fint{0}, k);
  for (fint c = 1; c <= m.ncls; ++c)
    for (fint k = 1; k <= cnt(u(kClassWord[l], c)); ++k) f(2, c, fint{0}, k);
  for (fint r = 1; r <= m.nrxn; ++r)
    if (user_reaction(m, r))
      for (fint k = 1; k <= cnt(u(kRxnWord[l], m.rxnrec(3, r))); ++k) f(3, m.rxnrec(3, r), r, k);
}

// Length of a complete list, saturated.
fint complete_count(const Model& m, List l) {
  const Mat<const fint>& u = m.usrcls;
  bool over = false;
  fint n = cnt(u(kGlobalWord[l], 0));
  for (fint c = 1; c <= m.ncls; ++c) n = sat_add(n, cnt(u(kClassWord[l], c)), over);
  for (fint r = 1; r <= m.nrxn; ++r)
    if (user_reaction(m, r)) n = sat_add(n, cnt(u(kRxnWord[l], m.rxnrec(3, r))), over);
  return n;
}

void box(const Model& m, std::string_view header, std::initializer_list<std::string_view> lines) {
  FLine reading;
  reading.a("  Processing \"").a(m.cfg).a("\" configuration file.");
  BoxSpec spec;
  spec.header = header;
  spec.reading = reading.view();
  msgbox(m.lustd, m.luerr, spec, lines);
}

// The configuration's entries of one list, as a lookup table: packed keys
// ascending, one entry per key (the first of the list), src the entry's
// position in the list.
struct Table {
  fint n = 0;
  fint key[MAX_USER_LIST];
  fint src[MAX_USER_LIST];
};

// Packs, sorts and groups the count entries of a list with key rows keys.
// False when ENCODE fails.  Entries with a negative word in their key row
// match no item and are left out.
bool build_table(const Model& m, fint count, Mat<const fint> keys, bool names, Table& t) {
  fint data[3 * MAX_USER_LIST] = {};
  fint n = 0;
  for (fint e = 1; e <= count; ++e) {
    if (keys(1, e) < 0 || keys(2, e) < 0 || keys(3, e) < 0) continue;
    for (fint w = 1; w <= 3; ++w) data[3 * n + w - 1] = keys(w, e);
    t.src[n++] = e;
  }
  fint flag = 0;
  ENCODE(3, n, data, kKey, t.key, flag);
  if (flag != 0) return false;
  // Stable insertion sort: equal keys keep their list order.
  for (fint i = 1; i < n; ++i) {
    const fint k = t.key[i], s = t.src[i];
    fint j = i;
    for (; j > 0 && t.key[j - 1] > k; --j) {
      t.key[j] = t.key[j - 1];
      t.src[j] = t.src[j - 1];
    }
    t.key[j] = k;
    t.src[j] = s;
  }
  fint kept = 0;
  for (fint i = 0; i < n; ++i) {
    if (kept > 0 && t.key[kept - 1] == t.key[i]) continue;
    t.key[kept] = t.key[i];
    t.src[kept] = t.src[i];
    ++kept;
  }
  if (kept < n) {
    if (names)
      box(m, BOX_WARNING52B, {"  Duplicate definition of user class variable names", "  The first definition is used"});
    else
      box(m, BOX_WARNING52B, {"  Duplicate assignment of user class variable values", "  The first assignment is used"});
  }
  t.n = kept;
  return true;
}

// Position in the table of the item's key, -1 when the configuration gave
// nothing for it.
fint lookup(const Table& t, fint level, fint c, fint k) {
  const fint row[3] = {level, c, k};
  fint key = 0, flag = 0;
  ENCODE(3, 1, row, kKey, &key, flag);
  if (flag != 0) return -1;
  fint lo = 0, hi = t.n;
  while (lo < hi) {
    const fint mid = (lo + hi) / 2;
    if (t.key[mid] < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return (lo < t.n && t.key[lo] == key) ? lo : -1;
}

struct Work {
  Table table;
  char names[MAX_USER_LIST * kName];
  freal values[MAX_USER_LIST];
  char joined[MAX_USER_NAMES * kName];
};

// One name list: count entries in, the complete list out.
bool name_list(const Model& m, List l, fint& count, Mat<const fint> keys, StrArr names, Work& w) {
  if (!build_table(m, count, keys, true, w.table)) return false;
  for (fint i = 0; i < w.table.n; ++i) std::memcpy(w.names + i * kName, names(w.table.src[i]), kName);
  fint p = 0;
  each_item(m, l, [&](int level, fint c, fint r, fint k) {
    const fint at = lookup(w.table, level, c, k);
    const char* user = at >= 0 ? w.names + at * kName : nullptr;
    char buf[96];
    flen n = 0;
    auto put = [&](std::string_view s) {
      for (char ch : s)
        if (n < sizeof buf) buf[n++] = ch;
    };
    char dig[24];
    const std::string_view kd(dig, digits(k, dig));
    if (level == 1) {
      if (user)
        put(std::string_view(user, kName));
      else {
        put(kGlobalGen[l]);
        put(kd);
      }
    } else {
      put(level == 2 ? name_of(m.usrnam1(c), kName) : name_of(m.rxnnam(r), LEN_RXNNAME));
      if (user) {
        put("_");
        put(name_of(user, kName));
      } else {
        put(level == 2 ? kClassGen[l] : kRxnGen[l]);
        put(kd);
      }
    }
    fassign(names(++p), kName, std::string_view(buf, n));
  });
  count = p;
  return true;
}

// One value list.
bool value_list(const Model& m, List l, fint& count, Mat<const fint> keys, Vec<freal> values, Work& w) {
  if (!build_table(m, count, keys, false, w.table)) return false;
  for (fint i = 0; i < w.table.n; ++i) w.values[i] = values(w.table.src[i]);
  fint p = 0;
  each_item(m, l, [&](int level, fint c, fint, fint k) {
    const fint at = lookup(w.table, level, c, k);
    values(++p) = at >= 0 ? w.values[at] : 0.0;
  });
  count = p;
  return true;
}

}  // namespace

}  // namespace kinrx

KINRX_EXPORT void PROCUSER(const char* cfgname, const kinrx::fint* nrxn, const char* rxnnam, const kinrx::fint* rxnrec,
                           const kinrx::fint* usrcls, const kinrx::fint* ncls, kinrx::fint* usrcnt2,
                           kinrx::fint* usrcnt3, kinrx::fint* usrcnt4, kinrx::fint* usrcnt5, kinrx::fint* usrcnt6,
                           const kinrx::fint* usrkey1, const kinrx::fint* usrkey2, const kinrx::fint* usrkey3,
                           const char* usrnam1, char* usrnam2, char* usrnam3, char* usrnam4,
                           const kinrx::fint* usrkey4, const kinrx::fint* usrkey5, kinrx::freal* usrval,
                           kinrx::freal* usrval2, kinrx::fint* ierr, const kinrx::fint* lustd,
                           const kinrx::fint* luerr, kinrx::flen lcfgname, kinrx::flen, kinrx::flen, kinrx::flen,
                           kinrx::flen, kinrx::flen) {
  using namespace kinrx;
  Model m;
  m.nrxn = *nrxn < 0 ? 0 : *nrxn;
  m.rxnnam = StrArr(const_cast<char*>(rxnnam), LEN_RXNNAME, m.nrxn);
  m.rxnrec = Mat<const fint>(rxnrec, RXNREC_WORDS, m.nrxn);
  m.usrcls = Mat<const fint>(usrcls, 10, MAX_USER_CLASSES + 1, 1, 0);
  m.usrnam1 = StrArr(const_cast<char*>(usrnam1), kName, MAX_USER_CLASSES);
  m.cfg = ftrim(cfgname, lcfgname);
  m.lustd = *lustd;
  m.luerr = *luerr;

  // Everything is checked against the capacities before anything is written.
  if (*ncls < 0 || *ncls > MAX_USER_CLASSES) {
    FLine a;
    a.a("  Number of user classes is ").i(*ncls, 8);
    box(m, BOX_ERROR, {a.view(), "  Classes 1 to 40 can be processed"});
    *ierr = 1;
    return;
  }
  m.ncls = *ncls;
  fint* const counts[5] = {usrcnt2, usrcnt3, usrcnt4, usrcnt5, usrcnt6};
  for (int i = 0; i < 5; ++i)
    if (*counts[i] < 0 || *counts[i] > MAX_USER_LIST) {
      FLine a;
      a.a("  User list of ").a(kListName[i]).a(" has ").i(*counts[i], 8).a(" entries");
      box(m, BOX_ERROR, {a.view(), "  A list can hold 0 to 300 entries"});
      *ierr = 1;
      return;
    }
  bool over = false;
  const fint nvar = sat_add(complete_count(m, DISC), complete_count(m, NONDISC), over);
  const fint neqn = complete_count(m, EQNS);
  if (nvar > MAX_USER_NAMES || neqn > MAX_USER_NAMES) {
    FLine a;
    a.a("  User kinetics need ").i(nvar > MAX_USER_NAMES ? nvar : neqn, 20);
    a.a(nvar > MAX_USER_NAMES ? " variable names" : " equation names");
    box(m, BOX_ERROR, {a.view(), "  At most 600 variable and 600 equation names can be processed"});
    *ierr = 1;
    return;
  }

  static_assert(sizeof(Work) < 64 * 1024, "PROCUSER's work storage lives on the stack");
  Work w;
  const StrArr nam2(usrnam2, kName, MAX_USER_NAMES), nam3(usrnam3, kName, MAX_USER_NAMES),
      nam4(usrnam4, kName, MAX_USER_NAMES);
  auto keys = [](const fint* k, fint n) { return Mat<const fint>(k, 3, n); };
  if (!name_list(m, DISC, *usrcnt2, keys(usrkey1, *usrcnt2), nam2, w) ||
      !name_list(m, NONDISC, *usrcnt3, keys(usrkey2, *usrcnt3), nam3, w)) {
    *ierr = 1;
    return;
  }
  // Variable names: the two complete lists joined must be distinct.
  const fint nd = *usrcnt2, nn = *usrcnt3;
  const StrArr joined(w.joined, kName, MAX_USER_NAMES);
  for (fint i = 1; i <= nd; ++i) std::memcpy(joined(i), nam2(i), kName);
  for (fint i = 1; i <= nn; ++i) std::memcpy(joined(nd + i), nam3(i), kName);
  fint distinct = 0;
  UNIQNAM(nd + nn, joined, distinct, joined);
  if (nd + nn > 0 && distinct < nd + nn) {
    box(m, BOX_ERROR, {"  User class variable names are not unique"});
    *ierr = 1;
    return;
  }
  if (!name_list(m, EQNS, *usrcnt4, keys(usrkey3, *usrcnt4), nam4, w)) {
    *ierr = 1;
    return;
  }
  // Equation names: tested in the work storage, so the complete list stays
  // as generated.
  if (*usrcnt4 > 0) {
    UNIQNAM(*usrcnt4, nam4, distinct, joined);
    if (distinct < *usrcnt4) {
      box(m, BOX_WARNING52B, {"  User class equation names are not unique"});
      *ierr = 1;
      return;
    }
  }
  if (!value_list(m, DISC, *usrcnt5, keys(usrkey4, *usrcnt5), Vec<freal>(usrval, MAX_USER_NAMES), w) ||
      !value_list(m, NONDISC, *usrcnt6, keys(usrkey5, *usrcnt6), Vec<freal>(usrval2, MAX_USER_NAMES), w)) {
    *ierr = 1;
    return;
  }
}
