/*
 * Puts the classic controls (label, check box, button, edit, list box, combo box, scroll bar,
 * group box) on top of Qt: the label paints itself on its canvas, the others own a Qt widget made
 * in their constructor. A property setter stores the value in a field and then pushes it to the
 * widget; a widget signal comes back through a guarded callback, which updates the fields and ends
 * in Change or Click. Counters and flags such as fromCode_, syncing_ and clicking_ tell the two
 * directions apart, so a value set from code does not return as user input. TItemStrings holds the
 * texts of a list and reports each edit to its sink after making it, so the widget's rows follow
 * the strings index by index.
 */
#include "vcl/StdCtrls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>

#include <algorithm>
#include <array>
#include <climits>

#include "rtl/SysUtils.h"
#include "vcl/Services.h"

namespace vcl {

namespace {

// Control texts are std::string in UTF-8 and widget texts are QString in UTF-16, so lengths and
// positions differ between the two as soon as a text has non-ASCII characters.
QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

// Qt widgets of the ordinary controls use the Fusion style in the classic grey scheme.
}  // namespace

// Gives the widget the shared Fusion style and a palette made from the scheme's current colours.
// QWidget::setStyle does not take ownership, so one static style object can serve many widgets.
// The palette cache is a plain static without a lock, which fits Qt's rule that widgets are used
// from the GUI thread alone.
void ApplyClassicLook(QWidget* w) {
    static QStyle* fusion = QStyleFactory::create("Fusion");
    if (fusion) w->setStyle(fusion);
    // The scheme's colours now (the system colours can be changed).
    const TColor scheme[] = {clBtnFace, clWindowText, clBtnText, clWindow, clHighlight, clHighlightText,
                             clBtnHighlight, clBtnShadow, clBlack, clGrayText};
    std::array<TColor, std::size(scheme)> rgb{};
    // The cache compares resolved RGB values, not the symbolic colours: those stay equal when a
    // system colour is changed, and the old palette would be handed out again.
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = ColorToRGB(scheme[i]);
    // Nearly every widget starts from the same palette: the classic one made from it
    // last time, for the same colours, is reused (making one sets some forty brushes).
    struct Made {
        QPalette from, made;
        std::array<TColor, std::size(scheme)> rgb{};
        bool valid = false;
    };
    static Made last;
    QPalette pal = w->palette();
    // QPalette's == compares brushes and ignores the resolve mask. The mask is compared as well
    // because it decides which roles the widget goes on inheriting, and it is carried into the
    // made palette.
    if (last.valid && last.rgb == rgb && pal.resolveMask() == last.from.resolveMask() && pal == last.from) {
        w->setPalette(last.made);
        return;
    }
    // The starting palette has to be kept before the setColor calls below alter pal; it is the key
    // that the next call compares with.
    last.from = pal;
    last.rgb = rgb;
    auto c = [](TColor col) {
        const TColor v = ColorToRGB(col);
        return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
    };
    pal.setColor(QPalette::Window, c(clBtnFace));
    pal.setColor(QPalette::Button, c(clBtnFace));
    pal.setColor(QPalette::WindowText, c(clWindowText));
    pal.setColor(QPalette::ButtonText, c(clBtnText));
    pal.setColor(QPalette::Base, c(clWindow));
    pal.setColor(QPalette::Text, c(clWindowText));
    pal.setColor(QPalette::Highlight, c(clHighlight));
    pal.setColor(QPalette::HighlightedText, c(clHighlightText));
    pal.setColor(QPalette::Light, c(clBtnHighlight));
    pal.setColor(QPalette::Dark, c(clBtnShadow));
    pal.setColor(QPalette::Mid, c(clBtnShadow));
    pal.setColor(QPalette::Shadow, c(clBlack));
    // The calls above set a role for all colour groups at once, so the grey of the Disabled group
    // must come after them or it would be overwritten.
    pal.setColor(QPalette::Disabled, QPalette::Text, c(clGrayText));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, c(clGrayText));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, c(clGrayText));
    last.made = pal;
    last.valid = true;
    w->setPalette(pal);
}

namespace {

void classicLook(QWidget* w) { ApplyClassicLook(w); }

// A flag that is set while a block runs (nesting allowed).
struct Counter {
    int& n;
    explicit Counter(int& c) : n(c) { ++n; }
    // The destructor counts down, so the mark is also removed when the block is left by an
    // exception or an early return.
    ~Counter() { --n; }
};

// Puts back the value found, not false: an inner Flag on the same bool then leaves it set for the
// outer block.
struct Flag {
    bool& f;
    bool old;
    explicit Flag(bool& b) : f(b), old(b) { f = true; }
    ~Flag() { f = old; }
};

// Calls fn from a Qt callback: exceptions never travel through Qt.
void guarded(const std::function<void()>& fn) { CallGuarded(fn); }

// Qt calls nextCheckState for a user's click or key press. Leaving the choice to Toggle keeps
// state_ the master: Toggle changes it, and applyState then sets the widget to match.
class QwCheckBox : public QCheckBox {
public:
    explicit QwCheckBox(TCheckBox* owner) : owner_(owner) {}
protected:
    void nextCheckState() override { guarded([this] { owner_->Toggle(); }); }
private:
    TCheckBox* owner_;
};

// Watches presses on a list's viewport (before the list sees them).
class PressWatch : public QObject {
public:
    PressWatch(QObject* parent, std::function<void(QPoint)> fn) : QObject(parent), fn_(std::move(fn)) {}
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(e);
            // The point is in the coordinates of the watched viewport. The base filter's result is
            // returned in either case, so the list still gets the press afterwards.
            if (me->button() == Qt::LeftButton) fn_(me->position().toPoint());
        }
        return QObject::eventFilter(o, e);
    }
private:
    std::function<void(QPoint)> fn_;
};

}  // namespace

// ---- TItemStrings ---------------------------------------------------------------
const std::string& TItemStrings::Get(int index) const {
    if (index < 0 || index >= Count())
        throw rtl::EListError("Listenindex überschreitet das Maximum (" + rtl::IntToStr(index) + ")");
    return items_[static_cast<std::size_t>(index)];
}

