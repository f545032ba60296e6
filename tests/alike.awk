# Two outputs of a solved block alike, word by word: the same lines with
# the same words, and where two words differ both are numbers that agree
# as closely as the run's arithmetic allows.  Two builds (or two hosts)
# converge to the same solution, but not to the same last bits: their
# mathematical libraries and linear solvers round differently.
#
#   awk -v kind=var|text -f alike.awk FILE1 FILE2
#
# kind=var: variable listings (tab-separated position, block, entity,
#   status, value): every word but the value must be the same, and the
#   values agree to 1e-10 of the larger of the two or of the largest value
#   of the same quantity in either file (the same block, its name without
#   the "point N " prefix, and the same entity: the temperature of a
#   stream along the reactor, a component's fraction at every point).
# kind=text: reports and messages, words separated by blanks: two numbers
#   with a decimal point or an exponent agree within two units of the last
#   digit either prints, or 1e-10 of the larger; integers (counts) must be
#   the same.
# In both, two numbers no larger than 1e-9 agree: quantities that vanish
#   in exact arithmetic are left by the solvers as rounding noise.
# Prints the first differences; exits 1 when there is one.
function isnum(w) {
  return w ~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/
}
# w without the punctuation that ends a sentence or a list item after a
# number ("6.9e-16." is the number 6.9e-16).
function core(w,   c) {
  c = substr(w, 1, length(w) - 1)
  return w ~ /[.,;:]$/ && c !~ /\.$/ && isnum(c) ? c : w
}
function isint(w) { return w ~ /^[-+]?[0-9]+$/ }
function abs(v) { return v < 0 ? -v : v }
# One unit of the last printed digit of w.
function ulp(w,   m, e, d) {
  m = w
  e = 0
  if (match(m, /[eE][-+]?[0-9]+$/)) {
    e = substr(m, RSTART + 1) + 0
    m = substr(m, 1, RSTART - 1)
  }
  d = index(m, ".") ? length(m) - index(m, ".") : 0
  return 10 ^ (e - d)
}
function near(a, b, tol,   x, y) {
  x = a + 0
  y = b + 0
  if (abs(x) <= 1e-9 && abs(y) <= 1e-9) return 1
  return abs(x - y) <= tol
}
function bad(line, why) {
  if (++nbad <= 5) printf "%s:%d: %s\n", FILENAME, line, why
}
function quantity(l,   f) {
  split(l, f, "\t")
  sub(/^point [0-9]+ /, "", f[2])
  return f[2] "\t" f[3]
}
FNR == NR { a[FNR] = $0; na = FNR; next }
{ b[FNR] = $0; nb = FNR }
END {
  if (na != nb) {
    printf "%s: %d lines where the other file has %d\n", FILENAME, nb, na
    exit 1
  }
  if (kind == "var")
    for (i = 1; i <= na; ++i) {
      split(a[i], fa, "\t")
      split(b[i], fb, "\t")
      k = quantity(a[i])
      if (isnum(fa[5]) && abs(fa[5]) > scale[k]) scale[k] = abs(fa[5])
      if (isnum(fb[5]) && abs(fb[5]) > scale[k]) scale[k] = abs(fb[5])
    }
  for (i = 1; i <= na; ++i) {
    if (a[i] == b[i]) continue
    if (kind == "var") {
      n = split(a[i], wa, "\t")
      m = split(b[i], wb, "\t")
      if (n != 5 || m != 5 || wa[1] != wb[1] || wa[2] != wb[2] || wa[3] != wb[3] || wa[4] != wb[4] ||
          !isnum(wa[5]) || !isnum(wb[5])) {
        bad(i, "\"" a[i] "\" and \"" b[i] "\"")
        continue
      }
      s = abs(wa[5]) > abs(wb[5]) ? abs(wa[5]) : abs(wb[5])
      if (scale[quantity(a[i])] > s) s = scale[quantity(a[i])]
      if (!near(wa[5], wb[5], 1e-10 * s)) bad(i, wa[2] " " wa[3] ": " wa[5] " and " wb[5])
      continue
    }
    n = split(a[i], wa, " ")
    m = split(b[i], wb, " ")
    if (n != m) {
      bad(i, "\"" a[i] "\" and \"" b[i] "\"")
      continue
    }
    for (j = 1; j <= n; ++j) {
      if (wa[j] == wb[j]) continue
      wa[j] = core(wa[j])
      wb[j] = core(wb[j])
      t = ulp(wa[j]) > ulp(wb[j]) ? ulp(wa[j]) : ulp(wb[j])
      s = abs(wa[j]) > abs(wb[j]) ? abs(wa[j]) : abs(wb[j])
      if (1e-10 * s > 2 * t) t = 0.5e-10 * s
      if (!isnum(wa[j]) || !isnum(wb[j]) || isint(wa[j]) || isint(wb[j]) || !near(wa[j], wb[j], 2 * t)) {
        bad(i, "\"" wa[j] "\" and \"" wb[j] "\" in \"" a[i] "\"")
        break
      }
    }
  }
  exit nbad > 0
}
