/*
 * Paints a check box in one of five looks with a caption beside it and turns mouse and accelerator
 * input into state changes. The free functions work out rectangles and colours from plain numbers,
 * the drawing helpers paint on a canvas they are given, and the control keeps the state. Clicks,
 * accelerators and SetChecked all pass through SetState, which brings Checked into line, lets
 * Change uncheck grouped siblings and fire OnChange, and then asks for a repaint. Paint reads the
 * fields afresh, so a property that shows is stored first and invalidated afterwards, with
 * AdjustSize in between where it affects the extent.
 */
#include "ZelChkBox/ZelChkBox.h"

#include <algorithm>
#include <cmath>

#include "common/TextUtils.h"
#include "vcl/DrawUtils.h"
#include "vcl/Graphics.h"

namespace ZelChkBox {

using rtl::TRect;
using vcl::TCanvas;
using vcl::TColor;

namespace {

// Layout sums are made in 64 bits and narrowed to int only through these two functions, so extreme
// property values stop at a limit instead of overflowing. For example 2147483647 + 4 ends as
// 32767. A size stops at 0 from below, while a coordinate may go down to -32767.
int clampSize(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, kMaxLayoutSize)); }
int clampCoord(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, -std::int64_t{kMaxLayoutSize}, kMaxLayoutSize));
}

void shrink(TRect& r, int by) {
    r.Left += by;
    r.Top += by;
    r.Right -= by;
    r.Bottom -= by;
}

// The frame line: colour a along the top and left, colour b along the right and bottom.
void frameLines(TCanvas& c, const TRect& r, TColor a, TColor b) {
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c.Pen()->SetColor(a);
    // LineTo leaves out its end point, and the top line starts at Right - 2, so the pixel in the
    // top right corner belongs to colour b.
    c.MoveTo(r.Right - 2, r.Top);
    c.LineTo(r.Left, r.Top);
    c.LineTo(r.Left, r.Bottom - 2);
    c.Pen()->SetColor(b);
    c.MoveTo(r.Right - 1, r.Top);
    c.LineTo(r.Right - 1, r.Bottom - 1);
    c.LineTo(r.Left, r.Bottom - 1);
}

void fillIn(TCanvas& c, const TRect& r, TColor color) {
    // The old colour and style are put back at the end because the caller goes on using the same
    // brush.
    const TColor old = c.Brush()->Color();
    const vcl::TBrushStyle oldStyle = c.Brush()->Style();
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c.Brush()->SetColor(color);
    c.FillRect(r);
    c.Brush()->SetColor(old);
    c.Brush()->SetStyle(oldStyle);
}

void drawCheckBox(TCanvas& c, TRect r, TCheckBoxState state, bool enabled) {
    // Each of the two frames gets one more line per 15 pixels of box width: 13 gives 1, 15 gives
    // 2, 30 gives 3. The rectangle is a copy, so shrinking it here leaves the caller's box alone.
    const int w = (r.Right - r.Left) / 15 + 1;
    for (int i = 0; i < w; ++i) {
        frameLines(c, r, vcl::clBtnShadow, vcl::clBtnHighlight);
        shrink(r, 1);
    }
    for (int i = 0; i < w; ++i) {
        frameLines(c, r, vcl::clBlack, vcl::clBtnFace);
        shrink(r, 1);
    }
    // A grayed box looks like a disabled one inside, with the button face colour, and gets no
    // check mark; the next line returns for it as well.
    fillIn(c, r, enabled && state != TCheckBoxState::cbGrayed ? vcl::clWindow : vcl::clBtnFace);
    if (state != TCheckBoxState::cbChecked) return;
    // Halves to the even neighbour.
    const int k = static_cast<int>(std::nearbyint(static_cast<double>(r.Right - r.Left) * 2.0 / 3.0));
    c.Pen()->SetColor(vcl::clWindowText);
    // The mark is one bent stroke repeated w + 2 times, each time a pixel lower, which makes it
    // thick. For a box of 13 at (0, 0), the inside runs from 2 to 11 and k is 6, so the first
    // stroke goes from (9, 3) down to (5, 7) and up to (2, 4).
    for (int i = 0; i < w + 2; ++i) {
        c.MoveTo(r.Right - 2, r.Top + 1);
        c.LineTo(r.Right - k, r.Top + k - 1);
        c.LineTo(r.Right - k - k / 2, r.Top + k / 2 - 1);
        r.Top += 1;
        r.Bottom += 1;
    }
}

