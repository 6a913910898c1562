#pragma once
// A tool-bar button that never takes the focus. With a GroupIndex it stays down when clicked:
// the buttons of one parent with the same GroupIndex are exclusive, and with AllowAllUp the
// down one can be raised again (by a click or by setting Down). Its picture strip shows up,
// disabled, pressed and held-down images (NumGlyphs of them).

#include "ui/ButtonGlyph.h"
#include "ui/Controls.h"

namespace kvt {

class TSpeedButton : public TGraphicControl {
    KVT_CLASS(TSpeedButton)
  public:
    explicit TSpeedButton(TComponent* owner);

    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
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

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return FDown; }
    // Without a GroupIndex a button cannot stay down; the down button of a group is raised only
    // when AllowAllUp.
    void SetDown(bool value);
    bool AllowAllUp() const { return FAllowAllUp; }
    // Shared by the whole group.
    void SetAllowAllUp(bool value);

    // The face to paint: disabled, pressed (mouse held), held down, or up.
    TButtonState State() const;
    // A flat button shows its frame only while the mouse is over it.
    bool MouseInControl() const { return FMouseInControl; }
    void Paint() override;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void SetParent(TWinControl* parent) override;

  protected:
    void EnabledChanged() override;
    void CMMouseEnter(TMessage& m);
    void CMMouseLeave(TMessage& m);

  private:
    // The other buttons of the same group on the same parent.
    std::vector<TSpeedButton*> GroupPeers() const;

    TButtonGlyph FGlyph;
    bool FFlat = false;
    bool FTransparent = true;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FPressed = false;
    bool FMouseInControl = false;
};

}  // namespace kvt
