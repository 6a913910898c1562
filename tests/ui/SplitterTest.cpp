/*
 * Drags splitters by calling their mouse handlers directly and checks how the controls beside them
 * change size. TfrmSplit is filled from kLayout: its fields receive the controls by name and its
 * SplitterMoved handler counts OnMoved. A drag is MouseDown, then MouseMove, then MouseUp, with
 * coordinates relative to the splitter itself. The fixture makes a new form for every test, so the
 * sizes in kLayout are the starting point of the arithmetic in each of them.
 */
#include "ui/Splitter.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/Panel.h"

namespace kvt {
namespace {

// A condition panel at the left, a splitter, and the client area taken by the options.
const char* kLayout = R"(object frmSplit: TForm
  BorderStyle = bsNone
  ClientWidth = 400
  ClientHeight = 200
  object pnlCondition: TPanel
    Align = alLeft
    Width = 120
  end
  object Splitter1: TSplitter
    Left = 120
    Width = 4
    MinSize = 50
    ResizeStyle = rsUpdate
    OnMoved = SplitterMoved
  end
  object pnlOption: TPanel
    Align = alClient
  end
  object pnlBottom: TPanel
    Align = alBottom
    Top = 160
    Height = 40
  end
  object splBottom: TSplitter
    Align = alBottom
    Top = 157
    Height = 3
    Cursor = crVSplit
    ResizeStyle = rsLine
  end
end)";

class TfrmSplit : public TForm {
    KVT_CLASS(TfrmSplit)
  public:
    explicit TfrmSplit(TComponent* owner) : TForm(owner) {}
    void SplitterMoved(TObject*) { ++Moves; }
    TPanel* pnlCondition = nullptr;
    TPanel* pnlOption = nullptr;
    TPanel* pnlBottom = nullptr;
    TSplitter* Splitter1 = nullptr;
    TSplitter* splBottom = nullptr;
    int Moves = 0;
};

const TClassInfo& TfrmSplit::StaticClassInfo() {
    static const TClassInfo info("TfrmSplit", &TForm::StaticClassInfo(),
                                 DescribeClass<TfrmSplit>([](TClassBuilder<TfrmSplit>& c) {
                                     // Must match the OnMoved line of kLayout, which names the
                                     // handler as text.
                                     c.Method("SplitterMoved", &TfrmSplit::SplitterMoved);
                                     // These names are matched with the object names in kLayout;
                                     // without its entry a pointer would keep its null initial
                                     // value.
                                     c.Field("pnlCondition", &TfrmSplit::pnlCondition);
                                     c.Field("pnlOption", &TfrmSplit::pnlOption);
                                     c.Field("pnlBottom", &TfrmSplit::pnlBottom);
                                     c.Field("Splitter1", &TfrmSplit::Splitter1);
                                     c.Field("splBottom", &TfrmSplit::splBottom);
                                     c.Resource(kLayout);
                                 }));
    return info;
}

class SplitterTest : public ::testing::Test {
  protected:
    void SetUp() override { form = CreateForm<TfrmSplit>(Application()); }
    void TearDown() override { ResetApplication(); }
    TfrmSplit* form = nullptr;
};

TEST_F(SplitterTest, ReadsFromTheResourceAndSitsAgainstItsNeighbour) {
    TSplitter* s = form->Splitter1;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Align(), alLeft);
    EXPECT_EQ(s->MinSize(), 50);
    EXPECT_EQ(s->ResizeStyle(), rsUpdate);
    EXPECT_EQ(s->Left(), 120);
    // The panel spans x 0 to 120 and the splitter starts at 120, so the two edges touch.
    EXPECT_EQ(s->FindNeighbour(), form->pnlCondition);
    // 157 + 3 = 160, the top of the bottom panel.
    EXPECT_EQ(form->splBottom->FindNeighbour(), form->pnlBottom);
    EXPECT_EQ(form->splBottom->Cursor(), crVSplit);
}

