#pragma once
// A check box drawn entirely by the control, with a picture per state. Setting Checked or State
// by program raises no OnClick; a click or Space toggles and raises it; the caption's accelerator
// toggles without it.

#include <memory>

#include "ui/CheckBox.h"
#include "ui/Controls.h"

namespace kvt {

class TBitmap;

// The two values of a left-or-right justification (taLeftJustify, taRightJustify).
const TTypeInfo& LeftRightTypeInfo();

class TBitCheckBox : public TCustomControl {
    KVT_CLASS(TBitCheckBox)
  public:
    explicit TBitCheckBox(TComponent* owner);
    ~TBitCheckBox() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState value);

    TBitmap* CheckedGlyph() const { return FGlyphs[cbChecked].get(); }
    void SetCheckedGlyph(TBitmap* value) { SetGlyph(cbChecked, value); }
    TBitmap* UncheckedGlyph() const { return FGlyphs[cbUnchecked].get(); }
    void SetUncheckedGlyph(TBitmap* value) { SetGlyph(cbUnchecked, value); }
    TBitmap* GrayedGlyph() const { return FGlyphs[cbGrayed].get(); }
    void SetGrayedGlyph(TBitmap* value) { SetGlyph(cbGrayed, value); }
    int CheckedNumGlyphs() const { return FNumGlyphs[cbChecked]; }
    void SetCheckedNumGlyphs(int value) { SetNumGlyphs(cbChecked, value); }
    int UncheckedNumGlyphs() const { return FNumGlyphs[cbUnchecked]; }
    void SetUncheckedNumGlyphs(int value) { SetNumGlyphs(cbUnchecked, value); }
    int GrayedNumGlyphs() const { return FNumGlyphs[cbGrayed]; }
    void SetGrayedNumGlyphs(int value) { SetNumGlyphs(cbGrayed, value); }

    // Copies glyph; nullptr or an empty bitmap brings back the state's own picture.
    void SetGlyph(TCheckBoxState state, const TBitmap* glyph);
    TBitmap* Glyph(TCheckBoxState state) const { return FGlyphs[state].get(); }
    void SetNumGlyphs(TCheckBoxState state, int value);
    int NumGlyphs(TCheckBoxState state) const { return FNumGlyphs[state]; }

    // Unchecked -> grayed (when allowed) or checked; checked -> unchecked; grayed -> checked.
    virtual void Toggle();
    // Toggle, OnClick, then the focus.
    void Click() override;

    // Where the caption and the picture go in the client area (the drawing uses these).
    TRect CaptionRect() const;
    TRect GlyphCellRect() const;
    TPoint GlyphOrigin() const;
    void Paint() override;

  protected:
    void KeyPress(char32_t& key) override;
    void EnabledChanged() override;
    void TextChanged() override;
    void FontChanged() override;
    void FocusGained() override;
    void FocusLost() override;
    void CMDialogChar(TMessage& m);
    void WMLButtonDblClk(TMessage& m);

  private:
    TAlignment FAlignment = taRightJustify;
    bool FAllowGrayed = false;
    TCheckBoxState FState = cbUnchecked;
    std::unique_ptr<TBitmap> FGlyphs[3];
    int FNumGlyphs[3] = {1, 1, 1};
};

}  // namespace kvt
