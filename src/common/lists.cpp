/*
 * Helpers on integer lists and name lists: grouping runs, finding, index sorting, removing
 * duplicates, splitting comma text, name lookup and wildcard selection. Results go into the
 * caller's arrays with positions counted from 1. Only the splitter is told a capacity, so the
 * other output arrays must be sized for the worst case. The splitter and the wildcard matcher use
 * static work strings, so neither may run in two threads at once.
 */
#include "common/lists.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/fstr.h"
#include "common/msgbox.h"

namespace kinrx {

namespace {

// Width of the text routines' work strings.
constexpr flen kWork = 80;

// Length without trailing blanks.
flen trimmed_len(const char* s, flen n) {
  while (n > 0 && s[n - 1] == ' ') --n;
  // Unlike flen_trim, a trailing NUL counts as text here.
  return n;
}

char up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// w := upper-case of s without leading blanks, blank-padded or cut to the
// work width.
void set_work_upper(char* w, std::string_view s) {
  // Both sides of a later memcmp come through here, so comparing the full work width ignores case
  // and leading blanks.
  flen i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  flen k = 0;
  for (; i < s.size() && k < kWork; ++i) w[k++] = up(s[i]);
  if (k < kWork) std::memset(w + k, ' ', kWork - k);
}

}  // namespace

// ---- integer lists ---------------------------------------------------------

fint IGRPDIF(fint n, const fint* x, fint& count, fint* val, fint* pos, fint* d) {
  // The differences first: VAL may be X, and every value below lands at or
  // before the position it is read from.
  d[0] = 1;
  // A nonzero difference marks the start of a run; d[0] = 1 makes the first element always start
  // one.
  for (fint i = 2; i <= n; ++i) d[i - 1] = x[i - 1] - x[i - 2];
  fint c = 0;
  for (fint i = 1; i <= n; ++i) {
    if (d[i - 1] != 0) {
      ++c;
      pos[c - 1] = i;
      val[c - 1] = x[i - 1];
    }
  }
  // Closing entry, so run k spans pos[k-1] to pos[k] - 1 and pos needs count + 1 places. For x = 5
  // 5 7 7 7 2, d is 1 0 2 0 0 -5, val is 5 7 2 and pos is 1 3 6 7.
  pos[c] = n + 1;
  count = c;
  return n + 1;
}

// Finds the same runs as IGRPDIF without a difference array. An empty list still gets its closing
// entry, ptr[0] = 1. Each element is read before val is written at or before its position, so val
// may be x.
void IGRPSTRT(fint n, const fint* x, fint& count, fint* val, fint* ptr) {
  if (n < 1) {
    count = 0;
    ptr[0] = 1;
    return;
  }
  fint prev = x[0];
  fint c = 1;
  ptr[0] = 1;
  val[0] = prev;
  for (fint i = 2; i <= n; ++i) {
    const fint v = x[i - 1];
    if (v != prev) {
      ++c;
      ptr[c - 1] = i;
      val[c - 1] = v;
    }
    prev = v;
  }
  ptr[c] = n + 1;
  count = c;
}

void IFINDALL(fint n, const fint* x, fint key, fint& count, fint* pos, fint& iflag) {
  fint c = 0;
  for (fint i = 1; i <= n; ++i)
    if (x[i - 1] == key) pos[c++] = i;
  count = c;
  iflag = c == 0 ? 1 : 0;
}

// Heapsort of positions: key is never changed, and idx lists its positions in ascending key order.
// Keys 30 10 20 give idx 2 3 1. Equal keys may not keep their original order.
void IHSORTX(fint n, const fint* key, fint* idx) {
  if (n < 1) return;
  // 1-based views of the two lists keep the steps as they are stated.
  auto K = [key](fint t) { return key[t - 1]; };
  auto I = [idx](fint i) -> fint& { return idx[i - 1]; };
  for (fint i = 1; i <= n; ++i) I(i) = i;
  if (n == 1) return;
  fint l = n / 2 + 1;
  fint r = n;
  for (;;) {
    fint t;
    // While l > 1 the heap is still being built, from the last parent back to the root. After
    // that, each pass moves the root, the largest key left, to place r and sinks the index it
    // displaced into the shorter heap.
    if (l > 1) {
      --l;
      t = I(l);
    } else {
      t = I(r);
      I(r) = I(1);
      --r;
      if (r == 1) {
        I(1) = t;
        return;
      }
    }
    const fint q = K(t);
    fint i = l;
    fint j = 2 * l;
    while (j <= r) {
      // Follow the child with the larger key; j < r guards against a parent with only one child.
      if (j < r && K(I(j)) < K(I(j + 1))) ++j;
      if (q < K(I(j))) {
        I(i) = I(j);
        i = j;
        j = 2 * j;
      } else {
        // Neither child is larger, so pushing j past r ends the descent and t lands at i.
        j = r + 1;
      }
    }
    I(i) = t;
  }
}

// Keeps the first occurrence of each value in original order: 3 1 3 2 1 gives 3 1 2. The scan over
// kept values makes the cost quadratic when most are distinct.
void IUNIQL(fint n, const fint* x, fint& count, fint* val) {
  if (n < 1) {
    count = 0;
    return;
  }
  fint c = 1;
  val[0] = x[0];
  for (fint i = 2; i <= n; ++i) {
    const fint v = x[i - 1];
    bool seen = false;
    for (fint k = 0; k < c && !seen; ++k) seen = val[k] == v;
    if (!seen) val[c++] = v;
  }
  count = c;
}

// ---- text --------------------------------------------------------------------

void STRSPLIT(fint n, std::string_view text, fint& count, StrArr names, fint nmax, fint& ierr) {
  static char work[kWork];
  std::memset(work, ' ', kWork);
  if (n < 1) {
    count = 0;
    ierr = 1;
    return;
  }
  ierr = 0;
  // The smaller of the caller's limit and the array's own size bounds the names stored.
  fint cap = nmax < names.n ? nmax : names.n;
  if (cap < 0) cap = 0;
  const flen last = static_cast<flen>(n) < text.size() ? static_cast<flen>(n) : text.size();
  fint c = 0;
  bool overflow = false;
  flen k = 0;
  auto end_name = [&]() {
    // Nothing collected, as between two commas or after a final one, stores no name.
    if (k == 0) return;
    if (c < cap) {
      ++c;
      fassign(names(names.lo + c - 1), names.len, std::string_view(work, k));
    } else {
      overflow = true;
    }
    std::memset(work, ' ', kWork);
    k = 0;
  };
  // Blanks are dropped inside names too: "AB, C D,,E" gives AB, CD and E.
  for (flen i = 0; i < last; ++i) {
    const char ch = text[i];
    if (ch == ',') {
      end_name();
    } else if (ch != ' ') {
      // A name longer than the work string keeps its first 80 characters.
      if (k < kWork) work[k++] = ch;
    }
  }
  end_name();
  count = c;
  // On overflow the names that fitted stay stored and counted, though ierr is 1.
  if (c == 0 || overflow) ierr = 1;
}

void NAMEIDX(fint n, StrArr list, char* name, flen lname, fint& index, fint& iflag) {
  // The comparison is case-insensitive over the full lengths; neither NAME
  // nor LIST is changed while searching, so nothing can be lost.
  iflag = 0;
  const std::string_view nm(name, lname);
  for (fint i = 1; i <= n; ++i) {
    if (feq_nocase(std::string_view(list(list.lo + i - 1), list.len), nm)) {
      index = i;
      return;
    }
  }
  // Only a failed search upper-cases the caller's name; index is then left as it was.
  for (flen k = 0; k < lname; ++k) name[k] = up(name[k]);
  iflag = 1;
}

void WILDMATCH(fint n, StrArr list, std::string_view pattern, fint& count, fint* idx, StrArr sel, fint line,
               fint lustd, fint luerr, fint& ierr) {
  static char w1[kWork];
  static char w2[kWork];
  ierr = 0;
  const flen L = trimmed_len(pattern.data(), pattern.size());
  auto name_of = [&list](fint i) { return std::string_view(list(list.lo + i - 1), list.len); };
  auto select = [&](fint c, fint i) {
    idx[c - 1] = i;
    fassign(sel(sel.lo + c - 1), sel.len, name_of(i));
  };

  // A lone "*" selects the whole list without comparing.
  if (L == 1 && pattern[0] == '*') {
    for (fint i = 1; i <= n; ++i) select(i, i);
    count = n < 0 ? 0 : n;
    return;
  }

  const std::string_view pat = pattern.substr(0, L);
  const flen star = pat.find('*');
  if (star != std::string_view::npos && pat.find('*', star + 1) != std::string_view::npos) {
    char num[24];
    // The range that fits four columns, sign included; other values print as asterisks.
    if (line >= -999 && line <= 9999)
      std::snprintf(num, sizeof num, "%4lld", static_cast<long long>(line));
    else
      std::snprintf(num, sizeof num, "****");
    char first[80];
    std::snprintf(first, sizeof first, "  Invalid wild card specification on line%s", num);
    BoxSpec spec;
    spec.header = BOX_ERROR;
    spec.rule = false;
    msgbox(lustd, luerr, spec, {std::string_view(first), "  only one \"*\" is allowed"});
    ierr = 1;
    return;
  }

  // p is the 1-based position of the "*", 0 when there is none.
  const fint p = star == std::string_view::npos ? 0 : static_cast<fint>(star) + 1;
  const fint Lf = static_cast<fint>(L);
  // a and b are the lengths of the text before and after the "*": "AB*C" has p = 3, a = 2, b = 1.
  const fint a = p - 1;
  const fint b = Lf - p;
  fint c = 0;
  for (fint i = 1; i <= n; ++i) {
    const std::string_view nmv = name_of(i);
    const fint nl = static_cast<fint>(trimmed_len(nmv.data(), nmv.size()));
    std::memset(w1, ' ', kWork);
    std::memset(w2, ' ', kWork);
    if (a >= 1) {
      // The second test keeps prefix and suffix from sharing characters: "AB*BC" needs a name of
      // at least 4, so ABC is rejected.
      if (nl < a || nl < Lf - 1) continue;
      set_work_upper(w1, nmv.substr(0, static_cast<flen>(a)));
      set_work_upper(w2, pat.substr(0, static_cast<flen>(a)));
    }
    if (b >= 1) {
      if (nl < b) continue;
      // The prefix must be judged now, because the suffix is about to overwrite both work strings.
      if (a >= 1 && std::memcmp(w1, w2, kWork) != 0) continue;
      set_work_upper(w1, nmv.substr(static_cast<flen>(nl - b), static_cast<flen>(b)));
      set_work_upper(w2, pat.substr(static_cast<flen>(p), static_cast<flen>(b)));
    }
    // Compares the suffix, or the prefix when the pattern ends in "*" and the work strings still
    // hold it.
    if (std::memcmp(w1, w2, kWork) == 0) select(++c, i);
  }
  count = c;
  if (c == 0) ierr = 1;
}

}  // namespace kinrx
