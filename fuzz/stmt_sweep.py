#!/usr/bin/env python3
"""Writes systematic variants of statement files for the cfg and mch fuzz
targets: in every line of the given files, the value after "=", the index
field in parentheses, and each of the first numbers of a line without "="
(numeric rows, reaction coefficients) replaced in turn by extreme, empty
and malformed values.

    fuzz/stmt_sweep.py OUTDIR FILE...
"""
import os
import re
import sys

VALUES = ["0", "-1", "1e309", "-1e309", "99999999999999999999", "-99999999999999999999", "nan", "inf",
          "1e-320", "", "*", "2147483648", "9223372036854775807", "-9223372036854775808", "0.5",
          "1,2,3,4,5,6,7,8,9"]
NUMBER = re.compile(r"(?<![A-Za-z])[-+]?\d+(\.\d*)?([eE][-+]?\d+)?")


def variants(lines):
    for i, line in enumerate(lines):
        if "=" in line:
            a = line.index("=")
            for v in VALUES:
                yield lines[:i] + [line[:a + 1] + " " + v] + lines[i + 1:]
            b, c = line.find("("), line.find(")")
            if 0 <= b < c < a:
                for v in VALUES:
                    yield lines[:i] + [line[:b + 1] + v + line[c:]] + lines[i + 1:]
        else:
            for m in list(NUMBER.finditer(line))[:6]:
                for v in VALUES:
                    yield lines[:i] + [line[:m.start()] + v + line[m.end():]] + lines[i + 1:]


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    n = 0
    for path in sys.argv[2:]:
        with open(path, encoding="latin-1") as f:
            lines = f.read().split("\n")
        for v in variants(lines):
            with open(os.path.join(out, "v%06d" % n), "w", encoding="latin-1") as f:
                f.write("\n".join(v))
            n += 1
    print("%d statement variants in %s" % (n, out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
