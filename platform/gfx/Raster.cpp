#include "gfx/Raster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

// Rasterization rules used throughout this file (Raster.h states them in full)
// ------------------------------------------------------------------------------
// * Pixel (x, y) covers the unit square [x, x+1) x [y, y+1); its centre is
//   (x + 0.5, y + 0.5), its top-left corner (x, y). Polygons are sampled at the
//   corners, ellipse shapes at the centres.
// * Box shapes (rectangle, ellipse, round rectangle) are described row by row:
//   every row of the shape is one inclusive span [xl, xr]. The shape of an
//   ellipse box l..r-1 x t..b-1 is the set of pixels whose centres lie inside (or
//   on) the ellipse inscribed in the box [l, r) x [t, b).
// * A one-pixel outline of an ellipse shape is its inner boundary: the pixels of
//   the shape that have a 4-neighbour outside it. The inside (brush) is the rest.
// * Lines walk the major axis; exact half steps go to the smaller minor
//   coordinate. Wide solid pens are strokes: tips (small ellipses) on every
//   point of the path and bands between them, gathered in a SpanSet so that
//   each pixel is drawn once.
// * The pen mode applies to everything a shape primitive draws, outline and
//   inside alike; FillRect, FrameRect and the bitmap copies always copy.
// * Arithmetic on coordinates runs in 64-bit (128-bit where squares of sizes are
//   multiplied), and every loop is bounded by the visible part of the image, so
//   far-off coordinates neither overflow nor take long.

namespace gfx {

namespace {

__extension__ typedef __int128 i128;

constexpr int64_t kCoordLimit = int64_t{1} << 24;  // shapes are clamped to this

int64_t ClampCoord(int64_t v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}
i128 CeilDiv128(i128 a, i128 b) {  // b > 0
    i128 q = a / b;
    if ((a % b != 0) && (a > 0)) ++q;
    return q;
}

struct Box {  // normalised, clamped box: columns l..r-1, rows t..b-1
    int64_t l = 0, t = 0, r = 0, b = 0;
    int64_t W() const { return r - l; }
    int64_t H() const { return b - t; }
    bool Empty() const { return r <= l || b <= t; }
};

Box MakeBox(const TRect& rc, bool normalise) {
    Box bx{ClampCoord(rc.Left), ClampCoord(rc.Top), ClampCoord(rc.Right), ClampCoord(rc.Bottom)};
    if (normalise) {
        if (bx.l > bx.r) std::swap(bx.l, bx.r);
        if (bx.t > bx.b) std::swap(bx.t, bx.b);
    }
    return bx;
}

// An elliptic clip region, like a rectangular one, leaves out the right column
// and bottom row of its box: it holds the pixels Ellipse() fills for the box
// l..r-2 x t..b-2.
Box ClipEllipseBox(const TRect& rc) {
    Box bx = MakeBox(rc, true);
    bx.r -= 1;
    bx.b -= 1;
    return bx;
}

Box Inflate(Box bx, int64_t d) {
    bx.l -= d;
    bx.t -= d;
    bx.r += d;
    bx.b += d;
    return bx;
}

// Pixels of row y whose centres lie inside the ellipse inscribed in the box.
// With X = 2x + 1 - (l + r) and Y = 2y + 1 - (t + b) (twice the distance of the
// pixel centre from the box centre) the test is X²H² + Y²W² <= W²H².
bool EllipseRow(const Box& bx, int64_t y, int64_t& xl, int64_t& xr) {
    if (bx.Empty() || y < bx.t || y >= bx.b) return false;
    int64_t Xm;
    if (bx.W() < (int64_t{1} << 15) && bx.H() < (int64_t{1} << 15)) {
        // W²H² < 2^60: 64-bit arithmetic suffices.
        const int64_t W = bx.W(), H = bx.H();
        const int64_t Y = 2 * y + 1 - (bx.t + bx.b);
        const int64_t M = W * W * (H * H - Y * Y);  // X² H² <= M
        if (M < 0) return false;
        const int64_t H2 = H * H;
        int64_t X = static_cast<int64_t>(std::sqrt(static_cast<double>(M) / static_cast<double>(H2)));
        while ((X + 1) * (X + 1) * H2 <= M) ++X;
        while (X > 0 && X * X * H2 > M) --X;
        Xm = X;
    } else {
        const i128 W = bx.W(), H = bx.H();
        const i128 Y = 2 * y + 1 - (bx.t + bx.b);
        const i128 M = W * W * (H * H - Y * Y);
        if (M < 0) return false;
        const i128 H2 = H * H;
        i128 X = static_cast<i128>(std::sqrt(static_cast<long double>(M) / static_cast<long double>(H2)));
        while ((X + 1) * (X + 1) * H2 <= M) ++X;
        while (X > 0 && X * X * H2 > M) --X;
        Xm = static_cast<int64_t>(X);
    }
    // |2x + 1 - (l + r)| <= Xm
    const int64_t s = bx.l + bx.r - 1;
    xl = -FloorDiv(-(s - Xm), 2);  // ceil((s - Xm) / 2)
    xr = FloorDiv(s + Xm, 2);
    return xl <= xr;
}

// The rows of an ellipse shape as the platform traces them. Its outline is an
// integer walk over the first quadrant on the box's pixel grid, with a = W - 1
// and b = H - 1 as diameters (twice the distances between the centres of the
// outermost pixels), started on the middle row(s) at the box's left and right
// columns and ending when the two sides meet:
//     dx = 4(1 - a)b², dy = 4(1 + b mod 2)a², err = dx + dy + (b mod 2)a²;
//     x = 0; rows lower = (b + 1) / 2 and upper = lower - (b mod 2);
//     repeat: the pixels (x, lower), (a - x, lower), (x, upper), (a - x, upper);
//             e = 2 err;
//             if e <= dy: lower += 1, upper -= 1, dy += 8a², err += dy;
//             if e >= dx: x += 1, dx += 8b², err += dx;
//     while x <= a - x.
// Each row's span runs between the pixels the walk first set on it; rows the
// walk never reaches are empty (the ends of tall thin boxes). The walk's pixels
// are exactly the shape's pixels with a 4-neighbour outside it, so they are
// also its one-pixel outline.
//
// Boxes of up to kTraceLimit pixels a side are traced (about (W + H) / 2
// steps, in 64-bit arithmetic up to 2^15 pixels a side and 128-bit beyond);
// larger ones, far outside anything shown, take the pixels whose centres lie
// inside the inscribed ellipse (EllipseRow) instead.
constexpr int64_t kTraceLimit = int64_t{1} << 20;
// Paths through every one of the walk's pixels (about 2(W + H) of them) are
// followed for boxes up to this size.
constexpr int64_t kPathLimit = int64_t{1} << 15;

// The walk over the first quadrant of a traced W x H ellipse: calls
// step(x, upper) for each of its pixels (x from the left column, upper the
// upper row) from the start on the middle row(s) until the two sides meet, or
// until step returns false.
template <typename T, class Step>
void WalkEllipse(int64_t W, int64_t H, Step step) {
    const T a = W - 1, b = H - 1, b1 = b & 1;
    T dx = 4 * (1 - a) * b * b, dy = 4 * (b1 + 1) * a * a;
    T err = dx + dy + b1 * a * a;
    const T a8 = 8 * a * a, b8 = 8 * b * b;
    int64_t x = 0, upper = static_cast<int64_t>((b + 1) / 2 - b1);
    const int64_t last = W - 1;
    for (;;) {
        if (!step(x, upper)) return;
        const T e2 = 2 * err;
        if (e2 <= dy) {
            --upper;
            dy += a8;
            err += dy;
        }
        if (e2 >= dx) {
            ++x;
            dx += b8;
            err += dx;
        }
        if (x > last - x) return;
    }
}

// Left offsets of the rows of the upper half of a traced W x H ellipse shape:
// off[j] for rows j and H - 1 - j, -1 for an empty row.
template <typename T>
void TraceEllipse(int64_t W, int64_t H, std::vector<int32_t>& off) {
    off.assign(static_cast<std::size_t>((H + 1) / 2), -1);
    WalkEllipse<T>(W, H, [&off](int64_t x, int64_t upper) {
        if (upper < 0) return false;
        int32_t& o = off[static_cast<std::size_t>(upper)];
        if (o < 0) o = static_cast<int32_t>(x);
        return true;
    });
}

// One ellipse shape's rows, traced once and then read row by row. The last
// traced size is kept per thread, so that repeated shapes, the elliptic clip
// and hit tests do not trace again.
class EllipseShape {
public:
    EllipseShape() = default;
    explicit EllipseShape(const Box& bx) : bx_(bx) {
        if (bx.Empty()) return;
        whole_ = bx.W() <= 2 || bx.H() <= 2;
        traced_ = !whole_ && bx.W() <= kTraceLimit && bx.H() <= kTraceLimit;
        if (!traced_) return;
        thread_local int64_t cachedW = 0, cachedH = 0;
        thread_local std::shared_ptr<std::vector<int32_t>> cached;
        if (!cached || cachedW != bx.W() || cachedH != bx.H()) {
            // Traced again in place when no shape holds the last one any more.
            if (!cached || cached.use_count() > 1) cached = std::make_shared<std::vector<int32_t>>();
            if (bx.W() <= (int64_t{1} << 15) && bx.H() <= (int64_t{1} << 15)) TraceEllipse<int64_t>(bx.W(), bx.H(), *cached);
            else TraceEllipse<i128>(bx.W(), bx.H(), *cached);
            cachedW = bx.W();
            cachedH = bx.H();
        }
        off_ = cached;
        rows_ = off_->data();
        half_ = static_cast<int64_t>(off_->size());
    }
    bool Row(int64_t y, int64_t& xl, int64_t& xr) const {
        if (y < bx_.t || y >= bx_.b) return false;  // also all rows of an empty box
        if (!traced_) return UntracedRow(y, xl, xr);
        int64_t j = y - bx_.t;
        if (j >= half_) j = bx_.b - 1 - y;
        const int64_t o = rows_[j];
        if (o < 0) return false;
        xl = bx_.l + o;
        xr = bx_.r - 1 - o;
        return true;
    }
    const Box& box() const { return bx_; }

private:
    bool UntracedRow(int64_t y, int64_t& xl, int64_t& xr) const {
        if (bx_.Empty()) return false;
        if (whole_) {  // one or two pixels across: the whole box
            xl = bx_.l;
            xr = bx_.r - 1;
            return true;
        }
        return EllipseRow(bx_, y, xl, xr);
    }

