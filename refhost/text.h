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

}  // namespace refhost
