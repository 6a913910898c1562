/*
 * Drives a list view through its public calls and checks row order, selection, caption editing,
 * column widths, caption search and loading from form text. Most tests build a view owned by the
 * fixture's form, set its options, add rows, and then compare captions, indexes or events that
 * lambdas have recorded. The event handlers capture locals of the test by reference, so view and
 * handler live and end within the same test body. The application is reset after each test.
 */
#include "ui/ListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

// Walks the rows by index, so comparing the result with a literal vector checks the order and the
// number of rows in one step.
std::vector<std::string> Captions(const TCustomListView& lv) {
    std::vector<std::string> out;
    for (int i = 0; i < lv.Items()->Count(); ++i) out.push_back(lv.Items()->Item(i)->Caption());
    return out;
}

class ListViewTest : public ::testing::Test {
  protected:
    // Runs after the test body, when its local list views are already destroyed, but before the
    // form member goes away with the fixture.
    void TearDown() override { ResetApplication(); }
    TForm form{nullptr};
};

TEST_F(ListViewTest, CustomSortOrdersBySubItemAndOnCompareDrivesAlphaSort) {
    TListView lv(&form);
    lv.SetViewStyle(vsReport);
    lv.Items()->AddRow({"b", "2"});
    lv.Items()->AddRow({"a", "3"});
    lv.Items()->AddRow({"c", "1"});

    // Descending by the first sub-item, as a column-click sort does.
    lv.CustomSort([](TListItem* x, TListItem* y,
                     int data) { return data * CompareText(x->ColumnText(1), y->ColumnText(1)); },
                  -1);
    // The data value -1 flips the sign of each comparison, so the sub-items run 3, 2, 1, which
    // belong to a, b, c.
    EXPECT_EQ(Captions(lv), (std::vector<std::string>{"a", "b", "c"}));

    // The handler reports its answer through the result reference. Its ascending order 1, 2, 3 is
    // the reverse of the current one, so the next check fails if AlphaSort leaves the rows alone.
    lv.OnCompare = TLVCompareEvent([](TObject*, TListItem* x, TListItem* y, int, int& result) {
        result = CompareText(x->ColumnText(1), y->ColumnText(1));
    });
    lv.AlphaSort();
    EXPECT_EQ(Captions(lv), (std::vector<std::string>{"c", "b", "a"}));
    // Index follows the new order.
    EXPECT_EQ(lv.Items()->Item(2)->Index(), 2);
    EXPECT_EQ(lv.Items()->IndexOf(lv.Items()->Item(0)), 0);
}

