/*
 * Gives edit controls a label, and one of them a lookup button, that follow the edit when it
 * moves, changes parent or is enabled, disabled, shown or hidden. The label logic sits in
 * TEditLabelLink, which both TKvEdit and TKvDBEdit hold as a member. The overrides call the base
 * class first, so that the link and the button placement read the new state. Label and button are
 * components of their own that can be freed before the edit; Notification then clears the pointer,
 * and the methods here test it before use.
 */
#include "controls/KvtEdit.h"

#include "controls/F2Button.h"
#include "controls/GSpdBtn.h"

namespace kvt {

const TTypeInfo& LabelPositionTypeInfo() {
    static const TTypeInfo info{"TLabelPosition", tkEnumeration, {"lpAbove", "lpBelow", "lpLeft", "lpRight"}};
    return info;
}

// ---- TEditLabelLink -----------------------------------------------------------------------------

TEditLabelLink::TEditLabelLink(TControl& edit) : FEdit(edit) {
    // The label belongs to the edit, so a form resource never stores it.
    FLabel = new TLabel(&edit);
    FLabel->SetName("EditLabel");
    FLabel->SetCaption("");
    if (auto* w = dynamic_cast<TWinControl*>(&edit)) FLabel->SetFocusControl(w);
    // Asks for the edit's Notification to be called when the label is freed, which is how Removed
    // comes to hear of it.
    FLabel->FreeNotification(&edit);
}

TEditLabelLink::~TEditLabelLink() {
    // Only the notification is withdrawn here. The label is not deleted, because the edit owns it
    // as a component.
    if (FLabel) FLabel->RemoveFreeNotification(&FEdit);
}

std::string TEditLabelLink::Caption() const {
    // A label that has been freed reads as an empty caption.
    return FLabel ? FLabel->Caption() : std::string();
}

void TEditLabelLink::SetCaption(const std::string& value) {
    if (!FLabel) return;
    FLabel->SetCaption(value);
    // A new text can change the label's size, and lpLeft and lpAbove count back from that size.
    Place();
}

void TEditLabelLink::SetPosition(TLabelPosition value) {
    FPosition = value;
    Place();
}

void TEditLabelLink::SetSpacing(int value) {
    // A negative distance is ignored and the old one stays.
    if (value < 0) return;
    FSpacing = value;
    Place();
}

// Works in the coordinates of the shared parent and moves the label without resizing it. For an
// edit at 100, 20 with height 21, a 40 x 13 label and spacing 3, lpLeft gives left = 100 - 40 - 3
// = 57 and top = 20 + (21 - 13) / 2 = 24, while lpAbove gives 100 and 20 - 13 - 3 = 4.
void TEditLabelLink::Place() {
    if (!FLabel) return;
    const TControl& e = FEdit;
    TLabel* l = FLabel;
    int left = 0, top = 0;
    switch (FPosition) {
        case lpAbove:
            left = e.Left();
            top = e.Top() - l->Height() - FSpacing;
            break;
        case lpBelow:
            left = e.Left();
            top = e.Top() + e.Height() + FSpacing;
            break;
        case lpLeft:
            left = e.Left() - l->Width() - FSpacing;
            top = e.Top() + (e.Height() - l->Height()) / 2;
            break;
        case lpRight:
            left = e.Left() + e.Width() + FSpacing;
            top = e.Top() + (e.Height() - l->Height()) / 2;
            break;
    }
    l->SetBounds(left, top, l->Width(), l->Height());
}

void TEditLabelLink::FollowEdit() {
    if (!FLabel) return;
    // The label must sit on the same parent as the edit, because Place uses the edit's Left and
    // Top directly for it.
    FLabel->SetParent(FEdit.Parent());
    FLabel->SetEnabled(FEdit.Enabled());
    FLabel->SetVisible(FEdit.Visible());
    Place();
}

void TEditLabelLink::Removed(TComponent* component) {
    // Notification passes on whatever component is removed, so others must leave the pointer
    // alone.
    if (component == FLabel) FLabel = nullptr;
}

// ---- TKvEdit ------------------------------------------------------------------------------------

const TClassInfo& TKvEdit::StaticClassInfo() {
    static const TClassInfo info(
        "TKvEdit", &TCustomEdit::StaticClassInfo(), DescribeClass<TKvEdit>([](TClassBuilder<TKvEdit>& c) {
            c.Creatable();
            c.String("Caption", &TKvEdit::Caption, &TKvEdit::SetCaption);
            c.Enum("LabelPosition", LabelPositionTypeInfo(), &TKvEdit::LabelPosition,
                   &TKvEdit::SetLabelPosition);
            c.Integer("LabelSpacing", &TKvEdit::LabelSpacing, &TKvEdit::SetLabelSpacing);
            c.String("Text", &TKvEdit::Text, &TKvEdit::SetText);
            c.Integer("MaxLength", &TKvEdit::MaxLength, &TKvEdit::SetMaxLength);
            c.Event("OnChange", "TNotifyEvent", &TKvEdit::OnChange);
        }));
    return info;
}

// The link is built after the base class. Virtual calls made in the base constructor do not reach
// the overrides below, so they cannot touch the link before it exists.
TKvEdit::TKvEdit(TComponent* owner) : TCustomEdit(owner), FLabelLink(*this) {}

void TKvEdit::SetBounds(int left, int top, int width, int height) {
    TCustomEdit::SetBounds(left, top, width, height);
    // Placed after the base call, since Place reads the bounds back from the edit.
    FLabelLink.Place();
}

void TKvEdit::SetParent(TWinControl* parent) {
    TCustomEdit::SetParent(parent);
    // A full follow-up rather than Place alone, because the label has to change its parent too.
    FLabelLink.FollowEdit();
}

void TKvEdit::Notification(TComponent* component, TOperation operation) {
    TCustomEdit::Notification(component, operation);
    if (operation == opRemove) FLabelLink.Removed(component);
}

void TKvEdit::EnabledChanged() {
    TCustomEdit::EnabledChanged();
    FLabelLink.FollowEdit();
}

void TKvEdit::VisibleChanged() {
    TCustomEdit::VisibleChanged();
    FLabelLink.FollowEdit();
}

// ---- TKvDBEdit ----------------------------------------------------------------------------------

const TClassInfo& TKvDBEdit::StaticClassInfo() {
    using E = TKvDBEdit;
    static const TClassInfo info(
        "TKvDBEdit", &TDBEdit::StaticClassInfo(), DescribeClass<E>([](TClassBuilder<E>& c) {
            c.Creatable();
            c.String("Caption", &E::Caption, &E::SetCaption);
            c.Enum("LabelPosition", LabelPositionTypeInfo(), &E::LabelPosition, &E::SetLabelPosition);
            c.Integer("LabelSpacing", &E::LabelSpacing, &E::SetLabelSpacing);
            c.String("DataField", &E::DataField, &E::SetDataField);
        }));
    return info;
}

// The overrides below repeat those of TKvEdit on another base class. Only the link is shared, so a
// change to when the label is updated has to be made in both classes.
TKvDBEdit::TKvDBEdit(TComponent* owner) : TDBEdit(owner), FLabelLink(*this) {}

void TKvDBEdit::SetBounds(int left, int top, int width, int height) {
    TDBEdit::SetBounds(left, top, width, height);
    FLabelLink.Place();
}

void TKvDBEdit::SetParent(TWinControl* parent) {
    TDBEdit::SetParent(parent);
    FLabelLink.FollowEdit();
}

void TKvDBEdit::Notification(TComponent* component, TOperation operation) {
    TDBEdit::Notification(component, operation);
    if (operation == opRemove) FLabelLink.Removed(component);
}

void TKvDBEdit::EnabledChanged() {
    TDBEdit::EnabledChanged();
    FLabelLink.FollowEdit();
}

void TKvDBEdit::VisibleChanged() {
    TDBEdit::VisibleChanged();
    FLabelLink.FollowEdit();
}

// ---- TKvBtnDBEdit -------------------------------------------------------------------------------

const TClassInfo& TKvBtnDBEdit::StaticClassInfo() {
    using E = TKvBtnDBEdit;
    static const TClassInfo info("TKvBtnDBEdit", &TKvDBEdit::StaticClassInfo(),
                                 DescribeClass<E>([](TClassBuilder<E>& c) {
                                     c.Creatable();
                                     c.Integer("ButtonSpacing", &E::ButtonSpacing, &E::SetButtonSpacing);
                                     c.Integer("GlyphIndex", &E::GlyphIndex, &E::SetGlyphIndex);
                                     c.String("ButtonHint", &E::ButtonHint, &E::SetButtonHint);
                                     c.Event("OnDialog", "TNotifyEvent", &E::OnDialog);
                                 }));
    return info;
}

// The button is owned by the edit, like the label, but gets its parent only in SetParent.
TKvBtnDBEdit::TKvBtnDBEdit(TComponent* owner) : TKvDBEdit(owner) {
    FButton = new TGSpeedButton(this);
    FButton->SetName("F2Button");
    FButton->SetFlat(true);
    // An std::exception from the glyph library is caught inside SetGlyphIndex and shown as a
    // message, so a missing library does not stop the edit from being built.
    FButton->SetGlyphIndex(FGlyphIndex);
    FButton->OnClick = MakeEvent(this, &TKvBtnDBEdit::ButtonClick);
    FButton->FreeNotification(this);
}

TKvBtnDBEdit::~TKvBtnDBEdit() {
    // As with the label, only the notification is withdrawn; the button is freed by its owner.
    if (FButton) FButton->RemoveFreeNotification(this);
}

void TKvBtnDBEdit::SetButtonSpacing(int value) {
    FButtonSpacing = value;
    PlaceButton();
}

void TKvBtnDBEdit::SetGlyphIndex(int value) {
    // The number is stored even when the button is gone.
    FGlyphIndex = value;
    if (FButton) FButton->SetGlyphIndex(value);
}

std::string TKvBtnDBEdit::ButtonHint() const {
    // The hint is kept only in the button, so it is empty once the button has been freed, and
    // setting it then has no effect.
    return FButton ? FButton->Hint() : std::string();
}

void TKvBtnDBEdit::SetButtonHint(const std::string& value) {
    if (FButton) FButton->SetHint(value);
}

void TKvBtnDBEdit::PlaceButton() {
    if (!FButton) return;
    // A square as high as the edit, to its right: an edit at left 10 with width 100 and height 21,
    // and a spacing of 2, puts a 21 x 21 button at left 112.
    FButton->SetBounds(Left() + Width() + FButtonSpacing, Top(), Height(), Height());
}

void TKvBtnDBEdit::ButtonClick(TObject*) {
    LookupRequest();
}

void TKvBtnDBEdit::LookupRequest() {
    // A handler in OnDialog replaces the request to the form entirely, and the focus is not moved
    // for it.
    if (OnDialog) {
        OnDialog(this);
        return;
    }
    // Taking the focus can fail, so the request goes out only if the edit holds it afterwards.
    if (CanFocus()) SetFocus();
    // The form answers as it does to F2 typed in the edit.
    if (Focused()) SendF2Request(this);
}

void TKvBtnDBEdit::SetBounds(int left, int top, int width, int height) {
    // The inherited call already moves the label; only the button is left to place.
    TKvDBEdit::SetBounds(left, top, width, height);
    PlaceButton();
}

void TKvBtnDBEdit::SetParent(TWinControl* parent) {
    TKvDBEdit::SetParent(parent);
    // The button must share the edit's parent, because PlaceButton gives it coordinates taken from
    // the edit.
    if (FButton) FButton->SetParent(parent);
    PlaceButton();
}

void TKvBtnDBEdit::Notification(TComponent* component, TOperation operation) {
    TKvDBEdit::Notification(component, operation);
    // The inherited call deals with the label, and this line does the same for the button.
    if (operation == opRemove && component == FButton) FButton = nullptr;
}

void TKvBtnDBEdit::EnabledChanged() {
    TKvDBEdit::EnabledChanged();
    // The label has been updated by the inherited call; the button is not part of the link and
    // needs its own step.
    if (FButton) FButton->SetEnabled(Enabled());
}

void TKvBtnDBEdit::VisibleChanged() {
    TKvDBEdit::VisibleChanged();
    if (FButton) FButton->SetVisible(Visible());
}

}  // namespace kvt
