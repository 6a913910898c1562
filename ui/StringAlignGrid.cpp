/*
 * Adds per-cell, per-row and per-column settings to the string grid, kept in three tables beside
 * the inherited texts. The size, move and delete hooks change those tables in step with the grid,
 * and the pointer helpers rely on that when they index by the current counts. Reading a setting
 * walks from the cell outwards and stops at the first one set. Editing is steered by the column's
 * editor: input handlers step through choices, flip a box or start a lookup, and the result
 * reaches the cell through SetEditText. DrawCell then puts the resolved font, alignment or check
 * box on the canvas.
 */
#include "ui/StringAlignGrid.h"

#include <algorithm>

#include "ui/Canvas.h"

namespace kvt {

namespace {
// The hint getters return a reference to this for an index outside the grid, so it has to outlive
// the call.
const std::string kEmpty;

// Setters call this before they follow a pointer from CellProps, ColProps or RowProps, which is
// null for an index outside the grid.
void CheckIndex(int index, int count, const char* what) {
    if (index < 0 || index >= count)
        throw EListError(std::string("Grid ") + what + " index out of range (" + std::to_string(index) + ")");
}

// The target is the index the entry has afterwards, counted once it has been taken out. With A B C
// D, moving 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C.
template <class V>
void MoveEntry(V& list, int from, int to) {
    auto item = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(item));
}
}  // namespace

const TTypeInfo& ColumnEditorTypeInfo() {
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.Name = "TColumnEditor";
        t.Kind = tkEnumeration;
        // Listed in the order of the TColumnEditor enumerators, so a new editor kind has to be
        // added at the same place in both.
        t.Names = {"ceText", "ceLookup", "cePickList", "ceCheckBox"};
        return t;
    }();
    return info;
}

const TClassInfo& TStringAlignGrid::StaticClassInfo() {
    using G = TStringAlignGrid;
    static const TClassInfo info(
        "TStringAlignGrid", &TStringGrid::StaticClassInfo(), DescribeClass<G>([](TClassBuilder<G>& c) {
            c.Creatable();
            c.Enum("Alignment", AlignmentTypeInfo(), &G::Alignment, &G::SetAlignment);
            c.Event("OnEditButtonClick", "TGridButtonEvent", &G::OnEditButtonClick);
        }));
    return info;
}

TStringAlignGrid::TStringAlignGrid(TComponent* owner) : TStringGrid(owner) {
    // The base constructor ran before this class existed and so reached only its own SizeChanged.
    // This second call sizes the three property tables; without it CellProps would index empty
    // vectors.
    SizeChanged(ColCount(), RowCount());
}

TStringAlignGrid::~TStringAlignGrid() = default;

// ---- storage ----

void TStringAlignGrid::SizeChanged(int oldColCount, int oldRowCount) {
    // The counts already have their new values here. Entries that remain keep their settings, new
    // ones start unset, and a smaller grid destroys the fonts and string lists of the entries cut
    // off.
    TStringGrid::SizeChanged(oldColCount, oldRowCount);
    FCellProps.resize(static_cast<std::size_t>(RowCount()));
    for (auto& row : FCellProps) row.resize(static_cast<std::size_t>(ColCount()));
    FColProps.resize(static_cast<std::size_t>(ColCount()));
    FRowProps.resize(static_cast<std::size_t>(RowCount()));
}

// The settings move before the inherited call, because that call ends by firing OnRowMoved, and a
// handler should find texts and settings in the same order.
void TStringAlignGrid::RowMoved(int from, int to) {
    MoveEntry(FCellProps, from, to);
    MoveEntry(FRowProps, from, to);
    TStringGrid::RowMoved(from, to);
}

void TStringAlignGrid::ColumnMoved(int from, int to) {
    for (auto& row : FCellProps) MoveEntry(row, from, to);
    MoveEntry(FColProps, from, to);
    TStringGrid::ColumnMoved(from, to);
}

// Runs while RowCount() still gives the old count, so the tables are one row short of it until
// DeleteRow lowers the count.
void TStringAlignGrid::RowDeleted(int row) {
    FCellProps.erase(FCellProps.begin() + row);
    FRowProps.erase(FRowProps.begin() + row);
    TStringGrid::RowDeleted(row);
}

void TStringAlignGrid::ColumnDeleted(int col) {
    for (auto& row : FCellProps) row.erase(row.begin() + col);
    FColProps.erase(FColProps.begin() + col);
    TStringGrid::ColumnDeleted(col);
}

