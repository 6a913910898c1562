#include "backends/qt/QtGroupBoxPeer.h"

#include <QGroupBox>

#include "backends/qt/QtConvert.h"

namespace kvt {

TQtGroupBoxPeer::TQtGroupBoxPeer(TQtWidgetSet& widgetSet, TWinControl& control)
    : TQtPeer<TWinControlPeer>(widgetSet, control) {
    Attach(new QGroupBox());
}

void TQtGroupBoxPeer::ApplyText() {
    // The title would register its own accelerator; the model handles it.
    if (auto* box = static_cast<QGroupBox*>(Widget()))
        box->setTitle(ToQString(StripAccelChars(Control().Caption())));
}

}  // namespace kvt
