#pragma once
// Light and dark shades of one base colour, shared by every drawn control.
#include <cstdint>
#include "gfx/Colors.h"

namespace ColorUtils {

using gfx::TColor;

// Lightens (positive percent) or darkens (negative) a colour. A saturated channel
// spills its excess into the others: red into green and blue, green into red and
// blue, blue only into red. The result is a plain RGB colour.
TColor ChangeBrightness(TColor color, int32_t percent);

// Highlight := color lightened by 10 x contrastHighlight percent, then
// Shadow := color darkened by 10 x contrastShadow percent.
void GetHighlightShadow(TColor color, TColor& highlight, TColor& shadow,
                        int16_t contrastHighlight, int16_t contrastShadow);

}  // namespace ColorUtils
