/*
 * Implements a number editor from three controls: a read-out with one cell per digit, a dial that
 * shows the value as a pointer, and a slider that exists only while it is open. TZelValueEdit owns
 * the other two. Each child reports its value through FValueEdit->SetValue, the editor passes
 * changes on to the read-out, and the equality tests in the setters end that loop. While loading,
 * the editor only stores what it is given; Loaded then applies digits, limits and value in that
 * order. Text and the slider's unchanging picture are cached as pixels, so what they depend on
 * must be in their keys.
 */
#include "ZelValEdt/ZelValEdt.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

#include "common/ColorUtils.h"
#include "common/TextUtils.h"
#include "rtl/SysUtils.h"
#include "vcl/DeferredFree.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Services.h"
#include "vcl/DrawUtils.h"

#include <QApplication>
#include <QString>
#include <QWidget>

namespace ZelValEdt {

using vcl::TMouseButton;
using vcl::TShiftState;
using vcl::TShiftStateItem;

// ---- Drawing routines --------------------------------------------------------------

namespace {

void line(TCanvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// Runs once around the inside of r from the top right corner: left and down in the first colour,
// then right and up in the second, carrying on from the pen position. For a rectangle 10 by 8 the
// corners are (9,0), (0,0), (0,7), (9,7) and (9,0).
void ring(TCanvas& c, const TRect& r, TColor topLeft, TColor bottomRight) {
    c.Pen()->SetColor(topLeft);
    c.MoveTo(r.Right - 1, r.Top);
    c.LineTo(r.Left, r.Top);
    c.LineTo(r.Left, r.Bottom - 1);
    c.Pen()->SetColor(bottomRight);
    c.LineTo(r.Right - 1, r.Bottom - 1);
    c.LineTo(r.Right - 1, r.Top);
}

// The result is not kept from turning inside out: a width of 10 shrunk by 6 becomes -2. Callers
// have to choose n to suit the rectangle or cope with an empty one.
TRect shrink(TRect r, int n) {
    r.Left += n;
    r.Top += n;
    r.Right -= n;
    r.Bottom -= n;
    return r;
}

// Text height and width in `font` as a screen context measures them.
int measureHeight(const vcl::TFont* font, const std::string& text) {
    // One pixel is enough, since nothing is drawn and only the canvas's font measuring is used. It
    // also works before the control has anything to paint on.
    vcl::TBitmap b(1, 1);
    b.Canvas()->SetFont(const_cast<vcl::TFont*>(font));
    return b.Canvas()->TextHeight(text);
}
int measureWidth(const vcl::TFont* font, const std::string& text) {
    vcl::TBitmap b(1, 1);
    b.Canvas()->SetFont(const_cast<vcl::TFont*>(font));
    return b.Canvas()->TextWidth(text);
}

// Single-line text in a rectangle through a cache of its ink. Fonts are drawn
// without antialiasing, so a text's pixels are either untouched or the font colour;
// which pixels are ink depends only on the font, the text, the rectangle's size and
// the format. The ink is found once by drawing into a scratch image and then set
// directly, clipped to the rectangle and the canvas clip like the text itself.
struct InkKey {
    std::string font;
    int height;
    int pitch;
    unsigned style;
    std::string text;
    int w, h;
    unsigned flags;
    // Every field that can change the ink has to take part here, or two different texts would
    // share an entry. The colour is left out on purpose, because it is applied only when the
    // pixels are set.
    bool operator<(const InkKey& o) const {
        return std::tie(font, height, pitch, style, text, w, h, flags) <
               std::tie(o.font, o.height, o.pitch, o.style, o.text, o.w, o.h, o.flags);
    }
};

// Packs the style set into a number so that it can be compared in a key: bold with underline gives
// 1 + 4 = 5.
unsigned styleBits(const vcl::TFontStyles& st) {
    unsigned b = 0;
    if (st.Contains(vcl::TFontStyle::fsBold)) b |= 1;
    if (st.Contains(vcl::TFontStyle::fsItalic)) b |= 2;
    if (st.Contains(vcl::TFontStyle::fsUnderline)) b |= 4;
    if (st.Contains(vcl::TFontStyle::fsStrikeOut)) b |= 8;
    return b;
}

void drawTextCached(TCanvas& c, const std::string& text, const TRect& r, unsigned flags) {
    gfx::Image* img = c.Target();
    const int w = r.Width(), h = r.Height();
    // Without an image there are no pixels to set, and very large rectangles or long texts would
    // bloat the cache, so these cases are drawn directly. The limit of 4096 also keeps the offsets
    // within int16_t.
    if (!img || w <= 0 || h <= 0 || w > 4096 || h > 4096 || text.size() > 64) {
        TRect t = r;
        ColorUtils::DrawTextInRect(c, text, t, flags);
        return;
    }
    using Ink = std::vector<std::pair<int16_t, int16_t>>;
    // One cache per thread, so no lock is needed.
    thread_local std::map<InkKey, Ink> cache;
    const vcl::TFont* f = c.Font();
    InkKey key{f->Name(), f->Height(), static_cast<int>(f->Pitch()), styleBits(f->Style()), text, w, h, flags};
    auto it = cache.find(key);
    if (it == cache.end()) {
        // The cache is emptied as a whole when it grows past the limit. That is possible here
        // because no iterator into it is in use: the one from find was the end, and emplace below
        // supplies a new one.
        if (cache.size() > 2048) cache.clear();
        vcl::TBitmap scratch(w, h);
        // White text on an all-zero background, so that any pixel other than 0 counts as ink.
        scratch.Image().Fill(0);
        TCanvas& sc = *scratch.Canvas();
        sc.SetFont(const_cast<vcl::TFont*>(f));
        sc.Font()->SetColor(vcl::clWhite);
        sc.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        TRect t = rtl::Rect(0, 0, w, h);
        ColorUtils::DrawTextInRect(sc, text, t, flags);
        Ink ink;
        const gfx::Image& si = scratch.Image();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (si.Pixel(x, y) != 0) ink.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(y));
        it = cache.emplace(std::move(key), std::move(ink)).first;
    }
    // The pixels are written past the canvas, which therefore cannot clip them. Testing the clip
    // rectangle for each one replaces that.
    const TRect clip = c.ClipRect();
    const uint32_t px = gfx::ToPixel(f->Color());
    uint32_t* bits = img->Bits();
    const int stride = img->Width();
    for (const auto& [dx, dy] : it->second) {
        const int x = r.Left + dx, y = r.Top + dy;
        if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) continue;
        // One 32-bit value per pixel, row after row: with an image 100 wide, x = 5 and y = 2 is
        // element 205.
        bits[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] = px;
    }
}

// TextOut with a clear brush through the same ink cache: the text is drawn at a
// fixed spot in a scratch image with room around it for overhangs.
void textOutCached(TCanvas& c, int x, int y, const std::string& text) {
    gfx::Image* img = c.Target();
    const vcl::TFont* f = c.Font();
    // The cache holds ink only. A brush that fills the text background would lose its fill, so
    // that case goes to the canvas, as do empty and longer texts.
    if (!img || text.empty() || text.size() > 8 || c.Brush()->Style() != vcl::TBrushStyle::bsClear) {
        c.TextOut(x, y, text);
        return;
    }
    using Ink = std::vector<std::pair<int16_t, int16_t>>;
    thread_local std::map<InkKey, Ink> cache;
    // There is no rectangle here, so size and flags stay 0. The cache is a separate one, so these
    // keys cannot meet those of drawTextCached.
    InkKey key{f->Name(), f->Height(), static_cast<int>(f->Pitch()), styleBits(f->Style()), text, 0, 0, 0};
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 256) cache.clear();
        const int th = std::max(1, c.TextHeight(text)), tw = std::max(1, c.TextWidth(text));
        if (th > 512 || tw > 512) {
            c.TextOut(x, y, text);
            return;
        }
        // A margin of one text height on every side catches strokes that reach outside the
        // measured box. Text 4 wide and 13 high gets a scratch image of 30 by 39; taking pad off
        // again below can make offsets negative.
        const int pad = th;
        vcl::TBitmap scratch(tw + 2 * pad, th + 2 * pad);
        scratch.Image().Fill(0);
        TCanvas& sc = *scratch.Canvas();
        sc.SetFont(const_cast<vcl::TFont*>(f));
        sc.Font()->SetColor(vcl::clWhite);
        sc.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        sc.TextOut(pad, pad, text);
        Ink ink;
        const gfx::Image& si = scratch.Image();
        for (int sy = 0; sy < si.Height(); ++sy)
            for (int sx = 0; sx < si.Width(); ++sx)
                if (si.Pixel(sx, sy) != 0)
                    ink.emplace_back(static_cast<int16_t>(sx - pad), static_cast<int16_t>(sy - pad));
        it = cache.emplace(std::move(key), std::move(ink)).first;
    }
    const TRect clip = c.ClipRect();
    const uint32_t px = gfx::ToPixel(f->Color());
    uint32_t* bits = img->Bits();
    const int stride = img->Width();
    for (const auto& [dx, dy] : it->second) {
        const int px_ = x + dx, py = y + dy;
        if (px_ < clip.Left || px_ >= clip.Right || py < clip.Top || py >= clip.Bottom) continue;
        bits[static_cast<size_t>(py) * static_cast<size_t>(stride) + static_cast<size_t>(px_)] = px;
    }
    // TextOut leaves the pen at the right end of the text, so the cached path does the same for
    // drawing that follows.
    c.MoveTo(x + c.TextWidth(text), y);
}

void setupFont(vcl::TFont* f) {
    f->SetColor(vcl::clLime);
    f->SetStyle({vcl::TFontStyle::fsBold});
}

}  // namespace

// Both rings are one pixel wide, hence the pen setup. The outer ring uses fixed system colours,
// and only the inner one shows raised or lowered, by swapping light and dark. The pen keeps the
// last colour afterwards.
void DrawFrame3DColors(TCanvas& canvas, TRect r, bool raised, bool outer, TColor light, TColor dark) {
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    if (outer) {
        ring(canvas, r, vcl::clBtnFace, vcl::clWindowFrame);
        r = shrink(r, 1);
    }
    if (raised) ring(canvas, r, light, dark);
    else ring(canvas, r, dark, light);
}

void DrawFrame3D(TCanvas& canvas, TRect r, bool raised, bool outer) {
    DrawFrame3DColors(canvas, r, raised, outer, vcl::clBtnHighlight, vcl::clBtnShadow);
}

