#pragma once
// A tool bar: a row of tool buttons laid out left to right at the bar's button size, with images
// from the bar's image list. A drop-down button opens its menu from the arrow part; check buttons
// stay down, and grouped ones release each other.

#include <vector>

#include "ui/Controls.h"

namespace kvt {

class TImageList;
class TToolBar;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
const TTypeInfo& ToolButtonStyleTypeInfo();

class TToolButton : public TGraphicControl {
    KVT_CLASS(TToolButton)
  public:
    explicit TToolButton(TComponent* owner);
    ~TToolButton() override;

    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle style);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool value) { FGrouped = value; }
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value) { FAllowAllUp = value; }
    bool Indeterminate() const { return FIndeterminate; }
    void SetIndeterminate(bool value);
    bool Marked() const { return FMarked; }
    void SetMarked(bool value);
    bool Wrap() const { return FWrap; }
    void SetWrap(bool value);
    TComponent* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TComponent* menu);
    // The bar the button sits on.
    TToolBar* ToolBar() const;
    // Position among the bar's buttons, -1 without a bar.
    int Index() const;
    // The part of a drop-down button that opens its menu.
    TRect ArrowRect() const;
    static constexpr int DropDownArrowWidth = 14;

    void Click() override;
    // Opens the drop-down menu below the button; false when there is none or it did not open.
    bool CheckMenuDropdown();
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Notification(TComponent* component, TOperation operation) override;
    void SetParent(TWinControl* parent) override;

  protected:
    void TextChanged() override;

  private:
    void ReleaseGroup();
    TToolButtonStyle FStyle = tbsButton;
    int FImageIndex = -1;
    bool FDown = false;
    bool FGrouped = false;
    bool FAllowAllUp = false;
    bool FIndeterminate = false;
    bool FMarked = false;
    bool FWrap = false;
    TComponent* FDropdownMenu = nullptr;
};

class TToolBar : public TCustomControl {
    KVT_CLASS(TToolBar)
  public:
    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;

    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int w);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int h);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value);
    bool List() const { return FList; }
    void SetList(bool value);
    bool Wrapable() const { return FWrapable; }
    void SetWrapable(bool value);
    int Indent() const { return FIndent; }
    void SetIndent(int indent);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);
    TImageList* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TImageList* images);
    TImageList* HotImages() const { return FHotImages; }
    void SetHotImages(TImageList* images);

    // Buttons in the order they stand on the bar.
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TToolButton* Buttons(int index) const;
    // Places every button again (after size, style or wrap changes).
    void ArrangeButtons();

    void Notification(TComponent* component, TOperation operation) override;
    void Paint() override;

  protected:
    void BoundsChanged() override;

  private:
    friend class TToolButton;
    void InsertButton(TToolButton* button);
    void RemoveButton(TToolButton* button);
    int ButtonExtent(const TToolButton* button) const;

    std::vector<TToolButton*> FButtons;
    int FButtonWidth = 23;
    int FButtonHeight = 22;
    bool FFlat = false;
    bool FShowCaptions = false;
    bool FList = false;
    bool FWrapable = true;
    int FIndent = 0;
    TImageList* FImages = nullptr;
    TImageList* FDisabledImages = nullptr;
    TImageList* FHotImages = nullptr;
    bool FArranging = false;
};

}  // namespace kvt
