#include "controls/KvtEdit.h"

namespace kvt {

const TTypeInfo& LabelPositionTypeInfo() {
    static const TTypeInfo info{"TLabelPosition", tkEnumeration, {"lpAbove", "lpBelow", "lpLeft", "lpRight"}};
    return info;
}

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

TKvEdit::TKvEdit(TComponent* owner) : TCustomEdit(owner) {
    // The label belongs to the edit, so a form resource never stores it.
    FEditLabel = new TLabel(this);
    FEditLabel->SetName("EditLabel");
    FEditLabel->SetCaption("");
    FEditLabel->SetFocusControl(this);
    FEditLabel->FreeNotification(this);
}

TKvEdit::~TKvEdit() {
    if (FEditLabel) FEditLabel->RemoveFreeNotification(this);
}

std::string TKvEdit::Caption() const {
    return FEditLabel ? FEditLabel->Caption() : std::string();
}

void TKvEdit::SetCaption(const std::string& value) {
    if (!FEditLabel) return;
    FEditLabel->SetCaption(value);
    PlaceLabel();
}

void TKvEdit::SetLabelPosition(TLabelPosition value) {
    FLabelPosition = value;
    PlaceLabel();
}

void TKvEdit::SetLabelSpacing(int value) {
    if (value < 0) return;
    FLabelSpacing = value;
    PlaceLabel();
}

void TKvEdit::PlaceLabel() {
    if (!FEditLabel) return;
    TLabel* l = FEditLabel;
    int left = 0, top = 0;
    switch (FLabelPosition) {
        case lpAbove:
            left = Left();
            top = Top() - l->Height() - FLabelSpacing;
            break;
        case lpBelow:
            left = Left();
            top = Top() + Height() + FLabelSpacing;
            break;
        case lpLeft:
            left = Left() - l->Width() - FLabelSpacing;
            top = Top() + (Height() - l->Height()) / 2;
            break;
        case lpRight:
            left = Left() + Width() + FLabelSpacing;
            top = Top() + (Height() - l->Height()) / 2;
            break;
    }
    l->SetBounds(left, top, l->Width(), l->Height());
}

void TKvEdit::SetBounds(int left, int top, int width, int height) {
    TCustomEdit::SetBounds(left, top, width, height);
    PlaceLabel();
}

void TKvEdit::SetParent(TWinControl* parent) {
    TCustomEdit::SetParent(parent);
    if (FEditLabel) {
        FEditLabel->SetParent(parent);
        PlaceLabel();
    }
}

void TKvEdit::Notification(TComponent* component, TOperation operation) {
    TCustomEdit::Notification(component, operation);
    if (operation == opRemove && component == FEditLabel) FEditLabel = nullptr;
}

void TKvEdit::EnabledChanged() {
    TCustomEdit::EnabledChanged();
    if (FEditLabel) FEditLabel->SetEnabled(Enabled());
}

void TKvEdit::VisibleChanged() {
    TCustomEdit::VisibleChanged();
    if (FEditLabel) FEditLabel->SetVisible(Visible());
}

}  // namespace kvt
