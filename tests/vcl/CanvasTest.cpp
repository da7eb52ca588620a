// Canvas pixel rules and formatted text output, checked on a bitmap.
#include <QFontMetrics>
#include <gtest/gtest.h>
#include "TestSupport.h"
#include "vcl/Graphics.h"

using namespace vcl;
using qw_test_support::InkBounds;
using qw_test_support::PixelAt;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts on an untouched white bitmap
// of 20 x 12 pixels. `bmp` must stay declared before `cv`, which refers to its canvas.
struct CanvasTest : ::testing::Test {
    TBitmap bmp{20, 12};
    TCanvas& cv = *bmp.Canvas();
    TColor at(int x, int y) { return PixelAt(bmp.Image(), x, y); }
};

TEST_F(CanvasTest, LineLeavesOutItsEndPoint) {
    cv.Pen()->SetColor(clBlack);
    cv.MoveTo(1, 1);
    // Paints x = 1 to 4 but moves the pen to (5, 1), so a following LineTo would begin on the
    // pixel left out here.
    cv.LineTo(5, 1);
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(at(x, 1), clBlack) << x;
    EXPECT_EQ(at(5, 1), clWhite);
    EXPECT_EQ(at(0, 1), clWhite);
    EXPECT_EQ(cv.PenPos(), (TPoint{5, 1}));
    // Backwards: starts at (5, 3), leaves out (1, 3).
    cv.MoveTo(5, 3);
    // The pixel left out is the target of the line, not the larger coordinate: this one paints x =
    // 5 down to 2.
    cv.LineTo(1, 3);
    EXPECT_EQ(at(5, 3), clBlack);
    EXPECT_EQ(at(2, 3), clBlack);
    EXPECT_EQ(at(1, 3), clWhite);
}

TEST_F(CanvasTest, RectangleRightAndBottomExclusive) {
    cv.Pen()->SetColor(clRed);
    cv.Brush()->SetColor(clBlue);
    // Covers x = 2 to 6 and y = 2 to 5. The pen takes the outermost pixels of that area, which
    // leaves (3, 3) to (5, 4) for the brush.
    cv.Rectangle(2, 2, 7, 6);
    EXPECT_EQ(at(2, 2), clRed);
    EXPECT_EQ(at(6, 2), clRed);
    EXPECT_EQ(at(2, 5), clRed);
    EXPECT_EQ(at(6, 5), clRed);
    EXPECT_EQ(at(7, 2), clWhite);
    EXPECT_EQ(at(2, 6), clWhite);
    EXPECT_EQ(at(3, 3), clBlue);
    EXPECT_EQ(at(5, 4), clBlue);
}

TEST_F(CanvasTest, FillRectAndFrameRectUseTheBrush) {
    cv.Brush()->SetColor(clLime);
    // Fills x = 1 to 3 and y = 1 to 2; the pen plays no part.
    cv.FillRect(rtl::Rect(1, 1, 4, 3));
    EXPECT_EQ(at(1, 1), clLime);
    EXPECT_EQ(at(3, 2), clLime);
    EXPECT_EQ(at(4, 1), clWhite);
    EXPECT_EQ(at(1, 3), clWhite);

    cv.Brush()->SetColor(clMaroon);
    // The frame is one pixel wide and lies inside the rectangle: columns 10 and 14, rows 2 and 6.
    // The middle keeps its white.
    cv.FrameRect(rtl::Rect(10, 2, 15, 7));
    EXPECT_EQ(at(10, 2), clMaroon);
    EXPECT_EQ(at(14, 6), clMaroon);
    EXPECT_EQ(at(12, 4), clWhite);
    EXPECT_EQ(at(15, 2), clWhite);

    // A clear brush fills nothing.
    cv.Brush()->SetStyle(TBrushStyle::bsClear);
    cv.FillRect(rtl::Rect(0, 8, 5, 10));
    EXPECT_EQ(at(0, 8), clWhite);
}

TEST_F(CanvasTest, PixelsReadAndWrite) {
    cv.SetPixel(3, 4, clFuchsia);
    EXPECT_EQ(cv.Pixels(3, 4), clFuchsia);
    EXPECT_EQ(cv.Pixels(0, 0), clWhite);
    EXPECT_EQ(cv.Pixels(-1, 0), -1);
    // The bitmap is 20 wide, so 19 is the last valid column and 20 the first that reads as -1.
    EXPECT_EQ(cv.Pixels(20, 0), -1);
    cv.SetPixel(50, 50, clRed);  // outside: ignored
    // System colours are resolved.
    cv.SetPixel(1, 1, clBtnFace);
    // A pixel holds a plain colour, so what is read back is the resolved value and not the system
    // colour constant that was written.
    EXPECT_EQ(cv.Pixels(1, 1), ColorToRGB(clBtnFace));
}

