#pragma once
// Pop-up menus and their items.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "vcl/Controls.h"

class QMenu;

namespace vcl {

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;  // frees its sub-items and leaves its parent item

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    bool Checked() const { return checked_; }
    void SetChecked(bool v);  // a checked radio item unchecks the others of its group
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool v) { radioItem_ = v; }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v) { groupIndex_ = v; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    long Tag() const { return tag_; }
    void SetTag(long v) { tag_ = v; }

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* item) { Insert(Count(), item); }
    // Takes the item out of any other parent first.
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    void Delete(int index);  // removes (does not free) the item
    void Clear();            // frees every sub-item
    int IndexOf(const TMenuItem* item) const;

    // Chooses the item (fires OnClick).
    virtual void Click();
    rtl::TNotifyEvent OnClick;

private:
    std::string caption_;
    bool checked_ = false;
    bool radioItem_ = false;
    int groupIndex_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    long tag_ = 0;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
};

enum class TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    TMenuItem* Items() { return items_.get(); }
    TPopupAlignment Alignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment v) { alignment_ = v; }
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool v) { autoPopup_ = v; }
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* c) { popupComponent_ = c; }

    // Shows the menu at a screen point (its left edge, right edge or centre
    // there, by Alignment); returns at once, a chosen item fires its OnClick later.
    virtual void Popup(int x, int y);

    rtl::TNotifyEvent OnPopup;

    // Tests: when set, Popup() calls it instead of showing a menu.
    using PopupHook = std::function<void(TPopupMenu& menu, int x, int y)>;
    static void SetPopupHook(PopupHook hook);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::unique_ptr<TMenuItem> items_;
    TPopupAlignment alignment_ = TPopupAlignment::paLeft;
    bool autoPopup_ = true;
    TComponent* popupComponent_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace vcl
