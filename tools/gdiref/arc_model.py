#!/usr/bin/env python3
"""Checks the arc rule of gfx against drawn reference pixels.

    tools/gdiref/arc_model.py <cases.txt> <pixels.txt>

For every `arc` case with a one-pixel pen, in copy mode and without clipping,
draws the arc by the rule stated in Raster.h and compares it with the
reference pixels: the walk's pixels quadrant by quadrant (each quadrant with
all of them), from the first pixel at or after the start radial in its
quadrant up to the pixel before the first one at or after the end radial,
each pixel drawn unless the next one is the same, the last left out.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ellipse_walk import load_pixels  # noqa: E402


def walk_steps(W, H):
    """The walk's (x, upper) steps over the first quadrant, box-relative."""
    a, b = W - 1, H - 1
    b1 = b & 1
    dx, dy = 4 * (1 - a) * b * b, 4 * (b1 + 1) * a * a
    err = dx + dy + b1 * a * a
    x, upper = 0, (b + 1) // 2 - b1
    q = []
    while True:
        q.append((x, upper))
        e2 = 2 * err
        if e2 <= dy:
            upper -= 1
            dy += 8 * a * a
            err += dy
        if e2 >= dx:
            x += 1
            dx += 8 * b * b
            err += dx
        if x > a - x:
            return q


def arc_path(l, t, r, b, p3, p4):
    """The arc's path: its pixels in order, the last one left out."""
    W, H = r - l, b - t
    cxl, cxr, cyt, cyb = l + (W - 1) // 2, l + W // 2, t + (H - 1) // 2, t + H // 2
    q = walk_steps(W, H)
    upper0, lower0, a = q[0][1], H // 2, W - 1
    quads = [[(l + a - x, t + y) for x, y in q],
             [(l + x, t + y) for x, y in reversed(q)],
             [(l + x, t + lower0 + upper0 - y) for x, y in q],
             [(l + a - x, t + lower0 + upper0 - y) for x, y in reversed(q)]]
    n = len(q)

    def first_after(p):
        dx, dy = p[0] - cxr, p[1] - cyb
        if (dx, dy) == (0, 0):
            dx = 1
        i = (0 if dx >= 0 else 1) if dy <= 0 else (2 if dx < 0 else 3)
        for k, (px, py) in enumerate(quads[i]):
            u = px - cxr if i in (0, 3) else cxl - px
            w = cyt - py if i < 2 else py - cyb
            c = w * abs(dx) - u * abs(dy)
            if i % 2:
                c = -c
            if c > 0 or (c == 0 and i < 2):
                return i * n + k
        return i * n + n

    s, f = first_after(p3), first_after(p4)
    count = f - s if f > s else 4 * n - (s - f)
    seq = [p for quad in quads for p in quad]
    return [seq[(s + j) % (4 * n)] for j in range(count)]


def arc_pixels(l, t, r, b, p3, p4):
    path = arc_path(l, t, r, b, p3, p4)
    return {path[i] for i in range(len(path) - 1) if path[i] != path[i + 1]}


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
        if style != 0 or width != 1 or pen == bg or int(f[9]) != 13 or int(f[10]) != 0 or cid not in ref:
            continue
        l, t, r, b, x3, y3, x4, y4 = map(int, f[16:24])
        l, r = min(l, r), max(l, r)
        t, b = min(t, b), max(t, b)
        if r <= l or b <= t:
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
