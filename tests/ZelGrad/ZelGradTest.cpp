// TZelGradient: band positions of the styles, the buffer and its renders,
// property rules, and empty sizes.
#include <gtest/gtest.h>

#include <memory>

#include "ZelGrad/ZelGrad.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"

using namespace ZelGrad;
namespace ui = qw_test_support;

namespace {

// Counts the renders of the gradient.
class CountingGradient : public TZelGradient {
public:
    using TZelGradient::TZelGradient;
    int Renders = 0;
    // Paints at once, whatever size the widget has.
    void PaintNow() { Paint(); }
    void DrawOn(vcl::TCanvas* canvas) { TZelGradient::DrawGradient(canvas); }
    void DrawBandsOn(vcl::TCanvas* canvas) { DrawBands(canvas); }

protected:
    void DrawGradient(vcl::TCanvas* canvas) override {
        ++Renders;
        TZelGradient::DrawGradient(canvas);
    }
};

class GradientTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 600, 400);
    }
    CountingGradient* New(int w, int h, TGradStyle style, TColor start = vcl::clBlack, TColor end = vcl::clWhite) {
        auto* g = new CountingGradient(form.get());
        g->SetParent(form.get());
        g->SetBounds(0, 0, w, h);
        g->SetStartColor(start);
        g->SetEndColor(end);
        g->SetStyle(style);
        return g;
    }
    static TColor Grey(int v) { return gfx::RGB(v, v, v); }
    std::unique_ptr<vcl::TForm> form;
};

TEST_F(GradientTest, Defaults) {
    TZelGradient g(nullptr);
    EXPECT_EQ(g.Width(), 100);
    EXPECT_EQ(g.Height(), 80);
    EXPECT_TRUE(g.Buffered());
    EXPECT_NE(g.Buffer(), nullptr);
    EXPECT_EQ(g.Direction(), TGradDirection::gdDownRight);
    EXPECT_EQ(g.StartColor(), vcl::clBlue);
    EXPECT_EQ(g.EndColor(), vcl::clBlack);
    EXPECT_EQ(g.StepWidth(), 1);
    EXPECT_EQ(g.Style(), TGradStyle::gsVertical);
    EXPECT_EQ(g.Align(), vcl::TAlign::alNone);
    EXPECT_EQ(g.ColorTable()[0], vcl::clBlue);
    EXPECT_EQ(g.ColorTable()[255], gfx::RGB(0, 0, 1));
}

// Black to white; in each case the pixel shows table entry k = step k - 1, grey k - 1.
struct BandCase {
    const char* what;
    int w, h;
    TGradStyle style;
    TGradDirection dir;
    int x, y;
    int grey;
};

