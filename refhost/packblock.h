// The packed reactor block on the host's side: the arguments a host hands
// to WBT_RXRDTOB (the configuration's arrays and the family's layout,
// structure and collocation tables), the sizing call and the packing call,
// and a reader that finds every section of a stored block through its
// directory PACKDIR, so that a block can be unpacked, compared or handed on
// to the evaluation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/pack_args.h"
#include "refhost/kincfg_host.h"

namespace refhost {

// Section numbers of the packed block.  Sections 1 to 13 are the count
// words, 14 to 57 integer arrays (area 1), 58 to 73 real arrays (area 2),
// 74 the mechanism identifier (area 3).
namespace pk {
enum Section : int {
  NCOMP = 1, NRXN, NREV, NEXT, NEXTCF, NEXGRP, NTEXP, NACTCL, NEXGPT, NGRP, NVIDX, COUNT12, COUNT13,
  THERMO, CFGOPT, KINOPT, RXNREC, INTRPTR, INTPPTR, INTRIDX, INTPIDX, SPRPTR, SPRRXN, SPRPOS, SPPPTR,
  SPPRXN, SPPPOS, ORDPTR, ORDIDX, EXTRXN, EXTNGR, EXGPTR, EXGIDX, ACTPTR, ACTTAB, ACTLST, USRCLS, COMPTAB,
  VIDXTAB, GPTR, GIDX, GNZPTR, IROW, JCOL, SGRPW, SAPTR, SAIDX, SBIDX, SCPTR, SCIDX, SDIDX, SEPTR, SEIDX,
  SFPTR, SFIDX, SGPTR, DUTAB,
  INTRCOEF, INTPCOEF, ORDEXP, EXGMUL, TKREF, RXNLNA, RXNEA, KEQCOF, KEQMUL, RXNTEXP, MWCOMP, ATOMCNT,
  UNITCNV, KINRPAR, DUWRK, EPSPOW,
  MECHID
};
}  // namespace pk
constexpr int kPackSections = 74;

// Name of section k (1 to 74), "?" otherwise.
const char* pack_section_name(int k);
// Area of section k: 1, 2 or 3 (0 outside 1 to 74).
int pack_section_area(int k);

// The family's tables as its layout, collocation and structure exports
// leave them (a stirred tank passes a zeroed DUTAB).
struct FamilyTables {
  std::int64_t ngrp = 0, nvidx = 0;
  std::vector<std::int64_t> vidxtab, gptr, gidx, gnzptr, irow, jcol, sgrpw;
  std::vector<std::int64_t> saptr, saidx, sbidx, scptr, scidx, sdidx, septr, seidx, sfptr, sfidx, sgptr;
  std::vector<std::int64_t> dutab = std::vector<std::int64_t>(17, 0);
  std::vector<double> duwrk;
};

// The 85 arguments of one packing call.  Arguments 1 to 10 (mode, sizes,
// positions and areas) are set by the call; the rest come from the
// configuration pass, the family's tables and the host's own words.
class PackInputs {
 public:
  PackInputs();
  // The configuration's counts and arrays (NCOMP is KDIMS word 1, or the
  // pass's slot's SLOTDIMS word 1 when the host keeps slots; NTEXP the
  // reactions whose RXNREC word 7 is 2); MECHID from slot 1's name.
  void from_config(KinCfgHost& h);
  // The family's tables; they must outlive the packing call.
  void from_family(FamilyTables& f);
  void set_mechid(std::string_view id);

  // Address of argument k (1 to 85), set by name (the names of the
  // argument table) or number.
  void*& arg(int k) { return arg_[k - 1]; }
  void*& arg(std::string_view name);
  // Count words 1 to 13 and NACTPT, by argument name.
  std::int64_t& count(std::string_view name);
  void* const* args() const { return arg_; }

 private:
  void* arg_[kinrx::RXRDTOB_NARGS] = {};
  char mechid_[16];
  std::int64_t counts_[14] = {};  // arguments 12 to 25
  double tkref_ = 0.0, epspow_ = 1e-4;
};

// Calls WBT_RXRDTOB with the 85 addresses p.
void call_rxrdtob(void* const* p);

// One block as a host stores it: the three areas and where the block
// starts in each, with the sizes the packing reported.
struct PackedBlock {
  std::vector<std::int64_t> area1;
  std::vector<double> area2;
  std::string area3;
  std::int64_t ipos = 1, p2 = 1, p3 = 1;
  std::int64_t words1 = 0, words2 = 0, chars3 = 0;
};

// Sizes the areas from a call in mode 'I' (room for the block from the
// given positions) and packs the block into them.
PackedBlock pack_block(PackInputs& in, std::int64_t ipos = 1, std::int64_t p2 = 1, std::int64_t p3 = 1);

// A section as the directory places it.
struct SectionRef {
  int area = 0;
  std::int64_t pos = 0;  // 1-based position in its area
  std::int64_t len = 0;  // words (characters in area 3)
};

// Reads a stored block through PACKDIR.  Section k starts at directory
// word k; a count word is one word long, sections 57 (DUTAB), 73 (EPSPOW)
// and 74 (MECHID) have their fixed lengths of 17, 1 and 16, and every other
// section ends where the next one of its area starts.  The block must
// outlive the reader; the spans point into its areas.
class PackReader {
 public:
  explicit PackReader(const PackedBlock& b);
  // False when the directory does not describe a block inside the areas
  // (positions out of order or out of range, sizes that disagree with
  // those reported); error() says which section.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  SectionRef where(int k) const { return ref_[k]; }
  std::int64_t count(int k) const;                  // sections 1 to 13
  std::span<const std::int64_t> ints(int k) const;  // sections 1 to 57
  std::span<const double> reals(int k) const;       // sections 58 to 73
  std::string_view mechid() const;                  // section 74
  // COMPTAB word w (1 to 16) of component c from its field-major section.
  std::int64_t comptab(int w, std::int64_t c) const;

 private:
  const PackedBlock& b_;
  SectionRef ref_[kPackSections + 1];
  std::string error_;
};

}  // namespace refhost
