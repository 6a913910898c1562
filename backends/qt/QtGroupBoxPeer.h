#pragma once
// A group box as a QGroupBox with the caption as its title.

#include "backends/qt/QtPeerCore.h"

namespace kvt {

class TQtGroupBoxPeer : public TQtPeer<TWinControlPeer> {
  public:
    TQtGroupBoxPeer(TQtWidgetSet& widgetSet, TWinControl& control);

  protected:
    void ApplyText() override;
};

}  // namespace kvt
