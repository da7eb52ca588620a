// Internal glue: the control widget, the event filter and the dispatch of Qt's
// events to the framework's notifications.
#include "vcl/QtGlue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <cmath>
#include <unordered_map>
#include "vcl/Forms.h"
#include "vcl/Services.h"

namespace vcl {

// ---- Access to the protected notifications ------------------------------------------------
struct QtControlAccess {
    static void MouseEnter(TControl* c) { c->CMMouseEnter(); }
    static void MouseLeave(TControl* c) { c->CMMouseLeave(); }
    static void Enter(TWinControl* c) { c->DoEnter(); }
    static void Exit(TWinControl* c) { c->DoExit(); }
    static void MouseDown(TControl* c, TMouseButton b, TShiftState s, int x, int y) { c->MouseDown(b, s, x, y); }
    static void MouseMove(TControl* c, TShiftState s, int x, int y) { c->MouseMove(s, x, y); }
    static void MouseUp(TControl* c, TMouseButton b, TShiftState s, int x, int y) { c->MouseUp(b, s, x, y); }
    static void Click(TControl* c) { c->Click(); }
    static void DblClick(TControl* c) { c->DblClick(); }
    static bool MouseWheel(TControl* c, TShiftState s, int d, int x, int y) { return c->MouseWheel(s, d, x, y); }
    static void CancelMode(TControl* c) { c->CMCancelMode(); }
    static void Deactivate(TControl* c) { c->CMDeactivate(); }
    // Handed out by reference because this file both reads and writes the flag: a left press sets
    // it, and the release or a cancelled press clears it.
    static bool& Clicked(TControl* c) { return c->clicked_; }
    static void KeyDown(TWinControl* c, uint16_t& k, TShiftState s) { c->KeyDown(k, s); }
    static void KeyUp(TWinControl* c, uint16_t& k, TShiftState s) { c->KeyUp(k, s); }
    static void KeyPress(TWinControl* c, char& k) { c->KeyPress(k); }
    static bool DialogChar(TControl* c, char k, TShiftState s) { return c->CMDialogChar(k, s); }
    static void Paint(TControl* c) { c->Paint(); }
    static void PaintBacking(TControl* c) { c->PaintBacking(); }
    static bool& Dirty(TControl* c) { return c->dirty_; }
    static bool& InsidePaint(TControl* c) { return c->insidePaint_; }
    static gfx::Image& Backing(TControl* c) { return c->backing_; }
    static TCanvas* Canvas(TControl* c) { return c->canvas_.get(); }
    static bool Drawn(TControl* c) { return c->drawn_; }
    static bool BackgroundOnly(TControl* c) { return c->backgroundOnly_; }
    static bool CloseRequested(TForm* f);
    // Takes over bounds that the widget already has, so it writes the fields directly and sends no
    // geometry back to Qt. All four are stored before Resize runs, so a handler sees the new size.
    // A pure move, with w and h unchanged, skips the backing rebuild, the invalidation and Resize.
    static void SetStoredBounds(TControl* c, int l, int t, int w, int h) {
        bool sized = w != c->width_ || h != c->height_;
        c->left_ = l;
        c->top_ = t;
        c->width_ = w;
        c->height_ = h;
        if (sized) {
            c->resizeBacking();
            c->Invalidate();
            c->Resize();
        }
    }
};

namespace {

// Keyed by widget and created on first use. The pointers are not owned: Register adds an entry and
// Unregister must remove it before the widget dies.
std::unordered_map<const QWidget*, TControl*>& widgetMap() {
    static std::unordered_map<const QWidget*, TControl*> map;
    return map;
}

// While set, this control receives moves, releases and presses wherever the pointer is. It is a
// raw pointer, so ControlDestroyed has to clear it, like g_pending and g_focusHeld.
TControl* g_capture = nullptr;
TControl* g_pending = nullptr;    // got a left press whose release may click
// Set by cancelPress; cleared by the next press, or by the release that leaves no button down.
bool g_swallowRelease = false;    // the press in progress was cancelled
// KeyEvent returns false at once while this is set, so the re-sent key reaches the Qt widget
// without running the key notifications a second time.
bool g_forwarding = false;  // a re-sent key event is passing through

bool destroying(const TControl* c) {
    return c->ComponentState().Contains(rtl::TComponentStateItem::csDestroying);
}

// True when c, one of its parents or its form is being destroyed. The dispatch code asks this
// before notifying a control and again after handlers that may have closed the form.
bool formDestroying(TControl* c) {
    for (TControl* p = c; p; p = p->Parent())
        if (destroying(p)) return true;
    TForm* f = GetParentForm(c);
    return f && destroying(f);
}

// Moves carry Qt::NoButton and come out as mbLeft here; that does no harm because the MouseMove
// notification takes no button.
TMouseButton mapButton(Qt::MouseButton b) {
    if (b == Qt::RightButton) return TMouseButton::mbRight;
    if (b == Qt::MiddleButton) return TMouseButton::mbMiddle;
    return TMouseButton::mbLeft;
}

// The buttons are those still held after the event, as Qt reports them, so the release of a lone
// left button yields a state without ssLeft. ssDouble is not derived here; MouseEvent adds it for
// a double click.
TShiftState shiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s;
    if (mods & Qt::ShiftModifier) s.Include(TShiftStateItem::ssShift);
    if (mods & Qt::AltModifier) s.Include(TShiftStateItem::ssAlt);
    if (mods & Qt::ControlModifier) s.Include(TShiftStateItem::ssCtrl);
    if (buttons & Qt::LeftButton) s.Include(TShiftStateItem::ssLeft);
    if (buttons & Qt::RightButton) s.Include(TShiftStateItem::ssRight);
    if (buttons & Qt::MiddleButton) s.Include(TShiftStateItem::ssMiddle);
    return s;
}

// Identity of the last mouse event dispatched, so that Qt's propagation of an
// ignored event to the parents does not deliver it twice.
struct MouseStamp {
    int type = 0;
    quint64 timestamp = 0;
    QPointF global;
    int buttons = 0;
    int button = 0;
    // Stays false in the initial g_lastMouse, so the first real event can never be taken for a
    // repeat.
    bool valid = false;
    bool operator==(const MouseStamp& o) const {
        return valid && o.valid && type == o.type && timestamp == o.timestamp && global == o.global &&
               buttons == o.buttons && button == o.button;
    }
};
MouseStamp g_lastMouse;

// Enter and exit belong to the focus moving from one control to another: a pop-up
// opening over the focused control, or the window losing and regaining activation,
// leaves the focused control where it is.
TControl* g_focusHeld = nullptr;  // lost the focus to a pop-up or a deactivation only

// The event must be a FocusIn or FocusOut, since it is cast to QFocusEvent without a check.
bool focusMoved(QEvent* e) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

class EventFilter : public QObject {
public:
    // Returning true ends the event here; returning false lets the Qt widget handle it as well.
    // Widgets without a mapped control, and controls on their way out, are left entirely to Qt.
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (!obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        TControl* c = QtBridge::ControlOf(w);
        if (!c || formDestroying(c)) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            // Blocked input is eaten rather than passed on, otherwise a native Qt widget would
            // still react to it.
            if (c->InputBlocked()) return true;
            return QtBridge::MouseEvent(c, w, static_cast<QMouseEvent*>(e));
        case QEvent::Wheel:
            return QtBridge::WheelEvent(c, w, static_cast<QWheelEvent*>(e));
        case QEvent::WindowBlocked:
            // A modal window opened over this one: the press in progress ends here.
            QtBridge::CancelMode();
            return false;
        case QEvent::KeyPress:
            if (c->InputBlocked()) return true;
            return QtBridge::KeyEvent(c, w, static_cast<QKeyEvent*>(e), true);
        case QEvent::KeyRelease:
            if (c->InputBlocked()) return true;
            return QtBridge::KeyEvent(c, w, static_cast<QKeyEvent*>(e), false);
        case QEvent::Enter:
            CallGuarded([c] { QtControlAccess::MouseEnter(c); });
            return false;
        case QEvent::Leave:
            CallGuarded([c] { QtControlAccess::MouseLeave(c); });
            return false;
        case QEvent::FocusIn: {
            // The control that kept the focus through a pop-up or a deactivation gets
            // it back without a new enter; if another one gets it, the first one exits.
            TControl* held = g_focusHeld;
            g_focusHeld = nullptr;
            if (held == c) return false;
            // With nothing held, the cast of a null pointer yields null and no exit is sent.
            // Example: edit A loses the focus to a pop-up and is held; if button B then gets the
            // focus, A exits first and B enters after it.
            if (auto* hw = dynamic_cast<TWinControl*>(held)) CallGuarded([hw] { QtControlAccess::Exit(hw); });
            if (formDestroying(c) || QtBridge::ControlOf(w) != c) return false;
            if (auto* wc = dynamic_cast<TWinControl*>(c)) CallGuarded([wc] { QtControlAccess::Enter(wc); });
            return false;
        }
        case QEvent::FocusOut:
            // No exit yet: the control is only remembered, and the next FocusIn decides whether
            // the focus really moved.
            if (!focusMoved(e)) {
                g_focusHeld = c;
                return false;
            }
            // The exit is sent right here, so the control must not stay held, or the next FocusIn
            // would send it a second one.
            if (g_focusHeld == c) g_focusHeld = nullptr;
            if (auto* wc = dynamic_cast<TWinControl*>(c)) CallGuarded([wc] { QtControlAccess::Exit(wc); });
            return false;
        default:
            return false;
        }
    }
};

