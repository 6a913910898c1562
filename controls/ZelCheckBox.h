#pragma once
// The choice box of the selection panel: the bit check box as it is, under its own class name so
// stored layouts can name it.

#include "controls/BtChkBox.h"

namespace kvt {

class TZelCheckBox : public TBitCheckBox {
    KVT_CLASS(TZelCheckBox)
  public:
    explicit TZelCheckBox(TComponent* owner);
};

}  // namespace kvt
