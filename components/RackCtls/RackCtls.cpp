/*
 * Paints a family of rack-style controls: a seven-segment number display, a segmented level meter
 * with peak hold, a key with a built-in LED, and two decorative panels. Setters store a value,
 * refresh whatever is derived from it and ask for a repaint, while the meter mostly paints at
 * once. The display draws its digits from cached images that setters mark stale and Paint renews.
 * The key and the button panel share DrawKeyFrame for the rim and LEDRect for the LED's place.
 * Unlit LED colours come from OffColor and have to be recomputed whenever the lit colour or the
 * contrast changes.
 */
#include "RackCtls/RackCtls.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

#include "common/ColorUtils.h"
#include "rtl/SysUtils.h"
#include "vcl/DrawUtils.h"
#include "vcl/GlyphLayout.h"

namespace RackCtls {

using rtl::TPoint;
using rtl::TRect;
using vcl::TCanvas;

namespace {

// The contrast setters drop a value outside 0 to 9 and keep the old one; they do not limit it to
// the nearest end.
bool ValidContrast(TContrast c) { return c >= 0 && c <= 9; }

// The unlit shade of an LED colour: the shadow of GetHighlightShadow with the
// contrast on both sides.
TColor OffColor(TColor color, TContrast contrast) {
    // Both shades come out of one call; the lighter one is needed only as an argument and is
    // discarded.
    TColor high = 0, shadow = 0;
    ColorUtils::GetHighlightShadow(color, high, shadow, contrast, contrast);
    return shadow;
}

// As usual for a canvas LineTo, the end point itself is not painted, which is why many callers
// pass an end one pixel beyond the last one they want.
void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// The one-pixel bevel of the display and the meter: top and left edges first,
// then bottom and right, each from where the other ended.
void DrawThinBevel(TCanvas& c, const TRect& r, TPanelBevel bevel) {
    // Callers may pass their style unchecked, as TLEDMeter::Paint does; bvNone leaves the canvas
    // untouched.
    if (bevel == TPanelBevel::bvNone) return;
    if (bevel == TPanelBevel::bvRaised) vcl::DrawRaisedBevel(c, r, 1, vcl::clBtnHighlight, vcl::clBtnShadow);
    else vcl::DrawLoweredBevel(c, r, 1, vcl::clBtnHighlight, vcl::clBtnShadow);
}

// Saturates instead of wrapping: -32769, one below the smallest int16_t, becomes -32768 and not
// 32767.
int16_t Clamp16(int v) { return static_cast<int16_t>(std::clamp(v, int{INT16_MIN}, int{INT16_MAX})); }

// Segment order: top, upper left, upper right, middle, lower left, lower right, bottom.
constexpr bool kSegments[11][7] = {
    {true, true, true, false, true, true, true},      // 0
    {false, false, true, false, false, true, false},  // 1
    {true, false, true, true, true, false, true},     // 2
    {true, false, true, true, false, true, true},     // 3
    {false, true, true, true, false, true, false},    // 4
    {true, true, false, true, false, true, true},     // 5
    {false, true, false, true, true, true, true},     // 6
    {true, false, true, false, false, true, false},   // 7
    {true, true, true, true, true, true, true},       // 8
    {true, true, true, true, false, true, true},      // 9
    {false, false, false, true, false, false, false}, // minus
};

}  // namespace

// ==== TLEDDisplay =====================================================================
TLEDDisplay::TLEDDisplay(rtl::TComponent* owner) : vcl::TGraphicControl(owner) {
    FColorOff = OffColor(FColorLED, FLEDContrast);
    // The empty bitmaps keep the array free of null pointers until the first Paint, which builds
    // the real images because the stale flag is set below.
    for (auto& image : FDigitImages) image = std::make_unique<vcl::TBitmap>();
    SetBounds(Left(), Top(), 168, 36);
    FDigitImagesStale = true;
}

TLEDDisplay::~TLEDDisplay() = default;

void TLEDDisplay::SetBevelStyle(TPanelBevel value) {
    if (FBevelStyle == value) return;
    FBevelStyle = value;
    Invalidate();
}

void TLEDDisplay::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    Invalidate();
}

// The background fills every digit image, so the images must be rebuilt along with the repaint.
void TLEDDisplay::SetColorBackGround(TColor value) {
    if (FColorBackGround == value) return;
    FColorBackGround = value;
    FDigitImagesStale = true;
    Invalidate();
}

void TLEDDisplay::SetColorLED(TColor value) {
    if (FColorLED == value) return;
    FColorLED = value;
    // The unlit shade is derived from the lit colour and is drawn into the images as well, so both
    // must be renewed before the next Paint.
    FColorOff = OffColor(FColorLED, FLEDContrast);
    FDigitImagesStale = true;
    Invalidate();
}

// The separator is drawn by Paint next to the digits and is not part of an image, so the cached
// images stay valid.
void TLEDDisplay::SetDecSeperator(TDecSeperator value) {
    if (FDecSeperator == value) return;
    FDecSeperator = value;
    Invalidate();
}

void TLEDDisplay::SetDigitHeight(int16_t value) {
    if (FDigitHeight == value) return;
    FDigitHeight = value;
    FDigitImagesStale = true;
    Invalidate();
}

void TLEDDisplay::SetDigitWidth(int16_t value) {
    if (FDigitWidth == value) return;
    FDigitWidth = value;
    FDigitImagesStale = true;
    Invalidate();
}

void TLEDDisplay::SetDigitLineWidth(int16_t value) {
    if (FDigitLineWidth == value) return;
    FDigitLineWidth = value;
    FDigitImagesStale = true;
    Invalidate();
}

void TLEDDisplay::SetFractionDigits(int16_t value) {
    if (FFractionDigits == value) return;
    FFractionDigits = value;
    // Leaves at least one place before the separator: with 4 digits, a request for 6 fraction
    // digits is stored as 3.
    if (FFractionDigits > FNumDigits - 1) FFractionDigits = Clamp16(FNumDigits - 1);
    Invalidate();
}

void TLEDDisplay::SetLeadingZeros(bool value) {
    if (FLeadingZeros == value) return;
    FLeadingZeros = value;
    Invalidate();
}

void TLEDDisplay::SetLEDContrast(TContrast value) {
    // An invalid contrast is dropped before anything changes, so FColorOff and the images keep
    // matching the stored value.
    if (FLEDContrast == value || !ValidContrast(value)) return;
    FLEDContrast = value;
    FColorOff = OffColor(FColorLED, FLEDContrast);
    FDigitImagesStale = true;
    Invalidate();
}

// The digit images do not depend on how many cells there are; Paint divides the width anew each
// time, so a repaint is enough.
void TLEDDisplay::SetNumDigits(int16_t value) {
    if (FNumDigits == value) return;
    FNumDigits = value;
    Invalidate();
}

void TLEDDisplay::SetSegmentStyle(TSegmentStyle value) {
    if (FSegmentStyle == value) return;
    FSegmentStyle = value;
    FDigitImagesStale = true;
    Invalidate();
}

