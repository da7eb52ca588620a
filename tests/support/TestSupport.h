#pragma once
// What the Qt-based tests share: an offscreen application, rendering a control
// into an image, reading pixels, and mouse and key input through Qt's event path.
#include <QPoint>
#include <Qt>
#include <memory>
#include <string>
#include "Pictures.h"  // pixel pictures, colour counts, ink bounds
#include "gfx/Raster.h"
#include "vcl/Controls.h"
#include "vcl/Services.h"

namespace qw_test_support {

// Sets QT_QPA_PLATFORM=offscreen (unless set) and creates the QApplication once.
void Init(int& argc, char** argv);
// Init, runs every GoogleTest test, destroys the application's forms; the exit code.
// The library's main() calls it, so a test program needs no main of its own.
int RunAllTests(int argc, char** argv);

// The control as it appears: its pixels, transparent (0) where it draws nothing.
gfx::Image RenderControl(vcl::TControl& control);
// The colour at (x, y); clNone for a transparent pixel or one outside.
vcl::TColor PixelAt(const gfx::Image& img, int x, int y);
// Alpha of the pixel (0 transparent, 255 opaque).
int AlphaAt(const gfx::Image& img, int x, int y);

// Mouse input sent to the control's widget through the application (event filters
// included). Coordinates are the control's client coordinates.
void Press(vcl::TControl& c, int x, int y, vcl::TMouseButton button = vcl::TMouseButton::mbLeft,
           Qt::KeyboardModifiers mods = Qt::NoModifier);
void Release(vcl::TControl& c, int x, int y, vcl::TMouseButton button = vcl::TMouseButton::mbLeft,
             Qt::KeyboardModifiers mods = Qt::NoModifier);
void Click(vcl::TControl& c, int x, int y, vcl::TMouseButton button = vcl::TMouseButton::mbLeft,
           Qt::KeyboardModifiers mods = Qt::NoModifier);
// press, release, double click, release
void DoubleClick(vcl::TControl& c, int x, int y, vcl::TMouseButton button = vcl::TMouseButton::mbLeft);
// A move with the given buttons held.
void MoveMouse(vcl::TControl& c, int x, int y, Qt::MouseButtons held = Qt::NoButton);
void Enter(vcl::TControl& c);
void Leave(vcl::TControl& c);
// A wheel turn of `delta` (120 a notch, positive away from the user) at the client point.
void Wheel(vcl::TControl& c, int x, int y, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier);
// The application loses the activation (as when another program's window comes up),
// and gets it back.
void DeactivateApplication();
void ActivateApplication();

// Key input to the control's widget: key down (+ character) and key up.
void KeyPress(vcl::TWinControl& c, char ch, Qt::KeyboardModifiers mods = Qt::NoModifier);
void KeyDown(vcl::TWinControl& c, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const std::string& text = {});
void KeyUp(vcl::TWinControl& c, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);

void ProcessEvents();

// Installs a recording services object for its lifetime.
class ScopedRecordingServices {
public:
    ScopedRecordingServices();
    ~ScopedRecordingServices();
    ScopedRecordingServices(const ScopedRecordingServices&) = delete;
    ScopedRecordingServices& operator=(const ScopedRecordingServices&) = delete;
    vcl::TRecordingServices& operator*() { return rec_; }
    vcl::TRecordingServices* operator->() { return &rec_; }
    const vcl::TRecordingServices* operator->() const { return &rec_; }
    vcl::TRecordingServices& Get() { return rec_; }

private:
    vcl::TRecordingServices rec_;
    vcl::TPlatformServices* previous_;
};

}  // namespace qw_test_support
