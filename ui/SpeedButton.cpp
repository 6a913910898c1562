/*
 * Implements a button that follows its own presses and can latch down inside a group. MouseDown
 * arms FPressed; MouseUp disarms it, flips FDown through SetDown if the button has a group, and
 * then calls Click. No group list is stored: GroupPeers scans the parent's children on each call,
 * and the setters use it to lower the other buttons or to share AllowAllUp. State folds enabled,
 * pressed and down into one face, from which Paint picks the frame, the offset and the glyph
 * image.
 */
#include "ui/SpeedButton.h"

#include "ui/Canvas.h"

namespace kvt {

const TClassInfo& TSpeedButton::StaticClassInfo() {
    static const TClassInfo info(
        "TSpeedButton", &TGraphicControl::StaticClassInfo(),
        DescribeClass<TSpeedButton>([](TClassBuilder<TSpeedButton>& c) {
            c.Creatable();
            c.Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp);
            c.Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex);
            // Down needs GroupIndex to be set first: SetDown turns true into false while the index
            // is 0.
            c.Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown);
            c.String("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption);
            c.Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat);
            c.Object("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
            c.Enum("Layout", ButtonLayoutTypeInfo(), &TSpeedButton::Layout, &TSpeedButton::SetLayout);
            c.Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin);
            c.Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs,
                      NumGlyphsTypeInfo());
            c.Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing);
            c.Boolean("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent);
            c.Message(CM_MOUSEENTER, &TSpeedButton::CMMouseEnter);
            c.Message(CM_MOUSELEAVE, &TSpeedButton::CMMouseLeave);
        }));
    return info;
}

// The callback lets the glyph repaint the button; SetGlyph and SetNumGlyphs only forward to FGlyph
// and do not invalidate by themselves.
TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), FGlyph([this] { Invalidate(); }) {
    SetBounds(0, 0, 23, 22);
    // The button tracks the mouse itself: a click may first change Down.
    SetControlStyle((ControlStyle() | csOpaque) & ~(csCaptureMouse | csSetCaption | csDoubleClicks));
}

void TSpeedButton::SetFlat(bool value) {
    if (value == FFlat) return;
    FFlat = value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout layout) {
    if (layout == FLayout) return;
    FLayout = layout;
    Invalidate();
}

void TSpeedButton::SetMargin(int value) {
    // Anything below -1 counts as -1, so setting -5 on a button that already has -1 returns
    // without a repaint.
    if (value < -1) value = -1;
    if (value == FMargin) return;
    FMargin = value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int value) {
    if (value < -1) value = -1;
    if (value == FSpacing) return;
    FSpacing = value;
    Invalidate();
}

// Group 0 means no group, so such a button has no peers, and neither has one without a parent. The
// button itself is left out, which lets callers change every entry freely.
std::vector<TSpeedButton*> TSpeedButton::GroupPeers() const {
    std::vector<TSpeedButton*> peers;
    if (!Parent() || FGroupIndex == 0) return peers;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* c = Parent()->Controls(i);
        if (c == this || !c->Is<TSpeedButton>()) continue;
        auto* b = static_cast<TSpeedButton*>(c);
        if (b->FGroupIndex == FGroupIndex) peers.push_back(b);
    }
    return peers;
}

void TSpeedButton::SetGroupIndex(int value) {
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    if (FGroupIndex == 0) {
        // FDown is cleared directly because SetDown refuses to raise a down button while
        // AllowAllUp is false.
        FDown = false;
        Invalidate();
        return;
    }
    // Joining a group: the group's AllowAllUp applies, and only one button may stay down.
    for (TSpeedButton* b : GroupPeers()) {
        // When both are down, the button that joins stays down and the one already there is
        // raised.
        if (FDown && b->FDown) {
            b->FDown = false;
            b->Invalidate();
        }
    }
}

