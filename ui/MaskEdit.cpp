/*
 * Puts a single-line edit in front of a mask engine: typed keys and assigned texts go into the
 * engine, and the picture it builds is copied back into the control together with a cursor
 * position. While a mask is set, the engine holds the real text and the control's own text is a
 * display copy. Without a mask, text and key handling goes straight to the plain edit and the
 * engine is not kept current, so setting a mask has to hand it the control's text first.
 * FEnterText holds the picture that Escape brings back.
 */
#include "ui/MaskEdit.h"

namespace kvt {

const TClassInfo& TCustomMaskEdit::StaticClassInfo() {
    static const TClassInfo info("TCustomMaskEdit", &TCustomEdit::StaticClassInfo(), TClassDescription{});
    return info;
}

TCustomMaskEdit::TCustomMaskEdit(TComponent* owner) : TCustomEdit(owner) {}

TCustomMaskEdit::~TCustomMaskEdit() = default;

void TCustomMaskEdit::SetEditMask(const std::string& mask) {
    if (mask == FMask.EditMask()) return;
    // Without a mask the engine does not follow the control's text; bring it up to date first.
    if (!FMask.IsMasked()) FMask.SetText(TControl::Text());
    FMask.SetEditMask(mask);
    if (FMask.IsMasked()) {
        ShowPicture(0);
    } else {
        // The engine has dropped the old mask's literals by now, so the plain edit receives the
        // bare characters: 12/34 under 00/00 becomes 1234.
        TCustomEdit::SetText(FMask.Text());
    }
}

std::string TCustomMaskEdit::EditText() const {
    return FMask.IsMasked() ? FMask.EditText() : TControl::Text();
}

void TCustomMaskEdit::SetEditText(const std::string& text) {
    if (!FMask.IsMasked()) {
        TCustomEdit::SetText(text);
        return;
    }
    FMask.SetEditText(text);
    ShowPicture(0);
    // Read back from the engine rather than taken from the argument, because the engine puts its
    // own literals in and cuts or fills the text to the mask's length.
    FEnterText = EditText();
}

std::string TCustomMaskEdit::Text() const {
    return FMask.IsMasked() ? FMask.Text() : TControl::Text();
}

void TCustomMaskEdit::SetText(const std::string& text) {
    if (!FMask.IsMasked()) {
        TCustomEdit::SetText(text);
        return;
    }
    FMask.SetText(text);
    ShowPicture(0);
    // A text the program sets is what Escape returns to.
    FEnterText = EditText();
}

void TCustomMaskEdit::ShowPicture(int cursor) {
    std::string picture = FMask.EditText();
    // Calls the TWinControl version on purpose: this class's SetText would feed the picture back
    // into the engine as a new value. The cursor is placed afterwards even when the picture is
    // unchanged, since a key may move only the cursor.
    if (picture != TControl::Text()) TWinControl::SetText(picture);
    SetSelStart(cursor);
}

bool TCustomMaskEdit::IsValid() const {
    return FMask.IsValid();
}

void TCustomMaskEdit::ValidateEdit() {
    if (!FMask.IsMasked()) return;
    int pos = 0;
    if (FMask.Validate(pos)) return;
    // The first check finds the position and the second one throws, so the cursor must be set
    // between them.
    SetSelStart(pos);
    FMask.ValidateEdit();
}

void TCustomMaskEdit::Reset() {
    // FEnterText is a picture, not a Text value, so it has to return through SetEditText, which
    // matches it position by position.
    SetEditText(FEnterText);
    SetModified(false);
}

void TCustomMaskEdit::FocusGained() {
    FEnterText = EditText();
    TCustomEdit::FocusGained();
    // Moves the cursor only when nothing is selected, so a selection present after the inherited
    // focus handling survives.
    if (FMask.IsMasked() && SelLength() == 0) SetSelStart(FMask.FirstInputPos());
}

void TCustomMaskEdit::DoExit() {
    // A half-typed required field keeps the focus; an untouched one may be left.
    if (FMask.IsMasked() && Modified()) ValidateEdit();
    // Not reached when ValidateEdit throws, so the inherited exit handling runs only for a field
    // that may be left.
    TCustomEdit::DoExit();
}

void TCustomMaskEdit::KeyDown(int& key, TShiftState shift) {
    if (!FMask.IsMasked()) {
        TCustomEdit::KeyDown(key, shift);
        return;
    }
    int cursor = SelStart();
    switch (key) {
        case VK_ESCAPE:
            // The first Escape abandons the typing; a second one reaches the form.
            if (Modified()) {
                Reset();
                key = 0;
            }
            return;
        case VK_DELETE:
            if (ReadOnly()) return;
            // Blanks the selected positions, or the one at the cursor, without pulling later
            // characters to the left.
            FMask.DeleteChar(cursor, SelLength());
            ShowPicture(cursor);
            SetModified(true);
            key = 0;
            return;
        case VK_LEFT:
            if (shift & ssShift) break;
            // With a selection, Left goes to its start and Right to its end; otherwise the cursor
            // steps to the next input position, over literals. Shift is left to the plain edit.
            SetSelStart(SelLength() > 0 ? cursor : FMask.CursorLeft(cursor));
            key = 0;
            return;
        case VK_RIGHT:
            if (shift & ssShift) break;
            SetSelStart(SelLength() > 0 ? cursor + SelLength() : FMask.CursorRight(cursor));
            key = 0;
            return;
        default:
            break;
    }
    TCustomEdit::KeyDown(key, shift);
}

void TCustomMaskEdit::KeyPress(char32_t& key) {
    if (!FMask.IsMasked()) {
        TCustomEdit::KeyPress(key);
        return;
    }
    if (key == U'\b') {
        // Cleared before the read-only test, so a read-only control swallows the key too.
        key = 0;
        if (ReadOnly()) return;
        int cursor = SelStart();
        FMask.Backspace(cursor, SelLength());
        ShowPicture(cursor);
        SetModified(true);
        return;
    }
    if (key < 0x20 || key == 0x7F) return;
    char32_t ch = key;
    key = 0;
    if (ReadOnly()) return;
    int cursor = SelStart();
    int selLength = SelLength();
    // The engine moves cursor past the stored character and the literals that follow it.
    if (FMask.InputChar(ch, cursor, selLength)) {
        SetModified(true);
        ShowPicture(cursor);
    } else {
        // A refused character still clears the selection it would have replaced.
        if (selLength > 0) SetModified(true);
        ShowPicture(SelStart());
    }
}

const TClassInfo& TMaskEdit::StaticClassInfo() {
    static const TClassInfo info(
        "TMaskEdit", &TCustomMaskEdit::StaticClassInfo(),
        DescribeClass<TMaskEdit>([](TClassBuilder<TMaskEdit>& c) {
            c.Creatable();
            c.Boolean("AutoSelect", &TMaskEdit::AutoSelect, &TMaskEdit::SetAutoSelect);
            c.Boolean("AutoSize", &TMaskEdit::AutoSize, &TMaskEdit::SetAutoSize);
            c.Enum("CharCase", EditCharCaseTypeInfo(), &TMaskEdit::CharCase, &TMaskEdit::SetCharCase);
            c.String("EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask);
            c.Integer("MaxLength", &TMaskEdit::MaxLength, &TMaskEdit::SetMaxLength);
            c.Char("PasswordChar", &TMaskEdit::PasswordChar, &TMaskEdit::SetPasswordChar);
            c.Boolean("ReadOnly", &TMaskEdit::ReadOnly, &TMaskEdit::SetReadOnly);
            c.String("Text", &TMaskEdit::Text, [](TMaskEdit* e, const std::string& v) { e->SetText(v); });
            c.Event("OnChange", "TNotifyEvent", &TMaskEdit::OnChange);
        }));
    return info;
}

TMaskEdit::TMaskEdit(TComponent* owner) : TCustomMaskEdit(owner) {}

}  // namespace kvt
