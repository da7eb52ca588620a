// The position model between two limits.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "vcl/RangeValue.h"

using vcl::TRangeValue;
using Order = TRangeValue::TClampOrder;

TEST(RangeValue, ClampsInEitherOrder) {
    struct Case { int32_t min, max; int64_t v; Order order; int32_t expect; };
    const Case cases[] = {
        {0, 100, 50, Order::coMaxThenMin, 50},   {0, 100, 101, Order::coMaxThenMin, 100},
        {0, 100, -1, Order::coMaxThenMin, 0},    {0, 100, 100, Order::coMinThenMax, 100},
        // Inverted limits: the order decides which one wins.
        {10, 5, 7, Order::coMaxThenMin, 10},     {10, 5, 7, Order::coMinThenMax, 5},
        {10, 5, 20, Order::coMaxThenMin, 10},    {10, 5, -20, Order::coMinThenMax, 5},
        // Values far outside 32 bits are limited, not wrapped.
        {-128, 127, INT64_C(1) << 40, Order::coMinThenMax, 127},
        {-128, 127, -(INT64_C(1) << 40), Order::coMinThenMax, -128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " v=" << c.v);
        // Each row builds a fresh value whose own position, 0, plays no part: Clamp limits the
        // argument. With limits 10 and 5, the value 7 becomes 5 and then 10 when the maximum goes
        // first, but 10 and then 5 when the minimum does.
        TRangeValue r(c.min, c.max, 0, c.order);
        EXPECT_EQ(r.Clamp(c.v), c.expect);
    }
}

TEST(RangeValue, ChangeHookFiresOnlyWhenThePositionChanges) {
    TRangeValue r(0, 100, 0);
    int changes = 0;
    // Hooked up after construction, so only the calls below are counted.
    r.OnChange = [&] { ++changes; };
    EXPECT_TRUE(r.SetPosition(40));
    EXPECT_FALSE(r.SetPosition(40));
    EXPECT_TRUE(r.SetPosition(500));   // limited to 100
    EXPECT_FALSE(r.SetPosition(101));  // limited to 100 again: no change
    EXPECT_EQ(r.Position(), 100);
    // The two moves are 0 to 40 and 40 to 100.
    EXPECT_EQ(changes, 2);
    // Steps add in 64 bits and limit.
    EXPECT_TRUE(r.Step(-30));
    EXPECT_EQ(r.Position(), 70);
    // 70 plus this step still fits in 64 bits but not in 32, so a narrower sum would miss the
    // lower limit.
    EXPECT_TRUE(r.Step(INT64_MIN / 2));
    EXPECT_EQ(r.Position(), 0);
    EXPECT_EQ(changes, 4);
}

TEST(RangeValue, LimitsDoNotMoveThePositionUntilAsked) {
    TRangeValue r(0, 100, 80);
    // 80 now lies above the maximum and stays there until Limit pulls it in.
    r.SetMax(50);
    EXPECT_EQ(r.Position(), 80);
    EXPECT_TRUE(r.Limit());
    EXPECT_EQ(r.Position(), 50);
}

TEST(RangeValue, RangeAndFractionWithoutWrapping) {
    TRangeValue wide(INT32_MIN, INT32_MAX, 0);
    EXPECT_EQ(wide.Range(), INT64_C(4294967295));
    // 2147483648 / 4294967295 is slightly more than one half, hence the tolerance.
    EXPECT_NEAR(wide.Fraction(), 0.5, 1e-9);
    TRangeValue r(0, 200, 50);
    EXPECT_DOUBLE_EQ(r.Fraction(), 0.25);
    // Equal limits give a range of 0, which must not become a divisor.
    TRangeValue empty(5, 5, 5);
    EXPECT_EQ(empty.Fraction(), 0.0);
    TRangeValue inverted(10, 0, 10);
    EXPECT_EQ(inverted.Fraction(), 0.0);
}
