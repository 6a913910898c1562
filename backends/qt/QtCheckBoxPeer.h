#pragma once
// A check box as a QCheckBox showing the model's state (grayed as the partial state).

#include "backends/qt/QtPeerCore.h"

namespace kvt {

class TQtCheckBoxPeer : public TQtPeer<TWinControlPeer> {
  public:
    TQtCheckBoxPeer(TQtWidgetSet& widgetSet, TWinControl& control);

  protected:
    void ApplyText() override;
    void ApplyProperties() override;
};

}  // namespace kvt
