#!/usr/bin/env python3
"""Writes the case list of wide solid pens for the drawing reference (see gdiref.cpp).

First every direction of a line from the centre of a 40 x 40 image to the
points within 12 pixels of it, for the widths 2 to 5; then polylines and
polygons of a few wide segments (far-off points, repeated points, pen modes
over a coloured background, brushes), from a fixed-seed xorshift generator.
"""
from make_cases import Rng, COLOURS

R = 12
W, H = 64, 48


def point(r):
    roll = r.int(0, 99)
    if roll < 75:
        return [r.int(-3, W + 3), r.int(-3, H + 3)]
    if roll < 95:
        return [r.int(-20, W + 20), r.int(-20, H + 20)]
    return [r.pick([-100000, -2000, 2000, 100000]), r.int(-40, H + 40)]


def main():
    out = ["# id kind W H background penStyle penWidth penColour brushColour rop2 clipKind cl ct cr cb n args"]
    n = 0
    for w in range(2, 6):
        for dx in range(-R, R + 1):
            for dy in range(-R, R + 1):
                n += 1
                out.append(f"{n} line 40 40 ffffff 0 {w} 000000 - 13 0 0 0 0 0 4 20 20 {20 + dx} {20 + dy}")
    r = Rng(0x5EED_0A11)
    for _ in range(600):
        n += 1
        kind = r.pick(["polyline", "polygon"])
        k = r.int(2, 6) if kind == "polyline" else r.int(3, 6)
        pts = [point(r) for _ in range(k)]
        if r.chance(10):
            i = r.int(1, k - 1)
            pts[i] = list(pts[i - 1])
        w = r.int(2, 5)
        copy = r.chance(60)
        bg = "ffffff" if copy else f"{r.pick(COLOURS):06x}"
        rop = 13 if copy else r.int(1, 16)
        brush = f"{r.pick(COLOURS):06x}" if kind == "polygon" and r.chance(70) else "-"
        args = " ".join(str(v) for p in pts for v in p)
        out.append(f"{n} {kind} {W} {H} {bg} 0 {w} {r.pick(COLOURS):06x} {brush} {rop} 0 0 0 0 0 {2 * k} {args}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
