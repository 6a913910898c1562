#pragma once
// The default look of a text item in the list controls, for items nobody draws themselves.

#include <string>

#include "ui/Canvas.h"

namespace kvt {

// Fills rect with the highlight colour when selected, else with background, and writes text two
// pixels in, in font (its colour replaced by the highlight text colour when selected).
void DrawListItemText(TCanvas& canvas, const TFont* font, TColor background, const TRect& rect,
                      const std::string& text, bool selected);

}  // namespace kvt
