#pragma once
// TEnhancedEdit: a single-line edit that keeps a number in step with its text.
//
// Every change of the text is read into Value (and its integer part ValueInt);
// setting Value, ValueInt, Format, Precision or Digits rewrites the text with the
// float formatting, after which Value is read back from the text (so it ends as
// the text shows it). With AcceptChars off, typed and pasted text is filtered to a
// number (see FilterNumericText); the text the edit writes itself is left as it is.
// Enter never inserts anything and with ExitOnEnterKey moves to the next control
// of the form; Esc with UndoOnEscKey brings back the text of the last focus entry.
#include <cstdint>
#include <string>
#include "EnhEdit/EnhEditCore.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

namespace EnhEdit {

using rtl::TFloatFormat;

class TEnhancedEdit : public vcl::TEdit {
public:
    explicit TEnhancedEdit(rtl::TComponent* owner);

    // On (default): any text is taken as it is; off: the filter runs on every change.
    bool AcceptChars() const { return acceptChars_; }
    void SetAcceptChars(bool value);
    // Digits after the decimal separator (the exponent digits for ffExponent).
    uint8_t Digits() const { return digits_; }
    void SetDigits(uint8_t value);
    bool ExitOnEnterKey() const { return exitOnEnterKey_; }
    void SetExitOnEnterKey(bool value) { exitOnEnterKey_ = value; }
    TFloatFormat Format() const { return format_; }
    void SetFormat(TFloatFormat value);
    // Significant digits of the written text.
    uint8_t Precision() const { return precision_; }
    void SetPrecision(uint8_t value);
    bool UndoOnEscKey() const { return undoOnEscKey_; }
    void SetUndoOnEscKey(bool value) { undoOnEscKey_ = value; }
    Extended Value() const { return value_; }
    void SetValue(Extended value);
    int16_t ValueInt() const { return valueInt_; }
    void SetValueInt(int16_t value);

protected:
    // The change processing: filter, read Value and ValueInt, then OnChange.
    void Change() override;
    void KeyPress(char& key) override;
    void DoEnter() override;
    void Paste(vcl::TPasteSource source) override;

private:
    void textFromValue(Extended value);
    void readValue(const std::string& s);
    bool acceptChars_ = true;
    uint8_t digits_ = 2;
    bool exitOnEnterKey_ = false;
    TFloatFormat format_ = TFloatFormat::ffNumber;
    uint8_t precision_ = 8;
    bool undoOnEscKey_ = false;
    Extended value_ = 0;
    int16_t valueInt_ = 0;
    std::string oldText_;  // the text at the last focus entry
    std::string ownText_;  // the text the edit last wrote from a value
    bool filtering_ = false;
};

}  // namespace EnhEdit
