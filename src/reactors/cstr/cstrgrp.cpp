// The stirred tank's own equation groups (see cstrgrp.h).
#include "reactors/cstr/cstrgrp.h"

#include <initializer_list>
#include <string_view>

#include "common/fmt.h"
#include "common/limits.h"
#include "common/msgbox.h"
#include "host/host.h"
#include "kinetics/basis.h"

namespace kinrx {

namespace {

// Appends the pairs (r, c) for the columns of one row.
struct PairOut {
  fint* row;
  fint* col;
  fint k = 0;
  // Columns are local positions for the groups and positions of the whole vector for CSTRSTM.
  // Their order fixes the order in which mode 'J' must write its values.
  void row_of(fint r, std::initializer_list<fint> cols) {
    for (fint c : cols) {
      row[k] = r;
      col[k] = c;
      ++k;
    }
  }
  void put(fint r, fint c) {
    row[k] = r;
    col[k] = c;
    ++k;
  }
};

// Values carry no row or column, so each put has to follow the sequence of the matching PairOut
// calls exactly.
struct ValOut {
  freal* v;
  fint k = 0;
  void put(std::initializer_list<freal> vals) {
    for (freal x : vals) v[k++] = x;
  }
};

}  // namespace

// Two streams of five scalars make 10 places. The balances of group 4 add two sets of mole
// fractions, n generation rates and the volume: n = 2 gives 17.
fint cstr_group_len(fint group, fint n) {
  switch (group) {
    case 4: return 3 * n + 11;
    case 5:
    case 6: return 11;
    case 7: return 7;
    default: return 0;
  }
}

// Row 1 is the total mole balance and rows 2 to n + 1 are the component balances. An unknown mode
// returns without touching the counts.
void CSTRMAS(const CstrGroupArgs& a) {
  const fint n = a.ncomp;
  if (a.mode != 'S' && a.mode != 'J' && a.mode != 'R' && a.mode != 'I') return;
  Vec<freal> v(a.v, 3 * n + 11);
  // X1, X2 and G are offsets to which i is added, the others are positions. For n = 2 the feed
  // flow is 1, its fractions 6 and 7, the product flow 8, its fractions 13 and 14, the rates 15
  // and 16, and the volume 17.
  const fint F1 = 1, X1 = 5, F2 = n + 6, X2 = n + 10, G = 2 * n + 10, V = 3 * n + 11;
  switch (a.mode) {
    case 'S': {
      PairOut p{a.row, a.col};
      p.put(1, F1);
      p.put(1, F2);
      for (fint i = 1; i <= n; ++i) p.put(1, G + i);
      p.put(1, V);
      for (fint i = 1; i <= n; ++i) p.row_of(1 + i, {F1, X1 + i, F2, X2 + i, G + i, V});
      *a.nrow = n + 1;
      *a.nval = p.k;
      break;
    }
    case 'J': {
      ValOut o{a.jac};
      freal gsum = 0.0;
      for (fint i = 1; i <= n; ++i) gsum += v(G + i);
      // The total row: 1 and -1 for the two flows, the volume for each rate, and the sum of the
      // rates for the volume.
      o.put({1.0, -1.0});
      for (fint i = 1; i <= n; ++i) o.put({v(V)});
      o.put({gsum});
      for (fint i = 1; i <= n; ++i) o.put({v(X1 + i), v(F1), -v(X2 + i), -v(F2), v(V), v(G + i)});
      *a.nval = o.k;
      break;
    }
    case 'R': {
      freal gsum = 0.0;
      for (fint i = 1; i <= n; ++i) gsum += v(G + i);
      a.res[0] = v(F1) - v(F2) + v(V) * gsum;
      for (fint i = 1; i <= n; ++i) a.res[i] = v(F1) * v(X1 + i) - v(F2) * v(X2 + i) + v(V) * v(G + i);
      *a.nrow = n + 1;
      break;
    }
    case 'I':
      // Copies the feed's n + 5 entries onto the product's; with n = 2, places 1 to 7 go to 8 to
      // 14.
      for (fint k = 1; k <= n + 5; ++k) v(n + 5 + k) = v(k);
      break;
  }
}

// Returns false after showing a message; c is then not to be used. The results depend on the
// host's current units, so the factor is asked for on each call.
bool cstr_duty_factor(freal& c, fint lustd, fint luerr) {
  // The host units of the classes of molar flow, molar enthalpy and heat
  // flow; the factor turns a duty over a molar enthalpy into a molar flow.
  static constexpr const char* kRef[3] = {"kmol/h", "kcal/kmol", "kcal/h"};
  hint idx[3] = {0, 0, 0};
  char label[16];
  for (int k = 0; k < 3; ++k) {
    hint ierr = 0;
    const std::string_view ref(kRef[k]);
    QVM_EUCDEF(ref.data(), label, &idx[k], &ierr, ref.size(), sizeof label);
    // An index of 0 counts as a failure even when the service reports no error.
    if (ierr != 0 || idx[k] == 0) {
      // A fixed line buffer: the value requests may not allocate.
      FLine line;
      line.a("  the class of \"").a(kRef[k]).a("\".");
      BoxSpec spec;
      msgbox(lustd, luerr, spec,
             {"  Stirred-tank energy balance: the units service", "  has no host unit for", line.view()});
      return false;
    }
  }
  // The codes line up with kRef entry by entry, so the two must be reordered together.
  const hint codes[3] = {0, -1, 1};
  const hint three = 3;
  hint nerr = 0;
  freal offset = 0.0;
  c = 1.0;
  QVM_EUCCONV(idx, codes, &three, &c, &offset, &lustd, &luerr, &nerr);
  if (nerr != 0) {
    BoxSpec spec;
    msgbox(lustd, luerr, spec,
           {"  Stirred-tank energy balance: the units service", "  cannot express the heat duty in molar flow",
            "  times molar enthalpy."});
    return false;
  }
  return true;
}

// On failure the counts become 0 and NERR 1, which is why callers test NERR before comparing
// counts. The null tests are needed because the starting-value call sets no count pointers.
void CSTRENE(const CstrGroupArgs& a) {
  freal c = 1.0;
  if (!cstr_duty_factor(c, a.lustd, a.luerr)) {
    if (a.nerr != nullptr) *a.nerr = 1;
    if (a.nrow != nullptr) *a.nrow = 0;
    if (a.nval != nullptr) *a.nval = 0;
    return;
  }
  cstr_energy(a, c);
}

// The balance itself with the unit factor given. Places 1 and 4 are the feed's flow and molar
// enthalpy, 6 and 9 the product's, and 11 the duty.
void cstr_energy(const CstrGroupArgs& a, freal c) {
  Vec<freal> v(a.v, 11);
  switch (a.mode) {
    case 'S': {
      PairOut p{a.row, a.col};
      p.row_of(1, {1, 4, 6, 9, 11});
      *a.nrow = 1;
      *a.nval = p.k;
      break;
    }
    case 'J': {
      ValOut o{a.jac};
      o.put({v(4), v(1), -v(9), -v(6), c});
      *a.nval = o.k;
      break;
    }
    case 'R':
      // Heat added is positive. With c = 1, a flow of 10 on both sides and enthalpies of 100 and
      // 150, the residual vanishes at a duty of 500.
      a.res[0] = v(1) * v(4) - v(6) * v(9) + c * v(11);
      *a.nrow = 1;
      break;
    case 'I':
      // Solves the residual for the duty, so the balance is met at the start.
      v(11) = (v(6) * v(9) - v(1) * v(4)) / c;
      break;
    default: break;
  }
}

void CSTRDP(const CstrGroupArgs& a) {
  Vec<freal> v(a.v, 11);
  switch (a.mode) {
    case 'S': {
      PairOut p{a.row, a.col};
      p.row_of(1, {3, 8, 11});
      *a.nrow = 1;
      *a.nval = p.k;
      break;
    }
    case 'J': {
      ValOut o{a.jac};
      // The relation is linear, so the derivatives are constants and v is not read.
      o.put({1.0, -1.0, -1.0});
      *a.nval = o.k;
      break;
    }
    case 'R':
      a.res[0] = v(3) - v(8) - v(11);
      *a.nrow = 1;
      break;
    // Inlet pressure less outlet pressure: 5 and 3 give a drop of 2.
    case 'I': v(11) = v(3) - v(8); break;
    default: break;
  }
}

void CSTRVOL(const CstrGroupArgs& a) {
  Vec<freal> v(a.v, 7);
  switch (a.mode) {
    case 'S': {
      PairOut p{a.row, a.col};
      p.row_of(1, {1, 5, 6, 7});
      *a.nrow = 1;
      *a.nval = p.k;
      break;
    }
    case 'J': {
      ValOut o{a.jac};
      // Derivatives of flow times molar volume times residence time less the volume, in the column
      // order 1, 5, 6, 7.
      o.put({v(5) * v(7), v(1) * v(7), -1.0, v(1) * v(5)});
      *a.nval = o.k;
      break;
    }
    case 'R':
      // Written as a product so that no division is needed at zero flow. A flow of 2, a molar
      // volume of 0.5 and a time of 4 match a volume of 4.
      a.res[0] = v(1) * v(5) * v(7) - v(6);
      *a.nrow = 1;
      break;
    case 'I': {
      // With no product flow or molar volume the residence time is not
      // defined; it keeps its value rather than becoming infinite.
      const freal q = v(1) * v(5);
      if (q != 0.0) v(7) = v(6) / q;
      break;
    }
    default: break;
  }
}

// Rows 1 and 2 are the feed's mean molecular weight and density, rows 3 and 4 the product's; then
// come n basis values for the feed and n for the product. The columns are positions of the whole
// vector.
void CSTRSTM(const CstrStmArgs& a) {
  if (a.mode != 'S' && a.mode != 'J' && a.mode != 'R' && a.mode != 'I') return;
  const fint n = a.ncomp;
  const fint basis = a.cfgopt(26);
  Vec<const fint> vt = a.vidxtab;
  Vec<freal> x = a.x;
  // Positions of the two streams' blocks: scalars, mole fractions, mean
  // molecular weight, molar density, basis values.
  struct Stream {
    fint s, xf, m, c, b;
  };
  const Stream st[2] = {{vt(1), vt(2), vt(3), vt(4), vt(5)}, {vt(6), vt(7), vt(8), vt(9), vt(10)}};
  Vec<const freal> mw = a.mwcomp;
  // Fixed size, so n must not exceed MAX_COMPONENTS; cstr_check sees to that before the tank's
  // calls.
  freal dmdx[MAX_COMPONENTS];
  switch (a.mode) {
    case 'S': {
      PairOut p{a.row, a.col};
      for (int k = 0; k < 2; ++k) {
        const Stream& s = st[k];
        const fint r0 = 2 * k;
        p.put(r0 + 1, s.m);
        for (fint i = 1; i <= n; ++i) p.put(r0 + 1, s.xf + i - 1);
        p.row_of(r0 + 2, {s.s + 4, s.c});
      }
      for (int k = 0; k < 2; ++k) {
        const Stream& s = st[k];
        for (fint i = 1; i <= n; ++i)
          p.row_of(4 + k * n + i, {s.xf + i - 1, s.s, s.s + 2, s.c, s.m, s.b + i - 1});
      }
      *a.nrow = 2 * n + 4;
      *a.nval = p.k;
      break;
    }
    case 'J': {
      ValOut o{a.jac};
      for (int k = 0; k < 2; ++k) {
        const Stream& s = st[k];
        freal m = 0.0;
        MWMIX('J', BASIS_MFRAC, n, Vec<const freal>(x.at(s.xf), n), mw, m, Vec<freal>(dmdx, n));
        o.put({1.0});
        for (fint i = 1; i <= n; ++i) o.put({-dmdx[i - 1]});
        // The density row is molar volume times molar density less 1, so each factor's derivative
        // is the other factor.
        o.put({x(s.c), x(s.s + 4)});
      }
      for (int k = 0; k < 2; ++k) {
        const Stream& s = st[k];
        for (fint i = 1; i <= n; ++i) {
          freal y = 0, dx = 0, df = 0, dp = 0, dc = 0, dm = 0;
          MFBAS('J', basis, mw(i), x(s.xf + i - 1), x(s.s), x(s.s + 2), x(s.c), x(s.m), y, dx, df, dp, dc, dm, 0);
          // The order follows the pairs of mode 'S': fraction, flow, pressure, density, mean
          // weight, then the basis value itself.
          o.put({dx, df, dp, dc, dm, -1.0});
        }
      }
      *a.nval = o.k;
      break;
    }
    case 'R': {
      for (int k = 0; k < 2; ++k) {
        const Stream& s = st[k];
        freal m = 0.0;
        MWMIX('R', BASIS_MFRAC, n, Vec<const freal>(x.at(s.xf), n), mw, m, Vec<freal>(dmdx, n));
        a.res[2 * k] = x(s.m) - m;
        a.res[2 * k + 1] = x(s.s + 4) * x(s.c) - 1.0;
      }
      for (int k = 0; k < 2; ++k) {
        const Stream& s = st[k];
        for (fint i = 1; i <= n; ++i) {
          freal y = 0, dx = 0, df = 0, dp = 0, dc = 0, dm = 0;
          MFBAS('R', basis, mw(i), x(s.xf + i - 1), x(s.s), x(s.s + 2), x(s.c), x(s.m), y, dx, df, dp, dc, dm, 0);
          // The zero-based place of row 4 + k n + i.
          a.res[3 + k * n + i] = y - x(s.b + i - 1);
        }
      }
      *a.nrow = 2 * n + 4;
      break;
    }
    case 'I': {
      const Stream& f = st[0];
      const Stream& p = st[1];
      freal m = 0.0;
      MWMIX('R', BASIS_MFRAC, n, Vec<const freal>(x.at(f.xf), n), mw, m, Vec<freal>(dmdx, n));
      x(f.m) = m;
      x(f.c) = 1.0 / x(f.s + 4);
      // The product can share the feed's mean weight and density because cstr_start has just
      // copied the feed's scalars and fractions to it.
      x(p.m) = x(f.m);
      x(p.c) = x(f.c);
      // Comes last because MFBAS reads the mean weights and densities set above.
      for (int k = 0; k < 2; ++k) {
        const Stream& s = st[k];
        for (fint i = 1; i <= n; ++i) {
          freal y = 0, dx = 0, df = 0, dp = 0, dc = 0, dm = 0;
          MFBAS('R', basis, mw(i), x(s.xf + i - 1), x(s.s), x(s.s + 2), x(s.c), x(s.m), y, dx, df, dp, dc, dm, 0);
          x(s.b + i - 1) = y;
        }
      }
      break;
    }
  }
}

}  // namespace kinrx
