/*
 * Reports list changes to the owning control. Each override lets TStringList make the change first
 * and calls FChanged afterwards, so the callback finds the list in its new state and can read it.
 * An empty callback is skipped.
 */
#include "ui/ControlStrings.h"

namespace kvt {

const TClassInfo& TControlStrings::StaticClassInfo() {
    static const TClassInfo info("TControlStrings", &TStringList::StaticClassInfo(), TClassDescription{});
    return info;
}

void TControlStrings::Insert(int index, const std::string& s) {
    TStringList::Insert(index, s);
    if (FChanged) FChanged(index, true);
}

void TControlStrings::Delete(int index) {
    TStringList::Delete(index);
    if (FChanged) FChanged(index, false);
}

void TControlStrings::Clear() {
    TStringList::Clear();
    if (FChanged) FChanged(-1, false);
}

int TControlStrings::Add(const std::string& s) {
    int before = Count();
    int index = TStringList::Add(s);
    // A sorted list that ignores duplicates may add nothing.
    if (Count() > before && FChanged) FChanged(index, true);
    return index;
}

}  // namespace kvt
