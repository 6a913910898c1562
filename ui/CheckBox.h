#pragma once
// A check box. Setting Checked (or State) raises OnClick when the state changes; a click or Space
// toggles it (through grayed when AllowGrayed).

#include "ui/Button.h"

namespace kvt {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
const TTypeInfo& CheckBoxStateTypeInfo();
// The state a click moves to: unchecked, checked, then grayed when allowed, then unchecked again.
TCheckBoxState NextCheckBoxState(TCheckBoxState state, bool allowGrayed);

class TCheckBox : public TButtonControl {
    KVT_CLASS(TCheckBox)
  public:
    explicit TCheckBox(TComponent* owner);

    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a) { FAlignment = a; }
    // The next state of a click: unchecked, checked, then grayed when allowed.
    virtual void Toggle();

    void Click() override;

  protected:
    void KeyUp(int& key, TShiftState shift) override;
    void CMDialogChar(TMessage& m);

  private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TAlignment FAlignment = taRightJustify;
};

}  // namespace kvt
