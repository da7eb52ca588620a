// Fonts, pens, brushes, the canvas and bitmaps.
#include "vcl/Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include "rtl/SysUtils.h"

namespace vcl {

// ---- Font ------------------------------------------------------------------------
std::string MapFontFamily(const std::string& name) {
    // The comparison is made on a lower-cased copy, so "Arial" and "ARIAL" map alike. An empty
    // name falls into the sans group, which gives a font that was never named a usable family.
    std::string n = rtl::LowerCase(name);
    if (n == "ms sans serif" || n == "small fonts" || n == "arial" || n == "helvetica" ||
        n == "ms shell dlg" || n == "system" || n.empty())
        return "Liberation Sans";
    if (n == "times new roman" || n == "times" || n == "ms serif")
        return "Liberation Serif";
    if (n == "courier new" || n == "courier" || n == "fixedsys" || n == "terminal")
        return "Liberation Mono";
    // A name outside the three groups goes to Qt in its original spelling, not in the lower-cased
    // one.
    return name;
}

TFont::TFont() = default;

// The setters call this after the new value is stored, so a handler that reads the font sees its
// new state.
void TFont::Changed() { if (OnChange) OnChange(this); }

// Setting the value already held returns before Changed. A handler that writes the same name back
// therefore does not start another round of notifications; the other font setters follow the same
// pattern.
void TFont::SetName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

int TFont::Size() const {
    // -Height * 72 / 96, rounded half away from zero (the classic MulDiv).
    long v = -static_cast<long>(height_) * 72;
    // Doubling the magnitude and adding PixelsPerInch adds one half before the integer division.
    // With 96 pixels per inch a height of -11 gives 792, then (1584 + 96) / 192 = 8 points. The
    // sign is put back afterwards, so a positive height yields a negative size.
    long q = (std::labs(v) * 2 + PixelsPerInch) / (2 * PixelsPerInch);
    return static_cast<int>(v < 0 ? -q : q);
}

// The inverse of Size(), rounded the same way: at 96 pixels per inch 10 points give 960, then
// (1920 + 72) / 144 = 13, stored as height -13. It ends in SetHeight, so a size that rounds to the
// present height sends no notification.
void TFont::SetSize(int points) {
    long v = -static_cast<long>(points) * PixelsPerInch;
    long q = (std::labs(v) * 2 + 72) / (2 * 72);
    SetHeight(static_cast<int>(v < 0 ? -q : q));
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    Changed();
}

// All five values are compared first and then written directly, so an equal font causes no
// notification and a different one causes exactly one, not one for each property. The OnChange
// handler stays with its own font and is not copied.
void TFont::Assign(TPersistent* source) {
    if (auto* f = dynamic_cast<TFont*>(source)) {
        if (f == this) return;
        if (f->name_ == name_ && f->height_ == height_ && f->color_ == color_ && f->style_ == style_ &&
            f->pitch_ == pitch_)
            return;
        name_ = f->name_;
        height_ = f->height_;
        color_ = f->color_;
        style_ = f->style_;
        pitch_ = f->pitch_;
        Changed();
        return;
    }
    // A source of another class, or null, fails the cast and is left to the base class.
    TPersistent::Assign(source);
}

// The font is built anew on each call, and TextEngine keeps the result. The colour is not part of
// it, since the drawing code applies it later. Turning antialiasing off is more than a matter of
// looks: makeInk keeps a line only when its inked pixels are fully opaque black.
QFont TFont::ToQFont() const {
    QFont f(QString::fromStdString(MapFontFamily(name_)));
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    f.setBold(style_.Contains(TFontStyle::fsBold));
    f.setItalic(style_.Contains(TFontStyle::fsItalic));
    f.setUnderline(style_.Contains(TFontStyle::fsUnderline));
    f.setStrikeOut(style_.Contains(TFontStyle::fsStrikeOut));
    if (pitch_ == TFontPitch::fpFixed) f.setFixedPitch(true);
    int h = height_;
    // Height 0 means that no height was chosen and is treated as -11, a character height of 11
    // pixels.
    if (h == 0) h = -11;
    if (h < 0) {
        // Qt accepts only pixel sizes above zero; the clamp also keeps an extreme height from
        // asking for enormous glyphs.
        f.setPixelSize(std::clamp(-h, 1, 2000));
    } else {
        // A positive height is the cell height (ascent + descent).
        int px = std::clamp(h, 1, 2000);
        // Qt's pixel size is not the cell height, so the font is first made at px, measured, and
        // then scaled by the ratio. If 20 is wanted and the font measures 23, the second size is
        // 20 * 20 / 23 = 17.4, rounded to 17. There is a single correction, so the final cell
        // height can still differ slightly from the request.
        f.setPixelSize(px);
        QFontMetrics fm(f);
        if (fm.height() > 0 && fm.height() != px)
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(double(px) * px / fm.height()))));
    }
    return f;
}

// ---- Pen and brush ------------------------------------------------------------------
void TPen::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}
void TPen::SetWidth(int width) {
    // The clamp comes before the comparison, so 0 and negative widths count as 1 and cause no
    // notification when the pen is already 1 wide.
    width = std::max(1, width);
    if (width == width_) return;
    width_ = width;
    Changed();
}
void TPen::SetStyle(TPenStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}
void TPen::SetMode(TPenMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Changed();
}
// Unlike TFont::Assign this does not compare the values, so assigning an equal pen still notifies.
// Only assigning a pen to itself is silent.
void TPen::Assign(TPersistent* source) {
    if (auto* p = dynamic_cast<TPen*>(source)) {
        if (p == this) return;
        color_ = p->color_;
        width_ = p->width_;
        style_ = p->style_;
        mode_ = p->mode_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// Translates the pen into the plain value the rasteriser takes. It is worked out at each drawing
// call, so a changed pen takes effect at once with nothing to invalidate. The modes are matched
// case by case, which keeps the two enumerations independent of each other's order.
gfx::PenSpec TPen::Raster() const {
    gfx::PenSpec s;
    s.visible = style_ != TPenStyle::psClear;
    s.px = gfx::ToPixel(color_);
    s.width = width_;
    switch (mode_) {
    case TPenMode::pmBlack: s.mode = gfx::PenMode::Black; break;
    case TPenMode::pmWhite: s.mode = gfx::PenMode::White; break;
    case TPenMode::pmNop: s.mode = gfx::PenMode::Nop; break;
    case TPenMode::pmNot: s.mode = gfx::PenMode::Not; break;
    case TPenMode::pmCopy: s.mode = gfx::PenMode::Copy; break;
    case TPenMode::pmNotCopy: s.mode = gfx::PenMode::NotCopy; break;
    case TPenMode::pmMergePenNot: s.mode = gfx::PenMode::MergePenNot; break;
    case TPenMode::pmMaskPenNot: s.mode = gfx::PenMode::MaskPenNot; break;
    case TPenMode::pmMergeNotPen: s.mode = gfx::PenMode::MergeNotPen; break;
    case TPenMode::pmMaskNotPen: s.mode = gfx::PenMode::MaskNotPen; break;
    case TPenMode::pmMerge: s.mode = gfx::PenMode::Merge; break;
    case TPenMode::pmNotMerge: s.mode = gfx::PenMode::NotMerge; break;
    case TPenMode::pmMask: s.mode = gfx::PenMode::Mask; break;
    case TPenMode::pmNotMask: s.mode = gfx::PenMode::NotMask; break;
    case TPenMode::pmXor: s.mode = gfx::PenMode::Xor; break;
    case TPenMode::pmNotXor: s.mode = gfx::PenMode::NotXor; break;
    }
    return s;
}

void TBrush::SetColor(TColor color) {
    // Choosing a colour also turns a clear brush solid, so the early return must not apply to a
    // clear brush, even when the colour is the same. Code that wants a clear brush with a given
    // colour has to set the colour first and the style second.
    if (color == color_ && style_ != TBrushStyle::bsClear) return;
    color_ = color;
    if (style_ == TBrushStyle::bsClear) style_ = TBrushStyle::bsSolid;
    Changed();
}
void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}
void TBrush::Assign(TPersistent* source) {
    if (auto* b = dynamic_cast<TBrush*>(source)) {
        if (b == this) return;
        // The fields are written directly. SetColor would turn a clear brush solid, and a copied
        // clear brush has to stay clear.
        color_ = b->color_;
        style_ = b->style_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}
gfx::BrushSpec TBrush::Raster() const {
    gfx::BrushSpec s;
    s.visible = style_ != TBrushStyle::bsClear;
    s.px = gfx::ToPixel(color_);
    return s;
}

// ---- Accelerators ---------------------------------------------------------------------
std::string StripAccelChars(const std::string& text, int* underlineIndex) {
    std::string out;
    int underline = -1;
    // Counts characters, not bytes, so that the reported index fits a caption with multi-byte
    // letters. For "A&&B &C" the result is "A&B C" and the index is 4.
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&') {
            // A doubled ampersand stands for one literal ampersand. Both are consumed here, so the
            // second cannot start an accelerator.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++chars;
                ++i;
                continue;
            }
            // Only the first single ampersand sets the index. Later ones, and one at the very end
            // of the text, are dropped without marking anything.
            if (i + 1 < text.size() && underline < 0) underline = chars;
            continue;
        }
        out += c;
        // UTF-8 continuation bytes have the form 10xxxxxx and do not start a character, so a
        // two-byte letter raises the count once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    }
    if (underlineIndex) *underlineIndex = underline;
    return out;
}

