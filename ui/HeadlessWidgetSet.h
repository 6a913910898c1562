#pragma once
// The widgetset of runs without a display: no peers, and fixed metrics so layout is exact.
//
// Text metrics for a font of Size s points (any name, any style):
//   an ASCII character is round(7 * s / 9) pixels wide, any other character round(12 * s / 9);
//   a line is round(12 * s / 9) pixels high, and an empty text has width 0 and that height.
// At the default 9 points that is 7 px per ASCII character, 12 px per Chinese character, 12 px high.
// Line breaks are not interpreted (one line). The screen is 1024 x 768; system colours are the
// classic scheme (button face silver, window white, highlight navy ...).

#include "ui/WidgetSet.h"

namespace kvt {

class THeadlessWidgetSet : public TWidgetSet {
  public:
    std::string Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    std::unique_ptr<TWinControlPeer> CreatePeer(TWinControl& control) override { return nullptr; }
    TSize TextExtent(const TFont& font, std::string_view text) override;
    TColor SysColor(int index) override;
    std::vector<std::string> ScreenFonts() override;
    TSize ScreenSize() override { return {1024, 768}; }
};

}  // namespace kvt