// The string is stored first, then the sink is told, then OnChange may fire. The sink relies on
// this order: TComboBox reads the list again from inside ItemChanged and must find the new text
// there.
void TItemStrings::Put(int index, const std::string& s) {
    if (index < 0 || index >= Count())
        throw rtl::EListError("Listenindex überschreitet das Maximum (" + rtl::IntToStr(index) + ")");
    items_[static_cast<std::size_t>(index)] = s;
    if (sink_) sink_->ItemChanged(index, s);
    changed();
}

void TItemStrings::Insert(int index, const std::string& s) {
    // Unlike the other checks this one allows index == Count(), which appends: with three items, 3
    // is valid and 4 throws.
    if (index < 0 || index > Count())
        throw rtl::EListError("Listenindex überschreitet das Maximum (" + rtl::IntToStr(index) + ")");
    items_.insert(items_.begin() + index, s);
    if (sink_) sink_->ItemInserted(index, s);
    changed();
}

void TItemStrings::Delete(int index) {
    if (index < 0 || index >= Count())
        throw rtl::EListError("Listenindex überschreitet das Maximum (" + rtl::IntToStr(index) + ")");
    items_.erase(items_.begin() + index);
    if (sink_) sink_->ItemDeleted(index);
    changed();
}

void TItemStrings::Clear() {
    // Clearing an empty list tells neither the sink nor OnChange.
    if (items_.empty()) return;
    items_.clear();
    if (sink_) sink_->ItemsCleared();
    changed();
}

// Inside an update block the sink still hears of single edits, but changed() holds OnChange back.
// The end of the block makes up for it with one call, provided UpdateCount() is back at 0 by then;
// it comes even if nothing was edited.
void TItemStrings::SetUpdateState(bool updating) {
    if (sink_) sink_->ItemsUpdating(updating);
    if (!updating) changed();
}

void TItemStrings::changed() {
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

// ---- TLabel ---------------------------------------------------------------------
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(ControlStyle() + TControlStyleItem::csReplicatable);
    SetBounds(0, 0, 65, 17);
}

TLabel::~TLabel() = default;

void TLabel::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    Invalidate();
}

// Switching it off keeps the present size, since AdjustBounds then returns at once; switching it
// on fits the label immediately.
void TLabel::SetAutoSize(bool value) {
    if (autoSize_ == value) return;
    autoSize_ = value;
    AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    Invalidate();
}

void TLabel::SetWordWrap(bool value) {
    if (wordWrap_ == value) return;
    wordWrap_ = value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
    if (showAccelChar_ == value) return;
    showAccelChar_ = value;
    AdjustBounds();
    Invalidate();
}

// The pointer is not owned. FreeNotification asks the control to report its end, and Notification
// then clears the pointer so that CMDialogChar never reaches a freed control.
void TLabel::SetFocusControl(TWinControl* control) {
    if (focusControl_ == control) return;
    focusControl_ = control;
    if (control) control->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == focusControl_) focusControl_ = nullptr;
}

// Serves both measuring (with DT_CALCRECT, where r receives the size) and painting, so that the
// measured and the drawn text follow the same prefix and font rules.
void TLabel::DoDrawText(TRect& r, unsigned flags) {
    std::string text = Caption();
    TCanvas* c = Canvas();
    // An empty caption, or a lone "&" that would be taken as a prefix, is measured as a blank, so
    // an auto-sized label keeps the height of a text line instead of collapsing.
    if ((flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&"))) text += ' ';
    if (!showAccelChar_) flags |= DT_NOPREFIX;
    c->SetFont(Font());
    // Disabled text looks engraved: a light copy one pixel right and down, then the dark one over
    // it at the original place. Measuring skips this, as it needs no colours and r must come back
    // unshifted.
    if (!Enabled() && !(flags & DT_CALCRECT)) {
        rtl::OffsetRect(r, 1, 1);
        c->Font()->SetColor(clBtnHighlight);
        c->DrawText(text, r, flags);
        rtl::OffsetRect(r, -1, -1);
        c->Font()->SetColor(clBtnShadow);
        c->DrawText(text, r, flags);
    } else {
        c->DrawText(text, r, flags);
    }
}

void TLabel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    if (!transparent_) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(TBrushStyle::bsSolid);
        c->FillRect(r);
    }
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    unsigned flags = DT_EXPANDTABS;
    if (wordWrap_) flags |= DT_WORDBREAK;
    if (alignment_ == TAlignment::taCenter) flags |= DT_CENTER;
    else if (alignment_ == TAlignment::taRightJustify) flags |= DT_RIGHT;
    DoDrawText(r, flags);
}