// Null for an index outside the grid, which is how the getters tolerate bad indexes. The pointer
// goes into a vector, so don't keep it across a resize, move or delete.
TStringAlignGrid::TProps* TStringAlignGrid::CellProps(int col, int row) {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return nullptr;
    return &FCellProps[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}
const TStringAlignGrid::TProps* TStringAlignGrid::CellProps(int col, int row) const {
    return const_cast<TStringAlignGrid*>(this)->CellProps(col, row);
}
TStringAlignGrid::TColProps* TStringAlignGrid::ColProps(int col) {
    return col >= 0 && col < ColCount() ? &FColProps[static_cast<std::size_t>(col)] : nullptr;
}
const TStringAlignGrid::TColProps* TStringAlignGrid::ColProps(int col) const {
    return const_cast<TStringAlignGrid*>(this)->ColProps(col);
}
TStringAlignGrid::TProps* TStringAlignGrid::RowProps(int row) {
    return row >= 0 && row < RowCount() ? &FRowProps[static_cast<std::size_t>(row)] : nullptr;
}
const TStringAlignGrid::TProps* TStringAlignGrid::RowProps(int row) const {
    return const_cast<TStringAlignGrid*>(this)->RowProps(row);
}

// ---- alignment ----

void TStringAlignGrid::SetAlignment(TAlignment a) {
    if (a == FAlignment) return;
    FAlignment = a;
    Invalidate();
}

// A row setting beats a column setting: with the row right-justified and the column centred, the
// cell is right-justified. Align is optional, so an explicit taLeftJustify counts as set and hides
// the outer settings.
TAlignment TStringAlignGrid::AlignCell(int col, int row) const {
    if (const TProps* p = CellProps(col, row); p && p->Align) return *p->Align;
    if (const TProps* p = RowProps(row); p && p->Align) return *p->Align;
    if (const TProps* p = ColProps(col); p && p->Align) return *p->Align;
    return FAlignment;
}

void TStringAlignGrid::SetAlignCell(int col, int row, TAlignment a) {
    CheckIndex(col, ColCount(), "column");
    CheckIndex(row, RowCount(), "row");
    CellProps(col, row)->Align = a;
    Invalidate();
}

// Unlike SetAlignCell this ignores an index outside the grid. After the reset the cell follows its
// row, column or grid again.
void TStringAlignGrid::ResetAlignCell(int col, int row) {
    if (TProps* p = CellProps(col, row)) p->Align.reset();
    Invalidate();
}

// An unset column answers with the grid's alignment, so the caller can't tell unset from set to
// the same value.
TAlignment TStringAlignGrid::AlignCol(int col) const {
    const TProps* p = ColProps(col);
    return p && p->Align ? *p->Align : FAlignment;
}

void TStringAlignGrid::SetAlignCol(int col, TAlignment a) {
    CheckIndex(col, ColCount(), "column");
    ColProps(col)->Align = a;
    Invalidate();
}

TAlignment TStringAlignGrid::AlignRow(int row) const {
    const TProps* p = RowProps(row);
    return p && p->Align ? *p->Align : FAlignment;
}

void TStringAlignGrid::SetAlignRow(int row, TAlignment a) {
    CheckIndex(row, RowCount(), "row");
    RowProps(row)->Align = a;
    Invalidate();
}

// ---- hints ----

std::string TStringAlignGrid::HintCell(int col, int row) const {
    // An empty hint counts as unset, so a cell can't use one to silence the hint of its row or
    // column.
    if (const TProps* p = CellProps(col, row); p && !p->Hint.empty()) return p->Hint;
    if (const TProps* p = RowProps(row); p && !p->Hint.empty()) return p->Hint;
    if (const TProps* p = ColProps(col); p && !p->Hint.empty()) return p->Hint;
    return Hint();
}

const std::string& TStringAlignGrid::CellHint(int col, int row) const {
    const TProps* p = CellProps(col, row);
    return p ? p->Hint : kEmpty;
}

void TStringAlignGrid::SetCellHint(int col, int row, const std::string& hint) {
    CheckIndex(col, ColCount(), "column");
    CheckIndex(row, RowCount(), "row");
    CellProps(col, row)->Hint = hint;
}

const std::string& TStringAlignGrid::ColHint(int col) const {
    const TProps* p = ColProps(col);
    return p ? p->Hint : kEmpty;
}

void TStringAlignGrid::SetColHint(int col, const std::string& hint) {
    CheckIndex(col, ColCount(), "column");
    ColProps(col)->Hint = hint;
}

const std::string& TStringAlignGrid::RowHint(int row) const {
    const TProps* p = RowProps(row);
    return p ? p->Hint : kEmpty;
}

void TStringAlignGrid::SetRowHint(int row, const std::string& hint) {
    CheckIndex(row, RowCount(), "row");
    RowProps(row)->Hint = hint;
}

// ---- fonts ----

TFont* TStringAlignGrid::MakeFont(std::unique_ptr<TFont>& slot, const TFont& from) {
    // The grid's font is copied once, when the slot is first used, and a later change to the
    // grid's font is not copied in again. The slot owns the font.
    if (!slot) {
        slot = std::make_unique<TFont>();
        slot->Assign(&from);
    }
    return slot.get();
}

// Asking is enough to create the font, and from then on FontOf picks it over the row and column
// fonts. Use FindCellFont to look without creating. The font object survives row and column moves,
// but is destroyed when its cell is deleted or cut off.
TFont* TStringAlignGrid::CellFont(int col, int row) {
    CheckIndex(col, ColCount(), "column");
    CheckIndex(row, RowCount(), "row");
    return MakeFont(CellProps(col, row)->Font, *Font());
}

TFont* TStringAlignGrid::ColFont(int col) {
    CheckIndex(col, ColCount(), "column");
    return MakeFont(ColProps(col)->Font, *Font());
}

TFont* TStringAlignGrid::FixedColFont(int col) {
    CheckIndex(col, ColCount(), "column");
    return MakeFont(ColProps(col)->FixedFont, *Font());
}

TFont* TStringAlignGrid::RowFont(int row) {
    CheckIndex(row, RowCount(), "row");
    return MakeFont(RowProps(row)->Font, *Font());
}

TFont* TStringAlignGrid::FixedRowFont(int row) {
    CheckIndex(row, RowCount(), "row");
    return MakeFont(RowProps(row)->FixedFont, *Font());
}

TFont* TStringAlignGrid::FindCellFont(int col, int row) const {
    const TProps* p = CellProps(col, row);
    return p ? p->Font.get() : nullptr;
}

TFont* TStringAlignGrid::FindColFont(int col, bool fixed) const {
    const TProps* p = ColProps(col);
    return p ? (fixed ? p->FixedFont : p->Font).get() : nullptr;
}

TFont* TStringAlignGrid::FindRowFont(int row, bool fixed) const {
    const TProps* p = RowProps(row);
    return p ? (fixed ? p->FixedFont : p->Font).get() : nullptr;
}

// The cell's own font wins even in a fixed cell. A fixed cell with no fixed font on its row or
// column goes on to their ordinary fonts before it falls back to the grid's.
const TFont* TStringAlignGrid::FontOf(int col, int row) const {
    if (const TFont* f = FindCellFont(col, row)) return f;
    bool fixed = col < FixedCols() || row < FixedRows();
    if (fixed) {
        if (const TFont* f = FindRowFont(row, true)) return f;
        if (const TFont* f = FindColFont(col, true)) return f;
    }
    if (const TFont* f = FindRowFont(row, false)) return f;
    if (const TFont* f = FindColFont(col, false)) return f;
    return Font();
}

// ---- string lists ----

TStrings* TStringAlignGrid::MakeStrings(std::unique_ptr<TStringList>& slot) {
    if (!slot) slot = std::make_unique<TStringList>();
    return slot.get();
}

TStrings* TStringAlignGrid::CellStrings(int col, int row) {
    CheckIndex(col, ColCount(), "column");
    CheckIndex(row, RowCount(), "row");
    return MakeStrings(CellProps(col, row)->Strings);
}

TStrings* TStringAlignGrid::ColStrings(int col) {
    CheckIndex(col, ColCount(), "column");
    return MakeStrings(ColProps(col)->Strings);
}

TStrings* TStringAlignGrid::RowStrings(int row) {
    CheckIndex(row, RowCount(), "row");
    return MakeStrings(RowProps(row)->Strings);
}

TStrings* TStringAlignGrid::FindCellStrings(int col, int row) const {
    const TProps* p = CellProps(col, row);
    return p ? p->Strings.get() : nullptr;
}

TStrings* TStringAlignGrid::FindColStrings(int col) const {
    const TProps* p = ColProps(col);
    return p ? p->Strings.get() : nullptr;
}

TStrings* TStringAlignGrid::FindRowStrings(int row) const {
    const TProps* p = RowProps(row);
    return p ? p->Strings.get() : nullptr;
}

// The first list that exists is used, even an empty one. Calling CellStrings without adding
// anything therefore hides the row and column lists, and the cell then offers no choices.
const TStrings* TStringAlignGrid::ChoicesOf(int col, int row) const {
    if (const TStrings* s = FindCellStrings(col, row)) return s;
    if (const TStrings* s = FindRowStrings(row)) return s;
    return FindColStrings(col);
}

// ---- column editors ----

TColumnEditor TStringAlignGrid::ColEditor(int col) const {
    const TColProps* p = ColProps(col);
    return p ? p->Editor : ceText;
}

void TStringAlignGrid::SetColEditor(int col, TColumnEditor editor) {
    CheckIndex(col, ColCount(), "column");
    // The open editor is closed before the kind changes, so the pending text is stored under the
    // rules of the old editor.
    if (EditorMode() && Col() == col) HideEditor(true);
    ColProps(col)->Editor = editor;
    Invalidate();
}

void TStringAlignGrid::SetColCheckValues(int col, const std::string& checked, const std::string& unchecked) {
    CheckIndex(col, ColCount(), "column");
    // With equal values IsChecked would be true after either one was written, and a toggle could
    // never clear the box.
    if (checked == unchecked) throw EListError("The checked and unchecked values must differ");
    ColProps(col)->Checked = checked;
    ColProps(col)->Unchecked = unchecked;
}

const std::string& TStringAlignGrid::CheckedValue(int col) const {
    // Static because a reference is returned. It serves a column outside the grid, and matches the
    // default in TColProps.
    static const std::string yes = "Y";
    const TColProps* p = ColProps(col);
    return p ? p->Checked : yes;
}

const std::string& TStringAlignGrid::UncheckedValue(int col) const {
    static const std::string no = "N";
    const TColProps* p = ColProps(col);
    return p ? p->Unchecked : no;
}

// An exact, case-sensitive match. Any other text, an empty cell included, counts as unchecked, so
// the first toggle of an empty cell writes the checked value.
bool TStringAlignGrid::IsChecked(int col, int row) const {
    return Cells(col, row) == CheckedValue(col);
}

void TStringAlignGrid::ToggleCheck(int col, int row) {
    if (ColEditor(col) != ceCheckBox || !HasOption(goEditing)) return;
    if (col < FixedCols() || row < FixedRows()) return;
    // Going through SetEditText makes a toggle fire OnSetEditText just as typed text does.
    SetEditText(col, row, IsChecked(col, row) ? UncheckedValue(col) : CheckedValue(col));
}

bool TStringAlignGrid::CanEditShow() const {
    // A check box is toggled in place; it has no text editor.
    return ColEditor(Col()) != ceCheckBox && TStringGrid::CanEditShow();
}

void TStringAlignGrid::SetEditText(int col, int row, const std::string& value) {
    // An empty value skips the check, so a pick-list cell can still be cleared.
    if (ColEditor(col) == cePickList && !value.empty()) {
        // A drop-down list takes only its own choices (matched without regard to case).
        const TStrings* choices = ChoicesOf(col, row);
        // Text that matches no choice is dropped and the cell keeps what it had. A match is stored
        // in the list's own spelling, so typing "red" stores "Red" if the list has it that way.
        int i = choices ? choices->IndexOf(value) : -1;
        if (i < 0) return;
        TStringGrid::SetEditText(col, row, choices->Get(i));
        return;
    }
    TStringGrid::SetEditText(col, row, value);
}

// Closing the editor first also means that text the handler puts in the cell isn't overwritten
// later by the old editor text.
void TStringAlignGrid::EditButtonClick() {
    if (ColEditor(Col()) != ceLookup) return;
    // The lookup works on what is typed so far.
    if (EditorMode()) HideEditor(true);
    OnEditButtonClick(this, Col(), Row());
}

void TStringAlignGrid::StepChoice(int delta) {
    const TStrings* choices = ChoicesOf(Col(), Row());
    if (ColEditor(Col()) != cePickList || !choices || choices->Count() == 0) return;
    if (!EditorMode()) ShowEditor();
    // ShowEditor can decline without an error, for example when goEditing is off.
    if (!EditorMode()) return;
    int i = choices->IndexOf(EditorText());
    int n = choices->Count();
    // With three choices, text that matches none goes to index 0 on a step forward and to 2 on a
    // step back. From index 2 a step forward stays at 2, as the list doesn't wrap round.
    i = i < 0 ? (delta > 0 ? 0 : n - 1) : std::clamp(i + delta, 0, n - 1);
    SetEditorText(choices->Get(i));
}

void TStringAlignGrid::KeyDown(int& key, TShiftState shift) {
    TColumnEditor editor = ColEditor(Col());
    // Must come before the inherited handler, which would take Up and Down as a move to another
    // row. Setting key to 0 marks it as used.
    if (editor == cePickList && EditorMode() && (key == VK_UP || key == VK_DOWN) && (shift & ssAlt)) {
        StepChoice(key == VK_DOWN ? 1 : -1);
        key = 0;
        return;
    }
    if (editor == ceLookup && key == VK_RETURN && (shift & ssCtrl)) {
        EditButtonClick();
        key = 0;
        return;
    }
    TStringGrid::KeyDown(key, shift);
}

void TStringAlignGrid::KeyPress(char32_t& key) {
    if (ColEditor(Col()) == ceCheckBox) {
        if (key == U' ') ToggleCheck(Col(), Row());
        // Other characters type nothing into a check box.
        if (key >= 0x20) key = 0;
        return;
    }
    TStringGrid::KeyPress(key);
}

void TStringAlignGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Found before the inherited call, which may scroll the grid and so put another cell under the
    // same point.
    TGridCoord cell = MouseCoord(x, y);
    // Together with the test after the inherited call, this keeps a click from flipping a cell
    // that OnSelectCell refused to make current.
    bool wasCurrent = cell.X == Col() && cell.Y == Row();
    TStringGrid::MouseDown(button, shift, x, y);
    // A click on a check box (current or not) flips it.
    if (button == mbLeft && ColEditor(cell.X) == ceCheckBox &&
        (wasCurrent || (Col() == cell.X && Row() == cell.Y)))
        ToggleCheck(cell.X, cell.Y);
}

