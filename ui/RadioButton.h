#pragma once
// A radio button. The radio buttons with the same parent form one group: checking one unchecks
// the others. Becoming checked is a click (OnClick), whoever checked it. Only the checked button
// of a group is a tab stop (the first one while none is checked), so Tab enters a group at its
// checked button; the arrow keys move within the group and check the button they reach.

#include <vector>

#include "ui/Button.h"

namespace kvt {

class TRadioButton : public TButtonControl {
    KVT_CLASS(TRadioButton)
  public:
    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a) { FAlignment = a; }

    // The radio buttons sharing this one's parent, in tab order (this one included).
    std::vector<TRadioButton*> Group() const;

    void Click() override;
    void SetParent(TWinControl* parent) override;
    void Loaded() override;

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyUp(int& key, TShiftState shift) override;
    void CMDialogChar(TMessage& m);

  private:
    void UpdateGroupTabStops();

    bool FChecked = false;
    TAlignment FAlignment = taRightJustify;
};

}  // namespace kvt
