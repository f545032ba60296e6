/*
 * kinrx_ukin.h - the user-kinetics contract for host authors.
 *
 * User kinetics are routines that the host supplies and the kinrx library
 * calls: rates of reactions whose rate source is user kinetics ("USER"
 * reactions of the configuration) and the extra equations that the user
 * classes declare (global equations, equations of each class, rate
 * equations of each user reaction).  The library finds a routine by name
 * through the host's call dispatcher and calls it with the argument lists
 * below.
 *
 * Names.  A routine is named <FAMILY>_<KIND>: the family comes from the
 * mechanism identifier MECHID of the reactor block (characters 1-6
 * "KX_PLD" gives KX_PLD; characters 1-9 "KX_MORVEL", "KX_TRAN  ",
 * "KX_BEL   ", "KX_SUPLD " give KX_MORVEL, KX_TRAN, KX_BEL, KX_SUPLD; any
 * other identifier, the 16 NUL characters of a context never set
 * included, gives USER), the kind is one of UKINGEQN, UKINCEQN, UKINREQN,
 * UKINRATE.  A host author normally writes USER_UKINRATE and friends; the
 * prototypes are the same for every family (KINRX_DECLARE_UKIN below).
 * A routine the host lacks is reported as "<NAME> NOT FOUND" on both
 * message units and counted in NERR; a host that has no user reactions and
 * no user equations needs none of them.
 *
 * Calling convention.  Every argument is passed by address; integers are
 * 64 bits (kinrx_int), reals 64-bit doubles.  MODE is one character and
 * MECHID sixteen (blank-padded, no terminating NUL); their lengths, 1 and
 * 16, follow all explicit arguments by value (kinrx_len), as a Fortran
 * compiler passes hidden character lengths.  Arrays are 1-based in the
 * descriptions: V(i) is v[i-1].  The dispatcher may pass further words
 * after the two lengths; a routine ignores them.  Arguments marked "in"
 * must not be changed.
 *
 * Mode letters: 'S' sparsity pattern, 'I' start values, 'J' Jacobian
 * values in the order of the 'S' pattern, 'R' residuals (and for UKINRATE
 * the rate).  UKINRATE is called with 'S', 'J' and 'R' only.
 *
 * The argument vector V and its sections.  For each call the library
 * builds the list of the positions of the kinetic block's variables that
 * the routine may use, in twelve sections, and hands their values in V:
 * V(UKSECT(k)) .. V(UKSECT(k+1) - 1) is section k, UKSECT(13) - 1 = UKLEN
 * is the length of V.  A section may be empty (UKSECT(k) = UKSECT(k+1)).
 *    1  temperature T of the stream (1 entry)
 *    2  pressure P of the stream (1)
 *    3  concentrations of the NCOMP components in the rate basis, in
 *       component order (NCOMP)
 *    4  the reaction temperature: the catalyst surface temperature when
 *       the configuration calculates it, else T (1)
 *    5  a rate constant: that of the reaction for UKINREQN and UKINRATE
 *       (for UKINRATE the rate constant in use: 0 when the reaction is
 *       switched off), that of reaction 1 for the global and class calls (1)
 *    6  an equilibrium constant: for UKINREQN and UKINRATE that of the
 *       last reversible reaction up to and including this one (meaningful
 *       for a reversible reaction; with no reversible reaction up to it the
 *       entry is the position just before the equilibrium constants), for
 *       the global and class calls that of the first reversible reaction (1)
 *    7  global discretized user variables
 *    8  global nondiscretized user variables
 *    9  discretized variables of the class (empty in the global call)
 *   10  nondiscretized variables of the class (empty in the global call)
 *   11  discretized variables of the reaction (UKINREQN, UKINRATE); in a
 *       class call those of the first user reaction when the class has user
 *       reactions, else empty; empty in the global call
 *   12  nondiscretized variables of the reaction, likewise
 * Values are in the host's units.  Two entries of V may be the same
 * variable (sections 1 and 4 when there is no surface temperature): a
 * routine that lists both in 'S' gets both entries merged by the library.
 *
 * The equation routines (UKINGEQN, UKINCEQN, UKINREQN), by mode:
 *   'S'  write NOUT >= 0 pattern entries: IROW(i) the row of entry i
 *        counted from 1 within this routine's NEQ equations, ICOL(i) the
 *        position in V (1 to UKLEN) of the variable it depends on.  V holds
 *        zeros: the pattern must not depend on values, and every 'S' call
 *        must give the same pattern.  The library checks 0 <= NOUT <=
 *        NEQ*UKLEN, every row in 1 to NEQ, every column in 1 to UKLEN, and
 *        that the last entry's row is NEQ (so list the rows in order and end
 *        with the last equation); on a failure it writes a box, raises NERR
 *        and takes none of the entries.
 *   'I'  set start values by changing V: after the call every V(i) is
 *        stored back into its variable, so change only the entries meant to
 *        be set (normally the user variables of sections 7 to 12).  When
 *        the configuration declares class equations at all, UKINCEQN is
 *        called for every class, also those without equations; when it
 *        declares reaction equations at all, UKINREQN is called for every
 *        user reaction, also those without equations.
 *   'J'  write NOUT values JAC(1..NOUT): the partial derivative of entry
 *        i's row by entry i's variable, in the order of the 'S' entries, as
 *        many as 'S' gave.
 *   'R'  write the NEQ residuals RES(1..NEQ) (cleared to 0 before the
 *        call).
 * NEQ (in, every mode) is the number of equations the configuration
 * declares for this call.  IROW and ICOL have room for NEQ*UKLEN entries,
 * JAC for NEQ*UKLEN values, RES for NEQ; arguments that are not outputs of
 * the mode point at scratch and must not be written.  Rows of the whole
 * block follow the order of the calls: the global equations, each class in
 * class order, each user reaction in reaction order.
 *
 * UKINRATE, by mode:
 *   'S'  write NPOS (0 to UKLEN) and IPOS(1..NPOS), the positions in V of
 *        the variables the rate depends on (each in 1 to UKLEN); V holds no
 *        values, and every 'S' call must give the same positions.  The
 *        library checks the count and every position and otherwise takes
 *        nothing of the answer.
 *   'J'  write NPOS (the same count as in 'S') and DRATE(1..NPOS), the
 *        partial derivatives of the rate by V(IPOS(k)) in the order of the
 *        'S' positions; IPOS need not be written again.  For a reaction
 *        switched off (OFF) the library asks for the 'S' positions once
 *        more before the 'J' call, to leave out the partial by the rate
 *        constant, which it passes as 0.
 *   'R'  write RATE, the reaction rate in the kinetic data's units; the
 *        library multiplies it by the rate unit factor, the scaling of the
 *        reaction and its activity factor.
 * IPOS and DRATE have room for UKLEN entries.
 *
 * Errors.  A routine reports a failure by adding 1 to NERR (and, if it
 * likes, writing a message to LUSTD and LUERR with the host's own I/O); the
 * library hands NERR back to the host through the export that called it.
 *
 * The host's order of calls.  The call-outs choose the family from the
 * MECHID held in the reactor context, and RXR_INTERFACE sets it on every
 * call.  A host therefore calls, for each reactor block:
 *    1. QVX_KINCFG (configuration), QVX_KINCHK (model check) and PROCUSER
 *       (names and start values of the user variables and equations);
 *    2. the family's layout export (CSTRVIDX, PFRVIDX, TBRVIDX, BFBVIDX)
 *       and, for the axial families, DUIDX and DU_INI;
 *    3. RXR_INTERFACE with request 1, which stores MECHID, THERMO, GENOPT
 *       and the component identifiers in the context - before any export
 *       that may call user kinetics;
 *    4. the structure export (CSTRNMAS, PFRASDR, TBRASDR, BFBASDR), again
 *       with larger arrays when it asks for them: user routines get 'S', and
 *       every structure pass looks the routines up again, so a routine the
 *       host added or removed is noticed there;
 *    5. the start export (CSTRINI, PFRINI, TBRINI, BFBINI): 'I' (and 'R'
 *       for UKINRATE);
 *    6. RXR_INTERFACE with requests 2 ('R') and 7 ('J', then 'R' for
 *       UKINRATE; 'S', 'J', 'R' for a reaction switched off) as often as
 *       the solver needs, and request 5 for the report.
 * Between the calls of one block the context describes that block; a host
 * that evaluates several blocks calls request 1 again before returning to
 * another block's structure export.
 *
 * Fortran.  With the interface blocks below a Fortran routine gets exactly
 * these names (bind(c, name=...)) and receives the two lengths as explicit
 * value arguments; a compiler's own hidden lengths of character(len=1) and
 * character(len=16) arguments arrive in the same positions, but its name
 * mangling differs.
 */
