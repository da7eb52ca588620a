/*
 * Builds a page of four TZelLabel samples and turns the events of the controls around them into
 * setter calls on those labels. CreateLabelPage has to run first, since it fills the fields that
 * FormCreateLabelPage and the handlers then use without a null check. A control's starting value
 * is not copied to its label; the two are set separately and meet only when an event fires. The
 * handlers ignore their argument and read the control's state through the fields. The left column
 * drives ZelLabel1, the middle one ZelLabel2, the right one ZelLabel3, and the spin button at the
 * bottom resizes ZelLabel4.
 */
#include "app/PageLabel.h"

#include "ZelLabel/ZelLabel.h"
#include "app/DemoMain.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

using ZelLabel::TZelLabel;
using ZelLabel::TTextLayout;
using vcl::TAlignment;
using vcl::TFontStyle;
using vcl::TPanelBevel;

namespace {

// The settings every label of the page stores.
void StoreLabelCommon(TZelLabel* l) {
    // Called straight after creation, before caption and font are set. With AutoSize off, the size
    // given to CreateStored is not refitted to the text; ZelLabel4 depends on this, as its width
    // is meant to change by its spin button alone.
    l->SetAutoSize(false);
    l->SetBevelWidth(1);
}

// Callers give only a position. Width and height go in as 0 and are not set here afterwards,
// unlike the sample labels, which get full bounds.
vcl::TLabel* PlainLabel(TMainForm& form, vcl::TWinControl* page, const char* name, const char* caption,
                        int left, int top) {
    auto* l = form.CreateStored<vcl::TLabel>(page, name, left, top, 0, 0);
    l->SetCaption(caption);
    return l;
}

}  // namespace