    Box bx_{0, 0, 0, 0};
    bool whole_ = false, traced_ = false;
    std::shared_ptr<const std::vector<int32_t>> off_;
    const int32_t* rows_ = nullptr;  // off_'s data
    int64_t half_ = 0;               // off_'s size
};

enum class ShapeKind { Rect, Ellipse, RoundRect };

struct ShapeDef {
    ShapeKind kind = ShapeKind::Rect;
    int64_t ew = 0, eh = 0;  // corner ellipse size (round rectangle)
};

// The ellipse a shape takes its rows from: the box's own for an ellipse, the
// corner ellipse's for a round rectangle (none for a rectangle).
EllipseShape ShapeEllipse(const ShapeDef& def, const Box& bx) {
    if (bx.Empty()) return EllipseShape();
    switch (def.kind) {
        case ShapeKind::Rect:
            return EllipseShape();
        case ShapeKind::Ellipse:
            return EllipseShape(bx);
        case ShapeKind::RoundRect: {
            const int64_t ew = std::min(def.ew, bx.W()), eh = std::min(def.eh, bx.H());
            if (ew <= 1 || eh <= 1) return EllipseShape();
            return EllipseShape(Box{0, 0, ew, eh});
        }
    }
    return EllipseShape();
}

// Row y of the shape; `ell` is ShapeEllipse(def, bx).
bool ShapeRow(const ShapeDef& def, const Box& bx, const EllipseShape& ell, int64_t y, int64_t& xl, int64_t& xr) {
    if (bx.Empty() || y < bx.t || y >= bx.b) return false;
    switch (def.kind) {
        case ShapeKind::Rect:
            xl = bx.l;
            xr = bx.r - 1;
            return true;
        case ShapeKind::Ellipse:
            return ell.Row(y, xl, xr);
        case ShapeKind::RoundRect: {
            const int64_t ew = std::min(def.ew, bx.W()), eh = std::min(def.eh, bx.H());
            if (ew <= 1 || eh <= 1) {
                xl = bx.l;
                xr = bx.r - 1;
                return true;
            }
            int64_t j;
            if (y - bx.t < eh / 2) j = y - bx.t;
            else if (bx.b - 1 - y < eh / 2) j = eh - 1 - (bx.b - 1 - y);
            else {
                xl = bx.l;
                xr = bx.r - 1;
                return true;
            }
            int64_t el, er;
            if (!ell.Row(j, el, er)) return false;
            xl = bx.l + el;
            xr = bx.r - 1 - el;
            return xl <= xr;
        }
    }
    return false;
}

// The visible window of a drawing operation: image bounds and clip rectangle.
struct Window {
    int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
    bool Empty() const { return x1 < x0 || y1 < y0; }
};

Window VisibleWindow(const Image& img, const Clip& clip) {
    Window w{0, 0, img.Width() - 1, img.Height() - 1};
    if (clip.hasRect) {
        w.x0 = std::max<int64_t>(w.x0, clip.rect.Left);
        w.y0 = std::max<int64_t>(w.y0, clip.rect.Top);
        w.x1 = std::min<int64_t>(w.x1, int64_t{clip.rect.Right} - 1);
        w.y1 = std::min<int64_t>(w.y1, int64_t{clip.rect.Bottom} - 1);
    }
    if (clip.hasEllipse) {
        Box e = ClipEllipseBox(clip.ellipse);
        w.x0 = std::max(w.x0, e.l);
        w.y0 = std::max(w.y0, e.t);
        w.x1 = std::min(w.x1, e.r - 1);
        w.y1 = std::min(w.y1, e.b - 1);
    }
    return w;
}

// Solid fills. Runs are the bulk of every fill, so they are written with
// whole-width vector stores: one unaligned store at each end of the run and
// aligned stores between them (the end stores overlap the aligned ones, which
// spares a scalar head and tail). A block of rows is filled in one call, so
// that clipping and dispatch happen once per block, not per row. Processors
// with 256-bit stores take the wide version, chosen once.
#if defined(__SSE2__)
inline void FillRowSse(uint32_t* p, int64_t n, uint32_t px) {  // n >= 4
    const __m128i v = _mm_set1_epi32(static_cast<int>(px));
    const int64_t last = n - 4;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + last), v);
    int64_t i = static_cast<int64_t>((16 - (reinterpret_cast<uintptr_t>(p) & 15)) >> 2);
    for (; i < last; i += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p + i), v);
}
#endif

// Rows first, first + stride, ... (h of them), n pixels each.
void FillBlockPortable(uint32_t* first, int64_t stride, int64_t n, int64_t h, uint32_t px) {
    for (int64_t y = 0; y < h; ++y, first += stride) {
#if defined(__SSE2__)
        if (n >= 4) {
            FillRowSse(first, n, px);
            continue;
        }
#endif
        for (int64_t i = 0; i < n; ++i) first[i] = px;
    }
}

#if defined(__GNUC__) && defined(__x86_64__)
#define QW_FILL_AVX 1
__attribute__((target("avx"))) void FillBlockAvx(uint32_t* first, int64_t stride, int64_t n, int64_t h,
                                                  uint32_t px) {  // n >= 8
    const __m256i v = _mm256_set1_epi32(static_cast<int>(px));
    const int64_t last = n - 8;
    for (int64_t y = 0; y < h; ++y, first += stride) {
        uint32_t* const p = first;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + last), v);
        // First 32-byte boundary after p, in pixels (pixels are 4-byte aligned).
        int64_t i = static_cast<int64_t>((32 - (reinterpret_cast<uintptr_t>(p) & 31)) >> 2);
        for (; i + 24 < last; i += 32) {
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 8), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 16), v);
            _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 24), v);
        }
        for (; i < last; i += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), v);
    }
}

bool HasAvx() {
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#endif

inline void FillBlock(uint32_t* first, int64_t stride, int64_t n, int64_t h, uint32_t px) {
#if defined(QW_FILL_AVX)
    if (n >= 8 && HasAvx()) {
        FillBlockAvx(first, stride, n, h, px);
        return;
    }
#endif
    FillBlockPortable(first, stride, n, h, px);
}

inline void FillPixels(uint32_t* p, int64_t n, uint32_t px) { FillBlock(p, 0, n, 1, px); }

inline uint32_t Combine(uint32_t dst, uint32_t px, PenMode mode) {
    const unsigned t = static_cast<unsigned>(mode);
    uint32_t out = 0;
    if (t & 1u) out |= ~px & ~dst;
    if (t & 2u) out |= ~px & dst;
    if (t & 4u) out |= px & ~dst;
    if (t & 8u) out |= px & dst;
    return 0xFF000000u | (out & 0x00FFFFFFu);
}

// Writes row y, columns x0..x1 (inclusive), through the window and the clip.
class Writer {
public:
    Writer(Image& img, const Clip& clip) : img_(img), clip_(clip), win_(VisibleWindow(img, clip)) {
        if (clip.hasEllipse) ellipse_ = EllipseShape(ClipEllipseBox(clip.ellipse));
    }
    const Window& Win() const { return win_; }

    void Span(int64_t y, int64_t x0, int64_t x1, uint32_t px, PenMode mode) {
        if (mode == PenMode::Nop) return;
        if (y < win_.y0 || y > win_.y1) return;
        x0 = std::max(x0, win_.x0);
        x1 = std::min(x1, win_.x1);
        if (clip_.hasEllipse) {
            int64_t el, er;
            if (!ellipse_.Row(y, el, er)) return;
            x0 = std::max(x0, el);
            x1 = std::min(x1, er);
        }
        if (x0 > x1) return;
        uint32_t* row = img_.Row(static_cast<int>(y));
        if (mode == PenMode::Copy) {
            FillPixels(row + x0, x1 - x0 + 1, px);
        } else {
            for (int64_t x = x0; x <= x1; ++x) row[x] = Combine(row[x], px, mode);
        }
    }
    // Rows y0..y1, columns x0..x1 (inclusive): one span per row, written as one
    // block when nothing but the window clips it.
    void Block(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t px, PenMode mode) {
        if (mode != PenMode::Copy || clip_.hasEllipse) {
            for (int64_t y = std::max(y0, win_.y0); y <= std::min(y1, win_.y1); ++y) Span(y, x0, x1, px, mode);
            return;
        }
        x0 = std::max(x0, win_.x0);
        x1 = std::min(x1, win_.x1);
        y0 = std::max(y0, win_.y0);
        y1 = std::min(y1, win_.y1);
        if (x0 > x1 || y0 > y1) return;
        FillBlock(img_.Row(static_cast<int>(y0)) + x0, img_.Width(), x1 - x0 + 1, y1 - y0 + 1, px);
    }
    void Dot(int64_t x, int64_t y, uint32_t px, PenMode mode) {
        if (mode == PenMode::Nop) return;
        if (x < win_.x0 || x > win_.x1 || y < win_.y0 || y > win_.y1) return;
        if (clip_.hasEllipse) {
            int64_t el, er;
            if (!ellipse_.Row(y, el, er) || x < el || x > er) return;
        }
        uint32_t& d = img_.Row(static_cast<int>(y))[x];
        d = mode == PenMode::Copy ? (0xFF000000u | px) : Combine(d, px, mode);
    }
    void VSpan(int64_t x, int64_t y0, int64_t y1, uint32_t px, PenMode mode) {
        if (x < win_.x0 || x > win_.x1) return;
        y0 = std::max(y0, win_.y0);
        y1 = std::min(y1, win_.y1);
        for (int64_t y = y0; y <= y1; ++y) Dot(x, y, px, mode);
    }

private:
    Image& img_;
    const Clip& clip_;
    Window win_;
    EllipseShape ellipse_;
};

int PenWidth(const PenSpec& pen) { return std::clamp(pen.width, 1, 1 << 16); }

// Pixels collected from several pieces of one stroke, so that every pixel is
// drawn once however many pieces cover it (a wide pen's ends and corners
// overlap its bands; a non-copy mode must meet each pixel once).
class SpanSet {
public:
    explicit SpanSet(const Window& win) : win_(win), rows_(Storage()) {
        if (!win.Empty() && rows_.size() < static_cast<std::size_t>(win.y1 - win.y0 + 1))
            rows_.resize(static_cast<std::size_t>(win.y1 - win.y0 + 1));
    }
    SpanSet(const SpanSet&) = delete;
    SpanSet& operator=(const SpanSet&) = delete;
    ~SpanSet() {
        for (int64_t y = lo_; y <= hi_; ++y) rows_[static_cast<std::size_t>(y - win_.y0)].clear();
    }
    const Window& Win() const { return win_; }
    void Add(int64_t y, int64_t x0, int64_t x1) {
        if (win_.Empty() || y < win_.y0 || y > win_.y1) return;
        x0 = std::max(x0, win_.x0);
        x1 = std::min(x1, win_.x1);
        if (x0 > x1) return;
        auto& row = rows_[static_cast<std::size_t>(y - win_.y0)];
        // Pieces of a stroke mostly arrive next to each other: extend in place.
        if (!row.empty() && x0 <= row.back().second + 1 && x1 >= row.back().first - 1) {
            row.back().first = std::min(row.back().first, x0);
            row.back().second = std::max(row.back().second, x1);
        } else {
            row.push_back({x0, x1});
        }
        lo_ = std::min(lo_, y);
        hi_ = std::max(hi_, y);
    }
    // Sorts every row and merges its overlapping and touching spans.
    void Normalize() {
        for (int64_t y = lo_; y <= hi_; ++y) {
            auto& row = rows_[static_cast<std::size_t>(y - win_.y0)];
            if (row.size() < 2) continue;
            std::sort(row.begin(), row.end());
            std::size_t n = 0;
            for (std::size_t k = 1; k < row.size(); ++k) {
                if (row[k].first <= row[n].second + 1) row[n].second = std::max(row[n].second, row[k].second);
                else row[++n] = row[k];
            }
            row.resize(n + 1);
        }
    }
    // Calls f(a, b) for the parts of x0..x1 on row y that the set leaves
    // uncovered; the set must be normalised.
    template <typename F>
    void Gaps(int64_t y, int64_t x0, int64_t x1, F f) const {
        if (y >= lo_ && y <= hi_) {
            for (const auto& sp : rows_[static_cast<std::size_t>(y - win_.y0)]) {
                if (sp.second < x0) continue;
                if (sp.first > x1) break;
                if (sp.first > x0) f(x0, sp.first - 1);
                x0 = sp.second + 1;
            }
        }
        if (x0 <= x1) f(x0, x1);
    }
    void Flush(Writer& w, uint32_t px, PenMode mode) {
        Normalize();
        for (int64_t y = lo_; y <= hi_; ++y) {
            auto& row = rows_[static_cast<std::size_t>(y - win_.y0)];
            for (const auto& sp : row) w.Span(y, sp.first, sp.second, px, mode);
            row.clear();
        }
        lo_ = std::numeric_limits<int64_t>::max();
        hi_ = std::numeric_limits<int64_t>::min();
    }

private:
    // Row lists keep their memory from one stroke to the next.
    static std::vector<std::vector<std::pair<int64_t, int64_t>>>& Storage() {
        thread_local std::vector<std::vector<std::pair<int64_t, int64_t>>> rows;
        return rows;
    }
    Window win_;
    std::vector<std::vector<std::pair<int64_t, int64_t>>>& rows_;
    int64_t lo_ = std::numeric_limits<int64_t>::max(), hi_ = std::numeric_limits<int64_t>::min();
};

// The tip of a solid pen wider than one pixel: the pixels Ellipse() fills for
// the box of w x w pixels whose left column is x - w/2 and top row y - w/2 (so
// even widths reach one pixel further up and left than down and right).
// kTipInset[w - 2][i] is how far row i (and row w - 1 - i) of the tip stays in
// from the box's left and right edges.
constexpr int kMaxTableTip = 25;
constexpr int8_t kTipInset[kMaxTableTip - 1][13] = {
    {0},                                      // 2
    {1, 0},                                   // 3
    {1, 0},                                   // 4
    {1, 0, 0},                                // 5
    {2, 1, 0},                                // 6
    {2, 1, 0, 0},                             // 7
    {2, 1, 0, 0},                             // 8
    {3, 1, 1, 0, 0},                          // 9
    {3, 2, 1, 0, 0},                          // 10
    {3, 2, 1, 0, 0, 0},                       // 11
    {4, 2, 1, 1, 0, 0},                       // 12
    {4, 3, 2, 1, 0, 0, 0},                    // 13
    {5, 3, 2, 1, 1, 0, 0},                    // 14
    {5, 3, 2, 1, 1, 0, 0, 0},                 // 15
    {5, 4, 2, 2, 1, 0, 0, 0},                 // 16
    {6, 4, 3, 2, 1, 1, 0, 0, 0},              // 17
    {6, 4, 3, 2, 1, 1, 0, 0, 0},              // 18
    {7, 5, 3, 2, 2, 1, 1, 0, 0, 0},           // 19
    {7, 5, 4, 3, 2, 1, 1, 0, 0, 0},           // 20
    {7, 5, 4, 3, 2, 1, 1, 0, 0, 0, 0},        // 21
    {8, 6, 4, 3, 2, 2, 1, 1, 0, 0, 0},        // 22
    {8, 6, 5, 3, 3, 2, 1, 1, 0, 0, 0, 0},     // 23
    {9, 6, 5, 4, 3, 2, 1, 1, 1, 0, 0, 0},     // 24
    {9, 7, 5, 4, 3, 2, 2, 1, 1, 0, 0, 0, 0},  // 25
};

void AddPenTip(SpanSet& set, int64_t x, int64_t y, int width) {
    const int64_t l = x - width / 2, t = y - width / 2;
    if (width <= kMaxTableTip) {
        for (int i = 0; i < width; ++i) {
            const int j = std::min(i, width - 1 - i);
            const int64_t in = kTipInset[width - 2][j];
            set.Add(t + i, l + in, l + width - 1 - in);
        }
        return;
    }
    const Box bx{l, t, l + width, t + width};
    for (int64_t yy = std::max(t, set.Win().y0); yy < std::min(t + width, set.Win().y1 + 1); ++yy) {
        int64_t xl, xr;
        if (EllipseRow(bx, yy, xl, xr)) set.Add(yy, xl, xr);
    }
}

// Calls plot(m, n) for the pixels of the line from (x1, y1) to (x2, y2), end
// point included when `withEnd`, in major/minor coordinates, for the steps whose
// major coordinate lies within [wlo, whi] (the caller widens the window by
// what it draws around each pixel).
template <typename Plot>
void WalkLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool withEnd, int64_t wlo_x, int64_t whi_x,
              int64_t wlo_y, int64_t whi_y, Plot plot) {
    const int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int64_t dy = y2 > y1 ? y2 - y1 : y1 - y2;
    const int64_t sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = dx >= dy;
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const int64_t m1 = xMajor ? x1 : y1, n1 = xMajor ? y1 : x1;
    const int64_t ms = xMajor ? sx : sy, ns = xMajor ? sy : sx;
    const int64_t wlo = xMajor ? wlo_x : wlo_y, whi = xMajor ? whi_x : whi_y;
    int64_t i0 = 0, i1 = withEnd ? major : major - 1;
    if (ms > 0) {
        i0 = std::max(i0, wlo - m1);
        i1 = std::min(i1, whi - m1);
    } else {
        i0 = std::max(i0, m1 - whi);
        i1 = std::min(i1, m1 - wlo);
    }
    if (i0 > i1) return;
    // Step i has the minor offset k_i, the nearest integer to i*minor/major. An
    // exact half goes to the smaller minor coordinate (up, or left): back towards
    // the start point when the minor coordinate grows, forward when it shrinks.
    //   growing:   k_i = ceil((2*minor*i - major) / (2*major))   advance when D > 0
    //   shrinking: k_i = floor((2*minor*i + major) / (2*major))  advance when D >= 0
    // with D = 2*minor*(i+1) - major - 2*major*k.
    const bool halfForward = ns < 0;
    int64_t k;
    if (halfForward) {
        const i128 num = static_cast<i128>(2) * minor * i0 + major;
        k = static_cast<int64_t>(num / (static_cast<i128>(2) * major));  // num >= 0
    } else {
        const i128 num = static_cast<i128>(2) * minor * i0 - major;
        k = static_cast<int64_t>(CeilDiv128(num, static_cast<i128>(2) * major));
    }
    i128 D = static_cast<i128>(2) * minor * (i0 + 1) - major - static_cast<i128>(2) * major * k;
    const i128 threshold = halfForward ? -1 : 0;  // advance when D > threshold
    for (int64_t i = i0; i <= i1; ++i) {
        const int64_t m = m1 + ms * i, n = n1 + ns * k;
        if (xMajor) plot(m, n, true);
        else plot(n, m, false);
        if (D > threshold) {
            ++k;
            D -= 2 * major;
        }
        D += 2 * minor;
    }
}

