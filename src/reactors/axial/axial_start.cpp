// The start pass of the axial engine: a fresh vector from the family's
// placement ('B'), or the first point recomputed through the family's
// start sequence and copied to every point (any other letter).
#include <algorithm>

#include "common/fmt.h"
#include "common/shared_state.h"
#include "reactors/axial/axial_detail.h"

namespace kinrx {

namespace {

// Group g in mode 'I' on the first point: gathered from X (the first
// point's positions are the global columns), called, scattered back.
bool start_group(const AxialFamily& fam, const AxialBlock& b, const AxialPlan& plan, const AxialStart& s, fint g) {
  const AxialGroup& grp = plan.grp[g - 1];
  const AxialLists& L = b.L;
  const bool sides = axial_has_sides(grp.kind);
  const fint ng = axial_nloc(b, g);
  const fint nsf = sides ? L.SFPTR[g] - L.SFPTR[g - 1] : 0;
  const fint nx = std::max(ng, nsf);
  freal* buf = b.RWORK;
  const fint* gidx = b.GIDX.at(b.GPTR(g));
  for (fint i = 0; i < ng; ++i) buf[i] = s.X[gidx[i] - 1];
  for (fint i = ng; i < nx; ++i) buf[i] = 0.0;
  AxialCall c = axial_call(b, 'I', g, s.NCP);
  c.phase = axial_group_phase(grp, fam.flags->i);
  c.x = Vec<freal>(buf, nx);
  c.nloc = ng;
  c.rwork = buf + nx;
  c.lrwk = b.LRWK - nx;
  if (sides) {
    c.sgrpw = L.SGRPW != nullptr ? L.SGRPW[g - 1] : 0;
    c.nsf = nsf;
    c.sfidx = Vec<fint>(L.SFIDX + L.SFPTR[g - 1] - 1, nsf);
  }
  grp.fn(c);
  if (c.nerr != 0) {
    *b.NERR = c.nerr;
    return false;
  }
  for (fint i = 0; i < ng; ++i) s.X[gidx[i] - 1] = buf[i];
  return true;
}

}  // namespace

void axial_start(const AxialFamily& fam, AxialBlock& b, AxialStart& s, char mode) {
  s.blk = &b;
  if (s.EPS != nullptr) EPSPOW = *s.EPS;
  s.phase = axial_phase_update(fam.flags->i, b.CFGOPT);
  *b.NERR = 0;
  if (s.NE < 1 || s.NCP < 1 || s.NCP > AXIAL_MAX_NCP) {
    FLine l1, l2;
    l1.a("  The ").a(fam.name).a(" model takes 1 to").i(AXIAL_MAX_NCP, 3).a(" collocation points");
    l2.a("  per element and at least one element; NCP =").i(s.NCP, 6).a(", NE =").i(s.NE, 6).a(".");
    axial_refuse(b, {l1.view(), l2.view()});
    return;
  }
  if (fam.refuse != nullptr && fam.refuse(b)) return;
  if (mode == 'B') {
    for (fint i = 0; i < b.NVL; ++i) s.X[i] = 0.0;
    if (fam.fresh != nullptr) fam.fresh(s);
    return;
  }
  AxialPlan plan;
  fam.plan(b, plan);
  axial_fit_layout(b, plan);
  // The workspaces of the whole sequence, before anything is written.
  fint lrwk = 0, liwk = 0;
  for (fint k = 0; k < plan.nstart; ++k) {
    const fint g = plan.start[k].group;
    if (g < 1) continue;
    const AxialGroup& grp = plan.grp[g - 1];
    const fint nsf = axial_has_sides(grp.kind) ? b.L.SFPTR[g] - b.L.SFPTR[g - 1] : 0;
    fint need = std::max(axial_nloc(b, g), nsf);
    if (grp.need != nullptr) {
      const AxialNeed nd = grp.need(b, 'I', b.L.SGRPW != nullptr ? b.L.SGRPW[g - 1] : 0);
      need += nd.lrwk;
      liwk = std::max(liwk, nd.liwk);
    }
    lrwk = std::max(lrwk, need);
  }
  if (lrwk > b.LRWK) {
    axial_short_rwork(b, "the start values", lrwk);
    return;
  }
  if (liwk > b.LIWK) {
    FLine l2;
    l2.a("  LIWK has at least to be").i(liwk, 12);
    axial_refuse(b, {"  not enough integer workspace for the start values", l2.view()});
    return;
  }
  if (fam.check != nullptr && !fam.check(s)) return;
  for (fint k = 0; k < plan.nstart; ++k) {
    const AxialStartStep& st = plan.start[k];
    const bool ok = st.group > 0 ? start_group(fam, b, plan, s, st.group) : st.fn(s);
    if (!ok || *b.NERR != 0) return;
  }
  // The first point's block to every point of the reactor.
  const fint npts = s.NE * (s.NCP + 1);
  const freal* p1 = s.X + b.NGLB;
  for (fint p = 2; p <= npts; ++p) {
    freal* dst = s.X + b.NGLB + (p - 1) * b.NVPT;
    for (fint v = 0; v < b.NVPT; ++v) dst[v] = p1[v];
  }
}

}  // namespace kinrx