void TLEDDisplay::SetValue(long double value) {
    // The comparison is exact. A NaN is unequal even to itself, so setting it again repaints and
    // notifies each time.
    if (FValue == value) return;
    FValue = value;
    Invalidate();
    // Comes after the value is stored, so an OnChange handler reads the new one.
    Change();
}

void TLEDDisplay::Change() {
    if (OnChange) OnChange(this);
}

// Renders one image per row of kSegments, 0 to 9 and the minus sign at index 10, which is how
// Paint looks them up. All seven segments are drawn in each image, the dark ones in FColorOff, so
// a digit drawn over another needs no erasing.
void TLEDDisplay::BuildDigitImages() {
    FDigitImagesStale = false;
    const int W = FDigitWidth, H = FDigitHeight;
    // The images keep what fits of the true geometry; the segments below are
    // computed from the full size.
    const int iw = std::clamp(W, 0, MaxDigitImageSize), ih = std::clamp(H, 0, MaxDigitImageSize);
    const bool beveled = FSegmentStyle == TSegmentStyle::ssBeveled;
    for (int k = 0; k < 11; ++k) {
        auto image = std::make_unique<vcl::TBitmap>(iw, ih);
        TCanvas& c = *image->Canvas();
        c.Pen()->SetColor(FColorBackGround);
        c.Pen()->SetWidth(1);
        c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        c.Brush()->SetColor(FColorBackGround);
        c.Rectangle(0, 0, W, H);
        // The bevelled style keeps the one-pixel pen in the background colour, so the outline of
        // each polygon forms the thin gap to its neighbours. The plain style draws each segment as
        // a single thick line instead.
        if (!beveled) c.Pen()->SetWidth(FDigitLineWidth);
        for (int s = 0; s < 7; ++s) {
            const TColor color = kSegments[k][s] ? FColorLED : FColorOff;
            c.Brush()->SetColor(color);
            if (beveled) {
                // T is the depth of a segment, h the middle row and t half the depth. With a line
                // width of 3 and a 20x30 digit, T is 5, t is 2 and h is 15: the top segment is (0,
                // 0), (19, 0), (15, 4), (4, 4), and the middle one spans rows 13 to 17.
                const int T = FDigitLineWidth + 2, h = H / 2, t = T / 2;
                std::vector<TPoint> p;
                switch (s) {
                    case 0: p = {{0, 0}, {W - 1, 0}, {W - T, T - 1}, {T - 1, T - 1}}; break;
                    case 1: p = {{0, 0}, {T - 1, T - 1}, {T - 1, h - t}, {0, h}}; break;
                    case 2: p = {{W - 1, 0}, {W - 1, h}, {W - T, h - t}, {W - T, T - 1}}; break;
                    case 3: p = {{0, h}, {T - 1, h - t}, {W - T, h - t}, {W - 1, h}, {W - T, h + t}, {T - 1, h + t}}; break;
                    case 4: p = {{0, h}, {T - 1, h + t}, {T - 1, H - T}, {0, H - 1}}; break;
                    case 5: p = {{W - 1, h}, {W - 1, H - 1}, {W - T, H - T}, {W - T, h + t}}; break;
                    default: p = {{0, H - 1}, {T - 1, H - T}, {W - T, H - T}, {W - 1, H - 1}}; break;
                }
                c.Polygon(p);
            } else {
                // A thick line spreads to both sides of its path, so paths run half a line width
                // inside the edge. With L = 3 on a 20x30 digit, l is 1 and m is 4: the top segment
                // runs along y = 1 from x = 3 to 16, the upper left one along x = 1 from y = 4 to
                // 12.
                const int L = FDigitLineWidth, l = L / 2, m = (3 * L) / 2, h = H / 2;
                c.Pen()->SetColor(color);
                switch (s) {
                    case 0: Line(c, L, l, W - L - 1, l); break;
                    case 1: Line(c, l, m, l, h - L); break;
                    case 2: Line(c, W - l - 1, m, W - l - 1, h - L); break;
                    case 3: Line(c, L, h, W - L, h); break;
                    case 4: Line(c, l, h + L, l, H - m); break;
                    case 5: Line(c, W - l - 1, h + L, W - l - 1, H - m); break;
                    default: Line(c, L, H - l - 1, W - L, H - l - 1); break;
                }
            }
        }
        FDigitImages[k] = std::move(image);
    }
}

// Returns the characters for the cells, padded to at least FNumDigits, with the separator taken
// out because it has no cell. fractionPos receives the 1-based place of the first fraction digit,
// or 0 without a separator. For -3.5 with one fraction digit and 5 cells, "-3.5" becomes "-35"
// with place 3, then "00-35" with place 5.
std::string TLEDDisplay::DisplayText(int* fractionPos) const {
    std::string text;
    try {
        text = rtl::FloatToStrF(FValue, rtl::TFloatFormat::ffFixed, 18, FFractionDigits);
    } catch (const std::exception&) {
        // When the number cannot be formatted, the text starts out empty and the padding below
        // fills it with zeros.
        text.clear();
    }
    int p = 0;
    const std::size_t sep = text.find(rtl::FormatSettings().DecimalSeparator);
    if (sep != std::string::npos) {
        text.erase(sep, 1);
        p = static_cast<int>(sep) + 1;
    }
    // The missing zeros go in front of everything, the minus sign included.
    const int missing = FNumDigits - static_cast<int>(text.size());
    if (missing > 0) {
        text.insert(0, static_cast<std::size_t>(missing), '0');
        // The padding pushes the fraction to the right, so its place moves by the same amount; 0
        // must stay 0, since it stands for no separator.
        if (p > 0) p += missing;
    }
    if (fractionPos) *fractionPos = p;
    return text;
}

bool TLEDDisplay::Overflow() const {
    // DisplayText pads but never cuts, so any extra length means the number does not fit: 1234 in
    // 3 cells gives four characters. A negative cell count is treated as 0.
    return static_cast<int>(DisplayText().size()) > std::max<int>(FNumDigits, 0);
}

// Paints into the gap left of xn, the x position of the next digit. The shapes lie between xn - 6
// and xn - 2, so they need that much free space between two digits to stay clear of them.
void TLEDDisplay::DrawSeparator(int xn, int y0) {
    TCanvas& c = *Canvas();
    const int dh = FDigitHeight;
    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(FColorLED);
    c.Brush()->SetColor(FColorLED);
    switch (FDecSeperator) {
        case TDecSeperator::dsPoint:
            c.Ellipse(xn - 6, y0 + dh - 5, xn - 2, y0 + dh - 1);
            break;
        case TDecSeperator::dsComma:
            c.Ellipse(xn - 6, y0 + dh - 8, xn - 2, y0 + dh - 4);
            c.MoveTo(xn - 3, y0 + dh - 5);
            c.LineTo(xn - 6, y0 + dh - 1);
            c.LineTo(xn - 2, y0 + dh - 6);
            break;
        case TDecSeperator::dsDoublePoint:
            // Two dots centred at one third and two thirds of the digit: for a height of 30 they
            // lie around rows 10 and 20 below y0.
            c.Ellipse(xn - 6, y0 + dh / 3 - 2, xn - 2, y0 + dh / 3 + 2);
            c.Ellipse(xn - 6, y0 + (2 * dh) / 3 - 2, xn - 2, y0 + (2 * dh) / 3 + 2);
            break;
        case TDecSeperator::dsMinus:
            // The dash is as thick as the segments and ends one line width before the next digit.
            c.Pen()->SetWidth(FDigitLineWidth);
            Line(c, xn - 6, y0 + dh / 2, xn - FDigitLineWidth, y0 + dh / 2);
            break;
    }
}

