/*
 * Collects the 85 argument addresses of WBT_RXRDTOB, calls it once to size a block and once to
 * fill it, and reads a stored block back through its directory. PackInputs keeps addresses of the
 * configuration and family arrays rather than copies, so both sources must stay in place until
 * pack_block returns. from_config and from_family fill different arguments and may run in either
 * order before pack_block. PackReader checks the whole directory in its constructor; its accessors
 * then rely on the checked positions and give empty or zero results for a rejected block.
 */
#include "refhost/packblock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace refhost {

namespace {

// Entry 0 is a filler, so a section number from 1 indexes the table directly; the order must
// follow pk::Section.
constexpr const char* kNames[kPackSections + 1] = {
    "?",        "NCOMP",    "NRXN",     "NREV",    "NEXT",    "NEXTCF",  "NEXGRP",  "NTEXP",   "NACTCL",
    "NEXGPT",   "NGRP",     "NVIDX",    "COUNT12", "COUNT13", "THERMO",  "CFGOPT",  "KINOPT",  "RXNREC",
    "INTRPTR",  "INTPPTR",  "INTRIDX",  "INTPIDX", "SPRPTR",  "SPRRXN",  "SPRPOS",  "SPPPTR",  "SPPRXN",
    "SPPPOS",   "ORDPTR",   "ORDIDX",   "EXTRXN",  "EXTNGR",  "EXGPTR",  "EXGIDX",  "ACTPTR",  "ACTTAB",
    "ACTLST",   "USRCLS",   "COMPTAB",  "VIDXTAB", "GPTR",    "GIDX",    "GNZPTR",  "IROW",    "JCOL",
    "SGRPW",    "SAPTR",    "SAIDX",    "SBIDX",   "SCPTR",   "SCIDX",   "SDIDX",   "SEPTR",   "SEIDX",
    "SFPTR",    "SFIDX",    "SGPTR",    "DUTAB",   "INTRCOEF", "INTPCOEF", "ORDEXP", "EXGMUL",  "TKREF",
    "RXNLNA",   "RXNEA",    "KEQCOF",   "KEQMUL",  "RXNTEXP", "MWCOMP",  "ATOMCNT", "UNITCNV", "KINRPAR",
    "DUWRK",    "EPSPOW",   "MECHID"};

// Sections are numbered area by area, so these two bounds decide the area: 57 is in area 1, 58 in
// area 2 and 74 in area 3.
constexpr int kLastArea1 = pk::DUTAB;
constexpr int kLastArea2 = pk::EPSPOW;

// Returns the 1-based argument number, or 0 for an unknown name, which both callers answer by
// aborting.
int arg_number(std::string_view name) {
  for (int k = 0; k < kinrx::RXRDTOB_NARGS; ++k)
    if (name == kinrx::kPackArgSpecs[k].name) return k + 1;
  return 0;
}

// data() of an empty vector need not be null, so an empty table is given an explicit null address.
std::int64_t* ints_of(std::vector<std::int64_t>& v) { return v.empty() ? nullptr : v.data(); }

}  // namespace

const char* pack_section_name(int k) { return k >= 1 && k <= kPackSections ? kNames[k] : "?"; }

int pack_section_area(int k) {
  if (k < 1 || k > kPackSections) return 0;
  return k <= kLastArea1 ? 1 : (k <= kLastArea2 ? 2 : 3);
}

// Registers the object's own words once; later setters change their values and leave the addresses
// alone. The addresses point into this object, so it is to be used in place, not copied.
PackInputs::PackInputs() {
  std::memset(mechid_, ' ', sizeof mechid_);
  for (int k = 12; k <= 25; ++k) arg(k) = &counts_[k - 12];
  arg("MECHID") = mechid_;
  arg("TKREF") = &tkref_;
  arg("EPSPOW") = &epspow_;
}

void*& PackInputs::arg(std::string_view name) {
  const int k = arg_number(name);
  if (k == 0) {
    std::fprintf(stderr, "refhost: no packing argument named %.*s\n", static_cast<int>(name.size()), name.data());
    std::abort();
  }
  return arg(k);
}

