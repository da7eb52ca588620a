// A TZelLabel paint (the big embossed caption of the demo's label page) and the
// canvas's text output against QPainter::drawText on a QImage of the same size.
// Prints the ratios at the end.
//
// The canvas keeps laid-out texts and the ink of their lines, so a repaint of the same
// caption draws from that cache. The "_First" cases empty the cache before every
// iteration: they measure the first drawing of a text, as after a caption or font change.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "ZelLabel/ZelLabel.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace {

constexpr int kWidth = 145;
constexpr int kHeight = 38;
const char* const kCaption = "Zel Label1";

// Exposes the paint handler.
struct BenchLabel : ZelLabel::TZelLabel {
    using TZelLabel::TZelLabel;
    void PaintNow() { Paint(); }
};

void SetupFont(vcl::TFont* f) {
    f->SetName("Times New Roman");
    f->SetHeight(-32);
    f->SetStyle({vcl::TFontStyle::fsBold});
    f->SetColor(vcl::clWindowText);
}

void BM_ZelLabel_Paint(benchmark::State& st) {
    vcl::TForm form(nullptr);
    auto* l = new BenchLabel(&form);
    l->SetParent(&form);
    l->SetBounds(6, 8, kWidth, kHeight);
    l->SetCaption(kCaption);
    SetupFont(l->Font());
    l->SetAlignment(vcl::TAlignment::taCenter);
    l->SetLayout(ZelLabel::TTextLayout::tlCenter);
    l->SetBevelStyle(vcl::TPanelBevel::bvLowered);
    l->SetColor(vcl::clBtnFace);
    l->SetShowHighlight(true);
    l->SetShowShadow(true);
    l->Snapshot();  // the backing image exists
    for (auto _ : st) {
        l->PaintNow();
        benchmark::ClobberMemory();
    }
}

// The label's text work without the label: three DrawText calls (highlight,
// shadow, text) and one measurement, as a paint with highlight and shadow does.
void CanvasDrawText(benchmark::State& st, bool first) {
    vcl::TBitmap bmp(kWidth, kHeight);
    vcl::TCanvas* c = bmp.Canvas();
    SetupFont(c->Font());
    c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    for (auto _ : st) {
        if (first) vcl::detail::ClearTextCache();
        rtl::TRect r = rtl::Rect(0, 0, kWidth, kHeight);
        c->DrawText(kCaption, r, vcl::DT_CALCRECT | vcl::DT_EXPANDTABS);
        for (int i = 0; i < 3; ++i) {
            rtl::TRect d = r;
            rtl::OffsetRect(d, 4 + i, 1 + i);
            c->Font()->SetColor(i == 0 ? vcl::clWhite : i == 1 ? vcl::clGray : vcl::clBlack);
            c->DrawText(kCaption, d, vcl::DT_EXPANDTABS | vcl::DT_CENTER);
        }
        benchmark::ClobberMemory();
    }
}
void BM_Canvas_DrawText(benchmark::State& st) { CanvasDrawText(st, false); }
void BM_Canvas_DrawText_First(benchmark::State& st) { CanvasDrawText(st, true); }

QFont PeerFont() {
    QFont f(QString::fromStdString(vcl::MapFontFamily("Times New Roman")));
    f.setPixelSize(32);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void BM_QPainter_drawText(benchmark::State& st) {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const QFont font = PeerFont();
    const QColor colors[3] = {Qt::white, Qt::gray, Qt::black};
    for (auto _ : st) {
        QPainter p(&img);
        p.setFont(font);
        const QRect r = p.fontMetrics().boundingRect(QRect(0, 0, kWidth, kHeight), Qt::TextExpandTabs, kCaption);
        for (int i = 0; i < 3; ++i) {
            p.setPen(colors[i]);
            p.drawText(r.translated(4 + i, 1 + i), Qt::AlignHCenter | Qt::TextExpandTabs, kCaption);
        }
        p.end();
        benchmark::ClobberMemory();
    }
}

void CanvasTextOut(benchmark::State& st, bool first) {
    vcl::TBitmap bmp(kWidth, kHeight);
    vcl::TCanvas* c = bmp.Canvas();
    SetupFont(c->Font());
    c->Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    for (auto _ : st) {
        if (first) vcl::detail::ClearTextCache();
        c->TextOut(4, 1, kCaption);
        benchmark::ClobberMemory();
    }
}
void BM_Canvas_TextOut(benchmark::State& st) { CanvasTextOut(st, false); }
void BM_Canvas_TextOut_First(benchmark::State& st) { CanvasTextOut(st, true); }

void BM_QPainter_drawText_Point(benchmark::State& st) {
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const QFont font = PeerFont();
    for (auto _ : st) {
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(4, 1 + p.fontMetrics().ascent(), kCaption);
        p.end();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ZelLabel_Paint);
BENCHMARK(BM_Canvas_DrawText);
BENCHMARK(BM_QPainter_drawText);
BENCHMARK(BM_Canvas_TextOut);
BENCHMARK(BM_Canvas_DrawText_First);
BENCHMARK(BM_Canvas_TextOut_First);
BENCHMARK(BM_QPainter_drawText_Point);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qw_bench::RatioReporter rep;
    rep.Compare("BM_ZelLabel_Paint", "BM_QPainter_drawText", "ZelLabel_Paint / QPainter_drawText");
    rep.Compare("BM_Canvas_DrawText", "BM_QPainter_drawText", "Canvas_DrawText / QPainter_drawText");
    rep.Compare("BM_Canvas_TextOut", "BM_QPainter_drawText_Point", "Canvas_TextOut / QPainter_drawText_Point");
    rep.Compare("BM_Canvas_DrawText_First", "BM_QPainter_drawText",
                "Canvas_DrawText, first drawing / QPainter_drawText");
    rep.Compare("BM_Canvas_TextOut_First", "BM_QPainter_drawText_Point",
                "Canvas_TextOut, first drawing / QPainter_drawText_Point");
    return qw_bench::RunBenchmarks(argc, argv, rep);
}
