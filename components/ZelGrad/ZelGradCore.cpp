/*
 * Interpolates each RGB channel separately and straight from the start colour, so rounding errors
 * do not add up from step to step.
 */
#include "ZelGrad/ZelGradCore.h"

#include <cmath>

namespace ZelGrad {

namespace {

int channelStep(int from, int to, int k) {
    // Signed, so falling channels work too: from 200 to 0, d is about -0.784 and k = 10 gives 200
    // - 8 = 192.
    const double d = static_cast<double>(to - from) / 255.0;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return from + static_cast<int>(std::nearbyint(d * k));
}

}  // namespace

TColor GradientStep(TColor start, TColor end, int k) {
    const TColor s = gfx::ColorToRGB(start);
    const TColor e = gfx::ColorToRGB(end);
    return gfx::RGB(channelStep(gfx::GetRValue(s), gfx::GetRValue(e), k),
                    channelStep(gfx::GetGValue(s), gfx::GetGValue(e), k),
                    channelStep(gfx::GetBValue(s), gfx::GetBValue(e), k));
}

TColorTable BuildColorTable(TColor start, TColor end, TGradDirection direction) {
    TColorTable table{};
    if (direction == TGradDirection::gdDownRight) {
        table[0] = GradientStep(start, end, 0);
        // Because of the shift, step 255, the exact end colour, is left out: from 0 to 255 the
        // last entry is 254.
        for (int i = 1; i <= 255; ++i) table[static_cast<std::size_t>(i)] = GradientStep(start, end, i - 1);
    } else {
        table[255] = GradientStep(start, end, 0);
        for (int i = 0; i <= 254; ++i) table[static_cast<std::size_t>(i)] = GradientStep(start, end, 254 - i);
    }
    return table;
}

}  // namespace ZelGrad
