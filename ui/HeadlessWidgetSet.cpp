#include "ui/HeadlessWidgetSet.h"

#include "ui/Utf8Chars.h"

namespace kvt {

namespace {
int Scaled(int base, int size) { return (base * size * 2 + 9) / 18; }
}  // namespace

TSize THeadlessWidgetSet::TextExtent(const TFont& font, std::string_view text) {
    int size = font.Size() > 0 ? font.Size() : -font.Size();
    int narrow = Scaled(7, size);
    int wide = Scaled(12, size);
    int width = 0;
    for (char32_t c : Utf8ToChars(text)) width += c < 0x80 ? narrow : wide;
    return {width, Scaled(12, size)};
}

TColor THeadlessWidgetSet::SysColor(int index) {
    switch (index) {
        case COLOR_SCROLLBAR: return RGB(192, 192, 192);
        case COLOR_BACKGROUND: return RGB(0, 128, 128);
        case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
        case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
        case COLOR_MENU: return RGB(192, 192, 192);
        case COLOR_WINDOW: return RGB(255, 255, 255);
        case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
        case COLOR_MENUTEXT: return RGB(0, 0, 0);
        case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
        case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
        case COLOR_ACTIVEBORDER: return RGB(192, 192, 192);
        case COLOR_INACTIVEBORDER: return RGB(192, 192, 192);
        case COLOR_APPWORKSPACE: return RGB(128, 128, 128);
        case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
        case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
        case COLOR_BTNFACE: return RGB(192, 192, 192);
        case COLOR_BTNSHADOW: return RGB(128, 128, 128);
        case COLOR_GRAYTEXT: return RGB(128, 128, 128);
        case COLOR_BTNTEXT: return RGB(0, 0, 0);
        case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
        case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
        case COLOR_3DDKSHADOW: return RGB(0, 0, 0);
        case COLOR_3DLIGHT: return RGB(223, 223, 223);
        case COLOR_INFOTEXT: return RGB(0, 0, 0);
        case COLOR_INFOBK: return RGB(255, 255, 225);
        default: return RGB(0, 0, 0);
    }
}

std::vector<std::string> THeadlessWidgetSet::ScreenFonts() {
    return {"Arial", "Courier New", "MS Sans Serif", "Tahoma", "Times New Roman", "宋体", "新细明体", "细明体"};
}

}  // namespace kvt
