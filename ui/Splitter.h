#pragma once
// A bar between aligned controls that resizes the control it sits against. Dragging it with the
// left button moves the boundary; MinSize is kept for that control and for the free space on the
// other side. With rsUpdate the control follows the mouse; otherwise it is resized on release.

#include "ui/Controls.h"

namespace kvt {

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
const TTypeInfo& ResizeStyleTypeInfo();

class TSplitter : public TGraphicControl {
    KVT_CLASS(TSplitter)
  public:
    explicit TSplitter(TComponent* owner);

    int MinSize() const { return FMinSize; }
    void SetMinSize(int value) { FMinSize = value < 1 ? 1 : value; }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool value);
    TResizeStyle ResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle value) { FResizeStyle = value; }

    // The aligned control the splitter resizes: the visible sibling of the same alignment whose
    // edge touches it; nullptr when there is none.
    TControl* FindNeighbour() const;
    bool Dragging() const { return FNeighbour != nullptr; }
    // While dragging: the size the neighbour gets on release (or has already, with rsUpdate).
    int NewSize() const { return FNewSize; }

    TNotifyEvent OnMoved;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
    int SizeOf(const TControl& c) const { return Horizontal() ? c.Width() : c.Height(); }
    // The mouse position along the drag axis, in the parent's coordinates.
    int ParentPos(int x, int y) const { return Horizontal() ? Left() + x : Top() + y; }
    // The space left over in the parent once every control aligned on this axis is placed.
    int FreeSpace() const;
    int ClampSize(int size) const;
    void ApplySize(int size);
    void EndDrag(bool apply);

    int FMinSize = 30;
    bool FBeveled = false;
    TResizeStyle FResizeStyle = rsPattern;
    TControl* FNeighbour = nullptr;
    int FDownPos = 0;
    int FStartSize = 0;
    int FMaxSize = 0;
    int FNewSize = 0;
};

}  // namespace kvt
