#pragma once
// A label shown as a QLabel inside its parent's widget. Labels are not windowed, so their parent's
// peer keeps this and re-applies it whenever the label reports a change.

#include <QLabel>
#include <QPointer>

namespace kvt {

class TLabel;
class TQtPeerCore;

class TQtLabelPeer {
  public:
    TQtLabelPeer(TLabel& label, TQtPeerCore& container);
    ~TQtLabelPeer();
    TQtLabelPeer(const TQtLabelPeer&) = delete;
    TQtLabelPeer& operator=(const TQtLabelPeer&) = delete;

    QLabel* Widget() const { return FWidget.data(); }
    // Re-reads the whole state of the label.
    void Apply();

  private:
    TLabel& FLabel;
    TQtPeerCore& FContainer;
    QPointer<QLabel> FWidget;
};

}  // namespace kvt
