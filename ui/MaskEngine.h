#pragma once
// The edit-mask rules of masked edits, without any widget: the edit text (the picture with its
// literals in place and blanks where nothing was typed), the text the control reports, typing,
// deleting, cursor movement and validation.
//
// A mask reads "mask;saveLiterals;blank". The two trailing fields are optional and are only
// recognised among the last four characters, so a ";" earlier in the mask is a literal.
// A save-literals field of "0" leaves the literals out of Text; the blank character defaults
// to "_".
//
// Mask characters:
//   L  letter, required          l  letter, optional
//   A  letter or digit, required a  letter or digit, optional
//   C  any character, required   c  any character, optional
//   0  digit, required           9  digit, optional
//   #  digit, blank, "+" or "-", optional
//   >  what follows is upper-cased, <  lower-cased, "<>" turns case conversion off
//   !  optional positions are blank at the start of Text instead of the end
//   \  the next character is a literal
//   :  the time separator, /  the date separator (FormatSettings(), read when used)
//   _  a literal blank (shown as a space)
// Every other character is a literal. Characters outside ASCII count as letters when they are
// letters of a script (CJK ideographs, kana, Hangul, accented Latin, Greek, Cyrillic).
//
// Positions are character (code point) indexes into the edit text, 0-based.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

// A required position left blank.
class EMaskError : public std::runtime_error {
  public:
    EMaskError(const std::string& message, int position) : std::runtime_error(message), FPosition(position) {}
    int Position() const { return FPosition; }

  private:
    int FPosition;
};

class TMaskEngine {
  public:
    TMaskEngine() = default;
    explicit TMaskEngine(std::string_view editMask);

    // A new mask reformats the current text into it, as the masked edit does when its mask is
    // set: the characters typed so far keep their order, literals come from the new mask.
    void SetEditMask(std::string_view editMask);
    const std::string& EditMask() const { return FEditMask; }
    bool IsMasked() const { return !FEditMask.empty(); }
    bool SaveLiterals() const { return FSaveLiterals; }
    char32_t MaskBlank() const { return FBlank; }
    bool ReverseDirection() const { return FReverse; }
    // Number of characters of the edit text (0 without a mask).
    int MaxChars() const { return static_cast<int>(FPositions.size()); }

    // The picture with literals and blanks, exactly as shown.
    std::string EditText() const;
    // Takes the picture as it is (a program may place any character, as with the plain edit);
    // literal positions keep their literal, a shorter text is padded with blanks, a longer one cut.
    void SetEditText(std::string_view editText);
    // What the control reports: the typed characters with blanks turned into spaces, the
    // unfilled optional positions at the edge given by "!" removed, and the literals in place
    // when the mask saves them.
    std::string Text() const;
    // Places a text: with save-literals, the parts between the mask's literals go into the
    // matching fields (padded with blanks, at the start under "!"); otherwise the characters fill
    // the positions in order.
    void SetText(std::string_view text);
    // The edit text with nothing typed.
    std::string BlankPicture() const;
    void Clear();

    // Positions.
    bool IsLiteralPos(int pos) const;
    bool IsInputPos(int pos) const;
    bool IsRequiredPos(int pos) const;
    // The first input position at or after pos; MaxChars() when there is none.
    int NextInputPos(int pos) const;
    // The last input position before pos; -1 when there is none.
    int PrevInputPos(int pos) const;
    int FirstInputPos() const { return NextInputPos(0); }
    // Arrow keys: the cursor moves over literals to the neighbouring input position (or to the
    // end after the last one); at either end it stays.
    int CursorRight(int pos) const;
    int CursorLeft(int pos) const;

    // Whether the character may be typed at pos; on success ch is case-converted as the mask
    // asks. Literal positions accept nothing.
    bool CharFits(int pos, char32_t& ch) const;

    // Typing one character with the cursor at cursor and selLength characters selected (the
    // selection is blanked first). On a literal the cursor first moves on to the next input
    // position; typing the next literal itself jumps past it. Returns false (nothing changes but a
    // cleared selection) when the position does not take the character.
    bool InputChar(char32_t ch, int& cursor, int selLength = 0);
    // Types each character of a UTF-8 text; true when all were taken.
    bool InputText(std::string_view text, int& cursor);
    // The Delete key: blanks the selection, or the character at the cursor. The cursor stays.
    void DeleteChar(int& cursor, int selLength = 0);
    // Backspace: blanks the selection, or the input position before the cursor, and moves there.
    void Backspace(int& cursor, int selLength = 0);
    // Blanks the input positions of a range; literals stay.
    void DeleteRange(int start, int length);

    // All required positions filled; otherwise errorPos is the first one that is not.
    bool Validate(int& errorPos) const;
    bool IsValid() const;
    // Throws EMaskError at the first unfilled required position.
    void ValidateEdit() const;

    // Set by typing and deleting, cleared by setting the text or the mask.
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

  private:
    enum TPosKind { pkLiteral, pkDateSep, pkTimeSep, pkRequired, pkOptional };
    enum TCase { caNoChange, caUpper, caLower };
    struct TPosition {
        TPosKind Kind;
        char32_t MaskChar;  // the mask character, or the literal
        TCase Case;
    };

    char32_t LiteralAt(int pos) const;
    bool IsBlankAt(int pos) const;
    // The typed characters, literals removed and blanks made spaces, trimmed at the edge the
    // direction gives.
    std::u32string RawText() const;
    // Characters laid into the positions in order (at the end under "!"), padded with pad.
    std::u32string FormatRaw(std::u32string_view raw, char32_t pad) const;
    std::u32string PadFields(std::u32string_view text) const;

    std::string FEditMask;
    std::vector<TPosition> FPositions;
    bool FSaveLiterals = true;
    bool FReverse = false;
    char32_t FBlank = U'_';
    std::u32string FText;  // the edit text; without a mask the plain text
    bool FModified = false;
};

}  // namespace kvt
