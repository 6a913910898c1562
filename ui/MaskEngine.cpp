/*
 * Holds a text under an edit mask and applies the mask's rules to typing, deleting and whole-text
 * assignment. SetEditMask parses the mask into one entry per picture position, and while a mask is
 * set FText has exactly that many characters, with literals and blanks in place; the index-based
 * methods depend on this. RawText takes the typed characters out of the picture, FormatRaw lays
 * them into a picture again, and PadFields does so for text that carries its own separators. The
 * editing calls receive the cursor by reference and move it across literals.
 */
#include "ui/MaskEngine.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "ui/Utf8Chars.h"

namespace kvt {

namespace {

bool IsDigit(char32_t ch) {
    return ch >= U'0' && ch <= U'9';
}

// Decides by code ranges, so scripts without upper and lower case count as letters too.
bool IsLetter(char32_t ch) {
    if ((ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z')) return true;
    if (ch < 0x80) return false;
    if (ch >= 0xC0 && ch <= 0x24F) return ch != 0xD7 && ch != 0xF7;         // Latin, without × and ÷
    if (ch >= 0x370 && ch <= 0x52F) return ch != 0x37E && ch != 0x387;      // Greek, Cyrillic
    if (ch >= 0x3041 && ch <= 0x30FF) return ch != 0x30A0 && ch != 0x30FB;  // kana
    if (ch >= 0x3400 && ch <= 0x4DBF) return true;
    if (ch >= 0x4E00 && ch <= 0x9FFF) return true;
    if (ch >= 0xAC00 && ch <= 0xD7A3) return true;
    if (ch >= 0xF900 && ch <= 0xFAFF) return true;
    if (ch >= 0xFF21 && ch <= 0xFF3A) return true;  // full-width Latin
    if (ch >= 0xFF41 && ch <= 0xFF5A) return true;
    return ch >= 0x20000 && ch <= 0x3FFFD;
}

char32_t ToUpper(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') return ch - 32;
    // In the ranges handled here, small and capital letters lie 32 apart. The range stops at 0xFE
    // because the capital of ÿ (0xFF) is not 32 below it, and 0xF7 is the division sign.
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return ch - 32;
    // 0x3C2 is the final sigma; 32 below it there is no letter, so it stays as it is.
    if (ch >= 0x3B1 && ch <= 0x3C9 && ch != 0x3C2) return ch - 32;
    if (ch >= 0x430 && ch <= 0x44F) return ch - 32;
    if (ch >= 0xFF41 && ch <= 0xFF5A) return ch - 32;
    return ch;
}

char32_t ToLower(char32_t ch) {
    if (ch >= U'A' && ch <= U'Z') return ch + 32;
    if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return ch + 32;
    if (ch >= 0x391 && ch <= 0x3A9 && ch != 0x3A2) return ch + 32;
    if (ch >= 0x410 && ch <= 0x42F) return ch + 32;
    if (ch >= 0xFF21 && ch <= 0xFF3A) return ch + 32;
    return ch;
}

}  // namespace

TMaskEngine::TMaskEngine(std::string_view editMask) {
    SetEditMask(editMask);
}

void TMaskEngine::SetEditMask(std::string_view editMask) {
    if (editMask == FEditMask) return;
    // Must come before the members change, because RawText reads the old positions, direction and
    // blank character.
    const std::u32string raw = IsMasked() ? RawText() : FText;

    FEditMask = std::string(editMask);
    FPositions.clear();
    FSaveLiterals = true;
    FReverse = false;
    FBlank = U'_';

    const std::u32string chars = Utf8ToChars(editMask);
    const int n = static_cast<int>(chars.size());
    std::vector<bool> escaped(chars.size(), false);
    // A backslash that is itself escaped does not escape what follows: after two backslashes, a 0
    // is still a digit position.
    for (int i = 1; i < n; ++i) escaped[i] = chars[i - 1] == U'\\' && !escaped[i - 1];

    // The two trailing fields are only recognised among the last four characters.
    int sep1 = -1, sep2 = -1;
    // For 00/00;1;_ (nine characters) the scan covers indexes 5 to 8 and finds the separators at 5
    // and 7. The mask proper is then the first five characters, literals are kept, and the blank
    // is the underscore.
    if (n >= 4) {
        for (int i = n - 4; i < n; ++i) {
            if (chars[i] != U';' || escaped[i]) continue;
            if (sep1 < 0)
                sep1 = i;
            else if (sep2 < 0)
                sep2 = i;
        }
    }
    // Any character but 0 keeps the literals in Text. An empty field, as in ";;", leaves the
    // default, which also keeps them.
    if (sep1 >= 0 && sep1 + 1 < n && sep1 + 1 != sep2) FSaveLiterals = chars[sep1 + 1] != U'0';
    if (sep2 >= 0 && sep2 == n - 2) FBlank = chars[n - 1];
    const int maskEnd = sep1 >= 0 ? sep1 : n;

    TCase currentCase = caNoChange;
    for (int i = 0; i < maskEnd; ++i) {
        const char32_t c = chars[i];
        if (escaped[i]) {
            FPositions.push_back({pkLiteral, c, currentCase});
            continue;
        }
        switch (c) {
            case U'\\':
                // Adds no position; its effect is already recorded in escaped for the next
                // character.
                break;
            case U'!':
                FReverse = true;
                break;
            case U'>':
                // "<>" switches conversion off.
                currentCase = (i > 0 && chars[i - 1] == U'<' && !escaped[i - 1]) ? caNoChange : caUpper;
                break;
            case U'<':
                currentCase = caLower;
                break;
            case U'/':
                FPositions.push_back({pkDateSep, c, currentCase});
                break;
            case U':':
                FPositions.push_back({pkTimeSep, c, currentCase});
                break;
            case U'_':
                // An unescaped underscore in the mask stands for a fixed space, whatever the blank
                // character is.
                FPositions.push_back({pkLiteral, U' ', currentCase});
                break;
            case U'L':
            case U'A':
            case U'C':
            case U'0':
                FPositions.push_back({pkRequired, c, currentCase});
                break;
            case U'l':
            case U'a':
            case U'c':
            case U'9':
            case U'#':
                FPositions.push_back({pkOptional, c, currentCase});
                break;
            default:
                FPositions.push_back({pkLiteral, c, currentCase});
                break;
        }
    }

    if (IsMasked()) {
        // The raw text has no literals left in it, so it is laid into the new input positions in
        // order; what does not fit is dropped.
        FText = FormatRaw(raw, FBlank);
    } else {
        FText = raw;
    }
    FModified = false;
}

char32_t TMaskEngine::LiteralAt(int pos) const {
    const TPosition& p = FPositions[pos];
    // Looked up on each call instead of being stored at parse time, so pictures built later follow
    // a changed setting. The cast keeps a separator above 0x7F from being sign-extended into a
    // huge code. The caller must pass a valid position.
    if (p.Kind == pkDateSep) return static_cast<unsigned char>(FormatSettings().DateSeparator);
    if (p.Kind == pkTimeSep) return static_cast<unsigned char>(FormatSettings().TimeSeparator);
    return p.MaskChar;
}

bool TMaskEngine::IsLiteralPos(int pos) const {
    if (pos < 0 || pos >= MaxChars()) return false;
    const TPosKind k = FPositions[pos].Kind;
    return k == pkLiteral || k == pkDateSep || k == pkTimeSep;
}

bool TMaskEngine::IsInputPos(int pos) const {
    // The position just past the end is neither literal nor input, so callers can probe it without
    // a bounds check of their own.
    if (pos < 0 || pos >= MaxChars()) return false;
    return !IsLiteralPos(pos);
}

bool TMaskEngine::IsRequiredPos(int pos) const {
    return pos >= 0 && pos < MaxChars() && FPositions[pos].Kind == pkRequired;
}

bool TMaskEngine::IsBlankAt(int pos) const {
    return FText[pos] == FBlank;
}

// The search includes pos itself and gives MaxChars() when nothing is found, which is the cursor
// position after the last character. PrevInputPos excludes pos and gives -1 instead.
int TMaskEngine::NextInputPos(int pos) const {
    for (int p = std::max(pos, 0); p < MaxChars(); ++p)
        if (IsInputPos(p)) return p;
    return MaxChars();
}

int TMaskEngine::PrevInputPos(int pos) const {
    for (int p = std::min(pos, MaxChars()) - 1; p >= 0; --p)
        if (IsInputPos(p)) return p;
    return -1;
}

int TMaskEngine::CursorRight(int pos) const {
    if (!IsMasked()) return std::min(pos + 1, static_cast<int>(FText.size()));
    if (pos >= MaxChars()) return MaxChars();
    // Under 00/00 the cursor goes from 1 to 3, skipping the separator at 2; CursorLeft takes it
    // from 3 back to 1.
    return NextInputPos(std::max(pos, -1) + 1);
}

int TMaskEngine::CursorLeft(int pos) const {
    if (!IsMasked()) return std::max(pos - 1, 0);
    const int p = PrevInputPos(pos);
    // With no input position further left the cursor stays where it is, limited to the picture.
    return p >= 0 ? p : std::clamp(pos, 0, MaxChars());
}

std::string TMaskEngine::EditText() const {
    return CharsToUtf8(FText);
}

std::string TMaskEngine::BlankPicture() const {
    std::u32string out;
    for (int p = 0; p < MaxChars(); ++p) out.push_back(IsLiteralPos(p) ? LiteralAt(p) : FBlank);
    return CharsToUtf8(out);
}

void TMaskEngine::Clear() {
    if (IsMasked())
        FText = Utf8ToChars(BlankPicture());
    else
        FText.clear();
    FModified = false;
}

void TMaskEngine::SetEditText(std::string_view editText) {
    const std::u32string chars = Utf8ToChars(editText);
    if (!IsMasked()) {
        FText = chars;
    } else {
        FText.assign(FPositions.size(), FBlank);
        // Characters are matched by index. Whatever the given text has at a literal position is
        // ignored, missing ones stay blank and surplus ones are dropped.
        for (int p = 0; p < MaxChars(); ++p) {
            if (IsLiteralPos(p))
                FText[p] = LiteralAt(p);
            else if (p < static_cast<int>(chars.size()))
                FText[p] = chars[p];
        }
    }
    FModified = false;
}

std::u32string TMaskEngine::RawText() const {
    std::u32string raw;
    for (int p = 0; p < MaxChars(); ++p)
        if (IsInputPos(p)) raw.push_back(FText[p]);
    // Only the unfilled side is trimmed: the front under "!", otherwise the end. Blanks between
    // typed characters remain, so the later ones keep their places: 1_/3_ under 00/00 gives "1 3".
    if (FReverse) {
        std::size_t lead = 0;
        while (lead < raw.size() && raw[lead] == FBlank) ++lead;
        raw.erase(0, lead);
    } else {
        while (!raw.empty() && raw.back() == FBlank) raw.pop_back();
    }
    // Has to follow the trimming, which recognises unfilled positions by the blank character.
    std::replace(raw.begin(), raw.end(), FBlank, U' ');
    return raw;
}

// Fills the input positions with raw and leaves pad in the rest. With pad "_", the text 123 under
// 00/00 becomes 12/3_, and under "!" it becomes _1/23.
std::u32string TMaskEngine::FormatRaw(std::u32string_view raw, char32_t pad) const {
    std::u32string out(FPositions.size(), pad);
    std::vector<int> inputs;
    for (int p = 0; p < MaxChars(); ++p) {
        if (IsLiteralPos(p))
            out[p] = LiteralAt(p);
        else
            inputs.push_back(p);
    }
    const std::size_t count = std::min(raw.size(), inputs.size());
    if (FReverse) {
        // Right-aligned: the last characters fill the last positions; surplus at the front goes.
        for (std::size_t k = 0; k < count; ++k) out[inputs[inputs.size() - 1 - k]] = raw[raw.size() - 1 - k];
    } else {
        for (std::size_t k = 0; k < count; ++k) out[inputs[k]] = raw[k];
    }
    return out;
}

// Cuts the value at the mask's literals and puts each part into its own field. Under 00/00 the
// value 5/3 becomes 5_/3_, or _5/_3 under "!".
std::u32string TMaskEngine::PadFields(std::u32string_view value) const {
    // A complete picture (what Text gives back) goes in position by position, so typed characters
    // that look like literals cannot shift the fields.
    if (static_cast<int>(value.size()) == MaxChars()) {
        bool picture = true;
        for (int p = 0; p < MaxChars() && picture; ++p)
            if (IsLiteralPos(p) && value[p] != LiteralAt(p)) picture = false;
        if (picture) return std::u32string(value);
    }
    std::u32string out(FPositions.size(), FBlank);
    std::size_t vpos = 0;
    int fieldStart = 0;
    // Runs one step beyond the last position, because the final field may have no literal after it
    // to close it.
    for (int p = 0; p <= MaxChars(); ++p) {
        const bool end = p == MaxChars();
        if (!end && !IsLiteralPos(p)) continue;
        if (!end) out[p] = LiteralAt(p);
        const int fieldLen = p - fieldStart;
        std::size_t stop = end ? std::u32string_view::npos : value.find(LiteralAt(p), vpos);
        std::u32string_view segment;
        if (stop == std::u32string_view::npos) {
            const std::u32string_view rest = vpos < value.size() ? value.substr(vpos) : std::u32string_view{};
            // Under 00/00 the value 1234 has no separator and four characters for a field of two,
            // so it is spread over all the inputs and gives 12/34.
            if (!end && static_cast<int>(rest.size()) > fieldLen) {
                // No more literals in the text but more characters than this field holds: the
                // rest fills the remaining positions in order, so nothing typed is lost.
                std::vector<int> inputs;
                for (int q = fieldStart; q < MaxChars(); ++q) {
                    if (IsLiteralPos(q))
                        out[q] = LiteralAt(q);
                    else
                        inputs.push_back(q);
                }
                const std::size_t count = std::min(rest.size(), inputs.size());
                for (std::size_t k = 0; k < count; ++k) {
                    if (FReverse)
                        out[inputs[inputs.size() - 1 - k]] = rest[rest.size() - 1 - k];
                    else
                        out[inputs[k]] = rest[k];
                }
                return out;
            }
            segment = rest;
            // Leaves the remaining fields empty, but the loop goes on so that their literals are
            // still written.
            vpos = value.size();
        } else {
            segment = value.substr(vpos, stop - vpos);
            // Steps over the separator that was found, so it does not become part of the next
            // field.
            vpos = stop + 1;
        }
        // A short part is padded (at the front under "!"); a long one is cut (keeping its end
        // under "!").
        if (static_cast<int>(segment.size()) > fieldLen)
            segment = FReverse ? segment.substr(segment.size() - fieldLen) : segment.substr(0, fieldLen);
        // Under "!" a short part is pushed to the right end of its field; the positions before it
        // keep the blank.
        const int offset = FReverse ? fieldLen - static_cast<int>(segment.size()) : 0;
        for (std::size_t k = 0; k < segment.size(); ++k) out[fieldStart + offset + k] = segment[k];
        fieldStart = p + 1;
    }
    return out;
}

std::string TMaskEngine::Text() const {
    if (!IsMasked()) return CharsToUtf8(FText);
    const std::u32string raw = RawText();
    // Unfilled positions come out as spaces, not as the blank character. The picture 1_/__ gives
    // "1 /  " with literals, at the mask's full length, and just "1" without them.
    return CharsToUtf8(FSaveLiterals ? FormatRaw(raw, U' ') : raw);
}

void TMaskEngine::SetText(std::string_view text) {
    const std::u32string chars = Utf8ToChars(text);
    if (!IsMasked())
        FText = chars;
    else if (FSaveLiterals)
        FText = PadFields(chars);
    else
        FText = FormatRaw(chars, FBlank);
    FModified = false;
}

// Tests a character against the position's mask character and, when it fits, changes ch to the
// case in force there. The caller must therefore store ch after the call, not the character it
// passed in.
bool TMaskEngine::CharFits(int pos, char32_t& ch) const {
    if (!IsInputPos(pos) || ch < 0x20 || ch == 0x7F) return false;
    const TPosition& p = FPositions[pos];
    auto convertCase = [&] {
        if (p.Case == caUpper)
            ch = ToUpper(ch);
        else if (p.Case == caLower)
            ch = ToLower(ch);
    };
    switch (p.MaskChar) {
        case U'0':
        case U'9':
            return IsDigit(ch);
        case U'#':
            return IsDigit(ch) || ch == U' ' || ch == U'+' || ch == U'-';
        case U'C':
        case U'c':
            // Any printable character is accepted here; letters alone go through the case
            // conversion.
            if (IsLetter(ch)) convertCase();
            return true;
        case U'L':
        case U'l':
            if (!IsLetter(ch)) return false;
            convertCase();
            return true;
        case U'A':
        case U'a':
            if (IsDigit(ch)) return true;
            if (!IsLetter(ch)) return false;
            convertCase();
            return true;
        default:
            return false;
    }
}

bool TMaskEngine::InputChar(char32_t ch, int& cursor, int selLength) {
    if (!IsMasked()) {
        const int size = static_cast<int>(FText.size());
        cursor = std::clamp(cursor, 0, size);
        FText.erase(cursor, std::clamp(selLength, 0, size - cursor));
        FText.insert(FText.begin() + cursor, ch);
        ++cursor;
        FModified = true;
        return true;
    }
    cursor = std::clamp(cursor, 0, MaxChars());
    // The selection is blanked before the new character is judged, so it is gone even when the
    // character is refused.
    if (selLength > 0) DeleteRange(cursor, selLength);
    int pos = cursor;
    if (IsLiteralPos(pos)) {
        // Typing the literal under the cursor just moves past it and does not mark the text as
        // modified.
        if (ch == LiteralAt(pos)) {
            cursor = NextInputPos(pos);
            return true;
        }
        pos = NextInputPos(pos);
    }
    if (pos >= MaxChars()) return false;
    // CharFits may change the case, so it works on a copy; the separator tests below need the
    // character as typed.
    char32_t c = ch;
    if (CharFits(pos, c)) {
        FText[pos] = c;
        cursor = NextInputPos(pos + 1);
        FModified = true;
        return true;
    }
    // The separator the cursor was just moved over counts as typed, so "2005/03/01" typed in full
    // lands in the right fields.
    if (pos > 0 && IsLiteralPos(pos - 1) && LiteralAt(pos - 1) == ch) {
        // Under 0000/00/00 the fourth digit has already moved the cursor from 3 to 5, so the typed
        // slash matches position 4 and the cursor stays at 5.
        cursor = pos;
        return true;
    }
    // Typing the separator that comes next skips the rest of the current field.
    for (int q = pos + 1; q < MaxChars(); ++q) {
        if (!IsLiteralPos(q)) continue;
        if (LiteralAt(q) == ch) {
            cursor = NextInputPos(q);
            return true;
        }
        // Only the nearest literal is considered; a separator that appears further on does not
        // skip several fields.
        break;
    }
    // The cursor keeps its value here apart from the initial clamping, because the search worked
    // on pos.
    return false;
}

// A refused character is skipped and the rest still goes in: 12x34 typed from the start of an
// empty 00/00 gives 12/34 and returns false.
bool TMaskEngine::InputText(std::string_view text, int& cursor) {
    bool all = true;
    for (char32_t ch : Utf8ToChars(text))
        if (!InputChar(ch, cursor)) all = false;
    return all;
}

void TMaskEngine::DeleteRange(int start, int length) {
    if (length <= 0) return;
    if (!IsMasked()) {
        const int size = static_cast<int>(FText.size());
        start = std::clamp(start, 0, size);
        FText.erase(start, std::min(length, size - start));
        FModified = true;
        return;
    }
    // Under a mask nothing shifts: input positions in the range turn blank and literals stay. A
    // range that covers only literals leaves FModified alone.
    const int stop = std::min(MaxChars(), start + length);
    for (int p = std::max(start, 0); p < stop; ++p) {
        if (IsInputPos(p)) {
            FText[p] = FBlank;
            FModified = true;
        }
    }
}

void TMaskEngine::DeleteChar(int& cursor, int selLength) {
    const int limit = IsMasked() ? MaxChars() : static_cast<int>(FText.size());
    cursor = std::clamp(cursor, 0, limit);
    // The cursor does not move. If it stands on a literal with no selection, nothing is deleted.
    DeleteRange(cursor, selLength > 0 ? selLength : 1);
}

void TMaskEngine::Backspace(int& cursor, int selLength) {
    const int limit = IsMasked() ? MaxChars() : static_cast<int>(FText.size());
    cursor = std::clamp(cursor, 0, limit);
    if (selLength > 0) {
        DeleteRange(cursor, selLength);
        return;
    }
    // Steps back over literals to the previous input. In 12/34 with the cursor at 3, position 1 is
    // blanked, which gives 1_/34 with the cursor at 1.
    const int prev = IsMasked() ? PrevInputPos(cursor) : cursor - 1;
    if (prev < 0) return;
    DeleteRange(prev, 1);
    cursor = prev;
}

// Stops at the first required position that is unfilled and reports it in errorPos, which is left
// untouched on success. Optional positions are not examined.
bool TMaskEngine::Validate(int& errorPos) const {
    for (int p = 0; p < MaxChars(); ++p) {
        if (FPositions[p].Kind != pkRequired) continue;
        // A space fills only an any-character position.
        if (IsBlankAt(p) || (FText[p] == U' ' && FPositions[p].MaskChar != U'C')) {
            errorPos = p;
            return false;
        }
    }
    return true;
}

bool TMaskEngine::IsValid() const {
    int pos = 0;
    return Validate(pos);
}

void TMaskEngine::ValidateEdit() const {
    int pos = 0;
    // The exception carries the failing position, so a handler can place the cursor there.
    if (!Validate(pos)) throw EMaskError("Invalid input value. Use escape key to abandon changes", pos);
}

}  // namespace kvt
