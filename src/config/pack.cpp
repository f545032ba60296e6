// WBT_RXRDTOB: everything the evaluation of one reactor block needs,
// copied into one flat host block (see pack_args.h for its areas).
//
// The section lengths come from the counts, from the last entries of the
// pointer lists and from DUTAB word 17, so a call in mode 'I' with the same
// arguments returns exactly the sizes that the packing fills.  Three
// sources are shorter than their sections: ACTTAB holds MAX_ACT_CLASSES
// classes while its section takes one class more than NACTCL, SGRPW holds
// one word per equation group while its section takes NGRP+1, and DUWRK
// holds DUTAB(17)-1 words while its section takes DUTAB(17).  Those are
// copied as far as the source goes and the rest of the section is zero.
// A count or pointer entry that would make a length negative, or a
// pointer list with no entries, gives an empty section in both modes.
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "common/limits.h"
#include "config/pack_args.h"

namespace kinrx {

namespace {

constexpr fint kMax = std::numeric_limits<fint>::max();

// Lengths and positions saturate instead of wrapping, so that absurd
// counts give sizes no host can allocate rather than small ones.
fint sat_add(fint x, fint y) {
  fint r = 0;
  if (__builtin_add_overflow(x, y, &r)) return y > 0 ? kMax : std::numeric_limits<fint>::min();
  return r;
}
fint sat_mul(fint x, fint y) {  // x, y >= 0
  fint r = 0;
  if (__builtin_mul_overflow(x, y, &r)) return kMax;
  return r;
}
fint nonneg(fint x) { return x < 0 ? 0 : x; }
fint lmin(fint x, fint y) { return x < y ? x : y; }

// Length of a list sized by entry k of its pointer list: ptr(k) - 1, empty
// when the pointer list has no entry k.
fint ptr_len(const fint* ptr, fint k) { return k < 1 ? 0 : nonneg(sat_add(ptr[k - 1], -1)); }

// Entries of a list of count + 1 entries.
fint plus1(fint count) { return nonneg(sat_add(count, 1)); }

struct Sect {
  const fint* isrc = nullptr;   // area 1 source
  const freal* rsrc = nullptr;  // area 2 source
  fint len = 0;                 // words of the section
  fint have = 0;                // words taken from the source; the rest is zero
  bool turn = false;            // COMPTAB rearranged field by field
};

struct Layout {
  Sect s[PACK_SECTIONS + 1];
  fint pos[PACK_SECTIONS + 1] = {};
  fint words1 = 0, words2 = 0;
};

void take(Sect& s, const fint* src, fint len) {
  s.isrc = src;
  s.len = s.have = len;
}
void take(Sect& s, const freal* src, fint len) {
  s.rsrc = src;
  s.len = s.have = len;
}

// Sections 14 to 73 with their sources and lengths, and the positions of
// every section.
void layout(const PackArgs& a, Layout& l) {
  const fint ncomp = nonneg(*a.NCOMP), nrxn = nonneg(*a.NRXN), nrev = nonneg(*a.NREV);
  const fint ngrp = *a.NGRP;
  const fint rxn1 = plus1(*a.NRXN), comp1 = plus1(*a.NCOMP), grp1 = plus1(ngrp);
  Sect* s = l.s;

  take(s[14], a.THERMO, THERMO_WORDS);
  take(s[15], a.CFGOPT, CFGOPT_WORDS);
  take(s[16], a.KINOPT, KINOPT_WORDS);
  take(s[17], a.RXNREC, sat_mul(RXNREC_WORDS, nrxn));
  take(s[18], a.INTRPTR, rxn1);
  take(s[19], a.INTPPTR, rxn1);
  const fint nrc = ptr_len(a.INTRPTR, rxn1), npc = ptr_len(a.INTPPTR, rxn1);
  take(s[20], a.INTRIDX, nrc);
  take(s[21], a.INTPIDX, npc);
  take(s[22], a.SPRPTR, comp1);
  const fint nspr = ptr_len(a.SPRPTR, comp1);
  take(s[23], a.SPRRXN, nspr);
  take(s[24], a.SPRPOS, nspr);
  take(s[25], a.SPPPTR, comp1);
  const fint nspp = ptr_len(a.SPPPTR, comp1);
  take(s[26], a.SPPRXN, nspp);
  take(s[27], a.SPPPOS, nspp);
  take(s[28], a.ORDPTR, rxn1);
  const fint nord = ptr_len(a.ORDPTR, rxn1);
  take(s[29], a.ORDIDX, nord);
  take(s[30], a.EXTRXN, nonneg(*a.NEXT));
  take(s[31], a.EXTNGR, nonneg(*a.NEXT));
  const fint nexgpt = nonneg(*a.NEXGPT), nactpt = nonneg(*a.NACTPT);
  take(s[32], a.EXGPTR, nexgpt);
  const fint nexg = ptr_len(a.EXGPTR, nexgpt);
  take(s[33], a.EXGIDX, nexg);
  take(s[34], a.ACTPTR, nactpt);
  take(s[35], a.ACTTAB, sat_mul(ACTTAB_WORDS, plus1(*a.NACTCL)));
  s[35].have = lmin(s[35].len, ACTTAB_WORDS * MAX_ACT_CLASSES);
  take(s[36], a.ACTLST, ptr_len(a.ACTPTR, nactpt));
  take(s[37], a.USRCLS, 10 * (MAX_USER_CLASSES + 1));
  take(s[38], a.COMPTAB, sat_mul(COMPTAB_WORDS, ncomp));
  s[38].turn = true;

  take(s[39], a.VIDXTAB, nonneg(*a.NVIDX));
  take(s[40], a.GPTR, grp1);
  take(s[41], a.GIDX, ptr_len(a.GPTR, grp1));
  take(s[42], a.GNZPTR, grp1);
  const fint nnz = ptr_len(a.GNZPTR, grp1);
  take(s[43], a.IROW, nnz);
  take(s[44], a.JCOL, nnz);
  take(s[45], a.SGRPW, grp1);
  s[45].have = lmin(grp1, nonneg(ngrp));
  take(s[46], a.SAPTR, grp1);
  const fint nsa = ptr_len(a.SAPTR, grp1);
  take(s[47], a.SAIDX, nsa);
  take(s[48], a.SBIDX, nsa);
  take(s[49], a.SCPTR, grp1);
  const fint nsc = ptr_len(a.SCPTR, grp1);
  take(s[50], a.SCIDX, nsc);
  take(s[51], a.SDIDX, nsc);
  take(s[52], a.SEPTR, grp1);
  take(s[53], a.SEIDX, ptr_len(a.SEPTR, grp1));
  take(s[54], a.SFPTR, grp1);
  take(s[55], a.SFIDX, ptr_len(a.SFPTR, grp1));
  take(s[56], a.SGPTR, grp1);
  take(s[57], a.DUTAB, 17);

  take(s[58], a.INTRCOEF, nrc);
  take(s[59], a.INTPCOEF, npc);
  take(s[60], a.ORDEXP, nord);
  take(s[61], a.EXGMUL, nexg);
  take(s[62], a.TKREF, 1);
  take(s[63], a.RXNLNA, nrxn);
  take(s[64], a.RXNEA, nrxn);
  take(s[65], a.KEQCOF, sat_mul(4, nrev));
  take(s[66], a.KEQMUL, nrev);
  take(s[67], a.RXNTEXP, nonneg(*a.NTEXP));
  take(s[68], a.MWCOMP, ncomp);
  take(s[69], a.ATOMCNT, sat_mul(5, ncomp));
  take(s[70], a.UNITCNV, 10);
  take(s[71], a.KINRPAR, 10);
  take(s[72], a.DUWRK, nonneg(a.DUTAB[16]));
  s[72].have = lmin(s[72].len, nonneg(sat_add(a.DUTAB[16], -1)));
  take(s[73], a.EPSPOW, 1);

  // The count words: sections 10 (NGRP) and 11 (NVIDX) stand in the other
  // order in the block.
  const fint ipos = *a.IPOS;
  for (int k = 1; k <= PACK_COUNTS; ++k) l.pos[k] = sat_add(ipos, PACK_SECTIONS + k - 1);
  l.pos[10] = sat_add(ipos, PACK_SECTIONS + 10);
  l.pos[11] = sat_add(ipos, PACK_SECTIONS + 9);
  fint p = sat_add(ipos, PACK_SECTIONS + PACK_COUNTS);
  fint words = PACK_SECTIONS + PACK_COUNTS;
  for (int k = PACK_COUNTS + 1; k <= PACK_LAST_AREA1; ++k) {
    l.pos[k] = p;
    p = sat_add(p, s[k].len);
    words = sat_add(words, s[k].len);
  }
  l.words1 = words;
  p = *a.P2;
  words = 0;
  for (int k = PACK_LAST_AREA1 + 1; k <= PACK_LAST_AREA2; ++k) {
    l.pos[k] = p;
    p = sat_add(p, s[k].len);
    words = sat_add(words, s[k].len);
  }
  l.words2 = words;
  l.pos[PACK_SECTIONS] = *a.P3;
}

// Section s at 1-based position pos of an area starting at base.
template <class T>
void copy_section(T* base, fint pos, const T* src, const Sect& s) {
  if (s.len <= 0) return;
  T* const dst = base + (pos - 1);
  if (s.have > 0) std::memcpy(dst, src, static_cast<std::size_t>(s.have) * sizeof(T));
  for (fint k = s.have; k < s.len; ++k) dst[k] = T{};
}

// COMPTAB turned field-major: block w holds word w of components 1 to n.
void copy_turned(fint* base, fint pos, const fint* src, fint ncomp) {
  fint* const dst = base + (pos - 1);
  for (fint w = 0; w < COMPTAB_WORDS; ++w)
    for (fint c = 0; c < ncomp; ++c) dst[w * ncomp + c] = src[c * COMPTAB_WORDS + w];
}

// The export's parameter types must agree with the table's kinds.
template <class F>
struct params;
template <class R, class... A>
struct params<R(A...)> {
  using type = std::tuple<A...>;
};
using export_params = params<decltype(WBT_RXRDTOB)>::type;
static_assert(std::tuple_size_v<export_params> == RXRDTOB_NARGS, "the export takes 85 arguments");

template <class T>
constexpr char kind_of = std::is_same_v<T, char*>           ? 'C'
                         : std::is_same_v<T, std::int64_t*> ? 'I'
                         : std::is_same_v<T, double*>       ? 'R'
                                                            : '?';
// Scalars and arrays travel alike, by address.
constexpr char by_address(char k) { return k == 'i' ? 'I' : (k == 'r' ? 'R' : k); }
template <std::size_t... I>
constexpr bool kinds_match(std::index_sequence<I...>) {
  return ((by_address(kPackArgSpecs[I].kind) == kind_of<std::tuple_element_t<I, export_params>>) && ...);
}
static_assert(kinds_match(std::make_index_sequence<RXRDTOB_NARGS>{}), "export parameter types disagree with the table");

}  // namespace

void RXRDTOB(const PackArgs& a) {
  const bool sizes_only = *a.MODE == 'I';
  if (sizes_only) *a.IPOS = 0;
  Layout l;
  layout(a, l);
  *a.NWORDS1 = l.words1;
  *a.NWORDS2 = l.words2;
  *a.NCHARS3 = static_cast<fint>(LEN_MECHID);
  if (sizes_only) return;
  // Positions before an area's first word, or a block larger than any
  // area can be, are not packed: the areas stay as they are.
  if (*a.IPOS < 1 || *a.P2 < 1 || *a.P3 < 1) return;
  if (sat_add(*a.IPOS, l.words1) == kMax || sat_add(*a.P2, l.words2) == kMax) return;

  const fint ipos = *a.IPOS;
  for (int k = 1; k <= PACK_SECTIONS; ++k) a.AREA1[ipos - 1 + k - 1] = l.pos[k];
  const fint* const counts[PACK_COUNTS + 1] = {nullptr,  a.NCOMP,  a.NRXN,  a.NREV,   a.NEXT,     a.NEXTCF,  a.NEXGRP,
                                               a.NTEXP,  a.NACTCL, a.NEXGPT, a.NGRP, a.NVIDX, a.NCOUNT12, a.NCOUNT13};
  for (int k = 1; k <= PACK_COUNTS; ++k) a.AREA1[l.pos[k] - 1] = *counts[k];
  for (int k = PACK_COUNTS + 1; k <= PACK_LAST_AREA1; ++k) {
    const Sect& s = l.s[k];
    if (s.turn) {
      if (s.len > 0) copy_turned(a.AREA1, l.pos[k], s.isrc, s.len / COMPTAB_WORDS);
    } else {
      copy_section(a.AREA1, l.pos[k], s.isrc, s);
    }
  }
  for (int k = PACK_LAST_AREA1 + 1; k <= PACK_LAST_AREA2; ++k) copy_section(a.AREA2, l.pos[k], l.s[k].rsrc, l.s[k]);
  std::memcpy(a.AREA3 + (*a.P3 - 1), a.MECHID, LEN_MECHID);
}

}  // namespace kinrx