void TLEDDisplay::Paint() {
    // Has to come before any digit is drawn, since a setter may have changed size or colours since
    // the last paint.
    EnsureDigitImages();
    TCanvas& c = *Canvas();
    TRect r = ClientRect();
    int p = 0;
    const std::string text = DisplayText(&p);
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c.Brush()->SetColor(FColorBackGround);
    c.FillRect(r);
    // Keeps zero and negative cell counts out of the division below; such a display shows just
    // background, bevel and border.
    if (FNumDigits >= 1) {
        const int n = FNumDigits;
        // Equal cells with the digit centred in each: a width of 168 with 6 cells gives 28 per
        // cell, so a digit 20 wide starts 4 pixels in.
        const int s = Width() / n;
        const int y0 = (Height() - FDigitHeight) / 2;
        int x = (s - FDigitWidth) / 2;
        c.Pen()->SetColor(FColorLED);
        c.Brush()->SetColor(FColorLED);
        // Set by the first character that is drawn; zeros after it count as real digits. In
        // "00-35" the first two cells stay blank, and text made up only of zeros draws no digit
        // unless FLeadingZeros is set.
        bool shown = false;
        for (int i = 1; i <= n; ++i) {
            // The index is in range because DisplayText pads to at least n characters. Longer text
            // loses its end: 1234 in 3 cells shows 123.
            const char ch = text[static_cast<std::size_t>(i - 1)];
            if (FLeadingZeros || shown || ch != '0') {
                int index = -1;
                if (ch >= '0' && ch <= '9') index = ch - '0';
                else if (ch == '-') index = 10;
                // Cells right of the control show nothing; the images are not copied there.
                if (index >= 0 && x < r.Right) c.Draw(x, y0, FDigitImages[index].get());
                shown = true;
            }
            x += s;
            // x already points at the next cell's digit. For "00-35" with place 5 the separator
            // follows cell 4; a place of 0 never matches.
            if (i == p - 1) DrawSeparator(x, y0);
        }
    }
    if (FBevelStyle != TPanelBevel::bvNone) {
        DrawThinBevel(c, r, FBevelStyle);
        // Moves the border one pixel inwards, so that it does not overwrite the bevel.
        rtl::InflateRect(r, -1, -1);
    }
    if (FBorderStyle == TBorderStyle::bsSingle) {
        c.Brush()->SetColor(vcl::clWindowFrame);
        c.FrameRect(r);
    }
}

// ==== TLEDMeter =======================================================================
TLEDMeter::TLEDMeter(rtl::TComponent* owner) : vcl::TGraphicControl(owner) {
    RecalcOff();
    // A monotonic clock keeps the peak ages right when the system time is changed. SetClock can
    // replace it.
    FClock = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
    };
    SetBounds(Left(), Top(), 143, 16);
}

TLEDMeter::~TLEDMeter() = default;

void TLEDMeter::RecalcOff() {
    FColorOff1 = OffColor(FColorLED1, FLEDContrast);
    FColorOff2 = OffColor(FColorLED2, FLEDContrast);
    FColorOff3 = OffColor(FColorLED3, FLEDContrast);
}

// Draws on the canvas directly without waiting for a paint message, so a fast-changing level shows
// at once.
void TLEDMeter::PaintNow() { Paint(); }

void TLEDMeter::SetBevelStyle(TPanelBevel value) {
    if (FBevelStyle == value) return;
    FBevelStyle = value;
    PaintNow();
}

void TLEDMeter::SetColorLED1(TColor value) {
    if (FColorLED1 == value) return;
    FColorLED1 = value;
    FColorOff1 = OffColor(FColorLED1, FLEDContrast);
    PaintNow();
}

void TLEDMeter::SetColorLED2(TColor value) {
    if (FColorLED2 == value) return;
    FColorLED2 = value;
    FColorOff2 = OffColor(FColorLED2, FLEDContrast);
    PaintNow();
}

void TLEDMeter::SetColorLED3(TColor value) {
    if (FColorLED3 == value) return;
    FColorLED3 = value;
    FColorOff3 = OffColor(FColorLED3, FLEDContrast);
    PaintNow();
}

void TLEDMeter::SetColorSeperator(TColor value) {
    if (FColorSeperator == value) return;
    FColorSeperator = value;
    PaintNow();
}

void TLEDMeter::SetDirection(TMeterDirection value) {
    if (FDirection == value) return;
    FDirection = value;
    PaintNow();
}

void TLEDMeter::SetLEDContrast(TContrast value) {
    if (FLEDContrast == value || !ValidContrast(value)) return;
    FLEDContrast = value;
    RecalcOff();
    Invalidate();
}

// Pulls both colour thresholds down to the new maximum, which keeps them in order: with thresholds
// 60 and 80, a maximum of 50 turns both into 50.
void TLEDMeter::SetMax(int16_t value) {
    if (Max() == value) return;
    FRange.SetMax(value);  // the position is not limited
    if (FStartColor2 > value) FStartColor2 = value;
    if (FStartColor3 > value) FStartColor3 = value;
    PaintNow();
}

// The mirror of SetMax: thresholds below the new minimum are raised to it, and their order is
// kept.
void TLEDMeter::SetMin(int16_t value) {
    if (Min() == value) return;
    FRange.SetMin(value);
    if (FStartColor2 < value) FStartColor2 = value;
    if (FStartColor3 < value) FStartColor3 = value;
    PaintNow();
}

void TLEDMeter::SetNumDigits(int16_t value) {
    if (FNumDigits == value) return;
    FNumDigits = value;
    // The history stores counts of lit LEDs, which mean nothing once the bar has a different
    // number of them.
    FPeaks.clear();
    PaintNow();
}

void TLEDMeter::SetPosition(int16_t value) {
    // Compared before the limiting: a value beyond a limit paints and notifies
    // even when the limited position is the one stored.
    if (Position() == value) return;
    FRange.SetPosition(value);
    // NotePeak reads the stored position and the painting reads the history, so the order is
    // store, note, paint and finally notify.
    NotePeak();
    PaintNow();
    Change();
}

void TLEDMeter::SetSingleLED(bool value) {
    if (FSingleLED == value) return;
    FSingleLED = value;
    PaintNow();
}

void TLEDMeter::SetStartColor2(int16_t value) {
    if (FStartColor2 == value) return;
    // First limited to the range, then to the other threshold, so zone 2 never starts after zone
    // 3: with FStartColor3 at 75, a value of 90 is stored as 75.
    value = static_cast<int16_t>(FRange.Clamp(value));
    if (value > FStartColor3) value = FStartColor3;
    FStartColor2 = value;
    PaintNow();
}

