#pragma once
// The one place where Qt's input events become the model's: each native key, mouse, focus and
// close event of a widget is handed to TWidgetDelegate and stops there, so the native widget never
// changes state the model did not decide.

#include <QObject>

namespace kvt {

class TControl;
class TQtPeerCore;

class TQtEventBridge : public QObject {
  public:
    // core is the windowed control's peer; nullptr for a label.
    TQtEventBridge(TControl& control, TQtPeerCore* core, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool KeyPressed(QEvent* event);
    bool KeyReleased(QEvent* event);
    bool Mouse(QEvent* event);
    void FocusIn(QEvent* event);

    TControl& FControl;
    TQtPeerCore* FCore;
};

}  // namespace kvt
