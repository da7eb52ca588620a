// Float to text: every case worked out by hand from the classic format rules, with the
// German separators (decimal ',', thousands '.', "1 €" / "-1 €").
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/SysUtils.h"

using namespace rtl;
using FF = TFloatFormat;

namespace {

struct FormatCase {
    long double value;
    FF format;
    int precision;
    int digits;
    const char* expected;
};

class FloatFormatTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFormatSettings(); }
    void TearDown() override { ResetFormatSettings(); }
};

TEST_F(FloatFormatTest, Table) {
    const FormatCase cases[] = {
        // General: shortest form, trailing zeros dropped; scientific when the exponent is
        // >= precision or < -4; digits = minimum exponent digits; no '+' in the exponent.
        {0, FF::ffGeneral, 15, 0, "0"},
        {1, FF::ffGeneral, 15, 0, "1"},
        {-1.5, FF::ffGeneral, 15, 0, "-1,5"},
        {1234.5678L, FF::ffGeneral, 15, 0, "1234,5678"},
        {0.0001L, FF::ffGeneral, 15, 0, "0,0001"},
        {0.00001L, FF::ffGeneral, 15, 0, "1E-5"},
        {1.5e-5L, FF::ffGeneral, 15, 0, "1,5E-5"},
        {1.5e-5L, FF::ffGeneral, 15, 2, "1,5E-05"},
        {1e14L, FF::ffGeneral, 15, 0, "100000000000000"},
        {1e15L, FF::ffGeneral, 15, 0, "1E15"},
        {1.5e10L, FF::ffGeneral, 4, 0, "1,5E10"},
        {1.5e10L, FF::ffGeneral, 4, 3, "1,5E010"},
        {1.5e10L, FF::ffGeneral, 15, 0, "15000000000"},
        {123456, FF::ffGeneral, 4, 0, "1,235E5"},
        {9999.6L, FF::ffGeneral, 4, 0, "1E4"},
        {2.0L / 3.0L, FF::ffGeneral, 4, 0, "0,6667"},
        {1.0L / 3.0L, FF::ffGeneral, 18, 0, "0,333333333333333333"},
        {1.0L / 3.0L, FF::ffGeneral, 40, 0, "0,333333333333333333"},  // precision capped at 18
        {2.5, FF::ffGeneral, 1, 0, "3"},                               // exact tie: away from zero
        {0.125, FF::ffGeneral, 2, 0, "0,13"},
        {-0.125, FF::ffGeneral, 2, 0, "-0,13"},
        // Exponent: precision digits in all, E, sign, at least `digits` exponent digits.
        {1234.5678L, FF::ffExponent, 8, 3, "1,2345678E+003"},
        {-0.00012345L, FF::ffExponent, 3, 2, "-1,23E-04"},
        {123, FF::ffExponent, 5, 0, "1,2300E+2"},
        {1, FF::ffExponent, 1, 0, "1E+0"},
        {0, FF::ffExponent, 4, 2, "0,000E+00"},
        // Fixed: rounded to `digits` decimals or `precision` significant digits, whichever
        // is coarser, then padded with zeros; scientific when the integer part needs more
        // digits than the precision.
        {3.14159L, FF::ffFixed, 8, 2, "3,14"},
        {1234.5678L, FF::ffFixed, 15, 2, "1234,57"},
        {5, FF::ffFixed, 15, 2, "5,00"},
        {1.23456L, FF::ffFixed, 3, 4, "1,2300"},
        {9.996L, FF::ffFixed, 15, 2, "10,00"},
        {0.125, FF::ffFixed, 15, 2, "0,13"},
        {2.5, FF::ffFixed, 15, 0, "3"},
        {-2.5, FF::ffFixed, 15, 0, "-3"},
        {0.5, FF::ffFixed, 15, 0, "1"},
        {2.675, FF::ffFixed, 15, 2, "2,67"},  // the double lies just below 2.675: no tie
        {1.005, FF::ffFixed, 15, 2, "1,00"},
        {1.005L, FF::ffFixed, 15, 2, "1,00"},
        {-0.001L, FF::ffFixed, 15, 2, "0,00"},  // rounds to zero: no sign
        {1234567, FF::ffFixed, 7, 0, "1234567"},
        {123456.789L, FF::ffFixed, 4, 2, "1,235E5"},
        // Number: like fixed, with thousands separators.
        {1234.5678L, FF::ffNumber, 8, 2, "1.234,57"},
        {1234567.891L, FF::ffNumber, 15, 2, "1.234.567,89"},
        {-1234567, FF::ffNumber, 15, 0, "-1.234.567"},
        {123, FF::ffNumber, 15, 1, "123,0"},
        {999.9999L, FF::ffNumber, 15, 2, "1.000,00"},
        {100000, FF::ffNumber, 15, 0, "100.000"},
        {0.5, FF::ffNumber, 15, 2, "0,50"},
        // Currency with the German defaults: "1 €" and "-1 €".
        {1234.5L, FF::ffCurrency, 15, 2, "1.234,50 €"},
        {-1234.5L, FF::ffCurrency, 15, 2, "-1.234,50 €"},
        {0, FF::ffCurrency, 15, 2, "0,00 €"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.expected)
            << "value " << static_cast<double>(c.value) << " format " << static_cast<int>(c.format) << " precision "
            << c.precision << " digits " << c.digits;
    }
}

