#pragma once
// The standard controls: label, check box, button, edit, list box, combo box,
// scroll bar and group box.
//
// The windowed ones wrap Qt widgets but keep the classic rules: setting a
// selection from code fires no change event, checking a check box from code
// fires its click, an edit's OnChange follows every change of its text.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "rtl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/DrawUtils.h"  // Frame3D and the other shared drawing helpers
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

class QCheckBox;
class QPushButton;
class QLineEdit;
class QListWidget;
class QComboBox;
class QScrollBar;
class QGroupBox;

namespace vcl {

// ---- A string list that a control mirrors -----------------------------------------
// Every change is passed to the sink at once; while an update is open
// (BeginUpdate) the sink is told when it begins and ends.
class TItemSink {
public:
    virtual ~TItemSink() = default;
    virtual void ItemInserted(int index, const std::string& s) = 0;
    virtual void ItemChanged(int index, const std::string& s) = 0;
    virtual void ItemDeleted(int index) = 0;
    virtual void ItemsCleared() = 0;
    virtual void ItemsUpdating(bool updating) { (void)updating; }
};

class TItemStrings : public rtl::TStrings {
public:
    explicit TItemStrings(TItemSink* sink) : sink_(sink) {}
    int Count() const override { return static_cast<int>(items_.size()); }
    const std::string& Get(int index) const override;
    void Put(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    const std::vector<std::string>& Lines() const { return items_; }

    rtl::TNotifyEvent OnChange;

protected:
    void SetUpdateState(bool updating) override;

private:
    void changed();
    TItemSink* sink_;
    std::vector<std::string> items_;
};

// ---- TLabel -----------------------------------------------------------------------
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    ~TLabel() override;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control);

protected:
    void Paint() override;
    void CMTextChanged() override;
    void CMFontChanged() override;
    bool CMDialogChar(char key, TShiftState shift) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    // Draws (or with DT_CALCRECT measures) the caption into r.
    virtual void DoDrawText(TRect& r, unsigned flags);
    // With AutoSize: the size of the caption's text (the right edge stays for
    // right-aligned labels).
    virtual void AdjustBounds();

private:
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

// ---- TCheckBox --------------------------------------------------------------------
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);

    bool Checked() const { return state_ == TCheckBoxState::cbChecked; }
    // A change of state (from code too) fires OnClick.
    void SetChecked(bool value);
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState value);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool value);
    // taRightJustify (default): the text right of the box.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

    // The user's click: unchecked -> (grayed when allowed, else checked) -> ..., checked -> unchecked.
    void Toggle();
    QCheckBox* CheckBoxWidget() const;

protected:
    void Click() override;
    void CMTextChanged() override;

private:
    void applyState();
    TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = TAlignment::taRightJustify;
    bool clicking_ = false;
};

// ---- TButton ----------------------------------------------------------------------
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    // Clicking sets the parent form's ModalResult to this value (when not mrNone).
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }

    // Clicks the button as the user would (fires OnClick).
    void Click() override;
    QPushButton* ButtonWidget() const;

protected:
    void CMTextChanged() override;

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};

// ---- TEdit ------------------------------------------------------------------------
// Where a paste takes its text from: the clipboard (Ctrl+V, Shift+Insert, the context
// menu's "Paste") or the X11 primary selection (the middle button).
enum class TPasteSource { psClipboard, psSelection };

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);

    // 0: no limit. Counts characters; text set from code is not cut.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // A password character (0: none).
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char value);
    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }
    // taLeftJustify (default), taRightJustify or taCenter.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    // On (default): the whole text is selected when the focus comes by the keyboard
    // or from code; a left mouse press places the caret instead. Off: the selection
    // stays as it was, also on Tab.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }
    // Stored with the form; the wrapped edit always draws the sunken 3D frame.
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value) { ctl3D_ = value; }
    void SelectAll();
    void Clear() { SetText(""); }
    // The selection, in characters: SelStart is where it begins (the caret when
    // nothing is selected); setting SelStart moves the caret and selects nothing;
    // setting SelLength selects that many characters from SelStart. SetSelText
    // replaces the selection (inserts at the caret when there is none), which
    // changes the text as typing does.
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);
    std::string SelText() const;
    void SetSelText(const std::string& text);
    // Pastes the clipboard as Ctrl+V does (through Paste).
    void PasteFromClipboard();
    bool TakesTextInput() const override { return true; }

    // After every change of the text, from the user or from code.
    rtl::TNotifyEvent OnChange;
    QLineEdit* LineEdit() const;

