/*
 * Implements the behaviour controls share: bounds, settings inherited from the parent, mouse and
 * key input, dragging and docking, tab order, alignment, and handles with their peers. Input comes
 * as messages: WndProc dispatches to the WM and CM handlers, which call methods that raise the
 * events. State changes run outward through the Changed methods to the peer, and font and colour
 * go on to the children by message. One drag session serves all controls; handlers may end it or
 * free controls, so it is checked again after they ran.
 */
#include "ui/Controls.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>

#include "platform/SysUtils.h"
#include "ui/Application.h"
#include "ui/Canvas.h"
#include "ui/FocusManager.h"
#include "ui/Forms.h"

namespace kvt {

namespace {
// Handle adds entries, DestroyHandle removes them and FindControl looks them up. Being a local
// static, the map exists from its first use on.
std::map<HWND, TWinControl*>& HandleMap() {
    static std::map<HWND, TWinControl*> map;
    return map;
}

// The one drag of the application: the mouse drives a single drag at a time.
struct TDragSession {
    // Tells this drag from a later one, since a handler may end it and begin another.
    unsigned Id = 0;
    // Becomes null when the source is destroyed while EndDrag is running.
    TControl* Source = nullptr;
    TDragKind Kind = dkDrag;
    // False while the mouse has not yet moved past the threshold; until then no event has been
    // raised and Object is null.
    bool Started = false;
    // Set while EndDrag calls handlers. It turns away nested EndDrag and DragTo calls and keeps
    // ControlGone from freeing the session in use.
    bool Ending = false;
    TPoint StartPos;
    int Threshold = 5;
    TDragObject* Object = nullptr;  // Own, or the one a handler supplied
    // Holds the default drag object. One supplied by a handler is referenced through Object alone
    // and is not freed with the session.
    std::unique_ptr<TDragObject> Own;
    TControl* Target = nullptr;
    bool Accepted = false;
};

// Null means that no drag is waiting or running.
std::unique_ptr<TDragSession>& Drag() {
    static std::unique_ptr<TDragSession> session;
    return session;
}

// Whether drag id is still the one under way (a handler may have ended it or begun another).
bool DragAlive(unsigned id) {
    return Drag() && Drag()->Id == id;
}

// The last mouse position a control was told of, in screen coordinates.
TPoint& LastMouse() {
    static TPoint p;
    return p;
}

// A control going away leaves the drag: as its source the drag stops without events.
void ControlGone(TControl* control) {
    TDragSession* d = Drag().get();
    if (!d) return;
    if (d->Target == control) {
        // EndDrag compares Target after the drop and learns from the null that the target is gone.
        d->Target = nullptr;
        d->Accepted = false;
        if (d->Object) d->Object->DragTarget = nullptr;
    }
    if (d->Object && d->Object->Control == control) d->Object->Control = nullptr;
    if (d->Source == control) {
        d->Source = nullptr;
        // During EndDrag the session has to outlive its source, as that method still reads it and
        // frees it itself.
        if (!d->Ending) Drag().reset();
    }
}

// What handlers see as the source: the control, unless a handler supplied a drag object.
TObject* DragSourceArg(const TDragSession& d) {
    if (d.Object && d.Object != d.Own.get()) return d.Object;
    return d.Source;
}

// A control counts as containing itself, so docking rules out the dragged control as well as its
// descendants.
bool Contains(const TControl* outer, const TControl* inner) {
    for (const TControl* c = inner; c; c = c->Parent())
        if (c == outer) return true;
    return false;
}
}  // namespace

const TTypeInfo& DragModeTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("TDragMode", tkEnumeration, {"dmManual", "dmAutomatic"});
    return t;
}

const TTypeInfo& DragKindTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("TDragKind", tkEnumeration, {"dkDrag", "dkDock"});
    return t;
}

const TClassInfo& TDragObject::StaticClassInfo() {
    static const TClassInfo info("TDragObject", &TObject::StaticClassInfo(), TClassDescription{});
    return info;
}

const TClassInfo& TDragDockObject::StaticClassInfo() {
    static const TClassInfo info("TDragDockObject", &TDragObject::StaticClassInfo(), TClassDescription{});
    return info;
}

// A press that is still below the drag threshold yields null.
TDragObject* CurrentDragObject() {
    TDragSession* d = Drag().get();
    return d && d->Started ? d->Object : nullptr;
}

TCursor CurrentDragCursor() {
    TDragSession* d = Drag().get();
    if (!d || !d->Started) return crDefault;
    // The source's own drag cursor appears just over a target that accepts; elsewhere the drag
    // shows crNo.
    return d->Accepted && d->Source ? d->Source->DragCursor() : crNo;
}

// Goes down from root, at each level into the topmost child under the point, until none is hit.
// Hidden and disabled children are passed over, so what lies behind them is found. The point is
// not tested against root, which is the result when no child matches.
TControl* FindControlAt(TWinControl& root, TPoint screen) {
    TWinControl* container = &root;
    for (;;) {
        TControl* hit = nullptr;
        // The last child is the one on top.
        for (int i = container->ControlCount() - 1; i >= 0 && !hit; --i) {
            TControl* c = container->Controls(i);
            if (!c->Visible() || !c->Enabled()) continue;
            TPoint origin = c->ClientToScreen({0, 0});
            TPoint off = c->ClientOffset();
            // ClientToScreen gives the client origin, and adding the offset makes the position
            // relative to the outer corner. With the corner at 100 and an offset of 4 the origin
            // is 104, so screen position 102 gives 102 - 104 + 4 = 2.
            int x = screen.X - origin.X + off.X, y = screen.Y - origin.Y + off.Y;
            if (x >= 0 && y >= 0 && x < c->Width() && y < c->Height()) hit = c;
        }
        if (!hit) return container;
        auto* w = dynamic_cast<TWinControl*>(hit);
        if (!w) return hit;
        container = w;
    }
}

