#pragma once
// A push button with a picture. Its Kind gives the caption, the modal result and the
// Default/Cancel roles of the standard dialog buttons; bkClose closes the form instead.

#include "ui/Button.h"
#include "ui/ButtonGlyph.h"

namespace kvt {

enum TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};
const TTypeInfo& BitBtnKindTypeInfo();
// The modal result and caption a kind gives.
int BitBtnModalResult(TBitBtnKind kind);
std::string BitBtnCaption(TBitBtnKind kind);

class TBitBtn : public TButton {
    KVT_CLASS(TBitBtn)
  public:
    explicit TBitBtn(TComponent* owner);

    TBitBtnKind Kind() const { return FKind; }
    // Sets caption (while reading only when none was given), modal result, Default and Cancel.
    void SetKind(TBitBtnKind kind);
    TBitmap* Glyph() const { return FGlyph.Glyph(); }
    void SetGlyph(TBitmap* glyph) { FGlyph.SetGlyph(glyph); }
    int NumGlyphs() const { return FGlyph.NumGlyphs(); }
    void SetNumGlyphs(int value) { FGlyph.SetNumGlyphs(value); }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);
    const TButtonGlyph& ButtonGlyph() const { return FGlyph; }

    // The face as it would be painted now.
    TButtonState State() const { return EnabledInParents() ? bsUp : bsDisabled; }
    void Paint(TCanvas& canvas) const;
    void Click() override;

  private:
    TButtonGlyph FGlyph;
    TBitBtnKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
};

}  // namespace kvt
