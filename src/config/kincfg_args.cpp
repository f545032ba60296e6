#include "config/kincfg_args.h"

#include <tuple>
#include <type_traits>

namespace kinrx {

const KinCfgArgSpec kKinCfgArgSpecs[KINCFG_NARGS] = {
#define S_PC(n) {#n, 1, 0, 'C', false, true},
#define S_PA(n, k) {#n, k, 0, 'C', false, true},
#define S_SI(n) {#n, 1, sizeof(fint), 'I', false, false},
#define S_SR(n) {#n, 1, sizeof(freal), 'R', false, false},
#define S_VI(n, k, lo) {#n, k, sizeof(fint), 'I', false, false},
#define S_VR(n, k, lo) {#n, k, sizeof(freal), 'R', false, false},
#define S_MI(n, a, b, ilo, jlo) {#n, (a) * (b), sizeof(fint), 'I', false, false},
#define S_MR(n, a, b, ilo, jlo) {#n, (a) * (b), sizeof(freal), 'R', false, false},
#define S_AC(n, len, k) {#n, k, len, 'C', false, false},
#define S_VIS(n) {#n, 0, sizeof(fint), 'I', true, false},
#define S_VRS(n) {#n, 0, sizeof(freal), 'R', true, false},
    KINRX_KINCFG_ARGS(S_PC, S_PA, S_SI, S_SR, S_VI, S_VR, S_MI, S_MR, S_AC, S_VIS, S_VRS)
#undef S_PC
#undef S_PA
#undef S_SI
#undef S_SR
#undef S_VI
#undef S_VR
#undef S_MI
#undef S_MR
#undef S_AC
#undef S_VIS
#undef S_VRS
};

namespace {
// The export's parameter types must agree with the table's kinds.
template <class F>
struct params;
template <class R, class... A>
struct params<R(A...)> {
  using type = std::tuple<A...>;
};
using export_params = params<decltype(QVX_KINCFG)>::type;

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
  return ((kinds[I] == (std::is_same_v<std::tuple_element_t<I, export_params>, char*>           ? 'C'
                        : std::is_same_v<std::tuple_element_t<I, export_params>, std::int64_t*> ? 'I'
                        : std::is_same_v<std::tuple_element_t<I, export_params>, double*>       ? 'R'
                                                                                                : '?')) &&
          ...);
}
static_assert(kinds_match(std::make_index_sequence<KINCFG_NARGS>{}), "export parameter types disagree with the table");
}  // namespace

void kincfg_bind(KinCfg& a, void* const* args, const flen* lens) {
  int i = 0;
  int li = 0;
  fint maxspl = 0;
#define B_PC(n) a.n = FStr(static_cast<char*>(args[i++]), lens[li++]);
#define B_PA(n, k) { flen l = lens[li++]; a.n = StrArr(static_cast<char*>(args[i++]), l, k); }
#define B_SI(n) a.n = static_cast<fint*>(args[i++]);
#define B_SR(n) a.n = static_cast<freal*>(args[i++]);
#define B_VI(n, k, lo) a.n = Vec<fint>(static_cast<fint*>(args[i++]), k, lo);
#define B_VR(n, k, lo) a.n = Vec<freal>(static_cast<freal*>(args[i++]), k, lo);
#define B_MI(n, r, c, ilo, jlo) a.n = Mat<fint>(static_cast<fint*>(args[i++]), r, c, ilo, jlo);
#define B_MR(n, r, c, ilo, jlo) a.n = Mat<freal>(static_cast<freal*>(args[i++]), r, c, ilo, jlo);
#define B_AC(n, len, k) a.n = StrArr(static_cast<char*>(args[i++]), len, k);
#define B_VIS(n) a.n = Vec<fint>(static_cast<fint*>(args[i++]), maxspl + 1, 0);
#define B_VRS(n) a.n = Vec<freal>(static_cast<freal*>(args[i++]), maxspl + 1, 0);
  // MAXSPL (argument 97) sizes the spline arrays that follow it.
  maxspl = *static_cast<const fint*>(args[96]);
  if (maxspl < 0) maxspl = 0;
  KINRX_KINCFG_ARGS(B_PC, B_PA, B_SI, B_SR, B_VI, B_VR, B_MI, B_MR, B_AC, B_VIS, B_VRS)
#undef B_PC
#undef B_PA
#undef B_SI
#undef B_SR
#undef B_VI
#undef B_VR
#undef B_MI
#undef B_MR
#undef B_AC
#undef B_VIS
#undef B_VRS
}

}  // namespace kinrx
