// The stirred tank as the reference host drives it (see driver_tank.h).
#include "refhost/driver_tank.h"

#include "refhost/driver_feed.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "host/host.h"
#include "reactors/cstr/cstr.h"
#include "reactors/cstr/cstrvidx.h"
#include "refhost/components.h"
#include "refhost/kincfg_host.h"
#include "refhost/messages.h"

namespace refhost {

namespace {

using kinrx::CstrLayoutBlock;

// Block k of the layout: first position and length.
std::int64_t first(const BlockRun& r, std::int64_t b) { return r.vidxtab[static_cast<std::size_t>(b - 1)]; }
// A block ends where the next one begins, so starts of 10 and 14 give length 4 and equal starts
// mean an empty block. The table therefore needs an entry behind the last block.
std::int64_t length(const BlockRun& r, std::int64_t b) {
  return r.vidxtab[static_cast<std::size_t>(b)] - r.vidxtab[static_cast<std::size_t>(b - 1)];
}
// Both the block's start and k count from 1, hence the 2: start 10 and k = 1 give index 9. There
// is no length check, and on an empty block this would reach the first entry of the following one.
double& at(BlockRun& r, std::int64_t b, std::int64_t k = 1) { return r.x[static_cast<std::size_t>(first(r, b) + k - 2)]; }

// The host's own count of the tank's variables (the layout's closed form).
std::int64_t tank_nvar(const BlockRun& run, kinrx::KinCfg& v) {
  const std::int64_t n = run.ncomp;
  // The 6 n are the component blocks of feed, product, driving forces and net generation rates,
  // and the 5 nrev are one multiplier and four coefficients for each reversible reaction. The two
  // streams and the single scalars make up the 19. With three components and two reactions, one of
  // them reversible, and nothing else, the sum is 46.
  std::int64_t nvar = 6 * n + 2 * run.nrxn + 5 * run.nrev + run.ntexp + run.nextcf + run.nexgrp + run.nactcl + 19;
  if (v.CFGOPT(30) == 1) nvar += 2;
  if (v.KINOPT(13) == 132) nvar += 1;
  // A nonzero word 10 brings a rate-constant variable, together with a nonzero word 5 also an
  // equilibrium-constant variable, and a nonzero word 8 a rate variable. A reaction with all three
  // set adds 3. names selects its reactions by the same words.
  for (std::int64_t r = 1; r <= run.nrxn; ++r) {
    nvar += v.RXNREC(10, r) != 0 ? 1 : 0;
    nvar += v.RXNREC(10, r) != 0 && v.RXNREC(5, r) != 0 ? 1 : 0;
    nvar += v.RXNREC(8, r) != 0 ? 1 : 0;
  }
  for (std::int64_t w = 2; w <= 7; ++w) nvar += std::max<std::int64_t>(v.USRCLS(w, 0), 0);
  // Each of these two options removes one component block from the 6 n above, so with n = 3 both
  // together take 46 down to 40.
  if (v.KINOPT(10) == 71) nvar -= n;
  if (v.KINOPT(9) == 0) nvar -= n;
  return nvar;
}

std::string trimmed(const char* p, std::size_t n) {
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return std::string(p, n);
}

}  // namespace

// The host counts the variables first because the index list must have its size before CSTRVIDX
// can fill it. The export's own count is then held against that estimate.
bool TankFamily::layout(BlockRun& run) {
  kinrx::KinCfg& v = run.cfg->v();
  const std::int64_t est = tank_nvar(run, v);
  run.vidxtab.assign(kinrx::CSTR_NVIDX, 0);
  run.gptr.assign(kinrx::CSTR_NGRP + 1, 0);
  run.gidx.assign(static_cast<std::size_t>(std::max<std::int64_t>(kinrx::cstr_gidx_len(est, run.ncomp, run.nextcf), 1)),
                  0);
  std::int64_t ngrp = 0, nvidx = 0, nvar = 0;
  CSTRVIDX(&run.ncomp, &run.nrxn, &run.nrev, &run.nextcf, &run.nexgrp, &run.ntexp, &run.nactcl, &ngrp, v.CFGOPT.p,
           v.KINOPT.p, v.RXNREC.p, v.USRCLS.p, &nvar, &nvidx, run.vidxtab.data(), run.gptr.data(), run.gidx.data());
  run.ngrp = ngrp;
  run.nvar = nvar;
  // A difference means that tank_nvar and the export disagree about some option, and the index
  // list was sized from the host's count. Any change to the layout's blocks has to be made in
  // tank_nvar too.
  if (nvar != est) {
    host_message(run.lustd, run.luerr,
                 " The stirred tank's layout has " + std::to_string(nvar) + " variables where the host counts " +
                     std::to_string(est) + ".");
    return false;
  }
  run.x.assign(static_cast<std::size_t>(nvar), 0.0);
  // Workspaces: the integer list for the pattern combination (three words
  // per raw pair, sized with the capacity) and a real area for the largest
  // local vector twice over with its block's work (grown by the blocks'
  // value lists once the structure is known).
  run.rwork.assign(static_cast<std::size_t>(4 * nvar + 64 * run.ncomp + 4096), 0.0);
  return true;
}

// Makes a single attempt with arrays of the given capacity and hands back the counts and the error
// number, leaving it to the caller to try again. fill presets the arrays, so entries the export
// does not write keep that value.
TankStructureCall tank_structure_call(BlockRun& run, std::int64_t cap, std::int64_t fill) {
  kinrx::KinCfg& v = run.cfg->v();
  // Eight pointers delimit the seven equation groups, the last one marking the end.
  structure_arrays(run, static_cast<std::size_t>(cap), 8, 7, static_cast<std::size_t>(3 * cap + 64), fill);
  TankStructureCall c;
  // Goes in as the capacity and comes back as the number of entries found or needed.
  c.nnz = cap;
  std::int64_t unread = 0;
  const std::int64_t liwk = static_cast<std::int64_t>(run.iwork.size());
  const std::int64_t lrwk = static_cast<std::int64_t>(run.rwork.size());
  CSTRNMAS(&run.ncomp, &run.nrxn, &run.nrev, &run.next, &run.nextcf, &run.nexgrp, &run.ntexp, &run.nactcl,
           v.THERMO.p, v.GENOPT.p, v.CFGOPT.p, v.KINOPT.p, v.RXNREC.p, v.INTRPTR.p, v.INTPPTR.p, v.INTRIDX.p,
           v.INTPIDX.p, v.INTRCOEF.p, v.INTPCOEF.p, v.SPRPTR.p, v.SPRRXN.p, v.SPRPOS.p, v.SPPPTR.p, v.SPPRXN.p,
           v.SPPPOS.p, v.ORDPTR.p, v.ORDIDX.p, v.ORDEXP.p, v.EXTRXN.p, v.EXTNGR.p, v.EXGPTR.p, v.EXGIDX.p,
           v.ACTPTR.p, v.ACTLST.p, v.USRCLS.p, &unread, v.ATOMCNT.p, &unread, &c.neq, &c.nnz, run.gnzptr.data(),
           run.irow.data(), run.jcol.data(), run.vidxtab.data(), run.gptr.data(), run.gidx.data(), run.sgrpw.data(),
           run.saptr.data(), run.saidx.data(), run.sbidx.data(), run.scptr.data(), run.scidx.data(),
           run.sdidx.data(), run.septr.data(), run.seidx.data(), run.sfptr.data(), run.sfidx.data(),
           run.sgptr.data(), run.sgidx.data(), &liwk, run.iwork.data(), &lrwk, run.rwork.data(), &run.lustd,
           &run.luerr, &c.nerr);
  return c;
}

// Repeats the structure call until the pattern fits. layout must have run before, since the first
// capacity comes from nvar and the real work area is enlarged from the size chosen there.
bool TankFamily::structure(BlockRun& run) {
  // A first guess only; 46 variables give room for 992 entries.
  std::int64_t cap = 16 * run.nvar + 256;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const TankStructureCall c = tank_structure_call(run, cap);
    const std::int64_t neq = c.neq, nnz = c.nnz, nerr = c.nerr;
    // Error 20 leads to another attempt only if the export asks for more than it had. Without the
    // second test the same call could be repeated with an unchanged capacity.
    if (nerr == 20 && nnz > cap) {
      cap = nnz;
      continue;
    }
    if (nerr != 0) return false;
    run.neq = neq;
    run.nnz = nnz;
    run.irow.resize(static_cast<std::size_t>(nnz));
    run.jcol.resize(static_cast<std::size_t>(nnz));
    // The value modes of the phase closure and the rate block keep their
    // full value lists (SGRPW) in the real work area too.
    std::int64_t lists = 0;
    // A negative width adds nothing, so it cannot shrink the work area.
    for (std::int64_t w : run.sgrpw) lists += std::max<std::int64_t>(w, 0);
    run.rwork.resize(run.rwork.size() + static_cast<std::size_t>(lists), 0.0);
    return true;
  }
  // Reached only when each of the 16 attempts asked for a still larger capacity.
  host_message(run.lustd, run.luerr, " The stirred tank's structure export keeps asking for larger arrays.");
  return false;
}