TEST_F(GradientTest, BandPixelsAsComputedByHand) {
    const BandCase cases[] = {
        // H = 300: sy = 1.176, bands 2 px high; band 1 (y 0) is the last on row 0,
        // band 255 starts at Trunc(254 x 1.176) = 298.
        {"vertical top row", 20, 300, TGradStyle::gsVertical, TGradDirection::gdDownRight, 5, 0, 0},
        {"vertical bottom row", 20, 300, TGradStyle::gsVertical, TGradDirection::gdDownRight, 5, 299, 254},
        {"vertical up-left top", 20, 300, TGradStyle::gsVertical, TGradDirection::gdUpLeft, 5, 0, 253},
        {"vertical up-left bottom", 20, 300, TGradStyle::gsVertical, TGradDirection::gdUpLeft, 5, 299, 0},
        // H = 117: sy = 0.459, bands 1 px high; bands 1..3 start at row 0, band 4 at row 1,
        // band 255 at Trunc(254 x 0.459) = 116.
        {"vertical 117 row 0", 170, 117, TGradStyle::gsVertical, TGradDirection::gdDownRight, 0, 0, 2},
        {"vertical 117 row 1", 170, 117, TGradStyle::gsVertical, TGradDirection::gdDownRight, 0, 1, 4},
        {"vertical 117 row 116", 170, 117, TGradStyle::gsVertical, TGradDirection::gdDownRight, 169, 116, 254},
        // W = 510: sx = 2, bands 3 px wide at x = 2 (i - 1).
        {"horizontal col 0", 510, 10, TGradStyle::gsHorizontal, TGradDirection::gdDownRight, 0, 5, 0},
        {"horizontal col 101", 510, 10, TGradStyle::gsHorizontal, TGradDirection::gdDownRight, 101, 5, 50},
        {"horizontal col 509", 510, 10, TGradStyle::gsHorizontal, TGradDirection::gdDownRight, 509, 5, 254},
        // 255 x 255: sx = sy = 1, bands 2 px wide.  Top left: band 255 is the block at
        // (0, 0); band 2 (x = y = 253) is the last over (254, 254).
        {"corner top-left, corner", 255, 255, TGradStyle::gsCornerTopLeft, TGradDirection::gdDownRight, 0, 0, 254},
        {"corner top-left, far", 255, 255, TGradStyle::gsCornerTopLeft, TGradDirection::gdDownRight, 254, 254, 1},
        // Bottom right: band 0 runs along the top and left edges; band 255 lies outside,
        // band 254 (x = y = 254) is the last over (254, 254).
        {"corner bottom-right, far", 255, 255, TGradStyle::gsCornerBottomRight, TGradDirection::gdDownRight, 0, 0, 0},
        {"corner bottom-right, corner", 255, 255, TGradStyle::gsCornerBottomRight, TGradDirection::gdDownRight, 254, 254, 253},
        // 170 x 120 ellipses: M = 83, step = 3.072, ratio = 0.706. The first (i = 2, entry 6)
        // fills [1, 168) x [1, 118); the last (i = 82, entry 251) box (81, 57, 89, 63).
        {"ellipse outer ring", 170, 120, TGradStyle::gsEllipse, TGradDirection::gdDownRight, 1, 60, 5},
        {"ellipse centre", 170, 120, TGradStyle::gsEllipse, TGradDirection::gdDownRight, 85, 60, 250},
        // 100 x 80 pyramid: k = 255 / 180 = 1.4167, centre (50, 40). The line from (50, 0)
        // takes entry Trunc(50 k) = 70, on to (50, 80) entry Trunc(130 k) = 184; the line
        // from (100, 40) entry Trunc(140 k) = 198, on to (-1, 40) entry Trunc(40 k) = 56.
        {"pyramid top", 100, 80, TGradStyle::gsPyramid, TGradDirection::gdDownRight, 50, 0, 69},
        {"pyramid bottom", 100, 80, TGradStyle::gsPyramid, TGradDirection::gdDownRight, 50, 79, 183},
        {"pyramid right", 100, 80, TGradStyle::gsPyramid, TGradDirection::gdDownRight, 99, 40, 197},
        {"pyramid left", 100, 80, TGradStyle::gsPyramid, TGradDirection::gdDownRight, 0, 40, 55},
    };
    for (const BandCase& c : cases) {
        for (bool buffered : {true, false}) {
            CountingGradient* g = New(c.w, c.h, c.style);
            g->SetDirection(c.dir);
            g->SetBuffered(buffered);
            const gfx::Image img = ui::RenderControl(*g);
            EXPECT_EQ(ui::PixelAt(img, c.x, c.y), Grey(c.grey))
                << c.what << (buffered ? " (buffered)" : " (direct)");
            delete g;
        }
    }
}

TEST_F(GradientTest, DiagonalsRunFromCornerToCorner) {
    // Falling: from the top-left corner (Q[0]) to the bottom-right (Q[255]);
    // rising: from the bottom-left to the top-right.
    CountingGradient* f = New(127, 127, TGradStyle::gsDiagonalFalling);
    gfx::Image img = ui::RenderControl(*f);
    EXPECT_LE(gfx::GetRValue(ui::PixelAt(img, 0, 0)), 2);
    EXPECT_GE(gfx::GetRValue(ui::PixelAt(img, 126, 126)), 252);
    EXPECT_NEAR(gfx::GetRValue(ui::PixelAt(img, 120, 6)), 127, 3);  // on the rising diagonal
    CountingGradient* r = New(127, 127, TGradStyle::gsDiagonalRising);
    img = ui::RenderControl(*r);
    EXPECT_LE(gfx::GetRValue(ui::PixelAt(img, 0, 126)), 2);
    EXPECT_GE(gfx::GetRValue(ui::PixelAt(img, 126, 0)), 252);
    EXPECT_NEAR(gfx::GetRValue(ui::PixelAt(img, 6, 6)), 127, 3);
}

