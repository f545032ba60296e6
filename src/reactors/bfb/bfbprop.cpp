/*
 * Ties seven gas properties at a bed point to its stream values: mean molecular weight, molar
 * density, density, viscosity, superficial velocity and two Reynolds numbers. BFBPROP lists the
 * matrix positions in mode 'S', fills their values in 'J', the residuals in 'R' and start values
 * in 'I'. The pairs from structure and the values from 'J' share one running order, so the two
 * must change together, along with the counts in bfbprop_sizes. Viscosity comes from the host's
 * property routines, whose results land in the shared state BFB.prop.
 */
#include "reactors/bfb/bfbprop.h"

#include "common/msgbox.h"
#include "frame/thermodx.h"
#include "host/host.h"
#include "kinetics/basis.h"
#include "reactors/bfb/bfbstate.h"
#include "reactors/bfb/bfbunits.h"

namespace kinrx::bfb {

namespace {

// Molar flow times molar volume over area into velocity.
constexpr UnitTerm kKu[] = {{"kmol/h", +1}, {"m3/kmol", +1}, {"m", -1}, {"m", -1}, {"m/s", 0}};
// Density times length times velocity into viscosity.
constexpr UnitTerm kKr[] = {{"kg/m3", +1}, {"m", +1}, {"m/s", +1}, {"cp", 0}};

// Words of the internal vector.
fint last_of(fint n) { return 2 * n + 15; }

void refuse_phase(const PropBlockArgs& a) {
  *a.NERR = 1;
  msgbox(a.LUSTD, a.LUERR, BoxSpec{},
         {"  The gas properties of the bubbling bed need the", "  reacting phase as vapour (+1) or liquid (-1)."});
}

// Rows and columns are positions in the internal vector, and each row carries the number of the
// variable it defines. The order of the pair calls fixes the value index: 5n composition pairs
// come first, so the mean molecular weight row starts at 5n+1.
void structure(const PropBlockArgs& a) {
  const fint n = a.NCOMP;
  fint m = 0;
  auto pair = [&](fint r, fint c) {
    a.ROW[m] = r;
    a.COL[m] = c;
    ++m;
  };
  const fint iM = 2 * n + 6, ic = 2 * n + 7, irho = 2 * n + 8, imu = 2 * n + 9, iu = 2 * n + 10;
  const fint ired = 2 * n + 11, irep = 2 * n + 12, iD = 2 * n + 13, iA = 2 * n + 14, idp = 2 * n + 15;
  for (fint i = 1; i <= n; ++i) {  // x_i from its basis value, F, P, c, M
    for (fint c : {5 + i, fint{1}, fint{3}, ic, iM}) pair(n + 5 + i, c);
  }
  pair(iM, iM);
  for (fint i = 1; i <= n; ++i) pair(iM, 5 + i);
  pair(ic, ic);
  pair(ic, 5);
  for (fint c : {irho, iM, ic}) pair(irho, c);
  for (fint c : {imu, fint{2}, fint{3}}) pair(imu, c);
  for (fint i = 1; i <= n; ++i) pair(imu, n + 5 + i);
  for (fint c : {iu, iA, fint{1}, fint{5}}) pair(iu, c);
  for (fint c : {ired, imu, irho, iD, iu}) pair(ired, c);
  for (fint c : {irep, imu, irho, idp, iu}) pair(irep, c);
  propblock_structure(a, m, last_of(n), bfbprop_sizes(n));
}

}  // namespace

// The last count is the 2n+15 vector words plus one value per pair: n = 2 gives 37 raw and 10
// created pairs, so 19 + 47 = 66 words.
PropBlockSizes bfbprop_sizes(fint n) {
  // 7n+23 raw pairs and 5n created by the chain rule (the viscosity's
  // dependence on each mole fraction through its five arguments).
  return {12 * n + 23, 10 * n, 6 * n + 23, n, n + 15, 7, last_of(n) + 12 * n + 23};
}

void BFBPROP(const PropBlockArgs& a) {
  // Reciprocal factors put the unit conversion on the product side of the residuals. With flow per
  // hour, velocity per second and otherwise matching units ku is 3600: F V = 36 and A = 2 give u =
  // 0.005, and ku A u is 36 again.
  const freal ku = 1.0 / unit_factor(kKu, a.LUSTD, a.LUERR, a.NERR);
  const freal kr = 1.0 / unit_factor(kKr, a.LUSTD, a.LUERR, a.NERR);
  const char mode = a.mode;
  if (mode != 'S' && mode != 'J' && mode != 'R' && mode != 'I') return;
  if (!propblock_count_ok(a, "BFBPROP")) return;
  if (mode == 'S') return structure(a);

  const fint n = a.NCOMP, last = last_of(n);
  const bool phase_ok = a.phase == 1 || a.phase == -1;
  if (!phase_ok) refuse_phase(a);
  PropCallState& st = BFB.prop;
  // Both words belong to the caller and are put back at the end. All returns lie above this point;
  // a new one below it would leave them changed.
  const fint depth = a.THERMO[1], visc = a.THERMO[55];
  a.THERMO[1] = 1;
  a.THERMO[55] = 1;
  // Has to run before w and y are read below. The 'J' branch itself writes values only from 5n+1
  // on.
  propblock_internal(a, last, mode == 'J');
  freal* w = a.W - 1;  // w[p] is W(p)
  const freal* y = a.W + n + 5;
  const freal F = w[1], T = w[2], P = w[3], V = w[5];
  const freal M = w[2 * n + 6], c = w[2 * n + 7], rho = w[2 * n + 8], mu = w[2 * n + 9], u = w[2 * n + 10];
  const freal red = w[2 * n + 11], rep = w[2 * n + 12], D = w[2 * n + 13], A = w[2 * n + 14], dp = w[2 * n + 15];
  const fint basis = a.CFGOPT[25];
  const Vec<const freal> x(a.W + 5, n), mw(a.MWCOMP, n);
  freal mean = 0.0;

  if (mode == 'J') {
    freal* val = a.W + last - 1;  // val[k] is value(k)
    MWMIX('J', basis, n, x, mw, mean, Vec<freal>(val + 5 * n + 2, n));
    val[5 * n + 1] = -1.0;
    val[6 * n + 2] = V;  // c V - 1
    val[6 * n + 3] = c;
    val[6 * n + 4] = 1.0;  // rho - c M: the partials in M and in c are -c and -M
    val[6 * n + 5] = -c;
    val[6 * n + 6] = -M;
    // Clears the n+3 viscosity values, so a refused phase leaves a zero row to match its zero
    // residual in 'R'.
    for (fint k = 6 * n + 7; k <= 7 * n + 9; ++k) val[k] = 0.0;
    if (phase_ok) {
      // The vector and all pair values end at this word; the property routine gets only the rest
      // of W as scratch.
      const fint used = bfbprop_sizes(n).work;
      RTHERMODXW(a.THERMO, a.phase, n, a.COMP_ID, y, y, T, P, st.propl, st.propv, st.w1, st.w2, st.w3, st.deriv,
                 a.LRWK - used, a.W + used, a.NERR);
      // The viscosity block: the mole fractions, T, P.
      val[6 * n + 7] = -1.0;
      val[6 * n + 8] = st.deriv[n];
      val[6 * n + 9] = st.deriv[n + 1];
      for (fint i = 1; i <= n; ++i) val[6 * n + 9 + i] = st.deriv[i - 1];
    }
    val[7 * n + 10] = ku * A;  // Ku A u - F V
    val[7 * n + 11] = ku * u;
    val[7 * n + 12] = -V;
    val[7 * n + 13] = -F;
    val[7 * n + 14] = kr * mu;  // Kr mu ReD - D u rho
    val[7 * n + 15] = kr * red;
    val[7 * n + 16] = -D * u;
    val[7 * n + 17] = -rho * u;
    val[7 * n + 18] = -rho * D;
    val[7 * n + 19] = kr * mu;  // Kr mu Rep - dp u rho
    val[7 * n + 20] = kr * rep;
    val[7 * n + 21] = -dp * u;
    val[7 * n + 22] = -rho * u;
    val[7 * n + 23] = -rho * dp;
    propblock_assemble(a, last);
  } else {
    MWMIX('R', basis, n, x, mw, mean, Vec<freal>());
    freal mu_host = mu;
    if (phase_ok) {
      const fint phase = a.phase;
      QVM_THERMO(a.THERMO, &phase, &n, a.COMP_ID, y, y, &T, &P, st.propl, st.propv, st.w1, st.w2, st.w3, &st.w4,
                 a.NERR);
      // +1 reads the vapour result and -1 the liquid one. With a refused phase mu_host keeps the
      // viscosity already in the vector.
      mu_host = (phase == 1 ? st.propv : st.propl)[9];
    }
    if (mode == 'R') {
      // Signs must agree with the 'J' values: mean - M goes with the -1 at 5n+1.
      a.R[0] = mean - M;
      a.R[1] = V * c - 1.0;
      a.R[2] = rho - c * M;
      a.R[3] = phase_ok ? mu_host - mu : 0.0;
      a.R[4] = ku * A * u - F * V;
      a.R[5] = kr * mu * red - D * u * rho;
      a.R[6] = kr * mu * rep - dp * u * rho;
      *a.NSG = 7;
    } else {
      // Solves the residuals one after another, each from the results before it. The velocity uses
      // the area from the diameter, not the area word A.
      const freal c0 = 1.0 / V, rho0 = c0 * mean;
      const freal u0 = (F * V / (0.7853975 * D * D)) / ku;
      w[2 * n + 6] = mean;
      w[2 * n + 7] = c0;
      w[2 * n + 8] = rho0;
      w[2 * n + 9] = mu_host;
      w[2 * n + 10] = u0;
      w[2 * n + 11] = (D * rho0 * u0 / mu_host) / kr;
      w[2 * n + 12] = (rho0 * u0 * dp / mu_host) / kr;
      propblock_scatter_back(a);
    }
  }
  a.THERMO[1] = depth;
  a.THERMO[55] = visc;
}

}  // namespace kinrx::bfb
