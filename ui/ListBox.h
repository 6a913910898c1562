#pragma once
// A list box: items, one selected item (ItemIndex) or, with MultiSelect, any number of selected
// items (Selected[i]). A click or a key that moves the selection raises OnClick.

#include <memory>
#include <vector>

#include "ui/ControlStrings.h"
#include "ui/Controls.h"
#include "ui/OwnerDraw.h"

namespace kvt {

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
const TTypeInfo& ListBoxStyleTypeInfo();

class TCustomListBox : public TWinControl {
    KVT_CLASS(TCustomListBox)
  public:
    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* items);
    // The focused item; without MultiSelect also the one selected item.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int SelCount() const;
    void ClearSelection();
    void SelectAll();
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle style);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int value);
    void Clear() { FItems->Clear(); }

    // The item under a client point, or -1.
    int ItemAtPos(TPoint p) const;
    TRect ItemRect(int index) const;
    int MeasureItem(int index);
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
    TCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(TCanvas* canvas) { FCanvas = canvas; }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Loaded() override;

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

  private:
    void ItemsChanged(int index, bool inserted);
    // The user moved to index: selection follows (extending with Shift, Ctrl keeps the rest).
    void UserSelect(int index, TShiftState shift);

    std::unique_ptr<TControlStrings> FItems;
    std::vector<bool> FSelected;
    int FItemIndex = -1;
    int FAnchor = -1;
    int FPendingItemIndex = -1;
    bool FMultiSelect = false;
    bool FSorted = false;
    TListBoxStyle FStyle = lbStandard;
    int FItemHeight = 13;
    int FTopIndex = 0;
    TCanvas* FCanvas = nullptr;
};

class TListBox : public TCustomListBox {
    KVT_CLASS(TListBox)
  public:
    explicit TListBox(TComponent* owner);
};

}  // namespace kvt