// Like SetStartColor2, but the lower neighbour is the limit: a value below FStartColor2 is stored
// as FStartColor2.
void TLEDMeter::SetStartColor3(int16_t value) {
    if (FStartColor3 == value) return;
    value = static_cast<int16_t>(FRange.Clamp(value));
    if (value < FStartColor2) value = FStartColor2;
    FStartColor3 = value;
    PaintNow();
}

void TLEDMeter::Change() {
    if (OnChange) OnChange(this);
}

// Converts a position to a number of LEDs, in effect FNumDigits * above / range. With 20 LEDs over
// 0 to 100, position 37 gives 7.4 and so 7; with 10 LEDs, position 25 gives exactly 2.5, which
// rounds to 2. An empty range or a position at or below the minimum gives 0, which also keeps zero
// out of both divisions.
int TLEDMeter::CountFor(int v) const {
    const int64_t range = FRange.Range();
    const int64_t above = int64_t{v} - FRange.Min();
    if (range <= 0 || above <= 0) return 0;
    const long double count = static_cast<long double>(FNumDigits) /
                              (static_cast<long double>(range) / static_cast<long double>(above));
    return static_cast<int>(std::nearbyint(count));  // ties to even
}

TLEDMeter::Counts TLEDMeter::CurrentCounts() const {
    Counts k;
    // A position beyond the limits (after Max was lowered) lights at most the whole bar.
    k.lit = std::clamp(CountFor(Position()), 0, std::max<int>(FNumDigits, 0));
    // The thresholds go through the same scaling as the position, so a zone changes colour at the
    // LED that its threshold would light.
    k.z2 = CountFor(FStartColor2);
    k.z3 = CountFor(FStartColor3);
    k.peak = PeakLED();
    return k;
}

TColor TLEDMeter::ColorOf(int i, const Counts& k) const {
    // With 20 LEDs over 0 to 100 and thresholds 75 and 90, z2 is 15 and z3 is 18: LEDs 0 to 14 are
    // in zone 1, 15 to 17 in zone 2, and 18 and 19 in zone 3.
    const int zone = i < k.z2 ? 1 : (i < k.z3 ? 2 : 3);
    // In single mode only the top LED of the bar is lit. A lit count of 0 gives -1 there, and so
    // does a missing peak, neither of which matches an index.
    const bool on = (FSingleLED ? i == k.lit - 1 : i < k.lit) || i == k.peak;
    switch (zone) {
        case 1: return on ? FColorLED1 : FColorOff1;
        case 2: return on ? FColorLED2 : FColorOff2;
        default: return on ? FColorLED3 : FColorOff3;
    }
}

// Takes a fresh count on each call. Paint takes one set for the whole bar instead, so a peak that
// expires midway cannot split the picture.
TColor TLEDMeter::LEDColor(int i) const { return ColorOf(i, CurrentCounts()); }

void TLEDMeter::Paint() {
    TCanvas& c = *Canvas();
    const int b = FBevelStyle != TPanelBevel::bvNone ? 1 : 0;
    const int n = FNumDigits;
    if (n >= 1) {
        const bool horizontal = FDirection == TMeterDirection::mdRight || FDirection == TMeterDirection::mdLeft;
        // w and g are the step from one LED to the next or the extent across the bar, depending on
        // the direction. For a width of 143 with a bevel and 20 LEDs, w is 141 / 20 = 7, and the
        // pixels left over stay unpainted.
        const int w = horizontal ? (Width() - 2 * b) / n : Width() - 2 * b - 1;
        const int g = horizontal ? Height() - 2 * b : (Height() - 2 * b) / n;
        c.Pen()->SetWidth(1);
        c.Pen()->SetColor(FColorSeperator);
        c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        const Counts k = CurrentCounts();
        for (int i = 0; i < n; ++i) {
            int x = 0, y = 0;
            switch (FDirection) {
                case TMeterDirection::mdRight: x = i * w + b; y = b; break;
                // Counts from the right edge; the extra -1 makes room for the shared separator
                // column. With width 143, bevel 1 and w = 7, LED 0 starts at 134 and ends exactly
                // at the bevel.
                case TMeterDirection::mdLeft: x = Width() - b - (i + 1) * w - 1; y = b; break;
                case TMeterDirection::mdUp: x = b; y = Height() - b - (i + 1) * g; break;
                case TMeterDirection::mdDown: x = b; y = i * g + b; break;
            }
            c.Brush()->SetColor(ColorOf(i, k));
            // One pixel wider than w, so that horizontal neighbours overlap in one column and
            // share a single separator line instead of showing a double one.
            c.Rectangle(x, y, x + w + 1, y + g);
        }
    }
    DrawThinBevel(c, ClientRect(), FBevelStyle);
}

// ---- Peak hold ----------------------------------------------------------------------
void TLEDMeter::SetPeakHold(int milliseconds) {
    // Zero switches the peak display off, and a negative time counts as zero.
    milliseconds = std::max(milliseconds, 0);
    if (FPeakHold == milliseconds) return;
    FPeakHold = milliseconds;
    FPeaks.clear();
    // The timer is created once, on first use, and starts disabled. NotePeak turns it on when
    // there is an older peak that can expire.
    if (FPeakHold > 0 && !FPeakTimer) {
        FPeakTimer = std::make_unique<vcl::TTimer>(nullptr);
        FPeakTimer->SetEnabled(false);
        FPeakTimer->SetInterval(50);
        FPeakTimer->OnTimer = [this](rtl::TObject*) {
            // The count is read before HeldPeakCount drops expired entries, so the meter repaints
            // only when the held peak really changes. The timer stops itself once at most one
            // entry is left, as that one never expires.
            const int before = static_cast<int>(FPeaks.empty() ? 0 : FPeaks.front().lit);
            if (HeldPeakCount() != before) PaintNow();
            if (FPeaks.size() <= 1) FPeakTimer->SetEnabled(false);
        };
    }
    if (FPeakHold == 0 && FPeakTimer) FPeakTimer->SetEnabled(false);
    // Starts the new history with the present level, so a drop right afterwards already leaves a
    // peak; it does nothing when the hold is off.
    NotePeak();
    PaintNow();
}

void TLEDMeter::SetClock(std::function<int64_t()> clock) {
    // An empty function is ignored, so FClock can be called without a check.
    if (clock) FClock = std::move(clock);
}

// Records the current level so that FPeaks stays strictly falling from front to back, with the
// highest held count at the front. For counts 9, 7, 4 a new 7 removes the 4 and the old 7 and
// leaves 9, 7, the last with a fresh time.
void TLEDMeter::NotePeak() {
    if (FPeakHold <= 0) return;
    const int lit = std::clamp(CountFor(Position()), 0, std::max<int>(FNumDigits, 0));
    const int64_t now = FClock();
    // A falling sequence: a new count removes every older one it reaches.
    while (!FPeaks.empty() && FPeaks.back().lit <= lit) FPeaks.pop_back();
    FPeaks.push_back({now, lit});
    if (FPeakTimer && FPeaks.size() > 1) FPeakTimer->SetEnabled(true);
}

