// A TZelCheckBox paint (the demo page's checked box with its caption) against a
// QCheckBox of the same size rendered into an image, and the time from an
// asynchronous Play call of the wave player to its return (goal: below 1 ms),
// with the sound already converted and with the file read on every play.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ZelChkBox/ZelChkBox.h"
#include "ZelWave/ZelWave.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/SoundOutput.h"

namespace {

constexpr int kWidth = 236;
constexpr int kHeight = 66;
const char* const kCaption = "&Beispiel für eine TZelCheckBox- Komponente";

struct BenchBox : ZelChkBox::TZelCheckBox {
    using TZelCheckBox::TZelCheckBox;
    void PaintNow() { Paint(); }
};

void BM_ZelCheckBox_Paint(benchmark::State& st) {
    vcl::TForm form(nullptr);
    form.Font()->SetName("MS Sans Serif");
    form.Font()->SetHeight(-11);
    auto* b = new BenchBox(&form);
    b->SetParent(&form);
    b->SetBounds(0, 0, kWidth, kHeight);
    b->SetCaption(kCaption);
    b->SetChecked(true);
    b->Snapshot();  // the backing image exists
    for (auto _ : st) {
        b->PaintNow();
        benchmark::ClobberMemory();
    }
}

void BM_QCheckBox_Render(benchmark::State& st) {
    QCheckBox box(QString::fromUtf8(kCaption));
    QFont f(QString::fromStdString(vcl::MapFontFamily("MS Sans Serif")));
    f.setPixelSize(11);
    f.setStyleStrategy(QFont::NoAntialias);
    box.setFont(f);
    box.setChecked(true);
    box.resize(kWidth, kHeight);
    QImage img(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        img.fill(Qt::transparent);
        box.render(&img);
        benchmark::ClobberMemory();
    }
}

// A click like the demo's Maus.wav: 0.3 s of 8-bit mono at 22 050 Hz.
std::string WriteClick(const char* tag = "") {
    const std::string path = "/tmp/qw-bench-click-" + std::to_string(::getpid()) + tag + ".wav";
    const std::uint32_t n = 6615;
    std::string w = "RIFF";
    auto put16 = [&](std::uint16_t v) { w += static_cast<char>(v & 0xFF); w += static_cast<char>(v >> 8); };
    auto put32 = [&](std::uint32_t v) { put16(static_cast<std::uint16_t>(v & 0xFFFF)); put16(static_cast<std::uint16_t>(v >> 16)); };
    put32(36 + n);
    w += "WAVEfmt ";
    put32(16); put16(1); put16(1); put32(22050); put32(22050); put16(1); put16(8);
    w += "data";
    put32(n);
    for (std::uint32_t i = 0; i < n; ++i)
        w += static_cast<char>(128 + static_cast<int>(100 * std::exp(-i / 90.0) * std::sin(i * 0.7)));
    std::ofstream(path, std::ios::binary) << w;
    return path;
}

void BM_WavePlayer_AsyncPlay(benchmark::State& st) {
    const std::string file = WriteClick();
    ZelWave::TZelWavePlayer p(nullptr);
    p.SetWaveName(file);
    p.SetAsync(true);
    p.Play();  // the device is open
    for (auto _ : st) benchmark::DoNotOptimize(p.Play());
    p.Stop();
    std::remove(file.c_str());
}

// Two files in turn: every play reads and converts its file (the first play of a sound).
void BM_WavePlayer_AsyncPlay_Uncached(benchmark::State& st) {
    const std::string files[2] = {WriteClick("a"), WriteClick("b")};
    ZelWave::TZelWavePlayer p(nullptr);
    p.SetAsync(true);
    int i = 0;
    for (auto _ : st) {
        p.SetWaveName(files[i ^= 1]);
        benchmark::DoNotOptimize(p.Play());
    }
    p.Stop();
    for (const std::string& f : files) std::remove(f.c_str());
}

BENCHMARK(BM_ZelCheckBox_Paint);
BENCHMARK(BM_QCheckBox_Render);
BENCHMARK(BM_WavePlayer_AsyncPlay);
BENCHMARK(BM_WavePlayer_AsyncPlay_Uncached);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    qw_bench::RatioReporter rep;
    rep.Compare("BM_ZelCheckBox_Paint", "BM_QCheckBox_Render", "ZelCheckBox_Paint / QCheckBox_Render");
    const int rc = qw_bench::RunBenchmarks(argc, argv, rep);
    const double play = rep.Seconds("BM_WavePlayer_AsyncPlay");
    if (play >= 0)
        std::printf("\nAsynchronous Play to its return: %.3f ms (goal: below 1 ms) %s\n", play * 1e3,
                    play < 1e-3 ? "ok" : "OVER THE GOAL");
    const double first = rep.Seconds("BM_WavePlayer_AsyncPlay_Uncached");
    if (first >= 0)
        std::printf("The same with the file read and converted on every play: %.3f ms\n", first * 1e3);
    vcl::sound::Shutdown();
    return rc;
}