TEST_F(FloatFormatTest, NotFiniteValues) {
    for (FF f : {FF::ffGeneral, FF::ffExponent, FF::ffFixed, FF::ffNumber, FF::ffCurrency}) {
        EXPECT_EQ(FloatToStrF(std::numeric_limits<long double>::quiet_NaN(), f, 15, 2), "NAN");
        EXPECT_EQ(FloatToStrF(std::numeric_limits<long double>::infinity(), f, 15, 2), "INF");
        EXPECT_EQ(FloatToStrF(-std::numeric_limits<long double>::infinity(), f, 15, 2), "-INF");
    }
}

TEST_F(FloatFormatTest, CurrencyFormats) {
    FormatSettings().CurrencyString = "$";
    struct { uint8_t fmt; const char* text; } positive[] = {
        {0, "$1,50"}, {1, "1,50$"}, {2, "$ 1,50"}, {3, "1,50 $"}};
    for (auto c : positive) {
        FormatSettings().CurrencyFormat = c.fmt;
        EXPECT_EQ(FloatToStrF(1.5, FF::ffCurrency, 15, 2), c.text) << int(c.fmt);
    }
    const char* negative[16] = {"($1,50)", "-$1,50",  "$-1,50",  "$1,50-",  "(1,50$)",  "-1,50$",
                                "1,50-$",  "1,50$-",  "-1,50 $", "-$ 1,50", "1,50 $-",  "$ 1,50-",
                                "$ -1,50", "1,50- $", "($ 1,50)", "(1,50 $)"};
    for (uint8_t i = 0; i < 16; ++i) {
        FormatSettings().NegCurrFormat = i;
        EXPECT_EQ(FloatToStrF(-1.5, FF::ffCurrency, 15, 2), negative[i]) << int(i);
    }
}

TEST_F(FloatFormatTest, SeparatorsFollowSettings) {
    FormatSettings().DecimalSeparator = '.';
    FormatSettings().ThousandSeparator = ',';
    EXPECT_EQ(FloatToStrF(1234567.5L, FF::ffNumber, 15, 2), "1,234,567.50");
    EXPECT_EQ(FloatToStr(0.25), "0.25");
}

TEST_F(FloatFormatTest, FloatToStrIsGeneralWithPrecision15) {
    EXPECT_EQ(FloatToStr(0.1), "0,1");
    EXPECT_EQ(FloatToStr(1e100), "1E100");
    EXPECT_EQ(FloatToStr(-1e-10), "-1E-10");
    EXPECT_EQ(FloatToStr(123456789012345678.0L), "1,23456789012346E17");
    EXPECT_EQ(IntToStr(-9223372036854775807LL - 1), "-9223372036854775808");
}

}  // namespace
