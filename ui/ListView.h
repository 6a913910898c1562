#pragma once
// A list of items in four views (large icons, small icons, a list, a report with columns). Items
// carry a caption, sub-items for the further columns, images and a pointer of the caller's. The
// view keeps its items sorted when asked, edits captions in place and selects one or many rows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Classes.h"
#include "ui/Controls.h"

namespace kvt {

class TCustomListView;
class TImageList;
class TListItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };
enum TItemChange { ctText, ctImage, ctState };
enum TIconArrangement { iaTop, iaLeft };
const TTypeInfo& ViewStyleTypeInfo();
const TTypeInfo& SortTypeTypeInfo();
const TTypeInfo& IconArrangementTypeInfo();

class TListColumn : public TCollectionItem {
    KVT_CLASS(TListColumn)
  public:
    explicit TListColumn(TCollection* collection);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    // The width in pixels; an auto-sized column reports the width its texts need.
    int Width() const;
    void SetWidth(int width);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int w);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int w);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int i);
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    std::string DisplayName() const override;
    void Assign(const TPersistent* source) override;
    TCustomListView* ListView() const;

  private:
    friend class TCustomListView;
    int Clamp(int w) const;

    std::string FCaption;
    int FWidth = 50;
    int FAutoWidth = 0;  // widest text seen, for auto-sized columns
    bool FAutoSize = false;
    TAlignment FAlignment = taLeftJustify;
    int FMinWidth = 0;
    int FMaxWidth = 0;
    int FImageIndex = -1;
    int FTag = 0;
};

class TListColumns : public TCollection {
    KVT_CLASS(TListColumns)
  public:
    explicit TListColumns(TCustomListView* owner);
    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
    TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
    TListColumn* operator[](int index) const { return Items(index); }
    TCustomListView* Owner() const { return FOwner; }

  protected:
    void Update(TCollectionItem* item) override;

  private:
    TCustomListView* FOwner;
};

class TListItem : public TPersistent {
    KVT_CLASS(TListItem)
  public:
    explicit TListItem(TListItems* owner);
    ~TListItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    // The texts of columns 1, 2 ... in order.
    TStrings* SubItems() const { return FSubItems.get(); }
    void SetSubItems(const TStrings* items) { FSubItems->Assign(items); }
    void* Data() const { return FData; }
    void SetData(void* data);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int i);
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int i);
    bool Selected() const { return FSelected; }
    void SetSelected(bool value);
    bool Focused() const;
    void SetFocused(bool value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool Cut() const { return FCut; }
    void SetCut(bool value) { FCut = value; }
    bool DropTarget() const { return FDropTarget; }
    void SetDropTarget(bool value) { FDropTarget = value; }

    // Position in the list, -1 once removed.
    int Index() const;
    TListItems* Owner() const { return FOwner; }
    TCustomListView* ListView() const;
    TPersistent* GetOwner() const override;
    // The text of column 0 (the caption) or of column c (sub-item c - 1; empty when missing).
    std::string ColumnText(int column) const;
    // Starts the in-place caption editor on this item; false when the view does not allow it.
    bool EditCaption();
    void MakeVisible(bool partialOK) {}
    void Delete();
    void Assign(const TPersistent* source) override;

  private:
    friend class TListItems;
    friend class TCustomListView;
    void SubItemsChanged(TObject* sender);

    TListItems* FOwner;
    std::string FCaption;
    std::unique_ptr<TStringList> FSubItems;
    void* FData = nullptr;
    int FImageIndex = -1;
    int FStateIndex = -1;
    bool FSelected = false;
    bool FChecked = false;
    bool FCut = false;
    bool FDropTarget = false;
    mutable int FIndexHint = 0;  // where the item was last found; keeps Index() cheap
};

class TListItems : public TPersistent {
    KVT_CLASS(TListItems)
  public:
    explicit TListItems(TCustomListView* owner);
    ~TListItems() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    TListItem* Add();
    TListItem* Insert(int index);
    // Caption and sub-items in one step (what most callers do after Add).
    TListItem* AddRow(const std::vector<std::string>& texts);
    void Delete(int index);
    void Clear();
    int IndexOf(const TListItem* item) const;
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }
    TCustomListView* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override;
    void Assign(const TPersistent* source) override;

  private:
    friend class TListItem;
    friend class TCustomListView;
    TListItem* InsertItem(int index);

    TCustomListView* FOwner;
    std::vector<TListItem*> FItems;
    int FUpdateCount = 0;
    bool FClearing = false;
};