void TSpeedButton::SetDown(bool value) {
    if (FGroupIndex == 0) value = false;
    if (value == FDown) return;
    // Past the equality test a down button can only be asked to go up, so this refuses just the
    // raise.
    if (FDown && !FAllowAllUp) return;
    FDown = value;
    Invalidate();
    if (!value) return;
    for (TSpeedButton* b : GroupPeers()) {
        if (!b->FDown) continue;
        // The peers are written directly: their own SetDown would refuse the raise without
        // AllowAllUp.
        b->FDown = false;
        b->Invalidate();
    }
}

void TSpeedButton::SetAllowAllUp(bool value) {
    FAllowAllUp = value;
    // Only the peers present now receive the value; with group 0 there are none and the flag stays
    // local.
    for (TSpeedButton* b : GroupPeers()) b->FAllowAllUp = value;
}

void TSpeedButton::SetParent(TWinControl* parent) {
    // The base call comes first because GroupPeers looks the siblings up through Parent().
    TGraphicControl::SetParent(parent);
    if (!FDown) return;
    // A button placed down among its group keeps the group exclusive.
    for (TSpeedButton* b : GroupPeers()) b->FDown = false;
}

// The order of the tests matters: disabled hides everything else, and a latched button being
// pressed again shows bsDown, not bsExclusive.
TButtonState TSpeedButton::State() const {
    if (!EnabledInParents()) return bsDisabled;
    if (FPressed) return bsDown;
    if (FDown) return bsExclusive;
    return bsUp;
}

void TSpeedButton::EnabledChanged() {
    TGraphicControl::EnabledChanged();
    // Dropping the press here means that a release after the button was disabled does not click.
    if (!Enabled()) FPressed = false;
    Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !EnabledInParents()) return;
    FPressed = true;
    Invalidate();
}

// With A down and B clicked in one group, SetDown(true) on B raises A before Click runs. Clicking
// A again without AllowAllUp leaves it down, yet Click still runs. The base MouseUp comes last,
// after any click.
void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    bool wasPressed = FPressed && button == mbLeft;
    // Cleared before Click, so a handler that asks for State no longer sees the button as pressed.
    if (wasPressed) FPressed = false;
    if (wasPressed) {
        Invalidate();
        TRect r = ClientRect();
        // A release outside the button cancels the click, except that an empty client rectangle
        // accepts any position.
        if (r.IsEmpty() || r.Contains({x, y})) {
            // The new state is visible to the click handler.
            if (FGroupIndex != 0) SetDown(!FDown);
            Click();
        }
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    bool inside = ClientRect().Contains({x, y});
    // Only a crossing of the edge repaints, and only for a flat button, whose frame depends on
    // hovering.
    if (inside != FMouseInControl) {
        FMouseInControl = inside;
        if (FFlat) Invalidate();
    }
}

void TSpeedButton::CMMouseEnter(TMessage&) {
    FMouseInControl = true;
    if (FFlat) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage&) {
    FMouseInControl = false;
    if (FFlat) Invalidate();
}

void TSpeedButton::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    TRect r = ClientRect();
    TButtonState state = State();
    // Transparent takes effect only together with Flat; a framed button fills its background
    // either way.
    if (!FTransparent || !FFlat) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(r);
    }
    // A flat button shows a frame only when hovered or down.
    if (!FFlat || FMouseInControl || state == bsDown || state == bsExclusive) {
        canvas->Brush()->SetColor(state == bsDown || state == bsExclusive ? clBtnShadow : clBtnHighlight);
        canvas->FrameRect(r);
    }
    // Only the glyph and caption area moves for a pressed look: 0,0,23,22 becomes 1,1,24,23, while
    // the frame stays in place.
    TRect face = r;
    if (state == bsDown || state == bsExclusive)
        face = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
    FGlyph.Draw(*canvas, face, Caption(), *Font(), FLayout, FMargin, FSpacing, state);
}

}  // namespace kvt
