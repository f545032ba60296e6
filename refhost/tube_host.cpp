// The reference host's roles of a tubular block's variables (tube_host.h).
#include "refhost/tube_host.h"

namespace refhost {

std::vector<unsigned char> tube_roles(const std::vector<std::int64_t>& vidx, const std::vector<std::int64_t>& cfgopt,
                                      std::int64_t nglb, std::int64_t nvpt, std::int64_t ne, std::int64_t ncp) {
  const std::int64_t npts = ne * (ncp + 1);
  std::vector<unsigned char> role(static_cast<std::size_t>(nglb + npts * nvpt), TUBE_FREE);
  const auto block = [&](std::int64_t k, unsigned char r) {
    for (std::int64_t p = vidx[static_cast<std::size_t>(k - 1)]; p < vidx[static_cast<std::size_t>(k)]; ++p)
      role[static_cast<std::size_t>(p - 1)] = r;
  };
  // Feed, inlet residence time, geometry, bed and friction parameters,
  // polynomial or radiant parameters, correction factors, kinetics.
  for (std::int64_t k : {1, 2, 10, 16, 17, 19, 20, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
                         40, 41})
    block(k, TUBE_FIXED);
  for (std::int64_t k : {42, 43, 44, 45, 46}) block(k, TUBE_OPTIONAL);
  // User point variables at every point.
  for (std::int64_t k : {73, 74, 75})
    for (std::int64_t p = 1; p <= npts; ++p)
      for (std::int64_t w = vidx[static_cast<std::size_t>(k - 1)]; w < vidx[static_cast<std::size_t>(k)]; ++w)
        role[static_cast<std::size_t>(w - 1 + (p - 1) * nvpt)] = TUBE_OPTIONAL;
  const auto point = [&](std::int64_t c, std::int64_t p) -> unsigned char& {
    return role[static_cast<std::size_t>(c - 1 + (p - 1) * nvpt)];
  };
  // The radiant wall: the outlet row ties the second term of the flue-gas
  // integral to the integral; the coke thickness is the host's at every
  // point with point equations (the first point of a later element takes
  // it from the continuity rows).
  const bool radiant = cfgopt[3] == 43;
  if (radiant) role[static_cast<std::size_t>(vidx[33] + 12 - 1)] = TUBE_FREE;
  for (std::int64_t e = 1; e <= ne; ++e)
    for (std::int64_t j = e == 1 ? 1 : 2; j <= ncp + 1; ++j) {
      const std::int64_t p = (e - 1) * (ncp + 1) + j;
      if (radiant) point(vidx[79] + 9, p) = TUBE_FIXED;
      // The batch class has no pressure equation: its pressure stays the
      // host's along the reactor (the first point's is the feed's).
      if (cfgopt[4] == 53 && p > 1) point(vidx[49] + 2, p) = TUBE_FIXED;
    }
  return role;
}

std::vector<unsigned char> tube_fixed(const std::vector<std::int64_t>& vidx, const std::vector<std::int64_t>& cfgopt,
                                      std::int64_t nglb, std::int64_t nvpt, std::int64_t ne, std::int64_t ncp) {
  std::vector<unsigned char> r = tube_roles(vidx, cfgopt, nglb, nvpt, ne, ncp);
  for (auto& v : r) v = v != TUBE_FREE ? 1 : 0;
  return r;
}

}  // namespace refhost
