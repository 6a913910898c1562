#pragma once
// The masked edit of the selection panel: while SuppressChange is set, a change of the text raises
// no change event (the panel empties and refills the edit when it records the mask's blank form).

#include "ui/MaskEdit.h"

namespace kvt {

class TZelMaskEdit : public TMaskEdit {
    KVT_CLASS(TZelMaskEdit)
  public:
    explicit TZelMaskEdit(TComponent* owner);

    bool SuppressChange() const { return FSuppressChange; }
    void SetSuppressChange(bool value) { FSuppressChange = value; }

  protected:
    void Change() override;

  private:
    bool FSuppressChange = false;
};

}  // namespace kvt
