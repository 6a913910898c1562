/*
 * Draws the check pictures pixel by pixel in memory: the name chooses face and mark, then come the
 * fill, the box and, where wanted, the tick, in that order because the later ones overwrite the
 * earlier.
 */
#include "controls/CheckGlyphs.h"

#include "platform/SysUtils.h"
#include "ui/Bitmap.h"

namespace kvt {
namespace {

constexpr TColor kTransparent = 0x00FF00FF;
constexpr TColor kFrameDark = 0x00404040;
constexpr TColor kFrameLight = 0x00808080;
constexpr TColor kFace = 0x00FFFFFF;
constexpr TColor kGrayFace = 0x00C0C0C0;
constexpr TColor kMark = 0x00000000;
constexpr TColor kGrayMark = 0x00808080;

// The box stands at (1, 0) to (14, 13) of the 19 x 14 cell; the rest is transparent.
void DrawBox(TBitmap& b, TColor face) {
    for (int y = 0; y < 13; ++y)
        for (int x = 1; x < 14; ++x) {
            // At the corners the dark sides win: (13, 0) and (1, 12) are both dark.
            const bool edge = x == 1 || x == 13 || y == 0 || y == 12;
            b.SetPixel(x, y, edge ? ((x == 1 || y == 0) ? kFrameDark : kFrameLight) : face);
        }
}

void DrawMark(TBitmap& b, TColor color) {
    // A tick three pixels thick: down from (4, 6) to (6, 8), then up to (10, 4).
    for (int t = 0; t < 3; ++t) {
        // With t = 1 this is the line described above; t = 0 and 2 repeat it one pixel higher and
        // lower. Both strokes meet at x = 6, so no gap opens.
        for (int i = 0; i <= 2; ++i) b.SetPixel(4 + i, 5 + i + t, color);
        for (int i = 0; i <= 4; ++i) b.SetPixel(6 + i, 7 - i + t, color);
    }
}

}  // namespace

std::unique_ptr<TBitmap> LoadCheckResource(std::string_view name) {
    const bool checked = SameText(name, "CHECKED");
    const bool unchecked = SameText(name, "UNCHECKED");
    const bool grayed = SameText(name, "GRAYED");
    if (!checked && !unchecked && !grayed) return nullptr;
    auto b = std::make_unique<TBitmap>(19, 14);
    // DrawBox leaves column 0 and row 13 alone, so the bottom-left pixel keeps this colour.
    b->Fill(kTransparent);
    DrawBox(*b, grayed ? kGrayFace : kFace);
    if (checked) DrawMark(*b, kMark);
    if (grayed) DrawMark(*b, kGrayMark);
    b->SetTransparent(true);
    return b;
}

}  // namespace kvt
