/*
 * Keeps a grid of radio buttons in step with a list of lines and a selected index. A change to the
 * list runs through ItemsChange, which adjusts the number of buttons, their captions, the
 * selection and the layout. A click travels from the button to ButtonClick, which records the
 * index and raises OnClick; FUpdating marks selection changes made by the group itself, during
 * which ButtonClick does nothing. While a form loads, the index is only stored and the layout
 * waits for Loaded.
 */
#include "controls/KvRadioGroup.h"

#include <algorithm>

#include "ui/WidgetSet.h"

namespace kvt {

// ---- TKvGroupButton ------------------------------------------------------------------------

const TClassInfo& TKvGroupButton::StaticClassInfo() {
    // Not creatable by name: only its group makes one.
    static const TClassInfo info("TKvGroupButton", &TKvRadioButton::StaticClassInfo(),
                                 DescribeClass<TKvGroupButton>([](TClassBuilder<TKvGroupButton>&) {}));
    return info;
}

// The group is both owner and parent. The button stays hidden until ArrangeButtons has given it a
// place.
TKvGroupButton::TKvGroupButton(TKvRadioGroup* group) : TKvRadioButton(group), FGroup(group) {
    SetVisible(false);
    SetEnabled(group->Enabled());
    SetParentShowHint(false);
    SetParent(group);
}

TKvGroupButton::~TKvGroupButton() {
    // Whoever frees the button, the group drops its pointer here, so FButtons holds no deleted
    // button.
    if (FGroup) FGroup->ButtonGone(this);
}

void TKvGroupButton::Click() {
    // A click notification arriving while the last one is still handled is dropped.
    if (FInClick) return;
    FInClick = true;
    TKvRadioButton::Click();
    // The group is told after the mark has been set. A button that was already checked passes this
    // test too, so clicking it again also reaches the group.
    if (Checked() && FGroup) FGroup->ButtonClick(this);
    FInClick = false;
}

void TKvGroupButton::KeyDown(int& key, TShiftState shift) {
    // The group sees the key first; a true result or a key set to 0 keeps it from the button's own
    // handling, such as the arrow keys.
    if (FGroup && !FGroup->DoKeyDown(key, shift) && key != 0) TKvRadioButton::KeyDown(key, shift);
}

void TKvGroupButton::KeyPress(char32_t& key) {
    if (FGroup && !FGroup->DoKeyPress(key) && key != 0) TKvRadioButton::KeyPress(key);
}

// ---- TKvRadioGroup -------------------------------------------------------------------------

const TClassInfo& TKvRadioGroup::StaticClassInfo() {
    static const TClassInfo info(
        "TKvRadioGroup", &TGroupBox::StaticClassInfo(),
        DescribeClass<TKvRadioGroup>([](TClassBuilder<TKvRadioGroup>& c) {
            c.Creatable();
            c.String("Caption", &TKvRadioGroup::Caption, &TKvRadioGroup::SetCaption);
            c.Object("Items", &TKvRadioGroup::Items, &TKvRadioGroup::SetItems);
            c.Integer("ItemIndex", &TKvRadioGroup::ItemIndex, &TKvRadioGroup::SetItemIndex);
            c.Integer("Columns", &TKvRadioGroup::Columns, &TKvRadioGroup::SetColumns);
            c.Event("OnClick", "TNotifyEvent", &TKvRadioGroup::OnClick);
        }));
    return info;
}

TKvRadioGroup::TKvRadioGroup(TComponent* owner) : TGroupBox(owner), FItems(std::make_unique<TStringList>()) {
    SetBounds(0, 0, 185, 105);
    FItems->OnChange = TNotifyEvent([this](TObject* sender) { ItemsChange(sender); });
}

TKvRadioGroup::~TKvRadioGroup() {
    // Detached first, so that the list cannot call back into a group that is being destroyed.
    FItems->OnChange = nullptr;
    // The buttons go first, while the group can still hear of them.
    std::vector<TKvGroupButton*> buttons = FButtons;
    // The loop runs over a copy, because each Free erases an entry from FButtons through
    // ButtonGone.
    for (TKvGroupButton* b : buttons) b->Free();
}

void TKvRadioGroup::ButtonGone(TKvGroupButton* button) {
    FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), button), FButtons.end());
}

void TKvRadioGroup::ButtonClick(TKvGroupButton* button) {
    if (FUpdating) return;
    auto it = std::find(FButtons.begin(), FButtons.end(), button);
    if (it == FButtons.end()) return;
    // A button's position in FButtons equals its line number in Items, so it serves directly as
    // the index.
    FItemIndex = static_cast<int>(it - FButtons.begin());
    PeerPropertyChanged("ItemIndex");
    OnClick(this);
}