TEST_F(SplitterTest, DraggingResizesTheNeighbourAndTheClientFollows) {
    TSplitter* s = form->Splitter1;
    s->MouseDown(mbLeft, 0, 2, 10);
    s->MouseMove(0, 32, 10);                      // 30 to the right
    // Pressed at x 2 and now at 32, so 120 + 30 = 150.
    EXPECT_EQ(form->pnlCondition->Width(), 150);  // rsUpdate: follows the mouse
    EXPECT_EQ(s->Left(), 150);
    EXPECT_EQ(form->pnlOption->Left(), 154);
    // The splitter moved under the mouse: positions are relative to it now.
    s->MouseMove(0, 12, 10);  // another 10
    // The splitter was gripped at x 2, so x 12 adds 10 to the 150 reached before.
    EXPECT_EQ(form->pnlCondition->Width(), 160);
    s->MouseUp(mbLeft, 0, 12, 10);
    // Two moves in one drag, yet OnMoved has come once.
    EXPECT_EQ(form->Moves, 1);
    EXPECT_FALSE(s->Dragging());
    // A click without movement is no move.
    s->MouseDown(mbLeft, 0, 1, 1);
    s->MouseUp(mbLeft, 0, 1, 1);
    EXPECT_EQ(form->Moves, 1);
}

TEST_F(SplitterTest, MinSizeHoldsOnBothSides) {
    TSplitter* s = form->Splitter1;
    s->MouseDown(mbLeft, 0, 0, 0);
    s->MouseMove(0, -500, 0);
    // 120 - 500 would be far below zero; MinSize stops the panel at 50.
    EXPECT_EQ(form->pnlCondition->Width(), 50);
    s->MouseMove(0, 1000, 0);
    // The client area keeps MinSize: 400 wide less the splitter and 50.
    EXPECT_EQ(form->pnlCondition->Width(), 400 - 4 - 50);
    EXPECT_EQ(form->pnlOption->Width(), 50);
    s->MouseUp(mbLeft, 0, 1000, 0);
}

TEST_F(SplitterTest, LineStyleResizesOnReleaseAndBottomGrowsUpwards) {
    TSplitter* s = form->splBottom;
    s->MouseDown(mbLeft, 0, 5, 1);
    s->MouseMove(0, 5, -19);  // 20 up
    EXPECT_TRUE(s->Dragging());
    // The panel lies below its splitter, so an upward drag enlarges it: y goes from 1 to -19, and
    // 40 + 20 = 60.
    EXPECT_EQ(s->NewSize(), 60);
    // With rsLine the new size is kept in NewSize until the button is released.
    EXPECT_EQ(form->pnlBottom->Height(), 40);  // not yet
    s->MouseUp(mbLeft, 0, 5, -19);
    EXPECT_EQ(form->pnlBottom->Height(), 60);
    // The panel stays on the bottom edge: 200 - 60 = 140, and the splitter sits 3 above, at 137.
    EXPECT_EQ(form->pnlBottom->Top(), 140);
    EXPECT_EQ(s->Top(), 137);
    // The right button does not drag.
    s->MouseDown(mbRight, 0, 5, 1);
    EXPECT_FALSE(s->Dragging());
}

TEST_F(SplitterTest, WithoutANeighbourNothingHappens) {
    auto* lone = new TSplitter(form);
    lone->SetParent(form);
    lone->SetAlign(alRight);
    lone->SetLeft(10);  // realigned to the right edge, nothing touches it there
    EXPECT_EQ(lone->FindNeighbour(), nullptr);
    lone->MouseDown(mbLeft, 0, 0, 0);
    EXPECT_FALSE(lone->Dragging());
    // A neighbour freed during a drag ends it safely.
    TSplitter* s = form->Splitter1;
    s->MouseDown(mbLeft, 0, 0, 0);
    form->pnlCondition->Free();
    // Free has destroyed the panel, so the field must not keep pointing at it.
    form->pnlCondition = nullptr;
    EXPECT_FALSE(s->Dragging());
    s->MouseMove(0, 40, 0);
    s->MouseUp(mbLeft, 0, 40, 0);
    // The move and the release came after the drag had ended, so OnMoved was not raised.
    EXPECT_EQ(form->Moves, 0);
}

}  // namespace
}  // namespace kvt