// A pop-up (a drop-down list, a menu) that opens takes the mouse: the control
// that held the capture from the press that opened it never sees that press's
// release, so the capture ends here, as the classic cancel mode ends it.
// Without this the next press anywhere would still go to that control.
class PopupWatch : public QObject {
public:
    // Installed on the application, so it also sees pop-ups that have no mapped control. It only
    // reacts while a press is in progress and never stops the event.
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Show && obj->isWidgetType() &&
            static_cast<QWidget*>(obj)->windowType() == Qt::Popup && (g_capture || g_pending)) {
            QtBridge::CancelMode();
        }
        return false;
    }
};

EventFilter* filter() {
    static EventFilter* f = nullptr;
    // A QPointer turns null when the application object is destroyed, so an application created
    // later in the same process gets the pop-up watch installed again.
    static QPointer<QCoreApplication> watched;
    if (!f) f = new EventFilter();  // lives as long as the process
    if (QCoreApplication* app = QCoreApplication::instance(); app && watched != app) {
        static PopupWatch* popups = new PopupWatch();
        app->installEventFilter(popups);
        watched = app;
    }
    return f;
}

// Application-wide events: the loss of the activation.
class AppFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        // A filter on the application object is shown the events of all objects in it; only those
        // addressed to the application itself matter here.
        if (obj != QCoreApplication::instance()) return false;
        if (e->type() == QEvent::ApplicationDeactivate) {
            QtBridge::ApplicationDeactivated();
        } else if (e->type() == QEvent::ApplicationStateChange) {
            // Qt can report one loss of activation through both events. ApplicationDeactivated
            // clears active_ on the first, so the second does nothing until an activation sets the
            // flag again.
            if (QGuiApplication::applicationState() != Qt::ApplicationActive) QtBridge::ApplicationDeactivated();
            else active_ = true;
        } else if (e->type() == QEvent::ApplicationActivate) {
            active_ = true;
        }
        return false;
    }
    bool active_ = true;  // one deactivation notice per loss of activation
};

