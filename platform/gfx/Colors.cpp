#include "gfx/Colors.h"

#include <array>

namespace gfx {
namespace {

// The classic standard scheme (values written as RGB(r, g, b)).
constexpr int kSysColorCount = 25;
constexpr std::array<TColor, kSysColorCount> kDefaultScheme = {
    RGB(0xC0, 0xC0, 0xC0),  //  0 scroll bar
    RGB(0x00, 0x80, 0x80),  //  1 desktop background
    RGB(0x00, 0x00, 0x80),  //  2 active caption
    RGB(0x80, 0x80, 0x80),  //  3 inactive caption
    RGB(0xC0, 0xC0, 0xC0),  //  4 menu
    RGB(0xFF, 0xFF, 0xFF),  //  5 window
    RGB(0x00, 0x00, 0x00),  //  6 window frame
    RGB(0x00, 0x00, 0x00),  //  7 menu text
    RGB(0x00, 0x00, 0x00),  //  8 window text
    RGB(0xFF, 0xFF, 0xFF),  //  9 caption text
    RGB(0xC0, 0xC0, 0xC0),  // 10 active border
    RGB(0xC0, 0xC0, 0xC0),  // 11 inactive border
    RGB(0x80, 0x80, 0x80),  // 12 application work space
    RGB(0x00, 0x00, 0x80),  // 13 highlight
    RGB(0xFF, 0xFF, 0xFF),  // 14 highlight text
    RGB(0xC0, 0xC0, 0xC0),  // 15 button face
    RGB(0x80, 0x80, 0x80),  // 16 button shadow
    RGB(0x80, 0x80, 0x80),  // 17 grey text
    RGB(0x00, 0x00, 0x00),  // 18 button text
    RGB(0xC0, 0xC0, 0xC0),  // 19 inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // 20 button highlight
    RGB(0x00, 0x00, 0x00),  // 21 3-D dark shadow
    RGB(0xC0, 0xC0, 0xC0),  // 22 3-D light
    RGB(0x00, 0x00, 0x00),  // 23 tool tip text
    RGB(0xFF, 0xFF, 0xE1),  // 24 tool tip background
};

std::array<TColor, kSysColorCount>& Scheme() {
    static std::array<TColor, kSysColorCount> scheme = kDefaultScheme;
    return scheme;
}

}  // namespace

// System colours (negative values) resolve through the current scheme; an index
// outside the scheme gives black. Every other value keeps its low 24 bits, so
// clNone (0x1FFFFFFF) comes out as 0x00FFFFFF: callers that treat clNone as
// "no colour" must test for it before resolving.
TColor ColorToRGB(TColor color) {
    if (color < 0) {
        uint32_t index = static_cast<uint32_t>(color) & 0x7FFFFFFFu;
        if (index < static_cast<uint32_t>(kSysColorCount)) return Scheme()[index];
        return clBlack;
    }
    return color & 0x00FFFFFF;
}

// Out-of-range indexes are ignored; the stored value keeps its low 24 bits (a
// system colour given as the new value is resolved first).
void SetSysColor(int index, TColor rgb) {
    if (index < 0 || index >= kSysColorCount) return;
    Scheme()[static_cast<std::size_t>(index)] = ColorToRGB(rgb);
}

void ResetSysColors() { Scheme() = kDefaultScheme; }

}  // namespace gfx
