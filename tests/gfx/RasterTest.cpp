#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gfx/Raster.h"

using namespace gfx;
using rtl::Point;
using rtl::Rect;
using Pixels = std::set<std::pair<int, int>>;  // (x, y)

namespace {

constexpr uint32_t kPen = 0xFF000000u;
constexpr uint32_t kBrush = 0xFFFFFFFFu;

PenSpec Pen(int width = 1, uint32_t px = kPen) {
    PenSpec p;
    p.px = px;
    p.width = width;
    return p;
}
PenSpec NoPen() {
    PenSpec p;
    p.visible = false;
    return p;
}
BrushSpec Brush(uint32_t px = kBrush) { return BrushSpec{true, px}; }
BrushSpec NoBrush() { return BrushSpec{false, 0}; }

// The image as text: '.' untouched, '#' pen, 'o' brush, '?' anything else.
std::vector<std::string> Picture(const Image& img) {
    std::vector<std::string> rows;
    for (int y = 0; y < img.Height(); ++y) {
        std::string s;
        for (int x = 0; x < img.Width(); ++x) {
            uint32_t p = img.Pixel(x, y);
            s += p == 0 ? '.' : p == kPen ? '#' : p == kBrush ? 'o' : '?';
        }
        rows.push_back(s);
    }
    return rows;
}

Pixels Touched(const Image& img) {
    Pixels s;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.Pixel(x, y) != 0) s.insert({x, y});
    return s;
}

}  // namespace

// ---- lines ----------------------------------------------------------------------

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    Pixels expected;
};

TEST(RasterLine, EndPointLeftOutAndDirectionMatters) {
    // Pixel i of a line sits at the nearest minor coordinate to i*minor/major;
    // an exact half goes to the smaller coordinate (up, or left), so it stays on
    // the start point's side only for lines running down or right.
    const LineCase cases[] = {
        {"horizontal", 0, 0, 5, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"horizontal back", 5, 0, 0, 0, {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        {"vertical", 2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}}},
        {"vertical up", 2, 4, 2, 1, {{2, 4}, {2, 3}, {2, 2}}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"diagonal back", 3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}}},
        {"anti-diagonal", 0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}}},
        // Shallow 4:1, tie at step 2 (y = 0.5): row 0 in every direction.
        {"shallow", 0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {"shallow back", 4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        {"shallow up", 0, 1, 4, 0, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
        {"shallow up back", 4, 0, 0, 1, {{4, 0}, {3, 0}, {2, 0}, {1, 1}}},
        // Steep 1:4, tie at step 2 (x = 0.5): column 0 in every direction.
        {"steep", 0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {"steep back", 1, 4, 0, 0, {{1, 4}, {1, 3}, {0, 2}, {0, 1}}},
        {"steep left", 1, 0, 0, 4, {{1, 0}, {1, 1}, {0, 2}, {0, 3}}},
        // 5:2 has no ties: i*2/5 = 0, .4, .8, 1.2, 1.6 -> 0, 0, 1, 1, 2.
        {"shallow no tie", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"zero length", 3, 3, 3, 3, {}},
    };
    for (const LineCase& c : cases) {
        Image img(8, 8);
        Line(img, Clip{}, c.x1, c.y1, c.x2, c.y2, Pen());
        EXPECT_EQ(Touched(img), c.expected) << c.name;
    }
}

TEST(RasterLine, WidePenHasRoundTipsPastBothEnds) {
    // A pen of width w > 1 lays its tip, the w x w ellipse whose box starts at
    // (x - w/2, y - w/2), on both end points, and a band of the tip's rows
    // (-(w/2) .. (w-1)/2 across the line) between them.
    Image img(8, 8);
    Line(img, Clip{}, 1, 5, 4, 5, Pen(3));  // 3 x 3 tip: a plus
    Pixels three{{0, 5}, {5, 5}};
    for (int x = 1; x <= 4; ++x)
        for (int y = 4; y <= 6; ++y) three.insert({x, y});
    EXPECT_EQ(Touched(img), three);

    Image even(8, 8);
    Line(even, Clip{}, 1, 5, 4, 5, Pen(2));  // even width leans up ...
    Pixels two;
    for (int x = 0; x <= 4; ++x)
        for (int y = 4; y <= 5; ++y) two.insert({x, y});
    EXPECT_EQ(Touched(even), two);

    Image vert(8, 8);
    Line(vert, Clip{}, 5, 1, 5, 3, Pen(2));  // ... and left on a vertical line
    EXPECT_EQ(Touched(vert), (Pixels{{4, 0}, {5, 0}, {4, 1}, {5, 1}, {4, 2}, {5, 2}, {4, 3}, {5, 3}}));

    Image dot(8, 8);
    Line(dot, Clip{}, 3, 3, 3, 3, Pen(4));  // a zero-length wide line is its tip
    EXPECT_EQ(Picture(dot), (std::vector<std::string>{
                                "........",
                                "..##....",
                                ".####...",
                                ".####...",
                                "..##....",
                                "........",
                                "........",
                                "........",
                            }));
}

TEST(RasterLine, SlantedWideBandIsAParallelogramAtWholePixelOffsets) {
    // (1,1)-(7,4), width 2: half-width across the line (3, 6) / sqrt(45) =
    // (0.45, 0.89); right side (floor + 1) (1, -1), left side rounded (0, 1).
    // Corners (2,0) (8,3) (7,5) (1,2) filled by pixel corners, with the 2 x 2
    // tips on (1,1) and (7,4).
    Image two(9, 6);
    Line(two, Clip{}, 1, 1, 7, 4, Pen(2));
    EXPECT_EQ(Picture(two), (std::vector<std::string>{
                                "##.......",
                                "####.....",
                                ".#####...",
                                "...#####.",
                                ".....###.",
                                ".........",
                            }));
    // (5,6)-(3,1), width 3, running up and left: half-width (5, 2) * 1.5 /
    // sqrt(29) = (1.39, 0.56); right side (2, -1), left side (-1, 1). Corners
    // (7,5) (5,0) (2,2) (4,7), and the plus-shaped tips on both ends.
    Image three(8, 8);
    Line(three, Clip{}, 5, 6, 3, 1, Pen(3));
    EXPECT_EQ(Picture(three), (std::vector<std::string>{
                                  "...#....",
                                  "..####..",
                                  "..####..",
                                  "...####.",
                                  "...####.",
                                  "....###.",
                                  "....###.",
                                  ".....#..",
                              }));
}

TEST(RasterPolygon, BrushLeavesAWideOutlineToThePen) {
    // In Xor mode a pixel met by both brush and pen would turn back to black;
    // with a wide pen the brush leaves the outline's pixels out, so the whole
    // shape is white.
    const std::vector<TPoint> pts{{2, 1}, {12, 4}, {4, 10}};
    Image outline(14, 12), inside(14, 12);
    Polygon(outline, Clip{}, pts, Pen(3), NoBrush());
    Polygon(inside, Clip{}, pts, NoPen(), Brush());
    Image img(14, 12, 0xFF000000u);
    PenSpec pen = Pen(3, 0xFFFFFFFFu);
    pen.mode = PenMode::Xor;
    Polygon(img, Clip{}, pts, pen, Brush(0xFFFFFFFFu));
    int both = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 14; ++x) {
            const bool in = outline.Pixel(x, y) != 0 || inside.Pixel(x, y) != 0;
            both += outline.Pixel(x, y) != 0 && inside.Pixel(x, y) != 0;
            EXPECT_EQ(img.Pixel(x, y), in ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    EXPECT_GT(both, 0);  // the outline does reach into the fill
}

TEST(RasterLine, WidePolylineDrawsEachPixelOnceInXorMode) {
    // Tips overlap the bands at the corner; Xor must still meet each pixel once.
    Image img(8, 8, 0xFF000000u);
    PenSpec pen = Pen(2, 0xFFFFFFFFu);
    pen.mode = PenMode::Xor;
    Polyline(img, Clip{}, {{2, 2}, {5, 2}, {5, 5}}, pen);
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "########",
                                "#ooooo##",
                                "#ooooo##",
                                "####oo##",
                                "####oo##",
                                "####oo##",
                                "########",
                                "########",
                            }));
}

