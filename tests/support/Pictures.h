#pragma once
// Pixel pictures for tests, without Qt: an expected image written as text with a
// colour legend, and colour counts in a rectangle.
//
//   const Legend legend{{'D', dark}, {'L', light}, {'.', face}};
//   EXPECT_TRUE(MatchesPicture(img, {"LLLD",
//                                    "L..D",
//                                    "DDDD"}, legend));
//
// The legend maps characters to colours (system colours are resolved); the
// character ' ' stands for a transparent pixel unless the legend says otherwise.
// A pixel whose colour the legend lacks shows as '?' in the failure message.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "gfx/Colors.h"
#include "gfx/Raster.h"
#include "rtl/Types.h"

namespace qw_test_support {

using Legend = std::map<char, gfx::TColor>;

// The image as text: each pixel the legend's character for its colour, ' ' for a
// transparent pixel, '?' for any other. When several characters share a colour,
// the first in the legend's order is used.
std::vector<std::string> Picture(const gfx::Image& img, const Legend& legend);
// The part `r` of the image as text (clipped to the image).
std::vector<std::string> Picture(const gfx::Image& img, const rtl::TRect& r, const Legend& legend);

// The image equals the picture, pixel for pixel (sizes included). The failure
// message shows both pictures and the first differing pixels.
::testing::AssertionResult MatchesPicture(const gfx::Image& img, const std::vector<std::string>& expected,
                                          const Legend& legend);
// The same for the part of the image whose top-left corner is (left, top); the
// picture's size is the part's size.
::testing::AssertionResult MatchesPictureAt(const gfx::Image& img, int left, int top,
                                            const std::vector<std::string>& expected, const Legend& legend);

// Opaque pixels of `color` in the rectangle (clipped to the image).
int CountIn(const gfx::Image& img, const rtl::TRect& r, gfx::TColor color);
// Opaque pixels of `color` in the whole image.
int CountPixels(const gfx::Image& img, gfx::TColor color);
// The colours of the opaque pixels in the rectangle.
std::set<gfx::TColor> ColoursIn(const gfx::Image& img, const rtl::TRect& r);
// Bounding box of the opaque pixels of `color` (right and bottom exclusive; empty
// when there are none).
rtl::TRect InkBounds(const gfx::Image& img, gfx::TColor color);

}  // namespace qw_test_support
