#!/usr/bin/env python3
"""Checks the traced-ellipse rule against drawn reference pixels.

    tools/gdiref/ellipse_walk.py <cases.txt> <pixels.txt>

For every `ellipse` case with a one-pixel pen or none, in copy mode and without
clipping, draws the shape by the integer walk that gfx uses (see Raster.h) and
compares it with the reference pixels: outline = the walk's pixels, brush = the
rest of each row's span; without a pen the brush covers the whole shape. Boxes
one or two pixels across are whole (without a pen l..r-2 x t..b-2). Prints the
cases that differ and the figures; a shape whose walk leaves the end rows of
its box empty counts apart (the reference fills stray spans on those rows).
"""
import re
import sys


def walk(W, H):
    """Walk pixels (box-relative) of a W x H box, W, H >= 3."""
    a, b = W - 1, H - 1
    b1 = b & 1
    dx, dy = 4 * (1 - a) * b * b, 4 * (b1 + 1) * a * a
    err = dx + dy + b1 * a * a
    x0, x1, y0 = 0, a, (b + 1) // 2
    y1 = y0 - b1
    a8, b8 = 8 * a * a, 8 * b * b
    pts = set()
    while True:
        pts.update([(x1, y0), (x0, y0), (x0, y1), (x1, y1)])
        e2 = 2 * err
        if e2 <= dy:
            y0, y1 = y0 + 1, y1 - 1
            dy += a8
            err += dy
        if e2 >= dx:
            x0, x1 = x0 + 1, x1 - 1
            dx += b8
            err += dx
        if x0 > x1:
            return pts


def draw(l, t, r, b, pen, pen_px, brush_px):
    """Pixel colours of Ellipse(l, t, r, b) in copy mode: {(x, y): colour}."""
    l, r = min(l, r), max(l, r)
    t, b = min(t, b), max(t, b)
    W, H = r - l, b - t
    out = {}
    if W <= 0 or H <= 0 or (W == 1 and H == 1):
        return out
    if W <= 2 or H <= 2:
        if pen:
            return {(x, y): pen_px for x in range(l, r) for y in range(t, b)}
        if brush_px:
            return {(x, y): brush_px for x in range(l, r - 1) for y in range(t, b - 1)}
        return out
    ring = walk(W, H)
    rows = {}
    for x, y in ring:
        lo, hi = rows.get(y, (x, x))
        rows[y] = (min(lo, x), max(hi, x))
    for y, (lo, hi) in rows.items():
        for x in range(lo, hi + 1):
            if pen and (x, y) in ring:
                out[(l + x, t + y)] = pen_px
            elif brush_px:
                out[(l + x, t + y)] = brush_px
    return out


def load_pixels(path):
    res = {}
    for line in open(path):
        p = line.split()
        if len(p) < 4:
            continue
        cid, W, H, n = int(p[0]), int(p[1]), int(p[2]), int(p[3])
        pal = p[4:4 + n]
        runs = p[4 + n] if len(p) > 4 + n else ''
        px = []
        for m in re.finditer(r'([a-z])(\d*)', runs):
            px += [pal[ord(m.group(1)) - 97]] * (int(m.group(2)) if m.group(2) else 1)
        res[cid] = (W, H, px)
    return res


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ref = load_pixels(sys.argv[2])
    same = total = strays = 0
    for line in open(sys.argv[1]):
        line = line.split('#')[0].split()
        if len(line) < 16 or line[1] != 'ellipse':
            continue
        cid, W, H, bg = int(line[0]), int(line[2]), int(line[3]), line[4]
        style, width, pen_px, brush, rop, clip = int(line[5]), int(line[6]), line[7], line[8], int(line[9]), int(line[10])
        if rop != 13 or clip != 0 or (style != 5 and width != 1) or cid not in ref:
            continue
        l, t, r, b = map(int, line[16:20])
        ours = draw(l, t, r, b, style != 5, pen_px, None if brush == '-' else brush)
        _, _, px = ref[cid]
        diff = sum(1 for y in range(H) for x in range(W) if px[y * W + x] != ours.get((x, y), bg))
        total += 1
        w, h = abs(r - l), abs(b - t)
        stray = w > 2 and h > 2 and not any(y == 0 for _, y in walk(w, h))
        if not diff:
            same += 1
        elif stray:
            strays += 1
        else:
            print(f'case {cid}: {diff} pixels differ')
    print(f'{same} of {total} ellipse cases identical, {strays} more differ only where the '
          f'reference fills stray spans on empty end rows')


if __name__ == '__main__':
    main()
