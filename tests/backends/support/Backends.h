#pragma once
// The backends the contract suites run against. Each installs its widgetset once per process,
// reads back what it shows of a control, and delivers pending native events.

#include "tests/backends/support/Shown.h"

class QWidget;

namespace kvt {

struct THeadlessBackend {
    static void Install();
    static TShown Shown(const TControl& control);
    static bool HasFocus(const TControl& control);
    static void Pump() {}
};

struct TQtBackend {
    static void Install();
    static TShown Shown(const TControl& control);
    static bool HasFocus(const TControl& control);
    static void Pump();
    static QWidget* Widget(const TControl& control);
};

}  // namespace kvt
