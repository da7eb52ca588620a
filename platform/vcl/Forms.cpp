// Forms, the application object and the screen.
#include "vcl/Forms.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <map>
#include "rtl/SysUtils.h"
#include "vcl/QtGlue.h"
#include "vcl/Services.h"

namespace vcl {

// An empty function counts as success. The result is false only when fn threw. The failure is then
// reported before this returns, so callers simply carry on with the values they hold.
bool CallGuarded(const std::function<void()>& fn) {
    if (!fn) return true;
    try {
        fn();
        return true;
    } catch (...) {
        // HandleException rethrows the current exception to find its type, so it has to be called
        // from inside this handler. The inner catch drops whatever the reporting itself throws,
        // which keeps this function from throwing on that path.
        try {
            Application()->HandleException(nullptr);
        } catch (...) {
        }
        return false;
    }
}

// ---- TForm -------------------------------------------------------------------------
struct TForm::ModalLoop {
    // Lives on the stack of ShowModal. The form keeps only a plain pointer to it, non-null while a
    // modal run is in progress.
    QEventLoop loop;
};

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    SetParentColor(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    // Closing must not delete the widget, because the form object still uses it and may show it
    // again. The window itself takes no focus by Tab or click, which leaves that to its controls.
    if (QWidget* w = Widget()) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setFocusPolicy(Qt::NoFocus);
    }
    applyWindowFlags();
}

TForm::~TForm() {
    // The form and its direct components are all marked as being destroyed before the first one is
    // deleted. The components then go while the form's own members still exist.
    Destroying();
    for (int i = 0; i < ComponentCount(); ++i) Components(i)->Destroying();
    if (QWidget* w = Widget()) w->hide();
    if (modalLoop_) modalLoop_->loop.quit();
    DestroyComponents();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    // The flags decide the frame. The size limits follow separately, since leaving bsSingle or
    // bsDialog has to release the fixed size again.
    applyWindowFlags();
    applyFixedSize();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    if (icons == borderIcons_) return;
    borderIcons_ = icons;
    applyWindowFlags();
}

void TForm::SetPosition(TPosition position) { position_ = position; }

void TForm::SetIcon(TBitmap* icon) {
    icon_.Assign(icon);
    if (QWidget* w = Widget()) {
        if (!icon_.Empty()) w->setWindowIcon(QIcon(QPixmap::fromImage(icon_.ToQImage())));
    }
}

void TForm::applyWindowFlags() {
    QWidget* w = Widget();
    if (!w) return;
    // CustomizeWindowHint switches off Qt's default decorations, so just the hints added below
    // appear. With the default icons, bsSizeable gets the close, minimise and maximise buttons,
    // bsSingle loses maximise, and bsDialog keeps only close.
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint;
    if (borderStyle_ == TFormBorderStyle::bsNone) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::WindowTitleHint;
        if (borderIcons_.Contains(TBorderIcon::biSystemMenu)) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (borderStyle_ != TFormBorderStyle::bsDialog && borderIcons_.Contains(TBorderIcon::biSystemMenu)) {
            if (borderIcons_.Contains(TBorderIcon::biMinimize)) f |= Qt::WindowMinimizeButtonHint;
            if (borderIcons_.Contains(TBorderIcon::biMaximize) && borderStyle_ == TFormBorderStyle::bsSizeable)
                f |= Qt::WindowMaximizeButtonHint;
        }
        if (borderIcons_.Contains(TBorderIcon::biHelp)) f |= Qt::WindowContextHelpButtonHint;
    }
    // setWindowFlags hides a visible window, so the state is read beforehand and the window is
    // shown again afterwards.
    bool wasVisible = w->isVisible();
    w->setWindowFlags(f);
    if (wasVisible) w->show();
}

void TForm::applyFixedSize() {
    QWidget* w = Widget();
    if (!w) return;
    if (borderStyle_ == TFormBorderStyle::bsSingle || borderStyle_ == TFormBorderStyle::bsDialog) {
        w->setFixedSize(Width(), Height());
    } else {
        // Undoes an earlier setFixedSize, which works by setting the minimum and maximum to the
        // same size.
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    if (QWidget* w = Widget()) {
        // The limits are renewed before the geometry: a fixed-size window still limited to its old
        // size would refuse the new one. Both calls read the bounds back from the control after
        // the base class has taken them.
        applyFixedSize();
        w->setGeometry(Left(), Top(), Width(), Height());
    }
}

void TForm::CMTextChanged() {
    if (QWidget* w = Widget()) w->setWindowTitle(QString::fromStdString(Caption()));
    TWinControl::CMTextChanged();
}

bool TForm::CMDialogChar(char key, TShiftState shift) { return TWinControl::CMDialogChar(key, shift); }

TWinControl* TForm::ActiveControl() const {
    QWidget* w = Widget();
    if (!w) return nullptr;
    // This is the focus widget within this window, which Qt remembers even while another window is
    // active. Focus on the form itself is reported as null.
    QWidget* f = w->focusWidget();
    TControl* c = f ? QtBridge::ControlAt(f) : nullptr;
    auto* wc = dynamic_cast<TWinControl*>(c);
    return wc == this ? nullptr : wc;
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control) control->SetFocus();
}

