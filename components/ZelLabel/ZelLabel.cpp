/*
 * Measures, places and paints a caption that can also act as a link. Setters store a value and
 * repaint, and those that change the extent also call AdjustBounds, which sizes the label from
 * GetLabelText and MeasureText when AutoSize is on. Paint measures the same text again and derives
 * its position from alignment, layout, frame, bevel and offsets. CMMouseEnter and CMMouseLeave
 * keep the hover state that Paint reads, while Click opens whatever LinkTarget builds. The canvas
 * font is shared working state, so each measuring or drawing pass assigns the label's font first.
 */
#include "ZelLabel/ZelLabel.h"

#include "common/ColorUtils.h"
#include "common/TextUtils.h"
#include "rtl/SysUtils.h"
#include "vcl/DrawUtils.h"
#include "vcl/FileCtrl.h"
#include "vcl/Forms.h"
#include "vcl/Services.h"

namespace ZelLabel {

const char* const DefaultLinkedAdress = "https://qwk.example";

namespace {

// The link cursor: a hand whose index finger points up; its tip is the hot spot (7, 1).
constexpr const char* kLinkCursor[32] = {
    "................................",
    "......##........................",
    ".....#oo#.......................",
    ".....#oo#.......................",
    ".....#oo#.......................",
    ".....#oo#.......................",
    ".....#oo###.....................",
    ".....#oo#oo###..................",
    ".....#oo#oo#oo##................",
    ".....#oo#oo#oo#o#...............",
    "..##.#oo#oo#oo#oo#..............",
    "..#o##ooooooooooo#..............",
    "..#oo#ooooooooooo#..............",
    "...#o#ooooooooooo#..............",
    "...#oooooooooooo#...............",
    "....#ooooooooooo#...............",
    "....#oooooooooo#................",
    ".....#ooooooooo#................",
    ".....#ooooooooo#................",
    "......#ooooooo#.................",
    "......#ooooooo#.................",
    "......#########.................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

}  // namespace

const char* const* LinkCursorPicture() { return kLinkCursor; }

// In a monochrome cursor an AND bit keeps the screen pixel and a XOR bit alone gives white. A '#'
// sets neither bit, which makes it black.
vcl::TMonoCursor LinkCursor() {
    vcl::TMonoCursor c;
    c.Width = 32;
    c.Height = 32;
    c.HotX = 7;
    c.HotY = 1;
    c.AndMask.assign(32 * 4, 0);
    c.XorMask.assign(32 * 4, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const char p = kLinkCursor[y][x];
            const uint8_t bit = static_cast<uint8_t>(0x80u >> (x % 8));
            // Rows are 4 bytes wide with the leftmost pixel in the highest bit: x = 10, y = 2 is
            // byte 2 * 4 + 1 = 9, bit 0x80 >> 2 = 0x20.
            const std::size_t at = static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(x / 8);
            if (p == '.') c.AndMask[at] |= bit;   // transparent
            if (p == 'o') c.XorMask[at] |= bit;   // white
        }
    }
    return c;
}

void RegisterLinkCursor() {
    // Every label constructor comes through here. The static keeps the masks from being built
    // again each time, while the registration is simply repeated with the same picture.
    static const vcl::TMonoCursor cursor = LinkCursor();
    vcl::Screen()->SetCursors(crLinkPoint, cursor);
}

// ---- construction -------------------------------------------------------------

TZelLabel::TZelLabel(rtl::TComponent* owner) : vcl::TGraphicControl(owner) {
    // A new label is not transparent and fills its whole background, which csOpaque announces.
    // SetTransparent has to keep this style in step with FTransparent.
    SetControlStyle(ControlStyle() + vcl::TControlStyleItem::csOpaque);
    FLinkedAdress = DefaultLinkedAdress;
    SetBounds(Left(), Top(), 65, 17);
    RegisterLinkCursor();
    FSavedCursor = Cursor();
}

TZelLabel::~TZelLabel() = default;

// ---- properties ---------------------------------------------------------------

void TZelLabel::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    Invalidate();
}

void TZelLabel::SetAutoSize(bool value) {
    if (FAutoSize == value) return;
    FAutoSize = value;
    // Switching AutoSize off leaves the label at its present size, because AdjustBounds then
    // returns at once.
    AdjustBounds();
}

