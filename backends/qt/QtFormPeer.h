#pragma once
// A form as a top-level QWidget: the window title is the caption, the widget's size the form's
// client size, its frame position the form's position.

#include "backends/qt/QtPeerCore.h"

namespace kvt {

class TQtFormPeer : public TQtPeer<TFormPeer> {
  public:
    TQtFormPeer(TQtWidgetSet& widgetSet, TWinControl& control);
    QPoint ClientOrigin() const override { return {}; }
    void NativeGeometryChanged() override;
    void BringToFront() override;
    void SetModal(bool modal) override;

  protected:
    void ApplyBounds() override;
    void ApplyText() override;
    void ApplyProperties() override;

  private:
    bool FApplyingBounds = false;
};

}  // namespace kvt
