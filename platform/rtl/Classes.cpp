// Objects, persistent objects and the component model (ownership, names, notifications).
#include "rtl/Classes.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace rtl {

namespace {

// Dereferencing the polymorphic object makes typeid report its runtime class, so a message names
// the derived type. Everything up to the last "::" is cut: rtl::TComponent becomes TComponent. If
// demangling fails, the raw mangled name is used.
std::string className(const TObject* obj) {
    if (!obj) return "nil";
    const char* mangled = typeid(*obj).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates with malloc and leaves the buffer to the caller; name already holds
    // a copy, and free accepts null.
    std::free(demangled);
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Equal but for the case of ASCII letters (as LowerCase folds), without copies:
// every stored control's name is checked against all its owner's components.
bool sameText(const std::string& a, const std::string& b) {
    // Equal lengths are also what keeps b[i] in range in the loop below.
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// ASCII letters, digits and underscore only, with no leading digit: Button_1 passes, 1Button
// fails.
bool isValidIdent(const std::string& s) {
    if (s.empty()) return false;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!alpha(s[0])) return false;
    for (char c : s)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

}  // namespace

// ---- TPersistent ----------------------------------------------------------------
void TPersistent::Assign(TPersistent* source) {
    if (source) {
        // Double dispatch: the source gets the chance to copy itself into this object. The base
        // AssignTo throws, so a pair of classes that neither side handles ends in EConvertError.
        source->AssignTo(this);
        return;
    }
    throw EConvertError("nil kann nicht zu " + className(this) + " zugewiesen werden");
}

void TPersistent::AssignTo(TPersistent* dest) {
    throw EConvertError(className(this) + " kann nicht zu " + className(dest) + " zugewiesen werden");
}

// ---- TComponent -----------------------------------------------------------------
TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Set before any notification goes out, so receivers can see that this component is going
    // away.
    Destroying();
    // Those linked by FreeNotification, the most recent first.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        // Both ends of the link are gone before the callback runs, so the loop advances and other
        // no longer refers to this object. Derived destructors have already finished here, so only
        // the TComponent part is left to receivers.
        freeNotifies_.pop_back();
        other->removeFreeNotification(this);
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::Destroying() { state_.Include(TComponentStateItem::csDestroying); }

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        delete c;  // removes itself from this owner
        // Compares the pointer value only, since c is already deleted; it keeps the loop advancing
        // should the entry still be there.
        if (!components_.empty() && components_.back() == c) components_.pop_back();
    }
}

void TComponent::SetName(const std::string& name) {
    if (name == name_) return;
    if (!name.empty() && !isValidIdent(name))
        throw EComponentError("'" + name + "' ist kein gültiger Komponentenname");
    if (owner_ && !name.empty()) {
        // Finding itself is allowed, so a name may change only in case, button1 to Button1. Both
        // checks precede the assignment, so a throw keeps the old name.
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw EComponentError("Eine Komponente mit der Bezeichnung " + name + " existiert bereits");
    }
    name_ = name;
}

// Searches directly owned components, not theirs in turn. An empty name finds nothing, although
// unnamed components may exist.
TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (sameText(c->name_, name)) return c;
    return nullptr;
}

void TComponent::BeginLoading() { state_.Include(TComponentStateItem::csLoading); }

void TComponent::EndLoading() {
    // Cleared before the call, so an override of Loaded no longer sees csLoading even before it
    // calls the base.
    state_.Exclude(TComponentStateItem::csLoading);
    Loaded();
}

void TComponent::Loaded() { state_.Exclude(TComponentStateItem::csLoading); }

void TComponent::SetDesigning(bool designing) {
    if (designing) state_.Include(TComponentStateItem::csDesigning);
    else state_.Exclude(TComponentStateItem::csDesigning);
    for (TComponent* c : components_) c->SetDesigning(designing);
}

// Links both sides, so whichever is destroyed first notifies the other; repeated calls add no
// second entry.
void TComponent::FreeNotification(TComponent* c) {
    if (!c || c == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), c) == freeNotifies_.end()) freeNotifies_.push_back(c);
    if (std::find(c->freeNotifies_.begin(), c->freeNotifies_.end(), this) == c->freeNotifies_.end())
        c->freeNotifies_.push_back(this);
}

void TComponent::removeFreeNotification(TComponent* c) {
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), c), freeNotifies_.end());
}

void TComponent::InsertComponent(TComponent* c) {
    if (!c || c == this || c->owner_ == this) return;
    // Checked before c leaves its old owner, so a name clash throws with ownership unchanged.
    if (!c->name_.empty() && FindComponent(c->name_))
        throw EComponentError("Eine Komponente mit der Bezeichnung " + c->name_ + " existiert bereits");
    if (c->owner_) c->owner_->RemoveComponent(c);
    components_.push_back(c);
    c->owner_ = this;
    Notification(c, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* c) {
    if (!c || c->owner_ != this) return;
    // The owner is told while c is still in the list and owner_ is still set.
    Notification(c, TOperation::opRemove);
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
    c->owner_ = nullptr;
}

void TComponent::RemoveFreeNotification(TComponent* c) {
    if (!c) return;
    removeFreeNotification(c);
    c->removeFreeNotification(this);
}

// Links made by FreeNotification are dropped by the destructor on both sides, so the
// base version has nothing to do.
void TComponent::Notification(TComponent* component, TOperation operation) {
    (void)component;
    (void)operation;
}

}  // namespace rtl
