#pragma once
// A label attached to one control: it places itself beside the control and can take its caption
// from the display label of the control's data field.

#include "ui/Label.h"

namespace kvt {

enum TPos { psTop, psLeft, psRight, psBottom };
const TTypeInfo& PosTypeInfo();
inline constexpr const char* SDuplicateDBLabel = "不能同时有两个 DBLabel 指到同一个 Control.";

class TDBLabel : public TLabel {
    KVT_CLASS(TDBLabel)
  public:
    explicit TDBLabel(TComponent* owner);

    TWinControl* FocusControl() const { return TLabel::FocusControl(); }
    // Refused (with a message when another label holds it) when a label already serves control.
    void SetFocusControl(TWinControl* control);
    bool AutoAlign() const { return FAutoAlign; }
    void SetAutoAlign(bool value);
    bool AutoCaption() const { return FAutoCaption; }
    void SetAutoCaption(bool value);
    int Gap() const { return FGap; }
    void SetGap(int value);
    TPos Pos() const { return FPos; }
    void SetPos(TPos value);

    // Caption from the data field, then the place beside the control.
    void RefreshLabel();

  private:
    TDBLabel* FindLabelFor(TWinControl* control) const;
    void CaptionFromField();
    void AlignToControl();

    bool FAutoAlign = true;
    bool FAutoCaption = true;
    int FGap = 4;
    TPos FPos = psLeft;
};

}  // namespace kvt
