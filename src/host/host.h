// Declarations of the host routines that the library calls.
//
// The library leaves these symbols undefined; the host's utility library
// (text, numbers, statements, files) and property library (units,
// components, tokenizer, properties, its own statement handlers) supply
// them at load time.  Every argument is passed by address; the lengths of
// the character arguments follow all explicit arguments, by value, in the
// order of the character arguments.  A character-valued routine takes its
// result buffer and that buffer's length first.  Integers are 64 bits,
// reals doubles, logicals are tested on their lowest bit.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

using hint = std::int64_t;
using hlen = std::size_t;

// ---- utility library: text and numbers -----------------------------------
// Length without trailing blanks, 0 when blank.
hint QVM_STRLEN(const char* text, hlen ltext);
// Upper-case, lower-case and left-trimmed copies of text into res.
void QVM_UPPER(char* res, hlen lres, const char* text, hlen ltext);
void QVM_LOWER(char* res, hlen lres, const char* text, hlen ltext);
void QVM_LTRIM(char* res, hlen lres, const char* text, hlen ltext);
// The integer and the real written in text (0 when there is none).
hint QVM_ATOI(const char* text, hlen ltext);
double QVM_ATOD(const char* text, hlen ltext);
// Logical: the one character is a decimal digit.
hint QVM_ISDIGIT(const char* ch, hlen lch);
// Centre text in a line of `width` columns (result of length lres).
void QVM_STRCENT(char* res, const char* text, const hint* width, hlen lres, hlen ltext);
// Length to write of a line centred by QVM_STRCENT.
hint QVM_STRLENB(const char* text, hlen ltext);
// exp(x).
double QVM_DEXP(const double* x);
// Split a file specification into directory (with its trailing separator)
// and name (without extension).
void QVM_EXTRACT(const char* spec, char* dir, char* name, hint* ierr, hlen lspec, hlen ldir, hlen lname);

// ---- utility library: units of I/O and files -----------------------------
// Unit number assigned to a purpose: "CFG", "LUN1", "RPT", "STD", "ERR".
hint QVM_INT(const char* purpose, hlen lpurpose);
// Open <dir><name>.<ext> on unit with an open specifier ("STATUS=OLD,
// READONLY", "STATUS=NEW", "STATUS=UNKNOWN"; ", FORM=UNFORMATTED" for
// record files).  ierr non-zero when not opened.
void QVM_OPEN(const hint* unit, const char* dir, const char* name, const char* ext, const char* spec, hint* ierr,
              hlen ldir, hlen lname, hlen lext, hlen lspec);
// Close a unit with a status ("STATUS=KEEP", "STATUS=DELETE").
void QVM_CLOSE(const hint* unit, const char* status, hint* ierr, hlen lstatus);
// Hold the run for the user after errors were reported.
void QVM_PAUSE();

// ---- utility library: statements of the configuration files --------------
// Next statement of an open statement file (see the reference host's
// statement-file rules): nwords 4-character words, eof (logical), text and
// its length, value columns a..b, index columns c..d, two host words, the
// running line number and the error counter.
void QVM_KEYWORD(const hint* unit, const hint* nwords, char* words, hint* eof, char* text, hint* a, hint* b, hint* c,
                 hint* d, hint* h1, hint* h2, hint* len, hint* line, hint* nerr, hlen lwords, hlen ltext);
// Names of a list statement, from text(a:b) and continuation lines, at
// most maxn of them.
void QVM_READNAME(const hint* unit, const char* text, const hint* len, hint* line, const hint* a, const hint* b,
                  char* names, hint* count, const hint* maxn, hint* ierr, hlen ltext, hlen lname);
// Reals of a list statement, from text(a:b) and continuation lines, at
// most maxn of them; more than maxn counts one error in nerr.
void QVM_READDBLE(const hint* unit, const char* text, const hint* len, hint* line, const hint* a, const hint* b,
                  double* values, hint* count, const hint* maxn, hint* nerr, hlen ltext);
// The unit text in parentheses, text(c:d); blank when none.
void QVM_RDPAREN(const char* text, const hint* line, const hint* c, const hint* d, char* unit, const hint* flag,
                 hint* nerr, hlen ltext, hlen lunit);

// ---- property library: reaction statements ---------------------------------
// Read the next reaction statement from unit (continuation "&"), cut it at
// the nops operators into tokens of ltok characters; codes(k) is the code of
// the operator ending token k (0 for the last).  count 0 at end of file.
// At most KRX_MAX_TOKENS tokens are delivered.
void QVM_PARSEEQ(const hint* unit, hint* line, const hint* nops, const char* ops, const hint* oplens, hint* codes,
                 char* tokens, hint* count, hlen lops, hlen ltok);