TEST(RasterLine, PolylineLeavesOutOnlyTheLastPoint) {
    Image img(6, 6);
    Polyline(img, Clip{}, {{0, 0}, {3, 0}, {3, 3}}, Pen());
    EXPECT_EQ(Touched(img), (Pixels{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}));
}

// Far-off coordinates are clipped before they are walked: a walk of 2^32 steps
// would hold the test until the suite's time limit ends it.
TEST(RasterLine, FarOffCoordinatesAreClippedBeforeTheyAreWalked) {
    Image img(10, 10);
    Line(img, Clip{}, INT_MIN, 3, INT_MAX, 3, Pen());
    Line(img, Clip{}, INT_MIN, INT_MIN, INT_MAX, INT_MAX, Pen(1000000));
    Polygon(img, Clip{}, {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}}, Pen(), Brush());
    Ellipse(img, Clip{}, Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Pen(7), Brush());
    Arc(img, Clip{}, Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Point(INT_MAX, 0), Point(0, INT_MIN), Pen());
    // The long horizontal line still lands on its row.
    Image row(10, 10);
    Line(row, Clip{}, INT_MIN, 3, INT_MAX, 3, Pen());
    for (int x = 0; x < 10; ++x) EXPECT_EQ(row.Pixel(x, 3), kPen) << x;
}

// ---- rectangles -----------------------------------------------------------------

TEST(RasterRect, FillRectIsRightAndBottomExclusive) {
    Image img(5, 4);
    FillRect(img, Clip{}, Rect(1, 1, 3, 2), kBrush);
    EXPECT_EQ(Touched(img), (Pixels{{1, 1}, {2, 1}}));
    for (TRect r : {Rect(3, 3, 1, 1), Rect(2, 1, 2, 3), Rect(1, 2, 4, 2), Rect(4, 1, 1, 3)}) {
        Image e(5, 4);
        FillRect(e, Clip{}, r, kBrush);
        EXPECT_TRUE(Touched(e).empty()) << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

// Runs are written in wide steps with overlapping ends: every start column and
// length must still give exactly columns l..r-1, on rows that start at
// different alignments (67 pixels a row), whether the box or a clip rectangle
// decides the ends.
TEST(RasterRect, FillRectRunsOfEveryStartAndLength) {
    for (int clipped = 0; clipped < 2; ++clipped)
        for (int l = 0; l < 17; ++l)
            for (int n = 0; n < 45; ++n) {
                Image img(67, 5);
                Clip clip;
                int from = l, to = l + n;  // the columns expected
                TRect box = Rect(l, 1, l + n, 4);
                if (clipped) {
                    clip.hasRect = true;
                    clip.rect = Rect(l, 0, l + n, 4);
                    box = Rect(-3, 1, 67 + 5, 4);
                }
                FillRect(img, clip, box, kBrush);
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 67; ++x) {
                        const bool in = y >= 1 && y < 4 && x >= from && x < to;
                        ASSERT_EQ(img.Pixel(x, y), in ? kBrush : 0u)
                            << "clipped " << clipped << ", l " << l << ", n " << n << ", at " << x << "," << y;
                    }
            }
}

TEST(RasterRect, ImageFillCoversEveryPixel) {
    for (auto [w, h] : {std::pair{1, 1}, {3, 1}, {4, 1}, {7, 1}, {9, 1}, {5, 3}, {67, 5}, {191, 114}}) {
        Image img(w, h, kPen);
        img.Fill(kBrush);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) wrong += img.Pixel(x, y) != kBrush;
        EXPECT_EQ(wrong, 0) << w << "x" << h;
    }
    Image empty;
    empty.Fill(kBrush);  // nothing to fill, nothing written
    EXPECT_EQ(empty.Width(), 0);
}

TEST(RasterRect, FrameRectOnTheBorder) {
    Image img(6, 5);
    FrameRect(img, Clip{}, Rect(1, 1, 5, 4), kPen);
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "......",
                                ".####.",
                                ".#..#.",
                                ".####.",
                                "......",
                            }));
}

TEST(RasterRect, OneWidePenOnTheBorderBrushInside) {
    Image img(7, 5);
    Rectangle(img, Clip{}, Rect(1, 1, 6, 4), Pen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                ".......",
                                ".#####.",
                                ".#ooo#.",
                                ".#####.",
                                ".......",
                            }));
}

TEST(RasterRect, OnePixelBoxDrawsNothingWithAThinPen) {
    for (int shape = 0; shape < 3; ++shape) {
        Image img(4, 4);
        const TRect one = Rect(1, 1, 2, 2);
        if (shape == 0) Rectangle(img, Clip{}, one, Pen(), Brush());
        if (shape == 1) Ellipse(img, Clip{}, one, Pen(), Brush());
        if (shape == 2) RoundRect(img, Clip{}, one, 2, 2, Pen(), Brush());
        EXPECT_TRUE(Touched(img).empty()) << shape;
    }
    // One pixel wider or taller draws the whole box in the pen.
    Image tall(4, 4);
    Rectangle(tall, Clip{}, Rect(1, 1, 2, 3), Pen(), Brush());
    EXPECT_EQ(Touched(tall), (Pixels{{1, 1}, {1, 2}}));
    // A wider pen draws its tip: the plus of width 3 around (1, 1).
    Image wide(4, 4);
    Rectangle(wide, Clip{}, Rect(1, 1, 2, 2), Pen(3), Brush());
    EXPECT_EQ(Touched(wide), (Pixels{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}));
}

TEST(RasterRect, NullPenBrushLeavesOutLastColumnAndRow) {
    Image img(7, 5);
    Rectangle(img, Clip{}, Rect(1, 1, 6, 4), NoPen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                ".......",
                                ".oooo..",
                                ".oooo..",
                                ".......",
                                ".......",
                            }));
}

TEST(RasterRect, WidePenRunsAlongTheBorderPixelsWithRoundCorners) {
    // Width 3 along the path (2,2)-(9,2)-(9,8)-(2,8): bands one pixel either
    // side of it, the plus-shaped tips leave the outermost corners out.
    Image img(12, 11);
    Rectangle(img, Clip{}, Rect(2, 2, 10, 9), Pen(3), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "............",
                                "..########..",
                                ".##########.",
                                ".##########.",
                                ".###oooo###.",
                                ".###oooo###.",
                                ".###oooo###.",
                                ".##########.",
                                ".##########.",
                                "..########..",
                                "............",
                            }));
    // Width 2 leans up and left: one pixel outside the box on the left and top,
    // none on the right and bottom.
    Image even(10, 10);
    Rectangle(even, Clip{}, Rect(2, 2, 8, 8), Pen(2), Brush());
    EXPECT_EQ(Picture(even), (std::vector<std::string>{
                                 "..........",
                                 ".#######..",
                                 ".#######..",
                                 ".##ooo##..",
                                 ".##ooo##..",
                                 ".##ooo##..",
                                 ".#######..",
                                 ".#######..",
                                 "..........",
                                 "..........",
                             }));
}