// Arguments 12 to 25 map to counts_[0] to counts_[13], so argument 14 is counts_[2]. The range
// test also refuses an unknown name, whose number is 0.
std::int64_t& PackInputs::count(std::string_view name) {
  const int k = arg_number(name);
  if (k < 12 || k > 25) {
    std::fprintf(stderr, "refhost: %.*s is not a packing count\n", static_cast<int>(name.size()), name.data());
    std::abort();
  }
  return counts_[k - 12];
}

// The field is blank-padded to 16 characters without a terminating null; a longer name is cut.
void PackInputs::set_mechid(std::string_view id) {
  std::memset(mechid_, ' ', sizeof mechid_);
  std::memcpy(mechid_, id.data(), id.size() < sizeof mechid_ ? id.size() : sizeof mechid_);
}

void PackInputs::from_config(KinCfgHost& h) {
  kinrx::KinCfg& v = h.v();
  // A host that keeps the mechanism in its slot handed the pass that slot's
  // dimensions as KDIMS: the count is in SLOTDIMS, KDIMS itself untouched.
  const std::int64_t slot = *v.IMECH;
  // The range test guards the use of slot as an index into SLOTDIMS.
  const bool kept = h.keep_slots && slot >= 1 && slot <= kinrx::MAX_MECH;
  count("NCOMP") = kept ? v.SLOTDIMS(1, slot) : v.KDIMS(1);
  count("NRXN") = *v.NRXN;
  count("NREV") = *v.NREV;
  count("NEXT") = *v.NEXT;
  count("NEXTCF") = *v.NEXTCF;
  count("NEXGRP") = *v.NEXGRP;
  std::int64_t ntexp = 0;
  // The second bound keeps r within RXNREC when NRXN is larger. Reactions with 2, 0 and 2 in word
  // 7 give NTEXP 2.
  for (std::int64_t r = 1; r <= *v.NRXN && r <= v.RXNREC.nj; ++r) ntexp += v.RXNREC(7, r) == 2 ? 1 : 0;
  count("NTEXP") = ntexp;
  count("NACTCL") = *v.NACTCL;
  count("NACTPT") = *v.NACTPT;
  count("NEXGPT") = *v.NEXGPT;
  // Configuration arrays, by the names both argument tables share.
  static constexpr const char* kShared[] = {
      "THERMO", "CFGOPT",  "KINOPT",  "RXNREC",  "INTRPTR", "INTPPTR", "INTRIDX", "INTPIDX", "SPRPTR",
      "SPRRXN", "SPRPOS",  "SPPPTR",  "SPPRXN",  "SPPPOS",  "ORDPTR",  "ORDIDX",  "EXTRXN",  "EXTNGR",
      "EXGPTR", "EXGIDX",  "ACTPTR",  "ACTTAB",  "ACTLST",  "USRCLS",  "COMPTAB", "INTRCOEF", "INTPCOEF",
      "ORDEXP", "EXGMUL",  "RXNLNA",  "RXNEA",   "KEQCOF",  "KEQMUL",  "RXNTEXP", "MWCOMP",  "ATOMCNT",
      "UNITCNV", "KINRPAR"};
  for (const char* n : kShared) {
    int k = 0;
    while (k < kinrx::KINCFG_NARGS && std::string_view(kinrx::kKinCfgArgSpecs[k].name) != n) ++k;
    // k counts from 0 in the table, while both arg functions count from 1.
    arg(n) = h.arg(k + 1);
  }
  // These two are copied, unlike the arrays above, so a later change in the configuration needs
  // another from_config.
  tkref_ = *v.TKREF;
  epspow_ = *v.EPSOUT;
  set_mechid(std::string_view(v.MECHNAM(1), v.MECHNAM.len));
}

void PackInputs::from_family(FamilyTables& f) {
  count("NGRP") = f.ngrp;
  count("NVIDX") = f.nvidx;
  const std::pair<const char*, std::vector<std::int64_t>*> lists[] = {
      {"VIDXTAB", &f.vidxtab}, {"GPTR", &f.gptr},   {"GIDX", &f.gidx},   {"GNZPTR", &f.gnzptr},
      {"IROW", &f.irow},       {"JCOL", &f.jcol},   {"SGRPW", &f.sgrpw}, {"SAPTR", &f.saptr},
      {"SAIDX", &f.saidx},     {"SBIDX", &f.sbidx}, {"SCPTR", &f.scptr}, {"SCIDX", &f.scidx},
      {"SDIDX", &f.sdidx},     {"SEPTR", &f.septr}, {"SEIDX", &f.seidx}, {"SFPTR", &f.sfptr},
      {"SFIDX", &f.sfidx},     {"SGPTR", &f.sgptr}, {"DUTAB", &f.dutab}};
  // The addresses are those of the vectors' present storage; call from_family again after resizing
  // one.
  for (const auto& [n, v] : lists) arg(n) = ints_of(*v);
  arg("DUWRK") = f.duwrk.empty() ? nullptr : f.duwrk.data();
}

