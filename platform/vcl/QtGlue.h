#pragma once
// Internal glue between the framework's controls and Qt widgets.
#include <QWidget>
#include "vcl/Controls.h"

class QMouseEvent;
class QKeyEvent;
class QWheelEvent;

namespace vcl {

class TForm;

// The widget of drawn controls and plain containers.
class QtControlWidget : public QWidget {
public:
    explicit QtControlWidget(QWidget* parent = nullptr);
    TControl* Control = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// Dispatches Qt's events to a control's notifications.
class QtBridge {
public:
    static TControl* ControlOf(const QWidget* w);          // mapped control of exactly w
    static TControl* ControlAt(const QWidget* w);          // nearest control of w or its parents
    static void Register(QWidget* w, TControl* c);
    static void Unregister(QWidget* w);
    static void ControlDestroyed(TControl* c);
    static TControl* Capture();
    static void SetCapture(TControl* c);
    // SetMouseCapture(true): the old holder of the press loses it (cancel mode
    // without swallowing the release, which goes to the new holder).
    static void HandCaptureTo(TControl* c);
    // Cancel mode for the press in progress, if any.
    static void CancelMode();
    // Cancel mode when the press in progress belongs to c or one of its children.
    static void CancelModeWithin(TControl* c);
    // Every control hears that the application was deactivated.
    static void ApplicationDeactivated();

    static void Paint(TControl* c, QWidget* w);
    static void FullPaint(TControl* c);
    static void WidgetResized(TControl* c, int w, int h);
    static void WidgetMoved(TControl* c, int x, int y);
    static bool CloseRequested(TControl* c);

    static bool MouseEvent(TControl* c, QWidget* w, QMouseEvent* e);
    static bool KeyEvent(TControl* c, QWidget* w, QKeyEvent* e, bool press);
    static bool WheelEvent(TControl* c, QWidget* w, QWheelEvent* e);
    static void InstallFilter(QWidget* w);
    static uint16_t VirtualKey(int qtKey, int modifiers);
};

}  // namespace vcl
