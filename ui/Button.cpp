/*
 * Turns clicks, a released space bar, dialog keys and accelerator characters into one action,
 * Click, which hands the button's ModalResult to the form. The class description ties the two
 * dialog messages to their handlers, which set Result to 1 when they act on the message.
 */
#include "ui/Button.h"

#include "ui/Forms.h"

namespace kvt {

const TClassInfo& TButtonControl::StaticClassInfo() {
    static const TClassInfo info("TButtonControl", &TWinControl::StaticClassInfo(), TClassDescription{});
    return info;
}

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
}

const TClassInfo& TButton::StaticClassInfo() {
    static const TClassInfo info(
        "TButton", &TButtonControl::StaticClassInfo(), DescribeClass<TButton>([](TClassBuilder<TButton>& c) {
            c.Creatable();
            c.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel);
            c.String("Caption", &TButton::Caption, &TButton::SetCaption);
            c.Boolean("Default", &TButton::Default, &TButton::SetDefault);
            c.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult);
            c.Message(CM_DIALOGKEY, &TButton::CMDialogKey);
            c.Message(CM_DIALOGCHAR, &TButton::CMDialogChar);
        }));
    return info;
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
}

void TButton::SetDefault(bool value) {
    if (value == FDefault) return;
    FDefault = value;
    PeerPropertyChanged("Default");
}

void TButton::Click() {
    // Set before the inherited click runs, so code called from there finds the result in place and
    // can still replace it.
    if (TCustomForm* form = GetParentForm()) form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

void TButton::KeyUp(int& key, TShiftState shift) {
    if (key == VK_SPACE && shift == 0) {
        // Cleared before Click so that the caller sees the key as used.
        key = 0;
        Click();
    }
}

void TButton::CMDialogKey(TMessage& m) {
    int key = static_cast<int>(m.WParam);
    auto shift = static_cast<TShiftState>(m.LParam);
    if (shift != 0 || !CanFocus()) return;
    TCustomForm* form = GetParentForm();
    // Any focused TButton takes Enter away from the default one: with focus on the Cancel button,
    // Enter clicks Cancel. Escape ignores focus and looks only at FCancel.
    bool focusedButton = form && form->ActiveControl() && form->ActiveControl()->Is<TButton>();
    // Enter goes to the focused button, else to the default one; Escape to the cancel button.
    bool active = focusedButton ? form->ActiveControl() == this : FDefault;
    if ((key == VK_RETURN && active) || (key == VK_ESCAPE && FCancel)) {
        Click();
        m.Result = 1;
    }
}

void TButton::CMDialogChar(TMessage& m) {
    if (IsAccel(static_cast<char32_t>(m.WParam), Caption()) && CanFocus()) {
        Click();
        m.Result = 1;
    }
}

}  // namespace kvt