AppFilter* appFilter() {
    static AppFilter* f = nullptr;
    if (!f) f = new AppFilter();  // lives as long as the process
    return f;
}

// Is c the control p or one of its children?
bool within(const TControl* c, const TControl* p) {
    for (const TControl* x = c; x; x = x->Parent())
        if (x == p) return true;
    return false;
}

// Compares addresses only and never looks into c, so it can be asked about a control that a
// handler may have deleted in the meantime. It scans the whole map, because the map is keyed by
// widget.
bool registered(const TControl* c) {
    for (const auto& kv : widgetMap())
        if (kv.second == c) return true;
    return false;
}

// Ends the press in progress of c: no capture, no click, no release; then tells c.
void cancelPress(TControl* c, bool swallowRelease) {
    if (!c) return;
    // The shared state is cleared before c is told, so its handler already finds the press ended
    // and may start a new capture without losing it afterwards.
    if (g_capture == c) g_capture = nullptr;
    if (g_pending == c) g_pending = nullptr;
    QtControlAccess::Clicked(c) = false;
    // HandCaptureTo passes false because the new holder still needs the release; the plain cancels
    // pass true.
    if (swallowRelease) g_swallowRelease = true;
    if (!destroying(c)) CallGuarded([c] { QtControlAccess::CancelMode(c); });
}

}  // namespace

