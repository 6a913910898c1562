/*
 * Lets the mouse resize the aligned control beside a thin bar. MouseDown finds that control and
 * fixes the start position, start size and upper limit; MouseMove turns the mouse travel into a
 * clamped FNewSize, and MouseUp finishes through EndDrag. FNeighbour doubles as the drag flag: it
 * is set only while a drag runs, and the mouse handlers do no resizing when it is null. Horizontal
 * selects width or height, so one set of code serves all four sides.
 */
#include "ui/Splitter.h"

#include <algorithm>

#include "ui/Canvas.h"

namespace kvt {

const TTypeInfo& ResizeStyleTypeInfo() {
    // The names stand in the order of the TResizeStyle values, since the enum numbers them from 0.
    static const TTypeInfo t{
        "TResizeStyle", tkEnumeration, {"rsNone", "rsLine", "rsUpdate", "rsPattern"}, nullptr};
    return t;
}

const TClassInfo& TSplitter::StaticClassInfo() {
    static const TClassInfo info("TSplitter", &TGraphicControl::StaticClassInfo(),
                                 DescribeClass<TSplitter>([](TClassBuilder<TSplitter>& c) {
                                     c.Creatable();
                                     c.Boolean("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled);
                                     c.Integer("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize);
                                     c.Enum("ResizeStyle", ResizeStyleTypeInfo(), &TSplitter::ResizeStyle,
                                            &TSplitter::SetResizeStyle);
                                     c.Event("OnMoved", "TNotifyEvent", &TSplitter::OnMoved);
                                 }));
    return info;
}

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool value) {
    if (value == FBeveled) return;
    FBeveled = value;
    Invalidate();
}

// Edges must meet exactly. A left-aligned panel at 0 with width 100 matches a splitter at 100; one
// pixel of gap and it is not found.
TControl* TSplitter::FindNeighbour() const {
    TWinControl* parent = Parent();
    if (!parent || Align() == alNone || Align() == alClient) return nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        bool touches = false;
        switch (Align()) {
            case alLeft:
                touches = c->Left() + c->Width() == Left();
                break;
            case alRight:
                touches = c->Left() == Left() + Width();
                break;
            case alTop:
                touches = c->Top() + c->Height() == Top();
                break;
            case alBottom:
                touches = c->Top() == Top() + Height();
                break;
            default:
                break;
        }
        if (touches) return c;
    }
    return nullptr;
}

// The splitter's own thickness is subtracted too. In a parent 400 wide with a left panel of 100
// and a splitter of 3, 297 remains.
int TSplitter::FreeSpace() const {
    TWinControl* parent = Parent();
    if (!parent) return 0;
    int space = Horizontal() ? parent->ClientWidth() : parent->ClientHeight();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (!c->Visible()) continue;
        bool onAxis = Horizontal() ? (c->Align() == alLeft || c->Align() == alRight)
                                   : (c->Align() == alTop || c->Align() == alBottom);
        if (onAxis) space -= SizeOf(*c);
    }
    return std::max(space, 0);
}

int TSplitter::ClampSize(int size) const {
    // Never below MinSize, nor so large that the other side keeps less than MinSize; when the
    // parent is too small for both, the size it had is kept.
    int low = std::min(FMinSize, FStartSize);
    // std::clamp requires low not to exceed high, and FMaxSize can fall below low in a crowded
    // parent.
    int high = std::max(FMaxSize, low);
    return std::clamp(size, low, high);
}

void TSplitter::ApplySize(int size) {
    if (!FNeighbour) return;
    if (Horizontal())
        FNeighbour->SetWidth(size);
    else
        FNeighbour->SetHeight(size);
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    TControl* neighbour = FindNeighbour();
    if (!neighbour) return;
    FNeighbour = neighbour;
    // Asks to be told if the neighbour is freed during the drag, so Notification can drop the
    // pointer.
    FreeNotification(neighbour);
    FDownPos = ParentPos(x, y);
    FStartSize = SizeOf(*neighbour);
    // With a start size of 100, 297 free and MinSize 30 the limit is 367, which leaves 30 on the
    // other side. It is computed once, at the start of the drag.
    FMaxSize = FStartSize + FreeSpace() - FMinSize;
    FNewSize = FStartSize;
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!FNeighbour) return;
    int delta = ParentPos(x, y) - FDownPos;
    // A right or bottom neighbour grows as the mouse moves towards lower coordinates: going from
    // 300 to 280 gives -20, which becomes 20 more pixels.
    if (Align() == alRight || Align() == alBottom) delta = -delta;
    int size = ClampSize(FStartSize + delta);
    if (size == FNewSize) return;
    FNewSize = size;
    // The splitter moves with the boundary; positions are taken in the parent, so that is fine.
    if (FResizeStyle == rsUpdate) ApplySize(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (FNeighbour && button == mbLeft) {
        // Takes in the release position, which may differ from the last move, before the size is
        // applied.
        MouseMove(shift, x, y);
        EndDrag(true);
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSplitter::EndDrag(bool apply) {
    // The local copy is still needed after ApplySize, which works through FNeighbour and so must
    // run before that is cleared. OnMoved comes last, when Dragging() is already false, and is
    // skipped if the size ended where it began.
    TControl* neighbour = FNeighbour;
    if (!neighbour) return;
    bool changed = FNewSize != FStartSize;
    if (apply) ApplySize(FNewSize);
    RemoveFreeNotification(neighbour);
    FNeighbour = nullptr;
    if (apply && changed) OnMoved(this);
}

void TSplitter::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Clearing the pointer ends the drag; later moves and the release then change nothing.
    if (operation == opRemove && component == FNeighbour) FNeighbour = nullptr;
}

void TSplitter::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    TRect r = ClientRect();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    if (FBeveled) {
        // One continuous line draws the bevel: up the left side and along the top in the highlight
        // colour, then down the right side and back along the bottom in the shadow colour.
        canvas->Pen()->SetColor(clBtnHighlight);
        canvas->MoveTo(r.Left, r.Bottom - 1);
        canvas->LineTo(r.Left, r.Top);
        canvas->LineTo(r.Right - 1, r.Top);
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->LineTo(r.Right - 1, r.Bottom - 1);
        canvas->LineTo(r.Left, r.Bottom - 1);
    }
}

}  // namespace kvt