// Runs the start export in the given mode and lets it fill run.x. The layout and structure must
// exist already, because the sfptr and sfidx lists and the work areas are passed in as they stand.
bool TankFamily::start_letter(BlockRun& run, char mode) {
  kinrx::KinCfg& v = run.cfg->v();
  if (!start_arrays(run)) return false;
  std::int64_t nerr = 0, unread = 0;
  const std::int64_t liwk = static_cast<std::int64_t>(run.iwork.size());
  const std::int64_t lrwk = static_cast<std::int64_t>(run.rwork.size());
  // The last argument, 1, is the length of the mode text.
  CSTRINI(&mode, run.x.data(), &run.ncomp, &run.nrxn, &run.nrev, &run.next, &run.nextcf, &run.nexgrp, &run.ntexp,
          &run.nactcl, v.THERMO.p, v.GENOPT.p, v.CFGOPT.p, v.KINOPT.p, v.RXNREC.p, v.INTRPTR.p, v.INTPPTR.p,
          v.INTRIDX.p, v.INTPIDX.p, v.INTRCOEF.p, v.INTPCOEF.p, v.SPRPTR.p, v.SPRRXN.p, v.SPRPOS.p, v.SPPPTR.p,
          v.SPPRXN.p, v.SPPPOS.p, v.ORDPTR.p, v.ORDIDX.p, v.ORDEXP.p, v.EXTRXN.p, v.EXTNGR.p, v.EXGPTR.p, v.EXGIDX.p,
          v.EXGMUL.p, v.ACTPTR.p, v.ACTLST.p, v.USRCLS.p, run.comptab.data(), v.MWCOMP.p, v.ATOMCNT.p, run.feed.data(),
          run.spec.data(), v.TKREF, v.RXNLNA.p, v.RXNEA.p, v.KEQCOF.p, v.KEQMUL.p, v.RXNTEXP.p, run.usrval.data(),
          run.usrval2.data(), &unread, v.KINRPAR.p, &run.eps, &run.nvar, &unread, run.vidxtab.data(), run.gptr.data(),
          run.gidx.data(), run.sfptr.data(), run.sfidx.data(), &liwk, run.iwork.data(), &lrwk, run.rwork.data(),
          &run.lustd, &run.luerr, &nerr, 1);
  return nerr == 0;
}

