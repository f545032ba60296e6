// The four user-kinetics call-outs and their shared lookup and call.
#include "kinetics/ukcall.h"

#include <cstring>
#include <type_traits>
#include <utility>

#include "kinrx_ukin.h"

#include "common/fmt.h"
#include "common/msgbox.h"
#include "host/host_dispatch.h"

namespace kinrx {

namespace {

// Turns a typed request for one of four user routines into an untyped call through the host's
// dispatcher. Each UKCALL function packs its pointers into an array for ukcall, which reads
// MECHID, derives the family and the routine name from it, and finds or reuses a handle. It then
// lays out the slot array and dispatches it. The MECHID copies, handles and filler live in
// KINSTATE.UKCALL and so outlast the call. The asserts at the end tie the argument lists to the
// routine prototypes.
constexpr std::string_view kFamily[UK_FAMILIES] = {"KX_PLD", "KX_MORVEL", "KX_TRAN", "KX_BEL", "KX_SUPLD", "USER"};
// Indexed by UkKind, as kExplicit is, so the order must follow that enum.
constexpr std::string_view kSuffix[UK_KINDS] = {"UKINGEQN", "UKINCEQN", "UKINREQN", "UKINRATE"};
// Explicit arguments of each call-out (the mode letter included); the
// routine receives one more, MECHID.
constexpr int kExplicit[UK_KINDS] = {13, 14, 21, 21};

// With n = 9, "KX_TRAN" matches only when characters 8 and 9 are blank. Characters after n are not
// looked at.
bool starts(const char* mechid, std::string_view lit, flen n) {
  // Characters 1..n of MECHID equal lit padded with blanks to n.
  for (flen i = 0; i < n; ++i)
    if (mechid[i] != (i < lit.size() ? lit[i] : ' ')) return false;
  return true;
}

template <std::size_t... I>
void docall20(const hint* h, void* const* s, std::index_sequence<I...>) {
  QVS_DOCALL_20(h, s[I]..., 1, LEN_MECHID);
}
template <std::size_t... I>
void docall78(const hint* h, void* const* s, std::index_sequence<I...>) {
  QVS_DOCALL(h, s[I]..., 1, LEN_MECHID);
}

// One call of a call-out: args are its own arguments 2 to n.
bool ukcall(UkKind kind, char mode, void* const* args, const fint* lustd, const fint* luerr, fint* nerr) {
  UkCallCache& cc = KINSTATE.UKCALL;
  char* mechid = cc.mechid[kind];
  // MECHID is read afresh on each call, so a changed mechanism selects another family's handle and
  // leaves the earlier one stored.
  RXR_GET_MECHID(mechid, LEN_MECHID);
  const UkFamily fam = ukfamily(mechid);
  fint& handle = cc.handle[kind][fam];
  char name[32];
  const flen lname = ukroutine_name(kind, fam, name);
  // A handle of -1 has not been looked up yet; 0 records a lookup that found nothing. A stored 0
  // is not retried before the next 'S' call, so the other modes repeat the message without a new
  // search.
  if (handle == -1 || mode == 'S') {
    hint h = 0;
    QVS_FPFNDC(&h, name, lname);
    handle = h;
  }
  if (handle == 0) {
    FLine l;
    l.ld(std::string_view(name, lname)).a(" NOT FOUND");
    put_line(*lustd, l.view());
    put_line(*luerr, l.view());
    *nerr += 1;
    return false;
  }
  const int n = kExplicit[kind];
  const bool wide = kind == UK_REQN || kind == UK_RATE;
  const int nslots = wide ? KRX_DOCALL_SLOTS : KRX_DOCALL20_SLOTS;
  void* slots[KRX_DOCALL_SLOTS];
  char letter = mode;
  slots[0] = &letter;
  slots[1] = mechid;
  // For UK_GEQN n is 13: args[0] to args[11] fill slots 2 to 13, and the two lengths then take
  // slots 14 and 15. An args array with fewer than n - 1 pointers would be read past its end.
  for (int k = 2; k <= n; ++k) slots[k] = args[k - 2];
  // The routine takes these two as the lengths of MODE and MECHID, since
  // they follow its n + 1 explicit arguments.
  slots[n + 1] = reinterpret_cast<void*>(std::uintptr_t{1});
  slots[n + 2] = reinterpret_cast<void*>(std::uintptr_t{LEN_MECHID});
  // The whole array is expanded into the dispatcher call, so the tail gets a real address instead
  // of indeterminate pointers.
  for (int k = n + 3; k < nslots; ++k) slots[k] = &cc.filler[kind];
  const hint h = handle;
  if (wide)
    docall78(&h, slots, std::make_index_sequence<KRX_DOCALL_SLOTS>{});
  else
    docall20(&h, slots, std::make_index_sequence<KRX_DOCALL20_SLOTS>{});
  return true;
}

// Slots are plain void*, so constness and pointee type are lost here; only the asserts at the end
// of the file still check them.
template <class T>
void* slot(T* p) {
  return const_cast<void*>(static_cast<const void*>(p));
}

}  // namespace

// KX_PLD is tested on six characters, so whatever follows them is accepted. The other names are
// tested on nine: "KX_TRANS" fails the KX_TRAN test and ends as UKF_USER.
UkFamily ukfamily(const char* mechid) {
  if (starts(mechid, "KX_PLD", 6)) return UKF_KX_PLD;
  if (starts(mechid, "KX_MORVEL", 9)) return UKF_KX_MORVEL;
  if (starts(mechid, "KX_TRAN", 9)) return UKF_KX_TRAN;
  if (starts(mechid, "KX_BEL", 9)) return UKF_KX_BEL;
  if (starts(mechid, "KX_SUPLD", 9)) return UKF_KX_SUPLD;
  return UKF_USER;
}

std::string_view ukfamily_name(UkFamily f) { return kFamily[f]; }

// No terminator is written, so the caller must use the returned length. The longest name is
// KX_MORVEL_UKINGEQN with 9 + 1 + 8 = 18 characters.
flen ukroutine_name(UkKind kind, UkFamily f, char* buf) {
  const std::string_view a = kFamily[f], b = kSuffix[kind];
  std::memcpy(buf, a.data(), a.size());
  buf[a.size()] = '_';
  std::memcpy(buf + a.size() + 1, b.data(), b.size());
  return a.size() + 1 + b.size();
}

bool UKCALLGEQN(char mode, const fint* ncomp, const fint* uksect, freal* v, const fint* neq, freal* res, freal* jac,
                fint* nout, fint* irow, fint* icol, const fint* lustd, const fint* luerr, fint* nerr) {
  void* const args[] = {slot(ncomp), slot(uksect), slot(v),     slot(neq),   slot(res),  slot(jac),
                        slot(nout),  slot(irow),   slot(icol),  slot(lustd), slot(luerr), slot(nerr)};
  return ukcall(UK_GEQN, mode, args, lustd, luerr, nerr);
}

bool UKCALLCEQN(char mode, const fint* ncomp, const fint* iclass, const fint* uksect, freal* v, const fint* neq,
                freal* res, freal* jac, fint* nout, fint* irow, fint* icol, const fint* lustd, const fint* luerr,
                fint* nerr) {
  void* const args[] = {slot(ncomp), slot(iclass), slot(uksect), slot(v),     slot(neq),   slot(res),  slot(jac),
                        slot(nout),  slot(irow),   slot(icol),   slot(lustd), slot(luerr), slot(nerr)};
  return ukcall(UK_CEQN, mode, args, lustd, luerr, nerr);
}

bool UKCALLREQN(char mode, const fint* ncomp, const fint* irxn, const fint* iclass, const fint* nr, const fint* ridx,
                const freal* rcoef, const fint* np, const fint* pidx, const freal* pcoef, const fint* uksect,
                freal* v, const fint* neq, freal* res, freal* jac, fint* nout, fint* irow, fint* icol,
                const fint* lustd, const fint* luerr, fint* nerr) {
  void* const args[] = {slot(ncomp), slot(irxn), slot(iclass), slot(nr),   slot(ridx),  slot(rcoef), slot(np),
                        slot(pidx),  slot(pcoef), slot(uksect), slot(v),   slot(neq),   slot(res),   slot(jac),
                        slot(nout),  slot(irow), slot(icol),   slot(lustd), slot(luerr), slot(nerr)};
  return ukcall(UK_REQN, mode, args, lustd, luerr, nerr);
}

bool UKCALLRATE(char mode, const fint* ncomp, const fint* irxn, const fint* iclass, const fint* irev,
                const fint* revon, const fint* nr, const fint* ridx, const freal* rcoef, const fint* np,
                const fint* pidx, const freal* pcoef, const fint* uksect, const freal* v, freal* rate, freal* drate,
                fint* npos, fint* ipos, const fint* lustd, const fint* luerr, fint* nerr) {
  void* const args[] = {slot(ncomp),  slot(irxn), slot(iclass), slot(irev), slot(revon), slot(nr),    slot(ridx),
                        slot(rcoef),  slot(np),   slot(pidx),   slot(pcoef), slot(uksect), slot(v),   slot(rate),
                        slot(drate),  slot(npos), slot(ipos),   slot(lustd), slot(luerr), slot(nerr)};
  return ukcall(UK_RATE, mode, args, lustd, luerr, nerr);
}

// Each call-out forwards exactly the arguments of its routine's prototype:
// the routine takes MODE and MECHID, then the call-out's arguments after
// the mode letter, then the two lengths.
template <class F>
struct RoutineOf;
// The partial specialisation peels the mode letter off the call-out's signature and puts the two
// character pointers in its place.
template <class... A>
struct RoutineOf<bool(char, A...)> {
  using type = void(const char*, const char*, A..., kinrx_len, kinrx_len);
  static constexpr int explicit_args = 1 + static_cast<int>(sizeof...(A));
};
static_assert(std::is_same_v<RoutineOf<decltype(UKCALLGEQN)>::type, kinrx_ukingeqn>);
static_assert(std::is_same_v<RoutineOf<decltype(UKCALLCEQN)>::type, kinrx_ukinceqn>);
static_assert(std::is_same_v<RoutineOf<decltype(UKCALLREQN)>::type, kinrx_ukinreqn>);
static_assert(std::is_same_v<RoutineOf<decltype(UKCALLRATE)>::type, kinrx_ukinrate>);
// UKCALLGEQN has 12 parameters after the mode letter, which gives 13 and must equal its kExplicit
// entry. A mismatch would put the two lengths in the wrong slots.
static_assert(RoutineOf<decltype(UKCALLGEQN)>::explicit_args == kExplicit[UK_GEQN] &&
              RoutineOf<decltype(UKCALLCEQN)>::explicit_args == kExplicit[UK_CEQN] &&
              RoutineOf<decltype(UKCALLREQN)>::explicit_args == kExplicit[UK_REQN] &&
              RoutineOf<decltype(UKCALLRATE)>::explicit_args == kExplicit[UK_RATE]);

}  // namespace kinrx
