/*
 * Checks how a tool bar places its buttons, how the buttons react to clicks, and how a status bar
 * divides its width. The first and last tests read their controls from resource text; the middle
 * one builds a bar in code. TRecordingMenu serves as the drop-down menu: the button reaches it
 * through the CM_POPUPAT message, and it counts the calls, so a test can tell an opened menu from
 * a click.
 */
#include "ui/ToolBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/StatusBar.h"

namespace kvt {
namespace {

// A stand-in pop-up menu: records where it was asked to open.
class TRecordingMenu : public TComponent {
    KVT_CLASS(TRecordingMenu)
  public:
    explicit TRecordingMenu(TComponent* owner) : TComponent(owner) {}
    void CMPopupAt(TMessage& m) {
        ++Opened;
        // A result of 1 tells the sender that the menu has opened.
        m.Result = 1;
    }
    int Opened = 0;
};

const TClassInfo& TRecordingMenu::StaticClassInfo() {
    static const TClassInfo info("TRecordingMenu", &TComponent::StaticClassInfo(),
                                 DescribeClass<TRecordingMenu>([](TClassBuilder<TRecordingMenu>& c) {
                                     // Lets the resource reader create the class from its name,
                                     // once SetUp has registered it.
                                     c.Creatable();
                                     c.Message(CM_POPUPAT, &TRecordingMenu::CMPopupAt);
                                 }));
    return info;
}

class ToolBarTest : public ::testing::Test {
  protected:
    // Has to come before a resource is read that names TRecordingMenu.
    void SetUp() override { RegisterClass(TRecordingMenu::StaticClassInfo()); }
    void TearDown() override { ResetApplication(); }
    TForm form{nullptr};
};

TEST_F(ToolBarTest, ReadFromResourceLaysButtonsOutAndDropsTheMenuFromTheArrow) {
    ReadComponentResource(form, R"(object F: TForm
  object mnList: TRecordingMenu
  end
  object ToolBar1: TToolBar
    Width = 151
    ButtonHeight = 24
    ButtonWidth = 25
    Flat = True
    object btnInsert: TToolButton
      Caption = '保存(&S)'
      ImageIndex = 1
    end
    object sep: TToolButton
      Style = tbsSeparator
    end
    object ToolButton1: TToolButton
      Caption = 'ViewIcon'
      DropdownMenu = mnList
      ImageIndex = 4
      Style = tbsDropDown
    end
  end
end
)",
                          "F");
    auto* bar = static_cast<TToolBar*>(form.FindComponent("ToolBar1"));
    auto* drop = static_cast<TToolButton*>(form.FindComponent("ToolButton1"));
    auto* menu = static_cast<TRecordingMenu*>(form.FindComponent("mnList"));
    ASSERT_TRUE(bar && drop && menu);
    ASSERT_EQ(bar->ButtonCount(), 3);
    EXPECT_TRUE(bar->Flat());
    EXPECT_EQ(bar->Buttons(0)->BoundsRect(), Bounds(0, 0, 25, 24));
    // Widths add up from the left: 25 for the first button and 8 for the separator, so the next
    // one starts at 33.
    EXPECT_EQ(bar->Buttons(1)->BoundsRect(), Bounds(25, 0, 8, 24));
    EXPECT_EQ(drop->BoundsRect(), Bounds(33, 0, 25 + TToolButton::DropDownArrowWidth, 24));
    EXPECT_EQ(drop->Index(), 2);

    int clicks = 0;
    drop->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    TRect arrow = drop->ArrowRect();
    // The press lies inside the arrow's part, so it opens the menu and OnClick stays silent.
    drop->MouseDown(mbLeft, 0, arrow.Left + 2, 5);
    drop->MouseUp(mbLeft, 0, arrow.Left + 2, 5);
    EXPECT_EQ(menu->Opened, 1);
    EXPECT_EQ(clicks, 0);
    // Calling Click directly goes to OnClick, with no mouse position that could hit the arrow.
    drop->Click();
    EXPECT_EQ(clicks, 1);

    menu->Free();  // the button forgets a freed menu
    EXPECT_EQ(drop->DropdownMenu(), nullptr);
    // With no menu left there is nothing to open, hence false.
    EXPECT_FALSE(drop->CheckMenuDropdown());
}

TEST_F(ToolBarTest, GroupedCheckButtonsReleaseEachOtherAndWrap) {
    TToolBar bar(&form);
    // With the alignment off, the bar keeps the width of 60 set below.
    bar.SetAlign(alNone);
    bar.SetParent(&form);
    bar.SetWidth(60);
    std::vector<TToolButton*> b;
    for (int i = 0; i < 3; ++i) {
        auto* button = new TToolButton(&form);
        button->SetStyle(tbsCheck);
        button->SetGrouped(true);
        button->SetParent(&bar);
        b.push_back(button);
    }
    b[0]->Click();
    b[2]->Click();
    // Clicking the third button releases the first, although another one stands between them.
    EXPECT_FALSE(b[0]->Down());
    EXPECT_TRUE(b[2]->Down());
    b[2]->Click();  // the pressed one of a group stays down
    EXPECT_TRUE(b[2]->Down());
    // Two 23-pixel buttons fit in 60; the third wraps to the next row.
    EXPECT_EQ(b[2]->Top(), bar.ButtonHeight());
    EXPECT_EQ(b[2]->Left(), 0);
}

TEST_F(ToolBarTest, StatusBarPanelsFromResource) {
    ReadComponentResource(form, R"(object F: TForm
  object sbMain: TStatusBar
    Width = 300
    Panels = <
      item
        Text = '就绪'
        Width = 120
      end
      item
        Alignment = taRightJustify
        Text = 'BNKR07'
      end
    >
  end
end
)",
                          "F");
    auto* sb = static_cast<TStatusBar*>(form.FindComponent("sbMain"));
    ASSERT_NE(sb, nullptr);
    ASSERT_EQ(sb->Panels()->Count(), 2);
    EXPECT_EQ(sb->Panels()->Items(0)->Text(), "就绪");
    EXPECT_EQ(sb->Panels()->Items(1)->Alignment(), taRightJustify);
    // The last panel takes the rest of the bar (aligned to the form's width).
    EXPECT_EQ(sb->PanelRect(1), Bounds(120, 0, sb->ClientWidth() - 120, sb->ClientHeight()));
    EXPECT_EQ(sb->PanelRect(0).Width(), 120);
    // Not set in the resource: a status bar is aligned to the bottom by default.
    EXPECT_EQ(sb->Align(), alBottom);
    EXPECT_EQ(sb->ClassInfo().FindProperty("Panels")->TypeName(), "TStatusPanels");
}

}  // namespace
}  // namespace kvt
