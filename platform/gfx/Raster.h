#pragma once
// A 32-bit pixel buffer and the desktop platform's rasterization rules.
//
// Coordinates are logical pixels. Rectangles are right and bottom exclusive.
// The rules below are the platform's own, checked pixel by pixel against its
// drawing (tests/gfx/GdiReferenceTest.cpp, data made by tools/gdiref).
//
// Lines (Line, Polyline, the outlines of Polygon, Pie and Chord):
// - One-pixel lines leave out their end point. Step i along the major axis sits
//   at the nearest minor coordinate to i*minor/major; an exact half goes to the
//   smaller coordinate (up, or left). So halves stay on the start point's side
//   for lines running down (x-major) or right (y-major), and move forward for
//   lines running up or left.
// - A solid pen of width w > 1 lays its tip on both end points: the pixels
//   whose centres lie inside the circle inscribed in the w x w box (no shrink;
//   for w <= 5 the same as the ellipse shape) whose left column is x - w/2 and top row
//   y - w/2 (even widths reach one pixel further up and left than down and
//   right), and a band between them: rows (columns) y - w/2 .. y + (w-1)/2 of
//   a horizontal (vertical) segment, end to end. A slanted segment's band is
//   the parallelogram whose corners are both end points moved by the same two
//   whole-pixel offsets, filled by the polygon rule below (corner sampling).
//   With (dx, dy) the segment and h = (w/2) (|dy|, |dx|) / sqrt(dx² + dy²) the
//   pen's half-width across it in each coordinate, the offset towards the side
//   on the right (+x) is (floor(hx) + 1, s (floor(hy) + 1)) and the one
//   towards the left is (-round(hx), -s round(hy)), rounding halves away from
//   zero, with s = -1 when dx and dy have the same sign and +1 otherwise (the
//   signs of a perpendicular). Tips give round ends and round corners; a
//   zero-length wide line is its tip. All pieces of one stroke are drawn once
//   each, whatever the pen mode.
//
// Rectangle: a one-pixel pen on the border of l..r-1 x t..b-1 and the brush
// inside; a wider pen runs along the border pixels' path (l, t)-(r-1, t)-
// (r-1, b-1)-(l, b-1) as above, the brush fills what lies between its bands.
// Without a pen the brush covers l..r-2 x t..b-2. A box of one pixel draws
// nothing with a one-pixel pen (nor does such an ellipse or round rectangle).
//
// Polygon (alternate fill): coverage is decided at each pixel's top-left
// corner (x, y): a left edge takes the corners on it in, a right edge leaves
// them out, a row through a vertex counts the edges starting there. With a
// pen wider than one pixel the brush leaves the outline's pixels to the pen.
//
// Ellipse shapes (Ellipse, RoundRect, Arc, Pie, Chord) fit the box (l, t, r, b)
// the same way Rectangle does: columns l..r-1, rows t..b-1.
// - An inverted box is normalised (FillRect and FrameRect draw nothing for one).
// - A box one or two pixels wide or high gives the whole box. Otherwise the
//   shape is traced by an integer walk over the first quadrant with a = W - 1
//   and b = H - 1 (the distances between the centres of the outermost pixels,
//   in pixels, so doubled half-axes), starting on the middle row(s) at the
//   left and right columns:
//     dx = 4(1 - a)b², dy = 4(1 + b mod 2)a², err = dx + dy + (b mod 2)a²;
//     x = 0, rows lower = (b + 1) / 2, upper = lower - (b mod 2);
//     repeat: pixels (x, lower), (a - x, lower), (x, upper), (a - x, upper);
//       e = 2 err; if e <= dy: lower += 1, upper -= 1, dy += 8a², err += dy;
//       if e >= dx: x += 1, dx += 8b², err += dx;
//     while x <= a - x.
//   Each row spans between the pixels the walk first set on it; rows the walk
//   never reaches stay empty (a 3 x 8 box draws rows 1..6, a 3 x 3 box a plus),
//   while its end columns are never lost. The rows are computed once per shape.
//   Boxes more than 2^20 pixels across take the pixels whose centres lie inside
//   the inscribed ellipse instead (not checked against the platform).
// - The one-pixel outline is the walk's pixels, which are exactly the shape's
//   pixels with a 4-neighbour outside it; the brush covers the rest, and in a
//   non-copy mode it goes under the outline too, which then meets those pixels
//   a second time (not for a box one or two pixels across, which the outline
//   alone covers). The outline is a closed path through the quadrants, so where
//   two quadrants share pixels a non-copy mode meets them twice: the middle row
//   of a box an odd number of pixels high (all of its outline pixels but the
//   two ends), and all but the two ends of a box one pixel wide.
// - Round rectangles take their corners from the shape of the ew x eh box (cut
//   to the box): corner row j is inset like row j of that shape, the rows between
//   are whole. A corner box one or two pixels across gives a rectangle (which
//   fills l..r-2 x t..b-2 without a pen).
// - The elliptic clip takes its region from the same shape.
// - A pen of width w > 1 on an ellipse or a round rectangle strokes the traced
//   outline as a path, exactly as Polyline does: for an ellipse the walk's
//   pixels quadrant by quadrant, counter-clockwise from the right end of the
//   upper middle row and back; for a round rectangle the quadrants of its
//   corner ellipse's walk, the right ones moved right by W - ew and the lower
//   ones down by H - eh, so that the straight sides join them. Where the shape
//   is the whole box (an ellipse one or two pixels wide or high, a round
//   rectangle whose corner ellipse is) the path runs through the box's corner
//   pixels (r-1, t), (l, t), (l, b-1), (r-1, b-1) and back. The brush covers the
//   shape's pixels the pen leaves, so in a non-copy mode the two never meet the
//   same pixel. The path is found from the shape's rows near the image alone
//   (each row's outline pixels and the step to the next row), so a huge box
//   costs what its visible part does. For arcs, pies and chords see
//   below.
// - Without a pen the brush of an ellipse or round rectangle covers its whole
//   shape, except that an ellipse one or two pixels wide or high fills
//   l..r-2 x t..b-2 like a rectangle without a pen (nothing for one pixel).
//   A pie's or chord's brush is the polygon below, with a pen or without.
// - Arcs, pies and chords with a one-pixel pen or none run along a path of
//   outline pixels. The path takes the walk's pixels quadrant by quadrant,
//   counter-clockwise on screen, each quadrant with every pixel of the walk
//   (so pixels where two quadrants meet come twice): the upper right from the
//   right end of the middle row up, the upper left, the lower left, the lower
//   right. Boxes one or two pixels wide take the walk's pixels too, which keep
//   to the middle row(s) (a 1 x odd box: the middle pixel alone). The radials
//   run from the middle pixel (cxr, cyb) = (l + W / 2, t + H / 2) through p3
//   and p4 (p on it: straight right). A radial (dx, dy) lies in the upper right
//   quadrant for dx >= 0, dy <= 0 (straight right and straight up included),
//   the upper left for dx < 0, dy <= 0 (straight left), the lower left for
//   dx < 0, dy > 0, and the lower right for dx >= 0, dy > 0 (straight down).
//   A pixel of its quadrant, (u, w) >= 0 from the middle column and row on its
//   side (columns from cxr on the right and cxl = l + (W - 1) / 2 on the left,
//   rows from cyt = t + (H - 1) / 2 above and cyb below), with
//   c = w |dx| - u |dy|, lies at or after the radial when c > 0 (upper right,
//   lower left) or c < 0 (upper left, lower right); on it (c = 0) only in the
//   upper two quadrants. The start and the end are the first pixels at or after
//   their radials in the radials' quadrants (or just past the quadrant's last
//   pixel). The path runs from the start up to the pixel before the end, all
//   the way round when the end does not come later than the start in the path
//   (so equal radials give the whole outline). The arc draws every pixel of the
//   path but its last (left out, like a line's end point), each as a line to
//   the next: where the next is the same pixel nothing is drawn, and a pixel
//   the path passes twice is met twice in a non-copy mode. A pie's radii run
//   from the path's last pixel to the middle pixel and on to its first pixel,
//   a chord from the last to the first, by the line rule. The brush of a pie
//   or chord fills, by the polygon rule, the polygon through the path's pixels
//   (and for a pie the middle pixel) under the pen, so an empty arc has no
//   brush. All of this matches the platform for every case of the comparison
//   lists.
// - A solid pen of width w > 1 strokes the same path, its last pixel included
//   (a pixel repeated in a row passed once), as Polyline does: round tips on
//   its pixels, bands between them. A pie's path runs on to the middle pixel
//   and closes, a chord's closes, and each is drawn as a polygon of those
//   points (alternate fill by pixel corners, the brush leaving the pen's pixels
//   to it, so a non-copy mode meets no pixel twice). A path of one step draws
//   nothing for an arc or a chord (a pie still runs from that pixel to the
//   middle pixel); a path that stays on one pixel for two or more steps draws
//   the tip there. This matches the platform for every case of the comparison
//   lists, boxes from one pixel across up to 2^17.
// - Boxes more than 2^17 pixels across take the older rule instead (not
//   checked against the platform): the same radials, outline pixels in
//   coordinates folded onto the middle row and column (ArcRun states the
//   ties), the ring of the inflated and shrunk shapes for a wide pen, and the
//   ends sought among the outline pixels within 256 pixels of where each radial
//   meets the ellipse through the outline's pixel centres, so that such an arc
//   costs what its visible part does.
// - Where the traced shape leaves end rows of its box empty, the reference
//   drawing fills stray spans there (outside the shape, some as wide as the
//   image; with a wide pen also on the rows next to them that the pen covers):
//   a fault of the reference, not followed here. The spans even change from
//   one run of the same case list to the next, while every other pixel stays.
//
// Pen modes: the sixteen of PenMode, applied to the pen and to the brush of
// every shape (Rectangle, the ellipse shapes and Polygon); where a one-pixel
// outline covers a polygon's fill, a non-copy mode meets those pixels twice. FillRect,
// FrameRect and the bitmap copies always copy.
//
// Where the reference drawing is not taken as the platform's rule: an elliptic
// clip made from a narrow ellipse (whose traced shape leaves the end rows of its
// box empty): the reference's region then holds stray spans, some far outside
// the clip ellipse's box, which no region made from an ellipse can reach; the
// clip here is the traced shape. And FillRect of an inverted box: the
// platform's own FillRect fills nothing for it (nor does FrameRect); the black
// box used for the comparison fills the normalised box.
// Callers pass boxes in order, and an inverted box is far more often a
// computed size that went negative than a request to paint.
#include <cstdint>
#include <vector>
#include "rtl/Types.h"