void DrawArrow(TCanvas& canvas, int x, int y, int w, int h, TColor color, int direction) {
    // The size follows the button height and stops growing at 6. A button 7 high or lower gets no
    // arrow.
    const int s = std::min(h - 7, 6);
    if (s <= 0) return;
    canvas.Brush()->SetColor(color);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Pen()->SetColor(color);
    canvas.Pen()->SetWidth(1);
    const int w2 = 2 * s, hx = w2 / 2, hy = s / 2;
    // Worked for a button 20 by 12 at (0, 0): s = 5, hx = 5, hy = 2, so x0 = 5 and y0 = 3.
    // Direction 0 then gives the upward triangle (5,8), (10,3), (15,8); 1 points right, 2 down and
    // 3 left.
    const int x0 = x + w / 2 - hx, y0 = y + h / 2 - hy - 1;
    switch (direction) {
    case 0: canvas.Polygon({{x0, y0 + s}, {x0 + hx, y0}, {x0 + w2, y0 + s}}); break;
    case 1: canvas.Polygon({{x0, y0}, {x0 + w2, y0 + hy}, {x0, y0 + s}}); break;
    case 2: canvas.Polygon({{x0, y0}, {x0 + hx, y0 + s}, {x0 + w2, y0}}); break;
    case 3: canvas.Polygon({{x0 + w2, y0 + s}, {x0, y0 + hy}, {x0 + w2, y0}}); break;
    default: break;
    }
}

// Takes its colour from the canvas brush, which callers set beforehand. Pixels are chosen by their
// own coordinate and not by distance from the start, so drawing a line again hits the same dots: x
// = 4 with length 5 sets 5 and 7.
void DrawDottedLine(TCanvas& canvas, int x, int y, int length, bool horizontal) {
    const TColor c = canvas.Brush()->Color();
    for (int i = 0; i < length; ++i) {
        const int px = horizontal ? x + i : x, py = horizontal ? y : y + i;
        if (((horizontal ? px : py) & 1) != 0) canvas.SetPixel(px, py, c);
    }
}

// ---- TNumericEdit ------------------------------------------------------------------

TNumericEdit::TNumericEdit(rtl::TComponent* owner) : vcl::TCustomControl(owner) {
    // The size set below replaces any height the font would give, so the font is not
    // measured here (that would load the bold face before anything shows it).
    const bool autoSize = FAutoSize;
    FAutoSize = false;
    setupFont(Font());
    FAutoSize = autoSize;
    SetTabStop(false);
    // The qualified call sets the control's own background. The SetColor of this class is for the
    // value panel.
    vcl::TCustomControl::SetColor(vcl::clBlack);
    SetBounds(Left(), Top(), 60, 41);
    recalcCellWidth();
}

TNumericEdit::~TNumericEdit() = default;

Extended TNumericEdit::MaxMagnitude() const { return ZelValEdt::MaxMagnitude(FNumDigits, FDecSeparatorPos); }

// The sign column counts as one more cell, and two pixels go to the border. A width of 60 with 4
// digits gives 58 / 5 = 11; the 3 pixels left over become the gap that Paint fills at the right.
// The result can be 0, so mouse code tests it before dividing.
void TNumericEdit::recalcCellWidth() { FCellWidth = std::max(0, (Width() - 2) / (FNumDigits + 1)); }

void TNumericEdit::SetAutoSize(bool v) {
    if (v == FAutoSize) return;
    FAutoSize = v;
    if (v) {
        AdjustHeight();
        Invalidate();
    }
}

void TNumericEdit::SetBtnHeight(int v) {
    if (v == FBtnHeight) return;
    FBtnHeight = v;
    if (FAutoSize) AdjustHeight();
    Invalidate();
}

void TNumericEdit::SetColor(TColor v) {
    if (v == FColor) return;
    FColor = v;
    Invalidate();
}

void TNumericEdit::SetDecSeparator(char v) {
    if (v == FDecSeparator) return;
    FDecSeparator = v;
    Invalidate();
}

// Limits are only ever narrowed here. Raising the number of digits later does not bring back a
// wider limit that was cut earlier.
void TNumericEdit::limitsToDigits() {
    const Extended l = MaxMagnitude();
    if (FMaxValue > l) FMaxValue = l;
    if (std::fabs(FMinValue) > l) FMinValue = -l;
}

void TNumericEdit::SetDecSeparatorPos(int v) {
    // Counts the digits after the separator, from none to all of them. At 0 Paint draws no
    // separator.
    v = std::clamp(v, 0, FNumDigits);
    if (v == FDecSeparatorPos) return;
    FDecSeparatorPos = v;
    limitsToDigits();
    Invalidate();
}

void TNumericEdit::SetEditPos(int v) {
    // Zero is the leftmost digit. The cell index used by the spin buttons is one higher, because
    // cell 0 holds the sign.
    v = std::clamp(v, 0, FNumDigits - 1);
    if (v == FEditPos) return;
    FEditPos = v;
    Invalidate();
}

void TNumericEdit::SetFrameColor(TColor v) {
    if (v == FFrameColor) return;
    FFrameColor = v;
    Invalidate();
}

void TNumericEdit::SetMaxValue(Extended v) {
    if (std::isnan(v) || v == FMaxValue) return;
    v = std::min(v, MaxMagnitude());
    // Stored before SetValue is called, since the clamping there must already use the new limit.
    // SetMinValue relies on the same order.
    FMaxValue = v;
    if (FValue > v) SetValue(v);
}

void TNumericEdit::SetMinValue(Extended v) {
    if (std::isnan(v) || v == FMinValue) return;
    v = std::max(v, -MaxMagnitude());
    FMinValue = v;
    if (FValue < v) SetValue(v);
}

void TNumericEdit::SetNumDigits(TNumDigits v) {
    v = std::clamp(v, 1, 20);
    if (v == FNumDigits) return;
    FNumDigits = v;
    // Separator and edit position depend on the number of digits, so they are brought into range
    // first. limitsToDigits then computes from a matching pair of digits and separator position.
    if (FDecSeparatorPos > v) FDecSeparatorPos = v;
    if (FEditPos > v - 1) FEditPos = v - 1;
    recalcCellWidth();
    limitsToDigits();
    Invalidate();
}

void TNumericEdit::SetValue(Extended v) {
    // Every comparison with NaN is false, so it would slip through both limits and the equality
    // test and end up stored.
    if (std::isnan(v)) return;
    if (v > FMaxValue) v = FMaxValue;
    if (v < FMinValue) v = FMinValue;
    // Ends the exchange with the owning editor: Change hands it the value, it passes the value
    // back, and the second call stops here.
    if (v == FValue) return;
    FValue = v;
    Change();
}

void TNumericEdit::Change() {
    // The editor is told before OnChange fires, so a handler of the read-out already finds the
    // editor up to date.
    if (FValueEdit) FValueEdit->SetValue(FValue);
    Invalidate();
    if (OnChange) OnChange(this);
}

int TNumericEdit::GetDigit(int i) const { return DigitOf(FValue, FNumDigits, FDecSeparatorPos, i); }

void TNumericEdit::SetDigit(int i, int v) {
    if (i < 0 || i >= FNumDigits) return;
    SetValue(WithDigit(FValue, FNumDigits, FDecSeparatorPos, i, v));
}

void TNumericEdit::StepDigit(int i, int delta) {
    const int v = GetDigit(i) + delta;
    // There is no carry between digits: 9 stepped up and 0 stepped down both leave the value as it
    // is.
    if (v >= 0 && v <= 9) SetDigit(i, v);
}

// k is the cell under the button: 0 is the sign and k stands for digit k - 1. Both buttons of the
// sign column negate the value. The click events fire even when the value did not change, first
// for the read-out and then for the editor.
void TNumericEdit::PressSpinButton(int k, bool up) {
    if (up) FPressedUp = k;
    else FPressedDown = k;
    if (k >= 1) StepDigit(k - 1, up ? 1 : -1);
    else if (k == 0) SetValue(-FValue);
    Invalidate();
    if (OnSpinBtnClick) OnSpinBtnClick(this, k, up);
    if (FValueEdit && FValueEdit->OnSpinBtnClick) FValueEdit->OnSpinBtnClick(FValueEdit, k, up);
}

void TNumericEdit::ReleaseSpinButtons() {
    // -1 means no button is held. Zero would not do, as it is the sign column.
    FPressedUp = -1;
    FPressedDown = -1;
    Invalidate();
}

// Makes room for the digits between the two button rows, plus 4 pixels for edges: text 16 high
// with buttons of 10 gives 16 + 20 + 4 = 40.
void TNumericEdit::AdjustHeight() { SetHeight(measureHeight(Font(), "0,2") + 2 * FBtnHeight + 4); }

void TNumericEdit::Loaded() {
    vcl::TCustomControl::Loaded();
    // Equal limits leave nothing to choose from. If both are 0 they are taken as not set and
    // opened to all the digits can show; any other equal pair gets a maximum one above the
    // minimum.
    if (FMaxValue == FMinValue) {
        if (FMaxValue == 0) {
            const Extended l = MaxMagnitude();
            SetMaxValue(l);
            SetMinValue(-l);
        } else {
            SetMaxValue(FMinValue + 1);
        }
    }
    if (FAutoSize) AdjustHeight();
}

void TNumericEdit::CMFontChanged() {
    vcl::TCustomControl::CMFontChanged();
    if (FAutoSize && !IsLoading()) AdjustHeight();
    Invalidate();
}

void TNumericEdit::Resize() {
    // The cell width is renewed first, so whatever the inherited call triggers already works with
    // the new geometry.
    recalcCellWidth();
    vcl::TCustomControl::Resize();
}

void TNumericEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Inside an editor the focus goes to the editor, whose DoEnter hands it on to this read-out.
    // Standing alone, the control takes it directly.
    if (FValueEdit && FValueEdit->Enabled()) FValueEdit->SetFocus();
    else if (CanFocus()) SetFocus();
    if (button == TMouseButton::mbLeft && FCellWidth > 0 && x >= 0) {
        // Negative x is excluded above because integer division rounds towards zero and would
        // place it in the sign cell. With cells 11 wide, x = 25 is cell 2 and so edit position 1.
        const int k = x / FCellWidth;
        if (k >= 1 && k <= FNumDigits) SetEditPos(k - 1);
        const bool lower = y > Height() - FBtnHeight;
        const bool upper = y < FBtnHeight;
        // Cells beyond the last digit belong to the filler at the right and do nothing. If the
        // control is so low that both rows overlap, the lower one wins.
        if ((upper || lower) && k <= FNumDigits) PressSpinButton(k, !lower);
    }
    vcl::TCustomControl::MouseDown(button, shift, x, y);
}

void TNumericEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft && (FPressedUp >= 0 || FPressedDown >= 0)) ReleaseSpinButtons();
    vcl::TCustomControl::MouseUp(button, shift, x, y);
}

bool TNumericEdit::MouseWheel(TShiftState shift, int wheelDelta, int x, int y) {
    if (vcl::TCustomControl::MouseWheel(shift, wheelDelta, x, y)) return true;
    if (FCellWidth <= 0 || wheelDelta == 0 || x < 0) return false;
    const int k = x / FCellWidth;
    if (k > FNumDigits) return false;
    if (k >= 1) SetEditPos(k - 1);
    // A wheel turn has no release of its own, so the button is pressed and let go at once.
    // Otherwise it would stay drawn as held.
    PressSpinButton(k, wheelDelta > 0);
    ReleaseSpinButtons();
    return true;
}