class TIconOptions : public TPersistent {
    KVT_CLASS(TIconOptions)
  public:
    explicit TIconOptions(TCustomListView* owner) : FOwner(owner) {}
    TIconArrangement Arrangement() const { return FArrangement; }
    void SetArrangement(TIconArrangement a);
    bool AutoArrange() const { return FAutoArrange; }
    void SetAutoArrange(bool value);
    bool WrapText() const { return FWrapText; }
    void SetWrapText(bool value) { FWrapText = value; }
    TPersistent* GetOwner() const override;
    void Assign(const TPersistent* source) override;

  private:
    TCustomListView* FOwner;
    TIconArrangement FArrangement = iaTop;
    bool FAutoArrange = false;
    bool FWrapText = true;
};

using TLVCompareEvent = TEvent<TObject*, TListItem*, TListItem*, int /*Data*/, int& /*Compare*/>;
using TLVColumnClickEvent = TEvent<TObject*, TListColumn*>;
using TLVEditingEvent = TEvent<TObject*, TListItem*, bool& /*AllowEdit*/>;
using TLVEditedEvent = TEvent<TObject*, TListItem*, std::string& /*S*/>;
using TLVSelectItemEvent = TEvent<TObject*, TListItem*, bool /*Selected*/>;
using TLVChangeEvent = TEvent<TObject*, TListItem*, TItemChange>;
using TLVChangingEvent = TEvent<TObject*, TListItem*, TItemChange, bool& /*AllowChange*/>;
using TLVDeletedEvent = TEvent<TObject*, TListItem*>;
// A compare routine for CustomSort: negative, zero or positive as for a string compare.
using TLVCompare = std::function<int(TListItem*, TListItem*, int /*Data*/)>;

class TCustomListView : public TCustomControl {
    KVT_CLASS(TCustomListView)
  public:
    explicit TCustomListView(TComponent* owner);
    ~TCustomListView() override;