// |c| * w / (2 * len) for the pen's half-width along (dx, dy) of length len,
// floored (`up` false: largest k with 2*len*k <= w*|c|) or rounded half away
// from zero (`up` true: largest k with (2k - 1)*len <= w*|c|), exactly.
int64_t HalfWidthPart(int64_t c, int64_t dx, int64_t dy, int width, bool rounded) {
    const i128 len2 = static_cast<i128>(dx) * dx + static_cast<i128>(dy) * dy;
    const i128 rhs = static_cast<i128>(width) * width * (static_cast<i128>(c) * c);
    const double v = std::abs(static_cast<double>(c)) * width /
                         (2.0 * std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy)) +
                     (rounded ? 0.5 : 0.0);
    int64_t k = std::max<int64_t>(0, static_cast<int64_t>(v));
    // k is accepted when (2k - o)^2 * len2 <= rhs, o = 1 for rounding, 0 for floor.
    auto fits = [&](int64_t kk) {
        if (kk <= 0) return true;
        const i128 m = 2 * static_cast<i128>(kk) - (rounded ? 1 : 0);
        return m * m * len2 <= rhs;
    };
    while (k > 0 && !fits(k)) --k;
    while (fits(k + 1)) ++k;
    return k;
}

// Adds the pixels whose top-left corners lie in the convex polygon pts, by the
// polygon coverage rule (rows y in [min, max) of each edge, columns from the
// ceiling of the left crossing up to before the ceiling of the right one).
void AddConvexPolygon(SpanSet& set, const Window& win, const std::pair<int64_t, int64_t>* pts, int n) {
    int64_t ymin = pts[0].second, ymax = pts[0].second;
    for (int i = 1; i < n; ++i) {
        ymin = std::min(ymin, pts[i].second);
        ymax = std::max(ymax, pts[i].second);
    }
    const int64_t yFirst = std::max(ymin, win.y0), yLast = std::min(ymax - 1, win.y1);
    if (yFirst > yLast) return;
    // Each edge steps its crossing ceil(num / dy) = q, num = q*dy - r, from row
    // to row; num grows by dx = qd*dy + rd a row.
    struct Edge {
        int64_t y0, y1, q, r, qd, rd, dy;
    };
    Edge edges[4];
    int ne = 0;
    for (int i = 0; i < n && ne < 4; ++i) {
        const auto& p = pts[i];
        const auto& q = pts[(i + 1) % n];
        if (p.second == q.second) continue;
        const auto& a = p.second < q.second ? p : q;
        const auto& b = p.second < q.second ? q : p;
        const int64_t y0 = std::max(a.second, yFirst), y1 = std::min(b.second, yLast + 1);
        if (y0 >= y1) continue;
        const int64_t dy = b.second - a.second, dx = b.first - a.first;
        const i128 num = static_cast<i128>(a.first) * dy + static_cast<i128>(y0 - a.second) * dx;
        const i128 qc = CeilDiv128(num, dy);
        const int64_t qd = FloorDiv(dx, dy);
        edges[ne++] = Edge{y0, y1, static_cast<int64_t>(qc), static_cast<int64_t>(qc * dy - num), qd, dx - qd * dy, dy};
    }
    for (int64_t y = yFirst; y <= yLast; ++y) {
        int64_t xs[2];
        int k = 0;
        for (int i = 0; i < ne; ++i) {
            Edge& e = edges[i];
            if (y < e.y0 || y >= e.y1) continue;
            if (k < 2) xs[k++] = e.q;
            e.q += e.qd;
            e.r -= e.rd;
            if (e.r < 0) {
                ++e.q;
                e.r += e.dy;
            }
        }
        if (k < 2) continue;
        if (xs[0] > xs[1]) std::swap(xs[0], xs[1]);
        if (xs[0] < xs[1]) set.Add(y, xs[0], xs[1] - 1);
    }
}

// One segment of a wide solid pen: a tip at each end and the band between.
// Bands of horizontal and vertical segments are the rows (columns) the tip
// covers, from end to end. A slanted band is the parallelogram through both
// end points moved by whole-pixel offsets across the line, filled like a
// polygon. With the pen's half-width across the line, h = (w/2)(|dy|, |dx|)/len,
// the side that lies towards the right takes floor(h) + 1 in each coordinate,
// the other side h rounded half away from zero.
void AddWideSegment(SpanSet& set, const Window& win, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int width) {
    AddPenTip(set, x1, y1, width);
    if (x1 == x2 && y1 == y2) return;
    AddPenTip(set, x2, y2, width);
    const int64_t lo = width / 2, hi = (width - 1) / 2;
    if (y1 == y2) {
        const int64_t ya = std::max(y1 - lo, win.y0), yb = std::min(y1 + hi, win.y1);
        for (int64_t y = ya; y <= yb; ++y) set.Add(y, std::min(x1, x2), std::max(x1, x2));
        return;
    }
    if (x1 == x2) {
        const int64_t ya = std::max(std::min(y1, y2), win.y0), yb = std::min(std::max(y1, y2), win.y1);
        for (int64_t y = ya; y <= yb; ++y) set.Add(y, x1 - lo, x1 + hi);
        return;
    }
    const int64_t dx = x2 - x1, dy = y2 - y1;
    // The right-hand perpendicular (|dy|, sy*|dx|): sy is the sign of its y part.
    const int64_t sy = (dx > 0) == (dy > 0) ? -1 : 1;
    const int64_t rx = HalfWidthPart(dy, dx, dy, width, false) + 1;
    const int64_t ry = sy * (HalfWidthPart(dx, dx, dy, width, false) + 1);
    const int64_t lx = -HalfWidthPart(dy, dx, dy, width, true);
    const int64_t ly = -sy * HalfWidthPart(dx, dx, dy, width, true);
    const std::pair<int64_t, int64_t> quad[4] = {
        {x1 + rx, y1 + ry}, {x2 + rx, y2 + ry}, {x2 + lx, y2 + ly}, {x1 + lx, y1 + ly}};
    AddConvexPolygon(set, win, quad, 4);
}

// A one-pixel line; the end point is left out.
void ThinLine(Writer& w, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const PenSpec& pen) {
    const Window& win = w.Win();
    if (win.Empty()) return;
    WalkLine(x1, y1, x2, y2, false, win.x0, win.x1, win.y0, win.y1,
             [&](int64_t x, int64_t y, bool) { w.Dot(x, y, pen.px, pen.mode); });
}

// The pixels of a wide pen's path through pts (closed when `closed`).
void AddWideStroke(SpanSet& set, const std::vector<std::pair<int64_t, int64_t>>& pts, bool closed, int width) {
    const std::size_t n = pts.size(), segs = closed ? n : n - 1;
    for (std::size_t i = 0; i < segs; ++i) {
        const auto& p = pts[i];
        const auto& q = pts[(i + 1) % n];
        AddWideSegment(set, set.Win(), p.first, p.second, q.first, q.second, width);
    }
}

