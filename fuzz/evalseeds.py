#!/usr/bin/env python3
"""Seed inputs of the evaluation targets (fuzz_cstr.cpp and evalaxial.h
give the forms).

    fuzz/evalseeds.py TARGET NCONFIG OUTDIR      (TARGET cstr, tube, trickle, bfb)

For each of the NCONFIG seed configurations: the host's own run, runs with
one host service failing in one request, and runs with hostile values in
the vector; the same sequence every time (a fixed random seed)."""
import random
import struct
import sys

GENEROUS = 0xFFFFFFFF
SERVICES = 13  # kServices in evalhost.h
PHASES = 7     # request 1, structure, start 'B', start recompute, requests 2, 7, 5


def header(cfg, flags=0, offset=0, group=0, lens=(GENEROUS,) * 5, axial=False):
    head = bytes([cfg % 256, flags, group]) if axial else bytes([cfg % 256, flags, offset % 256, group])
    return head + b"".join(struct.pack("<I", v) for v in lens)


def grid(ne, np, bits=0, widths=None):
    """Collocation of an axial input: NE elements of order NP (the byte
    forms of evalaxial.h: large grids above 192)."""
    widths = widths if widths is not None else [100] * ne
    e = ne - 1 if ne <= 2 else 192 + 2
    o = np - 1 if 1 <= np <= 3 else 192 + (np - 192 % 12) % 12
    return bytes([e, o, bits] + widths[:ne])


def faults(entries):
    b = bytes([len(entries)])
    for phase, service, skip, count in entries:
        b += bytes([phase, service, skip, count])
    return b


def edits(entries):
    b = bytes([len(entries)])
    for pos, op, arg, val in entries:
        b += struct.pack("<HBB", pos, op, arg)
        if op % 8 <= 3:
            b += struct.pack("<d", val)
    return b


def main():
    target, ncfg, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    rnd = random.Random(25)
    axial = target != "cstr"
    seeds = []
    for k in range(ncfg):
        def head(flags=0, lens=(GENEROUS,) * 5, g=None):
            h = header(k, flags, lens=lens, axial=axial)
            if axial and not flags & 16:
                h += g if g is not None else grid(rnd.randrange(1, 4), rnd.randrange(1, 6), 0,
                                                  [rnd.randrange(256) for _ in range(3)])
            return h
        own = 16 if axial else 0
        seeds.append(head(own) + faults([]) + edits([]))
        if axial:
            # The input's grids: one element of ten points, and nodes missing
            # at the element's start (refused by the requests).
            seeds.append(head(0, g=grid(1, 10)) + faults([]) + edits([]))
            seeds.append(head(0, g=grid(2, 2, 1)) + faults([]) + edits([]))
        # One failing service in a request (every call of it).
        seeds.append(head(own) + faults([(rnd.choice([4, 5, 6]), rnd.randrange(SERVICES), 0, 255)]) + edits([]))
        # A failure at a later call of the recompute or the structure.
        seeds.append(head(own) + faults([(rnd.choice([1, 3]), rnd.randrange(SERVICES), rnd.randrange(3), 1)]) +
                     edits([]))
        # Hostile values: whole blocks set to zero, negative, huge or NaN.
        seeds.append(head(own) + faults([]) +
                     edits([(rnd.randrange(64), 6, rnd.choice([0, 3, 7, 11, 13]), 0.0) for _ in range(3)]))
        # Single values, and a second round.
        seeds.append(head(own) + faults([]) +
                     edits([(rnd.randrange(64), 0, 0, rnd.choice([0.0, -1.0, 1e300, -1e-300])) for _ in range(4)]) +
                     edits([(rnd.randrange(64), 4, 13, 0.0)]))
        # Work arrays at the host's length less a little.
        seeds.append(head(own, lens=(GENEROUS, GENEROUS, 200, 300, 40)) + faults([]) + edits([]))
    for i, s in enumerate(seeds):
        with open("%s/%s-%03d" % (out, target, i), "wb") as f:
            f.write(s)


if __name__ == "__main__":
    main()
