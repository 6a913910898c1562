/*
 * Builds and runs the menu tree. A menu holds a root item, and each item keeps raw pointers to its
 * children and one to its parent, so attaching and detaching must change both sides together. A
 * short cut or a pop-up pick ends in TMenuItem::Click, which updates the check mark and then
 * raises OnClick. UncheckRadioSiblings keeps at most one radio item checked per group under one
 * parent. Components used from outside, such as the image list, are watched through free
 * notifications, so the pointers to them are cleared when they go.
 */
#include "ui/Menus.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "ui/Controls.h"
#include "ui/Forms.h"

namespace kvt {

// Only the low byte of the key is kept, so a key value cannot spill into the modifier bits.
// Ctrl+Shift+S, with S as 0x53, gives 0x53 | 0x2000 | 0x4000 = 0x6053.
TShortCut ShortCut(int key, TShiftState shift) {
    TShortCut s = key & 0xFF;
    if (shift & ssShift) s |= scShift;
    if (shift & ssCtrl) s |= scCtrl;
    if (shift & ssAlt) s |= scAlt;
    return s;
}

const TClassInfo& TMenuItem::StaticClassInfo() {
    static const TClassInfo info(
        "TMenuItem", &TComponent::StaticClassInfo(),
        DescribeClass<TMenuItem>([](TClassBuilder<TMenuItem>& c) {
            c.Creatable();
            c.Boolean("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck);
            c.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
            c.Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked);
            c.Boolean("Default", &TMenuItem::Default, &TMenuItem::SetDefault);
            c.Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled);
            c.Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex);
            c.String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
            c.Integer("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex);
            c.Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem);
            c.Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut);
            c.Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible);
            c.Event("OnClick", "TNotifyEvent", &TMenuItem::OnClick);
        }));
    return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// The children go first, then the item leaves its own parent, so the parent's list keeps no
// pointer to a dead item.
TMenuItem::~TMenuItem() {
    Clear();
    if (FParent) FParent->Remove(this);
}

void TMenuItem::SetCaption(const std::string& caption) {
    FCaption = caption;
}

// Runs after a change that could put a second checked item in a group: the check mark, the radio
// flag, the group index or the parent. The item that just changed wins. If A is checked and B is
// then checked in the same group, A is cleared; in groups 1 and 2 both stay checked.
void TMenuItem::UncheckRadioSiblings() {
    if (!FParent || !FRadioItem || !FChecked) return;
    for (TMenuItem* item : FParent->FItems)
        if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex) item->FChecked = false;
}

void TMenuItem::SetChecked(bool value) {
    if (value == FChecked) return;
    FChecked = value;
    UncheckRadioSiblings();
}

void TMenuItem::SetRadioItem(bool value) {
    if (value == FRadioItem) return;
    FRadioItem = value;
    UncheckRadioSiblings();
}

