#pragma once
// Controls: the visual components. TControl has bounds, visibility, colour, font, text and the
// mouse; TWinControl holds children, takes the focus and the keys, and has a window handle and a
// peer from the widgetset; TGraphicControl and TCustomControl paint on a canvas.

#include <memory>
#include <string>
#include <vector>

#include "ui/Classes.h"
#include "ui/Events.h"
#include "ui/Graphics.h"
#include "ui/Messages.h"
#include "ui/Types.h"
#include "ui/WidgetSet.h"

namespace kvt {

class TCanvas;
class TCustomForm;
class TWinControl;

// An operation that the object's state does not allow ("Cannot focus a disabled or invisible window").
class EInvalidOperation : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = unsigned;  // bit n = TAnchorKind n
inline constexpr TAnchors AnchorsDefault = (1u << akLeft) | (1u << akTop);
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

const TTypeInfo& AlignTypeInfo();
const TTypeInfo& AnchorsTypeInfo();
const TTypeInfo& AlignmentTypeInfo();
const TTypeInfo& TextLayoutTypeInfo();

enum TControlStyleFlag : unsigned {
    csAcceptsControls = 1u << 0,
    csCaptureMouse = 1u << 1,
    csClickEvents = 1u << 2,
    csSetCaption = 1u << 3,
    csOpaque = 1u << 4,
    csDoubleClicks = 1u << 5,
};
using TControlStyle = unsigned;

enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
const TTypeInfo& DragModeTypeInfo();
const TTypeInfo& DragKindTypeInfo();

class TControl;

// What a drag carries. By default the toolkit makes one for the source control; an OnStartDrag
// handler may supply its own (and keeps owning it), which the targets then see as the source.
class TDragObject : public TObject {
    KVT_CLASS(TDragObject)
  public:
    TDragObject() = default;
    TControl* Control = nullptr;  // the control the drag started from
    TPoint DragPos;               // the mouse, in screen coordinates
    TControl* DragTarget = nullptr;
    TPoint DragTargetPos;  // the mouse, in the target's client coordinates
    bool Dropped = false;
};

// A dock drag: the target is a dock site, which takes the control in on the drop.
class TDragDockObject : public TDragObject {
    KVT_CLASS(TDragDockObject)
  public:
    TDragDockObject() = default;
};

// Source is the source control, or the drag object its OnStartDrag handler supplied.
using TDragDropEvent = TEvent<TObject*, TObject* /*Source*/, int /*X*/, int /*Y*/>;
using TDragOverEvent =
    TEvent<TObject*, TObject* /*Source*/, int /*X*/, int /*Y*/, TDragState, bool& /*Accept*/>;
using TStartDragEvent = TEvent<TObject*, TDragObject*& /*DragObject*/>;
using TStartDockEvent = TEvent<TObject*, TDragDockObject*& /*DragObject*/>;
// X and Y are in the target's client coordinates; Target is nullptr (and X, Y 0) when nothing took the drop.
using TEndDragEvent = TEvent<TObject*, TObject* /*Target*/, int /*X*/, int /*Y*/>;

class TControl : public TComponent {
    KVT_CLASS(TControl)
  public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);
    bool HasParent() const { return FParent != nullptr; }

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // The inner area, at (0, 0); a control with a frame reports less than its size.
    virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
    // Where the client area starts inside the control's bounds (the frame's left and top).
    virtual TPoint ClientOffset() const { return {0, 0}; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    virtual void SetClientWidth(int v);
    virtual void SetClientHeight(int v);
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors anchors) { FAnchors = anchors; }

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent up to a visible form.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);
    // Enabled here and in every parent.
    bool EnabledInParents() const;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* font);  // copies the font
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);

    // Caption and Text are one value, as the platform keeps it.
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& text) { SetText(text); }
    const std::string& Text() const { return FText; }
    virtual void SetText(const std::string& text);

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint) { FHint = hint; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor) { FCursor = cursor; }
    // The pop-up menu component; the menu classes build on it.
    TComponent* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* menu);

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle style) { FControlStyle = style; }
    void SetName(const std::string& name) override;

    // Sends a message to the control and returns its result.
    LRESULT Perform(unsigned msg, WPARAM wParam, LPARAM lParam);
    virtual void WndProc(TMessage& message);

    virtual void Click();
    virtual void DblClick();
    virtual void Invalidate();
    void Repaint() { Invalidate(); }
    void Refresh() { Invalidate(); }
    void BringToFront();
    void SendToBack();

    // The form the control sits on (through its parents), or nullptr.
    TCustomForm* GetParentForm() const;

    // Drag and dock. With dmAutomatic a left press starts a drag; otherwise the control calls
    // BeginDrag itself (from OnMouseDown, say). Until the mouse has moved by threshold pixels
    // (5 when negative) a non-immediate drag has not begun, and a release is a plain click.
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode value) { FDragMode = value; }
    TDragKind DragKind() const { return FDragKind; }
    void SetDragKind(TDragKind value) { FDragKind = value; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor value) { FDragCursor = value; }
    void BeginDrag(bool immediate, int threshold = -1);
    // Ends this control's drag: dropped on the current target when drop is set and it accepts.
    void EndDrag(bool drop);
    // A drag from this control is under way (begun or waiting for the threshold).
    bool Dragging() const;

    TDragDropEvent OnDragDrop;
    TDragOverEvent OnDragOver;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;
    TStartDockEvent OnStartDock;
    TEndDragEvent OnEndDock;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;

    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

    // Mouse input (what the mouse messages and the widget delegate call).
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);

  protected:
    virtual void TextChanged() {}
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    virtual void BoundsChanged();
    virtual void Resize();
    // Notifies this control's peer (if any) that a property changed; a control without a peer
    // of its own notifies its parent's.
    virtual void PeerPropertyChanged(std::string_view name);
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    virtual void ParentShowHintChanged();
    // The control asks its parent to lay out the aligned controls again.
    void RequestAlign();
    // For controls that size themselves: called when the text or font changes, and after loading.
    virtual void AdjustSize() {}
    // Drag reactions: of the source (start, end) and of a target (over, drop). A target without
    // an OnDragOver handler refuses; with one, it accepts unless the handler says otherwise.
    virtual void DoStartDrag(TDragObject*& dragObject);
    virtual void DoEndDrag(TObject* target, int x, int y);
    virtual void DoStartDock(TDragDockObject*& dragObject);
    virtual void DoEndDock(TObject* target, int x, int y);
    virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(TObject* source, int x, int y);

    void WMLButtonDown(TMessage& m);
    void WMLButtonUp(TMessage& m);
    void WMLButtonDblClk(TMessage& m);
    void WMRButtonDown(TMessage& m);
    void WMRButtonUp(TMessage& m);
    void WMMouseMove(TMessage& m);
    void CMParentFontChanged(TMessage& m);
    void CMParentColorChanged(TMessage& m);

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;

  private:
    friend class TWinControl;
    void FontChangedHandler(TObject* sender);
    // The mouse of this control's drag is at screen; begins the drag once past the threshold.
    // False while the drag waits for the threshold.
    bool DragTo(TPoint screen);
    void StartDragging();

    TWinControl* FParent = nullptr;
    TAlign FAlign = alNone;
    TAnchors FAnchors = AnchorsDefault;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FUpdatingParentFont = false;
    std::string FText;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TComponent* FPopupMenu = nullptr;
    TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    bool FClicked = false;
    TDragMode FDragMode = dmManual;
    TDragKind FDragKind = dkDrag;
    TCursor FDragCursor = crDrag;
};

