#!/usr/bin/env python3
"""Writes systematic variants of one data set for the ksd fuzz target, in
packed form: for every short record (counts, scalars, small vectors) each
8-byte word set in turn to -1, 0, a large and the extreme values; and the
file cut at every record boundary and inside every record.

    fuzz/ksd_sweep.py IN.ksdp OUTDIR
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ksd_pack  # noqa: E402

VALUES = [-1, 0, 2**31, 2**63 - 1, -2**63]


def records(data):
    out = []
    p = 0
    while p + 4 <= len(data):
        (n,) = struct.unpack_from("<I", data, p)
        if p + 8 + n > len(data):
            break
        out.append((p, n))
        p += 8 + n
    return out


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        data = ksd_pack.unpack(f.read())
    outdir = sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    count = 0

    def put(name, body):
        nonlocal count
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(body)
        count += 1

    recs = records(data)
    raw = [data[p:p + 8 + n] for p, n in recs]
    enc = [ksd_pack.pack(r) for r in raw]
    for i, (p, n) in enumerate(recs):
        head = b"".join(enc[:i])
        tail = b"".join(enc[i + 1:])
        if n % 8 == 0 and 0 < n <= 80:
            for j in range(n // 8):
                for k, v in enumerate(VALUES):
                    r = bytearray(raw[i])
                    struct.pack_into("<q", r, 4 + 8 * j, v)
                    put("w%03d_%02d_%d.ksdp" % (i + 1, j, k), head + bytes(r) + tail)
        put("cut%03d.ksdp" % (i + 1), head)
        put("cutin%03d.ksdp" % (i + 1), head + raw[i][:4 + n // 2])
    print("%d data-set variants in %s" % (count, outdir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
