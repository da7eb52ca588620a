/*
 * Paints a 256-colour gradient over a control in one of several shapes. Colours and shape are kept
 * apart: the setters turn the two end colours and the direction into a table, while the band
 * geometry is rasterized once into a map of table indices and cached by style, size and step
 * width. Drawing then replays that map with the current table, writing pixels directly, or falls
 * back to drawing the bands through the canvas when the target does not suit. An optional bitmap
 * holds the finished picture between paints, and zeroing its remembered size is what forces it to
 * be drawn again.
 */
#include "ZelGrad/ZelGrad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif
#include <vector>

namespace ZelGrad {

namespace {

// Trunc of an integer times a single-precision step, the product taken in double.
int truncMul(double k, float step) { return static_cast<int>(std::trunc(k * static_cast<double>(step))); }

// Table index, kept inside the table against rounding at the far end.
std::size_t tableIndex(int k) { return static_cast<std::size_t>(std::clamp(k, 0, 255)); }

#if defined(__GNUC__) && defined(__x86_64__)
#define QW_GRAD_AVX2 1
// Where the processor has them, 32-byte stores fill a row in half the stores.
__attribute__((target("avx2"))) void fillPixelsAvx2(uint32_t* p, int n, uint32_t px) {
    int i = 0;
    // The 32-byte stores below fault on an address that is not a multiple of 32, so single pixels
    // are written up to the first such address. A p at offset 20 takes 3 pixels of 4 bytes to
    // reach 32.
    for (; i < n && (reinterpret_cast<std::uintptr_t>(p + i) & 31u) != 0; ++i) p[i] = px;
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(px));
    // Four stores of 8 pixels make one round. With 77 pixels left, two rounds write 64, one single
    // store writes 8 more, and the last loop writes the remaining 5.
    for (; i + 32 <= n; i += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), eight);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 8), eight);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 16), eight);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + i + 24), eight);
    }
    for (; i + 8 <= n; i += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p + i), eight);
    for (; i < n; ++i) p[i] = px;
}
// Asked once during static initialisation, after the init call that fills in the data the query
// reads. A fill running before that sees false and takes the other path, with the same pixels.
const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// Writes n copies of px from p on; with n zero or negative every loop ends at once and nothing is
// written. All paths give the same pixels and differ only in speed.
void fillPixels(uint32_t* p, int n, uint32_t px) {
#ifdef QW_GRAD_AVX2
    if (kHasAvx2) {
        fillPixelsAvx2(p, n, px);
        return;
    }
#endif
    int i = 0;
#ifdef __SSE2__
    // Aligned stores: no store straddles two cache lines.
    for (; i < n && (reinterpret_cast<std::uintptr_t>(p + i) & 15u) != 0; ++i) p[i] = px;
    const __m128i four = _mm_set1_epi32(static_cast<int>(px));
    // The same scheme with 16-byte stores: 16 pixels a round, then 4 at a time, then singles.
    for (; i + 16 <= n; i += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(p + i), four);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + i + 4), four);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + i + 8), four);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + i + 12), four);
    }
    for (; i + 4 <= n; i += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p + i), four);
#endif
    // Without SSE2 this loop does the whole fill, since i is still 0 here.
    for (; i < n; ++i) p[i] = px;
}

}  // namespace

TZelGradient::TZelGradient(rtl::TComponent* owner) : vcl::TGraphicControl(owner) {
    SetBounds(Left(), Top(), 100, 80);
    FBufferWidth = 0;
    FBufferHeight = 0;
    FBuffer = std::make_unique<vcl::TBitmap>();
    // The setters rebuild the table only when a value changes, so the member defaults need this
    // first build.
    BuildColorTable();
}

TZelGradient::~TZelGradient() = default;

// ---- properties ---------------------------------------------------------------

void TZelGradient::Changed() {
    // Paint compares this size with a width and height above zero, so 0 cannot match and the next
    // buffered paint redraws. The band map needs no reset here because it carries its own key.
    FBufferWidth = 0;
    FBufferHeight = 0;
    Invalidate();
}

