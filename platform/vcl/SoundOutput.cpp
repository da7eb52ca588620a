// Wave output on SDL2 audio (see SoundOutput.h).
#include "vcl/SoundOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "vcl/Services.h"

namespace vcl::sound {

namespace {

// SDL is opened when the first sound is asked for, not when the program starts:
// the library and the thirty-odd libraries it pulls in would otherwise be loaded
// and relocated before the first window appears. Without it there is no sound.
struct SdlApi {
    // decltype takes each signature from the SDL header without referring to the symbol itself, so
    // the program needs no link-time dependency on the library.
    decltype(&::SDL_SetHint) SetHint = nullptr;
    decltype(&::SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver = nullptr;
    decltype(&::SDL_RWFromFile) RWFromFile = nullptr;
    decltype(&::SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::SDL_FreeWAV) FreeWAV = nullptr;
    decltype(&::SDL_BuildAudioCVT) BuildAudioCVT = nullptr;
    decltype(&::SDL_ConvertAudio) ConvertAudio = nullptr;
    bool loaded = false;

    SdlApi() {
        // RTLD_NOW resolves everything at this point, so an unusable library shows up as null here
        // and not as a crash at the first call. RTLD_LOCAL keeps its symbols from serving other
        // libraries.
        void* lib = dlopen(QW_SDL2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) return;  // stays loaded for the rest of the process
        bool all = true;
        // Converts the untyped address to the type of the field it fills. A single missing symbol
        // clears `all`, so `loaded` promises that every pointer in the table can be called.
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn != nullptr;
        };
        get(SetHint, "SDL_SetHint");
        get(SetHintWithPriority, "SDL_SetHintWithPriority");
        get(InitSubSystem, "SDL_InitSubSystem");
        get(QuitSubSystem, "SDL_QuitSubSystem");
        get(OpenAudioDevice, "SDL_OpenAudioDevice");
        get(CloseAudioDevice, "SDL_CloseAudioDevice");
        get(PauseAudioDevice, "SDL_PauseAudioDevice");
        get(GetCurrentAudioDriver, "SDL_GetCurrentAudioDriver");
        get(RWFromFile, "SDL_RWFromFile");
        get(LoadWAV_RW, "SDL_LoadWAV_RW");
        get(FreeWAV, "SDL_FreeWAV");
        get(BuildAudioCVT, "SDL_BuildAudioCVT");
        get(ConvertAudio, "SDL_ConvertAudio");
        loaded = all;
    }
};

// The static is built once, by the first caller, even with several threads. A failed load is
// remembered too and is not tried again.
const SdlApi& sdl() {
    static const SdlApi api;
    return api;
}


// The format the device is asked for; a real device may give another one, and
// every sound is converted to what it gives.
constexpr int kWantedRate = 44100;
constexpr Uint8 kWantedChannels = 2;
constexpr Uint16 kWantedSamples = 1024;
// After the last sample was handed over, the device pulls this many further
// buffers before a synchronous play counts as drained (the device's own queue;
// the disk driver has then written every sample to its file).
constexpr int kDrainBuffers = 2;
// Largest converted sound (bytes): about six minutes at 44.1 kHz stereo 16-bit.
constexpr std::size_t kMaxConvertedBytes = 64u * 1024u * 1024u;

// Two locks are in play. openMutex_ serialises requests and guards the device and the caches;
// mutex_ guards the playback state shared with the callback on SDL's audio thread. Where both are
// needed, openMutex_ is taken first, and the callback takes only mutex_. SDL's pause and close
// calls wait for a running callback, so they must not be made while mutex_ is held.
class Output {
public:
    ~Output() { close(); }

    // The result tells whether the file itself played: a missing file with flags 0 sounds the tone
    // and still returns false. A synchronous play keeps openLock until it has drained, so play,
    // beep, stop and close on other threads wait for it.
    bool play(const std::string& fileName, unsigned flags) {
        std::unique_lock<std::mutex> openLock(openMutex_);
        // The device must be open before a file is loaded, because its format is the target of the
        // conversion.
        if (!open()) return false;
        // The current sound ends here even if the new file then fails to load and SND_NODEFAULT
        // leaves silence.
        stopLocked();
        bool played = false;
        std::vector<Uint8> data;
        if (!fileName.empty()) played = cachedLoad(fileName, data);
        if (!played) {
            if (flags & SND_NODEFAULT) return false;
            data = cachedTone();
        }
        const bool async = (flags & SND_ASYNC) != 0;
        // A loop never drains, so it needs SND_ASYNC. The fallback tone sounds once even when a
        // loop was asked for.
        const bool loop = async && (flags & SND_LOOP) != 0 && played;
        const std::uint64_t generation = start(std::move(data), loop);
        if (!async) waitDrained(generation);
        return played;
    }