namespace {

// The windowed controls below `parent` in tab order: by TabOrder (unset ones last, in
// creation order), each followed by its own children.
void collectTabOrder(const TWinControl* parent, std::vector<TWinControl*>& out) {
    std::vector<TWinControl*> kids;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* wc = dynamic_cast<TWinControl*>(parent->Controls(i))) kids.push_back(wc);
    // Unset (negative) orders are treated as 1 << 30, so 2, -1, 0 sorts to 0, 2, -1. The sort must
    // be stable, or controls with equal or unset orders would lose their creation order.
    std::stable_sort(kids.begin(), kids.end(), [](const TWinControl* a, const TWinControl* b) {
        const int ta = a->TabOrder() < 0 ? 1 << 30 : a->TabOrder();
        const int tb = b->TabOrder() < 0 ? 1 << 30 : b->TabOrder();
        return ta < tb;
    });
    for (TWinControl* k : kids) {
        out.push_back(k);
        collectTabOrder(k, out);
    }
}

}  // namespace

TWinControl* TForm::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    std::vector<TWinControl*> order;
    collectTabOrder(this, order);
    if (order.empty()) return nullptr;
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    const auto found = std::find(order.begin(), order.end(), current);
    // Without a known current control the walk starts at an end of the list.
    std::ptrdiff_t at = found == order.end() ? (goForward ? -1 : n) : found - order.begin();
    // At most n steps, so the walk ends even if nothing can take the focus. With n = 3, forward
    // from 2 gives (2 + 1) % 3 = 0, and backward from 0 gives (0 - 1 + 3) % 3 = 2. Adding n keeps
    // the left side from going negative. The start values -1 and n lead to the first and the last
    // entry.
    for (std::ptrdiff_t step = 0; step < n; ++step) {
        at = goForward ? (at + 1) % n : (at - 1 + n) % n;
        TWinControl* c = order[static_cast<std::size_t>(at)];
        // Back at the starting control: no other one qualified, and the focus stays where it was.
        if (c == current) break;
        if (!c->CanFocus() || (checkTabStop && !c->TabStop())) continue;
        c->SetFocus();
        return c;
    }
    return nullptr;
}

// Outside a modal run the value is merely stored, and ShowModal resets it at its start. During
// one, any value but mrNone hides the window and ends the loop; OnCloseQuery and OnClose are not
// asked on this path.
void TForm::SetModalResult(TModalResult result) {
    modalResult_ = result;
    if (result != mrNone && modalLoop_) {
        if (QWidget* w = Widget()) w->hide();
        modalLoop_->loop.quit();
    }
}

void TForm::centre() {
    QWidget* w = Widget();
    if (!w) return;
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return;
    // The available area leaves out space reserved by the desktop, such as task bars. For a form
    // larger than that area the centred position would lie before its edge: 1000 wide on 800 gives
    // -100. The maximum below keeps the top left corner visible.
    QRect a = s->availableGeometry();
    int l = a.x() + (a.width() - Width()) / 2;
    int t = a.y() + (a.height() - Height()) / 2;
    SetBounds(std::max(a.x(), l), std::max(a.y(), t), Width(), Height());
}

void TForm::Show() {
    QWidget* w = Widget();
    if (!w) return;
    // Centring happens on the first showing only, so a form that is hidden and shown again keeps
    // the position it had.
    if (!shownOnce_ && position_ == TPosition::poScreenCenter) centre();
    shownOnce_ = true;
    SetVisible(true);
    w->setGeometry(Left(), Top(), Width(), Height());
    w->show();
    CallGuarded([this] { if (OnShow) OnShow(this); });
}

void TForm::Hide() {
    SetVisible(false);
    if (QWidget* w = Widget()) w->hide();
    CallGuarded([this] { if (OnHide) OnHide(this); });
}

