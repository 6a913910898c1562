/*
 * Keeps a multi-line edit's text and its list of lines in step, and turns caret offsets into line
 * and column and back. A new text reaches TextChanged, which has SplitText rebuild FLineList; a
 * change through TMemoStrings edits FLineList first, and StoreLines then joins it and calls
 * SetText. FStoring marks that second path so the list isn't split again while it is the source,
 * and FLinesUpdating holds the write back during a batch. The key handlers work on the same text
 * and treat a CRLF pair as one step.
 */
#include "ui/Memo.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "ui/Utf8Chars.h"

namespace kvt {

const TTypeInfo& ScrollStyleTypeInfo() {
    // The names stand in the order of the enumerators, so index 2 is ssVertical in both; keep the
    // two in step.
    static const TTypeInfo t{
        "TScrollStyle", tkEnumeration, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}, nullptr};
    return t;
}

// ---- TMemoStrings ---------------------------------------------------------------------------

const TClassInfo& TMemoStrings::StaticClassInfo() {
    static const TClassInfo info("TMemoStrings", &TStrings::StaticClassInfo(), TClassDescription{});
    return info;
}

int TMemoStrings::Count() const {
    return static_cast<int>(FMemo.FLineList.size());
}

std::string TMemoStrings::Get(int index) const {
    CheckIndex(index);
    return FMemo.FLineList[static_cast<std::size_t>(index)];
}

void TMemoStrings::Put(int index, const std::string& s) {
    CheckIndex(index);
    FMemo.FLineList[static_cast<std::size_t>(index)] = s;
    FMemo.StoreLines();
}

void TMemoStrings::Insert(int index, const std::string& s) {
    CheckIndex(index, true);
    FMemo.FLineList.insert(FMemo.FLineList.begin() + index, s);
    FMemo.StoreLines();
}

void TMemoStrings::Delete(int index) {
    CheckIndex(index);
    FMemo.FLineList.erase(FMemo.FLineList.begin() + index);
    FMemo.StoreLines();
}

void TMemoStrings::Clear() {
    FMemo.FLineList.clear();
    FMemo.StoreLines();
}

// During an update StoreLines returns at once, so edits collect in FLineList while Text() still
// holds the old text. Ending the update writes them all in one SetText.
void TMemoStrings::SetUpdateState(bool updating) {
    FMemo.FLinesUpdating = updating;
    if (!updating) FMemo.StoreLines();
}

// ---- TCustomMemo ----------------------------------------------------------------------------

const TClassInfo& TCustomMemo::StaticClassInfo() {
    static const TClassInfo info("TCustomMemo", &TCustomEdit::StaticClassInfo(), TClassDescription{});
    return info;
}

TCustomMemo::TCustomMemo(TComponent* owner)
    : TCustomEdit(owner), FLines(std::make_unique<TMemoStrings>(*this)) {
    SetBounds(Left(), Top(), 185, 89);
    SetAutoSize(false);
    // A multi-line edit keeps the caret where it was when it gets the focus.
    SetAutoSelect(false);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetLines(TStrings* lines) {
    // Null and the memo's own list leave the lines as they are.
    if (lines && lines != FLines.get()) FLines->Assign(lines);
}

void TCustomMemo::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    PeerPropertyChanged("WordWrap");
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
    if (value == FScrollBars) return;
    FScrollBars = value;
    PeerPropertyChanged("ScrollBars");
}

// "a\r\nb" and "a\r\nb\r\n" both give two lines, "\r\n\r\n" gives two empty ones, and an empty
// text gives none. Scanning bytes is enough, since CR and LF never occur inside a multi-byte UTF-8
// character.
void TCustomMemo::SplitText() {
    FLineList.clear();
    const std::string& t = Text();
    std::size_t start = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\r' && t[i] != '\n') continue;
        FLineList.push_back(t.substr(start, i - start));
        // Skips the LF of a CRLF so the pair ends one line, not two.
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A break at the very end closes the last line rather than opening an empty one.
    if (start < t.size()) FLineList.push_back(t.substr(start));
}

// Each line gets a break, the last one too: "a" and "b" become "a\r\nb\r\n". That final break is
// what lets a trailing empty line survive a later split.
void TCustomMemo::StoreLines() {
    if (FLinesUpdating) return;
    std::string text;
    for (const std::string& line : FLineList) {
        text += line;
        text += "\r\n";
    }
    FStoring = true;
    try {
        SetText(text);
    } catch (...) {
        // Left set, the flag would stop TextChanged from splitting later texts.
        FStoring = false;
        throw;
    }
    FStoring = false;
    // The case rule may have changed the text the lines were built from.
    if (Text() != text) SplitText();
}

void TCustomMemo::TextChanged() {
    if (!FStoring) SplitText();
    TCustomEdit::TextChanged();
}

int TCustomMemo::LineStart(int line) const {
    std::u32string chars = Utf8ToChars(Text());
    int current = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (current == line) return static_cast<int>(i);
        if (chars[i] != U'\r' && chars[i] != U'\n') continue;
        if (chars[i] == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') ++i;
        ++current;
    }
    return static_cast<int>(chars.size());
}

TPoint TCustomMemo::CaretPos() const {
    std::u32string chars = Utf8ToChars(Text());
    // The caret is taken as the end of the selection, limited to the text.
    int caret = std::min(SelStart() + SelLength(), static_cast<int>(chars.size()));
    TPoint p;
    for (int i = 0; i < caret; ++i) {
        char32_t c = chars[static_cast<std::size_t>(i)];
        if (c == U'\r' || c == U'\n') {
            // Only a pair wholly before the caret is skipped as one; a caret between CR and LF
            // already counts as column 0 of the next line.
            if (c == U'\r' && i + 1 < caret && chars[static_cast<std::size_t>(i) + 1] == U'\n') ++i;
            ++p.Y;
            p.X = 0;
        } else {
            ++p.X;
        }
    }
    return p;
}

