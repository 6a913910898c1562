#pragma once
// A spin edit that drops a sign typed after the first character and raises no OnChange while its
// text is empty.

#include "ui/SpinEdit.h"

namespace kvt {

class TKvSpinEdit : public TSpinEdit {
    KVT_CLASS(TKvSpinEdit)
  public:
    explicit TKvSpinEdit(TComponent* owner);

  protected:
    void Change() override;
};

}  // namespace kvt
