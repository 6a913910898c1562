#pragma once
// An edit as a QLineEdit. The model owns the text and the caret: typing reaches the model as keys,
// and the line edit shows the result. In-place edits the model cannot see as keys (an input
// method's commit, a paste) come back as the edited text.

#include "backends/qt/QtPeerCore.h"

class QLineEdit;

namespace kvt {

class TQtEditPeer : public TQtPeer<TWinControlPeer> {
  public:
    TQtEditPeer(TQtWidgetSet& widgetSet, TWinControl& control);
    void InputDelivered() override;
    bool PassesUnhandledKeys() const override;

  protected:
    void ApplyText() override;
    void ApplyColor() override;
    void ApplyProperties() override;
    void ApplyFocus() override;

  private:
    QLineEdit* Edit() const;
    void ApplySelection();
};

}  // namespace kvt
