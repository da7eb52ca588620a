#!/usr/bin/env python3
"""Checks the arc rule of gfx against drawn reference pixels.

    tools/gdiref/arc_model.py <cases.txt> <pixels.txt>

For every `arc` case with a one-pixel pen, in copy mode, without clipping and
with a box at least three pixels across, draws the arc by the rule stated in
Raster.h (radials from the middle pixel, outline pixels in folded coordinates,
start at the first pixel after the start radial, up to and leaving out the last
pixel before the end radial) and compares it with the reference pixels.
"""
import os
import sys
from fractions import Fraction as F

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ellipse_walk import walk, load_pixels  # noqa: E402


def lin(v):
    """Counter-clockwise pseudo-angle of v (screen coordinates), 0 up to 4."""
    x, y = v[0], -v[1]
    if x == 0 and y == 0:
        return F(0)
    t = F(-x, abs(x) + abs(y)) + 1
    return t if (y > 0 or (y == 0 and x > 0)) else 4 - t


def adiff(a, b):
    return (lin(b) - lin(a)) % 4


def arc_pixels(l, t, r, b, p3, p4):
    W, H = r - l, b - t
    cxl, cxr, cyt, cyb = l + (W - 1) // 2, l + W // 2, t + (H - 1) // 2, t + H // 2

    def fold(p):
        return (p[0] - cxr if p[0] >= cxr else p[0] - cxl, p[1] - cyb if p[1] >= cyb else p[1] - cyt)

    def radial(p):
        d = (p[0] - cxr, p[1] - cyb)
        return (1, 0) if d == (0, 0) else d

    def exact(p):
        return (F(2 * p[0] + 1 - (l + r), 2), F(2 * p[1] + 1 - (t + b), 2))

    def place(d, p, start):
        v = fold(p)
        k = adiff(d, v)
        if k == 0 and d[0] * v[0] + d[1] * v[1] > 0:
            if v[1] != 0:
                after = v[1] < 0
            elif v[0] < 0:
                after = True
            elif H % 2 == 0:
                after = p[1] < cyb
            else:
                after = start
            return F(0) if after else F(4)
        return k

    d3, d4 = radial(p3), radial(p4)
    ring = sorted({(l + x, t + y) for x, y in walk(W, H)},
                  key=lambda p: (place(d3, p, True), adiff(d3, exact(p))))
    k4 = [place(d4, p, False) for p in ring]
    end = max(range(len(ring)), key=lambda i: (k4[i], i))
    return set(ring[:end])


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ref = load_pixels(sys.argv[2])
    same = total = 0
    for line in open(sys.argv[1]):
        f = line.split('#')[0].split()
        if len(f) < 24 or f[1] != 'arc':
            continue
        cid, W, H, bg, style, width, pen = int(f[0]), int(f[2]), int(f[3]), f[4], int(f[5]), int(f[6]), f[7]
        if style != 0 or width != 1 or int(f[9]) != 13 or int(f[10]) != 0 or cid not in ref:
            continue
        l, t, r, b, x3, y3, x4, y4 = map(int, f[16:24])
        l, r = min(l, r), max(l, r)
        t, b = min(t, b), max(t, b)
        if r - l < 3 or b - t < 3:
            continue
        ours = {p for p in arc_pixels(l, t, r, b, (x3, y3), (x4, y4)) if 0 <= p[0] < W and 0 <= p[1] < H}
        px = ref[cid][2]
        theirs = {(x, y) for y in range(H) for x in range(W) if px[y * W + x] != bg}
        total += 1
        if ours == theirs:
            same += 1
        else:
            print(f'case {cid}: {len(ours ^ theirs)} pixels differ')
    print(f'{same} of {total} arc cases identical')


if __name__ == '__main__':
    main()
