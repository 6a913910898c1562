/*
 * Sends mouse messages to speed buttons and checks their down state, clicks and images. Buttons
 * with the same non-zero GroupIndex on the same parent act as one group, in which pressing one
 * raises the others. Whether the last one down may be raised again depends on AllowAllUp, which
 * the group shares. The fixture reads a small toolbar into a plain form for each test, and the
 * state left by earlier steps within a test matters to the later ones.
 */
#include "ui/SpeedButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/Panel.h"

namespace kvt {
namespace {

// Three buttons share group 1 on the panel, and btnOther has the same index but sits on the form.
// btnPeriod is alone in group 2 and may be raised; btnPlain has no group.
const char* kToolbar = R"(object frmTools: TForm
  object pnlViews: TPanel
    object btnIcon: TSpeedButton
      GroupIndex = 1
      Down = True
      Flat = True
    end
    object btnList: TSpeedButton
      GroupIndex = 1
    end
    object btnReport: TSpeedButton
      GroupIndex = 1
    end
  end
  object btnPeriod: TSpeedButton
    GroupIndex = 2
    AllowAllUp = True
  end
  object btnOther: TSpeedButton
    GroupIndex = 1
  end
  object btnPlain: TSpeedButton
    Caption = '47'
  end
end)";

class SpeedButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TForm>(Application());
        ReadComponentResource(*form, kToolbar, "frmTools");
        form->Show();
    }
    void TearDown() override { ResetApplication(); }
    TSpeedButton* S(const char* name) { return dynamic_cast<TSpeedButton*>(form->FindComponent(name)); }
    // A left click as the mouse gives it.
    void ClickOn(TSpeedButton* b) {
        // Point (2, 2) lies inside the button. Press and release are both needed, since the click
        // comes with the release.
        b->Perform(WM_LBUTTONDOWN, 0, MakeLParam(2, 2));
        b->Perform(WM_LBUTTONUP, 0, MakeLParam(2, 2));
    }

    TForm* form = nullptr;
};

TEST_F(SpeedButtonTest, GroupIsExclusivePerParent) {
    ASSERT_TRUE(S("btnIcon") && S("btnList") && S("btnOther"));
    EXPECT_TRUE(S("btnIcon")->Down());
    EXPECT_TRUE(S("btnIcon")->Flat());
    ClickOn(S("btnList"));
    EXPECT_TRUE(S("btnList")->Down());
    EXPECT_FALSE(S("btnIcon")->Down());
    // Same GroupIndex on another parent is another group.
    S("btnOther")->SetDown(true);
    EXPECT_TRUE(S("btnList")->Down());
    // Without AllowAllUp a click on the down button leaves it down, and the click still comes.
    int clicks = 0;
    S("btnList")->OnClick = [&](TObject*) { ++clicks; };
    ClickOn(S("btnList"));
    EXPECT_TRUE(S("btnList")->Down());
    EXPECT_EQ(clicks, 1);
    S("btnList")->SetDown(false);
    // Setting Down to false in code is refused as well: without AllowAllUp the group keeps one
    // button down.
    EXPECT_TRUE(S("btnList")->Down());
}

TEST_F(SpeedButtonTest, AllowAllUpLetsTheDownButtonUpAndTheClickSeesTheNewState) {
    TSpeedButton* period = S("btnPeriod");
    std::vector<bool> seen;
    // Reads Down during the event, which shows that the state has changed before OnClick runs.
    period->OnClick = [&](TObject*) { seen.push_back(period->Down()); };
    ClickOn(period);
    ClickOn(period);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    period->SetDown(true);
    period->SetDown(false);
    EXPECT_FALSE(period->Down());
    // AllowAllUp belongs to the group.
    S("btnIcon")->SetAllowAllUp(true);
    EXPECT_TRUE(S("btnReport")->AllowAllUp());
    // The first click presses btnReport and the second raises it, though AllowAllUp was set on
    // btnIcon.
    ClickOn(S("btnReport"));
    ClickOn(S("btnReport"));
    EXPECT_FALSE(S("btnReport")->Down());
}

TEST_F(SpeedButtonTest, PlainButtonNeverStaysDownAndShowsPressedWhileHeld) {
    TSpeedButton* b = S("btnPlain");
    // Without a GroupIndex there is no lasting down state, so this request has no effect.
    b->SetDown(true);
    EXPECT_FALSE(b->Down());
    b->Perform(WM_LBUTTONDOWN, 0, MakeLParam(2, 2));
    EXPECT_EQ(b->State(), bsDown);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    // Released outside: no click.
    b->Perform(WM_LBUTTONUP, 0, MakeLParam(200, 2));
    EXPECT_EQ(b->State(), bsUp);
    EXPECT_EQ(clicks, 0);
    ClickOn(b);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->Caption(), "47");
}

TEST_F(SpeedButtonTest, DisabledButtonIgnoresTheMouseAndShowsItsDisabledImage) {
    TSpeedButton* b = S("btnPlain");
    TBitmap strip(46, 23);
    b->SetGlyph(&strip);
    // The number of images is worked out from the strip: 46 wide by 23 high makes two squares.
    EXPECT_EQ(b->NumGlyphs(), 2);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    b->SetEnabled(false);
    ClickOn(b);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->State(), bsDisabled);
    // The disabled image is the second one, so it starts at x = 23.
    EXPECT_EQ(b->ButtonGlyph().ImageRect(b->State()), Bounds(23, 0, 23, 23));
    // A disabled panel disables the look of its buttons too.
    S("btnIcon")->Parent()->SetEnabled(false);
    EXPECT_EQ(S("btnIcon")->State(), bsDisabled);
    // The held-down image is the fourth; a two-image strip shows the first.
    EXPECT_EQ(b->ButtonGlyph().ImageRect(bsExclusive), Bounds(0, 0, 23, 23));
}

}  // namespace
}  // namespace kvt