TEST_F(ListViewTest, SortedViewPlacesAddedAndRenamedItemsWithoutRegardToCase) {
    TListView lv(&form);
    lv.SetSortType(stText);
    // Add creates the row before it has a caption, so its sorted place can only be found when
    // SetCaption runs.
    for (const char* s : {"delta", "Alpha", "charlie", "Bravo"}) lv.Items()->Add()->SetCaption(s);
    EXPECT_EQ(Captions(lv), (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta"}));
    // The renamed row moves to the end, so Item(0) is a different item from here on.
    lv.Items()->Item(0)->SetCaption("echo");
    EXPECT_EQ(Captions(lv), (std::vector<std::string>{"Bravo", "charlie", "delta", "echo"}));

    // Inside BeginUpdate the order is settled once at the end.
    lv.BeginUpdate();
    lv.Items()->AddRow({"aaa"});
    // While the update is open the new row stays where it was appended, at index 4 after the four
    // sorted rows.
    EXPECT_EQ(lv.Items()->Item(4)->Caption(), "aaa");
    lv.EndUpdate();
    EXPECT_EQ(lv.Items()->Item(0)->Caption(), "aaa");
}

TEST_F(ListViewTest, EditedHandlerSeesOldCaptionAndMayReplaceTheText) {
    TListView lv(&form);
    TListItem* item = lv.Items()->AddRow({"old"});
    std::string seenCaption;
    // The handler runs before the caption changes, and whatever it leaves in s becomes the new
    // caption.
    lv.OnEdited = TLVEditedEvent([&](TObject*, TListItem* it, std::string& s) {
        seenCaption = it->Caption();
        if (Trim(s).empty())
            s = it->Caption();  // refuse an empty name
        else
            s = s + "!";
    });

    ASSERT_TRUE(item->EditCaption());
    lv.SetEditText("new");
    lv.EndEdit(true);
    EXPECT_EQ(seenCaption, "old");
    EXPECT_EQ(item->Caption(), "new!");

    ASSERT_TRUE(lv.BeginEdit(item));
    // Trim turns the blanks into an empty string, so the handler puts the old caption back and no
    // second "!" is added.
    lv.SetEditText("   ");
    lv.EndEdit(true);
    EXPECT_EQ(item->Caption(), "new!");

    // Cancelled edits raise nothing and change nothing.
    seenCaption.clear();
    ASSERT_TRUE(lv.BeginEdit(item));
    lv.SetEditText("zzz");
    lv.EndEdit(false);
    EXPECT_EQ(seenCaption, "");
    EXPECT_EQ(item->Caption(), "new!");
}

TEST_F(ListViewTest, HandlerThatRaisesLeavesTheCaptionAndReadOnlyRefusesEditing) {
    TListView lv(&form);
    TListItem* item = lv.Items()->AddRow({"keep"});
    lv.OnEdited =
        TLVEditedEvent([](TObject*, TListItem*, std::string&) { throw std::runtime_error("refused"); });
    ASSERT_TRUE(lv.BeginEdit(item));
    lv.SetEditText("other");
    // The handler's exception passes out of EndEdit, yet the edit must be closed and the caption
    // unchanged afterwards.
    EXPECT_THROW(lv.EndEdit(true), std::runtime_error);
    EXPECT_EQ(item->Caption(), "keep");
    EXPECT_FALSE(lv.IsEditing());

    lv.SetReadOnly(true);
    EXPECT_FALSE(item->EditCaption());
    // Read-only is switched off again so that the last refusal can only come from OnEditing.
    lv.SetReadOnly(false);
    lv.OnEditing = TLVEditingEvent([](TObject*, TListItem*, bool& allow) { allow = false; });
    EXPECT_FALSE(item->EditCaption());
}

TEST_F(ListViewTest, MultiSelectWithCtrlAndShiftClicks) {
    TListView lv(&form);
    lv.SetViewStyle(vsReport);
    lv.SetRowSelect(true);
    lv.SetMultiSelect(true);
    lv.SetShowColumnHeaders(false);
    lv.Columns()->Add()->SetWidth(100);
    for (int i = 0; i < 5; ++i) lv.Items()->AddRow({IntToStr(i)});
    std::vector<std::string> events;
    // Logs each change as the caption plus "+" for selected or "-" for deselected, so both the
    // order of events and the lack of extra ones are checked.
    lv.OnSelectItem = TLVSelectItemEvent(
        [&](TObject*, TListItem* it, bool sel) { events.push_back(it->Caption() + (sel ? "+" : "-")); });
    // Takes the point from ItemRect, so the clicks hit the wanted row whatever the row height is.
    // A button release follows each press, as in a real click.
    auto click = [&](int row, TShiftState shift) {
        TRect r = lv.ItemRect(row);
        lv.MouseDown(mbLeft, shift, r.Left + 2, r.Top + 1);
        lv.MouseUp(mbLeft, shift, r.Left + 2, r.Top + 1);
    };
    click(1, 0);
    click(3, ssCtrl);
    EXPECT_EQ(lv.SelCount(), 2);
    EXPECT_EQ(lv.Selected()->Caption(), "1");
    EXPECT_EQ(lv.GetNextSelected(lv.Selected())->Caption(), "3");
    // The range 3..4 replaces the old selection: row 1 is dropped and reported first, then row 4
    // is added. Row 3 was selected already and raises no event.
    click(4, ssShift);  // range from the last clicked (3)
    EXPECT_EQ(lv.SelCount(), 2);
    EXPECT_TRUE(lv.Items()->Item(4)->Selected());
    EXPECT_FALSE(lv.Items()->Item(1)->Selected());
    EXPECT_EQ(events, (std::vector<std::string>{"1+", "3+", "1-", "4+"}));

    // Deleting a selected row keeps the count right; single select keeps one.
    lv.Items()->Delete(4);
    // Rows 3 and 4 were selected, so only row 3 still counts.
    EXPECT_EQ(lv.SelCount(), 1);
    lv.SelectAll();
    EXPECT_EQ(lv.SelCount(), 4);
    lv.SetMultiSelect(false);
    // Leaving multi-select with four rows selected must cut the selection down to one.
    EXPECT_EQ(lv.SelCount(), 1);
    lv.SetItemIndex(0);
    EXPECT_EQ(lv.ItemIndex(), 0);
    EXPECT_EQ(lv.SelCount(), 1);
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndShiftExtendsIt) {
    TListView lv(&form);
    lv.SetViewStyle(vsReport);
    lv.SetMultiSelect(true);
    for (int i = 0; i < 4; ++i) lv.Items()->AddRow({IntToStr(i)});
    lv.SetItemIndex(0);
    int key = VK_DOWN;
    lv.DoKeyDown(key, 0);
    EXPECT_EQ(lv.ItemIndex(), 1);
    key = VK_END;
    // Shift+End extends from row 1 to the last row, so rows 1, 2 and 3 are selected and the focus
    // lands on row 3.
    lv.DoKeyDown(key, ssShift);
    EXPECT_EQ(lv.SelCount(), 3);
    EXPECT_EQ(lv.ItemFocused()->Caption(), "3");
}

TEST_F(ListViewTest, ColumnClickIsRaisedOnlyWhenEnabled) {
    TListView lv(&form);
    lv.SetViewStyle(vsReport);
    lv.Columns()->Add()->SetCaption("A");
    lv.Columns()->Add()->SetCaption("B");
    TListColumn* clicked = nullptr;
    lv.OnColumnClick = TLVColumnClickEvent([&](TObject*, TListColumn* c) { clicked = c; });
    lv.ColumnHeaderClick(1);
    // Stops the test here if no event came, since the next line dereferences the pointer.
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(clicked->Index(), 1);
    // Cleared so that the column from the first click cannot be mistaken for a second event.
    clicked = nullptr;
    lv.SetColumnClick(false);
    lv.ColumnHeaderClick(0);
    EXPECT_EQ(clicked, nullptr);
}

TEST_F(ListViewTest, AutoSizedColumnsFollowTheirWidestTextAndShrinkAfterDeletes) {
    TListView lv(&form);
    lv.SetViewStyle(vsReport);
    TListColumn* col = lv.Columns()->Add();
    col->SetCaption("N");
    col->SetAutoSize(true);
    // The expected widths are measured by the view itself, so the test does not depend on a font.
    // With no rows the header is the widest text.
    int header = lv.CellTextWidth("N");
    EXPECT_EQ(col->Width(), header);
    lv.Items()->AddRow({"a much longer caption"});
    int wide = lv.CellTextWidth("a much longer caption");
    // Makes sure the two texts differ in width; otherwise the next check could pass without the
    // column having grown.
    EXPECT_GT(wide, header);
    EXPECT_EQ(col->Width(), wide);
    lv.Items()->Item(0)->SetCaption("x");
    EXPECT_EQ(col->Width(), wide);  // grows cheaply, shrinks when re-measured
    lv.Items()->Clear();
    EXPECT_EQ(col->Width(), header);
    col->SetAutoSize(false);
    col->SetWidth(77);
    EXPECT_EQ(col->Width(), 77);
}

TEST_F(ListViewTest, FindCaptionWrapsAndMatchesPrefixes) {
    TListView lv(&form);
    for (const char* s : {"Cash", "Bank", "cashier"}) lv.Items()->AddRow({s});
    // The search starts after row 0 and does not wrap, so "Cash" itself is passed over, and
    // "cashier" is no whole match. Each call below turns on one flag: wrapping comes back round to
    // row 0, prefix matching accepts "cashier", and including the start row finds "Cash" at once.
    EXPECT_EQ(lv.FindCaption(0, "cash", false, false, false), nullptr);
    EXPECT_EQ(lv.FindCaption(0, "cash", false, false, true)->Index(), 0);
    EXPECT_EQ(lv.FindCaption(0, "CASH", true, false, false)->Caption(), "cashier");
    EXPECT_EQ(lv.FindCaption(0, "cash", false, true, false)->Index(), 0);
}

TEST_F(ListViewTest, ReadFromResourceAndReachedThroughPublishedProperties) {
    ReadComponentResource(form, R"(object F: TForm
  object lstCondition: TListView
    Left = 4
    Width = 200
    Columns = <
      item
        Caption = 'Name'
        Width = 80
        Alignment = taRightJustify
      end
      item
        Caption = 'Created'
        AutoSize = True
      end
    >
    MultiSelect = True
    ReadOnly = True
    RowSelect = True
    SortType = stText
    ViewStyle = vsReport
    IconOptions.AutoArrange = True
    ColumnClick = False
  end
end
)",
                          "F");
    auto* lv = static_cast<TListView*>(form.FindComponent("lstCondition"));
    // A failed lookup is still null after the cast, so this check catches a component that was not
    // created.
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->ViewStyle(), vsReport);
    EXPECT_TRUE(lv->MultiSelect());
    EXPECT_TRUE(lv->ReadOnly());
    EXPECT_FALSE(lv->ColumnClick());
    EXPECT_TRUE(lv->IconOptions()->AutoArrange());
    ASSERT_EQ(lv->Columns()->Count(), 2);
    EXPECT_EQ(lv->Column(0)->Alignment(), taRightJustify);
    EXPECT_EQ(lv->Column(0)->Width(), 80);
    EXPECT_TRUE(lv->Column(1)->AutoSize());

    // A path such as Columns.Items_0.Caption walks these published objects.
    const TPropInfo* columns = lv->ClassInfo().FindProperty("Columns");
    ASSERT_NE(columns, nullptr);
    // From here only the base collection types and class info are used, the way code that knows
    // nothing of TListColumn would reach a column.
    auto* coll = static_cast<TCollection*>(columns->GetObject(lv));
    TCollectionItem* first = coll->Items(0);
    // Written through the property table and read back through the typed getter, so both must
    // reach the same column object.
    first->ClassInfo().FindProperty("Caption")->SetValue(first, Variant("名称"));
    EXPECT_EQ(lv->Column(0)->Caption(), "名称");
    EXPECT_EQ(columns->TypeName(), "TListColumns");

    // The first value becomes the caption and the rest become sub-items; changing the caption must
    // leave sub-item 0 alone.
    TListItem* item = lv->Items()->AddRow({"s1", "20240101"});
    item->ClassInfo().FindProperty("Caption")->SetValue(item, Variant("s2"));
    EXPECT_EQ(item->Caption(), "s2");
    EXPECT_EQ(item->SubItems()->Get(0), "20240101");
}

}  // namespace
}  // namespace kvt
