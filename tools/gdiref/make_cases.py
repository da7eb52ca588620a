#!/usr/bin/env python3
"""Writes the fixed random case list for the drawing reference (see gdiref.cpp).

The generator is a small xorshift with a fixed seed, so the list is the same on
every machine and every Python version.
"""
import sys

W, H = 64, 48


class Rng:
    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFFFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFFFFFFFFFF
        s ^= s >> 7
        s ^= (s << 17) & 0xFFFFFFFFFFFFFFFF
        self.s = s
        return s

    def int(self, lo, hi):  # inclusive
        return lo + self.next() % (hi - lo + 1)

    def chance(self, percent):
        return self.int(0, 99) < percent

    def pick(self, items):
        return items[self.int(0, len(items) - 1)]


COLOURS = [0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
           0x00FFFF, 0xFF00FF, 0x800000, 0x008000, 0x000080, 0x808000, 0x336699, 0xA5C3E1]

PRIMS = ["line", "polyline", "rectangle", "fillrect", "framerect", "roundrect", "ellipse",
         "arc", "pie", "chord", "polygon"]


def coord(r, hi):
    """Mostly on the image, sometimes just off it, now and then far away."""
    roll = r.int(0, 99)
    if roll < 80:
        return r.int(-2, hi + 2)
    if roll < 95:
        return r.int(-12, hi + 12)
    return r.pick([-1000, -100000, 1000, 100000, -(1 << 20), 1 << 20, -40000, 40000])


def box(r):
    roll = r.int(0, 99)
    if roll < 15:  # degenerate: empty, one or two pixels, inverted
        l, t = r.int(-2, W), r.int(-2, H)
        return [l, t, l + r.int(-3, 3), t + r.int(-3, 3)]
    if roll < 35:  # small
        l, t = r.int(-2, W - 2), r.int(-2, H - 2)
        return [l, t, l + r.int(1, 12), t + r.int(1, 12)]
    if roll < 40:  # off the image
        return [coord(r, W), coord(r, H), coord(r, W), coord(r, H)]
    a = [r.int(-6, W + 6), r.int(-6, H + 6), r.int(-6, W + 6), r.int(-6, H + 6)]
    if r.chance(80):  # mostly in order
        a = [min(a[0], a[2]), min(a[1], a[3]), max(a[0], a[2]), max(a[1], a[3])]
    return a


def line_args(r):
    roll = r.int(0, 99)
    x1, y1 = r.int(-4, W + 4), r.int(-4, H + 4)
    if roll < 30:  # exact half steps: major = 2 * minor * odd
        minor = r.int(1, 12)
        major = minor * 2 * r.pick([1, 3]) if r.chance(50) else 2 * r.int(1, 16)
        if r.chance(50):
            minor = major // 2 if r.chance(30) else r.int(1, max(1, major // 2))
        dx, dy = (major, minor) if r.chance(50) else (minor, major)
        dx *= r.pick([-1, 1])
        dy *= r.pick([-1, 1])
        return [x1, y1, x1 + dx, y1 + dy]
    if roll < 38:  # axis-parallel and diagonal
        d = r.int(-30, 30)
        return r.pick([[x1, y1, x1 + d, y1], [x1, y1, x1, y1 + d], [x1, y1, x1 + d, y1 + d],
                       [x1, y1, x1 + d, y1 - d]])
    if roll < 43:  # zero length, far off
        if r.chance(40):
            return [x1, y1, x1, y1]
        return [coord(r, W), coord(r, H), coord(r, W), coord(r, H)]
    return [x1, y1, r.int(-4, W + 4), r.int(-4, H + 4)]


def radial_point(r, b):
    cx, cy = (b[0] + b[2]) // 2, (b[1] + b[3]) // 2
    roll = r.int(0, 99)
    if roll < 10:
        return [cx, cy]
    if roll < 25:  # on an axis through the centre
        return r.pick([[cx + 40, cy], [cx - 40, cy], [cx, cy + 40], [cx, cy - 40]])
    return [coord(r, W), coord(r, H)]


def args_for(r, prim):
    if prim == "line":
        return line_args(r)
    if prim in ("polyline", "polygon"):
        n = r.int(1, 7) if r.chance(10) else r.int(2 if prim == "polyline" else 3, 7)
        pts = []
        for _ in range(n):
            if pts and r.chance(25):  # half-step edges from the last point
                a = line_args(r)
                pts += [pts[-2] + a[2] - a[0], pts[-1] + a[3] - a[1]]
            else:
                pts += [coord(r, W) if r.chance(97) else r.int(-4, W + 4), coord(r, H)]
        return pts
    b = box(r)
    if prim == "roundrect":
        bw, bh = abs(b[2] - b[0]), abs(b[3] - b[1])
        return b + [r.int(0, bw + 4), r.int(0, bh + 4)]
    if prim in ("arc", "pie", "chord"):
        p3 = radial_point(r, b)
        p4 = list(p3) if r.chance(5) else radial_point(r, b)
        return b + p3 + p4
    return b


def main():
    out = sys.stdout
    r = Rng(0x51E11E5)
    out.write("# id kind W H background penStyle penWidth penColour brushColour rop2 "
              "clipKind cl ct cr cb n args\n")
    cid = 0
    for prim in PRIMS:
        count = 320 if prim not in ("fillrect", "framerect") else 160
        for _ in range(count):
            cid += 1
            bg = 0xFFFFFF if r.chance(35) else r.pick(COLOURS)
            pen_style = 5 if r.chance(10) else 0
            pen_w = 1 if r.chance(40) else r.int(1, 5)
            pen_c = 0x000000 if r.chance(40) else r.pick(COLOURS)
            brush = "-" if r.chance(15) else "%06x" % (0x808080 if r.chance(30) else r.pick(COLOURS))
            if prim in ("fillrect", "framerect") and brush == "-":
                brush = "%06x" % r.pick(COLOURS)
            rop = 13 if r.chance(55) else r.int(1, 16)
            clip_kind, clip = 0, [0, 0, 0, 0]
            roll = r.int(0, 99)
            if roll < 15:
                clip_kind, clip = 1, box(r)
            elif roll < 22:
                clip_kind, clip = 2, box(r)
            a = args_for(r, prim)
            fields = [cid, prim, W, H, "%06x" % bg, pen_style, pen_w, "%06x" % pen_c, brush, rop,
                      clip_kind] + clip + [len(a)] + a
            out.write(" ".join(str(f) for f in fields) + "\n")


if __name__ == "__main__":
    main()
