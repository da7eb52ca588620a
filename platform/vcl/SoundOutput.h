#pragma once
// Wave output on SDL2 audio, used by the real platform services (PlaySound,
// StopSound, MessageBeep). One sound plays at a time on one output device.
//
// - The audio subsystem starts at the first use; when the default driver (or its
//   device) fails, SDL's dummy driver takes its place, so output never fails.
// - A file is read with SDL's WAV loader (files above kMaxWaveFileSize are refused,
//   and so are files whose chunks are cut short) and converted to the device format.
// - A new play stops the current one. Synchronous play returns when the sound has
//   drained, at the latest after its length plus one second (a device without
//   output may never report the end). Asynchronous play returns at once; with loop
//   it repeats until stopped. Loop is ignored without asynchronous play.
// - A missing or unplayable file plays a short built-in tone instead (unless
//   SND_NODEFAULT is given) and reports failure.
// - The device is paused while idle and closed at program exit.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vcl::sound {

// Largest wave file that is loaded (bytes).
constexpr std::uintmax_t kMaxWaveFileSize = 64u * 1024u * 1024u;

// Plays fileName with the SND_* flags; true when that file was played.
bool Play(const std::string& fileName, unsigned flags);
// Stops the current sound (no error when nothing plays).
void Stop();
// Plays the built-in tone asynchronously (the beep).
void Beep();
// True while a sound is being output.
bool Playing();
// The name of the SDL audio driver in use ("" before the first use).
std::string DriverName();
// Closes the device and the audio subsystem (also done at program exit); the
// next use opens them again.
void Shutdown();

}  // namespace vcl::sound