// Writes values over those of the start export for variables that roles holds fixed. Feed words 1
// to 3 and the mole fractions from word 6 on are copied, while the stream's entries 4 and 5 are
// computed.
void TankFamily::specify(BlockRun& run) {
  kinrx::KinCfg& v = run.cfg->v();
  const std::int64_t n = run.ncomp;
  at(run, kinrx::CB_FEED, 1) = v.FEEDSPEC(1);
  at(run, kinrx::CB_FEED, 2) = v.FEEDSPEC(2);
  at(run, kinrx::CB_FEED, 3) = v.FEEDSPEC(3);
  for (std::int64_t i = 1; i <= n; ++i) at(run, kinrx::CB_FEEDX, i) = v.FEEDSPEC(5 + i);
  // The feed's molar enthalpy and volume from the host's property routine.
  feed_enthalpy_volume(run, at(run, kinrx::CB_FEED, 4), at(run, kinrx::CB_FEED, 5));
  at(run, kinrx::CB_VOL) = v.RCTPAR(4);
  // Option 42 sets the product temperature to that of the feed; otherwise the heat duty is set to
  // zero. roles makes the same test, and the two must agree, or a variable would be fixed at a
  // value that was not specified here.
  if (v.CFGOPT(4) == 42)
    at(run, kinrx::CB_PROD, 2) = v.FEEDSPEC(2);
  else
    at(run, kinrx::CB_DUTY) = 0.0;
  at(run, kinrx::CB_DP) = 0.0;
  // The holdup words exist only under some options. Without the length test the value would
  // overwrite the variable that follows the empty block.
  if (length(run, kinrx::CB_HOLD1) > 0) at(run, kinrx::CB_HOLD1) = v.RCTPAR(5);
  if (length(run, kinrx::CB_HOLD2) > 0) at(run, kinrx::CB_HOLD2) = v.RCTPAR(6);
}

