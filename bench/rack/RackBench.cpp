// The LED display's repaint against a QLCDNumber of the same size and digit
// count, and the LED meter's position change (which paints at once) against a
// QProgressBar's setValue plus repaint, each peer rendered into a QImage of the
// control's size. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLCDNumber>
#include <QProgressBar>

#include <cstdlib>

#include "RackCtls/RackCtls.h"
#include "RatioReporter.h"
#include "vcl/Forms.h"

namespace {

// Exposes a full repaint: the cleared backing image, then the paint handler.
struct BenchDisplay : RackCtls::TLEDDisplay {
    using TLEDDisplay::TLEDDisplay;
    void RepaintNow() {
        PaintBacking();
        Paint();
    }
};

void BM_LEDDisplay_Repaint(benchmark::State& st) {
    vcl::TForm form(nullptr);
    auto* d = new BenchDisplay(&form);
    d->SetParent(&form);
    d->SetBounds(100, 16, 168, 36);  // the demo's display: 6 digits, 2 decimals
    d->SetFractionDigits(2);
    d->SetValue(1234.56L);
    d->Snapshot();
    for (auto _ : st) {
        d->RepaintNow();
        benchmark::ClobberMemory();
    }
}

void BM_QLCDNumber_Repaint(benchmark::State& st) {
    QLCDNumber lcd(7);  // six digits and the decimal point
    lcd.setSegmentStyle(QLCDNumber::Filled);
    lcd.setSmallDecimalPoint(true);
    lcd.resize(168, 36);
    lcd.display("1234.56");
    QImage img(168, 36, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        img.fill(Qt::black);
        lcd.render(&img);
        benchmark::ClobberMemory();
    }
}

void BM_LEDMeter_Position(benchmark::State& st) {
    vcl::TForm form(nullptr);
    auto* m = new RackCtls::TLEDMeter(&form);
    m->SetParent(&form);
    m->SetBounds(188, 35, 183, 16);
    m->Snapshot();
    int16_t p = 0;
    for (auto _ : st) {
        p = static_cast<int16_t>((p + 7) % 101);
        m->SetPosition(p);
        benchmark::ClobberMemory();
    }
}

void BM_QProgressBar_Position(benchmark::State& st) {
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setTextVisible(false);
    bar.resize(183, 16);
    QImage img(183, 16, QImage::Format_ARGB32_Premultiplied);
    int p = 0;
    for (auto _ : st) {
        p = (p + 7) % 101;
        bar.setValue(p);
        bar.render(&img);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_LEDDisplay_Repaint);
BENCHMARK(BM_QLCDNumber_Repaint);
BENCHMARK(BM_LEDMeter_Position);
BENCHMARK(BM_QProgressBar_Position);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qw_bench::RatioReporter rep;
    rep.Compare("BM_LEDDisplay_Repaint", "BM_QLCDNumber_Repaint", "LEDDisplay_Repaint / QLCDNumber_Repaint");
    rep.Compare("BM_LEDMeter_Position", "BM_QProgressBar_Position", "LEDMeter_Position / QProgressBar_Position");
    return qw_bench::RunBenchmarks(argc, argv, rep);
}