// A path of segments through pts (closed when `closed`) in the pen.
void Stroke(Writer& w, const std::vector<std::pair<int64_t, int64_t>>& pts, bool closed, const PenSpec& pen) {
    if (!pen.visible || pts.size() < 2 || w.Win().Empty()) return;
    const int width = PenWidth(pen);
    const std::size_t n = pts.size(), segs = closed ? n : n - 1;
    if (width == 1) {
        for (std::size_t i = 0; i < segs; ++i) {
            const auto& p = pts[i];
            const auto& q = pts[(i + 1) % n];
            ThinLine(w, p.first, p.second, q.first, q.second, pen);
        }
        return;
    }
    SpanSet set(w.Win());
    AddWideStroke(set, pts, closed, width);
    set.Flush(w, pen.px, pen.mode);
}

void LineOn(Writer& w, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const PenSpec& pen) {
    Stroke(w, {{x1, y1}, {x2, y2}}, false, pen);
}

// Rows of a shape within a window of rows, with the outline ring and inside
// derived from them.
struct Rows {
    int64_t y0 = 0, y1 = -1;  // rows held: y0..y1
    std::vector<int64_t> xl, xr;  // xl > xr: empty row
    bool Get(int64_t y, int64_t& l, int64_t& r) const {
        if (y < y0 || y > y1) return false;
        l = xl[y - y0];
        r = xr[y - y0];
        return l <= r;
    }
};

Rows BuildRows(const ShapeDef& def, const Box& bx, int64_t y0, int64_t y1) {
    Rows rows;
    rows.y0 = std::max(y0, bx.t);
    rows.y1 = std::min(y1, bx.b - 1);
    if (rows.y1 < rows.y0) return rows;
    const std::size_t n = static_cast<std::size_t>(rows.y1 - rows.y0 + 1);
    rows.xl.assign(n, 1);
    rows.xr.assign(n, 0);
    const EllipseShape ell = ShapeEllipse(def, bx);
    for (int64_t y = rows.y0; y <= rows.y1; ++y) {
        int64_t l, r;
        if (ShapeRow(def, bx, ell, y, l, r)) {
            rows.xl[y - rows.y0] = l;
            rows.xr[y - rows.y0] = r;
        }
    }
    return rows;
}

// Inside of a shape at row y: pixels whose four neighbours all belong to it.
bool InsideRow(const Rows& rows, int64_t y, int64_t& l, int64_t& r) {
    int64_t a, b, ua, ub, da, db;
    if (!rows.Get(y, a, b) || !rows.Get(y - 1, ua, ub) || !rows.Get(y + 1, da, db)) return false;
    l = std::max({a + 1, ua, da});
    r = std::min({b - 1, ub, db});
    return l <= r;
}

// What a shape primitive draws, row by row: the ring of the outline (up to two
// pieces per row) and the inside.
struct ShapeRaster {
    Rows outer;         // outline's outer shape
    Rows innerRows;     // shape whose inside is the brush area, unless it is `outer`
    bool same = false;
    const Rows& inner() const { return same ? outer : innerRows; }
    bool penRing = false;
    int64_t y0 = 0, y1 = -1;

    // Ring pieces of row y: [a0, a1] and [b0, b1] (either may be empty).
    int RingPieces(int64_t y, int64_t p[4]) const {
        int64_t ol, orr;
        if (!outer.Get(y, ol, orr)) return 0;
        int64_t il, ir;
        if (!InsideRow(inner(), y, il, ir) || il > orr || ir < ol) {
            p[0] = ol;
            p[1] = orr;
            return 1;
        }
        int cnt = 0;
        if (il > ol) {
            p[0] = ol;
            p[1] = il - 1;
            cnt = 1;
        }
        if (ir < orr) {
            p[2 * cnt] = ir + 1;
            p[2 * cnt + 1] = orr;
            ++cnt;
        }
        return cnt;
    }
};

// Without a pen the brush of an ellipse or a round rectangle covers the same
// pixels as outline and inside together; pies and chords (shrink = true) leave
// out the last column and row of the box.
ShapeRaster MakeShapeRaster(const ShapeDef& def, const Box& box, const PenSpec& pen, const Window& win,
                            bool shrinkWithoutPen) {
    ShapeRaster s;
    const int width = PenWidth(pen);
    if (pen.visible) {
        Box outerBox = Inflate(box, width / 2);
        Box innerBox = Inflate(outerBox, -(width - 1));
        s.y0 = std::max(win.y0, outerBox.t);
        s.y1 = std::min(win.y1, outerBox.b - 1);
        s.outer = BuildRows(def, outerBox, s.y0 - 1, s.y1 + 1);
        if (width == 1) s.same = true;
        else s.innerRows = BuildRows(def, innerBox, s.y0 - 1, s.y1 + 1);
        s.penRing = true;
    } else {
        // An ellipse one or two pixels wide or high, and a round rectangle whose
        // corner ellipse is (after it is cut to the box), fill like a rectangle
        // without a pen: l..r-2 x t..b-2.
        const bool thin =
            (def.kind == ShapeKind::Ellipse && (box.W() <= 2 || box.H() <= 2)) ||
            (def.kind == ShapeKind::RoundRect && (std::min(def.ew, box.W()) <= 2 || std::min(def.eh, box.H()) <= 2));
        const int64_t cut = shrinkWithoutPen || thin ? 1 : 0;
        Box fillBox{box.l, box.t, box.r - cut, box.b - cut};
        s.y0 = std::max(win.y0, fillBox.t);
        s.y1 = std::min(win.y1, fillBox.b - 1);
        s.innerRows = BuildRows(thin ? ShapeDef{ShapeKind::Rect, 0, 0} : def, fillBox, s.y0, s.y1);
    }
    return s;
}

bool BrushRow(const ShapeRaster& s, int64_t y, int64_t& l, int64_t& r) {
    if (s.penRing) return InsideRow(s.inner(), y, l, r);
    return s.innerRows.Get(y, l, r);
}

