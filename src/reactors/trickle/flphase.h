// The phase test of the vapour-liquid flash: is a point two-phase, all
// vapour or all liquid?  The trickle bed's flash Jacobian and the host's
// flash relations decide it the same way, so residuals and Jacobian values
// always describe the same state.
//
// With two or more components and the Newton test asked for: the vapour
// fraction is bounded to b' = beta + 1e-15 inside [-0.05, 1.05] (else
// -0.05 or 1.05); with t_i = 1 - K_i, K_i = kl_i / kv_i, the Rachford-Rice
// function f = sum z_i t_i / (1 - b' t_i) and its slope
// f' = sum z_i t_i^2 / (1 - b' t_i)^2 give one Newton value
// bn = b' - f / f' (b' when f' is 0).  All liquid when bn < 0 and b' < 0,
// else all vapour when bn > 1 and b' > 1, else two-phase.  Otherwise the
// fraction alone decides: below 0 all liquid, above 1 all vapour.
//
// The state fixes the effective fraction be and the factor phi of the
// fraction's derivative: two-phase be = beta, phi = 1; all vapour be = 1,
// all liquid be = 0, both with phi = 0.
#pragma once

#include <cstdint>

namespace kinrx {

enum class FlashState { TwoPhase, AllVapour, AllLiquid };

struct FlashPhase {
  FlashState state = FlashState::TwoPhase;
  double be = 0.0;   // effective vapour fraction
  double phi = 1.0;  // 1 two-phase, 0 single-phase
  bool liquid() const { return state == FlashState::AllLiquid; }
  bool vapour() const { return state == FlashState::AllVapour; }
};

// z, kl, kv: n values each (kl the liquid, kv the vapour per-component
// values of the host's property call).
inline FlashPhase flash_phase(std::int64_t n, const double* z, const double* kl, const double* kv, double beta,
                              bool newton) {
  FlashState st = FlashState::TwoPhase;
  if (n < 2 || !newton) {
    if (beta < 0.0)
      st = FlashState::AllLiquid;
    else if (beta > 1.0)
      st = FlashState::AllVapour;
  } else {
    double bb = beta + 1e-15;
    if (beta < -0.05)
      bb = -0.05;
    else if (beta > 1.05)
      bb = 1.05;
    double f = 0.0, df = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
      const double t = 1.0 - kl[i] / kv[i];
      const double q = 1.0 / (1.0 - bb * t);
      f += z[i] * t * q;
      df += z[i] * t * t * q * q;
    }
    const double bn = df == 0.0 ? bb : bb - f / df;
    if (bn < 0.0 && bb < 0.0)
      st = FlashState::AllLiquid;
    else if (bn > 1.0 && bb > 1.0)
      st = FlashState::AllVapour;
  }
  FlashPhase ph;
  ph.state = st;
  switch (st) {
    case FlashState::TwoPhase: ph.be = beta; ph.phi = 1.0; break;
    case FlashState::AllVapour: ph.be = 1.0; ph.phi = 0.0; break;
    case FlashState::AllLiquid: ph.be = 0.0; ph.phi = 0.0; break;
  }
  return ph;
}

}  // namespace kinrx
