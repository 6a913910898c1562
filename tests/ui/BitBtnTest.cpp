/*
 * Tests TBitBtn: how its kind sets caption, roles and modal result, how a press ends or closes a
 * form, and how its glyph is cut up and placed. The fixture loads one dialog from resource text
 * for each test and finds its buttons by name. Modal tests install a driver that clicks or types
 * while ShowModal runs. The layout test at the end needs no form and works on TButtonGlyph
 * directly with fixed sizes.
 */
#include "ui/BitBtn.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

// For btnOk the caption stands before the kind, so setting the kind later must not replace it. The
// edit comes first in the text but last in the tab order.
const char* kDialog = R"(object frmAsk: TForm
  object edNote: TEdit
    TabOrder = 4
  end
  object btnOk: TBitBtn
    Caption = '后台处理'
    Kind = bkOK
    TabOrder = 0
  end
  object btnCancel: TBitBtn
    Kind = bkCancel
    TabOrder = 1
  end
  object btnRetry: TBitBtn
    Kind = bkRetry
    TabOrder = 2
  end
  object btnClose: TBitBtn
    Kind = bkClose
    TabOrder = 3
  end
end)";

class BitBtnTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TForm>(Application());
        ReadComponentResource(*form, kDialog, "frmAsk");
    }
    void TearDown() override {
        // The driver may hold references to locals of a test that has ended, so it is removed
        // before the reset.
        Application()->SetModalDriver(nullptr);
        ResetApplication();
    }
    // Gives null both for an unknown name and for a component that is no TBitBtn.
    TBitBtn* B(const char* name) { return dynamic_cast<TBitBtn*>(form->FindComponent(name)); }

    TForm* form = nullptr;
};

TEST_F(BitBtnTest, KindGivesCaptionRolesAndResultButAResourceCaptionWins) {
    ASSERT_TRUE(B("btnOk") && B("btnCancel") && B("btnRetry"));
    EXPECT_EQ(B("btnOk")->Caption(), "后台处理");
    EXPECT_TRUE(B("btnOk")->Default());
    EXPECT_EQ(B("btnOk")->ModalResult(), mrOk);
    EXPECT_EQ(B("btnCancel")->Caption(), "Cancel");
    EXPECT_TRUE(B("btnCancel")->Cancel());
    EXPECT_EQ(B("btnCancel")->ModalResult(), mrCancel);
    EXPECT_EQ(B("btnRetry")->ModalResult(), mrRetry);
    // bkClose carries no modal result; it closes the form in another way, tested further down.
    EXPECT_EQ(B("btnClose")->ModalResult(), mrNone);

    struct Case {
        TBitBtnKind kind;
        int result;
        bool isDefault;
        bool isCancel;
        const char* caption;
    } cases[] = {
        {bkYes, mrYes, true, false, "&Yes"},       {bkNo, mrNo, false, true, "&No"},
        {bkAbort, mrAbort, false, false, "Abort"}, {bkIgnore, mrIgnore, false, false, "&Ignore"},
        {bkAll, mrAll, false, false, "&All"},      {bkHelp, mrNone, false, false, "&Help"},
    };
    // One button goes through all the kinds, so each change must also clear what the previous kind
    // set: after bkYes it is the default button, after bkNo it no longer is.
    TBitBtn* b = new TBitBtn(form);
    for (const Case& c : cases) {
        b->SetKind(c.kind);
        EXPECT_EQ(b->ModalResult(), c.result) << c.caption;
        EXPECT_EQ(b->Default(), c.isDefault) << c.caption;
        EXPECT_EQ(b->Cancel(), c.isCancel) << c.caption;
        EXPECT_EQ(b->Caption(), c.caption);
    }
    // Back to custom keeps what the last kind set.
    b->SetKind(bkCustom);
    // The last kind in the table was bkHelp, hence mrNone and its caption.
    EXPECT_EQ(b->ModalResult(), mrNone);
    EXPECT_EQ(b->Caption(), "&Help");
}

TEST_F(BitBtnTest, ButtonsEndTheModalFormWithTheirResult) {
    struct Case {
        const char* button;
        int key;  // 0: a mouse click on the button
        TModalResult result;
    } cases[] = {
        {"btnOk", 0, mrOk},         {"btnRetry", 0, mrRetry},
        {"btnCancel", 0, mrCancel}, {"", VK_RETURN, mrOk},  // the default button
        {"", VK_ESCAPE, mrCancel},                          // the cancel button
    };
    for (const Case& c : cases) {
        std::string name = c.button;
        int key = c.key;
        // ShowModal calls this during the same loop pass. An empty name means that a key is
        // pressed instead of a button.
        Application()->SetModalDriver([&, name, key](TCustomForm& f) {
            if (key != 0) {
                // From an edit, Enter goes to the default button.
                static_cast<TWinControl*>(f.FindComponent("edNote"))->SetFocus();
                TFocusManager::PressKey(f, key);
                return;
            }
            TBitBtn* b = B(name.c_str());
            // Point (3, 3) lies inside the button for both messages, so press and release together
            // make a click.
            b->Perform(WM_LBUTTONDOWN, 0, MakeLParam(3, 3));
            b->Perform(WM_LBUTTONUP, 0, MakeLParam(3, 3));
        });
        EXPECT_EQ(form->ShowModal(), c.result) << c.button << " " << c.key;
    }
}

