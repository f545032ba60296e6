// The reaction statement parser (see rxnparse.h).
#include "config/rxnparse.h"

#include <cmath>
#include <cstring>

#include "common/fmt.h"
#include "common/fstr.h"
#include "common/msgbox.h"
#include "host/host.h"

namespace kinrx {

// Turns the token table of one statement into merged reactant and product lists, a name and
// attribute words. A token comes paired with the operator that ended it, so Parser::run walks the
// tokens once and files a component when it meets the operator after it. During the walk the
// product list also holds 0 entries that mark where groups start and end, since the qualifier that
// allows groups comes later. After the walk the name is set, groups and user class are checked,
// and the lists are merged. A refused statement shows a box, raises err and stops there, but an
// unknown qualifier does not stop the walk.
const char kRxnOps[RXN_NOPS][RXN_OPLEN] = {
    {'+', ' ', ' ', ' '}, {',', ' ', ' ', ' '}, {'*', ' ', ' ', ' '}, {'=', '>', ' ', ' '},
    {'<', '=', '>', ' '}, {':', ' ', ' ', ' '}, {'(', ' ', ' ', ' '}, {')', ' ', ' ', ' '}};
// Used characters of the entries above, in the same order. Entry k (from 0) belongs to operator
// code k + 1 of RxnOp, so the two tables and the enum must change together.
const fint kRxnOpLens[RXN_NOPS] = {1, 1, 1, 2, 3, 1, 1, 1};

namespace {

// substr clamps its length, so a word shorter than the lead compares unequal and needs no length
// test.
bool starts(std::string_view s, std::string_view lead) { return s.substr(0, lead.size()) == lead; }

// Class digits of a user qualifier: the characters from position `from`
// (1-based) of a word of length L, for L = from-1 (class 1), from (one
// digit) or from+1 (two digits); any other length leaves the class.
void user_class(std::string_view w, flen from, fint& uclass) {
  const flen n = w.size();
  if (n == from - 1) {
    uclass = 1;
  } else if (n == from || n == from + 1) {
    // With from = 5, "USER" gives class 1 by its length alone, "USER7" gives 7, "USER12" gives 12,
    // and "USER123" leaves the class as it was.
    const std::string_view d = w.substr(from - 1);
    uclass = QVM_ATOI(d.data(), d.size());
  }
}

// One object serves one statement: run() does not clear carried_, so a second run could read the
// old carried text in place of a token.
class Parser {
 public:
  Parser(const RxnParseIn& in, const RxnTokens& t, RxnLists& out, RxnAttr& at, fint& err)
      : in_(in), t_(t), o_(out), at_(at), err_(err) {}
  void run();

 private:
  // Component and qualifier text must be read through here and not through t_.tok, or the member
  // before a ")" is lost. Tokens count from 1, so carried_ = 0 matches none.
  std::string_view tok(fint i) const { return i == carried_ ? std::string_view(carry_, RXN_TOKLEN) : t_.tok(i); }
  void box(std::initializer_list<std::string_view> text);
  bool species(fint i, fint& pos);
  bool add_reactant(fint i);
  bool add_product(fint i);
  bool push_product(fint pos);
  void qualifier(fint i);
  void name();
  void merge_reactants();
  void merge_products_and_groups(bool extg);

