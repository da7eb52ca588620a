#pragma once
// Fonts, pens, brushes, the canvas and bitmaps.
//
// The canvas draws on a gfx::Image. Lines, rectangles, ellipses, arcs and
// polygons follow the classic desktop pixel rules (platform/gfx); text is drawn
// by Qt without antialiasing into the same pixel buffer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "gfx/Colors.h"
#include "gfx/Raster.h"
#include "rtl/Classes.h"
#include "rtl/Types.h"

class QFont;
class QImage;

namespace vcl {

using rtl::TNotifyEvent;
using rtl::TObject;
using rtl::TPersistent;
using rtl::TPoint;
using rtl::TRect;

// ---- Colours ------------------------------------------------------------------
using gfx::TColor;
using gfx::ColorToRGB;
using gfx::GetBValue;
using gfx::GetGValue;
using gfx::GetRValue;
using gfx::RGB;
using gfx::clBlack;
using gfx::clMaroon;
using gfx::clGreen;
using gfx::clOlive;
using gfx::clNavy;
using gfx::clPurple;
using gfx::clTeal;
using gfx::clGray;
using gfx::clSilver;
using gfx::clRed;
using gfx::clLime;
using gfx::clYellow;
using gfx::clBlue;
using gfx::clFuchsia;
using gfx::clAqua;
using gfx::clWhite;
using gfx::clNone;
using gfx::clScrollBar;
using gfx::clBackground;
using gfx::clActiveCaption;
using gfx::clInactiveCaption;
using gfx::clMenu;
using gfx::clWindow;
using gfx::clWindowFrame;
using gfx::clMenuText;
using gfx::clWindowText;
using gfx::clCaptionText;
using gfx::clActiveBorder;
using gfx::clInactiveBorder;
using gfx::clAppWorkSpace;
using gfx::clHighlight;
using gfx::clHighlightText;
using gfx::clBtnFace;
using gfx::clBtnShadow;
using gfx::clGrayText;
using gfx::clBtnText;
using gfx::clInactiveCaptionText;
using gfx::clBtnHighlight;
constexpr TColor clDefault = 0x20000000;

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// ---- Font ---------------------------------------------------------------------
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = rtl::TSet<TFontStyle>;
enum class TFontPitch { fpDefault, fpVariable, fpFixed };

// The family Qt uses for a classic font name ("MS Sans Serif" -> "Liberation Sans", ...).
std::string MapFontFamily(const std::string& name);

class TFont : public TPersistent {
public:
    TFont();
    static constexpr int PixelsPerInch = 96;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // Negative: character height in pixels; positive: cell height.
    int Height() const { return height_; }
    void SetHeight(int height);
    // Points at 96 dpi (-Height * 72 / 96, rounded).
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);

    void Assign(TPersistent* source) override;
    // The Qt font (mapped family, pixel size, styles, no antialiasing).
    QFont ToQFont() const;

    TNotifyEvent OnChange;

protected:
    void Changed();

private:
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontPitch pitch_ = TFontPitch::fpDefault;
};

// ---- Pen and brush ------------------------------------------------------------
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

class TPen : public TPersistent {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);  // values below 1 become 1
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);
    void Assign(TPersistent* source) override;
    gfx::PenSpec Raster() const;  // the pen as the rasterizer takes it

    TNotifyEvent OnChange;

private:
    void Changed() { if (OnChange) OnChange(this); }
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = TPenStyle::psSolid;
    TPenMode mode_ = TPenMode::pmCopy;
};

enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TPersistent {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);  // a clear brush becomes solid, as in the classic API
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    void Assign(TPersistent* source) override;
    gfx::BrushSpec Raster() const;  // the brush as the rasterizer takes it

    TNotifyEvent OnChange;

private:
    void Changed() { if (OnChange) OnChange(this); }
    TColor color_ = clWhite;
    TBrushStyle style_ = TBrushStyle::bsSolid;
};

// ---- Text output flags ----------------------------------------------------------
constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_EXPANDTABS = 0x0040;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

class TBitmap;

// ---- Canvas -------------------------------------------------------------------
class TCanvas : public TPersistent {
public:
    TCanvas();
    explicit TCanvas(gfx::Image* target);
    ~TCanvas() override;

