#pragma once
// A static text. With AutoSize it takes the size of its caption in its font (the widgetset's
// text metrics); its accelerator focuses FocusControl.

#include "ui/Controls.h"

namespace kvt {

class TLabel : public TGraphicControl {
    KVT_CLASS(TLabel)
  public:
    explicit TLabel(TComponent* owner);
    ~TLabel() override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* control);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { FTransparent = value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a) { FAlignment = a; }
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout l) { FLayout = l; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);

    // The caption as drawn (accelerator marks removed when ShowAccelChar).
    std::string DisplayText() const;
    // Lines of the caption after word wrapping to the current width.
    std::vector<std::string> WrappedLines() const;

    void Notification(TComponent* component, TOperation operation) override;

  protected:
    void TextChanged() override;
    void FontChanged() override;
    void AdjustSize() override;
    void CMDialogChar(TMessage& m);

  private:
    bool FAutoSize = true;
    TWinControl* FFocusControl = nullptr;
    bool FTransparent = false;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
};

}  // namespace kvt
