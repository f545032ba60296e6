#!/usr/bin/env python3
"""Packs kinetic system data sets into the input form of the ksd fuzz
target (see fuzz_ksd.cpp): every framed record whose payload ends in a long
run of one repeated 8-byte word becomes a packed record.

    fuzz/ksd_pack.py IN.ksd OUT        pack one file
    fuzz/ksd_pack.py --unpack IN OUT   the file the target writes
"""
import struct
import sys

PACKED = 0xFFFFFFFE


def pack(data: bytes) -> bytes:
    out = bytearray()
    p = 0
    while p + 4 <= len(data):
        (n,) = struct.unpack_from("<I", data, p)
        if p + 8 + n > len(data) or data[p + 4 + n:p + 8 + n] != data[p:p + 4]:
            break
        body = data[p + 4:p + 4 + n]
        p += 8 + n
        if n >= 64 and n % 8 == 0:
            word = body[-8:]
            given = n
            while given >= 8 and body[given - 8:given] == word:
                given -= 8
            if 20 + given < n + 8:
                out += struct.pack("<III", PACKED, n, given) + body[:given] + word
                continue
        out += struct.pack("<I", n) + body + struct.pack("<I", n)
    out += data[p:]
    return bytes(out)


def unpack(data: bytes) -> bytes:
    out = bytearray()
    p = 0
    while p + 4 <= len(data):
        (n,) = struct.unpack_from("<I", data, p)
        if n == PACKED and p + 12 <= len(data):
            total, given = struct.unpack_from("<II", data, p + 4)
            if total <= (4 << 20) and given <= len(data) - p - 12 and len(data) - p - 12 - given >= 8:
                body = data[p + 12:p + 12 + given]
                word = data[p + 12 + given:p + 20 + given]
                fill = (word * (total // 8 + 1))[:max(0, total - given)]
                out += struct.pack("<I", total) + (body + fill)[:total] + struct.pack("<I", total)
                p += 20 + given
                continue
        if n > len(data) - p - 8:
            break
        out += data[p:p + 8 + n]
        p += 8 + n
    out += data[p:]
    return bytes(out)


def main() -> int:
    args = sys.argv[1:]
    fn = pack
    if args and args[0] == "--unpack":
        fn = unpack
        args = args[1:]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(args[0], "rb") as f:
        data = f.read()
    with open(args[1], "wb") as f:
        f.write(fn(data))
    return 0


if __name__ == "__main__":
    sys.exit(main())
