/*
 * Keeps a button's picture in step with a stored number: the number goes to the shared glyph
 * source, and the bitmap that comes back becomes the glyph. The caption shows the number first and
 * is cleared only after a picture is set, so a failed load leaves the number readable on the
 * button.
 */
#include "controls/GSpdBtn.h"

#include <exception>
#include <string>

#include "controls/GlyphLibrary.h"
#include "ui/Bitmap.h"
#include "ui/Dialogs.h"

namespace kvt {

const TClassInfo& TGSpeedButton::StaticClassInfo() {
    static const TClassInfo info(
        "TGSpeedButton", &TSpeedButton::StaticClassInfo(),
        DescribeClass<TGSpeedButton>([](TClassBuilder<TGSpeedButton>& c) {
            c.Creatable();
            c.Integer("GlyphIndex", &TGSpeedButton::GlyphIndex, &TGSpeedButton::SetGlyphIndex);
            c.Integer("HintIndex", &TGSpeedButton::HintIndex, &TGSpeedButton::SetHintIndex);
        }));
    return info;
}

TGSpeedButton::TGSpeedButton(TComponent* owner) : TSpeedButton(owner) {}

void TGSpeedButton::SetGlyphIndex(int value) {
    if (value == FGlyphIndex) return;
    FGlyphIndex = value;
    // The number stays visible as long as no picture replaces it.
    SetCaption(std::to_string(value));
    try {
        if (value < 1 || value > GlyphSource().GetMaxBmpID()) {
            SetGlyph(nullptr);
            return;
        }
        TBitmap picture;
        if (!GlyphSource().LoadBmp(picture, value)) return;
        SetGlyph(&picture);
        SetCaption("");
        // The picture is taken as square glyphs side by side: 36 x 18 gives 36 / 18 = 2 glyphs.
        // The height test keeps the division from a zero divisor.
        if (!picture.Empty() && picture.Height() > 0) SetNumGlyphs(picture.Width() / picture.Height());
    } catch (const std::exception&) {
        // A broken picture must not stop the form that is being built.
        MessageDlg(SGlyphLoadError, mtError, MsgDlgBtn(mbOK));
    }
}

}  // namespace kvt
