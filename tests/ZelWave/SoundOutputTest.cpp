// The real sound output with SDL's disk driver: every sample the device plays is
// appended to a file, so the tests compare what was played with what was asked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZelWave/ZelWave.h"
#include "support/TempDir.h"
#include "vcl/Services.h"
#include "vcl/SoundOutput.h"

namespace {

using Clock = std::chrono::steady_clock;

// Writes the low byte first, as RIFF files require, whatever the byte order of the host.
void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}

struct WaveSpec {
    std::uint16_t format = 1, channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    // Only the stated length changes with this; Wave always writes a format block of 16 bytes,
    // which lets a test build a header that contradicts its content.
    std::uint32_t fmtLength = 16;
    std::int64_t dataLength = -1;  // the data chunk's stated length; -1: the real one
};

// Builds a wave file in memory: RIFF header, format chunk, data chunk. The defaults give 16-bit
// stereo at 44100 Hz, 4 bytes per frame.
std::string Wave(const std::string& data, const WaveSpec& s = {}) {
    const std::uint32_t align = static_cast<std::uint32_t>(s.channels) * s.bits / 8;
    std::string w = "RIFF";
    // The RIFF length leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    put32(w, static_cast<std::uint32_t>(36 + data.size()));
    w += "WAVEfmt ";
    put32(w, s.fmtLength);
    put16(w, s.format);
    put16(w, s.channels);
    put32(w, s.rate);
    put32(w, s.rate * align);
    put16(w, static_cast<std::uint16_t>(align));
    put16(w, s.bits);
    w += "data";
    put32(w, s.dataLength < 0 ? static_cast<std::uint32_t>(data.size()) : static_cast<std::uint32_t>(s.dataLength));
    return w + data;
}

// `frames` stereo frames of 16-bit samples, none silent and none alike nearby.
std::string Samples(int frames, int seed = 1) {
    std::string d;
    for (int i = 0; i < frames; ++i) {
        // The left channel stays within 1000..20999 and the right within -20999..-1000, so no
        // sample is zero. The seed shifts both, so each sound can be recognised in the played
        // bytes.
        put16(d, static_cast<std::uint16_t>(1000 + (i * 7 + seed) % 20000));
        put16(d, static_cast<std::uint16_t>(-1000 - (i * 5 + seed) % 20000));
    }
    return d;
}

class SoundOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<qw_test_support::TempDir>("qw-sound");
        out = dir->File("played.raw");
        // The driver and its file are chosen through the environment, which is read when the
        // device opens. The Shutdown afterwards makes sure that the next sound opens it anew with
        // these settings.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        vcl::sound::Shutdown();
    }
    static void TearDownTestSuite() {
        // The device has to be closed before the folder with its output file is removed. The dummy
        // driver is then set for whatever runs later in the process.
        vcl::sound::Shutdown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir.reset();
    }
    void SetUp() override { previous = vcl::SetPlatformServices(&real); }
    void TearDown() override {
        // Stopping comes first, so that no sound of this test runs on into the next one's output.
        vcl::sound::Stop();
        vcl::SetPlatformServices(previous);
    }

    // Returns everything written since the device was opened, including the sounds of earlier
    // tests. Tests that must not match old output therefore remember the size first and search
    // from there.
    static std::string Played() {
        std::ifstream f(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Where `samples` stand whole in the played bytes from `from` on (npos: nowhere).
    static std::size_t Find(const std::string& played, const std::string& samples, std::size_t from = 0) {
        return played.find(samples, from);
    }
    static bool NonSilentAfter(const std::string& played, std::size_t from) {
        for (std::size_t i = from; i < played.size(); ++i)
            if (played[i] != 0) return true;
        return false;
    }
    static std::string Write(const std::string& name, const std::string& bytes) { return dir->Write(name, bytes); }

    static std::unique_ptr<qw_test_support::TempDir> dir;
    static std::string out;
    vcl::TRealServices real;
    vcl::TPlatformServices* previous = nullptr;
};

std::unique_ptr<qw_test_support::TempDir> SoundOutput::dir;
std::string SoundOutput::out;

TEST_F(SoundOutput, SynchronousPlayHasWrittenEverySampleBeforeAfterPlay) {
    const std::string samples = Samples(4410);  // 0.1 s
    ZelWave::TZelWavePlayer p(nullptr);
    p.SetWaveName(Write("sync.wav", Wave(samples)));
    std::size_t at = std::string::npos;
    // The file is searched inside the event, so a hit proves that the samples had been written by
    // then, not merely by the time Play returned.
    p.AfterPlay = [&](rtl::TObject*) { at = Find(Played(), samples); };
    const auto t0 = Clock::now();
    EXPECT_TRUE(p.Play());
    // 4410 frames at 44100 Hz last 100 ms; the bound leaves 10 ms of tolerance.
    EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(90));
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(vcl::sound::DriverName(), "disk");
    EXPECT_FALSE(vcl::sound::Playing());
}

