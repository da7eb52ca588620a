#pragma once
// Formatted caption output into a rectangle, shared by the drawn controls.
#include <string>
#include "rtl/Types.h"

namespace vcl { class TCanvas; }

namespace ColorUtils {

// Draws `text` (at most its first 255 characters) into `rect` on `canvas` with the
// canvas's current font, text colour and background mode, using the formatted text
// output flags `format` (DT_*). With DT_CALCRECT nothing is drawn and `rect` is set
// to the text's extent. Returns the height of the text.
int DrawTextInRect(vcl::TCanvas& canvas, const std::string& text, rtl::TRect& rect, unsigned format);

}  // namespace ColorUtils
