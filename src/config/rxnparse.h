// The reaction statement parser.
//
// The host's tokenizer cuts one reaction statement at eight operators into
// tokens of 40 characters; RXNPARSE turns that token table into the
// reaction's reactant and product lists with their coefficients, its name,
// its attribute words and, for a group-extended reaction, the product-group
// lists.  RXNQUAL interprets one qualifier word written after a colon.
// Nothing is filed here.
#pragma once

#include <string_view>

#include "common/ftypes.h"
#include "common/limits.h"
#include "config/rxnstore.h"

namespace kinrx {

// Operator codes of the tokenizer table.
enum RxnOp : fint { OP_END = 0, OP_PLUS = 1, OP_COMMA = 2, OP_TIMES = 3, OP_YIELDS = 4, OP_REVERSIBLE = 5,
                    OP_COLON = 6, OP_OPEN = 7, OP_CLOSE = 8 };

constexpr fint RXN_NOPS = 8;
constexpr flen RXN_OPLEN = 4;
constexpr flen RXN_TOKLEN = 40;
// The operator table handed to the tokenizer: 8 entries of 4 characters
// with their lengths.
extern const char kRxnOps[RXN_NOPS][RXN_OPLEN];
extern const fint kRxnOpLens[RXN_NOPS];

// One statement's token table as the tokenizer delivers it.
struct RxnTokens {
  const char* text = nullptr;  // ntok tokens of RXN_TOKLEN characters
  const fint* codes = nullptr;
  fint ntok = 0;
  std::string_view tok(fint i) const { return {text + (i - 1) * RXN_TOKLEN, RXN_TOKLEN}; }  // i = 1..ntok
  fint code(fint i) const { return codes[i - 1]; }
};

// The lists of one parsed reaction.  Arrays are 0-based in storage: ridx[0]
// is RIDX(1).  For a group-extended reaction product k lists its groups in
// glst(gptr(k) .. gptr(k+1)-1), each with its multiplicity in gmul (the
// integer part of the coefficient of that product entry).
struct RxnLists {
  fint nr = 0;
  fint ridx[MAX_STMT_REACTANTS];
  freal rcoef[MAX_STMT_REACTANTS];
  fint np = 0;
  fint pidx[MAX_STMT_PRODUCTS];
  freal pcoef[MAX_STMT_PRODUCTS];
  fint ngrp = 0;
  fint gptr[MAX_STMT_PRODUCTS + 1];
  fint glst[MAX_STMT_PRODUCTS];
  freal gmul[MAX_STMT_PRODUCTS];
  char name[LEN_RXNNAME];
};

// What the parser needs besides the tokens.
struct RxnParseIn {
  fint line = 0;               // line of the statement (shown in the boxes)
  std::string_view file;       // file being read, shown in the boxes
  fint ncomp = 0;              // number of reactor components
  const fint* compid = nullptr;  // their host identifiers
  fint counter = 0;            // statement counter of the block (default name)
  const fint* defaults = nullptr;  // RKIND TYPE TCODE UCLASS UEXKIND XRATE HETE
  fint lustd = 0, luerr = 0;
};

// Parses one statement.  Every box adds 1 to err (err is not reset here);
// all but the unrecognised-qualifier box end the parse, leaving the lists
// as far as they were built.
void RXNPARSE(const RxnParseIn& in, const RxnTokens& t, RxnLists& out, RxnAttr& at, fint& err);

// One qualifier word (as written, trimmed); err + 1 when it is not known,
// nothing else changed then.
void RXNQUAL(RxnAttr& at, std::string_view token, fint& err);

}  // namespace kinrx
