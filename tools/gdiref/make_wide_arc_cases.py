#!/usr/bin/env python3
"""Writes the case list of arcs, pies and chords with wide solid pens for the
drawing reference (see gdiref.cpp).

Boxes from one pixel up to about 30 across (thin boxes and small boxes more
often), radials in every direction, through the middle pixel, equal radials and
radials close together, widths 2 to 5, mostly in copy mode on white and the
rest in every pen mode over a coloured background with a coloured brush, from a
fixed-seed xorshift generator.
"""
from make_cases import Rng, COLOURS

W, H = 48, 40


def size(r):
    roll = r.int(0, 99)
    if roll < 15:
        return r.int(1, 2)
    if roll < 55:
        return r.int(3, 8)
    return r.int(9, 30)


def main():
    out = ["# id kind W H background penStyle penWidth penColour brushColour rop2 clipKind cl ct cr cb n args"]
    r = Rng(0x0A2C_5EED)
    n = 0
    for _ in range(1500):
        n += 1
        kind = r.pick(["arc", "pie", "chord"])
        bw, bh = size(r), size(r)
        l, t = r.int(2, W - 2 - bw), r.int(2, H - 2 - bh)
        box = [l, t, l + bw, t + bh]
        if r.chance(10):
            box = [box[2], box[3], box[0], box[1]]
        cx, cy = l + bw // 2, t + bh // 2

        def radial():
            roll = r.int(0, 99)
            if roll < 8:
                return [cx, cy]
            if roll < 20:  # straight along an axis
                d = r.pick([(1, 0), (-1, 0), (0, 1), (0, -1)])
                k = r.int(1, 40)
                return [cx + d[0] * k, cy + d[1] * k]
            return [cx + r.int(-40, 40), cy + r.int(-40, 40)]

        p3 = radial()
        roll = r.int(0, 99)
        if roll < 8:
            p4 = [cx + 2 * (p3[0] - cx), cy + 2 * (p3[1] - cy)]  # equal radials
        elif roll < 16:
            p4 = [p3[0] + r.int(-2, 2), p3[1] + r.int(-2, 2)]  # close together
        else:
            p4 = radial()
        w = r.int(2, 5)
        copy = r.chance(70)
        bg = "ffffff" if copy else f"{r.pick(COLOURS):06x}"
        rop = 13 if copy else r.int(1, 16)
        pen = "000000" if copy else f"{r.pick(COLOURS):06x}"
        brush = "-" if kind == "arc" or r.chance(15) else ("808080" if copy else f"{r.pick(COLOURS):06x}")
        args = " ".join(str(v) for v in box + p3 + p4)
        out.append(f"{n} {kind} {W} {H} {bg} 0 {w} {pen} {brush} {rop} 0 0 0 0 0 8 {args}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