void TNumericEdit::KeyDown(uint16_t& key, TShiftState shift) {
    switch (key) {
    case vcl::VK_LEFT: if (FEditPos > 0) SetEditPos(FEditPos - 1); break;
    case vcl::VK_RIGHT: if (FEditPos < FNumDigits - 1) SetEditPos(FEditPos + 1); break;
    // Adding 1 turns the edit position into a cell index. The arrow keys take the same path as the
    // mouse, events included, and KeyUp releases the button.
    case vcl::VK_UP: PressSpinButton(FEditPos + 1, true); break;
    case vcl::VK_DOWN: PressSpinButton(FEditPos + 1, false); break;
    case vcl::VK_BACK:
        // Moves left first and then clears the digit it arrives at. At the leftmost position it
        // clears that digit in place.
        if (FEditPos > 0) SetEditPos(FEditPos - 1);
        SetDigit(FEditPos, 0);
        break;
    case vcl::VK_DELETE: SetDigit(FEditPos, 0); break;
    case vcl::VK_HOME: SetEditPos(0); break;
    case vcl::VK_END: SetEditPos(FNumDigits - 1); break;
    default: break;
    }
    vcl::TCustomControl::KeyDown(key, shift);
}

void TNumericEdit::KeyUp(uint16_t& key, TShiftState shift) {
    if (key == vcl::VK_UP || key == vcl::VK_DOWN) ReleaseSpinButtons();
    vcl::TCustomControl::KeyUp(key, shift);
}

void TNumericEdit::KeyPress(char& key) {
    if (key == '-') {
        // The sign changes only if the mirrored value is allowed. With a minimum of -5 and a value
        // of 7 the key does nothing, where SetValue alone would jump to -5.
        if (FMinValue <= -std::fabs(FValue)) SetValue(-std::fabs(FValue));
    } else if (key == '+') {
        if (std::fabs(FValue) <= FMaxValue) SetValue(std::fabs(FValue));
    } else if (key >= '0' && key <= '9') {
        SetDigit(FEditPos, key - '0');
        // The position moves on even if the limits kept the typed digit from being taken over.
        if (FEditPos < FNumDigits - 1) SetEditPos(FEditPos + 1);
    }
    vcl::TCustomControl::KeyPress(key);
}

void TNumericEdit::DoEnter() {
    vcl::TCustomControl::DoEnter();
    // The focus is back inside, so an earlier departure by Shift+Tab must no longer affect the
    // editor's next DoEnter.
    if (FValueEdit) FValueEdit->FReadoutLeft = false;
    FFocused = true;
    Invalidate();
}

void TNumericEdit::DoExit() {
    FFocused = false;
    // Leaving towards the editor itself can only be Shift+Tab (a click on the
    // editor focuses the read-out or opens the slider).
    if (FValueEdit) FValueEdit->FReadoutLeft = QApplication::focusWidget() == FValueEdit->Widget();
    Invalidate();
    vcl::TCustomControl::DoExit();
}

void TNumericEdit::Paint() {
    const int W = ClientWidth(), H = ClientHeight();
    if (W <= 0 || H <= 0) return;
    // The control's backing image is the off-screen picture, shown in one step.
    TCanvas& c = *Canvas();
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    // Border.
    DrawFrame3D(c, rtl::Rect(0, 0, W, H), false, false);
    // The two button rows.
    c.Brush()->SetColor(vcl::clBtnFace);
    c.FillRect(rtl::Rect(1, 1, W - 1, FBtnHeight + 1));
    c.FillRect(rtl::Rect(1, H - FBtnHeight - 1, W - 1, H - 1));
    const int N = FNumDigits, CW = FCellWidth, BH = FBtnHeight;
    for (int k = 0; k <= N; ++k) {
        const TRect up = rtl::Rect(k * CW + 1, 1, k * CW + 1 + CW, 1 + BH);
        // A button is drawn lowered while its index equals the pressed one. With -1 stored, every
        // cell compares unequal and appears raised.
        DrawFrame3D(c, up, k != FPressedUp, true);
        DrawArrow(c, up.Left, up.Top, CW, BH, vcl::clBtnText, 0);
        const TRect dn = rtl::Rect(k * CW + 1, H - 1 - BH, k * CW + 1 + CW, H - 1);
        DrawFrame3D(c, dn, k != FPressedDown, true);
        DrawArrow(c, dn.Left, dn.Top, CW, BH, vcl::clBtnText, 2);
    }
    // Covers the pixels lost when the width was divided into cells with a blank raised piece. A
    // width of 60 with 4 digits and cells of 11 leaves x = 56 to 58; gaps of two pixels or fewer
    // are left alone.
    if (N * CW + 1 + CW < W - 3) {
        DrawFrame3D(c, rtl::Rect((N + 1) * CW + 1, 1, W - 1, 1 + BH), true, true);
        DrawFrame3D(c, rtl::Rect((N + 1) * CW + 1, H - 1 - BH, W - 1, H - 1), true, true);
    }
    // The value panel.
    c.Brush()->SetColor(FColor);
    c.Pen()->SetColor(FFrameColor);
    c.Rectangle(1, BH, W - 1, H - BH - 1);
    c.SetFont(Font());
    for (int k = 0; k <= N; ++k) {
        TRect cell = rtl::Rect(k * CW + 1, BH, k * CW + CW, H - BH - 1);
        if (k == 0) {
            // Zero shows no sign at all.
            const char* sign = FValue < 0 ? "-" : FValue > 0 ? "+" : "";
            if (*sign) {
                c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
                c.Font()->SetColor(Font()->Color());
                drawTextCached(c, sign, cell, vcl::DT_SINGLELINE | vcl::DT_CENTER | vcl::DT_VCENTER);
            }
            continue;
        }
        cell = shrink(cell, 1);
        const std::string digit(1, static_cast<char>('0' + GetDigit(k - 1)));
        // The digit being edited stands out only with the focus; FEditPos itself is kept when the
        // focus leaves.
        if (FFocused && k - 1 == FEditPos) {
            c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
            c.Brush()->SetColor(vcl::clHighlight);
            c.FillRect(cell);
            c.Font()->SetColor(vcl::clHighlightText);
        } else {
            c.Font()->SetColor(Font()->Color());
        }
        c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        drawTextCached(c, digit, cell, vcl::DT_SINGLELINE | vcl::DT_CENTER | vcl::DT_VCENTER);
    }
    const int d = FDecSeparatorPos;
    if (d > 0) {
        c.Font()->SetColor(Font()->Color());
        c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        const std::string sep(1, FDecSeparator);
        // Centres the separator on the boundary between two cells. With N = 4, d = 2 and cells of
        // 11, the boundary is at 33; a separator 3 wide starts at 33 - 1 + 1 = 33, with two digits
        // on either side.
        const int x = (N - d + 1) * CW - c.TextWidth(sep) / 2 + 1;
        const int y = (H - c.TextHeight("0")) / 2;
        textOutCached(c, x, y, sep);
    }
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
}

// ---- TColors ---------------------------------------------------------------------------

TColors::TColors(rtl::TComponent* owner) : FOwner(dynamic_cast<vcl::TCustomControl*>(owner)) {
    // FLight and FDark are derived from FSliderBorder and kept, so SetSliderBorder has to compute
    // them again whenever that colour changes.
    ColorUtils::GetHighlightShadow(FSliderBorder, FLight, FDark, 5, 4);
}

void TColors::changed() {
    if (FOwner) FOwner->Invalidate();
}

// Covers the colours that need no more than store and repaint. The number colours and the slider
// border have further work to do and are written out below.
#define QW_COLOR_SETTER(Name)                   \
    void TColors::Set##Name(TColor v) {          \
        if (v == F##Name) return;                \
        F##Name = v;                             \
        changed();                               \
    }
QW_COLOR_SETTER(Background)
QW_COLOR_SETTER(Ruler)
QW_COLOR_SETTER(SliderTop)
QW_COLOR_SETTER(SliderMark)
QW_COLOR_SETTER(TickMarks)
#undef QW_COLOR_SETTER

void TColors::SetNumBackground(TColor v) {
    if (v == FNumBackground) return;
    FNumBackground = v;
    changed();
    // The same class serves the slider, where the cast gives null and the step is skipped. The
    // read-out is tested as well, because the editor builds its palette before it has one.
    if (auto* ve = dynamic_cast<TZelValueEdit*>(FOwner); ve && ve->Readout()) ve->Readout()->SetColor(v);
}

void TColors::SetNumFrame(TColor v) {
    if (v == FNumFrame) return;
    FNumFrame = v;
    changed();
    if (auto* ve = dynamic_cast<TZelValueEdit*>(FOwner); ve && ve->Readout()) ve->Readout()->SetFrameColor(v);
}

void TColors::SetSliderBorder(TColor v) {
    if (v == FSliderBorder) return;
    FSliderBorder = v;
    ColorUtils::GetHighlightShadow(v, FLight, FDark, 5, 4);
    changed();
}

void TColors::Assign(rtl::TPersistent* source) {
    auto* s = dynamic_cast<TColors*>(source);
    if (!s) {
        rtl::TPersistent::Assign(source);
        return;
    }
    // Copies through the setters so that unchanged colours cause no repaint, while the derived
    // shades and the editor's read-out follow those that do change.
    SetBackground(s->FBackground);
    SetNumBackground(s->FNumBackground);
    SetNumFrame(s->FNumFrame);
    SetRuler(s->FRuler);
    SetSliderBorder(s->FSliderBorder);
    SetSliderTop(s->FSliderTop);
    SetSliderMark(s->FSliderMark);
    SetTickMarks(s->FTickMarks);
}

// ---- TSliderEdit ---------------------------------------------------------------------

TSliderEdit::TSliderEdit(rtl::TComponent* owner)
    : vcl::TCustomControl(owner), FColors(std::make_unique<TColors>(this)) {
    setupFont(Font());
    SetTabStop(false);
    SetBounds(Left(), Top(), 36, 140);
    RecalcDisplayHeight();
}

TSliderEdit::~TSliderEdit() = default;

void TSliderEdit::RecalcDisplayHeight() { FDisplayHeight = measureHeight(Font(), "0") + 2; }

void TSliderEdit::SyncBitmap() {}

