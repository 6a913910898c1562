/*
 * Exercises a string grid whose alignment, hints, fonts and cell editors can be set at several
 * levels. For alignment and hints a lookup starts at the cell and falls back to the row, the
 * column and finally the whole grid, and the tests set conflicting values to show which level
 * wins. The editing tests choose an editor for a column, make one of its cells current and then
 * send keys or call the editor methods; typed text reaches the cell when the editor is committed.
 * The last two read grids from resource text, one of them with faulty size lists.
 */
#include "ui/StringAlignGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/SystemColors.h"

namespace kvt {
namespace {

// A recipient grid: a title row, no fixed column, editing on.
class StringAlignGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grid.SetColCount(8);
        grid.SetRowCount(3);
        grid.SetFixedCols(0);
        // Options is a bit set indexed by the enum value; or-ing in one bit keeps the other
        // options.
        grid.SetOptions(grid.Options() | (1u << goEditing));
    }
    void TearDown() override { ResetApplication(); }
    bool Key(int key, TShiftState shift = 0) { return grid.DoKeyDown(key, shift); }
    void Press(char32_t ch) { grid.DoKeyPress(ch); }

    TForm form{nullptr};
    // Declared after form, whose address it takes: members are built in this order and destroyed
    // in reverse, so the grid goes while its owner still exists.
    TStringAlignGrid grid{&form};
};

TEST_F(StringAlignGridTest, AlignmentResolvesFromCellToRowToColumnToGrid) {
    grid.SetAlignment(taCenter);
    grid.SetAlignCol(2, taRightJustify);
    grid.SetAlignRow(1, taLeftJustify);
    grid.SetAlignCell(2, 2, taCenter);
    struct Case {
        int col, row;
        TAlignment expected;
    } cases[] = {
        {0, 2, taCenter},        // the grid's
        {2, 0, taRightJustify},  // the column's
        {2, 1, taLeftJustify},   // the row's over the column's
        {2, 2, taCenter},        // the cell's over both
    };
    for (const Case& c : cases) EXPECT_EQ(grid.AlignCell(c.col, c.row), c.expected) << c.col << "," << c.row;
    grid.ResetAlignCell(2, 2);
    // Row 2 has no alignment of its own, so without the cell's value column 2 decides again.
    EXPECT_EQ(grid.AlignCell(2, 2), taRightJustify);
    EXPECT_THROW(grid.SetAlignCell(8, 0, taCenter), EListError);
}

TEST_F(StringAlignGridTest, PaintedTextSitsWhereItsAlignmentSays) {
    grid.SetDefaultColWidth(60);
    grid.SetBounds(0, 0, 200, 80);
    grid.SetColCount(2);
    // Row 2: row 1 holds the current cell, drawn highlighted.
    grid.SetCells(0, 2, "ab");
    grid.SetCells(1, 2, "ab");
    grid.SetAlignCell(1, 2, taRightJustify);
    TBitmap bmp(200, 80);
    grid.PaintTo(*bmp.Canvas());
    TRect left = grid.CellRect(0, 2);
    TRect right = grid.CellRect(1, 2);
    int y = left.Top + 2 + 6;  // within the glyph boxes of the headless text
    TColor text = ColorToRGB(grid.Font()->Color());
    // Left-aligned: ink near the left edge, none near the right; right-aligned: the opposite.
    EXPECT_EQ(bmp.GetPixel(left.Left + 4, y), text);
    EXPECT_NE(bmp.GetPixel(left.Right - 4, y), text);
    EXPECT_NE(bmp.GetPixel(right.Left + 4, y), text);
    EXPECT_EQ(bmp.GetPixel(right.Right - 4, y), text);
}

