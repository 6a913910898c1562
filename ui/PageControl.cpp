/*
 * Draws a row of tabs, turns mouse and key input into tab changes, and fits pages into the area
 * beside the row. The base control measures and paints tabs by index and leaves it to its
 * subclasses to say what the tabs are: TTabControl takes them from a string list, TPageControl
 * from its sheets. A user's change passes OnChanging, which can refuse it, then the selection,
 * then OnChange; setting TabIndex or ActivePage directly raises neither. A sheet and its page
 * control point at each other, and InsertPage and RemovePage keep both ends in step.
 */
#include "ui/PageControl.h"

#include <algorithm>

#include "ui/Canvas.h"
#include "ui/ImageList.h"
#include "ui/WidgetSet.h"

namespace kvt {

namespace {
constexpr int kTabPadding = 6;  // caption inset on each side of a tab
constexpr int kFrame = 4;       // page frame below the tabs
}  // namespace

const TTypeInfo& TabPositionTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TTabPosition", tkEnumeration, {"tpTop", "tpBottom", "tpLeft", "tpRight"});
    return t;
}
const TTypeInfo& TabStyleTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TTabStyle", tkEnumeration, {"tsTabs", "tsButtons", "tsFlatButtons"});
    return t;
}

// ---- TCustomTabControl ------------------------------------------------------------------------

const TClassInfo& TCustomTabControl::StaticClassInfo() {
    using T = TCustomTabControl;
    static const TClassInfo info(
        "TCustomTabControl", &TCustomControl::StaticClassInfo(), DescribeClass<T>([](TClassBuilder<T>& c) {
            c.Boolean("HotTrack", &T::HotTrack, &T::SetHotTrack);
            c.Object("Images", &T::Images, &T::SetImages);
            c.Boolean("MultiLine", &T::MultiLine, &T::SetMultiLine);
            c.Boolean("OwnerDraw", &T::OwnerDraw, &T::SetOwnerDraw);
            c.Enum("Style", TabStyleTypeInfo(), &T::Style, &T::SetStyle);
            c.Integer("TabHeight", &T::TabHeight, &T::SetTabHeight);
            c.Enum("TabPosition", TabPositionTypeInfo(), &T::TabPosition, &T::SetTabPosition);
            c.Integer("TabWidth", &T::TabWidth, &T::SetTabWidth);
            c.Event("OnChange", "TNotifyEvent", &T::OnChange);
            c.Event("OnChanging", "TTabChangingEvent", &T::OnChanging);
        }));
    return info;
}

TCustomTabControl::TCustomTabControl(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TCustomTabControl::~TCustomTabControl() = default;

// Tab sizes depend on the images, so a change goes through TabsChanged and not just a repaint. The
// free notification moves from the old list to the new one, which lets Notification clear the
// pointer when the list in use is freed.
void TCustomTabControl::SetImages(TImageList* images) {
    if (images == FImages) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = images;
    if (FImages) FImages->FreeNotification(this);
    TabsChanged();
}

void TCustomTabControl::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == FImages) FImages = nullptr;
}

void TCustomTabControl::SetMultiLine(bool value) {
    if (value == FMultiLine) return;
    FMultiLine = value;
    TabsChanged();
}

void TCustomTabControl::SetOwnerDraw(bool value) {
    if (value == FOwnerDraw) return;
    FOwnerDraw = value;
    Invalidate();
}

// Negative values become 0, which makes TabRowHeight measure the font and the images instead.
void TCustomTabControl::SetTabHeight(int h) {
    h = std::max(h, 0);
    if (h == FTabHeight) return;
    FTabHeight = h;
    TabsChanged();
}

// Here 0 makes TabRect size each tab to its own caption and image.
void TCustomTabControl::SetTabWidth(int w) {
    w = std::max(w, 0);
    if (w == FTabWidth) return;
    FTabWidth = w;
    TabsChanged();
}

