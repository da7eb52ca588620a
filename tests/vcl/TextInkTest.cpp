// Text drawn through the canvas against Qt drawing the same text with the same font
// straight onto an image: the canvas keeps laid-out lines and their ink between
// calls, so every case is drawn twice (first and repeated drawing, in two colours)
// and must match Qt both times, also right after the same text in another font.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "TestSupport.h"
#include "vcl/Graphics.h"

using namespace vcl;

namespace {

constexpr int kW = 120, kH = 50;

struct FontCase {
    const char* name;
    int height;
    TFontStyles style;
};

const FontCase kFonts[] = {
    {"MS Sans Serif", -11, {}},
    {"Times New Roman", -32, {TFontStyle::fsBold}},
    {"Times New Roman", -20, {TFontStyle::fsItalic}},
    {"Arial", -14, {TFontStyle::fsUnderline, TFontStyle::fsStrikeOut}},
    {"Courier New", 13, {}},
    {"Times New Roman", -90, {TFontStyle::fsItalic}},  // past the size Qt keeps glyph images for
};

void applyFont(TFont* f, const FontCase& c) {
    f->SetName(c.name);
    f->SetHeight(c.height);
    f->SetStyle(c.style);
}

// The pixels Qt inks for `lines` (one below the other, left edges at x, top of the
// first at y), drawn unclipped on a transparent image.
std::vector<bool> qtInk(const TFont& font, const std::vector<std::string>& lines, int x, int y) {
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    img.fill(0);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(font.ToQFont());
        p.setPen(QColor(0, 0, 0));
        const QFontMetrics fm(font.ToQFont());
        for (std::size_t i = 0; i < lines.size(); ++i)
            p.drawText(x, y + static_cast<int>(i) * fm.height() + fm.ascent(), QString::fromStdString(lines[i]));
    }
    std::vector<bool> ink(kW * kH);
    for (int yy = 0; yy < kH; ++yy)
        for (int xx = 0; xx < kW; ++xx) ink[yy * kW + xx] = qAlpha(img.pixel(xx, yy)) != 0;
    return ink;
}

// Where the canvas's pixels differ from white with Qt's ink in `color` through `clip`;
// empty when they agree.
std::string compare(const gfx::Image& got, const std::vector<bool>& ink, const gfx::Clip& clip, TColor color) {
    int bad = 0;
    std::string first;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const TColor want = ink[y * kW + x] && clip.Allows(x, y) ? color : clWhite;
            const TColor have = qw_test_support::PixelAt(got, x, y);
            if (have != want && bad++ == 0)
                first = "first at (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    return bad ? std::to_string(bad) + " pixels differ, " + first : std::string();
}

struct Placement {
    int x, y;
};
const Placement kPlaces[] = {{3, 2}, {-5, -4}, {kW - 14, kH - 9}};

gfx::Clip noClip() { return {}; }
gfx::Clip rectClip() {
    gfx::Clip c;
    c.hasRect = true;
    c.rect = rtl::Rect(10, 5, 60, 20);
    return c;
}
gfx::Clip ellipseClip() {
    gfx::Clip c;
    c.hasEllipse = true;
    c.ellipse = rtl::Rect(0, 0, 80, 40);
    return c;
}

enum class Call { TextOut, DrawText };

struct TextCase {
    Call call;
    std::string text;             // as passed to the canvas
    std::vector<std::string> lines;  // as Qt draws them
};

const TextCase kTexts[] = {
    {Call::TextOut, "Zel Label1", {"Zel Label1"}},
    {Call::TextOut, "fj|\xC3\x84\xC3\x96\xC3\x9C gy", {"fj|\xC3\x84\xC3\x96\xC3\x9C gy"}},
    {Call::TextOut, "W", {"W"}},
    {Call::DrawText, "Zel Label1", {"Zel Label1"}},
    {Call::DrawText, "Zeile eins\r\nzwei & drei", {"Zeile eins", "zwei & drei"}},
};