// ---- Widget ------------------------------------------------------------------------------
QtControlWidget::QtControlWidget(QWidget* parent) : QWidget(parent) {}

// Control stays null until someone assigns it, and each event override allows for that.
void QtControlWidget::paintEvent(QPaintEvent*) {
    if (Control) QtBridge::Paint(Control, this);
}

void QtControlWidget::resizeEvent(QResizeEvent*) {
    // Only a top-level widget reports its size back, since the user or the window system can
    // change it. Child widgets are not read back here.
    if (Control && isWindow()) QtBridge::WidgetResized(Control, width(), height());
}

void QtControlWidget::moveEvent(QMoveEvent*) {
    // geometry() gives the client area without the window frame, whereas pos() would include the
    // frame and shift the stored position by its thickness.
    if (Control && isWindow()) QtBridge::WidgetMoved(Control, geometry().x(), geometry().y());
}

void QtControlWidget::closeEvent(QCloseEvent* e) {
    // Ignoring a close event is how Qt is told to keep the window open; a form refuses the close
    // this way.
    if (Control && !QtBridge::CloseRequested(Control)) e->ignore();
    else e->accept();
}

void QtControlWidget::keyPressEvent(QKeyEvent* e) {
    // A drawn control keeps its keys (no propagation to the parent widgets),
    // except Tab handling which Qt does before this point.
    if (Control && QtControlAccess::Drawn(Control)) e->accept();
    else QWidget::keyPressEvent(e);
}

// ---- Bridge ------------------------------------------------------------------------------
TControl* QtBridge::ControlOf(const QWidget* w) {
    auto& m = widgetMap();
    auto it = m.find(w);
    return it == m.end() ? nullptr : it->second;
}

// Needed because a Qt widget may contain inner widgets of its own, such as the viewport of a
// scroll area, which have no entry in the map. The walk up finds the control that owns them.
TControl* QtBridge::ControlAt(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (TControl* c = ControlOf(p)) return c;
    return nullptr;
}

// Registering the same widget again replaces its control. Qt keeps a filter object only once per
// widget, so events are still dispatched a single time.
void QtBridge::Register(QWidget* w, TControl* c) {
    widgetMap()[w] = c;
    InstallFilter(w);
}

// Must be called while w is still alive, as the filter is removed from the widget itself.
void QtBridge::Unregister(QWidget* w) {
    widgetMap().erase(w);
    w->removeEventFilter(filter());
}

void QtBridge::InstallFilter(QWidget* w) {
    w->installEventFilter(filter());
    // Same pattern as in filter(): the application filter is installed once per application
    // object, and again if a new one replaces it.
    static QPointer<QCoreApplication> filtered;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && filtered != app) {
        app->installEventFilter(appFilter());
        filtered = app;
    }
}

void QtBridge::ControlDestroyed(TControl* c) {
    if (g_capture == c) g_capture = nullptr;
    if (g_pending == c) g_pending = nullptr;
    if (g_focusHeld == c) g_focusHeld = nullptr;
}

TControl* QtBridge::Capture() { return g_capture; }
void QtBridge::SetCapture(TControl* c) { g_capture = c; }

void QtBridge::HandCaptureTo(TControl* c) {
    // A press may be in progress without a capture, when the control takes clicks but lacks
    // csCaptureMouse; then the pending control counts as the old holder.
    TControl* old = g_capture ? g_capture : g_pending;
    g_capture = c;
    if (old && old != c) {
        // The old holder's press ends; the new holder gets the release.
        TControl* keep = g_capture;
        cancelPress(old, false);
        // The cancel handler of the old holder may change the capture, so the new holder is put
        // back after it. Example: A is pending and B takes the capture; A loses its click and gets
        // its cancel, and B holds the capture at the end whatever A did.
        g_capture = keep;
    }
}

void QtBridge::CancelMode() {
    // Both pointers are copied first because cancelPress clears them.
    TControl* held = g_capture;
    TControl* pending = g_pending;
    if (held) cancelPress(held, true);
    // A control that is both captured and pending is told once. The map is checked again because
    // the first cancel handler may have destroyed the pending control.
    if (pending && pending != held && registered(pending)) cancelPress(pending, true);
}