// Follows the same ampersand rules as StripAccelChars, so the key that reacts is the one
// underlined: "A&&B&c" gives 'c'. The result is 0 when there is no accelerator or the first single
// ampersand ends the caption.
char GetAccelChar(const std::string& caption) {
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (i + 1 >= caption.size()) return 0;
        if (caption[i + 1] == '&') { ++i; continue; }
        return caption[i + 1];
    }
    return 0;
}

// Folds only the 26 ASCII letters and does not depend on the locale; other bytes pass unchanged.
static char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsAccel(char key, const std::string& caption) {
    char a = GetAccelChar(caption);
    // Both zero tests are needed: GetAccelChar reports 0 for a caption without an accelerator, and
    // a key of 0 would otherwise match it.
    return a != 0 && key != 0 && upperAscii(a) == upperAscii(key);
}

// ---- Canvas text engine ------------------------------------------------------------
namespace {

// A number for each font state (name, height, styles, pitch) met on this thread, so
// that text measured or drawn in one font is found again by every canvas using it.
// Numbers are never given twice; when the table grows past its bound it starts
// afresh and fonts get new numbers (their old cached texts age out).
uint64_t fontNumber(const TFont& f) {
    struct Key {
        std::string name;
        int height;
        TFontStyles style;
        TFontPitch pitch;
        // A strict ordering over all four parts, as std::map requires. A part left out would let
        // two different fonts share one number and so each other's cached texts. For the styles
        // the first flag that differs decides, and the font without it comes first. The colour is
        // absent because neither a layout nor its ink depends on it.
        bool operator<(const Key& o) const {
            if (height != o.height) return height < o.height;
            if (pitch != o.pitch) return pitch < o.pitch;
            for (TFontStyle st : {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline,
                                  TFontStyle::fsStrikeOut})
                if (style.Contains(st) != o.style.Contains(st)) return !style.Contains(st);
            return name < o.name;
        }
    };
    // Being per thread, the table needs no lock. The numbers mean something only within their own
    // thread, as do the TextCache entries keyed by them.
    thread_local std::map<Key, uint64_t> numbers;
    thread_local uint64_t next = 1;
    Key k{f.Name(), f.Height(), f.Style(), f.Pitch()};
    auto it = numbers.find(k);
    if (it != numbers.end()) return it->second;
    // The counter goes on after the table is emptied. If it restarted, a new font could receive a
    // number still present in TextCache and pick up layouts measured in another font.
    if (numbers.size() >= 1024) numbers.clear();
    const uint64_t n = next++;
    numbers.emplace(std::move(k), n);
    return n;
}

}  // namespace

// A snapshot of the font state with the Qt objects built from it. It is compared with the canvas
// font at each use instead of listening to OnChange, which leaves that event free for users of the
// font.
struct TCanvas::TextEngine {
    // Cached Qt font for the canvas font's current state.
    std::string name;
    int height = 0;
    TFontStyles style;
    TFontPitch pitch = TFontPitch::fpDefault;
    bool valid = false;
    uint64_t number = 0;  // fontNumber() of that state
    QFont font;
    std::unique_ptr<QFontMetrics> fm;

    // Rebuilds only when something that affects the glyphs has changed; a change of colour keeps
    // the font and metrics. The flag `valid` forces the first build, since the default members
    // could happen to equal the font's state. The metrics are made from the new font, so the font
    // must be replaced first.
    void sync(const TFont& f) {
        if (valid && height == f.Height() && style == f.Style() && pitch == f.Pitch() && name == f.Name()) return;
        name = f.Name();
        height = f.Height();
        style = f.Style();
        pitch = f.Pitch();
        font = f.ToQFont();
        fm = std::make_unique<QFontMetrics>(font);
        number = fontNumber(f);
        valid = true;
    }
};

TCanvas::TCanvas() = default;
// The canvas keeps a plain pointer and does not own the image. The image must outlive its use here
// or be replaced through SetTarget.
TCanvas::TCanvas(gfx::Image* target) : target_(target) {}
TCanvas::~TCanvas() = default;

// The text methods get their font and metrics here, which is what brings them up to date. The
// engine is made on first use, so a canvas that only draws shapes never creates a Qt font. The
// returned reference stays valid, but a later call may change what it holds.
TCanvas::TextEngine& TCanvas::text() {
    if (!text_) text_ = std::make_unique<TextEngine>();
    text_->sync(font_);
    return *text_;
}

void TCanvas::SetTarget(gfx::Image* target) { target_ = target; }

void TCanvas::changed() { if (OnChange) OnChange(this); }
gfx::PenSpec TCanvas::rasterPen() const { return pen_.Raster(); }
uint32_t TCanvas::brushPx() const { return gfx::ToPixel(brush_.Color()); }

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

// The pen position moves and the change is reported even without a target, so a chain of MoveTo
// and LineTo calls keeps its position.
void TCanvas::LineTo(int x, int y) {
    if (target_) gfx::Line(*target_, clip_, penPos_.X, penPos_.Y, x, y, rasterPen());
    penPos_ = {x, y};
    changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (!target_) return;
    gfx::Rectangle(*target_, clip_, rtl::Rect(x1, y1, x2, y2), rasterPen(), brush_.Raster());
    changed();
}