// Calls seg(x1, y1, x2, y2) for the segments of the path a wide pen strokes
// around an ellipse or a round rectangle, found from the shape's rows
// y0 - 1 .. y1 + 1 alone. The path is the traced outline's pixels in the order
// of the walk, quadrant by quadrant: on a row of the upper half they run from
// the row's end inwards to where the row above begins (the whole row when
// there is none above), and the walk steps down from the row's end to the inner
// end of the next row's run; the lower half is the mirror image, and a box of
// even height steps straight down between its two middle rows. A round
// rectangle's rows are its corner ellipse's rows with whole rows between them,
// which makes its corner quadrants joined by the straight sides, and a shape
// that is its whole box gives the path through the box's border pixels.
template <typename Seg>
void ShapeOutlineSegments(const ShapeDef& def, const Box& box, int64_t y0, int64_t y1, Seg seg) {
    const EllipseShape ell = ShapeEllipse(def, box);
    const int64_t upperEnd = box.t + (box.H() - 1) / 2, lowerStart = box.t + box.H() / 2;
    auto row = [&](int64_t y, int64_t& l, int64_t& r) { return ShapeRow(def, box, ell, y, l, r); };
    // Each side's pixels are passed on as one chain of segments, a straight
    // stretch (a round rectangle's side, the top of a wide box) as one segment.
    struct Chain {
        bool open = false;
        int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    auto flush = [&](Chain& c) {
        if (c.open) seg(c.x0, c.y0, c.x1, c.y1);
        c.open = false;
    };
    auto extend = [&](Chain& c, int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
        if (c.open && c.x1 == xa && c.y1 == ya) {
            if (xa == xb && ya == yb) return;
            const bool point = c.x0 == c.x1 && c.y0 == c.y1;
            const bool along = (c.y0 == c.y1 && ya == yb && (c.x1 - c.x0 > 0) == (xb - xa > 0)) ||
                               (c.x0 == c.x1 && xa == xb && (c.y1 - c.y0 > 0) == (yb - ya > 0));
            if (point || along) {
                if (point) {
                    c.x0 = xa;
                    c.y0 = ya;
                }
                c.x1 = xb;
                c.y1 = yb;
                return;
            }
        }
        flush(c);
        c = Chain{true, xa, ya, xb, yb};
    };
    Chain left, right;
    int64_t l = 0, r = -1, il = 0, ir = 0;
    bool have = false;
    for (int64_t y = std::max(box.t, y0 - 1); y <= std::min(box.b - 1, y1 + 1); ++y) {
        int64_t nl, nr;
        if (!row(y, nl, nr)) {
            have = false;
            continue;
        }
        // The run of this row on either side: from its end to the inner end.
        int64_t nil = nr, nir = nl, ol, orr;
        if (row(y <= upperEnd ? y - 1 : y + 1, ol, orr)) {
            nil = std::max(nl, ol - 1);
            nir = std::min(nr, orr + 1);
        }
        if (y <= upperEnd) {  // down from the outer end above to this run's inner end
            if (have) {
                extend(left, l, y - 1, nil, y);
                extend(right, r, y - 1, nir, y);
            }
            extend(left, nil, y, nl, y);
            extend(right, nir, y, nr, y);
        } else {  // down from the inner end above (the outer end between two middle rows)
            if (have) {
                extend(left, y - 1 >= lowerStart ? il : l, y - 1, nl, y);
                extend(right, y - 1 >= lowerStart ? ir : r, y - 1, nr, y);
            }
            extend(left, nl, y, nil, y);
            extend(right, nr, y, nir, y);
        }
        have = true;
        l = nl;
        r = nr;
        il = nil;
        ir = nir;
    }
    flush(left);
    flush(right);
}

// The pixels a wide pen lays on a segment one diagonal step long, relative to
// its start, as spans (row, first column, last column); one list for each
// direction, index (dx > 0) + 2 (dy > 0). Most of a traced outline's segments
// are such steps, so they are worked out once per pen width and thread. The
// lists are made with a SpanSet of their own: call this before making another.
struct DiagonalSteps {
    int width = 0;
    std::vector<std::array<int64_t, 3>> spans[4];
};

const DiagonalSteps& DiagonalStepsFor(int width) {
    thread_local DiagonalSteps cache;
    if (cache.width == width) return cache;
    const int64_t m = width + 2;
    const Window win{-m, -m, m, m};
    for (int d = 0; d < 4; ++d) {
        auto& out = cache.spans[d];
        out.clear();
        SpanSet set(win);
        AddWideSegment(set, win, 0, 0, d & 1 ? 1 : -1, d & 2 ? 1 : -1, width);
        set.Normalize();
        for (int64_t y = -m; y <= m; ++y) {
            int64_t x = -m;
            set.Gaps(y, -m, m, [&](int64_t a, int64_t b) {
                if (a > x) out.push_back({y, x, a - 1});
                x = b + 1;
            });
            if (x <= m) out.push_back({y, x, m});
        }
    }
    cache.width = width;
    return cache;
}

// An ellipse or round rectangle with a solid pen wider than one pixel: the pen
// strokes the outline path (round tips on its pixels, bands between them) like
// a polyline, and the brush covers the rest of the shape, leaving the pen's
// pixels to the pen (which shows in the non-copy modes). Only the path's rows
// near the window are visited, so that a huge shape costs what its visible
// part does.
bool DrawWideShape(Writer& w, const ShapeDef& def, const Box& box, const PenSpec& pen, const BrushSpec& brush) {
    if (def.kind != ShapeKind::Ellipse && def.kind != ShapeKind::RoundRect) return false;
    const Window& win = w.Win();
    const int width = PenWidth(pen);
    const DiagonalSteps* steps = width <= kMaxTableTip ? &DiagonalStepsFor(width) : nullptr;
    SpanSet set(win);
    ShapeOutlineSegments(def, box, win.y0 - width, win.y1 + width,
                         [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
                             if (std::max(x1, x2) + width < win.x0 || std::min(x1, x2) - width > win.x1) return;
                             const int64_t dx = x2 - x1, dy = y2 - y1;
                             if (steps && (dx == 1 || dx == -1) && (dy == 1 || dy == -1)) {
                                 for (const auto& sp : steps->spans[(dx > 0) + 2 * (dy > 0)])
                                     set.Add(y1 + sp[0], x1 + sp[1], x1 + sp[2]);
                                 return;
                             }
                             AddWideSegment(set, win, x1, y1, x2, y2, width);
                         });
    set.Normalize();
    if (brush.visible) {
        const EllipseShape ell = ShapeEllipse(def, box);
        for (int64_t y = std::max(win.y0, box.t); y <= std::min(win.y1, box.b - 1); ++y) {
            int64_t l, r;
            if (!ShapeRow(def, box, ell, y, l, r)) continue;
            set.Gaps(y, std::max(l, win.x0), std::min(r, win.x1),
                     [&](int64_t a, int64_t b) { w.Span(y, a, b, brush.px, pen.mode); });
        }
    }
    set.Flush(w, pen.px, pen.mode);
    return true;
}

void DrawShape(Image& img, const Clip& clip, const ShapeDef& def, const TRect& rc, const PenSpec& pen,
               const BrushSpec& brush) {
    Writer w(img, clip);
    if (w.Win().Empty()) return;
    Box box = MakeBox(rc, true);
    if (box.Empty()) return;
    if (!pen.visible && !brush.visible) return;
    // A box of one pixel draws nothing with a one-pixel pen or none (a wider pen
    // still draws).
    if (box.W() == 1 && box.H() == 1 && (!pen.visible || PenWidth(pen) == 1)) return;
    if (pen.visible && PenWidth(pen) > 1 && DrawWideShape(w, def, box, pen, brush)) return;
    ShapeRaster s = MakeShapeRaster(def, box, pen, w.Win(), false);
    const bool thinPen = s.penRing && PenWidth(pen) == 1;
    // With a one-pixel pen the outline of an ellipse is a closed path through
    // the traced pixels, quadrant by quadrant. Where two quadrants share pixels
    // the path runs there and back and meets them twice (which only shows in a
    // non-copy mode): the middle row of a box an odd number of pixels high
    // (all of its outline pixels but the two ends), and everything but the two
    // ends of a box one pixel wide. The brush goes under the outline too,
    // except in a box one or two pixels across, which the outline alone covers.
    const bool ellipse = def.kind == ShapeKind::Ellipse && thinPen;
    const bool thin = box.W() <= 2 || box.H() <= 2;
    const bool copy = pen.mode == PenMode::Copy;
    const bool roundCorners =
        def.kind == ShapeKind::RoundRect && std::min(def.ew, box.W()) > 2 && std::min(def.eh, box.H()) > 2;
    const bool brushUnder = thinPen && (def.kind == ShapeKind::Ellipse || roundCorners) && !thin && !copy;
    const bool useBrush = brush.visible && !(ellipse && thin);
    // A round rectangle one pixel wide or high is a path there and back too.
    const bool thinRound = def.kind == ShapeKind::RoundRect && thinPen && (box.W() == 1 || box.H() == 1);
    const bool twice = (ellipse || thinRound) && !copy;
    const int64_t middle = ellipse && box.H() % 2 ? box.t + box.H() / 2 : box.H() == 1 ? box.t : box.t - 1;
    if (copy && !clip.hasEllipse) {
        // Copy mode: outline and inside are disjoint, so each row is written
        // straight into the image, the inside found once for brush and ring.
        const Window& win = w.Win();
        auto put = [&](uint32_t* row, int64_t x0, int64_t x1, uint32_t px) {
            x0 = std::max(x0, win.x0);
            x1 = std::min(x1, win.x1);
            if (x0 <= x1) FillPixels(row + x0, x1 - x0 + 1, px);
        };
        for (int64_t y = s.y0; y <= s.y1; ++y) {
            uint32_t* row = img.Row(static_cast<int>(y));
            int64_t il = 1, ir = 0;
            if (!s.penRing) {
                if (useBrush && s.innerRows.Get(y, il, ir)) put(row, il, ir, brush.px);
                continue;
            }
            int64_t ol, orr;
            if (!s.outer.Get(y, ol, orr)) {
                if (useBrush && InsideRow(s.inner(), y, il, ir)) put(row, il, ir, brush.px);
                continue;
            }
            const bool inside = InsideRow(s.inner(), y, il, ir);
            if (!inside || il > orr || ir < ol) {
                put(row, ol, orr, pen.px);
                if (inside && useBrush) put(row, il, ir, brush.px);
                continue;
            }
            if (il > ol) put(row, ol, il - 1, pen.px);
            if (useBrush) put(row, il, ir, brush.px);
            if (ir < orr) put(row, ir + 1, orr, pen.px);
        }
        return;
    }
    for (int64_t y = s.y0; y <= s.y1; ++y) {
        int64_t l, r;
        if (useBrush) {
            if (brushUnder ? s.outer.Get(y, l, r) : BrushRow(s, y, l, r)) w.Span(y, l, r, brush.px, pen.mode);
        }
        if (s.penRing) {
            int64_t p[4];
            int n = s.RingPieces(y, p);
            for (int i = 0; i < n; ++i) w.Span(y, p[2 * i], p[2 * i + 1], pen.px, pen.mode);
            if (!twice) continue;
            if (box.W() == 1) {
                if (y > box.t && y < box.b - 1) w.Span(y, box.l, box.l, pen.px, pen.mode);
            } else if (y == middle) {
                for (int i = 0; i < n; ++i)
                    w.Span(y, std::max(p[2 * i], box.l + 1), std::min(p[2 * i + 1], box.r - 2), pen.px, pen.mode);
            }
        }
    }
}

// ---- angles for arcs, pies and chords --------------------------------------

// Vectors are in doubled coordinates relative to the box centre with y pointing
// up, so that counter-clockwise on screen is the mathematical positive sense.
struct Vec {
    int64_t x = 0, y = 0;
};
// Components stay below 2^27 (coordinates are clamped), so products fit 64 bits.
int64_t Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
int64_t Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

struct Sweep {
    Vec a, b;
    bool full = false;
    // Counter-clockwise from a to b, both radials included.
    bool Contains(Vec v) const {
        if (full || (v.x == 0 && v.y == 0)) return true;
        const int64_t cab = Cross(a, b);
        if (cab > 0) return Cross(a, v) >= 0 && Cross(v, b) >= 0;
        if (cab < 0) return !(Cross(b, v) > 0 && Cross(v, a) > 0);
        // Opposite radials: the half plane to the left of a.
        return Cross(a, v) > 0 || (Cross(a, v) == 0 && (Dot(a, v) > 0 || Dot(b, v) > 0));
    }
};

Vec PointVec(const Box& bx, TPoint p) {
    return Vec{2 * ClampCoord(p.X) - (bx.l + bx.r), -(2 * ClampCoord(p.Y) - (bx.t + bx.b))};
}
Vec PixelVec(const Box& bx, int64_t x, int64_t y) {
    return Vec{2 * x + 1 - (bx.l + bx.r), -(2 * y + 1 - (bx.t + bx.b))};
}

Sweep MakeSweep(const Box& bx, TPoint p3, TPoint p4) {
    Sweep s;
    s.a = PointVec(bx, p3);
    s.b = PointVec(bx, p4);
    if (s.a.x == 0 && s.a.y == 0) s.a = Vec{1, 0};
    if (s.b.x == 0 && s.b.y == 0) s.b = Vec{1, 0};
    s.full = Cross(s.a, s.b) == 0 && Dot(s.a, s.b) > 0;
    return s;
}

// Which outline pixels an arc covers. The radials run from the box's middle
// pixel (l + W / 2, t + H / 2) through p3 and p4. Outline pixels are placed in
// folded coordinates: columns right of the middle count from the middle
// column, columns left of it from the column before it (l + (W - 1) / 2), and
// rows likewise, so that in a box of even size the two middle pixels of a row
// or column sit on the same axis. The arc starts at the first outline pixel
// counter-clockwise from the radial through p3 and runs up to, leaving it out,
// the last outline pixel before the radial through p4; an end before its start
// runs the long way round (equal radials: all but the pixel before them).
// A pixel on a radial lies after it in the upper half and on the left axis and
// before it in the lower half; on the right axis the upper of two middle rows
// lies after it and the lower before it, and the one middle row of a box an
// odd number of pixels high lies after the start radial and before the end
// radial. Pixels in the same folded place follow in their true order, the one
// clockwise of the other first (also where they lie on both sides of the start
// radial).
class ArcRun {
public:
    ArcRun(const Box& bx, const EllipseShape& ell, TPoint p3, TPoint p4) : bx_(bx) {
        cxl_ = bx.l + (bx.W() - 1) / 2;
        cxr_ = bx.l + bx.W() / 2;
        cyt_ = bx.t + (bx.H() - 1) / 2;
        cyb_ = bx.t + bx.H() / 2;
        evenH_ = bx.H() % 2 == 0;
        d3_ = Radial(p3);
        d4_ = Radial(p4);
        auto consider = [this](int64_t x0, int64_t x1, int64_t y) { ConsiderRun(x0, x1, y); };
        if (bx.W() <= kWholeScan && bx.H() <= kWholeScan) {
            ForOutlineRuns(ell, Window{bx.l, bx.t, bx.r - 1, bx.b - 1}, consider);
        } else {
            ForOutlineRuns(ell, NearRadial(d3_), consider);
            ForOutlineRuns(ell, NearRadial(d4_), consider);
        }
        empty_ = !haveEnd_;
    }
    bool Covers(int64_t x, int64_t y) const { return !empty_ && CoversPixel(x, y); }
    // Calls f(x, y) for each outline pixel the arc covers within the window.
    template <class F>
    void ForCovered(const EllipseShape& ell, const Window& win, F f) const {
        if (empty_) return;
        const Place& e = endOrd_.k;
        ForOutlineRuns(ell, win, [&](int64_t x0, int64_t x1, int64_t y) {
            const int64_t vy = FoldY(y), a3 = d3_.x * vy;
            for (int64_t x = x0; x <= x1; ++x) {
                const Vec v{FoldX(x), vy};
                const int64_t c3 = a3 - d3_.y * v.x;
                bool in;
                if (c3 == 0 || e.cls != 1 || (v.x == 0 && v.y == 0)) {
                    in = CoversPixel(x, y, v);
                } else {
                    // Off the start radial's line: cls 1, in the half given by c3.
                    const int8_t h = c3 > 0 ? 0 : 1;
                    if (h != e.half) {
                        in = h < e.half;
                    } else {
                        const int64_t c = Cross(v, Vec{e.vx, e.vy});
                        in = c != 0 ? c > 0 : CoversPixel(x, y, v);
                    }
                }
                if (in) f(x, y);
            }
        });
    }
    // First pixel of the arc and the pixel after its last (left out).
    TPoint Start() const { return start_; }
    TPoint End() const { return end_; }
    // Where a pie's radii meet: the box's middle pixel.
    TPoint Centre() const { return TPoint{static_cast<int>(cxr_), static_cast<int>(cyb_)}; }
    bool Empty() const { return empty_ || !Less(startOrd_, endOrd_); }

    // Calls f(x, y) for the outline pixels (those of the shape with a
    // 4-neighbour outside it) within the window.
    template <class F>
    void ForOutline(const EllipseShape& ell, const Window& win, F f) const {
        ForOutlineRuns(ell, win, [&](int64_t x0, int64_t x1, int64_t y) {
            for (int64_t x = x0; x <= x1; ++x) f(x, y);
        });
    }
    template <class F>
    void ForOutline(const EllipseShape& ell, F f) const {
        ForOutline(ell, Window{bx_.l, bx_.t, bx_.r - 1, bx_.b - 1}, f);
    }

private:
    // A pixel's place from a radial: on the radial at its very start (cls 0, as
    // is the middle pixel) or at its very end (cls 2); any other pixel (cls 1)
    // by the half turn its folded vector v lies in and then by the angle.
    struct Place {
        int8_t cls = 0, half = 0;
        int32_t vx = 0, vy = 0;
    };
    // A pixel's place in the arc: its place from the start radial, and for
    // pixels in the same place their true order (worked out only then).
    struct Key {
        Place k;
        int32_t x = 0, y = 0;
    };

    // Calls run(x0, x1, y) for the runs of outline pixels within the window,
    // row by row from the top, left to right (up to two runs a row); each row
    // of the shape is read once.
    template <class R>
    void ForOutlineRuns(const EllipseShape& ell, const Window& win, R run) const {
        const int64_t y0 = std::max(bx_.t, win.y0), y1 = std::min(bx_.b - 1, win.y1);
        if (y0 > y1) return;
        auto clipped = [&](int64_t x0, int64_t x1, int64_t y) {
            x0 = std::max(x0, win.x0);
            x1 = std::min(x1, win.x1);
            if (x0 <= x1) run(x0, x1, y);
        };
        int64_t ul = 0, ur = 0, l = 0, r = 0, dl = 0, dr = 0;
        bool up = ell.Row(y0 - 1, ul, ur), here = ell.Row(y0, l, r);
        for (int64_t y = y0; y <= y1; ++y) {
            const bool down = ell.Row(y + 1, dl, dr);
            if (here) {
                // Outline pixels of the row: those outside the row above or below.
                const int64_t inL = std::max(ul, dl), inR = std::min(ur, dr);
                if (!up || !down || inL > inR) {
                    clipped(l, r, y);
                } else {
                    clipped(l, std::min(r, std::max(l, inL - 1)), y);
                    clipped(std::max(std::max(l, inL - 1) + 1, std::min(r, inR + 1)), r, y);
                }
            }
            up = here;
            ul = l;
            ur = r;
            here = down;
            l = dl;
            r = dr;
        }
    }

    // Offers the pixels of one outline run to Consider, leaving out those
    // that certainly change neither the start nor the end found so far.
    void ConsiderRun(int64_t x0, int64_t x1, int64_t y) {
        const int64_t vy = FoldY(y), a3 = d3_.x * vy, a4 = d4_.x * vy;
        for (int64_t x = x0; x <= x1; ++x) {
            const Vec v{FoldX(x), vy};
            if (MayTake(a3 - d3_.y * v.x, a4 - d4_.y * v.x, v)) Consider(x, y, v);
        }
    }
    // False only where Consider would keep both the start and the end for the
    // pixel with folded vector v and cross products c3 and c4 with the start
    // and end radials: a pixel off both radials' lines that is neither
    // further counter-clockwise from the end radial than the end nor less so
    // from the start radial than the start.
    bool MayTake(int64_t c3, int64_t c4, Vec v) const {
        if (!haveEnd_ || c3 == 0 || c4 == 0 || (v.x == 0 && v.y == 0)) return true;
        const Place& e = endK4_;
        if (e.cls == 0) return true;
        if (e.cls == 1) {
            const int8_t h4 = c4 > 0 ? 0 : 1;
            if (h4 > e.half || (h4 == e.half && Cross(Vec{e.vx, e.vy}, v) >= 0)) return true;
        }
        const Place& s = startOrd_.k;
        if (s.cls == 2) return true;
        if (s.cls == 1) {
            const int8_t h3 = c3 > 0 ? 0 : 1;
            if (h3 < s.half || (h3 == s.half && Cross(v, Vec{s.vx, s.vy}) >= 0)) return true;
        }
        return false;
    }

    // The start: the outline pixel first in the arc's order. The end: the
    // outline pixel furthest counter-clockwise from the end radial, of those
    // equally far the latest in the arc's order.
    void Consider(int64_t x, int64_t y, Vec v) {
        const Place k4 = PlaceOf(d4_, v, y, false);
        const Key ord{PlaceOf(d3_, v, y, true), static_cast<int32_t>(x), static_cast<int32_t>(y)};
        if (!haveEnd_ || PlaceLess(endK4_, k4) || (!PlaceLess(k4, endK4_) && Less(endOrd_, ord))) {
            haveEnd_ = true;
            endK4_ = k4;
            endOrd_ = ord;
            end_ = TPoint{static_cast<int>(x), static_cast<int>(y)};
        }
        if (!haveStart_ || Less(ord, startOrd_)) {
            haveStart_ = true;
            startOrd_ = ord;
            start_ = TPoint{static_cast<int>(x), static_cast<int>(y)};
        }
    }
    // Whether outline pixel (x, y) lies in the arc: not the middle pixel, and
    // before the end.
    bool CoversPixel(int64_t x, int64_t y) const { return CoversPixel(x, y, Fold(x, y)); }
    bool CoversPixel(int64_t x, int64_t y, Vec v) const {
        if (v.x == 0 && v.y == 0) return false;
        const Place k = PlaceOf(d3_, v, y, true);
        const Place& e = endOrd_.k;
        if (k.cls != e.cls) return k.cls < e.cls;
        if (k.cls == 1) {
            if (k.half != e.half) return k.half < e.half;
            const int64_t c = int64_t{k.vx} * e.vy - int64_t{k.vy} * e.vx;
            if (c != 0) return c > 0;
        }
        return TrueLess(x, y, endOrd_.x, endOrd_.y);
    }

    // Boxes up to this many pixels across are scanned whole. Beyond, only the
    // outline near where each radial meets the ellipse decides the arc's ends
    // (not checked against the platform), and the drawing visits the visible
    // part only, so that a huge box costs what its visible part does.
    static constexpr int64_t kWholeScan = int64_t{1} << 13;
    static constexpr int64_t kNearReach = 256;
    Window NearRadial(Vec d) const {
        const double a = (bx_.W() - 1) / 2.0, b = (bx_.H() - 1) / 2.0;
        const double dx = static_cast<double>(d.x), dy = static_cast<double>(d.y);
        const double t = 1.0 / std::sqrt((dx * dx) / (a * a) + (dy * dy) / (b * b));
        const auto px = static_cast<int64_t>(std::llround(static_cast<double>(cxr_) + dx * t));
        const auto py = static_cast<int64_t>(std::llround(static_cast<double>(cyb_) - dy * t));
        return Window{px - kNearReach, py - kNearReach, px + kNearReach, py + kNearReach};
    }

    bool Less(const Key& a, const Key& b) const {
        if (PlaceLess(a.k, b.k)) return true;
        if (PlaceLess(b.k, a.k)) return false;
        return TrueLess(a.x, a.y, b.x, b.y);
    }
    // Of two pixels in the same place: they lie close together (less than a
    // half turn apart), so the one clockwise of the other comes first, even
    // where they lie on both sides of the start radial.
    bool TrueLess(int64_t ax, int64_t ay, int64_t bx, int64_t by) const {
        return Cross(PixelVec(bx_, ax, ay), PixelVec(bx_, bx, by)) > 0;
    }

    Vec Radial(TPoint p) const {
        Vec v{ClampCoord(p.X) - cxr_, -(ClampCoord(p.Y) - cyb_)};
        if (v.x == 0 && v.y == 0) v = Vec{1, 0};
        return v;
    }
    int64_t FoldX(int64_t x) const { return x >= cxr_ ? x - cxr_ : x - cxl_; }
    int64_t FoldY(int64_t y) const { return -(y >= cyb_ ? y - cyb_ : y - cyt_); }
    Vec Fold(int64_t x, int64_t y) const { return Vec{FoldX(x), FoldY(y)}; }
    // Counter-clockwise place from radial d of the pixel in row y whose folded
    // vector is v: a pixel on the radial lies at its very start (cls 0, as does
    // the middle pixel) or at its very end (cls 2); any other pixel (cls 1) by
    // the angle of v from d, compared exactly.
    Place PlaceOf(Vec d, Vec v, int64_t y, bool start) const {
        const int64_t cross = Cross(d, v);
        Place p{1, static_cast<int8_t>(cross > 0 ? 0 : 1), static_cast<int32_t>(v.x), static_cast<int32_t>(v.y)};
        if (cross == 0 && Dot(d, v) > 0) {
            bool after;
            if (v.y != 0) after = v.y > 0;
            else if (v.x < 0) after = true;
            else if (evenH_) after = y < cyb_;
            else after = start;
            p.cls = after ? 0 : 2;
        } else if (v.x == 0 && v.y == 0) {
            p.cls = 0;
        }
        return p;
    }
    static bool PlaceLess(const Place& a, const Place& b) {
        if (a.cls != b.cls) return a.cls < b.cls;
        if (a.cls != 1) return false;
        if (a.half != b.half) return a.half < b.half;
        return int64_t{a.vx} * b.vy - int64_t{a.vy} * b.vx > 0;
    }

    Box bx_;
    int64_t cxl_ = 0, cxr_ = 0, cyt_ = 0, cyb_ = 0;
    bool evenH_ = false;
    Vec d3_, d4_;
    TPoint start_{}, end_{};
    Key startOrd_{}, endOrd_{};
    Place endK4_{};
    bool haveStart_ = false, haveEnd_ = false, empty_ = true;
};

enum class ArcKind { Arc, Pie, Chord };

// The arc of a box up to kArcPathLimit pixels a side, as a path of outline
// pixels. The walk's pixels are taken quadrant by quadrant, counter-clockwise
// on screen, each quadrant with every pixel of the walk (so pixels where two
// quadrants meet come twice): the upper right from the right end of the
// middle row, the upper left, the lower left and the lower right. A radial
// from the middle pixel (cxr, cyb) through p falls into the upper right
// quadrant for dx >= 0, dy <= 0 (straight right and straight up included),
// the upper left for dx < 0, dy <= 0, the lower left for dx < 0, dy > 0 and
// the lower right for dx >= 0, dy > 0. In its quadrant, with a pixel at
// (u, w) >= 0 from the middle column and row on its side (columns from cxr on
// the right and cxl on the left, rows from cyt above and cyb below) and
// c = w |dx| - u |dy|, a pixel lies at or after the radial when c > 0 (upper
// right, lower left) or c < 0 (upper left, lower right), and when c = 0 in the
// upper two quadrants only. The start and the end are the first pixels of
// their radials' quadrants at or after them (just past the quadrant's last
// pixel if none is). The path runs from the start up to the pixel before the
// end, the long way round (all of it) when the end does not come later than
// the start in the path. The arc draws each pixel of the path but the last,
// except where the next one is the same pixel (the path's pieces are lines
// from one pixel to the next).
std::vector<std::pair<int64_t, int64_t>> ArcPath(const Box& bx, TPoint p3, TPoint p4) {
    const int64_t W = bx.W(), H = bx.H();
    const int64_t a = W - 1, lower0 = H / 2;  // lower0: the lower middle row
    std::vector<std::pair<int64_t, int64_t>> q;  // (x, upper) in walk order
    WalkEllipse<int64_t>(W, H, [&q](int64_t x, int64_t upper) {
        q.emplace_back(x, upper);
        return true;
    });
    const int64_t upper0 = q.front().second, n = static_cast<int64_t>(q.size());
    // Pixel k of quadrant i (0 upper right .. 3 lower right), counter-clockwise.
    auto pixel = [&](int i, int64_t k) -> std::pair<int64_t, int64_t> {
        const auto& [qx, qy] = q[static_cast<std::size_t>(i % 2 ? n - 1 - k : k)];
        const int64_t px = i == 0 || i == 3 ? bx.l + a - qx : bx.l + qx;
        const int64_t py = i < 2 ? bx.t + qy : bx.t + lower0 + (upper0 - qy);
        return {px, py};
    };
    const int64_t cxl = bx.l + (W - 1) / 2, cxr = bx.l + W / 2, cyt = bx.t + (H - 1) / 2, cyb = bx.t + H / 2;
    // Position (in the whole path of 4n pixels) of the first pixel at or after
    // the radial through p in its quadrant.
    auto firstAfter = [&](TPoint p) {
        int64_t rx = ClampCoord(p.X) - cxr, ry = ClampCoord(p.Y) - cyb;
        if (rx == 0 && ry == 0) rx = 1;
        const int i = ry <= 0 ? (rx >= 0 ? 0 : 1) : (rx < 0 ? 2 : 3);
        const int64_t du = std::abs(rx), dw = std::abs(ry);
        for (int64_t k = 0; k < n; ++k) {
            const auto [px, py] = pixel(i, k);
            const int64_t u = i == 0 || i == 3 ? px - cxr : cxl - px;
            const int64_t w = i < 2 ? cyt - py : py - cyb;
            int64_t c = w * du - u * dw;
            if (i % 2) c = -c;
            if (c > 0 || (c == 0 && i < 2)) return i * n + k;
        }
        return i * n + n;
    };
    const int64_t total = 4 * n, s = firstAfter(p3), f = firstAfter(p4);
    const int64_t count = f > s ? f - s : total - (s - f);
    std::vector<std::pair<int64_t, int64_t>> path;
    path.reserve(static_cast<std::size_t>(count));
    for (int64_t j = 0; j < count; ++j) {
        const int64_t at = (s + j) % total;
        path.push_back(pixel(static_cast<int>(at / n), at % n));
    }
    return path;
}

// Boxes up to this many pixels across follow the walk for a wide pen's path
// (a few megabytes at most; the walk's 64-bit terms stay below 2^57 there);
// larger ones keep the ring of the shapes.
constexpr int64_t kArcPathLimit = int64_t{1} << 17;

// Arcs, pies and chords with a solid pen wider than one pixel. The pen strokes
// the arc's path (ArcPath's, the end the one-pixel pen leaves out
// included) like a polyline: round tips on its pixels and bands between them.
// A pie's path runs on to the middle pixel and closes, a chord's closes; both
// are drawn as the polygon of those points, the brush leaving the pen's pixels
// to the pen.
bool DrawWideArcShape(Image& img, const Clip& clip, ArcKind kind, const TRect& rc, TPoint p3, TPoint p4,
                      const PenSpec& pen, const BrushSpec& brush) {
    const Box box = MakeBox(rc, true);
    if (box.Empty() || box.W() > kArcPathLimit || box.H() > kArcPathLimit) return false;
    Writer w(img, clip);
    if (w.Win().Empty()) return true;
    const auto walk = ArcPath(box, p3, p4);
    // A path of one step draws nothing; one that stays on a pixel draws its tip.
    if (walk.empty() || (walk.size() < 2 && kind != ArcKind::Pie)) return true;
    std::vector<std::pair<int64_t, int64_t>> path;
    for (const auto& p : walk)
        if (path.empty() || path.back() != p) path.push_back(p);
    if (kind == ArcKind::Arc) {
        if (path.size() == 1) path.push_back(path.front());
        Stroke(w, path, false, pen);
        return true;
    }
    std::vector<TPoint> pts;
    pts.reserve(path.size() + 1);
    for (const auto& [x, y] : path) pts.push_back(TPoint{static_cast<int>(x), static_cast<int>(y)});
    if (kind == ArcKind::Pie) pts.push_back(TPoint{static_cast<int>(box.l + box.W() / 2), static_cast<int>(box.t + box.H() / 2)});
    if (pts.size() == 1) {
        Stroke(w, {path.front(), path.front()}, false, pen);
        return true;
    }
    Polygon(img, clip, pts, pen, brush);
    return true;
}

// Arcs, pies and chords with a one-pixel pen or none: the arc is ArcPath's; a
// pie's radii run from the path's last pixel (left out of the arc) to the
// middle pixel and on to its first, a chord's from the last to the first; the
// brush fills the polygon through the path (and for a pie the middle pixel) by
// the polygon rule, under the pen.
void DrawArcPath(Image& img, const Clip& clip, ArcKind kind, const Box& box, TPoint p3, TPoint p4,
                 const PenSpec& pen, const BrushSpec& brush) {
    const auto path = ArcPath(box, p3, p4);
    if (path.empty()) return;
    const TPoint centre{static_cast<int>(box.l + box.W() / 2), static_cast<int>(box.t + box.H() / 2)};
    if (kind != ArcKind::Arc && brush.visible) {
        std::vector<TPoint> area;
        area.reserve(path.size() + 1);
        for (const auto& [x, y] : path) area.push_back(TPoint{static_cast<int>(x), static_cast<int>(y)});
        if (kind == ArcKind::Pie) area.push_back(centre);
        PenSpec none = pen;
        none.visible = false;
        Polygon(img, clip, area, none, brush);
    }
    if (!pen.visible) return;
    Writer w(img, clip);
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        if (path[i] != path[i + 1]) w.Dot(path[i].first, path[i].second, pen.px, pen.mode);
    const auto [sx, sy] = path.front();
    const auto [ex, ey] = path.back();
    if (kind == ArcKind::Pie) {
        LineOn(w, ex, ey, centre.X, centre.Y, pen);
        LineOn(w, centre.X, centre.Y, sx, sy, pen);
    } else if (kind == ArcKind::Chord) {
        LineOn(w, ex, ey, sx, sy, pen);
    }
}

void DrawArcShape(Image& img, const Clip& clip, ArcKind kind, const TRect& rc, TPoint p3, TPoint p4,
                  const PenSpec& pen, const BrushSpec& brush) {
    if (pen.visible && PenWidth(pen) > 1 && DrawWideArcShape(img, clip, kind, rc, p3, p4, pen, brush)) return;
    Writer w(img, clip);
    if (w.Win().Empty()) return;
    Box box = MakeBox(rc, true);
    if (box.Empty()) return;
    const bool useBrush = kind != ArcKind::Arc && brush.visible;
    if (!pen.visible && !useBrush) return;
    if ((!pen.visible || PenWidth(pen) == 1) && box.W() <= kArcPathLimit && box.H() <= kArcPathLimit) {
        DrawArcPath(img, clip, kind, box, p3, p4, pen, brush);
        return;
    }
    const Sweep sweep = MakeSweep(box, p3, p4);
    const EllipseShape ell(box);
    const ArcRun run(box, ell, p3, p4);
    const TPoint s = run.Start(), e = run.End();
    const Vec sv = PixelVec(box, s.X, s.Y), ev = PixelVec(box, e.X, e.Y);
    ShapeDef def{ShapeKind::Ellipse, 0, 0};
    ShapeRaster sr = MakeShapeRaster(def, box, pen, w.Win(), true);
    auto inRegion = [&](int64_t x, int64_t y) {
        Vec v = PixelVec(box, x, y);
        if (kind == ArcKind::Chord) {
            if (sweep.full) return true;
            // Left of the chord from the arc's end back to its start.
            Vec d{sv.x - ev.x, sv.y - ev.y}, q{v.x - ev.x, v.y - ev.y};
            return Cross(d, q) >= 0;
        }
        // A pie's brush: the pixels inside that lie in the arc's sweep as the
        // arc's own pixels are found, from the middle pixel.
        return sweep.full || run.Covers(x, y);
    };
    const bool thinPen = sr.penRing && PenWidth(pen) == 1;
    for (int64_t y = sr.y0; y <= sr.y1; ++y) {
        int64_t l, r;
        if (useBrush && BrushRow(sr, y, l, r)) {
            for (int64_t x = std::max(l, w.Win().x0); x <= std::min(r, w.Win().x1); ++x)
                if (inRegion(x, y)) w.Dot(x, y, brush.px, pen.mode);
        }
        if (sr.penRing && !thinPen) {
            int64_t p[4];
            int n = sr.RingPieces(y, p);
            for (int i = 0; i < n; ++i)
                for (int64_t x = std::max(p[2 * i], w.Win().x0); x <= std::min(p[2 * i + 1], w.Win().x1); ++x)
                    if (sweep.Contains(PixelVec(box, x, y)) && (sweep.full || x != e.X || y != e.Y))
                        w.Dot(x, y, pen.px, pen.mode);
        }
    }
    if (thinPen) {
        const Window& win = w.Win();
        run.ForCovered(ell, win, [&](int64_t x, int64_t y) { w.Dot(x, y, pen.px, pen.mode); });
    }
    if (!pen.visible) return;
    if (kind == ArcKind::Pie) {
        const TPoint c = run.Centre();
        LineOn(w, e.X, e.Y, c.X, c.Y, pen);
        LineOn(w, c.X, c.Y, s.X, s.Y, pen);
    } else if (kind == ArcKind::Chord) {
        LineOn(w, e.X, e.Y, s.X, s.Y, pen);
    }
}

}  // namespace