// void* hides the types, so each letter must match the parameter order of WBT_RXRDTOB: 1, 10 and
// 11 are characters, 7, 69 to 82, 84 and 85 reals, and the others integers.
void call_rxrdtob(void* const* p) {
  auto I = [p](int k) { return static_cast<std::int64_t*>(p[k - 1]); };
  auto R = [p](int k) { return static_cast<double*>(p[k - 1]); };
  auto C = [p](int k) { return static_cast<char*>(p[k - 1]); };
  WBT_RXRDTOB(C(1), I(2), I(3), I(4), I(5), I(6), R(7), I(8), I(9), C(10), C(11), I(12), I(13), I(14), I(15), I(16),
              I(17), I(18), I(19), I(20), I(21), I(22), I(23), I(24), I(25), I(26), I(27), I(28), I(29), I(30), I(31),
              I(32), I(33), I(34), I(35), I(36), I(37), I(38), I(39), I(40), I(41), I(42), I(43), I(44), I(45), I(46),
              I(47), I(48), I(49), I(50), I(51), I(52), I(53), I(54), I(55), I(56), I(57), I(58), I(59), I(60), I(61),
              I(62), I(63), I(64), I(65), I(66), I(67), I(68), R(69), R(70), R(71), R(72), R(73), R(74), R(75), R(76),
              R(77), R(78), R(79), R(80), R(81), R(82), I(83), R(84), R(85));
}

PackedBlock pack_block(PackInputs& in, std::int64_t ipos, std::int64_t p2, std::int64_t p3) {
  PackedBlock b;
  char mode = 'I';
  std::int64_t pos1 = ipos, pos2 = p2, pos3 = p3;
  // The areas have no size yet, so the first call gets single local words in their place.
  std::int64_t no_int = 0;
  double no_real = 0.0;
  char no_char = ' ';
  in.arg(1) = &mode;
  in.arg(2) = &b.words1;
  in.arg(3) = &pos1;
  in.arg(4) = &no_int;
  in.arg(5) = &b.words2;
  in.arg(6) = &pos2;
  in.arg(7) = &no_real;
  in.arg(8) = &b.chars3;
  in.arg(9) = &pos3;
  in.arg(10) = &no_char;
  call_rxrdtob(in.args());

  b.ipos = ipos;
  b.p2 = p2;
  b.p3 = p3;
  // Each area also holds the elements before the block. With ipos 101 and words1 400 it gets 500
  // words, and the block takes positions 101 to 500.
  b.area1.assign(static_cast<std::size_t>(ipos - 1 + b.words1), 0);
  b.area2.assign(static_cast<std::size_t>(p2 - 1 + b.words2), 0.0);
  b.area3.assign(static_cast<std::size_t>(p3 - 1 + b.chars3), ' ');
  mode = 'P';
  pos1 = ipos;
  in.arg(4) = b.area1.data();
  in.arg(7) = b.area2.data();
  in.arg(10) = b.area3.data();
  call_rxrdtob(in.args());
  // These arguments point to locals and to the areas of b, so they are cleared before those
  // addresses go stale; in can then serve another call.
  for (int k = 1; k <= 10; ++k) in.arg(k) = nullptr;
  return b;
}