void TZelLabel::SetBevelStyle(TPanelBevel value) {
    if (FBevelStyle == value) return;
    FBevelStyle = value;
    Invalidate();
}

void TZelLabel::SetBevelWidth(uint16_t value) {
    if (FBevelWidth == value) return;
    FBevelWidth = value;
    AdjustBounds();
    Invalidate();
}

void TZelLabel::SetBorderWidth(uint16_t value) {
    if (FBorderWidth == value) return;
    FBorderWidth = value;
    AdjustBounds();
    Invalidate();
}

void TZelLabel::SetFocusControl(vcl::TWinControl* value) {
    if (FFocusControl == value) return;
    FFocusControl = value;
    // Asks the other control to report its destruction. Notification then clears the pointer,
    // which CMDialogChar would otherwise follow into a freed object.
    if (value) value->FreeNotification(this);
}

void TZelLabel::SetFramed(bool value) {
    if (FFramed == value) return;
    FFramed = value;
    AdjustBounds();
    Invalidate();
}

void TZelLabel::SetHighlightColor(TColor value) {
    if (FHighlightColor == value) return;
    FHighlightColor = value;
    Invalidate();
}

void TZelLabel::SetHighlightOffset(uint16_t value) {
    if (FHighlightOffset == value) return;
    FHighlightOffset = value;
    // A hidden highlight takes no room, so the new offset is only stored. SetShowHighlight
    // measures with it once the highlight is turned on.
    if (FShowHighlight) {
        AdjustBounds();
        Invalidate();
    }
}

void TZelLabel::SetHighlightOnEnter(bool value) {
    if (FHighlightOnEnter == value) return;
    FHighlightOnEnter = value;
    // The hover colour shows only while the mouse is inside, so at other times there is nothing to
    // repaint.
    if (FMouseInside) Invalidate();
}

void TZelLabel::SetHighlightPos(THighLightPos value) {
    if (FHighlightPos == value) return;
    FHighlightPos = value;
    Invalidate();
}

void TZelLabel::SetLayout(TTextLayout value) {
    if (FLayout == value) return;
    FLayout = value;
    Invalidate();
}

// The hover look depends on it: one repaint.
void TZelLabel::SetLinkActive(bool value) {
    if (FLinkActive == value) return;
    FLinkActive = value;
    Invalidate();
}

void TZelLabel::SetLinkedAdress(const std::string& value) {
    // The target is not drawn and LinkTarget reads it at the moment of the click, so a change
    // needs neither a repaint nor a resize.
    FLinkedAdress = rtl::CharLength(value) > 255 ? rtl::CharLeft(value, 255) : value;
}

// Nothing drawn depends on it: no repaint.
void TZelLabel::SetLinkType(TLinkType value) {
    if (FLinkType == value) return;
    FLinkType = value;
}

void TZelLabel::SetShadowColor(TColor value) {
    if (FShadowColor == value) return;
    FShadowColor = value;
    Invalidate();
}

void TZelLabel::SetShadowOffset(uint16_t value) {
    if (FShadowOffset == value) return;
    FShadowOffset = value;
    if (FShowShadow) {
        AdjustBounds();
        Invalidate();
    }
}

void TZelLabel::SetShortenFilenames(bool value) {
    if (FShortenFilenames == value) return;
    FShortenFilenames = value;
    Invalidate();
}

void TZelLabel::SetShowAccelChar(bool value) {
    if (FShowAccelChar == value) return;
    FShowAccelChar = value;
    Invalidate();
}

void TZelLabel::SetShowHighlight(bool value) {
    if (FShowHighlight == value) return;
    FShowHighlight = value;
    AdjustBounds();
    Invalidate();
}

void TZelLabel::SetShowShadow(bool value) {
    if (FShowShadow == value) return;
    FShowShadow = value;
    AdjustBounds();
    Invalidate();
}

void TZelLabel::SetTransparent(bool value) {
    if (FTransparent == value) return;
    FTransparent = value;
    // While transparent, the label must not claim to cover its area, or what lies behind it might
    // not be painted.
    if (value)
        SetControlStyle(ControlStyle() - vcl::TControlStyleItem::csOpaque);
    else
        SetControlStyle(ControlStyle() + vcl::TControlStyleItem::csOpaque);
    Invalidate();
}

