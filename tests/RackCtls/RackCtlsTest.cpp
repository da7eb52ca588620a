// The rack controls: digit images, cell layout and separators of the LED display,
// LED boxes and zones of the meter, key rims, LED strip, glyph and mouse of the
// LED button, the button panel's socket, and the screw panel's bevels and screws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RackCtls/RackCtls.h"
#include "rtl/SysUtils.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

using namespace RackCtls;
using vcl::TColor;
using vcl::TPanelBevel;

namespace ui = qw_test_support;

namespace {

constexpr TColor Rgb(int r, int g, int b) { return vcl::RGB(r, g, b); }

// A form for the controls of one test; it owns and frees them.
class Rack : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::ResetFormatSettings();
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override { form.reset(); }
    template <class T>
    T* Make(int w = 0, int h = 0) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        if (w > 0) c->SetBounds(0, 0, w, h);
        return c;
    }
    std::unique_ptr<vcl::TForm> form;
};

// ==== LED display =======================================================================

// The lit segments of each character as the character table gives them:
// top, upper left, upper right, middle, lower left, lower right, bottom.
const char* const kLit[11] = {
    "1110111", "0010010", "1011101", "1011011", "0111010", "1101011",
    "0101111", "1010010", "1111111", "1111011", "0001000",
};

// One pixel well inside each bevelled segment of the default 20 x 30 digit
// (T = 5, h = 15, t = 2).
const rtl::TPoint kSegmentProbe[7] = {{9, 2}, {2, 8}, {17, 8}, {9, 15}, {2, 22}, {17, 22}, {9, 27}};

using DisplayTest = Rack;

TEST_F(DisplayTest, DefaultsAndOffColourTable) {
    auto* d = Make<TLEDDisplay>();
    EXPECT_EQ(d->Width(), 168);
    EXPECT_EQ(d->Height(), 36);
    EXPECT_EQ(d->NumDigits(), 6);
    EXPECT_EQ(d->LEDContrast(), 7);
    EXPECT_EQ(d->SegmentStyle(), TSegmentStyle::ssBeveled);
    EXPECT_EQ(d->DecSeperator(), TDecSeperator::dsComma);
    EXPECT_TRUE(d->LeadingZeros());
    // Lime darkened by 70 %: 255 - 178 (178.5 cut toward zero).
    EXPECT_EQ(d->ColorOff(), Rgb(0, 77, 0));

    struct Case { TColor led; int16_t contrast; TColor off; };
    const Case cases[] = {
        {vcl::clLime, 6, Rgb(0, 102, 0)},
        {vcl::clYellow, 6, Rgb(102, 102, 0)},
        {vcl::clLime, 0, vcl::clLime},
        {vcl::clRed, 9, Rgb(26, 0, 0)},  // 255 - 229 (229.5 cut)
    };
    for (const Case& c : cases) {
        d->SetColorLED(c.led);
        d->SetLEDContrast(c.contrast);
        EXPECT_EQ(d->ColorOff(), c.off) << std::hex << c.led << " contrast " << c.contrast;
    }
    d->SetLEDContrast(10);  // outside 0..9: ignored
    EXPECT_EQ(d->LEDContrast(), 9);
    d->SetLEDContrast(-1);
    EXPECT_EQ(d->LEDContrast(), 9);
}

TEST_F(DisplayTest, BevelledImagesLightTheSegmentsOfTheCharacterTable) {
    auto* d = Make<TLEDDisplay>();
    d->SetColorBackGround(vcl::clNavy);
    for (int k = 0; k < 11; ++k) {
        const vcl::TBitmap& img = d->DigitImage(k);
        ASSERT_EQ(img.Width(), 20);
        ASSERT_EQ(img.Height(), 30);
        for (int s = 0; s < 7; ++s) {
            const rtl::TPoint p = kSegmentProbe[s];
            const TColor want = kLit[k][s] == '1' ? vcl::clLime : d->ColorOff();
            EXPECT_EQ(gfx::FromPixel(img.Image().Pixel(p.X, p.Y)), want) << "image " << k << " segment " << s;
        }
    }
}

TEST_F(DisplayTest, BevelledTopSegmentIsItsPolygonWithBackgroundOutline) {
    // Top: (0,0), (19,0), (15,4), (4,4); outlined in the background colour.
    auto* d = Make<TLEDDisplay>();
    d->SetColorBackGround(vcl::clNavy);
    const gfx::Image& img = d->DigitImage(8).Image();
    auto at = [&](int x, int y) { return gfx::FromPixel(img.Pixel(x, y)); };
    for (int x = 1; x <= 16; ++x) EXPECT_EQ(at(x, 0), vcl::clNavy) << x;  // outline row
    for (int x = 5; x <= 14; ++x) EXPECT_EQ(at(x, 4), vcl::clNavy) << x;  // the inner edge (15,4)-(4,4)
    for (int x = 2; x <= 17; ++x) EXPECT_EQ(at(x, 1), vcl::clLime) << x;
    for (int x = 5; x <= 14; ++x) EXPECT_EQ(at(x, 3), vcl::clLime) << x;
    // The slanted gaps to the side segments.
    EXPECT_EQ(at(2, 2), vcl::clNavy);
    EXPECT_EQ(at(17, 2), vcl::clNavy);
}

TEST_F(DisplayTest, RectangularSegmentsAreThickLines) {
    // L = 3, l = 1, m = 4, h = 15: top (3,1)->(16,1), middle (3,15)->(17,15),
    // bottom (3,28)->(17,28), upper left (1,4)->(1,12), lower right (18,18)->(18,26).
    auto* d = Make<TLEDDisplay>();
    d->SetSegmentStyle(TSegmentStyle::ssRectangular);
    d->SetColorBackGround(vcl::clNavy);
    const gfx::Image& one = d->DigitImage(1).Image();
    const gfx::Image& eight = d->DigitImage(8).Image();
    auto at = [](const gfx::Image& img, int x, int y) { return gfx::FromPixel(img.Pixel(x, y)); };
    for (int x = 5; x <= 14; ++x) {
        for (int y = 0; y <= 2; ++y) EXPECT_EQ(at(eight, x, y), vcl::clLime) << x << "," << y;
        EXPECT_EQ(at(eight, x, 3), vcl::clNavy) << x;
        for (int y = 14; y <= 16; ++y) EXPECT_EQ(at(eight, x, y), vcl::clLime) << x << "," << y;
        for (int y = 27; y <= 29; ++y) EXPECT_EQ(at(eight, x, y), vcl::clLime) << x << "," << y;
        EXPECT_EQ(at(one, x, 1), d->ColorOff()) << x;  // the 1 has no top
    }
    for (int y = 6; y <= 10; ++y) {
        for (int x = 0; x <= 2; ++x) EXPECT_EQ(at(eight, x, y), vcl::clLime) << x << "," << y;
        EXPECT_EQ(at(eight, 3, y), vcl::clNavy) << y;
        EXPECT_EQ(at(one, 1, y), d->ColorOff()) << y;
    }
    for (int y = 20; y <= 24; ++y)
        for (int x = 17; x <= 19; ++x) EXPECT_EQ(at(one, x, y), vcl::clLime) << x << "," << y;
}

// What cell i (1-based) of the painted default display shows: the image index
// whose pixels it holds, or -1 when it is plain background.
int CellShows(TLEDDisplay& d, const gfx::Image& shot, int cell) {
    const int pitch = d.Width() / d.NumDigits();
    const int x0 = (pitch - d.DigitWidth()) / 2 + (cell - 1) * pitch;
    const int y0 = (d.Height() - d.DigitHeight()) / 2;
    auto same = [&](const gfx::Image& img) {
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                if (shot.Pixel(x0 + x, y0 + y) != img.Pixel(x, y)) return false;
        return true;
    };
    for (int k = 0; k < 11; ++k)
        if (same(d.DigitImage(k).Image())) return k;
    gfx::Image blank(d.DigitWidth(), d.DigitHeight(), gfx::ToPixel(d.ColorBackGround()));
    return same(blank) ? -1 : -2;
}

