#include "ui/HeadlessWidgetSet.h"

#include "ui/SystemColors.h"
#include "ui/Utf8Chars.h"

namespace kvt {

namespace {
int Scaled(int base, int size) {
    return (base * size * 2 + 9) / 18;
}
}  // namespace

TSize THeadlessWidgetSet::TextExtent(const TFont& font, std::string_view text) {
    int size = font.Size() > 0 ? font.Size() : -font.Size();
    int narrow = Scaled(7, size);
    int wide = Scaled(12, size);
    int width = 0;
    for (char32_t c : Utf8ToChars(text)) width += c < 0x80 ? narrow : wide;
    return {width, Scaled(12, size)};
}

// One table for every caller: what a backend installs through SetSysColor is seen here too.
TColor THeadlessWidgetSet::SysColor(int index) {
    return GetSysColor(index);
}

std::vector<std::string> THeadlessWidgetSet::ScreenFonts() {
    return {"Arial",           "Courier New", "MS Sans Serif", "Tahoma",
            "Times New Roman", "宋体",        "新细明体",      "细明体"};
}

}  // namespace kvt
