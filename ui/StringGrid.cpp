/*
 * Implements the grid: TCustomGrid keeps counts, sizes, the current cell, the selection anchor,
 * the scroll position and the editor's text, while TStringGrid adds the cell contents. Arrow keys
 * and clicks lead to FocusCell, which stores pending editor text, moves the current cell and
 * scrolls. Changes of size or order call virtual hooks so that derived classes can keep their own
 * storage in step with the counts. Text leaves the editor through HideEditor and SetEditText.
 * Paint asks CellRect for each cell's place and hands the contents to DrawCell. Arguments put the
 * column first, but cell storage is indexed by row first.
 */
#include "ui/StringGrid.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "ui/Canvas.h"

namespace kvt {

const TTypeInfo& GridOptionsTypeInfo() {
    static const TTypeInfo t = [] {
        TTypeInfo i;
        i.Name = "TGridOptions";
        i.Kind = tkSet;
        i.Names = {"goFixedVertLine", "goFixedHorzLine",     "goVertLine",     "goHorzLine",
                   "goRangeSelect",   "goDrawFocusSelected", "goRowSizing",    "goColSizing",
                   "goRowMoving",     "goColMoving",         "goEditing",      "goTabs",
                   "goRowSelect",     "goAlwaysShowEditor",  "goThumbTracking"};
        return i;
    }();
    return t;
}

namespace {
void CheckCell(int col, int row, int cols, int rows) {
    if (col < 0 || col >= cols || row < 0 || row >= rows)
        throw EListError("Grid index out of range (" + std::to_string(col) + ", " + std::to_string(row) +
                         ")");
}
}  // namespace

// ---- TCustomGrid ------------------------------------------------------------------------------

const TClassInfo& TCustomGrid::StaticClassInfo() {
    using G = TCustomGrid;
    static const TClassInfo info(
        "TCustomGrid", &TCustomControl::StaticClassInfo(), DescribeClass<G>([](TClassBuilder<G>& c) {
            c.Integer("ColCount", &G::ColCount, &G::SetColCount);
            // No setter, because the list itself is edited: its OnChange leads to
            // SizesListChanged, which copies the numbers back into the grid.
            c.Object("ColWidths", &G::ColWidthsList, nullptr);
            c.Integer("DefaultColWidth", &G::DefaultColWidth, &G::SetDefaultColWidth);
            c.Integer("DefaultRowHeight", &G::DefaultRowHeight, &G::SetDefaultRowHeight);
            c.Integer("FixedColor", &G::FixedColor, &G::SetFixedColor, ColorTypeInfo());
            c.Integer("FixedCols", &G::FixedCols, &G::SetFixedCols);
            c.Integer("FixedRows", &G::FixedRows, &G::SetFixedRows);
            c.Integer("GridLineWidth", &G::GridLineWidth, &G::SetGridLineWidth);
            c.Set("Options", GridOptionsTypeInfo(), &G::Options, &G::SetOptions);
            c.Integer("RowCount", &G::RowCount, &G::SetRowCount);
            c.Object("RowHeights", &G::RowHeightsList, nullptr);
            c.Event("OnColumnMoved", "TMovedEvent", &G::OnColumnMoved);
            c.Event("OnDrawCell", "TDrawCellEvent", &G::OnDrawCell);
            c.Event("OnGetEditMask", "TGetEditEvent", &G::OnGetEditMask);
            c.Event("OnGetEditText", "TGetEditEvent", &G::OnGetEditText);
            c.Event("OnRowMoved", "TMovedEvent", &G::OnRowMoved);
            c.Event("OnSelectCell", "TSelectCellEvent", &G::OnSelectCell);
            c.Event("OnSetEditText", "TSetEditEvent", &G::OnSetEditText);
            c.Event("OnTopLeftChanged", "TNotifyEvent", &G::OnTopLeftChanged);
        }));
    return info;
}

TCustomGrid::TCustomGrid(TComponent* owner)
    : TCustomControl(owner),
      FColWidthsList(std::make_unique<TStringList>()),
      FRowHeightsList(std::make_unique<TStringList>()) {
    FColWidthsList->OnChange = MakeEvent(this, &TCustomGrid::SizesListChanged);
    FRowHeightsList->OnChange = MakeEvent(this, &TCustomGrid::SizesListChanged);
    SetBounds(0, 0, 320, 120);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
}

TCustomGrid::~TCustomGrid() = default;

// The list is a snapshot, cleared and rebuilt from the current widths on each call, so one fetched
// earlier doesn't follow later width changes.
TStrings* TCustomGrid::ColWidthsList() const {
    FFillingSizes = true;
    FColWidthsList->BeginUpdate();
    FColWidthsList->Clear();
    for (int c = 0; c < FColCount; ++c) FColWidthsList->Add(std::to_string(ColWidths(c)));
    FColWidthsList->EndUpdate();
    // Cleared only after EndUpdate, which may fire the list's OnChange. Were it cleared sooner,
    // SizesListChanged would read the grid's own output back as an edit.
    FFillingSizes = false;
    return FColWidthsList.get();
}

TStrings* TCustomGrid::RowHeightsList() const {
    FFillingSizes = true;
    FRowHeightsList->BeginUpdate();
    FRowHeightsList->Clear();
    for (int r = 0; r < FRowCount; ++r) FRowHeightsList->Add(std::to_string(RowHeights(r)));
    FRowHeightsList->EndUpdate();
    FFillingSizes = false;
    return FRowHeightsList.get();
}

// A list shorter than the grid sets just the leading sizes. With five columns, the entries 40 and
// 60 set columns 0 and 1 and leave the other three alone, while six entries throw.
void TCustomGrid::SizesListChanged(TObject* sender) {
    if (FFillingSizes) return;
    bool cols = sender == FColWidthsList.get();
    const TStringList& list = cols ? *FColWidthsList : *FRowHeightsList;
    int count = cols ? FColCount : FRowCount;
    if (list.Count() > count)
        throw EListError(std::string(cols ? "More column widths" : "More row heights") + " than " +
                         (cols ? "columns" : "rows") + " (" + std::to_string(list.Count()) + " for " +
                         std::to_string(count) + ")");
    // Check every number before changing any size.
    std::vector<int> sizes;
    for (int i = 0; i < list.Count(); ++i) sizes.push_back(StrToInt(Trim(list.Get(i))));
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
        if (cols)
            SetColWidths(i, sizes[static_cast<std::size_t>(i)]);
        else
            SetRowHeights(i, sizes[static_cast<std::size_t>(i)]);
    }
}

