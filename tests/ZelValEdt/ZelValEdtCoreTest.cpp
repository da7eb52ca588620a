// The read-out's number model, the slider's pixel arithmetic, the dial angle
// and the history comparison, without widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZelValEdt/ZelValEdtCore.h"

using namespace ZelValEdt;

// DigitOf counts from the left, index 0 being the leading digit. 12.5 with one decimal scales to
// 125 and is padded to 0125; the sign is not part of the digits, so -3 shows as 0003.
TEST(NumberModel, DigitsOfValues) {
    struct Case { Extended value; int digits, decimals; const char* shown; };
    const Case cases[] = {
        {12.5L, 4, 1, "0125"},
        {-3, 4, 0, "0003"},
        {1234, 2, 0, "34"},       // fewer digits than the value: the last ones show
        {99.99L, 4, 2, "9999"},
        {0, 3, 0, "000"},
    };
    for (const Case& c : cases) {
        std::string s;
        for (int i = 0; i < c.digits; ++i) s += static_cast<char>('0' + DigitOf(c.value, c.digits, c.decimals, i));
        EXPECT_EQ(s, c.shown) << static_cast<double>(c.value);
    }
}

TEST(NumberModel, TwentyDigitsNeedMoreThan64Bits) {
    // 10^20 - 1 does not fit 64 bits; the digits must still be exact.
    EXPECT_EQ(MaxMagnitude(20, 0), 99999999999999999999.0L);
    // This value is above the signed 64-bit maximum and needs a 64-bit significand; a 53-bit
    // double would already round its last digits.
    const Extended v = 12345678901234567890.0L;
    std::string s;
    for (int i = 0; i < 20; ++i) s += static_cast<char>('0' + DigitOf(v, 20, 0, i));
    EXPECT_EQ(s, "12345678901234567890");
    EXPECT_EQ(MaxMagnitude(4, 0), 9999);
    // The limit is the row of nines divided by ten to the decimals: 9999 / 100 = 99.99.
    EXPECT_EQ(MaxMagnitude(4, 2), 99.99L);
    EXPECT_EQ(MaxMagnitude(6, 2), 9999.99L);
}

TEST(NumberModel, ReplacingADigit) {
    // Putting 7 at index 0 turns 0125 into 7125, which scales back to 712.5.
    EXPECT_EQ(WithDigit(12.5L, 4, 1, 0, 7), 712.5L);
    // The edit works on the magnitude and puts the sign back: -3 shows 0003, becomes 0009 and
    // returns as -9.
    EXPECT_EQ(WithDigit(-3, 4, 0, 3, 9), -9);
    EXPECT_EQ(WithDigit(1.2345L, 4, 1, 3, 0), 1.0L);  // decimals beyond d places go
    // Out-of-range digit indexes and values leave the value alone.
    EXPECT_EQ(WithDigit(12.5L, 4, 1, 4, 7), 12.5L);
    EXPECT_EQ(WithDigit(12.5L, 4, 1, -1, 7), 12.5L);
    EXPECT_EQ(WithDigit(12.5L, 4, 1, 0, 10), 12.5L);
}

TEST(NumberModel, NanAndInfinityShowZeros) {
    // Converting NaN or infinity to an integer is undefined in C++, so both have to be caught
    // before the conversion.
    EXPECT_EQ(ShownInteger(std::numeric_limits<Extended>::quiet_NaN(), 4, 0), 0u);
    EXPECT_EQ(ShownInteger(std::numeric_limits<Extended>::infinity(), 4, 0), 0u);
}

TEST(Rounding, NearestTakesTheEvenNeighbourForHalves) {
    EXPECT_EQ(Nearest(7.5), 8);
    // This half tells the rules apart: rounding halves up would give 23, while 7.5 gives 8 either
    // way.
    EXPECT_EQ(Nearest(22.5), 22);
    EXPECT_EQ(Nearest(-2.5), -2);
    EXPECT_EQ(Nearest(2.6), 3);
}

TEST(Conversion, TruncToInt32Saturates) {
    EXPECT_EQ(TruncToInt32(9999.99L), 9999);
    // Truncation goes towards zero; a floor would give -100 here.
    EXPECT_EQ(TruncToInt32(-99.99L), -99);
    EXPECT_EQ(TruncToInt32(1e30L), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(TruncToInt32(-1e30L), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(TruncToInt32(std::numeric_limits<Extended>::quiet_NaN()), 0);
}

TEST(History, SameEntryByTenThousandths) {
    EXPECT_TRUE(SameHistoryEntry(1.23456L, 1.23459L));
    EXPECT_FALSE(SameHistoryEntry(1.2345L, 1.2346L));
    // Far beyond 64-bit integers: compared without overflow.
    EXPECT_TRUE(SameHistoryEntry(1e30L, 1e30L));
    // If both were clamped to a 64-bit limit first, they would wrongly compare as equal.
    EXPECT_FALSE(SameHistoryEntry(1e30L, 2e30L));
    EXPECT_FALSE(SameHistoryEntry(1e30L, -1e30L));
}

TEST(SliderPixels, DefaultRangeOnTheDefaultTravel) {
    // 36 x 140 slider: travel 78 pixels for -128..127.
    EXPECT_EQ(ValueToPixel(78, -128, 127, -128), 0);
    EXPECT_EQ(ValueToPixel(78, -128, 127, 127), 78);
    // Zero lies 10 of 30 steps along, and 10 / 30 * 78 = 26.
    EXPECT_EQ(ValueToPixel(78, -10, 20, 0), 26);
    EXPECT_EQ(ValueToPixel(78, 5, 5, 5), 0);
    int32_t v = 0;
    ASSERT_TRUE(PixelToValue(78, -128, 127, 0, v));
    EXPECT_EQ(v, -128);
    ASSERT_TRUE(PixelToValue(78, -128, 127, 78, v));
    EXPECT_EQ(v, 127);
    // The 42 is a marker: a refused conversion must leave the output argument untouched, which the
    // last check of this test confirms.
    v = 42;
    EXPECT_FALSE(PixelToValue(78, -128, 127, -1, v));
    EXPECT_FALSE(PixelToValue(78, -128, 127, 79, v));
    EXPECT_FALSE(PixelToValue(0, -128, 127, 0, v));   // no travel: 0/0 avoided
    EXPECT_FALSE(PixelToValue(-5, -128, 127, 0, v));
    EXPECT_FALSE(PixelToValue(78, 3, 3, 10, v));
    EXPECT_EQ(v, 42);
}

TEST(SliderPixels, FullThirtyTwoBitRangeDoesNotWrap) {
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // The span is 2^32 - 1, which does not fit int32_t, so the difference has to be taken in a
    // wider type.
    EXPECT_EQ(ValueToPixel(100, lo, hi, hi), 100);
    int32_t v = 0;
    ASSERT_TRUE(PixelToValue(100, lo, hi, 100, v));
    EXPECT_EQ(v, hi);
}

TEST(Dial, AngleSweepsTwoHundredFortyDegrees) {
    EXPECT_EQ(DialAngle(-10, -10, 10), 0);
    // Halfway through the range: 10 / 20 * 240 = 120. Equal bounds give 0 instead of a division by
    // zero.
    EXPECT_EQ(DialAngle(0, -10, 10), 120);
    EXPECT_EQ(DialAngle(10, -10, 10), 240);
    EXPECT_EQ(DialAngle(3, 3, 3), 0);
}
