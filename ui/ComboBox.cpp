/*
 * Keeps a selected index, a text and a caret in step with an item list that can change underneath
 * them. The list calls back into ItemsChanged; program calls go through SetItemIndex and SetText
 * and raise no selection events; keys go through KeyDown and KeyPress to SelectItem,
 * ReplaceSelection or SearchByPrefix, which do. While the component loads, index and text are just
 * stored, and Loaded settles them against the items. Positions in the text count characters, not
 * UTF-8 bytes.
 */
#include "ui/ComboBox.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/SysUtils.h"
#include "ui/Canvas.h"
#include "ui/ListItemPaint.h"
#include "ui/Utf8Chars.h"

namespace kvt {

// The names stand in the order of the TComboBoxStyle values, so a new style has to go to the same
// place in both.
const TTypeInfo& ComboBoxStyleTypeInfo() {
    static const TTypeInfo t{
        "TComboBoxStyle",
        tkEnumeration,
        {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"},
        nullptr};
    return t;
}

const TClassInfo& TCustomComboBox::StaticClassInfo() {
    static const TClassInfo info("TCustomComboBox", &TWinControl::StaticClassInfo(), TClassDescription{});
    return info;
}

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner),
      FItems(std::make_unique<TControlStrings>([this](int i, bool ins) { ItemsChanged(i, ins); })) {
    SetTabStop(true);
    SetBounds(0, 0, 145, 21);
    SetParentColor(false);
    SetColor(clWindow);
    // Without csSetCaption, SetName does not carry a changed component name over into the text.
    SetControlStyle(ControlStyle() & ~csSetCaption);
}

TCustomComboBox::~TCustomComboBox() = default;

// Moves the selection along with its item. With item 3 selected, an insertion at 1 makes it 4, a
// deletion at 1 makes it 2, and a deletion at 3 or a cleared list makes it -1.
void TCustomComboBox::ItemsChanged(int index, bool inserted) {
    if (IsLoading()) return;
    if (index < 0) {
        FItemIndex = -1;
    } else if (inserted) {
        // An insertion at the selected position itself pushes the selected item down, hence <= and
        // not <.
        if (FItemIndex >= 0 && index <= FItemIndex) ++FItemIndex;
    } else if (index == FItemIndex) {
        FItemIndex = -1;
    } else if (index < FItemIndex) {
        --FItemIndex;
    }
    // FItemIndex must be adjusted by now, because the text is read back from the list with it. A
    // style with an edit keeps what the user typed.
    if (!HasEdit()) SetTextSilently(FItemIndex >= 0 ? FItems->Get(FItemIndex) : "");
    PeerPropertyChanged("Items");
}

void TCustomComboBox::SetItems(TStrings* items) {
    if (items != FItems.get()) FItems->Assign(items);
}

// Stores the text through the base class, so the SetText override with its item lookup is not
// entered again, and puts the caret at the end. "zoë" is four bytes but three characters, so
// FSelStart becomes 3.
void TCustomComboBox::SetTextSilently(const std::string& text) {
    if (text != Text()) TWinControl::SetText(text);
    FSelStart = static_cast<int>(Utf8ToChars(text).size());
    FSelLength = 0;
}

void TCustomComboBox::SetItemIndex(int index) {
    if (IsLoading()) {
        // The items may still be to come.
        FPendingItemIndex = index;
        return;
    }
    // With three items, 3 and -5 both end as -1, which also empties the text.
    if (index < -1 || index >= FItems->Count()) index = -1;
    FItemIndex = index;
    SetTextSilently(index >= 0 ? FItems->Get(index) : "");
    PeerPropertyChanged("ItemIndex");
}

void TCustomComboBox::SetText(const std::string& text) {
    if (IsLoading()) {
        // The text is kept unchecked here; Loaded looks it up among the items.
        TWinControl::SetText(text);
        return;
    }
    int found = FItems->IndexOf(text);
    if (!HasEdit()) {
        // Without an edit the text can only be one of the items.
        if (found >= 0) SetItemIndex(found);
        return;
    }
    // With an edit the text need not be an item: it stays, and the index is then -1.
    FItemIndex = found;
    SetTextSilently(text);
}

void TCustomComboBox::Clear() {
    FItems->Clear();
    // ItemsChanged has already reset the index, but it leaves the text of an edit alone; this call
    // empties that as well.
    SetItemIndex(-1);
}

// A stored index that fits the items wins over a stored text. Otherwise the text is looked up, and
// a style without an edit drops a text that is no item.
void TCustomComboBox::Loaded() {
    TWinControl::Loaded();
    int index = FPendingItemIndex;
    // Reset before use, so the index is applied a single time.
    FPendingItemIndex = -1;
    if (index >= 0 && index < FItems->Count()) {
        SetItemIndex(index);
    } else if (!Text().empty()) {
        std::string text = Text();
        FItemIndex = FItems->IndexOf(text);
        if (!HasEdit()) SetTextSilently(FItemIndex >= 0 ? FItems->Get(FItemIndex) : "");
    }
}

void TCustomComboBox::SetStyle(TComboBoxStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    // Leaving an edit style drops free text: with "abc" typed and no matching item, the text
    // becomes empty.
    if (!HasEdit() && !IsLoading()) SetTextSilently(FItemIndex >= 0 ? FItems->Get(FItemIndex) : "");
    PeerPropertyChanged("Style");
}

void TCustomComboBox::SetSorted(bool value) {
    if (value == FSorted) return;
    FSorted = value;
    // Sorting moves the selected item; the selection follows it.
    int selected = FItemIndex;
    TObject* marker = nullptr;
    std::string text;
    if (selected >= 0) {
        text = FItems->Get(selected);
        marker = FItems->GetObject(selected);
    }
    FItems->SetSorted(value);
    if (selected >= 0) {
        // The item is recognised by its text and its object together, so equal texts with
        // different objects are told apart. With "b", "a" and "b" selected, sorting moves the
        // index from 0 to 1.
        for (int i = 0; i < FItems->Count(); ++i) {
            if (FItems->Get(i) == text && FItems->GetObject(i) == marker) {
                FItemIndex = i;
                break;
            }
        }
    }
    PeerPropertyChanged("Items");
}

void TCustomComboBox::SetItemHeight(int value) {
    if (value > 0) FItemHeight = value;
    PeerPropertyChanged("ItemHeight");
}

void TCustomComboBox::SetDroppedDown(bool value) {
    if (value == FDroppedDown) return;
    // The flag changes before the event, so a handler already sees the new state. The test above
    // keeps a repeated call from raising the event twice.
    FDroppedDown = value;
    PeerPropertyChanged("DroppedDown");
    if (value)
        OnDropDown(this);
    else
        OnCloseUp(this);
}

// Also collapses the selection, so SelLength has to be set after SelStart.
void TCustomComboBox::SetSelStart(int pos) {
    int n = static_cast<int>(Utf8ToChars(Text()).size());
    FSelStart = std::clamp(pos, 0, n);
    FSelLength = 0;
}

void TCustomComboBox::SetSelLength(int length) {
    int n = static_cast<int>(Utf8ToChars(Text()).size());
    // The upper limit keeps FSelStart + FSelLength within the text, which the second substr in
    // ReplaceSelection relies on.
    FSelLength = std::clamp(length, 0, n - FSelStart);
}

void TCustomComboBox::SelectAll() {
    FSelStart = 0;
    FSelLength = static_cast<int>(Utf8ToChars(Text()).size());
}

// Picking the item that is already selected raises nothing. Index and text are set before the
// events, so handlers read the new selection.
void TCustomComboBox::SelectItem(int index) {
    if (index < 0 || index >= FItems->Count() || index == FItemIndex) return;
    FItemIndex = index;
    SetTextSilently(FItems->Get(index));
    // With the whole text selected, the next typed character replaces it.
    if (HasEdit()) SelectAll();
    PeerPropertyChanged("ItemIndex");
    TWinControl::Click();
    Select();
}

void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::Change() {
    if (!IsLoading()) OnChange(this);
}

int TCustomComboBox::MeasureItem(int index) {
    // Preset with the fixed height, which stays in force when the handler sets nothing.
    int height = FItemHeight;
    if (FStyle == csOwnerDrawVariable) OnMeasureItem(this, index, height);
    return height;
}

void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    if (IsOwnerDraw() && OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    if (!FCanvas || index < 0 || index >= FItems->Count()) return;
    DrawListItemText(*FCanvas, Font(), Color(), rect, FItems->Get(index), (state & odSelected) != 0);
}

bool TCustomComboBox::WantsKey(int key, TShiftState) const {
    // An open list takes Enter and Escape to close itself.
    return FDroppedDown && (key == VK_RETURN || key == VK_ESCAPE);
}

void TCustomComboBox::FocusGained() {
    FSearch.clear();
    if (HasEdit()) SelectAll();
}

void TCustomComboBox::FocusLost() {
    FSearch.clear();
    SetDroppedDown(false);
}

// Setting key to 0 marks it as handled, which DoKeyDown reports to its caller. List movement is
// tried first, then caret movement for the styles with an edit.
void TCustomComboBox::KeyDown(int& key, TShiftState shift) {
    // Keys that type nothing end the search by prefix; character keys continue it.
    bool typing = key == VK_SPACE || (key >= '0' && key <= 'Z') || key == 0xE5 || key == VK_SHIFT ||
                  key == VK_CONTROL || key == VK_MENU;
    if (!typing) FSearch.clear();
    if ((key == VK_DOWN && (shift & ssAlt)) || (key == VK_F4 && shift == 0)) {
        key = 0;
        // The simple style takes the key as well but has no list to open.
        if (FStyle != csSimple) SetDroppedDown(!FDroppedDown);
        return;
    }
    if (FDroppedDown && (key == VK_RETURN || key == VK_ESCAPE)) {
        key = 0;
        SetDroppedDown(false);
        return;
    }
    if (shift & (ssAlt | ssCtrl)) return;
    int count = FItems->Count();
    // -2 means the key moves nothing in the list. -1 cannot serve for that, since Up from item 0
    // yields it before clamping.
    int target = -2;
    switch (key) {
        case VK_DOWN:
            target = FItemIndex < 0 ? 0 : FItemIndex + 1;
            break;
        case VK_UP:
            target = FItemIndex < 0 ? 0 : FItemIndex - 1;
            break;
        case VK_NEXT:
            // With a DropDownCount of 8, item 2 leads to 9; in a list of six items the clamp makes
            // that 5.
            target = FItemIndex < 0 ? 0 : FItemIndex + FDropDownCount - 1;
            break;
        case VK_PRIOR:
            target = FItemIndex < 0 ? 0 : FItemIndex - FDropDownCount + 1;
            break;
        case VK_HOME:
            // With an edit, Home and End fall through to the second switch and move the caret.
            if (!HasEdit()) target = 0;
            break;
        case VK_END:
            if (!HasEdit()) target = count - 1;
            break;
        default:
            break;
    }
    if (target != -2) {
        key = 0;
        if (count > 0) SelectItem(std::clamp(target, 0, count - 1));
        return;
    }
    if (!HasEdit()) return;
    int n = static_cast<int>(Utf8ToChars(Text()).size());
    int caret = FSelStart + FSelLength;
    switch (key) {
        case VK_LEFT:
            SetSelStart(FSelLength > 0 ? FSelStart : caret - 1);
            break;
        case VK_RIGHT:
            SetSelStart(caret + 1);
            break;
        case VK_HOME:
            SetSelStart(0);
            break;
        case VK_END:
            SetSelStart(n);
            break;
        case VK_DELETE:
            // With nothing selected, the character after the caret is selected first, so one path
            // does both deletions.
            if (FSelLength == 0 && FSelStart < n) FSelLength = 1;
            if (FSelLength > 0) ReplaceSelection(U"");
            break;
        default:
            return;
    }
    key = 0;
}

void TCustomComboBox::KeyPress(char32_t& key) {
    char32_t ch = key;
    if (!HasEdit()) {
        if (ch >= 0x20 && ch != 0x7F) {
            key = 0;
            SearchByPrefix(ch);
        }
        return;
    }
    if (ch == U'\b') {
        key = 0;
        // Backspace selects the character before the caret: "abc" with the caret at 3 becomes
        // start 2, length 1, then "ab".
        if (FSelLength == 0 && FSelStart > 0) {
            --FSelStart;
            FSelLength = 1;
        }
        if (FSelLength > 0) ReplaceSelection(U"");
        return;
    }
    if (ch < 0x20 || ch == 0x7F) return;
    key = 0;
    ReplaceSelection(std::u32string(1, ch));
}

// Replaces the selected characters and leaves the caret behind the insertion. "abcd" with start 1,
// length 2 and "x" inserted gives "axd" with the caret at 2. Deletions pass an empty insert and
// skip the length limit, so a text that is too long can still be shortened.
void TCustomComboBox::ReplaceSelection(const std::u32string& insert) {
    std::u32string chars = Utf8ToChars(Text());
    std::u32string result = chars.substr(0, static_cast<std::size_t>(FSelStart)) + insert +
                            chars.substr(static_cast<std::size_t>(FSelStart + FSelLength));
    std::string text = CharsToUtf8(result);
    // A typed character that does not fit is refused.
    if (FMaxLength > 0 && !insert.empty() && AnsiByteLength(text) > FMaxLength) return;
    int caret = FSelStart + static_cast<int>(insert.size());
    FItemIndex = FItems->IndexOf(text);
    // The override would put the caret at the end; the base call leaves it to the lines below.
    TWinControl::SetText(text);
    FSelStart = caret;
    FSelLength = 0;
    Change();
}

// First tries to extend the prefix typed so far, then starts over with the new character alone.
// Without any match the selection and the search stay as they were.
void TCustomComboBox::SearchByPrefix(char32_t ch) {
    int count = FItems->Count();
    if (count == 0) return;
    auto matches = [&](int i, const std::u32string& prefix) {
        std::string item = UpperCase(FItems->Get(i));
        std::string want = UpperCase(CharsToUtf8(prefix));
        return item.compare(0, want.size(), want) == 0;
    };
    auto find = [&](int from, const std::u32string& prefix) {
        for (int k = 0; k < count; ++k) {
            // Wraps round: with four items and from 3 the order is 3, 0, 1, 2. A from equal to
            // count starts at 0.
            int i = (from + k) % count;
            if (matches(i, prefix)) return i;
        }
        return -1;
    };
    int start = FItemIndex < 0 ? 0 : FItemIndex;
    std::u32string longer = FSearch + ch;
    // Starts at the selected item itself, as it may match the longer prefix too: "Bar", reached by
    // b, stays selected when a follows.
    int found = FSearch.empty() ? -1 : find(start, longer);
    if (found >= 0) {
        FSearch = longer;
    } else {
        // A new beginning: the next item starting with the character, so pressing it again cycles.
        std::u32string single(1, ch);
        found = find(FItemIndex < 0 ? 0 : FItemIndex + 1, single);
        if (found < 0) return;
        FSearch = single;
    }
    if (found != FItemIndex) SelectItem(found);
}

const TClassInfo& TComboBox::StaticClassInfo() {
    static const TClassInfo info(
        "TComboBox", &TCustomComboBox::StaticClassInfo(),
        DescribeClass<TComboBox>([](TClassBuilder<TComboBox>& c) {
            c.Creatable();
            c.Enum("Style", ComboBoxStyleTypeInfo(), &TComboBox::Style, &TComboBox::SetStyle);
            c.Integer("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount);
            c.Integer("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight);
            c.Integer("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength);
            c.Boolean("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted);
            c.String("Text", &TComboBox::Text, [](TComboBox* b, const std::string& v) { b->SetText(v); });
            c.Object("Items", &TComboBox::Items, &TComboBox::SetItems);
            // While loading, ItemIndex and Text may be set before Items, since Loaded resolves
            // them afterwards.
            c.Integer("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex);
            c.Event("OnChange", "TNotifyEvent", &TComboBox::OnChange);
            c.Event("OnSelect", "TNotifyEvent", &TComboBox::OnSelect);
            c.Event("OnDropDown", "TNotifyEvent", &TComboBox::OnDropDown);
            c.Event("OnCloseUp", "TNotifyEvent", &TComboBox::OnCloseUp);
            c.Event("OnDrawItem", "TDrawItemEvent", &TComboBox::OnDrawItem);
            c.Event("OnMeasureItem", "TMeasureItemEvent", &TComboBox::OnMeasureItem);
        }));
    return info;
}

TComboBox::TComboBox(TComponent* owner) : TCustomComboBox(owner) {}

}  // namespace kvt
