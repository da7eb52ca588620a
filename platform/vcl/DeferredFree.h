#pragma once
// Freeing a component after the event handling in progress has returned.
//
// A control that must go away from inside its own handler (a pop-up that closes
// itself on its release, key or focus loss) asks for this instead of deleting
// itself: the component is hidden at once (when it is a control) and deleted
// when the event loop runs next. When its owner frees it first, the pending
// free is dropped. Asking twice frees it once.
#include "rtl/Classes.h"

namespace vcl {

void FreeAfterEvent(rtl::TComponent* component);
// Whether `component` waits for such a free.
bool FreePending(const rtl::TComponent* component);
// Frees every waiting component now (the event loop does it by itself).
void FreePendingNow();

}  // namespace vcl
