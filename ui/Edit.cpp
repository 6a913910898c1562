/*
 * Implements single-line editing on UTF-8 text, with the caret and selection held as character
 * offsets. Typed characters, deletions and SetSelText meet in ReplaceSelection, which decodes the
 * text, splices it, checks the limits and stores it again. SetText replaces everything and skips
 * those limits. TextChanged pulls the selection back inside the new text before OnChange is
 * raised, and the splicing code relies on that range.
 */
#include "ui/Edit.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "ui/Utf8Chars.h"

namespace kvt {

// The names stand in the order of the TEditCharCase enumerators and need to stay so.
const TTypeInfo& EditCharCaseTypeInfo() {
    static const TTypeInfo t{
        "TEditCharCase", tkEnumeration, {"ecNormal", "ecUpperCase", "ecLowerCase"}, nullptr};
    return t;
}

const TClassInfo& TCustomEdit::StaticClassInfo() {
    static const TClassInfo info("TCustomEdit", &TWinControl::StaticClassInfo(), TClassDescription{});
    return info;
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
    SetParentColor(false);
    SetColor(clWindow);
    // An edit's text does not follow its name.
    SetControlStyle(ControlStyle() & ~csSetCaption);
}

TCustomEdit::~TCustomEdit() = default;

std::string TCustomEdit::ApplyCase(const std::string& s) const {
    switch (FCharCase) {
        case ecUpperCase:
            return UpperCase(s);
        case ecLowerCase:
            return LowerCase(s);
        case ecNormal:
            break;
    }
    return s;
}

// Only CharCase applies here. MaxLength and ReadOnly are not consulted, so a program can set text
// longer than a user could type.
void TCustomEdit::SetText(const std::string& text) {
    TWinControl::SetText(ApplyCase(text));
}

// The start is clamped first because the length is measured from it. If the text shrinks to 3
// characters, start 1 with length 4 becomes length 2, and start 5 becomes 3 with length 0. Change
// comes last, so handlers see a valid selection.
void TCustomEdit::TextChanged() {
    TWinControl::TextChanged();
    int n = CharCount();
    if (FSelStart > n) FSelStart = n;
    if (FSelStart + FSelLength > n) FSelLength = n - FSelStart;
    Change();
}

// Stays silent while the component is loading, so reading stored properties does not run handlers.
void TCustomEdit::Change() {
    if (!IsLoading()) OnChange(this);
}

// Zero means no limit, and negative values become zero. Text already present is not shortened.
void TCustomEdit::SetMaxLength(int value) {
    FMaxLength = value < 0 ? 0 : value;
}

void TCustomEdit::SetPasswordChar(char32_t c) {
    if (c == FPasswordChar) return;
    FPasswordChar = c;
    PeerPropertyChanged("PasswordChar");
}

void TCustomEdit::SetCharCase(TEditCharCase c) {
    if (c == FCharCase) return;
    FCharCase = c;
    // Setting the text again converts what is already there. Going back to ecNormal does not bring
    // back the earlier letter case.
    SetText(Text());
}

// Decodes the whole text on each call, so the cost grows with its length.
int TCustomEdit::CharCount() const {
    return static_cast<int>(Utf8ToChars(Text()).size());
}

// Also drops the selection, so set the start before the length.
void TCustomEdit::SetSelStart(int pos) {
    int n = CharCount();
    FSelStart = std::clamp(pos, 0, n);
    FSelLength = 0;
    PeerPropertyChanged("SelStart");
}

void TCustomEdit::SetSelLength(int length) {
    int n = CharCount();
    // Limited to what follows the start: 5 characters, start 3 and a requested 10 give 2.
    FSelLength = std::clamp(length, 0, n - FSelStart);
    PeerPropertyChanged("SelLength");
}

// substr throws if the start lies beyond the end, so this depends on the selection staying within
// the text.
std::string TCustomEdit::SelText() const {
    std::u32string chars = Utf8ToChars(Text());
    return CharsToUtf8(std::u32string_view(chars).substr(static_cast<std::size_t>(FSelStart),
                                                         static_cast<std::size_t>(FSelLength)));
}

void TCustomEdit::SelectAll() {
    FSelStart = 0;
    FSelLength = CharCount();
}

void TCustomEdit::ClearSelection() {
    if (FSelLength > 0) ReplaceSelection("", false);
}

void TCustomEdit::SetSelText(const std::string& text) {
    ReplaceSelection(ApplyCase(text), false);
}

// An empty text deletes the selection. typed selects refusal instead of cutting when space runs
// out, and marks the edit as modified.
void TCustomEdit::ReplaceSelection(const std::string& text, bool typed) {
    std::u32string chars = Utf8ToChars(Text());
    std::u32string insert = Utf8ToChars(text);
    std::u32string before = chars.substr(0, static_cast<std::size_t>(FSelStart));
    std::u32string after = chars.substr(static_cast<std::size_t>(FSelStart + FSelLength));
    // The whole result is measured, so replaced characters free their bytes. With a limit of 4,
    // inserting "xyz" after "ab" keeps "xy".
    if (FMaxLength > 0) {
        // What does not fit is cut off; a typed character that does not fit is refused.
        while (!insert.empty() && AnsiByteLength(CharsToUtf8(before + insert + after)) > FMaxLength) {
            if (typed) return;
            insert.pop_back();
        }
        // If nothing of the new text fits, the selection stays instead of being deleted. A real
        // deletion has an empty text and goes on.
        if (insert.empty() && !text.empty()) return;
    }
    std::string inserted = CharsToUtf8(insert);
    // Asked after cutting and before anything changes, so a refusal leaves text and selection
    // alone. Deletions ask too, with an empty string.
    if (!AcceptInsert(inserted)) return;
    // Computed now and stored after the text is set, because TextChanged and its handlers may
    // touch the selection.
    int caret = FSelStart + static_cast<int>(insert.size());
    FSelLength = 0;
    TWinControl::SetText(CharsToUtf8(before + insert + after));
    FSelStart = caret;
    FSelLength = 0;
    if (typed) FModified = true;
}

std::string TCustomEdit::DisplayText() const {
    if (FPasswordChar == 0) return Text();
    // One mask character per character, not per byte, so offsets match the real text.
    return CharsToUtf8(std::u32string(static_cast<std::size_t>(CharCount()), FPasswordChar));
}

void TCustomEdit::FocusGained() {
    if (FAutoSelect) SelectAll();
}

void TCustomEdit::KeyDown(int& key, TShiftState shift) {
    int n = CharCount();
    int caret = FSelStart + FSelLength;
    auto move = [&](int to) {
        to = std::clamp(to, 0, n);
        if (shift & ssShift) {
            int anchor = FSelStart;
            FSelStart = std::min(anchor, to);
            FSelLength = std::abs(to - anchor);
        } else {
            FSelStart = to;
            FSelLength = 0;
        }
    };
    switch (key) {
        case VK_LEFT:
            // Without Shift, a selection collapses to its left edge: start 2 with length 3 goes to
            // 2, not 4.
            move((FSelLength > 0 && !(shift & ssShift)) ? FSelStart : caret - 1);
            break;
        case VK_RIGHT:
            move(caret + 1);
            break;
        case VK_HOME:
            move(0);
            break;
        case VK_END:
            move(n);
            break;
        case VK_DELETE:
            if (FReadOnly) break;
            // With nothing selected, the character after the caret is selected so that the same
            // replacement removes it. At the end of the text nothing happens.
            if (FSelLength == 0 && FSelStart < n) FSelLength = 1;
            if (FSelLength > 0) {
                ReplaceSelection("", false);
                FModified = true;
            }
            break;
        default:
            break;
    }
}

// Setting key to zero marks it as consumed, which happens even when a read-only edit ignores it.
// Control characters other than backspace keep their value for the caller.
void TCustomEdit::KeyPress(char32_t& key) {
    if (key == U'\b') {
        key = 0;
        if (FReadOnly) return;
        // Backspace selects the character before the caret: caret 3 becomes start 2 with length 1.
        if (FSelLength == 0 && FSelStart > 0) {
            --FSelStart;
            FSelLength = 1;
        }
        if (FSelLength > 0) {
            ReplaceSelection("", false);
            // Set here because deletions pass typed as false, and ReplaceSelection then leaves the
            // flag alone.
            FModified = true;
        }
        return;
    }
    // Other control characters (Enter, Escape, Ctrl+letters) type nothing.
    if (key < 0x20 || key == 0x7F) return;
    if (FReadOnly) {
        key = 0;
        return;
    }
    std::string s = ApplyCase(CharToUtf8(key));
    key = 0;
    ReplaceSelection(s, true);
}

// The published properties are described here and not on TCustomEdit, whose description is empty.
// CharCase and Text may be set in either order, since both setters convert the text.
const TClassInfo& TEdit::StaticClassInfo() {
    static const TClassInfo info(
        "TEdit", &TCustomEdit::StaticClassInfo(), DescribeClass<TEdit>([](TClassBuilder<TEdit>& c) {
            c.Creatable();
            c.Boolean("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect);
            c.Boolean("AutoSize", &TEdit::AutoSize, &TEdit::SetAutoSize);
            c.Enum("CharCase", EditCharCaseTypeInfo(), &TEdit::CharCase, &TEdit::SetCharCase);
            c.Integer("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength);
            c.Char("PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar);
            c.Boolean("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly);
            c.String("Text", &TEdit::Text, [](TEdit* e, const std::string& v) { e->SetText(v); });
            c.Event("OnChange", "TNotifyEvent", &TEdit::OnChange);
        }));
    return info;
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

}  // namespace kvt