TEST_F(DisplayTest, CellsShowTheZeroPaddedTextByTheLeadingZeroRule) {
    struct Case { long double value; int16_t fraction; bool zeros; std::vector<int> cells; int sepAfter; };
    const Case cases[] = {
        {0, 0, false, {-1, -1, -1, -1, -1, -1}, 0},
        {0, 0, true, {0, 0, 0, 0, 0, 0}, 0},
        // Zeros before the separator are suppressed too.
        {0.5L, 2, false, {-1, -1, -1, -1, 5, 0}, 4},
        // The padding goes in front of the minus sign.
        {-1.5L, 2, true, {0, 0, 10, 1, 5, 0}, 4},
        {-1.5L, 2, false, {-1, -1, 10, 1, 5, 0}, 4},
        {1234.5L, 1, false, {-1, 1, 2, 3, 4, 5}, 5},
        {10.25L, 2, false, {-1, -1, 1, 0, 2, 5}, 4},  // a zero after a shown digit is shown
    };
    auto* d = Make<TLEDDisplay>();
    d->SetColorBackGround(vcl::clNavy);
    for (const Case& c : cases) {
        d->SetValue(c.value);
        d->SetFractionDigits(c.fraction);
        d->SetLeadingZeros(c.zeros);
        const gfx::Image shot = ui::RenderControl(*d);
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(CellShows(*d, shot, i), c.cells[static_cast<std::size_t>(i - 1)])
                << "value " << static_cast<double>(c.value) << " cell " << i;
        int p = 0;
        d->DisplayText(&p);
        EXPECT_EQ(p - 1, c.sepAfter == 0 ? -1 : c.sepAfter) << static_cast<double>(c.value);
    }
}