TEST_F(SoundOutput, AConvertedSoundPlaysAtTheDeviceRate) {
    // 8-bit mono at 22 050 Hz: twice the frames after conversion, louder than silence.
    std::string data;
    // 8-bit samples are unsigned with silence at 128, so 200 and 56 swing 72 to either side.
    for (int i = 0; i < 2205; ++i) data += static_cast<char>(i % 2 ? 200 : 56);
    WaveSpec s;
    s.channels = 1;
    s.bits = 8;
    s.rate = 22050;
    const std::size_t before = Played().size();
    EXPECT_TRUE(real.PlaySound(Write("mono8.wav", Wave(data, s)), vcl::SND_SYNC));
    // Resampling changes the bytes, so the original samples cannot be searched for; the test asks
    // only for sound after the earlier output.
    EXPECT_TRUE(NonSilentAfter(Played(), before));
}

TEST_F(SoundOutput, AsynchronousPlayReturnsBeforeTheSoundEnds) {
    // The device is opened first (each test may run in a process of its own).
    EXPECT_FALSE(real.PlaySound(dir->File("nicht-da.wav"), vcl::SND_ASYNC | vcl::SND_NODEFAULT));
    const std::string file = Write("long.wav", Wave(Samples(88200)));  // 2 s
    const auto t0 = Clock::now();
    EXPECT_TRUE(real.PlaySound(file, vcl::SND_ASYNC));
    // Half the sound's two seconds: a call that waited for the end could not meet this bound.
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1000));
    EXPECT_TRUE(vcl::sound::Playing());
    EXPECT_TRUE(real.StopSound());
    EXPECT_FALSE(vcl::sound::Playing());
}

TEST_F(SoundOutput, ALoopPlaysUntilStopped) {
    const std::string samples = Samples(2205, 3);  // 50 ms
    const std::size_t before = Played().size();
    EXPECT_TRUE(real.PlaySound(Write("loop.wav", Wave(samples)), vcl::SND_ASYNC | vcl::SND_LOOP));
    // Enough time for several passes of the 50 ms sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(vcl::sound::Playing());
    real.StopSound();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the device's queue reaches the file
    const std::string played = Played();
    const std::size_t first = Find(played, samples, before);
    ASSERT_NE(first, std::string::npos);
    // The second search starts behind the first match, so it needs another complete pass.
    EXPECT_NE(Find(played, samples, first + samples.size()), std::string::npos);
}

TEST_F(SoundOutput, LoopWithoutAsyncPlaysOnceAndReturns) {
    const auto t0 = Clock::now();
    // Without SND_ASYNC the call waits for the end of the sound, and an endless loop would never
    // let it return.
    EXPECT_TRUE(real.PlaySound(Write("once.wav", Wave(Samples(2205))), vcl::SND_LOOP));
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1050 + 50));
    EXPECT_FALSE(vcl::sound::Playing());
}

TEST_F(SoundOutput, ANewPlayStopsTheCurrentOne) {
    // One second of sound, still running when the next call arrives.
    EXPECT_TRUE(real.PlaySound(Write("a.wav", Wave(Samples(44100, 5))), vcl::SND_ASYNC));
    const std::string second = Samples(2205, 9);
    EXPECT_TRUE(real.PlaySound(Write("b.wav", Wave(second)), vcl::SND_SYNC));
    EXPECT_NE(Find(Played(), second), std::string::npos);
    // The interrupted first sound must not resume once the second has ended.
    EXPECT_FALSE(vcl::sound::Playing());
}

