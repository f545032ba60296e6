// Helpers of the activity, user-kinetics and post-processing tests: a
// statement built from one line as the host's statement reader delivers
// it, host arrays with the message units on buffers, and a small builder
// of the integrated reaction store.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/reader.h"
#include "refhost/kincfg_host.h"
#include "refhost/stmtread.h"
#include "refhost/unittab.h"
#include "support/cfgpass.h"

namespace post_test {

using kinrx::fint;
using kinrx::freal;

inline kinrx::Stmt make_stmt(const std::string& line, fint lineno = 7, const char* file = "T.cfg") {
  kinrx::Stmt st;
  const refhost::Statement p = refhost::stmt_parse(refhost::stmt_strip(line));
  kinrx::fassign(st.file, sizeof st.file, file);
  for (int k = 0; k < 5; ++k) kinrx::fassign(st.words[k], 4, p.words[k]);
  kinrx::fassign(st.text, sizeof st.text, p.text);
  st.len = static_cast<fint>(p.text.size());
  st.a = p.a;
  st.b = p.b;
  st.c = p.c;
  st.d = p.d;
  st.line = lineno;
  st.unit = 0;
  return st;
}

// Host arrays filled with a pattern, the message units on buffers.
struct Host {
  refhost::KinCfgHost h{kinrx::MAX_SPLINES, 4};
  kinrx::KinCfg& v = h.v();
  Host() {
    h.fill(0x3C);
    *v.LUSTD = kinrx_test::kStd;
    *v.LUERR = kinrx_test::kErr;
    refhost::unit_attach_buffer(kinrx_test::kStd);
    refhost::unit_attach_buffer(kinrx_test::kErr);
  }
  std::string out() const { return refhost::unit_buffer(kinrx_test::kStd); }
  std::string err() const { return refhost::unit_buffer(kinrx_test::kErr); }
};
constexpr fint kPattern = 0x3C3C3C3C3C3C3C3C;

// Entries (component, coefficient) of one side of a reaction.
using Side = std::vector<std::pair<fint, freal>>;

// Fills the integrated store reaction by reaction, as the store lays it
// out: contiguous entries and a closing 0 after the last one.
struct Store {
  kinrx::KinCfg& v;
  fint n = 0, rs = 1, ps = 1;
  explicit Store(kinrx::KinCfg& views) : v(views) {
    *v.NRXN = 0;
    v.INTRPTR(1) = v.INTPPTR(1) = 1;
  }
  fint add(const Side& r, const Side& p, fint tcode = 101, fint rev = 0, fint xrate = 0) {
    ++n;
    for (auto [c, x] : r) { v.INTRIDX(rs) = c; v.INTRCOEF(rs) = x; ++rs; }
    for (auto [c, x] : p) { v.INTPIDX(ps) = c; v.INTPCOEF(ps) = x; ++ps; }
    v.INTRIDX(rs) = 0;
    v.INTPIDX(ps) = 0;
    v.INTRPTR(n + 1) = rs;
    v.INTPPTR(n + 1) = ps;
    v.RXNREC(1, n) = 1;
    v.RXNREC(2, n) = tcode;
    v.RXNREC(5, n) = rev;
    v.RXNREC(8, n) = xrate;
    v.RXNREC(10, n) = 0;
    *v.NRXN = n;
    return n;
  }
};

// Components 1..n with species classes (1 ordinary, 2 free radical) and
// host identifiers 101, 102, ...
inline void components(kinrx::KinCfg& v, const std::vector<fint>& cls) {
  v.KDIMS(1) = static_cast<fint>(cls.size());
  for (std::size_t i = 0; i < cls.size(); ++i) {
    v.COMPTAB(1, static_cast<fint>(i + 1)) = cls[i];
    v.KCOMPID(static_cast<fint>(i + 1)) = 101 + static_cast<fint>(i);
  }
}

// Options of a plain post-processing run.
inline void plain_options(kinrx::KinCfg& v) {
  v.KINOPT(1) = 1;
  v.KINOPT(2) = 20;
  v.KINOPT(7) = 73;
  v.KINOPT(8) = 73;
  *v.NXRATE = *v.NXK = 0;
  *v.NEXT = 0;
  *v.NEQL = 0;
  for (fint w = 1; w <= 10; ++w)
    for (fint c = 0; c <= kinrx::MAX_USER_CLASSES; ++c) v.USRCLS(w, c) = 0;
}

// Lines of a unit buffer without the five-column indent of box lines.
inline std::vector<std::string> box_lines(const std::string& s) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from < s.size()) {
    std::size_t to = s.find('\n', from);
    if (to == std::string::npos) to = s.size();
    std::string l = s.substr(from, to - from);
    out.push_back(l.size() >= 5 ? l.substr(5) : std::string());
    from = to + 1;
  }
  return out;
}

template <class V>
std::vector<fint> ivec(const V& view, fint from, fint to) {
  std::vector<fint> out;
  for (fint i = from; i <= to; ++i) out.push_back(view(i));
  return out;
}

}  // namespace post_test