TEST(RasterRect, RoundRectCorners) {
    // Corner ellipse 4x4: its rows hold columns 1..2 and 0..3, so the first and
    // last rows of the rectangle lose one pixel at each end.
    Image img(8, 6);
    RoundRect(img, Clip{}, Rect(0, 0, 8, 6), 4, 4, Pen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                ".######.",
                                "#oooooo#",
                                "#oooooo#",
                                "#oooooo#",
                                "#oooooo#",
                                ".######.",
                            }));
}

// ---- ellipses -------------------------------------------------------------------
//
// The shape of an ellipse box W x H is traced by an integer walk with a = W - 1,
// b = H - 1: dx = 4(1 - a)b², dy = 4(1 + b mod 2)a², err = dx + dy + (b mod 2)a²,
// starting at x = 0 on row upper = (b + 1) / 2 - (b mod 2) (and its mirror); each
// step takes e = 2 err, moves up a row when e <= dy (dy += 8a², err += dy) and
// right a column when e >= dx (dx += 8b², err += dx), until x passes a - x. A
// row's span starts at the column the walk had when it first reached the row;
// rows never reached are empty. The outline is the set of the shape's pixels
// with a 4-neighbour outside; the brush fills the rest.

TEST(RasterEllipse, FiveByFive) {
    // a = b = 4: dx = -192, dy = 64, err = -128; row 2 starts at x = 0.
    // e = -256 <= 64: row 1 (x = 0), dy = 192, err = 64; e < dx.
    // e = 128 <= 192: row 0, and e >= -192: x = 1 -> row 0 is x = 1..3.
    Image img(5, 5);
    Ellipse(img, Clip{}, Rect(0, 0, 5, 5), Pen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                ".###.",
                                "#ooo#",
                                "#ooo#",
                                "#ooo#",
                                ".###.",
                            }));
}

TEST(RasterEllipse, EightByFour) {
    // a = 7, b = 3: dx = -216, dy = 392, err = 225, rows 1 and 2 start at x = 0.
    // e = 450 > dy, >= dx: x = 1, dx = -144, err = 81.
    // e = 162 <= 392: row 0, and e >= dx: x = 2 -> row 0 is x = 2..5.
    // Pixels 1 and 6 of row 1 have row 0 outside above them.
    Image img(8, 4);
    Ellipse(img, Clip{}, Rect(0, 0, 8, 4), Pen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "..####..",
                                "##oooo##",
                                "##oooo##",
                                "..####..",
                            }));
}

TEST(RasterEllipse, SevenBySevenCircle) {
    // a = b = 6: dx = -720, dy = 144, err = -576; row 3 at x = 0.
    // e = -1152: row 2 (x = 0). e = -288: row 1, x = 1. e = 288: row 0, x = 2.
    // Row 1's pixels 2..4 have all four neighbours inside, so only 1 and 5 are outline.
    Image img(7, 7);
    Ellipse(img, Clip{}, Rect(0, 0, 7, 7), Pen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "..###..",
                                ".#ooo#.",
                                "#ooooo#",
                                "#ooooo#",
                                "#ooooo#",
                                ".#ooo#.",
                                "..###..",
                            }));
}

TEST(RasterEllipse, SevenByFive) {
    // a = 6, b = 4: dx = -320, dy = 144, err = -176; row 2 at x = 0.
    // e = -352 <= 144: row 1 (x = 0), dy = 432, err = 256. e = 512: x = 1 only.
    // e = 128 <= 432: row 0, and e >= -192: x = 2 -> row 0 is x = 2..4.
    // Pixels 1 and 5 of row 1 have row 0 outside above them.
    Image img(7, 5);
    Ellipse(img, Clip{}, Rect(0, 0, 7, 5), Pen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "..###..",
                                "##ooo##",
                                "#ooooo#",
                                "##ooo##",
                                "..###..",
                            }));
}

TEST(RasterEllipse, TallThinBoxLosesItsEndRows) {
    // a = 2, b = 7: dx = -196, dy = 32, err = -160; row 3 (and 4) at x = 0.
    // e = -320 <= 32: row 2 (x = 0), dy = 64, err = -96.
    // e = -192 <= 64: row 1, dy = 96, err = 0; e >= -196: x = 1, dx = 196,
    // err = 196 -> row 1 is x = 1. e = 392 > dy, >= dx: x = 2 > a - x, the walk
    // ends before rows 0 and 7.
    Image img(3, 8);
    Ellipse(img, Clip{}, Rect(0, 0, 3, 8), Pen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "...",
                                ".#.",
                                "#o#",
                                "#o#",
                                "#o#",
                                "#o#",
                                ".#.",
                                "...",
                            }));
    // The ends of a wide flat box are never lost: 8 x 3 keeps its end columns.
    Image flat(8, 3);
    Ellipse(flat, Clip{}, Rect(0, 0, 8, 3), Pen(), Brush());
    EXPECT_EQ(Picture(flat), (std::vector<std::string>{
                                 "..####..",
                                 "##oooo##",
                                 "..####..",
                             }));
}

TEST(RasterEllipse, NonCopyModeMeetsSharedOutlinePixelsTwice) {
    // In Not mode over an empty image one hit gives white ('o'), two give black
    // ('#'). The outline of 8 x 3 runs along the middle row and back, meeting
    // pixels 1 and 6 twice; the brush lies under the whole shape, outline included.
    // A box one pixel wide is a path down and up again: all but its ends twice.
    struct Case {
        TRect box;
        bool brush;
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        {Rect(0, 0, 8, 3), false, {"..oooo..", "o#....#o", "..oooo.."}},
        {Rect(0, 0, 8, 3), true, {"..####..", "#oooooo#", "..####.."}},
        {Rect(0, 0, 1, 4), false, {"o.......", "#.......", "#.......", "o......."}},
        {Rect(0, 0, 1, 4), true, {"o.......", "#.......", "#.......", "o......."}},
    };
    for (const Case& c : cases) {
        Image img(8, static_cast<int>(c.picture.size()));
        PenSpec pen = Pen();
        pen.mode = PenMode::Not;
        Ellipse(img, Clip{}, c.box, pen, c.brush ? Brush() : NoBrush());
        EXPECT_EQ(Picture(img), c.picture) << c.box.Right << "x" << c.box.Bottom << (c.brush ? " brush" : "");
    }
}