TEST_F(StringAlignGridTest, HintsResolveAndFollowMovedRows) {
    grid.SetHint("grid");
    grid.SetColHint(0, "[F2]系统用户开窗");
    grid.SetRowHint(2, "row two");
    grid.SetCellHint(1, 1, "cell");
    EXPECT_EQ(grid.HintCell(0, 1), "[F2]系统用户开窗");
    // Column 0 and row 2 both have a hint here; the row's comes first.
    EXPECT_EQ(grid.HintCell(0, 2), "row two");
    EXPECT_EQ(grid.HintCell(1, 1), "cell");
    EXPECT_EQ(grid.HintCell(3, 1), "grid");
    grid.SetCells(1, 1, "moved");
    grid.MoveRow(1, 2);
    EXPECT_EQ(grid.Cells(1, 2), "moved");
    // Moving row 1 to 2 takes the cell hint along and pushes the old row 2, with its hint, up to
    // 1.
    EXPECT_EQ(grid.CellHint(1, 2), "cell");
    EXPECT_EQ(grid.RowHint(1), "row two");
    grid.DeleteColumn(0);
    // The old column 1, which had no column hint, is now column 0.
    EXPECT_EQ(grid.ColHint(0), "");
}

TEST_F(StringAlignGridTest, FontsAreMadeOnDemandAndFixedCellsUseTheFixedFonts) {
    // The Find methods look without creating and may return null; ColFont and its relatives create
    // the font when first asked.
    EXPECT_EQ(grid.FindColFont(1, false), nullptr);
    EXPECT_EQ(grid.FontOf(1, 0), grid.Font());
    grid.FixedColFont(1)->SetSize(12);
    grid.ColFont(1)->SetSize(11);
    grid.CellFont(1, 2)->SetSize(14);
    EXPECT_EQ(grid.FontOf(1, 0)->Size(), 12);  // the title row is fixed
    EXPECT_EQ(grid.FontOf(1, 1)->Size(), 11);
    // Column 1 says 11, but the cell's own 14 wins.
    EXPECT_EQ(grid.FontOf(1, 2)->Size(), 14);
    EXPECT_NE(grid.FindColFont(1, true), nullptr);
    // No row font was asked for, and looking up fonts for other cells has not made one.
    EXPECT_EQ(grid.FindRowFont(1, true), nullptr);
}

TEST_F(StringAlignGridTest, CheckBoxColumnTogglesBetweenItsValues) {
    grid.SetColEditor(5, ceCheckBox);
    grid.SetCol(5);
    grid.SetRow(1);
    // An empty cell counts as not checked, so the first space writes the checked value.
    EXPECT_FALSE(grid.IsChecked(5, 1));
    Press(U' ');
    EXPECT_EQ(grid.Cells(5, 1), "Y");
    EXPECT_FALSE(grid.EditorMode());  // no text editor on a check box
    Press(U'x');
    EXPECT_EQ(grid.Cells(5, 1), "Y");
    Press(U' ');
    EXPECT_EQ(grid.Cells(5, 1), "N");
    // The checked value comes first. Toggling the empty cell below therefore writes 1.
    grid.SetColCheckValues(6, "1", "0");
    grid.SetColEditor(6, ceCheckBox);
    grid.ToggleCheck(6, 1);
    EXPECT_EQ(grid.Cells(6, 1), "1");
    // The title row is not a check box.
    grid.ToggleCheck(6, 0);
    EXPECT_EQ(grid.Cells(6, 0), "");
    // With equal values a cell could not show whether it is checked.
    EXPECT_THROW(grid.SetColCheckValues(6, "Y", "Y"), EListError);
}