void QtBridge::CancelModeWithin(TControl* c) {
    TControl* held = g_capture;
    TControl* pending = g_pending;
    if (held && within(held, c)) cancelPress(held, true);
    if (pending && pending != held && registered(pending) && within(pending, c)) cancelPress(pending, true);
}

void QtBridge::ApplicationDeactivated() {
    AppFilter* f = appFilter();
    // One notice per loss of activation, however many events report it.
    if (!f->active_) return;
    f->active_ = false;
    CancelMode();
    // A copy: a handler may create or destroy controls.
    std::vector<TControl*> all;
    for (const auto& kv : widgetMap()) all.push_back(kv.second);
    for (TControl* c : all)
        if (registered(c) && !destroying(c)) CallGuarded([c] { QtControlAccess::Deactivate(c); });
}

void QtBridge::FullPaint(TControl* c) {
    if (!QtControlAccess::Drawn(c)) return;
    // Cleared before painting, so a mark set by the paint handler itself survives and leads to
    // another full paint at the next paint event.
    QtControlAccess::Dirty(c) = false;
    if (QtControlAccess::BackgroundOnly(c)) return;
    QtControlAccess::PaintBacking(c);
    // A clip left on the canvas by earlier drawing would otherwise cut off parts of this paint.
    if (TCanvas* cv = QtControlAccess::Canvas(c)) cv->ClearClip();
    QtControlAccess::InsidePaint(c) = true;
    CallGuarded([c] { QtControlAccess::Paint(c); });
    QtControlAccess::InsidePaint(c) = false;
}