// ---- painting ----

void TStringAlignGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (OnDrawCell) {
        TStringGrid::DrawCell(col, row, rect, state);
        return;
    }
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    bool fixed = (state & gdFixed) != 0;
    if (!fixed && ColEditor(col) == ceCheckBox) {
        // A box in the middle of the cell, filled when checked.
        int side = std::min({13, rect.Width() - 2, rect.Height() - 2});
        // A 64 by 24 cell gives a side of 13, placed 25 from its left and 5 from its top. A cell
        // two pixels or less in either direction has no room for a box.
        if (side <= 0) return;
        TRect box =
            Bounds(rect.Left + (rect.Width() - side) / 2, rect.Top + (rect.Height() - side) / 2, side, side);
        TColor saved = canvas->Brush()->Color();
        canvas->Brush()->SetColor(clWindowText);
        canvas->FrameRect(box);
        // The mark is inset by 2 on each edge, so a box of 13 gets a mark of 9. At 4 or less
        // nothing would be left to fill.
        if (IsChecked(col, row) && side > 4)
            canvas->FillRect(Rect(box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2));
        canvas->Brush()->SetColor(saved);
        return;
    }
    // The cell's font, keeping the highlight colour the grid chose for a selected cell.
    TColor color = canvas->Font()->Color();
    bool highlighted = color == clHighlightText;
    // This replaces the canvas font and its colour, which is why the colour was read beforehand.
    canvas->SetFont(FontOf(col, row));
    if (highlighted) canvas->Font()->SetColor(color);
    std::string text = Cells(col, row);
    int width = canvas->TextWidth(text);
    // With a cell from 0 to 64 and text 20 wide, x is 2 for left, 42 for right and 22 for centre.
    int x = rect.Left + 2;
    switch (AlignCell(col, row)) {
        case taRightJustify:
            x = rect.Right - 2 - width;
            break;
        case taCenter:
            x = rect.Left + (rect.Width() - width) / 2;
            break;
        case taLeftJustify:
            break;
    }
    canvas->TextRect(rect, x, rect.Top + 2, text);
}

}  // namespace kvt