// Called at the end of a change, once counts, storage and positions agree, since the peer may
// react and a repaint is requested.
void TCustomGrid::Changed(std::string_view property) {
    PeerPropertyChanged(property);
    Invalidate();
}

// The count is at least 1. The editor closes first, while the current cell still lies inside the
// old size and its text can be stored. SizeChanged must follow the new count at once, because
// TStringGrid checks indexes against the count and then reads its storage directly.
void TCustomGrid::SetColCount(int count) {
    count = std::max(count, 1);
    if (count == FColCount) return;
    if (FEditorMode) HideEditor(true);
    int old = FColCount;
    FColCount = count;
    // Leaves at least one scrolling column: going from 5 columns with 2 fixed to 2 columns leaves
    // 1 fixed.
    if (FFixedCols >= count) FFixedCols = count - 1;
    // An empty vector means that the columns share the default width, so there is nothing to
    // resize.
    if (!FColWidths.empty()) FColWidths.resize(static_cast<std::size_t>(count), FDefaultColWidth);
    SizeChanged(old, FRowCount);
    ClampCurrent();
    Changed("ColCount");
}

void TCustomGrid::SetRowCount(int count) {
    count = std::max(count, 1);
    if (count == FRowCount) return;
    if (FEditorMode) HideEditor(true);
    int old = FRowCount;
    FRowCount = count;
    if (FFixedRows >= count) FFixedRows = count - 1;
    if (!FRowHeights.empty()) FRowHeights.resize(static_cast<std::size_t>(count), FDefaultRowHeight);
    SizeChanged(FColCount, old);
    ClampCurrent();
    Changed("RowCount");
}

void TCustomGrid::SetFixedCols(int count) {
    if (count < 0 || count >= FColCount)
        throw EInvalidOperation("Fixed column count must be less than column count");
    FFixedCols = count;
    // The view starts again at the first scrolling column; fewer fixed columns would otherwise
    // leave the freed ones scrolled out of sight.
    FTopLeft.X = count;
    ClampCurrent();
    Changed("FixedCols");
}

void TCustomGrid::SetFixedRows(int count) {
    if (count < 0 || count >= FRowCount)
        throw EInvalidOperation("Fixed row count must be less than row count");
    FFixedRows = count;
    FTopLeft.Y = count;
    ClampCurrent();
    Changed("FixedRows");
}

