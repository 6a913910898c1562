#pragma once
// A single-line edit under an edit mask. The control shows the mask's picture (EditText); Text
// reports what the mask gives (literals in or out as the mask says). Without a mask it is a
// plain edit. All mask rules come from TMaskEngine.

#include <string>

#include "ui/Edit.h"
#include "ui/MaskEngine.h"

namespace kvt {

class TCustomMaskEdit : public TCustomEdit {
    KVT_CLASS(TCustomMaskEdit)
  public:
    explicit TCustomMaskEdit(TComponent* owner);
    ~TCustomMaskEdit() override;

    const std::string& EditMask() const { return FMask.EditMask(); }
    // Reformats the current text into the new mask (see TMaskEngine::SetEditMask).
    void SetEditMask(const std::string& mask);
    bool IsMasked() const { return FMask.IsMasked(); }
    // The picture as shown, literals and blanks included.
    std::string EditText() const;
    void SetEditText(const std::string& text);
    // Hides TControl::Text: what the mask reports. Through a TControl the picture is seen.
    std::string Text() const;
    void SetText(const std::string& text) override;
    // The picture with nothing typed (empty without a mask).
    std::string BlankPicture() const { return FMask.BlankPicture(); }
    // Throws EMaskError when a required position is blank (places the cursor there first).
    void ValidateEdit();
    bool IsValid() const;
    // Back to the text the control had when it got the focus.
    void Reset();
    const TMaskEngine& MaskEngine() const { return FMask; }

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void FocusGained() override;
    void DoExit() override;

  private:
    // Shows the engine's picture and places the cursor.
    void ShowPicture(int cursor);

    TMaskEngine FMask;
    std::string FEnterText;
};

class TMaskEdit : public TCustomMaskEdit {
    KVT_CLASS(TMaskEdit)
  public:
    explicit TMaskEdit(TComponent* owner);
};

}  // namespace kvt