class TWinControl : public TControl {
    KVT_CLASS(TWinControl)
  public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // Children in z-order (insertion order).
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(const TControl* control) const;  // itself or any descendant

    // Position among the windowed siblings; -1 while the control has no parent.
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }
    // The windowed children sorted by TabOrder, recursively (containers before their children).
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    std::vector<TWinControl*> TabOrderChildren() const;

    // Visible and enabled here and in every container up to (not including) its form.
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    // Whether the control handles this navigation key itself (a memo that wants tabs or returns).
    virtual bool WantsKey(int key, TShiftState shift) const { return false; }
    // Whether typed characters go into the control (an edit) rather than act as accelerators.
    virtual bool WantsChars() const { return false; }

    // Created on demand through the widgetset; the peer, if any, receives the whole state.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != 0; }
    void HandleNeeded() { Handle(); }
    void DestroyHandle();
    TWinControlPeer* Peer() const { return FPeer.get(); }

    // A dock site takes in the controls dock-dragged onto it.
    bool DockSite() const { return FDockSite; }
    void SetDockSite(bool value) { FDockSite = value; }

    const std::string& ImeName() const { return FImeName; }
    void SetImeName(const std::string& name) { FImeName = name; }

    // Lays the aligned children out again (top and bottom first, then left and right, then client).
    void Realign();
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void SetBounds(int left, int top, int width, int height) override;

    // Applies the tab orders set while reading a resource, lowest first.
    void ApplyPendingTabOrder();
    // Sends a message to every child (stopping when one sets a result).
    void Broadcast(TMessage& message);
    // The next control in tab order within this container after current (wrapping round).
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop,
                                 bool checkParent) const;
    void SelectNext(TWinControl* current, bool forward, bool checkTabStop);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // The key handlers of this control: the event, then the control's own handling (KeyDown,
    // KeyPress, KeyUp). They return true when the key was consumed.
    bool DoKeyDown(int& key, TShiftState shift);
    bool DoKeyPress(char32_t& key);
    bool DoKeyUp(int& key, TShiftState shift);
    virtual void DoEnter();
    virtual void DoExit();
    // The focus arrived or left (after the enter and exit handlers).
    virtual void FocusGained() {}
    virtual void FocusLost() {}

    void Loaded() override;

  protected:
    // The control's own reaction to keys after the events, with key still unconsumed.
    virtual void KeyDown(int& key, TShiftState shift) {}
    virtual void KeyPress(char32_t& key) {}
    virtual void KeyUp(int& key, TShiftState shift) {}
    void TextChanged() override;
    void FontChanged() override;
    void ColorChanged() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void BoundsChanged() override;
    void PeerPropertyChanged(std::string_view name) override;
    void ParentFontChanged() override;
    void ParentColorChanged() override;
    void ParentShowHintChanged() override;
    virtual void AlignControls(TRect& rect);
    void CMDialogKey(TMessage& m);
    void CMDialogChar(TMessage& m);
    void CMEnter(TMessage& m);
    void CMExit(TMessage& m);

  private:
    friend class TControl;
    void InsertTabControl(TWinControl* control);
    void RemoveTabControl(TWinControl* control);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;  // windowed children by tab order
    int FPendingTabOrder = -1;
    bool FTabStop = false;
    HWND FHandle = 0;
    std::unique_ptr<TWinControlPeer> FPeer;
    std::string FImeName;
    bool FDockSite = false;
    int FAlignLevel = 0;
    bool FAligning = false;
};