#ifndef KINRX_UKIN_H
#define KINRX_UKIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int64_t kinrx_int;
typedef double kinrx_real;
typedef size_t kinrx_len;

/* Sections of V: V(UKSECT(KINRX_UK_CONC)) is the first concentration. */
enum {
  KINRX_UK_T = 1,    /* temperature */
  KINRX_UK_P = 2,    /* pressure */
  KINRX_UK_CONC = 3, /* NCOMP concentrations */
  KINRX_UK_TRX = 4,  /* reaction temperature */
  KINRX_UK_K = 5,    /* rate constant */
  KINRX_UK_KEQ = 6,  /* equilibrium constant */
  KINRX_UK_GDV = 7,  /* global discretized variables */
  KINRX_UK_GNV = 8,  /* global nondiscretized variables */
  KINRX_UK_CDV = 9,  /* class discretized variables */
  KINRX_UK_CNV = 10, /* class nondiscretized variables */
  KINRX_UK_RDV = 11, /* reaction discretized variables */
  KINRX_UK_RNV = 12, /* reaction nondiscretized variables */
  KINRX_UK_END = 13  /* UKSECT(13) = UKLEN + 1 */
};

/*
 * <FAMILY>_UKINGEQN: the global user equations (14 explicit arguments).
 *   mode    in   'S', 'I', 'J' or 'R'
 *   mechid  in   mechanism identifier (16 characters)
 *   ncomp   in   number of reactor components
 *   uksect  in   UKSECT(1..13), the sections of v
 *   v       in/out  the argument vector, UKLEN values ('I': out as well)
 *   neq     in   configured number of global equations
 *   res     out  'R': residuals RES(1..NEQ)
 *   jac     out  'J': values JAC(1..NOUT)
 *   nout    out  'S': number of pattern entries; 'J': number of values
 *   irow    out  'S': row of each entry, 1 to NEQ
 *   icol    out  'S': position in v of each entry's variable, 1 to UKLEN
 *   lustd, luerr  in  the two message units
 *   nerr    in/out  error word: add 1 on a failure
 *   lmode, lmechid  the lengths 1 and 16
 *
 *   interface
 *     subroutine user_ukingeqn(mode, mechid, ncomp, uksect, v, neq, res, jac, nout, &
 *                              irow, icol, lustd, luerr, nerr, lmode, lmechid) &
 *                              bind(c, name="USER_UKINGEQN")
 *       use, intrinsic :: iso_c_binding
 *       character(kind=c_char), intent(in) :: mode, mechid(16)
 *       integer(c_int64_t), intent(in) :: ncomp, uksect(13), neq, lustd, luerr
 *       real(c_double), intent(inout) :: v(*)
 *       real(c_double), intent(inout) :: res(*), jac(*)
 *       integer(c_int64_t), intent(inout) :: nout, irow(*), icol(*), nerr
 *       integer(c_size_t), value :: lmode, lmechid
 *     end subroutine
 *   end interface
 */
