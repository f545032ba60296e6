// The feed's enthalpy and volume as a block's host specifies them (see
// driver_feed.h).
#include "refhost/driver_feed.h"

#include <algorithm>
#include <vector>

#include "host/host.h"
#include "refhost/components.h"
#include "refhost/kincfg_host.h"
#include "refhost/messages.h"

namespace refhost {

// Evaluates the feed with one property call and hands back the reacting phase's molar enthalpy and
// volume, which the bed and tank specify methods receive directly in their solution vectors.
void feed_enthalpy_volume(BlockRun& run, double& h, double& v) {
  kinrx::KinCfg& c = run.cfg->v();
  const std::int64_t n = run.ncomp;
  std::vector<std::int64_t> thermo(c.THERMO.p, c.THERMO.p + c.THERMO.n);
  // Changed in a copy, so the configuration keeps its own option.
  thermo[1] = 2;
  const std::int64_t phase = c.CFGOPT(29) == 292 ? -1 : 1;
  std::vector<double> xf(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), 0.0);
  for (std::int64_t i = 1; i <= n; ++i) xf[static_cast<std::size_t>(i - 1)] = c.FEEDSPEC(5 + i);
  std::vector<double> propl(20), propv(20), w(static_cast<std::size_t>(3 * std::max<std::int64_t>(n, 1) + 1));
  std::int64_t ierr = 0;
  const double t = c.FEEDSPEC(2), p = c.FEEDSPEC(3);
  // Word 15 of the component table, which starts at index 42 when n = 3.
  const std::int64_t* ids = run.comptab.data() + 14 * n;
  QVM_THERMO(thermo.data(), &phase, &n, ids, xf.data(), xf.data(), &t, &p, propl.data(), propv.data(), w.data(),
             w.data() + n, w.data() + 2 * n, w.data() + 3 * n, &ierr);
  // Index 1 is the volume and index 2 the enthalpy, taken over even if ierr is set.
  const std::vector<double>& pv = phase == 1 ? propv : propl;
  h = pv[2];
  v = pv[1];
  if (ierr != 0)
    host_message(run.lustd, run.luerr,
                 " The host cannot compute the feed's enthalpy and volume: " + props_last_error() + ".");
}

}  // namespace refhost
