#pragma once
// What owner-drawn lists (combo boxes, list boxes, menus) hand to their drawing and measuring
// handlers.

#include "ui/Events.h"
#include "ui/Rtti.h"
#include "ui/Types.h"

namespace kvt {

class TWinControl;

enum TOwnerDrawStateFlag : unsigned {
    odSelected = 1u << 0,
    odGrayed = 1u << 1,
    odDisabled = 1u << 2,
    odChecked = 1u << 3,
    odFocused = 1u << 4,
    odDefault = 1u << 5,
    odComboBoxEdit = 1u << 6,
};
using TOwnerDrawState = unsigned;  // a set of TOwnerDrawStateFlag

using TDrawItemEvent = TEvent<TWinControl* /*Control*/, int /*Index*/, TRect /*Rect*/, TOwnerDrawState>;
using TMeasureItemEvent = TEvent<TWinControl* /*Control*/, int /*Index*/, int& /*Height*/>;

}  // namespace kvt
