// Line writer of the summary reports: plain and formatted lines, the
// 77-column "+===...===+" rule and the section heading between two rules.
#pragma once

#include <string_view>

#include "common/fmt.h"
#include "common/msgbox.h"

namespace kinrx {

struct ReportOut {
  static constexpr std::string_view kEq75 =
      "===========================================================================";
  fint lu;
  void line(const FLine& l) const { put_line(lu, l.view()); }
  void line(std::string_view s) const { put_line(lu, s); }
  void empty() const { put_line(lu, {}); }
  void rule() const {
    FLine l;
    l.t(2).a("+").a(kEq75).a("+");
    line(l);
  }
  // Two empty lines, the rule, the title and the rule.
  void section(std::string_view title) const {
    empty();
    empty();
    rule();
    line(title);
    rule();
  }
  // A free-format line of one text.
  void ld(std::string_view s) const {
    FLine l;
    l.ld(s);
    line(l);
  }
  // "+ <text>" from column 3.
  void item(std::string_view text) const {
    FLine l;
    l.t(3).a("+ ").a(text);
    line(l);
  }
};

}  // namespace kinrx
