// The point equation groups of the trickle bed (class 57).
//
// The bed is collocated like the tube; each point carries a mixed
// two-phase stream that the flash group (flash.h) splits into vapour and
// liquid, and the reactions run in the liquid.  The groups below are the
// tube groups' counterparts and take the TubeGroup arguments (mode
// protocol in reactors/tube/tubegroup.h).  Local vectors ("E k" is block k
// of the trickle-bed layout, n = NCOMP, mole fractions throughout):
//
//   TBRENE  E1, E47, E87, E88, E15, E90, E91; 15 words; values and
//           derivatives.  PFRENE itself on the trickle bed's gathers: first
//           point 1 row, 5 + 2·NCP nnz with heat 42, none otherwise;
//           elsewhere 2 rows, 9 + NCP nnz.
//   TBRMAS  E47, E48, E50, E51, E60, E61, E54, E55, E69, E70, E58, E59,
//           E85, E15, E91; 5n + 22 words; values and derivatives; reads
//           ncomp and CFGOPT(26).  First point: the n liquid balances,
//           n·(7 + 2·NCP) nnz; elsewhere the total, n vapour and n liquid
//           balances, 2n + 1 rows, (n + 3 + NCP) + n·(13 + 4·NCP) nnz.  A
//           stream basis other than 261 writes nothing (refused beforehand
//           by trickle_options_refused).
//   TBRPRS  E47, E15, E89, E91, E26, E23, E24, E25; reports 12 words;
//           values and derivatives.  No rows at the first point; elsewhere
//           1 row, 2 + NCP nnz: P' = -dP.
//   TBRGEO  E16, E44, E45, E46, E47, E15, E22, E89, E90, E91; 14 words;
//           values and derivatives; needs z.  PFRGEO without coke and with
//           the single-precision pi/4: 3 rows and 7 nnz at the first point,
//           6 rows and 18 + 3·NCP nnz elsewhere.
//
// TBRINL and TBROUT have no gather list: x is the point vector PTVAL
// itself and vidxtab the trickle-bed layout (92 entries); their columns are
// point-local positions.  TBRINL: the reactor's first point, n + 10 rows
// (n + 9 with heat 42, one more with heat 43), 7n + 22 nnz (7n + 20 with
// heat 42, one more with heat 43); reads CFGOPT(4), CFGOPT(26), ncomp,
// mwcomp.  TBROUT: the last point, n + 14 rows (n + 15 with heat 43),
// 7n + 30 nnz (7n + 33).  Neither has a derivative column nor an 'I' mode.
#pragma once

#include "common/ftypes.h"
#include "reactors/tube/tubegroup.h"

namespace kinrx {

void TBRINL(TubeGroup& g);
void TBROUT(TubeGroup& g);
void TBRENE(TubeGroup& g);
void TBRMAS(TubeGroup& g);
void TBRPRS(TubeGroup& g);
void TBRGEO(TubeGroup& g);

// Options the trickle-bed groups cannot evaluate; the structure and start
// exports call this before writing anything.  Refused, each with an ERROR
// box on lustd and then luerr: a stream concentration basis (CFGOPT word
// 26) other than 261, and what tube_options_refused refuses for class 57
// (KINOPT word 9 = 0).  Returns true and sets nerr to 1 when anything was
// refused; writes nothing otherwise.
bool trickle_options_refused(Vec<const fint> cfgopt, Vec<const fint> kinopt, fint lustd, fint luerr, fint& nerr);

}  // namespace kinrx
