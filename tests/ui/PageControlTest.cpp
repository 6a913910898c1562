/*
 * Exercises tabbed pages: which page is active, which tabs show, and who is asked before a change.
 * A fixture puts three sheets on one page control and logs OnChanging and OnChange, with a flag
 * that lets a test veto the move. User actions such as tab clicks and arrow keys go through that
 * veto, while setting the page in code bypasses it. Page indexes count the sheets and tab indexes
 * count the visible tabs, so the two differ once a tab is hidden. The last test reads both kinds
 * of tab control from resource text.
 */
#include "ui/PageControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

class PageControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc = new TPageControl(&form);
        pc->SetParent(&form);
        for (const char* caption : {"One", "Two", "Three"}) {
            // The form owns the sheets as well as the page control, so the fixture keeps plain
            // pointers and deletes none of them.
            auto* sheet = new TTabSheet(&form);
            sheet->SetCaption(caption);
            // Joining the control appends the page, so sheets[i] starts out as page i.
            sheet->SetPageControl(pc);
            sheets.push_back(sheet);
        }
        pc->SetActivePage(sheets[0]);
        // The answer goes back through the allow reference, so a test vetoes a change by clearing
        // allowChange beforehand.
        pc->OnChanging = TTabChangingEvent([this](TObject*, bool& allow) {
            log.push_back("changing");
            allow = allowChange;
        });
        pc->OnChange = TNotifyEvent([this](TObject*) { log.push_back("change"); });
    }
    void TearDown() override { ResetApplication(); }

    TForm form{nullptr};
    TPageControl* pc = nullptr;
    std::vector<TTabSheet*> sheets;
    std::vector<std::string> log;
    bool allowChange = true;
};

