#pragma once
// The module's own pictures of the three check states ("CHECKED", "UNCHECKED", "GRAYED"),
// 19 x 14 each, one image per strip, the bottom-left pixel being the transparent colour.

#include <memory>
#include <string_view>

namespace kvt {

class TBitmap;

// nullptr for a name the module has no picture of.
std::unique_ptr<TBitmap> LoadCheckResource(std::string_view name);

}  // namespace kvt
