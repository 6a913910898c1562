#pragma once
// Grids: rows and columns of cells with fixed title rows and columns, a current cell, keyboard
// navigation and an in-place editor. TDrawGrid leaves the cells' contents to its owner; TStringGrid
// keeps a text (and an object) per cell.

#include <memory>
#include <string>
#include <vector>

#include "ui/Classes.h"
#include "ui/Controls.h"

namespace kvt {

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking,
};
using TGridOptions = unsigned;  // bit n = TGridOption n
inline constexpr TGridOptions GridOptionsDefault = (1u << goFixedVertLine) | (1u << goFixedHorzLine) |
                                                   (1u << goVertLine) | (1u << goHorzLine) |
                                                   (1u << goRangeSelect);
const TTypeInfo& GridOptionsTypeInfo();

enum TGridDrawStateFlag : unsigned { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };
using TGridDrawState = unsigned;

struct TGridCoord {
    int X = 0;  // column
    int Y = 0;  // row
    bool operator==(const TGridCoord&) const = default;
};
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect&) const = default;
};

using TSelectCellEvent = TEvent<TObject*, int /*ACol*/, int /*ARow*/, bool& /*CanSelect*/>;
using TDrawCellEvent = TEvent<TObject*, int /*ACol*/, int /*ARow*/, TRect, TGridDrawState>;
using TGetEditEvent = TEvent<TObject*, int /*ACol*/, int /*ARow*/, std::string& /*Value*/>;
using TSetEditEvent = TEvent<TObject*, int /*ACol*/, int /*ARow*/, const std::string& /*Value*/>;
using TMovedEvent = TEvent<TObject*, int /*FromIndex*/, int /*ToIndex*/>;

class TCustomGrid : public TCustomControl {
    KVT_CLASS(TCustomGrid)
  public:
    explicit TCustomGrid(TComponent* owner);
    ~TCustomGrid() override;

    int ColCount() const { return FColCount; }
    virtual void SetColCount(int count);
    int RowCount() const { return FRowCount; }
    virtual void SetRowCount(int count);
    // Fixed rows and columns must leave at least one scrolling row and column.
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int h);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    // Every column width (row height) as one number per line: what a resource gives as
    // "ColWidths = ( 47 50 80 )" after ColCount. Writing the list sets the sizes in order.
    TStrings* ColWidthsList() const;
    TStrings* RowHeightsList() const;
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int w);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions options);
    bool HasOption(TGridOption o) const { return (FOptions & (1u << o)) != 0; }
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor c);

    // The current cell. Moving it asks OnSelectCell; a fixed cell cannot be current.
    int Col() const { return FCurrent.X; }
    void SetCol(int col) { FocusCell(col, FCurrent.Y, true); }
    int Row() const { return FCurrent.Y; }
    void SetRow(int row) { FocusCell(FCurrent.X, row, true); }
    // false when OnSelectCell refused or the cell is outside the non-fixed cells.
    bool FocusCell(int col, int row, bool moveAnchor);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& r);
    int TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int row);
    int LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int col);
    int VisibleColCount() const;
    int VisibleRowCount() const;

    // The in-place editor: shown on a non-fixed cell when goEditing is set; its text goes to the
    // cell (SetEditText) when it is hidden with accept.
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool value);
    void ShowEditor();
    void HideEditor(bool accept = true);
    const std::string& EditorText() const { return FEditorText; }
    // What typing into the editor does.
    void SetEditorText(const std::string& text);

    // The rectangle of a cell in client coordinates (empty when scrolled out of view).
    TRect CellRect(int col, int row) const;
    TGridCoord MouseCoord(int x, int y) const;

    void DeleteRow(int row);
    void DeleteColumn(int col);
    void MoveRow(int from, int to);
    void MoveColumn(int from, int to);

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    bool WantsKey(int key, TShiftState shift) const override;
    bool WantsChars() const override { return HasOption(goEditing); }

    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;
    TGetEditEvent OnGetEditText;
    TSetEditEvent OnSetEditText;
    TGetEditEvent OnGetEditMask;
    TMovedEvent OnRowMoved;
    TMovedEvent OnColumnMoved;
    TNotifyEvent OnTopLeftChanged;

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void FocusLost() override;
    virtual bool SelectCell(int col, int row);
    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
    // The editor's text for a cell and where it goes; a string grid uses its cells.
    virtual std::string GetEditText(int col, int row);
    virtual void SetEditText(int col, int row, const std::string& value);
    virtual bool CanEditShow() const;
    // Rows and columns added, removed or moved: a descendant keeps its data in step.
    virtual void SizeChanged(int oldColCount, int oldRowCount) {}
    virtual void RowMoved(int from, int to);
    virtual void ColumnMoved(int from, int to);
    virtual void RowDeleted(int row) {}
    virtual void ColumnDeleted(int col) {}
    void Changed(std::string_view property);

  private:
    void ClampCurrent();
    void SizesListChanged(TObject* sender);
    void ScrollIntoView(int col, int row);
    void MoveCurrent(int dcol, int drow, TShiftState shift);

    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    std::vector<int> FColWidths;                   // empty: all default
    std::vector<int> FRowHeights;                  // empty: all default
    std::unique_ptr<TStringList> FColWidthsList;   // the views behind ColWidthsList and
    std::unique_ptr<TStringList> FRowHeightsList;  // RowHeightsList
    mutable bool FFillingSizes = false;
    TGridOptions FOptions = GridOptionsDefault;
    TColor FFixedColor = clBtnFace;
    TGridCoord FCurrent{1, 1};
    TGridCoord FAnchor{1, 1};
    TGridCoord FTopLeft{1, 1};
    bool FEditorMode = false;
    std::string FEditorText;
};

class TDrawGrid : public TCustomGrid {
    KVT_CLASS(TDrawGrid)
  public:
    explicit TDrawGrid(TComponent* owner);
};

class TStringGrid : public TDrawGrid {
    KVT_CLASS(TStringGrid)
  public:
    explicit TStringGrid(TComponent* owner);
    ~TStringGrid() override;

    // Cells out of range read empty; writing one throws EListError.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& value);
    TObject* Objects(int col, int row) const;
    void SetObjects(int col, int row, TObject* object);
    // A copy of one column or row as a string list, and writing one back (missing cells empty).
    std::vector<std::string> Cols(int col) const;
    void SetCols(int col, const std::vector<std::string>& values);
    std::vector<std::string> Rows(int row) const;
    void SetRows(int row, const std::vector<std::string>& values);

  protected:
    std::string GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const std::string& value) override;
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    void RowMoved(int from, int to) override;
    void ColumnMoved(int from, int to) override;
    void RowDeleted(int row) override;
    void ColumnDeleted(int col) override;

  private:
    struct TCell {
        std::string Text;
        TObject* Object = nullptr;
    };
    TCell* CellAt(int col, int row);
    const TCell* CellAt(int col, int row) const;
    // Rows of cells, FCells[row][col], kept at RowCount x ColCount.
    std::vector<std::vector<TCell>> FCells;
};

}  // namespace kvt