TEST(RasterEllipse, BoxesOneOrTwoPixelsAcross) {
    // With a pen the shape is the whole box (every pixel is outline); without
    // one the brush covers l..r-2 x t..b-2, nothing for a single row or column.
    struct Case {
        TRect box;
        bool pen;
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        {Rect(0, 0, 2, 5), true, {"##..", "##..", "##..", "##..", "##.."}},
        {Rect(0, 0, 2, 5), false, {"o...", "o...", "o...", "o...", "...."}},
        {Rect(0, 0, 4, 2), false, {"ooo.", "....", "....", "...."}},
        {Rect(0, 0, 1, 4), false, {"....", "....", "....", "...."}},
        {Rect(1, 0, 2, 4), true, {".#..", ".#..", ".#..", ".#.."}},
    };
    for (const Case& c : cases) {
        Image img(4, static_cast<int>(c.picture.size()));
        Ellipse(img, Clip{}, c.box, c.pen ? Pen() : NoPen(), Brush());
        EXPECT_EQ(Picture(img), c.picture) << c.box.Left << "," << c.box.Top << "," << c.box.Right << ","
                                           << c.box.Bottom << (c.pen ? " pen" : " no pen");
    }
}

TEST(RasterEllipse, WidePenStrokesTheTracedPath) {
    // Box (2, 2, 7, 7) is the 5 x 5 shape (rows 2 and 6: x = 3..5, rows 3..5:
    // x = 2..6). Its walk gives the quadrant (0, 2), (0, 1), (1, 0), (2, 0), so
    // the path runs counter-clockwise from (6, 4) through every outline pixel
    // and back. A 3-px pen strokes that path as a polyline does; the brush
    // covers the shape under it.
    Image img(9, 9);
    Ellipse(img, Clip{}, Rect(2, 2, 7, 7), Pen(3), Brush());

    Image expected(9, 9);
    FillRect(expected, Clip{}, Rect(3, 2, 6, 3), kBrush);
    FillRect(expected, Clip{}, Rect(2, 3, 7, 6), kBrush);
    FillRect(expected, Clip{}, Rect(3, 6, 6, 7), kBrush);
    Polyline(expected, Clip{}, {Point(6, 4), Point(6, 3), Point(5, 2), Point(4, 2), Point(3, 2), Point(2, 3),
                                Point(2, 4), Point(2, 5), Point(3, 6), Point(4, 6), Point(5, 6), Point(6, 5),
                                Point(6, 4)},
             Pen(3));
    EXPECT_EQ(Picture(img), Picture(expected));
    // The round tips on the top row (3..5, 2) reach one row above the box.
    EXPECT_EQ(Picture(img)[0], ".........");
    EXPECT_EQ(Picture(img)[1].substr(3, 3), "###");
}

TEST(RasterEllipse, WidePenOnARoundRectStrokesTheCornerQuadrantsJoinedBySides) {
    // Box (1, 1, 11, 9) is 10 x 8 with a 5 x 5 corner ellipse, whose walk gives
    // the quadrant (0, 2), (0, 1), (1, 0), (2, 0). The right quadrants move by
    // 10 - 5 = 5 columns and the lower ones by 8 - 5 = 3 rows, so the path runs
    // (10, 3) (10, 2) (9, 1) (8, 1), along the top to (3, 1) (2, 1) (1, 2) (1, 3),
    // down the left side to (1, 6) (1, 7) (2, 8) (3, 8), along the bottom to
    // (8, 8) (9, 8) (10, 7) (10, 6) and up to (10, 3). The shape: rows 1 and 8
    // are inset by one (corner rows 0 and 4), rows 2..7 whole.
    Image img(12, 10);
    RoundRect(img, Clip{}, Rect(1, 1, 11, 9), 5, 5, Pen(3), Brush());

    Image expected(12, 10);
    FillRect(expected, Clip{}, Rect(2, 1, 10, 2), kBrush);
    FillRect(expected, Clip{}, Rect(1, 2, 11, 8), kBrush);
    FillRect(expected, Clip{}, Rect(2, 8, 10, 9), kBrush);
    Polyline(expected, Clip{}, {Point(10, 3), Point(10, 2), Point(9, 1), Point(8, 1), Point(3, 1), Point(2, 1),
                                Point(1, 2), Point(1, 3), Point(1, 6), Point(1, 7), Point(2, 8), Point(3, 8),
                                Point(8, 8), Point(9, 8), Point(10, 7), Point(10, 6), Point(10, 3)},
             Pen(3));
    EXPECT_EQ(Picture(img), Picture(expected));
    // The brush is what the pen leaves: the middle of the box, columns 3..8
    // between the side bands (columns 0..2 and 9..11), rows 3..6.
    EXPECT_EQ(Picture(img)[4], "###oooooo###");
}

TEST(RasterEllipse, WidePenOnAWholeBoxRunsThroughItsCornerPixels) {
    // An ellipse one or two pixels across, or a round rectangle whose corner
    // ellipse is, is the whole box: the pen's path is its corner pixels.
    struct Case {
        const char* name;
        bool ellipse;
        TRect box;
        int ew, eh, width;
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        // Tips of 2 x 2 on (2, 2), (3, 2), (3, 3), (2, 3): columns and rows 1..3.
        {"ellipse 2 x 2, pen 2", true, Rect(2, 2, 4, 4), 0, 0, 2,
         {"......", ".###..", ".###..", ".###..", "......", "......"}},
        // A vertical line (2, 1)-(2, 3) with round 3-px tips: a plus at each end.
        {"ellipse 1 x 3, pen 3", true, Rect(2, 1, 3, 4), 0, 0, 3,
         {"..#...", ".###..", ".###..", ".###..", "..#...", "......"}},
        // Corner 2 x 2 is whole: the border pixels of the 5 x 5 box (1..5) with
        // 2-px tips and bands reaching one further up and left (0..1, 4..5);
        // the brush keeps 2..3 x 2..3.
        {"round rect 5 x 5, corner 2 x 2, pen 2", false, Rect(1, 1, 6, 6), 2, 2, 2,
         {"######", "######", "##oo##", "##oo##", "######", "######"}},
    };
    for (const Case& c : cases) {
        Image img(6, 6);
        if (c.ellipse) Ellipse(img, Clip{}, c.box, Pen(c.width), Brush());
        else RoundRect(img, Clip{}, c.box, c.ew, c.eh, Pen(c.width), Brush());
        EXPECT_EQ(Picture(img), c.picture) << c.name;
    }
}

TEST(RasterEllipse, WidePenAndBrushNeverMeetTheSamePixel) {
    // The brush covers only the shape's pixels the pen leaves, so with pen and
    // brush that each leave the destination as it is where the other would
    // change it, nothing is met twice: in Xor mode over an empty image the
    // picture is the copy-mode one.
    struct Case {
        bool ellipse;
        TRect box;
        int ew, eh, width;
    };
    const Case cases[] = {
        {true, Rect(1, 1, 12, 10), 0, 0, 2},  {true, Rect(1, 1, 12, 10), 0, 0, 5},
        {true, Rect(2, 2, 3, 9), 0, 0, 3},    {false, Rect(1, 1, 13, 11), 6, 5, 3},
        {false, Rect(1, 1, 13, 11), 2, 9, 4}, {true, Rect(2, 3, 12, 6), 0, 0, 3},
    };
    for (const Case& c : cases) {
        Image copy(14, 12), xr(14, 12);
        PenSpec pen = Pen(c.width);
        const auto draw = [&](Image& img) {
            if (c.ellipse) Ellipse(img, Clip{}, c.box, pen, Brush());
            else RoundRect(img, Clip{}, c.box, c.ew, c.eh, pen, Brush());
        };
        draw(copy);
        pen.mode = PenMode::Xor;
        draw(xr);
        EXPECT_EQ(Picture(xr), Picture(copy)) << c.box.Left << "," << c.box.Top << " " << c.width;
    }
    // A 10 x 3 box is all pen with a 3-px pen (rows 3 and 5 of the path reach
    // 2..6): the brush draws nothing, even in a mode that would show it.
    Image flat(14, 9);
    PenSpec pen = Pen(3);
    pen.mode = PenMode::Xor;
    Ellipse(flat, Clip{}, Rect(2, 3, 12, 6), pen, Brush());
    for (const std::string& row : Picture(flat)) EXPECT_EQ(row.find('o'), std::string::npos) << row;
}

