#!/usr/bin/env python3
"""Writes the case list of wide solid pens on ellipses and round rectangles for
the drawing reference (see gdiref.cpp).

First every ellipse box of 1..14 x 1..14 pixels with each width 2 to 5 (copy
mode, a brush); then round rectangles of a few box sizes with corner sizes from
none to past the box; then ellipses and round rectangles in all pen modes over
a coloured background, with and without a brush, some partly off the image and
some large, from a fixed-seed xorshift generator.
"""
from make_cases import Rng, COLOURS

W, H = 40, 40


def line(n, kind, bg, width, pen, brush, rop, args):
    return f"{n} {kind} {W} {H} {bg} 0 {width} {pen} {brush} {rop} 0 0 0 0 0 {len(args)} " + " ".join(map(str, args))


def main():
    out = ["# id kind W H background penStyle penWidth penColour brushColour rop2 clipKind cl ct cr cb n args"]
    n = 0
    for w in range(2, 6):
        for bw in range(1, 15):
            for bh in range(1, 15):
                n += 1
                out.append(line(n, "ellipse", "ffffff", w, "000000", "808080", 13, [12, 12, 12 + bw, 12 + bh]))
    sizes = [(3, 3), (4, 9), (7, 5), (8, 8), (11, 6), (16, 13)]
    corners = [0, 1, 2, 3, 4, 5, 7, 10, 20]
    for w in range(2, 6):
        for bw, bh in sizes:
            for ew in corners:
                for eh in corners:
                    if (ew + eh + bw) % 3:  # a fixed third of the corner pairs
                        continue
                    n += 1
                    out.append(line(n, "roundrect", "ffffff", w, "000000", "808080", 13,
                                    [10, 10, 10 + bw, 10 + bh, ew, eh]))
    r = Rng(0x5EED_E111)
    for _ in range(500):
        n += 1
        kind = r.pick(["ellipse", "roundrect"])
        roll = r.int(0, 99)
        if roll < 70:
            l, t = r.int(-4, W - 4), r.int(-4, H - 4)
            box = [l, t, l + r.int(1, 24), t + r.int(1, 24)]
        elif roll < 90:
            box = [r.int(-30, W + 30) for _ in range(4)]
        else:  # large, mostly off the image
            s = r.pick([500, 3000, 20000])
            l, t = r.int(-s, 0), r.int(-s, 0)
            box = [l, t, r.int(W, W + s), r.int(H, H + s)]
        if kind == "roundrect":
            box += [r.int(0, 30), r.int(0, 30)]
        copy = r.chance(30)
        bg = "ffffff" if copy else f"{r.pick(COLOURS):06x}"
        rop = 13 if copy else r.int(1, 16)
        brush = f"{r.pick(COLOURS):06x}" if r.chance(75) else "-"
        out.append(line(n, kind, bg, r.int(2, 5), f"{r.pick(COLOURS):06x}", brush, rop, box))
    print("\n".join(out))


if __name__ == "__main__":
    main()