// Reading also trims the history, although the method is const. With a hold of 1000 ms, a peak
// noted at 0 still counts at 1000 and is dropped at 1001 if a later entry exists.
int TLEDMeter::HeldPeakCount() const {
    const int64_t now = FClock();
    // The front holds while it is younger than the window, or while it is the current count.
    while (FPeaks.size() > 1 && now - FPeaks.front().time > FPeakHold) FPeaks.pop_front();
    return FPeaks.empty() ? 0 : FPeaks.front().lit;
}

// Returns the index of the LED to light above the bar: with 5 lit and a held count of 9 that is
// LED 8. A peak that the bar already reaches gives -1, so it does not show up inside the bar in
// single mode.
int TLEDMeter::PeakLED() const {
    if (FPeakHold <= 0) return -1;
    const int lit = std::clamp(CountFor(Position()), 0, std::max<int>(FNumDigits, 0));
    const int peak = HeldPeakCount();
    return peak > lit ? peak - 1 : -1;
}

// ==== The key rim =======================================================================
void DrawKeyFrame(TCanvas& c, TRect r, const TKeyFrame& f) {
    if (f.BorderStyle == TBorderStyle::bsSingle) {
        // FrameRect works with the brush, so the caller's colour and style are saved here and put
        // back afterwards.
        const TColor brush = c.Brush()->Color();
        const vcl::TBrushStyle style = c.Brush()->Style();
        c.Brush()->SetColor(vcl::clWindowFrame);
        c.FrameRect(r);
        c.Brush()->SetColor(brush);
        c.Brush()->SetStyle(style);
        rtl::InflateRect(r, -1, -1);
    }
    c.Pen()->SetWidth(1);
    const int L = r.Left, T = r.Top, Rt = r.Right, B = r.Bottom, D = f.Depth;
    const bool bev = f.Beveled, pr = f.Pressed;
    auto high = [&] { c.Pen()->SetColor(f.Highlight); };
    auto shadow = [&] { c.Pen()->SetColor(f.Shadow); };
    switch (f.Direction) {
        case TButtonDirection::bdNone:
            break;
        case TButtonDirection::bdBottomUp:
            high();
            Line(c, Rt - 1, T, L, T);
            if (bev) {
                // Lines fan out from the top corner and fill a narrow wedge, which makes the side
                // look slanted. With a depth of 6 the last one ends 6 pixels in and 6 up; pressed,
                // it ends only 3 pixels in, on the bottom row itself.
                for (int i = 0; i <= D; ++i) pr ? Line(c, L, T, L + i / 2, B - 1) : Line(c, L, T, L + i, B - 1 - i);
            } else {
                Line(c, L, T, L, B - 1);
            }
            shadow();
            if (bev) {
                for (int i = 0; i <= D; ++i)
                    pr ? Line(c, Rt - 1, T, Rt - 1 - i / 2, B - 1) : Line(c, Rt - 1, T, Rt - 1 - i, B - 1 - i);
            } else {
                Line(c, Rt - 1, T, Rt - 1, B);
            }
            // The thick side is D + 1 lines deep when released and a single line when pressed,
            // which makes the key look pushed in. Bevelled lines get shorter by a pixel at both
            // ends per step, to meet the slanted sides.
            if (pr) {
                Line(c, L, B - 1, Rt - 1, B - 1);
            } else {
                for (int i = 0; i <= D; ++i)
                    bev ? Line(c, L + i, B - 1 - i, Rt - 1 - i, B - 1 - i) : Line(c, L, B - 1 - i, Rt - 1, B - 1 - i);
            }
            break;
        case TButtonDirection::bdTopUp:
            // The mirror of bdBottomUp: the thick side lies at the top and takes the highlight,
            // and the wedges fan out from the bottom corners.
            high();
            if (pr) {
                Line(c, L, T, Rt - 1, T);
            } else {
                for (int i = 0; i <= D; ++i)
                    bev ? Line(c, L + i, T + i, Rt - 1 - i, T + i) : Line(c, L, T + i, Rt - 1, T + i);
            }
            if (bev) {
                for (int i = 0; i <= D; ++i) pr ? Line(c, L, B - 1, L + i / 2, T) : Line(c, L, B - 1, L + i, T + i);
            } else {
                Line(c, L, T, L, B - 1);
            }
            shadow();
            if (bev) {
                for (int i = 0; i <= D; ++i)
                    pr ? Line(c, Rt - 1, B - 1, Rt - 1 - i / 2, T) : Line(c, Rt - 1, B - 1, Rt - 1 - i, T + i);
            } else {
                Line(c, Rt - 1, T, Rt - 1, B);
            }
            Line(c, Rt - 1, B - 1, L, B - 1);
            break;
        case TButtonDirection::bdLeftUp:
            // The thick side lies at the left in the highlight colour. The wedges for the top and
            // bottom edges start at the right corners and widen towards the left.
            high();
            if (bev) {
                for (int i = 0; i <= D; ++i) pr ? Line(c, Rt - 1, T, L, T + i / 2) : Line(c, Rt - 1, T, L + i, T + i);
            } else {
                Line(c, L, T, Rt - 1, T);
            }
            if (pr) {
                Line(c, L, T, L, B - 1);
            } else {
                for (int i = 0; i <= D; ++i)
                    bev ? Line(c, L + i, T + i, L + i, B - 1 - i) : Line(c, L + i, T, L + i, B - 1);
            }
            shadow();
            Line(c, Rt - 1, T, Rt - 1, B - 1);
            if (bev) {
                for (int i = 0; i <= D; ++i)
                    pr ? Line(c, Rt - 1, B - 1, L, B - 1 - i / 2) : Line(c, Rt - 1, B - 1, L + i, B - 1 - i);
            } else {
                Line(c, Rt - 1, B - 1, L, B - 1);
            }
            break;
        case TButtonDirection::bdRightUp:
            // Like bdLeftUp with the sides exchanged: the thick side is at the right and is drawn
            // in shadow, and the wedges start at the left corners.
            high();
            if (bev) {
                for (int i = 0; i <= D; ++i) pr ? Line(c, L, T, Rt - 1, T + i / 2) : Line(c, L, T, Rt - 1 - i, T + i);
            } else {
                Line(c, L, T, Rt - 1, T);
            }
            Line(c, L, T, L, B - 1);
            shadow();
            if (pr) {
                Line(c, Rt - 1, T, Rt - 1, B - 1);
            } else {
                for (int i = 0; i <= D; ++i)
                    bev ? Line(c, Rt - 1 - i, T + i, Rt - 1 - i, B - 1 - i) : Line(c, Rt - 1 - i, T, Rt - 1 - i, B - 1);
            }
            if (bev) {
                for (int i = 0; i <= D; ++i)
                    pr ? Line(c, L, B - 1, Rt - 1, B - 1 - i / 2) : Line(c, L, B - 1, Rt - 1 - i, B - 1 - i);
            } else {
                Line(c, L, B - 1, Rt - 1, B - 1);
            }
            break;
    }
}