// The present client width goes in as the wrapping width and the measured size comes out in r.
// While the form loads nothing is done, as caption, font and width may still change; Loaded()
// catches up.
void TLabel::AdjustBounds() {
    if (IsLoading() || !autoSize_) return;
    TRect r = ClientRect();
    unsigned flags = DT_EXPANDTABS | DT_CALCRECT;
    if (wordWrap_) flags |= DT_WORDBREAK;
    DoDrawText(r, flags);
    int x = Left();
    // A right-aligned label keeps its right edge. At Left 100 and Width 65 with a text 40 wide, x
    // becomes 100 + 65 - 40 = 125, and the edge stays at 165.
    if (alignment_ == TAlignment::taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TLabel::CMTextChanged() {
    TGraphicControl::CMTextChanged();
    Invalidate();
    AdjustBounds();
}

void TLabel::CMFontChanged() {
    TGraphicControl::CMFontChanged();
    AdjustBounds();
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

bool TLabel::CMDialogChar(char key, TShiftState shift) {
    (void)shift;
    // An accelerator is claimed only if the focus control can take the focus now; otherwise false
    // leaves the key to other controls. With ShowAccelChar off, "&" is plain text and marks no
    // key.
    if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(key, Caption()) && focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        return true;
    }
    return false;
}

// ---- TCheckBox ------------------------------------------------------------------
TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner, new QwCheckBox(this)) {
    classicLook(CheckBoxWidget());
    // A check box is an opaque window: what lies beneath (a panel's caption) is covered.
    CheckBoxWidget()->setAutoFillBackground(true);
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
}

QCheckBox* TCheckBox::CheckBoxWidget() const { return static_cast<QCheckBox*>(Widget()); }

// Copies state_ and allowGrayed_ to the widget with its signals blocked, so the copy is not
// reported as a change.
void TCheckBox::applyState() {
    QCheckBox* w = CheckBoxWidget();
    QSignalBlocker block(w);
    // Code may set cbGrayed even where the user cannot reach it, so the widget becomes tristate
    // for that state as well. It returns to two states when state_ leaves grey and AllowGrayed is
    // off.
    w->setTristate(allowGrayed_ || state_ == TCheckBoxState::cbGrayed);
    w->setCheckState(state_ == TCheckBoxState::cbChecked   ? Qt::Checked
                     : state_ == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
}

// User toggles and assignments from code both pass through here, so either fires Click, but only
// on a real change and not while the form loads. The flag is what lets Click() through.
void TCheckBox::SetState(TCheckBoxState value) {
    if (state_ == value) return;
    state_ = value;
    applyState();
    if (IsLoading()) return;
    Flag f(clicking_);
    Click();
}

void TCheckBox::SetChecked(bool value) {
    SetState(value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

// Switching this off does not change a grey state; the next Toggle leads out of it to checked.
void TCheckBox::SetAllowGrayed(bool value) {
    if (allowGrayed_ == value) return;
    allowGrayed_ = value;
    applyState();
}

void TCheckBox::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    // The alignment is that of the text: left-justified text has the box on its right, which Qt
    // gives through a right-to-left layout.
    CheckBoxWidget()->setLayoutDirection(value == TAlignment::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// With AllowGrayed the cycle is unchecked, grey, checked, unchecked; without it, unchecked and
// checked alternate. A grey state set from code goes to checked in both cases.
void TCheckBox::Toggle() {
    switch (state_) {
    case TCheckBoxState::cbUnchecked:
        SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
    }
}

void TCheckBox::Click() {
    // A mouse release alone is no click: only a change of state is.
    if (clicking_) TWinControl::Click();
}

void TCheckBox::CMTextChanged() {
    TWinControl::CMTextChanged();
    CheckBoxWidget()->setText(qs(Caption()));
}

// ---- TButton --------------------------------------------------------------------
TButton::TButton(TComponent* owner) : TWinControl(owner, new QPushButton) {
    classicLook(ButtonWidget());
    // Qt otherwise makes push buttons in a dialog auto-default, and the one with the focus would
    // take over Enter; here only SetDefault decides.
    ButtonWidget()->setAutoDefault(false);
    // The widget's click signal is the click; a mouse release is none of its own.
    SetControlStyle(ControlStyle() - TControlStyleItem::csClickEvents);
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
    // The widget is also the connection's context object, so the connection ends together with the
    // widget.
    QObject::connect(ButtonWidget(), &QPushButton::clicked, ButtonWidget(), [this] {
        guarded([this] { Click(); });
    });
}

QPushButton* TButton::ButtonWidget() const { return static_cast<QPushButton*>(Widget()); }

void TButton::SetDefault(bool value) {
    if (default_ == value) return;
    default_ = value;
    ButtonWidget()->setDefault(value);
}

void TButton::Click() {
    // The form's modal result is set before the base Click runs, so whatever is called from there
    // finds it set and can still replace it, for example to keep a dialog open.
    if (modalResult_ != mrNone) {
        if (TForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    }
    TWinControl::Click();
}

void TButton::CMTextChanged() {
    TWinControl::CMTextChanged();
    ButtonWidget()->setText(qs(Caption()));
}

// ---- TEdit ----------------------------------------------------------------------
struct TEditAccess {
    static void Paste(TEdit* e, TPasteSource source) { e->Paste(source); }
    // Notes how the edit was entered, for DoEnter to read. Only mouse focus without the right or
    // middle button held counts as entry by mouse; with one of those, or from the keyboard,
    // AutoSelect applies.
    static void FocusArrives(TEdit* e, Qt::FocusReason reason) {
        // Qt hands the focus over before it delivers the press that caused it, so
        // the button is read from the application's state.
        const Qt::MouseButtons others = Qt::RightButton | Qt::MiddleButton;
        e->enteredByMouse_ = reason == Qt::MouseFocusReason && !(QGuiApplication::mouseButtons() & others);
    }
};

namespace {

// The line edit of TEdit: every paste goes to TEdit::Paste, and Qt's own
// select-all on Tab follows AutoSelect.
class QwLineEdit : public QLineEdit {
public:
    explicit QwLineEdit(TEdit* owner) : owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Keys of the number pad carry an extra modifier. Without removing it, Shift+Insert typed
        // there would not equal ShiftModifier.
        const auto mods = e->modifiers() & ~Qt::KeypadModifier;
        const int key = e->key();
        // The key bindings are looked up only for keys that can mean paste.
        const bool candidate = key == Qt::Key_V || key == Qt::Key_Insert || key == Qt::Key_Paste || key == Qt::Key_F18;
        // Ctrl+V and Shift+Insert mean paste whatever the platform's bindings are; the other
        // candidates only count if Qt's paste binding matches. Returning without the base call
        // keeps Qt from pasting a second time.
        const bool paste = candidate && ((key == Qt::Key_V && mods == Qt::ControlModifier) ||
                                         (key == Qt::Key_Insert && mods == Qt::ShiftModifier) ||
                                         e->matches(QKeySequence::Paste));
        if (paste) {
            e->accept();
            pasteFrom(TPasteSource::psClipboard);
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::MiddleButton) {
            // The X11 paste of the primary selection at the caret the press placed.
            e->accept();
            // A release outside the edit pastes nothing, but it is still consumed, so Qt's own
            // middle-button paste does not run in either case.
            if (rect().contains(e->position().toPoint())) pasteFrom(TPasteSource::psSelection);
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        QMenu* menu = createStandardContextMenu();
        if (!menu) return;
        // popup() returns at once while the menu stays open, so the menu has to delete itself when
        // it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* a : menu->actions()) {
            // Qt names the action from 6.5 on; before, its text tells it.
            const bool isPaste = a->objectName() == QLatin1String("edit-paste") ||
                                 a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
            if (!isPaste) continue;
            a->setObjectName(QStringLiteral("edit-paste"));
            // Drops Qt's own paste connection before ours is made. The order matters: ours also
            // has this edit as its receiver, so a later disconnect would remove both.
            QObject::disconnect(a, nullptr, this, nullptr);
            a->setEnabled(!isReadOnly() && !PlatformServices().ClipboardText().empty());
            QObject::connect(a, &QAction::triggered, this, [this] { pasteFrom(TPasteSource::psClipboard); });
        }
        menu->popup(e->globalPos());
    }
    // Qt selects the whole text for Tab, Backtab and shortcut focus. With AutoSelect on that is
    // wanted and the event passes unchanged; with it off, the selection is saved around the base
    // call.
    void focusInEvent(QFocusEvent* e) override {
        const Qt::FocusReason r = e->reason();
        const bool qtSelects = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
        if (qtSelects && !owner_->AutoSelect()) {
            // Qt would select everything: keep the caret and selection the edit had.
            const int start = selectionStart(), length = selectedText().size(), caret = cursorPosition();
            QLineEdit::focusInEvent(e);
            // A negative length puts the caret at the front of the selection. With start 2, length
            // 3 and caret 2, setSelection(5, -3) selects 2 to 5 and leaves the caret at 2; with
            // caret 5 it is setSelection(2, 3).
            if (start >= 0 && length > 0) setSelection(caret == start ? start + length : start, caret == start ? -length : length);
            else setCursorPosition(caret);
            return;
        }
        QLineEdit::focusInEvent(e);
    }

private:
    // Keyboard, middle button and context menu meet here, so the read-only check and the exception
    // guard cover all three.
    void pasteFrom(TPasteSource source) {
        if (isReadOnly()) return;
        guarded([this, source] { TEditAccess::Paste(owner_, source); });
    }
    TEdit* owner_;
};

// Sees the focus arrive before the framework's enter notification does.
class FocusReasonWatch : public QObject {
public:
    FocusReasonWatch(QObject* parent, TEdit* edit) : QObject(parent), edit_(edit) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) TEditAccess::FocusArrives(edit_, static_cast<QFocusEvent*>(e)->reason());
        return QObject::eventFilter(o, e);
    }

private:
    TEdit* edit_;
};

}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new QwLineEdit(this)) {
    classicLook(LineEdit());
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 25);
    // 32767 is the widget's limit while maxLength_ is 0, that is, while the control sets none.
    LineEdit()->setMaxLength(32767);
    // Installed after the framework's own filter, so it runs first.
    LineEdit()->installEventFilter(new FocusReasonWatch(LineEdit(), this));
    // textChanged comes for typing and for setText from code alike, so this one connection leads
    // both to Change.
    QObject::connect(LineEdit(), &QLineEdit::textChanged, LineEdit(), [this](const QString& s) {
        guarded([this, s] { widgetTextChanged(ss(s)); });
    });
    // setText does not emit textEdited, so assigning the text from code leaves modified_ as it
    // was.
    QObject::connect(LineEdit(), &QLineEdit::textEdited, LineEdit(), [this](const QString&) { modified_ = true; });
}

QLineEdit* TEdit::LineEdit() const { return static_cast<QLineEdit*>(Widget()); }

// 0 means no limit, and negative values become 0. With a text of 10 characters and a new limit of
// 5, maxLength_ is 5 at once, but the widget gets it only when widgetTextChanged sees a text of 5
// or fewer.
void TEdit::SetMaxLength(int value) {
    if (value < 0) value = 0;
    if (maxLength_ == value) return;
    maxLength_ = value;
    // Qt cuts the text to the limit; the classic edit keeps what is there.
    if (value > 0 && LineEdit()->text().length() > value) return;
    LineEdit()->setMaxLength(value > 0 ? value : 32767);
}

void TEdit::SetReadOnly(bool value) {
    if (readOnly_ == value) return;
    readOnly_ = value;
    LineEdit()->setReadOnly(value);
}

// Only zero or non-zero matters here: any non-zero character turns on Qt's password mode, which
// draws the mask character of the style.
void TEdit::SetPasswordChar(char value) {
    if (passwordChar_ == value) return;
    passwordChar_ = value;
    LineEdit()->setEchoMode(value ? QLineEdit::Password : QLineEdit::Normal);
}

void TEdit::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    Qt::Alignment h = Qt::AlignLeft;
    if (value == TAlignment::taRightJustify) h = Qt::AlignRight;
    else if (value == TAlignment::taCenter) h = Qt::AlignHCenter;
    LineEdit()->setAlignment(h | Qt::AlignVCenter);
}

