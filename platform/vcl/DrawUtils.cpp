/*
 * Draws rings, lines and text straight onto the caller's canvas, one pixel ring at a time from the
 * outside in. The push-button and flat faces build on the ring-drawing loop, whose rectangle
 * shrinks as it goes, so what it leaves behind is the area where the caller draws next. The
 * helpers change pen and font settings and do not restore them, so a caller sets its own colours
 * again before further drawing.
 */
#include "vcl/DrawUtils.h"

#include "vcl/GlyphLayout.h"

namespace vcl {

namespace {
void solidPen(TCanvas& canvas, TColor color) {
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(TPenStyle::psSolid);
    canvas.Pen()->SetColor(color);
}
}  // namespace

void Frame3D(TCanvas& canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(TPenStyle::psSolid);
    // Right and Bottom become the last pixels inside the rectangle for the loop and are turned
    // back afterwards. With width 1, (0, 0, 10, 10) is drawn on columns and rows 0 to 9 and
    // returned as (1, 1, 9, 9).
    --r.Bottom;
    --r.Right;
    while (width > 0) {
        --width;
        canvas.Pen()->SetColor(topColor);
        canvas.Polyline({TPoint{r.Left, r.Bottom}, TPoint{r.Left, r.Top}, TPoint{r.Right, r.Top}});
        canvas.Pen()->SetColor(bottomColor);
        // The stroke runs to Left - 1 because the end point is not drawn. This way the bottom-left
        // pixel, first painted in topColor, ends up in bottomColor.
        canvas.Polyline({TPoint{r.Right, r.Top}, TPoint{r.Right, r.Bottom}, TPoint{r.Left - 1, r.Bottom}});
        rtl::InflateRect(r, -1, -1);
    }
    ++r.Bottom;
    ++r.Right;
}

void DrawBevel(TCanvas& canvas, const TRect& r, int width, TColor topLeft, TColor bottomRight,
               TBevelCorners corners) {
    if (width <= 0) return;
    solidPen(canvas, topLeft);
    for (int i = 0; i < width; ++i) {
        canvas.MoveTo(r.Right - 1 - i, r.Top + i);
        canvas.LineTo(r.Left + i, r.Top + i);
        canvas.LineTo(r.Left + i, r.Bottom - 1 - i);
    }
    canvas.Pen()->SetColor(bottomRight);
    for (int i = 0; i < width; ++i) {
        if (corners == TBevelCorners::bcTopRightLight) {
            canvas.MoveTo(r.Left + i, r.Bottom - 1 - i);
            canvas.LineTo(r.Right - 1 - i, r.Bottom - 1 - i);
            canvas.LineTo(r.Right - 1 - i, r.Top + i);
        } else {
            canvas.MoveTo(r.Right - 1 - i, r.Top + i);
            canvas.LineTo(r.Right - 1 - i, r.Bottom - 1 - i);
            canvas.LineTo(r.Left + i, r.Bottom - 1 - i);
        }
    }
}

void DrawEngraved(TCanvas& canvas, const TRect& r, const TTextPainter& draw, TColor highlight, TColor shadow) {
    TRect moved = r;
    rtl::OffsetRect(moved, 1, 1);
    // The highlight copy goes first so that the shadow text covers it where the two overlap. The
    // canvas font keeps the shadow colour on return.
    canvas.Font()->SetColor(highlight);
    draw(moved);
    canvas.Font()->SetColor(shadow);
    draw(r);
}

void DrawEngravedText(TCanvas& canvas, const std::string& text, const TRect& r, unsigned flags) {
    DrawEngraved(canvas, r, [&](const TRect& at) {
        TRect t = at;
        canvas.DrawText(text, t, flags);
    });
}

TRect DrawButtonFace(TCanvas& canvas, const TRect& r, bool pressed, TColor face) {
    // Frame in the window frame colour without its corner pixels, then the bevel.
    solidPen(canvas, clWindowFrame);
    // Each edge starts one pixel in and stops before its end point, so on a face 20 wide the top
    // edge covers columns 1 to 18 and both corners stay untouched.
    canvas.MoveTo(r.Left + 1, r.Top); canvas.LineTo(r.Right - 1, r.Top);
    canvas.MoveTo(r.Left + 1, r.Bottom - 1); canvas.LineTo(r.Right - 1, r.Bottom - 1);
    canvas.MoveTo(r.Left, r.Top + 1); canvas.LineTo(r.Left, r.Bottom - 1);
    canvas.MoveTo(r.Right - 1, r.Top + 1); canvas.LineTo(r.Right - 1, r.Bottom - 1);
    TRect in = rtl::Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    if (pressed) {
        Frame3D(canvas, in, clBtnShadow, face, 1);
        return in;
    }
    Frame3D(canvas, in, clBtnHighlight, clBtnShadow, 1);
    // The second shadow ring of the classic raised button.
    canvas.Pen()->SetColor(clBtnShadow);
    canvas.MoveTo(in.Right - 1, in.Top);
    canvas.LineTo(in.Right - 1, in.Bottom);
    canvas.LineTo(in.Left - 1, in.Bottom);
    --in.Right;
    --in.Bottom;
    return in;
}

TColor StripTransparentColor(const TBitmap& strip) {
    if (strip.Empty()) return clBlack;
    return gfx::FromPixel(StripTransparentPixel(strip.Image()));
}

void DrawGlyphFromStrip(TCanvas& canvas, int left, int top, TBitmap& strip, int numGlyphs, int index) {
    const TRect source = GlyphSourceRect(strip.Width(), strip.Height(), numGlyphs, index);
    if (source.Width() <= 0 || source.Height() <= 0) return;
    // The target has the size of the source image, so the glyph is never scaled.
    canvas.BrushCopy(rtl::Bounds(left, top, source.Width(), source.Height()), &strip, source,
                     StripTransparentColor(strip));
}

bool PtInEllipse(const TRect& box, int x, int y) {
    gfx::Clip clip;
    clip.hasEllipse = true;
    clip.ellipse = box;
    return clip.Allows(x, y);
}

TRect DrawFlatButtonFace(TCanvas& canvas, const TRect& r, bool pressed, bool hot) {
    TRect in = r;
    // Pressed is tested first, so a button that is both pressed and hot looks sunken.
    if (pressed) Frame3D(canvas, in, clBtnShadow, clBtnHighlight, 1);
    else if (hot) Frame3D(canvas, in, clBtnHighlight, clBtnShadow, 1);
    return in;
}

}  // namespace vcl
