#pragma once
// A push button. Clicking sets the form's ModalResult to the button's; Enter clicks the
// Default button (or the focused button), Escape the Cancel button.

#include "ui/Controls.h"

namespace kvt {

class TButtonControl : public TWinControl {
    KVT_CLASS(TButtonControl)
  public:
    explicit TButtonControl(TComponent* owner);
};

class TButton : public TButtonControl {
    KVT_CLASS(TButton)
  public:
    explicit TButton(TComponent* owner);

    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }

    void Click() override;

  protected:
    void KeyUp(int& key, TShiftState shift) override;
    void CMDialogKey(TMessage& m);
    void CMDialogChar(TMessage& m);

  private:
    bool FDefault = false;
    bool FCancel = false;
    int FModalResult = 0;
};

}  // namespace kvt
