#pragma once
// Bitmaps shown as rows of letters, so a test can state a whole picture at once.

#include <string>
#include <utility>
#include <vector>

#include "ui/Bitmap.h"
#include "ui/Graphics.h"

namespace kvt::test {

// One letter a pixel through legend; '?' for a colour the legend lacks.
std::vector<std::string> Picture(const TBitmap& b, const std::vector<std::pair<TColor, char>>& legend);

}  // namespace kvt::test