void TMenuItem::SetGroupIndex(int value) {
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    UncheckRadioSiblings();
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FItems[static_cast<std::size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

// Makes its checks before touching the tree, so a throw from them leaves it unchanged. An item
// that has a parent must be taken out first, even to move it within that parent. An index equal to
// Count() appends, and a null item is ignored.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    if (item->FParent) throw EComponentError("Menu inserted twice");
    // Walks from this item up to the root. Meeting item on the way would mean a loop, and upward
    // walks such as GetParentMenu would then not end.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == item) throw EComponentError("A menu item cannot hold itself");
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    item->UncheckRadioSiblings();
}

void TMenuItem::Delete(int index) {
    // Items throws on a bad index, before anything is erased.
    TMenuItem* item = Items(index);
    FItems.erase(FItems.begin() + index);
    item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* item) {
    int index = IndexOf(item);
    if (index >= 0) Delete(index);
}

void TMenuItem::Clear() {
    while (!FItems.empty()) {
        TMenuItem* item = FItems.back();
        // Detaching clears FParent, so the destructor that Free leads to does not come back to
        // search this list.
        Delete(Count() - 1);
        item->Free();
    }
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
    std::string want = StripAccelChars(caption);
    for (TMenuItem* item : FItems)
        if (SameText(StripAccelChars(item->FCaption), want)) return item;
    return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
    // An item whose topmost ancestor is not the root of a menu yields nullptr.
    const TMenuItem* item = this;
    while (item->FParent) item = item->FParent;
    return item->FMenu;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    // The old link goes first because Insert refuses an item that has a parent. A null parent
    // therefore just detaches, and a parent of the wrong type throws with the item already
    // detached.
    if (FParent) FParent->Remove(this);
    if (!parent) return;
    if (parent->Is<TMenu>())
        static_cast<TMenu*>(parent)->Items()->Add(this);
    else if (parent->Is<TMenuItem>())
        static_cast<TMenuItem*>(parent)->Add(this);
    else
        throw EComponentError("A menu item belongs to a menu or another menu item, not to a " +
                              parent->ClassName());
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    // A radio item can only be checked by a click; a check item toggles.
    if (FAutoCheck) SetChecked(FRadioItem ? true : !FChecked);
    // Raised after the check mark has changed, so a handler reads the new state.
    OnClick(this);
}

// Searches depth first in item order, and the first match wins. A hidden or disabled item is
// skipped with its whole branch, so a short cut below a disabled submenu is not found. Zero is
// refused at once, or it would match items that have no short cut.
bool TMenuItem::ClickShortCut(TShortCut shortCut) {
    if (shortCut == 0) return false;
    for (TMenuItem* item : FItems) {
        if (!item->FVisible || !item->FEnabled) continue;
        if (item->FShortCut == shortCut) {
            item->Click();
            return true;
        }
        if (item->ClickShortCut(shortCut)) return true;
    }
    return false;
}

const TClassInfo& TMenu::StaticClassInfo() {
    static const TClassInfo info("TMenu", &TComponent::StaticClassInfo(),
                                 DescribeClass<TMenu>([](TClassBuilder<TMenu>& c) {
                                     c.Object("Images", &TMenu::Images, &TMenu::SetImages);
                                     c.Boolean("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw);
                                 }));
    return info;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {
    FItems->FMenu = this;
}

// Empties the root before FItems is destroyed. Otherwise the root's destructor would free its
// children through Clear, including those that have an owner.
TMenu::~TMenu() {
    // Items the form owns are freed by the form; the menu frees only those nobody owns.
    while (FItems->Count() > 0) {
        TMenuItem* item = FItems->Items(FItems->Count() - 1);
        FItems->Delete(FItems->Count() - 1);
        if (!item->Owner()) item->Free();
    }
}

void TMenu::SetImages(TImageList* images) {
    if (images == FImages) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = images;
    if (images) images->FreeNotification(this);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FImages) FImages = nullptr;
}

bool TMenu::IsShortCut(int key, TShiftState shift) {
    return FItems->ClickShortCut(ShortCut(key, shift));
}

namespace {
// Looks at an item and everything below it before its next sibling, so the first of two equal
// names in that order is returned. The root itself is not tested.
TMenuItem* FindByName(const TMenuItem& root, std::string_view name) {
    for (int i = 0; i < root.Count(); ++i) {
        TMenuItem* item = root.Items(i);
        if (SameText(item->Name(), name)) return item;
        if (TMenuItem* found = FindByName(*item, name)) return found;
    }
    return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindItemByName(std::string_view name) const {
    return FindByName(*FItems, name);
}

const TClassInfo& TMainMenu::StaticClassInfo() {
    static const TClassInfo info("TMainMenu", &TMenu::StaticClassInfo(),
                                 DescribeClass<TMainMenu>([](TClassBuilder<TMainMenu>& c) {
                                     c.Creatable();
                                     c.Boolean("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge);
                                 }));
    return info;
}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

const TTypeInfo& PopupAlignmentTypeInfo() {
    static const TTypeInfo t{"TPopupAlignment", tkEnumeration, {"paLeft", "paRight", "paCenter"}, nullptr};
    return t;
}

namespace {
TPopupDriver& PopupDriver() {
    static TPopupDriver driver;
    return driver;
}
}  // namespace

const TClassInfo& TPopupMenu::StaticClassInfo() {
    static const TClassInfo info(
        "TPopupMenu", &TMenu::StaticClassInfo(), DescribeClass<TPopupMenu>([](TClassBuilder<TPopupMenu>& c) {
            c.Creatable();
            c.Enum("Alignment", PopupAlignmentTypeInfo(), &TPopupMenu::Alignment, &TPopupMenu::SetAlignment);
            c.Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup);
            c.Event("OnPopup", "TNotifyEvent", &TPopupMenu::OnPopup);
            c.Message(CM_POPUPAT, &TPopupMenu::CMPopupAt);
        }));
    return info;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::SetPopupDriver(TPopupDriver driver) {
    PopupDriver() = std::move(driver);
}

void TPopupMenu::SetPopupComponent(TComponent* component) {
    if (component == FPopupComponent) return;
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = component;
    if (component) component->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::Popup(int x, int y) {
    DoPopup(x, y);
}

// False means that no top-level item was visible after OnPopup. A dismissed or rejected pick still
// gives true, since the menu counts as shown. With no driver set, nothing is picked here.
bool TPopupMenu::DoPopup(int x, int y) {
    FPopupPoint = {x, y};
    OnPopup(this);
    // Nothing to pick from an empty menu; OnPopup may have filled it.
    bool anyVisible = false;
    for (int i = 0; i < Items()->Count(); ++i) anyVisible = anyVisible || Items()->Items(i)->Visible();
    if (!anyVisible) return false;
    if (!PopupDriver()) return true;
    TMenuItem* picked = PopupDriver()(*this);
    if (!picked) return true;
    // Only an item of this menu that the user could reach counts.
    for (TMenuItem* p = picked; p; p = p->Parent()) {
        // A hidden or disabled ancestor rules the pick out as well. The root is exempt, as it has
        // no parent.
        if (p->Parent() && (!p->Visible() || !p->Enabled())) return true;
        // The walk must end at this menu's own root; an item of another menu or a detached one is
        // turned down without a click.
        if (!p->Parent() && p != Items()) return true;
    }
    picked->Click();
    return true;
}

// The component is set before the menu opens, so an OnPopup handler can read it. True tells that
// AutoPopup was on, even when the menu had nothing visible.
bool TPopupMenu::PopupFor(TComponent* control, int x, int y) {
    if (!FAutoPopup) return false;
    SetPopupComponent(control);
    Popup(x, y);
    return true;
}

// The coordinates come back as signed 16-bit values, so points left of or above the origin
// survive: a low word of 0xFFFB gives x = -5.
void TPopupMenu::CMPopupAt(TMessage& m) {
    m.Result = DoPopup(LParamX(m.LParam), LParamY(m.LParam)) ? 1 : 0;
}

}  // namespace kvt
