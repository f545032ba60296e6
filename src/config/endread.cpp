// The end of a configuration pass read without errors: the smoothing
// threshold and name lengths handed back, the conversion words of the
// kinetic data, molecular weights and specific gravities, the feed in mole
// fractions and the host's molar flow unit, the thermodynamic context, the
// interpolation and profile lists, and then, when mechanism data were read
// in this pass, the network post-processing, the reaction-set checks, the
// kinetic summary and the data set.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/fmt.h"
#include "common/msgbox.h"
#include "common/shared_state.h"
#include "config/ksd_hook.h"
#include "config/reader.h"
#include "host/host.h"

namespace kinrx {

namespace {

constexpr freal kNotGiven = -9999.0;

// A box of this processing: the "Reading" line, the text, the closing
// rule.  err_first puts it on LUERR before LUSTD.
void box(KinCfg& a, std::initializer_list<std::string_view> lines, bool err_first = false) {
  *a.NERR += 1;
  FLine reading;
  reading.a("  Reading \"").a(cfg_name(a)).a("\" configuration file.");
  BoxSpec spec;
  spec.header = BOX_ERROR;
  spec.reading = reading.view();
  if (err_first) msgbox(*a.LUERR, *a.LUSTD, spec, lines);
  else msgbox(*a.LUSTD, *a.LUERR, spec, lines);
}

// Name of mechanism slot IMECH, trimmed; empty when the pass loads no slot.
std::string_view slot_name(const KinCfg& a) {
  const fint s = *a.IMECH;
  if (s == 0 || !a.MECHNAM.in(s)) return {};
  return ftrim(a.MECHNAM(s), a.MECHNAM.len);
}

fint clamp_count(fint n, fint cap) { return n < 0 ? 0 : (n > cap ? cap : n); }

freal quot(freal num, freal den) { return den != 0.0 ? num / den : 0.0; }

// Factor and offset of one unit into the reference unit of its class.
void unit_fo(KinCfg& a, fint index, freal& f, freal& o) {
  const fint code = 0, one = 1;
  f = 1.0;
  o = 0.0;
  QVM_EUCCONV(&index, &code, &one, &f, &o, a.LUSTD, a.LUERR, a.NERR);
}

// Host unit of the class of a named unit.
fint host_unit_of(KinCfg& a, std::string_view name) {
  char label[16];
  fint idx = 0;
  QVM_EUCDEF(name.data(), label, &idx, a.NERR, name.size(), sizeof label);
  return idx;
}

fint unit_index(KinCfg& a, std::string_view name) {
  fint idx = 0;
  QVM_EUCINDEX(name.data(), &idx, a.NERR, name.size());
  return idx;
}

freal compound_factor(KinCfg& a, const fint* idx, const fint* codes, fint n) {
  freal f = 1.0, o = 0.0;
  QVM_EUCCONV(idx, codes, &n, &f, &o, a.LUSTD, a.LUERR, a.NERR);
  return f;
}

// The conversion words of the kinetic data: host values into the units of
// the kinetic data.
void kinetic_units(KinCfg& a, Reader& r) {
  freal fk1, ok1, fp, op, fk2, ok2, fmv, omv, fk3, ok3, ft, ot, fk4, ok4, fti, oti, fv, ov;
  unit_fo(a, a.KINUNIT(1), fk1, ok1);
  unit_fo(a, r.units[UQ_PRES].index, fp, op);
  unit_fo(a, a.KINUNIT(2), fk2, ok2);
  unit_fo(a, r.units[UQ_MOLVOL].index, fmv, omv);
  unit_fo(a, a.KINUNIT(3), fk3, ok3);
  unit_fo(a, r.units[UQ_TEMP].index, ft, ot);
  unit_fo(a, a.KINUNIT(4), fk4, ok4);
  unit_fo(a, r.units[UQ_TIME].index, fti, oti);
  unit_fo(a, r.units[UQ_VOLUME].index, fv, ov);
  const freal fmf = r.units[UQ_MOLFLOW].factor;
  a.KINRPAR(1) = quot(fp, fk1);
  a.KINRPAR(2) = quot(fk2, fmv);
  a.KINRPAR(3) = quot(ft, fk3);
  a.KINRPAR(4) = quot(fti, fk4);
  a.KINRPAR(5) = quot(fv, fmf * fk2 * fk4);
  a.KINRPAR(6) = quot(op - ok1, fk1);
  a.KINRPAR(7) = 0.0;
  a.KINRPAR(8) = quot(ot - ok3, fk3);
  a.KINRPAR(9) = 0.0;
  a.KINRPAR(10) = 0.0;
}

void feed_zero_box(KinCfg& a, std::string_view what) {
  FLine l1;
  l1.a("  ").a(what);
  box(a, {l1.view(), "  the feed cannot be converted into mole fractions", "  and a molar flow."});
}

// The feed in mole fractions and in the host's molar flow unit.  Returns
// false when no mole fractions could be formed.
bool convert_feed(KinCfg& a, Reader& r, fint nc) {
  Vec<freal>& fs = a.FEEDSPEC;
  if (fs(6) == kNotGiven) {
    if (r.flowunit == 0) return true;
    fint cls = 0, ierr = 0;
    QVM_EUCCLASS(&r.flowunit, &cls, &ierr);
    if (ierr == 0 && cls == r.units[UQ_MOLFLOW].cls) {
      const freal f = fs(1);
      QVM_EUCX(&r.flowunit, &r.units[UQ_MOLFLOW].index, &f, &fs(1), a.NERR);
    } else {
      box(a, {"  Invalid flow unit ", "  Only molar flow is allowed", "  when composition is not specified."});
    }
    return true;
  }

  auto x = [&](fint i) -> freal& { return fs(5 + i); };
  const Vec<freal>& mw = a.MWCOMP;
  const freal* sg = r.spgrav;

  freal s = 0.0;
  for (fint i = 1; i <= nc; ++i) s += std::abs(x(i));
  if (s == 0.0) {
    feed_zero_box(a, "Feed composition values are all zero:");
    return false;
  }
  for (fint i = 1; i <= nc; ++i) x(i) = x(i) / s;

  const fint bas = r.compbas;
  const bool mass = bas == 3 || bas == 4 || bas == 8;
  const bool volume = bas == 5 || bas == 6 || bas == 9;
  if (r.flowunit == 0) {
    fs(1) = s;
    r.flowunit = r.compunit[mass ? 1 : (volume ? 2 : 0)];
    if (!mass && !volume && bas != 1 && bas != 2 && bas != 7) r.flowunit = 0;
  }

  if (mass || volume) {
    // A component without a molecular weight has no amount.
    for (fint i = 1; i <= nc; ++i) {
      if (mw(i) != 0.0 || x(i) == 0.0) continue;
      FLine l1;
      l1.a("  Feed component \"").a(ftrim(a.COMPNAM(i), a.COMPNAM.len)).a("\" has a molecular weight of zero:");
      box(a, {l1.view(), "  the feed cannot be converted into mole fractions", "  and a molar flow."});
      return false;
    }
    freal t = 0.0;
    for (fint i = 1; i <= nc; ++i) {
      x(i) = mass ? x(i) / mw(i) : (mw(i) != 0.0 ? x(i) * sg[i - 1] / mw(i) : 0.0);
      t += x(i);
    }
    if (t == 0.0) {
      feed_zero_box(a, "Feed composition sums to zero in moles:");
      return false;
    }
    const freal inv = 1.0 / t;
    for (fint i = 1; i <= nc; ++i) x(i) = x(i) * inv;
  }

  if (r.flowunit == 0) return true;
  fint cls = 0, ierr = 0;
  QVM_EUCCLASS(&r.flowunit, &cls, &ierr);
  if (ierr != 0) return true;
  const freal f = fs(1);
  if (cls == r.units[UQ_MOLFLOW].cls) {
    QVM_EUCX(&r.flowunit, &r.units[UQ_MOLFLOW].index, &f, &fs(1), a.NERR);
  } else if (cls == r.units[UQ_MASSFLOW].cls) {
    freal mmean = 0.0;
    for (fint i = 1; i <= nc; ++i) mmean += x(i) * mw(i);
    if (mmean == 0.0) {
      box(a, {"  Mean molecular weight of the feed is zero:", "  the mass flow cannot be converted", "  into a molar flow."});
      return true;
    }
    freal m = 0.0;
    QVM_EUCX(&r.flowunit, &r.units[UQ_MASSFLOW].index, &f, &m, a.NERR);
    // Molecular weights are in kg/kmol: a mass flow in the host unit over
    // kg/kmol is turned into the host molar flow unit.
    const fint idx[4] = {host_unit_of(a, "kmol/h"), unit_index(a, "kmol"), host_unit_of(a, "kg/h"),
                         unit_index(a, "kg")};
    const fint codes[4] = {0, 1, 1, -1};
    fs(1) = m / mmean * compound_factor(a, idx, codes, 4);
  } else if (cls == r.units[UQ_VOLFLOW].cls) {
    freal vmean = 0.0;
    for (fint i = 1; i <= nc; ++i) {
      if (x(i) == 0.0) continue;
      if (sg[i - 1] == 0.0) {
        FLine l1;
        l1.a("  Feed component \"").a(ftrim(a.COMPNAM(i), a.COMPNAM.len)).a("\" has a specific gravity of zero:");
        box(a, {l1.view(), "  the volume flow cannot be converted", "  into a molar flow."});
        return true;
      }
      vmean += x(i) * mw(i) / sg[i - 1];
    }
    if (vmean == 0.0) {
      box(a, {"  Mean liquid molar volume of the feed is zero:", "  the volume flow cannot be converted",
              "  into a molar flow."});
      return true;
    }
    freal v = 0.0;
    QVM_EUCX(&r.flowunit, &r.units[UQ_VOLFLOW].index, &f, &v, a.NERR);
    // A molecular weight over a specific gravity (water 1 g/cm3) is a
    // molar volume in L/kmol.
    const fint idx[3] = {host_unit_of(a, "M3/H"), unit_index(a, "L/kmol"), host_unit_of(a, "KMOL/H")};
    const fint codes[3] = {1, -1, 0};
    fs(1) = v / vmean * compound_factor(a, idx, codes, 3);
  }
  return true;
}

// Molar volume and enthalpy of the feed at its temperature and pressure.
void feed_properties(KinCfg& a, Reader& r, fint nc) {
  a.THERMO(3) = r.units[UQ_TEMP].index;
  a.THERMO(4) = r.units[UQ_PRES].index;
  a.THERMO(5) = r.units[UQ_MOLENTH].index;
  a.THERMO(7) = r.units[UQ_MOLVOL].index;
  const fint phase_code = a.CFGOPT(29);
  if (phase_code != 291 && phase_code != 292) return;
  static freal xwork[MAX_COMPONENTS];
  static freal w1[KRX_THERMO_WORK], w2[KRX_THERMO_WORK], w3[KRX_THERMO_WORK], w4[KRX_THERMO_WORK];
  freal propl[20] = {}, propv[20] = {};
  const freal* x = a.FEEDSPEC.at(6);
  const fint phase = phase_code == 291 ? 1 : -1;
  std::fill(xwork, xwork + MAX_COMPONENTS, 0.0);
  const freal* xl = phase == 1 ? xwork : x;
  const fint before = *a.NERR;
  QVM_THERMO(a.THERMO.p, &phase, &nc, a.KCOMPID.p, xl, x, a.FEEDSPEC.at(2), a.FEEDSPEC.at(3), propl, propv, w1, w2,
             w3, w4, a.NERR);
  if (*a.NERR > before) {
    // The host counts its failure but says nothing; the box tells which
    // step failed and counts one of the host's errors (not one more).
    *a.NERR -= 1;
    box(a, {"  Feed molar enthalpy and volume could not be", "  calculated at the feed temperature and pressure."});
  }
  const freal* pv = phase == 1 ? propv : propl;
  a.FEEDSPEC(5) = pv[1];
  a.FEEDSPEC(4) = pv[2];
}

// The component list the interpolation and profile components are looked
// up in: the one the host keeps for the slot of this pass.  A pass that
// loads no slot uses its own component list.
struct SlotList {
  const fint* ids = nullptr;
  fint n = 0;
  fint find(fint id) const {
    for (fint p = 1; p <= n; ++p)
      if (ids[p - 1] == id) return p;
    return 0;
  }
};

SlotList slot_list(const KinCfg& a) {
  const fint s = *a.IMECH;
  SlotList l;
  if (s >= 1 && a.SLOTDIMS.in_col(s) && a.SLOTCID.in_col(s)) {
    l.ids = a.SLOTCID.col(s);
    l.n = clamp_count(a.SLOTDIMS(1, s), a.SLOTCID.ni);
  } else {
    l.ids = a.KCOMPID.p;
    l.n = clamp_count(a.KDIMS(1), a.KCOMPID.n);
  }
  return l;
}

void not_in_list_box(KinCfg& a, const StrArr& names, fint j) {
  FLine l1;
  const std::string_view name = names.in(j) ? ftrim(names(j), names.len) : std::string_view{};
  l1.a("  Intrpolated or Profile Component \"").a(name).a("\"");
  box(a, {l1.view(), "  not in main list. "});
}

// Integer right-aligned in w columns, widened rather than starred when it
// has more digits.
FLine& int_min(FLine& l, fint v, int w) {
  int digits = v < 0 ? 2 : 1;
  for (std::uint64_t t = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); t >= 10; t /= 10) ++digits;
  return l.i(v, digits > w ? digits : w);
}

void interpolation(KinCfg& a) {
  const fint npts = *a.NINTP;
  if (npts == 0) return;
  const fint nic = clamp_count(a.NINTC(1), a.INTCID.n);
  if (nic == 0) {
    box(a, {"  Interpolation must specify BOTH the", "  interpolation point locations AND component list."});
  } else {
    const SlotList l = slot_list(a);
    for (fint j = 1; j <= nic; ++j) {
      const fint p = l.find(a.INTCID(j));
      if (p != 0) a.INTCID(j) = p;
      else not_in_list_box(a, a.INTCNAM, j);
    }
  }
  const fint np = clamp_count(npts, a.INTPLOC.n);
  for (fint i = 1; i <= np; ++i) {
    const freal loc = a.INTPLOC(i);
    if (loc >= 0.0 && loc <= 1.0) continue;
    FLine l2;
    l2.a("  interpolation point #");
    int_min(l2, i, 2);
    box(a, {"  Invalid or missing interpolation point location", l2.view()});
  }
}

void profile_components(KinCfg& a, fint nc) {
  const SlotList l = slot_list(a);
  if (a.NINTC(2) > 0) {
    for (fint k = 1; k <= nc; ++k) a.COMPTAB(16, k) = 0;
    const fint np = clamp_count(a.NINTC(2), a.PROFCID.n);
    for (fint j = 1; j <= np; ++j) {
      const fint p = l.find(a.PROFCID(j));
      if (p != 0 && a.COMPTAB.in_col(p)) {
        a.PROFCID(j) = p;
        a.COMPTAB(16, p) = 1;
      } else {
        not_in_list_box(a, a.PROFCNAM, j);
      }
    }
  } else {
    const fint n = clamp_count(l.n, std::min(a.PROFCID.n, a.COMPTAB.nj));
    a.NINTC(2) = n;
    for (fint k = 1; k <= n; ++k) {
      a.PROFCID(k) = k;
      a.COMPTAB(16, k) = 1;
    }
  }
}

// Reaction names used more than once, over the integrated, dynamic-
// equilibrium and equilibrium-ratio reactions in this order.  Each name is
// reported with the next position that repeats it.  The names are sorted
// once, so the search grows as n log n.
void duplicate_names(KinCfg& a) {
  constexpr fint kCap = MAX_INT_RXN + MAX_PSS_RXN + MAX_EQL_RXN;
  static const char* name[kCap];
  static fint order[kCap];
  static fint next[kCap];
  const fint n1 = clamp_count(*a.NRXN, a.RXNNAM.n);
  const fint n2 = clamp_count(*a.NPSS, a.PSSNAM.n);
  const fint n3 = clamp_count(*a.NEQL, a.EQLNAM.n);
  fint n = 0;
  for (fint i = 1; i <= n1 && n < kCap; ++i) name[n++] = a.RXNNAM(i);
  for (fint i = 1; i <= n2 && n < kCap; ++i) name[n++] = a.PSSNAM(i);
  for (fint i = 1; i <= n3 && n < kCap; ++i) name[n++] = a.EQLNAM(i);
  for (fint i = 0; i < n; ++i) {
    order[i] = i;
    next[i] = -1;
  }
  auto cmp = [](fint x, fint y) {
    const int c = std::memcmp(name[x], name[y], LEN_RXNNAME);
    return c != 0 ? c < 0 : x < y;
  };
  std::sort(order, order + n, cmp);
  for (fint k = 0; k + 1 < n; ++k)
    if (std::memcmp(name[order[k]], name[order[k + 1]], LEN_RXNNAME) == 0) next[order[k]] = order[k + 1];
  for (fint i = 0; i < n; ++i) {
    if (next[i] < 0) continue;
    FLine l1, l2;
    l1.a("  Reaction name \"").a(ftrim(name[i], LEN_RXNNAME)).a("\" used more than once ");
    l2.a("  in reactions ");
    int_min(l2, i + 1, 2).a(" and ");
    int_min(l2, next[i] + 1, 2).a(".");
    box(a, {l1.view(), l2.view()});
  }
}

}  // namespace