TEST_F(StringAlignGridTest, PickListTakesOnlyItsChoices) {
    grid.SetColEditor(4, cePickList);
    grid.ColStrings(4)->SetText("1.系统用户\n5.Portal用户");
    grid.SetCol(4);
    grid.SetRow(1);
    // Stepping forward from an empty cell opens the editor on the first choice.
    grid.StepChoice(1);
    ASSERT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.EditorText(), "1.系统用户");
    // Alt+Down makes the same step by key, from the first choice to the second.
    EXPECT_TRUE(Key(VK_DOWN, ssAlt));
    EXPECT_EQ(grid.EditorText(), "5.Portal用户");
    grid.HideEditor(true);
    EXPECT_EQ(grid.Cells(4, 1), "5.Portal用户");
    // A text that is no choice is refused; a choice in other case is stored as listed.
    grid.ShowEditor();
    grid.SetEditorText("9.Other");
    grid.HideEditor(true);
    EXPECT_EQ(grid.Cells(4, 1), "5.Portal用户");
    grid.ShowEditor();
    grid.SetEditorText("5.PORTAL用户");
    grid.HideEditor(true);
    EXPECT_EQ(grid.Cells(4, 1), "5.Portal用户");
    // A cell's own list wins over the column's.
    grid.CellStrings(4, 2)->SetText("only");
    EXPECT_EQ(grid.ChoicesOf(4, 2)->Get(0), "only");
}

TEST_F(StringAlignGridTest, LookupColumnButtonCommitsTheEditorAndReportsTheCell) {
    grid.SetColEditor(0, ceLookup);
    std::vector<std::string> clicks;
    grid.OnEditButtonClick = [&](TObject*, int c, int r) {
        // The cell is read before it is overwritten, so the log shows whether the typed text had
        // been committed by then.
        clicks.push_back(std::to_string(c) + "," + std::to_string(r) + ":" + grid.Cells(c, r));
        grid.SetCells(c, r, "U001");
    };
    grid.SetCol(0);
    grid.SetRow(1);
    Press(U'a');
    grid.EditButtonClick();
    EXPECT_EQ(clicks, (std::vector<std::string>{"0,1:a"}));
    // The value set by the handler stays; the committed text does not replace it afterwards.
    EXPECT_EQ(grid.Cells(0, 1), "U001");
    // Only the lookup column has the button.
    grid.SetCol(1);
    grid.EditButtonClick();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(StringAlignGridTest, ReadFromResource) {
    ReadComponentResource(form, R"(object F: TForm
  object grReceive: TStringAlignGrid
    ColCount = 8
    RowCount = 2
    FixedCols = 0
    Alignment = taCenter
    ColWidths = (
      47
      50
      80
      133
      68
      33
      32
      32)
    RowHeights = ( 20 )
  end
end
)",
                          "F");
    auto* g = static_cast<TStringAlignGrid*>(form.FindComponent("grReceive"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Alignment(), taCenter);
    EXPECT_EQ(g->ColWidths(0), 47);
    EXPECT_EQ(g->ColWidths(3), 133);
    EXPECT_EQ(g->ColWidths(7), 32);
    EXPECT_EQ(g->RowHeights(0), 20);
    // One height is listed for two rows, so the second row keeps the default.
    EXPECT_EQ(g->RowHeights(1), g->DefaultRowHeight());
    EXPECT_EQ(g->ColWidthsList()->Get(4), "68");
    EXPECT_EQ(g->AlignCell(7, 1), taCenter);
    g->SetColHint(7, "mail");
    EXPECT_EQ(g->HintCell(7, 1), "mail");
}

TEST_F(StringAlignGridTest, BadSizeListsInAResourceAreRejected) {
    struct Case {
        // Goes into the resource text of a grid with ColCount = 2, so three widths are one too
        // many.
        const char* sizes;
        const char* reason;
    } cases[] = {
        {"ColWidths = ( 10 20 30 )", "More column widths than columns"},
        {"ColWidths = ( 10 'wide' )", "not a valid integer"},
    };
    for (const Case& c : cases) {
        TForm f(nullptr);
        std::string text =
            std::string("object F: TForm\n  object g: TStringAlignGrid\n    ColCount = 2\n    ") + c.sizes +
            "\n  end\nend\n";
        try {
            ReadComponentResource(f, text, "F");
            // Reached when the read did not throw, which is a failure too.
            ADD_FAILURE() << c.sizes;
        } catch (const EFormResourceError& e) {
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
        }
    }
}

}  // namespace
}  // namespace kvt