// Places the LED, five pixels thick, along the key's thick side and shrinks r to the area left for
// caption and glyph. For bdBottomUp with a 45x45 key and depth 6, led is (9, 30, 36, 35) and
// r.Bottom becomes 32. The caller's r is changed, so the frame has to be drawn before this call.
void LEDRect(TRect& r, TButtonDirection direction, int d, TRect& led) {
    switch (direction) {
        case TButtonDirection::bdLeftUp:
            led = rtl::Rect(r.Left + d + 4, r.Top + d + 3, r.Left + d + 9, r.Bottom - d - 3);
            r.Left = r.Left + d + 9;
            break;
        case TButtonDirection::bdRightUp:
            led = rtl::Rect(r.Right - d - 9, r.Top + d + 3, r.Right - d - 4, r.Bottom - d - 3);
            r.Right = r.Right - d - 9;
            break;
        case TButtonDirection::bdTopUp:
            led = rtl::Rect(r.Left + d + 3, r.Top + d + 4, r.Right - d - 3, r.Top + d + 9);
            r.Top = r.Top + d + 7;
            break;
        // A key without a direction has its LED at the bottom as well.
        case TButtonDirection::bdBottomUp:
        case TButtonDirection::bdNone:
            led = rtl::Rect(r.Left + d + 3, r.Bottom - d - 9, r.Right - d - 3, r.Bottom - d - 4);
            r.Bottom = r.Bottom - d - 7;
            break;
    }
}

// ==== TLEDButton ========================================================================
TLEDButton::TLEDButton(rtl::TComponent* owner)
    : vcl::TDrawnButton(owner), FFont(std::make_unique<vcl::TFont>()), FGlyph(std::make_unique<vcl::TBitmap>()) {
    ColorUtils::GetHighlightShadow(FColor, FColorHighlight, FColorShadow, 5, 4);
    FColorOff = OffColor(FColorLED, FLEDContrast);
    // Font and glyph can be edited through their own objects without any setter running, so both
    // ask for the repaint themselves.
    FFont->OnChange = [this](rtl::TObject*) { Invalidate(); };
    FGlyph->OnChange = [this](rtl::TObject*) { Invalidate(); };
    // Every mouse button presses the key.
    SetPressButtons({vcl::TMouseButton::mbLeft, vcl::TMouseButton::mbRight, vcl::TMouseButton::mbMiddle});
    SetBounds(Left(), Top(), 45, 45);
}

TLEDButton::~TLEDButton() = default;

void TLEDButton::SetBeveled(bool value) {
    if (FBeveled == value) return;
    FBeveled = value;
    Invalidate();
}

void TLEDButton::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    Invalidate();
}

void TLEDButton::SetButtonDirection(TButtonDirection value) {
    if (FButtonDirection == value) return;
    FButtonDirection = value;
    Invalidate();
}

void TLEDButton::SetColor(TColor value) {
    if (FColor == value) return;
    FColor = value;
    // FColorHighlight and FColorShadow are handed to DrawKeyFrame as stored, so they must follow
    // each change of the face colour.
    ColorUtils::GetHighlightShadow(FColor, FColorHighlight, FColorShadow, 5, 4);
    Invalidate();
}

void TLEDButton::SetColorLED(TColor value) {
    if (FColorLED == value) return;
    FColorLED = value;
    FColorOff = OffColor(FColorLED, FLEDContrast);
    Invalidate();
}

void TLEDButton::SetDepth(int16_t value) {
    if (FDepth == value) return;
    FDepth = value;
    Invalidate();
}

void TLEDButton::SetFont(vcl::TFont* value) {
    // A null font leaves the current one in place, whereas a null bitmap in SetGlyph clears the
    // glyph.
    if (value) FFont->Assign(value);
    Invalidate();
}

void TLEDButton::SetGlyph(vcl::TBitmap* value) {
    if (value) FGlyph->Assign(value);
    else FGlyph->SetSize(0, 0);  // no glyph
    // While designing, the image count follows the strip; a strip of height 0
    // has none to count and keeps the current NumGlyphs.
    if (IsDesigning() && value && value->Height() > 0) {
        // Images are taken to be square: 32x16 gives 2, and 40x16 does not divide evenly and gives
        // 1. A strip one pixel high can be wider than the count type allows, so 40000x1 is limited
        // to 32767.
        const int w = value->Width(), h = value->Height();
        FNumGlyphs = static_cast<TNumGlyphs>(w % h == 0 ? std::min(w / h, int{INT16_MAX}) : 1);
    }
    Invalidate();
}

void TLEDButton::SetLEDContrast(TContrast value) {
    if (FLEDContrast == value || !ValidContrast(value)) return;
    FLEDContrast = value;
    FColorOff = OffColor(FColorLED, FLEDContrast);
    Invalidate();
}

// Takes any count; zero or less simply means that no glyph is drawn, which Paint and DrawGlyph
// both check.
void TLEDButton::SetNumGlyphs(TNumGlyphs value) {
    if (FNumGlyphs == value) return;
    FNumGlyphs = value;
    Invalidate();
}

void TLEDButton::SetShowLED(bool value) {
    if (FShowLED == value) return;
    FShowLED = value;
    Invalidate();
}

// The state selects the LED colour and the glyph image. No event is raised from here.
void TLEDButton::SetStateOn(bool value) {
    if (FStateOn == value) return;
    FStateOn = value;
    Invalidate();
}

void TLEDButton::SetTextPosition(TTextPosition value) {
    if (FTextPosition == value) return;
    FTextPosition = value;
    Invalidate();
}

// The height reserved for a caption outside the key is taken from the width of a "W" plus 2
// pixels. The font is set first, because the measurement depends on it and the caller may not be
// painting.
int TLEDButton::CaptionBand() {
    TCanvas& c = *Canvas();
    c.SetFont(FFont.get());
    return c.TextWidth("W") + 2;
}

// The client rectangle less the caption band.
TRect TLEDButton::PaintRect() {
    TRect r = ClientRect();
    if (FTextPosition == TTextPosition::tpAbove) r.Top += CaptionBand();
    else if (FTextPosition == TTextPosition::tpBelow) r.Bottom -= CaptionBand();
    return r;
}

// Without a vertical flag the text sits at the top of r. Paint therefore passes the full client
// rectangle for tpAbove and tpBelow, and the text lands in the band that PaintRect leaves free.
void TLEDButton::DrawCaption(TRect r) {
    TCanvas& c = *Canvas();
    c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    if (!Enabled()) c.Font()->SetColor(vcl::clGrayText);
    unsigned flags = vcl::DT_SINGLELINE | vcl::DT_CENTER;
    if (FTextPosition == TTextPosition::tpBelow) flags |= vcl::DT_BOTTOM;
    else if (FTextPosition == TTextPosition::tpOnButton) flags |= vcl::DT_VCENTER;
    c.DrawText(Caption(), r, flags);
}