void TEdit::SelectAll() { LineEdit()->selectAll(); }

// With a selection this is its left end, even if the caret stands at the right. Positions count
// QString units, not bytes of the std::string that Text() returns.
int TEdit::SelStart() const {
    const QLineEdit* e = LineEdit();
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

// Drops any selection, so callers that set both must set SelStart before SelLength.
void TEdit::SetSelStart(int value) {
    QLineEdit* e = LineEdit();
    e->deselect();
    e->setCursorPosition(std::clamp(value, 0, static_cast<int>(e->text().size())));
}

int TEdit::SelLength() const { return static_cast<int>(LineEdit()->selectedText().size()); }

void TEdit::SetSelLength(int value) {
    QLineEdit* e = LineEdit();
    const int start = SelStart();
    // The length is cut to what follows the start: with 10 characters, start 7 and value 5, it
    // becomes 3.
    const int length = std::clamp(value, 0, static_cast<int>(e->text().size()) - start);
    if (length == 0) SetSelStart(start);
    else e->setSelection(start, length);
}

std::string TEdit::SelText() const { return ss(LineEdit()->selectedText()); }

void TEdit::SetSelText(const std::string& text) {
    QLineEdit* e = LineEdit();
    // An empty text deletes the selection; with nothing selected there is nothing to do, and the
    // widget is left alone.
    if (text.empty() && !e->hasSelectedText()) return;
    e->insert(qs(text));  // replaces the selection; textChanged -> Change
}

void TEdit::PasteFromClipboard() {
    if (!readOnly_) Paste(TPasteSource::psClipboard);
}

std::string TEdit::PasteSourceText(TPasteSource source) {
    return source == TPasteSource::psSelection ? PlatformServices().SelectionText() : PlatformServices().ClipboardText();
}

void TEdit::Paste(TPasteSource source) {
    std::string text = PasteSourceText(source);
    // A single-line edit takes the first line.
    text = text.substr(0, text.find_first_of("\r\n"));
    // Covers an empty source as well as one that begins with a line break. Going on would pass an
    // empty string to SetSelText, which deletes the selection.
    if (text.empty()) return;
    SetSelText(text);
}

void TEdit::DoEnter() {
    // Selecting comes before the base's enter handling, so code run from there sees the selection
    // and can change it.
    if (autoSelect_ && !enteredByMouse_) SelectAll();
    TWinControl::DoEnter();
}

// Called for every text change of the widget. After typing, the control's text differs and is
// updated; after an assignment from code it is already equal and only Change remains.
void TEdit::widgetTextChanged(const std::string& s) {
    if (s != Text()) {
        // While syncing_ is set, CMTextChanged does not write the text back into the line edit
        // that is just reporting it.
        Flag f(syncing_);
        SetText(s);
    }
    // A limit that had to wait for a shorter text takes effect now.
    if (maxLength_ > 0 && LineEdit()->maxLength() != maxLength_ && LineEdit()->text().length() <= maxLength_)
        LineEdit()->setMaxLength(maxLength_);
    if (!IsLoading()) Change();
}

void TEdit::CMTextChanged() {
    TWinControl::CMTextChanged();
    if (syncing_) return;
    QString t = qs(Text());
    if (LineEdit()->text() == t) return;
    // setText would cut the text to the widget's limit, so the limit is lifted first: a text
    // assigned from code may exceed MaxLength. widgetTextChanged restores the limit once the text
    // fits.
    if (LineEdit()->maxLength() < t.length()) LineEdit()->setMaxLength(32767);
    LineEdit()->setText(t);  // textChanged -> Change
}

void TEdit::Change() {
    if (OnChange) OnChange(this);
}

// ---- TListBox -------------------------------------------------------------------
TListBox::TListBox(TComponent* owner) : TWinControl(owner, new QListWidget) {
    QListWidget* w = ListWidget();
    classicLook(w);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one row for all of them, so the rows must share one height;
    // SetItemHeight and ItemInserted see to that.
    w->setUniformItemSizes(true);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    // This path serves selection by keyboard. Changes made from code are left out, and so are
    // those of a mouse press, which the queued call below reports once.
    QObject::connect(w, &QListWidget::currentRowChanged, w, [this](int) {
        if (fromCode_ || pressChanged_) return;
        guarded([this] { userSelected(); });
    });
    w->viewport()->installEventFilter(new PressWatch(w, [this](QPoint pos) {
        if (!ListWidget()->itemAt(pos)) return;
        // The press selects the item under the pointer; it counts as a click
        // once the list has handled it.
        pressChanged_ = true;
        // The queued call runs after the list has handled the press, when ItemIndex() is up to
        // date. A press on the item already selected also counts as a click, though the current
        // row does not change.
        QMetaObject::invokeMethod(ListWidget(), [this] {
            pressChanged_ = false;
            if (ItemIndex() >= 0) guarded([this] { userSelected(); });
        }, Qt::QueuedConnection);
    }));
}

TListBox::~TListBox() = default;

QListWidget* TListBox::ListWidget() const { return static_cast<QListWidget*>(Widget()); }

// Qt keeps the current row apart from the selection. A row that is current but not selected, as
// after clearSelection, counts as no item.
int TListBox::ItemIndex() const {
    QListWidget* w = ListWidget();
    int row = w->currentRow();
    if (row < 0 || !w->item(row) || !w->item(row)->isSelected()) return -1;
    return row;
}

// An index out of range removes both selection and current row. The counter keeps the change from
// firing Click.
void TListBox::SetItemIndex(int index) {
    Counter c(fromCode_);
    QListWidget* w = ListWidget();
    if (index < 0 || index >= w->count()) {
        w->clearSelection();
        w->setCurrentRow(-1);
        return;
    }
    w->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

// Rows already present get the new height here; ItemInserted gives it to later ones.
void TListBox::SetItemHeight(int value) {
    if (value < 1 || itemHeight_ == value) return;
    itemHeight_ = value;
    QListWidget* w = ListWidget();
    for (int i = 0; i < w->count(); ++i) w->item(i)->setSizeHint(QSize(1, value));
}

int TListBox::TopIndex() const {
    QListWidget* w = ListWidget();
    // Asks for the row just inside the viewport's corner; an empty list gives no item and so 0.
    QListWidgetItem* it = w->itemAt(2, 2);
    return it ? w->row(it) : 0;
}

void TListBox::SetTopIndex(int index) {
    QListWidget* w = ListWidget();
    if (QListWidgetItem* it = w->item(index)) w->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

// The point is in control coordinates and has to be moved into the viewport, which lies inside the
// frame. Where there is no row the result is -1, or the item count if existing is false, which
// serves as an insert position at the end.
int TListBox::ItemAtPos(TPoint p, bool existing) const {
    QListWidget* w = ListWidget();
    QPoint vp = w->viewport()->mapFrom(w, QPoint(p.X, p.Y));
    if (QListWidgetItem* it = w->itemAt(vp)) return w->row(it);
    return existing ? -1 : w->count();
}

TRect TListBox::ItemRect(int index) const {
    QListWidget* w = ListWidget();
    QListWidgetItem* it = w->item(index);
    if (!it) return TRect{};
    QRect r = w->visualItemRect(it);
    QPoint tl = w->viewport()->mapTo(w, r.topLeft());
    return rtl::Bounds(tl.x(), tl.y(), r.width(), r.height());
}

void TListBox::userSelected() {
    Flag f(clicking_);
    Click();
}

void TListBox::Click() {
    // Clicks come from the list's selection, not from every mouse release.
    if (clicking_) TWinControl::Click();
}

void TListBox::ItemInserted(int index, const std::string& s) {
    // Inserting can move the current row and raise its signal, which must not count as a choice by
    // the user. The list widget takes ownership of the new item.
    Counter c(fromCode_);
    auto* it = new QListWidgetItem(qs(s));
    it->setSizeHint(QSize(1, itemHeight_));
    ListWidget()->insertItem(index, it);
}

void TListBox::ItemChanged(int index, const std::string& s) {
    Counter c(fromCode_);
    if (QListWidgetItem* it = ListWidget()->item(index)) it->setText(qs(s));
}

void TListBox::ItemDeleted(int index) {
    Counter c(fromCode_);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListWidget()->takeItem(index);
}

void TListBox::ItemsCleared() {
    Counter c(fromCode_);
    ListWidget()->clear();
}

// ---- TComboBox ------------------------------------------------------------------
namespace {
// The classic drop-down: a list below the box, DropDownCount rows of ItemHeight
// pixels with a scroll bar, not a menu over the box that shows every item.
class ClassicComboStyle : public QProxyStyle {
public:
    ClassicComboStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

QStyle* classicComboStyle() {
    static QStyle* style = new ClassicComboStyle();  // lives as long as the process
    return style;
}

// Qt builds a box's drop-down list (a list view in a pop-up frame) when the box
// first becomes editable or changes its style or font, only to give the list its
// item painter and its font, and every box goes through all three at creation.
// Here the list is built when it is first wanted and then takes the style's item
// painter and the box's font itself; most lists of a form are never opened.
class QwComboBox : public QComboBox {
public:
    // What setEditable(true) does, but without building the drop-down list.
    void MakeEditable() {
        auto* edit = new QLineEdit(this);
        edit->setPalette(palette());
        setLineEdit(edit);
    }
    // Runs before the box is first shown.
    std::function<void()> BeforeShow;

    // The list opens as wide as the box, or wider where an item's text needs
    // it: its text, the item's margins on both sides and the scroll bar when
    // not every row fits.
    void showPopup() override {
        // view() builds the list if it does not exist yet, so its font, style and frame can be
        // measured before it opens.
        QAbstractItemView* list = view();
        const QFontMetrics fm(list->font());
        int widest = 0;
        for (int i = 0; i < count(); ++i) widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        // With a widest text of 120, a margin of 3 and a frame of 1, need is 120 + 6 + 2 = 128,
        // plus the scroll bar's width if there are more items than visible rows.
        int need = widest + 2 * margin + 2 * list->frameWidth();
        if (count() > maxVisibleItems()) need += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        // 0 takes back a minimum set by an earlier opening, so the list follows the box's width
        // again when its items have become shorter.
        list->setMinimumWidth(need > width() ? need : 0);
        QComboBox::showPopup();
    }

protected:
    void showEvent(QShowEvent* e) override {
        if (BeforeShow) BeforeShow();
        QComboBox::showEvent(e);
    }
    void changeEvent(QEvent* e) override {
        // Only QComboBox's handling is skipped, since that would build the list; QWidget's still
        // runs. Once the list exists it needs the full handling to follow a new style or font.
        if ((e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange) && !listBuilt()) {
            QWidget::changeEvent(e);
            return;
        }
        QComboBox::changeEvent(e);
    }

private:
    // The list's pop-up frame is the box's only direct QFrame child.
    bool listBuilt() const { return findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly) != nullptr; }
};
}  // namespace

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner, new QwComboBox) {
    auto* w = static_cast<QwComboBox*>(Widget());
    classicLook(w);
    // Has to follow classicLook, which sets the plain Fusion style and would replace this one.
    w->setStyle(classicComboStyle());
    // The edit field is not made here but at the first ComboWidget() call or just before the box
    // is shown. The constructor therefore uses Widget() directly.
    w->BeforeShow = [this] { applyEditField(); };
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setMaxVisibleItems(dropDownCount_);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
    QObject::connect(w, qOverload<int>(&QComboBox::activated), w, [this](int i) {
        if (fromCode_) return;
        guarded([this, i] { userPicked(i); });
    });
    QObject::connect(w, &QComboBox::editTextChanged, w, [this](const QString& t) {
        // User edits only: texts that code puts into the line edit raise the same signal, but with
        // fromCode_ up.
        if (fromCode_ || !ComboWidget()->isEditable()) return;
        guarded([this, t] { userEdited(ss(t)); });
    });
}

TComboBox::~TComboBox() = default;

QComboBox* TComboBox::ComboWidget() const {
    if (!editFieldApplied_) applyEditField();
    return static_cast<QComboBox*>(Widget());
}

void TComboBox::applyEditField() const {
    if (editFieldApplied_) return;
    // Set before the work starts, because ComboWidget() calls back into this method and would
    // otherwise recurse.
    editFieldApplied_ = true;
    auto* w = static_cast<QwComboBox*>(Widget());
    if (!w || !TakesTextInput() || w->isEditable()) return;
    Counter c(fromCode_);
    w->MakeEditable();
    w->lineEdit()->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

bool TComboBox::TakesTextInput() const { return style_ == TComboBoxStyle::csDropDown || style_ == TComboBoxStyle::csSimple; }

void TComboBox::SetStyle(TComboBoxStyle value) {
    if (style_ == value) return;
    // Stored before ComboWidget() is called: if the edit field is still to be made, the new style
    // already decides, and a drop-down list never gets one.
    style_ = value;
    Counter c(fromCode_);
    QComboBox* w = ComboWidget();
    w->setEditable(TakesTextInput());
    if (w->isEditable()) w->lineEdit()->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    // Switching the edit field on or off can disturb the shown text and row, so both are set again
    // from itemIndex_ and Text().
    restoreIndex(itemIndex_);
}

int TComboBox::ItemIndex() const { return itemIndex_; }

// Brings the widget's row, itemIndex_ and Text() into line after a change of items, style or
// index. The strings and the widget's rows must already match when it is called. It does not fire
// Change.
void TComboBox::restoreIndex(int index) {
    Counter c(fromCode_);
    QComboBox* w = ComboWidget();
    if (index >= w->count()) index = -1;
    itemIndex_ = index;
    if (w->currentIndex() != index) w->setCurrentIndex(index);
    // Setting row -1 empties Qt's edit field, but an editable box may hold a text that is no item,
    // so that text is put back.
    if (w->isEditable() && index < 0) w->setEditText(qs(Text()));
    syncText();
}

// With no item selected, a drop-down list loses its text while an editable box keeps what was
// typed. fromCode_ keeps CMTextChanged from looking the text up again, which among equal items
// could select another one.
void TComboBox::syncText() {
    // The text of a drop-down list is its selected item.
    if (itemIndex_ >= 0) {
        std::string t = items_.Get(itemIndex_);
        if (t != Text()) {
            Counter c(fromCode_);
            SetText(t);
        }
    } else if (!TakesTextInput() && !Text().empty()) {
        Counter c(fromCode_);
        SetText("");
    }
}

void TComboBox::SetItemIndex(int index) {
    if (index < -1 || index >= items_.Count()) index = -1;
    restoreIndex(index);
}

void TComboBox::SetItemHeight(int value) {
    if (value < 1 || itemHeight_ == value) return;
    itemHeight_ = value;
    QComboBox* w = ComboWidget();
    for (int i = 0; i < w->count(); ++i) w->setItemData(i, QSize(1, value), Qt::SizeHintRole);
}

void TComboBox::SetDropDownCount(int value) {
    if (value < 1 || dropDownCount_ == value) return;
    dropDownCount_ = value;
    ComboWidget()->setMaxVisibleItems(value);
}

void TComboBox::SetMaxLength(int value) {
    if (value < 0) value = 0;
    if (maxLength_ == value) return;
    maxLength_ = value;
    if (QLineEdit* e = ComboWidget()->lineEdit()) e->setMaxLength(value > 0 ? value : 32767);
}

// Even this query makes Qt build the drop-down list, because view() creates it if needed.
bool TComboBox::DroppedDown() const { return ComboWidget()->view()->isVisible(); }

void TComboBox::SetDroppedDown(bool value) {
    if (value) {
        // The event comes before the list opens, so a handler can still fill or change the items.
        if (OnDropDown) OnDropDown(this);
        ComboWidget()->showPopup();
    } else {
        ComboWidget()->hidePopup();
    }
}

void TComboBox::userPicked(int index) {
    // Picking the item already selected changes nothing and fires no Change.
    if (index == itemIndex_) return;
    itemIndex_ = index;
    syncText();
    Change();
}

void TComboBox::userEdited(const std::string& s) {
    if (s == Text()) return;
    {
        // The block ends before Change(), so fromCode_ is down again when the handler runs;
        // otherwise a text assigned in the handler would not reach the widget.
        Counter c(fromCode_);
        SetText(s);
        QComboBox* w = ComboWidget();
        itemIndex_ = w->findText(qs(s), Qt::MatchExactly);
        // A typed text that equals an item selects it. Without a match the widget's row stays as
        // it is, since setting -1 would clear the text being typed.
        if (w->currentIndex() != itemIndex_ && itemIndex_ >= 0) w->setCurrentIndex(itemIndex_);
    }
    Change();
}

// Handles a text assigned from code, without firing Change. An editable box takes any text and
// selects the equal item if there is one; a drop-down list takes only the text of an item.
void TComboBox::CMTextChanged() {
    TWinControl::CMTextChanged();
    if (fromCode_) return;
    Counter c(fromCode_);
    QComboBox* w = ComboWidget();
    if (w->isEditable()) {
        w->setEditText(qs(Text()));
        itemIndex_ = items_.IndexOf(Text());
    } else {
        int i = items_.IndexOf(Text());
        itemIndex_ = i;
        w->setCurrentIndex(i);
        // An unknown text leaves a drop-down list empty. This call comes back into CMTextChanged,
        // which returns early because the counter is up.
        if (i < 0 && !Text().empty()) SetText("");
    }
}

void TComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TComboBox::ItemInserted(int index, const std::string& s) {
    Counter c(fromCode_);
    // The selection stays with its item: with item 2 selected, an insert at 1 or 2 makes it 3,
    // while one at 3 leaves it at 2. No selection (-1) stays -1.
    int keep = itemIndex_ >= index ? itemIndex_ + 1 : itemIndex_;
    QComboBox* w = ComboWidget();
    w->insertItem(index, qs(s));
    w->setItemData(index, QSize(1, itemHeight_), Qt::SizeHintRole);
    // Qt may select the first item put into an empty box by itself; this returns to the kept
    // selection.
    restoreIndex(keep);
}

void TComboBox::ItemChanged(int index, const std::string& s) {
    Counter c(fromCode_);
    ComboWidget()->setItemText(index, qs(s));
    // If the changed item is the selected one, its new text also becomes Text().
    restoreIndex(itemIndex_);
}

void TComboBox::ItemDeleted(int index) {
    Counter c(fromCode_);
    // Deleting the selected item leaves none selected; items behind the gap move up. With 4
    // selected, deleting 1 gives 3, deleting 4 gives -1 and deleting 6 leaves 4.
    int keep = itemIndex_ == index ? -1 : itemIndex_ > index ? itemIndex_ - 1 : itemIndex_;
    ComboWidget()->removeItem(index);
    restoreIndex(keep);
}

void TComboBox::ItemsCleared() {
    Counter c(fromCode_);
    ComboWidget()->clear();
    restoreIndex(-1);
}

// ---- TScrollBar -----------------------------------------------------------------
TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner, new QScrollBar(Qt::Horizontal)) {
    QScrollBar* w = ScrollWidget();
    classicLook(w);
    SetTabStop(true);
    SetBounds(0, 0, 121, 16);
    applyRange();
    QObject::connect(w, &QScrollBar::valueChanged, w, [this](int v) {
        if (fromCode_ || v == position_) return;
        guarded([this, v] {
            position_ = v;
            Change();
        });
    });
    QObject::connect(w, &QScrollBar::actionTriggered, w, [this](int action) {
        if (fromCode_) return;
        guarded([this, action] { userAction(action); });
    });
}

QScrollBar* TScrollBar::ScrollWidget() const { return static_cast<QScrollBar*>(Widget()); }

// The range goes in before the value, which Qt cuts to the current range: going from 0..100 to
// 0..500 with position 300, the other order would leave 100. The counter hides the signals raised
// on the way.
void TScrollBar::applyRange() {
    Counter c(fromCode_);
    QScrollBar* w = ScrollWidget();
    w->setRange(min_, max_);
    w->setSingleStep(smallChange_);
    w->setPageStep(largeChange_);
    w->setValue(position_);
}

void TScrollBar::SetKind(TScrollBarKind value) {
    if (kind_ == value) return;
    kind_ = value;
    ScrollWidget()->setOrientation(value == TScrollBarKind::sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    // Turning the bar swaps its sides, 121 x 16 becoming 16 x 121. While the form loads the bounds
    // are left as they are set.
    if (!IsLoading()) SetBounds(Left(), Top(), Height(), Width());
}

// Throws before any field has changed if max < min; a position outside the bounds is moved to the
// nearer one. Position and range go to the widget together, and Change fires at most once.
void TScrollBar::SetParams(int position, int min, int max) {
    if (max < min) throw rtl::Exception("Scroll bar property out of range");
    if (position < min) position = min;
    if (position > max) position = max;
    if (min_ == min && max_ == max && position_ == position) return;
    // Compares the clamped position: at 80, a new maximum of 50 moves it to 50 and counts as a
    // change even if the caller passed 80 again.
    bool moved = position != position_;
    min_ = min;
    max_ = max;
    position_ = position;
    applyRange();
    if (moved && !IsLoading()) Change();
}

void TScrollBar::SetSmallChange(int value) {
    if (smallChange_ == value) return;
    smallChange_ = value;
    applyRange();
}

void TScrollBar::SetLargeChange(int value) {
    if (largeChange_ == value) return;
    largeChange_ = value;
    applyRange();
}

void TScrollBar::Change() {
    if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode code, int& pos) {
    if (OnScroll) OnScroll(this, code, pos);
}

// Qt emits actionTriggered when the slider position is already moved but the value is not. So
// OnScroll runs before Change and can still correct the position through pos.
void TScrollBar::userAction(int action) {
    TScrollCode code = TScrollCode::scPosition;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = TScrollCode::scLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = TScrollCode::scLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = TScrollCode::scPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = TScrollCode::scPageUp; break;
    case QAbstractSlider::SliderToMinimum: code = TScrollCode::scTop; break;
    case QAbstractSlider::SliderToMaximum: code = TScrollCode::scBottom; break;
    case QAbstractSlider::SliderMove: code = TScrollCode::scTrack; break;
    default: return;
    }
    QScrollBar* w = ScrollWidget();
    int pos = w->sliderPosition();
    int before = pos;
    Scroll(code, pos);
    // A handler that turns 37 into 40 makes the slider go to 40; the value then follows from there
    // and reaches position_ through valueChanged.
    if (pos != before) w->setSliderPosition(pos);
}

// ---- TGroupBox ------------------------------------------------------------------
namespace {

// The classic group box: an etched frame whose top line runs through the middle
// of the caption, which stands on it from x = 8 with a gap of two pixels either
// side. Children are laid out for that frame (a caption above the frame, as
// Qt's styles draw it, would push the frame into the first row of children).
class QwGroupBox : public QGroupBox {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QFontMetrics fm(font());
        // Half the font's height puts the frame's top line through the middle of the caption: with
        // a height of 16 it lies at y = 8.
        const int top = fm.height() / 2;
        const int w = width();
        const int h = height();
        const QPalette& pal = palette();
        p.setPen(pal.color(QPalette::Dark));
        // Qt's outline ends one pixel beyond the given size. At 185 x 105 with top 8, the dark
        // frame reaches x = 183 and y = 103, and the light lines below fill 184 and 104, which
        // gives the etched look.
        p.drawRect(0, top, w - 2, h - top - 2);
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(1, top + 1, w - 3, top + 1);
        p.drawLine(1, top + 1, 1, h - 3);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, top, w - 1, h - 1);
        const QString text = title();
        if (text.isEmpty()) return;
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
        const QRect textRect = fm.boundingRect(QRect(8, 0, w, fm.height()), flags, text);
        // Clears the frame line behind the caption, so it must come after the frame and before the
        // text. The same flags measure and draw, so a "&" prefix does not widen the gap.
        p.fillRect(textRect.adjusted(-2, 0, 2, 0), pal.color(QPalette::Window));
        style()->drawItemText(&p, textRect, flags, pal, isEnabled(), text, QPalette::WindowText);
    }
};

}  // namespace

TGroupBox::TGroupBox(TComponent* owner) : TGroupBox(owner, new QwGroupBox) {}

// Lets a derived class supply its own QGroupBox while sharing this setup; GroupWidget() casts back
// to that type, so the widget must be one.
TGroupBox::TGroupBox(TComponent* owner, QGroupBox* widget) : TWinControl(owner, widget) {
    classicLook(widget);
    SetControlStyle(ControlStyle() + TControlStyleItem::csAcceptsControls);
    SetBounds(0, 0, 185, 105);
}

QGroupBox* TGroupBox::GroupWidget() const { return static_cast<QGroupBox*>(Widget()); }

void TGroupBox::CMTextChanged() {
    TWinControl::CMTextChanged();
    GroupWidget()->setTitle(qs(Caption()));
}

}  // namespace vcl