void TZelGradient::SetBuffered(bool value) {
    if (FBuffered == value) return;
    FBuffered = value;
    if (value)
        FBuffer = std::make_unique<vcl::TBitmap>();
    else
        FBuffer.reset();
    // A new bitmap holds no picture yet, though the control may have kept its size; resetting the
    // remembered size makes Paint fill it.
    Changed();
}

// Direction and end colours alter the table but not the band map, which stores indices. A colour
// change therefore costs a table build and a replay, with no new rasterizing.
void TZelGradient::SetDirection(TGradDirection value) {
    if (FDirection == value) return;
    FDirection = value;
    BuildColorTable();
    Changed();
}

void TZelGradient::SetEndColor(TColor value) {
    if (FEndColor == value) return;
    FEndColor = value;
    BuildColorTable();
    Changed();
}

void TZelGradient::SetStartColor(TColor value) {
    if (FStartColor == value) return;
    FStartColor = value;
    BuildColorTable();
    Changed();
}

// Values outside 1..10 are ignored without notice. The lower limit matters to drawing: the ellipse
// and pyramid loops advance by this value and would not end with 0.
void TZelGradient::SetStepWidth(TStepWidth value) {
    if (value < 1 || value > 10 || FStepWidth == value) return;
    FStepWidth = value;
    Changed();
}

void TZelGradient::SetStyle(TGradStyle value) {
    if (FStyle == value) return;
    FStyle = value;
    Changed();
}

void TZelGradient::BuildColorTable() {
    // The namespace must be spelled out, since the member function of the same name hides the free
    // one.
    FColorTable = ZelGrad::BuildColorTable(FStartColor, FEndColor, FDirection);
    // FPixels is the same table in the image's pixel format, so replaying runs converts nothing
    // per pixel. The two must change together, which is why both are filled here.
    for (std::size_t i = 0; i < FPixels.size(); ++i) FPixels[i] = gfx::ToPixel(FColorTable[i]);
}

// ---- drawing ------------------------------------------------------------------

namespace {

// Draws the bands through a canvas in the table's colours.
class CanvasSink {
public:
    // Keeps the canvas pointer and a reference to the table, so both must outlive the sink;
    // DrawBands uses it for a single call.
    CanvasSink(vcl::TCanvas* c, const TColorTable& table) : c_(c), table_(table) {}
    void Begin() {
        c_->Pen()->SetWidth(1);
        c_->Pen()->SetStyle(vcl::TPenStyle::psSolid);
        c_->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    }
    // The column shortcut for horizontal bands reads row 0 back from the canvas, and under a clip
    // that row may not have been painted.
    bool Unclipped() const { return !c_->Clip().hasRect && !c_->Clip().hasEllipse; }
    void Brush(int k) { c_->Brush()->SetColor(table_[tableIndex(k)]); }
    void Pen(int k) { c_->Pen()->SetColor(table_[tableIndex(k)]); }
    void PenWidth(int w) { c_->Pen()->SetWidth(w); }
    void PenClear(bool clear) { c_->Pen()->SetStyle(clear ? vcl::TPenStyle::psClear : vcl::TPenStyle::psSolid); }
    void FillRect(const rtl::TRect& r) { c_->FillRect(r); }
    void CopyRect(const rtl::TRect& to, const rtl::TRect& from) { c_->CopyRect(to, c_, from); }
    void Polygon(const std::vector<rtl::TPoint>& pts) { c_->Polygon(pts); }
    void Ellipse(int l, int t, int r, int b) { c_->Ellipse(l, t, r, b); }
    void MoveTo(int x, int y) { c_->MoveTo(x, y); }
    void LineTo(int x, int y) { c_->LineTo(x, y); }

private:
    vcl::TCanvas* c_;
    const TColorTable& table_;
};

// Draws the bands with the same rasterizer calls into a map whose pixels hold
// table entry + 1 (0: left unpainted), so each pixel ends up with the entry of
// the last band that covered it.
class MapSink {
public:
    explicit MapSink(gfx::Image& map) : map_(map) {}
    void Begin() {
        pen_.width = 1;
        pen_.visible = true;
        brush_.visible = true;
    }
    bool Unclipped() const { return true; }
    // Besides setting the colour, remembers the clamped index, so that a replay can leave the
    // canvas brush as real band drawing would.
    void Brush(int k) { brush_.px = entry(k); lastBrush = static_cast<int>(tableIndex(k)); }
    void Pen(int k) { pen_.px = entry(k); lastPen = static_cast<int>(tableIndex(k)); }
    void PenWidth(int w) { pen_.width = w; }
    void PenClear(bool clear) { pen_.visible = !clear; }
    void FillRect(const rtl::TRect& r) { drew = true; gfx::FillRect(map_, clip_, r, brush_.px); }
    void CopyRect(const rtl::TRect& to, const rtl::TRect& from) { drew = true; gfx::CopyRect(map_, clip_, to, map_, from); }
    void Polygon(const std::vector<rtl::TPoint>& pts) { drew = true; gfx::Polygon(map_, clip_, pts, pen_, brush_); }
    void Ellipse(int l, int t, int r, int b) { drew = true; gfx::Ellipse(map_, clip_, rtl::Rect(l, t, r, b), pen_, brush_); }
    void MoveTo(int x, int y) { pos = {x, y}; moved = true; }
    void LineTo(int x, int y) {
        gfx::Line(map_, clip_, pos.X, pos.Y, x, y, pen_);
        pos = {x, y};
        moved = true;
        drew = true;
    }