KINRX_EXPORT void WBT_RXRDTOB(
    char* a1, std::int64_t* a2, std::int64_t* a3, std::int64_t* a4, std::int64_t* a5, std::int64_t* a6, double* a7,
    std::int64_t* a8, std::int64_t* a9, char* a10, char* a11, std::int64_t* a12, std::int64_t* a13, std::int64_t* a14,
    std::int64_t* a15, std::int64_t* a16, std::int64_t* a17, std::int64_t* a18, std::int64_t* a19, std::int64_t* a20,
    std::int64_t* a21, std::int64_t* a22, std::int64_t* a23, std::int64_t* a24, std::int64_t* a25, std::int64_t* a26,
    std::int64_t* a27, std::int64_t* a28, std::int64_t* a29, std::int64_t* a30, std::int64_t* a31, std::int64_t* a32,
    std::int64_t* a33, std::int64_t* a34, std::int64_t* a35, std::int64_t* a36, std::int64_t* a37, std::int64_t* a38,
    std::int64_t* a39, std::int64_t* a40, std::int64_t* a41, std::int64_t* a42, std::int64_t* a43, std::int64_t* a44,
    std::int64_t* a45, std::int64_t* a46, std::int64_t* a47, std::int64_t* a48, std::int64_t* a49, std::int64_t* a50,
    std::int64_t* a51, std::int64_t* a52, std::int64_t* a53, std::int64_t* a54, std::int64_t* a55, std::int64_t* a56,
    std::int64_t* a57, std::int64_t* a58, std::int64_t* a59, std::int64_t* a60, std::int64_t* a61, std::int64_t* a62,
    std::int64_t* a63, std::int64_t* a64, std::int64_t* a65, std::int64_t* a66, std::int64_t* a67, std::int64_t* a68,
    double* a69, double* a70, double* a71, double* a72, double* a73, double* a74, double* a75, double* a76, double* a77,
    double* a78, double* a79, double* a80, double* a81, double* a82, std::int64_t* a83, double* a84, double* a85) {
  void* const p[kinrx::RXRDTOB_NARGS] = {
      a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8,  a9,  a10, a11, a12, a13, a14, a15, a16, a17,
      a18, a19, a20, a21, a22, a23, a24, a25, a26, a27, a28, a29, a30, a31, a32, a33, a34,
      a35, a36, a37, a38, a39, a40, a41, a42, a43, a44, a45, a46, a47, a48, a49, a50, a51,
      a52, a53, a54, a55, a56, a57, a58, a59, a60, a61, a62, a63, a64, a65, a66, a67, a68,
      a69, a70, a71, a72, a73, a74, a75, a76, a77, a78, a79, a80, a81, a82, a83, a84, a85};
  kinrx::PackArgs a;
  kinrx::rxrdtob_bind(a, p);
  kinrx::RXRDTOB(a);
}
