// Test support: one whole axial block as a host holds it (the tube's by
// default; BlockKind names what another family changes).  The layout
// from PFRVIDX, collocation tables from DUIDX and DU_INI, the structure
// and start exports of a family (grown on the capacity codes), requests 2
// and 7 through RXR_INTERFACE, the host's fixed variables, and a dense
// Newton solve over the free ones.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/colloc.h"
#include "frame/rxr_family.h"
#include "host/host.h"
#include "refhost/tube_host.h"
#include "refhost/unittab.h"
#include "reactors/axial/axial.h"
#include "reactors/tube/tubeblock.h"
#include "reactors/tube/tubelayout.h"
#include "support/alloc_origin.h"
#include "support/dense_lu.h"
#include "support/rxr_call.h"

namespace kinrx_test {

using kinrx::fint;

// The family whose point routines the interface's table calls.
inline const kinrx::AxialFamily*& block_family() {
  static const kinrx::AxialFamily* f = nullptr;
  return f;
}
inline void block_res(const kinrx::RxrArgs& a, const kinrx::RxrPoint& pt, double* out, fint* count) {
  kinrx::axial_rxr_point(*block_family(), a, pt, 'R', out, count);
}
inline void block_jac(const kinrx::RxrArgs& a, const kinrx::RxrPoint& pt, double* out, fint* count) {
  kinrx::axial_rxr_point(*block_family(), a, pt, 'J', out, count);
}

// What differs between the axial families that share this harness: the
// layout export and its GIDX bound, the host's fixed variables, the entry
// of the interface's family table and the report (the tube's by default).
struct BlockKind {
  using Vidx = void (*)(const fint*, const fint*, const fint*, const fint*, const fint*, const fint*, const fint*,
                        fint*, const fint*, const fint*, const fint*, const fint*, fint*, fint*, fint*, fint*, fint*,
                        fint*);
  using Bound = fint (*)(fint, fint, fint, fint, fint, fint, fint, fint);
  using Fixed = std::vector<unsigned char> (*)(const std::vector<fint>&, const std::vector<fint>&, fint, fint, fint,
                                               fint);
  Vidx vidx = PFRVIDX;
  Bound bound = kinrx::tube_gidx_bound;
  Fixed fixed = refhost::tube_fixed;
  kinrx::RxrAxialFamily kinrx::RxrFamilyTable::* slot = &kinrx::RxrFamilyTable::tube;
  const char* name = "tubular";
  kinrx::RxrReportRoutine report = kinrx::PFRRPT;
};

// A stand-in of a family: its descriptor with a plan of the test's (a
// stand-in rate group in place of the kinetic block) and phase flags of
// the test's own.
inline kinrx::AxialFamily standin_of(const kinrx::AxialFamily& family,
                                     void (*plan)(const kinrx::AxialBlock&, kinrx::AxialPlan&),
                                     kinrx::AxialFlags* flags) {
  kinrx::AxialFamily f = family;
  f.plan = plan;
  f.flags = flags;
  return f;
}

struct TubeBlock {
  BlockKind kind;
  // Configuration: counts, options, network (a network of its own when
  // the test leaves the lists empty).
  fint n = 2, nrxn = 0, nrev = 0, next = 0, nextcf = 0, nexgrp = 0, ntexp = 0, nactcl = 0;
  std::vector<fint> cfgopt = std::vector<fint>(40, 0), kinopt = std::vector<fint>(15, 0),
                    thermo = std::vector<fint>(75, -1), genopt = std::vector<fint>(100, 0),
                    usrcls = std::vector<fint>(410, 0);
  std::vector<fint> rxnrec = std::vector<fint>(24, 0), intrptr = {1}, intpptr = {1}, intridx = {0},
                    intpidx = {0}, sprptr, sppptr, sprrxn = {0}, sppptr_dummy, spprxn = {0}, sprpos = {0},
                    spppos = {0}, ordptr = {1}, ordidx = {0}, extrxn = {0}, extngr = {0}, exgptr = {1},
                    exgidx = {0}, actptr = {1}, actlst = {0}, comptab;
  std::vector<double> intrcoef = {0}, intpcoef = {0}, ordexp = {0}, exgmul = {0}, mw, atomcnt, kinrpar;
  std::vector<double> rxnlna = {0}, rxnea = {0}, keqcof = {0}, keqmul = {0}, rxntexp = {0}, usrini = {0};
  std::vector<hint> ids;
  // Layout and collocation.
  fint ngrp = 0, nvl = 0, nglb = 0, nvidx = 0, nvpt = 0, ne = 1, ncp = 1;
  std::vector<fint> vidx = std::vector<fint>(92), gptr = std::vector<fint>(12), gidx, dutab = std::vector<fint>(17);
  std::vector<double> duwrk, zgrid;
  // Pattern, side lists, workspaces, vectors.
  fint nvar = 0, neq = 0, nnz = 0, liwk = 64, lrwk = 0, nerr = 0;
  std::vector<fint> gnzptr, sgrpw, saptr, scptr, septr, sfptr, sgptr, irow, jcol, saidx, sbidx, scidx, sdidx,
                    seidx, sfidx, sgidx, iwork;
  std::vector<double> rwork, x, f, jacv, feed, spec;
  double tref = 0.0, eps = 1e-4;
  const kinrx::AxialFamily* fam = nullptr;
  RxrCall c;

