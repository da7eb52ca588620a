#pragma once
// Desktop services behind one small interface: a real implementation and a
// recording one for tests.
#include <memory>
#include <string>
#include <vector>
#include "rtl/Types.h"

namespace vcl {

using rtl::TPoint;
using rtl::TRect;

// Classic beep types.
constexpr unsigned MB_OK = 0x00000000;
constexpr unsigned MB_ICONHAND = 0x00000010;
constexpr unsigned MB_ICONQUESTION = 0x00000020;
constexpr unsigned MB_ICONEXCLAMATION = 0x00000030;
constexpr unsigned MB_ICONASTERISK = 0x00000040;

// Classic sound flags.
constexpr unsigned SND_SYNC = 0x0000;
constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_NODEFAULT = 0x0002;
constexpr unsigned SND_MEMORY = 0x0004;
constexpr unsigned SND_LOOP = 0x0008;
constexpr unsigned SND_NOSTOP = 0x0010;

class TPlatformServices {
public:
    virtual ~TPlatformServices() = default;
    // Hands `target` to the desktop's open service as one argument (never a shell).
    // Returns whether the service accepted it.
    virtual bool ShellOpen(const std::string& target) = 0;
    virtual void MessageBeep(unsigned type) = 0;
    // Plays a wave file (SND_* flags); false when that file was not played (a
    // stand-in default sound does not count). SND_LOOP only with SND_ASYNC.
    virtual bool PlaySound(const std::string& fileName, unsigned flags) = 0;
    virtual bool StopSound() = 0;
    virtual TPoint GetCursorPos() = 0;
    virtual void SetCursorPos(int x, int y) = 0;
    // Confines the pointer to r (screen coordinates, right/bottom exclusive); null lifts it.
    // The real one puts the pointer back inside whenever it leaves r while the
    // application gets its moves (as it does while it holds the mouse).
    virtual void ClipCursor(const TRect* r) = 0;
    // The active confinement, if any.
    virtual bool CursorClip(TRect& r) const = 0;
    virtual void ShowErrorBox(const std::string& title, const std::string& message) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // The X11 primary selection (what the middle button pastes); empty where the
    // desktop has none.
    virtual std::string SelectionText() { return {}; }

    // The point p moved inside the active confinement.
    TPoint Confine(TPoint p) const;
};

// The current implementation (the real one unless a test swapped it).
TPlatformServices& PlatformServices();
// Swaps the implementation (not owned); null restores the real one. Returns the previous one.
TPlatformServices* SetPlatformServices(TPlatformServices* services);

class TRealServices : public TPlatformServices {
public:
    bool ShellOpen(const std::string& target) override;
    void MessageBeep(unsigned type) override;
    bool PlaySound(const std::string& fileName, unsigned flags) override;
    bool StopSound() override;
    TPoint GetCursorPos() override;
    void SetCursorPos(int x, int y) override;
    void ClipCursor(const TRect* r) override;
    bool CursorClip(TRect& r) const override;
    void ShowErrorBox(const std::string& title, const std::string& message) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    std::string SelectionText() override;

private:
    bool clipping_ = false;
    TRect clip_;
};

// Records every call and does nothing else. The cursor position and the
// clipboard are simulated so that reading back what was set works.
class TRecordingServices : public TPlatformServices {
public:
    struct Call {
        std::string Name;   // "ShellOpen", "MessageBeep", "PlaySound", "StopSound", "SetCursorPos",
                            // "ClipCursor", "ShowErrorBox", "SetClipboardText"
        std::string Text;   // target, file name, title, clipboard text
        std::string Text2;  // message of ShowErrorBox
        int A = 0, B = 0, C = 0, D = 0;  // numbers: type/flags, x/y, rect (or all 0 for a null rect)
        bool Null = false;  // ClipCursor(nullptr)
    };

    bool ShellOpen(const std::string& target) override;
    void MessageBeep(unsigned type) override;
    bool PlaySound(const std::string& fileName, unsigned flags) override;
    bool StopSound() override;
    TPoint GetCursorPos() override;
    void SetCursorPos(int x, int y) override;
    void ClipCursor(const TRect* r) override;
    bool CursorClip(TRect& r) const override;
    void ShowErrorBox(const std::string& title, const std::string& message) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;

    std::string SelectionText() override { return Selection; }

    const std::vector<Call>& Calls() const { return calls_; }
    // The calls of one name, in order.
    std::vector<Call> CallsOf(const std::string& name) const;
    void Clear() { calls_.clear(); }

    bool ShellOpenResult = true;
    bool PlaySoundResult = true;
    // The simulated primary selection.
    std::string Selection;

private:
    std::vector<Call> calls_;
    TPoint cursor_;
    bool clipping_ = false;
    TRect clip_;
    std::string clipboard_;
};

}  // namespace vcl
