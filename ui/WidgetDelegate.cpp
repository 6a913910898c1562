#include "ui/Application.h"
#include "ui/FocusManager.h"
#include "ui/Forms.h"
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
}  // namespace

bool TWidgetDelegate::KeyDown(TWinControl& target, int key, TShiftState shift) {
    bool consumed = false;
    Guard(&target, [&] { consumed = TFocusManager::KeyDown(target, key, shift); });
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
