#pragma once
// A push button as a QPushButton. The model clicks it (mouse, Space, Enter, accelerator); the
// native button only shows the caption, the pressed look and the default frame.

#include "backends/qt/QtPeerCore.h"

namespace kvt {

class TQtButtonPeer : public TQtPeer<TWinControlPeer> {
  public:
    TQtButtonPeer(TQtWidgetSet& widgetSet, TWinControl& control);

  protected:
    void ApplyText() override;
    void ApplyColor() override {}
    void ApplyProperties() override;
};

}  // namespace kvt