TEST(RasterEllipse, WidePenOnAHugeFlatBoxDrawsItsVisibleMiddleRow) {
    // Box (-1048576, 17, 62, 32): W = 1048638, H = 15, middle row 24. Only that
    // row reaches the image: on row 23 (Y = 2y + 1 - (t + b) = -2) the shape ends
    // where X² <= W²(1 - 4/225), about x = -4600. So the pen's path through the
    // image is the middle row, ending at (61, 24): a 5-px band on rows 22..26
    // and the round tip (rows 23..25 to x = 63, rows 22 and 26 to x = 62). The
    // brush has nothing left there.
    Image img(64, 48);
    Ellipse(img, Clip{}, Rect(-1048576, 17, 62, 32), Pen(5), Brush());
    Pixels expected;
    for (int y = 22; y <= 26; ++y)
        for (int x = 0; x <= (y == 22 || y == 26 ? 62 : 63); ++x) expected.insert({x, y});
    EXPECT_EQ(Touched(img), expected);
}

TEST(RasterEllipse, InvertedBoxIsNormalised) {
    Image a(5, 5), b(5, 5);
    Ellipse(a, Clip{}, Rect(0, 0, 5, 5), Pen(), Brush());
    Ellipse(b, Clip{}, Rect(5, 5, 0, 0), Pen(), Brush());
    EXPECT_EQ(Picture(a), Picture(b));
}

TEST(RasterEllipse, PtInEllipseMatchesTheFilledPixels) {
    for (TRect box : {Rect(0, 0, 5, 5), Rect(1, 0, 10, 6), Rect(0, 1, 3, 9), Rect(2, 2, 3, 3)}) {
        Image img(12, 12);
        Ellipse(img, Clip{}, box, Pen(), Brush());
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                EXPECT_EQ(PtInEllipse(box, x, y), img.Pixel(x, y) != 0) << x << "," << y;
    }
    EXPECT_FALSE(PtInEllipse(Rect(0, 0, 0, 5), 0, 0));
}

// ---- arcs, pies, chords ---------------------------------------------------------
//
// Box (0, 0, 8, 8): X, Y odd, X² + Y² <= 64. Rows 0 and 7: x = 2..5; rows 1, 6:
// x = 1..6; rows 2..5: x = 0..7. The outline is
//   ..####..
//   .#....#.
//   #......#   (rows 2..5)
//   .#....#.
//   ..####..
// Radials start at the middle pixel (4, 4). Folded, columns 4..7 count 0..3
// from column 4 and columns 0..3 count -3..0 from column 3 (rows likewise), so
// (3, 0) and (4, 0) both sit at (0, 3) straight up, and (7, 3) and (7, 4) both
// at (3, 0) straight right, the upper one after a radial along that axis and
// the lower one before it.

namespace {
const Pixels kOutline8 = {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {1, 1}, {6, 1}, {0, 2}, {7, 2}, {0, 3}, {7, 3},
                          {0, 4}, {7, 4}, {0, 5}, {7, 5}, {1, 6}, {6, 6}, {2, 7}, {3, 7}, {4, 7}, {5, 7}};
}

TEST(RasterArc, CounterClockwiseFromRightToTopIsTheTopRightQuarter) {
    Image img(8, 8);
    // Radial (4, 0): the arc starts at (7, 3) and goes up to (5, 0) at (1, 3),
    // the last pixel before the radial (0, 4) straight up; that one, like a
    // line's end point, is left out.
    Arc(img, Clip{}, Rect(0, 0, 8, 8), Point(8, 4), Point(4, 0), Pen());
    const Pixels quarter = {{6, 1}, {7, 2}, {7, 3}};
    EXPECT_EQ(Touched(img), quarter);

    // The other way round: from (3, 0) and (4, 0), which lie on the radial in
    // the upper half and so after it, round to (7, 4), the last pixel before
    // the radial straight right, which is left out.
    Image rest(8, 8);
    Arc(rest, Clip{}, Rect(0, 0, 8, 8), Point(4, 0), Point(8, 4), Pen());
    Pixels expected;
    for (auto p : kOutline8)
        if (!quarter.count(p) && p != std::pair{5, 0} && p != std::pair{7, 4}) expected.insert(p);
    EXPECT_EQ(Touched(rest), expected);
}

TEST(RasterArc, LowerRightHalfFromLowerLeftToUpperRight) {
    // Radials (-4, -4) and (4, 4): the lower right half, from (2, 7) at (-1, -3)
    // up to (7, 2) at (3, 1), the last pixel before the end radial, left out;
    // (1, 6) at (-2, -2) lies on the start radial in the lower half, so before it.
    Image img(8, 8);
    Arc(img, Clip{}, Rect(0, 0, 8, 8), Point(0, 8), Point(8, 0), Pen());
    EXPECT_EQ(Touched(img), (Pixels{{7, 3}, {7, 4}, {7, 5}, {6, 6}, {2, 7}, {3, 7}, {4, 7}, {5, 7}}));
}

TEST(RasterArc, EndRadialThroughAnOutlinePixelOfTheUpperHalf) {
    // A 12 x 10 box at (2, 2): rows 6..9, 4..11, 3..12, then 2..13 for four
    // rows, mirrored below. Middle pixel (8, 7); folded columns count from 8
    // rightwards and from 7 leftwards, rows from 7 downwards and 6 upwards.
    // Start radial (-17, 10): (4, 3) at (-3, 3) lies before it, (3, 4) at
    // (-4, 2) after it, so the arc starts there. End radial (20, 10) passes
    // (12, 4) at (4, 2), which lies after it in the upper half; (13, 5) at
    // (5, 1) is the last pixel before it and is left out.
    Image img(16, 14);
    Arc(img, Clip{}, Rect(2, 2, 14, 12), Point(-9, -3), Point(28, -3), Pen());
    EXPECT_EQ(Touched(img), (Pixels{{3, 4},  {2, 5},  {2, 6},  {2, 7},  {2, 8},  {3, 9},
                                    {4, 10}, {5, 10}, {6, 11}, {7, 11}, {8, 11}, {9, 11},
                                    {10, 10}, {11, 10}, {12, 9}, {13, 8}, {13, 7}, {13, 6}}));
}

TEST(RasterArc, EqualRadialsGiveTheOutlineButThePixelBeforeThem) {
    Image img(8, 8);
    Arc(img, Clip{}, Rect(0, 0, 8, 8), Point(8, 4), Point(12, 4), Pen());
    Pixels expected = kOutline8;
    expected.erase({7, 4});
    EXPECT_EQ(Touched(img), expected);
}

