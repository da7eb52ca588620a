#include "common/TextUtils.h"

#include "rtl/SysUtils.h"
#include "vcl/Graphics.h"

namespace ColorUtils {

int DrawTextInRect(vcl::TCanvas& canvas, const std::string& text, rtl::TRect& rect, unsigned format) {
    // The routine works on a short string: anything past 255 characters is not drawn.
    const std::string buffer = rtl::CharLength(text) > 255 ? rtl::CharLeft(text, 255) : text;
    return canvas.DrawText(buffer, rect, format);
}

}  // namespace ColorUtils