// Unchecked looks raised and the other two states sunken, by swapping the light and dark edges.
// The half width h also serves as the vertical middle, so the rectangle has to be square: a size
// of 13 gives h = 6 and corners at (6, 0), (0, 6), (6, 12) and (12, 6).
void drawDiamond(TCanvas& c, const TRect& r, TCheckBoxState state) {
    const int h = (r.Right - r.Left) / 2;
    const bool up = state == TCheckBoxState::cbUnchecked;
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c.Pen()->SetColor(up ? vcl::clBtnHighlight : vcl::clBtnShadow);
    c.MoveTo(r.Left + h, r.Top);
    c.LineTo(r.Left, r.Top + h);
    c.LineTo(r.Left + h, r.Bottom - 1);
    c.Pen()->SetColor(up ? vcl::clBtnShadow : vcl::clBtnHighlight);
    c.LineTo(r.Right - 1, r.Top + h);
    c.LineTo(r.Left + h, r.Top);
    if (up) return;
    // The brush colour on entry is taken as the background, so Paint must set it before drawing
    // the box. Used as the pen colour, it leaves a thin ring between the edge lines and the black
    // or gray filling.
    const TColor background = c.Brush()->Color();
    const vcl::TBrushStyle oldStyle = c.Brush()->Style();
    c.Pen()->SetColor(background);
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c.Brush()->SetColor(state == TCheckBoxState::cbChecked ? vcl::clBlack : vcl::clGray);
    c.Polygon({{r.Left + h, r.Top + 1}, {r.Right - 2, r.Top + h}, {r.Left + h, r.Bottom - 2}, {r.Left + 1, r.Top + h}});
    c.Brush()->SetColor(background);
    c.Brush()->SetStyle(oldStyle);
}

// Checked is the unchecked frame with light and dark exchanged. Grayed has one flat line instead
// of two, so its face is a pixel larger on each side.
void drawPushButton(TCanvas& c, TRect r, TCheckBoxState state) {
    switch (state) {
    case TCheckBoxState::cbChecked:
        frameLines(c, r, vcl::clBlack, vcl::clBtnHighlight);
        shrink(r, 1);
        frameLines(c, r, vcl::clBtnShadow, vcl::clBtnFace);
        shrink(r, 1);
        break;
    case TCheckBoxState::cbUnchecked:
        frameLines(c, r, vcl::clBtnHighlight, vcl::clBlack);
        shrink(r, 1);
        frameLines(c, r, vcl::clBtnFace, vcl::clBtnShadow);
        shrink(r, 1);
        break;
    case TCheckBoxState::cbGrayed:
        frameLines(c, r, vcl::clBtnShadow, vcl::clBtnShadow);
        shrink(r, 1);
        break;
    }
    fillIn(c, r, vcl::clBtnFace);
}

// Two half pies on (L, T, R - 1, B - 1): upper left in a, lower right in b.
void halves(TCanvas& c, const TRect& r, TColor a, TColor b) {
    const int l = r.Left, t = r.Top, rr = r.Right - 1, bb = r.Bottom - 1;
    c.Pen()->SetColor(a);
    c.Brush()->SetColor(a);
    c.Pie(l, t, rr, bb, rr, t, l, bb);
    c.Pen()->SetColor(b);
    c.Brush()->SetColor(b);
    c.Pie(l, t, rr, bb, l, bb, rr, t);
}

