// The reaction store: the compiled reaction network in the host's arrays.
//
// Three stores (integrated, dynamic-equilibrium and equilibrium-ratio
// reactions) share one form: a reaction count with its capacity, reactant
// and product pointer lists (RPTR(1) = PPTR(1) = 1; the entries of reaction
// n run from RPTR(n) to RPTR(n+1)-1), index and coefficient lists whose
// slot just after the last entry holds 0, a record per reaction and a name
// per reaction.  RXNSLOT appends one reaction to one store; EXTGRPSLOT
// appends the product-group lists of one group-extended reaction.
//
// Every capacity is tested before a count is raised or anything is
// written, so a refused reaction leaves the store exactly as it was.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/ftypes.h"
#include "common/limits.h"
#include "config/kincfg_args.h"

namespace kinrx {

// Attribute words of one parsed reaction (the future record words).
struct RxnAttr {
  fint rkind = 1;    // 1 integrated, 2 dynamic equilibrium, 3 equilibrium ratio, 4 both 2 and 3
  fint type = 1;     // record word 1
  fint tcode = 101;  // record word 2
  fint uclass = 0;   // record word 3
  fint uexkind = 0;  // record word 4
  fint xrate = 1;    // rate as a variable (gives word 8)
  fint hete = 0;     // word 22
  fint kform = 1;    // word 7
  fint rsrc = 241;   // word 24
  fint rev = 0;      // reversibility flag: 0 "=>", -1 "<=>"
  fint third = 0;    // word 6
  fint off = 1;      // word 15
};

// Where a store's boxes go and which file they name.
struct BoxCtx {
  std::string_view file;  // shown in "  Reading "<file>" configuration file."
  fint lustd = 0, luerr = 0;
};

// An ERROR box on both message units (LUSTD first) with the Reading line
// naming ctx.file ("configuration file" or "mechanism file" as kind says).
void rxn_errbox(const BoxCtx& ctx, std::initializer_list<std::string_view> lines,
                std::string_view kind = "configuration", bool blank_after_reading = true);

// One of the three stores.
struct RxnStore {
  std::string_view name;  // 12 characters with their trailing blanks, for the boxes
  fint* count = nullptr;  // NRXN, NPSS or NEQL
  fint max = 0;           // reaction capacity
  Vec<fint> rptr, pptr;   // pointer lists (max+1 entries)
  Vec<fint> ridx, pidx;   // index lists
  Vec<freal> rcoef, pcoef;
  fint rmax = 0, pmax = 0;  // slot capacities the store is tested against
  fint rs = 1, ps = 1;      // running slot counters (next free slot)
  Mat<fint> rec;            // RXNREC (24 words) or PSSREC / EQLREC (5 words)
  bool integrated = false;  // the record has all 24 words
  StrArr names;             // RXNNAM, PSSNAM, EQLNAM
};

// The three stores over the configuration arguments, slot counters reset.
RxnStore integrated_store(KinCfg& a);
RxnStore pss_store(KinCfg& a);
RxnStore eql_store(KinCfg& a);

// One side of a reaction as RXNSLOT files it: the first side is stored as
// the reactants.
struct RxnSides {
  fint nr = 0;
  const fint* ridx = nullptr;
  const freal* rcoef = nullptr;
  fint np = 0;
  const fint* pidx = nullptr;
  const freal* pcoef = nullptr;
};

// Appends one reaction as number count+1 of the store, with its name and
// record words.  The reaction capacity and both slot capacities are tested
// first: a refusal writes the store's box, adds 1 to err and returns false
// with nothing changed.  On success count is raised, the pointers, entries
// and closing 0s are written, and true is returned.
bool RXNSLOT(const RxnAttr& at, bool micrev, RxnStore& s, const RxnSides& sides, std::string_view name,
             const BoxCtx& ctx, fint& err);

// The extended-group lists and their running counters.
struct ExtGroups {
  fint p = 1;  // pointer counter (entries of EXGPTR used)
  fint m = 0;  // member counter (entries of EXGIDX / EXGMUL used)
  fint* next = nullptr;
  fint* nexgrp = nullptr;
  Vec<fint> extngr, exgptr, exgidx;
  Vec<freal> exgmul;
};
ExtGroups ext_groups(KinCfg& a);

// Appends the product groups of one group-extended reaction (reaction
// NEXT).  Product k (1..nprod) lists its groups in glst(gptr(k) ..
// gptr(k+1)-1) with the multiplicity of each in gmul (1-based views).
// Repeated group numbers of a product merge into one entry whose
// multiplicity is the sum; a product with an empty list gets no entry.
// A full pointer or member list writes its box, adds 1 to err and returns
// false.
bool EXTGRPSLOT(fint nprod, fint ngrp, const fint* gptr, const fint* glst, const freal* gmul, ExtGroups& g,
                const BoxCtx& ctx, fint& err);

}  // namespace kinrx
