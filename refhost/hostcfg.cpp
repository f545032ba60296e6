// The host's general and thermodynamic statement handlers.
#include "refhost/hostcfg.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/ftypes.h"
#include "host/host.h"
#include "refhost/faults.h"
#include "refhost/messages.h"
#include "refhost/propvec.h"

namespace refhost {
namespace {

// The hook is built on first use, so it can be set during static initialisation. It starts empty,
// and calling an empty std::function throws, hence the test before each call.
StatementHook& gen_hook() {
  static StatementHook h;
  return h;
}
StatementHook& therm_hook() {
  static StatementHook h;
  return h;
}

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& ch : r)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return r;
}

// NULs are removed from the end only, blanks and tabs from both ends. The view shares the caller's
// storage.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

// TEXT(a:b), 1-based and inclusive, clipped to the text.
std::string_view columns(const char* text, hlen ltext, hint len, hint a, hint b) {
  // With the 11 characters "MODEL = ALL" and columns 9 to 20, b is cut to 11 and the result is
  // "ALL". A negative len makes b less than a and so gives an empty view.
  hint last = len < static_cast<hint>(ltext) ? len : static_cast<hint>(ltext);
  if (b > last) b = last;
  if (a < 1) a = 1;
  if (b < a) return {};
  return {text + (a - 1), static_cast<std::size_t>(b - a + 1)};
}

// Text and value are copied, so the statement does not depend on the caller's buffer. A negative
// len counts as zero; cast directly it would become a huge size.
HostStatement statement(const char* text, hlen ltext, hint len, hint line, hint a, hint b) {
  HostStatement st;
  hint l = len < static_cast<hint>(ltext) ? len : static_cast<hint>(ltext);
  st.text = std::string(trim(std::string_view(text, l < 0 ? 0 : static_cast<std::size_t>(l))));
  st.value = std::string(trim(columns(text, ltext, len, a, b)));
  st.line = line;
  return st;
}

// Only reports; adding to the error count is left to the caller.
void report(hint lustd, hint luerr, const std::string& cfg, const HostStatement& st, const std::string& what) {
  std::string l1 = " ** " + what;
  std::string l2 = "    line " + std::to_string(st.line) + " of \"" + cfg + "\": " + st.text;
  host_message(lustd, luerr, l1);
  host_message(lustd, luerr, l2);
}

// Compares exactly four characters, with short words padded by blanks: "LEVEL" matches "LEVE", and
// "" matches only a blank word. Case matters, so the words must arrive in capitals.
bool word_is(const char* w, hlen lw, const char* want) {
  std::string_view have(w, lw < 4 ? lw : 4);
  std::string_view expect(want);
  for (std::size_t k = 0; k < 4; ++k) {
    char h = k < have.size() ? have[k] : ' ';
    char e = k < expect.size() ? expect[k] : ' ';
    if (h != e) return false;
  }
  return true;
}

}  // namespace

// Replaces any earlier hook; an empty one removes it.
void set_gencfg_hook(StatementHook hook) { gen_hook() = std::move(hook); }
void set_thermcfg_hook(StatementHook hook) { therm_hook() = std::move(hook); }

}  // namespace refhost

