#include "backends/qt/QtEditPeer.h"

#include <QLineEdit>
#include <QPalette>

#include "backends/qt/QtConvert.h"
#include "ui/Edit.h"

namespace kvt {

namespace {
TCustomEdit& EditOf(TWinControl& control) {
    return static_cast<TCustomEdit&>(control);
}
}  // namespace

TQtEditPeer::TQtEditPeer(TQtWidgetSet& widgetSet, TWinControl& control)
    : TQtPeer<TWinControlPeer>(widgetSet, control) {
    auto* edit = new QLineEdit();
    Attach(edit);
    // textEdited fires for the user's in-place edits only, never for setText.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) {
        TWidgetDelegate::TextEdited(Control(), FromQString(text));
        ApplyText();
    });
}

QLineEdit* TQtEditPeer::Edit() const {
    return static_cast<QLineEdit*>(Widget());
}

bool TQtEditPeer::PassesUnhandledKeys() const {
    const TCustomEdit& edit = EditOf(Control());
    // A password's clipboard keys would copy the mask, and a read-only text must not change.
    return edit.PasswordChar() == 0 && !edit.ReadOnly();
}

void TQtEditPeer::ApplyText() {
    QLineEdit* edit = Edit();
    if (!edit) return;
    QString shown = ToQString(EditOf(Control()).DisplayText());
    if (edit->text() != shown) edit->setText(shown);
    ApplySelection();
}

void TQtEditPeer::ApplySelection() {
    QLineEdit* edit = Edit();
    if (!edit) return;
    const TCustomEdit& model = EditOf(Control());
    QString text = edit->text();
    int start = ToQtPosition(text, model.SelStart());
    int end = ToQtPosition(text, model.SelStart() + model.SelLength());
    if (end > start)
        edit->setSelection(start, end - start);
    else
        edit->setCursorPosition(start);
}

void TQtEditPeer::ApplyColor() {
    QLineEdit* edit = Edit();
    if (!edit) return;
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, ToQColor(Control().Color()));
    edit->setPalette(pal);
}

void TQtEditPeer::ApplyProperties() {
    QLineEdit* edit = Edit();
    if (!edit) return;
    edit->setReadOnly(EditOf(Control()).ReadOnly());
    // The mask character is part of the display text; a changed one shows at once.
    ApplyText();
}

void TQtEditPeer::ApplyFocus() {
    TQtPeerCore::ApplyFocus();
    ApplySelection();
}

void TQtEditPeer::InputDelivered() {
    ApplyText();
}

}  // namespace kvt
