#pragma once
// The report list of the selection panel. AddListItem grows the columns as rows need them, pads
// every row to the same number of sub-items, drops neighbouring rows with equal captions and
// sizes the columns by the byte length of their longest text. Rows can run to thousands, so the
// padding count, the column lengths and the neighbour check are kept incrementally; anything
// that changes the rows behind AddListItem's back makes the next add measure everything again.

#include <string>
#include <vector>

#include "ui/ListView.h"

namespace kvt {

enum TCheckDuplicate { cd_None, cd_CheckCase, cd_CaseInsensitive };
const TTypeInfo& CheckDuplicateTypeInfo();

class TZelListView : public TListView {
    KVT_CLASS(TZelListView)
  public:
    explicit TZelListView(TComponent* owner);

    bool ColumnsAutoSize() const { return FColumnsAutoSize; }
    void SetColumnsAutoSize(bool value) { FColumnsAutoSize = value; }

    // Appends one row: values[0] is the caption, the rest the sub-items. False when nothing was
    // given or adding failed.
    bool AddListItem(const std::vector<std::string>& values);
    // Removes all rows; the columns stay.
    void ClearListItems();

    // Which rows count as duplicates of the row before them; any other value than cd_None turns
    // sorting on so that equal captions meet.
    TCheckDuplicate CheckDuplicate() const { return FCheckDuplicate; }
    void SetCheckDuplicate(TCheckDuplicate value);
    // Walks the rows from the last to the second, deleting a row equal to the one before it.
    void RemoveDuplicates();

    // Keeps the rows in the order of the column compare.
    bool SortListBox() const { return SortType() != stNone; }
    void SetSortListBox(bool value);
    int SortColumn() const { return FSortColumn; }
    bool SortAscending() const { return FSortAscending; }
    // The compare of every sort: column SortColumn without regard to case, ties by column 0 and
    // then column 1 (never one column twice), negated when descending.
    int CompareRows(const TListItem* a, const TListItem* b) const;

    // The width auto-sizing gives column index: its longest text in bytes times the width of "W".
    int AutoColumnWidth(int index);

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

  protected:
    int CompareItems(TListItem* a, TListItem* b, int data) override;
    void ColumnClicked(TListColumn* column) override;
    void ItemInserted(TListItem* item) override;
    void ItemDeleting(TListItem* item) override;
    void Change(TListItem* item, TItemChange change) override;

  private:
    // Brings the padding count and column lengths up to date after outside changes.
    void Measure();
    void Unmeasure();
    void NoteLength(int column, int length);
    void ForgetRow(const TListItem* item);
    bool SameCaption(const TListItem* a, const TListItem* b) const;
    void DeleteRow(int index);
    void SizeColumns();

    bool FColumnsAutoSize = true;
    TCheckDuplicate FCheckDuplicate = cd_None;
    int FSortColumn = 0;
    bool FSortAscending = true;

    // Incremental state, valid while FMeasured.
    bool FMeasured = false;
    bool FNoAdjacentDuplicates = false;  // every neighbour pair differs by the current rule
    bool FInternal = false;              // the changes come from AddListItem itself
    int FMaxSubItems = 0;
    std::vector<int> FLongest;       // per column: the longest text in bytes
    std::vector<int> FLongestCount;  // per column: how many rows have that length
};

}  // namespace kvt