// Brings the current cell, the anchor and the scroll position back into the scrolling area. With 4
// columns, 1 of them fixed, a current column of 6 becomes 3 and one of 0 becomes 1. The inner max
// keeps the upper bound from falling below the lower, which std::clamp doesn't allow.
void TCustomGrid::ClampCurrent() {
    auto clampTo = [](int v, int lo, int hi) { return std::clamp(v, lo, std::max(lo, hi)); };
    FCurrent.X = clampTo(FCurrent.X, FFixedCols, FColCount - 1);
    FCurrent.Y = clampTo(FCurrent.Y, FFixedRows, FRowCount - 1);
    FAnchor.X = clampTo(FAnchor.X, FFixedCols, FColCount - 1);
    FAnchor.Y = clampTo(FAnchor.Y, FFixedRows, FRowCount - 1);
    FTopLeft.X = clampTo(FTopLeft.X, FFixedCols, FColCount - 1);
    FTopLeft.Y = clampTo(FTopLeft.Y, FFixedRows, FRowCount - 1);
}

void TCustomGrid::SetDefaultColWidth(int w) {
    w = std::max(w, 0);
    FDefaultColWidth = w;
    // A new default discards the widths set for single columns, so the whole grid takes the new
    // value.
    FColWidths.clear();
    Changed("DefaultColWidth");
}

void TCustomGrid::SetDefaultRowHeight(int h) {
    h = std::max(h, 0);
    FDefaultRowHeight = h;
    FRowHeights.clear();
    Changed("DefaultRowHeight");
}

// A column outside the grid answers with the default width instead of throwing, unlike the setter.
int TCustomGrid::ColWidths(int col) const {
    if (col < 0 || col >= FColCount) return FDefaultColWidth;
    return FColWidths.empty() ? FDefaultColWidth : FColWidths[static_cast<std::size_t>(col)];
}

void TCustomGrid::SetColWidths(int col, int width) {
    CheckCell(col, 0, FColCount, 1);
    // The first width set for a single column fills the vector with the default, so the other
    // columns keep their present width.
    if (FColWidths.empty()) FColWidths.assign(static_cast<std::size_t>(FColCount), FDefaultColWidth);
    FColWidths[static_cast<std::size_t>(col)] = std::max(width, 0);
    Changed("ColWidths");
}

int TCustomGrid::RowHeights(int row) const {
    if (row < 0 || row >= FRowCount) return FDefaultRowHeight;
    return FRowHeights.empty() ? FDefaultRowHeight : FRowHeights[static_cast<std::size_t>(row)];
}

void TCustomGrid::SetRowHeights(int row, int height) {
    CheckCell(0, row, 1, FRowCount);
    if (FRowHeights.empty()) FRowHeights.assign(static_cast<std::size_t>(FRowCount), FDefaultRowHeight);
    FRowHeights[static_cast<std::size_t>(row)] = std::max(height, 0);
    Changed("RowHeights");
}

void TCustomGrid::SetGridLineWidth(int w) {
    FGridLineWidth = std::max(w, 0);
    Changed("GridLineWidth");
}

void TCustomGrid::SetOptions(TGridOptions options) {
    if (options == FOptions) return;
    FOptions = options;
    // HasOption reads the options just stored, so this sees editing being switched off. The typed
    // text is still written to the cell.
    if (!HasOption(goEditing) && FEditorMode) HideEditor(true);
    // Drops an extended range, leaving just the row of the current cell selected.
    if (HasOption(goRowSelect)) FAnchor = FCurrent;
    Changed("Options");
}

void TCustomGrid::SetFixedColor(TColor c) {
    FFixedColor = c;
    Changed("FixedColor");
}

// ---- current cell and selection ----

bool TCustomGrid::SelectCell(int col, int row) {
    bool can = true;
    OnSelectCell(this, col, row, can);
    return can;
}

// Returns true when the cell is current afterwards, also if it already was. False means a fixed
// cell, one outside the grid, or a refusal by SelectCell. Pass false for moveAnchor to stretch the
// selection from the old anchor.
bool TCustomGrid::FocusCell(int col, int row, bool moveAnchor) {
    if (col < FFixedCols || col >= FColCount || row < FFixedRows || row >= FRowCount) return false;
    if (col == FCurrent.X && row == FCurrent.Y) {
        if (moveAnchor) FAnchor = FCurrent;
        return true;
    }
    // Asked before the editor closes, so a refused move leaves the editor open with its text.
    if (!SelectCell(col, row)) return false;
    // The text typed so far belongs to the cell being left.
    bool editing = FEditorMode;
    if (editing) HideEditor(true);
    FCurrent = {col, row};
    // Without goRangeSelect the anchor follows the current cell whatever the caller asked, so no
    // range can form.
    if (moveAnchor || !HasOption(goRangeSelect)) FAnchor = FCurrent;
    ScrollIntoView(col, row);
    // An editor that was open moves along to the new cell. ShowEditor makes its own checks and may
    // leave it closed.
    if (editing || HasOption(goAlwaysShowEditor)) ShowEditor();
    Changed("Selection");
    return true;
}

