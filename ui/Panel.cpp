/*
 * Describes the panel's properties to the by-name lookup and works out the frame, the strip
 * between the panel's edge and its client area. FrameWidth is the single source for that strip:
 * ClientRect takes it off both sides of the size, and ClientOffset moves the origin in by the same
 * amount, so the two agree. The setters that feed FrameWidth clamp or store first, then realign
 * and repaint.
 */
#include "ui/Panel.h"

namespace kvt {

const TTypeInfo& PanelBevelTypeInfo() {
    // The position of a name is its ordinal, so this list must keep the order of TPanelBevel.
    static const TTypeInfo t{
        "TPanelBevel", tkEnumeration, {"bvNone", "bvLowered", "bvRaised", "bvSpace"}, nullptr};
    return t;
}

const TClassInfo& TCustomPanel::StaticClassInfo() {
    static const TClassInfo info(
        "TCustomPanel", &TCustomControl::StaticClassInfo(),
        DescribeClass<TCustomPanel>([](TClassBuilder<TCustomPanel>& c) {
            c.Enum("Alignment", AlignmentTypeInfo(), &TCustomPanel::Alignment, &TCustomPanel::SetAlignment);
            c.Enum("BevelInner", PanelBevelTypeInfo(), &TCustomPanel::BevelInner,
                   &TCustomPanel::SetBevelInner);
            c.Enum("BevelOuter", PanelBevelTypeInfo(), &TCustomPanel::BevelOuter,
                   &TCustomPanel::SetBevelOuter);
            c.Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth);
            c.Integer("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth);
            c.String("Caption", &TCustomPanel::Caption, &TCustomPanel::SetCaption);
        }));
    return info;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    // Adds to the inherited style flags; assigning the three alone would drop the others.
    SetControlStyle(ControlStyle() | csAcceptsControls | csSetCaption | csOpaque);
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    SetParentColor(true);
}

int TCustomPanel::FrameWidth() const {
    int w = FBorderWidth;
    // Any style but bvNone takes up room, bvSpace included. With BorderWidth 2, BevelWidth 3 and
    // both bevels on, the frame is 2 + 3 + 3 = 8.
    if (FBevelOuter != bvNone) w += FBevelWidth;
    if (FBevelInner != bvNone) w += FBevelWidth;
    return w;
}

TRect TCustomPanel::ClientRect() const {
    int f = FrameWidth();
    int w = Width() - 2 * f;
    int h = Height() - 2 * f;
    // A panel smaller than its frame gets an empty area, not a negative one: width 10 with a frame
    // of 6 gives 10 - 12 = -2, returned as 0.
    return Rect(0, 0, w < 0 ? 0 : w, h < 0 ? 0 : h);
}

TPoint TCustomPanel::ClientOffset() const {
    int f = FrameWidth();
    return {f, f};
}

// The frame changes the area the aligned children share.
void TCustomPanel::SetBevelOuter(TPanelBevel b) {
    FBevelOuter = b;
    Realign();
    Invalidate();
}
void TCustomPanel::SetBevelInner(TPanelBevel b) {
    FBevelInner = b;
    Realign();
    Invalidate();
}
void TCustomPanel::SetBevelWidth(int w) {
    // At least 1, so a bevel is taken away by bvNone, not by a zero width.
    FBevelWidth = w < 1 ? 1 : w;
    Realign();
    Invalidate();
}
void TCustomPanel::SetBorderWidth(int w) {
    FBorderWidth = w < 0 ? 0 : w;
    Realign();
    Invalidate();
}

const TClassInfo& TPanel::StaticClassInfo() {
    static const TClassInfo info("TPanel", &TCustomPanel::StaticClassInfo(),
                                 DescribeClass<TPanel>([](TClassBuilder<TPanel>& c) {
                                     c.Creatable();
                                     c.Event("OnResize", "TNotifyEvent", &TPanel::OnResize);
                                 }));
    return info;
}

TPanel::TPanel(TComponent* owner) : TCustomPanel(owner) {}

}  // namespace kvt
