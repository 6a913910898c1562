#pragma once
// The seam between the toolkit model and a widget backend.
//
// Model to backend: a peer per windowed control (and per form) mirrors the control's state. A
// newly created peer receives the whole state of its control through Sync; afterwards each
// change arrives through one call. Every operation of the base peer is a safe no-op, so a
// backend implements only what it draws.
//
// Backend to model: TWidgetDelegate turns each native event into the model's event, in one place.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Events.h"
#include "ui/Graphics.h"
#include "ui/Messages.h"
#include "ui/Types.h"

namespace kvt {

class TControl;
class TWinControl;
class TCustomForm;

class TWinControlPeer {
  public:
    virtual ~TWinControlPeer() = default;
    // The whole state of the control, right after the peer was created.
    virtual void Sync(const TWinControl& control) {}
    virtual void SetBounds(const TRect& bounds) {}
    virtual void SetText(const std::string& text) {}
    virtual void SetVisible(bool visible) {}
    virtual void SetEnabled(bool enabled) {}
    virtual void SetColor(TColor color) {}
    virtual void SetFont(const TFont& font) {}
    virtual void SetFocus() {}
    virtual void Invalidate() {}
    // A control-specific property changed (by its published name); the peer re-reads it.
    virtual void PropertyChanged(std::string_view name) {}
    // The parent's peer changed (re-parenting).
    virtual void ParentChanged() {}
    // A child joined or left this control. Non-windowed children (labels) have no peer of their
    // own: a backend that shows them does so in their parent's peer, told of their changes by name.
    virtual void ChildInserted(TControl& child) {}
    virtual void ChildRemoved(TControl& child) {}
    virtual void ChildChanged(TControl& child, std::string_view name) {}
};

class TFormPeer : public TWinControlPeer {
  public:
    virtual void BringToFront() {}
    virtual void SetModal(bool modal) {}
};

class TWidgetSet {
  public:
    virtual ~TWidgetSet() = default;
    virtual std::string Name() const = 0;
    virtual bool IsHeadless() const = 0;

    // A peer for the control, or nullptr when the backend keeps none.
    virtual std::unique_ptr<TWinControlPeer> CreatePeer(TWinControl& control) = 0;
    // A window handle, unique while the window exists; 0 is never a handle.
    virtual HWND AllocateHandle(TWinControl& control);

    virtual TSize TextExtent(const TFont& font, std::string_view text) = 0;
    int TextWidth(const TFont& font, std::string_view text) { return TextExtent(font, text).cx; }
    int TextHeight(const TFont& font, std::string_view text) { return TextExtent(font, text).cy; }
    // The RGB value (0x00BBGGRR) of system colour index.
    virtual TColor SysColor(int index) = 0;
    virtual std::vector<std::string> ScreenFonts() = 0;
    virtual TSize ScreenSize() = 0;

    // Event loop hooks: deliver pending native events; wait until one arrives.
    virtual void ProcessEvents() {}
    virtual void WaitForEvent() {}

  private:
    HWND FNextHandle = 0;
};

// The process's widgetset: the headless one unless a backend was set before first use.
TWidgetSet& WidgetSet();
// Sets the widgetset once per process, before any window exists; throws std::logic_error otherwise.
void SetWidgetSet(std::unique_ptr<TWidgetSet> widgetSet);

// What a backend reports of the user's input. Each call is the only way that native event
// reaches the model. Key codes are virtual keys; characters are code points.
class TWidgetDelegate {
  public:
    // Returns true when the key was consumed (by a handler or by navigation).
    static bool KeyDown(TWinControl& target, int key, TShiftState shift);
    static void KeyPress(TWinControl& target, char32_t key);
    static void KeyUp(TWinControl& target, int key, TShiftState shift);
    static void MouseDown(TControl& target, TMouseButton button, TShiftState shift, int x, int y);
    static void MouseUp(TControl& target, TMouseButton button, TShiftState shift, int x, int y);
    static void MouseMove(TControl& target, TShiftState shift, int x, int y);
    static void DoubleClick(TControl& target, int x, int y);
    // The native focus moved to target (clicked or tabbed in the native window).
    static void FocusIn(TWinControl& target);
    // The native control's text was edited in place (input method, paste).
    static void TextEdited(TWinControl& target, const std::string& text);
    // The user asked to close a form (title bar, Alt+F4).
    static void CloseRequested(TCustomForm& form);
    // The user resized or moved a window.
    static void BoundsChanged(TWinControl& target, const TRect& bounds);
};

}  // namespace kvt