TEST_F(DisplayTest, LayoutBevelBorderAndComma) {
    // Pitch 168 div 6 = 28, first cell at (4, 3); 0,50 without leading zeros puts
    // the comma at Xn = 4 + 4 x 28 = 116: ellipse (110,25)-(114,29), then the tail
    // from (113,28) to (110,32) and on to (114,27).
    auto* d = Make<TLEDDisplay>();
    d->SetColorBackGround(vcl::clNavy);
    d->SetValue(0.5L);
    d->SetFractionDigits(2);
    d->SetLeadingZeros(false);
    const gfx::Image shot = ui::RenderControl(*d);
    auto at = [&](int x, int y) { return ui::PixelAt(shot, x, y); };
    EXPECT_EQ(at(4 + 4 * 28 + 9, 3 + 2), vcl::clLime);  // the top of the 5 in cell 5
    EXPECT_EQ(at(3 * 28 + 4 + 9, 3 + 2), vcl::clNavy);  // cell 4 left blank, not dark segments
    EXPECT_EQ(at(111, 26), vcl::clLime);  // the comma's dot
    EXPECT_EQ(at(112, 27), vcl::clLime);
    EXPECT_EQ(at(111, 31), vcl::clLime);  // its tail
    EXPECT_EQ(at(108, 26), vcl::clNavy);
    // Lowered bevel: shadow top and left, highlight bottom and right; then the
    // frame one pixel inside.
    EXPECT_EQ(at(80, 0), vcl::ColorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(at(0, 18), vcl::ColorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(at(167, 0), vcl::ColorToRGB(vcl::clBtnShadow));     // where the first edge starts
    EXPECT_EQ(at(0, 35), vcl::ColorToRGB(vcl::clBtnHighlight));   // where the second starts
    EXPECT_EQ(at(80, 35), vcl::ColorToRGB(vcl::clBtnHighlight));
    EXPECT_EQ(at(167, 18), vcl::ColorToRGB(vcl::clBtnHighlight));
    EXPECT_EQ(at(80, 1), vcl::ColorToRGB(vcl::clWindowFrame));
    EXPECT_EQ(at(166, 18), vcl::ColorToRGB(vcl::clWindowFrame));
    EXPECT_EQ(at(80, 2), vcl::clNavy);

    d->SetBevelStyle(TPanelBevel::bvRaised);
    d->SetBorderStyle(TBorderStyle::bsNone);
    const gfx::Image raised = ui::RenderControl(*d);
    EXPECT_EQ(ui::PixelAt(raised, 80, 0), vcl::ColorToRGB(vcl::clBtnHighlight));
    EXPECT_EQ(ui::PixelAt(raised, 80, 35), vcl::ColorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(ui::PixelAt(raised, 80, 1), vcl::clNavy);
}

TEST_F(DisplayTest, OtherSeparators) {
    // Value 1,5 with one fraction digit in six cells: "000015", separator after
    // cell 5, Xn = 4 + 5 x 28 = 144; DH = 30, Y0 = 3.
    auto* d = Make<TLEDDisplay>();
    d->SetColorBackGround(vcl::clNavy);
    d->SetValue(1.5L);
    d->SetFractionDigits(1);
    d->SetLeadingZeros(false);
    d->SetDecSeperator(TDecSeperator::dsPoint);  // ellipse (138,28)-(142,32)
    gfx::Image shot = ui::RenderControl(*d);
    EXPECT_EQ(ui::PixelAt(shot, 139, 30), vcl::clLime);
    EXPECT_EQ(ui::PixelAt(shot, 139, 26), vcl::clNavy);
    d->SetDecSeperator(TDecSeperator::dsDoublePoint);  // (138,11)-(142,15) and (138,21)-(142,25)
    shot = ui::RenderControl(*d);
    EXPECT_EQ(ui::PixelAt(shot, 140, 13), vcl::clLime);
    EXPECT_EQ(ui::PixelAt(shot, 140, 23), vcl::clLime);
    EXPECT_EQ(ui::PixelAt(shot, 140, 18), vcl::clNavy);
    EXPECT_EQ(ui::PixelAt(shot, 140, 30), vcl::clNavy);
    d->SetDecSeperator(TDecSeperator::dsMinus);  // 3-pixel dash (138,18)->(141,18): rows 17..19
    shot = ui::RenderControl(*d);
    for (int y = 17; y <= 19; ++y) EXPECT_EQ(ui::PixelAt(shot, 139, y), vcl::clLime) << y;
    EXPECT_EQ(ui::PixelAt(shot, 139, 16), vcl::clNavy);
    EXPECT_EQ(ui::PixelAt(shot, 139, 20), vcl::clNavy);
    // The bevel after it still has a one-pixel pen.
    EXPECT_EQ(ui::PixelAt(shot, 80, 1), vcl::ColorToRGB(vcl::clWindowFrame));
}

TEST_F(DisplayTest, SetterRules) {
    auto* d = Make<TLEDDisplay>();
    int changes = 0;
    d->OnChange = [&](rtl::TObject* s) {
        EXPECT_EQ(s, d);
        ++changes;
    };
    d->SetValue(0);  // unchanged
    EXPECT_EQ(changes, 0);
    d->SetValue(2.5L);
    EXPECT_EQ(changes, 1);
    d->SetValue(2.5L);
    EXPECT_EQ(changes, 1);

    d->SetFractionDigits(9);
    EXPECT_EQ(d->FractionDigits(), 5);  // NumDigits - 1
    d->SetNumDigits(3);
    EXPECT_EQ(d->FractionDigits(), 5);  // not limited again
    d->SetFractionDigits(4);
    EXPECT_EQ(d->FractionDigits(), 2);
}

TEST_F(DisplayTest, ContrastZeroLooksAllLit) {
    auto* d = Make<TLEDDisplay>();
    d->SetLEDContrast(0);
    EXPECT_EQ(d->ColorOff(), vcl::clLime);
    const gfx::Image& one = d->DigitImage(1).Image();
    for (const rtl::TPoint& p : kSegmentProbe) EXPECT_EQ(gfx::FromPixel(one.Pixel(p.X, p.Y)), vcl::clLime);
}

TEST_F(DisplayTest, TooManyCharactersShowTheFirstCellsAndOverflowSaysSo) {
    auto* d = Make<TLEDDisplay>();
    d->SetColorBackGround(vcl::clNavy);
    d->SetValue(12345.678L);
    d->SetFractionDigits(2);  // "1234568" (7 characters), the separator after cell 5
    EXPECT_TRUE(d->Overflow());
    const gfx::Image shot = ui::RenderControl(*d);
    const int want[] = {1, 2, 3, 4, 5, 6};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(CellShows(*d, shot, i), want[i - 1]) << i;
    d->SetValue(1.25L);
    EXPECT_FALSE(d->Overflow());
}

TEST_F(DisplayTest, NumDigitsBelowOnePaintsBackgroundBevelAndBorderOnly) {
    auto* d = Make<TLEDDisplay>();
    d->SetColorBackGround(vcl::clNavy);
    d->SetValue(88.88L);
    for (int16_t n : {0, -1, INT16_MIN}) {
        d->SetNumDigits(n);
        EXPECT_EQ(d->NumDigits(), n);
        const gfx::Image shot = ui::RenderControl(*d);
        EXPECT_EQ(ui::CountPixels(shot, vcl::clNavy), 164 * 32) << n;
        EXPECT_EQ(ui::PixelAt(shot, 80, 1), vcl::ColorToRGB(vcl::clWindowFrame));
        EXPECT_EQ(ui::PixelAt(shot, 80, 0), vcl::ColorToRGB(vcl::clBtnShadow));
    }
}

TEST_F(DisplayTest, HugeDigitCountsPadAtOnce) {
    auto* d = Make<TLEDDisplay>();
    d->SetNumDigits(INT16_MAX);
    d->SetValue(7);
    const std::string text = d->DisplayText();
    EXPECT_EQ(text.size(), 32767u);
    EXPECT_EQ(text.back(), '7');
    EXPECT_EQ(text.find_first_not_of('0'), 32766u);
    const gfx::Image shot = ui::RenderControl(*d);  // pitch 0: every cell at one place
    EXPECT_EQ(shot.Width(), 168);
}

TEST_F(DisplayTest, AbsurdDigitSizesAreCutNotThrown) {
    auto* d = Make<TLEDDisplay>();
    EXPECT_NO_THROW(d->SetDigitHeight(INT16_MAX));
    EXPECT_NO_THROW(d->SetDigitWidth(INT16_MAX));
    EXPECT_NO_THROW(d->SetDigitLineWidth(INT16_MAX));
    EXPECT_EQ(d->DigitImage(8).Width(), MaxDigitImageSize);
    EXPECT_EQ(d->DigitImage(8).Height(), MaxDigitImageSize);
    EXPECT_NO_THROW(ui::RenderControl(*d));
    d->SetSegmentStyle(TSegmentStyle::ssRectangular);
    EXPECT_NO_THROW(ui::RenderControl(*d));
    for (int16_t bad : {0, -5}) {
        d->SetDigitWidth(bad);
        d->SetDigitHeight(bad);
        d->SetDigitLineWidth(bad);
        EXPECT_EQ(d->DigitImage(0).Width(), 0);
        EXPECT_NO_THROW(ui::RenderControl(*d));
    }
}

// ==== LED meter ==========================================================================
using MeterTest = Rack;

TEST_F(MeterTest, DefaultZonesAndCounts) {
    auto* m = Make<TLEDMeter>();
    EXPECT_EQ(m->Width(), 143);
    EXPECT_EQ(m->Height(), 16);
    EXPECT_EQ(m->ColorOff1(), Rgb(0, 102, 0));
    EXPECT_EQ(m->ColorOff2(), Rgb(102, 102, 0));
    EXPECT_EQ(m->ColorOff3(), Rgb(102, 0, 0));
    // 75 and 90 of 0..100 with 20 LEDs: zone 2 from LED 15, zone 3 from LED 18.
    m->SetPosition(50);
    for (int i = 0; i < 20; ++i) {
        const bool lit = i <= 9;
        const TColor want = i < 15 ? (lit ? vcl::clLime : m->ColorOff1())
                                   : i < 18 ? m->ColorOff2() : m->ColorOff3();
        EXPECT_EQ(m->LEDColor(i), want) << i;
    }
}

TEST_F(MeterTest, CountsRoundHalvesToEven) {
    auto* m = Make<TLEDMeter>();
    m->SetMax(200);
    struct Case { int16_t digits, max, position; int lit; };
    const Case cases[] = {
        {20, 200, 0, 0},  {20, 200, 5, 0},  {20, 200, 25, 2}, {20, 200, 40, 4}, {20, 200, 8, 1},
        {20, 200, 200, 20}, {14, 80, 20, 4}, {14, 80, 16, 3}, {10, 80, 20, 2},
    };
    for (const Case& c : cases) {
        m->SetNumDigits(c.digits);
        m->SetMax(c.max);
        m->SetPosition(c.position);
        EXPECT_EQ(m->CountFor(m->Position()), c.lit) << c.digits << " LEDs, " << c.position << " of " << c.max;
    }
}

TEST_F(MeterTest, LEDBoxesOfTheDemoMeter) {
    // 183 x 16, bevel: w = 181 div 20 = 9, g = 14; LED i is (9i+1, 1)-(9i+11, 15).
    // Max 50, zones at 15 and 18, position 25: Lit 10, Z2 = 6 (6.0), Z3 = 7 (7.2).
    auto* m = Make<TLEDMeter>(183, 16);
    m->SetMax(50);
    m->SetStartColor2(15);
    m->SetStartColor3(18);
    m->SetPosition(25);
    const gfx::Image shot = ui::RenderControl(*m);
    for (int i = 0; i < 20; ++i) {
        const TColor want = i < 6 ? vcl::clLime : i < 7 ? vcl::clYellow : i < 10 ? vcl::clRed : Rgb(102, 0, 0);
        EXPECT_EQ(ui::PixelAt(shot, 9 * i + 5, 8), want) << "LED " << i;
        // The outline: left column, top and bottom rows of the box.
        EXPECT_EQ(ui::PixelAt(shot, 9 * i + 1, 8), vcl::clBlack) << i;
        EXPECT_EQ(ui::PixelAt(shot, 9 * i + 5, 1), vcl::clBlack) << i;
        EXPECT_EQ(ui::PixelAt(shot, 9 * i + 5, 14), vcl::clBlack) << i;
        EXPECT_EQ(ui::PixelAt(shot, 9 * i + 2, 2), want) << i;
    }
    EXPECT_EQ(ui::PixelAt(shot, 9 * 19 + 10, 8), vcl::clBlack);  // the last box's right edge, x 181
    // Lowered bevel around it all.
    EXPECT_EQ(ui::PixelAt(shot, 90, 0), vcl::ColorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(ui::PixelAt(shot, 0, 8), vcl::ColorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(ui::PixelAt(shot, 90, 15), vcl::ColorToRGB(vcl::clBtnHighlight));
    EXPECT_EQ(ui::PixelAt(shot, 182, 8), vcl::ColorToRGB(vcl::clBtnHighlight));
}

TEST_F(MeterTest, DirectionsPlaceLEDZero) {
    struct Case { TMeterDirection dir; int w, h; rtl::TPoint led0, led1, sep; };
    // mdLeft 183 x 16: LED 0 at x = 183 - 1 - 9 - 1 = 172. mdUp 16 x 162: w = 13,
    // g = 8, LED 0 at y = 162 - 1 - 8 = 153 (rows 153..160). mdDown: LED 0 at y 1.
    const Case cases[] = {
        {TMeterDirection::mdRight, 183, 16, {5, 8}, {14, 8}, {10, 8}},
        {TMeterDirection::mdLeft, 183, 16, {177, 8}, {168, 8}, {172, 8}},
        {TMeterDirection::mdUp, 16, 162, {7, 157}, {7, 149}, {7, 153}},
        {TMeterDirection::mdDown, 16, 162, {7, 5}, {7, 13}, {7, 8}},
    };
    for (const Case& c : cases) {
        auto* m = Make<TLEDMeter>(c.w, c.h);
        m->SetDirection(c.dir);
        m->SetPosition(5);  // one LED lit
        const gfx::Image shot = ui::RenderControl(*m);
        EXPECT_EQ(ui::PixelAt(shot, c.led0.X, c.led0.Y), vcl::clLime) << static_cast<int>(c.dir);
        EXPECT_EQ(ui::PixelAt(shot, c.led1.X, c.led1.Y), m->ColorOff1()) << static_cast<int>(c.dir);
        EXPECT_EQ(ui::PixelAt(shot, c.sep.X, c.sep.Y), vcl::clBlack) << static_cast<int>(c.dir);
    }
}

TEST_F(MeterTest, VerticalSeparatorsAreTwoPixels) {
    auto* m = Make<TLEDMeter>(16, 162);
    m->SetDirection(TMeterDirection::mdUp);
    const gfx::Image shot = ui::RenderControl(*m);
    // LED 0 rows 153..160, LED 1 rows 145..152: rows 152 and 153 are both outline.
    EXPECT_EQ(ui::PixelAt(shot, 7, 152), vcl::clBlack);
    EXPECT_EQ(ui::PixelAt(shot, 7, 153), vcl::clBlack);
    EXPECT_EQ(ui::PixelAt(shot, 7, 151), m->ColorOff1());
    EXPECT_EQ(ui::PixelAt(shot, 14, 157), vcl::clBlack);  // right edge at 1 + 13
}

TEST_F(MeterTest, SettersPaintAtOnce) {
    auto* m = Make<TLEDMeter>(183, 16);
    ui::RenderControl(*m);
    m->SetPosition(100);  // no repaint request: the canvas holds the new picture now
    EXPECT_EQ(m->Canvas()->Pixels(9 * 19 + 5, 8), vcl::clRed);
    m->SetColorLED3(vcl::clBlue);
    EXPECT_EQ(m->Canvas()->Pixels(9 * 19 + 5, 8), vcl::clBlue);
}

TEST_F(MeterTest, LimitsAndChangeEvents) {
    auto* m = Make<TLEDMeter>();
    int changes = 0;
    m->OnChange = [&](rtl::TObject*) { ++changes; };
    m->SetPosition(150);
    EXPECT_EQ(m->Position(), 100);
    EXPECT_EQ(changes, 1);
    m->SetPosition(150);  // compared before limiting: paints and fires again
    EXPECT_EQ(changes, 2);
    m->SetPosition(100);
    EXPECT_EQ(changes, 2);
    m->SetPosition(-5);
    EXPECT_EQ(m->Position(), 0);

    m->SetStartColor2(95);  // above StartColor3 (90)
    EXPECT_EQ(m->StartColor2(), 90);
    m->SetStartColor3(10);  // below StartColor2
    EXPECT_EQ(m->StartColor3(), 90);
    m->SetStartColor2(0);
    m->SetMax(50);  // lowers both zone starts, not the position
    EXPECT_EQ(m->StartColor3(), 50);
    m->SetMin(20);
    EXPECT_EQ(m->StartColor2(), 20);
    m->SetLEDContrast(12);
    EXPECT_EQ(m->LEDContrast(), 6);
}

TEST_F(MeterTest, ZoneEdgeCasesAndSingleLED) {
    auto* m = Make<TLEDMeter>();
    m->SetStartColor2(0);  // zone 1 empty
    EXPECT_EQ(m->LEDColor(0), m->ColorOff2());
    m->SetStartColor2(90);  // = StartColor3: zone 2 empty
    EXPECT_EQ(m->LEDColor(17), m->ColorOff1());
    EXPECT_EQ(m->LEDColor(18), m->ColorOff3());

    m->SetSingleLED(true);
    for (int i = 0; i < 20; ++i) EXPECT_NE(m->LEDColor(i), vcl::clLime);  // Lit 0: nothing
    m->SetPosition(100);
    for (int i = 0; i < 19; ++i) EXPECT_NE(m->LEDColor(i), i < 18 ? vcl::clLime : vcl::clRed) << i;
    EXPECT_EQ(m->LEDColor(19), vcl::clRed);

    m->SetMax(0);  // range 0: nothing lit, everything zone 3
    for (int i = 0; i < 20; ++i) EXPECT_EQ(m->LEDColor(i), m->ColorOff3()) << i;

    m->SetMax(100);
    m->SetSingleLED(false);
    m->SetLEDContrast(0);
    m->SetPosition(0);
    EXPECT_EQ(m->LEDColor(0), vcl::clRed);  // unlit (zone 3 now) looks lit
}

TEST_F(MeterTest, FullSixteenBitRangeDoesNotWrap) {
    // 32767 - (-32768) = 65535 in 32 bits; position 0 is 32768 above Min: 20 / (65535 / 32768) = 10.0003.
    auto* m = Make<TLEDMeter>();
    m->SetMin(INT16_MIN);
    m->SetMax(INT16_MAX);
    m->SetPosition(0);
    EXPECT_EQ(m->CountFor(0), 10);
    EXPECT_EQ(m->LEDColor(9), vcl::clLime);
    EXPECT_EQ(m->LEDColor(10), m->ColorOff3());  // 75 and 90 both give LED 10
}

TEST_F(MeterTest, PositionAboveALoweredMaxLightsTheWholeBarOnly) {
    // 185 wide: w = 183 div 20 = 9, the boxes end at x 181; 182 and 183 are left over.
    auto* m = Make<TLEDMeter>(185, 16);
    m->SetPosition(100);
    m->SetMax(50);  // zone starts lowered to 50: the whole bar is zone 1
    EXPECT_EQ(m->Position(), 100);  // kept
    EXPECT_EQ(m->CountFor(100), 40);
    const gfx::Image shot = ui::RenderControl(*m);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ui::PixelAt(shot, 9 * i + 5, 8), vcl::clLime) << i;
    EXPECT_EQ(ui::PixelAt(shot, 181, 8), vcl::clBlack);
    EXPECT_EQ(ui::AlphaAt(shot, 182, 8), 0);  // nothing drawn past the bar
    EXPECT_EQ(ui::AlphaAt(shot, 183, 8), 0);
    m->SetSingleLED(true);
    EXPECT_EQ(m->LEDColor(19), vcl::clLime);  // the tip is the last LED, not LED 39
    EXPECT_EQ(m->LEDColor(18), m->ColorOff1());
}

TEST_F(MeterTest, NumDigitsBelowOneDrawsOnlyTheBevel) {
    auto* m = Make<TLEDMeter>(183, 16);
    for (int16_t n : {0, -4}) {
        m->SetNumDigits(n);
        const gfx::Image shot = ui::RenderControl(*m);
        EXPECT_EQ(ui::PixelAt(shot, 90, 0), vcl::ColorToRGB(vcl::clBtnShadow));
        EXPECT_EQ(ui::AlphaAt(shot, 90, 8), 0);
    }
}

TEST_F(MeterTest, PeakHoldKeepsTheHighestLEDForItsTime) {
    auto* m = Make<TLEDMeter>();
    int64_t now = 1000;
    m->SetClock([&] { return now; });
    m->SetPosition(80);
    EXPECT_EQ(m->PeakLED(), -1);  // off by default
    m->SetPeakHold(500);
    m->SetPosition(20);  // 4 lit; the peak of 16 held
    EXPECT_EQ(m->PeakLED(), 15);
    EXPECT_EQ(m->LEDColor(15), vcl::clYellow);  // zone 2 (75 -> LED 15)
    EXPECT_EQ(m->LEDColor(14), m->ColorOff1());
    now += 300;
    m->SetPosition(50);  // 10 lit, still below the held peak
    EXPECT_EQ(m->PeakLED(), 15);
    now += 250;  // 550 ms after the peak: it falls to the highest younger value
    EXPECT_EQ(m->PeakLED(), -1);
    EXPECT_EQ(m->LEDColor(10), m->ColorOff1());
}

// ==== LED button ==========================================================================
using ButtonTest = Rack;

// Exposes the accelerator notification.
struct AccelButton : TLEDButton {
    using TLEDButton::TLEDButton;
    bool DialogChar(char key) { return CMDialogChar(key, {}); }
};

// Gray face 128: highlight 192, shadow 77.
constexpr TColor kFace = vcl::clGray;
constexpr TColor kHigh = Rgb(192, 192, 192);
constexpr TColor kShadow = Rgb(77, 77, 77);

TEST_F(ButtonTest, DefaultsAndShades) {
    auto* b = Make<TLEDButton>();
    EXPECT_EQ(b->Width(), 45);
    EXPECT_EQ(b->Height(), 45);
    EXPECT_EQ(b->ColorHighlight(), kHigh);
    EXPECT_EQ(b->ColorShadow(), kShadow);
    EXPECT_EQ(b->ColorOff(), Rgb(0, 0, 102));
    EXPECT_EQ(b->NumGlyphs(), 1);
    EXPECT_TRUE(b->Switching());
    EXPECT_EQ(b->TextPosition(), TTextPosition::tpNone);
}

// The rim of a 45 x 45 key with border (L = T = 1, Rt = B = 44) and Depth 3.
// At the middle of the standing-out edge, lines k = 0 (outermost) to 4 inward:
// released the edge is D + 1 = 4 lines thick, pressed one line. The opposite
// edge is one line. Near the end of the standing edge (1 pixel in from the
// corner, on line k = 3) a flat key still has its edge line; a bevelled one has
// the side fan there instead.
TEST_F(ButtonTest, RimTable) {
    struct Edge { rtl::TPoint k0; rtl::TPoint step; rtl::TPoint corner; rtl::TPoint opposite; TColor color; TColor other; };
    struct Dir { TButtonDirection dir; Edge e; };
    const Dir dirs[] = {
        {TButtonDirection::bdBottomUp, {{22, 43}, {0, -1}, {2, 40}, {22, 1}, kShadow, kHigh}},
        {TButtonDirection::bdTopUp, {{22, 1}, {0, 1}, {42, 4}, {22, 43}, kHigh, kShadow}},
        {TButtonDirection::bdLeftUp, {{1, 22}, {1, 0}, {4, 42}, {43, 22}, kHigh, kShadow}},
        {TButtonDirection::bdRightUp, {{43, 22}, {-1, 0}, {40, 2}, {1, 22}, kShadow, kHigh}},
    };
    for (const Dir& d : dirs) {
        for (bool beveled : {false, true}) {
            for (bool pressed : {false, true}) {
                auto* b = Make<TLEDButton>();
                b->SetShowLED(false);
                b->SetButtonDirection(d.dir);
                b->SetBeveled(beveled);
                if (pressed) ui::Press(*b, 22, 22);
                ASSERT_EQ(b->Pressed(), pressed);
                const gfx::Image shot = ui::RenderControl(*b);
                const std::string what = "dir " + std::to_string(static_cast<int>(d.dir)) +
                                         (beveled ? " bevelled" : " flat") + (pressed ? " pressed" : " released");
                const int thick = pressed ? 1 : 4;
                for (int k = 0; k <= 4; ++k) {
                    const int x = d.e.k0.X + k * d.e.step.X, y = d.e.k0.Y + k * d.e.step.Y;
                    EXPECT_EQ(ui::PixelAt(shot, x, y), k < thick ? d.e.color : kFace) << what << " k " << k;
                }
                EXPECT_EQ(ui::PixelAt(shot, d.e.opposite.X, d.e.opposite.Y), d.e.other) << what;
                const rtl::TPoint mid{d.e.opposite.X - d.e.step.X, d.e.opposite.Y - d.e.step.Y};
                EXPECT_EQ(ui::PixelAt(shot, mid.X, mid.Y), kFace) << what;
                if (!pressed) {
                    const TColor corner = ui::PixelAt(shot, d.e.corner.X, d.e.corner.Y);
                    if (beveled) EXPECT_NE(corner, d.e.color) << what;
                    else EXPECT_EQ(corner, d.e.color) << what;
                }
                EXPECT_EQ(ui::PixelAt(shot, 0, 22), vcl::clBlack) << what;  // the border
                EXPECT_EQ(ui::PixelAt(shot, 22, 44), vcl::clBlack) << what;
                if (pressed) ui::Release(*b, 22, 22);
                delete b;
            }
        }
    }
}

TEST_F(ButtonTest, NoRimDepthZeroAndNegativeDepth) {
    auto* b = Make<TLEDButton>();
    b->SetShowLED(false);
    b->SetButtonDirection(TButtonDirection::bdNone);
    gfx::Image shot = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(shot, 0, 22), vcl::clBlack);
    EXPECT_EQ(ui::PixelAt(shot, 22, 1), kFace);
    EXPECT_EQ(ui::PixelAt(shot, 22, 43), kFace);

    b->SetButtonDirection(TButtonDirection::bdBottomUp);
    b->SetDepth(0);  // one line per fan, a one-line standing edge
    shot = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(shot, 22, 43), kShadow);
    EXPECT_EQ(ui::PixelAt(shot, 22, 42), kFace);
    EXPECT_EQ(ui::PixelAt(shot, 1, 22), kHigh);
    EXPECT_EQ(ui::PixelAt(shot, 43, 22), kShadow);

    b->SetDepth(-1);  // no fans and no standing edge; the top line stays
    shot = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(shot, 22, 43), kFace);
    EXPECT_EQ(ui::PixelAt(shot, 1, 22), kFace);
    EXPECT_EQ(ui::PixelAt(shot, 22, 1), kHigh);
}

TEST_F(ButtonTest, LEDStripPlacesAndPressShift) {
    // Painting rectangle (0,0,45,45), D = 3.
    struct Case { TButtonDirection dir; rtl::TRect led; rtl::TPoint shift; };
    const Case cases[] = {
        {TButtonDirection::bdBottomUp, {6, 33, 39, 38}, {0, 1}},
        {TButtonDirection::bdNone, {6, 33, 39, 38}, {0, 1}},
        {TButtonDirection::bdTopUp, {6, 7, 39, 12}, {0, -1}},
        {TButtonDirection::bdLeftUp, {7, 6, 12, 39}, {-1, 0}},
        {TButtonDirection::bdRightUp, {33, 6, 38, 39}, {1, 0}},
    };
    for (const Case& c : cases) {
        auto* b = Make<TLEDButton>();
        b->SetButtonDirection(c.dir);
        for (bool pressed : {false, true}) {
            if (pressed) ui::Press(*b, 22, 22);
            const gfx::Image shot = ui::RenderControl(*b);
            rtl::TRect led = c.led;
            if (pressed) rtl::OffsetRect(led, c.shift.X, c.shift.Y);
            const int cx = (led.Left + led.Right) / 2, cy = (led.Top + led.Bottom) / 2;
            const std::string what = std::to_string(static_cast<int>(c.dir)) + (pressed ? " pressed" : "");
            EXPECT_EQ(ui::PixelAt(shot, cx, cy), Rgb(0, 0, 102)) << what;  // unlit blue
            EXPECT_EQ(ui::PixelAt(shot, led.Left, cy), vcl::clBlack) << what;
            EXPECT_EQ(ui::PixelAt(shot, led.Right - 1, cy), vcl::clBlack) << what;
            EXPECT_EQ(ui::PixelAt(shot, cx, led.Top), vcl::clBlack) << what;
            EXPECT_EQ(ui::PixelAt(shot, cx, led.Bottom - 1), vcl::clBlack) << what;
            EXPECT_EQ(ui::PixelAt(shot, cx, led.Bottom), kFace) << what;
        }
        ui::Release(*b, 22, 22);
        EXPECT_TRUE(b->StateOn());
        EXPECT_EQ(ui::PixelAt(ui::RenderControl(*b), (c.led.Left + c.led.Right) / 2, (c.led.Top + c.led.Bottom) / 2),
                  vcl::clBlue);
        delete b;
    }
}

TEST_F(ButtonTest, MouseOrderAndSwitching) {
    auto* b = Make<TLEDButton>();
    std::vector<std::string> log;
    b->OnMouseDown = [&](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { log.push_back("down"); };
    b->OnClick = [&](rtl::TObject*) { log.push_back(b->StateOn() ? "click on" : "click off"); };
    b->OnMouseUp = [&](rtl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
        log.push_back(b->StateOn() ? "up on" : "up off");
    };
    ui::Click(*b, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click off", "up on"}));  // OnClick sees the old state
    EXPECT_TRUE(b->StateOn());

    log.clear();
    ui::Click(*b, 20, 20, vcl::TMouseButton::mbRight);  // toggles, no click
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up off"}));
    EXPECT_FALSE(b->StateOn());

    log.clear();
    ui::Press(*b, 20, 20);
    ui::Release(*b, 80, 80);  // released outside: toggles without a click
    EXPECT_TRUE(b->StateOn());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up on"}));

    // A double click is two presses and releases: the switch toggles twice.
    log.clear();
    int doubles = 0;
    b->OnDblClick = [&](rtl::TObject*) { ++doubles; };
    ui::DoubleClick(*b, 20, 20);
    EXPECT_EQ(doubles, 1);
    EXPECT_TRUE(b->StateOn());
    EXPECT_EQ(std::count(log.begin(), log.end(), "down"), 2);

    b->SetSwitching(false);
    ui::Click(*b, 20, 20);
    EXPECT_TRUE(b->StateOn());
    EXPECT_FALSE(b->Pressed());
}

TEST_F(ButtonTest, PressedLookIsPaintedAtOnceOnRelease) {
    auto* b = Make<TLEDButton>();
    b->SetShowLED(false);
    ui::Press(*b, 20, 20);
    ui::RenderControl(*b);
    ui::Release(*b, 20, 20);
    // The release paints the key on its canvas itself (no repaint needed): the
    // standing edge is four lines thick again.
    EXPECT_EQ(b->Canvas()->Pixels(22, 41), kShadow);
}

TEST_F(ButtonTest, DisabledLook) {
    auto* b = Make<TLEDButton>(60, 60);
    b->SetColor(vcl::clNavy);  // not the grey of disabled text
    b->SetCaption("Go");
    b->SetTextPosition(TTextPosition::tpOnButton);
    b->Font()->SetColor(vcl::clBlack);
    b->SetStateOn(true);
    b->SetEnabled(false);
    const gfx::Image shot = ui::RenderControl(*b);
    EXPECT_GT(ui::CountPixels(shot, vcl::ColorToRGB(vcl::clGrayText)), 0);
    EXPECT_EQ(ui::CountPixels(shot, vcl::clBlue), 0);  // the LED is filled with the face colour
    ui::Click(*b, 20, 20);
    EXPECT_TRUE(b->StateOn());
    EXPECT_FALSE(b->Pressed());
}

TEST_F(ButtonTest, DisabledWhilePressedDropsThePressedLook) {
    auto* b = Make<TLEDButton>();
    b->SetShowLED(false);
    ui::Press(*b, 20, 20);
    ASSERT_TRUE(b->MouseHeld());
    EXPECT_EQ(ui::PixelAt(ui::RenderControl(*b), 22, 41), kFace);  // pressed: one bottom line
    b->SetEnabled(false);
    EXPECT_FALSE(b->MouseHeld());
    b->SetEnabled(true);
    EXPECT_EQ(ui::PixelAt(ui::RenderControl(*b), 22, 41), kShadow);  // released look again
    ui::Release(*b, 20, 20);  // the release of the lost press is swallowed: no toggle
    EXPECT_FALSE(b->StateOn());

    ui::Press(*b, 20, 20);
    b->SetVisible(false);
    EXPECT_FALSE(b->MouseHeld());
    b->SetVisible(true);
    ui::Release(*b, 20, 20);
    EXPECT_FALSE(b->StateOn());
}

// A strip of n 8 x 8 images in distinct colours; the bottom-left pixel is olive
// (the transparent colour) and so is every image's left column.
void Strip(vcl::TBitmap& strip, int n) {
    const TColor colors[] = {vcl::clRed, vcl::clLime, vcl::clAqua, vcl::clFuchsia};
    strip.SetSize(8 * n, 8);
    for (int i = 0; i < n; ++i) {
        strip.Canvas()->Brush()->SetColor(colors[i]);
        strip.Canvas()->FillRect(rtl::Rect(8 * i, 0, 8 * i + 8, 8));
        strip.Canvas()->Brush()->SetColor(vcl::clOlive);
        strip.Canvas()->FillRect(rtl::Rect(8 * i, 0, 8 * i + 1, 8));
    }
}

TEST_F(ButtonTest, GlyphImageChoiceAndTransparency) {
    // No LED: R = (1.. no: the painting rectangle 0,0,45,45); the 8 x 8 image at
    // (45 - 8) >> 1 = 18 on both axes.
    struct Case { int images; bool stateOn; bool enabled; TColor centre; };
    const Case cases[] = {
        {3, false, true, vcl::clRed},   {3, true, true, vcl::clAqua},   {2, true, true, vcl::clRed},
        {2, true, false, vcl::clLime},  {1, true, false, vcl::clRed},   {3, true, false, vcl::clLime},
    };
    for (const Case& c : cases) {
        auto* b = Make<TLEDButton>();
        b->SetShowLED(false);
        vcl::TBitmap strip;
        Strip(strip, c.images);
        b->SetGlyph(&strip);
        b->SetNumGlyphs(static_cast<TNumGlyphs>(c.images));
        b->SetStateOn(c.stateOn);
        b->SetEnabled(c.enabled);
        const gfx::Image shot = ui::RenderControl(*b);
        EXPECT_EQ(ui::PixelAt(shot, 22, 22), c.centre) << c.images << " " << c.stateOn << " " << c.enabled;
        EXPECT_EQ(ui::PixelAt(shot, 18, 22), kFace);  // the olive column became the face colour
        EXPECT_EQ(ui::PixelAt(shot, 19, 22), c.centre);
        EXPECT_EQ(ui::PixelAt(shot, 26, 22), kFace);  // right of the image
        delete b;
    }
}

TEST_F(ButtonTest, GlyphHiddenOnButtonCaptionAndMovedByTheLED) {
    auto* b = Make<TLEDButton>();
    vcl::TBitmap strip;
        Strip(strip, 1);
    b->SetGlyph(&strip);
    // With the LED (bdBottomUp): R.Bottom = 45 - 10 = 35, top (0 + 35 - 8) >> 1 = 13.
    gfx::Image shot = ui::RenderControl(*b);
    EXPECT_EQ(ui::InkBounds(shot, vcl::clRed), rtl::Rect(19, 13, 26, 21));
    b->SetCaption("X");
    b->SetTextPosition(TTextPosition::tpOnButton);
    shot = ui::RenderControl(*b);
    EXPECT_EQ(ui::CountPixels(shot, vcl::clRed), 0);
}

TEST_F(ButtonTest, GlyphWiderThanTheKeyStaysCentred) {
    // 60 x 8 glyph on a 45-wide key: left = (0 + 45 - 60) >> 1 = -8, so the
    // glyph's column 8 lands on x 0 (a 16-bit unsigned sum would throw it far off).
    auto* b = Make<TLEDButton>();
    b->SetShowLED(false);
    b->SetBorderStyle(TBorderStyle::bsNone);
    b->SetButtonDirection(TButtonDirection::bdNone);
    vcl::TBitmap wide(60, 8);
    wide.Canvas()->Brush()->SetColor(vcl::clRed);
    wide.Canvas()->FillRect(rtl::Rect(0, 0, 60, 8));
    wide.Canvas()->SetPixel(0, 7, vcl::clOlive);
    wide.Canvas()->Brush()->SetColor(vcl::clLime);
    wide.Canvas()->FillRect(rtl::Rect(8, 0, 9, 7));
    b->SetGlyph(&wide);
    const gfx::Image shot = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(shot, 0, 20), vcl::clLime);
    EXPECT_EQ(ui::PixelAt(shot, 1, 20), vcl::clRed);
    EXPECT_EQ(ui::PixelAt(shot, 44, 20), vcl::clRed);
}

TEST_F(ButtonTest, DesignedGlyphCountsImagesAndAZeroHeightStripKeepsTheCount) {
    auto* b = Make<TLEDButton>();
    b->SetDesigning(true);
    vcl::TBitmap strip;
        Strip(strip, 3);
    b->SetGlyph(&strip);
    EXPECT_EQ(b->NumGlyphs(), 3);
    vcl::TBitmap odd(20, 8);
    b->SetGlyph(&odd);
    EXPECT_EQ(b->NumGlyphs(), 1);
    b->SetNumGlyphs(4);
    vcl::TBitmap flat(16, 0);
    EXPECT_NO_THROW(b->SetGlyph(&flat));
    EXPECT_EQ(b->NumGlyphs(), 4);
    b->SetDesigning(false);
    b->SetGlyph(&strip);  // at run time the count stays as set
    EXPECT_EQ(b->NumGlyphs(), 4);
    b->SetGlyph(nullptr);  // no glyph at all
    EXPECT_TRUE(b->Glyph()->Empty());
    EXPECT_NO_THROW(ui::RenderControl(*b));
}

TEST_F(ButtonTest, CaptionBands) {
    auto* b = Make<TLEDButton>(60, 60);
    b->SetShowLED(false);
    b->SetCaption("Go");
    const int band = b->CaptionBand();
    b->Canvas()->SetFont(b->Font());
    EXPECT_EQ(band, b->Canvas()->TextWidth("W") + 2);
    b->SetTextPosition(TTextPosition::tpAbove);
    gfx::Image shot = ui::RenderControl(*b);
    EXPECT_EQ(ui::AlphaAt(shot, 2, 2), 0);  // the band is not filled
    EXPECT_EQ(ui::PixelAt(shot, 30, band), vcl::clBlack);  // the border starts below it
    EXPECT_LT(ui::InkBounds(shot, vcl::clBlack).Top, band);  // caption ink in the band
    b->SetTextPosition(TTextPosition::tpBelow);
    shot = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(shot, 30, 60 - band - 1), vcl::clBlack);
    EXPECT_EQ(ui::AlphaAt(shot, 2, 58), 0);
    b->SetTextPosition(TTextPosition::tpNone);
    shot = ui::RenderControl(*b);
    EXPECT_EQ(ui::PixelAt(shot, 30, 59), vcl::clBlack);  // no band
    EXPECT_EQ(ui::CountPixels(shot, vcl::clBlack), 4 * 59);  // only the border is black: no caption
}

TEST_F(ButtonTest, Accelerator) {
    auto* b = new AccelButton(form.get());
    b->SetParent(form.get());
    b->SetCaption("&Go");
    int clicks = 0;
    b->OnClick = [&](rtl::TObject*) { ++clicks; };
    EXPECT_TRUE(b->DialogChar('g'));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->StateOn());
    EXPECT_FALSE(b->DialogChar('x'));
    b->SetEnabled(false);
    EXPECT_TRUE(b->DialogChar('G'));  // swallowed
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->StateOn());
    b->SetEnabled(true);
    b->SetCaption("Go&");  // an ampersand at the end marks nothing
    EXPECT_FALSE(b->DialogChar('&'));
    b->SetCaption("&&x");  // a doubled ampersand is not special: the accelerator is "&"
    EXPECT_TRUE(b->DialogChar('&'));
    EXPECT_EQ(clicks, 2);
}