void TLEDButton::DrawGlyph(const TRect& r) {
    // Also protects the division below from a count of 0.
    if (FGlyph->Empty() || FNumGlyphs <= 0) return;
    const int gw = FGlyph->Width() / FNumGlyphs, gh = FGlyph->Height();
    // 1 when disabled (with a second image), else 2 when on (with a third), else 0.
    const int index = vcl::GlyphImageIndex(FNumGlyphs, !Enabled(), FStateOn, vcl::TGlyphPriority::gpDisabledWins);
    // Halved as signed values, so a glyph wider than the key stays centred.
    const int left = (r.Left + r.Right - gw) >> 1;
    // The shift rounds down where a division would round towards zero: a glyph 50 pixels high on a
    // key from 0 to 45 gives -5 >> 1 = -3, while -5 / 2 would give -2.
    const int top = (r.Top + r.Bottom - gh) >> 1;
    vcl::DrawGlyphFromStrip(*Canvas(), left, top, *FGlyph, FNumGlyphs, index);
}

void TLEDButton::Paint() {
    TCanvas& c = *Canvas();
    c.SetFont(FFont.get());
    TRect r = ClientRect();
    const bool outside = FTextPosition == TTextPosition::tpAbove || FTextPosition == TTextPosition::tpBelow;
    // An outside caption needs the full rectangle, so it is drawn before r is cut down to the key
    // itself; the fill below does not touch its band.
    if (!Caption().empty() && outside) DrawCaption(r);
    r = PaintRect();
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c.Brush()->SetColor(FColor);
    c.FillRect(r);
    // The key looks pressed from the press to the release, wherever the pointer is.
    const bool pressed = MouseHeld();
    DrawKeyFrame(c, r, TKeyFrame{FBorderStyle, FButtonDirection, FDepth, FBeveled, pressed, FColorHighlight, FColorShadow});
    c.Pen()->SetColor(vcl::clBlack);
    if (FShowLED) {
        if (pressed) {
            // The LED moves towards the thick side by half the depth, matching the shallower slant
            // that DrawKeyFrame uses for a pressed key. Because r itself is moved, a caption or
            // glyph drawn later moves along: with a depth of 6, by 3 pixels.
            const int shift = FDepth / 2;
            switch (FButtonDirection) {
                case TButtonDirection::bdLeftUp: rtl::OffsetRect(r, -shift, 0); break;
                case TButtonDirection::bdRightUp: rtl::OffsetRect(r, shift, 0); break;
                case TButtonDirection::bdTopUp: rtl::OffsetRect(r, 0, -shift); break;
                default: rtl::OffsetRect(r, 0, shift); break;
            }
        }
        TRect led;
        // Shrinks r as well, so the caption or glyph is centred in what the LED leaves free.
        LEDRect(r, FButtonDirection, FDepth, led);
        c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        // A disabled key fills the LED with the face colour, which leaves just its black outline.
        c.Brush()->SetColor(!Enabled() ? FColor : (FStateOn ? FColorLED : FColorOff));
        c.Pen()->SetWidth(1);
        c.Pen()->SetColor(vcl::clBlack);
        c.Rectangle(led);
    }
    if (!Caption().empty() && FTextPosition == TTextPosition::tpOnButton) DrawCaption(r);
    // DrawCaption leaves the brush clear, so a solid one is set again before the glyph.
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c.Brush()->SetColor(FColor);
    // A caption on the key and a glyph would take the same place; the caption has priority.
    if (FNumGlyphs > 0 && FTextPosition != TTextPosition::tpOnButton) DrawGlyph(r);
}

// Press: the pressed look first, then OnMouseDown.
void TLEDButton::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (!Enabled()) return;
    // Starts the press before the event goes out, so a handler for OnMouseDown already finds the
    // key held.
    BeginPress(button, x, y);
    vcl::TGraphicControl::MouseDown(button, shift, x, y);
}

// Release (the framework's click, if any, came before): the switch toggles on
// every release, the key is painted at once, then OnMouseUp.
void TLEDButton::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (!Enabled()) return;
    EndPress(button, x, y);
    // Toggled before the paint and before OnMouseUp, so both see the new state. The field is
    // written directly because Paint follows at once.
    if (FSwitching) FStateOn = !FStateOn;
    Paint();
    vcl::TGraphicControl::MouseUp(button, shift, x, y);
}

// Matches the key against the character after the first '&' of the caption, ignoring case for the
// letters a to z: "&Power" answers to both p and P. A caption without '&', or with it as the last
// character, never matches.
bool TLEDButton::CMDialogChar(char key, vcl::TShiftState) {
    const std::string& caption = Caption();
    const std::size_t amp = caption.find('&');
    if (amp == std::string::npos || amp + 1 >= caption.size()) return false;
    auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; };
    if (upper(key) != upper(caption[amp + 1])) return false;
    if (Enabled()) {
        // Click runs before the toggle, so an OnClick handler sees the old state, just as it does
        // with the mouse.
        Click();
        if (FSwitching) FStateOn = !FStateOn;
        Invalidate();
    }
    // Reports a matching key as handled even when the button is disabled and nothing happened.
    return true;
}

void TLEDButton::CMTextChanged() { Invalidate(); }

// ==== TButtonPanel ======================================================================
TButtonPanel::TButtonPanel(rtl::TComponent* owner) : vcl::TCustomPanel(owner) {
    ColorUtils::GetHighlightShadow(FColor, FColorHighlight, FColorShadow, 5, 4);
    SetBounds(Left(), Top(), 45, 45);
}

void TButtonPanel::SetBeveled(bool value) {
    if (FBeveled == value) return;
    FBeveled = value;
    Invalidate();
}

void TButtonPanel::SetBorderStyle(TBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    Invalidate();
}

void TButtonPanel::SetColor(TColor value) {
    if (FColor == value) return;
    FColor = value;
    ColorUtils::GetHighlightShadow(FColor, FColorHighlight, FColorShadow, 5, 4);
    Invalidate();
}

void TButtonPanel::SetDepth(int16_t value) {
    if (FDepth == value) return;
    FDepth = value;
    Invalidate();
}

void TButtonPanel::SetPanelDirection(TButtonDirection value) {
    if (FPanelDirection == value) return;
    FPanelDirection = value;
    Invalidate();
}

void TButtonPanel::SetShowLED(bool value) {
    if (FShowLED == value) return;
    FShowLED = value;
    Invalidate();
}

// Draws the same rim as a key that is never pressed, so panel and keys with equal depth and
// direction line up.
void TButtonPanel::Paint() {
    TCanvas& c = *Canvas();
    c.SetFont(vcl::TCustomPanel::Font());
    TRect r = ClientRect();
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c.Brush()->SetColor(FColor);
    c.FillRect(r);
    DrawKeyFrame(c, r, TKeyFrame{FBorderStyle, FPanelDirection, FDepth, FBeveled, false, FColorHighlight, FColorShadow});
    if (FShowLED) {
        TRect socket;
        // The same geometry as the key's LED, but only an outline is drawn. r shrinks too, which
        // centres the caption in the remaining area.
        LEDRect(r, FPanelDirection, FDepth, socket);
        c.Brush()->SetColor(vcl::clWindowFrame);
        c.FrameRect(socket);
    }
    if (!Caption().empty()) {
        // The clear brush keeps the text from painting a box over the face.
        c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        c.DrawText(Caption(), r, vcl::DT_SINGLELINE | vcl::DT_CENTER | vcl::DT_VCENTER);
    }
}

