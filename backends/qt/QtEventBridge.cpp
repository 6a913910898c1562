/*
 * Filters the events of one native widget and turns them into TWidgetDelegate calls on the model
 * or notices to the widget's peer. Returning true keeps an event from the widget, and returning
 * false lets Qt carry on with it. Translated keys and mouse events are followed by InputDelivered,
 * so that the peer can show what the model made of them. With a null core, mouse events still
 * reach the model, while keys and focus changes pass through untouched.
 */
#include "backends/qt/QtEventBridge.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "backends/qt/QtConvert.h"
#include "backends/qt/QtPeerCore.h"
#include "ui/Forms.h"
#include "ui/Messages.h"

namespace kvt {

// The parent is the watched widget itself: the filter is deleted along with it, and Mouse casts
// parent() back to that widget.
TQtEventBridge::TQtEventBridge(TControl& control, TQtPeerCore* core, QObject* parent)
    : QObject(parent), FControl(control), FCore(core) {}

bool TQtEventBridge::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            return KeyPressed(event);
        case QEvent::KeyRelease:
            return KeyReleased(event);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return Mouse(event);
        case QEvent::FocusIn:
            FocusIn(event);
            return false;
        case QEvent::FocusOut:
            // Native widgets drop state on leaving (an edit its selection) that the model keeps.
            if (!FCore) return false;
            // The widget handles the loss of focus first, because InputDelivered can only restore
            // the model's state after the widget has dropped its own. Returning true then stops Qt
            // from delivering the same event a second time.
            static_cast<QObject*>(watched)->event(event);
            FCore->InputDelivered();
            return true;
        case QEvent::Close:
            if (FControl.Is<TCustomForm>()) {
                // The model decides; hiding the window is the peer's business once it has.
                event->ignore();
                TWidgetDelegate::CloseRequested(static_cast<TCustomForm&>(FControl));
                return true;
            }
            return false;
        case QEvent::Move:
        case QEvent::Resize:
            // Spontaneous events come from the window system. Those that Qt sends for the
            // program's own move or resize calls are left out, so a change made by the model is
            // not reported back to it.
            if (FCore && event->spontaneous()) FCore->NativeGeometryChanged();
            return false;
        default:
            return false;
    }
}

bool TQtEventBridge::KeyPressed(QEvent* event) {
    if (!FCore) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    TWinControl& target = FCore->Control();
    int vk = VirtualKeyOf(key->key());
    TShiftState shift = ShiftOf(key->modifiers());
    // VirtualKeyOf turns Backtab into VK_TAB, so this flag is what tells the model that the Tab
    // goes backwards.
    if (key->key() == Qt::Key_Backtab) shift |= ssShift;
    // A key the model has no code for (a Chinese character) is only typed.
    bool consumed = vk != 0 && TWidgetDelegate::KeyDown(target, vk, shift);
    if (!consumed) {
        // Leaves a Ctrl combination such as Ctrl+V to the native widget if its peer agrees. The
        // widget changes itself in that case, so InputDelivered must not run yet and overwrite it.
        if ((shift & ssCtrl) && FCore->PassesUnhandledKeys()) return false;
        // These keys send a fixed character whatever text the event carries; Return and Enter both
        // arrive as a carriage return.
        switch (vk) {
            case VK_BACK:
                TWidgetDelegate::KeyPress(target, U'\b');
                break;
            case VK_RETURN:
                TWidgetDelegate::KeyPress(target, U'\r');
                break;
            case VK_ESCAPE:
                TWidgetDelegate::KeyPress(target, 0x1B);
                break;
            case VK_TAB:
                TWidgetDelegate::KeyPress(target, U'\t');
                break;
            default:
                // toUcs4 joins surrogate pairs, so a character outside the basic plane is one
                // KeyPress, not two. A key without text, such as an arrow, sends none.
                for (char32_t c : key->text().toUcs4()) TWidgetDelegate::KeyPress(target, c);
                break;
        }
    }
    FCore->InputDelivered();
    return true;
}

bool TQtEventBridge::KeyReleased(QEvent* event) {
    if (!FCore) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // While a key is held, Qt sends a release before each repeated press; the model is told only
    // of the final one.
    if (key->isAutoRepeat()) return true;
    int vk = VirtualKeyOf(key->key());
    TShiftState shift = ShiftOf(key->modifiers());
    if (key->key() == Qt::Key_Backtab) shift |= ssShift;
    if (vk != 0) TWidgetDelegate::KeyUp(FCore->Control(), vk, shift);
    FCore->InputDelivered();
    return true;
}

bool TQtEventBridge::Mouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QPoint origin = FCore ? FCore->ClientOrigin() : QPoint();
    if (FControl.Is<TCustomForm>()) origin = QPoint();
    // The model counts from the client origin: a click at 10, 25 in a widget whose origin is 2, 20
    // becomes 8, 5. A form's widget is its client area, so nothing is subtracted there.
    QPoint p = mouse->position().toPoint() - origin;
    TShiftState shift = ShiftOf(mouse->modifiers(), mouse->buttons());
    TMouseButton button = mbLeft;
    switch (mouse->button()) {
        case Qt::LeftButton:
            button = mbLeft;
            break;
        case Qt::RightButton:
            button = mbRight;
            break;
        case Qt::MiddleButton:
            button = mbMiddle;
            break;
        default:
            // Presses of further buttons, such as the side buttons, end here. A move carries no
            // button and must go on; its mbLeft is not used.
            if (event->type() != QEvent::MouseMove) return true;
            break;
    }
    // The native button sees no mouse events, so its pressed look is set by hand. For other
    // widgets the cast gives null.
    auto* pressable = qobject_cast<QAbstractButton*>(static_cast<QWidget*>(parent()));
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (pressable && button == mbLeft) pressable->setDown(true);
            TWidgetDelegate::MouseDown(FControl, button, shift, p.x(), p.y());
            break;
        case QEvent::MouseButtonRelease:
            if (pressable && button == mbLeft) pressable->setDown(false);
            TWidgetDelegate::MouseUp(FControl, button, shift, p.x(), p.y());
            break;
        case QEvent::MouseButtonDblClick:
            TWidgetDelegate::DoubleClick(FControl, p.x(), p.y());
            break;
        default:
            TWidgetDelegate::MouseMove(FControl, shift, p.x(), p.y());
            break;
    }
    if (FCore) FCore->InputDelivered();
    return true;
}

void TQtEventBridge::FocusIn(QEvent* event) {
    if (!FCore) return;
    TWinControl& target = FCore->Control();
    TCustomForm* form = GetParentForm(&target);
    if (!form) return;
    TWinControl* active = form->ActiveControl();
    // The model already agrees with Qt, either on this control or on a form that has the focus
    // itself because none of its controls is active.
    if (active == &target || (!active && &target == form)) return;
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
        // The window came back with Qt's idea of its focus; the model's stands.
        if (active && active->Peer()) active->Peer()->SetFocus();
        return;
    }
    TWidgetDelegate::FocusIn(target);
}

}  // namespace kvt
