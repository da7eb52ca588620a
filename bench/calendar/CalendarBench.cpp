// The calendar control: a change of the selected day (the date setter with
// its full recomputation, astronomy on) and a full repaint of the grid, the
// repaint next to Qt's QCalendarWidget of the same size rendered into an image.
#include <benchmark/benchmark.h>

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

// Collects the times so that the ratio can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;  // per iteration
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                seconds[r.run_name.function_name] = r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    auto get = [&](const char* n) {
        auto it = rep.seconds.find(n);
        return it == rep.seconds.end() ? 0.0 : it->second;
    };
    const double ours = get("BM_ZelCalendar_Repaint");
    const double peer = get("BM_QCalendarWidget_Repaint");
    const double day = get("BM_ZelCalendar_DayChange");
    if (day > 0) std::printf("\nDay change (astronomy on): %.3f ms\n", day * 1e3);
    if (ours > 0 && peer > 0)
        std::printf("Repaint %dx%d: TZelCalendar / QCalendarWidget = %.3f (%.1f us vs %.1f us; below 1: faster)\n",
                    kWidth, kHeight, ours / peer, ours * 1e6, peer * 1e6);
    benchmark::Shutdown();
    return 0;
}