// ==== Button panel =========================================================================
using PanelTest = Rack;

TEST_F(PanelTest, RimSocketAndCaption) {
    struct Case { TButtonDirection dir; rtl::TRect socket; };
    const Case cases[] = {
        {TButtonDirection::bdTopUp, {6, 7, 39, 12}},
        {TButtonDirection::bdBottomUp, {6, 33, 39, 38}},
        {TButtonDirection::bdNone, {6, 33, 39, 38}},
        {TButtonDirection::bdLeftUp, {7, 6, 12, 39}},
        {TButtonDirection::bdRightUp, {33, 6, 38, 39}},
    };
    for (const Case& c : cases) {
        auto* p = Make<TButtonPanel>();
        p->SetPanelDirection(c.dir);
        const gfx::Image shot = ui::RenderControl(*p);
        const int cx = (c.socket.Left + c.socket.Right) / 2, cy = (c.socket.Top + c.socket.Bottom) / 2;
        const std::string what = std::to_string(static_cast<int>(c.dir));
        EXPECT_EQ(ui::PixelAt(shot, c.socket.Left, cy), vcl::clBlack) << what;
        EXPECT_EQ(ui::PixelAt(shot, cx, c.socket.Top), vcl::clBlack) << what;
        EXPECT_EQ(ui::PixelAt(shot, cx, c.socket.Bottom - 1), vcl::clBlack) << what;
        EXPECT_EQ(ui::PixelAt(shot, cx, cy), kFace) << what;  // nothing filled
        EXPECT_EQ(ui::PixelAt(shot, 0, 0), vcl::clBlack) << what;
        delete p;
    }
}

