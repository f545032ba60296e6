// Default of the kinetic system data set reader and writer: a build
// without it reports every data set as not loaded.
#include "config/ksd_hook.h"

#include "common/fmt.h"
#include "common/msgbox.h"

namespace kinrx {

__attribute__((weak)) void KSDRDWR(KinCfg& a, Reader&, fint, fint& ierr) {
  const fint slot = *a.IMECH;
  const std::string_view name = a.MECHNAM.in(slot) ? ftrim(a.MECHNAM(slot), a.MECHNAM.len) : std::string_view{};
  FLine l1;
  l1.a("  Kinetic system data set \"").a(name).a("\" not loaded:");
  const std::string_view lines[] = {l1.view(), "  no kinetic system data set reader is available."};
  BoxSpec spec;
  spec.header = BOX_ERROR;
  msgbox(*a.LUERR, *a.LUSTD, spec, lines, 2);
  ierr += 1;
}

}  // namespace kinrx
