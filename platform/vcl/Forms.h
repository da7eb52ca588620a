#pragma once
// Forms, the application object and the screen (cursor table).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class QCursor;

namespace vcl {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = rtl::TSet<TBorderIcon>;
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;

// A top-level window. Left/Top are the window position on the screen; Width and
// Height equal the client size (the window frame belongs to the desktop).
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);  // bsSingle/bsDialog: fixed size
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position);
    TBitmap* Icon() { return &icon_; }
    void SetIcon(TBitmap* icon);
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* control);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }
    // Moves the focus to the control after `current` in the form's tab order (before
    // it when goForward is false) that can take the focus and, with checkTabStop,
    // has TabStop; the order wraps round. The tab order runs through each parent's
    // children by TabOrder, a container's children right after the container.
    // Returns the control that got the focus, or null when there is none other.
    TWinControl* SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    void Show();
    void Hide();
    // Asks OnCloseQuery, then OnClose; hides (or frees for caFree, later) the form.
    // Closing the main form ends TApplication::Run.
    void Close();
    // Shows the form modally until ModalResult is set or it closes.
    TModalResult ShowModal();
    void BringToFront();
    // Also places the window (Width/Height are the client size).
    void SetBounds(int left, int top, int width, int height) override;

    // Stored-form replay: creates T with this form as owner, in the loading
    // state, with name, parent and bounds set.
    template <class T>
    T* CreateStored(TWinControl* parent, const std::string& name, int left, int top, int width, int height) {
        T* c = new T(this);
        c->BeginLoading();
        c->SetName(name);
        c->SetParent(parent);
        c->SetBounds(left, top, width, height);
        return c;
    }
    // Non-visual components.
    template <class T>
    T* CreateStored(const std::string& name) {
        T* c = new T(this);
        c->BeginLoading();
        c->SetName(name);
        return c;
    }
    // Ends the loading state: the form itself first (when loading), then every
    // owned component in creation order, each getting Loaded().
    void FinishLoading();
    // Runs OnCreate inside the application's exception guard.
    virtual void DoCreate();
    virtual void DoDestroy();

    rtl::TNotifyEvent OnCreate;
    rtl::TNotifyEvent OnDestroy;
    rtl::TNotifyEvent OnShow;
    rtl::TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    friend class QtBridge;
    friend struct QtControlAccess;
    void CMTextChanged() override;
    bool CMDialogChar(char key, TShiftState shift) override;
    // The window is closing (from Close() or the desktop); false keeps it open.
    bool closeRequested();

private:
    void applyWindowFlags();
    void applyFixedSize();
    void centre();
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TBorderIcons borderIcons_{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
    TPosition position_ = TPosition::poDesigned;
    TBitmap icon_;
    TModalResult modalResult_ = mrNone;
    bool keyPreview_ = false;
    bool destroyCalled_ = false;
    bool shownOnce_ = false;
    struct ModalLoop;
    ModalLoop* modalLoop_ = nullptr;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Creates the QApplication when none exists yet (argc/argv must outlive it).
    void Initialize(int& argc, char** argv);
    // Creates a form owned by the application and runs its DoCreate(); the first
    // form created becomes the main form.
    template <class T>
    T* CreateForm() {
        T* f = new T(this);
        if (!mainForm_) mainForm_ = f;
        f->DoCreate();
        return f;
    }
    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }
    // Shows the main form and runs the message loop until it closes.
    void Run();
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Shows the current exception with the standard error box.
    void HandleException(TObject* sender);
    // The standard error box: the message (with a final "." added when it ends
    // in a letter or digit) under the application's title.
    void ShowException(const std::string& message);
    const std::string& Title() const;
    void SetTitle(const std::string& title) { title_ = title; }

    // Called instead of the error box (tests); empty restores the box.
    std::function<void(const std::string& message)> OnException;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    std::string title_;
    bool ownsQApp_ = false;
    void* qapp_ = nullptr;
};

TApplication* Application();
// Installs Qt's German translations of its own texts and the German locale for
// Qt (Initialize does this); false when the translations are not installed.
bool UseGermanQtTexts();

// A monochrome cursor: 1 bit per pixel, rows padded to whole bytes, the most
// significant bit leftmost. Classic meaning of (and, xor): (0,0) black,
// (0,1) white, (1,0) transparent, (1,1) inverted.
struct TMonoCursor {
    int Width = 32;
    int Height = 32;
    int HotX = 0;
    int HotY = 0;
    std::vector<uint8_t> AndMask;
    std::vector<uint8_t> XorMask;
};

class TScreen : public TComponent {
public:
    TScreen();
    ~TScreen() override;

    // The cursor registered under `index`, or the standard cursor (crDefault's for unknown numbers).
    QCursor Cursors(TCursor index) const;
    bool HasCursor(TCursor index) const;
    void SetCursors(TCursor index, const QCursor& cursor);
    void SetCursors(TCursor index, const TMonoCursor& cursor);
    // image: dark pixels black, light pixels white; mask: light pixels transparent.
    void SetCursors(TCursor index, const TBitmap& image, const TBitmap& mask, int hotX, int hotY);
    // The description last registered as monochrome cursor (tests), or null.
    const TMonoCursor* MonoCursor(TCursor index) const;

    // Application-wide cursor (crDefault: each control's own).
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return 96; }
    TForm* ActiveForm() const;
    TWinControl* ActiveControl() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    TCursor cursor_ = crDefault;
};

TScreen* Screen();

}  // namespace vcl