PackReader::PackReader(const PackedBlock& b) : b_(b) {
  const auto size1 = static_cast<std::int64_t>(b.area1.size());
  const auto size2 = static_cast<std::int64_t>(b.area2.size());
  const auto size3 = static_cast<std::int64_t>(b.area3.size());
  // Keeps the first failure only, since later ones may merely follow from it.
  auto fail = [this](int k, const char* what) {
    if (error_.empty()) error_ = std::string("section ") + std::to_string(k) + " (" + kNames[k] + "): " + what;
  };
  // The directory must lie wholly inside area 1 before dir reads it. On this return the sections
  // keep their default length 0, so the accessors give nothing.
  if (b.ipos < 1 || b.ipos - 1 + kPackSections > size1) {
    error_ = "the directory lies outside area 1";
    return;
  }
  auto dir = [&](int k) { return b.area1[static_cast<std::size_t>(b.ipos - 1 + k - 1)]; };
  for (int k = 1; k <= kPackSections; ++k) {
    SectionRef& r = ref_[k];
    r.area = pack_section_area(k);
    r.pos = dir(k);
    // DUTAB, EPSPOW and MECHID end their areas, so no following directory word can give their
    // length. Elsewhere the difference of neighbours does: starts 75 and 150 give 75 words. An
    // overflowing difference becomes -1 and is reported as a reversed pair.
    if (k <= 13)
      r.len = 1;
    else if (k == pk::DUTAB)
      r.len = 17;
    else if (k == pk::EPSPOW)
      r.len = 1;
    else if (k == pk::MECHID)
      r.len = 16;
    else if (__builtin_sub_overflow(dir(k + 1), dir(k), &r.len))
      r.len = -1;
    const std::int64_t size = r.area == 1 ? size1 : (r.area == 2 ? size2 : size3);
    // Position size + 1 is allowed for an empty section at the end of an area: with size 500,
    // position 501 passes with length 0 and fails with 1. Subtracting from size avoids an overflow
    // in pos + len.
    if (r.len < 0) fail(k, "ends before it starts");
    else if (r.pos < 1 || r.pos > size + 1 || r.len > size - (r.pos - 1)) fail(k, "lies outside its area");
  }
  if (ref_[pk::THERMO].pos <= b.ipos - 1 + kPackSections) fail(pk::THERMO, "overlaps the directory");
  // A reported size of 0 skips the comparison. With ipos 101 and DUTAB at 484, 484 + 17 - 101
  // gives 400 words.
  if (b.words1 != 0 && ref_[pk::DUTAB].pos + 17 - b.ipos != b.words1) fail(pk::DUTAB, "does not end the block");
  if (b.words2 != 0 && ref_[pk::EPSPOW].pos + 1 - ref_[pk::INTRCOEF].pos != b.words2)
    fail(pk::EPSPOW, "does not end area 2's part");
  // One bad section empties them all, so no accessor returns part of a rejected block.
  if (!ok())
    for (auto& r : ref_) r = SectionRef{};
}

// 0 also stands for a wrong k or a rejected block; ok() tells these from a true zero count.
std::int64_t PackReader::count(int k) const {
  const auto s = ints(k);
  return k >= 1 && k <= 13 && !s.empty() ? s[0] : 0;
}

// k is tested before it indexes ref_, and a section of another area yields an empty span.
std::span<const std::int64_t> PackReader::ints(int k) const {
  if (k < 1 || k > kLastArea1 || ref_[k].len <= 0) return {};
  return {b_.area1.data() + (ref_[k].pos - 1), static_cast<std::size_t>(ref_[k].len)};
}

std::span<const double> PackReader::reals(int k) const {
  if (k <= kLastArea1 || k > kLastArea2 || ref_[k].len <= 0) return {};
  return {b_.area2.data() + (ref_[k].pos - 1), static_cast<std::size_t>(ref_[k].len)};
}

std::string_view PackReader::mechid() const {
  const SectionRef& r = ref_[pk::MECHID];
  if (r.len <= 0) return {};
  return {b_.area3.data() + (r.pos - 1), static_cast<std::size_t>(r.len)};
}

// The values of one word lie together for all components: with n = 3, word 2 of component 1 is at
// index 3. Bad indices or a section shorter than 16 * n words give 0.
std::int64_t PackReader::comptab(int w, std::int64_t c) const {
  const auto s = ints(pk::COMPTAB);
  const std::int64_t n = count(pk::NCOMP);
  if (w < 1 || w > 16 || c < 1 || c > n || static_cast<std::int64_t>(s.size()) < 16 * n) return 0;
  return s[static_cast<std::size_t>((w - 1) * n + (c - 1))];
}

}  // namespace refhost