typedef void kinrx_ukingeqn(const char* mode, const char* mechid, const kinrx_int* ncomp, const kinrx_int* uksect,
                            kinrx_real* v, const kinrx_int* neq, kinrx_real* res, kinrx_real* jac, kinrx_int* nout,
                            kinrx_int* irow, kinrx_int* icol, const kinrx_int* lustd, const kinrx_int* luerr,
                            kinrx_int* nerr, kinrx_len lmode, kinrx_len lmechid);

/*
 * <FAMILY>_UKINCEQN: the equations of one user class (15 explicit
 * arguments): as UKINGEQN with the class number after ncomp.
 *   iclass  in   the class, 1 to the number of user classes
 *   neq     in   configured number of equations of this class
 *   (the other arguments as for UKINGEQN)
 *
 *   interface
 *     subroutine user_ukinceqn(mode, mechid, ncomp, iclass, uksect, v, neq, res, jac, &
 *                              nout, irow, icol, lustd, luerr, nerr, lmode, lmechid) &
 *                              bind(c, name="USER_UKINCEQN")
 *       use, intrinsic :: iso_c_binding
 *       character(kind=c_char), intent(in) :: mode, mechid(16)
 *       integer(c_int64_t), intent(in) :: ncomp, iclass, uksect(13), neq, lustd, luerr
 *       real(c_double), intent(inout) :: v(*)
 *       real(c_double), intent(inout) :: res(*), jac(*)
 *       integer(c_int64_t), intent(inout) :: nout, irow(*), icol(*), nerr
 *       integer(c_size_t), value :: lmode, lmechid
 *     end subroutine
 *   end interface
 */
