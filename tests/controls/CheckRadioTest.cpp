/*
 * Drives check boxes, radio buttons and a radio group the way a user would, with mouse messages,
 * keys and accelerators, and checks their state, events, layout and painted pixels. Each test gets
 * a new form, which SetUp builds from the resource text after registering the control classes, and
 * TearDown resets the application. A thread through the tests is that user clicks raise OnClick,
 * while changes made by program do not. Paint tests draw into a bitmap in memory and compare
 * single pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/BtChkBox.h"
#include "controls/ControlClasses.h"
#include "controls/KvRadioButton.h"
#include "controls/KvRadioGroup.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"
#include "ui/SystemColors.h"

namespace kvt {
namespace {

// The resource sets up the contrasts the tests need. chkView has three states and chkHTML two,
// with its picture on the other side; neither gives a size, so the default one shows. pnlGen holds
// a TRadioButton among the Kv buttons, and both kinds start with a checked button. Five items in
// two columns leave the last column of rgKind one short.
const char* kForm = R"(object frmOptions: TForm
  object chkView: TBitCheckBox
    Left = 8
    Top = 8
    Caption = '生成&V'
    AllowGrayed = True
  end
  object chkHTML: TBitCheckBox
    Left = 8
    Top = 30
    Caption = 'HTML'
    Alignment = taLeftJustify
  end
  object pnlGen: TPanel
    Left = 8
    Top = 60
    Width = 300
    Height = 100
    object rbNow: TKvRadioButton
      Caption = 'Now'
      Checked = True
    end
    object rbLater: TKvRadioButton
      Top = 20
      Caption = 'Later'
    end
    object rbPlain: TRadioButton
      Top = 40
      Caption = 'Plain'
      Checked = True
    end
    object rbCycle: TKvRadioButton
      Top = 60
      Caption = 'Cycle'
    end
  end
  object rgKind: TKvRadioGroup
    Left = 320
    Top = 8
    Width = 210
    Height = 77
    Columns = 2
    Items.Strings = ('a' 'b' 'c' 'd' 'e')
    ItemIndex = 1
  end
end)";

class CheckRadioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterControlClasses();
        // The fixture keeps a plain pointer and never deletes the form, which has the application
        // as its owner.
        form = CreateForm<TForm>(Application());
        ReadComponentResource(*form, kForm, "frmOptions");
        form->Show();
    }
    void TearDown() override { ResetApplication(); }
    template <class T>
    T* C(const char* name) {
        // A component of another class gives null, so a wrong T shows up as a null pointer and not
        // as a bad cast.
        return dynamic_cast<T*>(form->FindComponent(name));
    }
    // A click needs both messages; (2, 2) lies inside even the smallest control used here.
    static void ClickOn(TControl* c) {
        c->Perform(WM_LBUTTONDOWN, 0, MakeLParam(2, 2));
        c->Perform(WM_LBUTTONUP, 0, MakeLParam(2, 2));
    }
    TForm* form = nullptr;
};

TEST_F(CheckRadioTest, ClicksCycleThroughGrayedAndRaiseOnClickEachTime) {
    auto* chk = C<TBitCheckBox>("chkView");
    ASSERT_TRUE(chk);
    EXPECT_EQ(chk->BoundsRect(), Bounds(8, 8, 97, 17));
    std::vector<TCheckBoxState> seen;
    // The handler reads the state itself, so the control must have changed before it raises the
    // event.
    chk->OnClick = [&](TObject*) { seen.push_back(chk->State()); };
    ClickOn(chk);
    ClickOn(chk);
    ClickOn(chk);
    // The box starts unchecked, and with AllowGrayed the cycle is grayed, checked, unchecked.
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
    EXPECT_TRUE(chk->Focused());
    // Space is a click; setting by program and the accelerator raise nothing.
    TFocusManager::PressKey(*form, VK_SPACE);
    EXPECT_EQ(seen.size(), 4u);
    chk->SetChecked(true);
    EXPECT_EQ(seen.size(), 4u);
    // The focus is moved away first, so finding it on chkView afterwards proves that the
    // accelerator brought it there.
    C<TBitCheckBox>("chkHTML")->SetFocus();
    TFocusManager::HandleAccelerator(*form, U'v');
    EXPECT_TRUE(chk->Focused());
    // The accelerator also moved the state one step on, from the checked set above to unchecked,
    // yet the event count stays at 4.
    EXPECT_EQ(chk->State(), cbUnchecked);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(CheckRadioTest, ADoubleClickTogglesTwice) {
    auto* chk = C<TBitCheckBox>("chkHTML");
    int clicks = 0;
    chk->OnClick = [&](TObject*) { ++clicks; };
    chk->Perform(WM_LBUTTONDOWN, 0, MakeLParam(2, 2));
    chk->Perform(WM_LBUTTONUP, 0, MakeLParam(2, 2));
    // The second press of a double click arrives as its own message and has to count as a press:
    // unchecked, checked, unchecked, with two events.
    chk->Perform(WM_LBUTTONDBLCLK, 0, MakeLParam(2, 2));
    chk->Perform(WM_LBUTTONUP, 0, MakeLParam(2, 2));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(chk->Checked());
}

TEST_F(CheckRadioTest, DrawsTheStatePictureAndTheCaptionWhereTheyBelong) {
    auto* chk = C<TBitCheckBox>("chkView");
    chk->SetChecked(true);
    chk->SetColor(clBtnFace);
    TBitmap surface(chk->Width(), chk->Height());
    TCanvas canvas(&surface);
    // The control keeps only a pointer to this local canvas, so it is set back to null before the
    // test ends.
    chk->SetCanvas(&canvas);
    chk->Paint();
    // The 19 x 14 picture at the left, centred: (17 - 14) div 2 = 1.
    std::unique_ptr<TBitmap> expected = std::make_unique<TBitmap>();
    expected->Assign(chk->CheckedGlyph());
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 19; ++x) {
            TColor src = expected->GetPixel(x, y);
            // Pixels in the picture's transparent colour must show the control's background.
            // clBtnFace is a system colour, so it is resolved to RGB before it is compared with a
            // stored pixel.
            TColor want = src == expected->TransparentColor() ? ColorToRGB(clBtnFace) : src;
            ASSERT_EQ(surface.GetPixel(x, y + 1), want) << x << "," << y;
        }
    // Caption from 19 + 4 = 23; "生成" and "V" less the "&": 12 + 12 + 7 = 31 wide.
    TRect r = chk->CaptionRect();
    EXPECT_EQ(r.Left, 23);
    EXPECT_EQ(r.Right, 23 + 31);
    // Integer division gives (17 - 12) / 2 = 2, so Top is 0 and Bottom is 15.
    EXPECT_EQ(r.Top, (17 - 12) / 2 - 2);
    EXPECT_EQ(r.Bottom, r.Top + 12 + 3);
    chk->SetCanvas(nullptr);
}

TEST_F(CheckRadioTest, DisabledBoxShowsTheSecondImageOfATwoImageStrip) {
    auto* chk = C<TBitCheckBox>("chkHTML");
    // A strip twice as wide as it is high counts as two 14 x 14 images: red for the enabled box,
    // blue for the disabled one.
    TBitmap strip(28, 14);
    strip.Fill(clRed);
    for (int y = 0; y < 14; ++y)
        for (int x = 14; x < 28; ++x) strip.SetPixel(x, y, clBlue);
    // The bottom-left pixel names the transparent colour.
    strip.SetPixel(0, 13, clLime);
    chk->SetUncheckedGlyph(&strip);
    EXPECT_EQ(chk->UncheckedNumGlyphs(), 2);
    TBitmap surface(chk->Width(), chk->Height());
    TCanvas canvas(&surface);
    chk->SetCanvas(&canvas);
    chk->SetEnabled(false);
    chk->Paint();
    // Left justify: the picture stands at the right edge, 97 - 14.
    EXPECT_EQ(surface.GetPixel(83, 5), ColorToRGB(clBlue));
    // The same pixel turns red once the box is enabled, so the image is chosen at each paint and
    // not when the strip is set.
    chk->SetEnabled(true);
    chk->Paint();
    EXPECT_EQ(surface.GetPixel(83, 5), ColorToRGB(clRed));
    // An empty write brings the module's own picture back.
    TBitmap empty;
    chk->SetUncheckedGlyph(&empty);
    EXPECT_EQ(chk->UncheckedGlyph()->Width(), 19);
    chk->SetCanvas(nullptr);
}

TEST_F(CheckRadioTest, CheckingOneKvRadioButtonUnchecksOnlyItsKvSiblings) {
    auto* now = C<TKvRadioButton>("rbNow");
    auto* later = C<TKvRadioButton>("rbLater");
    auto* plain = C<TRadioButton>("rbPlain");
    ASSERT_TRUE(now && later && plain);
    EXPECT_TRUE(now->Checked());
    // Two buttons under one parent are checked at once, because the Kv buttons and the plain one
    // form separate groups.
    EXPECT_TRUE(plain->Checked());
    int clicks = 0;
    later->OnClick = [&](TObject*) { ++clicks; };
    ClickOn(later);
    EXPECT_TRUE(later->Checked());
    EXPECT_FALSE(now->Checked());
    EXPECT_TRUE(plain->Checked());
    EXPECT_TRUE(later->TabStop());
    EXPECT_FALSE(now->TabStop());
    EXPECT_EQ(clicks, 1);
    // Setting a button that is already checked raises no event.
    later->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    // The arrows move among the Kv buttons and check the one reached.
    later->SetFocus();
    // rbPlain stands between rbLater and rbCycle, so the arrow key has to pass over it.
    TFocusManager::PressKey(*form, VK_DOWN);
    auto* cycle = C<TKvRadioButton>("rbCycle");
    EXPECT_TRUE(cycle->Focused());
    EXPECT_TRUE(cycle->Checked());
    EXPECT_FALSE(later->Checked());
}

TEST_F(CheckRadioTest, CaptionIndentFollowsTheFontSize) {
    struct TCase {
        int Size, Indent;
    };
    // The indent grows in uneven steps: sizes 9 and 10 share 19, and 100 gives 44. Size 0 also
    // gives 44, the widest indent in the table, not the narrowest.
    const TCase cases[] = {{8, 17},  {9, 19},  {10, 19}, {17, 20}, {23, 21},  {29, 23}, {35, 25},
                           {41, 27}, {43, 29}, {60, 31}, {80, 39}, {100, 44}, {0, 44}};
    for (const TCase& c : cases) EXPECT_EQ(RadioCaptionIndent(c.Size), c.Indent) << c.Size;
    auto* rb = C<TKvRadioButton>("rbNow");
    rb->Font()->SetSize(10);
    rb->SetColor(clYellow);
    TBitmap surface(rb->Width(), rb->Height());
    // The white ground makes the edge of the yellow area visible. Size 10 has indent 19, so yellow
    // starts at 19 - 4 = 15 and column 14 must not have it.
    surface.Fill(clWhite);
    TCanvas canvas(&surface);
    rb->Paint(canvas);
    // Painted over from indent - 4 in the control's colour; the caption starts at the indent.
    EXPECT_EQ(surface.GetPixel(15, 0), ColorToRGB(clYellow));
    EXPECT_NE(surface.GetPixel(14, 0), ColorToRGB(clYellow));
    // Column 20 lies just inside the caption. One pixel in the font colour at any height is
    // enough, so the test does not depend on the letter shapes.
    bool ink = false;
    for (int y = 0; y < rb->Height(); ++y)
        ink = ink || surface.GetPixel(20, y) == ColorToRGB(rb->Font()->Color());
    EXPECT_TRUE(ink);
}

TEST_F(CheckRadioTest, RadioGroupArrangesColumnsAndTracksTheUsersChoice) {
    auto* rg = C<TKvRadioGroup>("rgKind");
    ASSERT_EQ(rg->ButtonCount(), 5);
    EXPECT_EQ(rg->ItemIndex(), 1);
    EXPECT_TRUE(rg->Buttons(1)->Checked());
    // 3 rows; bw = (210 - 10) div 2 = 100; I = 77 - 12 - 5 = 60, bh = 20, margin 12 + 1 + 0.
    EXPECT_EQ(rg->Buttons(4)->BoundsRect(), Bounds(108, 33, 100, 20));
    // Items fill one column before the next begins. Item 0 stands at 8, 13; item 4 is the second
    // in column two, at 8 + 100 = 108 and 13 + 20 = 33.
    EXPECT_EQ(rg->Buttons(0)->BoundsRect(), Bounds(8, 13, 100, 20));
    EXPECT_TRUE(rg->Buttons(4)->Visible());
    int clicks = 0;
    rg->OnClick = [&](TObject*) { ++clicks; };
    ClickOn(rg->Buttons(3));
    EXPECT_EQ(rg->ItemIndex(), 3);
    EXPECT_FALSE(rg->Buttons(1)->Checked());
    EXPECT_EQ(clicks, 1);
    // The keyboard moves within the group.
    rg->Buttons(3)->SetFocus();
    TFocusManager::PressKey(*form, VK_DOWN);
    EXPECT_EQ(rg->ItemIndex(), 4);
    EXPECT_EQ(clicks, 2);
    // Program writes are clamped and raise nothing.
    rg->SetItemIndex(9);
    // Index 9 is limited to the last item, 4, and does not clear the choice.
    EXPECT_EQ(rg->ItemIndex(), 4);
    rg->SetColumns(40);
    EXPECT_EQ(rg->Columns(), 16);
    // The deleted item is the chosen one, so the choice falls back to the new last item, 3, again
    // without an event.
    rg->Items()->Delete(4);
    EXPECT_EQ(rg->ButtonCount(), 4);
    EXPECT_EQ(rg->ItemIndex(), 3);
    EXPECT_EQ(clicks, 2);
    // Disabling the group has to reach its buttons, which are controls of their own.
    rg->SetEnabled(false);
    EXPECT_FALSE(rg->Buttons(0)->Enabled());
}

}  // namespace
}  // namespace kvt
