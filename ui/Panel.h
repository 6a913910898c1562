/*
 * Declares a panel in two layers: the custom class holds the state and the frame geometry, and the
 * final class adds creation by name and the resize event. The client area is not stored but
 * derived from the two bevels and two widths on each call.
 */
#pragma once
// A container with bevels and a caption.

#include "ui/Controls.h"

namespace kvt {

// Values index the name list in PanelBevelTypeInfo, so add or reorder them in both places.
enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
const TTypeInfo& PanelBevelTypeInfo();

class TCustomPanel : public TCustomControl {
    KVT_CLASS(TCustomPanel)
  public:
    explicit TCustomPanel(TComponent* owner);

    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel b);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel b);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int w);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int w);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a) { FAlignment = a; }
    // The size less the bevels and the border.
    TRect ClientRect() const override;
    TPoint ClientOffset() const override;

  private:
    int FrameWidth() const;
    // These defaults give a frame of 1, so a panel of 185 by 41 has a client area of 183 by 39.
    TPanelBevel FBevelOuter = bvRaised;
    TPanelBevel FBevelInner = bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
    KVT_CLASS(TPanel)
  public:
    explicit TPanel(TComponent* owner);
};

}  // namespace kvt
