// The geometry group of the tube: axial position, length coordinate, flow
// cross-section, the change of the two diameters and the residence time.
#include "reactors/tube/tube.h"
#include "reactors/tube/tubegroup.h"

namespace kinrx {

void geometry_rows(TubeGroup& g, bool coke, freal a4, freal a2, freal a1) {
  if (g.mode != 'S' && g.mode != 'J' && g.mode != 'R') return;
  const LocalIn x = local_values(g);
  const LocalIn xd = local_derivs(g);
  RowWriter w(g);
  // 1: the point's axial position is the driver's Z.
  w.row(x(2) - g.z);
  w.col(2, 1.0);
  // 2: length coordinate l = l0 + z·L.
  w.row(x(4) - x(1) - x(2) * x(10));
  w.col(4, 1.0);
  w.col(2, -x(10));
  w.col(10, -x(2));
  w.col(1, -1.0);
  // 3: flow area of the inside diameter, narrowed by coke.
  if (coke) {
    const freal dc = x(12) - 2.0 * x(15);
    w.row(x(14) - a4 * dc * dc);
    w.col(14, 1.0);
    w.col(12, -a2 * dc);
    w.col(15, a1 * dc);
  } else {
    w.row(x(14) - a4 * x(12) * x(12));
    w.col(14, 1.0);
    w.col(12, -a2 * x(12));
  }
  if (g.p > 1) {
    // 4, 5: both diameters change by g·L per unit of z.
    w.row(xd(12) - x(11) * x(10));
    w.col(11, -x(10));
    w.col(10, -x(11));
    w.dcol(12, 1.0, 0.0);
    w.row(xd(13) - x(11) * x(10));
    w.col(11, -x(10));
    w.col(10, -x(11));
    w.dcol(13, 1.0, 0.0);
    // 6: the residence time grows by L·A/(F·v) per unit of z.
    w.row(x(5) * x(9) * xd(3) - x(10) * x(14));
    w.col(5, x(9) * xd(3));
    w.col(9, x(5) * xd(3));
    w.col(14, -x(10));
    w.col(10, -x(14));
    w.dcol(3, x(5) * x(9), 0.0);
  }
  w.finish(coke ? 15 : 14);
}

void PFRGEO(TubeGroup& g) {
  // The area constants are the decimal values 0.7853975, 1.570795, 3.14159.
  geometry_rows(g, g.cfgopt(4) == 43 && g.cfgopt(33) == 332, 0.7853975, 1.570795, 3.14159);
}

}  // namespace kinrx
