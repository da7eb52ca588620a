#pragma once
// Drawing helpers shared by the drawn controls: 3D frames and bevels, the
// engraved (disabled) caption and the classic push-button face.
//
// All of them draw with the canvas pen (solid, width 1, the mode the pen has)
// and the platform line rule (the end point of a line is left out).
#include <functional>
#include <string>
#include "vcl/Graphics.h"

namespace vcl {

// The classic 3D frame: `width` rings, each with topColor on its left column and
// top row (without the top-right corner) and bottomColor on its right column and
// bottom row; r shrinks by `width` on every side.
void Frame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int width);

// Which stroke of a bevel ring owns the two corners where the colours meet.
enum class TBevelCorners {
    // Ring i: topLeft from (R-1-i, T+i) to (L+i, T+i) and on to (L+i, B-1-i); then
    // bottomRight from (L+i, B-1-i) to (R-1-i, B-1-i) and on to (R-1-i, T+i).
    // The top-right corner is topLeft, the bottom-left corner bottomRight.
    bcTopRightLight,
    // Ring i: topLeft as above; then bottomRight from (R-1-i, T+i) to (R-1-i, B-1-i)
    // and on to (L+i, B-1-i). The top-right corner is bottomRight and the
    // bottom-left corner is left out of both strokes.
    bcTopRightDark,
};

// A bevel of `width` rings inside r, ring 0 on r's edge; r itself is unchanged.
// Nothing is drawn for width <= 0.
void DrawBevel(TCanvas& canvas, const TRect& r, int width, TColor topLeft, TColor bottomRight,
               TBevelCorners corners = TBevelCorners::bcTopRightLight);
// Raised: light on top and left. Lowered: dark on top and left.
inline void DrawRaisedBevel(TCanvas& canvas, const TRect& r, int width, TColor light, TColor dark,
                            TBevelCorners corners = TBevelCorners::bcTopRightLight) {
    DrawBevel(canvas, r, width, light, dark, corners);
}
inline void DrawLoweredBevel(TCanvas& canvas, const TRect& r, int width, TColor light, TColor dark,
                             TBevelCorners corners = TBevelCorners::bcTopRightLight) {
    DrawBevel(canvas, r, width, dark, light, corners);
}

// The engraved look of a disabled caption: `draw` is called twice, first with r
// moved by (1, 1) after the canvas font colour became `highlight`, then with r
// itself in `shadow`.
using TTextPainter = std::function<void(const TRect& r)>;
void DrawEngraved(TCanvas& canvas, const TRect& r, const TTextPainter& draw, TColor highlight = clBtnHighlight,
                  TColor shadow = clBtnShadow);
// The same for a caption drawn with the canvas's formatted text output (DT_* flags).
void DrawEngravedText(TCanvas& canvas, const std::string& text, const TRect& r, unsigned flags);

// The classic push-button face on r (the face itself is not filled):
//   up:      a frame in clWindowFrame without its four corner pixels, inside it
//            clBtnHighlight on top and left, clBtnShadow on right and bottom, and a
//            second clBtnShadow ring on right and bottom;
//   pressed: the frame, then clBtnShadow on top and left and `face` on right and bottom.
// Returns the rectangle inside the rings.
TRect DrawButtonFace(TCanvas& canvas, const TRect& r, bool pressed, TColor face = clBtnFace);
// Image `index` of a glyph strip of `numGlyphs` images, drawn with its top-left
// corner at (left, top) by the transparent brush copy: pixels of the strip's
// transparent colour (its bottom-left pixel) show the canvas brush (or, with a
// clear brush, leave the canvas as it is). Nothing for an empty strip.
void DrawGlyphFromStrip(TCanvas& canvas, int left, int top, TBitmap& strip, int numGlyphs, int index);
// The colour of the strip's bottom-left pixel (clBlack for an empty strip).
TColor StripTransparentColor(const TBitmap& strip);

// Whether (x, y) lies in the ellipse that fills `box` (the pixels Ellipse()
// would paint in that box, outline included): the hit test of oval controls.
bool PtInEllipse(const TRect& box, int x, int y);

// The flat look: one ring, sunken when pressed, raised when hot, none otherwise.
// Returns the rectangle inside the ring (r itself when nothing was drawn).
TRect DrawFlatButtonFace(TCanvas& canvas, const TRect& r, bool pressed, bool hot);

}  // namespace vcl
