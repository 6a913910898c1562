#pragma once
// The values behind the system colours. The table starts with the classic default desktop
// scheme (button face 0xC0C0C0, navy highlight and captions, grey shadow and grey text, white
// windows); a backend that knows the real desktop palette installs its values over it.

#include "ui/Graphics.h"

namespace kvt {

// Indexes 0 to 30 are system colours; any other index answers black.
inline constexpr int SysColorCount = 31;

// The classic default scheme, as an RGB value (0x00BBGGRR).
TColor DefaultSysColor(int index);
// The value in use: the backend's override, else the default.
TColor GetSysColor(int index);
// A backend replaces one entry; out-of-range indexes are ignored. Values are taken as RGB.
void SetSysColor(int index, TColor rgb);
// Back to the classic scheme (tests, a backend shutting down).
void ResetSysColors();

// A system colour (0x80000000 | index) becomes its current RGB value; any other colour is
// returned unchanged (clNone and clDefault included, so callers can still tell them apart).
TColor ColorToRGB(TColor color);

inline constexpr int GetRValue(TColor rgb) {
    return rgb & 0xFF;
}
inline constexpr int GetGValue(TColor rgb) {
    return (rgb >> 8) & 0xFF;
}
inline constexpr int GetBValue(TColor rgb) {
    return (rgb >> 16) & 0xFF;
}

}  // namespace kvt