    void beep() {
        std::unique_lock<std::mutex> openLock(openMutex_);
        if (!open()) return;
        stopLocked();
        start(cachedTone(), false);
    }

    void stop() {
        std::unique_lock<std::mutex> openLock(openMutex_);
        // Stopping does not open the device: without one, nothing can be playing.
        if (device_ == 0) return;
        stopLocked();
    }

    // Takes only mutex_, so it answers at once even while a synchronous play holds openMutex_. The
    // result stays true through the drain buffers after the last sample.
    bool playing() {
        std::lock_guard<std::mutex> l(mutex_);
        return active_;
    }

    std::string driver() {
        std::lock_guard<std::mutex> l(openMutex_);
        return driver_;
    }

    // Can be called repeatedly, since the device and the subsystem are each tested first. The
    // device closes before its subsystem, and after that no callback can touch the buffer cleared
    // at the end.
    void close() {
        std::lock_guard<std::mutex> l(openMutex_);
        if (device_ != 0) {
            sdl().CloseAudioDevice(device_);
            device_ = 0;
        }
        if (subsystem_) {
            sdl().QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
        }
        driver_.clear();
        // The cached file and the tone are in the closed device's format, and the next device may
        // use another.
        cache_ = {};
        tone_.clear();
        std::lock_guard<std::mutex> s(mutex_);
        active_ = false;
        buffer_.clear();
    }

private:
    // Starts the audio subsystem and opens the device, once. Falls back to the
    // dummy driver when the default one cannot start or open its device.
    bool open() {
        if (device_ != 0) return true;
        if (!sdl().loaded) return false;
        // Hints must be set before the subsystem starts. This one keeps SDL from installing its
        // own handlers for interrupt and terminate signals.
        sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A wave whose chunks are cut short is broken, not a shorter sound.
        sdl().SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
        if (tryOpen()) return true;
        // Override priority lets this win over a driver named in the environment. The failed
        // attempt has shut the subsystem down, so the next start chooses its driver afresh. The
        // hint stays set, so an open after close() uses the dummy driver as well.
        sdl().SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (tryOpen()) return true;
        return false;
    }

    bool tryOpen() {
        if (!subsystem_) {
            if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
            subsystem_ = true;
        }
        SDL_AudioSpec want{};
        want.freq = kWantedRate;
        want.format = AUDIO_S16SYS;
        want.channels = kWantedChannels;
        want.samples = kWantedSamples;
        want.callback = &Output::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Allowing any change means SDL does not convert behind the callback, so `have` is the
        // format the samples must be in. The device opens paused, and format_ is settled before
        // the first callback.
        device_ = sdl().OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
        // Later length calculations divide by the channel count and the rate, so a device
        // reporting zero for either is rejected.
        if (device_ == 0 || have.channels == 0 || have.freq <= 0) {
            if (device_ != 0) sdl().CloseAudioDevice(device_);
            device_ = 0;
            // Every failure leaves the object as it was before the attempt, which the retry with
            // another driver relies on.
            sdl().QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
            return false;
        }
        format_ = have;
        const char* d = sdl().GetCurrentAudioDriver();
        driver_ = d ? d : "";
        return true;
    }

    // The last file played, converted, while its size and time stamp stay the
    // same (the same sound is often played again and again).
    bool cachedLoad(const std::string& fileName, std::vector<Uint8>& out) {
        std::error_code ec;
        const std::filesystem::path path(fileName);
        const auto stamp = std::filesystem::last_write_time(path, ec);
        // Skipped after a failed time stamp, because a successful file_size would clear ec and
        // hide that failure.
        const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
        if (!ec && cache_.valid && cache_.name == fileName && cache_.stamp == stamp && cache_.size == size) {
            out = cache_.data;
            return true;
        }
        // Dropped before loading, so a failed load leaves no old entry and two large sounds are
        // not held longer than needed.
        cache_ = {};
        if (!load(fileName, out)) return false;
        // Without a readable stamp and size a later change could not be noticed, so nothing is
        // cached. The data is copied because the caller moves `out` into the player.
        if (!ec) cache_ = {true, fileName, stamp, size, out};
        return true;
    }

    const std::vector<Uint8>& cachedTone() {
        // An empty tone means not built yet or not convertible; either way the next request tries
        // again.
        if (tone_.empty()) tone_ = tone();
        return tone_;
    }