// The window of handle, while it exists.
TWinControl* FindControl(HWND handle);

// The drag under way, if any, and the cursor it shows: the source's DragCursor over a target that
// accepts, crNo elsewhere.
TDragObject* CurrentDragObject();
TCursor CurrentDragCursor();
// The enabled, visible control under a screen point within root (root itself when no child is).
TControl* FindControlAt(TWinControl& root, TPoint screen);

// The caption's accelerator character ("&Save" has 'S'; "&&" is a literal ampersand), or 0.
char32_t GetAccelChar(std::string_view caption);
// Whether key (without regard to case) is the caption's accelerator.
bool IsAccel(char32_t key, std::string_view caption);
// The caption without accelerator marks ("&&" becomes "&").
std::string StripAccelChars(std::string_view caption);

class TGraphicControl : public TControl {
    KVT_CLASS(TGraphicControl)
  public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;
    // The canvas a backend paints on; nullptr until the backend supplies one.
    TCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(TCanvas* canvas) { FCanvas = canvas; }
    virtual void Paint() {}
    // Paints the control into canvas (a bitmap's, headless), with the control's font and colour
    // selected; Canvas() is canvas while Paint runs.
    void PaintTo(TCanvas& canvas);

  private:
    TCanvas* FCanvas = nullptr;
};

class TCustomControl : public TWinControl {
    KVT_CLASS(TCustomControl)
  public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;
    TCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(TCanvas* canvas) { FCanvas = canvas; }
    virtual void Paint() {}
    // As TGraphicControl::PaintTo.
    void PaintTo(TCanvas& canvas);

  private:
    TCanvas* FCanvas = nullptr;
};

}  // namespace kvt
