// BFBPROP: the gas-property block of the bubbling bed at one point, on the
// property-block interface (frame/propblock.h).
//
// Internal vector W (2n+15 words): 1-5 the gas mixture's stream scalars
// (molar flow F, temperature T, pressure P, molar enthalpy (not read),
// molar volume V), 6..n+5 its composition in the stream basis, n+6..2n+5
// the mole fractions (intermediates), 2n+6 the mean molecular weight M,
// 2n+7 the molar density c, 2n+8 the gas density rho, 2n+9 the viscosity
// mu, 2n+10 the superficial velocity u, 2n+11 the Reynolds number on the
// bed diameter ReD, 2n+12 the particle Reynolds number Rep, 2n+13 the bed
// diameter D, 2n+14 the cross-section area A, 2n+15 the particle diameter
// dp.  V (n+15 words, gather list 8 of the layout) holds every position but
// the mole fractions, in that order.
//
// Rows (7): M is the mean of the molecular weights over the composition;
// c V = 1; rho = c M; mu is the host's viscosity of the phase at T, P and
// the mole fractions (word 10 of the vapour property vector for phase +1,
// of the liquid one for -1); Ku A u = F V; Kr mu ReD = D u rho;
// Kr mu Rep = dp u rho.
//
// THERMO words 2 and 56 are 1 for the host calls of 'R', 'J' and 'I' and
// restored before the block returns.  'J' takes the viscosity's
// derivatives from RTHERMODXW in the real work area after the block's own
// words (LRWK words in all, argument 29).  A phase other than +1 and -1 is
// refused in 'R', 'J' and 'I' (NERR := 1 and an ERROR box): 'R' still
// writes its seven rows, the viscosity row as 0, 'J' the viscosity row's
// values as 0, and 'I' leaves the viscosity as it came.  'R' writes its
// row count (7) into argument 24.
#pragma once

#include "frame/propblock.h"

namespace kinrx::bfb {

void BFBPROP(const PropBlockArgs& a);
PropBlockSizes bfbprop_sizes(fint n);

}  // namespace kinrx::bfb