TGridRect TCustomGrid::Selection() const {
    // The anchor may lie on any side of the current cell. Anchor (4, 2) and current (1, 5) give
    // left 1, top 2, right 4, bottom 5, with both ends included.
    TGridRect r{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y),
                std::max(FAnchor.X, FCurrent.X), std::max(FAnchor.Y, FCurrent.Y)};
    if (HasOption(goRowSelect)) {
        r.Left = FFixedCols;
        r.Right = FColCount - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& r) {
    if (!FocusCell(r.Left, r.Top, true)) return;
    if (HasOption(goRangeSelect)) {
        FAnchor = {r.Left, r.Top};
        FCurrent = {std::clamp(r.Right, FFixedCols, FColCount - 1),
                    std::clamp(r.Bottom, FFixedRows, FRowCount - 1)};
        FAnchor = {r.Left, r.Top};
    }
    Changed("Selection");
}

// Counts the scrolling columns that fit completely. With 200 pixels, lines of 1 and columns of 50,
// one of them fixed, 149 pixels remain: two columns fit and leave 47, too little for a third. The
// last column needs room for itself but not for its line.
int TCustomGrid::VisibleColCount() const {
    int w = ClientWidth();
    for (int c = 0; c < FFixedCols; ++c) w -= ColWidths(c) + FGridLineWidth;
    int n = 0;
    for (int c = FTopLeft.X; c < FColCount && w >= ColWidths(c); ++c, ++n) w -= ColWidths(c) + FGridLineWidth;
    return std::max(n, 1);
}

int TCustomGrid::VisibleRowCount() const {
    int h = ClientHeight();
    for (int r = 0; r < FFixedRows; ++r) h -= RowHeights(r) + FGridLineWidth;
    int n = 0;
    for (int r = FTopLeft.Y; r < FRowCount && h >= RowHeights(r); ++r, ++n)
        h -= RowHeights(r) + FGridLineWidth;
    // At least 1, so that Page Up and Page Down still move when not even one row fits.
    return std::max(n, 1);
}

// Clamped to the scrolling rows. The early return means OnTopLeftChanged fires only when the top
// row really changes.
void TCustomGrid::SetTopRow(int row) {
    row = std::clamp(row, FFixedRows, std::max(FFixedRows, FRowCount - 1));
    if (row == FTopLeft.Y) return;
    FTopLeft.Y = row;
    OnTopLeftChanged(this);
    Changed("TopRow");
}

void TCustomGrid::SetLeftCol(int col) {
    col = std::clamp(col, FFixedCols, std::max(FFixedCols, FColCount - 1));
    if (col == FTopLeft.X) return;
    FTopLeft.X = col;
    OnTopLeftChanged(this);
    Changed("LeftCol");
}

// Scrolls no further than needed. With top row 3 and 5 visible rows of equal height, going to row
// 12 makes 8 the top row and shows 8 to 12, while going to row 2 makes 2 the top row.
void TCustomGrid::ScrollIntoView(int col, int row) {
    if (row < FTopLeft.Y)
        SetTopRow(row);
    else if (row >= FTopLeft.Y + VisibleRowCount())
        SetTopRow(row - VisibleRowCount() + 1);
    if (col < FTopLeft.X)
        SetLeftCol(col);
    else if (col >= FTopLeft.X + VisibleColCount())
        SetLeftCol(col - VisibleColCount() + 1);
}

// ---- editor ----

bool TCustomGrid::CanEditShow() const {
    return HasOption(goEditing) && !HasOption(goRowSelect) && FCurrent.X >= FFixedCols &&
           FCurrent.Y >= FFixedRows;
}

// Declines silently when editing isn't allowed, so callers that need the editor test FEditorMode
// afterwards. The text is fetched once here, and edits stay in FEditorText until the editor
// closes.
void TCustomGrid::ShowEditor() {
    if (FEditorMode || !CanEditShow()) return;
    FEditorText = GetEditText(FCurrent.X, FCurrent.Y);
    FEditorMode = true;
    Changed("EditorMode");
}

void TCustomGrid::HideEditor(bool accept) {
    if (!FEditorMode) return;
    // Cleared before SetEditText runs, so an event handler that causes another HideEditor returns
    // at once instead of storing the text twice.
    FEditorMode = false;
    std::string text = std::move(FEditorText);
    FEditorText.clear();
    // Writes to the current cell, so code that moves that cell or renumbers cells has to close the
    // editor first. With accept false the cell is left as it was.
    if (accept) SetEditText(FCurrent.X, FCurrent.Y, text);
    Changed("EditorMode");
}

void TCustomGrid::SetEditorMode(bool value) {
    if (value)
        ShowEditor();
    else
        HideEditor(true);
}

