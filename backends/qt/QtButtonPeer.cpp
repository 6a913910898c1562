/*
 * Copies a button's caption and default flag from the model onto a QPushButton; the shared peer
 * core decides when.
 */
#include "backends/qt/QtButtonPeer.h"

#include <QKeySequence>
#include <QPushButton>

#include "backends/qt/QtConvert.h"
#include "ui/Button.h"

namespace kvt {

TQtButtonPeer::TQtButtonPeer(TQtWidgetSet& widgetSet, TWinControl& control)
    : TQtPeer<TWinControlPeer>(widgetSet, control) {
    Attach(new QPushButton());
}

void TQtButtonPeer::ApplyText() {
    auto* button = static_cast<QPushButton*>(Widget());
    if (!button) return;
    // Qt derives a shortcut from an "&" in the text, so the shortcut can only be cleared after
    // setText.
    button->setText(ToQString(Control().Caption()));
    // The "&" still underlines; the accelerator itself is the model's.
    button->setShortcut(QKeySequence());
}

void TQtButtonPeer::ApplyProperties() {
    auto* button = static_cast<QPushButton*>(Widget());
    if (button && Control().Is<TButton>()) button->setDefault(static_cast<TButton&>(Control()).Default());
}

}  // namespace kvt
