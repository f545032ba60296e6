// Orthogonal collocation on finite elements: the index table DUTAB, the
// real work array DUWRK and the routines that read them.
//
// DUTAB (17 integers; words 7 to 17 are 1-based positions in DUWRK), with
// N = N0 + NP - 1 + N1 nodes per element:
//    1 NE      2 NP (NCP of the point walk)   3 N0   4 N1   5 NP - 1   6 N
//    7 element boundaries z_0..z_NE (NE + 1 words), at 1
//    8 ALPHA, at NE + 2        9 BETA, at NE + 3
//   10 nodes r_1..r_N of the reference element [0, 1], at NE + 4
//   11, 12, 13 first, second and third derivative of the node polynomial
//      at the nodes (N words each)
//   14 first-derivative matrix A (N x N, row after row)
//   15 second-derivative matrix B (N x N)
//   16 interpolation weights (N words, scratch of DUINTP)
//   17 first word after the array: DUWRK holds DUTAB(17) - 1 =
//      NE + 3 + 5N + 2N^2 words.
// A(i,k) is the weight of the value at node k in the first derivative at
// node i on the reference element: DUWRK(DUTAB(14) + (i-1)*N + k - 1).
//
// The point walk of the interface visits NCP + 1 = NP + 1 points per
// element while the derivative routines stride by N nodes: both agree only
// with N0 = N1 = 1 (both element ends are nodes), the layout every reactor
// block uses.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

// Words of DUTAB.
enum : int {
  DU_NE = 1, DU_NP = 2, DU_N0 = 3, DU_N1 = 4, DU_NINT = 5, DU_N = 6, DU_ZGRID = 7, DU_ALPHA = 8, DU_BETA = 9,
  DU_ROOT = 10, DU_DIF1 = 11, DU_DIF2 = 12, DU_DIF3 = 13, DU_AMAT = 14, DU_BMAT = 15, DU_WINT = 16, DU_END = 17
};
constexpr fint DUTAB_WORDS = 17;

// Read access to the tables (1-based as above).
struct Colloc {
  const fint* dutab;
  const freal* duwrk;
  fint word(int w) const { return dutab[w - 1]; }
  fint ne() const { return word(DU_NE); }
  fint ncp() const { return word(DU_NP); }
  fint n() const { return word(DU_N); }
  freal z(fint k) const { return duwrk[word(DU_ZGRID) + k - 1]; }       // k = 0..NE
  freal root(fint j) const { return duwrk[word(DU_ROOT) + j - 2]; }     // j = 1..N
  freal a(fint i, fint k) const { return duwrk[word(DU_AMAT) + (i - 1) * n() + k - 2]; }
  freal b(fint i, fint k) const { return duwrk[word(DU_BMAT) + (i - 1) * n() + k - 2]; }
};

// DUIDX: the 17 words of DUTAB from NE, NP, N0 and N1.
void du_layout(fint ne, fint np, fint n0, fint n1, fint* dutab);
// DU_INI: fills DUWRK from the layout in DUTAB (boundaries zgrid(1..NE+1),
// the two Jacobi parameters, the nodes and derivative data from the host's
// collocation routines, then row i of A and of B for i = 1..N).
void du_fill(fint ne, const freal* zgrid, freal alpha, freal beta, const fint* dutab, freal* duwrk);

// The element of axial position zz: the smallest k in 1..NE with z_k >= zz
// (a position on an inner boundary belongs to the element it ends); above
// z_NE the last element.  NE < 1 gives 0 (no element).
fint du_element(const Colloc& c, freal zz);

// DUINTP: OUT(1..nv) := the interpolated values at zz of the point
// variables idx(1..nv) (positions within a point block of nvpt words) of
// xp, the point part of the variable vector (variable i at point p is
// xp((p-1)*nvpt + idx(i))).  The weights go to DUWRK from DUTAB(16).  Above
// z_NE the last element's polynomial is continued; with NE < 1 there is no
// element and OUT(1..nv) is set to 0.  nv < 1 leaves OUT untouched.
void DUINTP(fint nv, const fint* idx, freal zz, freal* out, fint nvpt, const freal* xp, const fint* dutab,
            freal* duwrk);

// DUDER: the axial first derivative of point variable v at node j of
// element e (xp as for DUINTP, variable v at node k of element e at
// xp(((e-1)*N + k - 1)*nvpt + v); h = z_e - z_(e-1)):
//   'R' dy := sum over k of A(j,k) xp(node k) / h
//   'J' dj(1) := A(j,j)/h, then A(j,k)/h for k != j in increasing k (N values)
//   'S' icol(1) := the position in xp of node j, then of the other nodes in
//       node order (N values)
//   any other letter: nothing.  Pointers a mode does not use may be null.
// DUDER2: the same on the second-derivative matrix B, also divided once by h.
void DUDER(char mode, fint nvpt, const freal* xp, fint v, fint e, fint j, freal* dy, freal* dj, fint* icol,
           const fint* dutab, const freal* duwrk);
void DUDER2(char mode, fint nvpt, const freal* xp, fint v, fint e, fint j, freal* dy, freal* dj, fint* icol,
            const fint* dutab, const freal* duwrk);

}  // namespace kinrx

// Exports.
KINRX_EXPORT void DUIDX(const std::int64_t* ne, const std::int64_t* np, const std::int64_t* n0,
                        const std::int64_t* n1, std::int64_t* dutab);
KINRX_EXPORT void DU_INI(const std::int64_t* ne, const double* zgrid, const double* alpha, const double* beta,
                         const std::int64_t* dutab, double* duwrk);