    int lastBrush = -1, lastPen = -1;
    rtl::TPoint pos{};
    bool moved = false;
    bool drew = false;  // any drawing call made, whether it painted or not

private:
    // Values run from 1 to 256, one too many for a byte; the map's 32-bit pixels have room, and
    // bandMap takes the 1 off again before storing bytes.
    static uint32_t entry(int k) { return static_cast<uint32_t>(tableIndex(k)) + 1; }
    gfx::Image& map_;
    gfx::Clip clip_;
    gfx::PenSpec pen_;
    gfx::BrushSpec brush_;
};

}  // namespace

// Both sinks run this one geometry, which is what makes the replayed map equal to bands drawn on a
// canvas. Anything new that influences the shapes here must also enter the key compared in
// bandMap, or a stale map would be reused.
template <class Sink>
void TZelGradient::drawBandsTo(Sink& c) {
    const int W = Width();
    const int H = Height();
    // An empty control has nothing to show (and the step sizes would divide by zero).
    if (W <= 0 || H <= 0) return;
    c.Begin();

    switch (FStyle) {
        case TGradStyle::gsHorizontal:
        case TGradStyle::gsVertical:
        case TGradStyle::gsCornerTopLeft:
        case TGradStyle::gsCornerTopRight:
        case TGradStyle::gsCornerBottomRight:
        case TGradStyle::gsCornerBottomLeft: {
            const float sx = static_cast<float>(W) / 255.0f;
            const float sy = static_cast<float>(H) / 255.0f;
            // Truncating and adding 1 makes a band at least as wide as the distance to the next
            // start, so no gap opens, and the later band paints over the overlap. For W = 510 the
            // step is 2 and the width 3: band 2 covers 2..4 and band 3 starts at 4.
            const int bw = static_cast<int>(std::trunc(static_cast<double>(sx) + 1.0));
            const int bh = static_cast<int>(std::trunc(static_cast<double>(sy) + 1.0));
            c.PenClear(true);
            // Band i starts at start(i); a band that the next one covers completely
            // (same start, same size) is not drawn, which changes no pixel.
            const auto start = [&](int i, float step) { return i == 0 ? 0 : truncMul(i - 1, step); };
            // Horizontal bands are whole columns: without a clip the first row is
            // drawn and then copied down, which gives the same pixels.
            const bool columnsOnly = FStyle == TGradStyle::gsHorizontal && c.Unclipped();
            for (int i = 0; i <= 255; ++i) {
                // Set even for bands that are then skipped, so the brush ends at entry 255
                // whatever the size.
                c.Brush(i);
                switch (FStyle) {
                    case TGradStyle::gsVertical: {
                        const int y = start(i, sy);
                        // For H = 100 the step is about 0.39, so bands 0 to 3 all start at row 0
                        // and only band 3 is drawn there; band 4 starts at row 1. The test i < 255
                        // keeps the last band from being compared with one that does not exist.
                        if (i < 255 && start(i + 1, sy) == y) break;
                        c.FillRect(rtl::Rect(0, y, W, y + bh));
                        break;
                    }
                    case TGradStyle::gsHorizontal: {
                        const int x = start(i, sx);
                        if (i < 255 && start(i + 1, sx) == x) break;
                        c.FillRect(rtl::Rect(x, 0, x + bw, columnsOnly ? 1 : H));
                        break;
                    }
                    // Each corner band is an L of two rectangles: the pixels whose centres
                    // lie in the L-shaped polygon around the inner corner (x, y).
                    case TGradStyle::gsCornerTopLeft: {
                        // x and y fall to 0 as i rises, so entry 255 ends up in the top left
                        // corner. For W = H = 510 and i = 254 both are 2: the first rectangle
                        // spans columns 2..4 and rows 0..4, the second columns 0..1 and rows 2..4.
                        const int x = truncMul(255 - i, sx), y = truncMul(255 - i, sy);
                        c.FillRect(rtl::Rect(x, 0, x + bw, y + bh));
                        c.FillRect(rtl::Rect(0, y, x, y + bh));
                        break;
                    }
                    case TGradStyle::gsCornerTopRight: {
                        const int x = truncMul(i, sx), y = truncMul(255 - i, sy);
                        c.FillRect(rtl::Rect(x, 0, x + bw, y + bh));
                        c.FillRect(rtl::Rect(x + bw, y, W, y + bh));
                        break;
                    }
                    case TGradStyle::gsCornerBottomRight: {
                        const int x = truncMul(i, sx), y = truncMul(i, sy);
                        c.FillRect(rtl::Rect(x, y, x + bw, H));
                        c.FillRect(rtl::Rect(x + bw, y, W, y + bh));
                        break;
                    }
                    default: {  // gsCornerBottomLeft
                        const int x = truncMul(255 - i, sx), y = truncMul(i, sy);
                        c.FillRect(rtl::Rect(x, y, x + bw, H));
                        c.FillRect(rtl::Rect(0, y, x, y + bh));
                        break;
                    }
                }
            }
            if (columnsOnly) {
                // Each copy doubles the finished rows, and since rows never exceeds done, source
                // and target do not overlap. For H = 100 the copies are 1, 2, 4, 8, 16 and 32
                // rows, then the 36 that remain.
                for (int done = 1; done < H; done *= 2) {
                    const int rows = std::min(done, H - done);
                    c.CopyRect(rtl::Rect(0, done, W, done + rows), rtl::Rect(0, 0, W, rows));
                }
            }
            break;
        }

        case TGradStyle::gsDiagonalFalling:
        case TGradStyle::gsDiagonalRising: {
            const float sx = static_cast<float>(W) / 127.0f;
            const float sy = static_cast<float>(H) / 127.0f;
            const int bw = static_cast<int>(std::trunc(static_cast<double>(sx) + 1.0));
            const int bh = static_cast<int>(std::trunc(static_cast<double>(sy) + 1.0));
            // One pass of k yields bands k and k + 128, but they must be painted in index order
            // for later bands to cover the overlap of earlier ones. Hence the shapes are collected
            // first.
            std::vector<std::vector<rtl::TPoint>> q(256);
            for (int k = 0; k <= 127; ++k) {
                const int x = truncMul(k, sx);
                const auto lo = static_cast<std::size_t>(k);
                const auto hi = static_cast<std::size_t>(k + 128);
                if (FStyle == TGradStyle::gsDiagonalFalling) {
                    const int y = truncMul(k, sy);
                    // The lower half of the table runs from the top left corner to the middle
                    // diagonal, the upper half from there to the bottom right. For W = H = 254 and
                    // k = 10, entry 10 joins (20, 0)-(23, 0) to the left edge at 20..23, and entry
                    // 138 joins the right edge at 20..23 to the bottom edge.
                    q[lo] = {{x, 0}, {x + bw, 0}, {0, y + bh}, {0, y}};
                    q[hi] = {{W, y}, {W, y + bh}, {x + bw, H}, {x, H}};
                } else {
                    // Counting y down from the bottom turns the bands the other way: entry 0 lies
                    // at the bottom left corner and entry 255 at the top right.
                    const int y = truncMul(127 - k, sy);
                    q[lo] = {{x, H}, {x + bw, H}, {0, y}, {0, y + bh}};
                    q[hi] = {{W, y + bh}, {W, y}, {x + bw, 0}, {x, 0}};
                }
            }
            c.PenClear(true);
            for (int i = 0; i <= 255; ++i) {
                c.Brush(i);
                c.Polygon(q[static_cast<std::size_t>(i)]);
            }
            break;
        }

        case TGradStyle::gsEllipse: {
            c.PenClear(true);
            const int M = W / 2 - 2;
            // Leaving here also keeps M out of the division below; a width of 4 gives M = 0.
            if (M <= 2) break;  // not one ellipse fits
            const float ratio = static_cast<float>(H) / static_cast<float>(W);
            const float step = 255.0f / static_cast<float>(M);
            int x = 1, y = 1;
            // Ellipses go from the outside in, each covering the middle of the last. The inset is
            // updated after drawing, so each ellipse uses that of the step before. For W = 104, H
            // = 52 and step width 1, i = 2 draws entry 10 inset by (1, 1), then i = 3 draws entry
            // 15 inset by (2, 1).
            for (int i = 2; i < M; i += FStepWidth) {
                c.Brush(truncMul(i, step));
                c.Ellipse(x, y, W - x, H - y);
                y = truncMul(i, ratio);
                x = i;
            }
            break;
        }

        case TGradStyle::gsPyramid: {
            const int cx = W / 2, cy = H / 2;
            const float k = 255.0f / static_cast<float>(W + H);
            // The pen is as wide as the distance between neighbouring rays, so that they meet at
            // the edges of the control.
            c.PenWidth(FStepWidth);
            // Rays run from the top edge to the centre and on to the bottom edge. The index grows
            // with the distance along the edges from the top left corner, so adjoining sides agree
            // at the corners: for W = 310 and H = 200, k is 0.5, giving 155 at the top right, 100
            // at the bottom left and 255 at the bottom right.
            for (int x = 0; x <= W; x += FStepWidth) {
                c.Pen(truncMul(x, k));
                c.MoveTo(x, 0);
                c.LineTo(cx, cy);
                c.Pen(truncMul(x + H, k));
                c.LineTo(x, H);
            }
            for (int y = 0; y <= H; y += FStepWidth) {
                c.Pen(truncMul(y + W, k));
                c.MoveTo(W, y);
                c.LineTo(cx, cy);
                c.Pen(truncMul(y, k));
                // Ends one pixel beyond the left edge, so column 0 is reached even where a line
                // leaves out its end point.
                c.LineTo(-1, y);
            }
            c.PenWidth(1);
            break;
        }
    }
    c.PenClear(false);
}