void kincfg_end_of_read(KinCfg& a, Reader& r) {
  r.end_of_read = true;

  // 1-3. Threshold, name lengths, host identifiers.
  *a.EPSOUT = EPSPOW;
  if (a.KDIMS(1) < 0 || a.KDIMS(1) > MAX_COMPONENTS) {
    // A count the component arrays cannot hold (a slot-less pass keeps the
    // host's count): nothing is looked up for it.
    FLine l1, l2;
    l1.a("  Number of components ");
    int_min(l1, a.KDIMS(1), 1).a(" is outside");
    l2.a("  the range 0 to ");
    int_min(l2, MAX_COMPONENTS, 1).a(".");
    box(a, {l1.view(), l2.view()});
    return;
  }
  const fint nc = a.KDIMS(1);
  for (fint i = 1; i <= nc; ++i) {
    a.COMPNLEN(i) = QVM_STRLEN(a.COMPNAM(i), a.COMPNAM.len);
    a.COMPTAB(15, i) = a.KCOMPID(i);
  }

  // 4. Mechanism data in the configuration file itself.
  const bool cfgmech = r.marker != 0;
  if (cfgmech) {
    if (*a.IMECH == 0) {
      box(a,
          {"  Mechanism data provided at configuration file", "  level has corrupted a preloaded mechanism",
           "  data set. Caused by MAX_MECH being too small."},
          true);
      return;
    }
    if (r.mechfile) {
      FLine l3;
      l3.a("  data set - \"").a(slot_name(a)).a("\".");
      box(a,
          {"  Mechanism data provided at configuration file", "  level has overwritten the specified mechanism",
           l3.view()},
          true);
      return;
    }
  }

  // 5-7. Kinetic data units, molecular weights, specific gravities.
  kinetic_units(a, r);
  QVM_COMPMW(&nc, a.KCOMPID.p, a.MWCOMP.p, a.NERR);
  if (*a.NERR != 0) return;
  std::fill(r.spgrav, r.spgrav + MAX_COMPONENTS, 0.0);
  QVM_COMPSPGR(&nc, a.KCOMPID.p, r.spgrav, a.NERR);
  if (*a.NERR != 0) return;

  // 8. Feed.
  const bool fractions = convert_feed(a, r, nc);

  // 9. A slot without a name takes the configuration's.
  if (*a.IMECH != 0 && a.MECHNAM.in(*a.IMECH) && a.MECHNAM(*a.IMECH)[0] == ' ')
    fassign(a.MECHNAM(*a.IMECH), a.MECHNAM.len, cfg_name(a));

  // 10. Component range of the thermodynamic context.
  {
    const fint p1 = a.THERMO(11);
    if (p1 <= 0) {
      a.THERMO(11) = 1;
    } else {
      for (fint j = 1; j <= nc; ++j)
        if (a.KCOMPID(j) == p1) {
          a.THERMO(11) = j;
          break;
        }
    }
    const fint p2 = a.THERMO(12);
    if (p2 <= 0) {
      a.THERMO(12) = nc;
    } else {
      for (fint j = 1; j <= nc; ++j)
        if (a.KCOMPID(j) == p2) {
          a.THERMO(12) = j;
          break;
        }
    }
    if (!(a.THERMO(11) == 1 && a.THERMO(12) == nc)) {
      a.THERMO(13) = 1;
      a.THERMO(14) = nc;
    }
  }

  // 11. Feed conditions.
  if (fractions && a.FEEDSPEC(6) != kNotGiven && a.FEEDSPEC(2) != kNotGiven && a.FEEDSPEC(3) != kNotGiven)
    feed_properties(a, r, nc);

  // 12.
  if (a.FEEDSPEC(6) == kNotGiven) a.FEEDSPEC(6) = 0.0;

  // 13. Surface temperature.
  if (a.CFGOPT(14) == -1) {
    a.CFGOPT(14) = a.CFGOPT(5) == 51 ? 1 : 0;
  } else if (a.CFGOPT(5) == 52 && a.CFGOPT(14) == 1) {
    a.CFGOPT(14) = 2;
    a.CFGOPT(15) = 1;
  }

  // 14-15. Interpolation and profile components.
  interpolation(a);
  profile_components(a, nc);

  // 16. Which work follows.
  const bool mechdata = r.mechfile || cfgmech;
  if (!mechdata && !r.dsloaded) return;

  if (mechdata) {
    // 17-20.
    duplicate_names(a);
    fint ierr = 0;
    KINPOST(a, r, ierr);
    if (ierr != 0) {
      *a.NERR = 1;
      return;
    }
    ierr = 0;
    ACTCLS(a, r, ierr);
    if (a.CFGOPT(1) > 0 && *a.NERR == 0) KINRCHK(a, r, *a.NERR);
  }

  // 21. Kinetic summary.
  if (r.sumreq) {
    if (a.CFGOPT(18) == 1) QVM_COMPABBR(&nc, a.KCOMPID.p, a.SUMNAM.p, a.NERR, a.SUMNAM.len);
    else QVM_COMPNAME(&nc, a.KCOMPID.p, a.SUMNAM.p, a.NERR, a.SUMNAM.len);
    KINSUMRPT(a, r, *a.NERR);
  }

  // 22. Data set.
  if (r.ksdreq) {
    if (r.dsloaded) {
      FLine l2;
      l2.a("  data set (KSD file) - \"").a(slot_name(a)).a("\".");
      box(a,
          {"  Attempt to overwrite encrypted system", l2.view(), "  during CFG processing.",
           "  Remove any \"Create Binary System\" statements."},
          true);
      return;
    }
    const fint parsrc = a.CFGOPT(6);
    a.CFGOPT(6) = 62;
    a.CFGOPT(12) = 1;
    fint ierr = 0;
    KSDRDWR(a, r, 0, ierr);
    *a.NERR += ierr;
    a.CFGOPT(6) = parsrc;
    a.CFGOPT(1) = -1;
  }
}

}  // namespace kinrx
