// Host routines of orthogonal collocation (the utility library's versions
// of the published Villadsen-Michelsen routines: the Jacobi-polynomial
// nodes, the derivative-matrix rows and the Lagrange interpolation
// weights).  Every argument by address; reals are doubles, integers 64 bits.
//
// Nodes live on the reference element [0, 1].  The interior nodes are the
// zeros of the Jacobi polynomial of degree n orthogonal on [0, 1] with the
// weight x^beta (1 - x)^alpha; n0 = 1 adds the node 0 in front, n1 = 1 the
// node 1 at the end, so there are nt = n0 + n + n1 nodes in ascending
// order.  The node polynomial is p(x) = product over all nodes (x - r_k).
// None of the routines reports an error; a call whose counts disagree
// (nt different from n0 + n + n1, more nodes than the dimension nd, a
// negative count, n0 or n1 other than 0 and 1, alpha or beta not above -1,
// a row number outside 1..nt) writes nothing.
#pragma once

#include "host/host.h"

extern "C" {

// Nodes r(1..nt) and the first three derivatives of the node polynomial at
// them, d1, d2, d3 (nt words each; arrays of nd words).
void QVDPLY(const hint* nd, const hint* nt, const hint* n, const hint* n0, const hint* n1, const double* alpha,
            const double* beta, double* d1, double* d2, double* d3, double* r);

// Row i of the first-derivative (id 1) or second-derivative (id 2) matrix
// of the nt nodes into row(1..nt): row(k) is the weight of the value at
// node k in the derivative at node i.  Any other id writes nothing.
void QVDDSC(const hint* nd, const hint* nt, const hint* n0, const hint* n1, const hint* i, const hint* id,
            const double* d1, const double* d2, const double* d3, const double* r, double* row);

// Lagrange interpolation weights w(1..nt) of the nt nodes at x (any real;
// outside [0, 1] the weights extrapolate the node polynomial).
void QVDLGR(const hint* nd, const hint* nt, const double* x, const double* r, const double* d1, double* w);

}  // extern "C"