// Filling and framing both use the brush colour and not the pen. With a clear brush nothing is
// drawn and no change is reported.
void TCanvas::FillRect(const TRect& r) {
    if (!target_ || brush_.Style() == TBrushStyle::bsClear) return;
    gfx::FillRect(*target_, clip_, r, brushPx());
    changed();
}

void TCanvas::FrameRect(const TRect& r) {
    if (!target_ || brush_.Style() == TBrushStyle::bsClear) return;
    gfx::FrameRect(*target_, clip_, r, brushPx());
    changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    if (!target_) return;
    gfx::RoundRect(*target_, clip_, rtl::Rect(x1, y1, x2, y2), x3, y3, rasterPen(), brush_.Raster());
    changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!target_) return;
    gfx::Ellipse(*target_, clip_, rtl::Rect(x1, y1, x2, y2), rasterPen(), brush_.Raster());
    changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!target_) return;
    gfx::Arc(*target_, clip_, rtl::Rect(x1, y1, x2, y2), {x3, y3}, {x4, y4}, rasterPen());
    changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!target_) return;
    gfx::Pie(*target_, clip_, rtl::Rect(x1, y1, x2, y2), {x3, y3}, {x4, y4}, rasterPen(), brush_.Raster());
    changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!target_) return;
    gfx::Chord(*target_, clip_, rtl::Rect(x1, y1, x2, y2), {x3, y3}, {x4, y4}, rasterPen(), brush_.Raster());
    changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (!target_ || points.empty()) return;
    gfx::Polygon(*target_, clip_, points, rasterPen(), brush_.Raster());
    changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (!target_ || points.empty()) return;
    gfx::Polyline(*target_, clip_, points, rasterPen());
    // Polyline leaves the pen at its last point, as a chain of LineTo calls would. Polygon and the
    // closed shapes leave the position alone.
    penPos_ = points.back();
    changed();
}

TColor TCanvas::Pixels(int x, int y) const {
    // Outside the image, or without one, the answer is -1. The clip is not consulted, since it
    // limits drawing and not reading.
    if (!target_ || !target_->Contains(x, y)) return -1;
    return gfx::FromPixel(target_->Pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (!target_) return;
    gfx::Plot(*target_, clip_, x, y, gfx::ToPixel(color));
    changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    if (!target_ || !source || !source->target_) return;
    // When both canvases draw on the same image, the source is copied first; with overlapping
    // rectangles the copy could otherwise read pixels it has just written. The images are
    // compared, not the canvases, because two canvases may share one image.
    if (source->target_ == target_) {
        gfx::Image copy = *source->target_;
        gfx::CopyRect(*target_, clip_, dest, copy, sourceRect);
    } else {
        gfx::CopyRect(*target_, clip_, dest, *source->target_, sourceRect);
    }
    changed();
}

namespace {
// The bitmap's pixels with the transparent colour made transparent.
gfx::Image maskedImage(const TBitmap& bmp, TColor transparent) {
    gfx::Image img = bmp.Image();
    // Only the 24 colour bits are compared, and only for fully opaque pixels, so pixels that are
    // already translucent keep their value. A match becomes 0, which is fully transparent in
    // premultiplied form. The work is done on a copy and the bitmap stays as it was.
    uint32_t key = gfx::ToPixel(transparent) & 0x00FFFFFFu;
    for (int y = 0; y < img.Height(); ++y) {
        uint32_t* row = img.Row(y);
        for (int x = 0; x < img.Width(); ++x)
            if ((row[x] >> 24) == 0xFF && (row[x] & 0x00FFFFFFu) == key) row[x] = 0;
    }
    return img;
}
}  // namespace

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
    if (!target_ || !bitmap || bitmap->Empty()) return;
    if (bitmap->Transparent())
        gfx::Draw(*target_, clip_, x, y, maskedImage(*bitmap, bitmap->TransparentColor()));
    else
        gfx::Draw(*target_, clip_, x, y, bitmap->Image());
    changed();
}

void TCanvas::StretchDraw(const TRect& dest, TBitmap* bitmap) {
    if (!target_ || !bitmap || bitmap->Empty()) return;
    gfx::CopyRect(*target_, clip_, dest, bitmap->Image(), rtl::Rect(0, 0, bitmap->Width(), bitmap->Height()));
    changed();
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& sourceRect, TColor transparentColor) {
    if (!target_ || !bitmap || bitmap->Empty()) return;
    if (brush_.Style() == TBrushStyle::bsClear) {
        // No brush: the transparent pixels leave the target as it is.
        gfx::Image masked = maskedImage(*bitmap, transparentColor);
        // The masked source rectangle is first cut out at its own size, with a negative extent
        // counted as 0. The transparent colour was replaced before any scaling, so the
        // transparency travels with the pixels and is not looked for again among scaled ones.
        gfx::Image part(std::max(0, sourceRect.Width()), std::max(0, sourceRect.Height()));
        gfx::CopyRect(part, gfx::Clip{}, rtl::Rect(0, 0, part.Width(), part.Height()), masked, sourceRect);
        // With equal sizes the part can be drawn as it is; otherwise it is stretched into a second
        // image of the destination size and drawn from there.
        if (dest.Width() == part.Width() && dest.Height() == part.Height()) {
            gfx::Draw(*target_, clip_, dest.Left, dest.Top, part);
        } else {
            gfx::Image scaled(std::max(0, dest.Width()), std::max(0, dest.Height()));
            gfx::CopyRect(scaled, gfx::Clip{}, rtl::Rect(0, 0, scaled.Width(), scaled.Height()), part,
                          rtl::Rect(0, 0, part.Width(), part.Height()));
            gfx::Draw(*target_, clip_, dest.Left, dest.Top, scaled);
        }
    } else {
        gfx::BrushCopy(*target_, clip_, dest, bitmap->Image(), sourceRect, gfx::ToPixel(transparentColor), brushPx());
    }
    changed();
}

// The rectangle and the ellipse are separate parts of the clip. Setting one keeps the other, and
// ClearClip removes both.
void TCanvas::SetClipRect(const TRect& r) {
    clip_.hasRect = true;
    clip_.rect = r;
}

void TCanvas::SetClipEllipse(const TRect& r) {
    clip_.hasEllipse = true;
    clip_.ellipse = r;
}

void TCanvas::ClearClip() { clip_ = gfx::Clip{}; }

