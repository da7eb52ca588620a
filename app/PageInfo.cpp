/*
 * Lays out a page of labels, a panel and a frame, with the wording kept in four constants.
 * InfoLabel gives every label the same base settings, and CreateInfoPage then adds caption, font,
 * effects and link. FormCreateInfoPage runs afterwards, because it replaces a caption on a label
 * that must already exist.
 */
#include "app/PageInfo.h"

#include "ZelLabel/ZelLabel.h"
#include "app/DemoMain.h"
#include "vcl/ExtCtrls.h"

using ZelLabel::TLinkType;
using ZelLabel::TZelLabel;
using vcl::TFontStyle;

const char* const TInfoPage::AuthorName = "Jan Quellmann";
// Used for both the visible caption and the link target, as is MakerWeb, so one change updates
// both.
const char* const TInfoPage::MakerEMail = "post@qwk.example";
const char* const TInfoPage::MakerWeb = "https://qwk.example";
// The hex escapes are the UTF-8 bytes of two umlauts. A hex escape takes in every hex digit that
// follows, so a letter from a to f directly after one would be swallowed; here "n" and "r" follow.
const char* const TInfoPage::InfoNotice =
    "Diese Demo zeigt jede Komponente des Pakets auf einer eigenen Seite.\r\n"
    "Mit den Kontrollelementen neben den Komponenten lassen sich ihre\r\n"
    "Eigenschaften zur Laufzeit \xC3\xA4ndern. Die Komponenten d\xC3\xBCrfen frei\r\n"
    "verwendet werden; Fragen und Hinweise bitte per eMail.";

namespace {

// The settings every label of the page stores.
TZelLabel* InfoLabel(TMainForm& form, vcl::TWinControl* page, const char* name, int l, int t, int w, int h) {
    auto* label = form.CreateStored<TZelLabel>(page, name, l, t, w, h);
    // Keeps the width and height given by the caller when caption and font are set later.
    label->SetAutoSize(false);
    label->SetBevelWidth(1);
    label->SetBevelStyle(vcl::TPanelBevel::bvNone);
    label->SetBorderWidth(0);
    label->SetFramed(false);
    label->SetShortenFilenames(false);
    return label;
}

}  // namespace

// Title and version panel share the centre 264.5: 119 + 291 / 2 and 140 + 249 / 2. Changing one
// width calls for a new left position.
void TInfoPage::CreateInfoPage(TMainForm& form, vcl::TWinControl* page) {
    // Wide enough for the whole title with its highlight and shadow, centred over
    // the version panel.
    LblTitel = InfoLabel(form, page, "LblTitel", 119, 44, 291, 33);
    LblTitel->SetCaption("Quellwerk Komponenten");
    LblTitel->Font()->SetColor(vcl::clNavy);
    LblTitel->Font()->SetName("Times New Roman");
    // By the VCL convention a negative height measures the characters without the internal
    // leading.
    LblTitel->Font()->SetHeight(-27);
    LblTitel->Font()->SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic});
    LblTitel->SetShowHighlight(true);
    LblTitel->SetHighlightColor(vcl::clBlue);
    LblTitel->SetShowShadow(true);
    LblTitel->SetShadowColor(vcl::clBlack);
    LblTitel->SetLinkActive(false);
    LblTitel->SetLinkType(TLinkType::ltWWW);

    PanelVersion = form.CreateStored<vcl::TPanel>(page, "PanelVersion", 140, 80, 249, 29);
    PanelVersion->SetCaption("PanelVersion");
    PanelVersion->Font()->SetColor(vcl::clBlack);
    PanelVersion->Font()->SetStyle({TFontStyle::fsBold});

    // The frame spans 16 to 509 across and 116 to 253 down; the four labels created below lie
    // inside it.
    Bevel4 = form.CreateStored<vcl::TBevel>(page, "Bevel4", 16, 116, 493, 137);

    LblAutor = InfoLabel(form, page, "LblAutor", 200, 124, 132, 13);
    // The std::string makes + join the texts; two char pointers cannot be added.
    LblAutor->SetCaption(std::string("Autor: ") + AuthorName);
    LblAutor->Font()->SetColor(vcl::clBlack);
    LblAutor->Font()->SetStyle({TFontStyle::fsBold});
    LblAutor->SetShowHighlight(false);
    LblAutor->SetShowShadow(false);
    LblAutor->SetLinkActive(false);
    LblAutor->SetLinkType(TLinkType::ltWWW);

    LbleMail = InfoLabel(form, page, "LbleMail", 184, 144, 157, 13);
    LbleMail->SetCaption(std::string("eMail: ") + MakerEMail);
    // The link gets the bare address, without the "eMail: " prefix shown in the caption.
    LbleMail->SetLinkedAdress(MakerEMail);
    LbleMail->SetLinkType(TLinkType::ltEMail);
    LbleMail->SetLinkActive(true);
    LbleMail->Font()->SetColor(vcl::clNavy);
    LbleMail->Font()->SetStyle({TFontStyle::fsBold});
    LbleMail->SetShowHighlight(false);
    LbleMail->SetShowShadow(false);

    LblInternet = InfoLabel(form, page, "LblInternet", 172, 164, 178, 13);
    LblInternet->SetCaption(std::string("Internet: ") + MakerWeb);
    LblInternet->SetLinkedAdress(MakerWeb);
    LblInternet->SetLinkType(TLinkType::ltWWW);
    LblInternet->SetLinkActive(true);
    LblInternet->Font()->SetColor(vcl::clNavy);
    LblInternet->Font()->SetStyle({TFontStyle::fsBold});
    LblInternet->SetShowHighlight(false);
    LblInternet->SetShowShadow(false);

    LblInfo = InfoLabel(form, page, "LblInfo", 28, 188, 465, 53);
    // A placeholder until FormCreateInfoPage sets the notice. The height of 53 holds its four
    // lines at 13 pixels each, the height of the single-line labels.
    LblInfo->SetCaption("LblInfo");
    LblInfo->SetAlignment(vcl::TAlignment::taCenter);
    LblInfo->SetShowHighlight(false);
    LblInfo->SetShowShadow(false);
    LblInfo->SetLinkActive(false);
    LblInfo->SetLinkType(TLinkType::ltWWW);
}

void TInfoPage::FormCreateInfoPage(TMainForm&) {
    LblInfo->SetCaption(InfoNotice);
}
