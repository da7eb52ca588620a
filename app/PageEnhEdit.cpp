/*
 * Builds a page around one EnhEdit and keeps two plain edits in step with it. Whichever edit the
 * user types in, the number passes through EnhEdit, which is then read back to fill the others.
 * The radio group, spin edit, check box and combo each push one property into EnhEdit.
 * CreateEnhEditPage has to run first, since the handlers and FormCreateEnhEditPage use the control
 * pointers without testing them.
 */
#include "app/PageEnhEdit.h"

#include <cstdint>
#include <string>
#include <utility>
#include "EnhEdit/EnhEdit.h"
#include "app/DemoMain.h"
#include "rtl/SysUtils.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

using EnhEdit::TEnhancedEdit;
using rtl::TFloatFormat;
using vcl::TAlignment;

namespace {

// Passes 0 for width and height, so callers give just a position and a caption.
vcl::TLabel* PlainLabel(TMainForm& form, vcl::TWinControl* page, const char* name, const char* caption, int left,
                        int top) {
    auto* l = form.CreateStored<vcl::TLabel>(page, name, left, top, 0, 0);
    l->SetCaption(caption);
    return l;
}

// Runs a key-up handler's steps; an error (text that is no number) ends it silently.
template <class Fn>
void Quietly(Fn&& fn) {
    // Steps finished before the throw keep their effect, so callers put the conversion that can
    // fail ahead of the writes that depend on it. Both exception families are caught by reference;
    // any other type still leaves the function.
    try {
        fn();
    } catch (const rtl::Exception&) {
    } catch (const std::exception&) {
    }
}

}  // namespace

// Each control gets its stored values before its own handler, so setting them here cannot run that
// handler while controls it uses are still null. The lambdas capture this, so the page object must
// live as long as the controls can raise events.
void TEnhEditPage::CreateEnhEditPage(TMainForm& form, vcl::TWinControl* page) {
    EnhEdit = form.CreateStored<TEnhancedEdit>(page, "EnhEdit", 8, 24, 169, 21);
    EnhEdit->SetText("0");
    EnhEdit->SetFormat(TFloatFormat::ffGeneral);
    EnhEdit->SetValueInt(0);
    EnhEdit->SetCtl3D(true);
    EnhEdit->OnKeyUp = [this](rtl::TObject* s, uint16_t&, vcl::TShiftState) { EnhEditKeyUp(s); };

    CBEnhAcceptChars = form.CreateStored<vcl::TCheckBox>(page, "CBEnhAcceptChars", 8, 60, 97, 17);
    CBEnhAcceptChars->SetCaption("AcceptChars");
    CBEnhAcceptChars->SetChecked(true);
    CBEnhAcceptChars->OnClick = [this](rtl::TObject* s) { CBEnhAcceptCharsClick(s); };

    RGEnhAlignment = form.CreateStored<vcl::TRadioGroup>(page, "RGEnhAlignment", 8, 99, 109, 75);
    RGEnhAlignment->SetCaption("Alignment");
    // RGEnhAlignmentClick goes by position: 0 is left, 1 centre, 2 right. Adding or moving an item
    // means changing its switch too.
    RGEnhAlignment->Items()->Add("taLeftJustify");
    RGEnhAlignment->Items()->Add("taCenter");
    RGEnhAlignment->Items()->Add("taRightJustify");
    RGEnhAlignment->SetItemIndex(0);
    RGEnhAlignment->OnClick = [this](rtl::TObject* s) { RGEnhAlignmentClick(s); };

    EditEnhValue = form.CreateStored<vcl::TEdit>(page, "EditEnhValue", 200, 24, 73, 21);
    EditEnhValue->SetText("0");
    EditEnhValue->SetCtl3D(true);
    EditEnhValue->OnKeyUp = [this](rtl::TObject* s, uint16_t&, vcl::TShiftState) { EditEnhValueKeyUp(s); };

    EditEnhValueInt = form.CreateStored<vcl::TEdit>(page, "EditEnhValueInt", 284, 24, 73, 21);
    EditEnhValueInt->SetText("0");
    EditEnhValueInt->OnKeyUp = [this](rtl::TObject* s, uint16_t&, vcl::TShiftState) { EditEnhValueIntKeyUp(s); };

    ComboEnhFormat = form.CreateStored<vcl::TComboBox>(page, "ComboEnhFormat", 200, 73, ComboEnhFormatWidth, 21);
    ComboEnhFormat->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    ComboEnhFormat->SetItemHeight(13);
    // The spelling must match the table in ComboEnhFormatChange, and the position of "ffNumber"
    // must match the index set in FormCreateEnhEditPage.
    for (const char* item : {"ffCurrency", "ffExponent", "ffFixed", "ffGeneral", "ffNumber"})
        ComboEnhFormat->Items()->Add(item);
    ComboEnhFormat->OnChange = [this](rtl::TObject* s) { ComboEnhFormatChange(s); };

    SpinEnhDigits = form.CreateStored<vcl::TSpinEdit>(page, "SpinEnhDigits", 200, 113, 73, 22);
    // The range 0 to 255 is that of the uint8_t handed to SetDigits.
    SpinEnhDigits->SetMinValue(0);
    SpinEnhDigits->SetMaxValue(255);
    SpinEnhDigits->SetValue(2);
    SpinEnhDigits->OnChange = [this](rtl::TObject* s) { SpinEnhDigitsChange(s); };

    Label16 = PlainLabel(form, page, "Label16", "TEnhancedEdit :", 8, 8);
    Label15 = PlainLabel(form, page, "Label15", "Value :", 200, 8);
    Label14 = PlainLabel(form, page, "Label14", "ValueInt :", 284, 8);
    Label17 = PlainLabel(form, page, "Label17", "Format :", 200, 57);
    Label13 = PlainLabel(form, page, "Label13", "Digits :", 200, 97);
}