// Gives the box that drawing can reach: the target narrowed by the clip rectangle and by the box
// around the clip ellipse. The corners of that box can lie outside the ellipse, so the result is a
// bound and not the exact shape.
TRect TCanvas::ClipRect() const {
    TRect full = rtl::Rect(0, 0, target_ ? target_->Width() : 0, target_ ? target_->Height() : 0);
    TRect r = full;
    if (clip_.hasRect) {
        r.Left = std::max(r.Left, clip_.rect.Left);
        r.Top = std::max(r.Top, clip_.rect.Top);
        r.Right = std::min(r.Right, clip_.rect.Right);
        r.Bottom = std::min(r.Bottom, clip_.rect.Bottom);
    }
    if (clip_.hasEllipse) {
        r.Left = std::max(r.Left, clip_.ellipse.Left);
        r.Top = std::max(r.Top, clip_.ellipse.Top);
        r.Right = std::min(r.Right, clip_.ellipse.Right);
        r.Bottom = std::min(r.Bottom, clip_.ellipse.Bottom);
    }
    // Parts that do not overlap would give a negative size. On a target 100 wide with a clip from
    // 120 to 150 the edges come out as 120 and 100; Right is then set to 120, a width of 0.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

// ---- Text ------------------------------------------------------------------------------
//
// A text is laid out once per font, layout flags and string: split into lines, prefix
// characters taken out, wrapped, each line measured. The layout is kept in a bounded
// cache of this thread. A line's first drawing is Qt's, on the target. When it is drawn
// again, Qt draws it once into a scratch image, and the pixels it inks (the fonts are
// not antialiased, so a pixel is either ink or untouched) are kept with the line as
// runs; every later drawing of the line in any colour, place or clip writes those runs.
// Glyph positions are whole pixels from a whole-pixel origin, so the ink moves with the
// origin unchanged. Lines whose ink is not one plain colour (colour glyphs) or that are
// too large for a scratch image are always drawn by Qt on the target.
namespace {

struct Piece {
    QString text;
    int underline = -1;  // index in text, -1 none
};

// Width of a line; with tabs expanded, tabs go to the next multiple of `tab`.
int lineWidth(const QFontMetrics& fm, const QString& s, int tab) {
    // A tab distance of 0 means that tabs are not expanded and the text is measured in one piece.
    if (tab <= 0 || !s.contains(QLatin1Char('\t'))) return fm.horizontalAdvance(s);
    int x = 0;
    const QStringList parts = s.split(QLatin1Char('\t'));
    for (int i = 0; i < parts.size(); ++i) {
        // A tab moves at least one pixel onward: with stops every 40, x = 35 goes to 40 and x = 40
        // goes to 80. paintLine uses the same step, and the two must agree or drawn text would not
        // fit its measured width.
        if (i > 0) x = (x / tab + 1) * tab;
        x += fm.horizontalAdvance(parts[i]);
    }
    return x;
}

// Draws the pieces of one line with its left edge at x and its baseline at base,
// and reports where the accelerator underline goes (x, width; width 0 for none).
void paintLine(QPainter& p, const QFontMetrics& fm, int x, int base, const Piece& line, int tab,
               int& underlineX, int& underlineW) {
    // Both results are reset first, so the caller can test them whether or not an accelerator is
    // found. The caller draws the underline itself because its row and colour differ between the
    // target and a scratch image.
    underlineX = -1;
    underlineW = 0;
    if (tab > 0 && line.text.contains(QLatin1Char('\t'))) {
        const QStringList parts = line.text.split(QLatin1Char('\t'));
        int idx = 0;
        int rel = 0;
        for (int i = 0; i < parts.size(); ++i) {
            // split() removes the tabs, so idx is raised by one for each to remain an index into
            // the whole line. In "ab\tcd" the second part starts at index 3, and an underline
            // index of 3 marks the 'c'.
            if (i > 0) { rel = (rel / tab + 1) * tab; ++idx; }
            if (line.underline >= idx && line.underline < idx + parts[i].size()) {
                underlineX = x + rel + fm.horizontalAdvance(parts[i].left(line.underline - idx));
                underlineW = fm.horizontalAdvance(parts[i].at(line.underline - idx));
            }
            p.drawText(x + rel, base, parts[i]);
            rel += fm.horizontalAdvance(parts[i]);
            idx += parts[i].size();
        }
    } else {
        p.drawText(x, base, line.text);
        if (line.underline >= 0 && line.underline < line.text.size()) {
            underlineX = x + fm.horizontalAdvance(line.text.left(line.underline));
            underlineW = fm.horizontalAdvance(line.text.at(line.underline));
        }
    }
}

// Shared by direct drawing and by the scratch images, so that a line looks the same whether Qt
// draws it or its kept runs are written.
void preparePainter(QPainter& p, const QFont& font) {
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font);
}

// A painter straight on the pixel buffer of the target, opened by the first line
// that needs it and shared by the following lines of the same call (same font,
// colour and rectangular window).
class DirectPainter {
public:
    // Image, font and clip are held by reference and must outlive this object. Nothing is opened
    // here, so a call whose lines all come from kept ink never pays for a QPainter.
    DirectPainter(gfx::Image& img, const QFont& font, const gfx::Clip& clip, uint32_t px)
        : img_(img), font_(font), clip_(clip), px_(px) {}
    QPainter& get() {
        if (!painter_) {
            // This QImage wraps the target's memory without copying it, so Qt's drawing lands
            // directly in the image. The image must not be resized or replaced while the painter
            // is open.
            target_ = QImage(reinterpret_cast<uchar*>(img_.Bits()), img_.Width(), img_.Height(),
                             static_cast<qsizetype>(img_.Width()) * 4, QImage::Format_ARGB32_Premultiplied);
            painter_ = std::make_unique<QPainter>(&target_);
            preparePainter(*painter_, font_);
            // The clip is read once, when the painter opens. Callers therefore set the final clip
            // before the first line is drawn.
            if (clip_.hasRect)
                painter_->setClipRect(QRect(clip_.rect.Left, clip_.rect.Top, clip_.rect.Width(), clip_.rect.Height()));
            painter_->setPen(QColor::fromRgba(px_));
        }
        return *painter_;
    }

private:
    gfx::Image& img_;
    const QFont& font_;
    const gfx::Clip& clip_;
    uint32_t px_;
    // The order of these two members matters: the painter is destroyed first, and a QPainter must
    // end before the image it paints on goes away.
    QImage target_;
    std::unique_ptr<QPainter> painter_;
};

// Room for overhangs (italics, accents) around a line's box.
int overhangPad(int lineHeight) { return std::max(4, lineHeight / 2); }

// Draws one line through Qt: straight into the target in a rectangular window, or
// through a mask plotted pixel by pixel in an elliptic one.
void drawLineByQt(gfx::Image& img, const gfx::Clip& clip, const QFont& font, const QFontMetrics& fm, int x, int y,
                  const Piece& line, int tab, uint32_t px, int w, DirectPainter& direct) {
    const int h = fm.height();
    const int pad = overhangPad(h);
    const int base = y + fm.ascent();
    const int underlineY = base + std::max(1, fm.underlinePos());

    if (!clip.hasEllipse) {
        QPainter& p = direct.get();
        int ux = -1, uw = 0;
        paintLine(p, fm, x, base, line, tab, ux, uw);
        if (ux >= 0 && uw > 0) p.fillRect(ux, underlineY, uw, 1, QColor::fromRgba(px));
        return;
    }

    const int sw = w + 2 * pad, sh = h + 2 * pad;
    thread_local QImage scratchBuffer;  // one mask for all lines; it only grows
    if (scratchBuffer.width() < sw || scratchBuffer.height() < sh)
        scratchBuffer = QImage(std::max(sw, scratchBuffer.width()), std::max(sh, scratchBuffer.height()),
                               QImage::Format_ARGB32_Premultiplied);
    // A view of the needed size over the larger shared buffer, using the buffer's own row length.
    // It still holds the previous line's pixels, so it has to be cleared before drawing.
    QImage scratch(scratchBuffer.bits(), sw, sh, scratchBuffer.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(0);
    {
        // The inner block ends the painter before the pixels are read. Black is only a mask colour
        // here; the wanted colour is applied when the pixels are plotted.
        QPainter p(&scratch);
        preparePainter(p, font);
        p.setPen(QColor(0, 0, 0));
        int ux = -1, uw = 0;
        paintLine(p, fm, pad, pad + fm.ascent(), line, tab, ux, uw);
        if (ux >= 0 && uw > 0) p.fillRect(ux, underlineY - y + pad, uw, 1, QColor(0, 0, 0));
    }
    const int ox = x - pad, oy = y - pad;
    // Rows above or below the image are skipped by the loop bounds. Columns and the ellipse are
    // left to Plot, which receives the clip for each pixel; a mask pixel counts as ink from about
    // half coverage upwards.
    for (int sy = std::max(0, -oy); sy < std::min(sh, img.Height() - oy); ++sy) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(scratch.constScanLine(sy));
        for (int sx = 0; sx < sw; ++sx)
            if ((row[sx] >> 24) >= 0x80) gfx::Plot(img, clip, ox + sx, oy + sy, px);
    }
}

// The pixels one line inks, as runs relative to the line's top-left corner.
struct InkRun {
    // Coordinates can be negative, since accents and slanted letters may reach outside the line's
    // box.
    int y, x0, x1;  // x1 exclusive
};
struct LineInk {
    // With this set the runs are empty. When both are unset and empty, the line simply has no ink,
    // as with a text of blanks.
    bool byQt = false;  // not a plain one-colour mask: Qt draws the line each time
    std::vector<InkRun> runs;
};

// Scratch images larger than this (in pixels) are not made; Qt draws such lines.
constexpr long long kMaxInkArea = 4LL << 20;

// The first index from `from` on whose pixel is not blank (n when none).
int skipBlank(const uint32_t* row, int from, int n) {
    // Most pixels around text are blank, so four are tested at once by OR-ing them. The second
    // loop finds the exact pixel within the last group and handles the up to three left at the end
    // of the row.
    int i = from;
    while (i + 4 <= n && (row[i] | row[i + 1] | row[i + 2] | row[i + 3]) == 0) i += 4;
    while (i < n && row[i] == 0) ++i;
    return i;
}

// Lets Qt draw the line once in black on a transparent scratch image and keeps the
// runs of ink. The scratch reaches past the line's box by the overhang pad and past
// the glyphs' own bounds; ink on its border means it was still too small, and it is
// made again with a larger pad.
std::shared_ptr<const LineInk> makeInk(const QFont& font, const QFontMetrics& fm, const Piece& line, int tab, int w) {
    auto ink = std::make_shared<LineInk>();
    if (line.text.isEmpty()) return ink;
    const int h = fm.height();
    const int ascent = fm.ascent();
    // Qt's bounding box knows nothing of the tab stops used here, so a line with tabs relies on
    // its measured width and the pad alone.
    const QRect glyphs = line.text.contains(QLatin1Char('\t')) ? QRect() : fm.boundingRect(line.text);
    thread_local QImage scratchBuffer;  // it only grows
    for (int pad = overhangPad(h), attempt = 0; attempt < 3; pad *= 2, ++attempt) {
        // The edges are relative to the line's top-left corner, while the glyph box is relative to
        // the baseline, so the ascent is added to its vertical edges. The extra 1 turns QRect's
        // inclusive right and bottom into exclusive ones.
        long long left = -pad, top = -pad, right = static_cast<long long>(w) + pad, bottom = h + pad;
        if (!glyphs.isNull()) {
            left = std::min<long long>(left, glyphs.left() - pad);
            top = std::min<long long>(top, ascent + glyphs.top() - pad);
            right = std::max<long long>(right, glyphs.right() + 1 + pad);
            bottom = std::max<long long>(bottom, ascent + glyphs.bottom() + 1 + pad);
        }
        const long long sw = right - left, sh = bottom - top;
        // Checked in 64 bits before the sizes are narrowed to int and before memory is taken. A
        // larger pad could only make the image bigger, so the attempts end here.
        if (sw > 32768 || sh > 32768 || sw * sh > kMaxInkArea) break;
        const int iw = static_cast<int>(sw), ih = static_cast<int>(sh);
        if (scratchBuffer.width() < iw || scratchBuffer.height() < ih)
            scratchBuffer = QImage(std::max(iw, scratchBuffer.width()), std::max(ih, scratchBuffer.height()),
                                   QImage::Format_ARGB32_Premultiplied);
        QImage scratch(scratchBuffer.bits(), iw, ih, scratchBuffer.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        scratch.fill(0);
        // The line's origin within the scratch image. It is added when painting and subtracted
        // when the runs are stored.
        const int ox = static_cast<int>(-left), oy = static_cast<int>(-top);
        {
            QPainter p(&scratch);
            preparePainter(p, font);
            p.setPen(QColor(0, 0, 0));
            int ux = -1, uw = 0;
            paintLine(p, fm, ox, oy + ascent, line, tab, ux, uw);
            if (ux >= 0 && uw > 0) p.fillRect(ux, oy + ascent + std::max(1, fm.underlinePos()), uw, 1, QColor(0, 0, 0));
        }
        bool onBorder = false;
        bool plain = true;
        ink->runs.clear();
        for (int sy = 0; sy < ih && plain; ++sy) {
            const uint32_t* const row = reinterpret_cast<const uint32_t*>(scratch.constScanLine(sy));
            int sx = 0;
            while (true) {
                sx = skipBlank(row, sx, iw);
                if (sx >= iw) break;
                const int start = sx;
                while (sx < iw && row[sx] == 0xFF000000u) ++sx;
                // The pixel is inked but not opaque black, so one colour cannot reproduce it. For
                // a row of two blank pixels, three black and one blank, start is 2 and sx stops at
                // 5, giving the run 2 to 5 before the origin is subtracted.
                if (sx == start) { plain = false; break; }  // a colour or a partly covered pixel
                if (start == 0 || sx == iw || sy == 0 || sy == ih - 1) onBorder = true;
                ink->runs.push_back({sy - oy, start - ox, sx - ox});
            }
        }
        // More room does not turn coloured ink into plain ink, so no further attempt is made.
        if (!plain) break;
        if (!onBorder) return ink;
    }
    // Reached when the scratch would be too large, the ink is not plain, or it still touched the
    // border after three attempts. Runs gathered so far may be incomplete and are dropped.
    ink->byQt = true;
    ink->runs.clear();
    return ink;
}

// Writes the ink of a line with its top-left corner at (x, y) in `px`, through the clip.
void drawInk(gfx::Image& img, const gfx::Clip& clip, long long x, long long y, const LineInk& ink, uint32_t px) {
    // The bounds start as the whole image and can only shrink, so every row and column used below
    // lies inside the pixel buffer. Positions are 64-bit because an origin near the int limits
    // plus a run offset could overflow.
    long long left = 0, top = 0, right = img.Width(), bottom = img.Height();
    if (clip.hasRect) {
        left = std::max<long long>(left, clip.rect.Left);
        top = std::max<long long>(top, clip.rect.Top);
        right = std::min<long long>(right, clip.rect.Right);
        bottom = std::min<long long>(bottom, clip.rect.Bottom);
    }
    if (left >= right || top >= bottom) return;
    for (const InkRun& r : ink.runs) {
        const long long yy = y + r.y;
        if (yy < top || yy >= bottom) continue;
        const long long a = std::max(left, x + r.x0), b = std::min(right, x + r.x1);
        if (a >= b) continue;
        uint32_t* row = img.Row(static_cast<int>(yy));
        // The rectangle is already applied to a and b, so only an ellipse needs a test for each
        // pixel; otherwise the run is filled in one go.
        if (clip.hasEllipse) {
            for (long long xx = a; xx < b; ++xx)
                if (clip.Allows(static_cast<int>(xx), static_cast<int>(yy))) row[xx] = px;
        } else {
            std::fill(row + a, row + b, px);
        }
    }
}

// Splits text into logical lines (CR LF, LF, CR) unless single line.
std::vector<QString> splitLines(const QString& s, bool single) {
    std::vector<QString> out;
    if (single) {
        QString t = s;
        // Line breaks are removed without a blank in their place, so "a\r\nb" becomes "ab".
        t.remove(QLatin1Char('\r'));
        t.remove(QLatin1Char('\n'));
        out.push_back(t);
        return out;
    }
    QString cur;
    for (int i = 0; i < s.size(); ++i) {
        QChar c = s.at(i);
        if (c == QLatin1Char('\r')) {
            out.push_back(cur);
            cur.clear();
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n')) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The remainder is added even when empty. A text ending in a line break thus has an empty last
    // line that takes up height, and the result has at least one entry.
    out.push_back(cur);
    return out;
}

// Removes the prefix characters; returns the underline index.
QString stripPrefix(const QString& s, int& underline) {
    // Applies the rules of StripAccelChars to a QString. The index counts QString units, because
    // paintLine uses it to cut the same string.
    QString out;
    underline = -1;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('&')) {
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
                continue;
            }
            if (i + 1 < s.size() && underline < 0) underline = out.size();
            continue;
        }
        out += s.at(i);
    }
    return out;
}

// Greedy word wrap of one logical line at width maxW.
void wrapLine(const QFontMetrics& fm, const Piece& line, int maxW, int tab, std::vector<Piece>& out) {
    const QString& s = line.text;
    // A line that fits is passed on untouched, with its underline index and any trailing blanks.
    if (lineWidth(fm, s, tab) <= maxW || s.isEmpty()) {
        out.push_back(line);
        return;
    }
    int start = 0;
    int n = s.size();
    while (start < n) {
        // Skip leading blanks of a continuation line.
        if (start > 0)
            while (start < n && s.at(start) == QLatin1Char(' ')) ++start;
        if (start >= n) break;
        int end = start;      // end of the accepted part (exclusive)
        int pos = start;
        // Set once a first word is accepted. That word is taken whatever its width, so a word
        // wider than maxW sticks out instead of stalling the loop.
        bool any = false;
        while (pos < n) {
            int wordEnd = pos;
            while (wordEnd < n && s.at(wordEnd) == QLatin1Char(' ')) ++wordEnd;
            while (wordEnd < n && s.at(wordEnd) != QLatin1Char(' ')) ++wordEnd;
            // The candidate is measured from the start of the piece and not word by word, because
            // the width of a tab depends on where it begins.
            if (lineWidth(fm, s.mid(start, wordEnd - start), tab) > maxW && any) break;
            end = wordEnd;
            pos = wordEnd;
            any = true;
        }
        int trimmed = end;
        while (trimmed > start && s.at(trimmed - 1) == QLatin1Char(' ')) --trimmed;
        Piece p;
        p.text = s.mid(start, trimmed - start);
        // The index is moved from the logical line to the piece. If "Save &file" breaks after
        // "Save", the index is 5 and the second piece starts at 5, so its underline index is 0.
        // The untrimmed end is used for the test.
        if (line.underline >= start && line.underline < end) p.underline = line.underline - start;
        out.push_back(p);
        start = end;
    }
}

// One laid-out line: its text, its width and (once drawn) its ink.
struct LaidLine {
    // A line belongs to a cached layout, so its drawing count and ink are shared by the canvases
    // of this thread that show the same text in the same font.
    Piece piece;
    int width = 0;
    int drawings = 0;  // before its ink is kept
    std::shared_ptr<const LineInk> ink;
};
struct TextLayout {
    std::vector<LaidLine> lines;
    int maxWidth = 0;
};

// The text as TextOut draws it: one line, nothing taken out.
constexpr unsigned kRawText = 0x80000000u;
// The flags that change a layout.
constexpr unsigned kLayoutFlags = DT_SINGLELINE | DT_NOPREFIX | DT_WORDBREAK | DT_EXPANDTABS | kRawText;

// The tab stop distance for text s. Only lines with a tab use it, so a text without
// one gets 0 and spares the average character width (Qt works it out on every call).
int tabWidth(const QFontMetrics& fm, unsigned mode, const std::string& s) {
    if (!(mode & DT_EXPANDTABS) || s.find('\t') == std::string::npos) return 0;
    // The minimum of 1 matters because 0 tells the other functions that tabs are not expanded.
    return 8 * std::max(1, fm.averageCharWidth());
}

std::shared_ptr<TextLayout> layOut(const QFontMetrics& fm, const std::string& s, unsigned mode, int wrapWidth) {
    auto layout = std::make_shared<TextLayout>();
    const int tab = tabWidth(fm, mode, s);
    std::vector<Piece> pieces;
    // Raw text gives exactly one line, even for an empty string. TextOut, TextRect and TextExtent
    // rely on this when they take the first line without a check. Without the flag an empty text
    // has no lines at all.
    if (mode & kRawText) {
        Piece p;
        p.text = QString::fromStdString(s);
        pieces.push_back(p);
    } else if (!s.empty()) {
        const bool single = (mode & DT_SINGLELINE) != 0;
        for (const QString& logical : splitLines(QString::fromStdString(s), single)) {
            Piece p;
            if (mode & DT_NOPREFIX) p.text = logical;
            else p.text = stripPrefix(logical, p.underline);
            // Single-line wins over word break, which is why Find can drop the wrap width for such
            // texts.
            if ((mode & DT_WORDBREAK) && !single) wrapLine(fm, p, wrapWidth, tab, pieces);
            else pieces.push_back(p);
        }
    }
    layout->lines.reserve(pieces.size());
    for (Piece& p : pieces) {
        LaidLine l;
        // The width has to be taken before the move in the next step, which leaves the piece
        // without its text.
        l.width = lineWidth(fm, p.text, tab);
        l.piece = std::move(p);
        layout->maxWidth = std::max(layout->maxWidth, l.width);
        layout->lines.push_back(std::move(l));
    }
    return layout;
}

// The layouts of this thread, bounded in count, in the text they hold and in the ink
// of their lines; a full cache starts afresh (layouts in use stay alive).
class TextCache {
public:
    struct Key {
        uint64_t font;
        unsigned mode;
        int wrapWidth;
        std::string text;
        bool operator==(const Key&) const = default;
    };

    static TextCache& Get() {
        // Layouts are changed while drawing, when lines count their drawings and gain ink. One
        // cache per thread lets that happen without locks.
        thread_local TextCache cache;
        return cache;
    }

    static constexpr std::size_t kMaxLayouts = 2048;
    static constexpr std::size_t kMaxTextBytes = 1 << 20;
    static constexpr std::size_t kMaxInkRuns = 1 << 18;
    static constexpr std::size_t kMaxCachedText = 1024;  // longer texts are laid out each time

    std::shared_ptr<TextLayout> Find(const QFontMetrics& fm, uint64_t font, const std::string& s, unsigned mode,
                                     int wrapWidth) {
        // Flags such as alignment do not affect a layout and are masked out, and a wrap width that
        // has no effect is set to 0. The same caption in boxes of different widths then finds one
        // entry instead of filling the cache with copies.
        mode &= kLayoutFlags;
        if (!(mode & DT_WORDBREAK) || (mode & (DT_SINGLELINE | kRawText))) wrapWidth = 0;
        if (s.size() > kMaxCachedText) return layOut(fm, s, mode, wrapWidth);
        // The probe is a member so that its string keeps its memory from one lookup to the next;
        // finding a cached text then normally needs no allocation.
        probe_.font = font;
        probe_.mode = mode;
        probe_.wrapWidth = wrapWidth;
        probe_.text.assign(s);
        auto it = map_.find(probe_);
        if (it != map_.end()) return it->second;
        auto layout = layOut(fm, s, mode, wrapWidth);
        // The limits are checked before the new entry is added, so clearing cannot remove it.
        // Callers holding an older layout keep it alive through their shared pointer.
        if (map_.size() >= kMaxLayouts || textBytes_ + s.size() > kMaxTextBytes) Clear();
        textBytes_ += s.size();
        map_.emplace(probe_, layout);
        return layout;
    }

    // Counts the runs of a line's new ink against the bound.
    void AddInk(std::size_t runs) {
        // This may empty the cache while the line that gained the ink is being drawn. Its layout
        // survives through the caller's shared pointer but is no longer found, and the next
        // request lays the text out again.
        inkRuns_ += runs;
        if (inkRuns_ > kMaxInkRuns) Clear();
    }

    void Clear() {
        map_.clear();
        textBytes_ = 0;
        inkRuns_ = 0;
    }

    std::size_t Size() const { return map_.size(); }

private:
    struct Hash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = std::hash<std::string>{}(k.text);
            // The wrap width passes through a 32-bit unsigned type so that a negative one is not
            // sign-extended over the other parts. Lookups still compare the whole key, so equal
            // hashes cost time but never mix up texts.
            h ^= std::hash<uint64_t>{}(k.font * 0x9E3779B97F4A7C15ull + k.mode * 0x100000001B3ull +
                                       static_cast<uint64_t>(static_cast<uint32_t>(k.wrapWidth)))
                 + 0x9E3779B9u + (h << 6) + (h >> 2);
            return h;
        }
    };
    std::unordered_map<Key, std::shared_ptr<TextLayout>, Hash> map_;
    Key probe_{};
    std::size_t textBytes_ = 0;
    std::size_t inkRuns_ = 0;
};