void TCustomTabControl::SetTabPosition(TTabPosition p) {
    if (p == FTabPosition) return;
    FTabPosition = p;
    TabsChanged();
}

void TCustomTabControl::SetStyle(TTabStyle s) {
    if (s == FStyle) return;
    FStyle = s;
    TabsChanged();
}

// With no tabs the row takes no room. A set height wins; otherwise the text height plus 6 is
// raised, if needed, to the image height plus 4. Text 13 high with images 16 high gives max(19,
// 20) = 20.
int TCustomTabControl::TabRowHeight() const {
    if (TabCount() == 0) return 0;
    if (FTabHeight > 0) return FTabHeight;
    int h = WidgetSet().TextHeight(*Font(), "Wg") + kTabPadding;
    if (FImages) h = std::max(h, FImages->Height() + 4);
    return h;
}

// Adds up the widths of the tabs before tabIndex, starting 2 pixels in. With a fixed width of 80,
// tab 2 starts at 2 + 80 + 80 = 162. An index out of range gives a default rectangle.
TRect TCustomTabControl::TabRect(int tabIndex) const {
    if (tabIndex < 0 || tabIndex >= TabCount()) return {};
    int h = TabRowHeight();
    int top = FTabPosition == tpBottom ? Height() - h : 0;
    int x = 2;
    // The loop needs no end test: the range check above ensures that i reaches tabIndex, where it
    // returns.
    for (int i = 0;; ++i) {
        int w = FTabWidth;
        if (w <= 0) {
            // A caption 40 wide gives 40 + 2 * 6 = 52; with an image from a list 16 wide the tab
            // becomes 52 + 16 + 2 = 70.
            w = WidgetSet().TextWidth(*Font(), TabCaption(i)) + 2 * kTabPadding;
            if (FImages && TabImageIndex(i) >= 0) w += FImages->Width() + 2;
        }
        if (i == tabIndex) return Bounds(x, top, w, h);
        x += w;
    }
}

// Tests the same rectangles that Paint passes to DrawTab, so hits and drawing agree. A point
// outside the tabs gives -1.
int TCustomTabControl::IndexOfTabAt(int x, int y) const {
    for (int i = 0; i < TabCount(); ++i)
        if (TabRect(i).Contains(Point(x, y))) return i;
    return -1;
}

// The room for a page is the client area less the tab row and then less the frame on each side. A
// client area of 289 by 193 with a row 20 high on top gives left 4, top 24, right 285 and bottom
// 189.
TRect TCustomTabControl::DisplayRect() const {
    int h = TabRowHeight();
    TRect r = ClientRect();
    if (FTabPosition == tpBottom)
        r.Bottom -= h;
    else
        r.Top += h;
    r.Left += kFrame;
    r.Top += kFrame;
    r.Right -= kFrame;
    r.Bottom -= kFrame;
    // A control too small for its row and frame gets an empty area, not one of negative size.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

// The answer stays true unless an OnChanging handler clears allow.
bool TCustomTabControl::CanChange() {
    bool allow = true;
    OnChanging(this, allow);
    return allow;
}

void TCustomTabControl::Change() {
    OnChange(this);
}

// Both the mouse and the keys come through here. Picking the selected tab again raises nothing.
// CanChange must come before SelectTab, so that a refusal leaves the old selection in place, and
// Change comes last, so that handlers see the new one.
void TCustomTabControl::TabClick(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= TabCount() || tabIndex == SelectedTab()) return;
    if (!CanChange()) return;
    SelectTab(tabIndex);
    Change();
}

// Common end of changes to the number, size or look of the tabs. TPageControl extends it to fit
// its sheets again, so a change that can move DisplayRect must come through here and not call
// Invalidate alone.
void TCustomTabControl::TabsChanged() {
    PeerPropertyChanged("Tabs");
    Invalidate();
}