// ---- Image ------------------------------------------------------------------

Image::Image(int width, int height, uint32_t fill) { Resize(width, height, fill); }

void Image::Resize(int width, int height, uint32_t fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    data_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

void Image::Fill(uint32_t px) { FillPixels(data_.data(), static_cast<int64_t>(data_.size()), px); }

bool Clip::Allows(int x, int y) const {
    if (hasRect && !PtInRect(rect, TPoint{x, y})) return false;
    if (hasEllipse) {
        int64_t l, r;
        if (!EllipseShape(ClipEllipseBox(ellipse)).Row(y, l, r) || x < l || x > r) return false;
    }
    return true;
}

bool PtInEllipse(const TRect& r, int x, int y) {
    Box bx = MakeBox(r, true);
    if (bx.W() == 1 && bx.H() == 1) return false;  // Ellipse() draws nothing for it
    int64_t l, rr;
    if (!EllipseShape(bx).Row(y, l, rr)) return false;
    return x >= l && x <= rr;
}

// ---- primitives ---------------------------------------------------------------

void Plot(Image& img, const Clip& clip, int x, int y, uint32_t px, PenMode mode) {
    if (mode == PenMode::Nop) return;
    if (!img.Contains(x, y) || !clip.Allows(x, y)) return;
    uint32_t& d = img.Row(y)[x];
    d = Combine(d, px, mode);
}

void Line(Image& img, const Clip& clip, int x1, int y1, int x2, int y2, const PenSpec& pen) {
    Writer w(img, clip);
    LineOn(w, x1, y1, x2, y2, pen);
}

void Polyline(Image& img, const Clip& clip, const std::vector<TPoint>& pts, const PenSpec& pen) {
    Writer w(img, clip);
    std::vector<std::pair<int64_t, int64_t>> path;
    path.reserve(pts.size());
    for (const TPoint& p : pts) path.emplace_back(p.X, p.Y);
    Stroke(w, path, false, pen);
}

void FillRect(Image& img, const Clip& clip, const TRect& r, uint32_t px) {
    Writer w(img, clip);
    w.Block(r.Left, r.Top, int64_t{r.Right} - 1, int64_t{r.Bottom} - 1, px, PenMode::Copy);
}

void FrameRect(Image& img, const Clip& clip, const TRect& r, uint32_t px) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    Writer w(img, clip);
    const int64_t l = r.Left, t = r.Top, rr = int64_t{r.Right} - 1, b = int64_t{r.Bottom} - 1;
    w.Span(t, l, rr, px, PenMode::Copy);
    if (b != t) w.Span(b, l, rr, px, PenMode::Copy);
    const Window& win = w.Win();
    for (int64_t y = std::max(t + 1, win.y0); y <= std::min(b - 1, win.y1); ++y) {
        w.Dot(l, y, px, PenMode::Copy);
        if (rr != l) w.Dot(rr, y, px, PenMode::Copy);
    }
}