// Draws one laid-out line of the layout with its box's top-left at (x, y).
void drawLaidLine(gfx::Image& img, const gfx::Clip& clip, const QFont& font, const QFontMetrics& fm, int x, int y,
                  LaidLine& line, int tab, uint32_t px, DirectPainter& direct) {
    if (line.piece.text.isEmpty() || img.Width() <= 0 || img.Height() <= 0) return;
    // An empty or inverted window lets nothing through (Qt would take the rectangle
    // with its corners swapped).
    if (clip.hasRect && (clip.rect.Right <= clip.rect.Left || clip.rect.Bottom <= clip.rect.Top)) return;
    const int w = line.width;
    const int h = fm.height();
    const int pad = overhangPad(h);
    if (w + 2 * pad > 32768 || h + 2 * pad > 32768) return;
    // Skip lines entirely outside the image.
    const long long lx = x, ly = y;
    // The pad is counted in because a line whose box lies just outside the image can still reach
    // in with an accent or a slanted letter. The sums are 64-bit so that extreme coordinates do
    // not overflow.
    if (lx + w + pad < 0 || ly + h + pad < 0 || lx - pad >= img.Width() || ly - pad >= img.Height()) return;
    if (!line.ink) {
        // Keeping the ink costs about one more drawing: a line drawn once (a changing
        // value) is drawn by Qt, a line drawn again keeps its ink.
        if (++line.drawings < 2) {
            drawLineByQt(img, clip, font, fm, x, y, line.piece, tab, px, w, direct);
            return;
        }
        // From here on the line keeps its result, even when that result says that Qt must draw it,
        // so the attempt is not repeated at each drawing.
        line.ink = makeInk(font, fm, line.piece, tab, w);
        TextCache::Get().AddInk(line.ink->runs.size());
    }
    if (line.ink->byQt) drawLineByQt(img, clip, font, fm, x, y, line.piece, tab, px, w, direct);
    else drawInk(img, clip, lx, ly, *line.ink, px);
}

}  // namespace

