#pragma once
// A speed button whose picture comes from the glyph library by number: a form stores only
// GlyphIndex, never the picture. While no picture is loaded the number shows as the caption.

#include "ui/SpeedButton.h"

namespace kvt {

// The text shown when the library fails while a picture is loaded.
inline constexpr const char* SGlyphLoadError = "读取 BMP 发生错误";

class TGSpeedButton : public TSpeedButton {
    KVT_CLASS(TGSpeedButton)
  public:
    explicit TGSpeedButton(TComponent* owner);

    int GlyphIndex() const { return FGlyphIndex; }
    // Fetches the picture (see the glyph library); a number outside 1..GetMaxBmpID removes it.
    void SetGlyphIndex(int value);
    int HintIndex() const { return FHintIndex; }
    void SetHintIndex(int value) { FHintIndex = value; }

  private:
    int FGlyphIndex = 0;
    int FHintIndex = 0;
};

}  // namespace kvt
