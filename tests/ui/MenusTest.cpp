/*
 * Drives pop-up and main menus without a screen. A form built from a text resource supplies a
 * pop-up with two radio items, and its published handlers write to a log that shows which events
 * ran and in what order. A pop-up driver plays the user: Popup hands it the menu, and the item it
 * returns is the one picked. The remaining tests build extra items by hand to check radio groups,
 * automatic checking, shortcuts and the parent links of the item tree.
 */
#include "ui/Menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

// The OK button's pop-up: two radio items that choose whether the form exits after OK.
const char* kOkForm = R"(object frmOk: TForm
  object btnOk: TButton
    Left = 100
    Top = 40
    Height = 25
  end
  object pmOKExit: TPopupMenu
    OwnerDraw = True
    OnPopup = MenuPopup
    object miOKExit: TMenuItem
      Caption = '处理后直接退出作业(&C)'
      RadioItem = True
      Checked = True
      OnClick = ExitClick
    end
    object miOKNoExit: TMenuItem
      Caption = '处理后并不退出作业(&B)'
      RadioItem = True
      OnClick = NoExitClick
    end
  end
end)";

// Log keeps one word per handler call in call order, so a test can compare the whole sequence of
// events, not just how many there were.
class TfrmOk : public TForm {
    KVT_CLASS(TfrmOk)
  public:
    explicit TfrmOk(TComponent* owner) : TForm(owner) {}
    void MenuPopup(TObject*) { Log.push_back("popup"); }
    void ExitClick(TObject*) { Log.push_back("exit"); }
    void NoExitClick(TObject*) { Log.push_back("noexit"); }
    std::vector<std::string> Log;
};

const TClassInfo& TfrmOk::StaticClassInfo() {
    static const TClassInfo info("TfrmOk", &TForm::StaticClassInfo(),
                                 DescribeClass<TfrmOk>([](TClassBuilder<TfrmOk>& c) {
                                     // The resource names its handlers as text, so these strings
                                     // must match the OnPopup and OnClick values in kOkForm.
                                     c.Method("MenuPopup", &TfrmOk::MenuPopup);
                                     c.Method("ExitClick", &TfrmOk::ExitClick);
                                     c.Method("NoExitClick", &TfrmOk::NoExitClick);
                                     c.Resource(kOkForm);
                                 }));
    return info;
}

class MenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TfrmOk>(Application());
        // A missing or differently typed component gives null here; the first test asserts on the
        // three pointers.
        menu = dynamic_cast<TPopupMenu*>(form->FindComponent("pmOKExit"));
        exitItem = dynamic_cast<TMenuItem*>(form->FindComponent("miOKExit"));
        noExitItem = dynamic_cast<TMenuItem*>(form->FindComponent("miOKNoExit"));
    }
    void TearDown() override {
        // The driver is static, so it outlives the test that set it. It may capture that test's
        // locals by reference, and must be gone before another test opens a menu.
        TPopupMenu::SetPopupDriver(nullptr);
        ResetApplication();
    }

    TfrmOk* form = nullptr;
    TPopupMenu* menu = nullptr;
    TMenuItem *exitItem = nullptr, *noExitItem = nullptr;
};

TEST_F(MenusTest, PopupUnderTheButtonClicksThePickedItem) {
    ASSERT_TRUE(menu && exitItem && noExitItem);
    EXPECT_TRUE(menu->OwnerDraw());
    EXPECT_EQ(menu->Items()->Count(), 2);
    EXPECT_EQ(noExitItem->MenuIndex(), 1);
    EXPECT_EQ(noExitItem->GetParentMenu(), menu);

    TPoint where;
    TPopupMenu::SetPopupDriver([&](TPopupMenu& m) {
        where = m.PopupPoint();
        // The resource caption holds "(&B)" while the search text holds "(B)", so Find has to
        // match without the accelerator mark.
        return m.Items()->Find("处理后并不退出作业(B)");
    });
    auto* btn = static_cast<TButton*>(form->FindComponent("btnOk"));
    // Client point (0, 25) is the button's lower left corner, since the resource gives it a Height
    // of 25. The menu should open there.
    TPoint below = btn->ClientToScreen({0, btn->Height()});
    menu->Popup(below.X, below.Y);
    EXPECT_EQ(where, below);
    // OnPopup comes before the pick, so a handler can still adjust the items before one is chosen.
    EXPECT_EQ(form->Log, (std::vector<std::string>{"popup", "noexit"}));

    // A disabled item cannot be picked; dismissing picks nothing.
    noExitItem->SetEnabled(false);
    // The first driver is still installed and still returns noExitItem, but the item is now
    // disabled, so the log gains "popup" without "noexit".
    menu->Popup(0, 0);
    TPopupMenu::SetPopupDriver([](TPopupMenu&) { return nullptr; });
    menu->Popup(0, 0);
    EXPECT_EQ(form->Log, (std::vector<std::string>{"popup", "noexit", "popup", "popup"}));
}

