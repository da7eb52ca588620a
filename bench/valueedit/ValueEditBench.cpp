// The numeric read-out's repaint against a QLCDNumber of the same digits and
// size, and one slider drag step (value change plus repaint) against a
// QSlider of the same size, each peer rendered into a QImage of the control's
// size. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLCDNumber>
#include <QSlider>

#include <cstdlib>

#include "RatioReporter.h"
#include "ZelValEdt/ZelValEdt.h"
#include "vcl/Forms.h"

namespace {

// Exposes a full repaint: the backing image, then the paint handler.
struct BenchReadout : ZelValEdt::TNumericEdit {
    using TNumericEdit::TNumericEdit;
    void RepaintNow() {
        PaintBacking();
        Paint();
    }
};

struct BenchSlider : ZelValEdt::TSliderEdit {
    using TSliderEdit::TSliderEdit;
    void RepaintNow() {
        PaintBacking();
        Paint();
    }
};

void BM_NumericEdit_Repaint(benchmark::State& st) {
    vcl::TForm form(nullptr);
    auto* r = new BenchReadout(&form);
    r->SetParent(&form);
    r->SetBounds(0, 0, 72, 36);  // 6 digits with 2 decimals, as on the demo page
    r->SetNumDigits(6);
    r->SetDecSeparatorPos(2);
    r->SetValue(1234.56L);
    r->Snapshot();
    for (auto _ : st) {
        r->RepaintNow();
        benchmark::ClobberMemory();
    }
}

void BM_QLCDNumber_Repaint(benchmark::State& st) {
    QLCDNumber lcd(7);  // six digits and the decimal point
    lcd.setSegmentStyle(QLCDNumber::Filled);
    lcd.setSmallDecimalPoint(true);
    lcd.resize(72, 36);
    lcd.display("1234.56");
    QImage img(72, 36, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        img.fill(Qt::black);
        lcd.render(&img);
        benchmark::ClobberMemory();
    }
}

void BM_SliderEdit_DragStep(benchmark::State& st) {
    vcl::TForm form(nullptr);
    auto* s = new BenchSlider(&form);
    s->SetParent(&form);
    s->SetBounds(0, 0, 36, 140);
    s->Snapshot();
    int v = 0;
    for (auto _ : st) {
        v = (v + 7) % 256 - 128;
        s->SetValue(v);
        s->RepaintNow();
        benchmark::ClobberMemory();
    }
}

void BM_QSlider_DragStep(benchmark::State& st) {
    QSlider slider(Qt::Vertical);
    slider.setRange(-128, 127);
    slider.setTickPosition(QSlider::TicksBothSides);
    slider.setTickInterval(25);
    slider.resize(36, 140);
    QImage img(36, 140, QImage::Format_ARGB32_Premultiplied);
    int v = 0;
    for (auto _ : st) {
        v = (v + 7) % 256 - 128;
        slider.setSliderPosition(v);
        slider.render(&img);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_NumericEdit_Repaint);
BENCHMARK(BM_QLCDNumber_Repaint);
BENCHMARK(BM_SliderEdit_DragStep);
BENCHMARK(BM_QSlider_DragStep);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qw_bench::RatioReporter rep;
    rep.Compare("BM_NumericEdit_Repaint", "BM_QLCDNumber_Repaint", "NumericEdit_Repaint / QLCDNumber_Repaint");
    rep.Compare("BM_SliderEdit_DragStep", "BM_QSlider_DragStep", "SliderEdit_DragStep / QSlider_DragStep");
    return qw_bench::RunBenchmarks(argc, argv, rep);
}