TEST_F(PageControlTest, OnChangingVetoKeepsThePage) {
    allowChange = false;
    pc->SelectNextPage(true);
    EXPECT_EQ(pc->ActivePage(), sheets[0]);
    EXPECT_EQ(log, (std::vector<std::string>{"changing"}));
    allowChange = true;
    pc->TabClick(2);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    EXPECT_TRUE(sheets[2]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
    // The log still holds the vetoed attempt: one "changing" from it, then "changing" and "change"
    // from the click that went through.
    EXPECT_EQ(log, (std::vector<std::string>{"changing", "changing", "change"}));
    // Setting the page in code asks nobody.
    log.clear();
    pc->SetActivePageIndex(1);
    EXPECT_EQ(pc->ActivePageIndex(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(PageControlTest, HiddenTabIsSkippedAndTabsCountOnlyVisiblePages) {
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(pc->TabCount(), 2);
    EXPECT_EQ(pc->TabCaption(1), "Three");  // the second tab shows the third page
    EXPECT_EQ(pc->PageForTab(1), sheets[2]);
    // A page without a tab reports -1, and the pages behind it move down: the third page now has
    // tab 1.
    EXPECT_EQ(sheets[1]->TabIndex(), -1);
    EXPECT_EQ(sheets[2]->TabIndex(), 1);
    // From One the next page would be Two, but its tab is hidden, so the step lands on Three.
    pc->SelectNextPage(true);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    pc->SelectNextPage(true);  // wraps round past the hidden one
    EXPECT_EQ(pc->ActivePage(), sheets[0]);
    pc->SelectNextPage(false);
    EXPECT_EQ(pc->ActivePage(), sheets[2]);
    // Hiding the shown page's tab moves on to a page that keeps its tab.
    sheets[2]->SetTabVisible(false);
    // Two and Three are both hidden by now, which leaves One as the sole candidate.
    EXPECT_EQ(pc->ActivePage(), sheets[0]);
    EXPECT_EQ(pc->TabIndex(), 0);
}

TEST_F(PageControlTest, SheetsShowAndHideAndLeaveTheControlWhenFreed) {
    std::vector<std::string> shown;
    sheets[1]->OnShow = TNotifyEvent([&](TObject*) { shown.push_back("show Two"); });
    sheets[0]->OnHide = TNotifyEvent([&](TObject*) { shown.push_back("hide One"); });
    pc->SetActivePage(sheets[1]);
    // The old page is hidden before the new one is shown.
    EXPECT_EQ(shown, (std::vector<std::string>{"hide One", "show Two"}));
    // Moving Three to the front gives the order Three, One, Two, so One slips from index 0 to 1.
    sheets[2]->SetPageIndex(0);
    EXPECT_EQ(pc->Pages(0), sheets[2]);
    EXPECT_EQ(sheets[0]->PageIndex(), 1);
    // Two is the active page at this moment, so freeing it forces the control to choose another
    // one.
    sheets[1]->Free();
    EXPECT_EQ(pc->PageCount(), 2);
    ASSERT_NE(pc->ActivePage(), nullptr);
    EXPECT_NE(pc->ActivePage(), sheets[1]);
    // Pages lie inside the frame below the tabs.
    EXPECT_EQ(pc->ActivePage()->BoundsRect(), pc->DisplayRect());
    // Comparing with Bottom - 1 lets the page area start exactly at the tab's bottom edge.
    EXPECT_GT(pc->DisplayRect().Top, pc->TabRect(0).Bottom - 1);
}

TEST_F(PageControlTest, ArrowKeysMoveBetweenTabsThroughOnChanging) {
    int key = VK_RIGHT;
    pc->DoKeyDown(key, 0);
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
    allowChange = false;
    key = VK_RIGHT;
    pc->DoKeyDown(key, 0);
    // The vetoed key press leaves Two active, just as a vetoed tab click would.
    EXPECT_EQ(pc->ActivePage(), sheets[1]);
}

TEST(TabControl, TabIndexFollowsTheTabsAndOwnerDrawIsPublished) {
    TForm form(nullptr);
    // ActivePage names tsOption2 before that sheet is read, so the reference can be settled only
    // once the child objects exist. TabIndex comes after the strings it points into.
    ReadComponentResource(form, R"(object F: TForm
  object tabKinds: TTabControl
    OwnerDraw = True
    Tabs.Strings = (
      'A'
      'B')
    TabIndex = 1
  end
  object pgOption: TPageControl
    ActivePage = tsOption2
    TabHeight = 20
    object tsOption1: TTabSheet
      Caption = '基本选项'
    end
    object tsOption2: TTabSheet
      Caption = '系统选项'
      ImageIndex = 2
      TabVisible = True
    end
  end
end
)",
                          "F");
    auto* tabs = static_cast<TTabControl*>(form.FindComponent("tabKinds"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->OwnerDraw());
    EXPECT_EQ(tabs->TabIndex(), 1);
    tabs->Tabs()->Delete(1);
    // With 'B' at index 1 deleted, just 'A' remains and the selection falls back to 0.
    EXPECT_EQ(tabs->TabIndex(), 0);
    tabs->SetTabIndex(7);
    // Index 7 is beyond the single tab left, and that selects none instead of the nearest.
    EXPECT_EQ(tabs->TabIndex(), -1);

    auto* pg = static_cast<TPageControl*>(form.FindComponent("pgOption"));
    ASSERT_NE(pg, nullptr);
    ASSERT_EQ(pg->PageCount(), 2);
    EXPECT_EQ(pg->ActivePage()->Name(), "tsOption2");
    EXPECT_EQ(pg->TabCaption(0), "基本选项");
    EXPECT_EQ(pg->TabImageIndex(1), 2);
    EXPECT_EQ(pg->TabRect(0).Height(), 20);
    EXPECT_FALSE(static_cast<TTabSheet*>(form.FindComponent("tsOption1"))->Visible());
    // A plain TEST has no TearDown, so the application is reset by hand.
    ResetApplication();
}

}  // namespace
}  // namespace kvt
