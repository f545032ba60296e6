// The host services the evaluation side calls, observed (see evalhost.h):
// each wrapper marks the time spent in the host (allocations there are the
// host's) and notes a failure the service reports.  A target that
// includes this header is linked with --wrap for every routine below (the
// "fuzz-wrap-list" lines, which fuzz/build.sh reads).  Included by
// exactly one source of each target.
//
// fuzz-wrap-list: QVM_THERMO G_QVM_THERMO QVM_MAXGROUP QVM_GETPHASE QVM_COMPABBR QVM_EUCINDEX QVM_EUCDEF
// fuzz-wrap-list: QVM_EUCCONV QVM_FLASHAS QVM_FLASH QVM_FLASHINI QVS_FPFNDC QVS_DOCALL_20 QVS_DOCALL QVM_INT
// fuzz-wrap-list: QVM_PAGE QVM_STRLEN QVM_STRCENT QVM_PAUSE QVM_DEXP KRXIO_WRITE
#pragma once

#include "evalhost.h"
#include "host/host.h"
#include "host/host_dispatch.h"
#include "host/host_flash.h"
#include "host/host_props.h"
#include "host/host_report.h"
#include "host/hostio.h"
#include "refhost/faults.h"

namespace kinrx_fuzz::eval {

// A service whose error word changed, or into which a failure was
// injected during the call, failed.
struct Watch {
  // Serves both as the label a failure is reported under and as the key for the injected-fault
  // count, so it must be spelled exactly as the fault plan spells the service.
  const char* name;
  // The service's error word, or null for none; with null, injected faults alone decide failed().
  // It is read again after the call, so it must still point to live storage then.
  const hint* word;
  // The word's value on entry, because failure is judged by change and not by being nonzero: 0
  // becoming 3 is a failure, while a 3 the caller brought in and the service left alone is not.
  hint before;
  // The running count of faults injected into this service at entry. It catches an injected
  // failure that leaves the error word as it was.
  std::int64_t injected;
  // Takes both snapshots, so a Watch has to be built before the real service is called; built
  // afterwards, it would compare the results with themselves.
  Watch(const char* n, const hint* w) : name(n), word(w), before(w != nullptr ? *w : 0),
                                        injected(refhost::injected_count(n)) {}
  // Either sign is enough. With the count at 2 on entry and 3 now, the call failed even if the
  // word is unchanged.
  bool failed() const {
    return (word != nullptr && *word != before) || refhost::injected_count(name) > injected;
  }
};

}  // namespace kinrx_fuzz::eval

