// One day change of the calendar: the moon phase over three days of 24 hourly
// steps, rise, transit and set of Moon and Sun, and both distances, for one
// state's position, with the classic and with the precise rise and set. Side by
// side with libnova computing the same outputs.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include <libnova/earth.h>
#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/solar.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "rtl/SysUtils.h"
#include "ZelCal/ZelCalCore.h"

namespace {

constexpr double kFirstDay = 730120.0;  // 1 January 2000 (1.0 = 1 January of the year 1)
constexpr double kJDOffset = 1721424.5; // Julian Day minus TDateTime
constexpr int kDays = 3650;

void BM_DayChange_Quellwerk(benchmark::State& state) {
    ZelCal::TDayData data;
    int i = 0;
    for (auto _ : state) {
        const double date = kFirstDay + (i++ % kDays) + 0.5;
        ZelCal::CalcDayData(date, ZelCal::TBundesland::Nordrhein_Westfalen, false, true, data);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_DayChange_Quellwerk)->Unit(benchmark::kMicrosecond);

// The same with the precise rise, transit and set (the calendar's PreciseAstroData).
void BM_DayChange_QuellwerkPrecise(benchmark::State& state) {
    ZelCal::TDayData data;
    int i = 0;
    for (auto _ : state) {
        const double date = kFirstDay + (i++ % kDays) + 0.5;
        ZelCal::CalcDayData(date, ZelCal::TBundesland::Nordrhein_Westfalen, false, true, data, true);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_DayChange_QuellwerkPrecise)->Unit(benchmark::kMicrosecond);

struct TNovaDay {
    int Phase;
    ln_rst_time Moon, Sun;
    double MoonKm, SunAU;
};

double NovaMinDisk(double dayJD) {
    double kmin = 0;
    for (int h = 0; h < 24; ++h) {
        const double k = ln_get_lunar_disk(dayJD + h / 24.0);
        if (h == 0 || k < kmin) kmin = k;
    }
    return kmin;
}

void BM_DayChange_libnova(benchmark::State& state) {
    ln_lnlat_posn observer{7.5, 51.6};  // east longitude positive
    TNovaDay out{};
    int i = 0;
    for (auto _ : state) {
        const double jd = kFirstDay + (i++ % kDays) + 0.5 + kJDOffset;
        const double day0 = std::floor(jd - 0.5) + 0.5;
        const double P = NovaMinDisk(day0 - 1), K0 = NovaMinDisk(day0), N = NovaMinDisk(day0 + 1);
        out.Phase = P > K0 ? (N > K0 ? 0 : 3) : (N >= K0 ? 1 : 2);
        out.MoonKm = ln_get_lunar_earth_dist(jd);
        ln_get_lunar_rst(jd, &observer, &out.Moon);
        out.SunAU = ln_get_earth_solar_dist(jd);
        ln_get_solar_rst(jd, &observer, &out.Sun);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DayChange_libnova)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qw_bench::RatioReporter rep;
    rep.Compare("BM_DayChange_Quellwerk", "BM_DayChange_libnova", "Day change: Quellwerk / libnova");
    rep.Compare("BM_DayChange_QuellwerkPrecise", "BM_DayChange_Quellwerk", "Day change: precise / classic");
    rep.Compare("BM_DayChange_QuellwerkPrecise", "BM_DayChange_libnova", "Day change: precise / libnova");
    return qw_bench::RunBenchmarks(argc, argv, rep);
}
