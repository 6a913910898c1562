/*
 * Installs the widgetset a contract suite runs against and reads back what it shows as a TShown.
 * The headless half asks the mirror widgetset for its records; the Qt half queries the live widget
 * and translates its geometry, text and positions into the model's terms. Both keep a file-level
 * pointer that Install sets, so Install has to run before Shown, HasFocus or Widget.
 */
#include "tests/backends/support/Backends.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cstdlib>

#include "backends/qt/QtConvert.h"
#include "backends/qt/QtWidgetSet.h"
#include "tests/backends/support/MirrorWidgetSet.h"

namespace kvt {

namespace {
// Neither pointer owns its widgetset: ownership moves into SetWidgetSet.
TMirrorWidgetSet* gMirror = nullptr;
TQtWidgetSet* gQt = nullptr;
}  // namespace

void THeadlessBackend::Install() {
    if (gMirror) return;
    auto set = std::make_unique<TMirrorWidgetSet>();
    gMirror = set.get();
    SetWidgetSet(std::move(set));
}

TShown THeadlessBackend::Shown(const TControl& control) {
    return gMirror->Shown(control);
}
bool THeadlessBackend::HasFocus(const TControl& control) {
    return gMirror->Focused() == &control;
}

void TQtBackend::Install() {
    // Install runs before each test of a suite; later calls leave the widgetset in place.
    if (gQt) return;
    // Qt reads this variable when the application object is built, so it is set before the
    // widgetset is created. The 1 overwrites a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto set = std::make_unique<TQtWidgetSet>();
    gQt = set.get();
    SetWidgetSet(std::move(set));
}

QWidget* TQtBackend::Widget(const TControl& control) {
    return gQt->WidgetOf(control);
}

void TQtBackend::Pump() {
    // Handling one event can post another; further rounds let such follow-ups arrive before a test
    // reads the state.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

bool TQtBackend::HasFocus(const TControl& control) {
    QWidget* w = Widget(control);
    return w && QApplication::focusWidget() == w;
}

TShown TQtBackend::Shown(const TControl& control) {
    TShown s;
    QWidget* w = Widget(control);
    // Without a widget the result stays at its defaults, with Exists false.
    if (!w) return s;
    s.Exists = true;
    bool form = w->isWindow();
    QPoint origin;
    if (!form && control.Parent()) {
        // Children sit inside the parent's frame; the model counts from its client area.
        TPoint off = control.Parent()->Is<TCustomForm>() ? TPoint{} : control.Parent()->ClientOffset();
        origin = QPoint(off.X, off.Y);
    }
    // With a client offset of (2, 18), a widget at (12, 28) in its parent reads back as (10, 10).
    QPoint pos = form ? w->pos() : w->pos() - origin;
    s.Bounds = Bounds(pos.x(), pos.y(), w->width(), w->height());
    if (form)
        s.Text = FromQString(w->windowTitle());
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        s.Text = FromQString(e->text());
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        s.Text = FromQString(b->text());
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        s.Text = FromQString(g->title());
    else if (auto* l = qobject_cast<QLabel*>(w))
        s.Text = FromQString(l->text());
    else if (auto* caption = w->findChild<QLabel*>(QStringLiteral("caption"), Qt::FindDirectChildrenOnly))
        s.Text = FromQString(caption->text());
    // isVisible() is false for a child while its form is hidden. isHidden() tells the child's own
    // flag, which is what the model's Visible is compared with.
    s.Visible = form ? w->isVisible() : !w->isHidden() && w->parentWidget() != nullptr;
    // Asked relative to the parent, so a disabled ancestor does not make the control itself read
    // as disabled.
    s.Enabled = form ? w->isEnabled() : w->isEnabledTo(w->parentWidget());
    s.FontName = FromQString(w->font().family());
    s.FontSize = w->font().pointSize();
    s.Bold = w->font().bold();
    if (auto* c = qobject_cast<QCheckBox*>(w))
        s.State = c->checkState() == Qt::Checked            ? cbChecked
                  : c->checkState() == Qt::PartiallyChecked ? cbGrayed
                                                            : cbUnchecked;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QString text = e->text();
        if (e->hasSelectedText()) {
            s.SelStart = FromQtPosition(text, e->selectionStart());
            // Both ends are converted before subtracting, so the length counts in the same units
            // as SelStart.
            s.SelLength = FromQtPosition(text, e->selectionEnd()) - s.SelStart;
        } else {
            // Without a selection selectionStart() is -1, so the cursor gives the position.
            s.SelStart = FromQtPosition(text, e->cursorPosition());
            s.SelLength = 0;
        }
    }
    return s;
}

}  // namespace kvt