void TSliderEdit::SetBevelStyle(TPanelBevel v) {
    if (v == FBevelStyle) return;
    FBevelStyle = v;
    Invalidate();
}
void TSliderEdit::SetBevelWidth(int v) {
    if (v == FBevelWidth) return;
    FBevelWidth = v;
    Invalidate();
}
void TSliderEdit::SetBorderWidth(int v) {
    if (v == FBorderWidth) return;
    FBorderWidth = v;
    Invalidate();
}
void TSliderEdit::SetColors(TColors* v) {
    // Copies the colours into the slider's own palette, and v stays with the caller. A null
    // pointer changes no colour.
    if (v) FColors->Assign(v);
    Invalidate();
}
void TSliderEdit::SetDisplayWidth(int v) {
    if (v == FDisplayWidth) return;
    FDisplayWidth = v;
    // In the vertical layout DisplayRect spans the full inner width and does not use this value.
    if (FRulerDirection == TRulerDirection::rdHorizontal) Invalidate();
}
void TSliderEdit::SetFocusRect(bool v) {
    if (v == FFocusRect) return;
    FFocusRect = v;
    if (FFocused) Invalidate();
}
void TSliderEdit::SetMaxValue(int32_t v) {
    if (v == FRange.Max()) return;
    // The limit goes in first, because SetValue clamps against the range as it is then.
    FRange.SetMax(v);
    if (FRange.Position() > v) SetValue(v);
    Invalidate();
}
void TSliderEdit::SetMinValue(int32_t v) {
    if (v == FRange.Min()) return;
    FRange.SetMin(v);
    if (FRange.Position() < v) SetValue(v);
    Invalidate();
}
void TSliderEdit::SetRulerDirection(TRulerDirection v) {
    if (v == FRulerDirection) return;
    FRulerDirection = v;
    // Width and height change places, so 36 by 140 becomes 140 by 36. While loading, the stored
    // bounds are left as they are.
    if (!IsLoading()) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}
void TSliderEdit::SetSliderWidth(int v) {
    if (v == FSliderWidth) return;
    FSliderWidth = v;
    Invalidate();
}
void TSliderEdit::SetSpinBtnHeight(int v) {
    if (v == FSpinBtnHeight) return;
    FSpinBtnHeight = v;
    Invalidate();
}
void TSliderEdit::SetTickStyle(TTickStyle v) {
    if (v == FTickStyle) return;
    FTickStyle = v;
    Invalidate();
}

void TSliderEdit::SetValue(int64_t v) {
    if (v == FRange.Position()) return;
    const int32_t c = FRange.Clamp(v);
    // The editor receives the clamped position even if nothing moved, so the two agree afterwards.
    // Only a change reported by SetPosition raises OnChange.
    const bool changed = FRange.SetPosition(c);
    Invalidate();
    if (FValueEdit) FValueEdit->SetValue(static_cast<Extended>(FRange.Position()));
    if (changed && OnChange) OnChange(this);
}

TRect TSliderEdit::InnerRect() const {
    // The common base of all the part rectangles below; a change here moves every part together.
    TRect r = ClientRect();
    if (FBevelStyle != TPanelBevel::bvNone) r = shrink(r, FBevelWidth);
    return shrink(r, FBorderWidth);
}

TRect TSliderEdit::DisplayRect() const {
    const TRect I = InnerRect();
    if (FRulerDirection == TRulerDirection::rdVertical) return rtl::Rect(I.Left, I.Top, I.Right, I.Top + FDisplayHeight);
    return rtl::Rect(I.Right - FDisplayWidth, I.Top, I.Right, I.Top + FDisplayHeight);
}

TRect TSliderEdit::SpinRect() const {
    const TRect I = InnerRect();
    if (FRulerDirection == TRulerDirection::rdVertical)
        return rtl::Rect(I.Left, I.Top + FDisplayHeight + 1, I.Right, I.Top + FDisplayHeight + FSpinBtnHeight + 1);
    return rtl::Rect(I.Right - FDisplayWidth, I.Bottom - FSpinBtnHeight, I.Right, I.Bottom);
}

TRect TSliderEdit::RulerRect() const {
    // Vertical layout from top to bottom, for an inner height of 140, a display 18 high and spin
    // buttons 12 high: display 0 to 18, spin 19 to 31, ruler 33 to 127, zero and close 128 to 140.
    // The horizontal layout keeps 17 pixels at the left and the display column at the right free.
    const TRect I = InnerRect();
    if (FRulerDirection == TRulerDirection::rdVertical)
        return rtl::Rect(I.Left, I.Top + FDisplayHeight + FSpinBtnHeight + 3, I.Right, I.Bottom - 13);
    return rtl::Rect(I.Left + 17, I.Top, I.Right - FDisplayWidth - 2, I.Bottom);
}

TRect TSliderEdit::ZeroRect() const {
    const TRect I = InnerRect();
    if (FRulerDirection == TRulerDirection::rdVertical) {
        const int w = (I.Right - I.Left) / 2;
        return rtl::Rect(I.Left, I.Bottom - 12, I.Left + w, I.Bottom);
    }
    return rtl::Rect(I.Left, I.Top, I.Left + 15, I.Top + 12);
}

TRect TSliderEdit::CloseRect() const {
    const TRect I = InnerRect();
    if (FRulerDirection == TRulerDirection::rdVertical) {
        // Measured from the right edge, so with an odd width the spare column stays between this
        // button and the zero button: 33 gives two buttons of 16.
        const int w = (I.Right - I.Left) / 2;
        return rtl::Rect(I.Right - w, I.Bottom - 12, I.Right, I.Bottom);
    }
    return rtl::Rect(I.Left, I.Bottom - 12, I.Left + 15, I.Bottom);
}

int TSliderEdit::TrackLength() const {
    // How far the knob can move: the ruler without the knob and its frame. A vertical ruler 94
    // high with a knob of 20 leaves 72. A very small control can give 0 or less, which dragTo
    // checks for.
    const TRect r = RulerRect();
    if (FRulerDirection == TRulerDirection::rdVertical) return r.Height() - FSliderWidth - 2;
    return r.Width() - FSliderWidth - 1;
}

int TSliderEdit::ValueToPixel(int64_t v) const {
    return ZelValEdt::ValueToPixel(TrackLength(), FRange.Min(), FRange.Max(), v);
}

TRect TSliderEdit::KnobRect() const {
    const TRect r = RulerRect();
    // The vertical ruler grows upwards, so the offset is taken from the bottom. On a ruler from 33
    // to 127 with a knob of 20, p = 0 gives 106 to 126 and p = 72 gives 34 to 54, just inside the
    // frame at both ends.
    const int p = ValueToPixel(FRange.Position());
    if (FRulerDirection == TRulerDirection::rdHorizontal)
        return rtl::Rect(r.Left + p + 1, r.Top + 1, r.Left + p + 1 + FSliderWidth, r.Bottom - 1);
    return rtl::Rect(r.Left + 1, r.Bottom - p - FSliderWidth - 1, r.Right - 1, r.Bottom - p - 1);
}

void TSliderEdit::StepValue(bool decrease, TShiftState shift) {
    // Shift takes precedence over Ctrl when both are held.
    int amount = FSmallChange;
    if (shift.Contains(TShiftStateItem::ssShift)) amount = FMediumChange;
    else if (shift.Contains(TShiftStateItem::ssCtrl)) amount = FLargeChange;
    FPressed = decrease ? TPressedPart::ppDown : TPressedPart::ppUp;
    // Added in 64 bits, since a position near the end of the int32 range would overflow. SetValue
    // then narrows the result to the slider's own limits.
    const int64_t v = static_cast<int64_t>(FRange.Position()) + (decrease ? -static_cast<int64_t>(amount) : amount);
    SetValue(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    Invalidate();
}

void TSliderEdit::Loaded() {
    vcl::TCustomControl::Loaded();
    if (FRange.Max() == FRange.Min()) {
        // Both limits at 0 count as not set and get the range -128 to 127. Any other equal pair is
        // widened by one.
        if (FRange.Max() == 0) {
            SetMaxValue(127);
            SetMinValue(-128);
        } else {
            SetMaxValue(FRange.Min() + 1);
        }
    }
    RecalcDisplayHeight();
}

void TSliderEdit::CMFontChanged() {
    vcl::TCustomControl::CMFontChanged();
    if (!IsLoading()) RecalcDisplayHeight();
    Invalidate();
}

void TSliderEdit::Resize() {
    SyncBitmap();
    vcl::TCustomControl::Resize();
}

void TSliderEdit::askHide() {
    // HideSlider detaches this slider and queues it for deletion. The object outlives the current
    // event, but FValueEdit is null afterwards, which is why most callers return at once.
    if (FValueEdit) FValueEdit->HideSlider();
}

void TSliderEdit::dragTo(int x, int y) {
    const TRect r = RulerRect();
    const int tl = TrackLength();
    if (tl <= 0) return;
    // Converts the pointer to knob travel, measured at the middle of the knob. On a vertical ruler
    // ending at 127 with a knob of 20, y = 116 gives 0 and each pixel higher adds one.
    const int64_t e = FRulerDirection == TRulerDirection::rdHorizontal
                          ? static_cast<int64_t>(x) - (r.Left + 1 + FSliderWidth / 2)
                          : static_cast<int64_t>(r.Bottom - 1 - FSliderWidth / 2) - y;
    int32_t v = 0;
    // If no value can be derived, v is not used and the position stays where it was.
    if (PixelToValue(tl, FRange.Min(), FRange.Max(), e, v)) SetValue(v);
}

namespace {
// Leaves out the outermost pixels, so a press on a button's border does not count as a press on
// the button.
bool strictlyInside(const TRect& r, int x, int y) { return x > r.Left && x < r.Right - 1 && y > r.Top && y < r.Bottom - 1; }
}  // namespace

void TSliderEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseDown(button, shift, x, y);
    FDragging = true;
    if (CanFocus() && !Focused()) SetFocus();
    const TRect sr = SpinRect();
    if (strictlyInside(sr, x, y)) {
        // The right half is the button with the downward arrow, matching the order in paintStatic.
        StepValue(x > sr.Left + sr.Width() / 2, shift);
    } else if (strictlyInside(ZeroRect(), x, y)) {
        FPressed = TPressedPart::ppZero;
        SetValue(0);
        Invalidate();
    } else if (FValueEdit && strictlyInside(CloseRect(), x, y)) {
        askHide();
        return;
    } else if (!FMouseOpened && button == TMouseButton::mbLeft) {
        dragTo(x, y);
    }
}

void TSliderEdit::MouseMove(TShiftState shift, int x, int y) {
    if (shift.Contains(TShiftStateItem::ssLeft)) dragTo(x, y);
    vcl::TCustomControl::MouseMove(shift, x, y);
}

void TSliderEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    vcl::TCustomControl::MouseUp(button, shift, x, y);
    FDragging = false;
    // The release of the button that opened the slider closes it. The value needs no handing over,
    // as SetValue has passed every step on already.
    if (FMouseOpened && FValueEdit) {
        askHide();
        return;
    }
    if (!FMouseOpened) {
        FPressed = TPressedPart::ppNone;
        Invalidate();
    }
}

void TSliderEdit::CMCancelMode() {
    FDragging = false;
    FPressed = TPressedPart::ppNone;
    Invalidate();
    // A slider opened by a press lives as long as that press: a lost press closes it.
    if (FMouseOpened && FValueEdit) askHide();
}

