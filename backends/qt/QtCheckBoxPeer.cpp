/*
 * Shows the model's caption, state and alignment on a QCheckBox; nothing is read back from the
 * widget here.
 */
#include "backends/qt/QtCheckBoxPeer.h"

#include <QCheckBox>
#include <QKeySequence>

#include "backends/qt/QtConvert.h"
#include "ui/CheckBox.h"

namespace kvt {

TQtCheckBoxPeer::TQtCheckBoxPeer(TQtWidgetSet& widgetSet, TWinControl& control)
    : TQtPeer<TWinControlPeer>(widgetSet, control) {
    Attach(new QCheckBox());
}

void TQtCheckBoxPeer::ApplyText() {
    auto* box = static_cast<QCheckBox*>(Widget());
    if (!box) return;
    box->setText(ToQString(Control().Caption()));
    // Has to follow setText, which installs a shortcut of its own when the caption holds an "&".
    box->setShortcut(QKeySequence());
}

void TQtCheckBoxPeer::ApplyProperties() {
    auto* box = static_cast<QCheckBox*>(Widget());
    if (!box) return;
    const auto& model = static_cast<const TCheckBox&>(Control());
    // With AllowGrayed off and the state at cbGrayed this still yields true, so the partial mark
    // can show; once the state is cbChecked, the next pass switches tristate off again.
    box->setTristate(model.AllowGrayed() || model.State() == cbGrayed);
    box->setCheckState(model.State() == cbChecked  ? Qt::Checked
                       : model.State() == cbGrayed ? Qt::PartiallyChecked
                                                   : Qt::Unchecked);
    // Left-justified puts the caption before the box.
    box->setLayoutDirection(model.Alignment() == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

}  // namespace kvt