// Opens the editor if need be. The cell doesn't change until the editor is closed with its text
// accepted.
void TCustomGrid::SetEditorText(const std::string& text) {
    if (!FEditorMode) ShowEditor();
    if (!FEditorMode) return;
    FEditorText = text;
    PeerPropertyChanged("EditorText");
}

// This class stores no texts, so the value comes from the OnGetEditText handler and is empty
// without one.
std::string TCustomGrid::GetEditText(int col, int row) {
    std::string value;
    OnGetEditText(this, col, row, value);
    return value;
}

void TCustomGrid::SetEditText(int col, int row, const std::string& value) {
    OnSetEditText(this, col, row, value);
}

void TCustomGrid::FocusLost() {
    TCustomControl::FocusLost();
    // With goAlwaysShowEditor the editor stays open when focus leaves, and its text isn't stored
    // until something else closes it.
    if (FEditorMode && !HasOption(goAlwaysShowEditor)) HideEditor(true);
}

// ---- geometry ----

TRect TCustomGrid::CellRect(int col, int row) const {
    if (col < 0 || col >= FColCount || row < 0 || row >= FRowCount) return {};
    // Scrolling cells before the top left one are out of sight and get an empty rectangle, which
    // Paint skips.
    if ((col >= FFixedCols && col < FTopLeft.X) || (row >= FFixedRows && row < FTopLeft.Y)) return {};
    int x = 0;
    for (int c = 0; c < FFixedCols && c < col; ++c) x += ColWidths(c) + FGridLineWidth;
    // Fixed cells keep their place, and scrolling ones are measured from FTopLeft. With widths of
    // 50, lines of 1, one fixed column and left column 3, column 4 starts at 51 + 51 = 102, while
    // columns 1 and 2 have no place.
    if (col >= FFixedCols)
        for (int c = FTopLeft.X; c < col; ++c) x += ColWidths(c) + FGridLineWidth;
    int y = 0;
    for (int r = 0; r < FFixedRows && r < row; ++r) y += RowHeights(r) + FGridLineWidth;
    if (row >= FFixedRows)
        for (int r = FTopLeft.Y; r < row; ++r) y += RowHeights(r) + FGridLineWidth;
    return Bounds(x, y, ColWidths(col), RowHeights(row));
}

// The reverse of CellRect, where the line after a cell belongs to that cell. With widths of 50,
// lines of 1, one fixed column and left column 3, x = 50 is still column 0 and x = 51 is column 3.
// A miss in either direction gives -1 for both.
TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
    TGridCoord result{-1, -1};
    auto find = [&](int pos, int fixed, int first, int count, auto size) {
        int at = 0;
        for (int i = 0; i < fixed; ++i) {
            if (pos < at + size(i) + FGridLineWidth) return i;
            at += size(i) + FGridLineWidth;
        }
        for (int i = first; i < count; ++i) {
            if (pos < at + size(i) + FGridLineWidth) return i;
            at += size(i) + FGridLineWidth;
        }
        return -1;
    };
    if (x < 0 || y < 0) return result;
    result.X = find(x, FFixedCols, FTopLeft.X, FColCount, [this](int c) { return ColWidths(c); });
    result.Y = find(y, FFixedRows, FTopLeft.Y, FRowCount, [this](int r) { return RowHeights(r); });
    if (result.X < 0 || result.Y < 0) return {-1, -1};
    return result;
}

// ---- rows and columns ----

void TCustomGrid::DeleteRow(int row) {
    CheckCell(0, row, 1, FRowCount);
    if (FRowCount <= FFixedRows + 1) return;  // keep one scrolling row
    if (FEditorMode) HideEditor(true);
    // Called while FRowCount still has the old value, so overrides should work from the index they
    // are given.
    RowDeleted(row);
    if (!FRowHeights.empty()) FRowHeights.erase(FRowHeights.begin() + row);
    --FRowCount;
    ClampCurrent();
    Changed("RowCount");
}

void TCustomGrid::DeleteColumn(int col) {
    CheckCell(col, 0, FColCount, 1);
    if (FColCount <= FFixedCols + 1) return;
    if (FEditorMode) HideEditor(true);
    // Comes after the editor has stored its text, because the columns to the right are renumbered
    // from here on.
    ColumnDeleted(col);
    if (!FColWidths.empty()) FColWidths.erase(FColWidths.begin() + col);
    --FColCount;
    ClampCurrent();
    Changed("ColCount");
}

