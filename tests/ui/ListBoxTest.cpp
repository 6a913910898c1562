/*
 * Exercises list box selection. One test loads a multi-select box from form text and sends it
 * mouse messages; the other drives a single-select box with no owner through its setters. Both
 * also change the string list afterwards and check what the selection becomes.
 */
#include "ui/ListBox.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

TEST(ListBox, MultiSelectByMouseWithShiftAndCtrl) {
    TForm* form = CreateForm<TForm>(Application());
    ReadComponentResource(*form, R"(object frmList: TForm
  object lstUsers: TListBox
    MultiSelect = True
    ItemHeight = 10
    Items.Strings = ('a' 'b' 'c' 'd')
  end
end)",
                          "frmList");
    auto* lb = dynamic_cast<TListBox*>(form->FindComponent("lstUsers"));
    ASSERT_NE(lb, nullptr);
    int clicks = 0;
    lb->OnClick = [&](TObject*) { ++clicks; };
    // Rows are 10 high, so y 5 hits row 0, y 25 row 2 and y 15 row 1. The Shift range starts at
    // the row clicked before it.
    lb->Perform(WM_LBUTTONDOWN, 0, MakeLParam(5, 5));         // a
    lb->Perform(WM_LBUTTONDOWN, ssShift, MakeLParam(5, 25));  // a..c
    lb->Perform(WM_LBUTTONDOWN, ssCtrl, MakeLParam(5, 15));   // b off
    EXPECT_TRUE(lb->Selected(0));
    EXPECT_FALSE(lb->Selected(1));
    EXPECT_TRUE(lb->Selected(2));
    EXPECT_EQ(lb->SelCount(), 2);
    EXPECT_EQ(clicks, 3);
    // Selection follows its items.
    lb->Items()->Insert(0, "z");
    EXPECT_TRUE(lb->Selected(1) && lb->Selected(3));
    EXPECT_THROW(lb->Selected(9), EListError);
    ResetApplication();
}

TEST(ListBox, SingleSelectionKeysAndItemIndex) {
    TListBox lb(nullptr);
    lb.Items()->SetCommaText("x,y,z");
    lb.SetItemIndex(1);
    EXPECT_TRUE(lb.Selected(1));
    lb.SetSelected(2, true);
    EXPECT_EQ(lb.ItemIndex(), 2);
    EXPECT_FALSE(lb.Selected(1));
    // Without MultiSelect the count is -1, even though row 2 is selected.
    EXPECT_EQ(lb.SelCount(), -1);
    lb.Items()->Delete(2);
    EXPECT_EQ(lb.ItemIndex(), -1);
    EXPECT_EQ(lb.ItemAtPos({3, 14}), 1);
}

}  // namespace
}  // namespace kvt