TEST(RasterArc, PieClosesTheQuarterThroughTheMiddlePixel) {
    // Arc (6,1) (7,2) (7,3); the radii run from the left-out end (5, 0) to the
    // middle pixel (4, 4) and on to the start (7, 3), by the line rule (each
    // line's own end point left to the next). The brush fills what lies inside.
    Image img(8, 8);
    Pie(img, Clip{}, Rect(0, 0, 8, 8), Point(8, 4), Point(4, 0), Pen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                ".....#..",
                                ".....##.",
                                "....#oo#",
                                "....#o##",
                                "....##..",
                                "........",
                                "........",
                                "........",
                            }));
}

// A box millions of pixels across, its top passing through the image: the
// upper half arc is every outline pixel there, the lower half none of them.
TEST(RasterArc, HugeBoxDrawsItsVisibleOutline) {
    const TRect box = Rect(-2000000, 5, 2000010, 4000015);
    Image outline(10, 10);
    Ellipse(outline, Clip{}, box, Pen(), NoBrush());
    ASSERT_FALSE(Touched(outline).empty());
    Image upper(10, 10);
    Arc(upper, Clip{}, box, Point(box.Right, 2000010), Point(box.Left, 2000010), Pen());
    EXPECT_EQ(Touched(upper), Touched(outline));
    Image lower(10, 10);
    Arc(lower, Clip{}, box, Point(box.Left, 2000010), Point(box.Right, 2000010), Pen());
    EXPECT_TRUE(Touched(lower).empty());
}

TEST(RasterArc, ChordOfTheTopHalf) {
    // From straight right to straight left: the arc runs from (7, 3) over the
    // top to (0, 2), the last pixel before the end radial ((0, 3) lies on it on
    // the left axis, so after it); the chord joins (0, 2) to (7, 3), its half
    // step at x = 3.5 rounded to the right. The brush fills above the chord.
    Image img(8, 8);
    Chord(img, Clip{}, Rect(0, 0, 8, 8), Point(8, 4), Point(0, 4), Pen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "..####..",
                                ".#oooo#.",
                                "####ooo#",
                                "....####",
                                "........",
                                "........",
                                "........",
                                "........",
                            }));
}

// Arcs run along the walk's pixels quadrant by quadrant, each quadrant with all
// of them, so pixels where quadrants meet come twice; the start and end are the
// first pixels at or after each radial in its own quadrant.
struct ArcPathCase {
    const char* name;
    TRect box;
    TPoint p3, p4;
    Pixels expected;
};

TEST(RasterArc, BoxesOneOrTwoPixelsAcrossFollowTheWalk) {
    const ArcPathCase cases[] = {
        // 5 x 1: the upper right quadrant is (14,1) (13,1) (12,1); the start
        // radial straight right takes (14,1) (on it, upper quadrant: after it),
        // the end radial up and right only the middle pixel (12,1), so the path
        // is (14,1) (13,1) and its last pixel is left out.
        {"5x1 right to upper right", Rect(10, 1, 15, 2), Point(1012, 1), Point(1012, -999), {{14, 1}}},
        // Straight right to lower left: the path runs through the whole upper
        // half and on to (11,1) in the lower left quadrant.
        {"5x1 right to lower left", Rect(10, 1, 15, 2), Point(1012, 1), Point(-988, 1001),
         {{10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}}},
        // 1 x 3: the walk sets only the middle pixel, which an arc never draws.
        {"1x3 whole", Rect(3, 3, 4, 6), Point(3, 3), Point(3, 3), {}},
        // 2 x 1: every pixel sits at (0, 0) from its side's middle column and
        // row, which lies after a radial in the upper quadrants only. From
        // straight down (lower right, so past its only pixel) to straight right
        // (upper right, its first pixel): the end comes no later than the
        // start in the path, which is empty; the other way it is all of it.
        {"2x1 down to right", Rect(10, 1, 12, 2), Point(11, 1001), Point(1011, 1), {}},
        {"2x1 right to down", Rect(10, 1, 12, 2), Point(1011, 1), Point(11, 1001), {{10, 1}, {11, 1}}},
    };
    for (const ArcPathCase& c : cases) {
        Image img(20, 8);
        Arc(img, Clip{}, c.box, c.p3, c.p4, Pen());
        EXPECT_EQ(Touched(img), c.expected) << c.name;
    }
}

TEST(RasterArc, PixelsThePathPassesTwiceAreMetTwiceInNonCopyModes) {
    // 5 x 1, equal radials: the whole path (14 13 12 | 12 11 10 | 10 11 12 |
    // 12 13 14) but its last pixel; a pixel followed by itself draws nothing.
    // So (10,1) and (14,1) are met once, the three between twice: inverted
    // twice, they stay as they were.
    Image img(20, 4, kBrush);
    PenSpec pen = Pen();
    pen.mode = PenMode::Not;
    Arc(img, Clip{}, Rect(10, 1, 15, 2), Point(1012, 1), Point(1012, 1), pen);
    Pixels inverted;
    for (int x = 0; x < img.Width(); ++x)
        for (int y = 0; y < img.Height(); ++y)
            if (img.Pixel(x, y) != kBrush) inverted.insert({x, y});
    EXPECT_EQ(inverted, (Pixels{{10, 1}, {14, 1}}));
}

TEST(RasterArc, PieBrushFillsThePolygonThroughThePathUnderThePen) {
    // 5 x 5, straight right to straight left: the path (4,2) (4,1) (3,0) (2,0)
    // (2,0) (1,0) (0,1), the last left out; the radii (0,1)-(2,2) (its half
    // step rounded up to y = 1) and (2,2)-(4,2). The brush polygon through
    // those pixels and the middle pixel covers, by pixel corners, (1..2, 0) and
    // (0..3, 1); the pen goes over it and leaves it (2,1) and (3,1).
    Image img(8, 4);
    Pie(img, Clip{}, Rect(0, 0, 5, 5), Point(1002, 2), Point(-998, 2), Pen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                ".###....",
                                "##oo#...",
                                "..###...",
                                "........",
                            }));
}

TEST(RasterArc, EmptyArcGivesItsChordNeitherPenNorBrush) {
    // 6 x 21: the start radial just below straight right lies in the lower
    // right quadrant, where only the last pixel, the right end (23,22) of the
    // middle row, is at or after it; the end radial straight right finds the
    // same pixel first in the upper right quadrant. The path is that one pixel,
    // left out: nothing to draw and no polygon to fill.
    Image img(40, 40);
    Chord(img, Clip{}, Rect(18, 12, 24, 33), Point(1000, 29), Point(61, 22), Pen(), Brush());
    EXPECT_TRUE(Touched(img).empty());
}

