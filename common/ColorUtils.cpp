#include "common/ColorUtils.h"

namespace ColorUtils {

namespace {
// Percent % of c: the product divided by 100, truncated toward zero.
int32_t percentOf(int32_t c, int32_t percent) { return (c * percent) / 100; }
}  // namespace

TColor ChangeBrightness(TColor color, int32_t percent) {
    const TColor rgb = gfx::ColorToRGB(color);
    const int32_t R = gfx::GetRValue(rgb), G = gfx::GetGValue(rgb), B = gfx::GetBValue(rgb);

    int32_t r = R + percentOf(R, percent);
    int32_t g = 0, b = 0;
    if (r > 255) {
        g = r - 255;
        b = r - 255;
    }

    g = g + G + percentOf(G, percent);
    if (g > 255) {
        const int32_t excess = g - 255;
        r += excess;
        b = excess;  // replaces the carry from red
    }

    b = b + B + percentOf(B, percent);
    if (b > 255 && g <= 255) r += b - 255;

    auto clamp = [](int32_t v) { return v > 255 ? 255 : (v < 0 ? 0 : v); };
    return gfx::RGB(clamp(r), clamp(g), clamp(b));
}

void GetHighlightShadow(TColor color, TColor& highlight, TColor& shadow,
                        int16_t contrastHighlight, int16_t contrastShadow) {
    // The products are formed in 16 bits, then widened.
    const int16_t up = static_cast<int16_t>(10 * contrastHighlight);
    const int16_t down = static_cast<int16_t>(-10 * contrastShadow);
    highlight = ChangeBrightness(color, up);
    shadow = ChangeBrightness(color, down);
}

}  // namespace ColorUtils
