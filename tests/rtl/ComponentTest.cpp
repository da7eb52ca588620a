// The component model: ownership, destruction order, notifications, names, loading.
#include <gtest/gtest.h>

#include <string>

#include "rtl/Classes.h"

using namespace rtl;

namespace {

// Writes what happens to it into a shared log.
class Probe : public TComponent {
public:
    // The base constructor enters the component at its owner before SetName runs, so the owner's
    // insert notice sees an empty name: a Probe owner O logs "O:insert " followed by a lone space.
    Probe(TComponent* owner, const std::string& name, std::string& log) : TComponent(owner), log_(log) {
        SetName(name);
    }
    // Runs ahead of the base destructor, so "~X" precedes any notice the base sends. From then on
    // the Notification override here is out of reach, and a dying probe logs nothing about its own
    // children.
    ~Probe() override { log_ += "~" + Name() + " "; }
    bool loadingSeenInLoaded = true;

protected:
    // The flag is read after the inherited call, and it starts as true so that a Loaded that never
    // ran fails the test too.
    void Loaded() override {
        TComponent::Loaded();
        loadingSeenInLoaded = IsLoading();
        log_ += Name() + ":loaded ";
    }
    // On opRemove the component may already be inside its base destructor, so its name must stay
    // readable until the notices are out.
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        log_ += Name() + (op == TOperation::opInsert ? ":insert " : ":remove ") + c->Name() + " ";
    }

private:
    // Destructors write here, so the string must outlive every probe; the tests declare it first.
    std::string& log_;
};

TEST(ComponentTest, OwnerDestroysOwnedLastFirst) {
    std::string log;
    auto* owner = new Probe(nullptr, "O", log);
    new Probe(owner, "A", log);
    new Probe(owner, "B", log);
    new Probe(owner, "C", log);
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(0)->Name(), "A");
    log.clear();
    delete owner;
    // No "O:remove" appears, because the Probe part of O is gone before its children are deleted.
    EXPECT_EQ(log, "~O ~C ~B ~A ");
}

TEST(ComponentTest, InsertNoticeReachesOwner) {
    std::string log;
    Probe owner(nullptr, "O", log);
    TComponent plain(&owner);
    EXPECT_EQ(log, "O:insert  ");
    EXPECT_EQ(plain.Owner(), &owner);
}

TEST(ComponentTest, DestructionNotifiesWatchersThenDestroysChildrenThenTellsOwner) {
    std::string log;
    Probe owner(nullptr, "O", log);
    Probe watcher(nullptr, "W", log);
    auto* c = new Probe(&owner, "C", log);
    new Probe(c, "G", log);
    watcher.FreeNotification(c);
    log.clear();
    delete c;  // by hand, before its owner
    // G's removal from C leaves no entry for the same reason, while W and O are still whole and
    // log theirs.
    EXPECT_EQ(log, "~C W:remove C ~G O:remove C ");
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(owner.FindComponent("C"), nullptr);
}

TEST(ComponentTest, FreeNotificationWorksBothWaysAndIsDroppedOnDestruction) {
    std::string log;
    auto* a = new Probe(nullptr, "A", log);
    auto* b = new Probe(nullptr, "B", log);
    a->FreeNotification(b);
    a->FreeNotification(b);  // asking twice links once
    // The link was requested by a, yet b is told; this also drops b's end of it.
    delete a;
    EXPECT_EQ(log, "~A B:remove A ");
    log.clear();
    delete b;  // must not reach the destroyed a
    EXPECT_EQ(log, "~B ");

    auto* c = new Probe(nullptr, "C", log);
    Probe d(nullptr, "D", log);
    d.FreeNotification(c);
    d.RemoveFreeNotification(c);
    log.clear();
    delete c;
    EXPECT_EQ(log, "~C ");
}

TEST(ComponentTest, InsertComponentMovesBetweenOwners) {
    std::string log;
    Probe first(nullptr, "F", log);
    Probe second(nullptr, "S", log);
    auto* x = new Probe(&first, "X", log);
    log.clear();
    second.InsertComponent(x);
    // The old owner is told before the new one.
    EXPECT_EQ(log, "F:remove X S:insert X ");
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.FindComponent("x"), x);  // names compare without case
    log.clear();
    second.RemoveComponent(x);
    EXPECT_EQ(x->Owner(), nullptr);
    EXPECT_EQ(log, "S:remove X ");
    // Without an owner nothing else would delete x.
    delete x;
}

TEST(ComponentTest, Names) {
    std::string log;
    Probe owner(nullptr, "O", log);
    Probe a(&owner, "Edit1", log);
    // Stack children are declared after their owner, so they die first and leave its list;
    // otherwise the owner would delete them.
    Probe b(&owner, "Edit2", log);
    EXPECT_EQ(owner.FindComponent("EDIT2"), &b);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    EXPECT_THROW(b.SetName("edit1"), EComponentError);
    // A rejected name leaves the old one in place.
    EXPECT_EQ(b.Name(), "Edit2");
    EXPECT_THROW(b.SetName("1abc"), EComponentError);
    EXPECT_THROW(b.SetName("a b"), EComponentError);
    a.SetName("EDIT1");  // a new case of its own name is fine
    EXPECT_EQ(a.Name(), "EDIT1");
    b.SetName("");
    EXPECT_EQ(owner.FindComponent("Edit2"), nullptr);
}

TEST(ComponentTest, LoadingAndDesigningStates) {
    std::string log;
    Probe owner(nullptr, "O", log);
    Probe child(&owner, "C", log);
    child.BeginLoading();
    EXPECT_TRUE(child.IsLoading());
    EXPECT_TRUE(child.ComponentState().Contains(TComponentStateItem::csLoading));
    log.clear();
    child.EndLoading();
    EXPECT_EQ(log, "C:loaded ");
    EXPECT_FALSE(child.loadingSeenInLoaded);
    EXPECT_FALSE(child.IsLoading());
    owner.SetDesigning(true);
    EXPECT_TRUE(owner.IsDesigning());
    // The designing state passes down to owned components, both when set and when cleared.
    EXPECT_TRUE(child.IsDesigning());
    owner.SetDesigning(false);
    EXPECT_FALSE(child.IsDesigning());
}

TEST(ComponentTest, AssignWithoutSupportRaises) {
    TPersistent a, b;
    EXPECT_THROW(a.Assign(&b), EConvertError);
    EXPECT_THROW(a.Assign(nullptr), EConvertError);
    try {
        TStringList list;
        list.Assign(&b);
        // Reached only if Assign did not raise; the try block is there to check the text, which
        // names the source before the target.
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "TPersistent kann nicht zu TStringList zugewiesen werden");
    }
}

}  // namespace
