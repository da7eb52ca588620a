// How exact are the calendar's astronomy figures? Compares the sun and moon
// rise, transit and set times, both distances and the season starts with
// libnova for the 16 state positions over 1950..2050, for the calendar's
// routines and for the precise ones ("P").
//
// Usage: astro_accuracy [step-in-days]   (default 1: every day)
// All times are compared in Universal Time (no zone offset). libnova keeps
// static caches and is not thread-safe, so each state runs in a process of its own.
#include <libnova/earth.h>
#include <libnova/lunar.h>
#include <libnova/nutation.h>
#include <libnova/precession.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rtl/SysUtils.h"
#include "ZelCal/ZelCalCore.h"

namespace {

constexpr double kJDOffset = 1721424.5;  // Julian Day minus TDateTime

struct TSeries {
    const char* Name;
    const char* Unit;
    std::vector<double> Diff;  // signed
};

enum {
    SunRise, SunTransit, SunSet, MoonRise, MoonTransit, MoonSet, SunDist, MoonDist, Seasons,
    RefSunRise, RefSunTransit, RefSunSet, RefMoonRise, RefMoonTransit, RefMoonSet, SeasonsUT,
    PreSunRise, PreSunTransit, PreSunSet, PreMoonRise, PreMoonTransit, PreMoonSet, PreSeasons, SeriesCount
};

struct TResult {
    std::vector<double> Diff[SeriesCount];
    long MoonNoRise = 0, MoonNoSet = 0, StateDays = 0, Circumpolar = 0, RefMissed = 0;
    std::vector<double> NoEventGap;  // |calendar - nearest libnova event| on days without one, seconds
    std::vector<double> PreNoEventGap;  // the same for the precise routines, against the reference
};

// Nearest of the candidate instants (Julian Days) to t; returns the gap in seconds.
double Nearest(double t, const std::vector<double>& c, double& best) {
    double gap = 1e30;
    for (double x : c)
        if (std::fabs(x - t) < gap) { gap = std::fabs(x - t); best = x; }
    return gap * 86400;
}

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Julian Day in dynamical time of a Universal Time Julian Day (the Delta T of
// the calendar unit, which follows the observed values; libnova's own
// extrapolation is a minute off by 2020).
double DynamicalOf(double jdUT) {
    return jdUT + static_cast<double>(AstroCalc::DeltaT(jdUT - kJDOffset)) / 86400.0;
}

// Apparent place of date from a geocentric place on the ecliptic and equinox of
// J2000 (what libnova's VSOP87 and ELP 2000-82 give): to the equator of J2000,
// precession to the date (ln_get_equ_prec), then nutation.
void PlaceOfDate(double jdTT, double lng, double lat, double& ra, double& dec) {
    const double eps2000 = 23.4392911 * kDeg;
    const double l = lng * kDeg, b = lat * kDeg;
    ln_equ_posn j2000{std::atan2(std::sin(l) * std::cos(eps2000) - std::tan(b) * std::sin(eps2000), std::cos(l)) / kDeg,
                      std::asin(std::sin(b) * std::cos(eps2000) + std::cos(b) * std::sin(eps2000) * std::sin(l)) / kDeg};
    if (j2000.ra < 0) j2000.ra += 360.0;
    ln_equ_posn date;
    ln_get_equ_prec(&j2000, jdTT, &date);
    ln_nutation n;
    ln_get_nutation(jdTT, &n);
    const double eps = (n.ecliptic + n.obliquity) * kDeg, a = date.ra * kDeg, d = date.dec * kDeg;
    ra = date.ra + ((std::cos(eps) + std::sin(eps) * std::sin(a) * std::tan(d)) * n.longitude -
                    std::cos(a) * std::tan(d) * n.obliquity);
    dec = date.dec + std::sin(eps) * std::cos(a) * n.longitude + std::sin(a) * n.obliquity;
}

// The Sun's apparent place of date at a Universal Time instant (aberration
// -20.4898"/R).
void SunOfDate(double jd, double& ra, double& dec) {
    const double tt = DynamicalOf(jd);
    ln_helio_posn h;
    ln_get_earth_helio_coords(tt, &h);
    PlaceOfDate(tt, h.L + 180.0 - 20.4898 / 3600.0 / h.R, -h.B, ra, dec);
}

// The same for the Moon (geocentric); also its horizontal parallax in degrees.
void MoonOfDate(double jd, double& ra, double& dec, double& parallax) {
    const double tt = DynamicalOf(jd);
    ln_lnlat_posn e;
    ln_get_lunar_ecl_coords(tt, &e, 0);
    PlaceOfDate(tt, e.lng, e.lat, ra, dec);
    parallax = std::asin(6378.14 / ln_get_lunar_earth_dist(tt)) * 180.0 / 3.14159265358979323846;
}

// Altitude (event 0/1) or hour angle (event 2) of the body minus its target:
// Sun -0.8333 deg; Moon 0.7275 * parallax - 34' (geocentric places).
double Condition(bool moon, double jd, const ln_lnlat_posn& obs, int event) {
    double ra, dec, par = 0;
    if (moon) MoonOfDate(jd, ra, dec, par);
    else SunOfDate(jd, ra, dec);
    const double H = std::remainder(ln_get_apparent_sidereal_time(jd) * 15.0 + obs.lng - ra, 360.0);
    if (event == 2) return H;
    const double h = std::asin(std::sin(obs.lat * kDeg) * std::sin(dec * kDeg) +
                               std::cos(obs.lat * kDeg) * std::cos(dec * kDeg) * std::cos(H * kDeg)) / kDeg;
    return moon ? h - (0.7275 * par - 34.0 / 60.0) : h + 0.8333;
}

// Root of Condition within +-1 hour of guess, to 0.01 s; NaN when not bracketed.
// Regula falsi with the Illinois step: a handful of (slow) lunar positions.
double Reference(bool moon, double guess, const ln_lnlat_posn& obs, int event) {
    double a = guess - 1.0 / 24, b = guess + 1.0 / 24;
    double fa = Condition(moon, a, obs, event), fb = Condition(moon, b, obs, event);
    if ((fa < 0) == (fb < 0)) return std::nan("");
    int side = 0;
    for (int i = 0; i < 60 && b - a > 0.01 / 86400; ++i) {
        const double m = (a * fb - b * fa) / (fb - fa), fm = Condition(moon, m, obs, event);
        if (fm == 0) return m;
        if ((fa < 0) == (fm < 0)) {
            a = m; fa = fm;
            if (side == -1) fb /= 2;
            side = -1;
        } else {
            b = m; fb = fm;
            if (side == 1) fa /= 2;
            side = 1;
        }
        if (std::fabs(fm) < 1e-7) return m;  // 1e-7 degree: well under 0.01 s
    }
    return 0.5 * (a + b);
}

void RunState(int s, int step, double first, double last, TResult& out) {
    const ZelCal::TBundesland b = static_cast<ZelCal::TBundesland>(s);
    const long double phi = ZelCal::BundeslandLatitude(b), L = ZelCal::BundeslandLongitude(b);
    ln_lnlat_posn obs{static_cast<double>(-L), static_cast<double>(phi)};
    for (double d = first; d <= last; d += step) {
        const double jd0 = d + kJDOffset;
        ++out.StateDays;
        // libnova's events of the day before, the day and the day after.
        std::vector<double> cand[6];
        bool circ = false;
        for (double k = -1; k <= 1; k += 0.5) {
            ln_rst_time sun, moon;
            if (ln_get_solar_rst(jd0 + k + 0.5, &obs, &sun) == 0) {
                cand[0].push_back(sun.rise); cand[1].push_back(sun.transit); cand[2].push_back(sun.set);
            } else circ = true;
            if (ln_get_lunar_rst(jd0 + k + 0.5, &obs, &moon) == 0) {
                cand[3].push_back(moon.rise); cand[4].push_back(moon.transit); cand[5].push_back(moon.set);
            } else circ = true;
        }
        if (circ) { ++out.Circumpolar; continue; }
        auto inDay = [&](const std::vector<double>& c) {
            for (double x : c) if (x >= jd0 && x < jd0 + 1) return true;
            return false;
        };
        const bool noRise = !inDay(cand[3]), noSet = !inDay(cand[5]);
        out.MoonNoRise += noRise;
        out.MoonNoSet += noSet;
        try {
            const double part[6] = {
                AstroCalc::CalcSunRise(d, phi, L) + kJDOffset,  AstroCalc::CalcSunTransit(d, phi, L) + kJDOffset,
                AstroCalc::CalcSunSet(d, phi, L) + kJDOffset,   AstroCalc::CalcMoonRise(d, phi, L) + kJDOffset,
                AstroCalc::CalcMoonTransit(d, phi, L) + kJDOffset, AstroCalc::CalcMoonSet(d, phi, L) + kJDOffset,
            };
            const int refEvent[3] = {0, 2, 1};
            for (int e = 0; e < 6; ++e) {
                if ((e == 3 && noRise) || (e == 5 && noSet)) continue;
                const double ref = Reference(e >= 3, part[e], obs, refEvent[e % 3]);
                if (std::isfinite(ref)) out.Diff[RefSunRise + e].push_back((part[e] - ref) * 86400);
                else ++out.RefMissed;
            }
            for (int e = 0; e < 6; ++e) {
                double best = 0;
                const double gap = Nearest(part[e], cand[e], best);
                if ((e == 3 && noRise) || (e == 5 && noSet)) { out.NoEventGap.push_back(gap); continue; }
                out.Diff[e].push_back((part[e] - best) * 86400);
            }
        } catch (const AstroCalc::E_NoRiseSet&) {
            ++out.Circumpolar;
        }
        // The precise routines, against the same reference. On a day without a
        // moonrise or moonset they give the nearest one of the neighbouring day.
        try {
            for (int e = 0; e < 6; ++e) {
                const int body = e >= 3 ? 0 : 1, event = e % 3 == 0 ? 0 : e % 3 == 1 ? 2 : 1;
                const double t = AstroCalc::PreciseRiseTransitSet(d, phi, L, body, event) + kJDOffset;
                const double ref = Reference(body == 0, t, obs, event);
                if (!std::isfinite(ref)) { ++out.RefMissed; continue; }
                if ((e == 3 && noRise) || (e == 5 && noSet)) out.PreNoEventGap.push_back((t - ref) * 86400);
                else out.Diff[PreSunRise + e].push_back((t - ref) * 86400);
            }
        } catch (const AstroCalc::E_NoRiseSet&) {
            ++out.Circumpolar;
        }
        if (s == 0) {  // distances do not depend on the position
            const double noon = d + 0.5;
            out.Diff[SunDist].push_back(static_cast<double>(AstroCalc::SunDistanceAU(noon) * AstroCalc::AstronomicalUnitKm) -
                                        ln_get_earth_solar_dist(noon + kJDOffset) * 149597869.0);
            out.Diff[MoonDist].push_back(static_cast<double>(AstroCalc::MoonDistanceKm(noon)) -
                                         ln_get_lunar_earth_dist(noon + kJDOffset));
        }
    }
}

// Instant near `guess` (JD) at which libnova's apparent solar longitude is `target`.
double NovaSeason(double guess, double target) {
    // Apparent longitude: libnova's VSOP87 geometric longitude (ecliptic of
    // J2000), general precession to the date, nutation, aberration.
    auto f = [&](double jd) {
        ln_helio_posn h;
        ln_get_solar_geom_coords(jd, &h);
        ln_nutation n;
        ln_get_nutation(jd, &n);
        const double T = (jd - 2451545.0) / 36525.0;
        const double prec = (5029.0966 * T + 1.11113 * T * T - 0.000006 * T * T * T) / 3600.0;
        const double lng = h.L + prec + n.longitude - 20.4898 / 3600.0 / h.R;
        return std::fmod(lng - target + 540.0, 360.0) - 180.0;
    };
    double a = guess - 0.5, b = guess + 0.5, fa = f(a), fb = f(b);
    for (int i = 0; i < 60 && b - a > 1e-9; ++i) {
        const double m = 0.5 * (a + b), fm = f(m);
        if ((fa < 0) == (fm < 0)) { a = m; fa = fm; } else { b = m; fb = fm; }
    }
    (void)fb;
    return 0.5 * (a + b);
}

void Report(const char* name, const char* unit, std::vector<double> v) {
    if (v.empty()) { std::printf("%-22s  (no samples)\n", name); return; }
    double mean = 0;
    for (double x : v) mean += x;
    mean /= v.size();
    for (double& x : v) x = std::fabs(x);
    std::sort(v.begin(), v.end());
    auto q = [&](double p) { return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))]; };
    std::printf("%-22s %9zu  median %9.2f  p95 %9.2f  max %9.2f  mean(signed) %+9.2f  %s\n", name, v.size(), q(0.5),
                q(0.95), v.back(), mean, unit);
}

}  // namespace