void QtBridge::Paint(TControl* c, QWidget* w) {
    QPainter p(w);
    // Controls that do not draw themselves, or only have a background, need no backing image; a
    // fill with their colour is enough.
    if (!QtControlAccess::Drawn(c) || QtControlAccess::BackgroundOnly(c)) {
        QtControlAccess::Dirty(c) = false;
        p.fillRect(w->rect(), QColor::fromRgb(gfx::ToPixel(c->Color())));
        return;
    }
    // The backing image keeps the last result, so exposing an unchanged control only copies it to
    // the screen and runs no paint handler.
    if (QtControlAccess::Dirty(c)) FullPaint(c);
    gfx::Image& img = QtControlAccess::Backing(c);
    if (img.Width() == 0 || img.Height() == 0) return;
    // The QImage wraps the pixels of the backing without copying them, so it may not outlive img.
    // The stride given means rows of 4 bytes per pixel with no padding.
    QImage view(reinterpret_cast<const uchar*>(img.Bits()), img.Width(), img.Height(), img.Width() * 4,
                QImage::Format_ARGB32_Premultiplied);
    qreal dpr = w->devicePixelRatioF();
    // Only whole factors are scaled here, by repeating pixels, which keeps them sharp. At a ratio
    // of 2.5 k is 2: a 100 x 50 image becomes 200 x 100 and, marked with ratio 2, still covers 100
    // x 50 logical units. At 1.5 k is 1 and the view is drawn as it is, leaving the rest to Qt.
    int k = static_cast<int>(std::floor(dpr));
    if (k >= 2) {
        QImage scaled = view.scaled(img.Width() * k, img.Height() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        scaled.setDevicePixelRatio(k);
        p.drawImage(0, 0, scaled);
    } else {
        p.drawImage(0, 0, view);
    }
}

void QtBridge::WidgetResized(TControl* c, int w, int h) {
    // A size the control already has, such as the echo of its own change, stops here, so it
    // triggers no second Resize or realignment.
    if (w == c->Width() && h == c->Height()) return;
    QtControlAccess::SetStoredBounds(c, c->Left(), c->Top(), w, h);
    if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->Realign();
}

void QtBridge::WidgetMoved(TControl* c, int x, int y) {
    if (x == c->Left() && y == c->Top()) return;
    QtControlAccess::SetStoredBounds(c, x, y, c->Width(), c->Height());
}

bool QtControlAccess::CloseRequested(TForm* f) { return f->closeRequested(); }

bool QtBridge::CloseRequested(TControl* c) {
    if (auto* f = dynamic_cast<TForm*>(c)) {
        return QtControlAccess::CloseRequested(f);
    }
    // Only a form can refuse; a window of any other control closes.
    return true;
}

bool QtBridge::MouseEvent(TControl* c, QWidget* w, QMouseEvent* e) {
    MouseStamp stamp;
    stamp.type = static_cast<int>(e->type());
    stamp.timestamp = e->timestamp();
    stamp.global = e->globalPosition();
    stamp.buttons = static_cast<int>(e->buttons());
    stamp.button = static_cast<int>(e->button());
    stamp.valid = true;
    // Drawn controls and plain containers keep the event from Qt. For a native widget the answer
    // is false, so that it still does its own work, such as placing a text cursor, after the
    // notifications have run.
    const bool consume = QtControlAccess::Drawn(c) || dynamic_cast<QtControlWidget*>(w) != nullptr;
    // The repeat gets the same kind of answer as a first delivery, but no notification.
    if (stamp == g_lastMouse) return consume;
    g_lastMouse = stamp;

    QPoint global = e->globalPosition().toPoint();
    TShiftState shift = shiftOf(e->modifiers(), e->buttons());
    const auto type = e->type();

    TControl* target = c;
    // Qt keeps sending moves and releases to the widget that was pressed. With a capture they go
    // to its holder; without one the control under the pointer gets them, and c remains the target
    // if there is none.
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        if (g_capture) {
            target = g_capture;
        } else {
            // Without capture the mouse belongs to the control under the pointer.
            QWidget* under = QApplication::widgetAt(global);
            TControl* u = under ? ControlAt(under) : nullptr;
            if (u) target = u;
        }
    } else if (g_capture && g_capture != c) {
        target = g_capture;
    }
    if (!target || !target->Enabled() || formDestroying(target)) return consume;

    if (type == QEvent::MouseMove) {
        TRect clip;
        if (PlatformServices().CursorClip(clip)) {
            TPoint p = PlatformServices().Confine({global.x(), global.y()});
            // The cursor is set only when confining changed the point, so moves inside the clip
            // rectangle cause no extra cursor calls.
            if (p.X != global.x() || p.Y != global.y()) {
                PlatformServices().SetCursorPos(p.X, p.Y);
                global = QPoint(p.X, p.Y);
            }
        }
    }

    QWidget* tw = target->Widget();
    QPoint local = tw ? (tw == w ? e->position().toPoint() : tw->mapFromGlobal(global)) : QPoint();
    if (tw && tw != w && target == c) local = tw->mapFromGlobal(global);
    int x = local.x(), y = local.y();
    TMouseButton button = mapButton(e->button());
    TControlStyle style = target->ControlStyle();

    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Without csDoubleClicks the second press counts as an ordinary one, so two quick clicks
        // give two Click calls. With it, and with csClickEvents, the left button gives MouseDown,
        // Click, MouseUp, then DblClick, MouseDown with ssDouble and MouseUp: the second press
        // never sets the click flag.
        bool dbl = type == QEvent::MouseButtonDblClick && style.Contains(TControlStyleItem::csDoubleClicks);
        g_swallowRelease = false;
        CallGuarded([&] {
            // The capture is taken before any handler runs, so a handler can still change it or
            // have it cancelled, for instance by opening a pop-up.
            if (style.Contains(TControlStyleItem::csCaptureMouse)) g_capture = target;
            if (dbl) {
                if (style.Contains(TControlStyleItem::csClickEvents)) QtControlAccess::DblClick(target);
                if (!formDestroying(target))
                    QtControlAccess::MouseDown(target, button, shift + TShiftStateItem::ssDouble, x, y);
            } else {
                if (button == TMouseButton::mbLeft && style.Contains(TControlStyleItem::csClickEvents)) {
                    QtControlAccess::Clicked(target) = true;
                    g_pending = target;
                }
                QtControlAccess::MouseDown(target, button, shift, x, y);
            }
        });
        break;
    }
    case QEvent::MouseMove:
        CallGuarded([&] { QtControlAccess::MouseMove(target, shift, x, y); });
        break;
    case QEvent::MouseButtonRelease: {
        if (g_swallowRelease) {
            // The release of a cancelled press reaches nobody.
            if (e->buttons() == Qt::NoButton) g_swallowRelease = false;
            break;
        }
        QPointer<QWidget> guard(tw);
        CallGuarded([&] {
            // Capture and pending press are given up before Click, so a handler that opens a
            // dialog does not run with the mouse still bound to this control.
            if (g_capture == target && style.Contains(TControlStyleItem::csCaptureMouse)) g_capture = nullptr;
            if (button == TMouseButton::mbLeft && g_pending == target) g_pending = nullptr;
            if (button == TMouseButton::mbLeft && QtControlAccess::Clicked(target)) {
                QtControlAccess::Clicked(target) = false;
                // Releasing outside the control drops the click, but MouseUp below is still
                // delivered.
                if (target->HitTest(x, y)) QtControlAccess::Click(target);
            }
        });
        // The handler may have deleted the control along with its widget. The guard is tested
        // first, so that target is not touched once the widget is gone.
        if (!guard || formDestroying(target)) break;
        CallGuarded([&] { QtControlAccess::MouseUp(target, button, shift, x, y); });
        if (!guard || formDestroying(target)) break;
        if (button == TMouseButton::mbRight && target->PopupMenu()) {
            extern TPopupHandler g_popupHandler;
            if (g_popupHandler) {
                TPopupMenu* menu = target->PopupMenu();
                // The menu comes after MouseUp and takes screen coordinates, not the local ones
                // given to the mouse notifications.
                CallGuarded([&] { g_popupHandler(menu, global.x(), global.y()); });
            }
        }
        break;
    }
    default:
        break;
    }
    return consume;
}