// ==== TScrewPanel =======================================================================
TScrewPanel::TScrewPanel(rtl::TComponent* owner) : vcl::TCustomPanel(owner) {
    ColorUtils::GetHighlightShadow(FColor, FColorHighlight, FColorShadow, 5, 4);
    SetBounds(Left(), Top(), 45, 45);
}

void TScrewPanel::SetColor(TColor value) {
    if (FColor == value) return;
    FColor = value;
    ColorUtils::GetHighlightShadow(FColor, FColorHighlight, FColorShadow, 5, 4);
    Invalidate();
}

void TScrewPanel::SetMargin(int16_t value) {
    if (FMargin == value) return;
    // A margin that is too large is refused and the old one stays; it is not cut down to fit.
    if (value >= Width() - FScrewSize || value >= Height() - FScrewSize) return;
    FMargin = value;
    Invalidate();
}

void TScrewPanel::SetScrewSize(TScrewSize value) {
    if (FScrewSize == value) return;
    // The size is a quarter of the screw's diameter, so 1 to 8 stands for screws 4 to 32 pixels
    // wide.
    if (value < 1 || value > 8) return;
    if (value >= Width() || value >= Height()) return;
    FScrewSize = value;
    Invalidate();
}

void TScrewPanel::SetShowScrews(bool value) {
    if (FShowScrews == value) return;
    FShowScrews = value;
    Invalidate();
}

// The client rectangle inside the bevels and the border.
TRect TScrewPanel::ScrewArea() const {
    TRect r = ClientRect();
    // Has to match the insets that Paint works out, or the screws would sit on the bevel. With
    // both bevels, a bevel width of 1 and a border width of 2, the area starts 2 + 1 + 1 = 4
    // pixels in.
    const int d = BevelOuter() != TPanelBevel::bvNone ? BevelWidth() + BorderWidth() : BorderWidth();
    rtl::InflateRect(r, -d, -d);
    if (BevelInner() != TPanelBevel::bvNone) rtl::InflateRect(r, -BevelWidth(), -BevelWidth());
    return r;
}

// Fills in the upper left corner of each screw's square, in the order top left, top right, bottom
// left, bottom right. In an area from 4 to 41 with margin 2 and size 2, the left screws start at x
// = 6 and the right ones at 41 - 2 - 8 = 31.
void TScrewPanel::ScrewPositions(TPoint out[4]) const {
    const TRect r = ScrewArea();
    const int m = FMargin, d = 4 * FScrewSize;
    out[0] = {r.Left + m, r.Top + m};
    out[1] = {r.Right - m - d, r.Top + m};
    out[2] = {r.Left + m, r.Bottom - m - d};
    out[3] = {r.Right - m - d, r.Bottom - m - d};
}

// Two strokes run from the top right to the bottom left corner, one along the top and left, the
// other along the right and bottom. Exchanging their colours turns a raised bevel into a lowered
// one. The pen width is left at BevelWidth().
void TScrewPanel::DrawBevel(const TRect& r, bool raised) {
    TCanvas& c = *Canvas();
    c.Pen()->SetWidth(BevelWidth());
    c.Pen()->SetColor(raised ? FColorHighlight : FColorShadow);
    c.MoveTo(r.Right - 1, r.Top);
    c.LineTo(r.Left, r.Top);
    c.LineTo(r.Left, r.Bottom - 1);
    c.Pen()->SetColor(raised ? FColorShadow : FColorHighlight);
    c.MoveTo(r.Right - 1, r.Top);
    c.LineTo(r.Right - 1, r.Bottom - 1);
    c.LineTo(r.Left, r.Bottom - 1);
}

void TScrewPanel::DrawScrew(int x, int y) {
    TCanvas& c = *Canvas();
    const int q = FScrewSize, d = 4 * q;
    c.Pen()->SetColor(FColorShadow);
    c.Brush()->SetColor(vcl::clSilver);
    c.Ellipse(x, y, x + d, y + d);
    c.Pen()->SetColor(vcl::clGray);
    // Together with the white line at the end this forms the slot: two parallel diagonals one
    // pixel apart. For q = 2 the grey one goes from (1, 5) towards (6, 0) and the white one from
    // (2, 6) towards (7, 1), measured from x and y.
    Line(c, x + q - 1, y + 3 * q - 1, x + 3 * q, y + q - 2);
    c.Pen()->SetColor(FColorHighlight);
    // Covers the lower right half of the dark outline with the highlight, so the screw head looks
    // sunk into the panel.
    c.Arc(x, y, x + d, y + d, x + q, y + 3 * q, x + 3 * q, y + q);
    c.Pen()->SetColor(vcl::clWhite);
    Line(c, x + q, y + 3 * q, x + 3 * q + 1, y + q - 1);
}

void TScrewPanel::Paint() {
    TCanvas& c = *Canvas();
    TRect r = ClientRect();
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c.Brush()->SetColor(FColor);
    c.FillRect(r);
    // Remembers whether DrawBevel has set the pen width, which decides the pen for the screws
    // below.
    bool bevelDrawn = false;
    int d = BorderWidth();
    if (BevelOuter() != TPanelBevel::bvNone) {
        DrawBevel(r, BevelOuter() == TPanelBevel::bvRaised);
        d += BevelWidth();
        bevelDrawn = true;
    }
    // The inner bevel and the caption work in this smaller rectangle; the border width counts even
    // without an outer bevel.
    rtl::InflateRect(r, -d, -d);
    if (BevelInner() != TPanelBevel::bvNone) {
        DrawBevel(r, BevelInner() == TPanelBevel::bvRaised);
        rtl::InflateRect(r, -BevelWidth(), -BevelWidth());
        bevelDrawn = true;
    }
    if (FShowScrews) {
        // The screws take the bevel's pen when a bevel was drawn, else a one-pixel pen.
        c.Pen()->SetWidth(bevelDrawn ? BevelWidth() : 1);
        TPoint at[4];
        ScrewPositions(at);
        for (const TPoint& p : at) DrawScrew(p.X, p.Y);
    }
    c.SetFont(vcl::TCustomPanel::Font());
    c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    // Left alignment needs no flag of its own. The caption is drawn last and therefore lies over a
    // screw where the two overlap.
    unsigned flags = vcl::DT_SINGLELINE | vcl::DT_VCENTER;
    if (Alignment() == vcl::TAlignment::taRightJustify) flags |= vcl::DT_RIGHT;
    else if (Alignment() == vcl::TAlignment::taCenter) flags |= vcl::DT_CENTER;
    c.DrawText(Caption(), r, flags);
}

}  // namespace RackCtls