namespace detail {
// Both helpers act on the calling thread's cache only.
std::size_t CachedTextLayouts() { return TextCache::Get().Size(); }
void ClearTextCache() { TextCache::Get().Clear(); }
}  // namespace detail

void TCanvas::TextOut(int x, int y, const std::string& s) {
    TextEngine& te = text();
    auto layout = TextCache::Get().Find(*te.fm, te.number, s, kRawText, 0);
    LaidLine& line = layout->lines.front();
    const int w = line.width;
    if (target_) {
        // The background covers the measured width and the font's height, so ink that overhangs
        // this box is drawn over whatever was there.
        if (brush_.Style() != TBrushStyle::bsClear)
            gfx::FillRect(*target_, clip_, rtl::Rect(x, y, x + w, y + te.fm->height()), brushPx());
        const uint32_t px = gfx::ToPixel(font_.Color());
        DirectPainter direct(*target_, te.font, clip_, px);
        drawLaidLine(*target_, clip_, te.font, *te.fm, x, y, line, 0, px, direct);
    }
    // The pen ends at the right edge of the text, also without a target, so a following output can
    // start from there.
    penPos_ = {x + w, y};
    changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& s) {
    if (!target_) return;
    TextEngine& te = text();
    // The clip is narrowed for this call only and put back at the end. An ellipse set earlier
    // remains in force, because only the rectangle is replaced.
    gfx::Clip saved = clip_;
    TRect cr = ClipRect();
    cr.Left = std::max(cr.Left, r.Left);
    cr.Top = std::max(cr.Top, r.Top);
    cr.Right = std::min(cr.Right, r.Right);
    cr.Bottom = std::min(cr.Bottom, r.Bottom);
    clip_.hasRect = true;
    clip_.rect = cr;
    if (brush_.Style() != TBrushStyle::bsClear) gfx::FillRect(*target_, clip_, r, brushPx());
    auto layout = TextCache::Get().Find(*te.fm, te.number, s, kRawText, 0);
    const uint32_t px = gfx::ToPixel(font_.Color());
    {
        // The inner block closes the painter while the narrowed clip is still in place, since it
        // refers to clip_ itself and not to a copy.
        DirectPainter direct(*target_, te.font, clip_, px);
        drawLaidLine(*target_, clip_, te.font, *te.fm, x, y, layout->lines.front(), 0, px, direct);
    }
    clip_ = saved;
    changed();
}