void TZelLabel::SetUnderlineOnEnter(bool value) {
    if (FUnderlineOnEnter == value) return;
    FUnderlineOnEnter = value;
    if (FMouseInside) Invalidate();
}

void TZelLabel::SetWordWrap(bool value) {
    if (FWordWrap == value) return;
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

// ---- text and measuring -------------------------------------------------------

std::string TZelLabel::GetLabelText() {
    std::string text = Caption();
    if (FShortenFilenames) {
        // MinimizeName measures with the canvas, so the label's font has to be selected there
        // first. Ten pixels of the client width stay free: a label 65 wide shortens the path to
        // 55.
        Canvas()->Font()->Assign(Font());
        text = vcl::MinimizeName(text, *Canvas(), ClientWidth() - 10);
    }
    // A lone "&" counts as empty only while accelerators are on, since it is then a prefix with
    // nothing after it. The blank gives the measuring a line to work with.
    if (text.empty() || (FShowAccelChar && text == "&")) text += ' ';
    return text;
}

unsigned TZelLabel::TextFlags() const {
    // The alignment flags act inside the text rectangle and matter for captions of several lines.
    // Where the rectangle itself goes is worked out in Paint.
    unsigned flags = vcl::DT_EXPANDTABS;
    if (FWordWrap) flags |= vcl::DT_WORDBREAK;
    switch (FAlignment) {
        case TAlignment::taLeftJustify: break;
        case TAlignment::taRightJustify: flags |= vcl::DT_RIGHT; break;
        case TAlignment::taCenter: flags |= vcl::DT_CENTER; break;
    }
    if (!FShowAccelChar) flags |= vcl::DT_NOPREFIX;
    return flags;
}

rtl::TRect TZelLabel::MeasureText(const std::string& text) {
    vcl::TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(Font());
    // The client width goes in as the wrapping width. DT_CALCRECT draws nothing and changes r to
    // the extent needed, which is then moved back to the origin.
    rtl::TRect r = rtl::Rect(0, 0, ClientWidth(), ClientHeight());
    unsigned flags = vcl::DT_CALCRECT | vcl::DT_EXPANDTABS;
    if (FWordWrap) flags |= vcl::DT_WORDBREAK;
    ColorUtils::DrawTextInRect(canvas, text, r, flags);
    return rtl::Rect(0, 0, r.Right - r.Left, r.Bottom - r.Top);
}

void TZelLabel::AdjustBounds() {
    // During loading the properties arrive one by one and measuring would use half-set values.
    // Loaded calls this again when they are all in place.
    if (IsLoading() || !FAutoSize) return;
    rtl::TRect r = MeasureText(GetLabelText());
    if (FFramed) rtl::InflateRect(r, 1, 1);
    // Only Right and Bottom are used for the size, so inflating by twice the width adds one width
    // per side. A text 50 wide with bevel 1 and border 3 gives 50 + 2 + 6 = 58.
    if (FBevelStyle != TPanelBevel::bvNone) rtl::InflateRect(r, 2 * FBevelWidth, 2 * FBevelWidth);
    if (FBorderWidth > 0) rtl::InflateRect(r, 2 * FBorderWidth, 2 * FBorderWidth);
    if (FShowHighlight) {
        r.Right += FHighlightOffset;
        r.Bottom += FHighlightOffset;
    }
    if (FShowShadow) {
        r.Right += FShadowOffset;
        r.Bottom += FShadowOffset;
    }
    int newLeft = Left();
    // Right-justified text keeps its right edge when the width changes: Left 100 and Width 65 with
    // a new width of 80 gives Left 85, and the edge stays at 165.
    if (FAlignment == TAlignment::taRightJustify) newLeft = Left() + Width() - r.Right;
    SetBounds(newLeft, Top(), r.Right, r.Bottom);
}

// ---- painting -----------------------------------------------------------------

void TZelLabel::DrawCaption(const std::string& text, rtl::TRect r, TColor color, unsigned flags) {
    Canvas()->Font()->SetColor(color);
    ColorUtils::DrawTextInRect(*Canvas(), text, r, flags);
}

void TZelLabel::Paint() {
    vcl::TCanvas& canvas = *Canvas();
    const rtl::TRect client = ClientRect();
    const int width = Width();
    const int height = Height();

    // 1. background
    if (!FTransparent) {
        canvas.Brush()->SetColor(Color());
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.FillRect(client);
    }
    // The highlight, shadow and text copies overlap. With a solid brush each one would wipe out
    // part of the copy before it.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);

    // 2. + 3. flags, font and text extent
    const unsigned flags = TextFlags();
    canvas.Font()->Assign(Font());
    const std::string text = GetLabelText();
    // Measuring assigns the font to the canvas again, so it has to come before the drawing steps
    // set a colour or underline there.
    rtl::TRect r = MeasureText(text);
    const int tw = r.Width();
    const int th = r.Height();

    // 4. placement
    int dx = 0;
    int dy = 0;
    // Centring uses the full height, where the top and bottom insets cancel out, so bevel and
    // frame add nothing to dy in that layout.
    const bool centred = FLayout == TTextLayout::tlCenter;
    if (FBevelStyle != TPanelBevel::bvNone) {
        dx += FBevelWidth;
        if (!centred) dy += FBevelWidth;
    }
    if (FFramed) {
        dx += 1;
        if (!centred) dy += 1;
    }
    switch (FAlignment) {
        case TAlignment::taLeftJustify: dx += FBorderWidth; break;
        case TAlignment::taCenter: dx += (width - tw) / 2; break;
        // A label 100 wide with text 40 wide and border 3 starts its text at 100 - 40 - 2 - 3 =
        // 55, before frame, bevel and offsets are added.
        case TAlignment::taRightJustify: dx += width - tw - 2 - FBorderWidth; break;
    }
    switch (FLayout) {
        case TTextLayout::tlTop: dy += FBorderWidth; break;
        case TTextLayout::tlCenter: dy += (height - th) / 2; break;
        case TTextLayout::tlBottom: dy += height - th - FBorderWidth; break;
    }
    const bool rightAligned = FAlignment == TAlignment::taRightJustify;
    // Makes room for the highlight copy, which lies above the text: on its left for hpTopLeft,
    // otherwise on its right. In the latter case only right-aligned text has to give way.
    if (FShowHighlight) {
        if (FHighlightPos == THighLightPos::hpTopLeft)
            dx += FHighlightOffset;
        else if (rightAligned)
            dx -= FHighlightOffset;
        if (FLayout == TTextLayout::tlTop) dy += FHighlightOffset;
    }
    // The shadow falls on the side opposite the highlight, so the horizontal cases are swapped,
    // and it is the bottom layout that has to move up.
    if (FShowShadow) {
        if (FHighlightPos == THighLightPos::hpTopRight)
            dx += FShadowOffset;
        else if (rightAligned)
            dx -= FShadowOffset;
        if (FLayout == TTextLayout::tlBottom) dy -= FShadowOffset;
    }
    rtl::OffsetRect(r, dx, dy);

    // Takes the rectangle by value, so r stays the common base from which both copies are offset.
    auto moved = [](rtl::TRect rect, int x, int y) {
        rtl::OffsetRect(rect, x, y);
        return rect;
    };

    // A disabled label shows neither highlight, shadow nor hover look; the engraved drawing
    // replaces them all.
    if (!Enabled()) {
        // 5. engraved
        vcl::DrawEngraved(canvas, r, [&](const rtl::TRect& at) {
            rtl::TRect t = at;
            ColorUtils::DrawTextInRect(canvas, text, t, flags);
        });
    } else {
        // 6. highlight, shadow, text
        const bool topLeft = FHighlightPos == THighLightPos::hpTopLeft;
        // Later copies cover earlier ones, so the text itself comes last. With hpTopLeft, a
        // highlight offset of 2 moves that copy by (-2, -2) and a shadow offset of 1 moves its
        // copy by (1, 1).
        if (FShowHighlight) {
            const int o = FHighlightOffset;
            DrawCaption(text, moved(r, topLeft ? -o : o, -o), FHighlightColor, flags);
        }
        if (FShowShadow) {
            const int o = FShadowOffset;
            DrawCaption(text, moved(r, topLeft ? o : -o, o), FShadowColor, flags);
        }
        // The hover look changes only this local colour and the canvas font. Font() keeps the
        // user's settings, from which the next paint starts again.
        TColor color = Font()->Color();
        if (FLinkActive && FMouseInside) {
            if (FHighlightOnEnter) color = ColorUtils::ChangeBrightness(color, 65);
            if (FUnderlineOnEnter)
                canvas.Font()->SetStyle(Font()->Style() + vcl::TFontStyle::fsUnderline);
        }
        DrawCaption(text, r, color, flags);
    }

    // 7. frame
    if (FFramed) {
        // FrameRect paints with the brush, which was set to clear for the text, so it has to
        // become solid again here.
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(vcl::clWindowFrame);
        canvas.FrameRect(client);
    }

    // 8. bevel
    if (FBevelStyle != TPanelBevel::bvNone) DrawBevel();
}

void TZelLabel::DrawBevel() {
    vcl::TCanvas& canvas = *Canvas();
    TColor light = 0;
    TColor dark = 0;
    // The bevel shades are derived from the label's own colour, so they follow it when Color
    // changes.
    ColorUtils::GetHighlightShadow(Color(), light, dark, 5, 4);
    rtl::TRect r = ClientRect();
    if (FFramed) rtl::InflateRect(r, -1, -1);
    const bool raised = FBevelStyle == TPanelBevel::bvRaised;
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    if (raised) vcl::DrawRaisedBevel(canvas, r, FBevelWidth, light, dark);
    else vcl::DrawLoweredBevel(canvas, r, FBevelWidth, light, dark);
}

// ---- notifications ------------------------------------------------------------

std::string TZelLabel::LinkTarget() const {
    // An empty result tells Click that there is nothing to open. ltWWW reaches the default branch,
    // which hands on the address with no scheme put in front.
    if (!Enabled() || !FLinkActive || FLinkType == TLinkType::ltNone || FLinkedAdress.empty()) return {};
    switch (FLinkType) {
        case TLinkType::ltEMail: return "mailto:" + FLinkedAdress;
        case TLinkType::ltNews: return "news:" + FLinkedAdress;
        default: return FLinkedAdress;
    }
}

void TZelLabel::Click() {
    // The OnClick handler runs before the target is built, so it can still change the link
    // settings for this very click.
    vcl::TGraphicControl::Click();  // OnClick
    const std::string target = LinkTarget();
    if (target.empty()) return;
    if (OnExecuteLink) OnExecuteLink(this);
    // The result of the open service is not examined: a failing open shows nothing.
    vcl::PlatformServices().ShellOpen(target);
}

void TZelLabel::CMMouseEnter() {
    vcl::TGraphicControl::CMMouseEnter();
    // The test on FMouseInside matters for the saved cursor: a second enter without a leave would
    // store crLinkPoint itself, and the original cursor would be lost.
    if (!FMouseInside && FLinkActive && Enabled()) {
        FMouseInside = true;
        FSavedCursor = Cursor();
        SetCursor(crLinkPoint);
        Invalidate();
    }
    if (OnMouseEnter) OnMouseEnter(this);
}

void TZelLabel::CMMouseLeave() {
    vcl::TGraphicControl::CMMouseLeave();
    if (FMouseInside && FLinkActive && Enabled()) {
        FMouseInside = false;
        SetCursor(FSavedCursor);
        Invalidate();
    }
    if (OnMouseExit) OnMouseExit(this);
}

void TZelLabel::CMFontChanged() {
    vcl::TGraphicControl::CMFontChanged();
    AdjustBounds();
}

void TZelLabel::CMTextChanged() {
    vcl::TGraphicControl::CMTextChanged();
    AdjustBounds();
    // With AutoSize off AdjustBounds does nothing, so this call is what brings the new caption to
    // the screen.
    Invalidate();
}

bool TZelLabel::CMDialogChar(char key, vcl::TShiftState shift) {
    if (FFocusControl && Enabled() && FShowAccelChar && vcl::IsAccel(key, Caption())) {
        // The key is consumed only if the linked control can take the focus. Otherwise it goes on
        // to the inherited handling like any other character.
        if (FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            return true;
        }
    }
    return vcl::TGraphicControl::CMDialogChar(key, shift);
}

void TZelLabel::Loaded() {
    vcl::TGraphicControl::Loaded();
    // Catches up on the sizing that AdjustBounds skipped during loading.
    AdjustBounds();
}

void TZelLabel::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    vcl::TGraphicControl::Notification(component, operation);
    // Counterpart of FreeNotification in SetFocusControl: the pointer is dropped before the
    // control is gone.
    if (operation == rtl::TOperation::opRemove && component == FFocusControl) FFocusControl = nullptr;
}

}  // namespace ZelLabel