// The target is the row's index after the move. The current cell keeps its position and doesn't
// follow the moved row.
void TCustomGrid::MoveRow(int from, int to) {
    CheckCell(0, from, 1, FRowCount);
    CheckCell(0, to, 1, FRowCount);
    if (from == to) return;
    if (FEditorMode) HideEditor(true);
    // The row takes its height along, and this happens before RowMoved fires its event.
    if (!FRowHeights.empty()) {
        int h = FRowHeights[static_cast<std::size_t>(from)];
        FRowHeights.erase(FRowHeights.begin() + from);
        FRowHeights.insert(FRowHeights.begin() + to, h);
    }
    RowMoved(from, to);
    Changed("Rows");
}

void TCustomGrid::MoveColumn(int from, int to) {
    CheckCell(from, 0, FColCount, 1);
    CheckCell(to, 0, FColCount, 1);
    if (from == to) return;
    if (FEditorMode) HideEditor(true);
    if (!FColWidths.empty()) {
        int w = FColWidths[static_cast<std::size_t>(from)];
        FColWidths.erase(FColWidths.begin() + from);
        FColWidths.insert(FColWidths.begin() + to, w);
    }
    ColumnMoved(from, to);
    Changed("Cols");
}

void TCustomGrid::RowMoved(int from, int to) {
    OnRowMoved(this, from, to);
}
void TCustomGrid::ColumnMoved(int from, int to) {
    OnColumnMoved(this, from, to);
}

// ---- input ----

void TCustomGrid::MoveCurrent(int dcol, int drow, TShiftState shift) {
    int col = std::clamp(FCurrent.X + dcol, FFixedCols, FColCount - 1);
    int row = std::clamp(FCurrent.Y + drow, FFixedRows, FRowCount - 1);
    bool extend = (shift & ssShift) && HasOption(goRangeSelect) && !HasOption(goRowSelect);
    FocusCell(col, row, !extend);
}

bool TCustomGrid::WantsKey(int key, TShiftState shift) const {
    if (key == VK_TAB) return HasOption(goTabs);
    // Wanted only while the editor is open, where they accept or drop the text.
    if (key == VK_RETURN || key == VK_ESCAPE) return FEditorMode;
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_HOME ||
           key == VK_END || key == VK_PRIOR || key == VK_NEXT;
}

// A case that breaks has used the key, which is set to 0 at the end. A case that returns leaves
// the key as it was for the caller or the editor. Up, Down and the page keys work during editing
// too, since FocusCell stores the text and reopens the editor in the new cell.
void TCustomGrid::KeyDown(int& key, TShiftState shift) {
    bool editing = FEditorMode;
    int page = VisibleRowCount();
    switch (key) {
        case VK_UP:
            MoveCurrent(0, -1, shift);
            break;
        case VK_DOWN:
            MoveCurrent(0, 1, shift);
            break;
        case VK_LEFT:
            if (editing) return;  // the editor moves its caret
            MoveCurrent(-1, 0, shift);
            break;
        case VK_RIGHT:
            if (editing) return;
            MoveCurrent(1, 0, shift);
            break;
        case VK_PRIOR:
            MoveCurrent(0, -page, shift);
            break;
        case VK_NEXT:
            MoveCurrent(0, page, shift);
            break;
        case VK_HOME:
            if (editing) return;
            // Home goes to the first scrolling column of the row; with Ctrl it goes to the first
            // scrolling row of the same column.
            FocusCell((shift & ssCtrl) ? FCurrent.X : FFixedCols, (shift & ssCtrl) ? FFixedRows : FCurrent.Y,
                      true);
            break;
        case VK_END:
            if (editing) return;
            FocusCell((shift & ssCtrl) ? FCurrent.X : FColCount - 1,
                      (shift & ssCtrl) ? FRowCount - 1 : FCurrent.Y, true);
            break;
        case VK_TAB: {
            if (!HasOption(goTabs)) return;
            bool back = (shift & ssShift) != 0;
            int col = FCurrent.X + (back ? -1 : 1);
            int row = FCurrent.Y;
            // With 4 columns, 1 of them fixed, Tab from column 3 of row 2 goes to column 1 of row
            // 3, and Shift+Tab goes back the same way.
            if (col >= FColCount) {
                col = FFixedCols;
                ++row;
            } else if (col < FFixedCols) {
                col = FColCount - 1;
                --row;
            }
            if (row < FFixedRows || row >= FRowCount) return;  // let the focus leave the grid
            // The anchor moves along here even with Shift held, as Shift means backwards for Tab
            // and not a longer selection.
            FocusCell(col, row, true);
            break;
        }
        case VK_F2:
            if (!CanEditShow()) return;
            ShowEditor();
            break;
        case VK_RETURN:
            if (!editing) return;
            HideEditor(true);
            break;
        case VK_ESCAPE:
            if (!editing) return;
            HideEditor(false);
            break;
        default:
            return;
    }
    key = 0;
}

