// The numeric edit's text rules with the German separators ("," decimal, "." thousands).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EnhEdit/EnhEditCore.h"
#include "rtl/SysUtils.h"

using namespace EnhEdit;

namespace {

class German : public ::testing::Test {
protected:
    void SetUp() override { rtl::ResetFormatSettings(); }
    void TearDown() override { rtl::ResetFormatSettings(); }
};

TEST_F(German, FilterKeepsANumber) {
    struct Case {
        const char* in;
        int digits;
        bool exponent;
        const char* out;
    } cases[] = {
        {"1a2,3,456", 3, false, "123,456"},  // only the last decimal separator stays
        {"1a2,3,456", 2, false, "123,45"},   // cut after two characters behind it
        {"-1.234,5", 2, false, "-1.234,5"},
        {"12 Stück", 2, false, "12"},       // the bytes of "ü" go with the letters
        {"1-2", 2, false, "1-2"},            // a minus stays wherever it stands
        {"1,ä23", 2, false, "1,2"},          // the cut counts characters, not bytes
        {"1,23456", 0, false, "1,23456"},    // no digits: no cut
        {"1,2,3", 0, false, "12,3"},
        {"5,00 €", 2, false, "5,00"},
        {"", 2, false, ""},
        // The exponent format keeps its letter and sign; Digits there counts the
        // exponent's digits, so the decimals are not cut.
        {"1,2340000E+03", 2, true, "1,2340000E+03"},
        {"1,5e-7x", 2, true, "1,5e-7"},
        {"1,5E+10", 2, false, "1,5"},
    };
    for (const Case& c : cases) EXPECT_EQ(FilterNumericText(c.in, c.digits, c.exponent), c.out) << c.in;
}

TEST_F(German, FilterUsesTheCurrentSeparators) {
    rtl::FormatSettings().DecimalSeparator = '.';
    rtl::FormatSettings().ThousandSeparator = ',';
    EXPECT_EQ(FilterNumericText("1,234.5.6x", 3, false), "1,2345.6");
}

TEST_F(German, TextValue) {
    struct Case {
        const char* text;
        bool currency;
        long double value;
    } cases[] = {
        {"123,45", false, 123.45L},
        {"-1.234,5", false, -1234.5L},
        {"12 Stück", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"1,2340000E+03", false, 1234},
        {"5,00 €", true, 5},  // the currency text reads as its amount
        {"-1.234,57 €", true, -1234.57L},
        {"5,00 €", false, 0},  // outside the currency format it is no number
        {"12 Stück", true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(NumericTextValue(c.text, c.currency), c.value) << c.text;
}

TEST_F(German, IntegerPartWrapsIn16BitsAndGivesUpBeyond32) {
    struct Case {
        long double value;
        int16_t expected;
    } cases[] = {
        {123.45L, 123},
        {-1234.5L, -1234},
        {-0.9L, 0},
        {70000, 4464},  // 70000 - 65536
        {-70000, -4464},
        {32768, -32768},
        {2147483647.9L, -1},  // 0x7FFFFFFF: low 16 bits all set
        {-2147483648.0L, 0},
        {2147483648.0L, 0},  // beyond the 32-bit range
        {5e9L, 0},
        {-5e9L, 0},
        {INFINITY, 0},
        {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IntegerPart(c.value), c.expected) << static_cast<double>(c.value);
}

TEST(PastableText, StopsAtTheFirstControlCharacterAnd255Characters) {
    EXPECT_EQ(PastableText("12,5\r\nmehr"), "12,5");
    EXPECT_EQ(PastableText("7\t8"), "7");
    EXPECT_EQ(PastableText("\n12"), "");
    EXPECT_EQ(PastableText("Grüße 1"), "Grüße 1");  // bytes above 127 are no control characters
    std::string many;
    for (int i = 0; i < 300; ++i) many += "ä";
    const std::string cut = PastableText(many);
    EXPECT_EQ(cut.size(), 510u);  // 255 characters of two bytes each
    EXPECT_EQ(PastableText(std::string(300, '1')), std::string(255, '1'));
}

}  // namespace
