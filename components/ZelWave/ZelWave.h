#pragma once
// TZelWavePlayer: plays one wave file through the platform's sound service,
// waiting for its end or in the background, optionally repeated until stopped.
#include <string>
#include "rtl/Classes.h"

namespace ZelWave {

class TZelWavePlayer : public rtl::TComponent {
public:
    explicit TZelWavePlayer(rtl::TComponent* owner) : rtl::TComponent(owner) {}

    bool Async() const { return FAsync; }
    // False also clears Loop.
    void SetAsync(bool value);
    bool Loop() const { return FLoop; }
    // Takes effect only while Async is set.
    void SetLoop(bool value);
    const std::string& WaveName() const { return FWaveName; }
    void SetWaveName(const std::string& value) { FWaveName = value; }

    rtl::TNotifyEvent BeforePlay;
    rtl::TNotifyEvent AfterPlay;

    // Fires BeforePlay, plays WaveName (returning when it has ended unless Async),
    // fires AfterPlay. True when the named file was played; when it could not be,
    // the service's default sound stands in and the result is false.
    bool Play();
    // Stops whatever the sound service is playing.
    void Stop();

private:
    bool FAsync = false;
    bool FLoop = false;
    std::string FWaveName;
};

}  // namespace ZelWave
