// Helpers of the statement tests: one pass over a few statements, and the
// first text line of the first box a pass wrote.
#pragma once

#include <sstream>
#include <string>

#include "support/cfgpass.h"

namespace stmt_test {

// Lines of a unit buffer.
inline std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The text lines of the first box on a unit, without the five-column
// indent: everything after the "Reading" line and its empty line up to the
// empty line before the closing rule.  Empty when there is no box.
inline std::vector<std::string> first_box(const std::string& unit) {
  const auto l = lines_of(unit);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i].find("configuration file.") == std::string::npos || l[i].find("Reading") == std::string::npos) continue;
    for (std::size_t k = i + 2; k + 1 < l.size(); ++k) {
      if (l[k + 1].find("+----") != std::string::npos && l[k].empty()) break;
      out.push_back(l[k].size() >= 5 ? l[k].substr(5) : std::string());
    }
    break;
  }
  return out;
}

inline std::string first_box_line(const std::string& unit) {
  const auto b = first_box(unit);
  return b.empty() ? std::string() : b.front();
}

}  // namespace stmt_test