// Needs the filled combo from CreateEnhEditPage: index 4 is the fifth item, counted from 0.
void TEnhEditPage::FormCreateEnhEditPage(TMainForm&) {
    // The combo shows "ffNumber" although the edit keeps ffGeneral until the user picks.
    ComboEnhFormat->SetItemIndex(4);
}

// EnhEdit itself is not rewritten, so the text being typed is left alone. If reading Value throws,
// both plain edits keep their old text.
void TEnhEditPage::EnhEditKeyUp(rtl::TObject*) {
    Quietly([this] {
        EditEnhValue->SetText(rtl::FloatToStrF(EnhEdit->Value(), TFloatFormat::ffGeneral, 15, 0));
        EditEnhValueInt->SetText(rtl::IntToStr(EnhEdit->ValueInt()));
    });
}

// StrToFloat runs first, so half-typed text such as "-" throws before EnhEdit or the integer edit
// is touched.
void TEnhEditPage::EditEnhValueKeyUp(rtl::TObject*) {
    Quietly([this] {
        EnhEdit->SetValue(rtl::StrToFloat(EditEnhValue->Text()));
        EditEnhValueInt->SetText(rtl::IntToStr(EnhEdit->ValueInt()));
    });
}

void TEnhEditPage::EditEnhValueIntKeyUp(rtl::TObject*) {
    Quietly([this] {
        // Parsing into an int first lets the range be tested before narrowing: "40000" parses but
        // exceeds 32767, so the throw ends the handler with EnhEdit and EditEnhValue unchanged.
        // Quietly swallows the error, so its message is not shown from here.
        const int value = rtl::StrToInt(EditEnhValueInt->Text());
        // ValueInt holds 16 bits: a larger number is refused like one that is no number.
        if (value < INT16_MIN || value > INT16_MAX)
            throw rtl::EConvertError("'" + EditEnhValueInt->Text() + "' ist kein gültiger Integerwert");
        EnhEdit->SetValueInt(static_cast<int16_t>(value));
        EditEnhValue->SetText(rtl::FloatToStrF(EnhEdit->Value(), TFloatFormat::ffGeneral, 15, 0));
    });
}

// An index outside 0 to 2, such as -1 for no selection, leaves the alignment as it is.
void TEnhEditPage::RGEnhAlignmentClick(rtl::TObject*) {
    switch (RGEnhAlignment->ItemIndex()) {
    case 0: EnhEdit->SetAlignment(TAlignment::taLeftJustify); break;
    case 1: EnhEdit->SetAlignment(TAlignment::taCenter); break;
    case 2: EnhEdit->SetAlignment(TAlignment::taRightJustify); break;
    default: break;
    }
}

void TEnhEditPage::SpinEnhDigitsChange(rtl::TObject*) {
    const int value = SpinEnhDigits->Value();
    // The test protects the cast: 256 would wrap to 0 digits.
    if (value >= 0 && value <= 255) EnhEdit->SetDigits(static_cast<uint8_t>(value));
}

void TEnhEditPage::CBEnhAcceptCharsClick(rtl::TObject*) { EnhEdit->SetAcceptChars(CBEnhAcceptChars->Checked()); }

void TEnhEditPage::ComboEnhFormatChange(rtl::TObject*) {
    // The list is in alphabetical order; the format is found by its name.
    static const std::pair<const char*, TFloatFormat> byName[] = {
        {"ffCurrency", TFloatFormat::ffCurrency}, {"ffExponent", TFloatFormat::ffExponent},
        {"ffFixed", TFloatFormat::ffFixed},       {"ffGeneral", TFloatFormat::ffGeneral},
        {"ffNumber", TFloatFormat::ffNumber},
    };
    const int index = ComboEnhFormat->ItemIndex();
    // An index of -1 means nothing is selected; the format then stays as it was.
    if (index < 0 || index >= ComboEnhFormat->Items()->Count()) return;
    // The comparison below is by content, since name is a std::string. A name absent from the
    // table changes nothing.
    const std::string& name = ComboEnhFormat->Items()->Get(index);
    for (const auto& [n, format] : byName)
        if (name == n) EnhEdit->SetFormat(format);
}