bool TSliderEdit::MouseWheel(TShiftState shift, int wheelDelta, int x, int y) {
    if (vcl::TCustomControl::MouseWheel(shift, wheelDelta, x, y)) return true;
    if (wheelDelta == 0) return false;
    // Shift picks FLargeChange for the wheel, while StepValue uses FMediumChange for it.
    const int64_t amount = shift.Contains(TShiftStateItem::ssShift) ? FLargeChange : FSmallChange;
    const int64_t v = static_cast<int64_t>(FRange.Position()) + (wheelDelta > 0 ? amount : -amount);
    SetValue(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return true;
}

void TSliderEdit::KeyDown(uint16_t& key, TShiftState shift) {
    TShiftState withShift = shift;
    // Page Up and Page Down are treated as an arrow key with Shift, and so move by FMediumChange.
    withShift.Include(TShiftStateItem::ssShift);
    switch (key) {
    case vcl::VK_LEFT:
    case vcl::VK_DOWN: StepValue(true, shift); break;
    case vcl::VK_RIGHT:
    case vcl::VK_UP: StepValue(false, shift); break;
    case vcl::VK_PRIOR: StepValue(false, withShift); break;
    case vcl::VK_NEXT: StepValue(true, withShift); break;
    case vcl::VK_HOME: SetValue(FRange.Min()); break;
    case vcl::VK_END: SetValue(FRange.Max()); break;
    case '0': SetValue(0); break;
    case vcl::VK_ESCAPE:
    case vcl::VK_RETURN:
        // Escape and Return both close the slider and keep the value reached; there is no going
        // back to the earlier one. The inherited handling is skipped because the slider is already
        // detached.
        if (FValueEdit) {
            askHide();
            return;
        }
        break;
    default: break;
    }
    vcl::TCustomControl::KeyDown(key, shift);
}

void TSliderEdit::KeyUp(uint16_t& key, TShiftState shift) {
    FPressed = TPressedPart::ppNone;
    Invalidate();
    vcl::TCustomControl::KeyUp(key, shift);
}

void TSliderEdit::DoEnter() {
    vcl::TCustomControl::DoEnter();
    FFocused = true;
    Invalidate();
}

void TSliderEdit::DoExit() {
    // Remembered before the flag is cleared, so that losing the focus closes the slider only if it
    // really had it. With the flag already down, a second exit caused by the closing asks for
    // nothing more.
    const bool was = FFocused;
    FFocused = false;
    if (was && FValueEdit) {
        askHide();
    } else {
        Invalidate();
    }
    vcl::TCustomControl::DoExit();
}

// Draws all that stays the same while the knob moves; Paint adds the focus rectangle and the knob.
// Whatever is drawn here, apart from the value text, must also be reflected in staticKey, or Paint
// would go on showing an old picture.
void TSliderEdit::paintStatic(TCanvas& c, bool withText) {
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    TRect r = ClientRect();
    if (FBevelStyle != TPanelBevel::bvNone) {
        // One ring per pixel of bevel width, each inside the one before. What is left of r is then
        // the area to fill.
        for (int i = 0; i < FBevelWidth; ++i) {
            DrawFrame3D(c, r, FBevelStyle == TPanelBevel::bvRaised, false);
            r = shrink(r, 1);
        }
    }
    c.Brush()->SetColor(FColors->Background());
    c.FillRect(r);
    const bool vertical = FRulerDirection == TRulerDirection::rdVertical;
    const unsigned centred = vcl::DT_SINGLELINE | vcl::DT_CENTER | vcl::DT_VCENTER;

    // Value display.
    TRect d = DisplayRect();
    c.Brush()->SetColor(FColors->NumBackground());
    c.FillRect(d);
    if (withText) {
        c.SetFont(Font());
        c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        TRect t = d;
        ColorUtils::DrawTextInRect(c, std::to_string(FRange.Position()), t, centred);
        c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    }
    DrawFrame3D(c, d, false, false);

    // Spin buttons.
    const TRect sr = SpinRect();
    // With an odd width one column stays free between the two buttons.
    const int half = sr.Width() / 2;
    const TRect upR = rtl::Rect(sr.Left, sr.Top, sr.Left + half, sr.Bottom);
    const TRect dnR = rtl::Rect(sr.Right - half, sr.Top, sr.Right, sr.Bottom);
    for (int i = 0; i < 2; ++i) {
        const TRect& b = i == 0 ? upR : dnR;
        c.Brush()->SetColor(vcl::clBtnFace);
        c.FillRect(b);
        DrawFrame3D(c, b, FPressed != (i == 0 ? TPressedPart::ppUp : TPressedPart::ppDown), true);
        DrawArrow(c, b.Left, b.Top, b.Width(), b.Height(), vcl::clBtnText, i == 0 ? 0 : 2);
    }

    // Zero and close buttons.
    auto smallButton = [&](const TRect& b, bool raised, const char* text, TColor color) {
        c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        c.Brush()->SetColor(vcl::clBtnFace);
        c.FillRect(b);
        DrawFrame3D(c, b, raised, true);
        // Changes the font on the canvas, so the value text needs the control's font set again
        // when it is drawn after this.
        c.Font()->SetName("Small Fonts");
        c.Font()->SetSize(6);
        c.Font()->SetStyle({});
        c.Font()->SetColor(color);
        c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        TRect t = b;
        c.DrawText(text, t, centred);
        c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    };
    smallButton(ZeroRect(), FPressed != TPressedPart::ppZero, "0", vcl::clBtnText);
    // Without an editor there is nothing to close the slider for, and MouseDown ignores the area
    // too.
    if (FValueEdit) smallButton(CloseRect(), true, "X", vcl::clRed);

    // Ruler.
    const TRect rr = RulerRect();
    c.Brush()->SetColor(FColors->Ruler());
    c.FillRect(rr);
    DrawFrame3D(c, rr, false, false);
    // The groove starts and ends half a knob away from the ruler's ends, so that it covers the way
    // the middle of the knob travels.
    const int hs = FSliderWidth / 2;
    TRect groove;
    if (vertical) {
        const int gl = rr.Left + (rr.Width() - 2) / 2;
        groove = rtl::Rect(gl, rr.Top + hs, gl + 3, rr.Bottom - hs);
    } else {
        const int gt = rr.Top + (rr.Height() - 2) / 2;
        groove = rtl::Rect(rr.Left + hs, gt, rr.Right - hs, gt + 3);
    }
    DrawFrame3D(c, groove, false, false);
    c.Pen()->SetColor(vcl::clBlack);
    c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    c.Rectangle(shrink(groove, 1));
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);

    // Ticks.
    if (FTickStyle != TTickStyle::tsNone) {
        // Each mark has one piece on either side of the groove. On a ruler 34 wide starting at 0,
        // the middle is 17 and the long marks have length 9: from 4 to 13 and from 22 to 31.
        const int mid = (vertical ? rr.Width() : rr.Height()) / 2;
        const int k = (vertical ? rr.Left : rr.Top) + mid;
        const int g0 = vertical ? groove.Top : groove.Left;
        const int g1 = (vertical ? groove.Bottom : groove.Right) - 1;
        auto tick = [&](int q, int n) {
            if (vertical) {
                line(c, k - 4 - n, q, k - 4, q);
                line(c, k + 5, q, k + 5 + n, q);
            } else {
                line(c, q, k - 4 - n, q, k - 4);
                line(c, q, k + 5, q, k + 5 + n);
            }
        };
        c.Pen()->SetColor(FColors->TickMarks());
        c.Pen()->SetWidth(2);
        tick(g0 + 1, mid - 8);
        tick(g1, mid - 8);
        // If one of the limits is 0, the mark at that end already shows it.
        if (FRange.Min() != 0 && FRange.Max() != 0)
            tick(vertical ? g1 - ValueToPixel(0) : g0 + 1 + ValueToPixel(0), mid - 8);
        if (FTickStyle == TTickStyle::tsAll) {
            c.Pen()->SetWidth(1);
            // Nine short marks split the groove into ten parts. Each is computed from the start,
            // so rounding does not build up: a groove 100 long has them 10, 20 and so on up to 90
            // pixels from g0.
            const float s = static_cast<float>(g1 - g0 + 1) / 10.0f;
            for (int j = 1; j <= 9; ++j) tick(g0 + static_cast<int>(Nearest(static_cast<double>(j * s))), 3);
        }
        c.Pen()->SetWidth(1);
    }
}

// Lists everything paintStatic depends on. Colours go in as pixel values, so a system colour that
// now gives another pixel also causes a new picture. Anything added to paintStatic has to be added
// here too.
std::vector<long long> TSliderEdit::staticKey() const {
    const TRect rects[] = {ClientRect(), DisplayRect(), SpinRect(), ZeroRect(), CloseRect(), RulerRect()};
    std::vector<long long> k;
    k.reserve(64);
    for (const TRect& r : rects) k.insert(k.end(), {r.Left, r.Top, r.Right, r.Bottom});
    for (TColor col : {FColors->Background(), FColors->NumBackground(), FColors->Ruler(), FColors->TickMarks(),
                       vcl::clBtnFace, vcl::clBtnHighlight, vcl::clBtnShadow, vcl::clWindowFrame, vcl::clBtnText,
                       vcl::clRed, vcl::clBlack})
        k.push_back(static_cast<long long>(gfx::ToPixel(col)));
    k.insert(k.end(), {static_cast<long long>(FBevelStyle), FBevelWidth, static_cast<long long>(FPressed),
                       FValueEdit != nullptr, FSliderWidth, static_cast<long long>(FRulerDirection),
                       static_cast<long long>(FTickStyle), FRange.Min(), FRange.Max(),
                       FRange.Min() != 0 && FRange.Max() != 0 ? ValueToPixel(0) : 0,
                       Font()->Height(), static_cast<long long>(Font()->Pitch()),
                       static_cast<long long>(styleBits(Font()->Style()))});
    // The name varies in length and therefore comes last, which leaves all other entries at fixed
    // places.
    for (char ch : Font()->Name()) k.push_back(ch);
    return k;
}