bool QtBridge::WheelEvent(TControl* c, QWidget* w, QWheelEvent* e) {
    // Qt passes an unhandled wheel event on to the parent widgets; it was already
    // offered to the parent controls here.
    static quint64 lastStamp = 0;
    static QPointF lastPos;
    static bool lastValid = false;
    if (lastValid && e->timestamp() == lastStamp && e->globalPosition() == lastPos) return false;
    lastStamp = e->timestamp();
    lastPos = e->globalPosition();
    lastValid = true;

    // The vertical turn wins; the horizontal one is used only when there is no vertical part. An
    // angle of x 120 and y 0 gives a delta of 120.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    if (delta == 0) return false;
    const QPoint global = e->globalPosition().toPoint();
    QWidget* under = QApplication::widgetAt(global);
    TControl* target = under ? ControlAt(under) : nullptr;
    // The wheel goes to the control under the pointer, and to the receiver of the event only if
    // there is none.
    if (!target) target = c;
    (void)w;
    if (target->InputBlocked() || formDestroying(target)) return true;
    const TShiftState shift = shiftOf(e->modifiers(), e->buttons());
    bool handled = false;
    // Offered upwards from the target until one control handles it, each with the position in its
    // own coordinates. If nobody does, the false result lets the Qt widget scroll by itself.
    for (TControl* t = target; t && !handled; t = t->Parent()) {
        QWidget* tw = t->Widget();
        if (!tw) continue;
        const QPoint local = tw->mapFromGlobal(global);
        QPointer<QWidget> guard(tw);
        CallGuarded([&] { handled = QtControlAccess::MouseWheel(t, shift, delta, local.x(), local.y()); });
        // The control, and with it the parent chain, may be gone after the handler, so the walk
        // ends and the event counts as used.
        if (!guard || formDestroying(t)) return true;
    }
    return handled;
}

// Letters, digits and function keys are consecutive in both numberings, so an offset is enough:
// Key_C gives 'A' + 2, which is 'C', keypad 5 gives VK_NUMPAD0 + 5 and F5 gives VK_F1 + 4. A
// result of 0 means there is no key code, and KeyEvent then skips KeyDown and KeyUp.
uint16_t QtBridge::VirtualKey(int key, int modifiers) {
    const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<uint16_t>(keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Help: return VK_HELP;
    // Away from the keypad the asterisk has no code here and returns 0; its character still
    // arrives through KeyPress.
    case Qt::Key_Asterisk: if (keypad) return VK_MULTIPLY; break;
    case Qt::Key_Plus: return keypad ? VK_ADD : 0xBB;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : 0xBD;
    case Qt::Key_Slash: if (keypad) return VK_DIVIDE; break;
    case Qt::Key_Comma: return keypad ? VK_DECIMAL : 0xBC;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : 0xBE;
    default: break;
    }
    return 0;
}