TEST_F(GradientTest, EqualColoursFillEveryStyleUniformly) {
    const TGradStyle styles[] = {
        TGradStyle::gsCornerTopLeft, TGradStyle::gsCornerTopRight, TGradStyle::gsCornerBottomRight,
        TGradStyle::gsCornerBottomLeft, TGradStyle::gsDiagonalRising, TGradStyle::gsDiagonalFalling,
        TGradStyle::gsEllipse, TGradStyle::gsHorizontal, TGradStyle::gsPyramid, TGradStyle::gsVertical,
    };
    for (TGradStyle s : styles) {
        // A system colour on both ends: resolved to (192, 192, 192), not taken byte by byte.
        CountingGradient* g = New(170, 117, s, vcl::clBtnFace, vcl::clBtnFace);
        const gfx::Image img = ui::RenderControl(*g);
        const int grey = ui::CountPixels(img, gfx::RGB(192, 192, 192));
        if (s == TGradStyle::gsEllipse) {
            EXPECT_GT(grey, 0);
            EXPECT_EQ(ui::AlphaAt(img, 0, 0), 0) << "corners stay unpainted";
            int opaque = 0;
            for (int y = 0; y < 117; ++y)
                for (int x = 0; x < 170; ++x) opaque += ui::AlphaAt(img, x, y) == 255;
            EXPECT_EQ(grey, opaque);
        } else {
            EXPECT_EQ(grey, 170 * 117) << "style " << static_cast<int>(s);
        }
        delete g;
    }
}

TEST_F(GradientTest, EllipseCornersStayUnpaintedAndSilverRingsStay) {
    for (bool buffered : {true, false}) {
        // Silver to silver: every ring is silver, the colour the buffer's background
        // would have; the rings must still show.
        CountingGradient* g = New(170, 120, TGradStyle::gsEllipse, vcl::clSilver, vcl::clSilver);
        g->SetBuffered(buffered);
        const gfx::Image img = ui::RenderControl(*g);
        EXPECT_EQ(ui::AlphaAt(img, 0, 0), 0);
        EXPECT_EQ(ui::AlphaAt(img, 169, 119), 0);
        EXPECT_EQ(ui::PixelAt(img, 85, 60), vcl::clSilver);
        EXPECT_EQ(ui::PixelAt(img, 1, 60), vcl::clSilver);
        delete g;
    }
}

TEST_F(GradientTest, NarrowEllipseDrawsNothing) {
    CountingGradient* g = New(8, 40, TGradStyle::gsEllipse);  // M = 2
    g->SetBuffered(false);
    const gfx::Image img = ui::RenderControl(*g);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(ui::AlphaAt(img, x, y), 0);
}

TEST_F(GradientTest, BufferIsRenderedOnlyAfterAChangeOrAResize) {
    CountingGradient* g = New(170, 117, TGradStyle::gsHorizontal);
    g->Renders = 0;
    ui::RenderControl(*g);
    EXPECT_EQ(g->Renders, 1);
    g->Invalidate();
    ui::RenderControl(*g);
    EXPECT_EQ(g->Renders, 1) << "a repaint without changes copies the buffer";
    g->SetStartColor(vcl::clBlack);  // unchanged value
    ui::RenderControl(*g);
    EXPECT_EQ(g->Renders, 1);
    g->SetStartColor(vcl::clRed);
    ui::RenderControl(*g);
    EXPECT_EQ(g->Renders, 2);
    g->SetStepWidth(5);  // every setter marks the buffer stale
    ui::RenderControl(*g);
    EXPECT_EQ(g->Renders, 3);
    g->SetBounds(0, 0, 100, 117);
    ui::RenderControl(*g);
    EXPECT_EQ(g->Renders, 4);
    EXPECT_EQ(g->Buffer()->Width(), 100);

    g->SetBuffered(false);
    EXPECT_EQ(g->Buffer(), nullptr);
    g->Renders = 0;
    ui::RenderControl(*g);
    g->Invalidate();
    ui::RenderControl(*g);
    EXPECT_EQ(g->Renders, 2) << "without a buffer every paint renders";
    g->SetBuffered(true);
    EXPECT_NE(g->Buffer(), nullptr);
}