void TCustomTabControl::BoundsChanged() {
    TCustomControl::BoundsChanged();
    TabsChanged();
}

void TCustomTabControl::FontChanged() {
    TCustomControl::FontChanged();
    TabsChanged();
}

// Focus is asked for before the tab changes, so that step is done by the time OnChanging runs. The
// inherited handler runs whatever the button and wherever the click fell.
void TCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        int tab = IndexOfTabAt(x, y);
        if (tab >= 0) {
            if (CanFocus() && !Focused()) SetFocus();
            TabClick(tab);
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

// Claims the keys that KeyDown handles; the two lists must stay alike.
bool TCustomTabControl::WantsKey(int key, TShiftState shift) const {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END;
}

// Turns a key into a target index and hands it to TabClick, so OnChanging can refuse it as with
// the mouse. With nothing selected, cur is -1 and Left and Right both aim at tab 0. Left on the
// first tab and Right on the last aim at the current tab, which TabClick ignores.
void TCustomTabControl::KeyDown(int& key, TShiftState shift) {
    int n = TabCount();
    if (n == 0) return;
    int cur = SelectedTab();
    int target;
    switch (key) {
        case VK_LEFT:
            target = cur <= 0 ? 0 : cur - 1;
            break;
        case VK_RIGHT:
            target = std::min(cur + 1, n - 1);
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = n - 1;
            break;
        default:
            return;
    }
    TabClick(target);
    // Zero marks the key as used, even when the tab did not change.
    key = 0;
}

void TCustomTabControl::DrawTab(int tabIndex, const TRect& rect, bool active) {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Brush()->SetColor(active ? clWindow : clBtnFace);
    canvas->FillRect(rect);
    // The caption is centred in what the image leaves free, not in the whole tab.
    TRect text = rect;
    if (FImages && TabImageIndex(tabIndex) >= 0) {
        FImages->Draw(canvas, rect.Left + 2, rect.Top + 2, TabImageIndex(tabIndex));
        text.Left += FImages->Width() + 2;
    }
    canvas->DrawText(TabCaption(tabIndex), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void TCustomTabControl::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->SetFont(Font());
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(ClientRect());
    int selected = SelectedTab();
    for (int i = 0; i < TabCount(); ++i) {
        // Set again for each tab, so a font change made while drawing one does not carry over to
        // the next.
        canvas->SetFont(Font());
        DrawTab(i, TabRect(i), i == selected);
    }
}

// ---- TTabControl ------------------------------------------------------------------------------

const TClassInfo& TTabControl::StaticClassInfo() {
    static const TClassInfo info("TTabControl", &TCustomTabControl::StaticClassInfo(),
                                 DescribeClass<TTabControl>([](TClassBuilder<TTabControl>& c) {
                                     c.Creatable();
                                     c.Object("Tabs", &TTabControl::Tabs, &TTabControl::SetTabs);
                                     c.Integer("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex);
                                 }));
    return info;
}

TTabControl::TTabControl(TComponent* owner)
    : TCustomTabControl(owner), FTabs(std::make_unique<TStringList>()) {
    // Edits made directly on the list reach the control through this handler. It holds a bare
    // this, which is why the destructor takes it off before the list goes.
    FTabs->OnChange = TNotifyEvent([this](TObject* sender) { TabsListChanged(sender); });
}

TTabControl::~TTabControl() {
    FTabs->OnChange = nullptr;
}

std::string TTabControl::TabCaption(int tabIndex) const {
    return tabIndex >= 0 && tabIndex < FTabs->Count() ? FTabs->Get(tabIndex) : std::string();
}

// Outside loading, an index out of range means no selection: with 3 tabs, both 3 and -2 become -1.
void TTabControl::SetTabIndex(int index) {
    if (IsLoading()) {
        // The tabs may not be read yet.
        FLoadedTabIndex = index;
        FTabIndex = index;
        return;
    }
    if (index < -1 || index >= FTabs->Count()) index = -1;
    if (index == FTabIndex) return;
    FTabIndex = index;
    PeerPropertyChanged("TabIndex");
    Invalidate();
}

// Applies the index kept during loading, now checked against the tabs. FTabIndex goes to -1 first,
// or SetTabIndex would see no change and return before telling the peer. This counts on
// IsLoading() being false after the inherited call; otherwise the index would only be stored
// again.
void TTabControl::Loaded() {
    TCustomTabControl::Loaded();
    int index = FLoadedTabIndex;
    FTabIndex = -1;
    SetTabIndex(index);
}

// When the list shrinks below the selection, the last tab takes over: index 4 with 3 tabs left
// becomes 2, and an emptied list gives -1. While loading, the index is left alone because it may
// refer to tabs still to come.
void TTabControl::TabsListChanged(TObject*) {
    if (!IsLoading() && FTabIndex >= FTabs->Count()) FTabIndex = FTabs->Count() - 1;
    TabsChanged();
}

// ---- TTabSheet --------------------------------------------------------------------------------

const TClassInfo& TTabSheet::StaticClassInfo() {
    static const TClassInfo info(
        "TTabSheet", &TWinControl::StaticClassInfo(),
        DescribeClass<TTabSheet>([](TClassBuilder<TTabSheet>& c) {
            c.Creatable();
            c.String("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption);
            c.Boolean("Highlighted", &TTabSheet::Highlighted, &TTabSheet::SetHighlighted);
            c.Integer("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex);
            c.Object("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl);
            c.Integer("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex);
            c.Boolean("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible);
            c.Event("OnHide", "TNotifyEvent", &TTabSheet::OnHide);
            c.Event("OnShow", "TNotifyEvent", &TTabSheet::OnShow);
        }));
    return info;
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    // A sheet is shown only while it is the active page.
    SetVisible(false);
    SetParentColor(true);
}

TTabSheet::~TTabSheet() {
    if (FPageControl) FPageControl->RemovePage(this);
}

// Membership follows the parent: a page control takes the sheet in, another parent or none takes
// it out. RemovePage must run before InsertPage, since it clears FPageControl and would undo the
// link just made.
void TTabSheet::SetParent(TWinControl* parent) {
    TWinControl::SetParent(parent);
    auto* pc = (parent && parent->Is<TPageControl>()) ? static_cast<TPageControl*>(parent) : nullptr;
    if (pc == FPageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    if (pc) pc->InsertPage(this);
}

// Changes only the parent and leaves the joining and leaving to SetParent, so the parent and the
// page list cannot drift apart here.
void TTabSheet::SetPageControl(TPageControl* pageControl) {
    if (pageControl == FPageControl) return;
    SetParent(pageControl);
}

// Counts all sheets, including those whose tab is hidden, unlike TabIndex.
int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    const auto& pages = FPageControl->FPages;
    auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
    if (FPageControl) FPageControl->MovePage(this, index);
}

// Counts only sheets whose tab is shown, which is the numbering the base control paints and clicks
// by. With A, B and C where B's tab is hidden, C has PageIndex 2 but TabIndex 1. A sheet with no
// tab gives -1.
int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    int n = 0;
    for (TTabSheet* page : FPageControl->FPages) {
        if (page == this) return n;
        if (page->FTabVisible) ++n;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool value) {
    if (value == FTabVisible) return;
    FTabVisible = value;
    if (FPageControl) FPageControl->PageTabVisibleChanged(this);
}

void TTabSheet::SetImageIndex(int index) {
    if (index == FImageIndex) return;
    FImageIndex = index;
    if (FPageControl) FPageControl->TabsChanged();
}

void TTabSheet::SetHighlighted(bool value) {
    if (value == FHighlighted) return;
    FHighlighted = value;
    if (FPageControl) FPageControl->Invalidate();
}

void TTabSheet::TextChanged() {
    TWinControl::TextChanged();
    if (FPageControl) FPageControl->TabsChanged();
}

// ---- TPageControl -----------------------------------------------------------------------------

const TClassInfo& TPageControl::StaticClassInfo() {
    static const TClassInfo info("TPageControl", &TCustomTabControl::StaticClassInfo(),
                                 DescribeClass<TPageControl>([](TClassBuilder<TPageControl>& c) {
                                     c.Creatable();
                                     c.Object("ActivePage", &TPageControl::ActivePage,
                                              &TPageControl::SetActivePage);
                                 }));
    return info;
}

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {}

// Clears the sheets' back pointers, so a sheet destroyed later does not call RemovePage on a
// control that is gone.
TPageControl::~TPageControl() {
    for (TTabSheet* page : FPages) page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FPages[static_cast<std::size_t>(index)];
}

// The new sheet goes last and stays hidden unless FActivePage already names it, as happens when a
// resource gives that reference before the sheet joins.
void TPageControl::InsertPage(TTabSheet* page) {
    FPages.push_back(page);
    page->FPageControl = this;
    page->SetBoundsRect(DisplayRect());
    page->SetVisible(page == FActivePage);
    TabsChanged();
}

// The successor is picked while the page is still listed, because FindNextPage starts from its
// position: with A, B and C all showing tabs, removing an active B leads to C. Getting the same
// page back means no other sheet has a tab. No successor is sought while the control is being
// destroyed.
void TPageControl::RemovePage(TTabSheet* page) {
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end()) return;
    TTabSheet* next = nullptr;
    if (page == FActivePage && !IsDestroying()) {
        next = FindNextPage(page, true, true);
        if (next == page) next = nullptr;
    }
    FPages.erase(it);
    page->FPageControl = nullptr;
    if (page == FActivePage) {
        // Cleared before SetActivePage, so the leaving sheet is not taken for the old page there.
        FActivePage = nullptr;
        if (next) SetActivePage(next);
    }
    TabsChanged();
}

// The index is the final position, clamped to the list. With A, B and C, moving A to 2 takes it
// out and puts it back at the end: B, C, A. The active page is held by pointer, so the move does
// not change it.
void TPageControl::MovePage(TTabSheet* page, int index) {
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end()) return;
    index = std::clamp(index, 0, PageCount() - 1);
    FPages.erase(it);
    FPages.insert(FPages.begin() + index, page);
    TabsChanged();
}

// A sheet of another control is refused, and null leaves no page active. Events come last, when
// both sheets have their new visibility, with OnHide before OnShow; none is raised while loading.
void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->FPageControl != this) {
        // A reference read from a resource before the sheets themselves: wait for the sheet.
        if (IsLoading()) FActivePage = page;
        return;
    }
    if (page == FActivePage) return;
    TTabSheet* old = FActivePage;
    FActivePage = page;
    if (page) {
        // The new sheet is placed, raised and shown before the old one is hidden, so the page area
        // is not left bare in between.
        page->SetBoundsRect(DisplayRect());
        page->BringToFront();
        page->SetVisible(true);
    }
    // The old page may be a reference stored during loading to a sheet that has not joined this
    // control; such a sheet is left alone.
    if (old && old->FPageControl == this) old->SetVisible(false);
    PeerPropertyChanged("ActivePage");
    Invalidate();
    if (IsLoading()) return;
    if (old && old->FPageControl == this) old->OnHide(old);
    if (page) page->OnShow(page);
}

void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < PageCount() ? FPages[static_cast<std::size_t>(index)] : nullptr);
}

// Replays the choice made during loading. FActivePage is cleared first so that SetActivePage sees
// a change and runs in full. If the stored sheet is not in this control, the reference is dropped
// and all sheets are hidden.
void TPageControl::Loaded() {
    TCustomTabControl::Loaded();
    TTabSheet* wanted = FActivePage;
    FActivePage = nullptr;
    if (wanted && wanted->FPageControl == this) {
        SetActivePage(wanted);
    } else {
        for (TTabSheet* page : FPages) page->SetVisible(false);
    }
    LayoutPages();
}

// Goes round the list once, wrapping at the ends, and tests a listed current last. So current
// itself comes back when no other page qualifies, and callers must allow for that.
TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
    int n = PageCount();
    if (n == 0) return nullptr;
    auto it = std::find(FPages.begin(), FPages.end(), current);
    // A current that is null or not listed starts one step before the wanted end. With 3 pages,
    // forward goes from 2 to (2 + 1) % 3 = 0 and backward from 0 to (0 + 3 - 1) % 3 = 2.
    int start = it == FPages.end() ? (goForward ? n - 1 : 0) : static_cast<int>(it - FPages.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = goForward ? (i + 1) % n : (i + n - 1) % n;
        TTabSheet* page = FPages[static_cast<std::size_t>(i)];
        if (!checkTabVisible || page->FTabVisible) return page;
    }
    return nullptr;
}

// Keeps the order of TabClick: ask, switch, report. A null page, the current page or a refusal
// gives false and leaves the selection as it was.
bool TPageControl::ChangeByUser(TTabSheet* page) {
    if (!page || page == FActivePage) return false;
    if (!CanChange()) return false;
    SetActivePage(page);
    Change();
    return true;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
    ChangeByUser(FindNextPage(FActivePage, goForward, checkTabVisible));
}

// The reverse of TTabSheet::TabIndex: it skips sheets without a tab, so with B hidden among A, B
// and C, tab 1 is C. An index past the last tab gives nullptr.
TTabSheet* TPageControl::PageForTab(int tabIndex) const {
    if (tabIndex < 0) return nullptr;
    int n = 0;
    for (TTabSheet* page : FPages) {
        if (!page->FTabVisible) continue;
        if (n == tabIndex) return page;
        ++n;
    }
    return nullptr;
}

int TPageControl::TabCount() const {
    return static_cast<int>(
        std::count_if(FPages.begin(), FPages.end(), [](TTabSheet* p) { return p->FTabVisible; }));
}

std::string TPageControl::TabCaption(int tabIndex) const {
    TTabSheet* page = PageForTab(tabIndex);
    return page ? page->Caption() : std::string();
}

int TPageControl::TabImageIndex(int tabIndex) const {
    TTabSheet* page = PageForTab(tabIndex);
    return page ? page->ImageIndex() : -1;
}

// An active page whose tab is hidden also gives -1, and Paint then marks no tab as selected.
int TPageControl::SelectedTab() const {
    return FActivePage ? FActivePage->TabIndex() : -1;
}

void TPageControl::SelectTab(int tabIndex) {
    if (TTabSheet* page = PageForTab(tabIndex)) SetActivePage(page);
}

void TPageControl::PageTabVisibleChanged(TTabSheet* page) {
    // Hiding the tab of the shown page moves to a neighbour that keeps its tab.
    if (page == FActivePage && !page->FTabVisible && !IsLoading()) {
        // The page has already lost its tab, so the search passes over it, and nullptr means no
        // tab is left. OnChanging is not asked here and cannot keep the page.
        TTabSheet* next = FindNextPage(page, true, true);
        SetActivePage(next == page ? nullptr : next);
    }
    TabsChanged();
}

// The sheets are fitted before the peer is told, since a new row height or position moves
// DisplayRect.
void TPageControl::TabsChanged() {
    LayoutPages();
    TCustomTabControl::TabsChanged();
}

// Sheets already in place are skipped, which spares them a needless bounds change each time the
// tabs change.
void TPageControl::LayoutPages() {
    TRect r = DisplayRect();
    for (TTabSheet* page : FPages)
        if (page->BoundsRect() != r) page->SetBoundsRect(r);
}

}  // namespace kvt