// Starts with everything Free and then marks whole blocks. A block that is empty in this layout is
// passed over, so the lists need no tests for options.
void TankFamily::roles(BlockRun& run) {
  kinrx::KinCfg& v = run.cfg->v();
  run.role.assign(static_cast<std::size_t>(run.nvar), VarRole::Free);
  auto set = [&](std::int64_t b, VarRole r) {
    for (std::int64_t p = first(run, b); p < first(run, b) + length(run, b); ++p)
      run.role[static_cast<std::size_t>(p - 1)] = r;
  };
  for (std::int64_t b : {kinrx::CB_FEED, kinrx::CB_FEEDX, kinrx::CB_VOL, kinrx::CB_DP, kinrx::CB_HOLD1,
                         kinrx::CB_HOLD2, kinrx::CB_ACT, kinrx::CB_TREF, kinrx::CB_LNA, kinrx::CB_EA, kinrx::CB_TEXP,
                         kinrx::CB_KEQMUL, kinrx::CB_KEQCOF})
    set(b, VarRole::Fixed);
  // Only the stream's second entry, the temperature, is fixed. For a block starting at position 20
  // that is position 21, which is index 20.
  if (v.CFGOPT(4) == 42)
    run.role[static_cast<std::size_t>(first(run, kinrx::CB_PROD) + 1 - 1)] = VarRole::Fixed;
  else
    set(kinrx::CB_DUTY, VarRole::Fixed);
  for (std::int64_t b : {kinrx::CB_EXTCF, kinrx::CB_EXGRP, kinrx::CB_USR2, kinrx::CB_USR5, kinrx::CB_USR4,
                         kinrx::CB_USR7, kinrx::CB_USR3, kinrx::CB_USR6})
    set(b, VarRole::Optional);
}