extern "C" {

void QVM_GENINIT(char* title, char* rptfmt, hint* genopt, const hint* ngenopt, hlen ltitle, hlen lrptfmt) {
  (void)title;
  (void)rptfmt;
  (void)ltitle;
  (void)lrptfmt;
  // At most 100 options are cleared, and a zero or negative count clears none.
  hint n = *ngenopt < 100 ? *ngenopt : 100;
  for (hint k = 0; k < n; ++k) genopt[k] = 0;
}

// *accepted is only ever set to true and *nerr only added to, so the caller must initialise both.
// An injected failure returns before the statement is looked at and leaves *accepted alone.
void QVM_GENCFG(const char* cfgname, const hint* lcfgname, hint* accepted, const char* text, const hint* len,
                hint* line, const hint* c, const hint* d, const hint* a, const hint* b, const char* words, char* title,
                char* rptfmt, hint* genopt, const hint* lustd, const hint* luerr, hint* nerr, hlen lcfg, hlen ltext,
                hlen lwords, hlen ltitle, hlen lrptfmt) {
  (void)c;
  (void)d;
  (void)title;
  (void)rptfmt;
  (void)ltitle;
  (void)lrptfmt;
  if (refhost::should_fail("QVM_GENCFG")) {
    *nerr += 1;
    return;
  }
  hint lc = *lcfgname < static_cast<hint>(lcfg) ? *lcfgname : static_cast<hint>(lcfg);
  std::string cfg(cfgname, lc < 0 ? 0 : static_cast<std::size_t>(lc));
  refhost::HostStatement st = refhost::statement(text, ltext, *len, *line, *a, *b);
  // words holds five fields of lwords characters back to back; they are copied with their padding.
  for (int k = 0; k < 5; ++k) st.words[k] = std::string(words + k * lwords, lwords);
  auto w = [&](int k, const char* want) { return refhost::word_is(words + k * lwords, lwords, want); };

  // The statement is accepted before its value is checked, so a bad level counts as one error in a
  // known statement, not as an unknown statement.
  if (w(0, "MODE") && w(1, "BUIL") && w(2, "LEVE")) {
    *accepted = kinrx::kTrue;
    std::string v = refhost::upper(st.value);
    // -1 marks a value not understood. ALL gives 0, words starting with COUN or NONE give 1, and a
    // single digit 0 to 4 stands for itself; "5" and "12" are refused.
    hint level = -1;
    if (v == "ALL") level = 0;
    else if (v.rfind("COUN", 0) == 0 || v.rfind("NONE", 0) == 0) level = 1;
    else if (v.size() == 1 && v[0] >= '0' && v[0] <= '4') level = v[0] - '0';
    if (level < 0) {
      refhost::report(*lustd, *luerr, cfg, st, "Invalid model build level \"" + st.value + "\"");
      *nerr += 1;
      return;
    }
    genopt[0] = level;
    return;
  }
  // The hook sees only statements not handled above, and when it returns false *accepted stays as
  // it was.
  if (refhost::gen_hook() && refhost::gen_hook()(st)) *accepted = kinrx::kTrue;
}

void QVM_THERMCFG(const char* cfgname, hint* accepted, const char* text, const hint* len, hint* line, const hint* c,
                  const hint* d, const hint* a, const hint* b, const char* w1, const char* w2, const char* w3,
                  hint* thermo, hint* v1, hint* v2, char* work, const hint* lustd, const hint* luerr, hint* nerr,
                  hlen lcfg, hlen ltext, hlen lw1, hlen lw2, hlen lw3, hlen lwork) {
  (void)c;
  (void)d;
  (void)work;
  (void)lwork;
  if (refhost::should_fail("QVM_THERMCFG")) {
    *nerr += 1;
    return;
  }
  // No length is passed for the name here, so its padding is trimmed instead.
  std::string cfg(refhost::trim(std::string_view(cfgname, lcfg)));
  refhost::HostStatement st = refhost::statement(text, ltext, *len, *line, *a, *b);
  st.words[0] = std::string(w1, lw1);
  st.words[1] = std::string(w2, lw2);
  st.words[2] = std::string(w3, lw3);

  // The third word must be blank, which keeps longer THER METH statements for the hook.
  if (refhost::word_is(w1, lw1, "THER") && refhost::word_is(w2, lw2, "METH") && refhost::word_is(w3, lw3, "")) {
    *accepted = kinrx::kTrue;
    // Only the first four letters count, in any case, so "ideal" passes and an empty value is
    // refused.
    if (refhost::upper(st.value).rfind("IDEA", 0) != 0) {
      refhost::report(*lustd, *luerr, cfg, st,
                      "Unknown thermodynamic method \"" + st.value + "\"; the host offers IDEAL");
      *nerr += 1;
      return;
    }
    thermo[refhost::pv::tMethod - 1] = refhost::pv::kMethodIdeal;
    return;
  }
  if (refhost::word_is(w1, lw1, "THER") && refhost::word_is(w2, lw2, "COMP") && refhost::word_is(w3, lw3, "RANG")) {
    *accepted = kinrx::kTrue;
    std::string v = st.value;
    // Commas become blanks, which strtol skips, so "1, 5" and "1 5" read alike.
    for (char& ch : v)
      if (ch == ',') ch = ' ';
    char* end1 = nullptr;
    char* end2 = nullptr;
    long first = std::strtol(v.c_str(), &end1, 10);
    // Reading resumes where the first number stopped. If there was none, end1 is still the start
    // of v and the check below refuses the value.
    long last = std::strtol(end1, &end2, 10);
    // Both numbers must be present with nothing after them: "5" lacks the second, "1 5 x" has a
    // remainder, and "1-5" reads as 1 and -5. *v1 and *v2 are written only once this holds.
    bool ok = end1 != v.c_str() && end2 != end1 && refhost::trim(end2).empty() && first >= 1 && last >= first;
    if (!ok) {
      refhost::report(*lustd, *luerr, cfg, st,
                      "Invalid component range \"" + st.value + "\"; give first, last with 1 <= first <= last");
      *nerr += 1;
      return;
    }
    *v1 = first;
    *v2 = last;
    return;
  }
  // The hook receives the statement alone, so it cannot change thermo or the component range
  // through this call.
  if (refhost::therm_hook() && refhost::therm_hook()(st)) *accepted = kinrx::kTrue;
}

}  // extern "C"
