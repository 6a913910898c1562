#pragma once
// A string grid whose cells, columns and rows carry their own alignment, hint, fonts and string
// list, and whose columns choose their editor: plain text, text with a lookup button, a
// drop-down list of fixed choices, or a check box that writes one of two values.
//
// What a cell uses is looked up from the most specific setting down: the cell's own, then its
// row's, then its column's, then the grid's. Fixed cells take the fixed fonts of their row and
// column first.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/StringGrid.h"

namespace kvt {

enum TColumnEditor { ceText, ceLookup, cePickList, ceCheckBox };
const TTypeInfo& ColumnEditorTypeInfo();

using TGridButtonEvent = TEvent<TObject*, int /*ACol*/, int /*ARow*/>;

class TStringAlignGrid : public TStringGrid {
    KVT_CLASS(TStringAlignGrid)
  public:
    explicit TStringAlignGrid(TComponent* owner);
    ~TStringAlignGrid() override;

    // ---- alignment ----
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    TAlignment AlignCell(int col, int row) const;  // resolved
    void SetAlignCell(int col, int row, TAlignment a);
    void ResetAlignCell(int col, int row);
    TAlignment AlignCol(int col) const;
    void SetAlignCol(int col, TAlignment a);
    TAlignment AlignRow(int row) const;
    void SetAlignRow(int row, TAlignment a);

    // ---- hints ----
    // The hint shown over a cell: cell, row, column, then the grid's Hint.
    std::string HintCell(int col, int row) const;
    const std::string& CellHint(int col, int row) const;
    void SetCellHint(int col, int row, const std::string& hint);
    const std::string& ColHint(int col) const;
    void SetColHint(int col, const std::string& hint);
    const std::string& RowHint(int row) const;
    void SetRowHint(int row, const std::string& hint);

    // ---- fonts (created on first use; the Find forms answer nullptr when none was made) ----
    TFont* CellFont(int col, int row);
    TFont* ColFont(int col);
    TFont* FixedColFont(int col);
    TFont* RowFont(int row);
    TFont* FixedRowFont(int row);
    TFont* FindCellFont(int col, int row) const;
    TFont* FindColFont(int col, bool fixed) const;
    TFont* FindRowFont(int row, bool fixed) const;
    // The font a cell is drawn with.
    const TFont* FontOf(int col, int row) const;

    // ---- string lists (the choices of a drop-down editor) ----
    TStrings* CellStrings(int col, int row);
    TStrings* ColStrings(int col);
    TStrings* RowStrings(int row);
    TStrings* FindCellStrings(int col, int row) const;
    TStrings* FindColStrings(int col) const;
    TStrings* FindRowStrings(int row) const;
    // The choices a cell offers: cell, row, then column list.
    const TStrings* ChoicesOf(int col, int row) const;

    // ---- column editors ----
    TColumnEditor ColEditor(int col) const;
    void SetColEditor(int col, TColumnEditor editor);
    // A check-box column writes checked or unchecked ("Y" and "N" unless set).
    void SetColCheckValues(int col, const std::string& checked, const std::string& unchecked);
    const std::string& CheckedValue(int col) const;
    const std::string& UncheckedValue(int col) const;
    bool IsChecked(int col, int row) const;
    void ToggleCheck(int col, int row);
    // The lookup button of the editor (what a click on it does).
    void EditButtonClick();
    // Moves a drop-down editor to the next (or previous) choice.
    void StepChoice(int delta);

    TGridButtonEvent OnEditButtonClick;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

  protected:
    bool CanEditShow() const override;
    void SetEditText(int col, int row, const std::string& value) override;
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    void RowMoved(int from, int to) override;
    void ColumnMoved(int from, int to) override;
    void RowDeleted(int row) override;
    void ColumnDeleted(int col) override;

  private:
    struct TProps {
        std::optional<TAlignment> Align;
        std::string Hint;
        std::unique_ptr<TFont> Font;
        std::unique_ptr<TFont> FixedFont;
        std::unique_ptr<TStringList> Strings;
    };
    struct TColProps : TProps {
        TColumnEditor Editor = ceText;
        std::string Checked = "Y";
        std::string Unchecked = "N";
    };
    TProps* CellProps(int col, int row);
    const TProps* CellProps(int col, int row) const;
    TColProps* ColProps(int col);
    const TColProps* ColProps(int col) const;
    TProps* RowProps(int row);
    const TProps* RowProps(int row) const;
    static TFont* MakeFont(std::unique_ptr<TFont>& slot, const TFont& from);
    static TStrings* MakeStrings(std::unique_ptr<TStringList>& slot);

    TAlignment FAlignment = taLeftJustify;
    std::vector<std::vector<TProps>> FCellProps;  // [row][col], kept at RowCount x ColCount
    std::vector<TColProps> FColProps;
    std::vector<TProps> FRowProps;
};

}  // namespace kvt
