#pragma once
// A combo box: an item list with an edit (csDropDown, csSimple) or without one (csDropDownList
// and the owner-drawn styles, whose text is always the selected item). Setting ItemIndex or Text
// by program raises no event; a selection by the user raises OnClick, then OnSelect (OnChange
// when OnSelect is not set). Typing in a list without an edit selects the first item whose
// beginning matches what was typed so far.

#include <memory>
#include <string>

#include "ui/ControlStrings.h"
#include "ui/Controls.h"
#include "ui/OwnerDraw.h"

namespace kvt {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
const TTypeInfo& ComboBoxStyleTypeInfo();

class TCustomComboBox : public TWinControl {
    KVT_CLASS(TCustomComboBox)
  public:
    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle style);
    // Whether the style has an edit of its own (text not bound to an item).
    bool HasEdit() const { return FStyle == csDropDown || FStyle == csSimple; }

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* items);  // copies the lines
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    void SetText(const std::string& text) override;
    // An item index that is out of range selects nothing (-1).
    void Clear();

    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int value) { FDropDownCount = value < 1 ? 1 : value; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    // Bytes in the system code page of the edit's text; 0 is unlimited.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value < 0 ? 0 : value; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool value);

    // The edit's selection (character positions), for the styles with an edit.
    int SelStart() const { return FSelStart; }
    void SetSelStart(int pos);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int length);
    void SelectAll();

    // The user picks an item (mouse in the drop-down, keys): selects it and raises the events.
    void SelectItem(int index);
    // The height of an item: OnMeasureItem asks for csOwnerDrawVariable, else ItemHeight.
    int MeasureItem(int index);
    // Paints an item: OnDrawItem for the owner-drawn styles when set, else the plain drawing on Canvas.
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
    bool IsOwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }

    TCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(TCanvas* canvas) { FCanvas = canvas; }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    bool WantsChars() const override { return true; }
    bool WantsKey(int key, TShiftState shift) const override;
    void Loaded() override;

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void FocusGained() override;
    void FocusLost() override;
    virtual void Change();
    virtual void Select();

  private:
    void ItemsChanged(int index, bool inserted);
    void SetTextSilently(const std::string& text);
    void ReplaceSelection(const std::u32string& insert);
    void SearchByPrefix(char32_t ch);

    std::unique_ptr<TControlStrings> FItems;
    TComboBoxStyle FStyle = csDropDown;
    int FItemIndex = -1;
    int FPendingItemIndex = -1;
    int FDropDownCount = 8;
    bool FSorted = false;
    int FMaxLength = 0;
    int FItemHeight = 16;
    bool FDroppedDown = false;
    int FSelStart = 0;
    int FSelLength = 0;
    std::u32string FSearch;
    bool FSilent = false;
    TCanvas* FCanvas = nullptr;
};

class TComboBox : public TCustomComboBox {
    KVT_CLASS(TComboBox)
  public:
    explicit TComboBox(TComponent* owner);
};

}  // namespace kvt
