#include "ZelWave/ZelWave.h"

#include "vcl/Services.h"

namespace ZelWave {

void TZelWavePlayer::SetAsync(bool value) {
    FAsync = value;
    if (!value) FLoop = false;
}

void TZelWavePlayer::SetLoop(bool value) {
    if (value != FLoop && FAsync) FLoop = value;
}

bool TZelWavePlayer::Play() {
    if (BeforePlay) BeforePlay(this);
    unsigned flags = FAsync ? vcl::SND_ASYNC : vcl::SND_SYNC;
    // A loop never blocks: it is passed on with background play only.
    if (FLoop && FAsync) flags |= vcl::SND_LOOP;
    // The whole name goes to the service, however long it is.
    const bool played = vcl::PlatformServices().PlaySound(FWaveName, flags);
    if (AfterPlay) AfterPlay(this);
    return played;
}

void TZelWavePlayer::Stop() { vcl::PlatformServices().StopSound(); }

}  // namespace ZelWave
