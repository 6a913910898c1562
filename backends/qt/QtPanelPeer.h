#pragma once
// A panel as a QFrame with its bevel, and its caption in the middle (below its children).

#include "backends/qt/QtPeerCore.h"

class QLabel;

namespace kvt {

class TQtPanelPeer : public TQtPeer<TWinControlPeer> {
  public:
    TQtPanelPeer(TQtWidgetSet& widgetSet, TWinControl& control);

  protected:
    void ApplyBounds() override;
    void ApplyText() override;
    void ApplyFont() override;
    void ApplyProperties() override;

  private:
    QLabel* FCaption = nullptr;
};

}  // namespace kvt
