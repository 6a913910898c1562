/*
 * Plays drags on one form by sending mouse events to the source panel, and compares the log that
 * the form's handlers write with the exact sequence expected. A press arms an automatic drag, a
 * move beyond the threshold starts it, further moves look for a target and ask whether it accepts,
 * and the release drops or ends without a target. Events are sent in the source's coordinates
 * while the target's handlers log their own. The resource text binds the handlers by name, so the
 * class description has to list each of them. Docking takes the same path with its own pair of
 * events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/Panel.h"
#include "ui/WidgetSet.h"

namespace kvt {

// Logs the drag events its resource binds to its methods.
class TDragForm : public TForm {
    KVT_CLASS(TDragForm)
  public:
    explicit TDragForm(TComponent* owner) : TForm(owner) {}

    // Leaving dragObject alone lets the toolkit supply the drag object; a test that sets Custom
    // puts its own in its place.
    void SourceStartDrag(TObject* sender, TDragObject*& dragObject) {
        Log.push_back("start " + Name(sender));
        if (Custom) dragObject = Custom;
    }
    void SourceEndDrag(TObject* sender, TObject* target, int x, int y) {
        Log.push_back("end " + Name(sender) + " " + Name(target) + " " + At(x, y));
    }
    // The state indexes the array, so the names must stand in the order of the TDragState values.
    // The answer depends on x alone: 10 is refused, 20 and above is accepted.
    void TargetDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept) {
        static const char* states[] = {"enter", "leave", "move"};
        Log.push_back("over " + Name(sender) + " " + states[state] + " " + At(x, y) + " from " +
                      Name(source));
        // The left edge of the target refuses.
        accept = x >= 20;
    }
    void TargetDragDrop(TObject* sender, TObject* source, int x, int y) {
        Log.push_back("drop " + Name(sender) + " " + At(x, y) + " from " + Name(source));
    }
    void SourceStartDock(TObject* sender, TDragDockObject*&) { Log.push_back("startdock " + Name(sender)); }
    void SourceEndDock(TObject* sender, TObject* target, int x, int y) {
        Log.push_back("enddock " + Name(sender) + " " + Name(target) + " " + At(x, y));
    }

    // A drag object is no component and has no name, so it is logged by its class name; a null
    // target becomes "none".
    static std::string Name(TObject* o) {
        if (!o) return "none";
        auto* c = dynamic_cast<TComponent*>(o);
        return c ? c->Name() : o->ClassName();
    }
    static std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    std::vector<std::string> Log;
    TDragObject* Custom = nullptr;
};

// The strings are the names the resource text uses, so a handler's name has to agree in both
// places. The description is built once, on the first call.
const TClassInfo& TDragForm::StaticClassInfo() {
    using F = TDragForm;
    static const TClassInfo info("TDragForm", &TForm::StaticClassInfo(),
                                 DescribeClass<F>([](TClassBuilder<F>& c) {
                                     c.Method("SourceStartDrag", &F::SourceStartDrag);
                                     c.Method("SourceEndDrag", &F::SourceEndDrag);
                                     c.Method("TargetDragOver", &F::TargetDragOver);
                                     c.Method("TargetDragDrop", &F::TargetDragDrop);
                                     c.Method("SourceStartDock", &F::SourceStartDock);
                                     c.Method("SourceEndDock", &F::SourceEndDock);
                                 }));
    return info;
}

namespace {

// Only pnlTarget handles drag-over and drop. pnlInner lies inside it without handlers, so the
// tests can tell a control that refuses from a container that accepts.
const char* kForm = R"(object frmDrag: TDragForm
  Left = 40
  Top = 30
  Width = 500
  Height = 400
  object pnlSource: TPanel
    Left = 10
    Top = 10
    Width = 100
    Height = 40
    DragMode = dmAutomatic
    OnStartDrag = SourceStartDrag
    OnEndDrag = SourceEndDrag
    OnStartDock = SourceStartDock
    OnEndDock = SourceEndDock
  end
  object pnlTarget: TPanel
    Left = 200
    Top = 10
    Width = 150
    Height = 150
    OnDragOver = TargetDragOver
    OnDragDrop = TargetDragDrop
    object pnlInner: TPanel
      Left = 100
      Top = 100
      Width = 30
      Height = 30
    end
  end
end)";

class DragDropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterClass(TDragForm::StaticClassInfo());
        form = CreateForm<TDragForm>(Application());
        ReadComponentResource(*form, kForm, "frmDrag");
        src = C("pnlSource");
        target = C("pnlTarget");
        inner = C("pnlInner");
        src->OnClick = [this](TObject*) { form->Log.push_back("click"); };
        form->Show();
    }
    void TearDown() override { ResetApplication(); }
    TControl* C(const char* name) { return dynamic_cast<TControl*>(form->FindComponent(name)); }
    // The mouse, held on the source, moves over (x, y) of control `over`.
    TPoint InSource(TControl& over, int x, int y) const {
        // While the button is held the source gets every event, even with the mouse over another
        // control, so the point goes through screen coordinates. For (40, 30) of the target this
        // gives 200 + 40 - 10 = 230 and 10 + 30 - 10 = 30 in the source.
        TPoint s = over.ClientToScreen({x, y});
        return src->ScreenToClient(s);
    }
    void MoveOver(TControl& over, int x, int y) {
        TPoint p = InSource(over, x, y);
        TWidgetDelegate::MouseMove(*src, ssLeft, p.X, p.Y);
    }
    void ReleaseOver(TControl& over, int x, int y) {
        TPoint p = InSource(over, x, y);
        TWidgetDelegate::MouseUp(*src, mbLeft, 0, p.X, p.Y);
    }
    using Log = std::vector<std::string>;

    TDragForm* form = nullptr;
    TControl* src = nullptr;
    TControl* target = nullptr;
    TControl* inner = nullptr;
};

TEST_F(DragDropTest, AutomaticDragDropsOnATargetThatAccepts) {
    TWidgetDelegate::MouseDown(*src, mbLeft, 0, 5, 5);
    // Within the threshold nothing starts yet.
    TWidgetDelegate::MouseMove(*src, ssLeft, 8, 8);
    EXPECT_TRUE(form->Log.empty());
    EXPECT_EQ(CurrentDragObject(), nullptr);
    MoveOver(*target, 40, 30);
    ASSERT_TRUE(CurrentDragObject());
    EXPECT_EQ(CurrentDragObject()->Control, src);
    EXPECT_EQ(CurrentDragCursor(), crDrag);
    MoveOver(*target, 50, 60);
    ReleaseOver(*target, 50, 60);
    // The second move at 50,60 comes from the release, which asks the target once more before it
    // drops. The end event comes last and names the target that took the drop.
    EXPECT_EQ(form->Log,
              (Log{"start pnlSource", "over pnlTarget enter 40,30 from pnlSource",
                   "over pnlTarget move 50,60 from pnlSource", "over pnlTarget move 50,60 from pnlSource",
                   "drop pnlTarget 50,60 from pnlSource", "end pnlSource pnlTarget 50,60"}));
    EXPECT_FALSE(src->Dragging());
    EXPECT_EQ(CurrentDragObject(), nullptr);
}

TEST_F(DragDropTest, AReleaseWithinTheThresholdIsAClick) {
    TWidgetDelegate::MouseDown(*src, mbLeft, 0, 5, 5);
    TWidgetDelegate::MouseMove(*src, ssLeft, 9, 1);
    TWidgetDelegate::MouseUp(*src, mbLeft, 0, 9, 1);
    // The pointer went from 5,5 to 9,1: four pixels on each axis is still within the threshold.
    EXPECT_EQ(form->Log, Log{"click"});
    EXPECT_FALSE(src->Dragging());
    // A manual control does not drag by itself.
    src->SetDragMode(dmManual);
    TWidgetDelegate::MouseDown(*src, mbLeft, 0, 5, 5);
    EXPECT_FALSE(src->Dragging());
    TWidgetDelegate::MouseUp(*src, mbLeft, 0, 5, 5);
}

TEST_F(DragDropTest, RefusedOrMissedDropsEndWithoutATarget) {
    // The control's own cursor appears only over a place that accepts; anywhere else crNo replaces
    // it.
    src->SetDragCursor(crMultiDrag);
    TWidgetDelegate::MouseDown(*src, mbLeft, 0, 5, 5);
    MoveOver(*target, 10, 10);  // the handler refuses there
    EXPECT_EQ(CurrentDragCursor(), crNo);
    MoveOver(*target, 30, 10);
    EXPECT_EQ(CurrentDragCursor(), crMultiDrag);
    // The inner panel has no handler: it refuses, and the target hears the mouse leave.
    MoveOver(*inner, 5, 5);
    EXPECT_EQ(CurrentDragCursor(), crNo);
    EXPECT_EQ(CurrentDragObject()->DragTarget, inner);
    ReleaseOver(*inner, 5, 5);
    // The leave position is the mouse in the target's coordinates: 100 for the inner panel's
    // place, 1 for its bevel and 5 within it make 106. With nothing accepting, the end event
    // carries no target and 0,0.
    EXPECT_EQ(form->Log, (Log{"start pnlSource", "over pnlTarget enter 10,10 from pnlSource",
                              "over pnlTarget move 30,10 from pnlSource",
                              "over pnlTarget leave 106,106 from pnlSource", "end pnlSource none 0,0"}));

    // Released straight over a refusing part of the target: the release itself starts and ends it.
    form->Log.clear();
    TWidgetDelegate::MouseDown(*src, mbLeft, 0, 5, 5);
    ReleaseOver(*target, 10, 10);
    EXPECT_EQ(form->Log, (Log{"start pnlSource", "over pnlTarget enter 10,10 from pnlSource",
                              "end pnlSource none 0,0"}));
}

TEST_F(DragDropTest, ManualDragWithADragObjectOfItsOwnAndCancelInCode) {
    src->SetDragMode(dmManual);
    // Passing true begins the drag at once, without waiting for the threshold.
    src->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { src->BeginDrag(true); };
    // The test owns this object and reads Dropped after the drag has ended, so the toolkit must
    // not delete it.
    TDragObject custom;
    form->Custom = &custom;
    TWidgetDelegate::MouseDown(*src, mbLeft, 0, 5, 5);
    // Immediate: begun on the press.
    EXPECT_EQ(CurrentDragObject(), &custom);
    EXPECT_EQ(custom.Control, src);
    MoveOver(*target, 60, 60);
    EXPECT_EQ(custom.DragTarget, target);
    EXPECT_EQ(custom.DragTargetPos, (TPoint{60, 60}));
    src->EndDrag(false);
    EXPECT_FALSE(custom.Dropped);
    // With a drag object supplied by the handler, the target gets that object as its source
    // instead of the dragged control. Cancelling over a spot that accepts still gives no drop.
    EXPECT_EQ(form->Log, (Log{"start pnlSource", "over pnlTarget enter 60,60 from TDragObject",
                              "end pnlSource none 0,0"}));
    // The release after a cancelled drag is an ordinary one (no click: the press became a drag).
    ReleaseOver(*target, 60, 60);
    EXPECT_EQ(form->Log.size(), 3u);
}

TEST_F(DragDropTest, DockDragMovesTheControlIntoTheDockSite) {
    src->SetDragKind(dkDock);
    auto* site = static_cast<TWinControl*>(target);
    // Without a dock site nothing takes the control.
    TWidgetDelegate::MouseDown(*src, mbLeft, 0, 5, 5);
    ReleaseOver(*inner, 5, 5);
    EXPECT_EQ(src->Parent(), form);
    // With no dock site under the mouse the panel keeps its parent, and the end event still comes
    // to close the drag.
    EXPECT_EQ(form->Log, (Log{"startdock pnlSource", "enddock pnlSource none 0,0"}));

    form->Log.clear();
    site->SetDockSite(true);
    TWidgetDelegate::MouseDown(*src, mbLeft, 0, 5, 5);
    // The inner panel is no site: its container is.
    MoveOver(*inner, 5, 5);
    // The search climbs from the control under the mouse to the nearest container that is a dock
    // site.
    EXPECT_EQ(CurrentDragObject()->DragTarget, site);
    EXPECT_TRUE(CurrentDragObject()->Is<TDragDockObject>());
    ReleaseOver(*inner, 5, 5);
    EXPECT_EQ(src->Parent(), site);
    // The drop point in the site's client area (the panels' bevels count).
    EXPECT_EQ(src->Left(), 106);
    EXPECT_EQ(src->Top(), 106);
    EXPECT_EQ(form->Log, (Log{"startdock pnlSource", "enddock pnlSource pnlTarget 106,106"}));
}

TEST_F(DragDropTest, FreedTargetsAndSourcesLeaveTheDragSafely) {
    TWidgetDelegate::MouseDown(*src, mbLeft, 0, 5, 5);
    MoveOver(*target, 50, 50);
    // Worked out before the target is freed, because afterwards it can no longer convert the
    // point.
    TPoint p = InSource(*target, 50, 50);
    target->Free();
    TWidgetDelegate::MouseUp(*src, mbLeft, 0, p.X, p.Y);
    // The release comes where the target used to be. The drag has let go of it and ends as a miss.
    EXPECT_EQ(form->Log.back(), "end pnlSource none 0,0");

    TWidgetDelegate::MouseDown(*src, mbLeft, 0, 5, 5);
    // 35 pixels on each axis is well past the threshold, so a drag is running when its source is
    // freed.
    TWidgetDelegate::MouseMove(*src, ssLeft, 40, 40);
    ASSERT_TRUE(CurrentDragObject());
    src->Free();
    EXPECT_EQ(CurrentDragObject(), nullptr);
    // Another control may drag now.
    auto* other = new TPanel(form);
    other->SetParent(form);
    other->SetBounds(10, 200, 50, 50);
    // Begun in code without any press. It succeeds only if the freed source left no drag behind.
    other->BeginDrag(true);
    EXPECT_TRUE(other->Dragging());
    other->EndDrag(false);
    EXPECT_FALSE(other->Dragging());
}

}  // namespace
}  // namespace kvt
