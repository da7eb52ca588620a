/*
 * Collects components in one program-wide list and deletes them from a zero-delay timer, after
 * control has returned to the Qt event loop. FreeAfterEvent hides a control and queues it. The
 * queue asks for a free notification on each entry, so a component deleted elsewhere drops out
 * before the flush reaches it.
 */
#include "vcl/DeferredFree.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "vcl/Controls.h"

namespace vcl {

namespace {

// Holds the links to the waiting components, so that one freed by someone
// else leaves the list through Notification.
class TFreeQueue : public rtl::TComponent {
public:
    TFreeQueue() : rtl::TComponent(nullptr) {}
    ~TFreeQueue() override { Destroying(); }

    void Add(rtl::TComponent* c) {
        if (std::find(pending_.begin(), pending_.end(), c) != pending_.end()) return;
        pending_.push_back(c);
        FreeNotification(c);
        // One timer serves all components added before it fires. Without a QCoreApplication none
        // is posted, and the entry waits for a later flush.
        if (!posted_ && QCoreApplication::instance()) {
            posted_ = true;
            QTimer::singleShot(0, QCoreApplication::instance(), [this] {
                posted_ = false;
                FlushAll();
            });
        }
    }
    bool Has(const rtl::TComponent* c) const {
        return std::find(pending_.begin(), pending_.end(), c) != pending_.end();
    }
    void FlushAll() {
        // Each entry leaves the list before its delete, because that destructor may queue or
        // remove others; the repeated test for empty picks up such changes.
        while (!pending_.empty()) {
            rtl::TComponent* c = pending_.front();
            pending_.erase(pending_.begin());
            RemoveFreeNotification(c);
            delete c;
        }
    }

protected:
    void Notification(rtl::TComponent* c, rtl::TOperation op) override {
        rtl::TComponent::Notification(c, op);
        if (op == rtl::TOperation::opRemove) pending_.erase(std::remove(pending_.begin(), pending_.end(), c), pending_.end());
    }

private:
    std::vector<rtl::TComponent*> pending_;
    bool posted_ = false;
};

TFreeQueue& queue() {
    static TFreeQueue* q = new TFreeQueue;  // lives as long as the program
    return *q;
}

}  // namespace

void FreeAfterEvent(rtl::TComponent* component) {
    if (!component) return;
    if (auto* control = dynamic_cast<TControl*>(component)) control->Hide();
    queue().Add(component);
}

bool FreePending(const rtl::TComponent* component) { return queue().Has(component); }

void FreePendingNow() { queue().FlushAll(); }

}  // namespace vcl