// A wide pen strokes the one-pixel arc's path, its left-out end included, as a
// polyline; a pie or chord is the polygon of that path closed (through the
// middle pixel for a pie), the brush leaving the pen's pixels to it.
TEST(RasterArc, WidePenStrokesTheArcsPathWithItsEnd) {
    // The top right quarter of the 8 x 8 box: (7, 3) (7, 2) (6, 1), end (5, 0).
    const std::vector<TPoint> quarter = {{7, 3}, {7, 2}, {6, 1}, {5, 0}};
    for (int width : {2, 3, 5}) {
        SCOPED_TRACE(width);
        Image arc(12, 12), line(12, 12);
        Arc(arc, Clip{}, Rect(0, 0, 8, 8), Point(8, 4), Point(4, 0), Pen(width));
        Polyline(line, Clip{}, quarter, Pen(width));
        EXPECT_EQ(Picture(arc), Picture(line));

        Image pie(12, 12), poly(12, 12);
        std::vector<TPoint> closed = quarter;
        closed.push_back({4, 4});
        Pie(pie, Clip{}, Rect(0, 0, 8, 8), Point(8, 4), Point(4, 0), Pen(width), Brush());
        Polygon(poly, Clip{}, closed, Pen(width), Brush());
        EXPECT_EQ(Picture(pie), Picture(poly));
    }
}

TEST(RasterArc, WideChordMeetsEachPixelOnceInXorMode) {
    // The top half from (7, 3) over the top to its end (0, 2), closed back to
    // the start. In Xor mode with pen and brush alike, a pixel met twice would
    // turn back to the background.
    const std::vector<TPoint> top = {{7, 3}, {7, 2}, {6, 1}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 1}, {0, 2}};
    PenSpec pen = Pen(3, 0xFFFFFFFFu);
    Image copy(10, 10, 0xFF000000u);
    Chord(copy, Clip{}, Rect(0, 0, 8, 8), Point(8, 4), Point(0, 4), pen, Brush(0xFFFFFFFFu));
    Image poly(10, 10, 0xFF000000u);
    Polygon(poly, Clip{}, top, pen, Brush(0xFFFFFFFFu));
    EXPECT_EQ(Picture(copy), Picture(poly));
    pen.mode = PenMode::Xor;
    Image xored(10, 10, 0xFF000000u);
    Chord(xored, Clip{}, Rect(0, 0, 8, 8), Point(8, 4), Point(0, 4), pen, Brush(0xFFFFFFFFu));
    EXPECT_EQ(Picture(xored), Picture(copy));
}

TEST(RasterArc, WidePathOfOneStep) {
    // The 6 x 21 box whose path is the one pixel (23, 22) (see
    // EmptyArcGivesItsChordNeitherPenNorBrush): a wide chord draws nothing
    // either, while a wide pie still runs from (23, 22) to the middle pixel
    // (21, 22) and back, a 3-pixel pen's plus tips on (21..23, 22).
    const TRect box = Rect(18, 12, 24, 33);
    Image chord(40, 40);
    Chord(chord, Clip{}, box, Point(1000, 29), Point(61, 22), Pen(3), Brush());
    EXPECT_TRUE(Touched(chord).empty());
    Image pie(40, 40);
    Pie(pie, Clip{}, box, Point(1000, 29), Point(61, 22), Pen(3), Brush());
    Pixels expected;
    for (int x = 21; x <= 23; ++x) expected.insert({{x, 21}, {x, 23}});
    for (int x = 20; x <= 24; ++x) expected.insert({x, 22});
    EXPECT_EQ(Touched(pie), expected);
}

TEST(RasterArc, WidePenOnABoxOnePixelHigh) {
    // The outline of a 7 x 1 box runs from the right end to the left end and
    // back. From the upper right to the lower left the arc's path runs from
    // the middle pixel (13, 10) out to the left end and back to the middle: a
    // 3-pixel pen lays its plus-shaped tips on (10..13, 10).
    Image img(24, 16);
    Arc(img, Clip{}, Rect(10, 10, 17, 11), Point(53, 8), Point(-27, 12), Pen(3));
    Pixels expected;
    for (int x = 10; x <= 13; ++x) expected.insert({{x, 9}, {x, 11}});
    for (int x = 9; x <= 14; ++x) expected.insert({x, 10});
    EXPECT_EQ(Touched(img), expected);
    // Both radials in the upper half, the start after the end: nothing lies
    // between them on a box one pixel high.
    Image none(24, 16);
    Arc(none, Clip{}, Rect(10, 10, 17, 11), Point(53, 8), Point(-27, 8), Pen(3));
    EXPECT_TRUE(Touched(none).empty());
}

// ---- polygons -------------------------------------------------------------------

TEST(RasterPolygon, TriangleFillByPixelCorners) {
    // Edges x = 0 and x = 6 - y: row y holds the corners x in [0, 6 - y); the
    // bottom vertex's row (y = 6) is left out.
    Image img(7, 7);
    Polygon(img, Clip{}, {{0, 0}, {6, 0}, {0, 6}}, NoPen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "oooooo.",
                                "ooooo..",
                                "oooo...",
                                "ooo....",
                                "oo.....",
                                "o......",
                                ".......",
                            }));
    // A shallow left edge (0,0)-(6,3), x = 2y: rows start at the corner x = 2y
    // itself (pixel centres would start one pixel further right).
    Image slant(7, 4);
    Polygon(slant, Clip{}, {{0, 0}, {6, 0}, {6, 3}}, NoPen(), Brush());
    EXPECT_EQ(Picture(slant), (std::vector<std::string>{
                                  "oooooo.",
                                  "..oooo.",
                                  "....oo.",
                                  ".......",
                              }));
}

TEST(RasterPolygon, SelfIntersectingCrossLeavesAnEvenOddHole) {
    // One closed path through a vertical and a horizontal bar: rows 3..5 cross
    // the edges at x = 0, 3, 6, 9, so the middle square is outside.
    Image img(9, 9);
    Polygon(img, Clip{},
            {{3, 0}, {6, 0}, {6, 9}, {3, 9}, {3, 3}, {0, 3}, {0, 6}, {9, 6}, {9, 3}, {3, 3}}, NoPen(), Brush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "...ooo...",
                                "...ooo...",
                                "...ooo...",
                                "ooo...ooo",
                                "ooo...ooo",
                                "ooo...ooo",
                                "...ooo...",
                                "...ooo...",
                                "...ooo...",
                            }));
}

TEST(RasterPolygon, OutlineIsClosedThroughEveryVertex) {
    Image img(6, 6);
    Polygon(img, Clip{}, {{1, 1}, {4, 1}, {4, 4}, {1, 4}}, Pen(), NoBrush());
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                "......",
                                ".####.",
                                ".#..#.",
                                ".#..#.",
                                ".####.",
                                "......",
                            }));
}

// ---- clipping, pen modes, bitmaps -----------------------------------------------

TEST(RasterClip, EllipseClipNarrowsEveryPrimitive) {
    // Like a rectangular region, the elliptic one leaves out its box's right
    // column and bottom row: Rect(0, 0, 5, 5) holds what Ellipse(0, 0, 4, 4)
    // fills, rows of 2, 4, 4 and 2 pixels.
    Clip clip;
    clip.hasEllipse = true;
    clip.ellipse = Rect(0, 0, 5, 5);
    Image img(6, 6);
    FillRect(img, clip, Rect(0, 0, 6, 6), kBrush);
    EXPECT_EQ(Picture(img), (std::vector<std::string>{
                                ".oo...",
                                "oooo..",
                                "oooo..",
                                ".oo...",
                                "......",
                                "......",
                            }));
    Image line(6, 6);
    Line(line, clip, 0, 0, 6, 0, Pen());
    EXPECT_EQ(Touched(line), (Pixels{{1, 0}, {2, 0}}));

    clip.hasRect = true;
    clip.rect = Rect(2, 0, 6, 2);
    Image both(6, 6);
    Rectangle(both, clip, Rect(0, 0, 6, 6), Pen(), Brush());
    EXPECT_EQ(Touched(both), (Pixels{{2, 0}, {2, 1}, {3, 1}}));
    EXPECT_TRUE(clip.Allows(3, 1));
    EXPECT_FALSE(clip.Allows(4, 1));
    EXPECT_FALSE(clip.Allows(3, 0));
    EXPECT_FALSE(clip.Allows(1, 1));
}

