// Text helpers of the reference host shared by its services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace refhost {

// The text of a fixed-length field: up to its first NUL, trailing blanks
// removed.
std::string_view text_field(const char* text, std::size_t n);

// The longest real number at the start of s (Fortran forms: 1, -2.5, .5,
// 1.5E3, 1.5d-3, 1.5+3); the characters used, 0 when s starts with none.
std::size_t scan_real(std::string_view s, double* value);
// The integer at the start of s (optional sign, digits); the characters
// used, 0 when none, npos when it does not fit in 64 bits (value then the
// nearest representable one).
std::size_t scan_int(std::string_view s, std::int64_t* value);

// Paths.  A Windows host's paths separate directories with '\' as well as
// '/'; elsewhere a backslash is a character of a name.  The rules take the
// platform's choice by default and the other one on request (tests).
#if defined(_WIN32)
inline constexpr bool kBackslashPaths = true;
#else
inline constexpr bool kBackslashPaths = false;
#endif
constexpr bool path_separator(char c, bool backslash = kBackslashPaths) {
  return c == '/' || (backslash && c == '\\');
}
// Where the last component of path starts: one past its last separator, 0
// without one.
std::size_t path_leaf(std::string_view path, bool backslash = kBackslashPaths);

// QVM_EXTRACT's rule: the path as given, without its blanks at both ends
// split into the directory (up to and with the last separator; blank
// without one) and the name (the rest without its extension: from the last
// '.' on, unless the name starts there), each delivered blank-padded or cut
// to its field; a part that does not fit adds 1 to *ierr.
void extract_path(const char* spec, char* dir, char* name, std::int64_t* ierr, std::size_t lspec, std::size_t ldir,
                  std::size_t lname, bool backslash = kBackslashPaths);

}  // namespace refhost
