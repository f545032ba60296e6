// The kinetic system data set reader and writer.
//
// Both directions walk the same record sequence.  Each record is
// assembled in (write) or read into (read) one fixed static buffer; a
// record read from the file is checked as a whole before any of it is
// stored into the caller's arrays: counts against the capacity of the
// arrays they size, pointer lists for order and range, and indices
// against the range they index.  A record that ends early, a record whose
// length markers disagree and any read error end the read as the end of
// the file does.
#include "config/ksdrdwr.h"

#include <cstring>

#include "common/fmt.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "config/actpairs.h"
#include "host/host.h"
#include "host/hostio.h"

namespace kinrx {

namespace {

// The largest record is the whole activity list.
constexpr flen kBufBytes = static_cast<flen>(MAX_ACT_ASSIGN) * 8;
alignas(8) unsigned char g_buf[kBufBytes];

// Counts that size nothing but their own records.
constexpr fint kAnyCount = 0x7fffffffffffffffLL;
// Each filing counts one direction, two when reversible.
constexpr fint kMaxDirections = 2 * (MAX_INT_RXN + MAX_PSS_RXN);

constexpr std::string_view kSpecWrite = "STATUS=UNKNOWN, ACCESS=SEQUENTIAL, FORM=UNFORMATTED";
constexpr std::string_view kSpecRead = "STATUS=OLD, ACCESS=SEQUENTIAL, FORM=UNFORMATTED";

void put_i8(unsigned char* p, fint v) {
  auto u = static_cast<std::uint64_t>(v);
  for (int k = 0; k < 8; ++k) p[k] = static_cast<unsigned char>((u >> (8 * k)) & 0xFFu);
}

fint get_i8(const unsigned char* p) {
  std::uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = (u << 8) | p[k];
  return static_cast<fint>(u);
}

void put_r8(unsigned char* p, freal v) {
  std::uint64_t u = 0;
  std::memcpy(&u, &v, 8);
  put_i8(p, static_cast<fint>(u));
}

freal get_r8(const unsigned char* p) {
  const auto u = static_cast<std::uint64_t>(get_i8(p));
  freal v = 0.0;
  std::memcpy(&v, &u, 8);
  return v;
}

// What ended the sequence early.
enum class Stop { None, Eof, Refused, WriteFailed };

// One pass over the record sequence in one direction.
class Seq {
 public:
  Seq(KinCfg& a, fint unit, bool rd, std::string_view name, fint& ierr)
      : a_(a), unit_(unit), rd_(rd), name_(name), ierr_(ierr) {}

  bool rd() const { return rd_; }
  bool ok() const { return stop_ == Stop::None; }
  Stop stop() const { return stop_; }
  fint rec() const { return rec_; }

  // Read: the k-th integer / real (from 0) of the record just read.
  fint gi(fint k) const { return get_i8(g_buf + 8 * k); }
  freal gr(fint k) const { return get_r8(g_buf + 8 * k); }

  // One record of n integers from / into p[0..n-1].  ok(n) checks the
  // record read before it is stored.
  template <class Check>
  bool ints(fint* p, fint n, Check&& check) {
    if (!ok() || !room(n, 8)) return false;
    if (!rd_) {
      for (fint k = 0; k < n; ++k) put_i8(g_buf + 8 * k, p[k]);
      return flush(8 * n);
    }
    if (!fetch(8 * n) || !check(n)) return false;
    for (fint k = 0; k < n; ++k) p[k] = gi(k);
    return true;
  }
  bool ints(fint* p, fint n) {
    return ints(p, n, [](fint) { return true; });
  }
  // The first n entries of a vector view.
  template <class Check>
  bool vi(const Vec<fint>& v, fint n, Check&& check) {
    if (!fits(n, v.n)) return false;
    return ints(v.p, n, check);
  }
  bool vi(const Vec<fint>& v, fint n) {
    return vi(v, n, [](fint) { return true; });
  }

  bool vr(const Vec<freal>& v, fint n) {
    if (!ok() || !fits(n, v.n) || !room(n, 8)) return false;
    if (!rd_) {
      for (fint k = 0; k < n; ++k) put_r8(g_buf + 8 * k, v.p[k]);
      return flush(8 * n);
    }
    if (!fetch(8 * n)) return false;
    for (fint k = 0; k < n; ++k) v.p[k] = gr(k);
    return true;
  }