TEST_F(PanelTest, CaptionCentresAwayFromTheSocket) {
    auto* p = Make<TButtonPanel>(100, 45);
    p->SetCaption("Panel");
    p->Font()->SetColor(vcl::clLime);
    p->SetAlignment(vcl::TAlignment::taLeftJustify);  // still centred
    p->SetShowLED(false);
    const rtl::TRect free = ui::InkBounds(ui::RenderControl(*p), vcl::clLime);
    p->SetShowLED(true);  // bdBottomUp: the centre moves up by (3 + 7) / 2
    const rtl::TRect led = ui::InkBounds(ui::RenderControl(*p), vcl::clLime);
    ASSERT_FALSE(free.Width() == 0);
    EXPECT_NEAR((free.Left + free.Right) / 2.0, 50, 1.0);
    EXPECT_NEAR((free.Top + free.Bottom) / 2.0, 22.5, 1.0);
    EXPECT_EQ(led.Left, free.Left);
    EXPECT_NEAR(free.Top - led.Top, 5, 1);
}

TEST_F(PanelTest, OwnColourDisabledLooksTheSame) {
    auto* p = Make<TButtonPanel>();
    const TColor framework = p->vcl::TControl::Color();
    p->SetColor(vcl::clNavy);
    EXPECT_EQ(p->vcl::TControl::Color(), framework);
    EXPECT_EQ(p->ColorHighlight(), Rgb(0, 0, 192));
    EXPECT_EQ(p->ColorShadow(), Rgb(0, 0, 77));
    const gfx::Image on = ui::RenderControl(*p);
    p->SetEnabled(false);
    const gfx::Image off = ui::RenderControl(*p);
    EXPECT_EQ(ui::PixelAt(on, 22, 22), vcl::clNavy);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 45; ++x) ASSERT_EQ(on.Pixel(x, y), off.Pixel(x, y)) << x << "," << y;
}

