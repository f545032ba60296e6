// Mechanism data files and reaction mechanism blocks (see mechfile.h).
#include "config/mechfile.h"

#include <cstring>

#include "common/fmt.h"
#include "common/msgbox.h"
#include "config/compstmt.h"
#include "config/rxnparse.h"
#include "config/rxnstore.h"
#include "host/host.h"

namespace kinrx {

namespace {

// Working storage of the block: the token table of the current statement
// and the lists of the reaction being filed.
struct BlockWork {
  char tokens[KRX_MAX_TOKENS][RXN_TOKLEN];
  fint codes[KRX_MAX_TOKENS];
  RxnLists lists;
  RxnAttr attr;
};

BlockWork& work() {
  static BlockWork w;
  return w;
}

// Everything the filing of one reaction touches.
struct Filing {
  KinCfg& a;
  Reader& r;
  bool micrev;
  RxnStore integ, pss, eql;
  ExtGroups ext;
  BoxCtx cfgctx;   // boxes of the stores name the configuration file
  BoxCtx filectx;  // this block's own boxes name the file being read
};

// "F-" or "R-" followed by the name, cut to 12 characters.
void split_name(char* out, char dir, const char* name) {
  out[0] = dir;
  out[1] = '-';
  std::memcpy(out + 2, name, LEN_RXNNAME - 2);
}

RxnSides forward(const RxnLists& l) { return {l.nr, l.ridx, l.rcoef, l.np, l.pidx, l.pcoef}; }
RxnSides reverse(const RxnLists& l) { return {l.np, l.pidx, l.pcoef, l.nr, l.ridx, l.rcoef}; }

// Files the reaction into one of the two stores that count directions:
// the reaction, then, when it is reversible and microscopic reversibility
// is off, its reverse direction as a reaction of its own.  extra runs
// after the forward reaction is filed (the extended-reaction and user-class
// bookkeeping of the integrated store).
template <class Extra>
bool file_directed(Filing& f, RxnStore& s, const RxnLists& l, const RxnAttr& at, fint& err, Extra&& extra) {
  const std::string_view name(l.name, LEN_RXNNAME);
  if (!RXNSLOT(at, f.micrev, s, forward(l), name, f.cfgctx, err)) return false;
  *f.a.NRXDIR += 1;
  extra();
  const bool v = at.rev != 0;
  if (v && f.micrev) *f.a.NRXDIR += 1;
  if (v && !f.micrev) {
    char fname[LEN_RXNNAME], rname[LEN_RXNNAME];
    split_name(fname, 'F', l.name);
    split_name(rname, 'R', l.name);
    fassign(s.names(*s.count), s.names.len, {fname, LEN_RXNNAME});
    if (!RXNSLOT(at, f.micrev, s, reverse(l), {rname, LEN_RXNNAME}, f.cfgctx, err)) return false;
    *f.a.NRXDIR += 1;
  }
  return true;
}

void extended(Filing& f, const RxnLists& l, const RxnAttr& at, fint& err) {
  KinCfg& a = f.a;
  if (*a.NEXT >= MAX_EXT_RXN) {
    FLine l1, l2, l3, l4;
    l1.a("  Exceeded maximum number of ").a("Extended 1  ").a(" reactions");
    l2.a("  Current reaction number is - ").i(*a.NRXDIR, 6);
    l3.a("  Current extended reaction number is - ").i(*a.NEXT + 1, 6);
    l4.a("  Maximum number reaction slots is - ").i(MAX_EXT_RXN, 6);
    rxn_errbox(f.filectx, {l1.view(), l2.view(), l3.view(), l4.view(), "  Resize \"maxkin\" and recompile/link."});
    err += 1;
    return;
  }
  *a.NEXT += 1;
  a.EXTRXN(*a.NEXT) = *a.NRXN;
  a.EXTNGR(*a.NEXT) = 0;
  if (at.tcode == 601) {
    *a.NEXTCF += l.np;
    EXTGRPSLOT(l.np, l.ngrp, l.gptr, l.glst, l.gmul, f.ext, f.cfgctx, err);
  } else {
    *a.NEXTCF += l.nr + l.np;
  }
}

// Files one parsed reaction by its kind.  Stops at the first refusal.
void file_reaction(Filing& f, const RxnLists& l, const RxnAttr& at, fint& err) {
  KinCfg& a = f.a;
  const bool pss_kind = at.rkind == 2 || at.rkind == 4;
  if (at.rkind == 1 || (pss_kind && f.r.pssmode != 22)) {
    const bool ok = file_directed(f, f.integ, l, at, err, [&] {
      if (at.type == 2) extended(f, l, at, err);
      if (at.rsrc == 242) {
        a.USRCLS(1, at.uclass) += 1;
        if (at.uclass > a.USRCLS(1, 0)) a.USRCLS(1, 0) = at.uclass;
      }
    });
    if (!ok) return;
  }
  if (pss_kind && !file_directed(f, f.pss, l, at, err, [] {})) return;
  if (at.rkind == 3 || at.rkind == 4) {
    RXNSLOT(at, f.micrev, f.eql, forward(l), {l.name, LEN_RXNNAME}, f.cfgctx, err);
  }
}

// Steam reforming CnHm + n H2O => n CO + (n + m/2) H2: the coefficients
// follow from the hydrocarbon's atoms.  Each failed test writes the box.
void steam_reforming(Filing& f, const MechBlock& b, RxnLists& l, RxnAttr& at, fint& err) {
  KinCfg& a = f.a;
  auto fail = [&] {
    FLine l1, l2;
    l1.a("  Steam reforming reaction on line ").i(*b.line, 6);
    l2.a("  of mechanism data set - \"").a(ftrim(b.slot)).a("\"");
    rxn_errbox(f.filectx, {l1.view(), l2.view(), "  MUST meet the following criteria:",
                           "   - 2 reactants and 2 products", "   - Water as second reactant",
                           "   - CO and H2 as products"});
    err += 1;
  };
  if (l.nr != 2 || l.np != 2) fail();
  const fint water = a.SPCPOS(1);
  if (l.nr < 2 || water == 0 || l.ridx[1] != water) fail();
  const fint n = a.KDIMS(1);
  fint co = 0, h2 = 0;
  QVM_SPCIDX(&n, a.KCOMPID.p, "CO", &co, 2);
  QVM_SPCIDX(&n, a.KCOMPID.p, "H2", &h2, 2);
  const bool products = l.np == 2 && co != 0 && h2 != 0 &&
                        ((l.pidx[0] == co && l.pidx[1] == h2) || (l.pidx[0] == h2 && l.pidx[1] == co));
  if (!products) {
    fail();
  } else if (l.nr >= 1) {
    const freal c = a.ATOMCNT(1, l.ridx[0]);
    const freal h = a.ATOMCNT(2, l.ridx[0]);
    const freal q = l.rcoef[0];
    if (l.nr >= 2) l.rcoef[1] = c * q;
    for (int k = 0; k < 2; ++k) l.pcoef[k] = l.pidx[k] == co ? c * q : (2.0 * c + h) * 0.5 * q;
  }
  if (at.rsrc != 242) at.tcode = 201;
}

// First four characters of a word of the token table, left-trimmed and
// upper-cased.
void keyword(BlockWork& w, fint& index, char* out4) {
  char res[RXN_TOKLEN], lt[RXN_TOKLEN], up[RXN_TOKLEN];
  QVM_GETKEYW(res, RXN_TOKLEN, &w.tokens[0][0], &index, RXN_TOKLEN);
  QVM_LTRIM(lt, RXN_TOKLEN, res, RXN_TOKLEN);
  QVM_UPPER(up, RXN_TOKLEN, lt, RXN_TOKLEN);
  std::memcpy(out4, up, 4);
}

// The statement without operators that ends the block.
void block_end(Filing& f, const MechBlock& b, BlockWork& w, fint ntok, fint& err) {
  if (*f.a.NRXDIR == 0) {
    rxn_errbox(f.filectx, {"  No reactions found in reaction mechanism."});
    err += 1;
    return;
  }
  if (ntok == 0) return;  // end of file
  char w1[4], w2[4];
  fint index = 1;
  keyword(w, index, w1);
  if (ntok >= 2) {
    keyword(w, index, w2);
  } else {
    std::memset(w2, ' ', 4);
  }
  if (word4({w1, 4}) == word4("REAC") && word4({w2, 4}) != word4("MECH")) {
    FLine l1, l2;
    l1.a("  Unrecognized statement on line ").i(*b.line, 6);
    l2.a("  of mechanism data set - \"").a(ftrim(b.slot)).a("\".");
    rxn_errbox(f.filectx, {l1.view(), l2.view()});
    err += 1;
  }
}

}  // namespace

fint RXNMECH(KinCfg& a, Reader& r, MechBlock& b) {
  b.eof = false;
  const BoxCtx filectx{b.file, *a.LUSTD, *a.LUERR};
  if (r.rxnblock) {
    // The slot counters restart with every block while the counts carry
    // on, so a second block would overwrite the first block's entries.
    FLine l1;
    l1.a("  Second reaction mechanism block on line ").i(*b.line, 6);
    rxn_errbox(filectx, {l1.view(), "  Only one reaction mechanism block may be given",
                         "  in one configuration."});
    return 1;
  }
  r.rxnblock = true;

  Filing f{a,
           r,
           a.KINOPT(1) == 1,
           integrated_store(a),
           pss_store(a),
           eql_store(a),
           ext_groups(a),
           BoxCtx{cfg_name(a), *a.LUSTD, *a.LUERR},
           filectx};
  a.INTRPTR(1) = a.INTPPTR(1) = a.ORDPTR(1) = 1;
  a.PSSRPTR(1) = a.PSSPPTR(1) = 1;
  a.EQLRPTR(1) = a.EQLPPTR(1) = 1;
  a.EXGPTR(1) = 1;

  BlockWork& w = work();
  fint err = 0;
  fint counter = 0;
  const fint nops = RXN_NOPS;
  for (;;) {
    fint ntok = 0;
    QVM_PARSEEQ(&b.unit, b.line, &nops, &kRxnOps[0][0], kRxnOpLens, w.codes, &w.tokens[0][0], &ntok, RXN_OPLEN,
                RXN_TOKLEN);
    if (ntok < 0) ntok = 0;
    if (ntok > KRX_MAX_TOKENS) ntok = KRX_MAX_TOKENS;
    if (ntok == 0 || w.codes[0] == OP_END) {
      b.eof = ntok == 0;
      block_end(f, b, w, ntok, err);
      break;
    }
    ++counter;
    fint serr = 0;
    RxnParseIn in;
    in.line = *b.line;
    in.file = b.file;
    in.ncomp = a.KDIMS(1);
    in.compid = a.KCOMPID.p;
    in.counter = counter;
    in.defaults = r.rxndef;
    in.lustd = *a.LUSTD;
    in.luerr = *a.LUERR;
    RXNPARSE(in, RxnTokens{&w.tokens[0][0], w.codes, ntok}, w.lists, w.attr, serr);
    if (serr != 0) {
      err += serr;
      break;
    }
    if (w.attr.type == 4) steam_reforming(f, b, w.lists, w.attr, err);
    serr = 0;
    file_reaction(f, w.lists, w.attr, serr);
    if (serr != 0) {
      err += 1;
      break;
    }
  }

  // The reaction orders are the reactant coefficients.
  *a.NEXGPT = f.ext.p;
  fint nrxn = *a.NRXN;
  if (nrxn < 0) nrxn = 0;
  if (nrxn > MAX_INT_RXN) nrxn = MAX_INT_RXN;
  for (fint k = 1; k <= nrxn + 1; ++k) a.ORDPTR(k) = a.INTRPTR(k);
  fint len = a.INTRPTR(nrxn + 1) - 1;
  if (len < 0) len = 0;
  if (len > a.ORDIDX.n) len = a.ORDIDX.n;
  if (len > a.INTRIDX.n) len = a.INTRIDX.n;
  for (fint k = 1; k <= len; ++k) {
    a.ORDIDX(k) = a.INTRIDX(k);
    a.ORDEXP(k) = a.INTRCOEF(k);
  }
  return err;
}

namespace {

bool is_word(std::string_view got, const char* want) { return word4(got) == word4(want); }
constexpr const char* kBlank = "    ";

void mch_box(const KinCfg& a, const MechSource& src, std::initializer_list<std::string_view> lines,
             bool blank_after_reading = true) {
  rxn_errbox(BoxCtx{src.file, *a.LUSTD, *a.LUERR}, lines, "mechanism", blank_after_reading);
}

}  // namespace

fint MCHREAD(KinCfg& a, Reader& r, const MechSource& src) {
  Stmt st;
  st.unit = src.unit;
  fassign(st.file, sizeof st.file, src.file);
  fblank(&st.words[0][0], sizeof st.words);
  fblank(st.text, sizeof st.text);
  st.line = *src.line;
  fint count = 0;   // the file's error count
  fint ierr = 0;    // the error word of the statements (argument 103)
  auto leave = [&](fint word) {
    *src.line = st.line;
    return word;
  };

  for (;;) {
    const fint nwords = 5;
    st.eof = kFalse;
    QVM_KEYWORD(&st.unit, &nwords, &st.words[0][0], &st.eof, st.text, &st.a, &st.b, &st.c, &st.d, &st.h1, &st.h2,
                &st.len, &st.line, &count, 4, 80);
    if (ftest(st.eof)) return leave(count);
    const std::string_view w1 = st.word(1), w2 = st.word(2), w3 = st.word(3);
    if ((is_word(w1, "MODE") && is_word(w2, "TYPE") && is_word(w3, kBlank)) ||
        (is_word(w1, "TITL") && is_word(w2, kBlank) && is_word(w3, kBlank)))
      continue;

    if (is_word(w1, "REAC") && is_word(w2, "COMP") && is_word(w3, kBlank)) {
      if (a.KDIMS(1) != 0) {
        FLine l;
        l.a("  Reactor Components Already Specified in \"").a(cfg_name(a)).a("\" configuration file.");
        mch_box(a, src, {l.view()}, false);
        return leave(1);
      }
      if (!read_component_list(a, st, count, src.file)) return leave(count);
      continue;
    }

    if (is_word(w1, "REAC") && is_word(w2, "MECH") && is_word(w3, kBlank)) {
      MechBlock b;
      b.unit = st.unit;
      b.line = &st.line;
      b.file = src.file;
      b.slot = src.slot;
      ierr = RXNMECH(a, r, b);
      if (ierr != 0) {
        count += 1;
        return leave(ierr);
      }
      if (b.eof) return leave(count);
      continue;
    }

    fint accepted = kFalse;
    ierr = 0;
    KPARSTMT(a, r, st, accepted, ierr);
    if (ierr != 0) count += 1;
    if (!ftest(accepted)) {
      count += 1;
      FLine l1, l2;
      l1.a("  Invalid keywords identified on line ").i(st.line, 6);
      l2.a("  in field \"").a(ftrim(st.txt())).a("\"");
      mch_box(a, src, {l1.view(), l2.view()});
    }
  }
}

}  // namespace kinrx

