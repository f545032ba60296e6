// The reactor component statement (see compstmt.h).
#include "config/compstmt.h"

#include <cstring>

#include "common/fmt.h"
#include "common/msgbox.h"
#include "host/host.h"

namespace kinrx {

namespace {

// Only writes the box; the callers add to the error count themselves.
void comp_box(const KinCfg& a, std::string_view file, std::initializer_list<std::string_view> lines) {
  FLine reading;
  reading.a("  Reading \"").a(ftrim(file)).a("\" configuration file.");
  BoxSpec spec;
  spec.reading = reading.view();
  msgbox(*a.LUSTD, *a.LUERR, spec, lines);
}

// Drops the first character: the name moves one character to the left
// and its last character becomes a blank.
void drop_prefix(char* name, flen len) {
  if (len == 0) return;
  // Source and target overlap, hence memmove: "*CH3" becomes "CH3 ".
  std::memmove(name, name + 1, len - 1);
  name[len - 1] = ' ';
}

}  // namespace

bool read_component_list(KinCfg& a, Stmt& st, fint& nerr, std::string_view file) {
  const fint maxn = MAX_COMPONENTS < a.COMPNAM.n ? MAX_COMPONENTS : a.COMPNAM.n;
  fint count = 0;
  QVM_READNAME(&st.unit, st.text, &st.len, &st.line, &st.a, &st.b, a.COMPNAM.p, &count, &maxn, &nerr, 80,
               a.COMPNAM.len);
  // The count is used as an array index below, so it is held within 0 to maxn first.
  if (count < 0) count = 0;
  if (count > maxn) count = maxn;
  a.KDIMS(1) = count;
  a.KDIMS(6) = 0;
  const fint n = count;

  for (fint i = 1; i <= n; ++i) {
    a.COMPTAB(1, i) = 1;
    a.COMPTAB(8, i) = 1;
  }
  for (fint i = 1; i <= n; ++i) {
    char* name = a.COMPNAM(i);
    // The prefix must be gone before QVM_COMPLOAD gets the name. "*" leaves the pair COMPTAB(1),
    // COMPTAB(8) at 2, 0, "+" at 1, 0, and no prefix at 1, 1.
    if (name[0] == '*') {
      a.COMPTAB(1, i) = 2;
      a.COMPTAB(8, i) = 0;
      drop_prefix(name, a.COMPNAM.len);
    } else if (name[0] == '+') {
      a.COMPTAB(8, i) = 0;
      drop_prefix(name, a.COMPNAM.len);
    } else {
      a.KDIMS(6) += 1;
      // Holds the position for now, since the id is not loaded yet.
      a.PLAINIDS(a.KDIMS(6)) = i;
    }
    fint ierr = 0;
    a.KCOMPID(i) = 0;
    QVM_COMPLOAD(name, &a.KCOMPID(i), &ierr, a.COMPNAM.len);
    if (ierr != 0) {
      nerr += ierr;
      // nerr includes what the caller had counted before. This return skips the box and all later
      // steps, so names stay unabbreviated.
      if (nerr > 100) return false;
      FLine l1;
      l1.a("  Invalid component name \"").a(ftrim(name, a.COMPNAM.len)).a("\" specified.");
      comp_box(a, file, {l1.view(), "  Check the QVM property file for valid components ", "  and correct spellings."});
    }
  }

  if (n > 0) {
    QVM_GETCHONS(&n, a.KCOMPID.p, a.ATOMCNT.p, &nerr);
    fint pos = 0;
    QVM_SPCIDX(&n, a.KCOMPID.p, "H2O", &pos, 3);
    a.SPCPOS(1) = pos;
  } else {
    a.SPCPOS(1) = 0;
  }
  // Positions become ids: for A, *B, C the list (1, 3) turns into the ids of A and C.
  for (fint k = 1; k <= a.KDIMS(6); ++k) a.PLAINIDS(k) = a.KCOMPID(a.PLAINIDS(k));

  // Skipped after any error, also an earlier one of the caller, as ids of failed loads could match
  // by accident.
  if (nerr == 0) {
    for (fint i = 1; i < n; ++i) {
      for (fint j = i + 1; j <= n; ++j) {
        if (a.KCOMPID(i) != a.KCOMPID(j)) continue;
        FLine l1, l2;
        l1.a("  Component \"").a(ftrim(a.COMPNAM(i), a.COMPNAM.len)).a("\" specified more than once ");
        l2.a("  as components ").i(i, 2).a(" and ").i(j, 2).a(".");
        comp_box(a, file, {l1.view(), l2.view()});
        nerr += 1;
        // Each entry reports only its next repeat: the same component at 1, 2 and 3 gives the
        // pairs 1-2 and 2-3, two errors.
        break;
      }
    }
  }

  // Comes last so that the boxes above show the names as the user wrote them, less the prefix.
  if (n > 0) QVM_COMPABBR(&n, a.KCOMPID.p, a.COMPNAM.p, &nerr, a.COMPNAM.len);
  return true;
}

}  // namespace kinrx
