// Test support: a stirred tank assembled through its internal routines,
// with small stand-in blocks for the phase closure and the kinetic rate
// block, so that the tank's own assembly can be proven on its own:
//   phase closure  h = cp (T - 298.15) and vm = R T / P (cp 30, R 8.314),
//                  two rows, on the product stream
//   kinetic block  one reaction A -> B (components 1 and 2, any further
//                  component inert): G_i = nu_i k c x_A with k = exp(ln k),
//                  the first rate parameter; NRXN = 1, no activity classes
//                  beyond the common factor, no driving forces, mole
//                  fractions as the stream basis.
#pragma once

#include <cmath>
#include <vector>

#include "reactors/cstr/cstr.h"
#include "reactors/cstr/cstrvidx.h"

namespace kinrx_test {

using kinrx::CstrBlockCall;
using kinrx::fint;

constexpr double kRigCp = 30.0, kRigR = 8.314;

inline void rig_phase(CstrBlockCall& c) {
  // V: F T P h vm, b(n), M, c.
  double* v = c.v;
  switch (c.mode) {
    case 'S': {
      const fint r[] = {1, 1, 2, 2, 2}, k[] = {2, 4, 2, 3, 5};
      for (int i = 0; i < 5; ++i) c.row[i] = r[i], c.col[i] = k[i];
      c.npair = 5;
      c.nrow = 2;
      c.sgrpw = 5;
      break;
    }
    case 'R':
      c.out[0] = kRigCp * (v[1] - 298.15) - v[3];
      c.out[1] = kRigR * v[1] / v[2] - v[4];
      c.nout = 2;
      break;
    case 'J': {
      const double vals[] = {kRigCp, -1.0, kRigR / v[2], -kRigR * v[1] / (v[2] * v[2]), -1.0};
      for (int i = 0; i < 5; ++i) c.out[i] = vals[i];
      c.nout = 5;
      break;
    }
    case 'I':
      v[3] = kRigCp * (v[1] - 298.15);
      v[4] = kRigR * v[1] / v[2];
      break;
    default: break;
  }
}

// Local vector of the kinetic group with NRXN = 1, NACTCL = 0, no
// reference temperature, exponents, reversible or extended reactions, no
// driving forces or flagged variables:
//   1-5 product scalars, 6..n+5 basis values, n+6 activity, n+7 ln k,
//   n+8 second parameter, n+9 M, n+10 c, n+11..2n+10 net generation.
inline void rig_kinetics(CstrBlockCall& c) {
  const fint n = c.m->ncomp;
  const fint xa = 6, lnk = n + 7, rho = n + 10, g0 = n + 10;
  auto V = [&](fint k) { return c.v[k - 1]; };
  auto nu = [&](fint i) { return i == 1 ? -1.0 : i == 2 ? 1.0 : 0.0; };
  const double k = c.mode == 'S' ? 0.0 : std::exp(V(lnk));
  switch (c.mode) {
    case 'S': {
      fint p = 0;
      for (fint i = 1; i <= n; ++i) {
        for (fint col : {g0 + i, lnk, rho, xa}) c.row[p] = i, c.col[p++] = col;
        c.sg[i - 1] = i;
      }
      c.npair = p;
      c.nrow = n;
      c.nsg = n;
      c.sgrpw = p;
      break;
    }
    case 'R':
      for (fint i = 1; i <= n; ++i) c.out[i - 1] = V(g0 + i) - nu(i) * k * V(rho) * V(xa);
      c.nout = n;
      break;
    case 'J': {
      fint p = 0;
      for (fint i = 1; i <= n; ++i) {
        c.out[p++] = 1.0;
        c.out[p++] = -nu(i) * k * V(rho) * V(xa);
        c.out[p++] = -nu(i) * k * V(xa);
        c.out[p++] = -nu(i) * k * V(rho);
      }
      c.nout = p;
      break;
    }
    case 'I':
      for (fint i = 1; i <= n; ++i) c.v[g0 + i - 1] = nu(i) * k * V(rho) * V(xa);
      break;
    default: break;
  }
}

inline kinrx::CstrBlockSizes rig_phase_sizes(const kinrx::CstrModel&, fint, fint) { return {5, 0, 0, 0, 0, 2, 4}; }
inline kinrx::CstrBlockSizes rig_kin_sizes(const kinrx::CstrModel& m, fint, fint) {
  return {4 * m.ncomp, 0, 0, 0, 0, m.ncomp, 3};
}

// The arrays of one tank, laid out by CSTRVIDX.
struct TankRig {
  kinrx::CstrBlockGuard guard;
  fint n;
  std::vector<fint> cfgopt = std::vector<fint>(40, 0), kinopt = std::vector<fint>(15, 0);
  std::vector<fint> thermo = std::vector<fint>(75, -1), genopt = std::vector<fint>(100, 0);
  std::vector<fint> rxnrec = std::vector<fint>(24, 0), usrcls = std::vector<fint>(410, 0);
  std::vector<fint> comp_id;
  std::vector<double> mw;
  std::vector<fint> vidx = std::vector<fint>(37), gptr = std::vector<fint>(8), gidx;
  fint nvar = 0, neq = 0, nnz = 0;
  std::vector<fint> gnzptr = std::vector<fint>(8), irow, jcol, sgrpw = std::vector<fint>(7);
  std::vector<fint> saptr = std::vector<fint>(8), scptr = std::vector<fint>(8), septr = std::vector<fint>(8),
                    sfptr = std::vector<fint>(8), sgptr = std::vector<fint>(8);
  std::vector<fint> saidx, sbidx, scidx, sdidx, seidx, sfidx, sgidx;
  std::vector<fint> iwork = std::vector<fint>(100);
  std::vector<double> rwork = std::vector<double>(500);
  fint nerr = 0;
  fint lustd = 61, luerr = 62;
  kinrx::CstrModel m;