  // Components by name, SI units, the message units in buffers.
  void components(std::initializer_list<const char*> names) {
    ids.clear();
    for (const char* nm : names) {
      hint id = 0, ierr = 0;
      QVM_COMPLOAD(nm, &id, &ierr, std::strlen(nm));
      ids.push_back(id);
    }
    n = static_cast<fint>(ids.size());
    mw.assign(ids.size(), 0.0);
    hint nn = n, ierr = 0;
    QVM_COMPMW(&nn, ids.data(), mw.data(), &ierr);
    atomcnt.assign(5 * ids.size(), 0.0);
    comptab.assign(16 * ids.size(), 0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      comptab[14 * ids.size() + i] = ids[i];
      comptab[15 * ids.size() + i] = 1;
    }
    sprptr.assign(ids.size() + 1, 1);
    sppptr.assign(ids.size() + 1, 1);
  }
  std::size_t at(fint k, fint w = 1, fint p = 0) const {
    return static_cast<std::size_t>(vidx[static_cast<std::size_t>(k - 1)] + w - 2 + (p > 0 ? (p - 1) * nvpt : 0));
  }
  fint npts() const { return ne * (ncp + 1); }

  void layout() {
    fint nuser = 0;
    for (std::size_t w = 1; w <= 6; ++w) nuser += usrcls[w];
    gidx.assign(static_cast<std::size_t>(kind.bound(n, nrxn, nrev, nextcf, nexgrp, ntexp, nactcl, nuser)),
                0);
    kind.vidx(&n, &nrxn, &nrev, &nextcf, &nexgrp, &ntexp, &nactcl, &ngrp, cfgopt.data(), kinopt.data(),
            rxnrec.data(), usrcls.data(), &nvl, &nglb, &nvidx, vidx.data(), gptr.data(), gidx.data());
    nvpt = nvl - nglb;
  }
  void tables(fint elements, fint points) {
    ne = elements;
    ncp = points;
    fint one = 1;
    DUIDX(&ne, &ncp, &one, &one, dutab.data());
    duwrk.assign(static_cast<std::size_t>(dutab[16] - 1), 0.0);
    zgrid.resize(static_cast<std::size_t>(ne + 1));
    for (fint k = 0; k <= ne; ++k) zgrid[static_cast<std::size_t>(k)] = static_cast<double>(k) / static_cast<double>(ne);
    double zero = 0.0;
    DU_INI(&ne, zgrid.data(), &zero, &zero, dutab.data(), duwrk.data());
  }
  // The rate-block options of the stand-in blocks (KINOPT words 9, 10, 13
  // = 1, 71, 131; THERMO word 2 = 2; KINRPAR all 1), the message units of
  // STD and ERR, then the layout, the collocation tables of elements
  // elements of points points and the structure.
  void assemble(fint elements, fint points) {
    kinopt[8] = 1;
    kinopt[9] = 71;
    kinopt[12] = 131;
    thermo[1] = 2;
    kinrpar.assign(10, 1.0);
    c.lustd = QVM_INT("STD", 3);
    c.luerr = QVM_INT("ERR", 3);
    layout();
    tables(elements, points);
    structure();
  }
  // What the library allocates in requests 2 and 7 after a first call of
  // each (the host's services allocate as they like).
  std::int64_t request_allocations() {
    c.call(2);
    c.call(7);
    LibraryAllocations lib;
    c.call(2);
    c.call(7);
    return lib.count();
  }
  // The structure export's arguments on the block's arrays: argument 37
  // the component identifiers, the unread words null.
  kinrx::AxialAsdrArgs asdr_args() {
    return {&n,           &nrxn,         &nrev,         &next,           &nextcf,         &nexgrp,
            &ntexp,       &nactcl,       nullptr,       thermo.data(),   genopt.data(),   cfgopt.data(),
            kinopt.data(), rxnrec.data(), intrptr.data(), intpptr.data(), intridx.data(), intpidx.data(),
            intrcoef.data(), intpcoef.data(), sprptr.data(), sprrxn.data(), sprpos.data(), sppptr.data(),
            spprxn.data(), spppos.data(), ordptr.data(),  ordidx.data(),  ordexp.data(),  extrxn.data(),
            extngr.data(), exgptr.data(), exgidx.data(),  actptr.data(),  actlst.data(),  usrcls.data(),
            comptab.data() + 14 * n, atomcnt.data(), &nvpt, &nglb,       &nvar,           &neq,
            vidx.data(),  gptr.data(),   gidx.data(),   &nnz,            gnzptr.data(),   irow.data(),
            jcol.data(),  sgrpw.data(),  saptr.data(),  saidx.data(),    sbidx.data(),    scptr.data(),
            scidx.data(), sdidx.data(),  septr.data(),  seidx.data(),    sfptr.data(),    sfidx.data(),
            sgptr.data(), sgidx.data(),  dutab.data(),  nullptr,         &liwk,           iwork.data(),
            &lrwk,        rwork.data(),  &c.lustd,      &c.luerr,        &nerr};
  }
  // The start export's arguments with the mode letter mode[0].
  kinrx::AxialIniArgs ini_args(const char* mode) {
    return {mode,           x.data(),       &ne,            &ncp,          &nvpt,          &nglb,
            &n,             &nrxn,          &nrev,          &next,         &nextcf,        &nexgrp,
            &ntexp,         &nactcl,        thermo.data(),  genopt.data(), cfgopt.data(),  kinopt.data(),
            rxnrec.data(),  intrptr.data(), intpptr.data(), intridx.data(), intpidx.data(), intrcoef.data(),
            intpcoef.data(), sprptr.data(), sprrxn.data(),  sprpos.data(), sppptr.data(),  spprxn.data(),
            spppos.data(),  ordptr.data(),  ordidx.data(),  ordexp.data(), extrxn.data(),  extngr.data(),
            exgptr.data(),  exgidx.data(),  exgmul.data(),  actptr.data(), actlst.data(),  usrcls.data(),
            comptab.data(), mw.data(),      atomcnt.data(), feed.data(),   spec.data(),    &tref,
            rxnlna.data(),  rxnea.data(),   keqcof.data(),  keqmul.data(), rxntexp.data(), usrini.data(),
            usrini.data(),  nullptr,        kinrpar.data(), &eps,          nullptr,        nullptr,
            vidx.data(),    gptr.data(),    gidx.data(),    sfptr.data(),  sfidx.data(),   &liwk,
            iwork.data(),   &lrwk,          rwork.data(),   &c.lustd,      &c.luerr,       &nerr,
            1};
  }
  // The structure export, called again with larger arrays on 20 and 10.
  void structure() {
    const std::size_t g1 = static_cast<std::size_t>(ngrp + 1);
    for (auto* v : {&gnzptr, &saptr, &scptr, &septr, &sfptr, &sgptr}) v->assign(g1, 0);
    sgrpw.assign(g1, 0);
    nnz = 0;
    for (int round = 0; round < 6; ++round) {
      const fint cap = nnz;
      for (auto* v : {&irow, &jcol, &saidx, &sbidx, &scidx, &sdidx, &seidx, &sfidx, &sgidx})
        v->assign(static_cast<std::size_t>(std::max<fint>(cap, 1)), 0);
      iwork.assign(static_cast<std::size_t>(liwk), 0);
      lrwk = std::max<fint>(lrwk, 200000);
      rwork.assign(static_cast<std::size_t>(lrwk), 0.0);
      kinrx::axial_asdr(*fam, asdr_args());
      if (nerr == 20) {
        if (nnz <= cap) break;
        continue;
      }
      if (nerr == 10) {
        nnz = cap;
        continue;
      }
      break;
    }
  }
  // The structure export once more with room for cap pairs: IROW, JCOL
  // and the seven index side lists fresh, cap words each (at least one)
  // and eight guard words, all -5.  Returns IROW and JCOL as the export
  // left them; nnz and nerr are the export's.
  std::pair<std::vector<fint>, std::vector<fint>> structure_capped(fint cap) {
    nnz = cap;
    nerr = 0;
    std::vector<fint> ir(static_cast<std::size_t>(std::max<fint>(cap, 1)) + 8, -5), jc = ir;
    std::vector<std::vector<fint>> side(7, ir);
    kinrx::AxialAsdrArgs a = asdr_args();
    a.IROW = ir.data();
    a.JCOL = jc.data();
    a.SAIDX = side[0].data();
    a.SBIDX = side[1].data();
    a.SCIDX = side[2].data();
    a.SDIDX = side[3].data();
    a.SEIDX = side[4].data();
    a.SFIDX = side[5].data();
    a.SGIDX = side[6].data();
    kinrx::axial_asdr(*fam, a);
    return {ir, jc};
  }
  void start(char mode) {
    x.resize(static_cast<std::size_t>(nvar), 0.0);
    const char letter[1] = {mode};
    kinrx::axial_ini(*fam, ini_args(letter));
  }
  // The host's start sequence: 'B', the specifications, 'I', the
  // specifications again, then the arrays of RXR_INTERFACE.  Stops at an
  // error of the start export (a failure with the messages of STD).
  void start_sequence(const std::function<void()>& specify) {
    start('B');
    ASSERT_EQ(nerr, 0) << refhost::unit_buffer(QVM_INT("STD", 3));
    specify();
    start('I');
    ASSERT_EQ(nerr, 0) << refhost::unit_buffer(QVM_INT("STD", 3));
    specify();
    bind();
  }
  // The arrays of RXR_INTERFACE.
  void bind() {
    block_family() = fam;
    kinrx::RXR_FAMILIES.*kind.slot = {kind.name, block_res, block_jac, kind.report};
    f.assign(static_cast<std::size_t>(neq), 0.0);
    jacv.assign(static_cast<std::size_t>(nnz), 0.0);
    c.x = x.data();
    c.f = f.data();
    c.jacv = jacv.data();
    c.ncomp = n;
    c.nrxn = nrxn;
    c.nrev = nrev;
    c.next = next;
    c.nextcf = nextcf;
    c.nexgrp = nexgrp;
    c.ntexp = ntexp;
    c.nactcl = nactcl;
    c.nvpt = nvpt;
    c.nglb = nglb;
    c.thermo = thermo.data();
    c.genopt = genopt.data();
    c.cfgopt = cfgopt.data();
    c.kinopt = kinopt.data();
    c.rxnrec = rxnrec.data();
    c.intrptr = intrptr.data();
    c.intpptr = intpptr.data();
    c.intridx = intridx.data();
    c.intpidx = intpidx.data();
    c.intrcoef = intrcoef.data();
    c.intpcoef = intpcoef.data();
    c.sprptr = sprptr.data();
    c.sprrxn = sprrxn.data();
    c.sprpos = sprpos.data();
    c.sppptr = sppptr.data();
    c.spprxn = spprxn.data();
    c.spppos = spppos.data();
    c.ordptr = ordptr.data();
    c.ordidx = ordidx.data();
    c.ordexp = ordexp.data();
    c.extrxn = extrxn.data();
    c.extngr = extngr.data();
    c.exgptr = exgptr.data();
    c.exgidx = exgidx.data();
    c.exgmul = exgmul.data();
    c.actptr = actptr.data();
    c.actlst = actlst.data();
    c.usrcls = usrcls.data();
    c.comptab = comptab.data();
    c.mwcomp = mw.data();
    c.atomcnt = atomcnt.data();
    c.kinrpar = kinrpar.data();
    c.vidxtab = vidx.data();
    c.gptr = gptr.data();
    c.gidx = gidx.data();
    c.gnzptr = gnzptr.data();
    c.irow = irow.data();
    c.jcol = jcol.data();
    c.sgrpw = sgrpw.data();
    c.saptr = saptr.data();
    c.saidx = saidx.data();
    c.sbidx = sbidx.data();
    c.scptr = scptr.data();
    c.scidx = scidx.data();
    c.sdidx = sdidx.data();
    c.septr = septr.data();
    c.seidx = seidx.data();
    c.sfptr = sfptr.data();
    c.sfidx = sfidx.data();
    c.sgptr = sgptr.data();
    c.dutab = dutab.data();
    c.duwrk = duwrk.data();
    c.eps = eps;
    c.liwk = liwk;
    c.iwork = iwork.data();
    c.lrwk = lrwk;
    c.rwork = rwork.data();
  }
  std::vector<double> residuals(const std::vector<double>& v) {
    x = v;
    c.x = x.data();
    c.call(2);
    return f;
  }
  std::vector<double> jacobian(const std::vector<double>& v) {
    x = v;
    c.x = x.data();
    c.call(7);
    return jacv;
  }
  std::vector<fint> rows() const { return {irow.begin(), irow.begin() + nnz}; }
  std::vector<fint> cols() const { return {jcol.begin(), jcol.begin() + nnz}; }
  // The host's fixed variables of this block.
  std::vector<unsigned char> fixed() const {
    return kind.fixed(vidx, cfgopt, nglb, nvpt, ne, ncp);
  }
};

// Newton's method over the free variables with a dense LU (small blocks).
// Returns the final scaled residual norm (max |f|).
inline double newton(TubeBlock& b, int iters = 30) {
  const std::vector<unsigned char> fx = b.fixed();
  std::vector<std::size_t> freecol(static_cast<std::size_t>(b.nvar), SIZE_MAX);
  std::size_t nf = 0;
  for (std::size_t k = 0; k < fx.size(); ++k)
    if (!fx[k]) freecol[k] = nf++;
  double norm = 0.0;
  for (int it = 0; it < iters; ++it) {
    std::vector<double> x = b.x;
    const std::vector<double> f = b.residuals(x), jv = b.jacobian(x);
    norm = 0.0;
    for (double v : f) norm = std::max(norm, std::fabs(v));
    if (norm < 1e-9) break;
    const std::size_t m = f.size();
    if (m != nf) return -1.0;
    std::vector<double> A(m * m, 0.0), r(f);
    for (std::size_t k = 0; k < jv.size(); ++k) {
      const std::size_t col = freecol[static_cast<std::size_t>(b.jcol[k] - 1)];
      if (col != SIZE_MAX) A[static_cast<std::size_t>(b.irow[k] - 1) * m + col] += jv[k];
    }
    if (!dense_solve(A, r, m)) return -2.0;
    for (std::size_t k = 0; k < fx.size(); ++k)
      if (!fx[k]) x[k] -= r[freecol[k]];
    b.x = x;
  }
  return norm;
}

}  // namespace kinrx_test