// Token at index of a token table (40 characters); index advances by one.
void QVM_GETKEYW(char* res, hlen lres, const char* tokens, hint* index, hlen ltok);

// ---- property library: units of measure ----------------------------------
void QVM_EUCINDEX(const char* name, hint* index, hint* ierr, hlen lname);
void QVM_EUCDEF(const char* name, char* label, hint* index, hint* ierr, hlen lname, hlen llabel);
void QVM_EUCCLASS(const hint* index, hint* cls, hint* ierr);
void QVM_EUCCONV(const hint* indices, const hint* codes, const hint* n, double* factor, double* offset,
                 const hint* lustd, const hint* luerr, hint* nerr);
void QVM_EUCX(const hint* from, const hint* to, const double* value, double* result, hint* ierr);

// ---- property library: components -----------------------------------------
void QVM_COMPLOAD(const char* name, hint* id, hint* ierr, hlen lname);
void QVM_COMPNAME(const hint* n, const hint* ids, char* names, hint* ierr, hlen lname);
void QVM_COMPABBR(const hint* n, const hint* ids, char* abbrs, hint* ierr, hlen labbr);
void QVM_COMPMW(const hint* n, const hint* ids, double* mw, hint* ierr);
void QVM_COMPSPGR(const hint* n, const hint* ids, double* sg, hint* ierr);
// C, H, O, N, S atom counts, five reals per component.
void QVM_GETCHONS(const hint* n, const hint* ids, double* atoms, hint* ierr);
// Position of the component with formula ("H2O", "CO", "H2") in ids, 0 when absent.
void QVM_SPCIDX(const hint* n, const hint* ids, const char* formula, hint* pos, hlen lformula);
// Position of identifier id in ids, 0 when absent.
void QVM_RCTIDX(const hint* n, const hint* ids, const hint* id, hint* pos);

// ---- property library: properties ------------------------------------------
// Properties of the liquid (xl) and vapour (xv) at T and P (host units);
// propl/propv are 20-word vectors: word 2 molar volume, 3 molar enthalpy,
// 7 heat capacity, 10 viscosity, 11 thermal conductivity (the full layout
// is in refhost/propvec.h).  phase +1 vapour, -1 liquid, other codes both.
// w1..w3 receive n per-component values (THERMO word 2 of 4 or more); w4
// may be a single word.
void QVM_THERMO(const hint* thermo, const hint* phase, const hint* n, const hint* ids, const double* xl,
                const double* xv, const double* t, const double* p, double* propl, double* propv, double* w1,
                double* w2, double* w3, double* w4, hint* ierr);
// Name of the method used for a property code.
void QVM_THERMOP(const char* name, const hint* one, const char* blank, const hint* code, char* method,
                 const hint* thermo, hint* ierr, hlen lname, hlen lblank, hlen lmethod);

// ---- property library: start-up and the host's own statements ------------
void QVM_GENINIT(char* title, char* rptfmt, hint* genopt, const hint* ngenopt, hlen ltitle, hlen lrptfmt);
void QVM_VRNINIT(hint* ierr);
void QVM_GENCFG(const char* cfgname, const hint* lcfgname, hint* accepted, const char* text, const hint* len,
                hint* line, const hint* c, const hint* d, const hint* a, const hint* b, const char* words, char* title,
                char* rptfmt, hint* genopt, const hint* lustd, const hint* luerr, hint* nerr, hlen lcfg, hlen ltext,
                hlen lwords, hlen ltitle, hlen lrptfmt);
void QVM_THERMCFG(const char* cfgname, hint* accepted, const char* text, const hint* len, hint* line, const hint* c,
                  const hint* d, const hint* a, const hint* b, const char* w1, const char* w2, const char* w3,
                  hint* thermo, hint* v1, hint* v2, char* work, const hint* lustd, const hint* luerr, hint* nerr,
                  hlen lcfg, hlen ltext, hlen lw1, hlen lw2, hlen lw3, hlen lwork);

}  // extern "C"

// Limits of the host services that the library relies on.
constexpr std::int64_t KRX_MAX_TOKENS = 600;   // tokens of one reaction statement
constexpr std::int64_t KRX_THERMO_WORK = 2000;  // words of each QVM_THERMO work array