void drawRadioButton(TCanvas& c, TRect r, TCheckBoxState state, bool enabled) {
    const int w = (r.Right - r.Left) / 15 + 1;
    const TColor oldBrush = c.Brush()->Color();
    const vcl::TBrushStyle oldStyle = c.Brush()->Style();
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    halves(c, r, vcl::clBtnShadow, vcl::clBtnHighlight);
    shrink(r, w);
    halves(c, r, vcl::clBlack, vcl::clBtnFace);
    shrink(r, w - 1);
    c.Brush()->SetColor(enabled && state != TCheckBoxState::cbGrayed ? vcl::clWindow : vcl::clBtnFace);
    c.Ellipse(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
    // The dot is inset by a fifth of the inner field plus one pixel. For a box of 13 the field is
    // 11 wide, so the inset is 2 + 1 and a rectangle of 5 is left for the dot.
    const int d = (r.Right - r.Left) / 5;
    shrink(r, d + 1);
    if (state == TCheckBoxState::cbChecked) {
        c.Pen()->SetColor(vcl::clWindowText);
        c.Brush()->SetColor(vcl::clWindowText);
        c.Ellipse(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
    }
    c.Brush()->SetColor(oldBrush);
    c.Brush()->SetStyle(oldStyle);
}

void drawTrafficLight(TCanvas& c, const TRect& r, TCheckBoxState state) {
    const TColor oldBrush = c.Brush()->Color();
    const vcl::TBrushStyle oldStyle = c.Brush()->Style();
    c.Pen()->SetColor(vcl::clBlack);
    c.Pen()->SetWidth(1);
    c.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    c.Brush()->SetColor(TrafficLightColor(state));
    // The disc lies one pixel inside the rectangle, which leaves room for the two arcs that
    // follow: shadow around the upper left, highlight around the lower right, so that the lamp
    // looks set into the surface.
    c.Ellipse(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    c.Pen()->SetColor(vcl::clBtnShadow);
    c.Arc(r.Left, r.Top, r.Right, r.Bottom, r.Right, r.Top, r.Left, r.Bottom);
    c.Pen()->SetColor(vcl::clBtnHighlight);
    c.Arc(r.Left, r.Top, r.Right, r.Bottom, r.Left, r.Bottom, r.Right, r.Top);
    c.Brush()->SetColor(oldBrush);
    c.Brush()->SetStyle(oldStyle);
}

}  // namespace

TColor TrafficLightColor(TCheckBoxState state) {
    switch (state) {
    case TCheckBoxState::cbChecked: return vcl::clRed;
    case TCheckBoxState::cbGrayed: return vcl::clYellow;
    // Unchecked shares the return after the switch, which also gives every path a value.
    case TCheckBoxState::cbUnchecked: break;
    }
    return vcl::clLime;
}

// Right justified, a box of 13 in a client area of 90 x 15 starts at 90 - 13 = 77, and centred its
// top is (15 - 13) / 2 = 1. A box higher than the area gets a negative top when centred or at the
// bottom, so it is cut at the edge and not scaled.
TRect CheckBoxRect(int width, int height, int checkSize, TLeftRight alignment, TCheckboxLayout layout) {
    const std::int64_t size = clampSize(checkSize);
    std::int64_t left = alignment == TLeftRight::taRightJustify ? std::int64_t{width} - size : 0;
    std::int64_t top = 0;
    switch (layout) {
    case TCheckboxLayout::clBottom: top = std::int64_t{height} - size; break;
    case TCheckboxLayout::clCenter: top = (std::int64_t{height} - size) / 2; break;
    case TCheckboxLayout::clTop: top = 0; break;
    }
    left = clampCoord(left);
    top = clampCoord(top);
    return rtl::Rect(static_cast<int>(left), static_cast<int>(top), clampCoord(left + size), clampCoord(top + size));
}

// With a width of 90, a size of 13 and a spacing of 4, the caption runs from 17 to 90, or from 0
// to 73 when the box is on the right. If box and spacing use up the width, the right edge is no
// longer beyond the left one, and Paint tests for this before it draws text.
TRect CaptionRect(int width, int height, int checkSize, int spacing, TLeftRight alignment) {
    const std::int64_t side = std::int64_t{checkSize} + spacing;
    TRect r = rtl::Rect(0, 0, width, height);
    if (alignment == TLeftRight::taRightJustify)
        r.Right = clampCoord(std::int64_t{width} - side);
    else
        r.Left = clampCoord(side);
    return r;
}

// A caption measured as 50 x 13 with a box of 13 and a spacing of 4 gives 50 + 13 + 4 + 1 = 68 by
// 14. CheckSize enters the width only.
rtl::TPoint AutoSizeExtent(int measuredRight, int measuredBottom, int checkSize, int spacing) {
    const std::int64_t w = std::int64_t{measuredRight} + checkSize + spacing + 1;
    const std::int64_t h = std::int64_t{measuredBottom} + 1;
    return {clampSize(w), clampSize(h)};
}

TZelCheckBox::TZelCheckBox(rtl::TComponent* owner) : vcl::TGraphicControl(owner) {
    vcl::TControlStyle style = ControlStyle();
    style.Include(vcl::TControlStyleItem::csDoubleClicks);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 90, 15);
}

void TZelCheckBox::SetAlignment(TLeftRight value) {
    if (value == FAlignment) return;
    FAlignment = value;
    Invalidate();
}

void TZelCheckBox::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    // The flag must be stored before AdjustSize, which returns at once while it is off. Turning
    // AutoSize off therefore keeps the present size.
    FAutoSize = value;
    AdjustSize();
    Invalidate();
}