void TCustomGrid::KeyPress(char32_t& key) {
    if (!HasOption(goEditing) || key < 0x20) return;
    // A typed character opens the editor over the cell's text, as a spreadsheet does.
    std::string ch;
    char32_t c = key;
    // The character is encoded as UTF-8, in one to four bytes depending on its size. U+00E9
    // becomes C3 A9, and U+20AC becomes E2 82 AC.
    if (c < 0x80) {
        ch += static_cast<char>(c);
    } else if (c < 0x800) {
        ch += static_cast<char>(0xC0 | (c >> 6));
        ch += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        ch += static_cast<char>(0xE0 | (c >> 12));
        ch += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        ch += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        ch += static_cast<char>(0xF0 | (c >> 18));
        ch += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        ch += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        ch += static_cast<char>(0x80 | (c & 0x3F));
    }
    if (!FEditorMode) {
        ShowEditor();
        // If the editor can't open, the key is left unchanged for the caller.
        if (!FEditorMode) return;
        // Replaces the cell text that ShowEditor has just loaded; later characters are added at
        // the end.
        FEditorText = ch;
    } else {
        FEditorText += ch;
    }
    PeerPropertyChanged("EditorText");
    key = 0;
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (CanFocus() && !Focused()) SetFocus();
    if (button == mbLeft) {
        TGridCoord cell = MouseCoord(x, y);
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
            bool extend = (shift & ssShift) && HasOption(goRangeSelect);
            // Noted before FocusCell, which would otherwise make the clicked cell current and let
            // the very first click open the editor.
            bool same = cell.X == FCurrent.X && cell.Y == FCurrent.Y;
            FocusCell(cell.X, cell.Y, !extend);
            // A second click on the current cell opens the editor.
            if (same && HasOption(goEditing)) ShowEditor();
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

// ---- painting ----

void TCustomGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    OnDrawCell(this, col, row, rect, state);
}

void TCustomGrid::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Brush()->SetColor(Color());
    // Fills the whole client area, so the gaps that CellRect leaves between cells keep the grid's
    // own colour.
    canvas->FillRect(ClientRect());
    TGridRect sel = Selection();
    for (int row = 0; row < FRowCount; ++row) {
        for (int col = 0; col < FColCount; ++col) {
            TRect r = CellRect(col, row);
            if (r.IsEmpty()) continue;
            if (r.Top >= ClientHeight() || r.Left >= ClientWidth()) continue;
            TGridDrawState state = 0;
            bool fixed = col < FFixedCols || row < FFixedRows;
            if (fixed) state |= gdFixed;
            if (!fixed && col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom)
                state |= gdSelected;
            if (col == FCurrent.X && row == FCurrent.Y && Focused()) state |= gdFocused;
            // Set again for each cell, because a highlight or the previous DrawCell may have
            // changed the canvas font.
            canvas->SetFont(Font());
            // The focused cell keeps its normal colours unless goDrawFocusSelected or goRowSelect
            // is set. When the grid loses focus, gdFocused is no longer set and that cell is
            // highlighted like the rest of the selection.
            bool highlight =
                (state & gdSelected) &&
                (!(state & gdFocused) || HasOption(goDrawFocusSelected) || HasOption(goRowSelect));
            canvas->Brush()->SetColor(fixed ? FFixedColor : highlight ? clHighlight : Color());
            if (highlight) canvas->Font()->SetColor(clHighlightText);
            canvas->FillRect(r);
            DrawCell(col, row, r, state);
            // Drawn after DrawCell, so the cell's contents can't cover it.
            if (state & gdFocused) canvas->DrawFocusRect(r);
        }
    }
}

// ---- TDrawGrid --------------------------------------------------------------------------------

const TClassInfo& TDrawGrid::StaticClassInfo() {
    static const TClassInfo info(
        "TDrawGrid", &TCustomGrid::StaticClassInfo(),
        DescribeClass<TDrawGrid>([](TClassBuilder<TDrawGrid>& c) { c.Creatable(); }));
    return info;
}

TDrawGrid::TDrawGrid(TComponent* owner) : TCustomGrid(owner) {}

// ---- TStringGrid ------------------------------------------------------------------------------

const TClassInfo& TStringGrid::StaticClassInfo() {
    static const TClassInfo info(
        "TStringGrid", &TDrawGrid::StaticClassInfo(),
        DescribeClass<TStringGrid>([](TClassBuilder<TStringGrid>& c) { c.Creatable(); }));
    return info;
}

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) {
    // During construction this reaches the version in this class, not an override, so a derived
    // class with storage of its own has to size it in its own constructor.
    SizeChanged(0, 0);
}

TStringGrid::~TStringGrid() = default;