const TTypeInfo& AlignTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("TAlign", tkEnumeration,
                                            {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
    return t;
}
const TTypeInfo& AnchorsTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("TAnchors", tkSet, {"akLeft", "akTop", "akRight", "akBottom"});
    return t;
}
const TTypeInfo& AlignmentTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TAlignment", tkEnumeration, {"taLeftJustify", "taRightJustify", "taCenter"});
    return t;
}
const TTypeInfo& TextLayoutTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("TTextLayout", tkEnumeration, {"tlTop", "tlCenter", "tlBottom"});
    return t;
}

TWinControl* FindControl(HWND handle) {
    auto& map = HandleMap();
    auto it = map.find(handle);
    return it == map.end() ? nullptr : it->second;
}

// Finds the character after the first single ampersand; a doubled one stands for a literal
// ampersand. "Save && E&xit" gives X. An ampersand at the very end marks nothing, and the result
// is then 0.
char32_t GetAccelChar(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(caption[i + 1]);
        if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        // A multi-byte character after the mark.
        char32_t cp = 0;
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For C3
        // A9, one byte follows: C3 & 1F is 3, and 3 << 6 | 29 gives E9, the letter é.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + 1 + static_cast<std::size_t>(k) < caption.size(); ++k)
            cp =
                (cp << 6) | (static_cast<unsigned char>(caption[i + 1 + static_cast<std::size_t>(k)]) & 0x3F);
        return cp;
    }
    return 0;
}

bool IsAccel(char32_t key, std::string_view caption) {
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    char32_t accel = GetAccelChar(caption);
    // The test for 0 keeps a key of 0 from matching a caption without a mark.
    return accel != 0 && accel == key;
}

// Drops single ampersands and turns double ones into one: "Save && E&xit" becomes "Save & Exit".
std::string StripAccelChars(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// ---- TControl ---------------------------------------------------------------------------------

const TClassInfo& TControl::StaticClassInfo() {
    static const TClassInfo info(
        "TControl", &TComponent::StaticClassInfo(), DescribeClass<TControl>([](TClassBuilder<TControl>& c) {
            c.Integer("Left", &TControl::Left, &TControl::SetLeft);
            c.Integer("Top", &TControl::Top, &TControl::SetTop);
            c.Integer("Width", &TControl::Width, &TControl::SetWidth);
            c.Integer("Height", &TControl::Height, &TControl::SetHeight);
            c.Enum("Align", AlignTypeInfo(), &TControl::Align, &TControl::SetAlign);
            c.Set("Anchors", AnchorsTypeInfo(), &TControl::Anchors, &TControl::SetAnchors);
            c.Integer("Color", &TControl::Color, &TControl::SetColor, ColorTypeInfo());
            c.Integer("Cursor", &TControl::Cursor, &TControl::SetCursor, CursorTypeInfo());
            c.Integer("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, CursorTypeInfo());
            c.Enum("DragKind", DragKindTypeInfo(), &TControl::DragKind, &TControl::SetDragKind);
            c.Enum("DragMode", DragModeTypeInfo(), &TControl::DragMode, &TControl::SetDragMode);
            c.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled);
            c.Object("Font", &TControl::Font, &TControl::SetFont);
            c.String("Hint", &TControl::Hint, &TControl::SetHint);
            c.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
            c.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
            c.Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint);
            c.Object("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
            c.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
            c.Boolean("Visible", &TControl::Visible, &TControl::SetVisible);
            c.Event("OnClick", "TNotifyEvent", &TControl::OnClick);
            c.Event("OnDblClick", "TNotifyEvent", &TControl::OnDblClick);
            c.Event("OnDragDrop", "TDragDropEvent", &TControl::OnDragDrop);
            c.Event("OnDragOver", "TDragOverEvent", &TControl::OnDragOver);
            c.Event("OnEndDock", "TEndDragEvent", &TControl::OnEndDock);
            c.Event("OnEndDrag", "TEndDragEvent", &TControl::OnEndDrag);
            c.Event("OnMouseDown", "TMouseEvent", &TControl::OnMouseDown);
            c.Event("OnMouseMove", "TMouseMoveEvent", &TControl::OnMouseMove);
            c.Event("OnMouseUp", "TMouseEvent", &TControl::OnMouseUp);
            c.Event("OnStartDock", "TStartDockEvent", &TControl::OnStartDock);
            c.Event("OnStartDrag", "TStartDragEvent", &TControl::OnStartDrag);
            // These entries tie message numbers to handlers; WndProc reaches them through
            // Dispatch.
            c.Message(WM_LBUTTONDOWN, &TControl::WMLButtonDown);
            c.Message(WM_LBUTTONUP, &TControl::WMLButtonUp);
            c.Message(WM_LBUTTONDBLCLK, &TControl::WMLButtonDblClk);
            c.Message(WM_RBUTTONDOWN, &TControl::WMRButtonDown);
            c.Message(WM_RBUTTONUP, &TControl::WMRButtonUp);
            c.Message(WM_MOUSEMOVE, &TControl::WMMouseMove);
            c.Message(CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged);
            c.Message(CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged);
        }));
    return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>()) {
    // Listening to the font object means that a change made directly on Font is noticed, not just
    // one made through SetFont.
    FFont->OnChange = MakeEvent(this, &TControl::FontChangedHandler);
}

TControl::~TControl() {
    // The drag session holds plain pointers to controls, so they must be cleared before this one
    // is gone.
    ControlGone(this);
    if (FParent) FParent->RemoveControl(this);
}

void TControl::FontChangedHandler(TObject*) {
    // A font change of the control's own ends ParentFont, while one copied from the parent does
    // not. FUpdatingParentFont tells the two apart.
    if (!FUpdatingParentFont) FParentFont = false;
    FontChanged();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    // Walks up from the new parent and refuses the control itself or anything inside it. Otherwise
    // the parent links would form a ring, and loops such as the one in ClientToScreen would not
    // end.
    for (const TControl* p = parent; p; p = p->FParent)
        if (p == this) throw EInvalidOperation("A control cannot have itself as its parent");
    // The old parent has to let go first, because InsertControl overwrites FParent without
    // touching the former parent's lists.
    if (FParent) FParent->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    // Unchanged bounds end here, without peer update, Resize or a new alignment. Negative sizes
    // were already raised to 0, so they compare correctly.
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    BoundsChanged();
    // Moving without a change of size raises no Resize.
    if (resized) Resize();
    RequestAlign();
}

void TControl::SetClientWidth(int v) {
    // Keeps the frame around the client area. With a Width of 200 and a ClientWidth of 190, asking
    // for 100 sets the Width to 110.
    SetWidth(v + (FWidth - ClientWidth()));
}
void TControl::SetClientHeight(int v) {
    SetHeight(v + (FHeight - ClientHeight()));
}

// Adds up positions on the way to the topmost parent. Left and Top count from the parent's client
// area, so its offset is added too. Left 10 in a form at 100 with a client offset of 4, and no
// offset of its own, turns 0 into 114.
TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint off = ClientOffset();
    p.X += off.X;
    p.Y += off.Y;
    for (const TControl* c = this; c; c = c->FParent) {
        p.X += c->FLeft;
        p.Y += c->FTop;
        if (c->FParent) {
            TPoint po = c->FParent->ClientOffset();
            p.X += po.X;
            p.Y += po.Y;
        }
    }
    return p;
}

