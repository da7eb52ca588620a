/*
 * Keeps text and number in step by sending both directions through Change. A setter stores its
 * property and calls textFromValue, which writes the formatted text; Change then filters if
 * needed, and readValue derives value_ and valueInt_ from the result. ownText_ lets Change
 * recognise text the edit wrote itself, and filtering_ marks the nested call made while filtered
 * text is being set.
 */
#include "EnhEdit/EnhEdit.h"

#include <algorithm>
#include "rtl/Classes.h"
#include "vcl/Forms.h"

namespace EnhEdit {

TEnhancedEdit::TEnhancedEdit(rtl::TComponent* owner) : vcl::TEdit(owner) {}

void TEnhancedEdit::SetAcceptChars(bool value) {
    if (acceptChars_ == value) return;
    acceptChars_ = value;
    // Running the change processing here applies a newly enabled filter to the text already
    // present.
    if (!IsLoading()) Change();
}

void TEnhancedEdit::SetDigits(uint8_t value) {
    if (digits_ == value) return;
    digits_ = value;
    textFromValue(value_);
    Invalidate();
}

void TEnhancedEdit::SetFormat(TFloatFormat value) {
    if (format_ == value) return;
    format_ = value;
    textFromValue(value_);
    Invalidate();
}

void TEnhancedEdit::SetPrecision(uint8_t value) {
    if (precision_ == value) return;
    precision_ = value;
    textFromValue(value_);
    Invalidate();
}

void TEnhancedEdit::SetValue(Extended value) {
    // Setting the number already held leaves the text as typed, without reformatting it.
    if (value_ == value) return;
    value_ = value;
    textFromValue(value);
    Invalidate();
}

void TEnhancedEdit::SetValueInt(int16_t value) {
    if (valueInt_ == value) return;
    valueInt_ = value;
    textFromValue(value);
    Invalidate();
}

void TEnhancedEdit::textFromValue(Extended value) {
    std::string text;
    try {
        text = rtl::FloatToStrF(value, format_, precision_, digits_);
    } catch (...) {
        // A value that cannot be formatted leaves the edit empty, which readValue then takes as 0.
        text.clear();
    }
    // Must be stored before SetText, because Change compares against it to skip the filter.
    ownText_ = text;
    if (text == Text()) {
        // The text stays, so no change runs: read the value back all the same, so
        // that Value is what the text shows.
        if (!IsLoading()) readValue(text);
        return;
    }
    SetText(text);  // runs the change processing
}

void TEnhancedEdit::readValue(const std::string& s) {
    try {
        if (s.empty()) {
            value_ = 0;
            valueInt_ = 0;
            return;
        }
        value_ = NumericTextValue(s, format_ == TFloatFormat::ffCurrency);
        valueInt_ = IntegerPart(value_);
    } catch (...) {
        // Both are reset together, so a failed conversion leaves no stale half of the pair.
        value_ = 0;
        valueInt_ = 0;
    }
}

void TEnhancedEdit::Change() {
    std::string s = Text();
    try {
        if (!s.empty() && !acceptChars_ && !filtering_ && s != ownText_) {
            s = FilterNumericText(s, digits_, format_ == TFloatFormat::ffExponent);
            if (s != Text()) {
                // Read before SetText replaces the text, so the caret can be put back afterwards.
                const int caret = SelStart();
                filtering_ = true;
                try {
                    SetText(s);  // runs this processing again, which finds nothing to remove
                } catch (...) {
                    // Left set, the flag would switch the filter off for all later changes.
                    filtering_ = false;
                    throw;
                }
                filtering_ = false;
                SetSelStart(caret);  // kept inside the shorter text
            }
        }
    } catch (...) {
        s.clear();
    }
    readValue(s);
    vcl::TEdit::Change();
}

void TEnhancedEdit::KeyPress(char& key) {
    // The base class gets the key first and by reference, so the tests below see any change made
    // to it there.
    vcl::TEdit::KeyPress(key);
    if (key == 13 || key == 10) {
        key = 0;  // never a line break
        if (!exitOnEnterKey_) return;
        vcl::TControl* top = this;
        while (top->Parent()) top = top->Parent();
        // If the outermost parent is not a form, Enter is swallowed and the focus stays.
        if (auto* form = dynamic_cast<vcl::TForm*>(top)) form->SelectNext(this, true, true);
    } else if (key == 27) {
        // SetText runs the change processing, so the number returns along with the text.
        if (undoOnEscKey_) SetText(oldText_);
    }
}

void TEnhancedEdit::DoEnter() {
    // Taken before the base class call, so text changed during that call does not become the undo
    // text.
    oldText_ = Text();
    // After a mouse entry the text is not selected as a whole.
    if (AutoSelect() && !EnteredByMouse()) SelectAll();
    vcl::TEdit::DoEnter();
}

void TEnhancedEdit::Paste(vcl::TPasteSource source) {
    const std::string source_text = PasteSourceText(source);
    if (source_text.empty()) return;  // nothing to paste: the selection stays
    SetSelText(PastableText(source_text));
}

}  // namespace EnhEdit
