#pragma once
// The headless widgetset with a display that shows only what the seam tells it: each peer keeps
// the state it was handed by Sync and the calls after it, re-reading a piece of its control only
// when a call names that piece. A change the model forgets to report stays unseen.

#include <map>

#include "tests/backends/support/Shown.h"
#include "ui/HeadlessWidgetSet.h"

namespace kvt {

class TMirrorWidgetSet : public THeadlessWidgetSet {
  public:
    std::unique_ptr<TWinControlPeer> CreatePeer(TWinControl& control) override;
    TShown Shown(const TControl& control) const;
    const TControl* Focused() const { return FFocused; }

    // Peers report here.
    std::map<const TControl*, TShown> FShown;
    const TControl* FFocused = nullptr;
};

}  // namespace kvt
