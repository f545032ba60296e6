// The trickle bed as the reference host drives it (see driver_trickle.h).
#include "refhost/driver_trickle.h"

#include "reactors/trickle/tricklelayout.h"

namespace refhost {

std::vector<unsigned char> trickle_roles(const std::vector<std::int64_t>& vidx,
                                         const std::vector<std::int64_t>& cfgopt, std::int64_t nglb,
                                         std::int64_t nvpt, std::int64_t ne, std::int64_t ncp) {
  using namespace kinrx;
  const std::int64_t npts = ne * (ncp + 1);
  std::vector<unsigned char> role(static_cast<std::size_t>(nglb + npts * nvpt), TUBE_FREE);
  const auto first = [&](std::int64_t k) { return vidx[static_cast<std::size_t>(k - 1)]; };
  const auto cell = [&](std::int64_t c, std::int64_t p) -> unsigned char& {
    return role[static_cast<std::size_t>(c - 1 + (p > 0 ? (p - 1) * nvpt : 0))];
  };
  const auto block = [&](std::int64_t k, unsigned char r, std::int64_t p) {
    for (std::int64_t c = first(k); c < first(k + 1); ++c) cell(c, p) = r;
  };
  for (std::int64_t k : {TB_FEED, TB_FEEDX, TB_TAUIN, TB_LEN, TB_L0, TB_DOIN, TB_DIIN, TB_DDIA, TB_CATRHO, TB_DPART,
                         TB_VOID, TB_DPZ, TB_POLY, TB_RADPAR, TB_HTC, TB_ACT, TB_TREF, TB_LNA, TB_EA, TB_TEXP,
                         TB_KEQMUL, TB_KEQCOF})
    block(k, TUBE_FIXED, 0);
  for (std::int64_t k : {TB_EXTCF, TB_EXTGRP, TB_USRG5, TB_USRG7, TB_USRG6}) block(k, TUBE_OPTIONAL, 0);
  for (std::int64_t p = 1; p <= npts; ++p)
    for (std::int64_t k : {TB_USRP2, TB_USRP4, TB_USRP3}) block(k, TUBE_OPTIONAL, p);
  // The outlet row ties the second term of the flue-gas integral to the
  // integral.
  const bool radiant = cfgopt[3] == 43;
  if (radiant) cell(first(TB_RADPAR) + 12, 0) = TUBE_FREE;
  for (std::int64_t e = 1; e <= ne; ++e)
    for (std::int64_t j = e == 1 ? 1 : 2; j <= ncp + 1; ++j) {
      const std::int64_t p = (e - 1) * (ncp + 1) + j;
      cell(first(TB_XFAC), p) = TUBE_FIXED;
      if (radiant) cell(first(TB_RADPT) + 9, p) = TUBE_FIXED;
    }
  return role;
}

std::vector<unsigned char> trickle_fixed(const std::vector<std::int64_t>& vidx,
                                         const std::vector<std::int64_t>& cfgopt, std::int64_t nglb,
                                         std::int64_t nvpt, std::int64_t ne, std::int64_t ncp) {
  std::vector<unsigned char> r = trickle_roles(vidx, cfgopt, nglb, nvpt, ne, ncp);
  for (auto& v : r) v = v != TUBE_FREE ? 1 : 0;
  return r;
}

}  // namespace refhost