void TSliderEdit::Paint() {
    const int W = ClientWidth(), H = ClientHeight();
    if (W <= 0 || H <= 0) return;
    // The control's backing image is the off-screen picture, shown in one step.
    TCanvas& c = *Canvas();
    const bool vertical = FRulerDirection == TRulerDirection::rdVertical;
    const unsigned centred = vcl::DT_SINGLELINE | vcl::DT_CENTER | vcl::DT_VCENTER;
    const TRect d = DisplayRect();
    gfx::Image* img = c.Target();
    // The value text goes last over the unchanging picture only when nothing else
    // is drawn over the display.
    auto meets = [&](const TRect& o) {
        // Edges are half open, so rectangles that merely touch do not count as overlapping.
        return o.Left < d.Right && d.Left < o.Right && o.Top < d.Bottom && d.Top < o.Bottom;
    };
    // The image must have exactly the client size, because the stored layer is copied back as one
    // flat block. If another part covers the display, the text has to be drawn in its usual place
    // in the sequence instead.
    const bool separate = img && img->Width() == W && img->Height() == H && !meets(SpinRect()) &&
                          !meets(ZeroRect()) && (!FValueEdit || !meets(CloseRect())) && !meets(RulerRect());
    if (!separate) {
        paintStatic(c, true);
    } else {
        std::vector<long long> key = staticKey();
        const size_t n = static_cast<size_t>(W) * static_cast<size_t>(H);
        if (key != FStaticKey || FStaticLayer.size() != n) {
            paintStatic(c, false);
            // Taken before the text, focus rectangle and knob are drawn, so the layer holds
            // nothing that changes with the value.
            FStaticLayer.assign(img->Bits(), img->Bits() + n);
            FStaticKey = std::move(key);
        } else {
            std::copy(FStaticLayer.begin(), FStaticLayer.end(), img->Bits());
        }
        // paintStatic may have left the font of the small buttons on the canvas.
        c.SetFont(Font());
        c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        drawTextCached(c, std::to_string(FRange.Position()), d, centred);
        c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        // Drawn once more over the text, which may have reached into the frame. The order is the
        // same as in paintStatic.
        DrawFrame3D(c, d, false, false);
    }
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    const TRect rr = RulerRect();

    // Focus rectangle.
    if (FFocusRect && FFocused && !FDragging) {
        TRect f = shrink(rr, 2);
        if (vertical) f.Top += 1;
        // DrawDottedLine takes its colour from the brush.
        c.Brush()->SetColor(vcl::clBlack);
        DrawDottedLine(c, f.Left + 1, f.Top, f.Width() - 2, true);
        DrawDottedLine(c, f.Left + 1, f.Bottom - 1, f.Width() - 2, true);
        DrawDottedLine(c, f.Left, f.Top + 1, f.Height() - 2, false);
        DrawDottedLine(c, f.Right - 1, f.Top + 1, f.Height() - 2, false);
    }

    // Knob.
    TRect kr = KnobRect();
    c.Brush()->SetColor(FColors->SliderTop());
    c.Pen()->SetColor(vcl::clBlack);
    c.Rectangle(kr);
    kr = shrink(kr, 1);
    DrawFrame3DColors(c, kr, true, false, FColors->KnobLight(), FColors->KnobDark());
    kr = shrink(kr, 1);
    DrawFrame3DColors(c, kr, true, false, FColors->KnobLight(), FColors->KnobDark());
    c.Pen()->SetColor(FColors->SliderMark());
    c.Pen()->SetWidth(2);
    if (vertical) {
        // kr has been shrunk twice by now, and the 2 takes that back: a knob from 34 with width 20
        // has kr.Top = 36, and 36 + 10 - 2 = 44 is its middle.
        const int y = kr.Top + FSliderWidth / 2 - 2;
        line(c, kr.Left + 1, y, kr.Right - 1, y);
    } else {
        const int x = kr.Left + FSliderWidth / 2 - 2;
        line(c, x, kr.Top + 1, x, kr.Bottom - 1);
    }
    c.Pen()->SetWidth(1);
}

// ---- TZelValueEdit ------------------------------------------------------------------

TZelValueEdit::TZelValueEdit(rtl::TComponent* owner)
    : vcl::TCustomControl(owner), FColors(std::make_unique<TColors>(this)) {
    setupFont(Font());
    SetBounds(Left(), Top(), 60, 100);
    // The editor is the component owner, so DestroyComponents frees the read-out in the
    // destructor.
    FReadout = new TNumericEdit(this);
    FReadout->SetParent(this);
    FReadout->SetValueEdit(this);
    FReadout->Font()->Assign(Font());
    // The palette existed before the read-out did, so its number colours are handed over here
    // once; later changes come through the setters of TColors.
    FReadout->SetColor(FColors->NumBackground());
    FReadout->SetFrameColor(FColors->NumFrame());
    FReadout->SetBtnHeight(FSpinBtnHeight);
    calcInset();
    // Needed in addition to calcInset, which does the layout only if the inset differs from the
    // stored one.
    layoutReadout();
    if (QWidget* w = Widget()) w->setAccessibleName(QStringLiteral("Wert"));
}

TZelValueEdit::~TZelValueEdit() {
    FDestroying = true;
    Destroying();
    // Only the confinement is left to undo: the read-out and the slider go with us.
    liftConfinement();
    if (FSlider) {
        TSliderEdit* s = FSlider;
        // Cleared and detached before the delete, so that neither a notification nor the slider's
        // own shutdown leads back into this half-destroyed editor.
        FSlider = nullptr;
        s->SetValueEdit(nullptr);
        delete s;
    }
    DestroyComponents();
    FReadout = nullptr;
    FHistoryMenu = nullptr;
}

void TZelValueEdit::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    vcl::TCustomControl::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove) return;
    // A child can be freed by someone else as well. Every use of these pointers tests for null and
    // depends on this reset.
    if (component == FReadout) FReadout = nullptr;
    if (component == FSlider) FSlider = nullptr;
    if (component == FHistoryMenu) FHistoryMenu = nullptr;
}

void TZelValueEdit::calcInset() {
    // Screws, bevel and border add up: 10 + 2 + 3 moves the content in by 15 pixels on each side.
    // The bevel counts only while it is shown.
    const int inset = (FShowScrews ? FScrewSize : 0) + (FBevelStyle != TPanelBevel::bvNone ? FBevelWidth : 0) + FBorderWidth;
    if (inset == FInset) return;
    FInset = inset;
    layoutReadout();
}

void TZelValueEdit::layoutReadout() {
    if (!FReadout) return;
    const int n = FReadout->NumDigits() + 1;
    // Makes the width a whole number of cells plus the two border pixels, so the read-out has no
    // gap at its right. A width of 60 with inset 4 and 4 digits gives 52 / 5 * 5 + 2 = 52, centred
    // at Left 4.
    const int w = std::max(0, (Width() - 2 * FInset) / n) * n + 2;
    FReadout->SetBounds(Width() / 2 - w / 2, FInset, w, FReadout->Height());
}

void TZelValueEdit::SetBevelStyle(TPanelBevel v) {
    if (v == FBevelStyle) return;
    FBevelStyle = v;
    calcInset();
    Invalidate();
}
void TZelValueEdit::SetBevelWidth(int v) {
    if (v == FBevelWidth) return;
    FBevelWidth = v;
    calcInset();
    Invalidate();
}
void TZelValueEdit::SetBorderWidth(int v) {
    if (v == FBorderWidth) return;
    FBorderWidth = v;
    calcInset();
    Invalidate();
}
void TZelValueEdit::SetColors(TColors* v) {
    if (v) FColors->Assign(v);
    if (FReadout) {
        FReadout->SetColor(FColors->NumBackground());
        FReadout->SetFrameColor(FColors->NumFrame());
    }
    Invalidate();
}
void TZelValueEdit::SetDecSeparator(char v) {
    if (v == FDecSeparator) return;
    FDecSeparator = v;
    if (FReadout) FReadout->SetDecSeparator(v);
}
void TZelValueEdit::SetDecSeparatorPos(int v) {
    if (v == FDecSeparatorPos) return;
    FDecSeparatorPos = v;
    if (!FReadout) return;
    FReadout->SetDecSeparatorPos(v);
    if (IsLoading()) return;  // Loaded() applies the limits once everything is stored
    // Repeats for the editor's copy of the limits what the read-out has just done to its own, so
    // the two stay in step.
    const Extended l = FReadout->MaxMagnitude();
    if (FMaxValue > l) FMaxValue = l;
    if (std::fabs(FMinValue) > l) FMinValue = -l;
}
void TZelValueEdit::SetFocusRect(bool v) {
    if (v == FFocusRect) return;
    FFocusRect = v;
    Invalidate();
}

void TZelValueEdit::SetMaxValue(Extended x) {
    if (std::isnan(x) || x == FMaxValue) return;
    // Digits and separator may still be to come, and with them the largest value allowed. Loaded
    // does the checking.
    if (IsLoading()) {
        FMaxValue = x;
        return;
    }
    const Extended l = FReadout ? FReadout->MaxMagnitude() : std::numeric_limits<Extended>::max();
    // A maximum at or below the minimum is moved just above it: with a minimum of 10, a wish for 4
    // becomes 11.
    if (x <= FMinValue) x = FMinValue + 1;
    else if (std::fabs(x) > l) x = l;
    // The editor's limit is in force before the value is clamped, and the read-out's own limit
    // follows once its value fits.
    FMaxValue = x;
    if (FValue > x) SetValue(x);
    if (FReadout) FReadout->SetMaxValue(x);
}

void TZelValueEdit::SetMinValue(Extended x) {
    if (std::isnan(x) || x == FMinValue) return;
    if (IsLoading()) {
        FMinValue = x;
        return;
    }
    const Extended l = FReadout ? FReadout->MaxMagnitude() : std::numeric_limits<Extended>::max();
    if (x >= FMaxValue) x = FMaxValue - 1;
    else if (std::fabs(x) > l) x = -l;
    FMinValue = x;
    if (FValue < x) SetValue(x);
    if (FReadout) FReadout->SetMinValue(x);
}

void TZelValueEdit::SetNumDigits(TNumDigits v) {
    if (v == FNumDigits) return;
    FNumDigits = v;
    if (!FReadout) return;
    FReadout->SetNumDigits(v);
    // The number of cells has changed, and with it the width that divides evenly among them.
    layoutReadout();
    FReadout->Invalidate();
}

void TZelValueEdit::SetScrewSize(TScrewSize v) {
    v = std::clamp(v, 5, 15);
    if (v == FScrewSize) return;
    FScrewSize = v;
    calcInset();
    Invalidate();
}
void TZelValueEdit::SetShowScrews(bool v) {
    if (v == FShowScrews) return;
    FShowScrews = v;
    calcInset();
    Invalidate();
}
void TZelValueEdit::SetRulerDirection(TRulerDirection v) {
    if (v == FRulerDirection) return;
    // The slider's breadth may not exceed the editor's extent across the ruler. A slider that is
    // already open is not touched; ShowSlider reads the values when it opens the next one.
    if (v == TRulerDirection::rdHorizontal) FSliderEditWidth = std::min(FSliderEditWidth, Height());
    else FSliderEditWidth = std::min(FSliderEditWidth, Width());
    FRulerDirection = v;
}
void TZelValueEdit::SetSliderEditWidth(int v) {
    v = std::min(v, FRulerDirection == TRulerDirection::rdHorizontal ? Height() : Width());
    FSliderEditWidth = v;
}
void TZelValueEdit::SetSpinBtnHeight(int v) {
    if (v == FSpinBtnHeight) return;
    FSpinBtnHeight = v;
    if (FReadout) FReadout->SetBtnHeight(v);
    calcInset();
    Invalidate();
}
void TZelValueEdit::SetSpinControlWidth(int v) {
    if (v == FSpinControlWidth) return;
    FSpinControlWidth = v;
    Invalidate();
}
void TZelValueEdit::SetTickStyle(TTickStyle v) {
    if (v == FTickStyle) return;
    FTickStyle = v;
    Invalidate();
}

