/*
 * Shows a label, which has no peer of its own, as a QLabel inside its container's widget. Apply
 * copies the whole state each time: once on construction, then whenever the container passes on a
 * change or places its children again. Mouse events take the way back through an event bridge
 * without a core.
 */
#include "backends/qt/QtLabelPeer.h"

#include <QPalette>

#include "backends/qt/QtConvert.h"
#include "backends/qt/QtEventBridge.h"
#include "backends/qt/QtPeerCore.h"
#include "ui/Label.h"

namespace kvt {

TQtLabelPeer::TQtLabelPeer(TLabel& label, TQtPeerCore& container)
    : FLabel(label), FContainer(container), FWidget(new QLabel(container.Widget())) {
    FWidget->setFocusPolicy(Qt::NoFocus);
    // Plain text: a caption is never markup.
    FWidget->setTextFormat(Qt::PlainText);
    FWidget->installEventFilter(new TQtEventBridge(label, nullptr, FWidget.data()));
    Apply();
}

TQtLabelPeer::~TQtLabelPeer() {
    // The pointer is already null if the container's widget took the QLabel down with it, and
    // deleting null does nothing.
    delete FWidget.data();
}

void TQtLabelPeer::Apply() {
    if (!FWidget) return;
    QPoint origin = FContainer.ClientOrigin();
    // Label positions count from the container's client origin: Left 5 and Top 5 with an origin of
    // 2, 20 put the widget at 7, 25.
    FWidget->setGeometry(FLabel.Left() + origin.x(), FLabel.Top() + origin.y(), FLabel.Width(),
                         FLabel.Height());
    FWidget->setFont(ToQFont(*FLabel.Font()));
    QPalette pal = FWidget->palette();
    pal.setColor(QPalette::WindowText, ToQColor(FLabel.Font()->Color()));
    pal.setColor(QPalette::Window, ToQColor(FLabel.Color()));
    FWidget->setPalette(pal);
    // Without a filled background the container shows through, and the Window colour set above
    // goes unused.
    FWidget->setAutoFillBackground(!FLabel.Transparent());
    FWidget->setWordWrap(FLabel.WordWrap());
    Qt::Alignment h = FLabel.Alignment() == taCenter         ? Qt::AlignHCenter
                      : FLabel.Alignment() == taRightJustify ? Qt::AlignRight
                                                             : Qt::AlignLeft;
    Qt::Alignment v = FLabel.Layout() == tlCenter   ? Qt::AlignVCenter
                      : FLabel.Layout() == tlBottom ? Qt::AlignBottom
                                                    : Qt::AlignTop;
    FWidget->setAlignment(h | v);
    FWidget->setText(ToQString(FLabel.DisplayText()));
    FWidget->setEnabled(FLabel.Enabled());
    FWidget->setVisible(FLabel.Visible());
}

}  // namespace kvt