int main(int argc, char** argv) {
    const int step = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const double first = rtl::EncodeDate(1950, 1, 1), last = rtl::EncodeDate(2050, 12, 31);
    std::vector<TResult> res(ZelCal::BundeslandCount);
    std::vector<FILE*> files;
    std::vector<pid_t> pids;
    std::fflush(stdout);
    for (int s = 0; s < ZelCal::BundeslandCount; ++s) {
        FILE* f = std::tmpfile();
        if (!f) { std::perror("tmpfile"); return 1; }
        const pid_t pid = fork();
        if (pid < 0) { std::perror("fork"); return 1; }
        if (pid == 0) {
            TResult r;
            RunState(s, step, first, last, r);
            const long head[5] = {r.MoonNoRise, r.MoonNoSet, r.StateDays, r.Circumpolar, r.RefMissed};
            std::fwrite(head, sizeof head, 1, f);
            auto put = [&](const std::vector<double>& v) {
                const size_t n = v.size();
                std::fwrite(&n, sizeof n, 1, f);
                if (n) std::fwrite(v.data(), sizeof(double), n, f);
            };
            for (auto& v : r.Diff) put(v);
            put(r.NoEventGap);
            put(r.PreNoEventGap);
            std::fflush(f);
            _exit(0);
        }
        files.push_back(f);
        pids.push_back(pid);
    }
    for (int s = 0; s < ZelCal::BundeslandCount; ++s) {
        int status = 0;
        waitpid(pids[s], &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) { std::fprintf(stderr, "state %d failed\n", s); return 1; }
        FILE* f = files[s];
        std::rewind(f);
        TResult& r = res[s];
        long head[5];
        if (std::fread(head, sizeof head, 1, f) != 1) return 1;
        r.MoonNoRise = head[0]; r.MoonNoSet = head[1]; r.StateDays = head[2]; r.Circumpolar = head[3];
        r.RefMissed = head[4];
        auto get = [&](std::vector<double>& v) {
            size_t n = 0;
            if (std::fread(&n, sizeof n, 1, f) != 1) return false;
            v.resize(n);
            return n == 0 || std::fread(v.data(), sizeof(double), n, f) == n;
        };
        for (auto& v : r.Diff) if (!get(v)) return 1;
        if (!get(r.NoEventGap) || !get(r.PreNoEventGap)) return 1;
        std::fclose(f);
    }

    TResult all;
    for (auto& r : res) {
        for (int i = 0; i < SeriesCount; ++i) all.Diff[i].insert(all.Diff[i].end(), r.Diff[i].begin(), r.Diff[i].end());
        all.MoonNoRise += r.MoonNoRise;
        all.MoonNoSet += r.MoonNoSet;
        all.StateDays += r.StateDays;
        all.Circumpolar += r.Circumpolar;
        all.RefMissed += r.RefMissed;
        all.NoEventGap.insert(all.NoEventGap.end(), r.NoEventGap.begin(), r.NoEventGap.end());
        all.PreNoEventGap.insert(all.PreNoEventGap.end(), r.PreNoEventGap.begin(), r.PreNoEventGap.end());
    }
    for (int y = 1950; y <= 2050; ++y)
        for (int season = 0; season < 4; ++season) {
            const double jd = AstroCalc::SeasonStart(y, season) + kJDOffset;
            const double target = season == 0 ? 270.0 : (season - 1) * 90.0;
            const double tt = NovaSeason(jd, target);  // dynamical time
            const double ut = tt - static_cast<double>(AstroCalc::DeltaT(tt - kJDOffset)) / 86400.0;
            all.Diff[Seasons].push_back((jd - tt) * 86400);
            all.Diff[SeasonsUT].push_back((jd - ut) * 86400);
            const double precise = AstroCalc::PreciseSeasonStart(y, season) + kJDOffset;
            all.Diff[PreSeasons].push_back((precise - ut) * 86400);
        }

    std::printf("Calendar astronomy against libnova, 1950-01-01..2050-12-31, every %d. day, 16 state positions\n", step);
    std::printf("%ld state-days, %ld with a circumpolar result\n\n", all.StateDays, all.Circumpolar);
    std::printf("%-22s %9s  (absolute differences)\n", "quantity", "samples");
    const char* names[SeriesCount] = {"Sun rise (rst)",  "Sun transit (rst)", "Sun set (rst)", "Moon rise (rst)",
                                      "Moon transit (rst)", "Moon set (rst)",          "Sun distance",  "Moon distance",
                                      "Season start",    "Sun rise (ref)",    "Sun transit (ref)", "Sun set (ref)",
                                      "Moon rise (ref)", "Moon transit (ref)", "Moon set (ref)",
                                      "Season start (UT)",
                                      "P Sun rise (ref)", "P Sun transit (ref)", "P Sun set (ref)",
                                      "P Moon rise (ref)", "P Moon transit (ref)", "P Moon set (ref)",
                                      "P Season start (UT)"};
    const char* units[SeriesCount] = {"s", "s", "s", "s", "s", "s", "km", "km", "s", "s", "s", "s", "s", "s", "s",
                                      "s", "s", "s", "s", "s", "s", "s", "s"};
    for (int i = 0; i < SeriesCount; ++i) Report(names[i], units[i], all.Diff[i]);
    std::printf("\nDays without a moonrise: %ld, without a moonset: %ld (of %ld state-days)\n", all.MoonNoRise,
                all.MoonNoSet, all.StateDays);
    Report("  calendar's time there vs nearest event", "s", all.NoEventGap);
    Report("  precise time there vs the reference", "s", all.PreNoEventGap);
    std::printf("(P = the precise routines; Season start = against the instant in dynamical time,\n"
                " Season start (UT) = against the same instant in Universal Time)\n");
    std::printf("Reference root not bracketed within +-1 h: %ld\n", all.RefMissed);
    return 0;
}