// Builds the texts by which messages name variables and equations. The functions stored here look
// names up when called and keep pointers to the configuration and the run, so both must outlive
// run.names.
void TankFamily::names(BlockRun& run) {
  kinrx::KinCfg* v = &run.cfg->v();
  const std::int64_t n = run.ncomp, nrxn = run.nrxn;
  auto comp = [v](std::int64_t i) { return trimmed(v->COMPNAM(i), v->COMPNAM.len); };
  auto rxn = [v](std::int64_t r) { return trimmed(v->RXNNAM(r), v->RXNNAM.len); };
  // The reaction whose record word w (and w2 when given) selects entry k:
  // the word's own numbering when it holds k, else the k-th such reaction.
  auto flagged = [v, nrxn, rxn](std::int64_t w, std::int64_t w2, bool numbered) {
    return [=](std::int64_t k) -> std::string {
      std::int64_t seen = 0;
      // With words 0, 2, 1 the numbering gives reaction 3 for entry 1, where plain counting would
      // give reaction 2.
      if (numbered)
        for (std::int64_t r = 1; r <= nrxn; ++r)
          if (v->RXNREC(w, r) == k && (w2 == 0 || v->RXNREC(w2, r) != 0)) return rxn(r);
      for (std::int64_t r = 1; r <= nrxn; ++r) {
        // Word 7 counts only when it is 2, the same test by which bind_config obtains ntexp. Words
        // 1, 2, 0, 2 thus put the second exponent at reaction 4.
        const bool on = w == 7 ? v->RXNREC(7, r) == 2 : v->RXNREC(w, r) != 0;
        // The increment stands last, so only reactions that pass both tests are counted.
        if (on && (w2 == 0 || v->RXNREC(w2, r) != 0) && ++seen == k) return rxn(r);
      }
      return std::string();
    };
  };
  static const char* kScalar[5] = {"flow", "temperature", "pressure", "molar enthalpy", "molar volume"};
  auto scalar = [](std::int64_t k) { return std::string(kScalar[k - 1]); };
  // Word 5 holds the number of a reversible reaction, so entry k belongs to the reaction that
  // carries k there.
  auto reversible = [v, nrxn, rxn](std::int64_t k) -> std::string {
    for (std::int64_t r = 1; r <= nrxn; ++r)
      if (v->RXNREC(5, r) == k) return rxn(r);
    return std::string();
  };
  // For reactions whose word 1 is 2, the coefficient lists hold the number of a coefficient
  // variable, stored as a real, hence the cast. The first entry equal to k gives the reaction and
  // the component.
  auto coefficient = [v, nrxn, rxn, comp](std::int64_t k) -> std::string {
    for (std::int64_t r = 1; r <= nrxn; ++r) {
      for (std::int64_t m = v->INTRPTR(r); m < v->INTRPTR(r + 1); ++m)
        if (v->RXNREC(1, r) == 2 && static_cast<std::int64_t>(v->INTRCOEF(m)) == k) return rxn(r) + " " + comp(v->INTRIDX(m));
      for (std::int64_t m = v->INTPPTR(r); m < v->INTPPTR(r + 1); ++m)
        if (v->RXNREC(1, r) == 2 && static_cast<std::int64_t>(v->INTPCOEF(m)) == k) return rxn(r) + " " + comp(v->INTPIDX(m));
    }
    return std::string();
  };
  const std::int64_t next = run.next;
  // Groups are numbered through all reactions whose word 2 is 601, and g counts those already
  // passed. With group counts 2 and 3, entry 4 is group 2 of the second such reaction.
  auto group = [v, next, rxn](std::int64_t k) -> std::string {
    std::int64_t g = 0;
    for (std::int64_t e = 1; e <= next; ++e) {
      if (v->RXNREC(2, v->EXTRXN(e)) != 601) continue;
      if (k <= g + v->EXTNGR(e)) return rxn(v->EXTRXN(e)) + " group " + std::to_string(k - g);
      g += v->EXTNGR(e);
    }
    return std::string();
  };
  // Entry 1 is the common factor, so the class names are shifted by one and entry 2 takes the
  // first of them.
  auto activity = [v](std::int64_t k) {
    return k == 1 ? std::string("common") : trimmed(v->ACTNAM(k - 1), v->ACTNAM.len);
  };
  // Four coefficients belong to each reversible reaction: k = 6 is coefficient 2 of the second
  // one.
  auto keqcof = [reversible](std::int64_t k) { return reversible((k - 1) / 4 + 1) + " " + std::to_string((k - 1) % 4 + 1); };
  // User variables by PROCUSER's names.
  auto user = [&run](int word) { return user_entity(run, word); };
  using E = std::function<std::string(std::int64_t)>;
  // The position in this table is the block's number in the layout, so the order must follow the
  // layout's. A nullptr marks a block whose title is name enough.
  const std::pair<const char*, E> blocks[36] = {
      {"feed stream", scalar},
      {"feed mole fractions", comp},
      {"feed mean molecular weight", nullptr},
      {"feed molar density", nullptr},
      {"feed composition (stream basis)", comp},
      {"product stream", scalar},
      {"product mole fractions", comp},
      {"product mean molecular weight", nullptr},
      {"product molar density", nullptr},
      {"product composition (stream basis)", comp},
      {"reactor volume", nullptr},
      {"residence time", nullptr},
      {"first holdup word", nullptr},
      {"second holdup word", nullptr},
      {"activity factors", activity},
      {"reference temperature", nullptr},
      {"first rate-constant parameters", rxn},
      {"second rate-constant parameters", rxn},
      {"temperature exponents", flagged(7, 0, false)},
      {"equilibrium multipliers", reversible},
      {"equilibrium coefficients", keqcof},
      {"extended-reaction coefficients", coefficient},
      {"extended-reaction group fractions", group},
      {"driving forces", comp},
      {"rate-constant variables", flagged(10, 0, true)},
      {"equilibrium-constant variables", flagged(10, 5, false)},
      {"user discretized variables (word 2)", user(2)},
      {"user nondiscretized variables (word 5)", user(5)},
      {"user discretized variables (word 4)", user(4)},
      {"user nondiscretized variables (word 7)", user(7)},
      {"user discretized variables (word 3)", user(3)},
      {"user nondiscretized variables (word 6)", user(6)},
      {"rate variables", flagged(8, 0, true)},
      {"net generation rates", comp},
      {"heat duty", nullptr},
      {"pressure drop", nullptr},
  };
  // Cleared first, so that a second call replaces the entries instead of adding to them.
  run.names.blocks.clear();
  for (std::int64_t b = 1; b <= 36; ++b)
    run.names.blocks.push_back({blocks[b - 1].first, first(run, b), length(run, b), blocks[b - 1].second});
  static const char* kGroups[7] = {"extended-reaction equations", "product phase closure", "kinetic rate block",
                                   "mole balances",               "energy balance",        "pressure relation",
                                   "volume relation"};
  run.names.rows.clear();
  // The stream relations come ahead of the groups; with n = 3 they are rows 1 to 10.
  run.names.rows.push_back({"stream relations", 1, 2 * n + 4});
  // The group pointers count from 1 behind the stream relations. With n = 3 and pointers beginning
  // 1, 1, 4, the first group is empty and the second covers rows 11 to 13.
  for (std::int64_t g = 1; g <= 7; ++g)
    run.names.rows.push_back({kGroups[g - 1], 2 * n + 4 + run.sgptr[static_cast<std::size_t>(g - 1)],
                              run.sgptr[static_cast<std::size_t>(g)] - run.sgptr[static_cast<std::size_t>(g - 1)]});
}

}  // namespace refhost
