/*
 * Checks during compilation that the argument table KINRX_KINCFG_ARGS and the declaration of
 * QVX_KINCFG agree; nothing here runs. The table is expanded into one letter per argument, and
 * each letter is compared with the parameter type at the same position.
 */
#include "config/kincfg_args.h"

#include <tuple>
#include <type_traits>

namespace kinrx {

namespace {
// The export's parameter types must agree with the table's kinds.
template <class F>
struct params;
template <class R, class... A>
struct params<R(A...)> {
  using type = std::tuple<A...>;
};
using export_params = params<decltype(QVX_KINCFG)>::type;

// Each macro drops names and dimensions and keeps only the kind, so a wrong array size in the
// table is not noticed here.
constexpr char kinds[] = {
#define K_PC(n) 'C',
#define K_PA(n, k) 'C',
#define K_SI(n) 'I',
#define K_SR(n) 'R',
#define K_VI(n, k, lo) 'I',
#define K_VR(n, k, lo) 'R',
#define K_MI(n, a, b, ilo, jlo) 'I',
#define K_MR(n, a, b, ilo, jlo) 'R',
#define K_AC(n, len, k) 'C',
#define K_VIS(n) 'I',
#define K_VRS(n) 'R',
    KINRX_KINCFG_ARGS(K_PC, K_PA, K_SI, K_SR, K_VI, K_VR, K_MI, K_MR, K_AC, K_VIS, K_VRS)};
static_assert(sizeof(kinds) == KINCFG_NARGS, "the argument table must list 142 arguments");

template <std::size_t... I>
constexpr bool kinds_match(std::index_sequence<I...>) {
  // A parameter of any other type yields '?', which no table entry produces, so the check fails.
  return ((kinds[I] == (std::is_same_v<std::tuple_element_t<I, export_params>, char*>           ? 'C'
                        : std::is_same_v<std::tuple_element_t<I, export_params>, std::int64_t*> ? 'I'
                        : std::is_same_v<std::tuple_element_t<I, export_params>, double*>       ? 'R'
                                                                                                : '?')) &&
          ...);
}
static_assert(kinds_match(std::make_index_sequence<KINCFG_NARGS>{}), "export parameter types disagree with the table");
}  // namespace

}  // namespace kinrx
