// The calendar control: a change of the selected day (the date setter with
// its full recomputation, astronomy on) and a full repaint of the grid, the
// repaint next to Qt's QCalendarWidget of the same size rendered into an image.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "ZelCal/ZelCalendar.h"
#include "rtl/SysUtils.h"

namespace {

constexpr int kWidth = 191;
constexpr int kHeight = 114;

// A day change: alternates between two days of one month, so every iteration
// recomputes holiday, zodiac, moon phase and the rise, transit and set times.
void BM_ZelCalendar_DayChange(benchmark::State& state) {
    ZelCal::TZelCalendar cal(nullptr);
    const rtl::TDateTime a = rtl::EncodeDate(2001, 12, 24) + 0.5;
    const rtl::TDateTime b = rtl::EncodeDate(2001, 12, 25) + 0.5;
    bool flip = false;
    for (auto _ : state) {
        cal.SetDate(flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(cal.SunRise());
    }
}

// A full repaint of the grid into its backing image.
void BM_ZelCalendar_Repaint(benchmark::State& state) {
    ZelCal::TZelCalendar cal(nullptr);
    cal.SetBounds(0, 0, kWidth, kHeight);
    cal.SetDate(rtl::EncodeDate(2001, 12, 24) + 0.5);
    for (auto _ : state) {
        cal.Invalidate();
        gfx::Image img = cal.Snapshot();
        benchmark::DoNotOptimize(img.Bits());
    }
}

// Qt's month calendar of the same size, rendered into an image.
void BM_QCalendarWidget_Repaint(benchmark::State& state) {
    QCalendarWidget w;
    w.resize(kWidth, kHeight);
    w.setSelectedDate(QDate(2001, 12, 24));
    w.ensurePolished();
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::transparent);
        w.render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
}

BENCHMARK(BM_ZelCalendar_DayChange);
BENCHMARK(BM_ZelCalendar_Repaint);
BENCHMARK(BM_QCalendarWidget_Repaint);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qw_bench::RatioReporter rep;
    rep.Compare("BM_ZelCalendar_Repaint", "BM_QCalendarWidget_Repaint",
                "Repaint " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ": TZelCalendar / QCalendarWidget");
    const int rc = qw_bench::RunBenchmarks(argc, argv, rep);
    const double day = rep.Seconds("BM_ZelCalendar_DayChange");
    if (day > 0) std::printf("\nDay change (astronomy on): %.3f ms\n", day * 1e3);
    return rc;
}
