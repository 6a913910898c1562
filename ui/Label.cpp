/*
 * Sizes a text label to its caption, breaks the caption into lines and hands keyboard focus to a
 * linked control. Changes to auto sizing, wrapping or accelerator display end in AdjustSize, which
 * measures DisplayText with the widgetset and sets the bounds. With word wrap on, AdjustSize takes
 * the height from WrappedLines, which itself depends on the current width. The linked control is
 * held by plain pointer, kept valid by paired free notifications.
 */
#include "ui/Label.h"

#include "ui/Forms.h"
#include "ui/Utf8Chars.h"

namespace kvt {

const TClassInfo& TLabel::StaticClassInfo() {
    static const TClassInfo info(
        "TLabel", &TGraphicControl::StaticClassInfo(), DescribeClass<TLabel>([](TClassBuilder<TLabel>& c) {
            c.Creatable();
            c.Enum("Alignment", AlignmentTypeInfo(), &TLabel::Alignment, &TLabel::SetAlignment);
            c.Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize);
            c.String("Caption", &TLabel::Caption, &TLabel::SetCaption);
            c.Object("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
            c.Enum("Layout", TextLayoutTypeInfo(), &TLabel::Layout, &TLabel::SetLayout);
            c.Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar);
            c.Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent);
            c.Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap);
            // This entry is what routes the dialog character message to CMDialogChar.
            c.Message(CM_DIALOGCHAR, &TLabel::CMDialogChar);
        }));
    return info;
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
    AdjustSize();
}

TLabel::~TLabel() {
    // FFocusControl is null or still alive here, since Notification clears it when the control
    // goes. Unregistering keeps the control from notifying a destroyed label.
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
}

void TLabel::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    AdjustSize();
}

void TLabel::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    AdjustSize();
}

void TLabel::SetShowAccelChar(bool value) {
    if (value == FShowAccelChar) return;
    FShowAccelChar = value;
    AdjustSize();
}

void TLabel::SetFocusControl(TWinControl* control) {
    if (control == FFocusControl) return;
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = control;
    if (control) control->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

std::string TLabel::DisplayText() const {
    return FShowAccelChar ? StripAccelChars(Caption()) : Caption();
}

std::vector<std::string> TLabel::WrappedLines() const {
    std::string text = DisplayText();
    if (!FWordWrap) return {text};
    // Break at blanks where possible, else between characters (Chinese text has no blanks).
    std::vector<std::string> lines;
    // Working on whole characters keeps a break from splitting a multi-byte UTF-8 sequence.
    std::u32string chars = Utf8ToChars(text);
    std::u32string line;
    int limit = Width();
    auto width = [&](const std::u32string& s) { return WidgetSet().TextWidth(*Font(), CharsToUtf8(s)); };
    for (char32_t c : chars) {
        if (c == U'\n') {
            lines.push_back(CharsToUtf8(line));
            line.clear();
            continue;
        }
        if (c == U'\r') continue;
        std::u32string next = line + c;
        // A line takes its first character whatever the width, so even a limit of 0 ends with one
        // character per line.
        if (!line.empty() && width(next) > limit) {
            std::size_t blank = line.find_last_of(U' ');
            // With room for five equal characters, "ab cdef" overflows at "e": the blank at 2
            // gives the line "ab", and "cde" carries on. A blank at position 0 is no break point,
            // as it would give an empty line. A blank that itself overflows is dropped.
            if (c != U' ' && blank != std::u32string::npos && blank > 0) {
                lines.push_back(CharsToUtf8(line.substr(0, blank)));
                line = line.substr(blank + 1) + c;
            } else {
                lines.push_back(CharsToUtf8(line));
                line = c == U' ' ? std::u32string() : std::u32string(1, c);
            }
        } else {
            line = next;
        }
    }
    // The rest is added even when empty, so an empty caption still counts as one line and
    // AdjustSize never gets a height of zero lines.
    lines.push_back(CharsToUtf8(line));
    return lines;
}

void TLabel::AdjustSize() {
    if (!FAutoSize || IsLoading()) return;
    TFont* font = Font();
    std::string text = DisplayText();
    int lineHeight = WidgetSet().TextHeight(*font, "");
    if (FWordWrap) {
        // Wrapping keeps the width and grows downwards.
        SetBounds(Left(), Top(), Width(), lineHeight * static_cast<int>(WrappedLines().size()));
        return;
    }
    int w = WidgetSet().TextWidth(*font, text);
    int newLeft = Left();
    // A right-justified label keeps its right edge, a centred one its centre.
    if (FAlignment == taRightJustify) newLeft = Left() + Width() - w;
    if (FAlignment == taCenter) newLeft = Left() + (Width() - w) / 2;
    SetBounds(newLeft, Top(), w, lineHeight);
}

void TLabel::TextChanged() {
    TGraphicControl::TextChanged();
    Invalidate();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
}

void TLabel::CMDialogChar(TMessage& m) {
    if (!FShowAccelChar || !FFocusControl || !Enabled()) return;
    // The raw caption is tested because DisplayText has lost the accelerator marks. Result is set
    // only when focus was handed over; otherwise the message is left as it came.
    if (IsAccel(static_cast<char32_t>(m.WParam), Caption()) && FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        m.Result = 1;
    }
}

}  // namespace kvt