// The comparison is with Checked, not with the state, and graying leaves Checked as it was. A box
// that went from checked to grayed still has Checked true, so SetChecked(true) leaves it grayed,
// while SetChecked(false) unchecks it.
void TZelCheckBox::SetChecked(bool value) {
    if (value == FChecked) return;
    SetState(value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
    FChecked = value;
    Invalidate();
}

void TZelCheckBox::SetCheckSize(int value) {
    if (value == FCheckSize) return;
    FCheckSize = value;
    AdjustSize();
    Invalidate();
}

void TZelCheckBox::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    Invalidate();
}

void TZelCheckBox::SetGrouped(bool value) {
    if (value == FGrouped) return;
    FGrouped = value;
    // A box that is already checked when it joins the group takes over at once. The siblings fire
    // their own OnChange, but this box does not, since its state stays the same.
    if (FGrouped && FChecked) uncheckSiblings();
}

void TZelCheckBox::SetLayout(TCheckboxLayout value) {
    if (value == FLayout) return;
    FLayout = value;
    Invalidate();
}

void TZelCheckBox::SetSpacing(int value) {
    if (value == FSpacing) return;
    FSpacing = value;
    AdjustSize();
    Invalidate();
}

void TZelCheckBox::SetState(TCheckBoxState value) {
    if (value == FState) return;
    FState = value;
    // Checked has to be up to date before Change runs, because Change decides by it whether to
    // uncheck the siblings. Grayed matches neither line and keeps the old value.
    if (value == TCheckBoxState::cbChecked) FChecked = true;
    if (value == TCheckBoxState::cbUnchecked) FChecked = false;
    Change();
    Invalidate();
}

void TZelCheckBox::SetStyle(TCheckStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    Invalidate();
}

void TZelCheckBox::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    Invalidate();
}

void TZelCheckBox::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    AdjustSize();
    Invalidate();
}

void TZelCheckBox::Change() {
    // The siblings go first, so when this box fires OnChange their unchecking is already done.
    if (FChecked && FGrouped) uncheckSiblings();
    if (OnChange) OnChange(this);
}

// The grouped boxes of one parent form a single group. Unchecking a sibling leads back into its
// own Change, but with Checked false, so the calls do not go round in circles.
void TZelCheckBox::uncheckSiblings() {
    vcl::TWinControl* parent = Parent();
    if (!parent) return;
    // A copy of the list: a handler may change the parent's children.
    std::vector<TZelCheckBox*> siblings;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* box = dynamic_cast<TZelCheckBox*>(parent->Controls(i)); box && box != this) siblings.push_back(box);
    for (TZelCheckBox* box : siblings)
        if (box->Grouped() && box->Checked()) box->SetChecked(false);
}

void TZelCheckBox::fireClick() {
    if (OnClick) OnClick(this);
}

void TZelCheckBox::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    if (button == vcl::TMouseButton::mbLeft && Enabled()) {
        FPressed = true;
        // An unchecked box reacts to the press itself, a checked or grayed one only to the
        // release. FJustChecked tells MouseUp that this press has done its work; without it the
        // same click would check the box and move it on again.
        if (FState == TCheckBoxState::cbUnchecked) {
            SetState(TCheckBoxState::cbChecked);
            FJustChecked = true;
            fireClick();
        }
    }
    vcl::TGraphicControl::MouseDown(button, shift, x, y);
}

void TZelCheckBox::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
    const bool pressed = FPressed;
    FPressed = false;
    if (pressed && Enabled()) {
        if (!FJustChecked) {
            // A checked box in a group stays checked when clicked, so a click cannot leave the
            // group without a choice. Outside a group the release leads from checked to grayed if
            // AllowGrayed is set, otherwise to unchecked.
            if (FState == TCheckBoxState::cbChecked && !FGrouped) {
                SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked);
                fireClick();
            } else if (FState == TCheckBoxState::cbGrayed) {
                SetState(TCheckBoxState::cbUnchecked);
                fireClick();
            }
        }
        FJustChecked = false;
        vcl::TGraphicControl::MouseUp(button, shift, x, y);
        return;
    }
    vcl::TGraphicControl::MouseUp(button, shift, x, y);
}

void TZelCheckBox::DblClick() {
    if (Enabled() && OnDblClick) OnDblClick(this);
}

void TZelCheckBox::CMCancelMode() {
    // A lost press ends without its release.
    FPressed = false;
    // If this flag survived a cancelled press, the next click on the box, now checked, would be
    // taken for the one that checked it, and its release would change nothing.
    FJustChecked = false;
}