TEST_F(CanvasTest, BrushCopyReplacesTheTransparentColour) {
    TBitmap glyph(3, 1);
    glyph.Canvas()->SetPixel(0, 0, clRed);
    glyph.Canvas()->SetPixel(1, 0, clOlive);
    glyph.Canvas()->SetPixel(2, 0, clGreen);
    cv.Brush()->SetColor(clBlue);
    // The three source pixels land on x = 4 to 6 of row 4. Olive is named as the transparent
    // colour, so the middle one takes the brush's blue instead.
    cv.BrushCopy(rtl::Rect(4, 4, 7, 5), &glyph, rtl::Rect(0, 0, 3, 1), clOlive);
    EXPECT_EQ(at(4, 4), clRed);
    EXPECT_EQ(at(5, 4), clBlue);
    EXPECT_EQ(at(6, 4), clGreen);
    // With a clear brush the transparent pixels leave the target as it is.
    cv.Brush()->SetStyle(TBrushStyle::bsClear);
    // Uses row 6, which is still white, so that the blue of the first copy cannot be mistaken for
    // a result of this one.
    cv.BrushCopy(rtl::Rect(4, 6, 7, 7), &glyph, rtl::Rect(0, 0, 3, 1), clOlive);
    EXPECT_EQ(at(4, 6), clRed);
    EXPECT_EQ(at(5, 6), clWhite);
}

TEST_F(CanvasTest, DrawLeavesOutTransparentColourOnlyWhenTransparent) {
    TBitmap glyph(2, 1);
    glyph.Canvas()->SetPixel(0, 0, clRed);
    glyph.Canvas()->SetPixel(1, 0, clOlive);
    // The flag is not set yet, so olive is copied like any other colour.
    cv.Draw(0, 0, &glyph);
    EXPECT_EQ(at(1, 0), clOlive);
    glyph.SetTransparent(true);
    glyph.SetTransparentColor(clOlive);
    // Goes to a fresh row: white at (1, 1) shows that the olive pixel was skipped, while the red
    // one beside it was drawn.
    cv.Draw(0, 1, &glyph);
    EXPECT_EQ(at(0, 1), clRed);
    EXPECT_EQ(at(1, 1), clWhite);
}

TEST_F(CanvasTest, ClipToAnEllipse) {
    cv.SetClipEllipse(rtl::Rect(0, 0, 10, 10));
    cv.Brush()->SetColor(clBlack);
    // Asks for the whole bitmap, so whatever stays white was held back by the clip alone.
    cv.FillRect(rtl::Rect(0, 0, 20, 12));
    EXPECT_EQ(at(0, 0), clWhite);  // corners of the box lie outside the ellipse
    EXPECT_EQ(at(9, 9), clWhite);
    EXPECT_EQ(at(5, 5), clBlack);  // centre
    EXPECT_EQ(at(0, 5), clBlack);  // middle of the left edge
    EXPECT_EQ(at(12, 5), clWhite); // right of the box
    cv.ClearClip();
    // The same corner that the ellipse kept white can be painted once the clip is gone.
    cv.FillRect(rtl::Rect(0, 0, 1, 1));
    EXPECT_EQ(at(0, 0), clBlack);
}

TEST_F(CanvasTest, BitmapResizeKeepsPixelsAndFillsWhite) {
    bmp.Canvas()->SetPixel(0, 0, clRed);
    bmp.SetSize(25, 12);
    EXPECT_EQ(at(0, 0), clRed);
    EXPECT_EQ(at(24, 0), clWhite);
    // The red pixel sits at the top left, so white here tells the bottom-left corner from the
    // top-left one. A colour set explicitly then takes precedence over the pixel.
    EXPECT_EQ(bmp.TransparentColor(), clWhite);  // bottom-left pixel
    bmp.SetTransparentColor(clRed);
    EXPECT_EQ(bmp.TransparentColor(), clRed);
}

// ---- Text -------------------------------------------------------------------------------
struct TextTest : ::testing::Test {
    TBitmap bmp{200, 60};
    TCanvas& cv = *bmp.Canvas();
    // Black text on a clear brush leaves the glyphs as the only black pixels, which is what ink()
    // measures.
    void SetUp() override {
        cv.Font()->SetColor(clBlack);
        cv.Brush()->SetStyle(TBrushStyle::bsClear);
    }
    void clear() {
        // Setting a colour has to make the brush solid again, since a clear brush would fill
        // nothing. The last line restores the clear style for the next text.
        cv.Brush()->SetColor(clWhite);
        cv.FillRect(rtl::Rect(0, 0, 200, 60));
        cv.Brush()->SetStyle(TBrushStyle::bsClear);
    }
    // Counts only exactly black pixels; blended pixels at the edge of a glyph do not widen the
    // box.
    rtl::TRect ink() { return InkBounds(bmp.Image(), clBlack); }
};

