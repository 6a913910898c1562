#include "ui/SystemColors.h"

#include <array>
#include <optional>

namespace kvt {

namespace {

constexpr std::array<TColor, SysColorCount> kClassicScheme = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop background
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application work space
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3D dark shadow
    RGB(192, 192, 192),  // 3D light
    RGB(0, 0, 0),        // tool tip text
    RGB(255, 255, 225),  // tool tip background
    RGB(181, 181, 181),  // (unused slot)
    RGB(0, 0, 128),      // hot-tracked item
    RGB(16, 132, 208),   // active caption gradient
    RGB(181, 181, 181),  // inactive caption gradient
    RGB(0, 0, 128),      // menu highlight
    RGB(192, 192, 192),  // menu bar
};

std::array<std::optional<TColor>, SysColorCount>& Overrides() {
    static std::array<std::optional<TColor>, SysColorCount> overrides;
    return overrides;
}

bool ValidIndex(int index) {
    return index >= 0 && index < SysColorCount;
}

}  // namespace

TColor DefaultSysColor(int index) {
    return ValidIndex(index) ? kClassicScheme[index] : clBlack;
}

TColor GetSysColor(int index) {
    if (!ValidIndex(index)) return clBlack;
    const auto& o = Overrides()[index];
    return o ? *o : kClassicScheme[index];
}

void SetSysColor(int index, TColor rgb) {
    if (ValidIndex(index)) Overrides()[index] = rgb & 0xFFFFFF;
}

void ResetSysColors() {
    Overrides().fill(std::nullopt);
}

TColor ColorToRGB(TColor color) {
    if (IsSystemColor(color)) return GetSysColor(static_cast<int>(static_cast<std::uint32_t>(color) & 0xFF));
    return color;
}

}  // namespace kvt
