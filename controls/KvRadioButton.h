#pragma once
// A radio button that sets its own mark (the platform does not check it automatically) and
// paints its caption in its font and font colour on its colour, disabled or not. Checking one
// unchecks every other TKvRadioButton on the same parent; radio buttons of other classes there
// are left alone.

#include "ui/Button.h"

namespace kvt {

class TCanvas;

// The distance of the caption from the left edge for a font size.
int RadioCaptionIndent(int fontSize);

class TKvRadioButton : public TButtonControl {
    KVT_CLASS(TKvRadioButton)
  public:
    explicit TKvRadioButton(TComponent* owner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool Checked() const { return FChecked; }
    virtual void SetChecked(bool value);
    // While set, becoming checked raises no OnClick (a program sets the state).
    bool ClicksDisabled() const { return FClicksDisabled; }
    void SetClicksDisabled(bool value) { FClicksDisabled = value; }

    // The TKvRadioButtons sharing this one's parent, in tab order (this one included).
    std::vector<TKvRadioButton*> Siblings() const;
    int CaptionIndent() const { return RadioCaptionIndent(Font()->Size()); }
    // The area painted over the native button's caption.
    TRect CaptionArea() const;
    // What the control shows: the native mark, then its own caption over it.
    void Paint(TCanvas& canvas) const;

    // The native click notification.
    void Click() override;
    // The native button is built again (after a change of Alignment) and takes its mark from Checked.
    int RecreateCount() const { return FRecreateCount; }

  protected:
    // What becoming checked signals; the group hears of it.
    virtual void CheckedChanged() {}
    void KeyDown(int& key, TShiftState shift) override;
    void KeyUp(int& key, TShiftState shift) override;
    void EnabledChanged() override;
    void CMDialogChar(TMessage& m);
    void WMLButtonDblClk(TMessage& m);

  private:
    void RecreateNative();

    TAlignment FAlignment = taRightJustify;
    bool FChecked = false;
    bool FClicksDisabled = false;
    int FRecreateCount = 0;
};

}  // namespace kvt