TEST_F(SoundOutput, ARewrittenFileIsReadAgain) {
    const std::string first = Samples(2205, 11), second = Samples(2205, 12);
    const std::string file = Write("again.wav", Wave(first));
    EXPECT_TRUE(real.PlaySound(file, vcl::SND_SYNC));
    // The size will not change, so the pause lets the file's modification time differ from that of
    // the first version.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Write("again.wav", Wave(second));  // same size, new content
    // Searching from here on rules out any earlier output; the new samples must come from the
    // second play.
    const std::size_t before = Played().size();
    EXPECT_TRUE(real.PlaySound(file, vcl::SND_SYNC));
    EXPECT_NE(Find(Played(), second, before), std::string::npos);
}

TEST_F(SoundOutput, StopWithNothingPlayingIsNoError) {
    EXPECT_TRUE(real.StopSound());
    EXPECT_TRUE(real.StopSound());
    EXPECT_FALSE(vcl::sound::Playing());
}

TEST_F(SoundOutput, AMissingFilePlaysTheDefaultToneAndFails) {
    ZelWave::TZelWavePlayer p(nullptr);
    p.SetWaveName(dir->File("nicht-da.wav"));
    int before = 0, after = 0;
    p.BeforePlay = [&](rtl::TObject*) { ++before; };
    p.AfterPlay = [&](rtl::TObject*) { ++after; };
    const std::size_t size = Played().size();
    // The result tells whether the named file was played, not whether anything was heard. Both
    // events fire all the same, and the default tone reaches the output.
    EXPECT_FALSE(p.Play());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(NonSilentAfter(Played(), size));
    // Without the default sound nothing plays at all.
    EXPECT_FALSE(real.PlaySound(dir->File("nicht-da.wav"), vcl::SND_ASYNC | vcl::SND_NODEFAULT));
    EXPECT_FALSE(vcl::sound::Playing());
}

TEST_F(SoundOutput, TheBeepIsTheToneOfTheSoundOutput) {
    real.MessageBeep(vcl::MB_OK);
    // The call returns while the tone is still sounding; TearDown ends it.
    EXPECT_TRUE(vcl::sound::Playing());
}

TEST_F(SoundOutput, BrokenWaveFilesAreNotPlayed) {
    const std::string samples = Samples(441);
    struct Case {
        const char* name;
        std::string bytes;
    };
    WaveSpec fmtHuge;
    // Added to a chunk offset, this length exceeds the largest signed 32-bit number: 20 +
    // 2147483632 = 2147483652. A reader that adds in 32 bits would wrap around.
    fmtHuge.fmtLength = 0x7FFFFFF0;
    WaveSpec noChannels;
    // The frame size becomes 0 as well, so a frame count computed from it would divide by zero.
    noChannels.channels = 0;
    WaveSpec claims2G;
    // Read as a signed 32-bit number, this length would be negative.
    claims2G.dataLength = 0x80000000;
    WaveSpec truncated;
    // 441 frames are 1764 bytes, far fewer than the 100000 stated.
    truncated.dataLength = 100000;
    const Case cases[] = {
        {"truncated data", Wave(samples, truncated)},
        {"oversized chunk length", Wave(samples, fmtHuge)},
        {"zero channels", Wave(samples, noChannels)},
        {"2 GB claimed length", Wave(samples, claims2G)},
        {"header only", Wave("").substr(0, 20)},
        {"not a wave", std::string("hello, world")},
        {"empty", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Write("broken.wav", c.bytes);
        EXPECT_FALSE(real.PlaySound(file, vcl::SND_ASYNC | vcl::SND_NODEFAULT));
        EXPECT_FALSE(real.PlaySound(file, vcl::SND_ASYNC));  // the tone stands in
        // Ends the tone before the next case overwrites the file and plays again.
        real.StopSound();
    }
}

TEST_F(SoundOutput, AFileAboveTheSizeCapIsNotRead) {
    const std::string file = Write("big.wav", Wave(Samples(441)));
    // Growing the file leaves its header and samples intact, so only the size can be the reason
    // for the refusal. One byte above the cap tests the limit exactly.
    std::filesystem::resize_file(file, vcl::sound::kMaxWaveFileSize + 1);  // sparse
    EXPECT_FALSE(real.PlaySound(file, vcl::SND_ASYNC | vcl::SND_NODEFAULT));
    EXPECT_FALSE(real.PlaySound(dir->Path(), vcl::SND_ASYNC | vcl::SND_NODEFAULT));  // a folder
}

}  // namespace
