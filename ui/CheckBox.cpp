/*
 * Keeps the check box state and turns clicks, Space and the caption's accelerator into state
 * changes. All three go through Toggle, which asks NextCheckBoxState for the next state and hands
 * it to SetState, where FState is stored, the peer told and the click raised.
 */
#include "ui/CheckBox.h"

namespace kvt {

const TTypeInfo& CheckBoxStateTypeInfo() {
    static const TTypeInfo t{
        "TCheckBoxState", tkEnumeration, {"cbUnchecked", "cbChecked", "cbGrayed"}, nullptr};
    return t;
}

const TClassInfo& TCheckBox::StaticClassInfo() {
    static const TClassInfo info(
        "TCheckBox", &TButtonControl::StaticClassInfo(),
        DescribeClass<TCheckBox>([](TClassBuilder<TCheckBox>& c) {
            c.Creatable();
            c.Enum("Alignment", AlignmentTypeInfo(), &TCheckBox::Alignment, &TCheckBox::SetAlignment);
            c.Boolean("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed);
            c.String("Caption", &TCheckBox::Caption, &TCheckBox::SetCaption);
            // Reads true for cbChecked alone, so a grayed box reads as unchecked.
            c.Boolean("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked);
            c.Enum("State", CheckBoxStateTypeInfo(), &TCheckBox::State, &TCheckBox::SetState);
            c.Message(CM_DIALOGCHAR, &TCheckBox::CMDialogChar);
        }));
    return info;
}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 97, 17);
}

// With allowGrayed the cycle is unchecked, grayed, checked, unchecked; without it a grayed box
// still moves on to checked.
TCheckBoxState NextCheckBoxState(TCheckBoxState state, bool allowGrayed) {
    switch (state) {
        case cbUnchecked:
            return allowGrayed ? cbGrayed : cbChecked;
        case cbChecked:
            return cbUnchecked;
        case cbGrayed:
            return cbChecked;
    }
    return state;
}

// Calls the inherited Click by its qualified name, since this class's own Click toggles and would
// come back here.
void TCheckBox::SetState(TCheckBoxState state) {
    if (state == FState) return;
    FState = state;
    PeerPropertyChanged("State");
    Invalidate();
    // A change of state is a click, whether the user or the program made it (not while reading).
    if (!IsLoading()) TButtonControl::Click();
}

void TCheckBox::Toggle() {
    SetState(NextCheckBoxState(FState, FAllowGrayed));
}

void TCheckBox::Click() {
    Toggle();
}

void TCheckBox::KeyUp(int& key, TShiftState shift) {
    if (key == VK_SPACE && shift == 0) {
        key = 0;
        Toggle();
    }
}

void TCheckBox::CMDialogChar(TMessage& m) {
    if (!IsAccel(static_cast<char32_t>(m.WParam), Caption()) || !CanFocus()) return;
    SetFocus();
    // Focus handlers may have moved the focus elsewhere, so it is tested again before toggling.
    if (Focused()) Toggle();
    m.Result = 1;
}

}  // namespace kvt