void TCustomMemo::SetCaretPos(TPoint pos) {
    int lines = static_cast<int>(FLineList.size());
    // Y may equal the line count, which stands for the end of the text and has length 0.
    int line = std::clamp(pos.Y, 0, std::max(lines, 0));
    int length =
        line < lines ? static_cast<int>(Utf8ToChars(FLineList[static_cast<std::size_t>(line)]).size()) : 0;
    SetSelStart(LineStart(line) + std::clamp(pos.X, 0, length));
}

bool TCustomMemo::WantsKey(int key, TShiftState shift) const {
    if (shift & (ssCtrl | ssAlt)) return false;
    if (key == VK_RETURN) return FWantReturns;
    if (key == VK_TAB) return FWantTabs;
    return false;
}

void TCustomMemo::InsertTyped(const std::string& s) {
    if (ReadOnly()) return;
    // The limit is in ANSI bytes after the selection is replaced. With a limit of 10 and 9 bytes
    // present, a CRLF makes 11 and is refused whole; with one byte selected it makes 10 and fits.
    if (MaxLength() > 0 &&
        AnsiByteLength(Text()) - AnsiByteLength(SelText()) + AnsiByteLength(s) > MaxLength())
        return;
    SetSelText(s);
    SetModified(true);
}

void TCustomMemo::KeyDown(int& key, TShiftState shift) {
    std::u32string chars = Utf8ToChars(Text());
    auto isBreak = [&](int at) {
        return at >= 0 && at + 1 < static_cast<int>(chars.size()) &&
               chars[static_cast<std::size_t>(at)] == U'\r' &&
               chars[static_cast<std::size_t>(at) + 1] == U'\n';
    };
    switch (key) {
        case VK_UP:
        case VK_DOWN: {
            TPoint p = CaretPos();
            p.Y += key == VK_UP ? -1 : 1;
            // Up on the first line gives -1 and moves nothing; SetCaretPos limits Down and fits
            // the column to a shorter line.
            if (p.Y >= 0) SetCaretPos(p);
            return;
        }
        case VK_HOME:
            SetCaretPos({0, CaretPos().Y});
            return;
        case VK_END:
            // The huge column is cut to the line's length before the line start is added, so the
            // sum can't overflow.
            SetCaretPos({0x7FFFFFFF, CaretPos().Y});
            return;
        case VK_TAB:
            // Tab types no character of its own; a memo that wants it inserts one here.
            if (FWantTabs && !(shift & (ssCtrl | ssAlt))) {
                InsertTyped("\t");
                key = 0;
            }
            return;
        case VK_DELETE:
            // A line break goes as a whole.
            if (SelLength() == 0 && isBreak(SelStart()) && !ReadOnly()) SetSelLength(2);
            break;
        default:
            break;
    }
    // The caret before the key tells the direction afterwards. In "ab\r\nc", Right from 2 lands on
    // 3 and goes on to 4, and Left from 4 lands on 3 and goes on to 2.
    int before = SelStart() + SelLength();
    TCustomEdit::KeyDown(key, shift);
    // The caret never stops between CR and LF.
    if ((key == VK_LEFT || key == VK_RIGHT) && SelLength() == 0 && isBreak(SelStart() - 1))
        SetSelStart(SelStart() + (SelStart() < before ? -1 : 1));
}

void TCustomMemo::KeyPress(char32_t& key) {
    if (key == U'\r' || key == U'\n') {
        if (FWantReturns) InsertTyped("\r\n");
        // Cleared even when returns are not wanted, so the inherited handler never sees a bare CR
        // or LF.
        key = 0;
        return;
    }
    if (key == U'\t') {
        key = 0;  // inserted by the key down
        return;
    }
    // Selects the CRLF before the caret so that the inherited Backspace meets both characters as a
    // selection: in "ab\r\nc" with the caret at 4, it selects 2 to 4.
    if (key == U'\b' && SelLength() == 0 && SelStart() >= 2 && !ReadOnly()) {
        std::u32string chars = Utf8ToChars(Text());
        auto at = static_cast<std::size_t>(SelStart());
        if (at <= chars.size() && chars[at - 2] == U'\r' && chars[at - 1] == U'\n') {
            SetSelStart(SelStart() - 2);
            SetSelLength(2);
        }
    }
    TCustomEdit::KeyPress(key);
}

// ---- TMemo ----------------------------------------------------------------------------------

const TClassInfo& TMemo::StaticClassInfo() {
    static const TClassInfo info(
        "TMemo", &TCustomMemo::StaticClassInfo(), DescribeClass<TMemo>([](TClassBuilder<TMemo>& c) {
            c.Creatable();
            // Lines and Text are two entries over one value, so writing either changes what the
            // other returns.
            c.Object("Lines", &TMemo::Lines, &TMemo::SetLines);
            c.String("Text", &TMemo::Text, [](TMemo* m, const std::string& v) { m->SetText(v); });
            c.Boolean("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly);
            c.Integer("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength);
            c.Boolean("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap);
            c.Enum("ScrollBars", ScrollStyleTypeInfo(), &TMemo::ScrollBars, &TMemo::SetScrollBars);
            c.Boolean("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns);
            c.Boolean("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs);
            c.Enum("CharCase", EditCharCaseTypeInfo(), &TMemo::CharCase, &TMemo::SetCharCase);
            c.Event("OnChange", "TNotifyEvent", &TMemo::OnChange);
        }));
    return info;
}

TMemo::TMemo(TComponent* owner) : TCustomMemo(owner) {}

}  // namespace kvt
