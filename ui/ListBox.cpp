/*
 * Keeps a list's selection in step with its strings and turns mouse and key input into selection
 * changes. The strings report their changes to ItemsChanged, which holds FSelected at one flag per
 * item and shifts the focused index. Clicks and keys all end in UserSelect, which updates flags,
 * focus and anchor and then calls Click; the property setters change the same state without
 * calling Click. Both tell the peer through PeerPropertyChanged. Item positions are measured from
 * FTopIndex downwards, and hit testing uses the same heights.
 */
#include "ui/ListBox.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "ui/Canvas.h"
#include "ui/ListItemPaint.h"

namespace kvt {

const TTypeInfo& ListBoxStyleTypeInfo() {
    // The names stand in the order of the enumerators, so a name's position equals its value.
    static const TTypeInfo t{
        "TListBoxStyle", tkEnumeration, {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"}, nullptr};
    return t;
}

const TClassInfo& TCustomListBox::StaticClassInfo() {
    static const TClassInfo info("TCustomListBox", &TWinControl::StaticClassInfo(), TClassDescription{});
    return info;
}

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner),
      FItems(std::make_unique<TControlStrings>([this](int i, bool ins) { ItemsChanged(i, ins); })) {
    SetTabStop(true);
    SetBounds(0, 0, 121, 97);
    SetParentColor(false);
    SetColor(clWindow);
    SetControlStyle(ControlStyle() & ~csSetCaption);
}

TCustomListBox::~TCustomListBox() = default;

// A negative index means the list changed as a whole and drops selection, focus and scroll
// position. Otherwise the focus follows its item: with item 2 focused, an insertion at 1 makes it
// 3 and a deletion at 0 makes it 1. Deleting the focused item leaves no focus.
void TCustomListBox::ItemsChanged(int index, bool inserted) {
    if (index < 0) {
        FSelected.clear();
        FItemIndex = FAnchor = -1;
        FTopIndex = 0;
    } else if (inserted) {
        FSelected.insert(FSelected.begin() + index, false);
        if (FItemIndex >= 0 && index <= FItemIndex) ++FItemIndex;
    } else {
        if (index < static_cast<int>(FSelected.size())) FSelected.erase(FSelected.begin() + index);
        if (index == FItemIndex)
            FItemIndex = -1;
        else if (index < FItemIndex)
            --FItemIndex;
    }
    // A reset empties the flags although items may be present, so they are brought back to the
    // item count here. Other methods index FSelected after checking against Count alone and rely
    // on this.
    FSelected.resize(static_cast<std::size_t>(FItems->Count()), false);
    // The inner max gives an empty list the range 0 to 0; std::clamp must not get an upper bound
    // below the lower one.
    FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->Count() - 1));
    PeerPropertyChanged("Items");
}

void TCustomListBox::SetItems(TStrings* items) {
    if (items != FItems.get()) FItems->Assign(items);
}

void TCustomListBox::SetItemIndex(int index) {
    // The items may not be there yet while loading, and the range check below would turn the index
    // into -1. Loaded applies it later.
    if (IsLoading()) {
        FPendingItemIndex = index;
        return;
    }
    if (index < -1 || index >= FItems->Count()) index = -1;
    FItemIndex = index;
    FAnchor = index;
    // With MultiSelect only the focus and the anchor move; the flags stay as they are.
    if (!FMultiSelect) {
        std::fill(FSelected.begin(), FSelected.end(), false);
        if (index >= 0) FSelected[static_cast<std::size_t>(index)] = true;
    }
    PeerPropertyChanged("ItemIndex");
}

void TCustomListBox::Loaded() {
    TWinControl::Loaded();
    int pending = FPendingItemIndex;
    FPendingItemIndex = -1;
    // This goes back through SetItemIndex, so the stored index is now checked against the loaded
    // items.
    if (pending >= 0) SetItemIndex(pending);
}

void TCustomListBox::SetMultiSelect(bool value) {
    if (value == FMultiSelect) return;
    // The new mode must be stored first, since SetItemIndex reduces the flags to one item only
    // when FMultiSelect is false.
    FMultiSelect = value;
    // Back to one selection: the focused item keeps it.
    if (!value) SetItemIndex(FItemIndex);
    PeerPropertyChanged("MultiSelect");
}