// In the blocks of interactive controls the values go in first and the handler last, so that
// storing a starting value cannot call a handler while the page is half built. Keep that order
// when adding a control.
void TLabelPage::CreateLabelPage(TMainForm& form, vcl::TWinControl* page) {
    ZelLabel1 = form.CreateStored<TZelLabel>(page, "ZelLabel1", 6, 8, 145, 38);
    StoreLabelCommon(ZelLabel1);
    ZelLabel1->SetCaption("Zel Label1");
    ZelLabel1->Font()->SetName("Times New Roman");
    // A negative height measures the characters without their internal leading, here 32 pixels; a
    // positive one would include it and give smaller letters.
    ZelLabel1->Font()->SetHeight(-32);
    ZelLabel1->Font()->SetStyle({TFontStyle::fsBold});
    ZelLabel1->SetAlignment(TAlignment::taCenter);
    ZelLabel1->SetLayout(TTextLayout::tlCenter);
    ZelLabel1->SetBevelStyle(TPanelBevel::bvLowered);
    ZelLabel1->SetBorderWidth(0);
    ZelLabel1->SetColor(vcl::clBtnFace);
    ZelLabel1->SetFramed(false);
    // These two agree with the ticks given to CBLblShowHighlight and CBLblShowShadow below. Change
    // one side alone and the page opens with a box that contradicts its label.
    ZelLabel1->SetShowHighlight(true);
    ZelLabel1->SetShowShadow(true);
    ZelLabel1->SetHighlightOnEnter(false);
    ZelLabel1->SetUnderlineOnEnter(false);
    ZelLabel1->SetLinkActive(false);
    ZelLabel1->SetLinkType(ZelLabel::TLinkType::ltWWW);
    ZelLabel1->SetShortenFilenames(false);

    CBLblShowHighlight = form.CreateStored<vcl::TCheckBox>(page, "CBLblShowHighlight", 12, 58, 89, 17);
    CBLblShowHighlight->SetCaption("ShowHighlight");
    CBLblShowHighlight->SetChecked(true);
    // The lambda captures this page object, so the page must live at least as long as the check
    // box can fire. The same holds for the other handlers attached below.
    CBLblShowHighlight->OnClick = [this](rtl::TObject* s) { CBLblShowHighlightClick(s); };

    SpinLblHighlightOffset = form.CreateStored<vcl::TSpinEdit>(page, "SpinLblHighlightOffset", 108, 77, 41, 22);
    // The range belongs to the handler's cast to uint16_t, which needs a number that is not
    // negative. The starting 1 is not passed on: ZelLabel1 keeps its own offset until the first
    // change.
    SpinLblHighlightOffset->SetMinValue(0);
    SpinLblHighlightOffset->SetMaxValue(255);
    SpinLblHighlightOffset->SetValue(1);
    SpinLblHighlightOffset->OnChange = [this](rtl::TObject* s) { SpinLblHighlightOffsetChange(s); };

    // 87 -> 89: the least width that shows "ShowShadow" whole in our fonts.
    CBLblShowShadow = form.CreateStored<vcl::TCheckBox>(page, "CBLblShowShadow", 12, 102, 89, 17);
    CBLblShowShadow->SetCaption("ShowShadow");
    CBLblShowShadow->SetChecked(true);
    CBLblShowShadow->OnClick = [this](rtl::TObject* s) { CBLblShowShadowClick(s); };

    SpinLblShadowOffset = form.CreateStored<vcl::TSpinEdit>(page, "SpinLblShadowOffset", 108, 121, 41, 22);
    SpinLblShadowOffset->SetMinValue(0);
    SpinLblShadowOffset->SetMaxValue(255);
    SpinLblShadowOffset->SetValue(1);
    SpinLblShadowOffset->OnChange = [this](rtl::TObject* s) { SpinLblShadowOffsetChange(s); };

    RGHighlightPos = form.CreateStored<vcl::TRadioGroup>(page, "RGHighlightPos", 12, 153, 137, 57);
    RGHighlightPos->SetCaption("HighligtPos");
    // The handler tells these apart by index, so hpTopLeft has to stay at 0.
    RGHighlightPos->Items()->Add("hpTopLeft");
    RGHighlightPos->Items()->Add("hpTopRight");
    RGHighlightPos->SetItemIndex(0);
    RGHighlightPos->OnClick = [this](rtl::TObject* s) { RGHighlightPosClick(s); };

    CBLblEnabled = form.CreateStored<vcl::TCheckBox>(page, "CBLblEnabled", 12, 216, 73, 17);
    CBLblEnabled->SetCaption("Enabled");
    CBLblEnabled->SetChecked(true);
    CBLblEnabled->OnClick = [this](rtl::TObject* s) { CBLblEnabledClick(s); };

    // A vertical divider 2 pixels wide. The left column's sample ends at 6 + 145 = 151 and the
    // middle column starts at 192; the line stands between them at 166 and ends at 8 + 225 = 233,
    // level with the bottom of ZelLabel4.
    Bevel2 = form.CreateStored<vcl::TBevel>(page, "Bevel2", 166, 8, 2, 225);

    ZelLabel2 = form.CreateStored<TZelLabel>(page, "ZelLabel2", 212, 30, 56, 13);
    StoreLabelCommon(ZelLabel2);
    ZelLabel2->SetCaption("ZelLabel2");
    ZelLabel2->Font()->SetColor(vcl::clNavy);
    // Bold without underline is also what CBLblUnderlined stands for while unticked, and that box
    // gets no tick below.
    ZelLabel2->Font()->SetStyle({TFontStyle::fsBold});
    ZelLabel2->SetLayout(TTextLayout::tlBottom);
    ZelLabel2->SetBevelStyle(TPanelBevel::bvNone);
    ZelLabel2->SetBorderWidth(0);
    ZelLabel2->SetFramed(false);
    ZelLabel2->SetShowHighlight(false);
    ZelLabel2->SetShowShadow(false);
    ZelLabel2->SetLinkActive(true);
    ZelLabel2->SetLinkType(ZelLabel::TLinkType::ltWWW);
    ZelLabel2->SetShortenFilenames(false);

    CBLblLinkActive = form.CreateStored<vcl::TCheckBox>(page, "CBLblLinkActive", 192, 60, 73, 17);
    CBLblLinkActive->SetCaption("LinkActive");
    CBLblLinkActive->SetChecked(true);
    CBLblLinkActive->OnClick = [this](rtl::TObject* s) { CBLblLinkActiveClick(s); };

    CBLblHighlightOnEnter = form.CreateStored<vcl::TCheckBox>(page, "CBLblHighlightOnEnter", 192, 84, 101, 17);
    CBLblHighlightOnEnter->SetCaption("HighlightOnEnter");
    // ZelLabel2 is given no value of its own above for highlighting or underlining on enter. This
    // tick and the next one reach it only through a click, and until then the label's own settings
    // apply.
    CBLblHighlightOnEnter->SetChecked(true);
    CBLblHighlightOnEnter->OnClick = [this](rtl::TObject* s) { CBLblHighlightOnEnterClick(s); };

    CBLblUnderlineOnEnter = form.CreateStored<vcl::TCheckBox>(page, "CBLblUnderlineOnEnter", 192, 106, 105, 21);
    CBLblUnderlineOnEnter->SetCaption("UnderlineOnEnter");
    CBLblUnderlineOnEnter->SetChecked(true);
    CBLblUnderlineOnEnter->OnClick = [this](rtl::TObject* s) { CBLblUnderlineOnEnterClick(s); };

    CBLblUnderlined = form.CreateStored<vcl::TCheckBox>(page, "CBLblUnderlined", 192, 132, 73, 17);
    CBLblUnderlined->SetCaption("Underlined");
    CBLblUnderlined->OnClick = [this](rtl::TObject* s) { CBLblUnderlinedClick(s); };

    // Shorter than Bevel2 because ZelLabel4 runs across beneath it: this line ends at 8 + 171 =
    // 179, while the caption Label25 starts at 196 and ZelLabel4 at 214.
    Bevel3 = form.CreateStored<vcl::TBevel>(page, "Bevel3", 314, 8, 2, 171);

    ZelLabel3 = form.CreateStored<TZelLabel>(page, "ZelLabel3", 332, 8, 189, 89);
    StoreLabelCommon(ZelLabel3);
    ZelLabel3->SetCaption("ZelLabel3");
    ZelLabel3->Font()->SetColor(vcl::clBlack);
    ZelLabel3->Font()->SetStyle({TFontStyle::fsBold});
    ZelLabel3->SetColor(vcl::clAqua);
    ZelLabel3->SetBevelStyle(TPanelBevel::bvRaised);
    ZelLabel3->SetBorderWidth(0);
    ZelLabel3->SetFramed(false);
    ZelLabel3->SetShowHighlight(false);
    ZelLabel3->SetShowShadow(true);
    ZelLabel3->SetWordWrap(true);
    ZelLabel3->SetLinkActive(false);
    ZelLabel3->SetLinkType(ZelLabel::TLinkType::ltWWW);
    ZelLabel3->SetShortenFilenames(false);

    RGLblAlignment = form.CreateStored<vcl::TRadioGroup>(page, "RGLblAlignment", 332, 106, 101, 72);
    RGLblAlignment->SetCaption("Alignment");
    // The order of the items is the contract with RGLblAlignmentClick, which switches on the index
    // and never looks at the text. RGLblLayout below is tied to its handler in the same way.
    RGLblAlignment->Items()->Add("taLeftJustify");
    RGLblAlignment->Items()->Add("taCenter");
    RGLblAlignment->Items()->Add("taRightJustify");
    RGLblAlignment->SetItemIndex(0);
    RGLblAlignment->OnClick = [this](rtl::TObject* s) { RGLblAlignmentClick(s); };

    RGLblLayout = form.CreateStored<vcl::TRadioGroup>(page, "RGLblLayout", 444, 106, 77, 72);
    RGLblLayout->SetCaption("Layout");
    RGLblLayout->Items()->Add("tlTop");
    RGLblLayout->Items()->Add("tlCenter");
    RGLblLayout->Items()->Add("tlBottom");
    RGLblLayout->SetItemIndex(0);
    RGLblLayout->OnClick = [this](rtl::TObject* s) { RGLblLayoutClick(s); };

    ZelLabel4 = form.CreateStored<TZelLabel>(page, "ZelLabel4", 176, 214, 317, 19);
    StoreLabelCommon(ZelLabel4);
    // A long path gives ShortenFilenames something to shorten once the label is made narrower. The
    // backslashes are doubled only for the C++ literal.
    ZelLabel4->SetCaption("C:\\Programme\\Beispiele\\Projekte\\Werkbank\\ZelLabel");
    ZelLabel4->Font()->SetStyle({TFontStyle::fsBold});
    ZelLabel4->SetBevelStyle(TPanelBevel::bvLowered);
    ZelLabel4->SetBorderWidth(2);
    ZelLabel4->SetFramed(true);
    ZelLabel4->SetShortenFilenames(true);
    ZelLabel4->SetShowHighlight(false);
    ZelLabel4->SetShowShadow(false);
    ZelLabel4->SetLinkActive(false);
    ZelLabel4->SetLinkType(ZelLabel::TLinkType::ltWWW);

    // Holds no number itself; the width of ZelLabel4 is the only state, and the two click handlers
    // step it. The label starts out ending at 176 + 317 = 493, which leaves 8 pixels before this
    // button at 501.
    SpinLabelWidth = form.CreateStored<vcl::TSpinButton>(page, "SpinLabelWidth", 501, 208, 20, 25);
    SpinLabelWidth->OnUpClick = [this](rtl::TObject* s) { SpinLabelWidthUpClick(s); };
    SpinLabelWidth->OnDownClick = [this](rtl::TObject* s) { SpinLabelWidthDownClick(s); };

    Label35 = PlainLabel(form, page, "Label35", "HighlightOffset:", 32, 79);
    Label36 = PlainLabel(form, page, "Label36", "ShadowOffset:", 34, 123);
    Label25 = PlainLabel(form, page, "Label25", "Anzeige von Dateinamen mit ShortenFilenames = true:", 176, 196);
}