TEST_F(TextTest, CalcRectMatchesMeasuresAndDrawnExtent) {
    TRect r = rtl::Rect(10, 5, 200, 60);
    // DT_CALCRECT writes its result into r: the left top corner stays and the right and bottom
    // edges move to the measured size. The drawing below therefore starts from a rectangle of its
    // own.
    int h = cv.DrawText("Hallo Welt", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(h, cv.TextHeight("Hallo Welt"));
    EXPECT_EQ(r.Left, 10);
    EXPECT_EQ(r.Top, 5);
    EXPECT_EQ(r.Width(), cv.TextWidth("Hallo Welt"));
    EXPECT_EQ(r.Height(), cv.TextHeight("Hallo Welt"));
    EXPECT_TRUE(ink().Width() == 0);  // CALCRECT draws nothing

    TRect d = rtl::Rect(10, 5, 200, 60);
    cv.DrawText("Hallo Welt", d, DT_SINGLELINE);
    TRect k = ink();
    ASSERT_GT(k.Width(), 0);
    EXPECT_GE(k.Left, r.Left);
    EXPECT_LE(k.Right, r.Right);
    EXPECT_GE(k.Top, r.Top);
    EXPECT_LE(k.Bottom, r.Bottom);
    // The slack of 3 pixels leaves room for the blank space a glyph may have at its right side and
    // for blended edge pixels.
    EXPECT_GE(k.Right, r.Right - 3);  // the text really reaches the measured width
}

TEST_F(TextTest, PrefixHandling) {
    TRect r = rtl::Rect(0, 0, 200, 60);
    cv.DrawText("A&&B", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.Width(), cv.TextWidth("A&B"));
    // Each call needs a full rectangle again, because the one before shrank it to the text.
    r = rtl::Rect(0, 0, 200, 60);
    cv.DrawText("A&&B", r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.Width(), cv.TextWidth("A&&B"));
    r = rtl::Rect(0, 0, 200, 60);
    cv.DrawText("&Datei", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.Width(), cv.TextWidth("Datei"));

    // "&D" underlines the D: more ink than "D" alone, below the glyphs.
    TRect a = rtl::Rect(0, 0, 200, 30);
    cv.DrawText("D", a, DT_SINGLELINE);
    TRect plain = ink();
    // Without this the ink of both drawings would be measured together.
    clear();
    a = rtl::Rect(0, 0, 200, 30);
    cv.DrawText("&D", a, DT_SINGLELINE);
    TRect underlined = ink();
    EXPECT_EQ(underlined.Left, plain.Left);
    EXPECT_GT(underlined.Bottom, plain.Bottom);
}

TEST_F(TextTest, HorizontalAlignment) {
    const std::string s = "Mitte";
    int w = cv.TextWidth(s);
    // The tests compare with the left-aligned drawing, so the blank space before the first glyph
    // cancels out. With a text width of 30, centring in 101 pixels shifts the ink by 71 / 2 = 35
    // and right alignment by 71.
    TRect r = rtl::Rect(0, 0, 101, 20);
    cv.DrawText(s, r, DT_SINGLELINE);
    int left = ink().Left;
    clear();
    r = rtl::Rect(0, 0, 101, 20);
    cv.DrawText(s, r, DT_SINGLELINE | DT_CENTER);
    EXPECT_EQ(ink().Left - left, (101 - w) / 2);
    clear();
    r = rtl::Rect(0, 0, 101, 20);
    cv.DrawText(s, r, DT_SINGLELINE | DT_RIGHT);
    EXPECT_EQ(ink().Left - left, 101 - w);
}

TEST_F(TextTest, VerticalCentreAndBottom) {
    int h = cv.TextHeight("X");
    // The same comparison for the vertical direction. With a text height of 16, centring shifts by
    // 25 / 2 = 12, rounded down, and bottom alignment by 25.
    TRect r = rtl::Rect(0, 0, 50, 41);
    cv.DrawText("X", r, DT_SINGLELINE);
    int top = ink().Top;
    clear();
    r = rtl::Rect(0, 0, 50, 41);
    cv.DrawText("X", r, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(ink().Top - top, (41 - h) / 2);
    clear();
    r = rtl::Rect(0, 0, 50, 41);
    cv.DrawText("X", r, DT_SINGLELINE | DT_BOTTOM);
    EXPECT_EQ(ink().Top - top, 41 - h);
}

TEST_F(TextTest, WordBreakLineBreaksAndSingleLine) {
    int h = cv.TextHeight("X");
    int wa = cv.TextWidth("aaa");
    // Two pixels more than "aaa" needs: enough for the first word but not for both, so the text
    // must break at the space. The measured width is then that of the wider line, without the
    // space.
    TRect r = rtl::Rect(0, 0, wa + 2, 60);
    EXPECT_EQ(cv.DrawText("aaa bbb", r, DT_CALCRECT | DT_WORDBREAK), 2 * h);
    EXPECT_EQ(r.Width(), std::max(wa, cv.TextWidth("bbb")));
    r = rtl::Rect(0, 0, wa + 2, 60);
    EXPECT_EQ(cv.DrawText("aaa bbb", r, DT_CALCRECT), h);  // no break without the flag
    r = rtl::Rect(0, 0, 200, 60);
    // A carriage return with its line feed is one break, so the text has three lines and not four.
    EXPECT_EQ(cv.DrawText("a\r\nb\nc", r, DT_CALCRECT), 3 * h);
    r = rtl::Rect(0, 0, 200, 60);
    EXPECT_EQ(cv.DrawText("a\r\nb", r, DT_CALCRECT | DT_SINGLELINE), h);
    r = rtl::Rect(3, 4, 200, 60);
    EXPECT_EQ(cv.DrawText("", r, DT_CALCRECT), 0);
    // Empty text has no lines: the height is 0 and the rectangle collapses onto its left top
    // corner.
    EXPECT_EQ(r, rtl::Rect(3, 4, 3, 4));
}

TEST_F(TextTest, ExpandTabsAtEightAverageCharacters) {
    QFontMetrics fm(cv.Font()->ToQFont());
    int tab = 8 * fm.averageCharWidth();
    TRect r = rtl::Rect(0, 0, 400, 60);
    cv.DrawText("\tX", r, DT_CALCRECT | DT_EXPANDTABS);
    EXPECT_EQ(r.Width(), tab + cv.TextWidth("X"));
    r = rtl::Rect(0, 0, 400, 60);
    // A tab moves to the next tab stop and does not add a fixed width. The "a" lies before the
    // first stop, so X starts at the same place as without it.
    cv.DrawText("a\tX", r, DT_CALCRECT | DT_EXPANDTABS);
    EXPECT_EQ(r.Width(), tab + cv.TextWidth("X"));
}

TEST_F(TextTest, TextOutPaintsTheBrushBehindUnlessClear) {
    cv.Brush()->SetColor(clYellow);
    // The background box starts at (2, 3) and is exactly as large as the measured text: its last
    // pixel is yellow and the next column is white. The pen ends at the right edge of the text in
    // the same row.
    cv.TextOut(2, 3, "Ab");
    EXPECT_EQ(PixelAt(bmp.Image(), 2, 3), clYellow);
    EXPECT_EQ(PixelAt(bmp.Image(), 2 + cv.TextWidth("Ab") - 1, 3 + cv.TextHeight("Ab") - 1), clYellow);
    EXPECT_EQ(PixelAt(bmp.Image(), 2 + cv.TextWidth("Ab"), 3), clWhite);
    EXPECT_EQ(cv.PenPos(), (TPoint{2 + cv.TextWidth("Ab"), 3}));
}

TEST(FontTest, HeightAndSize) {
    TFont f;
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    // A negative height is the character height in pixels, at 96 pixels to the inch: 8 * 96 / 72 =
    // 10.67 gives 11, and 10 points give 13.33, so 13.
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    f.SetSize(10);
    EXPECT_EQ(f.Height(), -13);
    int changes = 0;
    f.OnChange = [&](rtl::TObject*) { ++changes; };
    f.SetHeight(-13);
    // The height was already -13, and setting an equal value raises no OnChange.
    EXPECT_EQ(changes, 0);
    f.SetStyle({TFontStyle::fsBold});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(MapFontFamily("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(MapFontFamily("Small Fonts"), "Liberation Sans");
    EXPECT_EQ(f.ToQFont().pixelSize(), 13);
}

TEST(AccelTest, AcceleratorOfACaption) {
    EXPECT_EQ(GetAccelChar("&Datei"), 'D');
    EXPECT_EQ(GetAccelChar("A&&B"), 0);
    // The first two ampersands are one literal character, and the third marks the B.
    EXPECT_EQ(GetAccelChar("A&&&B"), 'B');
    // An ampersand at the end has no character to mark.
    EXPECT_EQ(GetAccelChar("Ende&"), 0);
    EXPECT_TRUE(IsAccel('d', "&Datei"));
    EXPECT_FALSE(IsAccel('a', "&Datei"));
    int u = 0;
    EXPECT_EQ(StripAccelChars("Sp&ei&&chern", &u), "Spei&chern");
    // The zero-based position of the marked "e" in the stripped text: S is 0, p is 1, e is 2.
    EXPECT_EQ(u, 2);
}

}  // namespace