void TZelGradient::DrawBands(vcl::TCanvas* canvas) {
    CanvasSink sink(canvas, FColorTable);
    drawBandsTo(sink);
}

// Returns the cached geometry, rebuilding it when style, size or step width differ. The reference
// holds until a later call replaces the map.
const TZelGradient::BandMap& TZelGradient::bandMap() {
    const int W = Width(), H = Height();
    // The step width shapes only the ellipses and the pyramid.
    const bool stepped = FStyle == TGradStyle::gsEllipse || FStyle == TGradStyle::gsPyramid;
    // Using 0 for the other styles lets their map survive a change of step width.
    const int step = stepped ? FStepWidth : 0;
    if (FBandMap && FBandMap->style == FStyle && FBandMap->width == W && FBandMap->height == H &&
        FBandMap->stepWidth == step)
        return *FBandMap;
    // Built on the side and moved into place at the very end, so an exception on the way leaves
    // the previous map intact.
    auto m = std::make_unique<BandMap>();
    m->style = FStyle;
    m->width = W;
    m->height = H;
    m->stepWidth = step;
    gfx::Image map(W, H, 0);
    MapSink sink(map);
    drawBandsTo(sink);
    // The state the bands left in the sink is kept with the map, because a replay makes no pen or
    // brush calls of its own from which it could follow.
    m->lastBrush = sink.lastBrush;
    m->lastPen = sink.lastPen;
    m->penPos = sink.pos;
    m->movedPen = sink.moved;
    m->drew = sink.drew;
    // Rows are cut into painted stretches; a stretch of long runs is kept as runs,
    // one of short runs (diagonals, narrow bands) as its pixels' entries.
    m->rowStart.reserve(static_cast<std::size_t>(H) + 1);
    m->likeAbove.assign(static_cast<std::size_t>(H), 0);
    std::vector<Run> stretch;
    for (int y = 0; y < H; ++y) {
        // Row y owns the runs from rowStart[y] up to rowStart[y + 1]; the extra entry added after
        // the loop closes the last row.
        m->rowStart.push_back(m->runs.size());
        uint32_t* row = map.Row(y);
        // Single pixels come back from the rasterizer marked opaque: the entry is
        // in the colour bits.
        for (int x = 0; x < W; ++x) row[x] &= 0x00FFFFFFu;
        bool full = true;
        for (int x = 0; x < W;) {
            if (row[x] == 0) {
                full = false;
                ++x;
                continue;
            }
            const int from = x;
            stretch.clear();
            while (x < W && row[x] != 0) {
                const uint32_t v = row[x];
                int e = x + 1;
                while (e < W && row[e] == v) ++e;
                stretch.push_back({x, e - x, static_cast<int>(v - 1), 0});
                x = e;
            }
            // Runs are kept when they average at least 8 pixels. A stretch of 100 pixels stays as
            // runs with 12 of them (96), but is stored as single entries with 13 (104).
            if (x - from >= 8 * static_cast<int>(stretch.size())) {
                m->runs.insert(m->runs.end(), stretch.begin(), stretch.end());
            } else {
                const std::size_t at = m->entries.size();
                // An index of -1 marks a stretch stored pixel by pixel, whose bytes begin at
                // offset at in entries.
                m->runs.push_back({from, x - from, -1, at});
                m->entries.resize(at + static_cast<std::size_t>(x - from));
                uint8_t* e = m->entries.data() + at;
                for (int i = from; i < x; ++i) *e++ = static_cast<uint8_t>(row[i] - 1);
            }
        }
        // A row with unpainted pixels is not marked, even if it equals the one above: copying it
        // whole would also carry over whatever the target shows in the gaps.
        if (full && y > 0)
            m->likeAbove[static_cast<std::size_t>(y)] =
                std::memcmp(row, map.Row(y - 1), static_cast<std::size_t>(W) * sizeof(uint32_t)) == 0;
    }
    m->rowStart.push_back(m->runs.size());
    FBandMap = std::move(m);
    return *FBandMap;
}