// Declares two locals in the wrapper's own scope, where KFZ_NOTE looks for watch_, so it cannot be
// put in a block of its own or used twice in one scope. The # operator takes the routine's name as
// written, without macro expansion.
#define KFZ_OBSERVE(name, word) \
  kinrx_fuzz::eval::HostCall host_call_; \
  kinrx_fuzz::eval::Watch watch_(#name, word)
// Only a call the library made counts: a service the host calls inside
// another (the units service inside the property routine) is the host's.
#define KFZ_NOTE() \
  if (kinrx_fuzz::eval::observer().depth == 1 && watch_.failed()) kinrx_fuzz::eval::service_failed(watch_.name)

// The real services (--wrap's __real_ names) have the host headers'
// declarations.
extern "C" {

// ---- properties -----------------------------------------------------------------

decltype(QVM_THERMO) __real_QVM_THERMO;
// The linker sends calls to QVM_THERMO here and resolves the __real_ name to the host's routine. C
// linkage carries no parameter types, so nothing compares this signature with the host header's; a
// change there has to be repeated here by hand.
void __wrap_QVM_THERMO(const hint* thermo, const hint* phase, const hint* n, const hint* ids, const double* xl,
                       const double* xv, const double* t, const double* p, double* propl, double* propv, double* w1,
                       double* w2, double* w3, double* w4, hint* ierr) {
  // Reads *ierr before the service has run, so the caller must have set it.
  KFZ_OBSERVE(QVM_THERMO, ierr);
  __real_QVM_THERMO(thermo, phase, n, ids, xl, xv, t, p, propl, propv, w1, w2, w3, w4, ierr);
  // Has to stand inside the function body, while host_call_ is still alive, because it tests for
  // the depth that holds during the call.
  KFZ_NOTE();
}

decltype(G_QVM_THERMO) __real_G_QVM_THERMO;
// Watched under its own name: a fault injected into plain QVM_THERMO does not raise the count
// compared here.
void __wrap_G_QVM_THERMO(const hint* g, const hint* thermo, const hint* phase, const hint* n, const hint* ids,
                         const double* xl, const double* sxl, const hint* ldxl, const double* xv, const double* sxv,
                         const hint* ldxv, const double* t, const double* st, const hint* ldt, const double* p,
                         const double* sp, const hint* ldp, double* propl, double* dpropl, const hint* ldpl,
                         double* propv, double* dpropv, const hint* ldpv, double* w1, double* dw1, const hint* ldw1,
                         double* w2, double* dw2, const hint* ldw2, double* w3, double* dw3, const hint* ldw3,
                         double* w4, hint* ierr) {
  KFZ_OBSERVE(G_QVM_THERMO, ierr);
  __real_G_QVM_THERMO(g, thermo, phase, n, ids, xl, sxl, ldxl, xv, sxv, ldxv, t, st, ldt, p, sp, ldp, propl, dpropl,
                      ldpl, propv, dpropv, ldpv, w1, dw1, ldw1, w2, dw2, ldw2, w3, dw3, ldw3, w4, ierr);
  KFZ_NOTE();
}

decltype(QVM_MAXGROUP) __real_QVM_MAXGROUP;
hint __wrap_QVM_MAXGROUP() {
  kinrx_fuzz::eval::HostCall h;
  // The value is computed before h is destroyed, so the whole service call falls within the marked
  // time. With no error word to watch, this wrapper reports no failure.
  return __real_QVM_MAXGROUP();
}

decltype(QVM_GETPHASE) __real_QVM_GETPHASE;
// String lengths follow the Fortran convention: passed by value, after all other arguments. The
// text need not end in a null character, so lname must be forwarded with it.
void __wrap_QVM_GETPHASE(const char* name, hint* code, hint* ierr, hlen lname) {
  KFZ_OBSERVE(QVM_GETPHASE, ierr);
  __real_QVM_GETPHASE(name, code, ierr, lname);
  KFZ_NOTE();
}

decltype(QVM_COMPABBR) __real_QVM_COMPABBR;
// For a Fortran character array the trailing length is that of one element, not of the whole
// array.
void __wrap_QVM_COMPABBR(const hint* n, const hint* ids, char* abbrs, hint* ierr, hlen labbr) {
  KFZ_OBSERVE(QVM_COMPABBR, ierr);
  __real_QVM_COMPABBR(n, ids, abbrs, ierr, labbr);
  KFZ_NOTE();
}

// ---- units of measure -------------------------------------------------------------

decltype(QVM_EUCINDEX) __real_QVM_EUCINDEX;
void __wrap_QVM_EUCINDEX(const char* name, hint* index, hint* ierr, hlen lname) {
  KFZ_OBSERVE(QVM_EUCINDEX, ierr);
  __real_QVM_EUCINDEX(name, index, ierr, lname);
  KFZ_NOTE();
}

decltype(QVM_EUCDEF) __real_QVM_EUCDEF;
// The two trailing lengths follow the order of the strings, name first and then label. Both have
// the same type, so a swap would compile.
void __wrap_QVM_EUCDEF(const char* name, char* label, hint* index, hint* ierr, hlen lname, hlen llabel) {
  KFZ_OBSERVE(QVM_EUCDEF, ierr);
  __real_QVM_EUCDEF(name, label, index, ierr, lname, llabel);
  KFZ_NOTE();
}

decltype(QVM_EUCCONV) __real_QVM_EUCCONV;
void __wrap_QVM_EUCCONV(const hint* indices, const hint* codes, const hint* n, double* factor, double* offset,
                        const hint* lustd, const hint* luerr, hint* nerr) {
  // The error word is nerr here, the last argument; luerr is an input and is not watched.
  KFZ_OBSERVE(QVM_EUCCONV, nerr);
  __real_QVM_EUCCONV(indices, codes, n, factor, offset, lustd, luerr, nerr);
  // When the property routine makes this call the depth is 2, so a changed nerr goes unreported
  // here. The outer wrapper then judges by its own ierr and its own count.
  KFZ_NOTE();
}

// ---- flash -------------------------------------------------------------------------

decltype(QVM_FLASHAS) __real_QVM_FLASHAS;
void __wrap_QVM_FLASHAS(const hint* n, const hint* ids, const hint* thermo, const hint* mixed, const hint* iwat,
                        const hint* g7, const hint* g29, const hint* g4, const hint* rowh, const hint* rowv,
                        hint* nrow, hint* nval, hint* jcol, hint* irow, const hint* kf, const hint* kt,
                        const hint* kp, const hint* kh, const hint* kv, const hint* kz, const hint* kbeta,
                        const hint* kwat, const hint* kfv, const hint* ktv, const hint* kpv, const hint* khv,
                        const hint* kvv, const hint* ky, const hint* ksv, const hint* ka, const hint* kfl,
                        const hint* ktl, const hint* kpl, const hint* khl, const hint* kvl, const hint* kx,
                        const hint* ksl, const hint* kb, const hint* kw1, const hint* kw2, const hint* kw3,
                        const hint* kw4, const hint* kw5, const hint* kw6, const hint* kw7, const hint* kw8,
                        const hint* kw9, hint* ierr) {
  KFZ_OBSERVE(QVM_FLASHAS, ierr);
  // Almost all of these arguments share one pointer type, so the compiler cannot notice two that
  // are exchanged; the order must be kept against the host header's declaration.
  __real_QVM_FLASHAS(n, ids, thermo, mixed, iwat, g7, g29, g4, rowh, rowv, nrow, nval, jcol, irow, kf, kt, kp, kh, kv,
                     kz, kbeta, kwat, kfv, ktv, kpv, khv, kvv, ky, ksv, ka, kfl, ktl, kpl, khl, kvl, kx, ksl, kb, kw1,
                     kw2, kw3, kw4, kw5, kw6, kw7, kw8, kw9, ierr);
  KFZ_NOTE();
}

decltype(QVM_FLASH) __real_QVM_FLASH;
void __wrap_QVM_FLASH(const hint* n, const hint* lo, const hint* hi, const hint* iwat, const hint* rowh,
                      const hint* rowv, hint* nrow, const hint* lg1, const hint* newton, double* res, const double* f,
                      const double* t, const double* p, const double* h, const double* v, const double* z,
                      const double* beta, const double* fv, const double* tv, const double* pv, const double* hv,
                      const double* vv, const double* y, const double* sv, const double* a, const double* fl,
                      const double* tl, const double* pl, const double* hl, const double* vl, const double* x,
                      const double* sl, const double* b, double* s1, double* s2, double* s3, double* s4, double* s5,
                      double* s6, double* s7, double* s8, double* s9, const double* propvl, const double* propvv,
                      const double* prophl, const double* prophv, const double* wl, const double* wv, double* s10,
                      double* s11, double* s12, const hint* g7, const hint* g29, hint* w1, hint* w2, const hint* lu,
                      hint* ierr) {
  KFZ_OBSERVE(QVM_FLASH, ierr);
  __real_QVM_FLASH(n, lo, hi, iwat, rowh, rowv, nrow, lg1, newton, res, f, t, p, h, v, z, beta, fv, tv, pv, hv, vv, y,
                   sv, a, fl, tl, pl, hl, vl, x, sl, b, s1, s2, s3, s4, s5, s6, s7, s8, s9, propvl, propvv, prophl,
                   prophv, wl, wv, s10, s11, s12, g7, g29, w1, w2, lu, ierr);
  KFZ_NOTE();
}

decltype(QVM_FLASHINI) __real_QVM_FLASHINI;
// Values that QVM_FLASH takes as const, such as h, v, beta and the phase variables, are writable
// here, so the two argument lists are not interchangeable.
void __wrap_QVM_FLASHINI(const hint* thermo, const hint* mixed, const hint* n, const hint* ids, const hint* iwat,
                         const hint* g7, const hint* g29, const hint* lg3, hint* w1, hint* w2, const double* f,
                         const double* t, const double* p, double* h, double* v, const double* z, double* beta,
                         hint* w3, double* fv, double* tv, double* pv, double* hv, double* vv, double* y, double* sv,
                         double* a, double* fl, double* tl, double* pl, double* hl, double* vl, double* x, double* sl,
                         double* b, double* s1, double* s2, double* s3, double* s4, double* s5, double* s6,
                         double* s7, double* s8, double* s9, double* propl, double* propv, double* wl, double* wv,
                         double* wc, double* deriv, hint* w4, hint* arg17, const hint* lu, hint* ierr) {
  KFZ_OBSERVE(QVM_FLASHINI, ierr);
  __real_QVM_FLASHINI(thermo, mixed, n, ids, iwat, g7, g29, lg3, w1, w2, f, t, p, h, v, z, beta, w3, fv, tv, pv, hv,
                      vv, y, sv, a, fl, tl, pl, hl, vl, x, sl, b, s1, s2, s3, s4, s5, s6, s7, s8, s9, propl, propv, wl,
                      wv, wc, deriv, w4, arg17, lu, ierr);
  KFZ_NOTE();
}

// ---- dispatcher: look-ups and user routines ---------------------------------------------

decltype(QVS_FPFNDC) __real_QVS_FPFNDC;
void __wrap_QVS_FPFNDC(hint* handle, const char* name, hlen lname) {
  // The look-up has no error word; a handle of 0 after the call is what tells that nothing was
  // found.
  kinrx_fuzz::eval::HostCall h;
  __real_QVS_FPFNDC(handle, name, lname);
  // A routine the host has that is not found is a failing look-up; other
  // families' names are rightly not found.
  if (*handle == 0 && kinrx_fuzz::eval::observer().depth == 1) {
    // The view spans exactly lname characters and the comparison is exact: "USER_UKINRATE" matches
    // at length 13, but not when padded with blanks to 16.
    const std::string_view n(name, lname);
    // The list is filled by the target when it registers its routines; while it is empty, no
    // look-up is reported as failed.
    for (const std::string& r : kinrx_fuzz::eval::observer().user_routines)
      if (n == r) kinrx_fuzz::eval::service_failed("QVS_FPFNDC");
  }
}

decltype(QVS_DOCALL_20) __real_QVS_DOCALL_20;
// Forwards 18 argument slots and two string lengths. The user routine runs inside this call, so
// its allocations also count as the host's.
void __wrap_QVS_DOCALL_20(const hint* handle, KRX_SLOTS10(a), KRX_SLOTS8(b), hlen l1, hlen l2) {
  kinrx_fuzz::eval::HostCall h;
  __real_QVS_DOCALL_20(handle, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, b0, b1, b2, b3, b4, b5, b6, b7, l1, l2);
}

// Pastes digits onto a prefix, so KFZ_S10(a) becomes a0 to a9, the names that KRX_SLOTS10(a)
// declares.
#define KFZ_S10(x) x##0, x##1, x##2, x##3, x##4, x##5, x##6, x##7, x##8, x##9
#define KFZ_S8(x) x##0, x##1, x##2, x##3, x##4, x##5, x##6, x##7
decltype(QVS_DOCALL) __real_QVS_DOCALL;
// Seven groups of ten slots and one of eight make 78, forwarded in order.
void __wrap_QVS_DOCALL(const hint* handle, KRX_SLOTS10(a), KRX_SLOTS10(b), KRX_SLOTS10(c), KRX_SLOTS10(d),
                       KRX_SLOTS10(e), KRX_SLOTS10(f), KRX_SLOTS10(g), KRX_SLOTS8(h), hlen l1, hlen l2) {
  kinrx_fuzz::eval::HostCall hc;
  __real_QVS_DOCALL(handle, KFZ_S10(a), KFZ_S10(b), KFZ_S10(c), KFZ_S10(d), KFZ_S10(e), KFZ_S10(f), KFZ_S10(g),
                    KFZ_S8(h), l1, l2);
}
#undef KFZ_S10
#undef KFZ_S8

// ---- utilities and output ------------------------------------------------------------

decltype(QVM_INT) __real_QVM_INT;
hint __wrap_QVM_INT(const char* purpose, hlen lpurpose) {
  kinrx_fuzz::eval::HostCall h;
  return __real_QVM_INT(purpose, lpurpose);
}

decltype(QVM_PAGE) __real_QVM_PAGE;
void __wrap_QVM_PAGE(const hint* unit) {
  kinrx_fuzz::eval::HostCall h;
  __real_QVM_PAGE(unit);
}

decltype(QVM_STRLEN) __real_QVM_STRLEN;
hint __wrap_QVM_STRLEN(const char* text, hlen ltext) {
  kinrx_fuzz::eval::HostCall h;
  return __real_QVM_STRLEN(text, ltext);
}

decltype(QVM_STRCENT) __real_QVM_STRCENT;
// The lengths belong to res and text, in that order; width is a number and has none.
void __wrap_QVM_STRCENT(char* res, const char* text, const hint* width, hlen lres, hlen ltext) {
  kinrx_fuzz::eval::HostCall h;
  __real_QVM_STRCENT(res, text, width, lres, ltext);
}

decltype(QVM_PAUSE) __real_QVM_PAUSE;
void __wrap_QVM_PAUSE() {
  kinrx_fuzz::eval::HostCall h;
  __real_QVM_PAUSE();
}

decltype(QVM_DEXP) __real_QVM_DEXP;
double __wrap_QVM_DEXP(const double* x) {
  kinrx_fuzz::eval::HostCall h;
  return __real_QVM_DEXP(x);
}

decltype(KRXIO_WRITE) __real_KRXIO_WRITE;
// Does the watching by hand because a lost report line goes to note_write_failed and not to
// service_failed.
void __wrap_KRXIO_WRITE(const hint* unit, const char* line, hint* ierr, hlen len) {
  kinrx_fuzz::eval::HostCall h;
  // Read without a null test, so ierr must point to a word the caller has set.
  const hint before = *ierr;
  const std::int64_t inj = refhost::injected_count("KRXIO_WRITE");
  __real_KRXIO_WRITE(unit, line, ierr, len);
  // A line the host writes while serving another call is at a greater depth and is not counted. A
  // changed word and an injected fault in the same call still give one note.
  if (kinrx_fuzz::eval::observer().depth == 1 && (*ierr != before || refhost::injected_count("KRXIO_WRITE") > inj))
    kinrx_fuzz::eval::note_write_failed();
}

}  // extern "C"

#undef KFZ_OBSERVE
#undef KFZ_NOTE