int TCanvas::TextWidth(const std::string& s) { return TextExtent(s).cx; }
int TCanvas::TextHeight(const std::string& s) { return TextExtent(s).cy; }

TSize TCanvas::TextExtent(const std::string& s) {
    TextEngine& te = text();
    auto layout = TextCache::Get().Find(*te.fm, te.number, s, kRawText, 0);
    // The height is that of the font and does not depend on the text, so an empty string measures
    // 0 wide but a full line high. No target is needed.
    return {layout->lines.front().width, te.fm->height()};
}

int TCanvas::DrawText(const std::string& s, TRect& r, unsigned flags) {
    TextEngine& te = text();
    const QFontMetrics& fm = *te.fm;
    const bool single = (flags & DT_SINGLELINE) != 0;
    const int tab = tabWidth(fm, flags, s);
    const int lh = fm.height();

    // The shared pointer has to stay in scope for the whole call: `lines` refers into the layout,
    // and drawing a line can empty the cache that also holds it.
    auto layout = TextCache::Get().Find(fm, te.number, s, flags, r.Width());
    std::vector<LaidLine>& lines = layout->lines;
    const int total = lh * static_cast<int>(lines.size());

    // Only measures: Left and Top stay, Right follows the widest line and Bottom the number of
    // lines. With word break the incoming width of r is the wrap limit, so the caller must set it
    // beforehand. This works without a target.
    if (flags & DT_CALCRECT) {
        r.Right = r.Left + layout->maxWidth;
        r.Bottom = r.Top + total;
        return total;
    }
    if (!target_) return total;

    int y = r.Top;
    if (single) {
        // Vertical placement applies to single-line text only. In a box 30 high, a line of 15
        // starts (30 - 15) / 2 = 7 pixels down; several lines start at the top.
        if (flags & DT_VCENTER) y = r.Top + (r.Height() - lh) / 2;
        else if (flags & DT_BOTTOM) y = r.Bottom - lh;
    }
    gfx::Clip saved = clip_;
    // DT_NOCLIP only leaves out the limit to r; a clip already set on the canvas still applies.
    if (!(flags & DT_NOCLIP)) {
        TRect cr = ClipRect();
        cr.Left = std::max(cr.Left, r.Left);
        cr.Top = std::max(cr.Top, r.Top);
        cr.Right = std::min(cr.Right, r.Right);
        cr.Bottom = std::min(cr.Bottom, r.Bottom);
        if (cr.Right < cr.Left) cr.Right = cr.Left;
        if (cr.Bottom < cr.Top) cr.Bottom = cr.Top;
        clip_.hasRect = true;
        clip_.rect = cr;
    }
    const uint32_t px = gfx::ToPixel(font_.Color());
    {
        DirectPainter direct(*target_, te.font, clip_, px);
        for (LaidLine& line : lines) {
            const int w = line.width;
            int x = r.Left;
            // A line wider than r gets a negative offset and sticks out on both sides about
            // equally.
            if (flags & DT_CENTER) x = r.Left + (r.Width() - w) / 2;
            else if (flags & DT_RIGHT) x = r.Right - w;
            if (brush_.Style() != TBrushStyle::bsClear && w > 0)
                gfx::FillRect(*target_, clip_, rtl::Rect(x, y, x + w, y + lh), brushPx());
            drawLaidLine(*target_, clip_, te.font, fm, x, y, line, tab, px, direct);
            // Empty lines advance as well, which keeps the drawn height equal to the returned
            // total.
            y += lh;
        }
    }
    clip_ = saved;
    changed();
    return total;
}