TPoint TControl::ScreenToClient(TPoint p) const {
    // The screen position of the client origin holds the whole shift, so subtracting it reverses
    // ClientToScreen.
    TPoint origin = ClientToScreen({0, 0});
    return {p.X - origin.X, p.Y - origin.Y};
}

void TControl::SetAlign(TAlign align) {
    if (align == FAlign) return;
    FAlign = align;
    RequestAlign();
}

void TControl::RequestAlign() {
    if (FParent) FParent->Realign();
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    VisibleChanged();
    // Alignment leaves out hidden controls, so the siblings may gain or lose room.
    RequestAlign();
}

bool TControl::Showing() const {
    if (!FVisible) return false;
    // Without a parent, a control counts as showing just when it is a form.
    return FParent ? FParent->Showing() : Is<TCustomForm>();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    EnabledChanged();
}

bool TControl::EnabledInParents() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FEnabled) return false;
    return true;
}

void TControl::SetColor(TColor color) {
    // Cleared before the comparison, so setting the colour that is already in place still ends
    // following the parent.
    FParentColor = false;
    if (color == FColor) return;
    FColor = color;
    ColorChanged();
}

void TControl::SetParentColor(bool value) {
    FParentColor = value;
    if (value && FParent && FColor != FParent->FColor) {
        FColor = FParent->FColor;
        ColorChanged();
    }
}

void TControl::SetFont(TFont* font) {
    // FFont stays the same object and takes over the values. If that raises its OnChange,
    // FontChangedHandler ends ParentFont.
    if (font && font != FFont.get()) FFont->Assign(font);
}

void TControl::SetParentFont(bool value) {
    FParentFont = value;
    if (value && FParent) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    // Marks the change as the parent's. The flag must be taken back even when Assign throws, or a
    // later font of the control's own would not end ParentFont.
    FUpdatingParentFont = true;
    try {
        FFont->Assign(FParent->Font());
    } catch (...) {
        FUpdatingParentFont = false;
        throw;
    }
    FUpdatingParentFont = false;
}

void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent || FColor == FParent->FColor) return;
    // Written directly, because SetColor would switch ParentColor off.
    FColor = FParent->FColor;
    ColorChanged();
}

void TControl::ParentShowHintChanged() {
    if (FParentShowHint && FParent) FShowHint = FParent->FShowHint;
}

void TControl::CMParentFontChanged(TMessage&) {
    ParentFontChanged();
}
void TControl::CMParentColorChanged(TMessage&) {
    ParentColorChanged();
}

void TControl::SetText(const std::string& text) {
    if (text == FText) return;
    FText = text;
    TextChanged();
    PeerPropertyChanged("Text");
    // While loading, sizing is left to Loaded, which does it once with the final text and font.
    if (!IsLoading()) AdjustSize();
}

void TControl::SetShowHint(bool value) {
    FParentShowHint = false;
    if (value == FShowHint) return;
    FShowHint = value;
    // FParentShowHint is false here, so the control itself takes nothing over; in a window control
    // the call hands the new value to the children that follow it.
    ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool value) {
    FParentShowHint = value;
    if (value) ParentShowHintChanged();
}

void TControl::SetPopupMenu(TComponent* menu) {
    if (menu == FPopupMenu) return;
    // Only the current menu may keep a notification for this control. When that menu is destroyed,
    // Notification clears the pointer.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = menu;
    if (menu) menu->FreeNotification(this);
}

