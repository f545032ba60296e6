// The stirred tank's own equation groups: stream relations, mole balances,
// energy balance, pressure relation and volume relation.
//
// Every routine works in the four mode letters: 'S' appends its (row,
// column) pairs (rows from 1, columns positions of its local vector) and
// returns its row and pair counts; 'J' writes its Jacobian values in the
// order of its pattern and returns their number; 'R' writes its residuals
// in row order and returns their number; 'I' writes start values into its
// local vector.  Any other letter does nothing.
//
// A stream is five scalars, molar flow F, temperature T, pressure P, molar
// enthalpy h and molar volume vm, then its composition; 1 marks the feed
// and 2 the product.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// The argument list the four gathered groups share.  Each reads the local
// vector its caller gathered (1-based in the descriptions below):
//   CSTRMAS  1-5 feed scalars, 6..n+5 feed mole fractions, n+6..n+10
//            product scalars, n+11..2n+10 product mole fractions,
//            2n+11..3n+10 net generation rates G, 3n+11 volume V
//            rows  F1 - F2 + V sum(G);  F1 x1_i - F2 x2_i + V G_i
//            'I'   the product stream := the feed stream
//   CSTRENE  1-5 feed scalars, 6-10 product scalars, 11 duty Q
//            row   F1 h1 - F2 h2 + c Q    'I' Q := (F2 h2 - F1 h1)/c
//   CSTRDP   1-5 feed scalars, 6-10 product scalars, 11 pressure drop
//            row   P1 - P2 - dP           'I' dP := P1 - P2
//   CSTRVOL  1-5 product scalars, 6 volume V, 7 residence time tau
//            row   F2 vm2 tau - V         'I' tau := V/(F2 vm2) (left as
//            it is when F2 vm2 is 0)
// c is the factor that expresses the duty, in the host's heat-flow unit,
// in the host's molar-flow times molar-enthalpy units; the energy balance
// asks the host's units service for it on every call, before it looks at
// its mode letter, and reports a failure of the service in an ERROR box
// with nerr := 1 (then it writes nothing).  The other groups cannot fail.
struct CstrGroupArgs {
  char mode = ' ';
  fint ncomp = 0;        // read by CSTRMAS only
  freal* v = nullptr;    // local vector (in; 'I' writes into it)
  fint* nrow = nullptr;  // out: rows ('S', 'R')
  freal* res = nullptr;  // out: residuals ('R')
  fint* nval = nullptr;  // out: pairs ('S') or values ('J')
  freal* jac = nullptr;  // out: Jacobian values ('J')
  fint* row = nullptr;   // out: rows of the pairs ('S')
  fint* col = nullptr;   // out: local columns of the pairs ('S')
  fint lustd = 0, luerr = 0;
  fint* nerr = nullptr;  // set to 1 on a failure (energy balance)
};

using CstrGroup = void (*)(const CstrGroupArgs& a);

void CSTRMAS(const CstrGroupArgs& a);
void CSTRENE(const CstrGroupArgs& a);
void CSTRDP(const CstrGroupArgs& a);
void CSTRVOL(const CstrGroupArgs& a);

// Local-vector length and the largest row and pair counts of a group with
// n components (group 4 to 7 of the layout).
fint cstr_group_len(fint group, fint n);

// The energy balance's work with a given duty factor c.
void cstr_energy(const CstrGroupArgs& a, freal c);

// The energy balance's duty factor c from the units service; false after
// an ERROR box when the service fails.
bool cstr_duty_factor(freal& c, fint lustd, fint luerr);

// The stream relations: 2n+4 rows over the whole variable vector x, with
// global columns from the layout table vidxtab (blocks 1 to 10), in this
// order: M1 - mean(x1); vm1 c1 - 1; M2 - mean(x2); vm2 c2 - 1; then per
// component the feed's value in the stream basis of CFGOPT word 26 from
// x1_i, F1, P1, c1, M1 minus its basis variable b1_i, then the same for
// the product.  'S' returns 2n+4 rows and 14n+6 pairs.  'I' sets M1, c1
// and b1 from the feed, M2 := M1, c2 := c1 and b2 from the product.
struct CstrStmArgs {
  char mode = ' ';
  Vec<const fint> cfgopt;   // word 26
  fint ncomp = 0;
  Vec<const freal> mwcomp;  // n
  Vec<const fint> vidxtab;  // 37
  Vec<freal> x;             // the tank's variable vector
  fint* nrow = nullptr;
  freal* res = nullptr;
  freal* jac = nullptr;
  fint* nval = nullptr;
  fint* row = nullptr;
  fint* col = nullptr;
};
void CSTRSTM(const CstrStmArgs& a);

}  // namespace kinrx