    // Reads a wave file and converts it to the device format.
    bool load(const std::string& fileName, std::vector<Uint8>& out) {
        std::error_code ec;
        const std::filesystem::path path(fileName);
        // Refuses directories and also pipes and devices, which have no fixed size and could block
        // the read.
        if (!std::filesystem::is_regular_file(path, ec)) return false;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec || size == 0 || size > kMaxWaveFileSize) return false;

        SDL_AudioSpec fileFormat{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        // The argument 1 makes SDL close the file, also when loading fails.
        if (!sdl().LoadWAV_RW(sdl().RWFromFile(fileName.c_str(), "rb"), 1, &fileFormat, &buf, &len)) return false;
        // SDL allocated the samples, so SDL must free them; the destructor does this on every
        // return below.
        struct Freer {
            Uint8* p;
            ~Freer() { sdl().FreeWAV(p); }
        } freer{buf};
        if (fileFormat.channels == 0 || fileFormat.freq <= 0 || len == 0) return false;

        SDL_AudioCVT cvt;
        const int built = sdl().BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, format_.format,
                                            format_.channels, format_.freq);
        if (built < 0) return false;
        const std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(fileFormat.format) / 8) * fileFormat.channels;
        // Drops a partial frame at the end. For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, so
        // 1003 bytes become 1000.
        std::size_t n = len - len % frame;
        if (n == 0) return false;
        if (built == 0) {
            if (n > kMaxConvertedBytes) return false;
            out.assign(buf, buf + n);
            return true;
        }
        // Dividing the limit avoids an overflow in n * len_mult. With a len_mult of 4, anything
        // above 16 MiB is refused, and the accepted sizes also fit the int fields of cvt.
        if (cvt.len_mult <= 0 || n > kMaxConvertedBytes / static_cast<std::size_t>(cvt.len_mult)) return false;
        // The conversion runs in place and may grow in between, so the buffer has len_mult times
        // the input size while only its first n bytes are filled.
        std::vector<Uint8> work(n * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(work.data(), buf, n);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(n);
        if (sdl().ConvertAudio(&cvt) != 0) return false;
        // len_cvt is the length actually produced; the rest of the work buffer is scratch space.
        work.resize(static_cast<std::size_t>(cvt.len_cvt));
        out = std::move(work);
        return !out.empty();
    }

    // The built-in tone in the device format: 150 ms of 880 Hz, fading out.
    std::vector<Uint8> tone() const {
        // Multiplying first keeps the integer division exact enough: 44100 * 15 / 100 = 6615
        // frames, which is 150 ms.
        const int frames = format_.freq * 15 / 100;
        std::vector<float> mono(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / format_.freq;
            // Falls linearly from 1 to almost 0, so the tone does not end in an audible click.
            const double fade = 1.0 - static_cast<double>(i) / frames;
            mono[static_cast<std::size_t>(i)] = static_cast<float>(0.25 * fade * std::sin(2 * M_PI * 880.0 * t));
        }
        std::vector<float> interleaved(mono.size() * format_.channels);
        for (std::size_t i = 0; i < mono.size(); ++i)
            for (int c = 0; c < format_.channels; ++c) interleaved[i * format_.channels + c] = mono[i];
        SDL_AudioCVT cvt;
        // Only the sample format differs between the two sides. A device that takes native floats
        // gives 0, and the samples are used as they are.
        const int built = sdl().BuildAudioCVT(&cvt, AUDIO_F32SYS, format_.channels, format_.freq, format_.format,
                                            format_.channels, format_.freq);
        const std::size_t bytes = interleaved.size() * sizeof(float);
        std::vector<Uint8> out(bytes * static_cast<std::size_t>(built > 0 ? std::max(1, cvt.len_mult) : 1));
        std::memcpy(out.data(), interleaved.data(), bytes);
        if (built > 0) {
            cvt.buf = out.data();
            cvt.len = static_cast<int>(bytes);
            if (sdl().ConvertAudio(&cvt) != 0) return {};
            out.resize(static_cast<std::size_t>(cvt.len_cvt));
        } else if (built < 0) {
            return {};
        }
        return out;
    }

    // Callers hold openMutex_ and have stopped the previous sound. The returned number identifies
    // this sound to waitDrained.
    std::uint64_t start(std::vector<Uint8> data, bool loop) {
        std::uint64_t generation;
        {
            std::lock_guard<std::mutex> l(mutex_);
            buffer_ = std::move(data);
            pos_ = 0;
            loop_ = loop;
            drainLeft_ = kDrainBuffers;
            active_ = !buffer_.empty();
            generation = ++generation_;
        }
        if (active_) sdl().PauseAudioDevice(device_, 0);
        return generation;
    }

