#include "ui/GroupBox.h"

namespace kvt {

const TClassInfo& TGroupBox::StaticClassInfo() {
    static const TClassInfo info("TGroupBox", &TCustomControl::StaticClassInfo(),
                                 DescribeClass<TGroupBox>([](TClassBuilder<TGroupBox>& c) {
                                     c.Creatable();
                                     c.String("Caption", &TGroupBox::Caption, &TGroupBox::SetCaption);
                                 }));
    return info;
}

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls | csSetCaption);
    SetBounds(0, 0, 185, 105);
    SetParentColor(true);
}

// The frame is 1 pixel (2 at the sides of the etched line); the caption line takes the font height.
TRect TGroupBox::ClientRect() const {
    TPoint off = ClientOffset();
    int w = Width() - 2 * off.X;
    int h = Height() - off.Y - off.X;
    return Rect(0, 0, w < 0 ? 0 : w, h < 0 ? 0 : h);
}

TPoint TGroupBox::ClientOffset() const {
    int captionHeight = WidgetSet().TextHeight(*Font(), "0");
    return {2, captionHeight + 2};
}

}  // namespace kvt
