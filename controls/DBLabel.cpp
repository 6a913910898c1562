/*
 * Ties a label to one control, takes the caption from the control's data field and places the
 * label beside it. Attaching a control or changing a setting ends in RefreshLabel, which sets the
 * caption before the place, because the place is worked out from the label's own size and a new
 * caption may change that. The data field is reached through property names, so the control's
 * class need not be known here.
 */
#include "controls/DBLabel.h"

#include <algorithm>
#include <exception>

#include "ui/DataSet.h"
#include "ui/Dialogs.h"

namespace kvt {

const TTypeInfo& PosTypeInfo() {
    static const TTypeInfo info{"TPos", tkEnumeration, {"psTop", "psLeft", "psRight", "psBottom"}};
    return info;
}

const TClassInfo& TDBLabel::StaticClassInfo() {
    static const TClassInfo info(
        "TDBLabel", &TLabel::StaticClassInfo(), DescribeClass<TDBLabel>([](TClassBuilder<TDBLabel>& c) {
            c.Creatable();
            c.Object("FocusControl", &TDBLabel::FocusControl, &TDBLabel::SetFocusControl);
            c.Boolean("AutoAlign", &TDBLabel::AutoAlign, &TDBLabel::SetAutoAlign);
            c.Boolean("AutoCaption", &TDBLabel::AutoCaption, &TDBLabel::SetAutoCaption);
            c.Integer("Gap", &TDBLabel::Gap, &TDBLabel::SetGap);
            c.Enum("Pos", PosTypeInfo(), &TDBLabel::Pos, &TDBLabel::SetPos);
            c.String("Caption", &TDBLabel::Caption, &TDBLabel::SetCaption);
        }));
    return info;
}

TDBLabel::TDBLabel(TComponent* owner) : TLabel(owner) {
    SetCaption("挂靠标签");
}

// Finds this label too when it already serves control, and the caller tells the two cases apart.
// Without a parent nothing is searched, so no duplicate is found.
TDBLabel* TDBLabel::FindLabelFor(TWinControl* control) const {
    TWinControl* parent = Parent();
    if (!parent) return nullptr;
    // Labels of a form resource are owned by the form, so the container's children count too.
    for (TComponent* c : parent->ComponentList()) {
        auto* l = dynamic_cast<TDBLabel*>(c);
        if (l && l->FocusControl() == control) return l;
    }
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* l = dynamic_cast<TDBLabel*>(parent->Controls(i));
        if (l && l->FocusControl() == control) return l;
    }
    return nullptr;
}

void TDBLabel::SetFocusControl(TWinControl* control) {
    if (control) {
        if (TDBLabel* holder = FindLabelFor(control)) {
            if (holder != this) MessageDlg(SDuplicateDBLabel, mtError, MsgDlgBtn(mbOK));
            // Setting the same control again ends here as well, without a message or a refresh.
            return;
        }
    }
    TLabel::SetFocusControl(control);
    // Detaching with nullptr skips the refresh and so does not recompute caption or place.
    if (control) RefreshLabel();
}

void TDBLabel::SetAutoAlign(bool value) {
    // There is no test for an unchanged value, so setting it again forces a refresh.
    FAutoAlign = value;
    RefreshLabel();
}

void TDBLabel::SetAutoCaption(bool value) {
    FAutoCaption = value;
    RefreshLabel();
}

void TDBLabel::SetGap(int value) {
    // Keeps the low byte: 260 becomes 4 and -1 becomes 255.
    value &= 0xFF;
    if (value == FGap) return;
    FGap = value;
    RefreshLabel();
}

void TDBLabel::SetPos(TPos value) {
    if (value == FPos) return;
    FPos = value;
    RefreshLabel();
}

void TDBLabel::RefreshLabel() {
    CaptionFromField();
    AlignToControl();
}

void TDBLabel::CaptionFromField() {
    TWinControl* control = FocusControl();
    if (!FAutoCaption || !control) return;
    const TClassInfo& cls = control->ClassInfo();
    const TPropInfo* sourceProp = cls.FindProperty("DataSource");
    const TPropInfo* fieldProp = cls.FindProperty("DataField");
    // Both properties must exist, and DataSource must hold an object, before GetObject reads it;
    // for a control without them the label keeps its caption.
    if (!sourceProp || !fieldProp || sourceProp->Kind() != tkClass) return;
    try {
        TObject* source = sourceProp->GetObject(control);
        if (!source) return;
        const TPropInfo* dataSetProp = source->ClassInfo().FindProperty("DataSet");
        if (!dataSetProp || dataSetProp->Kind() != tkClass) return;
        auto* dataSet = dynamic_cast<TDataSet*>(dataSetProp->GetObject(source));
        if (!dataSet) return;
        TField* field = dataSet->FindField(fieldProp->GetStr(control));
        if (field) SetCaption(field->DisplayLabel());
    } catch (const std::exception&) {
        // A field that cannot be reached leaves the caption as it is.
    }
}

void TDBLabel::AlignToControl() {
    TWinControl* c = FocusControl();
    if (!FAutoAlign || !c) return;
    // Centres the label on the control's height: control top 40 and height 21 with a label 13 high
    // give 40 + 10 - 6 = 44.
    const int sideTop =
        Height() == c->Height() ? c->Top() : std::max(0, c->Top() + c->Height() / 2 - Height() / 2);
    int left = Left(), top = Top();
    switch (FPos) {
        case psTop:
            left = c->Left();
            top = std::max(0, c->Top() - Height() - FGap);
            break;
        case psLeft:
            // With control left 100, label width 60 and gap 4 the label starts at 36; with control
            // left 50 the result would be -14 and is raised to 0.
            left = std::max(0, c->Left() - Width() - FGap);
            top = sideTop;
            break;
        case psRight:
            left = std::max(0, c->Left() + c->Width() + FGap);
            top = sideTop;
            break;
        case psBottom:
            left = c->Left();
            top = std::max(0, c->Top() + c->Height() + FGap);
            break;
    }
    SetBounds(left, top, Width(), Height());
}

}  // namespace kvt