bool TCustomListBox::Selected(int index) const {
    if (index < 0 || index >= FItems->Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FSelected[static_cast<std::size_t>(index)];
}

void TCustomListBox::SetSelected(int index, bool value) {
    if (index < 0 || index >= FItems->Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    // A single selection goes through SetItemIndex so that flag and index agree. Deselecting an
    // item that is not the focused one changes nothing.
    if (!FMultiSelect) {
        if (value)
            SetItemIndex(index);
        else if (index == FItemIndex)
            SetItemIndex(-1);
        return;
    }
    FSelected[static_cast<std::size_t>(index)] = value;
    PeerPropertyChanged("Selected");
}

int TCustomListBox::SelCount() const {
    // -1 tells a single-selection list apart from a multi-select list with nothing selected, which
    // gives 0.
    if (!FMultiSelect) return -1;
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TCustomListBox::ClearSelection() {
    std::fill(FSelected.begin(), FSelected.end(), false);
    // A multi-select list keeps its focused item when the selection is cleared.
    if (!FMultiSelect) FItemIndex = -1;
    PeerPropertyChanged("Selected");
}

void TCustomListBox::SelectAll() {
    if (!FMultiSelect) return;
    std::fill(FSelected.begin(), FSelected.end(), true);
    PeerPropertyChanged("Selected");
}

void TCustomListBox::SetSorted(bool value) {
    if (value == FSorted) return;
    FSorted = value;
    // The selection stays with its items while they move.
    std::vector<std::pair<std::string, TObject*>> picked;
    std::string focused;
    bool hasFocused = FItemIndex >= 0;
    if (hasFocused) focused = FItems->Get(FItemIndex);
    for (int i = 0; i < FItems->Count(); ++i)
        if (FSelected[static_cast<std::size_t>(i)]) picked.emplace_back(FItems->Get(i), FItems->GetObject(i));
    FItems->SetSorted(value);
    std::fill(FSelected.begin(), FSelected.end(), false);
    for (int i = 0; i < FItems->Count(); ++i) {
        auto it =
            std::find(picked.begin(), picked.end(), std::make_pair(FItems->Get(i), FItems->GetObject(i)));
        if (it == picked.end()) continue;
        FSelected[static_cast<std::size_t>(i)] = true;
        // Each remembered entry is used up by one match, so of two identical items with one
        // selected, only one is selected afterwards.
        picked.erase(it);
    }
    if (hasFocused) FItemIndex = FItems->IndexOf(focused);
    PeerPropertyChanged("Items");
}

void TCustomListBox::SetStyle(TListBoxStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    PeerPropertyChanged("Style");
}

void TCustomListBox::SetItemHeight(int value) {
    if (value > 0) FItemHeight = value;
    PeerPropertyChanged("ItemHeight");
}

void TCustomListBox::SetTopIndex(int value) {
    FTopIndex = std::clamp(value, 0, std::max(0, FItems->Count() - 1));
    PeerPropertyChanged("TopIndex");
}

int TCustomListBox::MeasureItem(int index) {
    int height = FItemHeight;
    // The height starts as FItemHeight, which stands if the handler leaves it alone.
    if (FStyle == lbOwnerDrawVariable) OnMeasureItem(this, index, height);
    return height;
}

TRect TCustomListBox::ItemRect(int index) const {
    // Items above the top one have no place in the client area and get an empty rectangle. Items
    // past the bottom edge still get theirs: with FTopIndex 2 and heights of 13, item 4 starts at
    // 26.
    if (index < FTopIndex || index >= FItems->Count()) return {};
    int top = 0;
    for (int i = FTopIndex; i < index; ++i) top += const_cast<TCustomListBox*>(this)->MeasureItem(i);
    int height = const_cast<TCustomListBox*>(this)->MeasureItem(index);
    return Bounds(0, top, ClientWidth(), height);
}

int TCustomListBox::ItemAtPos(TPoint p) const {
    if (p.X < 0 || p.X >= ClientWidth() || p.Y < 0) return -1;
    int top = 0;
    for (int i = FTopIndex; i < FItems->Count(); ++i) {
        int height = const_cast<TCustomListBox*>(this)->MeasureItem(i);
        // With three items of 13 from the top, y 30 passes the bounds 13 and 26 and hits the
        // third. A point below the last item gives -1.
        if (p.Y < top + height) return i;
        top += height;
    }
    return -1;
}

void TCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // An owner-draw style without a handler falls through to the standard text drawing.
    if (FStyle != lbStandard && OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    if (!FCanvas || index < 0 || index >= FItems->Count()) return;
    DrawListItemText(*FCanvas, Font(), Color(), rect, FItems->Get(index), (state & odSelected) != 0);
}

void TCustomListBox::UserSelect(int index, TShiftState shift) {
    if (index < 0 || index >= FItems->Count()) return;
    if (!FMultiSelect) {
        // Choosing the selected item again raises no click.
        if (index == FItemIndex) return;
        SetItemIndex(index);
    } else if ((shift & ssShift) && FAnchor >= 0) {
        if (!(shift & ssCtrl)) std::fill(FSelected.begin(), FSelected.end(), false);
        for (int i = std::min(FAnchor, index); i <= std::max(FAnchor, index); ++i)
            FSelected[static_cast<std::size_t>(i)] = true;
        FItemIndex = index;
    } else if (shift & ssCtrl) {
        FSelected[static_cast<std::size_t>(index)] = !FSelected[static_cast<std::size_t>(index)];
        FItemIndex = FAnchor = index;
    } else {
        std::fill(FSelected.begin(), FSelected.end(), false);
        FSelected[static_cast<std::size_t>(index)] = true;
        FItemIndex = FAnchor = index;
    }
    PeerPropertyChanged("Selected");
    Click();
}

void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A click on empty space gives -1, which UserSelect ignores. The selection is already updated
    // when the base class handles the press.
    if (button == mbLeft) UserSelect(ItemAtPos({x, y}), shift);
    TWinControl::MouseDown(button, shift, x, y);
}

void TCustomListBox::KeyDown(int& key, TShiftState shift) {
    int count = FItems->Count();
    if (count == 0) return;
    int target = -2;
    // A client height of 93 with items of 13 pages by 7. Both lower limits of 1 matter: one avoids
    // a division by zero, the other lets a very low list still move.
    int page = std::max(1, ClientHeight() / std::max(1, FItemHeight));
    switch (key) {
        case VK_DOWN:
            target = FItemIndex + 1;
            break;
        case VK_UP:
            target = FItemIndex < 0 ? 0 : FItemIndex - 1;
            break;
        case VK_NEXT:
            target = FItemIndex + page;
            break;
        case VK_PRIOR:
            target = FItemIndex - page;
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = count - 1;
            break;
        default:
            return;
    }
    // Zero marks the key as used; keys not handled above have already returned unchanged.
    key = 0;
    // Targets past either end stop at the first or last item, so paging up by 7 from item 1 lands
    // on 0. Only Shift is passed on, so Ctrl with an arrow key does not toggle.
    UserSelect(std::clamp(target, 0, count - 1), shift & ssShift);
}

void TCustomListBox::KeyPress(char32_t& key) {
    // Space toggles the focused item of a multi-select list.
    if (key == U' ' && FMultiSelect && FItemIndex >= 0) {
        key = 0;
        UserSelect(FItemIndex, ssCtrl);
        return;
    }
    if (key < 0x20 || FItems->Count() == 0) return;
    // A character moves to the next item that starts with it.
    if (key >= 0x80) return;
    std::string want = UpperCase(std::string(1, static_cast<char>(key)));
    int count = FItems->Count();
    for (int k = 1; k <= count; ++k) {
        // The search starts after the focused item and wraps round to it last: with four items and
        // item 2 focused it tries 3, 0, 1, 2. Repeating a letter thus cycles through its matches.
        // Without focus it starts at 0.
        int i = (std::max(FItemIndex, -1) + k) % count;
        if (UpperCase(FItems->Get(i)).compare(0, 1, want) == 0) {
            key = 0;
            UserSelect(i, 0);
            return;
        }
    }
}

// TCustomListBox describes no properties of its own, so they are bound here to the inherited
// accessors.
const TClassInfo& TListBox::StaticClassInfo() {
    static const TClassInfo info(
        "TListBox", &TCustomListBox::StaticClassInfo(),
        DescribeClass<TListBox>([](TClassBuilder<TListBox>& c) {
            c.Creatable();
            c.Enum("Style", ListBoxStyleTypeInfo(), &TListBox::Style, &TListBox::SetStyle);
            c.Integer("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight);
            c.Boolean("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect);
            c.Boolean("Sorted", &TListBox::Sorted, &TListBox::SetSorted);
            c.Object("Items", &TListBox::Items, &TListBox::SetItems);
            c.Integer("ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex);
            c.Event("OnDrawItem", "TDrawItemEvent", &TListBox::OnDrawItem);
            c.Event("OnMeasureItem", "TMeasureItemEvent", &TListBox::OnMeasureItem);
        }));
    return info;
}

TListBox::TListBox(TComponent* owner) : TCustomListBox(owner) {}

}  // namespace kvt