typedef void kinrx_ukinceqn(const char* mode, const char* mechid, const kinrx_int* ncomp, const kinrx_int* iclass,
                            const kinrx_int* uksect, kinrx_real* v, const kinrx_int* neq, kinrx_real* res,
                            kinrx_real* jac, kinrx_int* nout, kinrx_int* irow, kinrx_int* icol,
                            const kinrx_int* lustd, const kinrx_int* luerr, kinrx_int* nerr, kinrx_len lmode,
                            kinrx_len lmechid);

/*
 * <FAMILY>_UKINREQN: the class rate equations of one user reaction (22
 * explicit arguments).
 *   irxn    in   the reaction's number among the integrated reactions
 *   iclass  in   its user class
 *   nr      in   number of its reactant entries
 *   ridx    in   RIDX(1..NR), component index (1 to NCOMP) of each reactant entry
 *   rcoef   in   RCOEF(1..NR), its stoichiometric coefficient
 *   np, pidx, pcoef  in  the same for the product entries
 *   neq     in   configured number of rate equations of a reaction of this class
 *   (the other arguments as for UKINGEQN)
 *
 *   interface
 *     subroutine user_ukinreqn(mode, mechid, ncomp, irxn, iclass, nr, ridx, rcoef, np, &
 *                              pidx, pcoef, uksect, v, neq, res, jac, nout, irow, icol, &
 *                              lustd, luerr, nerr, lmode, lmechid) &
 *                              bind(c, name="USER_UKINREQN")
 *       use, intrinsic :: iso_c_binding
 *       character(kind=c_char), intent(in) :: mode, mechid(16)
 *       integer(c_int64_t), intent(in) :: ncomp, irxn, iclass, nr, ridx(*), np, pidx(*)
 *       real(c_double), intent(in) :: rcoef(*), pcoef(*)
 *       integer(c_int64_t), intent(in) :: uksect(13), neq, lustd, luerr
 *       real(c_double), intent(inout) :: v(*)
 *       real(c_double), intent(inout) :: res(*), jac(*)
 *       integer(c_int64_t), intent(inout) :: nout, irow(*), icol(*), nerr
 *       integer(c_size_t), value :: lmode, lmechid
 *     end subroutine
 *   end interface
 */
typedef void kinrx_ukinreqn(const char* mode, const char* mechid, const kinrx_int* ncomp, const kinrx_int* irxn,
                            const kinrx_int* iclass, const kinrx_int* nr, const kinrx_int* ridx,
                            const kinrx_real* rcoef, const kinrx_int* np, const kinrx_int* pidx,
                            const kinrx_real* pcoef, const kinrx_int* uksect, kinrx_real* v, const kinrx_int* neq,
                            kinrx_real* res, kinrx_real* jac, kinrx_int* nout, kinrx_int* irow, kinrx_int* icol,
                            const kinrx_int* lustd, const kinrx_int* luerr, kinrx_int* nerr, kinrx_len lmode,
                            kinrx_len lmechid);