  // Row w of columns 1..n of a matrix.
  template <class Check>
  bool row(const Mat<fint>& m, fint w, fint n, Check&& check) {
    if (!ok() || !fits(n, m.nj) || !fits(w - m.ilo + 1, m.ni) || !room(n, 8)) return false;
    fint* base = m.p + (w - m.ilo);
    if (!rd_) {
      for (fint j = 0; j < n; ++j) put_i8(g_buf + 8 * j, base[j * m.ni]);
      return flush(8 * n);
    }
    if (!fetch(8 * n) || !check(n)) return false;
    for (fint j = 0; j < n; ++j) base[j * m.ni] = gi(j);
    return true;
  }
  bool row(const Mat<fint>& m, fint w, fint n) {
    return row(m, w, n, [](fint) { return true; });
  }
  bool rowr(const Mat<freal>& m, fint w, fint n) {
    if (!ok() || !fits(n, m.nj) || !fits(w - m.ilo + 1, m.ni) || !room(n, 8)) return false;
    freal* base = m.p + (w - m.ilo);
    if (!rd_) {
      for (fint j = 0; j < n; ++j) put_r8(g_buf + 8 * j, base[j * m.ni]);
      return flush(8 * n);
    }
    if (!fetch(8 * n)) return false;
    for (fint j = 0; j < n; ++j) base[j * m.ni] = gr(j);
    return true;
  }

  // Two reals in one record.
  bool pair(freal& x, freal& y) {
    if (!ok()) return false;
    if (!rd_) {
      put_r8(g_buf, x);
      put_r8(g_buf + 8, y);
      return flush(16);
    }
    if (!fetch(16)) return false;
    x = gr(0);
    y = gr(1);
    return true;
  }

  // Names first..first+n-1 of a name array in one record.
  bool names(const StrArr& s, fint first, fint n) {
    if (!ok() || !fits(first - s.lo + n, s.n) || !room(n, static_cast<fint>(s.len))) return false;
    const flen bytes = static_cast<flen>(n) * s.len;
    char* p = n > 0 ? s(first) : nullptr;
    if (!rd_) {
      if (bytes > 0) std::memcpy(g_buf, p, bytes);
      return flush(static_cast<fint>(bytes));
    }
    if (!fetch(static_cast<fint>(bytes))) return false;
    if (bytes > 0) std::memcpy(p, g_buf, bytes);
    return true;
  }

  // One name of len characters in its own record.  On reading, only a
  // name with a place (dst not null) is stored.
  bool name1(char* dst, flen len) {
    if (!ok()) return false;
    if (!rd_) {
      if (dst) std::memcpy(g_buf, dst, len);
      else std::memset(g_buf, ' ', len);
      return flush(static_cast<fint>(len));
    }
    if (!fetch(static_cast<fint>(len))) return false;
    if (dst) std::memcpy(dst, g_buf, len);
    return true;
  }

  // A count: written as v; read into v after the checks (at least 0, at
  // most cap, else the limit box naming `limit`).
  bool count(fint& v, fint cap, std::string_view limit) {
    fint t = v;
    if (!ints(&t, 1)) return false;
    if (rd_) {
      if (t < 0) return invalid(t);
      if (t > cap) return over(limit, cap, t);
      v = t;
    }
    return true;
  }

  // Boxes of a refused file; each counts one error and ends the sequence.
  bool over(std::string_view limit, fint cap, fint value);
  bool invalid(fint value);

  // Read checks on the record just read.
  // Entries k0..k1-1 (from 0) in lo..hi.
  bool in_range(fint k0, fint k1, fint lo, fint hi) {
    for (fint k = k0; k < k1; ++k)
      if (gi(k) < lo || gi(k) > hi) return invalid(gi(k));
    return true;
  }
  // A pointer list of n entries: ascending, the first at least 1 when the
  // list has items (n > 1); the last entry at most cap (limit box).
  bool pointers(fint n, fint cap, std::string_view limit) {
    if (n <= 0) return true;
    if (gi(0) < (n > 1 ? 1 : 0)) return invalid(gi(0));
    for (fint k = 1; k < n; ++k)
      if (gi(k) < gi(k - 1)) return invalid(gi(k));
    if (gi(n - 1) > cap) return over(limit, cap, gi(n - 1));
    return true;
  }

  // A count larger than the array it fills (a write of an inconsistent
  // configuration, or a read past a check): refused.
  bool fits(fint n, fint cap) {
    if (n < 0) return invalid(n);
    if (n > cap) return over("array size", cap, n);
    return true;
  }

 private:
  bool room(fint n, fint elem) {
    if (n < 0) return invalid(n);
    if (static_cast<flen>(n) > kBufBytes / static_cast<flen>(elem)) return over("record size", 0, n);
    return true;
  }
  bool flush(fint bytes);
  bool fetch(fint bytes);
  void text_box(std::initializer_list<std::string_view> lines);

