// Extended-reaction equations: the equations that pin down the variable
// stoichiometric coefficients of the extended reactions.
//
// The block's local vector X has NVAR = NEXTCF + NEXGRP positions: the
// coefficient variables 1..NEXTCF (an extended entry's coefficient word
// holds its ordinal as a whole real number), then the group fractions of
// the group-fraction reactions (type 601), reaction after reaction in
// EXTRXN order.  Per extended reaction e (r = EXTRXN(e)), by RXNREC(2, r):
//   411  one atom balance per atom a = C, H, O, N, S whose reactant total
//        T_a = sum of ATOMCNT(a, reactant) exceeds 1e-10:
//        sum ATOMCNT(a, i) X(reactant coef) - sum ATOMCNT(a, i) X(product
//        coef) = 0, every entry of the reaction a column (zeros included);
//   601  the fraction row 1 - sum_k X(NEXTCF + G + k) = 0 over its
//        NG = EXTNGR(e) groups, then one row per product entry
//        X(coef) - sum_m EXGMUL(m) X(NEXTCF + G + EXGIDX(m)) = 0 over the
//        entry's group memberships (G: the groups of the 601 reactions
//        before it);
//   other codes nothing.
// The equations are linear: the Jacobian values are constants.
//
// Lists out are views whose extent is the room the caller has: a routine
// that would write past one returns false with the count it needs and
// writes nothing past it.  No ordinal is checked: the configuration
// guarantees them.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// What the extended-reaction equations read of the network.
struct ExrNet {
  Mat<const freal> atomcnt;  // ATOMCNT(5, NCOMP)
  fint next = 0;             // NEXT
  fint nextcf = 0;           // NEXTCF
  fint nexgrp = 0;           // NEXGRP
  Mat<const fint> rxnrec;    // RXNREC(24, NRXN): word 2
  Vec<const fint> intrptr, intpptr, intridx, intpidx;
  Vec<const freal> intrcoef, intpcoef;
  Vec<const fint> extrxn, extngr, exgptr, exgidx;
  Vec<const freal> exgmul;  // not read by EXRSTR
};

// Atom balance threshold of the 411 reactions.
constexpr freal EXR_ATOM_MIN = 1.0e-10;

// 'S': nvar = NEXTCF + NEXGRP; nrow rows and nnz (row, column) pairs from
// row(1), col(1), rows counted from 1.  False when row or col is too
// short: nnz is then the pairs needed (nrow the rows).
bool EXRSTR(const ExrNet& m, fint& nvar, fint& nrow, fint& nnz, Vec<fint> row, Vec<fint> col);

// 'I': start values into x (NVAR positions): the 411 coefficients 1.0, the
// 601 fractions 1/NG with the product coefficients that solve their rows.
// nerr := 0, then 1 when a 411 reaction has fewer entries than balanced
// atoms (a box to lustd, then luerr; the other reactions are still set).
void EXRINI(Vec<freal> x, const ExrNet& m, fint lustd, fint luerr, fint& nerr);

// 'J': the Jacobian values in the order of the EXRSTR pattern, nval of
// them from jac(1).  False when jac is too short (nval the count needed).
bool EXRJAC(const ExrNet& m, fint& nval, Vec<freal> jac);

// 'R': one residual per EXRSTR row, nres of them from f(1).  False when f
// is too short (nres the count needed).
bool EXRRES(Vec<const freal> x, const ExrNet& m, fint& nres, Vec<freal> f);

}  // namespace kinrx