void TControl::SetName(const std::string& name) {
    // A control whose caption is still its name takes the new name as caption (not while reading).
    bool followCaption = (FControlStyle & csSetCaption) && !IsLoading() && Name() == FText &&
                         !(Owner() && Owner()->IsLoading());
    // The test above compares the text with the old name, so it has to come before this call.
    TComponent::SetName(name);
    if (followCaption) SetText(name);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::Loaded() {
    TComponent::Loaded();
    if (FParentFont) ParentFontChanged();
    if (FParentColor) ParentColorChanged();
    // Comes after the parent's font is taken over, since the size may depend on it.
    AdjustSize();
}

// Handles the message at once, without a queue, and returns the Result a handler set, or 0.
LRESULT TControl::Perform(unsigned msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

// The mouse range runs from moves to the release of the middle button. Other messages, such as a
// changed parent font, still reach a disabled control.
void TControl::WndProc(TMessage& message) {
    // A disabled control ignores the mouse.
    if (!FEnabled && message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MBUTTONUP) return;
    Dispatch(message);
}

void TControl::Click() {
    OnClick(this);
}
void TControl::DblClick() {
    OnDblClick(this);
}
void TControl::Invalidate() {}

void TControl::BringToFront() {
    if (!FParent) return;
    // The order in this list is the stacking order with the last on top, as FindControlAt reads
    // it. The tab order has its own list and does not change.
    auto& list = FParent->FControls;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
    Invalidate();
}

void TControl::SendToBack() {
    if (!FParent) return;
    auto& list = FParent->FControls;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.insert(list.begin(), this);
    Invalidate();
}

TCustomForm* TControl::GetParentForm() const {
    return kvt::GetParentForm(this);
}

// ---- drag and dock -----------------------------------------------------------------------------

bool TControl::Dragging() const {
    const TDragSession* d = Drag().get();
    return d && d->Source == this;
}

// Opens a session that waits for the mouse to move, or starts at once when immediate is set. A
// negative threshold stands for the default of 5.
void TControl::BeginDrag(bool immediate, int threshold) {
    // One drag at a time; a second request while one runs is ignored.
    if (Drag()) return;
    static unsigned lastId = 0;
    auto d = std::make_unique<TDragSession>();
    d->Id = ++lastId;
    d->Source = this;
    d->Kind = FDragKind;
    // The mouse handlers record this position before they call here, so an automatic drag measures
    // from the press.
    d->StartPos = LastMouse();
    d->Threshold = threshold < 0 ? 5 : threshold;
    Drag() = std::move(d);
    if (immediate) StartDragging();
}

void TControl::StartDragging() {
    TDragSession* d = Drag().get();
    // Copied, because a handler may free the session and d would then point nowhere.
    const unsigned id = d->Id;
    d->Started = true;
    FClicked = false;  // a press that became a drag is no click
    if (d->Kind == dkDock) {
        // A handler may put its own drag object here; if it stays null, the session makes and owns
        // a default one.
        TDragDockObject* obj = nullptr;
        DoStartDock(obj);
        if (!DragAlive(id)) return;  // a handler ended it
        if (!obj) d->Own = std::make_unique<TDragDockObject>();
        d->Object = obj ? obj : d->Own.get();
    } else {
        TDragObject* obj = nullptr;
        DoStartDrag(obj);
        if (!DragAlive(id)) return;
        if (!obj) d->Own = std::make_unique<TDragObject>();
        d->Object = obj ? obj : d->Own.get();
    }
    d->Object->Control = this;
    d->Object->DragPos = d->StartPos;
}

// Returns whether the mouse position belonged to the drag. False lets the caller treat it as an
// ordinary move or click.
bool TControl::DragTo(TPoint screen) {
    TDragSession* d = Drag().get();
    if (!d || d->Source != this || d->Ending) return false;
    const unsigned id = d->Id;
    if (!d->Started) {
        // Both distances must be below the threshold to keep waiting. With 5, a shift of 4 and 4
        // waits, while 5 and 0 starts the drag.
        if (std::abs(screen.X - d->StartPos.X) < d->Threshold &&
            std::abs(screen.Y - d->StartPos.Y) < d->Threshold)
            return false;
        StartDragging();
        // The move was used up by starting, even if a handler ended the drag right away.
        if (!DragAlive(id)) return true;
    }
    TWinControl* root = FParent;
    if (!root) root = dynamic_cast<TWinControl*>(this);
    while (root && root->Parent()) root = root->Parent();
    TControl* hit = root ? FindControlAt(*root, screen) : nullptr;
    if (d->Kind == dkDock) {
        // The nearest dock site under the mouse, never the control itself or one inside it.
        TControl* site = hit;
        // Climbs from the control under the mouse. The dragged control and its descendants are
        // skipped, as SetParent would throw for them.
        while (site && (!site->Is<TWinControl>() || !static_cast<TWinControl*>(site)->DockSite() ||
                        Contains(this, site)))
            site = site->Parent();
        hit = site;
    }
    TObject* source = DragSourceArg(*d);
    // The old target hears that the drag leaves before the new one hears that it enters. Its
    // answer is not used.
    if (hit != d->Target && d->Target) {
        TPoint p = d->Target->ScreenToClient(screen);
        bool ignored = false;
        if (d->Kind == dkDrag) d->Target->DragOver(source, p.X, p.Y, dsDragLeave, ignored);
        if (!DragAlive(id)) return true;
    }
    TDragState state = hit == d->Target ? dsDragMove : dsDragEnter;
    // Stored before the handler runs, so ControlGone can clear it if the handler frees the target;
    // the comparison below then fails.
    d->Target = hit;
    d->Accepted = false;
    d->Object->DragPos = screen;
    d->Object->DragTarget = hit;
    if (hit) {
        TPoint p = hit->ScreenToClient(screen);
        d->Object->DragTargetPos = p;
        // A dock site found above is accepted without asking; for a plain drag, DragOver replaces
        // this value.
        bool accept = d->Kind == dkDock;
        if (d->Kind == dkDrag) hit->DragOver(source, p.X, p.Y, state, accept);
        if (!DragAlive(id)) return true;
        d->Accepted = accept && d->Target == hit;
    }
    return true;
}

// Finishes the drag, dropping only on a target that accepted. A call from a control other than the
// source, or from inside a running EndDrag, does nothing.
void TControl::EndDrag(bool drop) {
    TDragSession* d = Drag().get();
    if (!d || d->Source != this || d->Ending) return;
    // Covers a press below the threshold and a call from inside the start event, when Object is
    // not yet set. The session ends without end events.
    if (!d->Started || !d->Object) {
        Drag().reset();
        return;
    }
    d->Ending = true;
    TControl* target = drop && d->Accepted ? d->Target : nullptr;
    // The drop point is where the last DragTo placed the mouse, in the target's client
    // coordinates.
    TPoint at = target ? d->Object->DragTargetPos : TPoint{};
    TObject* source = DragSourceArg(*d);
    d->Object->Dropped = target != nullptr;
    if (d->Kind == dkDock) {
        if (target) {
            // The control moves into the site, its top-left corner at the drop point.
            SetParent(static_cast<TWinControl*>(target));
            SetBounds(at.X, at.Y, FWidth, FHeight);
        }
        if (d->Source) DoEndDock(target, at.X, at.Y);
    } else {
        if (target) target->DragDrop(source, at.X, at.Y);
        // The drop may have freed the target or the source.
        if (target && d->Target != target) target = nullptr;
        // Source is null if the drop freed this control, so no method is called on it then. A
        // refused drag reports a null target at 0, 0.
        if (d->Source) DoEndDrag(target, target ? at.X : 0, target ? at.Y : 0);
    }
    Drag().reset();
}

void TControl::DoStartDrag(TDragObject*& dragObject) {
    OnStartDrag(this, dragObject);
}
void TControl::DoEndDrag(TObject* target, int x, int y) {
    OnEndDrag(this, target, x, y);
}
void TControl::DoStartDock(TDragDockObject*& dragObject) {
    OnStartDock(this, dragObject);
}
void TControl::DoEndDock(TObject* target, int x, int y) {
    OnEndDock(this, target, x, y);
}
void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    // Without a handler the drag is refused. With one, accept starts as true, so a handler has to
    // refuse explicitly.
    accept = static_cast<bool>(OnDragOver);
    if (accept) OnDragOver(this, source, x, y, state, accept);
}
void TControl::DragDrop(TObject* source, int x, int y) {
    OnDragDrop(this, source, x, y);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseUp(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
    OnMouseMove(this, shift, x, y);
}

void TControl::WMLButtonDown(TMessage& m) {
    // A click needs this mark at the release, so a control without csCaptureMouse gets none from
    // here.
    if (FControlStyle & csCaptureMouse) FClicked = true;
    LastMouse() = ClientToScreen({LParamX(m.LParam), LParamY(m.LParam)});
    // Merely prepares the drag: a release without enough movement still counts as a click.
    if (FDragMode == dmAutomatic) BeginDrag(false);
    MouseDown(mbLeft, static_cast<TShiftState>(m.WParam) | ssLeft, LParamX(m.LParam), LParamY(m.LParam));
}

void TControl::WMLButtonUp(TMessage& m) {
    int x = LParamX(m.LParam);
    int y = LParamY(m.LParam);
    LastMouse() = ClientToScreen({x, y});
    if (Dragging()) {
        // The release drops a drag under way; one still below the threshold was only a click.
        if (DragTo(LastMouse())) {
            EndDrag(true);
            // A drop is neither a click nor a mouse-up event. The handlers may also have freed
            // this control, so nothing more of it is used.
            return;
        }
        EndDrag(false);
    }
    if (FClicked) {
        FClicked = false;
        // A release outside the client area is no click. An empty client rectangle is taken as a
        // hit.
        TRect r = ClientRect();
        if (r.IsEmpty() || r.Contains({x, y})) Click();
    }
    MouseUp(mbLeft, static_cast<TShiftState>(m.WParam), x, y);
}

// This message comes in place of the second button-down, so MouseDown is raised here too, with
// ssDouble added. FClicked is not set, so the release that follows raises no further click.
void TControl::WMLButtonDblClk(TMessage& m) {
    if (FControlStyle & csDoubleClicks) DblClick();
    MouseDown(mbLeft, static_cast<TShiftState>(m.WParam) | ssLeft | ssDouble, LParamX(m.LParam),
              LParamY(m.LParam));
}

void TControl::WMRButtonDown(TMessage& m) {
    MouseDown(mbRight, static_cast<TShiftState>(m.WParam) | ssRight, LParamX(m.LParam), LParamY(m.LParam));
}

void TControl::WMRButtonUp(TMessage& m) {
    MouseUp(mbRight, static_cast<TShiftState>(m.WParam), LParamX(m.LParam), LParamY(m.LParam));
}

void TControl::WMMouseMove(TMessage& m) {
    LastMouse() = ClientToScreen({LParamX(m.LParam), LParamY(m.LParam)});
    // While dragging, the mouse moves the drag, not the control.
    if (Dragging() && DragTo(LastMouse())) return;
    MouseMove(static_cast<TShiftState>(m.WParam), LParamX(m.LParam), LParamY(m.LParam));
}

void TControl::FontChanged() {
    if (!IsLoading()) AdjustSize();
    PeerPropertyChanged("Font");
    Invalidate();
}

void TControl::ColorChanged() {
    PeerPropertyChanged("Color");
    Invalidate();
}

void TControl::PeerPropertyChanged(std::string_view name) {
    // A plain control has no peer of its own and reports through the one of its parent;
    // TWinControl replaces this with its own peer.
    if (FParent && FParent->FPeer) FParent->FPeer->ChildChanged(*this, name);
}

void TControl::VisibleChanged() {
    PeerPropertyChanged("Visible");
}
void TControl::EnabledChanged() {
    PeerPropertyChanged("Enabled");
}
void TControl::BoundsChanged() {
    PeerPropertyChanged("Bounds");
}
void TControl::Resize() {
    OnResize(this);
}

// ---- TWinControl ------------------------------------------------------------------------------

const TClassInfo& TWinControl::StaticClassInfo() {
    static const TClassInfo info("TWinControl", &TControl::StaticClassInfo(),
                                 DescribeClass<TWinControl>([](TClassBuilder<TWinControl>& c) {
                                     c.Boolean("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite);
                                     c.String("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName);
                                     c.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
                                     c.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
                                     c.Event("OnEnter", "TNotifyEvent", &TWinControl::OnEnter);
                                     c.Event("OnExit", "TNotifyEvent", &TWinControl::OnExit);
                                     c.Event("OnKeyDown", "TKeyEvent", &TWinControl::OnKeyDown);
                                     c.Event("OnKeyPress", "TKeyPressEvent", &TWinControl::OnKeyPress);
                                     c.Event("OnKeyUp", "TKeyEvent", &TWinControl::OnKeyUp);
                                     c.Message(CM_DIALOGKEY, &TWinControl::CMDialogKey);
                                     c.Message(CM_DIALOGCHAR, &TWinControl::CMDialogChar);
                                     c.Message(CM_ENTER, &TWinControl::CMEnter);
                                     c.Message(CM_EXIT, &TWinControl::CMExit);
                                 }));
    return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// Frees the children from the last to the first, reading the list anew each time. Each is taken
// out before Free, so its destructor finds no parent.
TWinControl::~TWinControl() {
    // Children go with their parent, whoever owns them.
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        RemoveControl(c);
        c->Free();
    }
    // Done here and not left to the base destructor, because RemoveControl treats this object as a
    // window control, for the tab list and the focus.
    if (Parent()) Parent()->RemoveControl(this);
    DestroyHandle();
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FControls[static_cast<std::size_t>(index)];
}

// Expects a control that has left its former parent, which SetParent sees to. FParent is set
// before the inherited values are taken over, since those methods read it.
void TWinControl::InsertControl(TControl* control) {
    if (!control || control->FParent == this) return;
    FControls.push_back(control);
    control->FParent = this;
    // Only window controls enter the tab list.
    if (control->Is<TWinControl>()) InsertTabControl(static_cast<TWinControl*>(control));
    if (control->FParentFont) control->ParentFontChanged();
    if (control->FParentColor) control->ParentColorChanged();
    if (control->FParentShowHint) control->ParentShowHintChanged();
    if (control->Is<TWinControl>()) {
        auto* w = static_cast<TWinControl*>(control);
        if (w->FPeer) w->FPeer->ParentChanged();
    }
    if (FPeer) FPeer->ChildInserted(*control);
    Realign();
}

void TWinControl::RemoveControl(TControl* control) {
    if (!control || control->FParent != this) return;
    if (control->Is<TWinControl>()) {
        auto* w = static_cast<TWinControl*>(control);
        // Leaving the form: the form forgets it as its focus, without handlers.
        if (TCustomForm* form = GetParentForm()) {
            // Runs while FParent is still set, because ContainsControl and GetParentForm climb
            // those links. Focus inside the leaving part passes to this control.
            if (form->FocusedControl() && w->ContainsControl(form->FocusedControl()))
                form->SetFocusState(form->ActiveControl(), this);
            if (form->ActiveControl() && w->ContainsControl(form->ActiveControl()))
                form->SetFocusState(nullptr, form->FocusedControl());
        }
        RemoveTabControl(w);
    }
    if (FPeer) FPeer->ChildRemoved(*control);
    // Children mostly go last inserted first: look from the end.
    auto it = std::find(FControls.rbegin(), FControls.rend(), control);
    // The base of a reverse iterator lies one element further on, so std::next is needed to erase
    // the element that was found.
    if (it != FControls.rend()) FControls.erase(std::next(it).base());
    control->FParent = nullptr;
    Realign();
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->FParent)
        if (c == this) return true;
    return false;
}

void TWinControl::InsertTabControl(TWinControl* control) {
    FTabList.push_back(control);
}

void TWinControl::RemoveTabControl(TWinControl* control) {
    auto it = std::find(FTabList.rbegin(), FTabList.rend(), control);
    if (it != FTabList.rend()) FTabList.erase(std::next(it).base());
}

// The order is not stored but is the position in the parent's tab list; without a parent it is -1.
int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    // While loading, the siblings may not all be there yet, so the wish is kept for
    // ApplyPendingTabOrder.
    if (IsLoading()) FPendingTabOrder = order;
    if (!Parent()) return;
    auto& list = Parent()->FTabList;
    int cur = TabOrder();
    if (cur < 0) return;
    int count = static_cast<int>(list.size());
    if (order < 0 || order >= count) order = count - 1;
    if (order == cur) return;
    list.erase(list.begin() + cur);
    // After the erase, order is the final position: moving A to 2 in A, B, C gives B, C, A. An
    // order out of range was turned into the last place.
    list.insert(list.begin() + order, this);
}

// Applies the stored orders from the lowest up, so a later move does not shift one already placed.
// A, B, C with orders 2, 0, 1 become B, A, C, then B, C, A. The separate list is needed because
// SetTabOrder rearranges FTabList.
void TWinControl::ApplyPendingTabOrder() {
    std::vector<TWinControl*> pending;
    for (TWinControl* w : FTabList)
        if (w->FPendingTabOrder >= 0) pending.push_back(w);
    std::stable_sort(pending.begin(), pending.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->FPendingTabOrder < b->FPendingTabOrder;
    });
    for (TWinControl* w : pending) {
        int order = w->FPendingTabOrder;
        w->FPendingTabOrder = -1;
        w->SetTabOrder(order);
    }
}

std::vector<TWinControl*> TWinControl::TabOrderChildren() const {
    return FTabList;
}

// Lists each control directly before its own children, which gives the tab sequence of the whole
// tree.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* w : FTabList) {
        list.push_back(w);
        w->GetTabOrderList(list);
    }
}

bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm();
    // A form can take the focus itself when visible and enabled. A control without a form cannot.
    if (!form || form == this) return form == this && Visible() && Enabled();
    // The form itself need not be showing: focusing a control of a hidden form records it.
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    TCustomForm* form = GetParentForm();
    // The form remembers its focused control while inactive, so the form has to be active as well.
    return form && form->Active() && form->FocusedControl() == this;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm();
    if (!form) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    form->FocusControl(this);
}

// Creates handle and peer on first use. The handle is stored and mapped before the peer is made,
// so a call from within that step finds the same handle.
HWND TWinControl::Handle() {
    if (FHandle == 0) {
        FHandle = WidgetSet().AllocateHandle(*this);
        HandleMap()[FHandle] = this;
        FPeer = WidgetSet().CreatePeer(*this);
        // Hands the peer the state that was set before it existed.
        if (FPeer) FPeer->Sync(*this);
    }
    return FHandle;
}

void TWinControl::DestroyHandle() {
    if (FHandle == 0) return;
    FPeer.reset();
    HandleMap().erase(FHandle);
    if (TApplication* app = ApplicationIfExists()) app->RemoveMessages(FHandle);
    FHandle = 0;
}

void TWinControl::EnableAlign() {
    // Realigns when the last block is lifted; a surplus call changes nothing.
    if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

// Placing a child calls SetBounds, which asks the parent to align again; FAligning stops that
// recursion. Requests while loading are dropped, as Loaded aligns at the end.
void TWinControl::Realign() {
    if (FAlignLevel > 0 || FAligning || IsLoading() || IsDestroying()) return;
    FAligning = true;
    try {
        TRect r = ClientRect();
        AlignControls(r);
    } catch (...) {
        // Left set after an exception, the flag would block every later alignment.
        FAligning = false;
        throw;
    }
    FAligning = false;
}

// Hands out rect in bands and shrinks it after each control. In 200 by 100, a top control 20 high
// takes the full width, a left one 50 wide gets the remaining height of 80, and a client control
// gets 150 by 80.
void TWinControl::AlignControls(TRect& rect) {
    std::vector<TControl*> list;  // reused by every alignment, so a realign allocates once
    auto place = [&](TAlign align) {
        list.clear();
        for (TControl* c : FControls)
            if (c->FAlign == align && c->FVisible) list.push_back(c);
        if (list.empty()) return;
        // Controls of one alignment keep their order of position (ties: order of insertion).
        auto before = [align](const TControl* a, const TControl* b) {
            switch (align) {
                case alTop:
                    return a->FTop < b->FTop;
                case alBottom:
                    // The control with the lowest bottom edge comes first and so stays outermost.
                    return a->FTop + a->FHeight > b->FTop + b->FHeight;
                case alLeft:
                    return a->FLeft < b->FLeft;
                case alRight:
                    return a->FLeft + a->FWidth > b->FLeft + b->FWidth;
                default:
                    return false;
            }
        };
        // Mostly they already are in order: the last layout put them there.
        if (!std::is_sorted(list.begin(), list.end(), before))
            std::stable_sort(list.begin(), list.end(), before);
        for (TControl* c : list) {
            switch (align) {
                case alTop:
                    c->SetBounds(rect.Left, rect.Top, rect.Width(), c->FHeight);
                    // Reads the height after SetBounds, so a control that settled on another
                    // height still gets exactly its room.
                    rect.Top += c->FHeight;
                    break;
                case alBottom:
                    c->SetBounds(rect.Left, rect.Bottom - c->FHeight, rect.Width(), c->FHeight);
                    rect.Bottom -= c->FHeight;
                    break;
                case alLeft:
                    c->SetBounds(rect.Left, rect.Top, c->FWidth, rect.Height());
                    rect.Left += c->FWidth;
                    break;
                case alRight:
                    c->SetBounds(rect.Right - c->FWidth, rect.Top, c->FWidth, rect.Height());
                    rect.Right -= c->FWidth;
                    break;
                case alClient:
                    // The rectangle is not reduced, so several client controls lie on top of one
                    // another.
                    c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
                    break;
                case alNone:
                    break;
            }
            // Controls larger than the room left would turn the rectangle inside out; it is held
            // at zero size.
            if (rect.Right < rect.Left) rect.Right = rect.Left;
            if (rect.Bottom < rect.Top) rect.Bottom = rect.Top;
        }
    };
    // The order decides the corners: top and bottom take the full width before left and right
    // share the height between them.
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    int oldW = FWidth;
    int oldH = FHeight;
    TControl::SetBounds(left, top, width, height);
    // The base call lets the parent align its children, and this one aligns the control's own. The
    // fields are compared, not the arguments, because negative sizes were raised to 0.
    if (oldW != FWidth || oldH != FHeight) Realign();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    Realign();
}

void TWinControl::Broadcast(TMessage& message) {
    // A handler may add or remove children, so the loop runs over a copy and skips those no longer
    // in FControls. The first nonzero Result ends it.
    std::vector<TControl*> list = FControls;
    for (TControl* c : list) {
        if (std::find(FControls.begin(), FControls.end(), c) == FControls.end()) continue;
        c->WndProc(message);
        if (message.Result != 0) return;
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    int start = -1;
    auto it = std::find(list.begin(), list.end(), current);
    if (it != list.end()) start = static_cast<int>(it - list.begin());
    // For a control not in the list the start is chosen so that the first step lands on the first
    // entry going forward and on the last going back.
    if (start < 0) start = forward ? n - 1 : 0;
    int i = start;
    // Goes round once and tests the start itself last, so a current control that is the sole match
    // is returned.
    do {
        i = forward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = list[static_cast<std::size_t>(i)];
        if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    TWinControl* next = FindNextControl(current, forward, checkTabStop, false);
    if (next) next->SetFocus();
}

// The event comes first and can swallow the key by setting it to 0; only then does the control's
// own handling run. True means the key was used up.
bool TWinControl::DoKeyDown(int& key, TShiftState shift) {
    OnKeyDown(this, key, shift);
    if (key == 0) return true;
    KeyDown(key, shift);
    return key == 0;
}

bool TWinControl::DoKeyPress(char32_t& key) {
    OnKeyPress(this, key);
    if (key == 0) return true;
    KeyPress(key);
    return key == 0;
}

bool TWinControl::DoKeyUp(int& key, TShiftState shift) {
    OnKeyUp(this, key, shift);
    if (key == 0) return true;
    KeyUp(key, shift);
    return key == 0;
}

void TWinControl::DoEnter() {
    OnEnter(this);
}
void TWinControl::DoExit() {
    OnExit(this);
}
void TWinControl::CMEnter(TMessage&) {
    DoEnter();
}
void TWinControl::CMExit(TMessage&) {
    DoExit();
}

void TWinControl::CMDialogKey(TMessage& m) {
    // Window controls among the children broadcast in turn, so the message goes down the tree
    // until a Result is set.
    Broadcast(m);
}
void TWinControl::CMDialogChar(TMessage& m) {
    Broadcast(m);
}

void TWinControl::TextChanged() {
    if (FPeer) FPeer->SetText(Text());
}
void TWinControl::FontChanged() {
    TControl::FontChanged();
    if (FPeer) FPeer->SetFont(*Font());
    // Sent as a message over a copy of the list, as a child may change the list while reacting.
    // Children with ParentFont take the font and pass it on the same way.
    for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTFONTCHANGED, 0, 0);
}
void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    if (FPeer) FPeer->SetColor(Color());
    for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTCOLORCHANGED, 0, 0);
}
void TWinControl::VisibleChanged() {
    if (FPeer) FPeer->SetVisible(Visible());
    // A control that disappears cannot keep the focus.
    if (!Visible()) {
        // Hiding the part that holds the active control leaves the form without one. Focus inside
        // that part goes to the parent; focus elsewhere stays.
        if (TCustomForm* form = GetParentForm();
            form && form != this && form->ActiveControl() && ContainsControl(form->ActiveControl()))
            form->SetFocusState(nullptr, form->FocusedControl() && ContainsControl(form->FocusedControl())
                                             ? Parent()
                                             : form->FocusedControl());
    }
}
void TWinControl::EnabledChanged() {
    if (FPeer) FPeer->SetEnabled(Enabled());
}
void TWinControl::BoundsChanged() {
    if (FPeer) FPeer->SetBounds(BoundsRect());
}
void TWinControl::PeerPropertyChanged(std::string_view name) {
    if (FPeer) FPeer->PropertyChanged(name);
}
void TWinControl::ParentFontChanged() {
    // The children need no call here: a font that changes comes back through FontChanged, which
    // tells them.
    TControl::ParentFontChanged();
}
void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
}
void TWinControl::ParentShowHintChanged() {
    TControl::ParentShowHintChanged();
    // There is no message for hints, so the value goes down by direct calls to the children that
    // follow their parent.
    for (TControl* c : FControls)
        if (c->ParentShowHint()) c->ParentShowHintChanged();
}