namespace gfx {

using rtl::TPoint;
using rtl::TRect;

// Pixels are 0xAARRGGBB (premultiplied ARGB32); 0 is fully transparent.
class Image {
public:
    Image() = default;
    Image(int width, int height, uint32_t fill = 0);
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Resize(int width, int height, uint32_t fill = 0);  // contents are lost
    void Fill(uint32_t px);
    uint32_t* Row(int y) { return data_.data() + static_cast<std::size_t>(y) * width_; }
    const uint32_t* Row(int y) const { return data_.data() + static_cast<std::size_t>(y) * width_; }
    uint32_t* Bits() { return data_.data(); }
    const uint32_t* Bits() const { return data_.data(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t Pixel(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
    void SetPixel(int x, int y, uint32_t px) { if (Contains(x, y)) Row(y)[x] = px; }
private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> data_;
};

// Where drawing may land: a rectangle, optionally narrowed to an ellipse. Like
// a rectangular one, the elliptic region leaves out its box's right column and
// bottom row: it holds the pixels Ellipse() fills for the box shrunk by one at
// the right and bottom.
struct Clip {
    bool hasRect = false;
    TRect rect;
    bool hasEllipse = false;
    TRect ellipse;
    bool Allows(int x, int y) const;
};

// The sixteen ways a pen (and the brush of a shape) meets the destination, in the
// platform's order (its numbers are the value + 1). The mode is a truth table on
// every bit: with pen bit P and destination bit D the result bit is bit 2P + D of
// the value, so Copy (12 = 1100b) gives P and Xor (6 = 0110b) gives P ^ D.
enum class PenMode {
    Black, NotMerge, MaskNotPen, NotCopy, MaskPenNot, Not, Xor, NotMask,
    Mask, NotXor, Nop, MergeNotPen, Copy, MergePenNot, Merge, White
};

struct PenSpec {
    bool visible = true;      // false: psClear
    uint32_t px = 0xFF000000; // colour
    int width = 1;
    PenMode mode = PenMode::Copy;
};

struct BrushSpec {
    bool visible = true;      // false: bsClear
    uint32_t px = 0xFFFFFFFF;
};

// Plots one pixel through clip and pen mode.
void Plot(Image& img, const Clip& clip, int x, int y, uint32_t px, PenMode mode = PenMode::Copy);

// From (x1, y1) towards (x2, y2), see the line rules above: one pixel wide, the
// end point is left out and a zero-length line draws nothing; wider pens have
// round tips on both ends (a zero-length line draws the tip).
void Line(Image& img, const Clip& clip, int x1, int y1, int x2, int y2, const PenSpec& pen);

// Area l..r-1 x t..b-1 in the brush (nothing for an empty or inverted box).
void FillRect(Image& img, const Clip& clip, const TRect& r, uint32_t px);
// One-pixel frame on the border of l..r-1 x t..b-1.
void FrameRect(Image& img, const Clip& clip, const TRect& r, uint32_t px);
// Outline in the pen, inside in the brush (see the rules above).
void Rectangle(Image& img, const Clip& clip, const TRect& r, const PenSpec& pen, const BrushSpec& brush);
void RoundRect(Image& img, const Clip& clip, const TRect& r, int ew, int eh, const PenSpec& pen, const BrushSpec& brush);
void Ellipse(Image& img, const Clip& clip, const TRect& r, const PenSpec& pen, const BrushSpec& brush);
// Counter-clockwise from the radial through p3 to the radial through p4, on the
// ellipse outline's pixels, the last one left out. Equal radials give the whole
// ellipse.
void Arc(Image& img, const Clip& clip, const TRect& r, TPoint p3, TPoint p4, const PenSpec& pen);
void Pie(Image& img, const Clip& clip, const TRect& r, TPoint p3, TPoint p4, const PenSpec& pen, const BrushSpec& brush);
void Chord(Image& img, const Clip& clip, const TRect& r, TPoint p3, TPoint p4, const PenSpec& pen, const BrushSpec& brush);
// Alternate (even-odd) fill by pixel corners, outline in the pen (closed).
void Polygon(Image& img, const Clip& clip, const std::vector<TPoint>& pts, const PenSpec& pen, const BrushSpec& brush);
// Open polyline: segments as Line(); one pixel wide, each end point is left out
// (but the last is the next segment's start); wider, one stroke with round joins.
void Polyline(Image& img, const Clip& clip, const std::vector<TPoint>& pts, const PenSpec& pen);
// True when (x, y) lies in the pixels Ellipse(r) fills (outline included).
bool PtInEllipse(const TRect& r, int x, int y);

// Copies src rectangle `from` into dst rectangle `to` (scaled by nearest pixel when sizes differ:
// each destination pixel takes the source pixel under its centre; boxes running in opposite
// directions mirror). Source pixels outside src leave dst unchanged; src may be dst.
void CopyRect(Image& dst, const Clip& clip, const TRect& to, const Image& src, const TRect& from);
// Draws src with its top-left at (x, y); transparent source pixels leave dst as it is
// (partly transparent ones are blended over it).
void Draw(Image& dst, const Clip& clip, int x, int y, const Image& src);
// Like CopyRect, but source pixels of colour `transparent` become the brush colour
// (compared on the RGB bits only; a fully transparent source pixel counts as black).
void BrushCopy(Image& dst, const Clip& clip, const TRect& to, const Image& src, const TRect& from,
               uint32_t transparent, uint32_t brush);

}  // namespace gfx
