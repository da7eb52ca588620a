/*
 * Keeps trees of menu items and shows a tree as a Qt pop-up menu. Popup fires OnPopup, then either
 * calls the installed hook or builds a new QMenu through fill, whose actions lead back to Click. A
 * parent item owns its sub-items: Clear deletes them, while Remove and Delete only detach them.
 */
#include "vcl/Menus.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <algorithm>

#include "vcl/StdCtrls.h"

namespace vcl {

namespace {
TPopupMenu::PopupHook& popupHook() {
    // Built on first use, so it is ready whenever SetPopupHook is called.
    static TPopupMenu::PopupHook hook;
    return hook;
}

void showPopup(TPopupMenu* menu, int x, int y) {
    if (menu && menu->AutoPopup()) menu->Popup(x, y);
}

struct InstallHandler {
    InstallHandler() { SetPopupHandler(&showPopup); }
};

// Recurses for items with sub-items. Those become submenus and get no triggered connection, so
// choosing them does not call Click.
void fill(QMenu* menu, TMenuItem* item) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* sub = item->Items(i);
        if (!sub->Visible()) continue;
        if (sub->Caption() == "-") {
            menu->addSeparator();
            continue;
        }
        if (sub->Count() > 0) {
            QMenu* child = menu->addMenu(QString::fromStdString(sub->Caption()));
            child->setEnabled(sub->Enabled());
            fill(child, sub);
            continue;
        }
        QAction* a = menu->addAction(QString::fromStdString(sub->Caption()));
        a->setEnabled(sub->Enabled());
        a->setCheckable(sub->Checked());
        a->setChecked(sub->Checked());
        QObject::connect(a, &QAction::triggered, menu, [sub] { CallGuarded([sub] { sub->Click(); }); });
    }
}
}  // namespace

// ---- TMenuItem ------------------------------------------------------------------
TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    Clear();
    if (parent_) parent_->Remove(this);
}

void TMenuItem::SetChecked(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    // Writes the siblings' checked_ directly. Unchecking a radio item selects no other, so a group
    // can have none checked.
    if (v && radioItem_ && parent_) {
        for (TMenuItem* o : parent_->items_)
            if (o != this && o->radioItem_ && o->groupIndex_ == groupIndex_) o->checked_ = false;
    }
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item || item == this) return;
    if (item->parent_) item->parent_->Remove(item);
    // Clamped after the removal, which may have shortened this same list: moving the first of 3
    // items to index 3 ends at 2, the last place.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
}

void TMenuItem::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    Remove(items_[static_cast<std::size_t>(index)]);
}

// Each destructor calls Remove on its parent, which shortens items_ and ends the loop.
void TMenuItem::Clear() {
    while (!items_.empty()) delete items_.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Click() {
    if (enabled_ && OnClick) OnClick(this);
}

// ---- TPopupMenu -----------------------------------------------------------------
TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), items_(std::make_unique<TMenuItem>(nullptr)) {
    // Registers showPopup once, when the first TPopupMenu is constructed.
    static InstallHandler install;
}

TPopupMenu::~TPopupMenu() {
    delete menu_;
    menu_ = nullptr;
}

void TPopupMenu::SetPopupHook(PopupHook hook) { popupHook() = std::move(hook); }

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::Popup(int x, int y) {
    // Comes before fill, so a handler can still change the items for this showing.
    if (OnPopup) OnPopup(this);
    if (popupHook()) {
        popupHook()(*this, x, y);
        return;
    }
    delete menu_;
    menu_ = new QMenu;
    ApplyClassicLook(menu_);
    fill(menu_, items_.get());
    QSize size = menu_->sizeHint();
    int left = x;
    // With x = 300 and a width of 120, paRight starts at 180 and paCenter at 240.
    if (alignment_ == TPopupAlignment::paRight) left = x - size.width();
    else if (alignment_ == TPopupAlignment::paCenter) left = x - size.width() / 2;
    menu_->popup(QPoint(left, y));
}

}  // namespace vcl