TEST_F(GradientTest, StepWidthOutsideOneToTenIsIgnored) {
    TZelGradient g(nullptr);
    for (int v : {0, 11, -3}) {
        g.SetStepWidth(v);
        EXPECT_EQ(g.StepWidth(), 1);
    }
    g.SetStepWidth(10);
    EXPECT_EQ(g.StepWidth(), 10);
}

TEST_F(GradientTest, StepWidthThinsTheEllipses) {
    // 170 x 120, step width 10: ellipses at i = 2, 12, 22, ...; the centre pixel is
    // in the last one, i = 82: entry 251 as with step width 1; the ring at i = 72
    // (box x = 62, y = Trunc(62 x 0.706) = 43) takes entry Trunc(72 x 3.072) = 221
    // and reaches (64, 60).
    CountingGradient* g = New(170, 120, TGradStyle::gsEllipse);
    g->SetStepWidth(10);
    const gfx::Image img = ui::RenderControl(*g);
    EXPECT_EQ(ui::PixelAt(img, 85, 60), Grey(250));
    EXPECT_EQ(ui::PixelAt(img, 64, 60), Grey(220));
}

TEST_F(GradientTest, EmptySizesDrawNothing) {
    const TGradStyle styles[] = {TGradStyle::gsVertical, TGradStyle::gsHorizontal, TGradStyle::gsCornerTopLeft,
                                 TGradStyle::gsDiagonalRising, TGradStyle::gsEllipse, TGradStyle::gsPyramid};
    for (TGradStyle s : styles) {
        for (bool buffered : {true, false}) {
            for (auto [w, h] : {std::pair{0, 50}, std::pair{50, 0}, std::pair{0, 0}}) {
                CountingGradient* g = New(w, h, s);
                g->SetBuffered(buffered);
                g->Renders = 0;
                g->PaintNow();
                EXPECT_EQ(g->Renders, 0);
                // Drawn straight onto a bitmap: nothing changes there either.
                vcl::TBitmap bmp(20, 20);
                g->DrawOn(bmp.Canvas());
                EXPECT_EQ(ui::CountPixels(bmp.Image(), vcl::clWhite), 400);
                delete g;
            }
        }
    }
    // One pixel is drawable in every style.
    CountingGradient* one = New(1, 1, TGradStyle::gsPyramid);
    EXPECT_NE(ui::AlphaAt(ui::RenderControl(*one), 0, 0), 0);
}

}  // namespace

// ---- run table against the bands drawn one by one -------------------------------

namespace {

constexpr uint32_t kSentinel = 0xFF100000;  // with a pattern: shows pixels no band touches

struct Rendering {
    gfx::Image image;
    TColor brush;
    TColor pen;
    rtl::TPoint penPos;
    int changes = 0;
};

// Draws onto a fresh bitmap of the gradient's size, either way, after `prepare`.
template <class Prepare>
Rendering Render(CountingGradient* g, bool bands, Prepare prepare) {
    vcl::TBitmap bmp(std::max(g->Width(), 1), std::max(g->Height(), 1));
    gfx::Image& img = bmp.Image();
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) img.SetPixel(x, y, kSentinel + static_cast<uint32_t>(y * 977 + x));
    vcl::TCanvas* c = bmp.Canvas();
    c->Brush()->SetColor(vcl::clLime);
    c->Pen()->SetColor(vcl::clFuchsia);
    c->SetPenPos({7, 9});
    prepare(c);
    Rendering r;
    c->OnChange = [&r](rtl::TObject*) { ++r.changes; };
    if (bands)
        g->DrawBandsOn(c);
    else
        g->DrawOn(c);
    c->OnChange = nullptr;
    r.image = bmp.Image();
    r.brush = c->Brush()->Color();
    r.pen = c->Pen()->Color();
    r.penPos = c->PenPos();
    return r;
}

