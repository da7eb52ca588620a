// TZelWavePlayer against the recording services: the mode setters, the flags
// handed to the sound service, the events and the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZelWave/ZelWave.h"
#include "vcl/Services.h"

using ZelWave::TZelWavePlayer;

namespace {

// Each test runs with rec installed as the platform services, so Play and Stop end up as recorded
// calls that CallsOf returns by name. SetUp keeps the pointer SetPlatformServices hands back and
// TearDown reinstalls it, because rec dies with the fixture.
class WavePlayerTest : public ::testing::Test {
protected:
    void SetUp() override { previous = vcl::SetPlatformServices(&rec); }
    void TearDown() override { vcl::SetPlatformServices(previous); }
    vcl::TRecordingServices rec;
    vcl::TPlatformServices* previous = nullptr;
};

TEST_F(WavePlayerTest, LoopOnlyWithAsync) {
    TZelWavePlayer p(nullptr);
    EXPECT_FALSE(p.Async());
    EXPECT_FALSE(p.Loop());
    EXPECT_TRUE(p.WaveName().empty());
    p.SetLoop(true);
    // Loop is refused while Async is off, so the order of the setters matters: the same call
    // succeeds below once Async is on.
    EXPECT_FALSE(p.Loop());
    p.SetAsync(true);
    p.SetLoop(true);
    EXPECT_TRUE(p.Loop());
    p.SetAsync(false);
    EXPECT_FALSE(p.Loop());
    p.SetAsync(true);
    EXPECT_FALSE(p.Loop());  // not restored
}

TEST_F(WavePlayerTest, FlagsOfTheThreeModes) {
    TZelWavePlayer p(nullptr);
    p.SetWaveName("/x/Maus.wav");
    struct Case {
        bool async, loop;
        int flags;
    };
    for (auto [async, loop, flags] : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 9}}) {
        // Drops the call of the previous case, so the count of 1 and index 0 below belong to this
        // Play.
        rec.Clear();
        // Async goes first, since SetLoop(true) has no effect without it. Looping adds 8 to the 1
        // of the async case, which gives 9.
        p.SetAsync(async);
        p.SetLoop(loop);
        p.Play();
        ASSERT_EQ(rec.CallsOf("PlaySound").size(), 1u);
        EXPECT_EQ(rec.CallsOf("PlaySound")[0].A, flags);
        EXPECT_EQ(rec.CallsOf("PlaySound")[0].Text, "/x/Maus.wav");
    }
}

TEST_F(WavePlayerTest, EventsAroundThePlayAndTheResult) {
    TZelWavePlayer p(nullptr);
    std::vector<std::string> log;
    p.BeforePlay = [&](rtl::TObject* s) {
        EXPECT_EQ(s, &p);
        // The number of recorded calls at event time proves the order: "before:0" and "after:1"
        // enclose the first PlaySound.
        log.push_back("before:" + std::to_string(rec.CallsOf("PlaySound").size()));
    };
    p.AfterPlay = [&](rtl::TObject*) { log.push_back("after:" + std::to_string(rec.CallsOf("PlaySound").size())); };
    // An empty name still fires both events.
    rec.PlaySoundResult = false;
    // A failed sound is passed on as the result but does not suppress AfterPlay: "after:1" is
    // still logged.
    EXPECT_FALSE(p.Play());
    rec.PlaySoundResult = true;
    EXPECT_TRUE(p.Play());
    EXPECT_EQ(log, (std::vector<std::string>{"before:0", "after:1", "before:1", "after:2"}));
}

TEST_F(WavePlayerTest, TheWholeNameReachesTheService) {
    // 255 two-byte characters: 510 bytes, more than a 256-byte buffer holds.
    std::string name = "/";
    for (int i = 0; i < 255; ++i) name += "\xC3\xBC";
    TZelWavePlayer p(nullptr);
    p.SetWaveName(name);
    p.Play();
    // With the leading slash the name has 511 bytes; the comparison below would show a cut at any
    // length.
    ASSERT_EQ(rec.CallsOf("PlaySound").size(), 1u);
    EXPECT_EQ(rec.CallsOf("PlaySound")[0].Text, name);
}

TEST_F(WavePlayerTest, StopGoesToTheService) {
    TZelWavePlayer p(nullptr);
    p.Stop();
    EXPECT_EQ(rec.CallsOf("StopSound").size(), 1u);
    EXPECT_TRUE(rec.CallsOf("PlaySound").empty());
}

}  // namespace
