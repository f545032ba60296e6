#include "refhost/kinchk_host.h"

#include <string>

#include "config/kinchk.h"

namespace refhost {

std::int64_t call_kinchk(KinCfgHost& h, std::string_view model, std::int64_t lustd, std::int64_t luerr) {
  kinrx::KinCfg& v = h.v();
  std::string name(model);
  if (name.empty()) name = " ";
  std::int64_t lu1 = lustd, lu2 = luerr;
  // Arguments the check does not read get a word of their own.
  std::int64_t unread = 0;
  void* const u = &unread;
  const std::int64_t before = *v.NERR;
  QVX_KINCHK(name.data(), u, u, u, u, u, u, u, u, u, u, u, u, u, u, u, u, u, u, v.MECHNAM(1), v.CFGOPT.p,
             v.KINOPT.p, u, u, u, u, u, u, u, u, u, v.NEXT, u, u, &lu1, &lu2, v.NERR, name.size(), v.MECHNAM.len);
  return *v.NERR - before;
}

}  // namespace refhost