void TForm::BringToFront() {
    if (QWidget* w = Widget()) {
        w->raise();
        w->activateWindow();
    }
}

// OnCloseQuery can veto, and OnClose can still refuse with caNone; nothing is changed before both
// have answered. A handler that throws is reported by CallGuarded, and the answer stands as it was
// at that moment, which is to close unless the handler had already changed it.
bool TForm::closeRequested() {
    bool can = true;
    CallGuarded([&] { if (OnCloseQuery) OnCloseQuery(this, can); });
    if (!can) return false;
    TCloseAction action = TCloseAction::caHide;
    CallGuarded([&] { if (OnClose) OnClose(this, action); });
    if (action == TCloseAction::caNone) return false;
    SetVisible(false);
    if (modalLoop_) {
        // Closing a modal form without a chosen result counts as Cancel. A result already set is
        // kept.
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        modalLoop_->loop.quit();
    }
    if (Application()->MainForm() == this) Application()->Terminate();
    return true;
}

void TForm::Close() {
    if (QWidget* w = Widget()) {
        // A window that is not visible runs the close questions directly. A visible one is closed
        // through Qt, the same way as when the desktop closes it.
        if (!w->isVisible()) {
            closeRequested();
            return;
        }
        w->close();
    }
}

TModalResult TForm::ShowModal() {
    QWidget* w = Widget();
    if (!w) return mrCancel;
    // A result left from an earlier run would make the test before exec() skip the loop.
    modalResult_ = mrNone;
    w->setWindowModality(Qt::ApplicationModal);
    ModalLoop loop;
    // Set before Show(), because an OnShow handler may already set ModalResult or close the form.
    // A quit() before exec() is lost in Qt, which is why the result and the visibility are checked
    // before the loop is entered.
    modalLoop_ = &loop;
    Show();
    if (modalResult_ == mrNone && w->isVisible()) loop.loop.exec();
    modalLoop_ = nullptr;
    if (!ComponentState().Contains(rtl::TComponentStateItem::csDestroying)) {
        w->hide();
        SetVisible(false);
        w->setWindowModality(Qt::NonModal);
    }
    return modalResult_;
}

void TForm::FinishLoading() {
    if (IsLoading()) EndLoading();
    // The count is read afresh in each round, because Loaded() code may add or remove components.
    // Those no longer in the loading state are passed over.
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (c->IsLoading()) c->EndLoading();
    }
}

void TForm::DoCreate() {
    CallGuarded([this] { if (OnCreate) OnCreate(this); });
}

void TForm::DoDestroy() {
    if (destroyCalled_) return;
    // Set before the handler runs, so OnDestroy fires once at most, even if the handler leads back
    // here.
    destroyCalled_ = true;
    CallGuarded([this] { if (OnDestroy) OnDestroy(this); });
}

// ---- TApplication ------------------------------------------------------------------
TApplication* Application() {
    static TApplication* app = new TApplication();  // lives as long as the program
    return app;
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    // Every form gets its OnDestroy while the others still exist; only then are they deleted. The
    // QApplication goes last, as Qt widgets must not outlive it.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TForm*>(Components(i))) f->DoDestroy();
    DestroyComponents();
    if (ownsQApp_) delete static_cast<QApplication*>(qapp_);
}

void TApplication::Initialize(int& argc, char** argv) {
    // An application object created elsewhere is used as it is and not deleted by this class.
    if (!QApplication::instance()) {
        qapp_ = new QApplication(argc, argv);
        ownsQApp_ = true;
    }
    UseGermanQtTexts();
}

bool UseGermanQtTexts() {
    // The program speaks German: Qt's own texts (file dialog, message box buttons,
    // edit menus) come from Qt's German translations, installed with the system.
    static QPointer<QTranslator> translator;  // goes with the application object
    // The translator is a child of the application object. When that is deleted the QPointer turns
    // null, and a later call loads the texts again for the new one.
    if (translator) return true;
    if (!QCoreApplication::instance()) return false;
    const QLocale german(QLocale::German, QLocale::Germany);
    // The locale is switched before the texts are loaded, so it is German even when this function
    // returns false.
    QLocale::setDefault(german);
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Keeps MainForm() from pointing to a deleted form. Run and closeRequested both rely on this
    // pointer.
    if (operation == TOperation::opRemove && component == mainForm_) mainForm_ = nullptr;
}

