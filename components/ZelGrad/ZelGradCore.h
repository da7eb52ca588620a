#pragma once
// The gradient's colour table: 256 steps from the start colour towards the end
// colour, without any windowing.
#include <array>
#include "gfx/Colors.h"

namespace ZelGrad {

using gfx::TColor;

// Which end of the table holds the start colour.
enum class TGradDirection { gdDownRight, gdUpLeft };

using TColorTable = std::array<TColor, 256>;

// Step k of the way from `start` to `end` (k = 0..255): each channel is
// start + nearest(d / 255 * k), ties to even. Both colours are resolved with
// ColorToRGB first, so system colours give their current RGB value.
TColor GradientStep(TColor start, TColor end, int k);

// The table is filled one step behind the index: with gdDownRight entry 0 and 1
// are the start colour and entry 255 is step 254; gdUpLeft is the mirror image.
TColorTable BuildColorTable(TColor start, TColor end, TGradDirection direction);

}  // namespace ZelGrad
