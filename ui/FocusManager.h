#pragma once
// Focus and keys, in one place.
//
// Moving the focus from A to B on a form runs OnExit from A outwards through its containers up
// to (not including) the innermost container holding both, then OnEnter from below that
// container inwards to B. A handler that moves the focus elsewhere ends the move there; a handler
// that raises leaves the focus on A and the exception goes to the caller.
//
// Keys: a form with KeyPreview sees each key first, then the focused control; a key set to 0 is
// consumed and goes no further. An unconsumed key down becomes a dialog key: Tab and Shift+Tab
// move through the tab order (Ctrl+Tab too when no control takes it, so a control that keeps
// Tab can be left), Enter clicks the default button (or moves on when the form has EnterAsTab),
// Escape the cancel button. A character that the focused control does not take, or any with
// Alt, is an accelerator of a caption ("&Save").

#include <string>
#include <string_view>

#include "ui/Events.h"

namespace kvt {

class TCustomForm;
class TWinControl;

class TFocusManager {
  public:
    // Returns false when a handler stopped the move (the focus went elsewhere).
    static bool MoveFocus(TCustomForm& form, TWinControl* target);

    // The key events of one key stroke, sent to target (normally the focused control). Each
    // returns true when the key was consumed.
    static bool KeyDown(TWinControl& target, int key, TShiftState shift);
    static bool KeyPress(TWinControl& target, char32_t key, TShiftState shift = 0);
    static bool KeyUp(TWinControl& target, int key, TShiftState shift);
    // Down, press (when the down was not consumed) and up of one key.
    static void Stroke(TWinControl& target, int key, char32_t ch, TShiftState shift);
    // Presses a key in the focused control of the form (or the form when none has the focus).
    static void PressKey(TCustomForm& form, int key, TShiftState shift = 0);
    // Types text (UTF-8) into the form's focused control, each character as down, press and up;
    // "\r" is Enter, "\t" Tab, "\b" Backspace.
    static void TypeText(TCustomForm& form, std::string_view text);

    // Tab order navigation within the form.
    static bool SelectNext(TCustomForm& form, bool forward);
    // An accelerator character: the first control whose caption has it acts on it.
    static bool HandleAccelerator(TCustomForm& form, char32_t ch);

    // The virtual key of a character as the typing helper sends it.
    static int VirtualKeyOf(char32_t ch);
};

}  // namespace kvt