// Works from the current counts and ignores the old ones. Remaining cells keep their contents, and
// new ones start out blank.
void TStringGrid::SizeChanged(int, int) {
    FCells.resize(static_cast<std::size_t>(RowCount()));
    for (auto& row : FCells) row.resize(static_cast<std::size_t>(ColCount()));
}

// Null outside the grid. Inside it, the indexing relies on FCells having been resized or erased
// together with the counts.
TStringGrid::TCell* TStringGrid::CellAt(int col, int row) {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return nullptr;
    return &FCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

const TStringGrid::TCell* TStringGrid::CellAt(int col, int row) const {
    return const_cast<TStringGrid*>(this)->CellAt(col, row);
}

std::string TStringGrid::Cells(int col, int row) const {
    const TCell* cell = CellAt(col, row);
    return cell ? cell->Text : std::string();
}

// Throws outside the grid, where Cells returns an empty string. Setting a text this way doesn't
// fire OnSetEditText, which is kept for edits.
void TStringGrid::SetCells(int col, int row, const std::string& value) {
    CheckCell(col, row, ColCount(), RowCount());
    CellAt(col, row)->Text = value;
    Invalidate();
}

TObject* TStringGrid::Objects(int col, int row) const {
    const TCell* cell = CellAt(col, row);
    return cell ? cell->Object : nullptr;
}

void TStringGrid::SetObjects(int col, int row, TObject* object) {
    CheckCell(col, row, ColCount(), RowCount());
    CellAt(col, row)->Object = object;
}

std::vector<std::string> TStringGrid::Cols(int col) const {
    CheckCell(col, 0, ColCount(), 1);
    std::vector<std::string> out;
    for (int r = 0; r < RowCount(); ++r) out.push_back(Cells(col, r));
    return out;
}

// The whole column is written: missing values blank their cells and surplus ones are ignored. With
// three rows, a single value "a" fills the first and empties the other two.
void TStringGrid::SetCols(int col, const std::vector<std::string>& values) {
    CheckCell(col, 0, ColCount(), 1);
    for (int r = 0; r < RowCount(); ++r)
        CellAt(col, r)->Text = r < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(r)] : "";
    Invalidate();
}

std::vector<std::string> TStringGrid::Rows(int row) const {
    CheckCell(0, row, 1, RowCount());
    std::vector<std::string> out;
    for (int c = 0; c < ColCount(); ++c) out.push_back(Cells(c, row));
    return out;
}

// Follows the same rule as SetCols: cells beyond the end of the values become empty.
void TStringGrid::SetRows(int row, const std::vector<std::string>& values) {
    CheckCell(0, row, 1, RowCount());
    for (int c = 0; c < ColCount(); ++c)
        CellAt(c, row)->Text = c < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(c)] : "";
    Invalidate();
}

std::string TStringGrid::GetEditText(int col, int row) {
    std::string value = Cells(col, row);
    // The handler is given the cell's text and may change what the editor starts with; the cell
    // itself isn't touched.
    OnGetEditText(this, col, row, value);
    return value;
}

void TStringGrid::SetEditText(int col, int row, const std::string& value) {
    // Stored before the inherited call fires OnSetEditText, so a handler that reads the cell finds
    // the new text.
    if (TCell* cell = CellAt(col, row)) cell->Text = value;
    TDrawGrid::SetEditText(col, row, value);
    Invalidate();
}

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    // A handler takes over the cell's contents completely, and the text isn't drawn as well. Paint
    // has already filled the background.
    if (OnDrawCell) {
        TDrawGrid::DrawCell(col, row, rect, state);
        return;
    }
    if (TCanvas* canvas = Canvas()) canvas->TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
}

void TStringGrid::RowMoved(int from, int to) {
    auto row = std::move(FCells[static_cast<std::size_t>(from)]);
    FCells.erase(FCells.begin() + from);
    FCells.insert(FCells.begin() + to, std::move(row));
    // Comes last because it fires OnRowMoved, whose handler should find the cells in their new
    // order.
    TDrawGrid::RowMoved(from, to);
}

void TStringGrid::ColumnMoved(int from, int to) {
    for (auto& row : FCells) {
        TCell cell = std::move(row[static_cast<std::size_t>(from)]);
        row.erase(row.begin() + from);
        row.insert(row.begin() + to, std::move(cell));
    }
    TDrawGrid::ColumnMoved(from, to);
}

void TStringGrid::RowDeleted(int row) {
    FCells.erase(FCells.begin() + row);
}

void TStringGrid::ColumnDeleted(int col) {
    // The column goes from each row, which keeps the rows equally long as CellAt expects.
    for (auto& row : FCells) row.erase(row.begin() + col);
}

}  // namespace kvt