    TListColumns* Columns() const { return FColumns.get(); }
    void SetColumns(const TListColumns* columns) { FColumns->Assign(columns); }
    TListColumn* Column(int index) const { return FColumns->Items(index); }
    TListItems* Items() const { return FItems.get(); }
    void SetItems(const TListItems* items) { FItems->Assign(items); }
    TIconOptions* IconOptions() const { return FIconOptions.get(); }
    void SetIconOptions(const TIconOptions* options) { FIconOptions->Assign(options); }

    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle style);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool ShowColumnHeaders() const { return FShowColumnHeaders; }
    void SetShowColumnHeaders(bool value);
    bool ColumnClick() const { return FColumnClick; }
    void SetColumnClick(bool value) { FColumnClick = value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool value);
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value) { FHotTrack = value; }
    TSortType SortType() const { return FSortType; }
    void SetSortType(TSortType type);
    TImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TImageList* images);
    TImageList* SmallImages() const { return FSmallImages; }
    void SetSmallImages(TImageList* images);
    TImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TImageList* images);

    // The first selected item (nullptr when none); setting selects only that item.
    TListItem* Selected() const;
    void SetSelected(TListItem* item);
    int ItemIndex() const;
    void SetItemIndex(int index);
    int SelCount() const { return FSelCount; }
    TListItem* ItemFocused() const { return FFocused; }
    void SetItemFocused(TListItem* item);
    // The next selected item after start (nullptr: from the first).
    TListItem* GetNextSelected(TListItem* start) const;
    void ClearSelection();
    void SelectAll();

    void BeginUpdate() { FItems->BeginUpdate(); }
    void EndUpdate() { FItems->EndUpdate(); }

    // Sorts by caption (or through OnCompare when assigned); stable, so equal items keep their order.
    bool AlphaSort();
    // Sorts with compare (or OnCompare when compare is empty); false when there is nothing to compare with.
    bool CustomSort(const TLVCompare& compare, int data);
    void Arrange() { Invalidate(); }

    // The first item from start + 1 (start itself when inclusive) whose caption is value, or starts
    // with it when partial; without regard to case; wraps round when wrap.
    TListItem* FindCaption(int startIndex, std::string_view value, bool partial, bool inclusive,
                           bool wrap) const;
    TListItem* FindData(int startIndex, const void* data, bool inclusive, bool wrap) const;

    // In-place caption editing: Begin checks ReadOnly and OnEditing; End raises OnEdited with the
    // new text, which the handler may change, and stores what it returns.
    bool IsEditing() const { return FEditing != nullptr; }
    TListItem* EditingItem() const { return FEditing; }
    const std::string& EditText() const { return FEditText; }
    void SetEditText(const std::string& text) { FEditText = text; }
    bool BeginEdit(TListItem* item);
    void EndEdit(bool accept);

    // The header of column index was clicked.
    void ColumnHeaderClick(int index);
    // Sizes the auto-sized columns to their texts again (after rows were removed).
    void UpdateColumnWidths();

    // Geometry of the headless layout: rows of ItemHeight below the header in report view.
    int ItemHeight() const;
    int HeaderHeight() const;
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int index);
    TRect ItemRect(int index) const;
    TListItem* GetItemAt(int x, int y) const;
    // Width a text takes in a column: its width in the font plus the cell margins.
    int CellTextWidth(std::string_view text) const;

    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;
    bool WantsKey(int key, TShiftState shift) const override;

    TLVCompareEvent OnCompare;
    TLVColumnClickEvent OnColumnClick;
    TLVEditingEvent OnEditing;
    TLVEditedEvent OnEdited;
    TLVSelectItemEvent OnSelectItem;
    TLVChangeEvent OnChange;
    TLVChangingEvent OnChanging;
    TLVDeletedEvent OnDeletion;
    TLVDeletedEvent OnInsert;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void FontChanged() override;
    // Whether a change of item may go ahead (OnChanging).
    virtual bool CanChange(TListItem* item, TItemChange change);
    virtual void Change(TListItem* item, TItemChange change);
    // The compare every sort uses: OnCompare when assigned, else the captions without regard to case.
    virtual int CompareItems(TListItem* a, TListItem* b, int data);
    virtual void ColumnClicked(TListColumn* column);
    // Items are added and removed: the sorting and the auto-sized columns follow.
    virtual void ItemInserted(TListItem* item);
    virtual void ItemDeleting(TListItem* item);

  private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumns;
    friend class TListColumn;
    friend class TIconOptions;
    void ItemSelectChanged(TListItem* item, bool selected);
    void ItemTextChanged(TListItem* item);
    void Reposition(TListItem* item);
    bool SortsByText() const { return FSortType == stText || FSortType == stBoth; }
    void MeasureItem(const TListItem* item);
    void SortNow(const std::function<int(TListItem*, TListItem*)>& compare);
    void EndUpdateItems();
    void SelectRange(int from, int to);
    void MoveFocusTo(int index, TShiftState shift);
    void Changed(std::string_view property);

    std::unique_ptr<TListColumns> FColumns;
    std::unique_ptr<TListItems> FItems;
    std::unique_ptr<TIconOptions> FIconOptions;
    TViewStyle FViewStyle = vsIcon;
    bool FMultiSelect = false;
    bool FRowSelect = false;
    bool FReadOnly = false;
    bool FShowColumnHeaders = true;
    bool FColumnClick = true;
    bool FHideSelection = true;
    bool FGridLines = false;
    bool FCheckboxes = false;
    bool FHotTrack = false;
    TSortType FSortType = stNone;
    TImageList* FLargeImages = nullptr;
    TImageList* FSmallImages = nullptr;
    TImageList* FStateImages = nullptr;
    TListItem* FFocused = nullptr;
    TListItem* FEditing = nullptr;
    std::string FEditText;
    int FSelCount = 0;
    int FAnchor = -1;
    int FTopIndex = 0;
    bool FSortPending = false;
    bool FWidthsPending = false;
};

class TListView : public TCustomListView {
    KVT_CLASS(TListView)
  public:
    explicit TListView(TComponent* owner);
};

}  // namespace kvt