void TApplication::Run() {
    if (!QApplication::instance()) return;
    // Reset before the main form is shown, because its OnShow may call Terminate(). Qt ignores a
    // quit() made before exec(), so this flag is what stops the loop from starting. The form is
    // tested again because showing it can also lead to its removal.
    terminated_ = false;
    if (mainForm_) mainForm_->Show();
    if (!terminated_ && mainForm_) QApplication::exec();
    // The object behind Application() is never deleted, so the forms are taken down here, once the
    // loop has ended: first every OnDestroy, then the deletion.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TForm*>(Components(i))) f->DoDestroy();
    DestroyComponents();
}

void TApplication::ProcessMessages() {
    // Handles what is pending and returns without waiting for more. Event handlers can run inside
    // this call, so the caller's state may have changed afterwards.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate() {
    terminated_ = true;
    if (QCoreApplication::instance()) QCoreApplication::quit();
}

void TApplication::HandleException(TObject*) {
    try {
        // Throws the current exception again to sort it by type. This requires a running catch
        // block; without one, a bare throw ends the program.
        throw;
    } catch (const rtl::Exception& e) {
        ShowException(e.Message());
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unbekannte Ausnahme");
    }
}

void TApplication::ShowException(const std::string& message) {
    std::string m = message;
    // Compares character codes: "Fehler" becomes "Fehler.", while a text ending in ".", "!" or ")"
    // stays as it is. The cast makes bytes from 0x80 up, as in UTF-8 umlauts, count as large
    // values instead of negative ones.
    if (!m.empty() && static_cast<unsigned char>(m.back()) > '.') m += '.';
    if (OnException) {
        OnException(m);
        return;
    }
    // The box is modal: a press in progress (and its repeats) ends first.
    CancelMouseMode();
    PlatformServices().ShowErrorBox(Title(), m);
}

const std::string& TApplication::Title() const {
    if (title_.empty()) {
        // The function returns a reference, so the derived name needs storage that outlives the
        // call. "Demo.exe" gives "Demo" and "a.b.exe" gives "a.b"; a dot in first place is not
        // taken as the start of an extension.
        static std::string fallback;
        std::string n = rtl::ExtractFileName(rtl::ProgramFileName());
        std::size_t dot = n.rfind('.');
        if (dot != std::string::npos && dot > 0) n = n.substr(0, dot);
        fallback = n;
        return fallback;
    }
    return title_;
}

// ---- TScreen -----------------------------------------------------------------------
struct TScreen::Impl {
    std::map<TCursor, QCursor> cursors;
    // Holds entries only for cursors registered from masks, in step with the table above.
    std::map<TCursor, TMonoCursor> mono;
    // True while one override cursor set by SetCursor lies on Qt's stack.
    bool overriding = false;
};

TScreen* Screen() {
    static TScreen* screen = new TScreen();  // lives as long as the program
    return screen;
}

TScreen::TScreen() : TComponent(nullptr), impl_(std::make_unique<Impl>()) {}
TScreen::~TScreen() = default;

