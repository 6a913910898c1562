#include "ui/FocusManager.h"

#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Messages.h"
#include "ui/Screen.h"
#include "ui/Utf8Chars.h"

namespace kvt {

namespace {
// Tells the form the focus moved (lParam: the new active control, 0 for the form itself), so a
// form class can follow it through a CM_FOCUSCHANGED handler. A control recorded as active
// while the form was inactive counts once the focus really arrives there.
void NotifyFocusChanged(TCustomForm& form, TWinControl* oldActive, bool arrived) {
    TWinControl* active = form.ActiveControl();
    if (active == oldActive && !arrived) return;
    form.Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(active));
}
}  // namespace

bool TFocusManager::MoveFocus(TCustomForm& form, TWinControl* target) {
    if (!target) target = &form;
    int count = form.NextFocusCount();
    TWinControl* oldActive = form.ActiveControl();
    TWinControl* oldFocused = form.FocusedControl() ? form.FocusedControl() : &form;
    // The target is the active control while the exit handlers run, so a handler can tell
    // where the focus is going.
    form.SetFocusState(target == &form ? nullptr : target, oldFocused);
    if (Screen()->ActiveForm() == &form) Screen()->ActiveControlChanged();
    if (oldFocused == target) {
        NotifyFocusChanged(form, oldActive, false);
        return true;
    }

    TWinControl* focused = oldFocused;
    if (!focused->ContainsControl(target)) focused->FocusLost();
    try {
        while (focused && !focused->ContainsControl(target)) {
            TWinControl* leaving = focused;
            focused = focused->Parent();
            form.SetFocusState(form.ActiveControl(), focused);
            leaving->Perform(CM_EXIT, 0, 0);
            if (form.FocusCount() != count) return false;
        }
    } catch (...) {
        // A handler refused the move: the focus stays where it was.
        if (form.FocusCount() == count) form.SetFocusState(oldActive, oldFocused);
        if (Screen()->ActiveForm() == &form) Screen()->ActiveControlChanged();
        throw;
    }
    try {
        while (focused != target) {
            TWinControl* step = target;
            while (step->Parent() != focused) step = step->Parent();
            focused = step;
            form.SetFocusState(form.ActiveControl(), focused);
            step->Perform(CM_ENTER, 0, 0);
            if (form.FocusCount() != count) return false;
        }
    } catch (...) {
        // An enter handler raised: the focus stays on the target all the same.
        if (form.FocusCount() == count) {
            form.SetFocusState(target, target);
            NotifyFocusChanged(form, oldActive, true);
        }
        throw;
    }
    target->FocusGained();
    if (TWinControlPeer* peer = target->Peer()) peer->SetFocus();
    NotifyFocusChanged(form, oldActive, true);
    return true;
}

namespace {
TCustomForm* FormOf(TWinControl& target) {
    return GetParentForm(&target);
}

// Handles a key down that no handler consumed: navigation and the buttons' dialog keys.
bool DialogKey(TWinControl& target, int key, TShiftState shift) {
    TCustomForm* form = FormOf(target);
    if (!form) return false;
    if (target.WantsKey(key, shift) && !(key == VK_TAB && (shift & ssCtrl))) return false;
    if (key == VK_TAB && !(shift & ssAlt)) {
        if (shift & ssCtrl) {
            // A page control takes Ctrl+Tab; otherwise it leaves a control that keeps Tab.
            TMessage m{CM_DIALOGKEY, static_cast<WPARAM>(key), static_cast<LPARAM>(shift), 0};
            form->Broadcast(m);
            if (m.Result != 0) return true;
        }
        TFocusManager::SelectNext(*form, !(shift & ssShift));
        return true;
    }
    TMessage m{CM_DIALOGKEY, static_cast<WPARAM>(key), static_cast<LPARAM>(shift), 0};
    form->WndProc(m);
    if (m.Result != 0) return true;
    if (key == VK_RETURN && shift == 0 && form->EnterAsTab()) {
        TFocusManager::SelectNext(*form, true);
        return true;
    }
    return false;
}
}  // namespace

