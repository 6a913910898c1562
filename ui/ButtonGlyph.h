#pragma once
// The picture of a bitmap or speed button: a strip of NumGlyphs equal images side by side (up,
// disabled, down, held down), and where glyph and caption go inside the button.

#include <functional>
#include <memory>
#include <string>

#include "ui/Bitmap.h"
#include "ui/Rtti.h"
#include "ui/Types.h"

namespace kvt {

class TCanvas;
class TFont;

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
const TTypeInfo& ButtonLayoutTypeInfo();
const TTypeInfo& NumGlyphsTypeInfo();

// Where the parts of a button face go, in the button's client coordinates.
struct TButtonFaceLayout {
    TRect GlyphRect;  // empty without a glyph
    TRect TextRect;   // empty without a caption
};

class TButtonGlyph {
  public:
    explicit TButtonGlyph(std::function<void()> changed);
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    TBitmap* Glyph() const { return FGlyph.get(); }
    // Copies the picture; a strip whose width is a multiple (1 to 4) of its height gives NumGlyphs.
    void SetGlyph(const TBitmap* glyph);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);  // kept within 1..4
    // The size of one image of the strip (0 x 0 without a picture).
    TSize ImageSize() const;
    // The part of the strip shown in a state; a state without an image of its own shows the first.
    TRect ImageRect(TButtonState state) const;

    // Margin -1 centres glyph and caption together; otherwise the glyph stands Margin pixels from
    // the edge of its side. Spacing -1 centres the caption in the room the glyph leaves.
    TButtonFaceLayout Layout(const TRect& client, TSize textSize, TButtonLayout layout, int margin,
                             int spacing) const;
    // Paints glyph (transparent colour left out) and caption for the state.
    void Draw(TCanvas& canvas, const TRect& client, const std::string& caption, const TFont& font,
              TButtonLayout layout, int margin, int spacing, TButtonState state) const;

  private:
    void GlyphChanged(TObject* sender);

    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    std::function<void()> FChanged;
    bool FAssigning = false;
};

}  // namespace kvt