// ==== Screw panel ==========================================================================
using ScrewTest = Rack;

// Navy plate: highlight (0,0,192), shadow (0,0,77); the disc is silver.
constexpr TColor kPlate = vcl::clNavy;
constexpr TColor kPlateHigh = Rgb(0, 0, 192);
constexpr TColor kPlateShadow = Rgb(0, 0, 77);

TEST_F(ScrewTest, ScrewPlacesFollowBevelsBorderAndMargin) {
    struct Case { TPanelBevel outer, inner; int border; int16_t margin; int inset; };
    const Case cases[] = {
        {TPanelBevel::bvNone, TPanelBevel::bvNone, 0, 2, 2},
        {TPanelBevel::bvRaised, TPanelBevel::bvNone, 0, 2, 3},
        {TPanelBevel::bvNone, TPanelBevel::bvNone, 2, 2, 4},
        {TPanelBevel::bvLowered, TPanelBevel::bvRaised, 1, 3, 6},
    };
    for (const Case& c : cases) {
        auto* p = Make<TScrewPanel>(100, 80);
        p->SetBevelOuter(c.outer);
        p->SetBevelInner(c.inner);
        p->SetBorderWidth(c.border);
        p->SetMargin(c.margin);
        rtl::TPoint at[4];
        p->ScrewPositions(at);
        const int d = 8;
        EXPECT_EQ(at[0], (rtl::TPoint{c.inset, c.inset})) << c.inset;
        EXPECT_EQ(at[1], (rtl::TPoint{100 - c.inset - d, c.inset})) << c.inset;
        EXPECT_EQ(at[2], (rtl::TPoint{c.inset, 80 - c.inset - d})) << c.inset;
        EXPECT_EQ(at[3], (rtl::TPoint{100 - c.inset - d, 80 - c.inset - d})) << c.inset;
        delete p;
    }
}

