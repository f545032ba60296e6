// Build limits (maxkin): the capacities of the host-owned arrays of the
// compiled reaction network.  The host sizes its arrays from these.
#pragma once

#include "common/ftypes.h"

namespace kinrx {

constexpr fint MAX_COMPONENTS = 200;
constexpr fint MAX_INT_RXN = 900;
constexpr fint MAX_INTRXN_RCOEF = 3000;
constexpr fint MAX_INTRXN_PCOEF = 4000;
constexpr fint MAX_EXT_RXN = 200;
constexpr fint MAX_REV_RXN = 900;
constexpr fint MAX_PSS_RXN = 1;
constexpr fint MAX_PSSRXN_COEF = 1;
constexpr fint MAX_EQL_RXN = 1;
constexpr fint MAX_EQLRXN_COEF = 1;
// The equilibrium-ratio store is tested against these slot counts, so its
// arrays hold that many.
constexpr fint MAX_EQLSTORE_RCOEF = 3000;
constexpr fint MAX_EQLSTORE_PCOEF = 4000;
constexpr fint MAX_EXTGRP_PTR = 2000;
constexpr fint MAX_EXTGRP_IDX = 2000;
constexpr fint MAX_NG_PTR = 2000;
constexpr fint MAX_ACT_CLASSES = 100;
constexpr fint MAX_ACT_ASSIGN = 90000;
constexpr fint MAX_USER_CLASSES = 40;
constexpr fint MAX_MECH = 2;
// Working lists of one reaction statement.
constexpr fint MAX_STMT_REACTANTS = 50;
constexpr fint MAX_STMT_PRODUCTS = 200;
// User-kinetics name and value lists (entries of each list).
constexpr fint MAX_USER_LIST = 300;
// Spline grid capacity handed by the host (MAXSPL) in the standard host.
constexpr fint MAX_SPLINES = 20;
// Interpolation points (the configuration holds at most one).
constexpr fint MAX_INTERP_POINTS = 1;
// Components of the feed vector: 5 words then the composition.
constexpr fint FEEDSPEC_WORDS = 5 + MAX_COMPONENTS;

constexpr fint RXNREC_WORDS = 24;
constexpr fint COMPTAB_WORDS = 16;
constexpr fint CFGOPT_WORDS = 40;
constexpr fint KINOPT_WORDS = 15;
constexpr fint THERMO_WORDS = 75;
constexpr fint GENOPT_WORDS = 100;
constexpr fint KDIMS_WORDS = 10;
constexpr fint ACTTAB_WORDS = 10;

// Lengths of the character items.
constexpr flen LEN_COMPNAME = 32;
constexpr flen LEN_RXNNAME = 12;
constexpr flen LEN_ACTNAME = 20;
constexpr flen LEN_USERNAME = 18;
constexpr flen LEN_MECHID = 16;
constexpr flen LEN_SYSID = 10;

}  // namespace kinrx
