/*
 * Holds the process's one widgetset, built headless on first request and fixed from then on, and
 * numbers window handles.
 */
#include "ui/WidgetSet.h"

#include <stdexcept>

#include "ui/HeadlessWidgetSet.h"

namespace kvt {

namespace {
std::unique_ptr<TWidgetSet>& Current() {
    static std::unique_ptr<TWidgetSet> current;
    return current;
}
bool& Used() {
    static bool used = false;
    return used;
}
}  // namespace

HWND TWidgetSet::AllocateHandle(TWinControl&) {
    // Low values are kept for the application's own window.
    if (FNextHandle == 0) FNextHandle = 0x1000;
    // Incremented before returning, so the first handle is 0x1001.
    return ++FNextHandle;
}

TWidgetSet& WidgetSet() {
    auto& current = Current();
    if (!current) current = std::make_unique<THeadlessWidgetSet>();
    Used() = true;
    return *current;
}

void SetWidgetSet(std::unique_ptr<TWidgetSet> widgetSet) {
    if (!widgetSet) throw std::logic_error("No widgetset given");
    // WidgetSet() sets this flag on its first call, even one that only measures text, so a backend
    // must be installed before that.
    if (Used()) throw std::logic_error("The widgetset is set once, before any window exists");
    Current() = std::move(widgetSet);
}

}  // namespace kvt
