/*
 * A user-kinetics library for kinrx: the Langmuir-Hinshelwood rate of a
 * bimolecular surface reaction A + B => products,
 *
 *     r = k KA KB CA CB / (1 + KA CA + KB CB)^2
 *
 * with A and B the reaction's first two reactant entries, k its rate
 * constant (section 5 of the argument vector) and the adsorption constants
 * KA, KB the first two nondiscretized variables of its user class (section
 * 10).  Built as a shared library, it is found by the host's dispatcher as
 * USER_UKINRATE.  The contract is include/kinrx_ukin.h.
 */
#include "kinrx_ukin.h"

void USER_UKINRATE(const char* mode, const char* mechid, const kinrx_int* ncomp, const kinrx_int* irxn,
                   const kinrx_int* iclass, const kinrx_int* irev, const kinrx_int* revon, const kinrx_int* nr,
                   const kinrx_int* ridx, const kinrx_real* rcoef, const kinrx_int* np, const kinrx_int* pidx,
                   const kinrx_real* pcoef, const kinrx_int* uksect, const kinrx_real* v, kinrx_real* rate,
                   kinrx_real* drate, kinrx_int* npos, kinrx_int* ipos, const kinrx_int* lustd,
                   const kinrx_int* luerr, kinrx_int* nerr, kinrx_len lmode, kinrx_len lmechid) {
  kinrx_int pos[5];
  kinrx_real k, ka, kb, ca, cb, d, n;
  int i;
  (void)mechid, (void)irxn, (void)iclass, (void)irev, (void)revon, (void)rcoef, (void)np, (void)pidx;
  (void)pcoef, (void)lustd, (void)luerr, (void)lmode, (void)lmechid;

  /* Positions in v (1-based): k, CA, CB, KA, KB. */
  if (*nr < 2 || ridx[0] < 1 || ridx[0] > *ncomp || ridx[1] < 1 || ridx[1] > *ncomp ||
      uksect[KINRX_UK_CNV] - uksect[KINRX_UK_CNV - 1] < 2) {
    *nerr += 1; /* needs two reactants and two class variables */
    return;
  }
  pos[0] = uksect[KINRX_UK_K - 1];
  pos[1] = uksect[KINRX_UK_CONC - 1] + ridx[0] - 1;
  pos[2] = uksect[KINRX_UK_CONC - 1] + ridx[1] - 1;
  pos[3] = uksect[KINRX_UK_CNV - 1];
  pos[4] = uksect[KINRX_UK_CNV - 1] + 1;

  if (*mode == 'S') {
    *npos = 5;
    for (i = 0; i < 5; ++i) ipos[i] = pos[i];
    return;
  }
  k = v[pos[0] - 1];
  ca = v[pos[1] - 1];
  cb = v[pos[2] - 1];
  ka = v[pos[3] - 1];
  kb = v[pos[4] - 1];
  d = 1.0 + ka * ca + kb * cb;
  n = k * ka * kb * ca * cb;
  if (*mode == 'R') {
    *rate = n / (d * d);
  } else if (*mode == 'J') {
    /* In the order of the 'S' positions. */
    *npos = 5;
    drate[0] = ka * kb * ca * cb / (d * d);
    drate[1] = k * ka * kb * cb / (d * d) - 2.0 * n * ka / (d * d * d);
    drate[2] = k * ka * kb * ca / (d * d) - 2.0 * n * kb / (d * d * d);
    drate[3] = k * kb * ca * cb / (d * d) - 2.0 * n * ca / (d * d * d);
    drate[4] = k * ka * ca * cb / (d * d) - 2.0 * n * cb / (d * d * d);
  }
}