// Runs the notifications in the order KeyDown, KeyPress, accelerator. A handler swallows the key
// by setting it to 0, and the true result then keeps it from the Qt widget as well.
bool QtBridge::KeyEvent(TControl* c, QWidget* w, QKeyEvent* e, bool press) {
    if (g_forwarding) return false;
    auto* wc = dynamic_cast<TWinControl*>(c);
    if (!wc) return false;
    // Only the control that holds the focus handles the key, not its parents when
    // Qt passes an ignored key upwards from the focused widget inside them.
    QWidget* fw = QApplication::focusWidget();
    if (fw && ControlAt(fw) != c && w->isAncestorOf(fw)) return false;
    // A key event carries no mouse buttons, so the current ones are asked from the application.
    TShiftState shift = shiftOf(e->modifiers(), QGuiApplication::mouseButtons());
    uint16_t vk = VirtualKey(e->key(), static_cast<int>(e->modifiers()));
    TForm* form = GetParentForm(c);
    bool swallowed = false;

    if (!press) {
        if (vk) {
            CallGuarded([&] {
                // A form with KeyPreview sees the key first and can set it to 0, which keeps it
                // from the control. The test against c stops a form that has the focus itself from
                // hearing the key twice.
                if (form && form != c && form->KeyPreview()) QtControlAccess::KeyUp(form, vk, shift);
                if (vk) QtControlAccess::KeyUp(wc, vk, shift);
            });
            swallowed = vk == 0;
        }
        return swallowed;
    }

    if (vk) {
        CallGuarded([&] {
            if (form && form != c && form->KeyPreview()) QtControlAccess::KeyDown(form, vk, shift);
            if (vk && !formDestroying(c)) QtControlAccess::KeyDown(wc, vk, shift);
        });
        // A swallowed KeyDown also suppresses the character, so no KeyPress follows.
        if (vk == 0) return true;
    }
    if (formDestroying(c)) return true;

    // The character, as the classic character message carries it.
    char ch = 0;
    QString t = e->text();
    // These keys get fixed codes, independent of the text Qt attaches to them.
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: ch = 13; break;
    case Qt::Key_Escape: ch = 27; break;
    case Qt::Key_Backspace: ch = 8; break;
    case Qt::Key_Tab: ch = 9; break;
    default:
        // Only a single ASCII character fits the char parameter. An accented letter leaves ch at 0
        // and goes straight to the Qt widget without a KeyPress.
        if (t.size() == 1 && t.at(0).unicode() < 128) ch = static_cast<char>(t.at(0).unicode());
        break;
    }
    if (ch == 0) return false;
    const bool alt = shift.Contains(TShiftStateItem::ssAlt);
    const bool ctrl = shift.Contains(TShiftStateItem::ssCtrl);
    // Ctrl and Alt together are let through, because on Windows AltGr arrives that way and types
    // ordinary characters.
    if (alt && !ctrl) {
        // Alt + character: an accelerator of the form.
        bool handled = false;
        if (form) CallGuarded([&] { handled = QtControlAccess::DialogChar(form, ch, shift); });
        return handled;
    }
    // A copy for the handlers to change; ch keeps the typed character for the comparison further
    // down.
    char key = ch;
    CallGuarded([&] {
        if (form && form != c && form->KeyPreview()) QtControlAccess::KeyPress(form, key);
        if (key && !formDestroying(c)) QtControlAccess::KeyPress(wc, key);
    });
    if (key == 0) return true;
    if (formDestroying(c)) return true;
    // A control that takes no text lets a plain character act as an accelerator, so a letter typed
    // on a focused button can reach the form. Codes below 32, such as Enter, Escape and Tab, are
    // left out.
    if (!ctrl && static_cast<unsigned char>(key) >= 32 && !wc->TakesTextInput() && form) {
        bool handled = false;
        CallGuarded([&] { handled = QtControlAccess::DialogChar(form, key, shift); });
        if (handled) return true;
    }
    if (key != ch && !QtControlAccess::Drawn(c)) {
        // The handler changed the character: hand the new one to the Qt widget.
        QKeyEvent changed(QEvent::KeyPress, 0, e->modifiers(), QString(QChar(static_cast<unsigned char>(key))));
        g_forwarding = true;
        // The inner widget that holds the focus gets the event if it belongs to c; otherwise it
        // goes to the widget that received the original.
        QApplication::sendEvent(fw && ControlAt(fw) == c ? fw : w, &changed);
        g_forwarding = false;
        return true;
    }
    return false;
}

}  // namespace vcl
