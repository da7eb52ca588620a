// gfx primitives against QPainter (aliased, ARGB32 premultiplied) drawing the
// same figures on an image of the same size, in the same run. After the
// benchmarks a table gives the time ratio gfx / Qt per primitive (per call of
// the whole figure set, median of the interleaved repetitions).
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gfx/Raster.h"

namespace {

// Each primitive is timed twice, by GfxBench and by QtBench, over one shared set of figures that
// Shapes builds on first use. RegisterAll turns every Prim value into a gfx/ and a qt/ benchmark
// and hands the same pair of names to the reporter. Nothing is drawn until main passes that
// reporter to RunBenchmarks, so registration has to come first. Both sides draw repeatedly on one
// image and report their own measured time per iteration.
constexpr int kW = 200, kH = 150;
// Alpha is FF in both colours, so the premultiplied and the plain ARGB value are equal and one
// constant serves both sides. Being opaque, a repeated pass over the same figures leaves the same
// pixels.
constexpr uint32_t kPen = 0xFF102030u, kBrush = 0xFFC0C0C0u;

// Coordinates stay inside the kW x kH image; only the extra width of a wide pen can reach past its
// edge.
struct Figures {
    std::vector<rtl::TRect> boxes;
    std::vector<std::pair<rtl::TPoint, rtl::TPoint>> lines;
    std::vector<std::vector<rtl::TPoint>> hexagons;
};

// The figures are built once and live until the program ends, so callers may keep the reference.
// The fixed seed and the single copy give both sides identical work.
const Figures& Shapes() {
    static Figures f = [] {
        Figures s;
        unsigned seed = 12345;
        auto next = [&seed](int n) {
            // Unsigned arithmetic wraps modulo 2^32. The result comes from the upper 16 bits, as
            // the low bits of such a generator repeat after short periods. From seed 12345 the
            // first step gives 54236 there, and next(180) returns 56.
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
        };
        for (int i = 0; i < 64; ++i) {
            // Keeping l at most 179 and t at most 129 leaves next a positive range for the size.
            // With l = 179 the width is 8 + next(13), 8 to 20, so the right edge is at most 199.
            int l = next(kW - 20), t = next(kH - 20);
            s.boxes.push_back(rtl::Rect(l, t, l + 8 + next(kW - l - 8), t + 8 + next(kH - t - 8)));
            s.lines.push_back({rtl::Point(next(kW), next(kH)), rtl::Point(next(kW), next(kH))});
        }
        // Seven-segment-like hexagons: horizontal and vertical bars.
        for (int d = 0; d < 8; ++d) {
            // For d = 0 the horizontal bar spans x 4 to 22 and y 7 to 13, the vertical one x 1 to
            // 7 and y 12 to 65. At d = 7 the horizontal bar ends at x = 190.
            int x = 4 + d * 24, y = 10;
            int w = 18, h = 3;
            s.hexagons.push_back({{x, y}, {x + h, y - h}, {x + w - h, y - h}, {x + w, y}, {x + w - h, y + h}, {x + h, y + h}});
            s.hexagons.push_back({{x, y + 2}, {x + h, y + 2 + h}, {x + h, y + 2 + 50}, {x, y + 55}, {x - h, y + 52}, {x - h, y + 2 + h}});
        }
        return s;
    }();
    return f;
}

// A new value also needs a case in Name, GfxBench and QtBench and an entry in the list in
// RegisterAll. Without its case a benchmark would time an empty switch.
enum class Prim { Line, WideLine, Rectangle, WideRect, FillRect, Polygon, Ellipse, WideEllipse, WideRoundRect, Arc };
const char* Name(Prim p) {
    switch (p) {
        case Prim::Line: return "Line";
        case Prim::WideLine: return "WideLine";
        case Prim::WideRect: return "WideRect";
        case Prim::Rectangle: return "Rectangle";
        case Prim::FillRect: return "FillRect";
        case Prim::Polygon: return "Polygon";
        case Prim::Ellipse: return "Ellipse";
        case Prim::WideEllipse: return "WideEllipse";
        case Prim::WideRoundRect: return "WideRoundRect";
        case Prim::Arc: return "Arc";
    }
    return "?";
}

void GfxBench(benchmark::State& state, Prim prim) {
    // Fetched before the loop, so building the figures is never timed.
    const Figures& f = Shapes();
    gfx::Image img(kW, kH, 0xFFFFFFFFu);
    gfx::Clip clip;
    gfx::PenSpec pen;
    pen.px = kPen;
    gfx::BrushSpec brush{true, kBrush};
    gfx::PenSpec wide = pen;
    wide.width = 3;
    for (auto _ : state) {
        // The clock is read inside the iteration and the result handed to SetIterationTime, which
        // counts only because the benchmark is registered with UseManualTime.
        auto start = std::chrono::steady_clock::now();
        switch (prim) {
            case Prim::Line:
                for (auto& l : f.lines) gfx::Line(img, clip, l.first.X, l.first.Y, l.second.X, l.second.Y, pen);
                break;
            case Prim::WideLine:
                for (auto& l : f.lines) gfx::Line(img, clip, l.first.X, l.first.Y, l.second.X, l.second.Y, wide);
                break;
            case Prim::Rectangle:
                for (auto& b : f.boxes) gfx::Rectangle(img, clip, b, pen, brush);
                break;
            case Prim::WideRect:
                for (auto& b : f.boxes) gfx::Rectangle(img, clip, b, wide, brush);
                break;
            case Prim::FillRect:
                for (auto& b : f.boxes) gfx::FillRect(img, clip, b, kBrush);
                break;
            case Prim::Polygon:
                for (auto& h : f.hexagons) gfx::Polygon(img, clip, h, pen, brush);
                break;
            case Prim::Ellipse:
                for (auto& b : f.boxes) gfx::Ellipse(img, clip, b, pen, brush);
                break;
            case Prim::WideEllipse:
                for (auto& b : f.boxes) gfx::Ellipse(img, clip, b, wide, brush);
                break;
            case Prim::WideRoundRect:
                // The corner size is 12 here and 6 in the Qt case, because drawRoundedRect takes
                // radii.
                for (auto& b : f.boxes) gfx::RoundRect(img, clip, b, 12, 12, wide, brush);
                break;
            case Prim::Arc:
                // The arc runs between the directions of the bottom left and top right corners,
                // which the Qt case expresses as angles.
                for (auto& b : f.boxes)
                    gfx::Arc(img, clip, b, rtl::Point(b.Left, b.Bottom), rtl::Point(b.Right, b.Top), pen);
                break;
        }
        benchmark::DoNotOptimize(img.Bits());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void QtBench(benchmark::State& state, Prim prim) {
    const Figures& f = Shapes();
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    img.fill(0xFFFFFFFFu);
    // One painter serves all iterations, so its setup is not timed, while the setPen and setBrush
    // calls in the cases are, once per figure set.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen{QColor::fromRgba(kPen)};
    pen.setWidth(0);  // cosmetic one-pixel pen
    const QBrush brush{QColor::fromRgba(kBrush)};
    // The wide pen as the platform draws it: round ends and round corners.
    QPen wide{QBrush(QColor::fromRgba(kPen)), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
    // Converted to Qt's type up front to keep the conversion out of the measurement.
    std::vector<QPolygon> polys;
    for (auto& h : f.hexagons) {
        QPolygon q;
        for (auto& pt : h) q << QPoint(pt.X, pt.Y);
        polys.push_back(q);
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        switch (prim) {
            case Prim::Line:
                p.setPen(pen);
                for (auto& l : f.lines) p.drawLine(l.first.X, l.first.Y, l.second.X, l.second.Y);
                break;
            case Prim::WideLine:
                p.setPen(wide);
                for (auto& l : f.lines) p.drawLine(l.first.X, l.first.Y, l.second.X, l.second.Y);
                break;
            case Prim::Rectangle:
                p.setPen(pen);
                p.setBrush(brush);
                // An outlined Qt rectangle covers one pixel more than its width, hence the - 1:
                // Left 10 and Right 30 give width 19 and columns 10 to 29.
                for (auto& b : f.boxes) p.drawRect(b.Left, b.Top, b.Right - b.Left - 1, b.Bottom - b.Top - 1);
                break;
            case Prim::WideRect:
                p.setPen(wide);
                p.setBrush(brush);
                for (auto& b : f.boxes) p.drawRect(b.Left, b.Top, b.Right - b.Left - 1, b.Bottom - b.Top - 1);
                break;
            case Prim::FillRect:
                // No outline is drawn here, so the full width is passed: 20 for Left 10 and Right
                // 30, again columns 10 to 29.
                for (auto& b : f.boxes) p.fillRect(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top, brush);
                break;
            case Prim::Polygon:
                p.setPen(pen);
                p.setBrush(brush);
                // The hexagons are convex, so the fill rule does not affect the result.
                for (auto& q : polys) p.drawPolygon(q, Qt::OddEvenFill);
                break;
            case Prim::Ellipse:
                p.setPen(pen);
                p.setBrush(brush);
                for (auto& b : f.boxes) p.drawEllipse(b.Left, b.Top, b.Right - b.Left - 1, b.Bottom - b.Top - 1);
                break;
            case Prim::WideEllipse:
                p.setPen(wide);
                p.setBrush(brush);
                for (auto& b : f.boxes) p.drawEllipse(b.Left, b.Top, b.Right - b.Left - 1, b.Bottom - b.Top - 1);
                break;
            case Prim::WideRoundRect:
                p.setPen(wide);
                p.setBrush(brush);
                for (auto& b : f.boxes)
                    p.drawRoundedRect(b.Left, b.Top, b.Right - b.Left - 1, b.Bottom - b.Top - 1, 6, 6);
                break;
            case Prim::Arc:
                // Qt counts angles in sixteenths of a degree, counter-clockwise from three
                // o'clock. The arc starts at 225 degrees, bottom left, and sweeps 180 through the
                // bottom and right to 405, which is 45, top right.
                p.setPen(pen);
                for (auto& b : f.boxes)
                    p.drawArc(b.Left, b.Top, b.Right - b.Left - 1, b.Bottom - b.Top - 1, 225 * 16, 180 * 16);
                break;
        }
        benchmark::DoNotOptimize(img.bits());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void RegisterAll(qw_bench::RatioReporter& rep) {
    for (Prim prim : {Prim::Line, Prim::WideLine, Prim::Rectangle, Prim::WideRect, Prim::FillRect, Prim::Polygon,
                      Prim::Ellipse, Prim::WideEllipse, Prim::WideRoundRect, Prim::Arc}) {
        const std::string g = std::string("gfx/") + Name(prim), q = std::string("qt/") + Name(prim);
        // The lambdas run after this loop has ended, so they capture prim by value.
        benchmark::RegisterBenchmark(g.c_str(), [prim](benchmark::State& s) { GfxBench(s, prim); })->UseManualTime();
        benchmark::RegisterBenchmark(q.c_str(), [prim](benchmark::State& s) { QtBench(s, prim); })->UseManualTime();
        rep.Compare(g, q, Name(prim));
    }
}

}  // namespace

// Only shapes are drawn into a QImage, without text or widgets, so no QApplication is created.
int main(int argc, char** argv) {
    qw_bench::RatioReporter rep("Ratios gfx / Qt per primitive (per call of the whole figure set, medians)");
    RegisterAll(rep);
    return qw_bench::RunBenchmarks(argc, argv, rep);
}