TEST_F(BitBtnTest, CloseKindClosesTheForm) {
    bool closed = false;
    form->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    form->Show();
    // The form is shown without ShowModal, so no modal result could end it; the click itself must
    // close it.
    B("btnClose")->Click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(form->Visible());
}

TEST_F(BitBtnTest, GlyphStripGivesNumGlyphsAndStateImages) {
    TBitBtn* b = B("btnOk");
    // 46 by 23 pixels is two squares of 23, so the strip is taken as two images. The first serves
    // the normal state and the second, starting at x = 23, the disabled one.
    TBitmap strip(46, 23);
    b->SetGlyph(&strip);
    EXPECT_EQ(b->NumGlyphs(), 2);
    EXPECT_EQ(b->ButtonGlyph().ImageRect(bsUp), Bounds(0, 0, 23, 23));
    b->SetEnabled(false);
    EXPECT_EQ(b->State(), bsDisabled);
    EXPECT_EQ(b->ButtonGlyph().ImageRect(b->State()), Bounds(23, 0, 23, 23));
    // A strip that is no whole number of squares keeps the count it had.
    TBitmap odd(30, 23);
    b->SetGlyph(&odd);
    EXPECT_EQ(b->NumGlyphs(), 2);
    // Too high a count is cut to 4, not refused.
    b->SetNumGlyphs(9);
    EXPECT_EQ(b->NumGlyphs(), 4);
    // The glyph is reachable by name, as the form's start-up pass needs it.
    EXPECT_EQ(b->ClassInfo().FindProperty("Glyph")->GetObject(b), b->Glyph());
}

TEST(ButtonGlyphLayout, PlacesGlyphAndCaption) {
    TButtonGlyph glyph(nullptr);
    TBitmap picture(16, 16);
    glyph.SetGlyph(&picture);
    const TRect client = Rect(0, 0, 100, 30);
    const TSize text{40, 12};
    // A margin of -1 centres glyph and caption as one block. Vertically each is centred by itself:
    // (30 - 16) / 2 = 7 and (30 - 12) / 2 = 9. With margin 5 and spacing 2 the caption starts at 5
    // + 16 + 2 = 23. For blGlyphTop margin and spacing run downwards, so the caption's top is 2 +
    // 16 + 1 = 19.
    struct Case {
        TButtonLayout layout;
        int margin, spacing;
        TRect glyphRect, textRect;
    } cases[] = {
        // Centred together: 16 + 4 + 40 = 60 wide, starting at 20.
        {blGlyphLeft, -1, 4, Bounds(20, 7, 16, 16), Bounds(40, 9, 40, 12)},
        {blGlyphRight, -1, 4, Bounds(64, 7, 16, 16), Bounds(20, 9, 40, 12)},
        {blGlyphLeft, 5, 2, Bounds(5, 7, 16, 16), Bounds(23, 9, 40, 12)},
        // Spacing -1 centres the caption in the room right of the glyph.
        {blGlyphLeft, 5, -1, Bounds(5, 7, 16, 16), Bounds(21 + (100 - 5 - 16 - 40) / 2, 9, 40, 12)},
        {blGlyphTop, 2, 1, Bounds(42, 2, 16, 16), Bounds(30, 19, 40, 12)},
    };
    for (const Case& c : cases) {
        TButtonFaceLayout face = glyph.Layout(client, text, c.layout, c.margin, c.spacing);
        EXPECT_EQ(face.GlyphRect, c.glyphRect) << c.layout << " " << c.margin << " " << c.spacing;
        EXPECT_EQ(face.TextRect, c.textRect) << c.layout << " " << c.margin << " " << c.spacing;
    }
    // Without a caption the glyph alone is centred.
    TButtonFaceLayout alone = glyph.Layout(client, {0, 0}, blGlyphLeft, -1, 4);
    // (100 - 16) / 2 = 42: the spacing of 4 must not count when there is no caption to separate.
    EXPECT_EQ(alone.GlyphRect, Bounds(42, 7, 16, 16));
    EXPECT_TRUE(alone.TextRect.IsEmpty());
}

}  // namespace
}  // namespace kvt