// One key press makes one whole step: unchecked to checked, checked to grayed or unchecked, grayed
// to unchecked. True reports the key as handled; a key that is not the caption's accelerator goes
// to the inherited method.
bool TZelCheckBox::CMDialogChar(char key, vcl::TShiftState shift) {
    if (!vcl::IsAccel(key, Caption())) return vcl::TGraphicControl::CMDialogChar(key, shift);
    switch (FState) {
    case TCheckBoxState::cbUnchecked: SetState(TCheckBoxState::cbChecked); break;
    case TCheckBoxState::cbChecked:
        SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked);
        break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbUnchecked); break;
    }
    if (Enabled()) fireClick();
    return true;
}

void TZelCheckBox::CMFontChanged() {
    vcl::TGraphicControl::CMFontChanged();
    AdjustSize();
    Invalidate();
}

void TZelCheckBox::CMTextChanged() {
    vcl::TGraphicControl::CMTextChanged();
    AdjustSize();
    Invalidate();
}

void TZelCheckBox::AdjustSize() {
    if (!FAutoSize) return;
    TCanvas& canvas = *Canvas();
    // The canvas needs the control's font before measuring, or the extent would belong to whatever
    // font was used last.
    canvas.Font()->Assign(Font());
    TRect r = ClientRect();
    // With DT_CALCRECT nothing is drawn; the rectangle is changed to the extent of the text. With
    // word wrap the present client width is the width at which lines break.
    unsigned flags = vcl::DT_CALCRECT | vcl::DT_EXPANDTABS;
    if (FWordWrap) flags |= vcl::DT_WORDBREAK;
    // An empty caption is measured as one blank, so the control keeps the height of a text line.
    const std::string text = Caption().empty() ? std::string(" ") : Caption();
    ColorUtils::DrawTextInRect(canvas, text, r, flags);
    const rtl::TPoint size = AutoSizeExtent(r.Right, r.Bottom, FCheckSize, FSpacing);
    SetBounds(Left(), Top(), size.X, size.Y);
}

void TZelCheckBox::drawBox(const TRect& r) {
    TCanvas& c = *Canvas();
    switch (FStyle) {
    case TCheckStyle::csCheckBox: drawCheckBox(c, r, FState, Enabled()); break;
    case TCheckStyle::csDiamond: drawDiamond(c, r, FState); break;
    case TCheckStyle::csPushButton: drawPushButton(c, r, FState); break;
    case TCheckStyle::csRadioButton: drawRadioButton(c, r, FState, Enabled()); break;
    case TCheckStyle::csTrafficLight: drawTrafficLight(c, r, FState); break;
    }
}

void TZelCheckBox::Paint() {
    TCanvas& c = *Canvas();
    const TRect client = ClientRect();
    // The colour is set even for a transparent box, because the diamond reads it back as its
    // background.
    c.Brush()->SetColor(FColor);
    if (FTransparent) {
        c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    } else {
        c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        c.FillRect(client);
    }
    // A box of no size draws nothing.
    if (FCheckSize > 0) drawBox(CheckBoxRect(client.Width(), client.Height(), FCheckSize, FAlignment, FLayout));

    const TRect text = CaptionRect(client.Width(), client.Height(), FCheckSize, FSpacing, FAlignment);
    c.Font()->Assign(Font());
    c.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    // DT_VCENTER works only together with DT_SINGLELINE, so a wrapped caption starts at the top.
    unsigned flags = vcl::DT_EXPANDTABS | vcl::DT_VCENTER;
    flags |= FWordWrap ? vcl::DT_WORDBREAK : vcl::DT_SINGLELINE;
    flags |= FAlignment == TLeftRight::taRightJustify ? vcl::DT_RIGHT : vcl::DT_LEFT;
    if (text.Right > text.Left) {
        if (Enabled()) {
            TRect r = text;
            ColorUtils::DrawTextInRect(c, Caption(), r, flags);
        } else {
            // Disabled text is drawn through the callback in the two colours given. It works on a
            // copy of the rectangle because DrawTextInRect takes a rectangle it may change.
            vcl::DrawEngraved(
                c, text,
                [&](const TRect& at) {
                    TRect r = at;
                    ColorUtils::DrawTextInRect(c, Caption(), r, flags);
                },
                vcl::clBtnHighlight, vcl::clInactiveCaption);
        }
    }
    c.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
}

}  // namespace ZelChkBox