static Qt::CursorShape standardShape(TCursor c) {
    switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSize: return Qt::SizeAllCursor;
    // Qt names the diagonals by their stroke: "/" (NESW) is BDiag and "\" (NWSE) is FDiag.
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: case crSQLWait: return Qt::WaitCursor;
    case crDrag: case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop: case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

QCursor TScreen::Cursors(TCursor index) const {
    // Registered cursors come first, so a program can replace a standard one under its own number.
    auto it = impl_->cursors.find(index);
    if (it != impl_->cursors.end()) return it->second;
    return QCursor(standardShape(index));
}

bool TScreen::HasCursor(TCursor index) const {
    return impl_->cursors.count(index) != 0 || (index <= 0 && index >= crHandPoint);
}

void TScreen::SetCursors(TCursor index, const QCursor& cursor) {
    impl_->cursors[index] = cursor;
    // Drops an older mask description, which would no longer match the cursor now registered.
    impl_->mono.erase(index);
}

void TScreen::SetCursors(TCursor index, const TMonoCursor& c) {
    if (c.Width < 1 || c.Height < 1 || c.Width > 256 || c.Height > 256)
        throw rtl::EConvertError("Ungültige Cursorgröße");
    // Rows take whole bytes: a width of 9 needs 2, and 32 x 32 needs 4 * 32 = 128 bytes per mask.
    // Longer masks are accepted and the excess is ignored. All checks come before the tables are
    // touched, so a rejected cursor leaves the old one in place.
    const std::size_t stride = static_cast<std::size_t>((c.Width + 7) / 8);
    const std::size_t need = stride * static_cast<std::size_t>(c.Height);
    if (c.AndMask.size() < need || c.XorMask.size() < need)
        throw rtl::EConvertError("Unvollständige Cursordaten");
    if (c.HotX < 0 || c.HotY < 0 || c.HotX >= c.Width || c.HotY >= c.Height)
        throw rtl::EConvertError("Ungültiger Cursor-Hotspot");
    std::vector<uchar> bits(need), mask(need);
    for (std::size_t i = 0; i < need; ++i) {
        // Converts to Qt's pairs of (bitmap, mask). For (and, xor), (0,0) gives (1,1) black, (0,1)
        // gives (0,1) white, (1,0) gives (0,0) transparent and (1,1) gives (1,0) inverted.
        bits[i] = static_cast<uchar>(~(c.AndMask[i] ^ c.XorMask[i]));
        mask[i] = static_cast<uchar>(~c.AndMask[i]);
    }
    QBitmap b = QBitmap::fromData(QSize(c.Width, c.Height), bits.data(), QImage::Format_Mono);
    QBitmap m = QBitmap::fromData(QSize(c.Width, c.Height), mask.data(), QImage::Format_Mono);
    impl_->cursors[index] = QCursor(b, m, c.HotX, c.HotY);
    impl_->mono[index] = c;
}

void TScreen::SetCursors(TCursor index, const TBitmap& image, const TBitmap& mask, int hotX, int hotY) {
    TMonoCursor c;
    c.Width = image.Width();
    c.Height = image.Height();
    c.HotX = hotX;
    c.HotY = hotY;
    // Checked here already because the sizes below are computed from these values. The upper limit
    // and the hotspot are left to the mask overload called at the end.
    if (c.Width < 1 || c.Height < 1) throw rtl::EConvertError("Ungültige Cursorgröße");
    const int stride = (c.Width + 7) / 8;
    c.AndMask.assign(static_cast<std::size_t>(stride * c.Height), 0);
    c.XorMask.assign(static_cast<std::size_t>(stride * c.Height), 0);
    auto light = [](uint32_t px) {
        int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        // Weighted brightness in whole numbers: pure green gives 255 * 59 / 100 = 150 and is
        // light, pure red gives 76 and is dark.
        return (r * 30 + g * 59 + b * 11) / 100 >= 128;
    };
    for (int y = 0; y < c.Height; ++y)
        for (int x = 0; x < c.Width; ++x) {
            // For a width of 16 the stride is 2, so the pixel (10, 1) is in byte 1 * 2 + 10 / 8 =
            // 3, under bit 0x80 >> 2 = 0x20.
            std::size_t byte = static_cast<std::size_t>(y * stride + x / 8);
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            // Pixels beyond the mask's size count as opaque. A transparent pixel leaves its xor
            // bit at 0, so this overload never produces inverted pixels.
            bool transparent = mask.Image().Contains(x, y) && light(mask.Image().Pixel(x, y));
            if (transparent) c.AndMask[byte] |= bit;
            else if (light(image.Image().Pixel(x, y))) c.XorMask[byte] |= bit;
        }
    SetCursors(index, c);
}

const TMonoCursor* TScreen::MonoCursor(TCursor index) const {
    // The pointer leads into the table: registering the same index again changes or removes what
    // it points to.
    auto it = impl_->mono.find(index);
    return it == impl_->mono.end() ? nullptr : &it->second;
}

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    if (!QGuiApplication::instance()) return;
    // Qt stacks override cursors. Taking the previous one off first keeps at most one from here on
    // the stack, so crDefault really brings back each control's own cursor.
    if (impl_->overriding) {
        QGuiApplication::restoreOverrideCursor();
        impl_->overriding = false;
    }
    if (cursor != crDefault) {
        QGuiApplication::setOverrideCursor(Cursors(cursor));
        impl_->overriding = true;
    }
}

int TScreen::Width() const {
    // Without a primary screen the size is reported as 0.
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

TForm* TScreen::ActiveForm() const {
    // The active window need not belong to a form; the cast then gives null.
    QWidget* w = QApplication::activeWindow();
    return w ? dynamic_cast<TForm*>(QtBridge::ControlOf(w)) : nullptr;
}

TWinControl* TScreen::ActiveControl() const {
    QWidget* w = QApplication::focusWidget();
    return w ? dynamic_cast<TWinControl*>(QtBridge::ControlAt(w)) : nullptr;
}

}  // namespace vcl