void TZelValueEdit::SetValue(Extended x) {
    if (std::isnan(x) || x == FValue) return;
    if (IsLoading()) {
        FValue = x;
        return;
    }
    if (x < FMinValue) x = FMinValue;
    if (x > FMaxValue) x = FMaxValue;
    // Compared again after clamping: at a maximum of 100, setting 150 while 100 is shown changes
    // nothing and raises no event.
    if (x == FValue) return;
    // Stored before the read-out is told. Its Change calls back into this method with the same
    // value, which returns at the first test, so OnChange fires once per change.
    FValue = x;
    DrawSpinControl();
    if (FReadout) FReadout->SetValue(x);
    Change();
}

void TZelValueEdit::Change() {
    if (QWidget* w = Widget())
        w->setAccessibleDescription(QString::fromStdString(rtl::FloatToStrF(FValue, rtl::TFloatFormat::ffFixed, 18, FDecSeparatorPos)));
    if (OnChange) OnChange(this);
}

void TZelValueEdit::Loaded() {
    vcl::TCustomControl::Loaded();
    if (!FReadout) return;
    // The stored order sets the limits before the digits: apply them now, with
    // the digits and the separator position in place.
    FReadout->SetNumDigits(FNumDigits);
    FReadout->SetDecSeparatorPos(FDecSeparatorPos);
    const Extended l = FReadout->MaxMagnitude();
    Extended mx = FMaxValue, mn = FMinValue;
    // The minimum is settled first because the maximum is judged against it. If both were stored
    // as 0, the result is 0 and 1.
    if (std::fabs(mn) > l) mn = -l;
    if (mx <= mn) mx = mn + 1;
    else if (std::fabs(mx) > l) mx = l;
    FMaxValue = mx;
    FMinValue = mn;
    FReadout->SetMaxValue(mx);
    FReadout->SetMinValue(mn);
    Extended v = FValue;
    if (v < mn) v = mn;
    if (v > mx) v = mx;
    // Set before the read-out receives it, so that the read-out's callback finds an equal value
    // and goes no further.
    FValue = v;
    FReadout->SetValue(v);
    layoutReadout();
    Invalidate();
}

void TZelValueEdit::CMFontChanged() {
    vcl::TCustomControl::CMFontChanged();
    if (FReadout) FReadout->Font()->Assign(Font());
    layoutReadout();
}

void TZelValueEdit::Resize() {
    vcl::TCustomControl::Resize();
    layoutReadout();
}

TRect TZelValueEdit::SpinControlRect() const {
    TRect R = shrink(ClientRect(), FInset);
    // The dial is centred in what remains below the read-out. For a client area of 60 by 100
    // without inset, a read-out 41 high and a dial of 40, Top becomes 45 and the dial lies at left
    // 10, top 7 + 45 + 4 = 56.
    if (FReadout) R.Top = FReadout->Top() + FReadout->Height() + 4;
    const int s = FSpinControlWidth;
    const int left = (R.Right - R.Left - s) / 2 + R.Left;
    const int top = (R.Bottom - R.Top - s) / 2 + R.Top + 4;
    return rtl::Rect(left, top, left + s, top + s);
}

// Angles run anticlockwise from the top in DrawSpinControl. A DialAngle of 0 therefore points to
// the lower left, 120 straight up and 240 to the lower right.
int TZelValueEdit::PointerAngle() const { return 120 - DialAngle(FValue, FMinValue, FMaxValue); }

void TZelValueEdit::DrawSpinControl() {
    TCanvas* cp = Canvas();
    if (!cp || Width() <= 0 || Height() <= 0) return;
    TCanvas& c = *cp;
    TRect Q = SpinControlRect();
    if (FFocusRect && Focused()) DrawFocus(true);
    c.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c.Pen()->SetWidth(1);
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c.Brush()->SetColor(vcl::clBlack);
    c.Pen()->SetColor(vcl::clBlack);
    // The full disc goes first and covers the old pointer, which lets SetValue call this method
    // directly without a repaint of the whole editor.
    c.Ellipse(Q);
    Q = shrink(Q, 2);
    c.Pen()->SetWidth(2);
    c.Pen()->SetColor(FColors->KnobDark());
    // Arcs run anticlockwise from the first point to the second, so this is the lower right half
    // in the dark shade. The next arc swaps the points for the light upper left half.
    c.Arc(Q.Left, Q.Top, Q.Right, Q.Bottom, Q.Left, Q.Bottom, Q.Right, Q.Top);
    c.Pen()->SetColor(FColors->KnobLight());
    c.Arc(Q.Left, Q.Top, Q.Right, Q.Bottom, Q.Right, Q.Top, Q.Left, Q.Bottom);
    Q = shrink(Q, 1);
    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(vcl::clBlack);
    c.Brush()->SetColor(FColors->SliderTop());
    c.Ellipse(Q);
    const int cx = Q.Left + (Q.Right - Q.Left) / 2, cy = Q.Top + (Q.Bottom - Q.Top) / 2;
    const int rx = (Q.Right - Q.Left) / 2, ry = (Q.Bottom - Q.Top) / 2;
    auto at = [&](int r, double a) {
        // Angle 0 is up and 90 is left. With the centre at (30, 76) and rx = ry = 17, a distance
        // of 2 gives (30, 57) and (11, 76) for them.
        const double rad = a * 3.14159265358979323846 / 180.0;
        return rtl::TPoint{static_cast<int>(Nearest(cx - (rx + r) * std::sin(rad))),
                           static_cast<int>(Nearest(cy - (ry + r) * std::cos(rad)))};
    };
    auto stroke = [&](rtl::TPoint a, rtl::TPoint b) { line(c, a.X, a.Y, b.X, b.Y); };
    c.Pen()->SetColor(FColors->SliderMark());
    c.Pen()->SetWidth(2);
    // Ends 2 pixels outside the inner disc, whose radius is 3 less than that of the black one, so
    // the next call can cover it completely.
    stroke({cx, cy}, at(2, PointerAngle()));
    if (FTickStyle != TTickStyle::tsNone) {
        c.Pen()->SetColor(FColors->TickMarks());
        // These three lie at the lower left, the lower right and the top. All marks start 5 pixels
        // outside the inner disc and so clear of the rim.
        for (int a : {120, 240, 360}) stroke(at(5, a), at(10, a));
        if (FTickStyle == TTickStyle::tsAll) {
            c.Pen()->SetWidth(1);
            // Steps of 24 degrees on both sides divide the 240 degrees of the scale into ten
            // parts. The end marks are drawn again, now thin, over the thick ones.
            for (int j = 0; j <= 5; ++j) {
                stroke(at(5, 240 + 24 * j), at(10, 240 + 24 * j));
                stroke(at(5, 120 - 24 * j), at(10, 120 - 24 * j));
            }
        }
    }
    c.Pen()->SetWidth(1);
}

void TZelValueEdit::DrawFocus(bool show) {
    TCanvas* cp = Canvas();
    if (!cp) return;
    TRect R = shrink(ClientRect(), FInset);
    if (FReadout) R.Top = FReadout->Top() + FReadout->Height() + 4;
    if (R.Width() <= 2 || R.Height() <= 2) return;
    if (show) {
        cp->Brush()->SetColor(vcl::clBlack);
        DrawDottedLine(*cp, R.Left + 1, R.Top, R.Width() - 2, true);
        DrawDottedLine(*cp, R.Left + 1, R.Bottom - 1, R.Width() - 2, true);
        DrawDottedLine(*cp, R.Left, R.Top + 1, R.Height() - 2, false);
        DrawDottedLine(*cp, R.Right - 1, R.Top + 1, R.Height() - 2, false);
    } else {
        // Removes the dots by drawing a full frame in the background colour along the same edge,
        // which spares a repaint.
        cp->Brush()->SetColor(FColors->Background());
        cp->FrameRect(R);
    }
}

void TZelValueEdit::drawScrew(TCanvas& c, int x, int y, int slot) {
    // SetScrewSize allows nothing below 5, so q is at least 1 and the points that split the arcs
    // stay apart.
    const int S = FScrewSize, q = S / 4;
    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(vcl::clBtnShadow);
    c.Brush()->SetColor(vcl::clSilver);
    c.Ellipse(x, y, x + S, y + S);
    c.Arc(x, y, x + S, y + S, x + 3 * q, y + q, x + q, y + 3 * q);
    c.Pen()->SetColor(vcl::clBtnHighlight);
    c.Arc(x, y, x + S, y + S, x + q, y + 3 * q, x + 3 * q, y + q);
    const gfx::Clip saved = c.Clip();
    // Cuts the slot lines off at the screw's rim, as they run across the whole square. The clip is
    // put back at the end, since the drawing that follows would otherwise be confined to this
    // screw.
    c.SetClipEllipse(rtl::Rect(x + 1, y + 1, x + S - 1, y + S - 1));
    struct Lines { int a[4]; int b[4]; };
    const int h = S / 2;
    // Each slot is a dark line with a light one a pixel beside it, which makes it look sunken. The
    // four corners get the falling and rising diagonal, the horizontal and the vertical.
    const Lines t[4] = {
        {{x, y, x + S, y + S}, {x, y + 1, x + S, y + S + 1}},
        {{x, y + S - 1, x + S, y - 1}, {x, y + S, x + S, y}},
        {{x, y + h - 1, x + S, y + h - 1}, {x + 1, y + h, x + S + 1, y + h}},
        {{x + h - 1, y, x + h - 1, y + S}, {x + h, y, x + h, y + S}},
    };
    const Lines& l = t[std::clamp(slot, 0, 3)];
    c.Pen()->SetColor(vcl::clBtnShadow);
    line(c, l.a[0], l.a[1], l.a[2], l.a[3]);
    c.Pen()->SetColor(vcl::clBtnHighlight);
    line(c, l.b[0], l.b[1], l.b[2], l.b[3]);
    c.SetClip(saved);
}

void TZelValueEdit::Paint() {
    TCanvas& c = *Canvas();
    TRect r = ClientRect();
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    if (FBevelStyle == TPanelBevel::bvRaised || FBevelStyle == TPanelBevel::bvLowered) {
        for (int i = 0; i < FBevelWidth; ++i) {
            DrawFrame3D(c, r, FBevelStyle == TPanelBevel::bvRaised, false);
            r = shrink(r, 1);
        }
    }
    c.Brush()->SetColor(FColors->Background());
    c.FillRect(r);
    if (FShowScrews) {
        const int S = FScrewSize;
        drawScrew(c, r.Left + 1, r.Top + 1, 0);
        drawScrew(c, r.Right - S - 1, r.Top + 1, 1);
        drawScrew(c, r.Left + 1, r.Bottom - S - 1, 2);
        drawScrew(c, r.Right - S - 1, r.Bottom - S - 1, 3);
    }
    DrawSpinControl();
}

