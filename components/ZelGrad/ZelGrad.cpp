#include "ZelGrad/ZelGrad.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZelGrad {

namespace {

// Trunc of an integer times a single-precision step, the product taken in double.
int truncMul(double k, float step) { return static_cast<int>(std::trunc(k * static_cast<double>(step))); }

// Table index, kept inside the table against rounding at the far end.
std::size_t tableIndex(int k) { return static_cast<std::size_t>(std::clamp(k, 0, 255)); }

}  // namespace

TZelGradient::TZelGradient(rtl::TComponent* owner) : vcl::TGraphicControl(owner) {
    SetBounds(Left(), Top(), 100, 80);
    FBufferWidth = 0;
    FBufferHeight = 0;
    FBuffer = std::make_unique<vcl::TBitmap>();
    BuildColorTable();
}

TZelGradient::~TZelGradient() = default;

// ---- properties ---------------------------------------------------------------

void TZelGradient::Changed() {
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
    Changed();
}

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

void TZelGradient::BuildColorTable() { FColorTable = ZelGrad::BuildColorTable(FStartColor, FEndColor, FDirection); }

// ---- drawing ------------------------------------------------------------------

void TZelGradient::DrawGradient(vcl::TCanvas* c) {
    const int W = Width();
    const int H = Height();
    // An empty control has nothing to show (and the step sizes would divide by zero).
    if (W <= 0 || H <= 0) return;
    const auto color = [this](int k) { return FColorTable[tableIndex(k)]; };
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
    c->Brush()->SetStyle(vcl::TBrushStyle::bsSolid);

    switch (FStyle) {
        case TGradStyle::gsHorizontal:
        case TGradStyle::gsVertical:
        case TGradStyle::gsCornerTopLeft:
        case TGradStyle::gsCornerTopRight:
        case TGradStyle::gsCornerBottomRight:
        case TGradStyle::gsCornerBottomLeft: {
            const float sx = static_cast<float>(W) / 255.0f;
            const float sy = static_cast<float>(H) / 255.0f;
            const int bw = static_cast<int>(std::trunc(static_cast<double>(sx) + 1.0));
            const int bh = static_cast<int>(std::trunc(static_cast<double>(sy) + 1.0));
            c->Pen()->SetStyle(vcl::TPenStyle::psClear);
            // Band i starts at start(i); a band that the next one covers completely
            // (same start, same size) is not drawn, which changes no pixel.
            const auto start = [&](int i, float step) { return i == 0 ? 0 : truncMul(i - 1, step); };
            // Horizontal bands are whole columns: without a clip the first row is
            // drawn and then copied down, which gives the same pixels.
            const gfx::Clip& clip = c->Clip();
            const bool columnsOnly = FStyle == TGradStyle::gsHorizontal && !clip.hasRect && !clip.hasEllipse;
            for (int i = 0; i <= 255; ++i) {
                c->Brush()->SetColor(color(i));
                switch (FStyle) {
                    case TGradStyle::gsVertical: {
                        const int y = start(i, sy);
                        if (i < 255 && start(i + 1, sy) == y) break;
                        c->FillRect(rtl::Rect(0, y, W, y + bh));
                        break;
                    }
                    case TGradStyle::gsHorizontal: {
                        const int x = start(i, sx);
                        if (i < 255 && start(i + 1, sx) == x) break;
                        c->FillRect(rtl::Rect(x, 0, x + bw, columnsOnly ? 1 : H));
                        break;
                    }
                    // Each corner band is an L of two rectangles: the pixels whose centres
                    // lie in the L-shaped polygon around the inner corner (x, y).
                    case TGradStyle::gsCornerTopLeft: {
                        const int x = truncMul(255 - i, sx), y = truncMul(255 - i, sy);
                        c->FillRect(rtl::Rect(x, 0, x + bw, y + bh));
                        c->FillRect(rtl::Rect(0, y, x, y + bh));
                        break;
                    }
                    case TGradStyle::gsCornerTopRight: {
                        const int x = truncMul(i, sx), y = truncMul(255 - i, sy);
                        c->FillRect(rtl::Rect(x, 0, x + bw, y + bh));
                        c->FillRect(rtl::Rect(x + bw, y, W, y + bh));
                        break;
                    }
                    case TGradStyle::gsCornerBottomRight: {
                        const int x = truncMul(i, sx), y = truncMul(i, sy);
                        c->FillRect(rtl::Rect(x, y, x + bw, H));
                        c->FillRect(rtl::Rect(x + bw, y, W, y + bh));
                        break;
                    }
                    default: {  // gsCornerBottomLeft
                        const int x = truncMul(255 - i, sx), y = truncMul(i, sy);
                        c->FillRect(rtl::Rect(x, y, x + bw, H));
                        c->FillRect(rtl::Rect(0, y, x, y + bh));
                        break;
                    }
                }
            }
            if (columnsOnly) {
                for (int done = 1; done < H; done *= 2) {
                    const int rows = std::min(done, H - done);
                    c->CopyRect(rtl::Rect(0, done, W, done + rows), c, rtl::Rect(0, 0, W, rows));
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
            std::vector<std::vector<rtl::TPoint>> q(256);
            for (int k = 0; k <= 127; ++k) {
                const int x = truncMul(k, sx);
                const auto lo = static_cast<std::size_t>(k);
                const auto hi = static_cast<std::size_t>(k + 128);
                if (FStyle == TGradStyle::gsDiagonalFalling) {
                    const int y = truncMul(k, sy);
                    q[lo] = {{x, 0}, {x + bw, 0}, {0, y + bh}, {0, y}};
                    q[hi] = {{W, y}, {W, y + bh}, {x + bw, H}, {x, H}};
                } else {
                    const int y = truncMul(127 - k, sy);
                    q[lo] = {{x, H}, {x + bw, H}, {0, y}, {0, y + bh}};
                    q[hi] = {{W, y + bh}, {W, y}, {x + bw, 0}, {x, 0}};
                }
            }
            c->Pen()->SetStyle(vcl::TPenStyle::psClear);
            for (int i = 0; i <= 255; ++i) {
                c->Brush()->SetColor(color(i));
                c->Polygon(q[static_cast<std::size_t>(i)]);
            }
            break;
        }

        case TGradStyle::gsEllipse: {
            c->Pen()->SetStyle(vcl::TPenStyle::psClear);
            const int M = W / 2 - 2;
            if (M <= 2) break;  // not one ellipse fits
            const float ratio = static_cast<float>(H) / static_cast<float>(W);
            const float step = 255.0f / static_cast<float>(M);
            int x = 1, y = 1;
            for (int i = 2; i < M; i += FStepWidth) {
                c->Brush()->SetColor(color(truncMul(i, step)));
                c->Ellipse(x, y, W - x, H - y);
                y = truncMul(i, ratio);
                x = i;
            }
            break;
        }

        case TGradStyle::gsPyramid: {
            const int cx = W / 2, cy = H / 2;
            const float k = 255.0f / static_cast<float>(W + H);
            c->Pen()->SetWidth(FStepWidth);
            for (int x = 0; x <= W; x += FStepWidth) {
                c->Pen()->SetColor(color(truncMul(x, k)));
                c->MoveTo(x, 0);
                c->LineTo(cx, cy);
                c->Pen()->SetColor(color(truncMul(x + H, k)));
                c->LineTo(x, H);
            }
            for (int y = 0; y <= H; y += FStepWidth) {
                c->Pen()->SetColor(color(truncMul(y + W, k)));
                c->MoveTo(W, y);
                c->LineTo(cx, cy);
                c->Pen()->SetColor(color(truncMul(y, k)));
                c->LineTo(-1, y);
            }
            c->Pen()->SetWidth(1);
            break;
        }
    }
    c->Pen()->SetStyle(vcl::TPenStyle::psSolid);
}

void TZelGradient::Paint() {
    const int W = Width();
    const int H = Height();
    if (W <= 0 || H <= 0) return;
    if (!FBuffered || !FBuffer) {
        DrawGradient(Canvas());
        return;
    }
    if (W != FBufferWidth || H != FBufferHeight) {
        FBufferWidth = W;
        FBufferHeight = H;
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
