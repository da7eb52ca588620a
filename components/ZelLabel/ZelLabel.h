#pragma once
// TZelLabel: a caption with an offset highlight and shadow copy, optional frame,
// bevel and border, word wrap, path shortening, and web / e-mail / news links.
#include <cstdint>
#include <string>
#include "rtl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace ZelLabel {

using rtl::TNotifyEvent;
using vcl::TAlignment;
using vcl::TColor;
using vcl::TPanelBevel;

enum class THighLightPos { hpTopLeft, hpTopRight };
enum class TLinkType { ltEMail, ltNews, ltNone, ltWWW };
enum class TTextLayout { tlBottom, tlCenter, tlTop };

// The cursor number under which every label registers its pointing-hand link cursor.
constexpr vcl::TCursor crLinkPoint = -30;
// The default link target of a new label.
extern const char* const DefaultLinkedAdress;

// The link cursor as a monochrome cursor description (32 x 32, hot spot 7, 1).
vcl::TMonoCursor LinkCursor();
// Registers the 32 x 32 pointing-hand cursor (hot spot 7, 1) as cursor crLinkPoint.
void RegisterLinkCursor();
// The cursor's picture as 32 rows of 32 characters: '#' black, 'o' white, '.' transparent.
const char* const* LinkCursorPicture();

class TZelLabel : public vcl::TGraphicControl {
public:
    explicit TZelLabel(rtl::TComponent* owner);
    ~TZelLabel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TPanelBevel BevelStyle() const { return FBevelStyle; }
    void SetBevelStyle(TPanelBevel value);
    uint16_t BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(uint16_t value);
    uint16_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(uint16_t value);
    vcl::TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(vcl::TWinControl* value);
    bool Framed() const { return FFramed; }
    void SetFramed(bool value);
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor value);
    uint16_t HighlightOffset() const { return FHighlightOffset; }
    void SetHighlightOffset(uint16_t value);
    bool HighlightOnEnter() const { return FHighlightOnEnter; }
    void SetHighlightOnEnter(bool value);
    THighLightPos HighlightPos() const { return FHighlightPos; }
    void SetHighlightPos(THighLightPos value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool LinkActive() const { return FLinkActive; }
    void SetLinkActive(bool value);
    const std::string& LinkedAdress() const { return FLinkedAdress; }
    void SetLinkedAdress(const std::string& value);  // keeps at most 255 characters
    TLinkType LinkType() const { return FLinkType; }
    void SetLinkType(TLinkType value);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value);
    uint16_t ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(uint16_t value);
    bool ShortenFilenames() const { return FShortenFilenames; }
    void SetShortenFilenames(bool value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    bool ShowHighlight() const { return FShowHighlight; }
    void SetShowHighlight(bool value);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool UnderlineOnEnter() const { return FUnderlineOnEnter; }
    void SetUnderlineOnEnter(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    // True while the link hover state is on (the mouse is inside an active link).
    bool MouseInside() const { return FMouseInside; }

    TNotifyEvent OnExecuteLink;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

    // The text the label draws: the caption (shortened for ShortenFilenames),
    // with a blank appended when it would otherwise draw nothing.
    std::string GetLabelText();
    // The target handed to the open service for the current link settings
    // (empty when a click opens nothing).
    std::string LinkTarget() const;

protected:
    void Paint() override;
    void Click() override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;
    void CMFontChanged() override;
    void CMTextChanged() override;
    bool CMDialogChar(char key, vcl::TShiftState shift) override;
    void Loaded() override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

    // Recomputes the size from the text when AutoSize is on (not while loading).
    void AdjustBounds();

private:
    unsigned TextFlags() const;
    rtl::TRect MeasureText(const std::string& text);
    void DrawCaption(const std::string& text, rtl::TRect r, TColor color, unsigned flags);
    void DrawBevel();

    TAlignment FAlignment = TAlignment::taLeftJustify;
    bool FAutoSize = false;
    TPanelBevel FBevelStyle = TPanelBevel::bvNone;
    uint16_t FBevelWidth = 1;
    uint16_t FBorderWidth = 0;
    vcl::TWinControl* FFocusControl = nullptr;
    bool FFramed = false;
    TColor FHighlightColor = vcl::clBtnHighlight;
    uint16_t FHighlightOffset = 1;
    bool FHighlightOnEnter = true;
    THighLightPos FHighlightPos = THighLightPos::hpTopLeft;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FLinkActive = false;
    std::string FLinkedAdress;
    TLinkType FLinkType = TLinkType::ltWWW;
    TColor FShadowColor = vcl::clBtnShadow;
    uint16_t FShadowOffset = 1;
    bool FShortenFilenames = false;
    bool FShowAccelChar = true;
    bool FShowHighlight = false;
    bool FShowShadow = false;
    bool FTransparent = false;
    bool FUnderlineOnEnter = true;
    bool FWordWrap = false;

    bool FMouseInside = false;
    vcl::TCursor FSavedCursor = 0;
};

}  // namespace ZelLabel