TEST_F(MenusTest, RadioItemsOfOneGroupAreExclusive) {
    EXPECT_TRUE(exitItem->Checked());
    noExitItem->SetChecked(true);
    EXPECT_FALSE(exitItem->Checked());
    // Another group index is another group.
    auto* other = new TMenuItem(form);
    // The item is set up before it is added, so Add receives an item that is already checked and
    // must leave the checked item of the other group alone.
    other->SetRadioItem(true);
    other->SetGroupIndex(1);
    other->SetChecked(true);
    menu->Items()->Add(other);
    EXPECT_TRUE(noExitItem->Checked());
    EXPECT_TRUE(other->Checked());
    // A plain check item beside them is not touched.
    auto* plain = new TMenuItem(form);
    plain->SetChecked(true);
    menu->Items()->Add(plain);
    // The plain item never had a group index set, and neither did the resource's items. It keeps
    // its check because it is not a radio item.
    exitItem->SetChecked(true);
    EXPECT_FALSE(noExitItem->Checked());
    EXPECT_TRUE(plain->Checked());
}

TEST_F(MenusTest, AutoCheckTogglesCheckItemsAndChecksRadioItems) {
    exitItem->SetAutoCheck(true);
    noExitItem->SetAutoCheck(true);
    // A click on an AutoCheck radio item checks it and unchecks its neighbour; the second click
    // leaves it checked.
    noExitItem->Click();
    EXPECT_TRUE(noExitItem->Checked());
    EXPECT_FALSE(exitItem->Checked());
    noExitItem->Click();
    EXPECT_TRUE(noExitItem->Checked());
    auto* check = new TMenuItem(form);
    check->SetAutoCheck(true);
    menu->Items()->Add(check);
    check->Click();
    check->Click();
    // A plain item toggles instead: two clicks go from unchecked to checked and back.
    EXPECT_FALSE(check->Checked());
}

TEST_F(MenusTest, ShortCutsReachNestedItemsAndTreeStaysConsistent) {
    TMainMenu main(nullptr);
    auto* file = new TMenuItem(nullptr);
    file->SetCaption("&File");
    auto* save = new TMenuItem(nullptr);
    save->SetShortCut(ShortCut('S', ssCtrl));
    int saves = 0;
    save->OnClick = [&](TObject*) { ++saves; };
    main.Items()->Add(file);
    file->Add(save);
    // A match does more than return true: it also clicks the item, which is why saves is 1 further
    // down. The search goes below the top level, as save sits under file.
    EXPECT_TRUE(main.IsShortCut('S', ssCtrl));
    EXPECT_FALSE(main.IsShortCut('S', 0));
    save->SetEnabled(false);
    EXPECT_FALSE(main.IsShortCut('S', ssCtrl));
    // Three calls were made, but the one without Ctrl and the one on the disabled item ran
    // nothing.
    EXPECT_EQ(saves, 1);
    // The file item is already the parent of save, so this would close a loop in the tree.
    EXPECT_THROW(save->Add(file), EComponentError);
    // An item has one parent at a time, and save still belongs to file.
    EXPECT_THROW(main.Items()->Add(save), EComponentError);
    // Freeing an item takes it out of its parent.
    save->Free();
    EXPECT_EQ(file->Count(), 0);
}

}  // namespace
}  // namespace kvt
