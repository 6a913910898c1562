/*
 * Keeps a form and its top-level window in step in both directions. ApplyBounds sends the model's
 * position and client size to the window, and NativeGeometryChanged brings the user's moves and
 * resizes back with the frame added. FApplyingBounds keeps the first from setting off the second.
 */
#include "backends/qt/QtFormPeer.h"

#include "backends/qt/QtConvert.h"
#include "ui/Forms.h"

namespace kvt {

TQtFormPeer::TQtFormPeer(TQtWidgetSet& widgetSet, TWinControl& control)
    : TQtPeer<TFormPeer>(widgetSet, control) {
    // A form's widget has no parent; the shared placing and detaching code skips forms for that
    // reason.
    Attach(new QWidget(nullptr, Qt::Window));
}

void TQtFormPeer::ApplyBounds() {
    QWidget* w = Widget();
    if (!w) return;
    TWinControl& form = Control();
    // Between move and resize the window has its new position but still its old size; the flag
    // keeps that mixture from reaching the model.
    FApplyingBounds = true;
    w->move(form.Left(), form.Top());
    w->resize(form.ClientWidth(), form.ClientHeight());
    FApplyingBounds = false;
}

void TQtFormPeer::ApplyText() {
    if (QWidget* w = Widget()) w->setWindowTitle(ToQString(Control().Caption()));
}

void TQtFormPeer::ApplyProperties() {
    QWidget* w = Widget();
    if (!w) return;
    auto& form = static_cast<TCustomForm&>(Control());
    Qt::WindowStates state = form.WindowState() == wsMinimized   ? Qt::WindowMinimized
                             : form.WindowState() == wsMaximized ? Qt::WindowMaximized
                                                                 : Qt::WindowNoState;
    if (w->windowState() != state) w->setWindowState(state);
}

void TQtFormPeer::NativeGeometryChanged() {
    QWidget* w = Widget();
    if (!w || FApplyingBounds) return;
    TWinControl& form = Control();
    // The model's size includes the frame that the native client size does not.
    int frameW = form.Width() - form.ClientWidth();
    int frameH = form.Height() - form.ClientHeight();
    QPoint pos = w->pos();
    // With a frame of 8 by 30, a native size of 400 by 300 becomes 408 by 330 in the model.
    TRect native = Bounds(pos.x(), pos.y(), w->width() + frameW, w->height() + frameH);
    if (native != form.BoundsRect()) TWidgetDelegate::BoundsChanged(form, native);
}

void TQtFormPeer::BringToFront() {
    if (QWidget* w = Widget()) {
        w->raise();
        if (w->isVisible()) w->activateWindow();
    }
}

void TQtFormPeer::SetModal(bool modal) {
    if (QWidget* w = Widget()) w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

}  // namespace kvt
