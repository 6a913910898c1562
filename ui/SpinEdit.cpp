/*
 * Keeps a whole number in the text of an edit and steps it by keys or button clicks. The text is
 * the only store: Value parses it on each call and SetValue writes it back after CheckValue. Typed
 * text may therefore lie outside the limits until DoExit corrects it.
 */
#include "ui/SpinEdit.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/SysUtils.h"

namespace kvt {

const TClassInfo& TSpinEdit::StaticClassInfo() {
    static const TClassInfo info(
        "TSpinEdit", &TCustomEdit::StaticClassInfo(),
        DescribeClass<TSpinEdit>([](TClassBuilder<TSpinEdit>& c) {
            c.Creatable();
            c.Boolean("AutoSelect", &TSpinEdit::AutoSelect, &TSpinEdit::SetAutoSelect);
            c.Boolean("AutoSize", &TSpinEdit::AutoSize, &TSpinEdit::SetAutoSize);
            c.Boolean("EditorEnabled", &TSpinEdit::EditorEnabled, &TSpinEdit::SetEditorEnabled);
            c.Integer("Increment", &TSpinEdit::Increment, &TSpinEdit::SetIncrement);
            c.Integer("MaxLength", &TSpinEdit::MaxLength, &TSpinEdit::SetMaxLength);
            c.Integer("MaxValue", &TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue);
            c.Integer("MinValue", &TSpinEdit::MinValue, &TSpinEdit::SetMinValue);
            c.Boolean("ReadOnly", &TSpinEdit::ReadOnly, &TSpinEdit::SetReadOnly);
            c.Integer("Value", &TSpinEdit::Value, &TSpinEdit::SetValue);
            c.Event("OnChange", "TNotifyEvent", &TSpinEdit::OnChange);
        }));
    return info;
}

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner) {
    SetBounds(0, 0, 121, 22);
    TCustomEdit::SetText("0");
}

// Equal limits switch the check off: with 0 and 0, 500 stays 500. With 1 and 10, 12 becomes 10.
int TSpinEdit::CheckValue(int value) const {
    if (FMaxValue == FMinValue) return value;
    if (value < FMinValue) return FMinValue;
    if (value > FMaxValue) return FMaxValue;
    return value;
}

int TSpinEdit::Value() const {
    int value = 0;
    // The limits are not applied here, so DoExit can compare the typed number with its checked
    // one.
    if (!TryStrToInt(Trim(Text()), value)) return FMinValue;
    return value;
}

void TSpinEdit::SetValue(int value) {
    SetText(std::to_string(CheckValue(value)));
}

void TSpinEdit::UpClick() {
    if (ReadOnly()) return;
    // The sum is taken in long long because INT_MAX plus 1 would overflow an int. It is cut to the
    // int range first, then SetValue applies the limits: 9 plus 3 with a maximum of 10 gives 10.
    long long next = static_cast<long long>(Value()) + FIncrement;
    SetValue(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
}

void TSpinEdit::DownClick() {
    if (ReadOnly()) return;
    long long next = static_cast<long long>(Value()) - FIncrement;
    SetValue(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
}

void TSpinEdit::KeyDown(int& key, TShiftState shift) {
    if (key == VK_UP && !(shift & (ssAlt | ssCtrl))) {
        // Zeroing the key marks it as used, even when ReadOnly makes the step do nothing.
        key = 0;
        UpClick();
        return;
    }
    if (key == VK_DOWN && !(shift & (ssAlt | ssCtrl))) {
        key = 0;
        DownClick();
        return;
    }
    TCustomEdit::KeyDown(key, shift);
}

void TSpinEdit::KeyPress(char32_t& key) {
    bool control = key < 0x20;
    bool numeric = (key >= U'0' && key <= U'9') || key == U'+' || key == U'-';
    // Backspace is a control character and would pass the test below, so it is stopped separately
    // when typing is off.
    if (!FEditorEnabled && key == U'\b') {
        key = 0;
        return;
    }
    // Enter types nothing into a number; the form may use it to move on.
    if (key == U'\r' || (!control && (!numeric || !FEditorEnabled))) {
        if (key != U'\r') key = 0;
        return;
    }
    TCustomEdit::KeyPress(key);
}

void TSpinEdit::DoExit() {
    int value = Value();
    if (CheckValue(value) != value) SetValue(value);
    TCustomEdit::DoExit();
}

}  // namespace kvt
