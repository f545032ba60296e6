// Argument tables of the reactor exports.  An export's argument list is
// written once, as a table macro TABLE(A, L) that names every argument in
// order: A(type, name) for each argument but the last, L(type, name) for
// the last.  The generators below turn one table into the export's
// parameter list, the names it forwards, a struct with one field per
// argument and the argument numbers; export_shape checks the calling
// convention of the declared export at compile time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#define KINRX_ARG_PARAM(t, n) t n,
#define KINRX_ARG_PARAM_LAST(t, n) t n
#define KINRX_ARG_NAME(t, n) n,
#define KINRX_ARG_FIELD(t, n) t n;

// The parameter list of an export: `t1 n1, t2 n2, ..., tk nk`.
#define KINRX_ARG_PARAMS(TABLE) TABLE(KINRX_ARG_PARAM, KINRX_ARG_PARAM_LAST)
// The names in order, each followed by a comma (a braced initializer of
// the table's struct).
#define KINRX_ARG_NAMES(TABLE) TABLE(KINRX_ARG_NAME, KINRX_ARG_NAME)
// The fields of the table's struct, one per argument.
#define KINRX_ARG_FIELDS(TABLE) TABLE(KINRX_ARG_FIELD, KINRX_ARG_FIELD)
// Enumerators of the argument numbers: name = its position, from 1.
#define KINRX_ARG_POSITIONS(TABLE) kNone_, TABLE(KINRX_ARG_NAME, KINRX_ARG_NAME)

namespace kinrx {

// An argument passed by address: a pointer to a 64-bit integer, a 64-bit
// real, character data or a word the routine does not read.
template <class T>
inline constexpr bool host_address_v =
    std::is_pointer_v<T> && (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, std::int64_t> ||
                             std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, double> ||
                             std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char> ||
                             std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, void>);

template <class F>
struct ExportShape;
template <class... A>
struct ExportShape<void(A...)> {
  static constexpr bool shaped(std::size_t naddr, std::size_t nlen) {
    if (sizeof...(A) != naddr + nlen) return false;
    const bool addr[] = {host_address_v<A>..., false};
    const bool len[] = {std::is_same_v<A, std::size_t>..., false};
    for (std::size_t k = 0; k < naddr; ++k)
      if (!addr[k]) return false;
    for (std::size_t k = naddr; k < naddr + nlen; ++k)
      if (!len[k]) return false;
    return true;
  }
};

// True when the routine type F returns nothing and takes naddr arguments
// by address, then nlen character lengths by value.
template <class F>
constexpr bool export_shape(std::size_t naddr, std::size_t nlen) {
  return ExportShape<F>::shaped(naddr, nlen);
}

}  // namespace kinrx