TEST(RasterPenMode, CombinesRgbAndKeepsAlphaOpaque) {
    const uint32_t dst = 0xFF30C0F0u, pen = 0xFF0F3CFFu;
    // pen 0F3CFF over destination 30C0F0 (RGB), channel by channel:
    //   ~pen F0C300, ~dst CF3F0F, pen|dst 3FFCFF, pen&dst 0000F0, pen^dst 3FFC0F
    struct Case { PenMode mode; uint32_t result; } cases[] = {
        {PenMode::Black, 0xFF000000u},
        {PenMode::NotMerge, 0xFFC00300u},     // ~(pen | dst)
        {PenMode::MaskNotPen, 0xFF30C000u},   // ~pen & dst
        {PenMode::NotCopy, 0xFFF0C300u},      // ~pen
        {PenMode::MaskPenNot, 0xFF0F3C0Fu},   // pen & ~dst
        {PenMode::Not, 0xFFCF3F0Fu},          // ~dst
        {PenMode::Xor, 0xFF3FFC0Fu},          // pen ^ dst
        {PenMode::NotMask, 0xFFFFFF0Fu},      // ~(pen & dst)
        {PenMode::Mask, 0xFF0000F0u},         // pen & dst
        {PenMode::NotXor, 0xFFC003F0u},       // ~(pen ^ dst)
        {PenMode::Nop, 0xFF30C0F0u},          // dst
        {PenMode::MergeNotPen, 0xFFF0C3F0u},  // ~pen | dst
        {PenMode::Copy, 0xFF0F3CFFu},         // pen
        {PenMode::MergePenNot, 0xFFCF3FFFu},  // pen | ~dst
        {PenMode::Merge, 0xFF3FFCFFu},        // pen | dst
        {PenMode::White, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        Image img(2, 1, dst);
        Plot(img, Clip{}, 0, 0, pen, c.mode);
        EXPECT_EQ(img.Pixel(0, 0), c.result) << static_cast<int>(c.mode);
        EXPECT_EQ(img.Pixel(1, 0), dst);
    }
    // Nop leaves even a transparent destination as it is.
    Image clear(1, 1);
    Plot(clear, Clip{}, 0, 0, pen, PenMode::Nop);
    EXPECT_EQ(clear.Pixel(0, 0), 0u);
    // Xor twice restores; the shape primitives use the pen mode for the brush too.
    Image img(6, 6, dst);
    PenSpec x = Pen(1, pen);
    x.mode = PenMode::Xor;
    Rectangle(img, Clip{}, Rect(0, 0, 6, 6), x, Brush(pen));
    EXPECT_EQ(img.Pixel(3, 3), 0xFF3FFC0Fu);
    Rectangle(img, Clip{}, Rect(0, 0, 6, 6), x, Brush(pen));
    for (int y = 0; y < 6; ++y)
        for (int xx = 0; xx < 6; ++xx) EXPECT_EQ(img.Pixel(xx, y), dst);
}

TEST(RasterBitmap, BrushCopyReplacesTheTransparentColour) {
    const uint32_t A = 0xFF112233u, B = 0xFF445566u, T = 0xFF00FF00u, Z = 0xFFABCDEFu;
    Image src(3, 2);
    const uint32_t pix[2][3] = {{A, T, A}, {T, B, T}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.SetPixel(x, y, pix[y][x]);
    Image dst(4, 3, 0xFF000001u);
    BrushCopy(dst, Clip{}, Rect(1, 1, 4, 3), src, Rect(0, 0, 3, 2), T, Z);
    const uint32_t want[3][4] = {{0xFF000001u, 0xFF000001u, 0xFF000001u, 0xFF000001u},
                                 {0xFF000001u, A, Z, A},
                                 {0xFF000001u, Z, B, Z}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.Pixel(x, y), want[y][x]) << x << "," << y;
}

TEST(RasterBitmap, CopyRectScalesByNearestPixel) {
    const uint32_t A = 0xFF000010u, B = 0xFF000020u, C = 0xFF000030u, D = 0xFF000040u;
    Image src(2, 2);
    src.SetPixel(0, 0, A);
    src.SetPixel(1, 0, B);
    src.SetPixel(0, 1, C);
    src.SetPixel(1, 1, D);
    Image big(4, 4);
    CopyRect(big, Clip{}, Rect(0, 0, 4, 4), src, Rect(0, 0, 2, 2));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(big.Pixel(x, y), (y < 2 ? (x < 2 ? A : B) : (x < 2 ? C : D)));

    // Shrinking samples at the destination pixel centres: columns 1 and 3 of a
    // 4-wide source for a 2-wide destination.
    Image wide(4, 1);
    for (int x = 0; x < 4; ++x) wide.SetPixel(x, 0, 0xFF000000u + static_cast<uint32_t>(x));
    Image small(2, 1);
    CopyRect(small, Clip{}, Rect(0, 0, 2, 1), wide, Rect(0, 0, 4, 1));
    EXPECT_EQ(small.Pixel(0, 0), 0xFF000001u);
    EXPECT_EQ(small.Pixel(1, 0), 0xFF000003u);

    // Overlapping copy within one image reads the original pixels.
    Image row(4, 1);
    for (int x = 0; x < 4; ++x) row.SetPixel(x, 0, 0xFF000000u + static_cast<uint32_t>(x));
    CopyRect(row, Clip{}, Rect(1, 0, 4, 1), row, Rect(0, 0, 3, 1));
    EXPECT_EQ(row.Pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(row.Pixel(2, 0), 0xFF000001u);
    EXPECT_EQ(row.Pixel(3, 0), 0xFF000002u);

    // Source pixels outside the source image leave the destination alone.
    Image out(3, 1, 0xFF0000AAu);
    CopyRect(out, Clip{}, Rect(0, 0, 3, 1), src, Rect(1, 0, 4, 1));
    EXPECT_EQ(out.Pixel(0, 0), B);
    EXPECT_EQ(out.Pixel(1, 0), 0xFF0000AAu);
}

TEST(RasterBitmap, DrawKeepsDestinationUnderTransparentPixels) {
    Image src(2, 1);
    src.SetPixel(0, 0, 0xFF123456u);  // (1, 0) stays transparent
    Image dst(3, 2, 0xFF0000FFu);
    Draw(dst, Clip{}, 1, 1, src);
    EXPECT_EQ(dst.Pixel(1, 1), 0xFF123456u);
    EXPECT_EQ(dst.Pixel(2, 1), 0xFF0000FFu);
    EXPECT_EQ(dst.Pixel(0, 1), 0xFF0000FFu);
    Draw(dst, Clip{}, -5, -5, src);  // entirely outside
    Draw(dst, Clip{}, 2, 1, src);    // partly outside
    EXPECT_EQ(dst.Pixel(2, 1), 0xFF123456u);
}