namespace kinrx::stmt {

// "REACTION MECHANISM": the block that follows in the configuration file.
Next reaction_mechanism(KinCfg& a, Reader& r, Stmt& st) {
  if (*a.IMECH == 0) {
    *a.NERR += 1;
    FLine reading, l2;
    reading.a("  Reading \"").a(cfg_name(a)).a("\" configuration file.");
    l2.a("  Increase MAX_MECH parameter to").i(MAX_MECH, 3);
    BoxSpec spec;
    spec.reading = reading.view();
    spec.blank_after_reading = false;
    msgbox(*a.LUERR, *a.LUSTD, spec, {"  insufficient mechanism data slots.", l2.view()});
    return Next::StopReading;
  }
  MechBlock b;
  b.unit = st.unit;
  b.line = &st.line;
  b.file = std::string_view(st.file, sizeof st.file);
  if (a.MECHNAM.in(*a.IMECH)) b.slot = std::string_view(a.MECHNAM(*a.IMECH), a.MECHNAM.len);
  const fint ierr = RXNMECH(a, r, b);
  r.marker = -1;
  if (ierr != 0) {
    *a.NERR += 1;
    return Next::StopReading;
  }
  // The end of the file ended the block: the pass goes on as at the end
  // of the file.
  return b.eof ? Next::StopReading : Next::Read;
}

}  // namespace kinrx::stmt
