#pragma once
// An edit for a whole number with up and down buttons. Only digits and signs can be typed; the
// Up and Down keys (and the buttons) step Value by Increment within MinValue..MaxValue (no limits
// while both are equal). A text that is no number reads as MinValue; leaving the control puts an
// out-of-range value back into its limits.

#include "ui/Edit.h"

namespace kvt {

class TSpinEdit : public TCustomEdit {
    KVT_CLASS(TSpinEdit)
  public:
    explicit TSpinEdit(TComponent* owner);

    int Value() const;
    void SetValue(int value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value) { FMinValue = value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value) { FMaxValue = value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    // When false the text cannot be typed, only stepped.
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool value) { FEditorEnabled = value; }
    // The value within the limits.
    int CheckValue(int value) const;

    // The up and down buttons.
    void UpClick();
    void DownClick();

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void DoExit() override;

  private:
    int FMinValue = 0;
    int FMaxValue = 0;
    int FIncrement = 1;
    bool FEditorEnabled = true;
};

}  // namespace kvt