    // The pixel buffer drawn on (not owned). Without a target nothing is drawn.
    gfx::Image* Target() const { return target_; }
    void SetTarget(gfx::Image* target);

    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    TFont* Font() { return &font_; }
    void SetPen(TPen* pen) { pen_.Assign(pen); }
    void SetBrush(TBrush* brush) { brush_.Assign(brush); }
    void SetFont(TFont* font) { font_.Assign(font); }

    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { penPos_ = p; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);  // in the brush colour
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);

    // Colour of a pixel; -1 outside the target.
    TColor Pixels(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);
    // Draws the bitmap; with its Transparent flag, pixels of its TransparentColor are left out.
    void Draw(int x, int y, TBitmap* bitmap);
    void StretchDraw(const TRect& dest, TBitmap* bitmap);
    // Copies; source pixels of `transparentColor` become the brush colour.
    void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& sourceRect, TColor transparentColor);

    // Clipping. SetClipEllipse narrows drawing to the pixels Ellipse(r) would fill.
    void SetClipRect(const TRect& r);
    void SetClipEllipse(const TRect& r);
    void ClearClip();
    TRect ClipRect() const;  // the clip box, or the whole target
    const gfx::Clip& Clip() const { return clip_; }
    void SetClip(const gfx::Clip& clip) { clip_ = clip; }

    // Text in Font(); opaque background in the brush colour unless the brush is clear.
    void TextOut(int x, int y, const std::string& text);
    // Like TextOut, clipped to r; an opaque brush fills r first.
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    TSize TextExtent(const std::string& text);
    // Formatted text output (DT_* flags); returns the height of the text.
    // With DT_CALCRECT, r becomes the text's extent (Right and Bottom updated) and nothing is drawn.
    int DrawText(const std::string& text, TRect& r, unsigned flags);

    // Called after every drawing operation (a control uses it to show the change).
    TNotifyEvent OnChange;

private:
    void changed();
    gfx::PenSpec rasterPen() const;
    uint32_t brushPx() const;
    struct TextEngine;
    TextEngine& text();
    gfx::Image* target_ = nullptr;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
    gfx::Clip clip_;
    std::unique_ptr<TextEngine> text_;
};

// ---- Bitmap -------------------------------------------------------------------
class TBitmap : public TPersistent {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const { return image_.Width(); }
    int Height() const { return image_.Height(); }
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    // Keeps the overlapping part; new pixels are white.
    void SetSize(int width, int height);
    bool Empty() const { return image_.Width() == 0 || image_.Height() == 0; }

    TCanvas* Canvas() { return &canvas_; }
    gfx::Image& Image() { return image_; }
    const gfx::Image& Image() const { return image_; }

    // The colour treated as transparent: the one set, or (clDefault) the
    // bottom-left pixel's colour.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    void Assign(TPersistent* source) override;
    // Any format Qt reads; raises rtl::EFOpenError when the file cannot be read.
    void LoadFromFile(const std::string& fileName);
    void LoadFromData(const unsigned char* data, std::size_t size);
    void LoadFromQImage(const QImage& image);
    void SaveToFile(const std::string& fileName) const;  // PNG/BMP by extension
    QImage ToQImage() const;

    TNotifyEvent OnChange;

private:
    void changed() { if (OnChange) OnChange(this); }
    gfx::Image image_;
    TCanvas canvas_;
    TColor transparentColor_ = clDefault;
    bool transparent_ = false;
};

namespace detail {
// The text layouts the canvases of this thread hold in their shared cache, and a way
// to drop them (for tests and for measuring a first drawing).
std::size_t CachedTextLayouts();
void ClearTextCache();
}  // namespace detail

// Splits text drawn with a "&" prefix into the visible text and the index
// (in characters) of the underlined character (-1 when none).
std::string StripAccelChars(const std::string& text, int* underlineIndex = nullptr);
// The accelerator of a caption: the character after the first single "&", 0 if none.
char GetAccelChar(const std::string& caption);
// True when `key` is the accelerator of `caption` (compared in upper case).
bool IsAccel(char key, const std::string& caption);

}  // namespace vcl
