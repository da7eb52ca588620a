#!/usr/bin/env python3
"""Writes the case list of thin pens on arcs, pies, chords and round rectangles
for the drawing reference (see gdiref.cpp).

A one-pixel solid pen or none, from a fixed-seed xorshift generator: boxes from
one pixel across to most of the image (some inverted), radials through points
on the axes of the box's middle pixel (far off, so that ties between folded
pixels show), equal radials and points near the box, brushes, pen modes over a
coloured background and now and then an elliptic clip. Then a sweep in copy
mode: arcs on boxes one or two pixels across between every two of the eight
compass directions, and arcs, pies and chords on boxes three or more pixels
across with an odd side, between directions on and beside the axes of the
box's middle pixel (where pixels of the same place from a radial meet).
"""
from make_cases import Rng, COLOURS

W, H = 48, 40


def size(r):
    roll = r.int(0, 99)
    if roll < 30:
        return r.int(1, 3)
    if roll < 80:
        return r.int(4, 20)
    return r.int(21, 38)


def radial(r, l, t, w, h):
    cx, cy = l + w // 2, t + h // 2
    roll = r.int(0, 99)
    if roll < 40:  # on an axis of the middle pixel, or one beside it, far off
        far = r.pick([40, 1000, 100000])
        off = r.pick([-1, 0, 0, 0, 1])
        return r.pick([[cx + off, cy - far], [cx + off, cy + far], [cx - far, cy + off], [cx + far, cy + off]])
    if roll < 55:  # on a diagonal
        d = r.int(1, 30)
        return [cx + r.pick([-d, d]), cy + r.pick([-d, d])]
    return [r.int(l - 10, l + w + 10), r.int(t - 10, t + h + 10)]


def main():
    out = ["# id kind W H background penStyle penWidth penColour brushColour rop2 clipKind cl ct cr cb n args"]
    r = Rng(0x7417_A4C5)
    for n in range(1, 1601):
        kind = r.pick(["pie", "chord", "pie", "chord", "arc", "roundrect"])
        w, h = size(r), size(r)
        l, t = r.int(-2, W - min(w, W - 2)), r.int(-2, H - min(h, H - 2))
        box = [l, t, l + w, t + h]
        if r.chance(8):
            box = [box[2], box[1], box[0], box[3]] if r.chance(50) else [box[0], box[3], box[2], box[1]]
        style = 5 if kind != "arc" and r.chance(25) else 0
        copy = r.chance(60)
        bg = "ffffff" if copy else f"{r.pick(COLOURS):06x}"
        rop = 13 if copy else r.int(1, 16)
        brush = f"{r.pick(COLOURS):06x}" if kind != "arc" and (style == 5 or r.chance(85)) else "-"
        clip = "0 0 0 0 0"
        if r.chance(10):
            cl, ct = r.int(-5, W - 10), r.int(-5, H - 10)
            clip = f"1 {cl} {ct} {cl + r.int(3, 40)} {ct + r.int(3, 35)}"
        if kind == "roundrect":
            args = box + [r.int(0, w + 4), r.int(0, h + 4)]
        else:
            p3 = radial(r, min(box[0], box[2]), min(box[1], box[3]), w, h)
            p4 = list(p3) if r.chance(10) else radial(r, min(box[0], box[2]), min(box[1], box[3]), w, h)
            args = box + p3 + p4
        out.append(f"{n} {kind} {W} {H} {bg} {style} 1 {r.pick(COLOURS):06x} {brush} {rop} {clip} "
                   f"{len(args)} {' '.join(map(str, args))}")
    n = len(out)
    compass = [(1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1), (0, 1), (1, 1)]
    tiny = [(w, h) for w in (1, 2) for h in range(1, 9)] + [(h, w) for w in (1, 2) for h in range(3, 9)]
    for w, h in tiny:
        l, t = 10, 10
        cx, cy = l + w // 2, t + h // 2
        for a in compass:
            for b in compass:
                out.append(f"{n} arc 24 24 ffffff 0 1 000000 - 13 0 0 0 0 0 8 {l} {t} {l + w} {t + h} "
                           f"{cx + 1000 * a[0]} {cy + 1000 * a[1]} {cx + 1000 * b[0]} {cy + 1000 * b[1]}")
                n += 1
    odd = [(4, 3), (8, 3), (13, 3), (3, 5), (3, 8), (5, 5), (9, 5), (7, 7), (9, 6), (6, 9), (11, 4)]
    for w, h in odd:
        l, t = 8, 8
        cx, cy = l + w // 2, t + h // 2
        far = 1000
        dirs = [(far, 0), (far, -1), (far, 1), (0, -far), (-1, -far), (1, -far), (-far, 0), (-far, -1),
                (-far, 1), (0, far), (-1, far), (1, far), (far, -far), (-far, far)]
        for kind in ("arc", "pie", "chord"):
            for i, a in enumerate(dirs):
                for j, b in enumerate(dirs):
                    if kind != "arc" and (i + j) % 3:
                        continue
                    brush = "808080" if kind != "arc" else "-"
                    out.append(f"{n} {kind} 32 32 ffffff 0 1 000000 {brush} 13 0 0 0 0 0 8 {l} {t} {l + w} {t + h} "
                               f"{cx + a[0]} {cy + a[1]} {cx + b[0]} {cy + b[1]}")
                    n += 1
    print("\n".join(out))


if __name__ == "__main__":
    main()
