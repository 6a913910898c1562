/*
 * Keeps the picture of a button, which may hold one to four images side by side, and places and
 * paints it next to a caption. Any change of the bitmap arrives in GlyphChanged, which works out
 * the image count and passes the news on through FChanged. Draw measures the caption, asks Layout
 * for the two rectangles and ImageRect for the part of the picture that suits the state, then
 * paints both.
 */
#include "ui/ButtonGlyph.h"

#include <algorithm>

#include "ui/Canvas.h"
#include "ui/Controls.h"

namespace kvt {

const TTypeInfo& ButtonLayoutTypeInfo() {
    static const TTypeInfo t{"TButtonLayout",
                             tkEnumeration,
                             {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"},
                             nullptr};
    return t;
}

const TTypeInfo& NumGlyphsTypeInfo() {
    static const TTypeInfo t{"TNumGlyphs", tkInteger, {}, nullptr};
    return t;
}

TButtonGlyph::TButtonGlyph(std::function<void()> changed)
    : FGlyph(std::make_unique<TBitmap>()), FChanged(std::move(changed)) {
    FGlyph->OnChange = MakeEvent(this, &TButtonGlyph::GlyphChanged);
}

TButtonGlyph::~TButtonGlyph() {
    // The handler is bound to this object, so it is unhooked before the members are destroyed.
    FGlyph->OnChange = nullptr;
}

void TButtonGlyph::GlyphChanged(TObject*) {
    // Images are taken to be square: 32 by 16 means two. A width that is no multiple of the
    // height, or a count above four, keeps the previous number. A later change to the bitmap can
    // therefore override a count given to SetNumGlyphs.
    if (FGlyph->Width() > 0 && FGlyph->Height() > 0 && FGlyph->Width() % FGlyph->Height() == 0) {
        int count = FGlyph->Width() / FGlyph->Height();
        if (count >= 1 && count <= 4) FNumGlyphs = count;
    }
    if (FChanged) FChanged();
}

void TButtonGlyph::SetGlyph(const TBitmap* glyph) {
    if (glyph)
        FGlyph->Assign(glyph);
    else
        FGlyph->SetSize(0, 0);
    // Assign may change the pixels without a change notice of its own.
    GlyphChanged(FGlyph.get());
}

void TButtonGlyph::SetNumGlyphs(int value) {
    value = std::clamp(value, 1, 4);
    if (value == FNumGlyphs) return;
    FNumGlyphs = value;
    if (FChanged) FChanged();
}

TSize TButtonGlyph::ImageSize() const {
    if (FGlyph->Empty()) return {0, 0};
    return {FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
}

TRect TButtonGlyph::ImageRect(TButtonState state) const {
    TSize size = ImageSize();
    int index = static_cast<int>(state);
    // A state without an image of its own falls back to the first one.
    if (index >= FNumGlyphs) index = 0;
    return Bounds(index * size.cx, 0, size.cx, size.cy);
}

// Works along one axis, as if the glyph came first, then mirrors the result for right and bottom.
// The other axis is simply centred.
TButtonFaceLayout TButtonGlyph::Layout(const TRect& client, TSize textSize, TButtonLayout layout, int margin,
                                       int spacing) const {
    TSize glyph = ImageSize();
    bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    int room = horizontal ? client.Width() : client.Height();
    int glyphLen = horizontal ? glyph.cx : glyph.cy;
    int textLen = horizontal ? textSize.cx : textSize.cy;
    // Without both parts there is nothing to space.
    if (glyphLen == 0 || textLen == 0) spacing = 0;
    int glyphAt = 0;
    int textAt = 0;
    if (margin < 0) {
        int gap = spacing < 0 ? 4 : spacing;
        int total = glyphLen + gap + textLen;
        // A negative margin centres glyph, gap and text as a block. In a room of 75 with glyph 16,
        // gap 4 and text 30, the glyph starts at (75 - 50) / 2 = 12 and the text at 32.
        glyphAt = (room - total) / 2;
        textAt = glyphAt + glyphLen + gap;
    } else {
        glyphAt = margin;
        if (spacing < 0)
            textAt = glyphAt + glyphLen + (room - margin - glyphLen - textLen) / 2;
        else
            textAt = glyphAt + glyphLen + spacing;
    }
    if (layout == blGlyphRight || layout == blGlyphBottom) {
        // Measured from the far side.
        glyphAt = room - glyphAt - glyphLen;
        // Continuing the centred example, the text moves to 75 - 32 - 30 = 13 and the glyph to 47,
        // which keeps the gap of 4.
        textAt = room - textAt - textLen;
    }
    TButtonFaceLayout r;
    if (horizontal) {
        if (glyphLen > 0)
            r.GlyphRect = Bounds(client.Left + glyphAt, client.Top + (client.Height() - glyph.cy) / 2,
                                 glyph.cx, glyph.cy);
        if (textLen > 0)
            r.TextRect = Bounds(client.Left + textAt, client.Top + (client.Height() - textSize.cy) / 2,
                                textSize.cx, textSize.cy);
    } else {
        if (glyphLen > 0)
            r.GlyphRect = Bounds(client.Left + (client.Width() - glyph.cx) / 2, client.Top + glyphAt,
                                 glyph.cx, glyph.cy);
        if (textLen > 0)
            r.TextRect = Bounds(client.Left + (client.Width() - textSize.cx) / 2, client.Top + textAt,
                                textSize.cx, textSize.cy);
    }
    return r;
}

void TButtonGlyph::Draw(TCanvas& canvas, const TRect& client, const std::string& caption, const TFont& font,
                        TButtonLayout layout, int margin, int spacing, TButtonState state) const {
    // The font must be set before TextExtent, which measures with it.
    canvas.SetFont(&font);
    std::string shown = StripAccelChars(caption);
    TSize textSize = shown.empty() ? TSize{} : canvas.TextExtent(shown);
    TButtonFaceLayout face = Layout(client, textSize, layout, margin, spacing);
    if (!face.GlyphRect.IsEmpty()) {
        TRect source = ImageRect(state);
        TBitmap image(source.Width(), source.Height());
        image.Canvas()->CopyRect(Rect(0, 0, source.Width(), source.Height()), FGlyph->Canvas(), source);
        image.SetTransparent(true);
        // The key colour comes from the whole picture, not from the copied part, so all images
        // share the one transparent colour even if their own corners differ.
        image.SetTransparentColor(FGlyph->TransparentColor());
        canvas.Draw(face.GlyphRect.Left, face.GlyphRect.Top, &image);
    }
    if (!face.TextRect.IsEmpty()) {
        canvas.Brush()->SetStyle(bsClear);
        if (state == bsDisabled) canvas.Font()->SetColor(clGrayText);
        canvas.TextOut(face.TextRect.Left, face.TextRect.Top, shown);
    }
}

}  // namespace kvt