// ---- Bitmap ----------------------------------------------------------------------------
TBitmap::TBitmap() : canvas_(&image_) {}

// The canvas is bound to the bitmap's own image from the start, so drawing on it changes the
// bitmap directly.
TBitmap::TBitmap(int width, int height) : canvas_(&image_) { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == image_.Width() && height == image_.Height()) return;
    // New area starts as opaque white. The overlap is copied from the top-left corner, so
    // shrinking cuts off the right and bottom. Negative sizes were raised to 0 before, which gives
    // an empty bitmap.
    gfx::Image next(width, height, 0xFFFFFFFFu);
    for (int y = 0; y < std::min(height, image_.Height()); ++y)
        std::memcpy(next.Row(y), image_.Row(y), sizeof(uint32_t) * static_cast<std::size_t>(std::min(width, image_.Width())));
    image_ = std::move(next);
    canvas_.SetTarget(&image_);
    changed();
}

TColor TBitmap::TransparentColor() const {
    // clDefault means that no colour was chosen, and the bottom-left pixel decides. It is read at
    // each call, so drawing over that pixel changes which colour counts as transparent. An empty
    // bitmap has no such pixel and returns clDefault.
    if (transparentColor_ != clDefault) return transparentColor_;
    if (Empty()) return clDefault;
    return gfx::FromPixel(image_.Pixel(0, image_.Height() - 1));
}

void TBitmap::SetTransparentColor(TColor color) {
    if (color == transparentColor_) return;
    transparentColor_ = color;
    changed();
}

void TBitmap::SetTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    changed();
}

void TBitmap::Assign(TPersistent* source) {
    // Assigning null empties the pixels but keeps the transparency settings. Assigning another
    // bitmap takes over its pixels and both settings, while the canvas keeps its own pen, brush
    // and font.
    if (!source) {
        image_ = gfx::Image();
        canvas_.SetTarget(&image_);
        changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(source)) {
        if (b == this) return;
        image_ = b->image_;
        canvas_.SetTarget(&image_);
        transparentColor_ = b->transparentColor_;
        transparent_ = b->transparent_;
        changed();
        return;
    }
    TPersistent::Assign(source);
}

void TBitmap::LoadFromQImage(const QImage& src) {
    // Brings any source format into the 32-bit premultiplied layout that DirectPainter also
    // assumes for the image memory, so the rows can be copied as they are. They are copied one by
    // one because a QImage row may have a different length in bytes.
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    gfx::Image next(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(next.Row(y), img.constScanLine(y), sizeof(uint32_t) * static_cast<std::size_t>(img.width()));
    image_ = std::move(next);
    canvas_.SetTarget(&image_);
    changed();
}

void TBitmap::LoadFromFile(const std::string& fileName) {
    // Decoding goes into a temporary image, so a file that cannot be read throws and leaves the
    // bitmap as it was.
    QImage img;
    if (!img.load(QString::fromStdString(fileName)))
        throw rtl::EFOpenError("Datei '" + fileName + "' kann nicht geöffnet werden");
    LoadFromQImage(img);
}

void TBitmap::LoadFromData(const unsigned char* data, std::size_t size) {
    QImage img;
    // Qt takes the length as an int, so larger sizes are refused before the cast. Null, empty and
    // undecodable data end in the same exception, with the bitmap unchanged.
    if (!data || size == 0 || size > 0x7FFFFFFF || !img.loadFromData(data, static_cast<int>(size)))
        throw rtl::EReadError("Ungültiges Bild");
    LoadFromQImage(img);
}

// The result is an independent copy; later drawing on the bitmap does not show in it.
QImage TBitmap::ToQImage() const {
    QImage img(image_.Width(), image_.Height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image_.Height(); ++y)
        std::memcpy(img.scanLine(y), image_.Row(y), sizeof(uint32_t) * static_cast<std::size_t>(image_.Width()));
    return img;
}

void TBitmap::SaveToFile(const std::string& fileName) const {
    // No format is named, so Qt chooses it from the file name's suffix. An unknown suffix fails in
    // the same way as a path that cannot be written.
    if (!ToQImage().save(QString::fromStdString(fileName)))
        throw rtl::EFCreateError("Datei '" + fileName + "' kann nicht erstellt werden");
}

}  // namespace vcl
