/*
 * Takes rows as lists of strings, drops neighbouring rows with equal captions and sizes columns by
 * their longest text. To avoid rescanning the list on each insertion, it caches the longest length
 * per column, how many rows share it, and the largest subitem count. Rows added or removed by its
 * own code run under FInternal and update these figures step by step. Changes that arrive through
 * the item hooks without that flag discard them, and the next use measures again. A second flag
 * remembers that no neighbours are equal, so an insertion need check only the new row.
 */
#include "controls/ZelListView.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/SysUtils.h"
#include "ui/Forms.h"
#include "ui/WidgetSet.h"

namespace kvt {

namespace {

// Bytes in the user's code page, as the column rule counts them; ASCII needs no conversion.
int ByteLength(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return AnsiByteLength(text);
    return static_cast<int>(text.size());
}

// Column c maps to subitem c - 1, and a row with too few subitems reads as empty. The result may
// refer to the caller's buffer, so it holds only until that buffer is used again.
const std::string& SubItemText(const TListItem* item, int index, std::string& buffer) {
    static const std::string empty;
    const TStrings* subs = item->SubItems();
    if (index < 0 || index >= subs->Count()) return empty;
    buffer = subs->Get(index);
    return buffer;
}

int CompareColumn(const TListItem* a, const TListItem* b, int column) {
    if (column == 0) return CompareText(a->Caption(), b->Caption());
    // Two buffers are needed because both texts must stay alive during the comparison.
    std::string ba, bb;
    return CompareText(SubItemText(a, column - 1, ba), SubItemText(b, column - 1, bb));
}

// Restores the flag when AddListItem leaves, also by an exception.
class TFlagGuard {
  public:
    explicit TFlagGuard(bool& flag) : FFlag(flag), FOld(flag) { flag = true; }
    // Puts back the previous value, not false, so the nested guard in RemoveDuplicates leaves the
    // flag set for the rest of AddListItem.
    ~TFlagGuard() { FFlag = FOld; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

  private:
    bool& FFlag;
    bool FOld;
};

}  // namespace

const TTypeInfo& CheckDuplicateTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TCheckDuplicate", tkEnumeration, {"cd_None", "cd_CheckCase", "cd_CaseInsensitive"});
    return t;
}

const TClassInfo& TZelListView::StaticClassInfo() {
    static const TClassInfo info("TZelListView", &TListView::StaticClassInfo(),
                                 DescribeClass<TZelListView>([](TClassBuilder<TZelListView>& c) {
                                     c.Creatable();
                                     c.Boolean("ColumnsAutoSize", &TZelListView::ColumnsAutoSize,
                                               &TZelListView::SetColumnsAutoSize);
                                 }));
    return info;
}

TZelListView::TZelListView(TComponent* owner) : TListView(owner) {}

void TZelListView::Unmeasure() {
    if (FInternal) return;
    FMeasured = false;
    FNoAdjacentDuplicates = false;
}

// Counting the rows that share the longest length lets ForgetRow remove one of them without a new
// scan.
void TZelListView::NoteLength(int column, int length) {
    auto c = static_cast<std::size_t>(column);
    if (length > FLongest[c]) {
        FLongest[c] = length;
        FLongestCount[c] = 1;
    } else if (length == FLongest[c]) {
        ++FLongestCount[c];
    }
}

void TZelListView::Measure() {
    const int columns = Columns()->Count();
    FMaxSubItems = 0;
    FLongest.assign(static_cast<std::size_t>(columns), 0);
    FLongestCount.assign(static_cast<std::size_t>(columns), 0);
    std::string buffer;
    for (int i = 0; i < Items()->Count(); ++i) {
        const TListItem* item = Items()->Item(i);
        FMaxSubItems = std::max(FMaxSubItems, item->SubItems()->Count());
        for (int c = 0; c < columns; ++c)
            NoteLength(c, ByteLength(c == 0 ? item->Caption() : SubItemText(item, c - 1, buffer)));
    }
    FMeasured = true;
}

// Must run before the row is deleted, because it reads the row's texts. If two rows share the
// longest length of 12, removing one keeps 12 valid; removing the second brings the count to 0 and
// forces a new measurement.
void TZelListView::ForgetRow(const TListItem* item) {
    if (!FMeasured) return;
    std::string buffer;
    for (std::size_t c = 0; c < FLongest.size(); ++c) {
        int column = static_cast<int>(c);
        int length = ByteLength(column == 0 ? item->Caption() : SubItemText(item, column - 1, buffer));
        // The longest text may have gone; measure again when the widths are next needed.
        if (length > 0 && length == FLongest[c] && --FLongestCount[c] == 0) FMeasured = false;
    }
}

bool TZelListView::SameCaption(const TListItem* a, const TListItem* b) const {
    if (FCheckDuplicate == cd_CheckCase) return a->Caption() == b->Caption();
    return SameText(a->Caption(), b->Caption());
}

void TZelListView::DeleteRow(int index) {
    ForgetRow(Items()->Item(index));
    Items()->Delete(index);
}

// Returns true also when the new row was dropped as a duplicate; false means an empty input or an
// exception, which does not leave this method.
bool TZelListView::AddListItem(const std::vector<std::string>& values) {
    if (values.empty()) return false;
    try {
        if (FMeasured && FLongest.size() != static_cast<std::size_t>(Columns()->Count())) FMeasured = false;
        if (!FMeasured) Measure();
        TFlagGuard internal(FInternal);

        const int need = static_cast<int>(values.size());
        while (Columns()->Count() < need) {
            TListColumn* column = Columns()->Add();
            // The count already includes the new column, so the third column is named "Data3".
            column->SetCaption("Data" + std::to_string(Columns()->Count()));
            FLongest.push_back(0);
            FLongestCount.push_back(0);
        }

        const int subItems = need - 1;
        // A row wider than all before it makes the older rows grow with empty subitems, so every
        // row ends up with the same number.
        if (subItems > FMaxSubItems) {
            Items()->BeginUpdate();
            try {
                for (int i = 0; i < Items()->Count(); ++i) {
                    TStrings* subs = Items()->Item(i)->SubItems();
                    while (subs->Count() < subItems) subs->Add("");
                }
            } catch (...) {
                // BeginUpdate needs its EndUpdate on the failure path too.
                Items()->EndUpdate();
                throw;
            }
            Items()->EndUpdate();
            FMaxSubItems = subItems;
        }
        std::vector<std::string> row = values;
        // Only pads, never cuts, since FMaxSubItems is at least need - 1 here: with FMaxSubItems
        // 3, two values become four.
        row.resize(static_cast<std::size_t>(FMaxSubItems) + 1);
        TListItem* item = Items()->AddRow(row);
        for (std::size_t c = 0; c < row.size() && c < FLongest.size(); ++c)
            NoteLength(static_cast<int>(c), ByteLength(row[c]));

        if (FCheckDuplicate != cd_None) {
            if (!FNoAdjacentDuplicates) {
                RemoveDuplicates();
            } else {
                // The others have no equal neighbours, so only the new row's two pairs can match,
                // and never both; the walk from the end meets the lower pair last.
                const int p = item->Index();
                const int n = Items()->Count();
                // A match below removes the older row and keeps the new one; a match above removes
                // the new row. Either way the higher index goes, as in RemoveDuplicates.
                if (p + 1 < n && SameCaption(Items()->Item(p + 1), item))
                    DeleteRow(p + 1);
                else if (p > 0 && SameCaption(item, Items()->Item(p - 1)))
                    DeleteRow(p);
            }
        }
        if (FColumnsAutoSize) SizeColumns();
        return true;
    } catch (...) {
        // The failure may have come halfway through, so neither cached state can be relied on.
        FMeasured = false;
        FNoAdjacentDuplicates = false;
        return false;
    }
}

void TZelListView::ClearListItems() {
    Items()->Clear();
    FMaxSubItems = 0;
    FLongest.assign(static_cast<std::size_t>(Columns()->Count()), 0);
    FLongestCount.assign(static_cast<std::size_t>(Columns()->Count()), 0);
    // Set after Clear, whose deletions may reach Unmeasure; an empty list is fully measured with
    // all lengths 0.
    FMeasured = true;
    FNoAdjacentDuplicates = true;
}

void TZelListView::RemoveDuplicates() {
    if (FCheckDuplicate == cd_None) return;
    TFlagGuard internal(FInternal);
    // Walking from the end keeps the indexes still to be visited unchanged. Of three equal
    // neighbours, rows 2 and 1 go and row 0 stays. Subitems play no part.
    for (int i = Items()->Count() - 1; i >= 1; --i)
        if (SameCaption(Items()->Item(i), Items()->Item(i - 1))) DeleteRow(i);
    FNoAdjacentDuplicates = true;
}

// Turns sorting on for either checking mode, but cd_None does not turn it off. Rows already
// present are checked at the next AddListItem or RemoveDuplicates.
void TZelListView::SetCheckDuplicate(TCheckDuplicate value) {
    if (value != cd_None) SetSortListBox(true);
    FCheckDuplicate = value;
    FNoAdjacentDuplicates = false;
}

void TZelListView::SetSortListBox(bool value) {
    if (value == SortListBox()) return;
    SetSortType(value ? stText : stNone);
    if (value) FNoAdjacentDuplicates = false;
}

// Ties fall back to the caption, then to the first subitem, skipping whichever is the sort column.
// Descending order reverses the tie-breaks as well.
int TZelListView::CompareRows(const TListItem* a, const TListItem* b) const {
    int result = CompareColumn(a, b, FSortColumn);
    if (result == 0 && FSortColumn != 0) result = CompareColumn(a, b, 0);
    if (result == 0 && FSortColumn != 1) result = CompareColumn(a, b, 1);
    return FSortAscending ? result : -result;
}

int TZelListView::CompareItems(TListItem* a, TListItem* b, int) {
    return CompareRows(a, b);
}

void TZelListView::ColumnClicked(TListColumn* column) {
    TListView::ColumnClicked(column);
    const int index = column->Index();
    if (index == FSortColumn) {
        FSortAscending = !FSortAscending;
    } else {
        FSortColumn = index;
        FSortAscending = true;
    }
    AlphaSort();
    // The new order can bring equal captions together, so the next insertion must check the whole
    // list.
    FNoAdjacentDuplicates = false;
}

int TZelListView::AutoColumnWidth(int index) {
    if (!FMeasured || FLongest.size() != static_cast<std::size_t>(Columns()->Count())) Measure();
    // The caption is read afresh because the cache covers row texts only. A 4-byte caption over a
    // longest text of 10 bytes, with "W" 9 pixels wide, gives 90.
    const int longest =
        std::max(ByteLength(Column(index)->Caption()), FLongest[static_cast<std::size_t>(index)]);
    return longest * WidgetSet().TextWidth(*Font(), "W");
}

void TZelListView::SizeColumns() {
    for (int c = 0; c < Columns()->Count(); ++c) {
        const int width = AutoColumnWidth(c);
        TListColumn* column = Column(c);
        column->SetAutoSize(false);
        column->SetWidth(width);
    }
}

void TZelListView::ItemInserted(TListItem* item) {
    Unmeasure();
    TListView::ItemInserted(item);
}

void TZelListView::ItemDeleting(TListItem* item) {
    Unmeasure();
    TListView::ItemDeleting(item);
}

void TZelListView::Change(TListItem* item, TItemChange change) {
    // Other kinds of change leave the texts alone, so the measurements stay valid.
    if (change == ctText) Unmeasure();
    TListView::Change(item, change);
}

void TZelListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        if (GetParentForm() && CanFocus()) SetFocus();
        // Without the focus a left press ends here and the base class never sees it; other buttons
        // pass straight through.
        if (!Focused()) return;
    }
    TListView::MouseDown(button, shift, x, y);
}

}  // namespace kvt