::testing::AssertionResult SamePixels(const gfx::Image& a, const gfx::Image& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << "): " << std::hex
                                                     << a.Pixel(x, y) << " vs " << b.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(GradientTest, RunTableGivesTheBandsPixelsForEveryStyleAndSize) {
    const std::pair<int, int> sizes[] = {{170, 117}, {1, 1},  {2, 3},   {3, 2},   {7, 5},   {13, 250}, {255, 255},
                                         {256, 1},  {257, 9}, {0, 40},  {40, 0},  {1000, 3}, {3, 700}, {101, 49}};
    for (int s = 0; s <= 9; ++s) {
        const auto style = static_cast<TGradStyle>(s);
        for (int step : {1, 3, 10}) {
            if (step != 1 && style != TGradStyle::gsEllipse && style != TGradStyle::gsPyramid) continue;
            for (auto [w, h] : sizes) {
                SCOPED_TRACE(::testing::Message() << "style " << s << " step " << step << " size " << w << "x" << h);
                auto* g = New(w, h, style, vcl::clRed, vcl::clNavy);
                g->SetStepWidth(step);
                const auto none = [](vcl::TCanvas*) {};
                const Rendering ref = Render(g, true, none);
                const Rendering fast = Render(g, false, none);
                EXPECT_TRUE(SamePixels(ref.image, fast.image));
                EXPECT_EQ(ref.brush, fast.brush);
                EXPECT_EQ(ref.pen, fast.pen);
                EXPECT_EQ(ref.penPos.X, fast.penPos.X);
                EXPECT_EQ(ref.penPos.Y, fast.penPos.Y);
                // The control is told about the change when something was drawn.
                EXPECT_EQ(ref.changes > 0, fast.changes > 0);
                // A second draw from the kept table, after a colour change, as well.
                g->SetEndColor(vcl::clYellow);
                EXPECT_TRUE(SamePixels(Render(g, true, none).image, Render(g, false, none).image));
                delete g;
            }
        }
    }
}

TEST_F(GradientTest, RunTableFollowsClipsAndPenModesAsTheBandsDo) {
    struct Case {
        const char* what;
        void (*prepare)(vcl::TCanvas*);
    };
    const Case cases[] = {
        {"clip rectangle", [](vcl::TCanvas* c) { c->SetClipRect(rtl::Rect(20, 11, 97, 60)); }},
        {"clip beyond the image", [](vcl::TCanvas* c) { c->SetClipRect(rtl::Rect(-5, -5, 500, 30)); }},
        {"inverted clip", [](vcl::TCanvas* c) { c->SetClipRect(rtl::Rect(90, 60, 10, 5)); }},
        {"clip ellipse", [](vcl::TCanvas* c) { c->SetClipEllipse(rtl::Rect(10, 5, 150, 100)); }},
        {"xor pen", [](vcl::TCanvas* c) { c->Pen()->SetMode(vcl::TPenMode::pmXor); }},
    };
    for (const Case& k : cases)
        for (int s = 0; s <= 9; ++s) {
            SCOPED_TRACE(::testing::Message() << k.what << ", style " << s);
            auto* g = New(170, 117, static_cast<TGradStyle>(s), vcl::clRed, vcl::clNavy);
            EXPECT_TRUE(SamePixels(Render(g, true, k.prepare).image, Render(g, false, k.prepare).image));
            delete g;
        }
}

TEST_F(GradientTest, RunTableIsRebuiltForANewSizeOrStyle) {
    auto* g = New(60, 40, TGradStyle::gsDiagonalRising, vcl::clRed, vcl::clNavy);
    const auto none = [](vcl::TCanvas*) {};
    Render(g, false, none);  // builds the table for 60 x 40
    g->SetBounds(0, 0, 61, 43);
    EXPECT_TRUE(SamePixels(Render(g, true, none).image, Render(g, false, none).image));
    g->SetStyle(TGradStyle::gsEllipse);
    EXPECT_TRUE(SamePixels(Render(g, true, none).image, Render(g, false, none).image));
    g->SetStepWidth(4);
    EXPECT_TRUE(SamePixels(Render(g, true, none).image, Render(g, false, none).image));
}