void TZelGradient::DrawGradient(vcl::TCanvas* c) {
    const int W = Width();
    const int H = Height();
    if (W <= 0 || H <= 0) return;
    gfx::Image* img = c->Target();
    const gfx::Clip& clip = c->Clip();
    // The runs reproduce the bands exactly only where every write simply replaces
    // the pixel and lands where the bands put it.
    if (!img || img->Width() != W || img->Height() != H || clip.hasEllipse ||
        c->Pen()->Mode() != vcl::TPenMode::pmCopy) {
        DrawBands(c);
        return;
    }
    // Fetched after the checks above, so a target that takes the fallback does not cause a map to
    // be built.
    const BandMap& m = bandMap();
    int x0 = 0, y0 = 0, x1 = W, y1 = H;
    if (clip.hasRect) {
        x0 = std::max(x0, clip.rect.Left);
        y0 = std::max(y0, clip.rect.Top);
        x1 = std::min(x1, clip.rect.Right);
        y1 = std::min(y1, clip.rect.Bottom);
    }
    const bool fullRows = x0 == 0 && x1 == W;
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = img->Row(y);
        const auto yi = static_cast<std::size_t>(y);
        // The row above can be copied only if this call has drawn it, hence y > y0; above the clip
        // the image may hold anything. Full width is needed because the copy spans the entire row.
        if (fullRows && y > y0 && m.likeAbove[yi]) {
            std::memcpy(row, img->Row(y - 1), static_cast<std::size_t>(W) * sizeof(uint32_t));
            continue;
        }
        for (std::size_t r = m.rowStart[yi]; r < m.rowStart[yi + 1]; ++r) {
            const Run& run = m.runs[r];
            // Cuts the run to the clip. A run at 10 of length 20 under a clip of 15..25 gives a =
            // 15 and b = 25, and a pixel-wise stretch then skips its first 5 entries.
            const int a = std::max(run.x, x0), b = std::min(run.x + run.length, x1);
            if (a >= b) continue;
            if (run.index >= 0) {
                fillPixels(row + a, b - a, FPixels[static_cast<std::size_t>(run.index)]);
            } else {
                const uint8_t* e = m.entries.data() + run.offset + static_cast<std::size_t>(a - run.x);
                for (int x = a; x < b; ++x) row[x] = FPixels[*e++];
            }
        }
    }
    // Leave the canvas as the bands would have left it, and tell it about the change.
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    // An index of -1 means the style did not set that colour: the pyramid uses only the pen, the
    // others only the brush. The canvas then keeps the colour it had.
    if (m.lastBrush >= 0) c->Brush()->SetColor(FColorTable[static_cast<std::size_t>(m.lastBrush)]);
    if (m.lastPen >= 0) c->Pen()->SetColor(FColorTable[static_cast<std::size_t>(m.lastPen)]);
    if (m.movedPen) c->SetPenPos(m.penPos);
    if (m.drew) c->FillRect(rtl::Rect(0, 0, 0, 0));  // paints nothing; reports the change
}

void TZelGradient::Paint() {
    const int W = Width();
    const int H = Height();
    if (W <= 0 || H <= 0) return;
    if (!FBuffered || !FBuffer) {
        DrawGradient(Canvas());
        return;
    }
    // The size doubles as the validity mark of the buffer: while it matches, the stored picture is
    // shown again without drawing any gradient.
    if (W != FBufferWidth || H != FBufferHeight) {
        FBufferWidth = W;
        FBufferHeight = H;
        // Matching the control's size exactly is also what DrawGradient asks of a target before it
        // replays runs instead of drawing bands.
        FBuffer->SetSize(W, H);
        // The ellipses leave the corners out: they stay see-through in the buffer
        // and are left unpainted on the control, as without a buffer.
        if (FStyle == TGradStyle::gsEllipse) FBuffer->Image().Fill(0);
        DrawGradient(FBuffer->Canvas());
    }
    if (FStyle == TGradStyle::gsEllipse)
        Canvas()->Draw(0, 0, FBuffer.get());
    else
        Canvas()->CopyRect(rtl::Rect(0, 0, W, H), FBuffer->Canvas(), rtl::Rect(0, 0, W, H));
}

}  // namespace ZelGrad
