// The gradient's 256-entry colour table, one step behind the index.
#include <gtest/gtest.h>

#include "ZelGrad/ZelGradCore.h"

using namespace ZelGrad;

namespace {

struct Entry {
    TColor start, end;
    TGradDirection dir;
    int index;
    TColor expected;
};

TEST(ColorTable, EntriesAsComputedByHand) {
    const TColor black = gfx::clBlack, white = gfx::clWhite;
    const Entry cases[] = {
        // Black to white: the start colour twice, then one step per entry up to step 254.
        {black, white, TGradDirection::gdDownRight, 0, gfx::RGB(0, 0, 0)},
        {black, white, TGradDirection::gdDownRight, 1, gfx::RGB(0, 0, 0)},
        {black, white, TGradDirection::gdDownRight, 2, gfx::RGB(1, 1, 1)},
        {black, white, TGradDirection::gdDownRight, 255, gfx::RGB(254, 254, 254)},
        // The mirror: step 254 at index 0, the start colour at 254 and 255.
        {black, white, TGradDirection::gdUpLeft, 0, gfx::RGB(254, 254, 254)},
        {black, white, TGradDirection::gdUpLeft, 1, gfx::RGB(253, 253, 253)},
        {black, white, TGradDirection::gdUpLeft, 254, gfx::RGB(0, 0, 0)},
        {black, white, TGradDirection::gdUpLeft, 255, gfx::RGB(0, 0, 0)},
        // Per channel 100 / 255 x k rounded: k = 1 -> 0.39 -> 0, k = 2 -> 0.78 -> 1,
        // k = 127 -> 49.8 -> 50, k = 254 -> 99.6 -> 100; falling 255 / 255 x k is exact.
        {gfx::RGB(0, 0, 255), gfx::RGB(100, 0, 0), TGradDirection::gdDownRight, 2, gfx::RGB(0, 0, 254)},
        {gfx::RGB(0, 0, 255), gfx::RGB(100, 0, 0), TGradDirection::gdDownRight, 3, gfx::RGB(1, 0, 253)},
        {gfx::RGB(0, 0, 255), gfx::RGB(100, 0, 0), TGradDirection::gdDownRight, 128, gfx::RGB(50, 0, 128)},
        {gfx::RGB(0, 0, 255), gfx::RGB(100, 0, 0), TGradDirection::gdDownRight, 255, gfx::RGB(100, 0, 1)},
        // Blue to black (the default pair): the blue channel falls by one per step.
        {gfx::clBlue, gfx::clBlack, TGradDirection::gdDownRight, 100, gfx::RGB(0, 0, 156)},
    };
    for (const Entry& e : cases) {
        const TColorTable t = BuildColorTable(e.start, e.end, e.dir);
        EXPECT_EQ(t[static_cast<std::size_t>(e.index)], e.expected) << "index " << e.index;
    }
}

TEST(ColorTable, SystemColoursAreResolvedFirst) {
    // clBtnFace is (192, 192, 192) in the standard scheme; taken byte by byte its
    // stored value would read as red 15.
    const TColorTable t = BuildColorTable(gfx::clBtnFace, gfx::clBtnFace, TGradDirection::gdDownRight);
    for (TColor c : t) EXPECT_EQ(c, gfx::RGB(192, 192, 192));
    const TColorTable u = BuildColorTable(gfx::clBtnFace, gfx::clBlack, TGradDirection::gdDownRight);
    EXPECT_EQ(u[0], gfx::RGB(192, 192, 192));
    // 192 - 192 / 255 x 254 = 0.75 -> 1
    EXPECT_EQ(u[255], gfx::RGB(1, 1, 1));
}

TEST(ColorTable, EqualColoursGiveOneColour) {
    const TColorTable t = BuildColorTable(gfx::clTeal, gfx::clTeal, TGradDirection::gdUpLeft);
    for (TColor c : t) EXPECT_EQ(c, gfx::clTeal);
}

}  // namespace