void TKvRadioGroup::SetItemIndex(int value) {
    if (IsLoading()) {
        // Kept unchecked against the button count, since the lines may not have been read yet;
        // Loaded applies the limits later.
        FItemIndex = value;
        return;
    }
    // -1 means no selection. With three buttons 7 becomes 2, and with no buttons every value
    // becomes -1.
    value = std::clamp(value, -1, ButtonCount() - 1);
    if (value == FItemIndex) return;
    FUpdating = true;
    // The old button is unchecked explicitly, because an index of -1 checks no other button that
    // would do it.
    if (FItemIndex >= 0 && FItemIndex < ButtonCount()) FButtons[FItemIndex]->SetChecked(false);
    FItemIndex = value;
    if (FItemIndex >= 0) FButtons[FItemIndex]->SetChecked(true);
    FUpdating = false;
    PeerPropertyChanged("ItemIndex");
}

void TKvRadioGroup::SetColumns(int value) {
    value = std::clamp(value, 1, 16);
    if (value == FColumns) return;
    FColumns = value;
    ArrangeButtons();
    Invalidate();
}

void TKvRadioGroup::SetButtonCount(int count) {
    while (ButtonCount() < count) {
        auto* b = new TKvGroupButton(this);
        FButtons.push_back(b);
    }
    while (ButtonCount() > count) {
        TKvGroupButton* b = FButtons.back();
        b->Free();  // forgets itself through ButtonGone
    }
}

void TKvRadioGroup::ItemsChange(TObject*) {
    // A shorter list pulls the index back to its last line: index 4 with 3 lines left becomes 2,
    // and an empty list gives -1.
    if (!IsLoading()) FItemIndex = std::min(FItemIndex, FItems->Count() - 1);
    SetButtonCount(FItems->Count());
    for (int i = 0; i < ButtonCount(); ++i) FButtons[i]->SetCaption(FItems->Strings(i));
    if (FItemIndex >= 0 && FItemIndex < ButtonCount()) {
        FUpdating = true;
        FButtons[FItemIndex]->SetChecked(true);
        FUpdating = false;
    }
    ArrangeButtons();
    Invalidate();
}

void TKvRadioGroup::ArrangeButtons() {
    // The test for no buttons also keeps rows from being 0 in the divisions below.
    if (FButtons.empty() || IsLoading()) return;
    const int n = ButtonCount();
    const int c = FColumns;
    const int h = WidgetSet().TextHeight(*Font(), "0");
    // Division rounded up: 7 buttons in 3 columns need (7 + 2) / 3 = 3 rows.
    const int rows = (n + c - 1) / c;
    const int bw = (Width() - 10) / c;
    const int inner = Height() - h - 5;
    const int bh = inner / rows;
    // Half of the pixels left over by the row division goes above the first row. With a height of
    // 105, h = 13 and 4 rows, inner is 87, bh is 21, the remainder is 3, and topMargin is 14 + 1 =
    // 15.
    const int topMargin = h + 1 + (inner % rows) / 2;
    for (int i = 0; i < n; ++i) {
        TKvGroupButton* b = FButtons[i];
        // Buttons fill the columns from top to bottom: with 3 rows, i = 4 lands in column 4 / 3 =
        // 1 and row 4 % 3 = 1.
        b->SetBounds((i / rows) * bw + 8, (i % rows) * bh + topMargin, bw, bh);
        b->SetVisible(true);
    }
}

void TKvRadioGroup::Loaded() {
    TGroupBox::Loaded();
    // Lines and index read from the resource take effect together now.
    const int index = FItemIndex;
    // Without this reset SetItemIndex could find the index unchanged and return before checking
    // the button.
    FItemIndex = -1;
    ItemsChange(FItems.get());
    SetItemIndex(index);
    ArrangeButtons();
}

void TKvRadioGroup::BoundsChanged() {
    TGroupBox::BoundsChanged();
    ArrangeButtons();
}

void TKvRadioGroup::FontChanged() {
    TGroupBox::FontChanged();
    // The text height enters the top margin and the row height, so a new font needs a new layout.
    ArrangeButtons();
}

void TKvRadioGroup::EnabledChanged() {
    TGroupBox::EnabledChanged();
    for (TKvGroupButton* b : FButtons) b->SetEnabled(Enabled());
}

}  // namespace kvt
