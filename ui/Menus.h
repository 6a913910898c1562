#pragma once
// Menus: a tree of menu items under a main menu or a pop-up menu. Checking a radio item unchecks
// the radio items of the same GroupIndex beside it. A pop-up menu shows at a screen point; which
// item the user then picks comes from the backend, or headless from the pop-up driver. The items'
// ImageIndex refers to the menu's image list.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Classes.h"
#include "ui/ImageList.h"
#include "ui/Types.h"

namespace kvt {

class TMenu;

// A key with its modifiers, as menus store it: the virtual key in the low byte.
using TShortCut = int;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(int key, TShiftState shift);

class TMenuItem : public TComponent {
    KVT_CLASS(TMenuItem)
  public:
    explicit TMenuItem(TComponent* owner);
    // Frees the items below it.
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    // A caption of "-" makes a separator line.
    bool IsLine() const { return FCaption == "-"; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool value) { FAutoCheck = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool value) { FDefault = value; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value) { FShortCut = value; }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint) { FHint = hint; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value) { FImageIndex = value; }

    // The items below this one.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out of this one without freeing it.
    void Delete(int index);
    void Remove(TMenuItem* item);
    // Frees the items below this one.
    void Clear();
    int IndexOf(const TMenuItem* item) const;
    // The first item below this one whose caption (accelerator marks left out) is caption.
    TMenuItem* Find(const std::string& caption) const;
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
    // The menu the item belongs to, through its parents.
    TMenu* GetParentMenu() const;
    // What a resource nests the item in: a menu or another item.
    void SetParentComponent(TComponent* parent);

    // Picks the item: auto-check first, then OnClick. A disabled item does nothing.
    virtual void Click();
    // Finds and clicks the enabled, visible item with the short cut here or below.
    bool ClickShortCut(TShortCut shortCut);

    TNotifyEvent OnClick;

  private:
    friend class TMenu;
    void UncheckRadioSiblings();

    std::string FCaption;
    bool FChecked = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    bool FAutoCheck = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    TShortCut FShortCut = 0;
    std::string FHint;
    int FImageIndex = -1;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // set on the root item only
};

class TMenu : public TComponent {
    KVT_CLASS(TMenu)
  public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    // The root item; its items are the menu's top level.
    TMenuItem* Items() const { return FItems.get(); }
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool value) { FOwnerDraw = value; }
    // The images of the items; cleared when the list is freed.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);
    void Notification(TComponent* component, TOperation operation) override;
    // Clicks the item with the key's short cut; true when one took it.
    bool IsShortCut(int key, TShiftState shift);
    // The item anywhere in the menu with that name, or nullptr.
    TMenuItem* FindItemByName(std::string_view name) const;

  private:
    std::unique_ptr<TMenuItem> FItems;
    bool FOwnerDraw = false;
    TImageList* FImages = nullptr;
};

class TMainMenu : public TMenu {
    KVT_CLASS(TMainMenu)
  public:
    explicit TMainMenu(TComponent* owner);
    bool AutoMerge() const { return FAutoMerge; }
    void SetAutoMerge(bool value) { FAutoMerge = value; }

  private:
    bool FAutoMerge = false;
};

enum TPopupAlignment { paLeft, paRight, paCenter };
const TTypeInfo& PopupAlignmentTypeInfo();

class TPopupMenu;
// Headless, answers a shown pop-up menu: the item the user picks, or nullptr to dismiss it.
using TPopupDriver = std::function<TMenuItem*(TPopupMenu& menu)>;

class TPopupMenu : public TMenu {
    KVT_CLASS(TPopupMenu)
  public:
    explicit TPopupMenu(TComponent* owner);

    // Shows the menu at a screen point: OnPopup, then the pick (backend or driver), then its click.
    void Popup(int x, int y);
    // Pops the menu up for a right click or the context-menu key on control (the one whose
    // PopupMenu this is) at a screen point; false when AutoPopup is off.
    bool PopupFor(TComponent* control, int x, int y);
    TPoint PopupPoint() const { return FPopupPoint; }
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool value) { FAutoPopup = value; }
    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment value) { FAlignment = value; }
    // The control the menu was shown for (a right click sets it).
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* component);
    void Notification(TComponent* component, TOperation operation) override;

    TNotifyEvent OnPopup;

    // One driver for the process, as the modal driver.
    static void SetPopupDriver(TPopupDriver driver);

  protected:
    // CM_POPUPAT: a tool button's drop-down asks the menu to open.
    void CMPopupAt(TMessage& m);

  private:
    // Popup, telling whether the menu was shown (it had a visible item after OnPopup).
    bool DoPopup(int x, int y);

    TPoint FPopupPoint;
    bool FAutoPopup = true;
    TPopupAlignment FAlignment = paLeft;
    TComponent* FPopupComponent = nullptr;
};

}  // namespace kvt
