#pragma once
// What the three rack pages' layouts and handlers share.
#include <algorithm>
#include <climits>
#include <cstdint>
#include "app/DemoMain.h"
#include "vcl/StdCtrls.h"

namespace rack_pages {

// A plain auto-sized label of the stored layout.
inline vcl::TLabel* PlainLabel(TMainForm& form, vcl::TWinControl* parent, const char* name, const char* caption,
                               int left, int top) {
    auto* l = form.CreateStored<vcl::TLabel>(parent, name, left, top, 0, 0);
    l->SetCaption(caption);
    return l;
}

// A spin edit's value for a 16-bit property: kept within what the property holds
// (a spin edit without bounds gives any int).
inline int16_t To16(int v) { return static_cast<int16_t>(std::clamp(v, int{INT16_MIN}, int{INT16_MAX})); }

}  // namespace rack_pages
