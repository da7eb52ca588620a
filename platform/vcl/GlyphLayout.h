#pragma once
// Where a drawn button puts its glyph and caption, and which image of a glyph
// strip it shows. Pure value functions: no canvas, no widget.
//
// A glyph strip is a bitmap of N equal images side by side; image i is the
// rectangle (i * W/N, 0, (i+1) * W/N, H), and the strip's transparent colour is
// its bottom-left pixel (0, H - 1).
#include <cstdint>
#include "gfx/Raster.h"
#include "rtl/Types.h"

namespace vcl {

// The glyph's side relative to the caption. Every button keeps its own layout
// enumeration (their orders differ) and maps it onto this one.
enum class TGlyphSide { gsLeft, gsRight, gsTop, gsBottom };

enum class TGlyphPlacement {
    // Glyph and caption as one block centred in Box; Margin moves the block towards
    // the glyph's side, Spacing lies between them (only when both are there):
    //   left:   glyph left = half(L + R - (GW + Spacing + TW)) - Margin
    //   right:  glyph left = half(L + R + GW + Spacing + TW) - GW + Margin
    //   top:    glyph top  = half(T + B - (GH + Spacing + TH)) - Margin
    //   bottom: glyph top  = half(T + B + GH + Spacing + TH) - GH + Margin
    // the other axis, and everything without a caption, is centred: half(L + R - GW),
    // half(T + B - GH). The caption follows the glyph at Spacing on its axis and is
    // centred on the other one (centred in Box without a glyph). half() truncates
    // towards zero.
    gpCentred,
    // The framework speed button's rule: Margin -1 centres the block; a Margin of
    // 0 or more is the distance of the glyph from the edge on its side. Spacing
    // counts only when both glyph and caption are there.
    gpFromEdge,
};

// How a pressed look moves the contents.
enum class TPressShift {
    psNone,        // nothing moves
    psBoth,        // glyph and caption move by (1, 1) from where they are when up
    psTextOnGlyph, // the glyph moves by (1, 1); a caption placed from the glyph is placed
                   // from the moved glyph and then moved by (1, 1) again (2 pixels along
                   // the glyph's axis); a centred caption moves by (1, 1)
};

struct TGlyphLayoutIn {
    rtl::TRect Box;            // the rectangle the contents are centred in
    int GlyphWidth = 0;        // one image of the strip
    int GlyphHeight = 0;
    bool HasGlyph = false;     // a glyph is drawn
    int TextWidth = 0;
    int TextHeight = 0;
    bool HasText = false;      // a caption is drawn
    TGlyphSide Side = TGlyphSide::gsLeft;
    TGlyphPlacement Placement = TGlyphPlacement::gpCentred;
    int Margin = 0;
    int Spacing = 4;
    bool Pressed = false;
    TPressShift Shift = TPressShift::psBoth;
};

struct TGlyphLayoutOut {
    rtl::TRect Glyph;  // empty (all 0) without a glyph
    rtl::TRect Text;   // empty (all 0) without a caption
};

TGlyphLayoutOut LayoutGlyph(const TGlyphLayoutIn& in);

// Which image of a strip of `numGlyphs` a button shows.
enum class TGlyphPriority {
    gpDownWins,      // 0; 1 when disabled and N > 1; 2 when down and N > 2 (decided last)
    gpDisabledWins,  // 1 when disabled and N > 1; else 2 when down (or on) and N > 2; else 0
};
int GlyphImageIndex(int numGlyphs, bool disabled, bool down, TGlyphPriority priority);
// The framework speed button: the state's own image (0 up, 1 disabled, 2 pressed,
// 3 down) when the strip has it, else image 0.
int GlyphImageIndexOfState(int numGlyphs, int stateImage);

// Image `index` of a strip of `numGlyphs` images in a strip of the given size
// (numGlyphs < 1 counts as 1). Empty when the strip is empty.
rtl::TRect GlyphSourceRect(int stripWidth, int stripHeight, int numGlyphs, int index);
// The strip's transparent pixel: its bottom-left pixel (0 for an empty strip).
uint32_t StripTransparentPixel(const gfx::Image& strip);

// ---- inline implementation --------------------------------------------------------
namespace glyph_detail {
inline int half(int v) { return v / 2; }
}

inline TGlyphLayoutOut LayoutGlyph(const TGlyphLayoutIn& in) {
    using glyph_detail::half;
    TGlyphLayoutOut out{};
    const int L = in.Box.Left, T = in.Box.Top, R = in.Box.Right, B = in.Box.Bottom;
    const int gw = in.HasGlyph ? in.GlyphWidth : 0, gh = in.HasGlyph ? in.GlyphHeight : 0;
    const int tw = in.HasText ? in.TextWidth : 0, th = in.HasText ? in.TextHeight : 0;
    const bool horizontal = in.Side == TGlyphSide::gsLeft || in.Side == TGlyphSide::gsRight;
    int gx = half(L + R - gw), gy = half(T + B - gh);
    int tx = half(L + R - tw), ty = half(T + B - th);
    const bool both = in.HasGlyph && in.HasText;

    if (in.Placement == TGlyphPlacement::gpCentred) {
        if (both) {
            const int sp = in.Spacing;
            switch (in.Side) {
            case TGlyphSide::gsLeft: gx = half(L + R - (gw + sp + tw)) - in.Margin; break;
            case TGlyphSide::gsRight: gx = half(L + R + gw + sp + tw) - gw + in.Margin; break;
            case TGlyphSide::gsTop: gy = half(T + B - (gh + sp + th)) - in.Margin; break;
            case TGlyphSide::gsBottom: gy = half(T + B + gh + sp + th) - gh + in.Margin; break;
            }
        }
    } else {
        const int sp = both ? in.Spacing : 0;
        const int m = in.Margin;
        if (horizontal) {
            const int start = m < 0 ? half(R - L - (gw + sp + tw)) + L : L + m;
            if (in.Side == TGlyphSide::gsLeft) gx = start;
            else gx = m < 0 ? start + tw + sp : R - m - gw;
        } else {
            const int start = m < 0 ? half(B - T - (gh + sp + th)) + T : T + m;
            if (in.Side == TGlyphSide::gsTop) gy = start;
            else gy = m < 0 ? start + th + sp : B - m - gh;
        }
    }
    const int push = in.Pressed && in.Shift != TPressShift::psNone ? 1 : 0;
    const bool glyphFirst = in.Shift == TPressShift::psTextOnGlyph;
    if (glyphFirst) { gx += push; gy += push; }
    const bool fromEdge = in.Placement == TGlyphPlacement::gpFromEdge;
    if (in.HasGlyph || fromEdge) {
        // The caption goes next to the glyph on the glyph's axis (from the edge, also
        // where a missing glyph would be).
        const int sp = fromEdge ? (both ? in.Spacing : 0) : in.Spacing;
        switch (in.Side) {
        case TGlyphSide::gsLeft: tx = gx + gw + sp; break;
        case TGlyphSide::gsRight: tx = gx - tw - sp; break;
        case TGlyphSide::gsTop: ty = gy + gh + sp; break;
        case TGlyphSide::gsBottom: ty = gy - th - sp; break;
        }
    }
    if (!glyphFirst) { gx += push; gy += push; }
    tx += push;
    ty += push;
    if (in.HasGlyph) out.Glyph = rtl::Bounds(gx, gy, gw, gh);
    if (in.HasText) out.Text = rtl::Bounds(tx, ty, tw, th);
    return out;
}

inline int GlyphImageIndex(int numGlyphs, bool disabled, bool down, TGlyphPriority priority) {
    if (priority == TGlyphPriority::gpDisabledWins) {
        if (disabled && numGlyphs > 1) return 1;
        if (down && numGlyphs > 2) return 2;
        return 0;
    }
    int index = 0;
    if (disabled && numGlyphs > 1) index = 1;
    if (down && numGlyphs > 2) index = 2;
    return index;
}

inline int GlyphImageIndexOfState(int numGlyphs, int stateImage) {
    return stateImage >= 0 && stateImage < numGlyphs ? stateImage : 0;
}

inline rtl::TRect GlyphSourceRect(int stripWidth, int stripHeight, int numGlyphs, int index) {
    if (stripWidth <= 0 || stripHeight <= 0) return rtl::TRect{0, 0, 0, 0};
    const int n = numGlyphs < 1 ? 1 : numGlyphs;
    const int w = stripWidth / n;
    return rtl::Rect(index * w, 0, (index + 1) * w, stripHeight);
}

inline uint32_t StripTransparentPixel(const gfx::Image& strip) {
    if (strip.Width() <= 0 || strip.Height() <= 0) return 0;
    return strip.Pixel(0, strip.Height() - 1);
}

}  // namespace vcl
