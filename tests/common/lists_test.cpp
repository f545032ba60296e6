/*
 * Runs list, text and name-matching routines on tables of inputs with known results. The routines
 * write into arrays of a stated size, so the helpers put guard words or # characters behind that
 * size and the tests look at them after the call. Positions are one-based, and outputs are often
 * preset to a guard value to show whether a routine wrote them. The index sort is also compared
 * with a separate heap sort on random keys, since the order of equal keys is part of its result.
 * The last wild-card test captures the printed error box in unit buffers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/lists.h"
#include "common/msgbox.h"
#include "refhost/unittab.h"

using namespace kinrx;

namespace {

// No table holds this value, so finding it in an output means the routine left that word alone.
constexpr fint kGuard = -777777;

// An output array of `n` entries followed by guard words, so a write past
// the stated size shows.
struct Out {
  std::vector<fint> v;
  fint n;
  // The three extra words exist even for size 0, so p() still points at real storage for an empty
  // list.
  explicit Out(fint size) : v(static_cast<size_t>(size) + 3, kGuard), n(size) {}
  fint* p() { return v.data(); }
  // k counts from the start of the storage and must lie between 0 and its full length.
  std::vector<fint> head(fint k) const { return {v.begin(), v.begin() + k}; }
  bool guards_intact() const {
    for (size_t i = static_cast<size_t>(n); i < v.size(); ++i)
      if (v[i] != kGuard) return false;
    return true;
  }
};

using L = std::vector<fint>;

}  // namespace

// ---- integer lists ---------------------------------------------------------

TEST(IntLists, GroupStartsTable) {
  // A group is a run of adjacent equal values, not all occurrences of one: {4, 4, 7, 4} has runs
  // starting at 1, 3 and 4, so 4 is listed twice. ptr closes with N+1, here 5, so that a group's
  // length is the difference of two neighbouring entries.
  struct Case {
    L x;
    fint count;
    L val, ptr;
  };
  const Case cases[] = {
      {{4, 4, 7, 4}, 3, {4, 7, 4}, {1, 3, 4, 5}},
      {{9}, 1, {9}, {1, 2}},
      {{-3, -3, -3}, 1, {-3}, {1, 4}},
      {{1, 2, 3}, 3, {1, 2, 3}, {1, 2, 3, 4}},
      // No entries: no group and X is not read (one pointer entry, N+1).
      {{}, 0, {}, {1}},
  };
  for (const Case& c : cases) {
    const fint n = static_cast<fint>(c.x.size());
    // With all values distinct there are n starts plus the closing entry, hence n + 1.
    Out val(n), ptr(n + 1);
    fint count = kGuard;
    // An empty list is passed as a null pointer, so a read of X would fail at once.
    IGRPSTRT(n, c.x.empty() ? nullptr : c.x.data(), count, val.p(), ptr.p());
    SCOPED_TRACE(testing::Message() << "N=" << n);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(val.head(count), c.val);
    EXPECT_EQ(ptr.head(count + 1), c.ptr);
    EXPECT_TRUE(val.guards_intact());
    EXPECT_TRUE(ptr.guards_intact());
  }
}

TEST(IntLists, GroupDifferencesTable) {
  // d holds each entry minus the one before it, with 1 in first place where there is none before.
  // A nonzero d therefore marks the start of a group: {4, 4, 7, 4} gives {1, 0, 3, -3}, with
  // starts 1, 3 and 4.
  struct Case {
    L x;
    L d;
    fint count;
    L val, pos;
  };
  const Case cases[] = {
      {{4, 4, 7, 4}, {1, 0, 3, -3}, 3, {4, 7, 4}, {1, 3, 4, 5}},
      {{0}, {1}, 1, {0}, {1, 2}},
      {{2, 2}, {1, 0}, 1, {2}, {1, 3}},
      {{}, {1}, 0, {}, {1}},
  };
  for (const Case& c : cases) {
    const fint n = static_cast<fint>(c.x.size());
    // d needs one entry even for an empty list, because its first word is still set to 1.
    Out val(n), pos(n + 1), d(std::max<fint>(n, 1));
    fint count = kGuard;
    const fint f = IGRPDIF(n, c.x.empty() ? nullptr : c.x.data(), count, val.p(), pos.p(), d.p());
    SCOPED_TRACE(testing::Message() << "N=" << n);
    EXPECT_EQ(f, n + 1);
    EXPECT_EQ(d.head(static_cast<fint>(c.d.size())), c.d);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(val.head(count), c.val);
    EXPECT_EQ(pos.head(count + 1), c.pos);
    EXPECT_TRUE(val.guards_intact() && pos.guards_intact() && d.guards_intact());
  }
}

TEST(IntLists, GroupDifferencesMayOverwriteTheList) {
  L x = {5, 5, 6, 6, 6, 2, 5};
  fint count = 0;
  L pos(8), d(7);
  // x is both the input and the array of group values. The differences must still be those of the
  // original list: -4 is 2 - 6 and 3 is 5 - 2, although the front of x has been overwritten by the
  // end.
  IGRPDIF(7, x.data(), count, x.data(), pos.data(), d.data());
  EXPECT_EQ(count, 4);
  EXPECT_EQ(L(x.begin(), x.begin() + 4), (L{5, 6, 2, 5}));
  EXPECT_EQ(L(pos.begin(), pos.begin() + 5), (L{1, 3, 6, 7, 8}));
  EXPECT_EQ(d, (L{1, 0, 1, 0, 0, -4, 3}));
}

TEST(IntLists, FindAllAndUnique) {
  {
    // iflag is 1 when nothing matches, and an empty list counts as no match.
    fint count = kGuard, iflag = kGuard;
    Out pos(0);
    IFINDALL(0, nullptr, 3, count, pos.p(), iflag);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(iflag, 1);
    EXPECT_TRUE(pos.guards_intact());
  }
  {
    const L x = {3, 1, 3, 2, 3};
    fint count = 0, iflag = kGuard;
    Out pos(5);
    IFINDALL(5, x.data(), 3, count, pos.p(), iflag);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(pos.head(3), (L{1, 3, 5}));
    EXPECT_EQ(iflag, 0);
    // The same outputs are used again, so count has to drop from 3 to 0 and not keep its old
    // value.
    IFINDALL(5, x.data(), 7, count, pos.p(), iflag);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(iflag, 1);
  }
  {
    // The first occurrence of each value is kept in list order, not sorted: 3, 1, 2.
    const L x = {3, 1, 3, 2, 1};
    fint count = 0;
    Out val(5);
    IUNIQL(5, x.data(), count, val.p());
    EXPECT_EQ(count, 3);
    EXPECT_EQ(val.head(3), (L{3, 1, 2}));
    // An empty list reads nothing and yields nothing.
    Out none(0);
    count = kGuard;
    IUNIQL(0, nullptr, count, none.p());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(none.guards_intact());
  }
}

namespace {

// Textbook heap sort of an index list (0-based, swap-based sift-down):
// build a max-heap bottom-up, then repeatedly swap the root with the last
// entry of the heap and sift the new root down.  Its tie order is the one
// the hole-moving formulation must reproduce.
void sift(const L& key, std::vector<fint>& idx, size_t root, size_t size) {
  // Entries of idx are one-based positions in key, while root, child and size are zero-based heap
  // slots; hence the - 1 in each key lookup.
  for (;;) {
    size_t child = 2 * root + 1;
    if (child >= size) return;
    // Both comparisons are strict: on a tie the left child is taken, and a child equal to its
    // parent does not rise. Using <= in either place would change the order of equal keys, which
    // is what this reference is for.
    if (child + 1 < size && key[static_cast<size_t>(idx[child] - 1)] < key[static_cast<size_t>(idx[child + 1] - 1)])
      ++child;
    if (key[static_cast<size_t>(idx[root] - 1)] < key[static_cast<size_t>(idx[child] - 1)]) {
      std::swap(idx[root], idx[child]);
      root = child;
    } else {
      return;
    }
  }
}

L reference_heap_index(const L& key) {
  const size_t n = key.size();
  L idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = static_cast<fint>(i + 1);
  // The last slot with a child is n/2 - 1, so the build starts there; for n below 2 the loop does
  // not run.
  for (size_t i = n / 2; i-- > 0;) sift(key, idx, i, n);
  // Each pass puts the largest remaining key at slot end and shrinks the heap by one. For {5, 5}
  // the build moves nothing and the single swap gives {2, 1}, so equal keys need not keep their
  // input order.
  for (size_t end = n; end-- > 1;) {
    std::swap(idx[0], idx[end]);
    sift(key, idx, 0, end);
  }
  return idx;
}

L heap_index(const L& key) {
  const fint n = static_cast<fint>(key.size());
  Out idx(n);
  // The key list is const, so the routine can report the order only through idx.
  IHSORTX(n, key.empty() ? nullptr : key.data(), idx.p());
  EXPECT_TRUE(idx.guards_intact());
  return idx.head(n);
}

}  // namespace

TEST(IntLists, IndexSortTable) {
  // idx[i] is the position of the i-th smallest key: for {3, 1, 2} the smallest is at 2, the next
  // at 3 and the largest at 1.
  struct Case {
    L key, idx;
  };
  const Case cases[] = {
      {{3, 1, 2}, {2, 3, 1}},
      {{5, 5}, {2, 1}},
      {{5, 5, 5}, {2, 3, 1}},
      {{2, 2, 1, 1}, {4, 3, 2, 1}},
      {{7}, {1}},
      {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {{-5, 3, std::numeric_limits<fint>::min(), std::numeric_limits<fint>::max()}, {3, 1, 2, 4}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "N=" << c.key.size());
    EXPECT_EQ(heap_index(c.key), c.idx);
  }
  // Distinct ascending keys have one correct answer, the identity, so each heap size from 1 to 40
  // is tested without relying on tie order.
  for (fint n = 1; n <= 40; ++n) {
    L asc(static_cast<size_t>(n));
    for (fint i = 0; i < n; ++i) asc[static_cast<size_t>(i)] = 10 * i - 50;
    L ident(static_cast<size_t>(n));
    for (fint i = 0; i < n; ++i) ident[static_cast<size_t>(i)] = i + 1;
    EXPECT_EQ(heap_index(asc), ident) << "ascending N=" << n;
  }
}

TEST(IntLists, IndexSortTieOrderMatchesTheHeapSort) {
  // The fixed seed gives the same 400 lists on every run, so a failing trial number can be
  // reproduced.
  std::mt19937_64 rng(12345);
  for (int trial = 0; trial < 400; ++trial) {
    const size_t n = 1 + rng() % 60;
    const fint range = 1 + static_cast<fint>(rng() % 6);  // few distinct keys: many ties
    L key(n);
    // Keys run from -2 up to range - 3, so negative values and zero take part; with range 6 the
    // largest is 3.
    for (fint& k : key) k = static_cast<fint>(rng() % static_cast<std::uint64_t>(range)) - 2;
    const L got = heap_index(key);
    ASSERT_EQ(got, reference_heap_index(key)) << "trial " << trial;
    // A permutation that sorts the keys, and KEY is left alone.
    L sorted = got;
    // Sorting the returned positions must give 1 to n, which proves that none is missing or
    // repeated.
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(sorted[i], static_cast<fint>(i + 1));
    for (size_t i = 1; i < n; ++i)
      ASSERT_LE(key[static_cast<size_t>(got[i - 1] - 1)], key[static_cast<size_t>(got[i] - 1)]);
  }
}

// ---- comma lists ---------------------------------------------------------------

namespace {

// NAMES storage of `cap` elements of `len` characters and a guard element.
struct Names {
  // One element more than the capacity is allocated and everything starts as #, so the last
  // element serves as the guard.
  std::string buf;
  flen len;
  fint cap;
  Names(fint capacity, flen length)
      : buf(static_cast<size_t>(capacity + 1) * length, '#'), len(length), cap(capacity) {}
  // The view describes cap elements and leaves the guard out; it points into buf and is valid only
  // while this object lives.
  StrArr arr() { return StrArr(buf.data(), len, cap); }
  std::string at(fint i) const { return buf.substr(static_cast<size_t>(i - 1) * len, len); }
  bool guard_intact() const { return buf.substr(static_cast<size_t>(cap) * len) == std::string(len, '#'); }
};

// Text longer than n is cut as well as shorter text being filled.
std::string pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

}  // namespace

TEST(CommaList, SplitTable) {
  // Blanks are removed even inside a name, and empty items are skipped: ",A, B C,,D," yields A, BC
  // and D. A scan that finds no name sets ierr to 1.
  struct Case {
    std::string text;
    fint n;  // characters to scan; -1: the whole text
    fint count, ierr;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {",A, B C,,D,", -1, 3, 0, {"A", "BC", "D"}},
      {",", -1, 0, 1, {}},
      {"      ", -1, 0, 1, {}},
      {"A,B", 0, 0, 1, {}},
      {"A,B", -4, 0, 1, {}},
      {"AB,CD", 4, 2, 0, {"AB", "C"}},
      // N beyond the text scans the text only.
      {"X,Y", 500, 2, 0, {"X", "Y"}},
      // Longer than an element: cut.
      {"ABCDEFGHIJ,k", -1, 2, 0, {"ABCDEFGH", "k"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Names names(10, 8);
    fint count = kGuard, ierr = kGuard;
    // As -1 is taken for the whole text, the negative length passed to the routine is tested with
    // -4.
    const fint n = c.n == -1 ? static_cast<fint>(c.text.size()) : c.n;
    STRSPLIT(n, c.text, count, names.arr(), 10, ierr);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(ierr, c.ierr);
    for (size_t i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(names.at(static_cast<fint>(i + 1)), pad(c.names[i], 8));
    EXPECT_TRUE(names.guard_intact());
  }
}

TEST(CommaList, SplitStopsAtCapacity) {
  const std::string text = "A,B,C,D";
  {
    Names names(2, 4);
    fint count = 0, ierr = 0;
    // On overflow the names that fit are kept and count stays at the capacity; only ierr tells
    // that C and D were left out.
    STRSPLIT(static_cast<fint>(text.size()), text, count, names.arr(), 2, ierr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(names.at(1), "A   ");
    EXPECT_EQ(names.at(2), "B   ");
    EXPECT_TRUE(names.guard_intact());
  }
  {
    // Exactly full is not an overflow.
    Names names(4, 4);
    fint count = 0, ierr = kGuard;
    STRSPLIT(static_cast<fint>(text.size()), text, count, names.arr(), 4, ierr);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(names.guard_intact());
  }
  {
    // NMAX larger than the array the view describes: the array bounds it.
    Names names(1, 4);
    fint count = 0, ierr = 0;
    STRSPLIT(static_cast<fint>(text.size()), text, count, names.arr(), 900, ierr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ierr, 1);
    EXPECT_TRUE(names.guard_intact());
  }
}

TEST(CommaList, LongNameKeepsEightyCharacters) {
  // A name is cut at 80 characters even though an element here holds 100. The other 40 are dropped
  // and do not start a second name, so R is still number two.
  const std::string longname(120, 'Q');
  const std::string text = longname + ",R";
  Names names(3, 100);
  fint count = 0, ierr = kGuard;
  STRSPLIT(static_cast<fint>(text.size()), text, count, names.arr(), 3, ierr);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(names.at(1), pad(std::string(80, 'Q'), 100));
  EXPECT_EQ(names.at(2), pad("R", 100));
}

// ---- integer to text -------------------------------------------------------------

TEST(IntToText, Table) {
  // The limit is 15 characters with the sign included: 999999999999999 fits, but its negative
  // needs 16 and turns into asterisks.
  const std::string stars(15, '*');
  struct Case {
    fint v;
    std::string text;  // before the NUL
  };
  const Case cases[] = {
      {0, "0"},
      {42, "42"},
      {-17, "-17"},
      {-1, "-1"},
      {999999999999999, "999999999999999"},
      {-99999999999999, "-99999999999999"},
      {1000000000000000, stars},
      {-999999999999999, stars},
      {std::numeric_limits<fint>::max(), stars},
      {std::numeric_limits<fint>::min(), stars},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    char res[25];
    std::memset(res, '#', sizeof res);
    QVM_ITOA(res, 20, &c.v);
    // The text is followed by one NUL, and blanks fill the rest of the 20 characters.
    std::string expect = c.text + '\0';
    expect.resize(20, ' ');
    EXPECT_EQ(std::string(res, 20), expect);
    EXPECT_EQ(std::string(res + 20, 5), "#####");
  }
}

// Text comes first, then the NUL if there is room, then blanks. For -12345 a length of 6 leaves no
// NUL, 7 adds it, and 9 adds two blanks as well.
TEST(IntToText, ShortResultIsCut) {
  const fint v = -12345;  // 6 characters
  struct Case {
    flen lres;
    std::string text;
  };
  const Case cases[] = {
      {0, ""}, {1, "-"}, {4, "-123"}, {6, "-12345"}, {7, std::string("-12345") + '\0'},
      {9, std::string("-12345") + '\0' + "  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lres);
    char res[12];
    std::memset(res, '#', sizeof res);
    QVM_ITOA(res, c.lres, &v);
    EXPECT_EQ(std::string(res, c.lres), c.text);
    // Bytes from lres onward must still be #, including the case of length 0, where nothing may be
    // written.
    EXPECT_EQ(std::string(res + c.lres, sizeof res - c.lres), std::string(sizeof res - c.lres, '#'));
  }
}

// ---- names -------------------------------------------------------------------------

TEST(NameLookup, CaseInsensitiveAndRestoring) {
  // The match ignores case, yet after a hit both the name and the list must hold their original
  // spelling.
  std::string list = pad("RXN2", 8) + pad("Rxn1", 8);
  std::string name = "rxn1  ";
  fint index = kGuard, iflag = kGuard;
  NAMEIDX(2, StrArr(list.data(), 8, 2), name.data(), name.size(), index, iflag);
  EXPECT_EQ(iflag, 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(name, "rxn1  ");
  EXPECT_EQ(list, pad("RXN2", 8) + pad("Rxn1", 8));

  // Not found: the name is left upper-cased and INDEX is not written.
  std::string missing = "rxn3";
  index = kGuard;
  NAMEIDX(2, StrArr(list.data(), 8, 2), missing.data(), missing.size(), index, iflag);
  EXPECT_EQ(iflag, 1);
  EXPECT_EQ(index, kGuard);
  EXPECT_EQ(missing, "RXN3");
  EXPECT_EQ(list, pad("RXN2", 8) + pad("Rxn1", 8));

  // Empty list.
  std::string abc = "abc";
  // The name is upper-cased even when there is no entry to compare it with.
  NAMEIDX(0, StrArr(list.data(), 8, 0), abc.data(), abc.size(), index, iflag);
  EXPECT_EQ(iflag, 1);
  EXPECT_EQ(abc, "ABC");

  // Leading blanks count.
  std::string lead = " RXN2";
  NAMEIDX(2, StrArr(list.data(), 8, 2), lead.data(), lead.size(), index, iflag);
  EXPECT_EQ(iflag, 1);
}

TEST(NameLookup, LongNamesAreKeptWhole) {
  // Names longer than the 80-character work strings are neither lost nor
  // confused with one another past column 80.
  std::string a = std::string(85, 'a') + "x";
  // The two names agree through column 85 and differ only in column 86, so a comparison cut at 80
  // would return 1 instead of 2.
  std::string b = std::string(85, 'a') + "y";
  std::string list = a + b;
  std::string name = std::string(85, 'A') + "Y";
  fint index = 0, iflag = kGuard;
  NAMEIDX(2, StrArr(list.data(), 86, 2), name.data(), name.size(), index, iflag);
  EXPECT_EQ(iflag, 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(list, a + b);
  EXPECT_EQ(name, std::string(85, 'A') + "Y");
}

namespace {

// count and ierr start as guards, so a test can tell a value written by the routine from one left
// alone.
struct Wild {
  fint count = kGuard;
  fint ierr = kGuard;
  std::vector<fint> idx;
};

// Runs one pattern over names padded to eight characters. It checks the guards and the copied
// names here, so callers only compare count, ierr and idx.
Wild wild(const std::vector<std::string>& names, const std::string& pattern, flen sel_len = 8) {
  const flen len = 8;
  std::string list;
  for (const std::string& s : names) list += pad(s, len);
  const fint n = static_cast<fint>(names.size());
  Out idx(n);
  std::string sel(static_cast<size_t>(n + 1) * sel_len, '#');
  Wild w;
  // The 12 is the line number that the error box prints, and the two -1 values stand where the
  // box's output units go.
  WILDMATCH(n, StrArr(list.data(), len, n), pattern, w.count, idx.p(), StrArr(sel.data(), sel_len, n), 12, -1,
            -1, w.ierr);
  EXPECT_TRUE(idx.guards_intact());
  EXPECT_EQ(sel.substr(static_cast<size_t>(n) * sel_len), std::string(sel_len, '#'));
  if (w.count >= 0 && w.count != kGuard) {
    w.idx = idx.head(w.count);
    // Each copy must be the name found at its index, padded to eight and then cut to sel_len.
    for (fint k = 0; k < w.count; ++k)
      EXPECT_EQ(sel.substr(static_cast<size_t>(k) * sel_len, sel_len),
                pad(pad(names[static_cast<size_t>(w.idx[static_cast<size_t>(k)] - 1)], len).substr(0, sel_len),
                    sel_len));
  }
  return w;
}

}  // namespace

TEST(WildCard, PatternTable) {
  const std::vector<std::string> rx = {"ABC", "Abx", "XAB", "RXN1", "RXN11", "F-ABC", "R-ABC", "ABXCD", "AB"};
  // Case is ignored, so "ab*" also takes Abx. Without a star the whole name must match, but F- or
  // R- may stand in front: "ABC" selects 1, 6 and 7, while "AB*" does not select F-ABC. A blank or
  // empty pattern selects everything.
  struct Case {
    std::string pattern;
    fint count, ierr;
    L idx;
  };
  const Case cases[] = {
      {"*", 9, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"*   ", 9, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"ab*", 4, 0, {1, 2, 8, 9}},
      {"*1", 2, 0, {4, 5}},
      {"*01", 0, 1, {}},
      {"*11", 1, 0, {5}},
      {"AB*BC", 0, 1, {}},
      {"AB*CD", 1, 0, {8}},
      {"a*c", 1, 0, {1}},
      {"ABC", 3, 0, {1, 6, 7}},
      {"abc  ", 3, 0, {1, 6, 7}},
      {"*cd", 1, 0, {8}},
      {"   ", 9, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"", 9, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"ZZ*", 0, 1, {}},
      // Prefix and suffix meet in the middle: 'AB*B' needs three characters.
      {"AB*B", 0, 1, {}},
      {"AB*", 4, 0, {1, 2, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pattern '" + c.pattern + "'");
    const Wild w = wild(rx, c.pattern);
    EXPECT_EQ(w.count, c.count);
    EXPECT_EQ(w.ierr, c.ierr);
    EXPECT_EQ(w.idx, c.idx);
  }
}

TEST(WildCard, SelectionCopiesAreCutToTheirLength) {
  // Both copies shrink to LONG, so only the indices still tell the two names apart; wild()
  // compares the copies.
  const Wild w = wild({"LONGNAME", "LONGER"}, "LONG*", 4);
  EXPECT_EQ(w.count, 2);
  EXPECT_EQ(w.idx, (L{1, 2}));
}

TEST(WildCard, StarOnEmptyListIsNoError) {
  // A lone star asks for everything, which an empty list satisfies, whereas "A*" asks for a match
  // and reports an error without one.
  const Wild w = wild({}, "*");
  EXPECT_EQ(w.count, 0);
  EXPECT_EQ(w.ierr, 0);
  const Wild v = wild({}, "A*");
  EXPECT_EQ(v.count, 0);
  EXPECT_EQ(v.ierr, 1);
}

TEST(WildCard, SecondStarWritesTheBoxToBothUnits) {
  constexpr fint kStd = 71, kErr = 72;
  // The buffers have to be attached before the call, since they are what captures the box.
  refhost::unit_attach_buffer(kStd);
  refhost::unit_attach_buffer(kErr);
  std::string list = pad("A1B", 8) + pad("AXB", 8);
  fint count = kGuard, ierr = kGuard;
  fint idx[2] = {kGuard, kGuard};
  std::string sel(16, '#');
  WILDMATCH(2, StrArr(list.data(), 8, 2), "A*B*", count, idx, StrArr(sel.data(), 8, 2), 12, kStd, kErr, ierr);
  EXPECT_EQ(ierr, 1);
  // The pattern is refused before any output is set, so count, the indices and the copies keep
  // their presets.
  EXPECT_EQ(count, kGuard);
  EXPECT_EQ(idx[0], kGuard);
  EXPECT_EQ(sel, std::string(16, '#'));
  // The line number sits in a field four wide, hence the two blanks before 12.
  const std::string box = "\n     " + std::string(BOX_ERROR) +
                          "\n\n"
                          "       Invalid wild card specification on line  12\n"
                          "       only one \"*\" is allowed\n";
  EXPECT_EQ(refhost::unit_buffer(kStd), box);
  EXPECT_EQ(refhost::unit_buffer(kErr), box);

  // A line number wider than four digits fills the field with asterisks.
  refhost::unit_attach_buffer(kStd);
  refhost::unit_attach_buffer(kErr);
  WILDMATCH(2, StrArr(list.data(), 8, 2), "**", count, idx, StrArr(sel.data(), 8, 2), 12345, kStd, kErr, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_NE(refhost::unit_buffer(kErr).find("specification on line****\n"), std::string::npos);
  // The units are shared by the whole test program, so they are reset before another test uses
  // them.
  refhost::unit_reset_all();
}
