#pragma once
// A glyph button beside an input control: a click asks the form for a lookup into that control,
// exactly as F2 pressed in it would (the form gets WM_F2REQUEST with the control in lParam).

#include "controls/GSpdBtn.h"
#include "ui/Messages.h"

namespace kvt {

// The lookup request a form receives: wParam 0, lParam the control (a TWinControl*).
inline constexpr unsigned WM_F2REQUEST = WM_USER + 10;
inline constexpr const char* SDuplicateF2Button = "不能同时有两个 F2Button 指到同一个 Edit.";

// Sends the lookup request for control to the window of its owner; false when the owner has none.
bool SendF2Request(TWinControl* control);

class TF2Button : public TGSpeedButton {
    KVT_CLASS(TF2Button)
  public:
    explicit TF2Button(TComponent* owner);
    ~TF2Button() override;

    bool AutoAlign() const { return FAutoAlign; }
    void SetAutoAlign(bool value);
    TWinControl* F2Control() const { return FF2Control; }
    // Refused (with a message when another button holds it) when a button already serves control.
    void SetF2Control(TWinControl* control);
    int Gap() const { return FGap; }
    void SetGap(int value);

    // Square, as high as the control, Gap pixels right of it.
    void AlignToControl();
    void Click() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    TF2Button* FindButtonFor(TWinControl* control) const;

    bool FAutoAlign = true;
    TWinControl* FF2Control = nullptr;
    int FGap = 2;
};

}  // namespace kvt
