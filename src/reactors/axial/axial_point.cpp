// The value passes of the axial engine: the Jacobian values ('J') or the
// residuals ('R') of one collocation point, group after group in the
// order of the structure pass, from the point's first slot.
#include <algorithm>

#include "reactors/axial/axial_detail.h"

namespace kinrx {

namespace {

// No output list of the point routines has a length the engine knows;
// the pattern fixes what each group writes.
constexpr fint OPEN_END = fint{1} << 40;

// The inlet or outlet group on PTVAL itself.
bool port_values(const AxialBlock& b, AxialGroupFn fn, const AxialPoint& pt, char mode, freal* out, fint& k) {
  AxialCall c = axial_call(b, mode, 0, pt.NCP);
  c.jpt = pt.JPT;
  c.ipt = pt.IPT;
  c.npts = pt.NPTS;
  c.z = pt.Z;
  c.x = Vec<freal>(const_cast<freal*>(pt.PTVAL), b.NVL);
  c.nloc = b.NVL;
  c.rwork = pt.BUF;
  c.lrwk = pt.LBUF;
  c.out = Vec<freal>(out + k, OPEN_END);
  c.rows = c.nnz = -1;
  fn(c);
  if (c.nerr != 0) {
    *b.NERR = c.nerr;
    return false;
  }
  k += mode == 'J' ? c.nnz : c.rows;
  return true;
}

}  // namespace

void axial_point(const AxialFamily& fam, AxialBlock& b, const AxialPoint& pt, char mode, freal* out,
                 fint* count) {
  *count = 0;
  if (*b.NERR != 0) return;  // an earlier point failed: its error stands
  const bool jac = mode == 'J';
  const fint flag = axial_phase_update(jac ? fam.flags->j : fam.flags->r, b.CFGOPT);
  const AxialLists& L = b.L;
  AxialPlan plan;
  fam.plan(b, plan);
  axial_fit_layout(b, plan);
  fint k = 0;
  if (pt.IPT == 1 && !port_values(b, fam.inlet, pt, mode, out, k)) {
    *count = k;
    return;
  }
  for (fint g = 1; g <= plan.ngrp; ++g) {
    const AxialGroup& grp = plan.grp[g - 1];
    if (grp.kind == AxialKind::Extended && pt.IPT != 1) continue;
    const bool sides = axial_has_sides(grp.kind);
    const fint ng = axial_nloc(b, g);
    const fint nsf = sides ? L.SFPTR[g] - L.SFPTR[g - 1] : 0;
    const fint nx = std::max(ng, nsf);
    const bool deriv = jac ? grp.deriv_j : grp.deriv_r;
    const fint used = nx + (deriv ? ng : 0);
    if (used > pt.LBUF) {
      axial_short_rwork(b, "the collocation point's groups", b.LRWK - pt.LBUF + used);
      break;
    }
    // Gather: values, zeros up to the SF count, derivatives.
    freal* buf = pt.BUF;
    const fint* gidx = b.GIDX.at(b.GPTR(g));
    for (fint i = 0; i < ng; ++i) buf[i] = pt.PTVAL[gidx[i] - 1];
    for (fint i = ng; i < nx; ++i) buf[i] = 0.0;
    if (deriv)
      for (fint i = 0; i < ng; ++i) buf[nx + i] = pt.PTDER[gidx[i] - 1];

    AxialCall c = axial_call(b, mode, g, pt.NCP);
    c.jpt = pt.JPT;
    c.ipt = pt.IPT;
    c.npts = pt.NPTS;
    c.z = pt.Z;
    c.phase = axial_group_phase(grp, flag);
    c.x = Vec<freal>(buf, nx);
    if (deriv) c.xd = Vec<const freal>(buf + nx, ng);
    c.nloc = ng;
    if (jac) c.ptcol = Vec<const freal>(pt.PTCOL, pt.NCP + 1);
    c.rwork = buf + used;
    c.lrwk = pt.LBUF - used;
    if (grp.need != nullptr) {
      const AxialNeed nd = grp.need(b, mode, L.SGRPW[g - 1]);
      if (nd.lrwk > c.lrwk) {
        axial_short_rwork(b, "the collocation point's groups", b.LRWK - c.lrwk + nd.lrwk);
        break;
      }
    }
    // The pattern's count of this group: known for every group but the
    // point groups at the first point, whose rows are their own there.
    const bool known = pt.IPT != 1 || grp.kind != AxialKind::Point;
    const fint want = jac ? L.GNZPTR[g] - L.GNZPTR[g - 1] : L.SGPTR[g] - L.SGPTR[g - 1];
    c.nnz = jac && known ? want : -1;
    c.rows = !jac && known ? want : -1;
    if (sides) {
      c.sgrpw = L.SGRPW[g - 1];
      const fint a0 = L.SAPTR[g - 1], c0 = L.SCPTR[g - 1], e0 = L.SEPTR[g - 1], f0 = L.SFPTR[g - 1];
      c.nsa = L.SAPTR[g] - a0;
      c.nsc = L.SCPTR[g] - c0;
      c.nse = L.SEPTR[g] - e0;
      c.nsf = nsf;
      if (jac) {
        c.saidx = Vec<fint>(L.SAIDX + a0 - 1, c.nsa);
        c.sbidx = Vec<fint>(L.SBIDX + a0 - 1, c.nsa);
        c.scidx = Vec<fint>(L.SCIDX + c0 - 1, c.nsc);
        c.sdidx = Vec<fint>(L.SDIDX + c0 - 1, c.nsc);
      }
      c.seidx = Vec<fint>(L.SEIDX + e0 - 1, c.nse);
      c.sfidx = Vec<fint>(L.SFIDX + f0 - 1, c.nsf);
      c.nsg = L.SGPTR[g] - L.SGPTR[g - 1];
      if (!jac && b.RESBUF != nullptr) c.sgidx = Vec<fint>(b.RESBUF, std::min(c.nsg, AXIAL_RESBUF_WORDS));
    }
    c.out = Vec<freal>(out + k, known ? want : OPEN_END);
    grp.fn(c);
    if (c.nerr != 0) {
      *b.NERR = c.nerr;
      break;
    }
    const fint got = jac ? c.nnz : c.rows;
    if (known && got != want) {
      axial_bad_count(b, grp.name, mode, pt.IPT, got, want);
      break;
    }
    k += got;
  }
  if (*b.NERR == 0 && pt.IPT == pt.NPTS) port_values(b, fam.outlet, pt, mode, out, k);
  *count = k;
}

}  // namespace kinrx
