/*
 * Lays out, paints and operates a bar of buttons. A button joins or leaves the bar's list when its
 * parent changes, and the order of that list decides the layout and which check buttons form a
 * group. Setters that affect a button's size call ArrangeButtons, which places the visible buttons
 * and asks for a repaint; the bar's Paint then draws them from their state. Image lists and menus
 * are referenced without being owned, and Notification clears those pointers when the component is
 * removed.
 */
#include "ui/ToolBar.h"

#include <algorithm>

#include "ui/Canvas.h"
#include "ui/ImageList.h"
#include "ui/WidgetSet.h"

namespace kvt {

const TTypeInfo& ToolButtonStyleTypeInfo() {
    static const TTypeInfo t = [] {
        TTypeInfo i;
        i.Name = "TToolButtonStyle";
        i.Kind = tkEnumeration;
        // The names stand in the order of the enum's values, tbsButton first and tbsDivider last;
        // a new style has to go in at the same place in both.
        i.Names = {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"};
        return i;
    }();
    return t;
}

namespace {
constexpr int kSeparatorWidth = 8;

// Swaps a reference to a list the bar does not own. The free notification moves with it, so that
// Notification hears of the list's removal and no stale pointer is left in the field. Null is
// allowed on either side.
void SetImageRef(TComponent* self, TImageList*& field, TImageList* images) {
    if (field == images) return;
    if (field) field->RemoveFreeNotification(self);
    field = images;
    if (field) field->FreeNotification(self);
}
}  // namespace

// ---- TToolButton ------------------------------------------------------------------------------

const TClassInfo& TToolButton::StaticClassInfo() {
    using B = TToolButton;
    static const TClassInfo info("TToolButton", &TGraphicControl::StaticClassInfo(),
                                 DescribeClass<B>([](TClassBuilder<B>& c) {
                                     c.Creatable();
                                     c.Boolean("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp);
                                     c.String("Caption", &B::Caption, &B::SetCaption);
                                     c.Boolean("Down", &B::Down, &B::SetDown);
                                     c.Object("DropdownMenu", &B::DropdownMenu, &B::SetDropdownMenu);
                                     c.Boolean("Grouped", &B::Grouped, &B::SetGrouped);
                                     c.Integer("ImageIndex", &B::ImageIndex, &B::SetImageIndex);
                                     c.Boolean("Indeterminate", &B::Indeterminate, &B::SetIndeterminate);
                                     c.Boolean("Marked", &B::Marked, &B::SetMarked);
                                     c.Enum("Style", ToolButtonStyleTypeInfo(), &B::Style, &B::SetStyle);
                                     c.Boolean("Wrap", &B::Wrap, &B::SetWrap);
                                 }));
    return info;
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
    // The same size as the bar's default button width and height.
    SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() {
    // The bar keeps plain pointers, so the button has to leave the list before its memory goes.
    if (TToolBar* bar = ToolBar()) bar->RemoveButton(this);
}

// Worked out from the parent on each call rather than stored, so it is null both without a parent
// and on a parent of another kind.
TToolBar* TToolButton::ToolBar() const {
    TWinControl* p = Parent();
    return (p && p->Is<TToolBar>()) ? static_cast<TToolBar*>(p) : nullptr;
}

int TToolButton::Index() const {
    TToolBar* bar = ToolBar();
    if (!bar) return -1;
    auto it = std::find(bar->FButtons.begin(), bar->FButtons.end(), this);
    return it == bar->FButtons.end() ? -1 : static_cast<int>(it - bar->FButtons.begin());
}

void TToolButton::SetParent(TWinControl* parent) {
    // Read before the base call changes the parent; afterwards the old bar could no longer be
    // found through ToolBar().
    TToolBar* old = ToolBar();
    TGraphicControl::SetParent(parent);
    TToolBar* now = ToolBar();
    // Setting the same parent again must not enter the button in the list twice or move it to the
    // end.
    if (old == now) return;
    if (old) old->RemoveButton(this);
    if (now) now->InsertButton(this);
}

void TToolButton::SetStyle(TToolButtonStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    // Style decides the width: separators and dividers are narrow, and drop-down buttons gain the
    // arrow part.
    if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
    Invalidate();
}

void TToolButton::SetImageIndex(int index) {
    if (index == FImageIndex) return;
    FImageIndex = index;
    Invalidate();
}

void TToolButton::SetDown(bool value) {
    if (value == FDown) return;
    // Without AllowAllUp a grouped check button is released only through ReleaseGroup, when
    // another one goes down. While loading, the stored value is taken as it is.
    if (!value && FGrouped && !FAllowAllUp && FStyle == tbsCheck && !IsLoading()) return;  // one stays down
    FDown = value;
    if (value && FGrouped) ReleaseGroup();
    Invalidate();
}

// Walks left and right from this button and stops at the first one that is not a grouped check
// button. In a row of two grouped checks, a separator and a third grouped check, pressing the
// first releases the second but not the third.
void TToolButton::ReleaseGroup() {
    TToolBar* bar = ToolBar();
    if (!bar) return;
    // The group is the run of grouped check buttons around this one.
    int i = Index();
    auto release = [&](int j) {
        TToolButton* b = bar->FButtons[static_cast<std::size_t>(j)];
        if (!b->FGrouped || b->FStyle != tbsCheck) return false;
        if (b != this && b->FDown) {
            // Written directly, because SetDown(false) would refuse to release a grouped button
            // when AllowAllUp is off.
            b->FDown = false;
            b->Invalidate();
        }
        return true;
    };
    for (int j = i - 1; j >= 0 && release(j); --j) {
    }
    for (int j = i + 1; j < bar->ButtonCount() && release(j); ++j) {
    }
}

void TToolButton::SetIndeterminate(bool value) {
    FIndeterminate = value;
    Invalidate();
}

void TToolButton::SetMarked(bool value) {
    FMarked = value;
    Invalidate();
}

void TToolButton::SetWrap(bool value) {
    if (value == FWrap) return;
    FWrap = value;
    if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

void TToolButton::SetDropdownMenu(TComponent* menu) {
    if (menu == FDropdownMenu) return;
    // The old menu's registration is dropped before the new one is made, so the button is told
    // only about the menu it still refers to.
    if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
    FDropdownMenu = menu;
    if (FDropdownMenu) FDropdownMenu->FreeNotification(this);
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FDropdownMenu) FDropdownMenu = nullptr;
}

TRect TToolButton::ArrowRect() const {
    if (FStyle != tbsDropDown) return {};
    // The arrow takes the rightmost 14 pixels: on a button 37 wide it runs from x = 23 to 37.
    // Other styles return an empty rectangle, which holds no point.
    return Rect(Width() - DropDownArrowWidth, 0, Width(), Height());
}

// Asks the menu to open by message instead of a direct call, so the button needs to know it only
// as a TComponent. The position is the button's lower left corner in screen coordinates, and a
// nonzero Result means that the menu opened.
bool TToolButton::CheckMenuDropdown() {
    if (!FDropdownMenu || !EnabledInParents()) return false;
    TPoint p = ClientToScreen(Point(0, Height()));
    TMessage m{CM_POPUPAT, 0, MakeLParam(p.X, p.Y), 0};
    FDropdownMenu->Dispatch(m);
    return m.Result != 0;
}

void TToolButton::Click() {
    // Separators and dividers are only gaps in the row and swallow the click.
    if (FStyle == tbsSeparator || FStyle == tbsDivider) return;
    if (FStyle == tbsCheck) {
        if (FDown && FGrouped && !FAllowAllUp) {
            // The pressed button of a group stays down.
        } else {
            SetDown(!FDown);
        }
    }
    // Also reached when a grouped button stayed down, so pressing it again still counts as a click
    // although its state is unchanged.
    TGraphicControl::Click();
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && FStyle == tbsDropDown && ArrowRect().Contains(Point(x, y))) {
        CheckMenuDropdown();
        return;  // the arrow opens the menu, it is not a click
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TToolButton::TextChanged() {
    TGraphicControl::TextChanged();
    // Captions count towards the width only while the bar shows them; otherwise a new text leaves
    // the layout as it is.
    if (TToolBar* bar = ToolBar(); bar && bar->ShowCaptions()) bar->ArrangeButtons();
}

// ---- TToolBar ---------------------------------------------------------------------------------

const TClassInfo& TToolBar::StaticClassInfo() {
    using T = TToolBar;
    static const TClassInfo info("TToolBar", &TCustomControl::StaticClassInfo(),
                                 DescribeClass<T>([](TClassBuilder<T>& c) {
                                     c.Creatable();
                                     c.Integer("ButtonHeight", &T::ButtonHeight, &T::SetButtonHeight);
                                     c.Integer("ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth);
                                     c.Object("DisabledImages", &T::DisabledImages, &T::SetDisabledImages);
                                     c.Boolean("Flat", &T::Flat, &T::SetFlat);
                                     c.Object("HotImages", &T::HotImages, &T::SetHotImages);
                                     c.Object("Images", &T::Images, &T::SetImages);
                                     c.Integer("Indent", &T::Indent, &T::SetIndent);
                                     c.Boolean("List", &T::List, &T::SetList);
                                     c.Boolean("ShowCaptions", &T::ShowCaptions, &T::SetShowCaptions);
                                     c.Boolean("Wrapable", &T::Wrapable, &T::SetWrapable);
                                 }));
    return info;
}

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetBounds(0, 0, 150, 29);
    SetAlign(alTop);
}

TToolBar::~TToolBar() = default;

TToolButton* TToolBar::Buttons(int index) const {
    if (index < 0 || index >= ButtonCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FButtons[static_cast<std::size_t>(index)];
}

void TToolBar::InsertButton(TToolButton* button) {
    // New buttons go to the end, so the order on the bar is the order in which the buttons were
    // given this parent.
    FButtons.push_back(button);
    ArrangeButtons();
}

void TToolBar::RemoveButton(TToolButton* button) {
    FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), button), FButtons.end());
    // While the bar itself is being destroyed, placing the remaining buttons again would be wasted
    // work on a dying control.
    if (!IsDestroying()) ArrangeButtons();
}

// Width of one button as the layout uses it. Separators and dividers have a fixed width; for the
// others the bar's button width is a minimum that captions can exceed.
int TToolBar::ButtonExtent(const TToolButton* button) const {
    if (button->Style() == tbsSeparator || button->Style() == tbsDivider) return kSeparatorWidth;
    int w = FButtonWidth;
    if (FShowCaptions) {
        int text = WidgetSet().TextWidth(*Font(), StripAccelChars(button->Caption())) + 8;
        int image = FImages ? FImages->Width() + 8 : 0;
        // A text 30 wide and an image 16 wide count as 38 and 24 with their margins. List adds
        // them to 62, otherwise the larger one, 38, is used.
        w = std::max(w, FList ? text + image : std::max(text, image));
    }
    // Added after the maximum is taken, so the arrow part never eats into the room for text and
    // image.
    if (button->Style() == tbsDropDown) w += TToolButton::DropDownArrowWidth;
    return w;
}

void TToolBar::ArrangeButtons() {
    // SetBounds below can lead back here through change notifications; the flag turns such nested
    // calls into no-ops.
    if (FArranging) return;
    FArranging = true;
    int x = FIndent;
    int y = 0;
    int limit = ClientWidth();
    for (TToolButton* b : FButtons) {
        // A hidden button takes no room, and its Wrap flag does not break the row either.
        if (!b->Visible()) continue;
        int w = ButtonExtent(b);
        // With a limit of 60 and buttons 23 wide, the first two stand at 0 and 23; the third would
        // end at 69 and moves to the next row. The test x > FIndent keeps a button wider than the
        // whole bar from leaving an empty row above it.
        if (FWrapable && x > FIndent && x + w > limit) {
            x = FIndent;
            y += FButtonHeight;
        }
        b->SetBounds(x, y, w, FButtonHeight);
        x += w;
        // Wrap breaks the row after this button, whatever Wrapable says.
        if (b->Wrap()) {
            x = FIndent;
            y += FButtonHeight;
        }
    }
    FArranging = false;
    Invalidate();
}

void TToolBar::BoundsChanged() {
    TCustomControl::BoundsChanged();
    // The bar's width matters to the layout only when rows may wrap.
    if (FWrapable) ArrangeButtons();
}

void TToolBar::SetButtonWidth(int w) {
    if (w == FButtonWidth || w <= 0) return;
    FButtonWidth = w;
    ArrangeButtons();
}

void TToolBar::SetButtonHeight(int h) {
    if (h == FButtonHeight || h <= 0) return;
    FButtonHeight = h;
    ArrangeButtons();
}

void TToolBar::SetFlat(bool value) {
    FFlat = value;
    Invalidate();
}

void TToolBar::SetShowCaptions(bool value) {
    if (value == FShowCaptions) return;
    FShowCaptions = value;
    ArrangeButtons();
}

void TToolBar::SetList(bool value) {
    if (value == FList) return;
    FList = value;
    ArrangeButtons();
}

void TToolBar::SetWrapable(bool value) {
    if (value == FWrapable) return;
    FWrapable = value;
    ArrangeButtons();
}

void TToolBar::SetIndent(int indent) {
    // Negative values become 0, so that a row cannot start left of the bar.
    FIndent = std::max(indent, 0);
    ArrangeButtons();
}

void TToolBar::SetImages(TImageList* images) {
    // The image width enters ButtonExtent when captions are shown, so the buttons have to be
    // placed again.
    SetImageRef(this, FImages, images);
    ArrangeButtons();
}

void TToolBar::SetDisabledImages(TImageList* images) {
    SetImageRef(this, FDisabledImages, images);
}
void TToolBar::SetHotImages(TImageList* images) {
    SetImageRef(this, FHotImages, images);
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    // Tested one by one rather than as alternatives, since the same list may serve in several of
    // these roles.
    if (component == FImages) FImages = nullptr;
    if (component == FDisabledImages) FDisabledImages = nullptr;
    if (component == FHotImages) FHotImages = nullptr;
}

void TToolBar::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->SetFont(Font());
    for (TToolButton* b : FButtons) {
        if (!b->Visible()) continue;
        TRect r = b->BoundsRect();
        if (b->Style() == tbsSeparator || b->Style() == tbsDivider) {
            if (b->Style() == tbsDivider) {
                canvas->Pen()->SetColor(clBtnShadow);
                canvas->MoveTo(r.Left + r.Width() / 2, r.Top + 2);
                canvas->LineTo(r.Left + r.Width() / 2, r.Bottom - 2);
            }
            // Separators and dividers never show a pressed state, an image or a caption.
            continue;
        }
        if (b->Down()) {
            canvas->Brush()->SetColor(clBtnHighlight);
            canvas->FillRect(r);
        }
        // Without a separate list for disabled buttons the normal one is used, and Draw is told
        // the enabled state in both cases.
        TImageList* images = (!b->Enabled() && FDisabledImages) ? FDisabledImages : FImages;
        int textTop = r.Top;
        if (images && b->ImageIndex() >= 0) {
            // Centred in the bar's button width, not in the button's own: a 16 wide image in a
            // width of 23 starts 3 pixels in, and a drop-down arrow does not shift it.
            images->Draw(canvas, r.Left + (FButtonWidth - images->Width()) / 2, r.Top + 2, b->ImageIndex(),
                         b->Enabled());
            // The caption gets the space that remains below the image; without an image it uses
            // the full height.
            textTop += images->Height() + 2;
        }
        if (FShowCaptions) {
            TRect text = Rect(r.Left, textTop, r.Right, r.Bottom);
            canvas->DrawText(b->Caption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
    }
}

}  // namespace kvt
