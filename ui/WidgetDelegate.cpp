#include "ui/Application.h"
#include "ui/FocusManager.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/WidgetSet.h"

namespace kvt {

// Native events arrive outside any model call, so errors end here, where the event loop would
// catch them.
namespace {
template <class F>
void Guard(TObject* sender, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Application()->HandleException(sender, e);
    }
}

// A control without a pop-up menu of its own shows its container's, as the native window passes
// the context menu request up.
bool ContextPopup(TControl& target, TPoint client) {
    for (TControl* c = &target; c; c = c->Parent()) {
        TComponent* menu = c->PopupMenu();
        if (!menu || !menu->Is<TPopupMenu>()) continue;
        TPoint p = target.ClientToScreen(client);
        return static_cast<TPopupMenu*>(menu)->PopupFor(c, p.X, p.Y);
    }
    return false;
}

bool IsContextMenuKey(int key, TShiftState shift) {
    TShiftState mods = shift & (ssShift | ssCtrl | ssAlt);
    return (key == VK_APPS && mods == 0) || (key == VK_F10 && mods == ssShift);
}
}  // namespace

bool TWidgetDelegate::KeyDown(TWinControl& target, int key, TShiftState shift) {
    bool consumed = false;
    Guard(&target, [&] {
        consumed = TFocusManager::KeyDown(target, key, shift);
        // A key that nothing took may ask for the focused control's context menu, shown at
        // the control's top-left corner (the mouse may be anywhere).
        if (!consumed && IsContextMenuKey(key, shift)) consumed = ContextPopup(target, Point(0, 0));
    });
    return consumed;
}

void TWidgetDelegate::KeyPress(TWinControl& target, char32_t key) {
    Guard(&target, [&] { TFocusManager::KeyPress(target, key); });
}

void TWidgetDelegate::KeyUp(TWinControl& target, int key, TShiftState shift) {
    Guard(&target, [&] { TFocusManager::KeyUp(target, key, shift); });
}

void TWidgetDelegate::MouseDown(TControl& target, TMouseButton button, TShiftState shift, int x, int y) {
    Guard(&target, [&] {
        // A click gives a windowed control the focus first, as the native window does.
        if (button == mbLeft && target.Is<TWinControl>()) {
            auto& w = static_cast<TWinControl&>(target);
            if (w.CanFocus() && !w.Focused() && !w.Is<TCustomForm>()) w.SetFocus();
        }
        unsigned msg = button == mbLeft    ? WM_LBUTTONDOWN
                       : button == mbRight ? WM_RBUTTONDOWN
                                           : WM_MBUTTONDOWN;
        target.Perform(msg, shift, MakeLParam(x, y));
    });
}

void TWidgetDelegate::MouseUp(TControl& target, TMouseButton button, TShiftState shift, int x, int y) {
    Guard(&target, [&] {
        unsigned msg = button == mbLeft ? WM_LBUTTONUP : button == mbRight ? WM_RBUTTONUP : WM_MBUTTONUP;
        target.Perform(msg, shift, MakeLParam(x, y));
        if (button == mbRight) ContextPopup(target, Point(x, y));
    });
}

void TWidgetDelegate::MouseMove(TControl& target, TShiftState shift, int x, int y) {
    Guard(&target, [&] { target.Perform(WM_MOUSEMOVE, shift, MakeLParam(x, y)); });
}

void TWidgetDelegate::DoubleClick(TControl& target, int x, int y) {
    Guard(&target, [&] { target.Perform(WM_LBUTTONDBLCLK, 0, MakeLParam(x, y)); });
}

void TWidgetDelegate::FocusIn(TWinControl& target) {
    Guard(&target, [&] {
        if (TCustomForm* form = GetParentForm(&target)) form->SetFocusedControl(&target);
    });
}

void TWidgetDelegate::TextEdited(TWinControl& target, const std::string& text) {
    Guard(&target, [&] { target.SetText(text); });
}

void TWidgetDelegate::CloseRequested(TCustomForm& form) {
    Guard(&form, [&] { form.Close(); });
}

void TWidgetDelegate::BoundsChanged(TWinControl& target, const TRect& bounds) {
    Guard(&target, [&] { target.SetBoundsRect(bounds); });
}

}  // namespace kvt