void TLabelPage::FormCreateLabelPage(TMainForm&) {
    // Replaces the one-line caption from CreateLabelPage, so it must run after it. The bytes C3 BC
    // are the UTF-8 form of the u umlaut. The literal is split behind them because a hex escape
    // takes in every hex digit that follows, and the c of "chen" is one.
    ZelLabel3->SetCaption("ZelLabel3:\r\nBeispieltext\r\nmit Zeilenumbr\xC3\xBC" "chen");
}

void TLabelPage::CBLblShowHighlightClick(rtl::TObject*) {
    ZelLabel1->SetShowHighlight(CBLblShowHighlight->Checked());
}

void TLabelPage::SpinLblHighlightOffsetChange(rtl::TObject*) {
    // The cast would wrap a negative number, -1 becoming 65535, hence the minimum of 0 on the spin
    // edit.
    ZelLabel1->SetHighlightOffset(static_cast<uint16_t>(SpinLblHighlightOffset->Value()));
}

void TLabelPage::CBLblShowShadowClick(rtl::TObject*) {
    ZelLabel1->SetShowShadow(CBLblShowShadow->Checked());
}

void TLabelPage::SpinLblShadowOffsetChange(rtl::TObject*) {
    ZelLabel1->SetShadowOffset(static_cast<uint16_t>(SpinLblShadowOffset->Value()));
}