bool TFocusManager::KeyDown(TWinControl& target, int key, TShiftState shift) {
    TCustomForm* form = FormOf(target);
    if (form && form->KeyPreview() && form != &target) {
        if (form->DoKeyDown(key, shift)) return true;
    }
    // The menu's short cuts come before the focused control.
    if (form && form->IsShortCut(key, shift)) return true;
    if (target.DoKeyDown(key, shift)) return true;
    if ((shift & ssAlt) && key >= '0' && key <= 'Z' && form)
        return HandleAccelerator(*form, static_cast<char32_t>(key));
    return DialogKey(target, key, shift);
}

bool TFocusManager::KeyPress(TWinControl& target, char32_t key, TShiftState shift) {
    TCustomForm* form = FormOf(target);
    if (form && form->KeyPreview() && form != &target) {
        form->OnKeyPress(form, key);
        if (key == 0) return true;
    }
    if (!target.WantsChars() && key >= 0x20 && form && HandleAccelerator(*form, key)) return true;
    return target.DoKeyPress(key);
}

bool TFocusManager::KeyUp(TWinControl& target, int key, TShiftState shift) {
    TCustomForm* form = FormOf(target);
    if (form && form->KeyPreview() && form != &target) {
        if (form->DoKeyUp(key, shift)) return true;
    }
    return target.DoKeyUp(key, shift);
}

void TFocusManager::Stroke(TWinControl& target, int key, char32_t ch, TShiftState shift) {
    TCustomForm* form = FormOf(target);
    int moves = form ? form->FocusCount() : 0;
    bool consumed = KeyDown(target, key, shift);
    // The character goes where the focus is after the key down (a handler may have moved it).
    TWinControl* receiver = &target;
    if (form && form->FocusCount() != moves) receiver = form->ActiveControl() ? form->ActiveControl() : form;
    if (!consumed && ch != 0 && !(shift & (ssCtrl | ssAlt))) KeyPress(*receiver, ch, shift);
    KeyUp(*receiver, key, shift);
}

void TFocusManager::PressKey(TCustomForm& form, int key, TShiftState shift) {
    TWinControl* target = form.ActiveControl() ? form.ActiveControl() : &form;
    char32_t ch = 0;
    if (key == VK_RETURN) ch = U'\r';
    if (key == VK_ESCAPE) ch = 0x1B;
    if (key == VK_BACK) ch = U'\b';
    if (key == VK_SPACE) ch = U' ';
    Stroke(*target, key, ch, shift);
}

int TFocusManager::VirtualKeyOf(char32_t ch) {
    if (ch == U'\r' || ch == U'\n') return VK_RETURN;
    if (ch == U'\t') return VK_TAB;
    if (ch == U'\b') return VK_BACK;
    if (ch == 0x1B) return VK_ESCAPE;
    if (ch == U' ') return VK_SPACE;
    if (ch >= U'a' && ch <= U'z') return static_cast<int>(ch - U'a' + U'A');
    if ((ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9')) return static_cast<int>(ch);
    // Characters without a key of their own come from the input method.
    return 0xE5;
}

void TFocusManager::TypeText(TCustomForm& form, std::string_view text) {
    for (char32_t ch : Utf8ToChars(text)) {
        TWinControl* target = form.ActiveControl() ? form.ActiveControl() : &form;
        TShiftState shift = (ch >= U'A' && ch <= U'Z') ? TShiftState{ssShift} : TShiftState{0};
        int key = VirtualKeyOf(ch);
        // Tab moves on; it types no character.
        Stroke(*target, key, ch == U'\t' ? 0 : ch, shift);
    }
}

bool TFocusManager::SelectNext(TCustomForm& form, bool forward) {
    TWinControl* current = form.ActiveControl();
    TWinControl* next = form.FindNextControl(current, forward, true, false);
    if (!next || next == current) return false;
    next->SetFocus();
    return true;
}

bool TFocusManager::HandleAccelerator(TCustomForm& form, char32_t ch) {
    TMessage m{CM_DIALOGCHAR, static_cast<WPARAM>(ch), 0, 0};
    form.Broadcast(m);
    return m.Result != 0;
}

}  // namespace kvt