// The same pixels as DrawShape gives for a rectangle, without building rows.
void Rectangle(Image& img, const Clip& clip, const TRect& r, const PenSpec& pen, const BrushSpec& brush) {
    if (!pen.visible && !brush.visible) return;
    Writer w(img, clip);
    const Window& win = w.Win();
    if (win.Empty()) return;
    const Box box = MakeBox(r, true);
    if (box.Empty()) return;
    if (box.W() == 1 && box.H() == 1 && (!pen.visible || PenWidth(pen) == 1)) return;  // see DrawShape
    if (!pen.visible) {
        w.Block(box.l, box.t, box.r - 2, box.b - 2, brush.px, pen.mode);
        return;
    }
    const int64_t width = PenWidth(pen);
    if (width > 1) {
        // A wide pen runs along the border pixels' path, l..r-1 x t..b-1, with
        // round corners; the brush covers what lies between its bands.
        const int64_t lo = width / 2, hi = (width - 1) / 2;
        const int64_t il = box.l + hi + 1, ir = box.r - 1 - lo - 1;
        const int64_t it = box.t + hi + 1, ib = box.b - 1 - lo - 1;
        if (brush.visible && il <= ir && it <= ib) w.Block(il, it, ir, ib, brush.px, pen.mode);
        Stroke(w, {{box.l, box.t}, {box.r - 1, box.t}, {box.r - 1, box.b - 1}, {box.l, box.b - 1}}, true, pen);
        return;
    }
    // Inside: columns l + 1 .. r - 2, rows t + 1 .. b - 2.
    const int64_t il = box.l + 1, ir = box.r - 2;
    const int64_t it = box.t + 1, ib = box.b - 2;
    for (int64_t y = std::max(box.t, win.y0); y <= std::min(box.b - 1, win.y1); ++y) {
        if (y < it || y > ib || il > ir) {
            w.Span(y, box.l, box.r - 1, pen.px, pen.mode);
            continue;
        }
        w.Span(y, box.l, il - 1, pen.px, pen.mode);
        if (brush.visible) w.Span(y, il, ir, brush.px, pen.mode);
        w.Span(y, ir + 1, box.r - 1, pen.px, pen.mode);
    }
}

