#pragma once
// A framed container with a caption; its client area lies inside the frame, below the caption.

#include "ui/Controls.h"

namespace kvt {

class TGroupBox : public TCustomControl {
    KVT_CLASS(TGroupBox)
  public:
    explicit TGroupBox(TComponent* owner);
    TRect ClientRect() const override;
    TPoint ClientOffset() const override;
};

}  // namespace kvt