TEST_F(ScrewTest, ScrewPixels) {
    // No bevels: the screw at (2,2), D = 8, q = 2. Disc (2,2)-(10,10); slot
    // (3,7)->(8,2) in grey; the bright edge (4,8)->(9,3) in white; the rim's
    // lower-right half in the highlight.
    auto* p = Make<TScrewPanel>(60, 60);
    p->SetBevelOuter(TPanelBevel::bvNone);
    p->SetColor(kPlate);
    const gfx::Image shot = ui::RenderControl(*p);
    auto at = [&](int x, int y) { return ui::PixelAt(shot, x, y); };
    EXPECT_EQ(at(6, 2), kPlateShadow);   // top of the rim
    EXPECT_EQ(at(2, 6), kPlateShadow);   // left
    EXPECT_EQ(at(6, 9), kPlateHigh);     // bottom
    EXPECT_EQ(at(9, 6), kPlateHigh);     // right
    EXPECT_EQ(at(4, 4), vcl::clSilver);  // the disc
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(at(3 + i, 7 - i), vcl::clGray) << i;
        EXPECT_EQ(at(4 + i, 8 - i), vcl::clWhite) << i;
    }
    EXPECT_EQ(at(1, 1), kPlate);
    EXPECT_EQ(at(30, 30), kPlate);
    // The other three corners: (50,2), (2,50), (50,50).
    EXPECT_EQ(at(54, 2), kPlateShadow);
    EXPECT_EQ(at(6, 50), kPlateShadow);
    EXPECT_EQ(at(54, 57), kPlateHigh);

    p->SetShowScrews(false);
    const gfx::Image bare = ui::RenderControl(*p);
    EXPECT_EQ(ui::PixelAt(bare, 4, 4), kPlate);
    EXPECT_EQ(ui::CountPixels(bare, kPlate), 60 * 60);
}