/*
 * <FAMILY>_UKINRATE: the rate of one user reaction (22 explicit
 * arguments).
 *   mode    in   'S', 'J' or 'R'
 *   mechid  in   mechanism identifier (16 characters)
 *   ncomp   in   number of reactor components
 *   irxn    in   the reaction's number among the integrated reactions
 *   iclass  in   its user class
 *   irev    in   its reversible ordinal, 0 when it is irreversible
 *   revon   in   logical: the reverse term is on (false when the reaction
 *                is written "REVO"; test the lowest bit); the same in 'S'
 *   nr      in   number of its reactant entries
 *   ridx    in   RIDX(1..NR), component index (1 to NCOMP) of each reactant entry
 *   rcoef   in   RCOEF(1..NR), its stoichiometric coefficient
 *   np, pidx, pcoef  in  the same for the product entries
 *   uksect  in   UKSECT(1..13), the sections of v
 *   v       in   the argument vector, UKLEN values (no values in 'S')
 *   rate    out  'R': the rate
 *   drate   out  'J': DRATE(1..NPOS), partials in the order of the 'S' positions
 *   npos    out  'S', 'J': number of positions (equal in both)
 *   ipos    out  'S': IPOS(1..NPOS), positions in v, each 1 to UKLEN
 *   lustd, luerr  in  the two message units
 *   nerr    in/out  error word: add 1 on a failure
 *   lmode, lmechid  the lengths 1 and 16
 *
 *   interface
 *     subroutine user_ukinrate(mode, mechid, ncomp, irxn, iclass, irev, revon, nr, ridx, &
 *                              rcoef, np, pidx, pcoef, uksect, v, rate, drate, npos, ipos, &
 *                              lustd, luerr, nerr, lmode, lmechid) &
 *                              bind(c, name="USER_UKINRATE")
 *       use, intrinsic :: iso_c_binding
 *       character(kind=c_char), intent(in) :: mode, mechid(16)
 *       integer(c_int64_t), intent(in) :: ncomp, irxn, iclass, irev, revon, nr, ridx(*), np, pidx(*)
 *       real(c_double), intent(in) :: rcoef(*), pcoef(*)
 *       integer(c_int64_t), intent(in) :: uksect(13), lustd, luerr
 *       real(c_double), intent(in) :: v(*)
 *       real(c_double), intent(inout) :: rate, drate(*)
 *       integer(c_int64_t), intent(inout) :: npos, ipos(*), nerr
 *       integer(c_size_t), value :: lmode, lmechid
 *     end subroutine
 *   end interface
 */
typedef void kinrx_ukinrate(const char* mode, const char* mechid, const kinrx_int* ncomp, const kinrx_int* irxn,
                            const kinrx_int* iclass, const kinrx_int* irev, const kinrx_int* revon,
                            const kinrx_int* nr, const kinrx_int* ridx, const kinrx_real* rcoef,
                            const kinrx_int* np, const kinrx_int* pidx, const kinrx_real* pcoef,
                            const kinrx_int* uksect, const kinrx_real* v, kinrx_real* rate, kinrx_real* drate,
                            kinrx_int* npos, kinrx_int* ipos, const kinrx_int* lustd, const kinrx_int* luerr,
                            kinrx_int* nerr, kinrx_len lmode, kinrx_len lmechid);

/* Declares the four routines of a family: KINRX_DECLARE_UKIN(KX_PLD). */
#define KINRX_DECLARE_UKIN(FAMILY)        \
  kinrx_ukingeqn FAMILY##_UKINGEQN;       \
  kinrx_ukinceqn FAMILY##_UKINCEQN;       \
  kinrx_ukinreqn FAMILY##_UKINREQN;       \
  kinrx_ukinrate FAMILY##_UKINRATE

/* The USER family, the one host authors normally write. */
KINRX_DECLARE_UKIN(USER);

/*
 * The reactor context, exported by the library: what a user routine may
 * ask about the block and the point being evaluated.  Getters copy out.
 *   RXR_GET_MECHID  the mechanism identifier: min(len, 16) characters,
 *                   blanks after 16
 *   RXR_GET_Z       axial position of the current collocation point, host
 *                   length unit
 *   RXR_GET_THERMO  the host's 75-word thermodynamic block
 *   RXR_GET_GENOPT  the host's 100-word general option block
 *   RXR_GET_PHASE   reacting phase: +1 vapour, -1 liquid
 *   RXR_GET_COMP_ID host identifier of reactor component i (1 to NCOMP); 0
 *                   for i outside 1 to 200
 * The setters belong to the library's own evaluation and to the host.
 */
void RXR_SET_MECHID(const char* mechid, kinrx_len len);
void RXR_GET_MECHID(char* mechid, kinrx_len len);
void RXR_SET_Z(const kinrx_real* z);
void RXR_GET_Z(kinrx_real* z);
void RXR_SET_THERMO(const kinrx_int* thermo);
void RXR_GET_THERMO(kinrx_int* thermo);
void RXR_SET_GENOPT(const kinrx_int* genopt);
void RXR_GET_GENOPT(kinrx_int* genopt);
void RXR_SET_PHASE(const kinrx_int* phase);
void RXR_GET_PHASE(kinrx_int* phase);
void RXR_SET_COMP_ID(const kinrx_int* ids);
void RXR_GET_COMP_ID(const kinrx_int* i, kinrx_int* id);

#ifdef __cplusplus
}
#endif

#endif /* KINRX_UKIN_H */