  const RxnParseIn& in_;
  const RxnTokens& t_;
  RxnLists& o_;
  RxnAttr& at_;
  fint& err_;
  // Token i+1 after a ")" takes the text of token i: kept here, the
  // caller's token table is not changed.
  fint carried_ = 0;
  char carry_[RXN_TOKLEN];
};

// The line number takes the first of the eight slots, so at most seven caller lines are shown. The
// caller's FLine objects must live until this returns, as only views of them are passed.
void Parser::box(std::initializer_list<std::string_view> text) {
  std::string_view lines[8];
  flen n = 0;
  FLine l0;
  l0.a("  Reaction on line ").i(in_.line, 6);
  lines[n++] = l0.view();
  for (std::string_view s : text)
    if (n < 8) lines[n++] = s;
  FLine reading;
  reading.a("  Reading \"").a(ftrim(in_.file)).a("\" configuration file.");
  BoxSpec spec;
  spec.reading = reading.view();
  msgbox(in_.lustd, in_.luerr, spec, lines, n);
  err_ += 1;
}

// Works in two steps: the text gives the host identifier, which is then looked up among the
// reactor components to give pos. A position of 0 means not found, which is what leaves 0 free as
// the group marker in the product list.
bool Parser::species(fint i, fint& pos) {
  const std::string_view s = tok(i);
  fint id = 0, ierr = 0;
  QVM_COMPLOAD(s.data(), &id, &ierr, s.size());
  if (ierr != 0) {
    FLine l;
    l.a("  \"").a(ftrim(s)).a("\".");
    box({"  Unknown reactant or product component identifier:", l.view()});
    return false;
  }
  pos = 0;
  QVM_RCTIDX(&in_.ncomp, in_.compid, &id, &pos);
  if (pos == 0) {
    FLine l;
    l.a("  reactor component list: \"").a(ftrim(s)).a("\".");
    box({"  Reactant or product component not found in", l.view()});
    return false;
  }
  return true;
}

// The capacity is tested before the lookup, so the write at index nr stays inside the list.
bool Parser::add_reactant(fint i) {
  if (o_.nr >= MAX_STMT_REACTANTS) {
    FLine l;
    l.a("  Maximum is - ").i(MAX_STMT_REACTANTS, 6);
    box({"  Too many reactants in one reaction.", l.view()});
    return false;
  }
  fint pos = 0;
  if (!species(i, pos)) return false;
  o_.ridx[o_.nr++] = pos;
  return true;
}

// pos is a component position or 0 for a group marker. Markers take up slots like products, so a
// group start and a group end use two entries of MAX_STMT_PRODUCTS.
bool Parser::push_product(fint pos) {
  if (o_.np >= MAX_STMT_PRODUCTS) {
    FLine l;
    l.a("  Maximum (group markers included) is - ").i(MAX_STMT_PRODUCTS, 6);
    box({"  Too many products in one reaction.", l.view()});
    return false;
  }
  o_.pidx[o_.np++] = pos;
  return true;
}

bool Parser::add_product(fint i) {
  fint pos = 0;
  // Tested ahead of the lookup so that a full list is reported as such even when the component is
  // unknown too. The 0 is not stored, because push_product refuses on the same test.
  if (o_.np >= MAX_STMT_PRODUCTS) return push_product(0);  // the box
  if (!species(i, pos)) return false;
  return push_product(pos);
}

// A qualifier word; an unknown one is shown with its first four
// characters and counted, and the walk goes on.
void Parser::qualifier(fint i) {
  fint qerr = 0;
  RXNQUAL(at_, ftrim(fltrim(tok(i))), qerr);
  if (qerr == 0) return;
  FLine l1, l2;
  l1.a("  Unrecognized reaction qualifier - line ").i(in_.line, 6);
  l2.a("  \" : ").a(tok(i).substr(0, 4)).a("\"");
  FLine reading;
  reading.a("  Reading \"").a(ftrim(in_.file)).a("\" configuration file.");
  BoxSpec spec;
  spec.reading = reading.view();
  msgbox(in_.lustd, in_.luerr, spec, {l1.view(), l2.view()});
  err_ += 1;
}

void Parser::name() {
  fblank(o_.name, LEN_RXNNAME);
  // The first token is a name only when a colon ends it; run() skips that token by the same test.
  if (t_.ntok >= 1 && t_.code(1) == OP_COLON) {
    fassign(o_.name, LEN_RXNNAME, ftrim(fltrim(t_.tok(1))));
    return;
  }
  FLine l;
  l.a("RXN");
  if (in_.counter >= 10000 || in_.counter < 0) {
    l.a("****");
  } else {
    // The width is the exact digit count, so no blanks get into the name: counter 7 gives "RXN7"
    // and 123 gives "RXN123". Outside 0 to 9999 the name is "RXN****".
    const int w = in_.counter < 10 ? 1 : in_.counter < 100 ? 2 : in_.counter < 1000 ? 3 : 4;
    l.i(in_.counter, w);
  }
  fassign(o_.name, LEN_RXNNAME, l.view());
}

// Adds up repeated components and keeps the order of first appearance: A + 2*A leaves one entry
// with coefficient 3. The result is built in scratch arrays and then copied over the raw list.
void Parser::merge_reactants() {
  fint n = 0;
  bool taken[MAX_STMT_REACTANTS] = {};
  fint idx[MAX_STMT_REACTANTS];
  freal coef[MAX_STMT_REACTANTS];
  for (fint i = 0; i < o_.nr; ++i) {
    if (taken[i]) continue;
    freal c = o_.rcoef[i];
    for (fint j = i + 1; j < o_.nr; ++j)
      if (!taken[j] && o_.ridx[j] == o_.ridx[i]) {
        taken[j] = true;
        c += o_.rcoef[j];
      }
    idx[n] = o_.ridx[i];
    coef[n] = c;
    ++n;
  }
  for (fint k = 0; k < n; ++k) {
    o_.ridx[k] = idx[k];
    o_.rcoef[k] = coef[k];
  }
  o_.nr = n;
}

// Merges the products over their entries with a positive position (group
// markers dropped) and, for a group-extended reaction, builds the group
// lists from the raw list: a 0 outside a group starts a group, a 0 inside
// one ends it, a product outside any group is a group of its own.
void Parser::merge_products_and_groups(bool extg) {
  // Group numbers are worked out on the raw list first, because the merge removes the markers. For
  // (A + B) + 2*A the raw list is 0 A B 0 A, the group numbers are 0 1 1 0 2 and ngrp is 2.
  const fint nraw = o_.np;
  fint grp[MAX_STMT_PRODUCTS];
  {
    fint g = 0;
    bool inside = false;
    for (fint j = 0; j < nraw; ++j) {
      if (o_.pidx[j] == 0) {
        if (!inside) ++g;
        inside = !inside;
        grp[j] = 0;
      } else {
        if (!inside) ++g;
        grp[j] = g;
      }
    }
    o_.ngrp = extg ? g : 0;
  }
  fint n = 0;
  bool taken[MAX_STMT_PRODUCTS] = {};
  fint idx[MAX_STMT_PRODUCTS];
  freal coef[MAX_STMT_PRODUCTS];
  fint nl = 0;
  // gptr holds 1-based positions although the arrays are 0-based. In the example above A lists
  // groups 1 and 2 with multiplicities 1 and 2, B lists group 1, and gptr becomes 1, 3, 4.
  o_.gptr[0] = 1;
  for (fint i = 0; i < nraw; ++i) {
    if (taken[i] || o_.pidx[i] <= 0) continue;
    freal c = o_.pcoef[i];
    for (fint j = i + 1; j < nraw; ++j)
      if (!taken[j] && o_.pidx[j] == o_.pidx[i]) {
        taken[j] = true;
        c += o_.pcoef[j];
      }
    if (extg) {
      // Every raw entry of this product in raw order: its group, with the
      // integer part of its coefficient as the multiplicity.
      for (fint j = i; j < nraw; ++j) {
        if (o_.pidx[j] != o_.pidx[i]) continue;
        // A coefficient of 2.5 counts as 2 here, and one below 1 gives no group entry, though its
        // full value still goes into the merged coefficient.
        const freal mult = std::floor(o_.pcoef[j]);
        if (mult >= 1.0) {
          o_.glst[nl] = grp[j];
          o_.gmul[nl] = mult;
          ++nl;
        }
      }
      // Written even when nothing was added, so a product without group entries gets an empty
      // range and later products keep their places.
      o_.gptr[n + 1] = nl + 1;
    }
    idx[n] = o_.pidx[i];
    coef[n] = c;
    ++n;
  }
  for (fint k = 0; k < n; ++k) {
    o_.pidx[k] = idx[k];
    o_.pcoef[k] = coef[k];
  }
  o_.np = n;
}

void Parser::run() {
  o_.nr = o_.np = 0;
  o_.ngrp = 0;
  o_.gptr[0] = 1;
  // A component written without "*" never has its coefficient set during the walk, so both lists
  // must start at 1.
  for (freal& c : o_.rcoef) c = 1.0;
  for (freal& c : o_.pcoef) c = 1.0;
  fblank(o_.name, LEN_RXNNAME);
  const fint* d = in_.defaults;
  // Attributes not covered by the seven defaults keep their RxnAttr initial values. This comes
  // before the walk so that qualifiers override the defaults.
  at_ = RxnAttr{};
  if (d != nullptr) {
    at_.rkind = d[0];
    at_.type = d[1];
    at_.tcode = d[2];
    at_.uclass = d[3];
    at_.uexkind = d[4];
    at_.xrate = d[5];
    at_.hete = d[6];
  }

  // The tokenizer marks a statement it had to cut (more terms than its
  // token table holds) with a negative code on the last token kept.
  if (t_.ntok > 0 && t_.code(t_.ntok) < 0) {
    FLine l;
    l.a("  Maximum is - ").i(KRX_MAX_TOKENS, 6);
    box({"  Reaction statement has too many terms.", l.view()});
    return;
  }

  fint ndir = 0;
  for (fint i = 1; i <= t_.ntok; ++i)
    if (t_.code(i) == OP_YIELDS || t_.code(i) == OP_REVERSIBLE) ++ndir;
  // Exactly one direction operator means the walk changes sides once. It also rules out an empty
  // table, so code(1) can be read below.
  if (ndir != 1) {
    box({"  Number of reaction direction operators:", "  \"=>\" or \"<=>\" not equal to one."});
    return;
  }

  bool product_side = false, in_group = false, qualifiers = false, just_closed = false;
  fint nclosed = 0;
  for (fint i = (t_.code(1) == OP_COLON ? 2 : 1); i <= t_.ntok; ++i) {
    const fint c = t_.code(i);
    switch (c) {
      case OP_PLUS:
      case OP_COMMA:
        if (!product_side) {
          if (!add_reactant(i)) return;
        } else {
          if (!add_product(i)) return;
          // The last member of a group is filed only at the token after ")", so the closing 0 has
          // to wait until that member is in the list.
          if (just_closed) {
            if (!push_product(0)) return;
            just_closed = false;
          }
        }
        break;
      case OP_YIELDS:
      case OP_REVERSIBLE:
        // The token ended by the arrow is the last reactant, so it is filed before the side
        // changes.
        if (!add_reactant(i)) return;
        product_side = true;
        if (c == OP_REVERSIBLE) at_.rev = kTrue;
        break;
      case OP_TIMES: {
        const std::string_view s = tok(i);
        const double v = QVM_ATOD(s.data(), s.size());
        // The first-character test refuses signs and words that a number reader might accept.
        // Writing the range test as !(v >= 0.0) also catches a NaN, and zero is allowed.
        if (!(ftest(QVM_ISDIGIT(s.data(), 1)) || s[0] == '.') || !(v >= 0.0) || !std::isfinite(v)) {
          FLine l;
          l.a("  \"").a(ftrim(s)).a("\".");
          box({"  Stoichiometric coefficient not a numerical value:", "   or a negative number:", l.view()});
          return;
        }
        // A fractional coefficient such as 0.5 replaces the default type code. A qualifier that
        // sets tcode still wins, because qualifiers are read later.
        if (v != std::floor(v)) at_.tcode = 201;
        if (!product_side) {
          // The coefficient comes before its component, so it goes into the slot that the next
          // component will fill. When the list is full nothing is stored, and filing that
          // component shows the box.
          if (o_.nr < MAX_STMT_REACTANTS) o_.rcoef[o_.nr] = v;
        } else {
          if (o_.np < MAX_STMT_PRODUCTS) o_.pcoef[o_.np] = v;
        }
        break;
      }
      case OP_OPEN:
        if (!product_side) {
          box({"  Group start \"(\" or close \")\" on REACTANT side."});
          return;
        }
        if (in_group) {
          box({"  Nested group \"( ... (\" encountered."});
          return;
        }
        in_group = true;
        if (!push_product(0)) return;
        break;
      case OP_CLOSE:
        if (!product_side) {
          box({"  Group start \"(\" or close \")\" on REACTANT side."});
          return;
        }
        if (!in_group) {
          box({"  Group close \")\" found with no opening \"(\"."});
          return;
        }
        in_group = false;
        ++nclosed;
        // The text before ")" is the group's last member. It is handed to the next token, whose
        // own operator then files it like any other product.
        if (i < t_.ntok) {
          const std::string_view s = tok(i);
          std::memcpy(carry_, s.data(), RXN_TOKLEN);
          carried_ = i + 1;
        }
        just_closed = true;
        break;
      case OP_COLON:
        if (o_.nr == 0) {
          box({"  Misplaced colon character."});
          return;
        }
        // In "A => B : EXT1 : OFF" the first colon files B and sets the flag, the second hands
        // over EXT1, and the end of the statement hands over OFF.
        if (qualifiers) {
          qualifier(i);
          break;
        }
        if (!product_side) {
          box({"  Misplaced colon character."});
          return;
        }
        qualifiers = true;
        if (!add_product(i)) return;
        break;
      case OP_END:
        if (qualifiers) {
          qualifier(i);
        } else if (!product_side) {
          box({"  Incomplete reaction expression."});
          return;
        } else {
          if (!add_product(i)) return;
        }
        break;
      default:
        break;
    }
  }

  name();

  // This can be decided only now, since the EXTG word comes after the products it applies to.
  const bool extg = at_.type == 2 && at_.tcode == 601;
  if (nclosed > 0 && !extg) {
    box({"  Reaction with product groups not an extended rxn."});
    return;
  }
  // A user-kinetics reaction is counted in its class column of USRCLS.
  if (at_.rsrc == 242 && (at_.uclass < 1 || at_.uclass > MAX_USER_CLASSES)) {
    FLine l1, l2;
    l1.a("  Invalid user kinetics class - ").i(at_.uclass, 6);
    l2.a("  Valid classes are 1 to ").i(MAX_USER_CLASSES, 2).a(".");
    box({l1.view(), l2.view()});
    return;
  }

  merge_reactants();
  merge_products_and_groups(extg);

  // The lists are already merged at this point, so only err tells the caller that the statement
  // was refused.
  if (at_.type == 2 && at_.rev != 0) {
    box({"     Invalid EXTENDED reaction ...", "      Reversible reactions not permitted"});
  }
}

}  // namespace

void RXNPARSE(const RxnParseIn& in, const RxnTokens& t, RxnLists& out, RxnAttr& at, fint& err) {
  Parser p(in, t, out, at, err);
  p.run();
}

void RXNQUAL(RxnAttr& at, std::string_view w, fint& err) {
  w = ftrim(w);
  if (starts(w, "TEMP")) {
    at.kform = 2;
  } else if (starts(w, "EXT1")) {
    at.type = 2;
    at.tcode = 411;
  } else if (starts(w, "EXT2")) {
    at.type = 2;
    at.tcode = 421;
  } else if (starts(w, "EXTG")) {
    at.type = 2;
    at.tcode = 601;
  } else if (starts(w, "STMR")) {
    // The USEREX1 and USEREX2 test below must stay ahead of the plain USER test, which matches
    // those words as well.
    at.type = 4;
  } else if (starts(w, "USEREX1") || starts(w, "USEREX2")) {
    at.type = 2;
    at.rsrc = 242;
    // Character 7 picks the kind and any class digits start at position 8: "USEREX2" gives kind 2
    // and class 1, "USEREX13" gives kind 1 and class 3.
    at.uexkind = w[6] == '1' ? 1 : 2;
    user_class(w, 8, at.uclass);
  } else if (starts(w, "USER")) {
    at.rsrc = 242;
    user_class(w, 5, at.uclass);
  } else if (starts(w, "NOTX")) {
    at.xrate = 0;
  } else if (starts(w, "XRAT")) {
    at.xrate = 1;
  } else if (starts(w, "OFF")) {
    at.off = 0;
  } else if (starts(w, "REVO")) {
    // OFF wins over REVO in either order: it sets 0 outright, and a 0 is not changed here.
    if (at.off != 0) at.off = -1;
  } else if (starts(w, "NGOFF")) {
    at.off = 2;
  } else if (starts(w, "NGREVO")) {
    if (at.off != 0) at.off = -2;
  } else if (starts(w, "THIR")) {
    at.third = 1;
  } else if (starts(w, "RATE")) {
    at.rkind = 1;
  } else if (starts(w, "DYNE")) {
    // DYNE and EQUI together give 4 in either order: the first sets 2 or 3 and the second sees it.
    // Type and tcode take the same value, replacing any set earlier.
    at.rkind = at.type = at.tcode = (at.rkind == 3 ? 4 : 2);
  } else if (starts(w, "EQUI")) {
    at.rkind = at.type = at.tcode = (at.rkind == 2 ? 4 : 3);
  } else if (starts(w, "HOMO")) {
    at.hete = 0;
  } else if (starts(w, "HETE")) {
    at.hete = 1;
  } else {
    err += 1;
  }
}

}  // namespace kinrx