TEST_F(ScrewTest, BevelsInThePlateShades) {
    auto* p = Make<TScrewPanel>(60, 60);
    p->SetColor(kPlate);
    p->SetShowScrews(false);
    p->SetBevelOuter(TPanelBevel::bvLowered);
    p->SetBevelInner(TPanelBevel::bvRaised);
    const gfx::Image shot = ui::RenderControl(*p);
    EXPECT_EQ(ui::PixelAt(shot, 30, 0), kPlateShadow);
    EXPECT_EQ(ui::PixelAt(shot, 0, 30), kPlateShadow);
    EXPECT_EQ(ui::PixelAt(shot, 30, 59), kPlateHigh);
    EXPECT_EQ(ui::PixelAt(shot, 59, 30), kPlateHigh);
    EXPECT_EQ(ui::PixelAt(shot, 30, 1), kPlateHigh);  // the inner, raised
    EXPECT_EQ(ui::PixelAt(shot, 1, 30), kPlateHigh);
    EXPECT_EQ(ui::PixelAt(shot, 30, 58), kPlateShadow);
    EXPECT_EQ(ui::PixelAt(shot, 58, 30), kPlateShadow);
    EXPECT_EQ(ui::PixelAt(shot, 30, 2), kPlate);
}

TEST_F(ScrewTest, ScrewPenIsTheBevelWidthOnlyWhenABevelWasDrawn) {
    auto* p = Make<TScrewPanel>(60, 60);
    p->SetColor(kPlate);
    p->SetBevelWidth(3);
    // Bevel drawn: the screw at 3 + 2 = 5, box (5,5)-(13,13). Its slot line
    // (6,10)-(11,5) in a 3-pixel pen is the band with corners (5,9), (10,4),
    // (13,7), (8,12) (offsets (-1,-1) and (2,2) across the line), whose upper
    // left edge takes (8,6) in; the one-pixel slot and rim leave (8,6) silver.
    gfx::Image shot = ui::RenderControl(*p);
    EXPECT_EQ(ui::PixelAt(shot, 8, 6), vcl::clGray);
    // No bevel in this paint: a one-pixel rim, whatever the canvas pen held before.
    p->SetBevelOuter(TPanelBevel::bvNone);
    shot = ui::RenderControl(*p);
    EXPECT_EQ(ui::PixelAt(shot, 6, 2), kPlateShadow);
    EXPECT_EQ(ui::PixelAt(shot, 6, 3), vcl::clSilver);
}

TEST_F(ScrewTest, SetterLimits) {
    auto* p = Make<TScrewPanel>();  // 45 x 45
    for (int16_t bad : {0, 9, -1, 100}) {
        p->SetScrewSize(bad);
        EXPECT_EQ(p->ScrewSize(), 2) << bad;
    }
    p->SetScrewSize(8);
    EXPECT_EQ(p->ScrewSize(), 8);
    p->SetScrewSize(1);
    p->SetMargin(44);  // not below 45 - 1
    EXPECT_EQ(p->Margin(), 2);
    p->SetMargin(43);
    EXPECT_EQ(p->Margin(), 43);
    p->SetBounds(0, 0, 20, 20);  // not checked again
    EXPECT_EQ(p->Margin(), 43);
    EXPECT_NO_THROW(ui::RenderControl(*p));

    auto* small = Make<TScrewPanel>(6, 6);
    small->SetScrewSize(6);  // not below the size
    EXPECT_EQ(small->ScrewSize(), 2);
    small->SetScrewSize(5);
    EXPECT_EQ(small->ScrewSize(), 5);
}

TEST_F(ScrewTest, ColourChangesFaceAndRimsButNotTheDisc) {
    auto* p = Make<TScrewPanel>(60, 60);
    const TColor framework = p->vcl::TControl::Color();
    p->SetBevelOuter(TPanelBevel::bvNone);
    p->SetColor(vcl::clMaroon);
    EXPECT_EQ(p->vcl::TControl::Color(), framework);
    const gfx::Image shot = ui::RenderControl(*p);
    EXPECT_EQ(ui::PixelAt(shot, 30, 30), vcl::clMaroon);
    EXPECT_EQ(ui::PixelAt(shot, 6, 2), Rgb(77, 0, 0));
    EXPECT_EQ(ui::PixelAt(shot, 4, 4), vcl::clSilver);
}

TEST_F(ScrewTest, CaptionPlacedByAlignment) {
    auto* p = Make<TScrewPanel>(200, 40);
    p->SetShowScrews(false);
    p->SetCaption("Plate");
    p->Font()->SetColor(vcl::clLime);
    p->SetAlignment(vcl::TAlignment::taLeftJustify);
    const rtl::TRect left = ui::InkBounds(ui::RenderControl(*p), vcl::clLime);
    p->SetAlignment(vcl::TAlignment::taRightJustify);
    const rtl::TRect right = ui::InkBounds(ui::RenderControl(*p), vcl::clLime);
    p->SetAlignment(vcl::TAlignment::taCenter);
    const rtl::TRect centre = ui::InkBounds(ui::RenderControl(*p), vcl::clLime);
    EXPECT_LE(left.Left, 3);
    EXPECT_GE(right.Right, 196);
    EXPECT_NEAR((centre.Left + centre.Right) / 2.0, 100, 2);
    EXPECT_NEAR((centre.Top + centre.Bottom) / 2.0, 20, 2);
}

}  // namespace