void TLabelPage::RGHighlightPosClick(rtl::TObject*) {
    // Index 0 gives top left; any other index, including -1 for no selection, gives top right.
    ZelLabel1->SetHighlightPos(RGHighlightPos->ItemIndex() == 0 ? ZelLabel::THighLightPos::hpTopLeft
                                                                : ZelLabel::THighLightPos::hpTopRight);
}

void TLabelPage::CBLblEnabledClick(rtl::TObject*) {
    ZelLabel1->SetEnabled(CBLblEnabled->Checked());
}

void TLabelPage::CBLblLinkActiveClick(rtl::TObject*) {
    ZelLabel2->SetLinkActive(CBLblLinkActive->Checked());
}

void TLabelPage::CBLblHighlightOnEnterClick(rtl::TObject*) {
    ZelLabel2->SetHighlightOnEnter(CBLblHighlightOnEnter->Checked());
}

void TLabelPage::CBLblUnderlineOnEnterClick(rtl::TObject*) {
    ZelLabel2->SetUnderlineOnEnter(CBLblUnderlineOnEnter->Checked());
}

void TLabelPage::CBLblUnderlinedClick(rtl::TObject*) {
    // SetStyle replaces the whole set of styles, so both branches have to repeat fsBold or the
    // label would lose its bold type.
    if (CBLblUnderlined->Checked())
        ZelLabel2->Font()->SetStyle({TFontStyle::fsBold, TFontStyle::fsUnderline});
    else
        ZelLabel2->Font()->SetStyle({TFontStyle::fsBold});
}

void TLabelPage::RGLblAlignmentClick(rtl::TObject*) {
    // An index of -1, for no selection, falls to the default and leaves the label as it was.
    switch (RGLblAlignment->ItemIndex()) {
        case 0: ZelLabel3->SetAlignment(TAlignment::taLeftJustify); break;
        case 1: ZelLabel3->SetAlignment(TAlignment::taCenter); break;
        case 2: ZelLabel3->SetAlignment(TAlignment::taRightJustify); break;
        default: break;
    }
}

void TLabelPage::RGLblLayoutClick(rtl::TObject*) {
    // Acts on the vertical placement of the same label that RGLblAlignmentClick moves sideways, so
    // the two choices combine freely.
    switch (RGLblLayout->ItemIndex()) {
        case 0: ZelLabel3->SetLayout(TTextLayout::tlTop); break;
        case 1: ZelLabel3->SetLayout(TTextLayout::tlCenter); break;
        case 2: ZelLabel3->SetLayout(TTextLayout::tlBottom); break;
        default: break;
    }
}

void TLabelPage::SpinLabelWidthUpClick(rtl::TObject*) {
    // The test comes before the step, so 297 grows to 307 and 307 stays. At 307 the label ends at
    // 176 + 307 = 483, clear of the spin button. At the starting width of 317 this does nothing.
    if (ZelLabel4->Width() < 307) ZelLabel4->SetWidth(ZelLabel4->Width() + 10);
}

void TLabelPage::SpinLabelWidthDownClick(rtl::TObject*) {
    // Also tests before it steps: from 317 the widths run 307, 297 and so on to 87, which is still
    // above 80 and becomes 77. There it stops, so the narrowest width is 77.
    if (ZelLabel4->Width() > 80) ZelLabel4->SetWidth(ZelLabel4->Width() - 10);
}
