#pragma once
// The arrow keys moving the focus round a group of sibling buttons.

#include <vector>

#include "ui/Events.h"

namespace kvt {

// +1 for Down or Right, -1 for Up or Left; 0 for any other key and whenever Ctrl or Alt is held.
int ArrowStep(int key, TShiftState shift);

// Focuses the first member after from (step +1) or before it (step -1) that can take the focus,
// going round the group; that member, or nullptr when none can.
template <class T>
T* FocusNextInGroup(const std::vector<T*>& group, const T* from, int step) {
    const int n = static_cast<int>(group.size());
    int at = 0;
    while (at < n && group[at] != from) ++at;
    for (int i = 1; i < n; ++i) {
        T* next = group[((at + step * i) % n + n) % n];
        if (!next->CanFocus()) continue;
        next->SetFocus();
        return next;
    }
    return nullptr;
}

}  // namespace kvt