// ---- painted controls -------------------------------------------------------------------------

const TClassInfo& TGraphicControl::StaticClassInfo() {
    static const TClassInfo info("TGraphicControl", &TControl::StaticClassInfo(), TClassDescription{});
    return info;
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}
TGraphicControl::~TGraphicControl() = default;

namespace {
// Selects the control's font and colour, swaps the canvas in for Paint and puts the old one back.
template <class C>
void PaintControlTo(C& control, TCanvas& canvas) {
    TCanvas* previous = control.Canvas();
    canvas.SetFont(control.Font());
    canvas.Brush()->SetColor(control.Color());
    control.SetCanvas(&canvas);
    // The old canvas is put back even when Paint throws, so the control does not keep a pointer to
    // a canvas that may soon be gone.
    try {
        control.Paint();
    } catch (...) {
        control.SetCanvas(previous);
        throw;
    }
    control.SetCanvas(previous);
}
}  // namespace

void TGraphicControl::PaintTo(TCanvas& canvas) {
    PaintControlTo(*this, canvas);
}

const TClassInfo& TCustomControl::StaticClassInfo() {
    static const TClassInfo info("TCustomControl", &TWinControl::StaticClassInfo(), TClassDescription{});
    return info;
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}
TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintTo(TCanvas& canvas) {
    PaintControlTo(*this, canvas);
}

}  // namespace kvt
