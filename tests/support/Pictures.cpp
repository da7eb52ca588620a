/*
 * Turns image areas into text, one character per pixel, so that tests can compare drawings with
 * pictures written in the source and print readable differences. A legend links characters to
 * colours and is used in both directions: from pixel to character for output, from expected
 * character to pixel for the comparison. The whole-image check first requires equal sizes and then
 * hands over to the check at an offset, which refuses a picture that does not fit. The counting
 * and rendering functions instead clip their area to the image. No state is kept between calls.
 */
#include "Pictures.h"

#include <algorithm>
#include <sstream>

namespace qw_test_support {

namespace {

// The top byte is the alpha value; anything above 0 counts as opaque, even a nearly transparent
// pixel.
bool opaque(uint32_t px) { return (px >> 24) != 0; }

// A transparent pixel shows as a blank, unless the legend gives the blank an opaque colour; then
// it becomes '?' so that the two cannot be confused. If two characters share a colour, the first
// one met in the legend is shown.
char charOf(uint32_t px, const Legend& legend) {
    if (!opaque(px)) {
        auto it = legend.find(' ');
        return it == legend.end() || !opaque(gfx::ToPixel(it->second)) ? ' ' : '?';
    }
    for (const auto& [ch, color] : legend)
        if (gfx::ToPixel(color) == px) return ch;
    return '?';
}

// Is the pixel what the character stands for?
bool matches(uint32_t px, char ch, const Legend& legend) {
    auto it = legend.find(ch);
    // A character missing from the legend matches nothing, except the blank, which then means
    // transparent.
    if (it == legend.end()) return ch == ' ' && !opaque(px);
    return opaque(px) && gfx::ToPixel(it->second) == px;
}

// An area outside the image comes back with Right below Left or Bottom below Top: columns 12 to 15
// of a 10 pixel wide image give Left 12 and Right 10. The callers' loops then simply do not run.
rtl::TRect clipped(const gfx::Image& img, rtl::TRect r) {
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, img.Width());
    r.Bottom = std::min(r.Bottom, img.Height());
    return r;
}

}  // namespace

std::vector<std::string> Picture(const gfx::Image& img, const rtl::TRect& area, const Legend& legend) {
    const rtl::TRect r = clipped(img, area);
    std::vector<std::string> rows;
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::string s;
        for (int x = r.Left; x < r.Right; ++x) s += charOf(img.Pixel(x, y), legend);
        rows.push_back(s);
    }
    return rows;
}

std::vector<std::string> Picture(const gfx::Image& img, const Legend& legend) {
    return Picture(img, rtl::Rect(0, 0, img.Width(), img.Height()), legend);
}

::testing::AssertionResult MatchesPictureAt(const gfx::Image& img, int left, int top,
                                            const std::vector<std::string>& expected, const Legend& legend) {
    const int h = static_cast<int>(expected.size());
    // The first row sets the width, and the loop below holds the others to it, since the
    // comparison indexes every row up to w. Sizes are in bytes, so legend characters must be
    // single-byte.
    const int w = h == 0 ? 0 : static_cast<int>(expected[0].size());
    std::ostringstream why;
    for (const std::string& row : expected)
        if (static_cast<int>(row.size()) != w) return ::testing::AssertionFailure() << "the picture's rows differ in length";
    if (left < 0 || top < 0 || left + w > img.Width() || top + h > img.Height())
        return ::testing::AssertionFailure() << "a " << w << " x " << h << " picture at " << left << "," << top
                                             << " does not fit the " << img.Width() << " x " << img.Height()
                                             << " image";
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!matches(img.Pixel(left + x, top + y), expected[y][x], legend)) {
                // Only the first 8 differences are described, to keep the message short, but all
                // are counted.
                if (wrong < 8)
                    why << "  at " << left + x << "," << top + y << ": want '" << expected[y][x] << "', got '"
                        << charOf(img.Pixel(left + x, top + y), legend) << "' (pixel 0x" << std::hex
                        << img.Pixel(left + x, top + y) << std::dec << ")\n";
                ++wrong;
            }
    if (wrong == 0) return ::testing::AssertionSuccess();
    std::ostringstream msg;
    msg << wrong << " pixel(s) differ\n" << why.str() << "expected:\n";
    for (const std::string& row : expected) msg << "  " << row << "\n";
    msg << "actual:\n";
    // Bounds takes a width and a height, unlike Rect, which takes the right and bottom edges.
    for (const std::string& row : Picture(img, rtl::Bounds(left, top, w, h), legend)) msg << "  " << row << "\n";
    return ::testing::AssertionFailure() << msg.str();
}

::testing::AssertionResult MatchesPicture(const gfx::Image& img, const std::vector<std::string>& expected,
                                          const Legend& legend) {
    const int h = static_cast<int>(expected.size());
    const int w = h == 0 ? 0 : static_cast<int>(expected[0].size());
    // The offset version would accept a picture smaller than the image and leave the rest
    // unchecked, so sizes are compared first.
    if (w != img.Width() || h != img.Height())
        return ::testing::AssertionFailure() << "the image is " << img.Width() << " x " << img.Height()
                                             << ", the picture " << w << " x " << h;
    return MatchesPictureAt(img, 0, 0, expected, legend);
}

int CountIn(const gfx::Image& img, const rtl::TRect& area, gfx::TColor color) {
    const rtl::TRect r = clipped(img, area);
    // The whole 32-bit pixel is compared, alpha included: the same colour with a different alpha
    // is not counted.
    const uint32_t want = gfx::ToPixel(color);
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) n += img.Pixel(x, y) == want;
    return n;
}

int CountPixels(const gfx::Image& img, gfx::TColor color) {
    return CountIn(img, rtl::Rect(0, 0, img.Width(), img.Height()), color);
}

// Transparent pixels are left out, so an untouched transparent area yields an empty set and not a
// colour nobody drew.
std::set<gfx::TColor> ColoursIn(const gfx::Image& img, const rtl::TRect& area) {
    const rtl::TRect r = clipped(img, area);
    std::set<gfx::TColor> s;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (opaque(img.Pixel(x, y))) s.insert(gfx::FromPixel(img.Pixel(x, y)));
    return s;
}

rtl::TRect InkBounds(const gfx::Image& img, gfx::TColor color) {
    const uint32_t want = gfx::ToPixel(color);
    // The limits start reversed, so the first hit sets all four; r still being -1 afterwards means
    // the colour was not found.
    int l = img.Width(), t = img.Height(), r = -1, b = -1;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.Pixel(x, y) == want) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    if (r < 0) return {};
    // Right and bottom are exclusive, hence the + 1: a single pixel at 3,4 gives the rectangle
    // 3,4,4,5.
    return rtl::Rect(l, t, r + 1, b + 1);
}

}  // namespace qw_test_support