// Tests the ellipse, so the corners of the surrounding square do not open the slider.
bool TZelValueEdit::onDial(int x, int y) const { return vcl::PtInEllipse(SpinControlRect(), x, y); }

void TZelValueEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const bool dial = onDial(x, y);
    if (Enabled() && !FSlider && FReadout && !dial) FReadout->SetFocus();
    // The slider becomes a child of the form, so this works only if a form owns the editor.
    // Holding Shift opens a slider that stays until it is closed, while a plain press ties it to
    // the mouse button.
    if (Enabled() && !FSlider && dynamic_cast<vcl::TForm*>(Owner()) && button == TMouseButton::mbLeft && dial) {
        ShowSlider(!shift.Contains(TShiftStateItem::ssShift));
    } else {
        vcl::TCustomControl::MouseDown(button, shift, x, y);
    }
    // A popup menu assigned by the application takes precedence over the history.
    if (FValueHistory && button == TMouseButton::mbRight && !PopupMenu()) buildHistoryMenu(x, y);
}

void TZelValueEdit::buildHistoryMenu(int x, int y) {
    // Only one history menu at a time: the last one goes first (after its own
    // handling, should it still be showing).
    if (FHistoryMenu) {
        vcl::TPopupMenu* old = FHistoryMenu;
        FHistoryMenu = nullptr;
        vcl::FreeAfterEvent(old);
    }
    auto* menu = new vcl::TPopupMenu(this);
    FHistoryMenu = menu;
    for (Extended entry : FHistory) {
        // Offering the value already shown would have no effect.
        if (SameHistoryEntry(entry, FValue)) continue;
        auto* item = new vcl::TMenuItem(menu);
        item->SetCaption(rtl::FloatToStrF(entry, rtl::TFloatFormat::ffNumber, 15, FDecSeparatorPos));
        // Captures the value itself and not a reference into FHistory, whose entries can move or
        // be dropped while the menu exists.
        item->OnClick = [this, entry](rtl::TObject*) {
            SetValue(entry);
            if (OnHistoryClick) OnHistoryClick(this);
        };
        // The history is stored oldest first, so inserting at the top puts the newest entry first
        // in the menu.
        menu->Items()->Insert(0, item);
    }
    menu->SetAlignment(vcl::TPopupAlignment::paRight);
    const rtl::TPoint p = ClientToScreen({x, y});
    menu->Popup(p.X, p.Y);
}

void TZelValueEdit::AddToHistory(Extended v) {
    if (std::isnan(v)) return;
    for (Extended e : FHistory)
        if (SameHistoryEntry(e, v)) return;
    // Holds four entries and drops the oldest: 1, 2, 3, 4 followed by 5 becomes 2, 3, 4, 5.
    if (FHistory.size() >= 4) FHistory.erase(FHistory.begin());
    FHistory.push_back(v);
}

void TZelValueEdit::liftConfinement() {
    // Releases the pointer only if this editor confined it, so a confinement set elsewhere stays
    // in force. Repeated calls do nothing.
    if (!FConfining) return;
    FConfining = false;
    vcl::PlatformServices().ClipCursor(nullptr);
}

void TZelValueEdit::ShowSlider(bool openedByPress) {
    auto* form = dynamic_cast<vcl::TForm*>(Owner());
    // FShowing turns away a second call made from inside the OnShowSlider handler, while FSlider
    // turns away one made when the slider is already open.
    if (!form || FSlider || FShowing) return;
    FShowing = true;
    // Clears the flag on every way out, including the early return and an exception from the
    // handler.
    struct Reset { bool& f; ~Reset() { f = false; } } reset{FShowing};
    const TRect dial = SpinControlRect();
    // Goes through screen coordinates because the editor may sit inside another container and not
    // directly on the form.
    const rtl::TPoint centre = form->ScreenToClient(
        ClientToScreen({dial.Left + dial.Width() / 2, dial.Top + dial.Height() / 2}));

    auto* s = new TSliderEdit(this);
    // Set before the handler runs, so that the handler can reach the new slider or close it. The
    // properties assigned further down replace what it set for them.
    FSlider = s;
    try {
        if (OnShowSlider) OnShowSlider(this);
    } catch (...) {
        // The handler failed: nothing of the half-built slider stays.
        if (FSlider == s) {
            FSlider = nullptr;
            delete s;
        }
        liftConfinement();
        throw;
    }
    if (FSlider != s) return;  // the handler closed it again
    s->SetMouseOpened(openedByPress);
    s->SetColors(FColors.get());
    s->SetFocusRect(FFocusRect);
    s->SetTickStyle(FTickStyle);
    s->Font()->SetColor(Font()->Color());
    s->SetBevelWidth(1);
    s->SetRulerDirection(FRulerDirection);
    // Limits come before the value, which SetValue would otherwise clamp to the range the slider
    // was created with.
    s->SetMaxValue(TruncToInt32(FMaxValue));
    s->SetMinValue(TruncToInt32(FMinValue));
    s->SetParent(form);
    s->SetSliderWidth(FSliderWidth);
    s->SetValue(TruncToInt32(FValue));
    // Linked only after range and value are set. The slider works in whole numbers and reports
    // each SetValue to its editor, so an earlier link would turn a value of 3.7 into 3 just by
    // opening it.
    s->SetValueEdit(this);
    s->RecalcDisplayHeight();

    const int cw = form->ClientWidth(), ch = form->ClientHeight();
    if (FRulerDirection == TRulerDirection::rdVertical) {
        const int w = FSliderEditWidth, h = FSliderEditLength;
        int left = centre.X - w / 2, top = centre.Y - h / 2;
        // Centred on the dial, then pushed back into the form. With a client height of 200, a
        // length of 140 and the centre at 180, top starts at 110 and becomes 58. If the slider is
        // longer than the form, the second test lets its upper end win.
        if (top + h >= ch) top = ch - h - 2;
        if (top < 0) top = 2;
        s->SetBounds(left, top, w, h);
    } else {
        // Wide enough for the lower limit as text, which includes a minus sign, plus 4 pixels of
        // margin.
        s->SetDisplayWidth(measureWidth(s->Font(), std::to_string(s->MinValue())) + 4);
        const int w = FSliderEditLength, h = FSliderEditWidth;
        int left = centre.X - w / 2, top = centre.Y - h / 2;
        if (left + w >= cw) left = cw - w - 2;
        if (left < 0) left = 2;
        s->SetBounds(left, top, w, h);
    }
    s->BringToFront();
    s->SyncBitmap();

    vcl::TPlatformServices& ps = vcl::PlatformServices();
    const TRect knob = s->KnobRect();
    const rtl::TPoint knobScreen = s->ClientToScreen({knob.Left + knob.Width() / 2, knob.Top + knob.Height() / 2});
    rtl::TPoint pointer = ps.GetCursorPos();
    // Moves the pointer onto the middle of the knob along the ruler only. As dragTo measures from
    // there, the first movement continues from the present value without a jump.
    if (FRulerDirection == TRulerDirection::rdVertical) pointer.Y = knobScreen.Y;
    else pointer.X = knobScreen.X;
    ps.SetCursorPos(pointer.X, pointer.Y);

    if (openedByPress) {
        if (FCaptureMouse) {
            const int b = s->BorderWidth() + s->BevelWidth();
            const rtl::TPoint o = s->ClientToScreen({0, 0});
            // Leaves out bevel and border, which keeps the pointer on the parts of the slider.
            // FConfining records that liftConfinement has something to undo.
            const TRect clip = rtl::Rect(o.X + b, o.Y + b, o.X + s->Width() - b, o.Y + s->Height() - b);
            ps.ClipCursor(&clip);
            FConfining = true;
        }
        // The held button now drags the slider's knob, and its release closes it.
        s->SetMouseCapture(true);
        // The release will go to the slider, so the editor's own press is ended here.
        vcl::TCustomControl::MouseUp(TMouseButton::mbLeft, {}, 0, 0);
    } else {
        // No button ties this slider to the mouse. It takes the focus instead, and losing it
        // closes the slider through DoExit.
        s->SetFocus();
    }
}

void TZelValueEdit::HideSlider() {
    // Closing moves the focus, and the slider's DoExit or the event handler can ask for closing
    // again. Such nested calls stop here.
    if (FHiding) return;
    FHiding = true;
    struct Reset { bool& f; ~Reset() { f = false; } } reset{FHiding};
    if (FSlider) {
        TSliderEdit* s = FSlider;
        // Cleared first, so that code run from here on sees the slider as closed.
        FSlider = nullptr;
        s->SetValueEdit(nullptr);
        // The slider may be inside its own event handling: free it afterwards.
        vcl::FreeAfterEvent(s);
        liftConfinement();
        if (OnHideSlider) OnHideSlider(this);
    }
    liftConfinement();
    if (FValueHistory) AddToHistory(FValue);
    // Returns the focus to the read-out, except when the editor itself is being destroyed.
    if (!FDestroying && FReadout && FReadout->CanFocus()) FReadout->SetFocus();
}

void TZelValueEdit::CMCancelMode() {
    vcl::TCustomControl::CMCancelMode();
}

void TZelValueEdit::CMDeactivate() {
    vcl::TCustomControl::CMDeactivate();
    // Leaving the application with the slider open would also leave the pointer confined, so
    // closing it covers both.
    if (FSlider) HideSlider();
    else liftConfinement();
}

void TZelValueEdit::DoEnter() {
    vcl::TCustomControl::DoEnter();
    if (FFocusRect) DrawFocus(true);
    if (FReadoutLeft) {
        // Shift+Tab from our own read-out: go on to the control before us
        // instead of handing the focus straight back.
        FReadoutLeft = false;
        if (QWidget* self = Widget()) {
            QWidget* top = self->window();
            // Walks backwards through Qt's focus chain, which is a ring, until it is back at the
            // editor. Its own children are passed over along with whatever is disabled, hidden or
            // not reachable by Tab. If nothing suitable is found, the read-out gets the focus
            // after all.
            for (QWidget* w = self->previousInFocusChain(); w && w != self; w = w->previousInFocusChain()) {
                if (self->isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(top)) continue;
                if (!(w->focusPolicy() & Qt::TabFocus)) continue;
                w->setFocus(Qt::BacktabFocusReason);
                return;
            }
        }
    }
    if (FReadout && FReadout->CanFocus()) FReadout->SetFocus();
}

void TZelValueEdit::DoExit() {
    if (FFocusRect) DrawFocus(false);
    // Leaving the editor counts as settling on a value, just as closing the slider does, so it
    // goes into the history.
    if (FValueHistory) AddToHistory(FValue);
    vcl::TCustomControl::DoExit();
}

}  // namespace ZelValEdt