protected:
    virtual void Change();
    void CMTextChanged() override;
    // With AutoSelect: selects all unless a left mouse press brought the focus.
    void DoEnter() override;
    // Every paste arrives here: Ctrl+V, Shift+Insert and the context menu's "Paste"
    // with psClipboard, the middle button with psSelection (never for a read-only
    // edit). The default replaces the selection with the source's text up to its
    // first line break, and does nothing when the source holds no text.
    virtual void Paste(TPasteSource source);
    // The text the source holds now (empty when none).
    static std::string PasteSourceText(TPasteSource source);
    // True while the focus entry in progress (and after it) came from a left mouse press.
    bool EnteredByMouse() const { return enteredByMouse_; }

private:
    void widgetTextChanged(const std::string& s);
    int maxLength_ = 0;
    bool readOnly_ = false;
    char passwordChar_ = 0;
    bool modified_ = false;
    bool syncing_ = false;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool autoSelect_ = true;
    bool ctl3D_ = true;
    bool enteredByMouse_ = false;
    friend struct TEditAccess;
};

// ---- TListBox ---------------------------------------------------------------------
enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

class TListBox : public TWinControl, private TItemSink {
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;

    rtl::TStrings* Items() { return &items_; }
    void SetItems(rtl::TStrings* items) { items_.Assign(items); }
    // -1: none. Setting it from code fires nothing.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle value) { style_ = value; }
    int TopIndex() const;
    void SetTopIndex(int index);
    // The item under a client point, -1 when none.
    int ItemAtPos(TPoint p, bool existing = true) const;
    TRect ItemRect(int index) const;
    QListWidget* ListWidget() const;

protected:
    void Click() override;

private:
    void ItemInserted(int index, const std::string& s) override;
    void ItemChanged(int index, const std::string& s) override;
    void ItemDeleted(int index) override;
    void ItemsCleared() override;
    void userSelected();
    TItemStrings items_{this};
    int itemHeight_ = 16;
    TListBoxStyle style_ = TListBoxStyle::lbStandard;
    int fromCode_ = 0;
    bool clicking_ = false;
    bool pressChanged_ = false;
    friend struct TListBoxAccess;
};

// ---- TComboBox --------------------------------------------------------------------
enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TWinControl, private TItemSink {
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle value);
    rtl::TStrings* Items() { return &items_; }
    void SetItems(rtl::TStrings* items) { items_.Assign(items); }
    // -1: none. Setting it from code fires no OnChange.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int value);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    bool DroppedDown() const;
    void SetDroppedDown(bool value);
    bool TakesTextInput() const override;

    // When the user picks another item or edits the text.
    rtl::TNotifyEvent OnChange;
    rtl::TNotifyEvent OnDropDown;
    QComboBox* ComboWidget() const;

protected:
    virtual void Change();
    void CMTextChanged() override;

private:
    void ItemInserted(int index, const std::string& s) override;
    void ItemChanged(int index, const std::string& s) override;
    void ItemDeleted(int index) override;
    void ItemsCleared() override;
    void restoreIndex(int index);
    void userPicked(int index);
    void userEdited(const std::string& s);
    void syncText();
    // Gives the box its edit field when its style takes typed text. Done at the
    // first use of the box's widget (or when it is first shown), when the style
    // that the stored form sets right after creation is known: a drop-down list
    // never builds an edit field it would drop again.
    void applyEditField() const;
    mutable bool editFieldApplied_ = false;
    TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
    TItemStrings items_{this};
    int itemIndex_ = -1;
    int itemHeight_ = 16;
    int dropDownCount_ = 8;
    int maxLength_ = 0;
    mutable int fromCode_ = 0;
    friend struct TComboBoxAccess;
};

// ---- TScrollBar -------------------------------------------------------------------
enum class TScrollBarKind { sbHorizontal, sbVertical };
enum class TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* owner);

    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind value);
    int Min() const { return min_; }
    void SetMin(int value) { SetParams(position_, value, max_); }
    int Max() const { return max_; }
    void SetMax(int value) { SetParams(position_, min_, value); }
    int Position() const { return position_; }
    void SetPosition(int value) { SetParams(value, min_, max_); }
    // Raises rtl::Exception ("Scroll bar property out of range") when max < min;
    // the position is kept inside min..max. A change of position fires OnChange.
    void SetParams(int position, int min, int max);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int value);
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int value);

    rtl::TNotifyEvent OnChange;
    TScrollEvent OnScroll;
    QScrollBar* ScrollWidget() const;

protected:
    virtual void Change();
    virtual void Scroll(TScrollCode code, int& pos);

private:
    void applyRange();
    void userAction(int action);
    TScrollBarKind kind_ = TScrollBarKind::sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    int fromCode_ = 0;
    friend struct TScrollBarAccess;
};

// ---- TGroupBox --------------------------------------------------------------------
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    QGroupBox* GroupWidget() const;

protected:
    TGroupBox(TComponent* owner, QGroupBox* widget);
    void CMTextChanged() override;
};

// Qt's Fusion style in the classic grey scheme (the look of the wrapped controls).
void ApplyClassicLook(QWidget* widget);

}  // namespace vcl