void draw(TCanvas& cv, const TextCase& t, Placement at) {
    if (t.call == Call::TextOut) {
        cv.TextOut(at.x, at.y, t.text);
    } else {
        rtl::TRect r = rtl::Rect(at.x, at.y, at.x + 400, at.y + 200);
        cv.DrawText(t.text, r, DT_NOPREFIX | DT_NOCLIP);
    }
}

TEST(TextInkTest, FirstAndRepeatedDrawingMatchQtInEveryFontPlaceAndClip) {
    detail::ClearTextCache();
    TBitmap bmp(kW, kH);
    TCanvas& cv = *bmp.Canvas();
    for (const TextCase& t : kTexts)
        for (const Placement& at : kPlaces)
            for (gfx::Clip clip : {noClip(), rectClip(), ellipseClip()})
                for (const FontCase& f : kFonts) {
                    applyFont(cv.Font(), f);
                    const std::vector<bool> ink = qtInk(*cv.Font(), t.lines, at.x, at.y);
                    int round = 0;
                    for (TColor color : {clRed, clNavy}) {
                        cv.ClearClip();
                        cv.Brush()->SetColor(clWhite);
                        cv.FillRect(rtl::Rect(0, 0, kW, kH));
                        cv.Brush()->SetStyle(TBrushStyle::bsClear);
                        cv.SetClip(clip);
                        cv.Font()->SetColor(color);
                        draw(cv, t, at);
                        EXPECT_EQ(compare(bmp.Image(), ink, clip, color), "")
                            << (round ? "repeated " : "first ") << "drawing of \"" << t.text << "\" in " << f.name
                            << " " << f.height << " at " << at.x << "," << at.y << " clip " << clip.hasRect
                            << clip.hasEllipse;
                        ++round;
                    }
                }
}

// A window that is empty or has its corners swapped lets nothing through, as for every
// other drawing (not the rectangle between the swapped corners).
TEST(TextInkTest, TextRectOutsideTheClipOrInvertedDrawsNothing) {
    TBitmap bmp(kW, kH);
    TCanvas& cv = *bmp.Canvas();
    cv.Font()->SetColor(clBlack);
    cv.Brush()->SetStyle(TBrushStyle::bsClear);
    const std::string text = "WWWWWWWWWWWWWWWWWWWW";
    cv.SetClipRect(rtl::Rect(0, 0, 40, kH));
    cv.TextRect(rtl::Rect(60, 0, 100, kH), 0, 2, text);  // window 60..40
    cv.ClearClip();
    cv.TextRect(rtl::Rect(50, 0, 10, kH), 0, 2, text);  // corners swapped
    EXPECT_EQ(compare(bmp.Image(), std::vector<bool>(kW * kH), gfx::Clip{}, clBlack), "");
}

TEST(TextInkTest, CacheStaysBoundedAndLongTextsAreNotKept) {
    detail::ClearTextCache();
    TBitmap bmp(kW, kH);
    TCanvas& cv = *bmp.Canvas();
    cv.Brush()->SetStyle(TBrushStyle::bsClear);
    for (int i = 0; i < 5000; ++i) cv.TextOut(0, 0, "Zeile " + std::to_string(i));
    EXPECT_GT(detail::CachedTextLayouts(), 0u);
    EXPECT_LE(detail::CachedTextLayouts(), 2048u);

    // A text longer than what is kept is measured and drawn each time, and still right.
    detail::ClearTextCache();
    const std::string longText(3000, 'x');
    const QFontMetrics fm(cv.Font()->ToQFont());
    EXPECT_EQ(cv.TextWidth(longText), fm.horizontalAdvance(QString::fromStdString(longText)));
    cv.Brush()->SetColor(clWhite);
    cv.FillRect(rtl::Rect(0, 0, kW, kH));
    cv.Brush()->SetStyle(TBrushStyle::bsClear);
    cv.Font()->SetColor(clBlack);
    cv.TextOut(2, 2, longText);
    EXPECT_EQ(compare(bmp.Image(), qtInk(*cv.Font(), {longText}, 2, 2), gfx::Clip{}, clBlack), "");
    EXPECT_EQ(detail::CachedTextLayouts(), 0u);
}

}  // namespace
