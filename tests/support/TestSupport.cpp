/*
 * Turns calls such as a press, a key or a wheel turn into Qt event objects and hands them to a
 * control's widget with sendEvent, which returns only after the handlers have run. Input for a
 * control without a widget is dropped silently. The larger gestures are built from the smaller
 * ones: a click is a press and a release, a typed character a key down and a key up. A
 * QApplication must exist before any of these calls; RunAllTests keeps one alive around the whole
 * run, while Init creates one only if there is none.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include "vcl/Forms.h"

namespace qw_test_support {

namespace {
// Raised before each mouse or wheel event: the first carries 1001, and no two share a time however
// fast the test runs.
quint64 g_stamp = 1000;
QApplication* g_app = nullptr;

Qt::MouseButton qtButton(vcl::TMouseButton b) {
    switch (b) {
    case vcl::TMouseButton::mbRight: return Qt::RightButton;
    case vcl::TMouseButton::mbMiddle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

// `button` is the one that changed and `buttons` those held after the event. The point may lie
// outside the widget, which is how a release beside a control is simulated.
void sendMouse(vcl::TControl& c, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods) {
    QWidget* w = c.Widget();
    if (!w) return;
    QPointF local(x, y);
    QPointF global = w->mapToGlobal(local);
    QMouseEvent e(type, local, local, global, button, buttons, mods);
    e.setTimestamp(++g_stamp);
    QApplication::sendEvent(w, &e);
}
}  // namespace

void Init(int& argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps a reference to argc, so the caller's variable must outlive the
    // application.
    if (!QApplication::instance()) g_app = new QApplication(argc, argv);
}

int RunAllTests(int argc, char** argv) {
    // Overwrites a value already set, unlike Init. It must come before the QApplication, which
    // chooses its platform while it is constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    int rc;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
        // Done while the QApplication still exists, because widgets must not outlive it; the block
        // ends the application before the exit code is returned.
        vcl::Application()->DestroyComponents();
    }
    return rc;
}

gfx::Image RenderControl(vcl::TControl& control) { return control.Snapshot(); }

vcl::TColor PixelAt(const gfx::Image& img, int x, int y) {
    if (!img.Contains(x, y)) return vcl::clNone;
    uint32_t px = img.Pixel(x, y);
    // The top byte is alpha. Only alpha 0 counts as transparent; a half transparent pixel still
    // gives its colour.
    if ((px >> 24) == 0) return vcl::clNone;
    return gfx::FromPixel(px);
}

int AlphaAt(const gfx::Image& img, int x, int y) { return img.Contains(x, y) ? static_cast<int>(img.Pixel(x, y) >> 24) : 0; }

void Press(vcl::TControl& c, int x, int y, vcl::TMouseButton button, Qt::KeyboardModifiers mods) {
    Qt::MouseButton b = qtButton(button);
    sendMouse(c, QEvent::MouseButtonPress, x, y, b, b, mods);
}

void Release(vcl::TControl& c, int x, int y, vcl::TMouseButton button, Qt::KeyboardModifiers mods) {
    sendMouse(c, QEvent::MouseButtonRelease, x, y, qtButton(button), Qt::NoButton, mods);
}

void Click(vcl::TControl& c, int x, int y, vcl::TMouseButton button, Qt::KeyboardModifiers mods) {
    Press(c, x, y, button, mods);
    Release(c, x, y, button, mods);
}

void DoubleClick(vcl::TControl& c, int x, int y, vcl::TMouseButton button) {
    Qt::MouseButton b = qtButton(button);
    Press(c, x, y, button);
    Release(c, x, y, button);
    // Qt sends the double click in place of the second press, so no plain press precedes it.
    sendMouse(c, QEvent::MouseButtonDblClick, x, y, b, b, Qt::NoModifier);
    Release(c, x, y, button);
}

void MoveMouse(vcl::TControl& c, int x, int y, Qt::MouseButtons held) {
    sendMouse(c, QEvent::MouseMove, x, y, Qt::NoButton, held, Qt::NoModifier);
}

void Enter(vcl::TControl& c) {
    if (QWidget* w = c.Widget()) {
        QPointF p(0, 0);
        QEnterEvent e(p, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &e);
    }
}

void Leave(vcl::TControl& c) {
    if (QWidget* w = c.Widget()) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
}

void Wheel(vcl::TControl& c, int x, int y, int delta, Qt::KeyboardModifiers mods) {
    QWidget* w = c.Widget();
    if (!w) return;
    QPointF local(x, y);
    QPointF global = w->mapToGlobal(local);
    // The pixel delta stays empty and the turn goes into the y part of the angle delta, which
    // makes it a vertical wheel.
    QWheelEvent e(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
    e.setTimestamp(++g_stamp);
    QApplication::sendEvent(w, &e);
}

void DeactivateApplication() {
    QEvent e(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(QApplication::instance(), &e);
}

void ActivateApplication() {
    QEvent e(QEvent::ApplicationActivate);
    QApplication::sendEvent(QApplication::instance(), &e);
}

void KeyDown(vcl::TWinControl& c, int qtKey, Qt::KeyboardModifiers mods, const std::string& text) {
    if (QWidget* w = c.Widget()) {
        QKeyEvent e(QEvent::KeyPress, qtKey, mods, QString::fromStdString(text));
        QApplication::sendEvent(w, &e);
    }
}

void KeyUp(vcl::TWinControl& c, int qtKey, Qt::KeyboardModifiers mods) {
    if (QWidget* w = c.Widget()) {
        QKeyEvent e(QEvent::KeyRelease, qtKey, mods);
        QApplication::sendEvent(w, &e);
    }
}

void KeyPress(vcl::TWinControl& c, char ch, Qt::KeyboardModifiers mods) {
    int key = 0;
    // Both cases give the same key: 'd' and 'D' become Key_A + 3, and only the text differs. Shift
    // is not added for capitals.
    if (ch >= 'a' && ch <= 'z') key = Qt::Key_A + (ch - 'a');
    else if (ch >= 'A' && ch <= 'Z') key = Qt::Key_A + (ch - 'A');
    else if (ch >= '0' && ch <= '9') key = Qt::Key_0 + (ch - '0');
    else if (ch == 13) key = Qt::Key_Return;
    else if (ch == 27) key = Qt::Key_Escape;
    else if (ch == 8) key = Qt::Key_Backspace;
    else if (ch == ' ') key = Qt::Key_Space;
    else key = static_cast<unsigned char>(ch);
    // Control characters such as Return travel as a key without text.
    std::string text = (ch >= 32) ? std::string(1, ch) : std::string();
    KeyDown(c, key, mods, text);
    KeyUp(c, key, mods);
}

void ProcessEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

ScopedRecordingServices::ScopedRecordingServices() : previous_(vcl::SetPlatformServices(&rec_)) {}
// The body runs before the members are destroyed, so rec_ is still alive when it is uninstalled.
// Nested objects must end in reverse order.
ScopedRecordingServices::~ScopedRecordingServices() { vcl::SetPlatformServices(previous_); }

}  // namespace qw_test_support