    // The caller holds openMutex_; mutex_ is taken here. Raising generation_ tells a waiter that
    // its sound is no longer the current one.
    void stopLocked() {
        {
            std::lock_guard<std::mutex> l(mutex_);
            active_ = false;
            buffer_.clear();
            pos_ = 0;
            ++generation_;
        }
        done_.notify_all();
        // Outside the block above, so mutex_ is free while SDL waits for a callback in progress.
        if (device_ != 0) sdl().PauseAudioDevice(device_, 1);
    }

    // Blocks until the sound of `generation` has drained, was replaced or stopped,
    // or its length plus one second has passed.
    void waitDrained(std::uint64_t generation) {
        std::unique_lock<std::mutex> l(mutex_);
        const std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_.format) / 8) * format_.channels;
        // 176400 bytes of 16-bit stereo at 44100 Hz are 176400 / (4 * 44100) = 1 second, which
        // puts the deadline 2 seconds from now.
        const double seconds = static_cast<double>(buffer_.size()) / static_cast<double>(frame * format_.freq);
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0) + 1000);
        // The predicate is tested before sleeping and after each wakeup, so a sound that has
        // already ended or a spurious wakeup does no harm.
        done_.wait_until(l, deadline, [&] { return generation_ != generation || !active_; });
        if (generation_ == generation && active_) {
            // The device never reported the end: the sound counts as over.
            active_ = false;
            buffer_.clear();
            l.unlock();
            sdl().PauseAudioDevice(device_, 1);
            return;
        }
        // Pauses the device only if this sound is still the latest; a newer one would need it
        // running.
        if (generation_ == generation) {
            l.unlock();
            sdl().PauseAudioDevice(device_, 1);
        }
    }

    static void SDLCALL callback(void* self, Uint8* stream, int len) {
        static_cast<Output*>(self)->fill(stream, static_cast<std::size_t>(len));
    }

    // Runs on the audio thread and must write all len bytes, since SDL plays whatever the stream
    // holds afterwards.
    void fill(Uint8* stream, std::size_t len) {
        bool finished = false;
        {
            std::lock_guard<std::mutex> l(mutex_);
            std::size_t done = 0;
            if (active_) {
                // A loop may wrap within one request: with 3000 bytes of sound and 4096 wanted, it
                // copies 3000, returns to the start and copies 1096 more.
                while (done < len && pos_ < buffer_.size()) {
                    const std::size_t n = std::min(len - done, buffer_.size() - pos_);
                    std::memcpy(stream + done, buffer_.data() + pos_, n);
                    done += n;
                    pos_ += n;
                    if (pos_ == buffer_.size() && loop_) pos_ = 0;
                }
                // Only requests that got no sample at all count as drain. With kDrainBuffers at 2,
                // the first such request lowers the count to 1 and the second ends the sound. A
                // loop resets pos_ and never gets here.
                if (pos_ >= buffer_.size() && done == 0) {
                    // Every sample was handed over before this buffer.
                    if (--drainLeft_ <= 0) {
                        active_ = false;
                        buffer_.clear();
                        finished = true;
                    }
                }
            }
            // The device's own silence value is used because unsigned formats rest at mid-scale,
            // not at 0.
            if (done < len) std::memset(stream + done, format_.silence, len - done);
        }
        if (finished) done_.notify_all();
    }

    std::mutex openMutex_;  // open, close, and one play request at a time
    // 0 means closed; SDL does not use it as the number of an open device.
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    SDL_AudioSpec format_{};
    std::string driver_;
    struct Cached {
        bool valid = false;
        std::string name;
        std::filesystem::file_time_type stamp{};
        std::uintmax_t size = 0;
        std::vector<Uint8> data;
    } cache_;
    std::vector<Uint8> tone_;

    std::mutex mutex_;  // shared with the audio thread
    std::condition_variable done_;
    std::vector<Uint8> buffer_;
    std::size_t pos_ = 0;
    bool loop_ = false;
    bool active_ = false;
    int drainLeft_ = 0;
    // Raised by each start and each stop, never reset, so a waiter can tell its own sound from a
    // later one.
    std::uint64_t generation_ = 0;
};

// Built at the first use; its destructor closes the device at program exit.
Output& output() {
    static Output o;
    return o;
}

}  // namespace

bool Play(const std::string& fileName, unsigned flags) { return output().play(fileName, flags); }
void Stop() { output().stop(); }
void Beep() { output().beep(); }
bool Playing() { return output().playing(); }
std::string DriverName() { return output().driver(); }
void Shutdown() { output().close(); }

}  // namespace vcl::sound
