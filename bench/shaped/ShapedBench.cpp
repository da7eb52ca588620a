// Renders each gradient style at 170 x 117 (the demo's size) side by side with a
// QPainter fill of the same rectangle by the fitting Qt gradient, and a colour
// button's press repaint beside a QPushButton repaint. Prints the ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QConicalGradient>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "ZelColBtn/ZelColBtn.h"
#include "ZelGrad/ZelGrad.h"
#include "vcl/Forms.h"

namespace {

constexpr int kW = 170, kH = 117;

struct BenchGradient : ZelGrad::TZelGradient {
    using TZelGradient::TZelGradient;
    void Render(vcl::TCanvas* c) { DrawGradient(c); }
    void RenderBands(vcl::TCanvas* c) { DrawBands(c); }
};

BenchGradient* MakeGradient(int style) {
    auto* g = new BenchGradient(nullptr);
    g->SetBounds(0, 0, kW, kH);
    g->SetStartColor(vcl::clYellow);
    g->SetEndColor(vcl::clTeal);
    g->SetStyle(static_cast<ZelGrad::TGradStyle>(style));
    return g;
}

// A repaint: the size and style are those of the last paint.
void BM_Gradient(benchmark::State& st) {
    std::unique_ptr<BenchGradient> g(MakeGradient(static_cast<int>(st.range(0))));
    vcl::TBitmap bmp(kW, kH);
    for (auto _ : st) {
        g->Render(bmp.Canvas());
        benchmark::ClobberMemory();
    }
}

// A paint after a resize (117 and 118 rows in turn), which builds the runs anew.
void BM_GradientResized(benchmark::State& st) {
    std::unique_ptr<BenchGradient> g(MakeGradient(static_cast<int>(st.range(0))));
    vcl::TBitmap a(kW, kH), b(kW, kH + 1);
    bool odd = false;
    for (auto _ : st) {
        odd = !odd;
        g->SetBounds(0, 0, kW, odd ? kH + 1 : kH);
        g->Render(odd ? b.Canvas() : a.Canvas());
        benchmark::ClobberMemory();
    }
}

// The bands drawn one by one through the canvas (clipped canvases take this way).
void BM_GradientBands(benchmark::State& st) {
    std::unique_ptr<BenchGradient> g(MakeGradient(static_cast<int>(st.range(0))));
    vcl::TBitmap bmp(kW, kH);
    for (auto _ : st) {
        g->RenderBands(bmp.Canvas());
        benchmark::ClobberMemory();
    }
}

// The Qt gradient that fits each style: linear along the style's axis, radial
// for the ellipses, conical for the pyramid.
void BM_QPainter(benchmark::State& st) {
    const auto style = static_cast<ZelGrad::TGradStyle>(st.range(0));
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    QGradient* grad = nullptr;
    QLinearGradient lin;
    QRadialGradient rad(kW / 2.0, kH / 2.0, kW / 2.0);
    QConicalGradient con(kW / 2.0, kH / 2.0, 0);
    using S = ZelGrad::TGradStyle;
    switch (style) {
        case S::gsHorizontal: lin = QLinearGradient(0, 0, kW, 0); grad = &lin; break;
        case S::gsVertical: lin = QLinearGradient(0, 0, 0, kH); grad = &lin; break;
        case S::gsEllipse: grad = &rad; break;
        case S::gsPyramid: grad = &con; break;
        default: lin = QLinearGradient(0, 0, kW, kH); grad = &lin; break;
    }
    grad->setColorAt(0, Qt::yellow);
    grad->setColorAt(1, QColor(0, 128, 128));
    for (auto _ : st) {
        QPainter p(&img);
        p.fillRect(QRect(0, 0, kW, kH), *grad);
        p.end();
        benchmark::ClobberMemory();
    }
}

struct BenchColorButton : ZelColBtn::TZelColorButton {
    using TZelColorButton::TZelColorButton;
    void PaintNow() { Paint(); }
};

void BM_ColorButton_PressRepaint(benchmark::State& st) {
    vcl::TForm form(nullptr);
    auto* b = new BenchColorButton(&form);
    b->SetParent(&form);
    b->SetBounds(0, 0, 145, 45);
    b->SetCaption("ZelColorButton1");
    b->SetColor(vcl::clBlue);
    b->SetBevelWidth(3);
    b->Snapshot();
    bool down = false;
    for (auto _ : st) {
        down = !down;
        b->SetDown(down);  // border, bevel and the face shifted by one pixel
        benchmark::ClobberMemory();
    }
}

void BM_QPushButton_Repaint(benchmark::State& st) {
    QPushButton button("ZelColorButton1");
    button.resize(145, 45);
    QImage img(145, 45, QImage::Format_ARGB32_Premultiplied);
    bool down = false;
    for (auto _ : st) {
        down = !down;
        button.setDown(down);
        button.render(&img);
        benchmark::ClobberMemory();
    }
}

const char* const kStyleNames[] = {"CornerTopLeft", "CornerTopRight", "CornerBottomRight", "CornerBottomLeft",
                                   "DiagonalRising", "DiagonalFalling", "Ellipse", "Horizontal", "Pyramid",
                                   "Vertical"};

}  // namespace

BENCHMARK(BM_Gradient)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GradientResized)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GradientBands)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainter)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColorButton_PressRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPushButton_Repaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qw_bench::RatioReporter rep;
    for (int i = 0; i < 10; ++i)
        rep.Compare("BM_Gradient/" + std::to_string(i), "BM_QPainter/" + std::to_string(i),
                    std::string("gradient ") + kStyleNames[i]);
    for (int i = 0; i < 10; ++i)
        rep.Compare("BM_GradientResized/" + std::to_string(i), "BM_QPainter/" + std::to_string(i),
                    std::string("gradient after resize ") + kStyleNames[i]);
    for (int i = 0; i < 10; ++i)
        rep.Compare("BM_GradientBands/" + std::to_string(i), "BM_QPainter/" + std::to_string(i),
                    std::string("gradient band by band ") + kStyleNames[i]);
    rep.Compare("BM_ColorButton_PressRepaint", "BM_QPushButton_Repaint", "colour button press / QPushButton repaint");
    return qw_bench::RunBenchmarks(argc, argv, rep);
}