  explicit TankRig(fint ncomp, fint cap = 400) : n(ncomp) {
    kinrx::CSTR_BLOCKS.phase = {"product phase closure", rig_phase, rig_phase_sizes};
    kinrx::CSTR_BLOCKS.kin = {"kinetic rate block", rig_kinetics, rig_kin_sizes};
    cfgopt[3] = 42;
    cfgopt[4] = 54;
    cfgopt[25] = 261;
    cfgopt[28] = 291;
    kinopt[8] = 1;
    kinopt[9] = 71;
    kinopt[12] = 131;
    comp_id.assign(static_cast<std::size_t>(n), 1);
    for (fint i = 0; i < n; ++i) mw.push_back(20.0 + 10.0 * static_cast<double>(i));
    layout();
    resize(cap);
  }
  void layout() {
    const fint nrxn = 1, zero = 0;
    fint ngrp = 0, nvidx = 0;
    gidx.assign(400, 0);
    CSTRVIDX(&n, &nrxn, &zero, &zero, &zero, &zero, &zero, &ngrp, cfgopt.data(), kinopt.data(), rxnrec.data(),
             usrcls.data(), &nvar, &nvidx, vidx.data(), gptr.data(), gidx.data());
    bind();
  }
  void resize(fint cap) {
    for (auto* v : {&irow, &jcol, &saidx, &sbidx, &scidx, &sdidx, &seidx, &sfidx, &sgidx})
      v->assign(static_cast<std::size_t>(cap), -7);
    nnz = cap;
  }
  void bind() {
    m.ncomp = n;
    m.nrxn = 1;
    m.THERMO = thermo.data();
    m.GENOPT = genopt.data();
    m.CFGOPT = cfgopt.data();
    m.KINOPT = kinopt.data();
    m.RXNREC = rxnrec.data();
    m.USRCLS = usrcls.data();
    m.COMP_ID = comp_id.data();
    m.MWCOMP = mw.data();
    m.VIDXTAB = vidx.data();
    m.GPTR = gptr.data();
    m.GIDX = gidx.data();
    m.LIWK = static_cast<fint>(iwork.size());
    m.IWORK = iwork.data();
    m.LRWK = static_cast<fint>(rwork.size());
    m.RWORK = rwork.data();
    m.LUSTD = lustd;
    m.LUERR = luerr;
    m.NERR = &nerr;
  }
  void structure() {
    kinrx::CstrStructOut o{&neq,         &nnz,         gnzptr.data(), irow.data(),  jcol.data(),  sgrpw.data(),
                           saptr.data(), saidx.data(), sbidx.data(),  scptr.data(), scidx.data(), sdidx.data(),
                           septr.data(), seidx.data(), sfptr.data(),  sfidx.data(), sgptr.data(), sgidx.data()};
    kinrx::cstr_structure(m, o);
  }
  kinrx::CstrPattern pattern() const {
    kinrx::CstrPattern p;
    p.GNZPTR = gnzptr.data(), p.IROW = irow.data(), p.JCOL = jcol.data(), p.SGRPW = sgrpw.data();
    p.SAPTR = saptr.data(), p.SAIDX = saidx.data(), p.SBIDX = sbidx.data();
    p.SCPTR = scptr.data(), p.SCIDX = scidx.data(), p.SDIDX = sdidx.data();
    p.SEPTR = septr.data(), p.SEIDX = seidx.data(), p.SFPTR = sfptr.data(), p.SFIDX = sfidx.data();
    p.SGPTR = sgptr.data(), p.SGIDX = sgidx.data();
    return p;
  }
  std::vector<double> residuals(const std::vector<double>& x) {
    std::vector<double> f(static_cast<std::size_t>(neq), 0.0);
    nerr = 0;
    fint nr = 0;
    kinrx::cstr_residuals(x.data(), m, pattern(), f.data(), &nr);
    return f;
  }
  std::vector<double> jacobian(const std::vector<double>& x, fint* count = nullptr) {
    std::vector<double> j(static_cast<std::size_t>(nnz), 0.0);
    nerr = 0;
    fint nj = 0;
    kinrx::cstr_jacobian(x.data(), m, pattern(), j.data(), &nj);
    if (count != nullptr) *count = nj;
    return j;
  }
  // 'B' from the feed (F, T, P, h, vm, mole fractions) and the volume, then
  // another letter.
  std::vector<double> start(const std::vector<double>& feed, double volume, double lnk) {
    std::vector<double> x(static_cast<std::size_t>(nvar), -1.0);
    const double spec[7] = {0, 0, 0, volume, 0, 0, 0}, tref = 0, ea = 0, none = 0;
    kinrx::CstrStartIn s;
    s.FEED = feed.data(), s.SPEC = spec, s.TREF = &tref, s.RXNLNA = &lnk, s.RXNEA = &ea;
    s.KEQCOF = &none, s.KEQMUL = &none, s.RXNTEXP = &none, s.USRINI1 = &none, s.USRINI2 = &none;
    s.NVAR = nvar, s.SFPTR = sfptr.data(), s.SFIDX = sfidx.data();
    nerr = 0;
    kinrx::cstr_start('B', x.data(), m, s);
    kinrx::cstr_start('I', x.data(), m, s);
    return x;
  }
  fint at(fint block, fint k = 1) const { return vidx[static_cast<std::size_t>(block - 1)] + k - 1; }
};

}  // namespace kinrx_test