  KinCfg& a_;
  fint unit_;
  bool rd_;
  std::string_view name_;
  fint& ierr_;
  fint rec_ = 0;
  Stop stop_ = Stop::None;
};

void Seq::text_box(std::initializer_list<std::string_view> lines) {
  BoxSpec spec;
  spec.header = BOX_ERROR;
  msgbox(*a_.LUERR, *a_.LUSTD, spec, lines);
  ierr_ += 1;
}

bool Seq::flush(fint bytes) {
  ++rec_;
  const hint u = unit_, nb = bytes;
  hint ie = 0;
  KRXIO_UWRITE(&u, g_buf, &nb, &ie);
  if (ie == 0) return true;
  FLine l1, l2;
  char n6[16];
  l1.a("  Writing \"").a(name_).a("\" kinetic system file.");
  l2.a("  Write failed at element number ").a(fmt_i(n6, sizeof n6, rec_, 6));
  text_box({l1.view(), l2.view()});
  stop_ = Stop::WriteFailed;
  return false;
}

bool Seq::fetch(fint bytes) {
  ++rec_;
  const hint u = unit_, cap = bytes;
  hint nb = 0, ie = 0;
  KRXIO_UREAD(&u, g_buf, &cap, &nb, &ie);
  // A record longer than asked for is read as a Fortran READ of fewer
  // items reads it; anything else that is not a whole record ends here.
  if ((ie == 0 || ie == 5) && nb >= bytes) return true;
  FLine l1, l3;
  char n6[16];
  l1.a("  Kinetic System File \"").a(name_).a("\"");
  l3.a("  at element number ").a(fmt_i(n6, sizeof n6, rec_, 6));
  text_box({l1.view(), "  Unexpected end of file during read", l3.view(), "  Contact QVRT for assistance."});
  stop_ = Stop::Eof;
  return false;
}

bool Seq::over(std::string_view limit, fint cap, fint value) {
  FLine l1, l2, l4;
  char n1[24], n2[24];
  l1.a("  Kinetic System File \"").a(name_).a("\"");
  l2.a("  ").a(limit).a(" of executable = ").a(fmt_i(n1, sizeof n1, cap, 6));
  l4.a("  Minimum ").a(limit).a(" required = ").a(fmt_i(n2, sizeof n2, value, 6));
  text_box({l1.view(), l2.view(), "  to small to load mechanism.", l4.view(), "  Contact QVRT for assistance."});
  stop_ = Stop::Refused;
  return false;
}

bool Seq::invalid(fint value) {
  FLine l1, l2, l3;
  char n1[24], n2[24];
  l1.a("  Kinetic System File \"").a(name_).a("\"");
  l2.a("  Invalid entry at element number ").a(fmt_i(n1, sizeof n1, rec_, 6));
  l3.a("  Value read = ").a(fmt_i(n2, sizeof n2, value, 20));
  text_box({l1.view(), l2.view(), l3.view(), "  Contact QVRT for assistance."});
  stop_ = Stop::Refused;
  return false;
}

// The whole record sequence.  Flags report how far a read got.
struct Progress {
  bool comps = false;   // the component names are in
  bool plain = false;   // the plain-name component numbers are in
};

// Last pointer entry of a list of n+1 pointers from p (0 when none).
fint last_of(const Vec<fint>& v, fint n) { return v.in(n + 1) ? v(n + 1) : 0; }

void sequence(Seq& s, KinCfg& a, Reader& r, Progress& pg) {
  const bool rd = s.rd();
  const auto any = [](fint) { return true; };

  // 1 the system identifier.
  if (!s.name1(r.sysid, sizeof r.sysid)) return;

  // 2-7 the option vectors and the dimension vector, each after its count.
  fint n = CFGOPT_WORDS;
  if (!s.count(n, a.CFGOPT.n, "CFGOPT_WORDS") || !s.vi(a.CFGOPT, n)) return;
  n = KINOPT_WORDS;
  if (!s.count(n, a.KINOPT.n, "KINOPT_WORDS") || !s.vi(a.KINOPT, n)) return;
  n = KDIMS_WORDS;
  if (!s.count(n, a.KDIMS.n, "KDIMS_WORDS")) return;
  {
    const fint cnt = n;
    const bool ok = s.vi(a.KDIMS, cnt, [&](fint) {
      // Words the record does not hold keep their values.
      const fint nc = cnt >= 1 ? s.gi(0) : a.KDIMS(1);
      const fint ns = cnt >= 5 ? s.gi(4) : a.KDIMS(5);
      const fint npl = cnt >= 6 ? s.gi(5) : a.KDIMS(6);
      if (nc < 0) return s.invalid(nc);
      if (nc > MAX_COMPONENTS || nc > a.COMPNAM.n) return s.over("MAX_COMPONENTS", MAX_COMPONENTS, nc);
      if (ns < 0 || ns > nc) return s.invalid(ns);
      if (npl < 0 || npl > nc) return s.invalid(npl);
      return true;
    });
    if (!ok) return;
  }
  const fint nc = a.KDIMS(1), ns = a.KDIMS(5), np = nc - ns, npl = a.KDIMS(6);

  // 8 the component names, 9-25 the component table by word.
  if (!s.names(a.COMPNAM, 1, nc)) return;
  pg.comps = rd;
  n = COMPTAB_WORDS;
  if (!s.count(n, a.COMPTAB.ni, "COMPTAB_WORDS")) return;
  for (fint w = 1; w <= n; ++w)
    if (!s.row(a.COMPTAB, w, nc)) return;
  if (!s.vi(a.SPCLST, ns, [&](fint k) { return s.in_range(0, k, 1, nc); })) return;
  if (!s.vi(a.PSSSPC, np, [&](fint k) { return s.in_range(0, k, 1, nc); })) return;
  for (fint at = 1; at <= 5; ++at)
    if (!s.rowr(a.ATOMCNT, at, nc)) return;

  // The components named without a prefix, one record each.
  if (rd) {
    for (fint k = 1; k <= npl; ++k) {
      fint i = 0;
      if (!s.ints(&i, 1, [&](fint) { return s.in_range(0, 1, 1, nc); })) return;
      a.PLAINIDS(k) = i;
    }
    pg.plain = true;
  } else {
    fint cnt = 0;
    for (fint i = 1; i <= nc; ++i) cnt += a.COMPTAB(8, i) == 1 ? 1 : 0;
    // The reader takes KDIMS word 6 such records: a count that differs
    // would shift every record after them.
    if (cnt != npl) {
      s.invalid(cnt);
      return;
    }
    for (fint i = 1; i <= nc; ++i) {
      fint t = i;
      if (a.COMPTAB(8, i) == 1 && !s.ints(&t, 1)) return;
    }
  }

  n = 10;
  if (!s.count(n, a.SPCPOS.n, "SPCPOS_WORDS") || !s.vi(a.SPCPOS, n)) return;
  if (!s.fits(*a.NRXDIR, kMaxDirections) || !s.count(*a.NRXDIR, kMaxDirections, "NRXDIR")) return;
  if (!s.count(*a.NRXN, MAX_INT_RXN, "MAX_INT_RXN")) return;
  const fint nrxn = *a.NRXN;

  // The integrated store.
  if (!s.vi(a.INTRPTR, nrxn + 1, [&](fint k) { return s.pointers(k, MAX_INTRXN_RCOEF, "MAX_INTRXN_(R/P)COEF"); }))
    return;
  if (!s.vi(a.INTPPTR, nrxn + 1, [&](fint k) { return s.pointers(k, MAX_INTRXN_PCOEF, "MAX_INTRXN_(R/P)COEF"); }))
    return;
  const fint nr = a.INTRPTR(nrxn + 1), npr = a.INTPPTR(nrxn + 1);
  // The entries of the reactions name components; the closing slot after
  // them holds 0.
  if (!s.vi(a.INTRIDX, nr, [&](fint k) { return s.in_range(0, k - 1, 1, nc); })) return;
  if (!s.vi(a.INTPIDX, npr, [&](fint k) { return s.in_range(0, k - 1, 1, nc); })) return;
  if (!s.vr(a.INTRCOEF, nr) || !s.vr(a.INTPCOEF, npr)) return;

  // The by-species lists.
  if (!s.vi(a.SPRPTR, nc + 1, [&](fint k) { return s.pointers(k, a.SPRRXN.n, "MAX_INTRXN_(R/P)COEF"); })) return;
  if (!s.vi(a.SPPPTR, nc + 1, [&](fint k) { return s.pointers(k, a.SPPRXN.n, "MAX_INTRXN_(R/P)COEF"); })) return;
  const fint nsr = last_of(a.SPRPTR, nc), nsp = last_of(a.SPPPTR, nc);
  if (!s.vi(a.SPRRXN, nsr, [&](fint k) { return s.in_range(0, k - 1, 1, nrxn); })) return;
  if (!s.vi(a.SPRPOS, nsr, [&](fint k) { return s.in_range(0, k - 1, 1, nr); })) return;
  if (!s.vi(a.SPPRXN, nsp, [&](fint k) { return s.in_range(0, k - 1, 1, nrxn); })) return;
  if (!s.vi(a.SPPPOS, nsp, [&](fint k) { return s.in_range(0, k - 1, 1, npr); })) return;

  // The reaction records by word; word 5 is the reversible ordinal.
  n = RXNREC_WORDS;
  if (!s.count(n, a.RXNREC.ni, "RXNREC_WORDS")) return;
  for (fint w = 1; w <= n; ++w) {
    const bool ok = w == 5 ? s.row(a.RXNREC, w, nrxn, [&](fint k) { return s.in_range(0, k, 0, a.KEQCOF.nj); })
                           : s.row(a.RXNREC, w, nrxn);
    if (!ok) return;
  }

  // NREV, NEXT, NEXTCF.
  {
    fint t[3] = {*a.NREV, *a.NEXT, *a.NEXTCF};
    const bool ok = s.ints(t, 3, [&](fint) {
      if (s.gi(0) < 0) return s.invalid(s.gi(0));
      if (s.gi(1) < 0) return s.invalid(s.gi(1));
      if (s.gi(2) < 0) return s.invalid(s.gi(2));
      if (s.gi(1) > MAX_EXT_RXN || s.gi(1) > a.EXTRXN.n) return s.over("MAX_EXT_RXN", MAX_EXT_RXN, s.gi(1));
      if (s.gi(0) > MAX_REV_RXN || s.gi(0) > a.KEQCOF.nj) return s.over("MAX_REV_RXN", MAX_REV_RXN, s.gi(0));
      return true;
    });
    if (!ok) return;
    if (rd) {
      *a.NREV = t[0];
      *a.NEXT = t[1];
      *a.NEXTCF = t[2];
    }
  }
  const fint nrev = *a.NREV, next = *a.NEXT;
  if (!s.vi(a.EXTRXN, next, [&](fint k) { return s.in_range(0, k, 1, nrxn); })) return;

  // The dynamic-equilibrium store.
  if (!s.count(*a.NPSS, MAX_PSS_RXN, "MAX_PSS_RXN")) return;
  const fint npss = *a.NPSS;
  if (!s.vi(a.PSSRPTR, npss + 1, [&](fint k) { return s.pointers(k, MAX_PSSRXN_COEF, "MAX_PSSRXN_COEF"); })) return;
  if (!s.vi(a.PSSPPTR, npss + 1, [&](fint k) { return s.pointers(k, MAX_PSSRXN_COEF, "MAX_PSSRXN_COEF"); })) return;
  const fint psr = a.PSSRPTR(npss + 1), psp = a.PSSPPTR(npss + 1);
  if (!s.vi(a.PSSRIDX, psr, [&](fint k) { return s.in_range(0, k - 1, 1, nc); })) return;
  if (!s.vi(a.PSSPIDX, psp, [&](fint k) { return s.in_range(0, k - 1, 1, nc); })) return;
  if (!s.vr(a.PSSRCOEF, psr) || !s.vr(a.PSSPCOEF, psp)) return;
  n = 5;
  if (!s.count(n, a.PSSREC.ni, "PSSREC_WORDS")) return;
  for (fint w = 1; w <= n; ++w)
    if (!s.row(a.PSSREC, w, npss)) return;

  // The equilibrium-ratio store.
  if (!s.count(*a.NEQL, MAX_EQL_RXN, "MAX_EQL_RXN")) return;
  const fint neql = *a.NEQL;
  if (!s.vi(a.EQLRPTR, neql + 1, [&](fint k) { return s.pointers(k, MAX_EQLRXN_COEF, "MAX_EQLRXN_COEF"); })) return;
  if (!s.vi(a.EQLPPTR, neql + 1, [&](fint k) { return s.pointers(k, MAX_EQLRXN_COEF, "MAX_EQLRXN_COEF"); })) return;
  const fint eqr = a.EQLRPTR(neql + 1), eqp = a.EQLPPTR(neql + 1);
  if (!s.vi(a.EQLRIDX, eqr, [&](fint k) { return s.in_range(0, k - 1, 1, nc); })) return;
  if (!s.vi(a.EQLPIDX, eqp, [&](fint k) { return s.in_range(0, k - 1, 1, nc); })) return;
  if (!s.vr(a.EQLRCOEF, eqr) || !s.vr(a.EQLPCOEF, eqp)) return;
  n = 5;
  if (!s.count(n, a.EQLREC.ni, "EQLREC_WORDS")) return;
  for (fint w = 1; w <= n; ++w)
    if (!s.row(a.EQLREC, w, neql)) return;
  if (!s.vi(a.EQLRAD, neql)) return;
  if (!s.vi(a.EQSRPTR, np + 1, [&](fint k) { return s.pointers(k, a.EQSRLST.n, "MAX_COMPONENTS"); })) return;
  if (!s.vi(a.EQSPPTR, np + 1, [&](fint k) { return s.pointers(k, a.EQSPLST.n, "MAX_COMPONENTS"); })) return;
  if (!s.vi(a.EQSRLST, last_of(a.EQSRPTR, np)) || !s.vi(a.EQSPLST, last_of(a.EQSPPTR, np))) return;

  // Kinetic parameters.
  if (!s.vr(a.RXNLNA, nrxn) || !s.vr(a.RXNEA, nrxn)) return;
  if (!s.fits(nrev, a.KEQCOF.nj) || !s.fits(neql, a.KEQCOFE.n / 4)) return;
  for (fint i = 1; i <= nrev; ++i)
    if (!s.vr(Vec<freal>(a.KEQCOF.col(i), a.KEQCOF.ni), 4)) return;
  if (!s.vr(a.KEQMUL, nrev)) return;
  for (fint i = 1; i <= neql; ++i)
    if (!s.vr(Vec<freal>(a.KEQCOFE.p + 4 * (i - 1), a.KEQCOFE.n - 4 * (i - 1)), 4)) return;
  if (!s.vr(Vec<freal>(a.KEQMULE, 1), neql)) return;
  fint ntexp = 0;
  if (!rd)
    for (fint i = 1; i <= nrxn; ++i) ntexp += a.RXNREC(7, i) == 2 ? 1 : 0;
  if (!s.count(ntexp, a.RXNTEXP.n, "MAX_INT_RXN") || !s.vr(a.RXNTEXP, ntexp)) return;

  // Reaction names: one per counted direction.  Only reactions that exist
  // have a name; the directions beyond them are written blank, and a read
  // stores no more names than the array holds.
  const fint nrxdir = *a.NRXDIR;
  for (fint i = 1; i <= nrxdir; ++i) {
    const bool has = rd ? a.RXNNAM.in(i) : (i <= nrxn && a.RXNNAM.in(i));
    if (!s.name1(has ? a.RXNNAM(i) : nullptr, a.RXNNAM.len)) return;
  }
  if (!s.fits(npss, a.PSSNAM.n) || !s.fits(neql, a.EQLNAM.n)) return;
  for (fint i = 1; i <= npss; ++i)
    if (!s.name1(a.PSSNAM(i), a.PSSNAM.len)) return;
  for (fint i = 1; i <= neql; ++i)
    if (!s.name1(a.EQLNAM(i), a.EQLNAM.len)) return;
  for (fint w = 0; w < 7; ++w)
    if (!s.ints(&r.rxndef[w], 1)) return;

  // Activity classes.
  if (!s.count(*a.NACTCL, a.ACTTAB.nj < a.ACTNAM.n ? a.ACTTAB.nj : a.ACTNAM.n, "MAX_ACT_CLASSES")) return;
  for (fint w = 1; w <= a.ACTTAB.ni; ++w)
    if (!s.row(a.ACTTAB, w, a.ACTTAB.nj)) return;
  if (!s.count(act_pairs().count, MAX_ACT_ASSIGN, "MAX_ACT_ASSIGN")) return;
  if (!s.count(*a.NACTPT, a.ACTPTR.n, "MAX_INT_RXN")) return;
  const fint nactpt = *a.NACTPT, nactcl = *a.NACTCL;
  // ACTPTR(NACTPT) is one past the last used ACTLST entry.
  if (!s.vi(a.ACTPTR, a.ACTPTR.n, [&](fint) { return s.pointers(nactpt, a.ACTLST.n + 1, "MAX_ACT_ASSIGN"); })) return;
  const fint nact = a.ACTPTR.in(nactpt) ? a.ACTPTR(nactpt) - 1 : 0;
  if (!s.vi(a.ACTLST, a.ACTLST.n, [&](fint) { return s.in_range(0, nact, 1, nactcl); })) return;
  if (!s.names(a.ACTNAM, 1, a.ACTNAM.n)) return;

  // Extended-reaction product groups.
  if (!s.count(*a.NEXGRP, kAnyCount, "NEXGRP")) return;
  if (!s.count(*a.NEXGPT, a.EXGPTR.n, "MAX_EXTGRP_PTR")) return;
  const fint nexgpt = *a.NEXGPT;
  if (!s.vi(a.EXGPTR, nexgpt, [&](fint k) { return s.pointers(k, a.EXGIDX.n + 1, "MAX_EXTGRP_IDX"); })) return;
  if (!s.vi(a.EXGIDX, a.EXGIDX.n) || !s.vr(a.EXGMUL, a.EXGMUL.n)) return;
  if (!s.vi(a.EXTNGR, next, [&](fint k) { return s.in_range(0, k, 0, kAnyCount); })) return;

  // User kinetics.
  const auto mn = [](fint x, fint y) { return x < y ? x : y; };
  if (!s.count(*a.USRCNT1, a.USRNAM1.n, "MAX_USER_CLASSES")) return;
  if (!s.count(*a.USRCNT2, mn(a.USRKEY1.nj, a.USRNAM2.n), "MAX_USER_LIST")) return;
  if (!s.count(*a.USRCNT3, mn(a.USRKEY2.nj, a.USRNAM3.n), "MAX_USER_LIST")) return;
  if (!s.count(*a.USRCNT4, mn(a.USRKEY3.nj, a.USRNAM4.n), "MAX_USER_LIST")) return;
  if (!s.count(*a.USRCNT5, mn(a.USRKEY4.nj, a.USRVAL.n), "MAX_USER_LIST")) return;
  if (!s.count(*a.USRCNT6, mn(a.USRKEY5.nj, a.USRVAL2.n), "MAX_USER_LIST")) return;
  for (fint k = 1; k <= 3; ++k)
    if (!s.row(a.USRKEY1, k, *a.USRCNT2)) return;
  for (fint k = 1; k <= 3; ++k)
    if (!s.row(a.USRKEY2, k, *a.USRCNT3)) return;
  for (fint k = 1; k <= 3; ++k)
    if (!s.row(a.USRKEY3, k, *a.USRCNT4)) return;
  if (!s.names(a.USRNAM1, 1, *a.USRCNT1) || !s.names(a.USRNAM2, 1, *a.USRCNT2) ||
      !s.names(a.USRNAM3, 1, *a.USRCNT3) || !s.names(a.USRNAM4, 1, *a.USRCNT4))
    return;
  for (fint k = 1; k <= 3; ++k)
    if (!s.row(a.USRKEY4, k, *a.USRCNT5)) return;
  for (fint k = 1; k <= 3; ++k)
    if (!s.row(a.USRKEY5, k, *a.USRCNT6)) return;
  if (!s.vr(a.USRVAL, *a.USRCNT5) || !s.vr(a.USRVAL2, *a.USRCNT6)) return;
  if (!s.ints(a.USRCLS.p, a.USRCLS.ni * a.USRCLS.nj, any)) return;

  // Unit conversions.
  for (fint i = 1; i <= 5; ++i)
    if (!s.pair(a.UNITCNV(i, 1), a.UNITCNV(i, 2))) return;
  if (!s.vi(a.KINUNIT, 5)) return;
  for (fint k = 1; k <= 5; ++k)
    if (!s.pair(a.KINRPAR(k), a.KINRPAR(k + 5))) return;

  // Reaction orders: ORDPTR travels without its entry MAX_INT_RXN + 1.
  const fint nordp = a.ORDPTR.n - 1;
  const fint nused = nrxn + 1 < nordp ? nrxn + 1 : nordp;
  if (!s.vi(a.ORDPTR, nordp, [&](fint) { return s.pointers(nused, a.ORDIDX.n, "MAX_INTRXN_(R/P)COEF"); })) return;
  if (rd && nrxn + 1 > nordp) {
    // The end of the last reaction's orders: a reaction has one order
    // per reactant entry.
    fint end = a.ORDPTR(nrxn) + (a.INTRPTR(nrxn + 1) - a.INTRPTR(nrxn));
    if (end > a.ORDIDX.n) end = a.ORDIDX.n;
    if (end < a.ORDPTR(nrxn)) end = a.ORDPTR(nrxn);
    a.ORDPTR(nrxn + 1) = end;
  }
  const fint nord = a.ORDPTR(nrxn + 1);
  if (!s.vi(a.ORDIDX, a.ORDIDX.n, [&](fint) { return s.in_range(0, nord - 1, 1, nc); })) return;
  s.vr(a.ORDEXP, a.ORDEXP.n);
}

// The 12-character message name: the trimmed slot name with ".ksd", in
// lower case, of which as many characters as the slot name has (at most
// 12) are shown.
std::string_view message_name(const KinCfg& a, char (&out)[12]) {
  std::memset(out, ' ', sizeof out);
  const fint slot = *a.IMECH;
  if (!a.MECHNAM.in(slot)) return {out, 0};
  const char* nm = a.MECHNAM(slot);
  const hint n = QVM_STRLEN(nm, a.MECHNAM.len);
  char full[64];
  flen k = 0;
  for (hint i = 0; i < n && k < sizeof full; ++i) full[k++] = nm[i];
  for (char c : std::string_view(".ksd"))
    if (k < sizeof full) full[k++] = c;
  QVM_LOWER(out, sizeof out, full, k);
  const flen shown = n < 12 ? static_cast<flen>(n) : 12;
  return {out, shown};
}

}  // namespace

void ksd_rebuild_activity_pairs(KinCfg& a) {
  ActPairs& pairs = act_pairs();
  fint np = 0;
  const fint nactpt = *a.NACTPT;
  const fint nrxn = *a.NRXN < a.RXNREC.nj ? *a.NRXN : a.RXNREC.nj;
  for (fint rx = 1; rx <= nrxn; ++rx) {
    const fint k = a.RXNREC(23, rx);
    if (k < 1 || k >= nactpt || !a.ACTPTR.in(k + 1)) continue;
    for (fint j = a.ACTPTR(k); j < a.ACTPTR(k + 1); ++j) {
      if (a.ACTLST.in(j) && np < MAX_ACT_ASSIGN) {
        ++np;
        pairs.rxn(np) = rx;
        pairs.cls(np) = a.ACTLST(j);
      }
    }
  }
  pairs.count = np;
}

void KSDRDWR(KinCfg& a, Reader& r, fint mode, fint& ierr) {
  const bool rd = mode == 1;
  static hint unit = 0;
  static char name_buf[12];
  static std::string_view name;
  unit = QVM_INT("LUN1", 4);
  name = message_name(a, name_buf);

  const auto box = [&](std::string_view verb) {
    FLine l;
    l.a("  ").a(verb).a(" \"").a(name).a("\" kinetic system file.");
    BoxSpec spec;
    spec.header = BOX_ERROR;
    msgbox(*a.LUERR, *a.LUSTD, spec, {l.view()});
    ierr += 1;
  };

  hint oerr = 0;
  const std::string_view spec = rd ? kSpecRead : kSpecWrite;
  static const char kExt[3] = {'k', 's', 'd'};
  if (a.MECHNAM.in(*a.IMECH)) {
    QVM_OPEN(&unit, a.CFGDIR.p, a.MECHNAM(*a.IMECH), kExt, spec.data(), &oerr, a.CFGDIR.len, a.MECHNAM.len,
             sizeof kExt, spec.size());
  } else {
    oerr = 1;
  }
  if (oerr != 0) {
    box("Opening");
    return;
  }

  Seq s(a, unit, rd, name, ierr);
  Progress pg;
  sequence(s, a, r, pg);

  hint cerr = 0;
  KRXIO_CLOSE(&unit, "KEEP", &cerr, 4);
  if (cerr > 0) {
    box("Closing");
    return;
  }
  if (!rd || s.stop() == Stop::Eof) return;

  // The components named in the data set, from the host's library.
  if (pg.comps) {
    const fint nc = a.KDIMS(1);
    for (fint i = 1; i <= nc; ++i) {
      hint ie = 0;
      QVM_COMPLOAD(a.COMPNAM(i), &a.KCOMPID(i), &ie, a.COMPNAM.len);
      a.COMPNLEN(i) = QVM_STRLEN(a.COMPNAM(i), a.COMPNAM.len);
      if (ie != 0) {
        FLine l1, l2;
        l1.a("  Kinetic System File \"").a(name).a("\"");
        l2.a("  Unable to load component \"").a(ftrim(a.COMPNAM(i), a.COMPNAM.len)).a("\" from VRN or INI");
        BoxSpec bs;
        bs.header = BOX_ERROR;
        msgbox(*a.LUERR, *a.LUSTD, bs,
               {l1.view(), l2.view(), "  Likely due to inconsistent VRN.INI file.", "  Contact QVRT for assistance."});
        ierr += 1;
      }
    }
    if (pg.plain)
      for (fint k = 1; k <= a.KDIMS(6); ++k) a.PLAINIDS(k) = a.KCOMPID(a.PLAINIDS(k));
  }
  if (s.ok()) ksd_rebuild_activity_pairs(a);
}

}  // namespace kinrx
