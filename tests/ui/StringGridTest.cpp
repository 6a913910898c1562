/*
 * Checks a plain string grid by calling its key, focus and editor methods directly. Typing opens
 * the editor on the current cell, moving away stores the text, Escape drops it, and OnSelectCell
 * can refuse a move. Further tests move, delete and add rows, map pixels to cells and read a grid
 * from a resource.
 */
#include "ui/StringGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

class StringGridTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetApplication(); }
    TForm form{nullptr};
};

TEST_F(StringGridTest, TypingEditsTheCurrentCellAndMovingCommitsIt) {
    TStringGrid grid(&form);
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetFixedCols(0);
    grid.SetOptions(grid.Options() | (1u << goEditing));
    grid.SetCells(0, 1, "old");
    // Removing the fixed column does not move the current cell, so it is taken to column 0 by
    // hand.
    ASSERT_EQ(grid.Col(), 1);
    grid.SetCol(0);
    EXPECT_EQ(grid.Row(), 1);

    std::vector<std::string> committed;
    grid.OnSetEditText = TSetEditEvent([&](TObject*, int c, int r, const std::string& v) {
        committed.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v);
    });
    char32_t ch = U'新';
    grid.DoKeyPress(ch);
    EXPECT_TRUE(grid.EditorMode());
    // The typed character replaces the old text instead of being added to it.
    EXPECT_EQ(grid.EditorText(), "新");
    grid.SetEditorText("新值");
    int key = VK_DOWN;
    grid.DoKeyDown(key, 0);
    EXPECT_EQ(grid.Cells(0, 1), "新值");
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_TRUE(grid.EditorMode());  // the editor follows the current cell
    // One entry with the final text: neither the key press nor SetEditorText raised the event
    // before the commit.
    EXPECT_EQ(committed, (std::vector<std::string>{"0,1=新值"}));

    grid.SetEditorText("dropped");
    key = VK_ESCAPE;
    grid.DoKeyDown(key, 0);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Cells(0, 2), "");
}

TEST_F(StringGridTest, SelectCellRefusesAndFixedCellsCannotBeCurrent) {
    TStringGrid grid(&form);
    // Setting can to false vetoes the move; here that bars column 3.
    grid.OnSelectCell = TSelectCellEvent([](TObject*, int c, int, bool& can) { can = c != 3; });
    EXPECT_FALSE(grid.FocusCell(3, 1, true));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_FALSE(grid.FocusCell(0, 0, true));  // fixed
    int key = VK_RIGHT;
    grid.DoKeyDown(key, 0);
    grid.DoKeyDown(key = VK_RIGHT, 0);
    EXPECT_EQ(grid.Col(), 2);  // column 3 refused
    EXPECT_THROW(grid.SetCells(5, 0, "x"), EListError);
    // Reading outside the grid gives an empty text, while writing there throws.
    EXPECT_EQ(grid.Cells(9, 9), "");
    // Without goEditing typing does not open the editor.
    char32_t ch = U'a';
    grid.DoKeyPress(ch);
    EXPECT_FALSE(grid.EditorMode());
}

TEST_F(StringGridTest, RowsMoveAndDeleteWithTheirCellsAndWidths) {
    TStringGrid grid(&form);
    grid.SetColCount(2);
    grid.SetRowCount(4);
    for (int r = 0; r < 4; ++r) grid.SetCells(1, r, "r" + std::to_string(r));
    grid.SetColWidths(1, 133);
    grid.SetRowHeights(3, 30);
    grid.MoveRow(3, 1);
    // Row 3 goes to 1 and the rows from there on move down by one; its height of 30 goes with it.
    EXPECT_EQ(grid.Cols(1), (std::vector<std::string>{"r0", "r3", "r1", "r2"}));
    EXPECT_EQ(grid.RowHeights(1), 30);
    grid.DeleteRow(1);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cols(1), (std::vector<std::string>{"r0", "r1", "r2"}));
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Cells(1, 4), "");
    EXPECT_EQ(grid.ColWidths(1), 133);
    grid.SetRows(2, {"a"});
    // The list is shorter than the row, so column 1, which held r2, is cleared.
    EXPECT_EQ(grid.Rows(2), (std::vector<std::string>{"a", ""}));
    // Cell geometry: widths and the one-pixel grid lines.
    EXPECT_EQ(grid.CellRect(1, 0), Bounds(65, 0, 133, 24));
    // Column 1 spans x 65 to 198 and row 1 starts at y 25, below the 24 pixels of row 0 and a
    // line, so 70, 30 falls in cell 1, 1.
    TGridCoord at = grid.MouseCoord(70, 30);
    EXPECT_EQ(at, (TGridCoord{1, 1}));
}

TEST_F(StringGridTest, ReadFromResource) {
    ReadComponentResource(form, R"(object F: TForm
  object grReceive: TStringGrid
    ColCount = 8
    RowCount = 2
    FixedCols = 0
    DefaultRowHeight = 18
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goEditing]
  end
end
)",
                          "F");
    auto* grid = static_cast<TStringGrid*>(form.FindComponent("grReceive"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->ColCount(), 8);
    EXPECT_EQ(grid->FixedCols(), 0);
    // Not named in the resource, so the default of one title row holds.
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->RowHeights(1), 18);
    EXPECT_TRUE(grid->HasOption(goEditing));
    EXPECT_FALSE(grid->HasOption(goRangeSelect));
    grid->SetCells(7, 1, "Y");
    EXPECT_EQ(grid->Cells(7, 1), "Y");
}

}  // namespace
}  // namespace kvt
