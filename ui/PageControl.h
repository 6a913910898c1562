#pragma once
// Tabbed controls: a strip of tabs (TTabControl, whose tabs are lines of text) and a page control
// whose tabs belong to tab sheets. Only sheets with a visible tab count as tabs, so tab n is the
// n-th such sheet. The user changes the page by the tabs or the keys; OnChanging can refuse it.

#include <memory>
#include <string>
#include <vector>

#include "ui/Classes.h"
#include "ui/Controls.h"

namespace kvt {

class TImageList;
class TPageControl;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
const TTypeInfo& TabPositionTypeInfo();
const TTypeInfo& TabStyleTypeInfo();

using TTabChangingEvent = TEvent<TObject*, bool& /*AllowChange*/>;

// The tab strip shared by the tab control and the page control.
class TCustomTabControl : public TCustomControl {
    KVT_CLASS(TCustomTabControl)
  public:
    explicit TCustomTabControl(TComponent* owner);
    ~TCustomTabControl() override;

    // The tabs shown, in order.
    virtual int TabCount() const = 0;
    virtual std::string TabCaption(int tabIndex) const = 0;
    virtual int TabImageIndex(int tabIndex) const { return -1; }
    // The selected tab, -1 when none.
    virtual int SelectedTab() const = 0;

    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool value);
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value) { FHotTrack = value; }
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int h);
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int w);
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition p);
    TTabStyle Style() const { return FStyle; }
    void SetStyle(TTabStyle s);

    // Geometry of the headless layout: one row of tabs along the top (or bottom), each as wide as
    // TabWidth or its caption and image, as high as TabHeight or the text.
    TRect TabRect(int tabIndex) const;
    int IndexOfTabAt(int x, int y) const;
    int TabRowHeight() const;
    // The area inside the frame below the tabs, where pages lie.
    TRect DisplayRect() const;

    // The user picked a tab (mouse or keys): OnChanging may refuse, OnChange follows a change.
    void TabClick(int tabIndex);

    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    bool WantsKey(int key, TShiftState shift) const override;

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

  protected:
    virtual bool CanChange();
    virtual void Change();
    // Makes tabIndex the selected tab without asking.
    virtual void SelectTab(int tabIndex) = 0;
    // Draws one tab; the default fills it and centres its caption (an owner-drawing descendant
    // replaces it).
    virtual void DrawTab(int tabIndex, const TRect& rect, bool active);
    // The tabs or their captions changed: lay out again.
    virtual void TabsChanged();
    void KeyDown(int& key, TShiftState shift) override;
    void BoundsChanged() override;
    void FontChanged() override;

  private:
    TImageList* FImages = nullptr;
    bool FMultiLine = false;
    bool FOwnerDraw = false;
    bool FHotTrack = false;
    int FTabHeight = 0;
    int FTabWidth = 0;
    TTabPosition FTabPosition = tpTop;
    TTabStyle FStyle = tsTabs;
};

// Tabs that are lines of text; TabIndex is the selected line.
class TTabControl : public TCustomTabControl {
    KVT_CLASS(TTabControl)
  public:
    explicit TTabControl(TComponent* owner);
    ~TTabControl() override;

    TStrings* Tabs() const { return FTabs.get(); }
    void SetTabs(const TStrings* tabs) { FTabs->Assign(tabs); }
    int TabIndex() const { return FTabIndex; }
    // Out of range selects nothing (-1).
    void SetTabIndex(int index);

    int TabCount() const override { return FTabs->Count(); }
    std::string TabCaption(int tabIndex) const override;
    int SelectedTab() const override { return FTabIndex; }
    void Loaded() override;

  protected:
    void SelectTab(int tabIndex) override { SetTabIndex(tabIndex); }

  private:
    void TabsListChanged(TObject* sender);
    std::unique_ptr<TStringList> FTabs;
    int FTabIndex = -1;
    int FLoadedTabIndex = -1;
};

class TTabSheet : public TWinControl {
    KVT_CLASS(TTabSheet)
  public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* pageControl);
    // Position among all pages of the page control, -1 without one.
    int PageIndex() const;
    void SetPageIndex(int index);
    // Position among the visible tabs, -1 when the tab is hidden.
    int TabIndex() const;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    bool Highlighted() const { return FHighlighted; }
    void SetHighlighted(bool value);

    void SetParent(TWinControl* parent) override;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

  protected:
    void TextChanged() override;

  private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    int FImageIndex = -1;
    bool FHighlighted = false;
};

class TPageControl : public TCustomTabControl {
    KVT_CLASS(TPageControl)
  public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    // Shows page (one of this control's) without asking OnChanging; nullptr shows none.
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
    void SetActivePageIndex(int index);
    // The tab of the active page, -1 when none or hidden.
    int TabIndex() const { return SelectedTab(); }
    void SetTabIndex(int tabIndex) { SelectTab(tabIndex); }

    // The next page after current (wrapping round), only pages with a visible tab when checkTabVisible.
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    // Moves to the next or previous tab as the user does: OnChanging may refuse.
    void SelectNextPage(bool goForward, bool checkTabVisible = true);
    // The sheet of visible tab tabIndex (the n-th sheet whose tab is visible), or nullptr.
    TTabSheet* PageForTab(int tabIndex) const;

    int TabCount() const override;
    std::string TabCaption(int tabIndex) const override;
    int TabImageIndex(int tabIndex) const override;
    int SelectedTab() const override;
    void Loaded() override;

  protected:
    void SelectTab(int tabIndex) override;
    void TabsChanged() override;

  private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void MovePage(TTabSheet* page, int index);
    void PageTabVisibleChanged(TTabSheet* page);
    void LayoutPages();
    // Moves to page as the user does (OnChanging, then OnChange).
    bool ChangeByUser(TTabSheet* page);

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};

}  // namespace kvt