void RoundRect(Image& img, const Clip& clip, const TRect& r, int ew, int eh, const PenSpec& pen,
               const BrushSpec& brush) {
    DrawShape(img, clip, ShapeDef{ShapeKind::RoundRect, std::max(ew, 0), std::max(eh, 0)}, r, pen, brush);
}

void Ellipse(Image& img, const Clip& clip, const TRect& r, const PenSpec& pen, const BrushSpec& brush) {
    DrawShape(img, clip, ShapeDef{ShapeKind::Ellipse, 0, 0}, r, pen, brush);
}

void Arc(Image& img, const Clip& clip, const TRect& r, TPoint p3, TPoint p4, const PenSpec& pen) {
    DrawArcShape(img, clip, ArcKind::Arc, r, p3, p4, pen, BrushSpec{false, 0});
}

void Pie(Image& img, const Clip& clip, const TRect& r, TPoint p3, TPoint p4, const PenSpec& pen,
         const BrushSpec& brush) {
    DrawArcShape(img, clip, ArcKind::Pie, r, p3, p4, pen, brush);
}

void Chord(Image& img, const Clip& clip, const TRect& r, TPoint p3, TPoint p4, const PenSpec& pen,
           const BrushSpec& brush) {
    DrawArcShape(img, clip, ArcKind::Chord, r, p3, p4, pen, brush);
}

void Polygon(Image& img, const Clip& clip, const std::vector<TPoint>& pts, const PenSpec& pen,
             const BrushSpec& brush) {
    if (pts.empty()) return;
    Writer w(img, clip);
    const Window& win = w.Win();
    if (win.Empty()) return;
    const std::size_t n = pts.size();
    // A wide pen's outline is gathered first: the brush leaves its pixels to it.
    const bool wide = pen.visible && n > 1 && PenWidth(pen) > 1;
    std::optional<SpanSet> outline;
    if (wide) {
        std::vector<std::pair<int64_t, int64_t>> path;
        path.reserve(n);
        for (const TPoint& p : pts) path.emplace_back(p.X, p.Y);
        outline.emplace(win);
        AddWideStroke(*outline, path, true, PenWidth(pen));
        outline->Normalize();
    }
    auto fill = [&](int64_t y, int64_t a, int64_t b) {
        if (outline) outline->Gaps(y, a, b, [&](int64_t l, int64_t r) { w.Span(y, l, r, brush.px, pen.mode); });
        else w.Span(y, a, b, brush.px, pen.mode);
    };
    if (brush.visible && n >= 3) {
        int64_t ymin = pts[0].Y, ymax = pts[0].Y;
        bool small = true;  // all coordinates within +-2^20: 64-bit crossings
        for (const TPoint& p : pts) {
            ymin = std::min<int64_t>(ymin, p.Y);
            ymax = std::max<int64_t>(ymax, p.Y);
            small = small && std::abs(int64_t{p.X}) < (1 << 20) && std::abs(int64_t{p.Y}) < (1 << 20);
        }
        std::vector<int64_t> xs;
        xs.reserve(n);
        const int64_t yFirst = std::max(ymin, win.y0), yLast = std::min(ymax - 1, win.y1);
        // Coverage is decided at each pixel's top-left corner (x, y): the row
        // line y crosses an edge when y lies in [min(y0, y1), max(y0, y1)), and
        // the corners at or right of a crossing xc start at ceil(xc) (a left
        // edge takes its own corners in, a right edge leaves them out).
        // xc = ax + (y - ay) * (bx - ax) / (by - ay)
        if (small) {
            // Each edge steps its crossing from row to row without dividing:
            // ceil(num / dy) = q with num = q*dy - r, 0 <= r < dy; num grows by
            // dx = qd*dy + rd (0 <= rd < dy) a row.
            struct Edge {
                int64_t y0, y1, q, r, qd, rd, dy;
            };
            std::vector<Edge> edges;
            edges.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                const TPoint& p = pts[i];
                const TPoint& q = pts[(i + 1) % n];
                if (p.Y == q.Y) continue;
                const TPoint& ea = p.Y < q.Y ? p : q;
                const TPoint& eb = p.Y < q.Y ? q : p;
                const int64_t y0 = std::max<int64_t>(ea.Y, yFirst), y1 = std::min<int64_t>(eb.Y, yLast + 1);
                if (y0 >= y1) continue;
                const int64_t dy = int64_t{eb.Y} - ea.Y, dx = int64_t{eb.X} - ea.X;
                const int64_t num = int64_t{ea.X} * dy + (y0 - int64_t{ea.Y}) * dx;
                const int64_t qc = -FloorDiv(-num, dy);
                const int64_t qd = FloorDiv(dx, dy);
                edges.push_back(Edge{y0, y1, qc, qc * dy - num, qd, dx - qd * dy, dy});
            }
            for (int64_t y = yFirst; y <= yLast; ++y) {
                xs.clear();
                for (Edge& e : edges) {
                    if (y < e.y0 || y >= e.y1) continue;
                    xs.push_back(std::clamp<int64_t>(e.q, win.x0 - 1, win.x1 + 2));
                    // num' = (q + qd) * dy - (r - rd)
                    e.q += e.qd;
                    e.r -= e.rd;
                    if (e.r < 0) {
                        ++e.q;
                        e.r += e.dy;
                    }
                }
                if (xs.size() == 2) {
                    if (xs[0] > xs[1]) std::swap(xs[0], xs[1]);
                } else {
                    std::sort(xs.begin(), xs.end());
                }
                for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                    if (xs[i] < xs[i + 1]) fill(y, xs[i], xs[i + 1] - 1);
            }
        } else {
            for (int64_t y = yFirst; y <= yLast; ++y) {
                xs.clear();
                for (std::size_t i = 0; i < n; ++i) {
                    const TPoint& p = pts[i];
                    const TPoint& q = pts[(i + 1) % n];
                    if (p.Y == q.Y) continue;
                    const TPoint& a = p.Y < q.Y ? p : q;
                    const TPoint& b = p.Y < q.Y ? q : p;
                    if (y < a.Y || y >= b.Y) continue;
                    const i128 dy = static_cast<i128>(b.Y) - a.Y;
                    const i128 num = static_cast<i128>(a.X) * dy +
                                     (static_cast<i128>(y) - a.Y) * (static_cast<i128>(b.X) - a.X);
                    i128 start = CeilDiv128(num, dy);
                    start = std::clamp<i128>(start, win.x0 - 1, win.x1 + 2);
                    xs.push_back(static_cast<int64_t>(start));
                }
                std::sort(xs.begin(), xs.end());
                for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                    if (xs[i] < xs[i + 1]) fill(y, xs[i], xs[i + 1] - 1);
            }
        }
    }
    if (wide) {
        outline->Flush(w, pen.px, pen.mode);
    } else if (pen.visible && n > 1) {
        std::vector<std::pair<int64_t, int64_t>> path;
        path.reserve(n);
        for (const TPoint& p : pts) path.emplace_back(p.X, p.Y);
        Stroke(w, path, true, pen);
    }
}

// ---- bitmaps ------------------------------------------------------------------

namespace {

// Calls put(dx, dy, sx, sy) for every visible destination pixel of `to` with
// its nearest source pixel in `from` (mirrored where the two boxes run in
// opposite directions), skipping source pixels outside the source image.
template <typename Put>
void MapRect(Image& dst, const Clip& clip, const TRect& to, const Image& src, const TRect& from, Put put) {
    const int64_t tw = int64_t{to.Right} - to.Left, th = int64_t{to.Bottom} - to.Top;
    const int64_t fw = int64_t{from.Right} - from.Left, fh = int64_t{from.Bottom} - from.Top;
    if (tw == 0 || th == 0 || fw == 0 || fh == 0) return;
    const bool mirrorX = (tw < 0) != (fw < 0), mirrorY = (th < 0) != (fh < 0);
    const int64_t atw = tw < 0 ? -tw : tw, ath = th < 0 ? -th : th;
    const int64_t afw = fw < 0 ? -fw : fw, afh = fh < 0 ? -fh : fh;
    const int64_t tl = std::min<int64_t>(to.Left, to.Right), tt = std::min<int64_t>(to.Top, to.Bottom);
    const int64_t fl = std::min<int64_t>(from.Left, from.Right), ft = std::min<int64_t>(from.Top, from.Bottom);
    Window win = VisibleWindow(dst, clip);
    const int64_t x0 = std::max(win.x0, tl), x1 = std::min(win.x1, tl + atw - 1);
    const int64_t y0 = std::max(win.y0, tt), y1 = std::min(win.y1, tt + ath - 1);
    if (x0 > x1 || y0 > y1) return;
    std::vector<int64_t> colMap(static_cast<std::size_t>(x1 - x0 + 1));
    for (int64_t x = x0; x <= x1; ++x) {
        const int64_t i = x - tl;
        int64_t j = static_cast<int64_t>((static_cast<i128>(2 * i + 1) * afw) / (2 * atw));
        if (mirrorX) j = afw - 1 - j;
        colMap[static_cast<std::size_t>(x - x0)] = fl + j;
    }
    const EllipseShape clipShape = clip.hasEllipse ? EllipseShape(ClipEllipseBox(clip.ellipse)) : EllipseShape();
    for (int64_t y = y0; y <= y1; ++y) {
        const int64_t i = y - tt;
        int64_t j = static_cast<int64_t>((static_cast<i128>(2 * i + 1) * afh) / (2 * ath));
        if (mirrorY) j = afh - 1 - j;
        const int64_t sy = ft + j;
        if (sy < 0 || sy >= src.Height()) continue;
        const uint32_t* srow = src.Row(static_cast<int>(sy));
        uint32_t* drow = dst.Row(static_cast<int>(y));
        int64_t el = x0, er = x1;
        if (clip.hasEllipse && !clipShape.Row(y, el, er)) continue;
        for (int64_t x = std::max(x0, el); x <= std::min(x1, er); ++x) {
            const int64_t sx = colMap[static_cast<std::size_t>(x - x0)];
            if (sx < 0 || sx >= src.Width()) continue;
            put(drow[x], srow[sx]);
        }
    }
}

}  // namespace

void CopyRect(Image& dst, const Clip& clip, const TRect& to, const Image& src, const TRect& from) {
    if (&dst == &src) {
        Image copy = src;
        MapRect(dst, clip, to, copy, from, [](uint32_t& d, uint32_t s) { d = s; });
        return;
    }
    MapRect(dst, clip, to, src, from, [](uint32_t& d, uint32_t s) { d = s; });
}

void Draw(Image& dst, const Clip& clip, int x, int y, const Image& src) {
    auto blend = [](uint32_t& d, uint32_t s) {
        const uint32_t a = s >> 24;
        if (a == 0xFF) {
            d = s;
        } else if (a != 0) {
            // Source over destination, premultiplied.
            const uint32_t inv = 255 - a;
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                out |= std::min<uint32_t>(255, sc + (dc * inv + 127) / 255) << shift;
            }
            d = out;
        }
    };
    const TRect to{x, y, static_cast<int>(std::min<int64_t>(int64_t{x} + src.Width(), std::numeric_limits<int>::max())),
                   static_cast<int>(std::min<int64_t>(int64_t{y} + src.Height(), std::numeric_limits<int>::max()))};
    const TRect from{0, 0, to.Right - x, to.Bottom - y};
    if (&dst == &src) {
        Image copy = src;
        MapRect(dst, clip, to, copy, from, blend);
        return;
    }
    MapRect(dst, clip, to, src, from, blend);
}

void BrushCopy(Image& dst, const Clip& clip, const TRect& to, const Image& src, const TRect& from,
               uint32_t transparent, uint32_t brush) {
    const uint32_t key = transparent | 0xFF000000u;
    auto put = [key, brush](uint32_t& d, uint32_t s) { d = ((s | 0xFF000000u) == key) ? brush : s; };
    if (&dst == &src) {
        Image copy = src;
        MapRect(dst, clip, to, copy, from, put);
        return;
    }
    MapRect(dst, clip, to, src, from, put);
}

}  // namespace gfx
