/*
 * Implements a list control that shows items as icons, a list or a report with columns, and
 * handles selection, sorting, caption editing, input and painting. Items and columns store their
 * own values and reach the view through back pointers: a caption change, for example, asks
 * OnChanging, is stored, and then the view measures, repositions, reports and repaints. Auto-sized
 * widths are measured lazily, with FWidthsPending marking them out of date. Inside BeginUpdate and
 * EndUpdate, OnChange and the placing of items are held back, and the outermost EndUpdate sorts
 * once if needed. FAnchor and FTopIndex are indexes, while focus and editing hold item pointers,
 * which survive a sort.
 */
#include "ui/ListView.h"

#include <algorithm>

#include "platform/SysUtils.h"
#include "ui/Canvas.h"
#include "ui/ImageList.h"
#include "ui/UpdateBlock.h"
#include "ui/WidgetSet.h"

namespace kvt {

namespace {
constexpr int kCellMargin = 12;  // text inset on both sides of a report cell
constexpr int kIconCellWidth = 75;
constexpr int kIconCellHeight = 70;
}  // namespace

// The table is a function-local static, built on the first call, so class descriptions that need
// it do not depend on the order in which source files are initialised.
const TTypeInfo& ViewStyleTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TViewStyle", tkEnumeration, {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
    return t;
}
const TTypeInfo& SortTypeTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TSortType", tkEnumeration, {"stNone", "stData", "stText", "stBoth"});
    return t;
}
const TTypeInfo& IconArrangementTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("TIconArrangement", tkEnumeration, {"iaTop", "iaLeft"});
    return t;
}

// ---- TListColumn ------------------------------------------------------------------------------

const TClassInfo& TListColumn::StaticClassInfo() {
    static const TClassInfo info(
        "TListColumn", &TCollectionItem::StaticClassInfo(),
        DescribeClass<TListColumn>([](TClassBuilder<TListColumn>& c) {
            // Properties are bound to the setter methods, not to the fields, so a write through
            // the class info gets the same clamping and change notices as a direct call.
            c.Enum("Alignment", AlignmentTypeInfo(), &TListColumn::Alignment, &TListColumn::SetAlignment);
            c.Boolean("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize);
            c.String("Caption", &TListColumn::Caption, &TListColumn::SetCaption);
            c.Integer("ImageIndex", &TListColumn::ImageIndex, &TListColumn::SetImageIndex);
            c.Integer("MaxWidth", &TListColumn::MaxWidth, &TListColumn::SetMaxWidth);
            c.Integer("MinWidth", &TListColumn::MinWidth, &TListColumn::SetMinWidth);
            c.Integer("Tag", &TListColumn::Tag, &TListColumn::SetTag);
            c.Integer("Width", &TListColumn::Width, &TListColumn::SetWidth);
        }));
    return info;
}

TListColumn::TListColumn(TCollection* collection) : TCollectionItem(collection) {}

// Returns null for a column outside a collection, which the callers test for. The cast relies on a
// TListColumn being created only inside a TListColumns.
TCustomListView* TListColumn::ListView() const {
    auto* columns = static_cast<TListColumns*>(Collection());
    return columns ? columns->Owner() : nullptr;
}

void TListColumn::SetCaption(const std::string& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    Changed(false);
}

// The maximum is applied first and the minimum last, so the minimum wins when they conflict: with
// minimum 80 and maximum 50, a width of 60 becomes 50 and then 80. A maximum of 0 means no upper
// limit.
int TListColumn::Clamp(int w) const {
    if (FMaxWidth > 0 && w > FMaxWidth) w = FMaxWidth;
    if (w < FMinWidth) w = FMinWidth;
    return w;
}

// A fixed width is returned as stored, since SetWidth has clamped it already. An auto-sized column
// takes the wider of its widest cell and its caption, then clamps: cells of 52, a caption of 70
// and a maximum of 60 give 60. Reading the width can therefore start a measurement of the whole
// list when FWidthsPending is set.
int TListColumn::Width() const {
    if (!FAutoSize) return FWidth;
    int w = FAutoWidth;
    if (TCustomListView* lv = ListView()) {
        if (lv->FWidthsPending) lv->UpdateColumnWidths();
        w = std::max(FAutoWidth, lv->CellTextWidth(FCaption));
    }
    return Clamp(w);
}

// The comparison comes after clamping, so a request that ends at the present width sends no
// notice: at width 100 with maximum 100, asking for 300 changes nothing. On an auto-sized column
// this only sets the width to be used once AutoSize is turned off.
void TListColumn::SetWidth(int width) {
    width = Clamp(std::max(width, 0));
    if (width == FWidth) return;
    FWidth = width;
    Changed(false);
}

void TListColumn::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    // FAutoWidth is not kept up to date while AutoSize is off, so it has to be measured again
    // before it is used.
    if (TCustomListView* lv = ListView()) lv->FWidthsPending = true;
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment a) {
    if (a == FAlignment) return;
    FAlignment = a;
    Changed(false);
}

// A negative limit becomes 0. The stored width is pulled up through SetWidth, which clamps it and
// sends the notice.
void TListColumn::SetMinWidth(int w) {
    FMinWidth = std::max(w, 0);
    if (FWidth < FMinWidth) SetWidth(FMinWidth);
}

void TListColumn::SetMaxWidth(int w) {
    FMaxWidth = std::max(w, 0);
    if (FMaxWidth > 0 && FWidth > FMaxWidth) SetWidth(FMaxWidth);
}

void TListColumn::SetImageIndex(int i) {
    if (i == FImageIndex) return;
    FImageIndex = i;
    Changed(false);
}

std::string TListColumn::DisplayName() const {
    return FCaption.empty() ? TCollectionItem::DisplayName() : FCaption;
}

// Copies the fields directly so that there is one notice at the end instead of one for each
// property. FAutoWidth is left out because it belongs to the items of the source's list;
// FWidthsPending makes this list measure its own.
void TListColumn::Assign(const TPersistent* source) {
    if (source && source->Is<TListColumn>()) {
        const auto* s = static_cast<const TListColumn*>(source);
        FCaption = s->FCaption;
        FWidth = s->FWidth;
        FAutoSize = s->FAutoSize;
        FAlignment = s->FAlignment;
        FMinWidth = s->FMinWidth;
        FMaxWidth = s->FMaxWidth;
        FImageIndex = s->FImageIndex;
        FTag = s->FTag;
        if (TCustomListView* lv = ListView()) lv->FWidthsPending = true;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(source);
}

// ---- TListColumns -----------------------------------------------------------------------------

const TClassInfo& TListColumns::StaticClassInfo() {
    static const TClassInfo info("TListColumns", &TCollection::StaticClassInfo(), TClassDescription{});
    return info;
}

// The factory lets the base class create columns without knowing their type. The owner is passed
// to the base class and also kept in FOwner with its full type for the notices in Update.
TListColumns::TListColumns(TCustomListView* owner)
    : TCollection(
          TListColumn::StaticClassInfo(), [](TCollection* c) { return new TListColumn(c); }, owner),
      FOwner(owner) {}

// A null item means the collection as a whole changed, so cell texts may now belong to other
// column positions and the widths must be measured again. Nothing is passed on while the view is
// being destroyed, because its destructor releases the columns itself.
void TListColumns::Update(TCollectionItem* item) {
    TCollection::Update(item);
    if (FOwner && !FOwner->IsDestroying()) {
        if (!item) FOwner->FWidthsPending = true;
        FOwner->Changed("Columns");
    }
}

// ---- TListItem --------------------------------------------------------------------------------

const TClassInfo& TListItem::StaticClassInfo() {
    static const TClassInfo info(
        "TListItem", &TPersistent::StaticClassInfo(),
        DescribeClass<TListItem>([](TClassBuilder<TListItem>& c) {
            c.String("Caption", &TListItem::Caption, &TListItem::SetCaption);
            c.Boolean("Checked", &TListItem::Checked, &TListItem::SetChecked);
            c.Integer("ImageIndex", &TListItem::ImageIndex, &TListItem::SetImageIndex);
            c.Boolean("Selected", &TListItem::Selected, &TListItem::SetSelected);
            c.Integer("StateIndex", &TListItem::StateIndex, &TListItem::SetStateIndex);
            c.Object("SubItems", &TListItem::SubItems, &TListItem::SetSubItems);
        }));
    return info;
}

// Sub-items are a plain string list, so the item learns of edits to them only through OnChange.
// The lambda holds this, which works because the item owns the string list and so outlives it.
TListItem::TListItem(TListItems* owner) : FOwner(owner), FSubItems(std::make_unique<TStringList>()) {
    FSubItems->OnChange = TNotifyEvent([this](TObject* sender) { SubItemsChanged(sender); });
}

TListItem::~TListItem() = default;

TCustomListView* TListItem::ListView() const {
    return FOwner ? FOwner->Owner() : nullptr;
}

TPersistent* TListItem::GetOwner() const {
    return FOwner;
}

// FIndexHint is a guess that is checked before use, so inserting or deleting need not renumber the
// other items. If C has hint 2 in A, B, C and a row is inserted at 0, slot 2 holds B, the search
// finds C at 3 and the hint becomes 3. A detached item gives -1.
int TListItem::Index() const {
    if (!FOwner) return -1;
    const auto& items = FOwner->FItems;
    if (FIndexHint >= 0 && FIndexHint < static_cast<int>(items.size()) &&
        items[static_cast<std::size_t>(FIndexHint)] == this)
        return FIndexHint;
    auto it = std::find(items.begin(), items.end(), this);
    if (it == items.end()) return -1;
    FIndexHint = static_cast<int>(it - items.begin());
    return FIndexHint;
}

// Equal text ends here with no events. Otherwise OnChanging may refuse while the old caption is
// still in place, and the view is told only after the new one is stored, because it measures and
// sorts by the stored text.
void TListItem::SetCaption(const std::string& caption) {
    if (caption == FCaption) return;
    TCustomListView* lv = ListView();
    if (lv && !lv->CanChange(this, ctText)) return;
    FCaption = caption;
    if (lv) lv->ItemTextChanged(this);
}

// The text has already changed when this runs, so there is no OnChanging question; it only widens
// auto-sized columns and reports the change.
void TListItem::SubItemsChanged(TObject*) {
    if (TCustomListView* lv = ListView()) {
        lv->MeasureItem(this);
        lv->Change(this, ctText);
    }
}

void TListItem::SetData(void* data) {
    if (data == FData) return;
    FData = data;
    TCustomListView* lv = ListView();
    // The data pointer can affect the order only under these two sort types, through an OnCompare
    // handler that looks at it.
    if (lv && (lv->FSortType == stData || lv->FSortType == stBoth)) lv->Reposition(this);
}

void TListItem::SetImageIndex(int i) {
    if (i == FImageIndex) return;
    TCustomListView* lv = ListView();
    if (lv && !lv->CanChange(this, ctImage)) return;
    FImageIndex = i;
    if (lv) lv->Change(this, ctImage);
}

void TListItem::SetStateIndex(int i) {
    if (i == FStateIndex) return;
    FStateIndex = i;
    if (TCustomListView* lv = ListView()) lv->Change(this, ctState);
}

// Inside a list the flag is written by ItemSelectChanged, which keeps FSelCount right and enforces
// single selection. Writing FSelected directly would break both, so only a detached item does
// that.
void TListItem::SetSelected(bool value) {
    if (value == FSelected) return;
    if (TCustomListView* lv = ListView()) {
        lv->ItemSelectChanged(this, value);
        return;
    }
    FSelected = value;
}

bool TListItem::Focused() const {
    TCustomListView* lv = ListView();
    return lv && lv->ItemFocused() == this;
}

// Passing false removes the focus only if this item has it, so it cannot take the focus from
// another item.
void TListItem::SetFocused(bool value) {
    TCustomListView* lv = ListView();
    if (!lv) return;
    if (value)
        lv->SetItemFocused(this);
    else if (lv->ItemFocused() == this)
        lv->SetItemFocused(nullptr);
}

// Reported as ctState, the same kind used for the state image and for selection, so an OnChange
// handler cannot tell the three apart by the kind alone.
void TListItem::SetChecked(bool value) {
    if (value == FChecked) return;
    FChecked = value;
    if (TCustomListView* lv = ListView()) lv->Change(this, ctState);
}

// Column 0 is the caption and column n is sub-item n - 1. With caption "a" and the single sub-item
// "b", columns 0, 1 and 2 give "a", "b" and an empty string, so a row may have fewer texts than
// there are columns.
std::string TListItem::ColumnText(int column) const {
    if (column <= 0) return FCaption;
    return column - 1 < FSubItems->Count() ? FSubItems->Get(column - 1) : std::string();
}

bool TListItem::EditCaption() {
    TCustomListView* lv = ListView();
    return lv && lv->BeginEdit(this);
}

// Destroys this object through its list, so the caller must not use the item afterwards. A
// detached item is left alone.
void TListItem::Delete() {
    int i = Index();
    if (i >= 0) FOwner->Delete(i);
}

// Goes through the setters, so handlers may refuse single values and the view stays informed.
// FData is copied as a bare pointer, which leaves both items pointing at the same object.
// Selection and focus are not copied.
void TListItem::Assign(const TPersistent* source) {
    if (source && source->Is<TListItem>()) {
        const auto* s = static_cast<const TListItem*>(source);
        SetCaption(s->FCaption);
        FSubItems->Assign(s->FSubItems.get());
        FData = s->FData;
        SetImageIndex(s->FImageIndex);
        SetStateIndex(s->FStateIndex);
        SetChecked(s->FChecked);
        return;
    }
    TPersistent::Assign(source);
}

// ---- TListItems -------------------------------------------------------------------------------

const TClassInfo& TListItems::StaticClassInfo() {
    static const TClassInfo info("TListItems", &TPersistent::StaticClassInfo(), TClassDescription{});
    return info;
}

TListItems::TListItems(TCustomListView* owner) : FOwner(owner) {}

// The items are owned here as raw pointers. Each is detached before it is deleted, so nothing it
// does while being destroyed can reach the view, and OnDeletion is not raised on this path.
TListItems::~TListItems() {
    FClearing = true;
    for (TListItem* item : FItems) {
        item->FOwner = nullptr;
        delete item;
    }
}

TPersistent* TListItems::GetOwner() const {
    return FOwner;
}

TListItem* TListItems::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FItems[static_cast<std::size_t>(index)];
}

// The caller must have checked index. The hint is set before ItemInserted because a sorted view
// looks up the item's position there and may move it at once, so on return the item need not be at
// index.
TListItem* TListItems::InsertItem(int index) {
    auto* item = new TListItem(this);
    FItems.insert(FItems.begin() + index, item);
    item->FIndexHint = index;
    if (FOwner) FOwner->ItemInserted(item);
    return item;
}

TListItem* TListItems::Add() {
    return InsertItem(Count());
}

TListItem* TListItems::Insert(int index) {
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return InsertItem(index);
}

TListItem* TListItems::AddRow(const std::vector<std::string>& texts) {
    // Fill the texts before the item joins the list, so a sorted view places it once.
    BeginUpdate();
    TListItem* item = nullptr;
    try {
        // The item enters the list here and OnInsert runs before its texts are filled in. As the
        // update count is above zero, a sorted view only sets FSortPending and does not place the
        // item yet.
        item = Add();
        // Writing the field skips OnChanging and the measuring, sorting and reporting in
        // SetCaption; the steps after the try block do that once for the whole row.
        if (!texts.empty()) item->FCaption = texts.front();
        item->FSubItems->BeginUpdate();
        for (std::size_t i = 1; i < texts.size(); ++i) item->FSubItems->Add(texts[i]);
        item->FSubItems->EndUpdate();
    } catch (...) {
        // Without this the count would stay above zero after an exception, and the view would go
        // on holding back OnChange and sorting.
        EndUpdate();
        throw;
    }
    if (FOwner) FOwner->MeasureItem(item);
    // The count is lowered by hand because EndUpdate would find FSortPending set and sort the
    // whole list. Inside an outer BeginUpdate the count stays above zero, the flag stays set and
    // the outer EndUpdate does the sorting.
    --FUpdateCount;
    if (FUpdateCount == 0 && FOwner) {
        // Only this item is out of place: move it rather than sort everything.
        FOwner->FSortPending = false;
        // FUpdateCount must be zero by now, or Reposition would only set FSortPending again. Among
        // 1000 sorted rows its binary search needs about 10 comparisons.
        if (FOwner->FSortType != stNone) FOwner->Reposition(item);
        FOwner->Change(item, ctText);
        FOwner->EndUpdateItems();
    }
    return item;
}

// OnDeletion runs from ItemDeleting while the item is still in the list, so a handler can read its
// index and texts. The index is used again afterwards, so the handler must not add or remove
// items. A bad index throws before anything changes.
void TListItems::Delete(int index) {
    TListItem* item = Item(index);
    if (FOwner) FOwner->ItemDeleting(item);
    FItems.erase(FItems.begin() + index);
    item->FOwner = nullptr;
    delete item;
    if (FOwner) FOwner->Invalidate();
}

void TListItems::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    // FClearing keeps CanChange from asking OnChanging about items that are going away, while
    // OnDeletion still runs for each one. Deleting from the end means no remaining item has to
    // shift. If a handler throws, the flag is reset and the items not yet deleted stay.
    FClearing = true;
    try {
        while (!FItems.empty()) Delete(Count() - 1);
    } catch (...) {
        FClearing = false;
        EndUpdate();
        throw;
    }
    FClearing = false;
    EndUpdate();
}

int TListItems::IndexOf(const TListItem* item) const {
    if (!item || item->FOwner != this) return -1;
    return item->Index();
}

// Calls nest. While the count is above zero OnChange is dropped, not queued, and item placement
// waits; OnChanging, OnInsert, OnDeletion and OnSelectItem still run.
void TListItems::BeginUpdate() {
    ++FUpdateCount;
}

void TListItems::EndUpdate() {
    // An unmatched call is ignored, so the count cannot go below zero.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0 && FOwner) FOwner->EndUpdateItems();
}

void TListItems::Assign(const TPersistent* source) {
    if (source && source->Is<TListItems>()) {
        const auto* s = static_cast<const TListItems*>(source);
        // Assigning a list to itself must stop here, because Clear would delete the very items
        // that are about to be copied.
        if (s == this) return;
        WithinUpdate(*this, [&] {
            Clear();
            for (TListItem* item : s->FItems) Add()->Assign(item);
        });
        return;
    }
    TPersistent::Assign(source);
}

// ---- TIconOptions -----------------------------------------------------------------------------

const TClassInfo& TIconOptions::StaticClassInfo() {
    static const TClassInfo info(
        "TIconOptions", &TPersistent::StaticClassInfo(),
        DescribeClass<TIconOptions>([](TClassBuilder<TIconOptions>& c) {
            c.Enum("Arrangement", IconArrangementTypeInfo(), &TIconOptions::Arrangement,
                   &TIconOptions::SetArrangement);
            c.Boolean("AutoArrange", &TIconOptions::AutoArrange, &TIconOptions::SetAutoArrange);
            c.Boolean("WrapText", &TIconOptions::WrapText, &TIconOptions::SetWrapText);
        }));
    return info;
}

TPersistent* TIconOptions::GetOwner() const {
    return FOwner;
}

void TIconOptions::SetArrangement(TIconArrangement a) {
    if (a == FArrangement) return;
    FArrangement = a;
    if (FOwner) FOwner->Changed("IconOptions");
}

void TIconOptions::SetAutoArrange(bool value) {
    if (value == FAutoArrange) return;
    FAutoArrange = value;
    if (FOwner) FOwner->Changed("IconOptions");
}

// Copies the three fields directly so that the view is notified once, not once per option.
void TIconOptions::Assign(const TPersistent* source) {
    if (source && source->Is<TIconOptions>()) {
        const auto* s = static_cast<const TIconOptions*>(source);
        FArrangement = s->FArrangement;
        FAutoArrange = s->FAutoArrange;
        FWrapText = s->FWrapText;
        if (FOwner) FOwner->Changed("IconOptions");
        return;
    }
    TPersistent::Assign(source);
}

// ---- TCustomListView --------------------------------------------------------------------------

const TClassInfo& TCustomListView::StaticClassInfo() {
    using L = TCustomListView;
    static const TClassInfo info(
        "TCustomListView", &TCustomControl::StaticClassInfo(), DescribeClass<L>([](TClassBuilder<L>& c) {
            c.Boolean("Checkboxes", &L::Checkboxes, &L::SetCheckboxes);
            c.Boolean("ColumnClick", &L::ColumnClick, &L::SetColumnClick);
            c.Object("Columns", &L::Columns, &L::SetColumns);
            c.Boolean("GridLines", &L::GridLines, &L::SetGridLines);
            c.Boolean("HideSelection", &L::HideSelection, &L::SetHideSelection);
            c.Boolean("HotTrack", &L::HotTrack, &L::SetHotTrack);
            c.Object("IconOptions", &L::IconOptions, &L::SetIconOptions);
            c.Object("Items", &L::Items, &L::SetItems);
            c.Object("LargeImages", &L::LargeImages, &L::SetLargeImages);
            c.Boolean("MultiSelect", &L::MultiSelect, &L::SetMultiSelect);
            c.Boolean("ReadOnly", &L::ReadOnly, &L::SetReadOnly);
            c.Boolean("RowSelect", &L::RowSelect, &L::SetRowSelect);
            c.Boolean("ShowColumnHeaders", &L::ShowColumnHeaders, &L::SetShowColumnHeaders);
            c.Object("SmallImages", &L::SmallImages, &L::SetSmallImages);
            c.Enum("SortType", SortTypeTypeInfo(), &L::SortType, &L::SetSortType);
            c.Object("StateImages", &L::StateImages, &L::SetStateImages);
            c.Enum("ViewStyle", ViewStyleTypeInfo(), &L::ViewStyle, &L::SetViewStyle);
            c.Event("OnChange", "TLVChangeEvent", &L::OnChange);
            c.Event("OnChanging", "TLVChangingEvent", &L::OnChanging);
            c.Event("OnColumnClick", "TLVColumnClickEvent", &L::OnColumnClick);
            c.Event("OnCompare", "TLVCompareEvent", &L::OnCompare);
            c.Event("OnDeletion", "TLVDeletedEvent", &L::OnDeletion);
            c.Event("OnEdited", "TLVEditedEvent", &L::OnEdited);
            c.Event("OnEditing", "TLVEditingEvent", &L::OnEditing);
            // OnInsert shares its event type with OnDeletion, since both pass just the view and
            // the item.
            c.Event("OnInsert", "TLVDeletedEvent", &L::OnInsert);
            c.Event("OnSelectItem", "TLVSelectItemEvent", &L::OnSelectItem);
        }));
    return info;
}

// The three helper objects get a pointer back to the view while it is still being constructed, and
// they must not outlive it.
TCustomListView::TCustomListView(TComponent* owner)
    : TCustomControl(owner),
      FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)),
      FIconOptions(std::make_unique<TIconOptions>(this)) {
    SetBounds(0, 0, 250, 150);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
}

TCustomListView::~TCustomListView() {
    // These two point into the item list without owning anything, so they are cleared before the
    // items are destroyed.
    FEditing = nullptr;
    FFocused = nullptr;
    FItems.reset();
    FColumns.reset();
}

void TCustomListView::Changed(std::string_view property) {
    PeerPropertyChanged(property);
    Invalidate();
}

void TCustomListView::SetViewStyle(TViewStyle style) {
    if (style == FViewStyle) return;
    FViewStyle = style;
    // How many items share a row depends on the style, so the old scroll position would not carry
    // over.
    FTopIndex = 0;
    Changed("ViewStyle");
}

void TCustomListView::SetMultiSelect(bool value) {
    if (value == FMultiSelect) return;
    FMultiSelect = value;
    if (!value && FSelCount > 1) {
        // Keep the focused (or else the first) selected item only.
        TListItem* keep = (FFocused && FFocused->FSelected) ? FFocused : Selected();
        for (TListItem* item : FItems->FItems)
            if (item != keep && item->FSelected) ItemSelectChanged(item, false);
    }
    Changed("MultiSelect");
}

void TCustomListView::SetRowSelect(bool value) {
    if (value == FRowSelect) return;
    FRowSelect = value;
    Changed("RowSelect");
}

void TCustomListView::SetShowColumnHeaders(bool value) {
    if (value == FShowColumnHeaders) return;
    FShowColumnHeaders = value;
    Changed("ShowColumnHeaders");
}

void TCustomListView::SetHideSelection(bool value) {
    if (value == FHideSelection) return;
    FHideSelection = value;
    Changed("HideSelection");
}

void TCustomListView::SetGridLines(bool value) {
    if (value == FGridLines) return;
    FGridLines = value;
    Changed("GridLines");
}

void TCustomListView::SetCheckboxes(bool value) {
    if (value == FCheckboxes) return;
    FCheckboxes = value;
    Changed("Checkboxes");
}

void TCustomListView::SetSortType(TSortType type) {
    if (type == FSortType) return;
    FSortType = type;
    // Sorts at once, even inside an update. Switching to stNone leaves the items in the order they
    // have.
    if (type != stNone) AlphaSort();
    Changed("SortType");
}

namespace {
// The view does not own its image lists. It registers with the new one for the notice that
// Notification answers by clearing the pointer, and withdraws from the old one first.
void SetImages(TCustomListView* self, TImageList*& field, TImageList* images) {
    if (field == images) return;
    if (field) field->RemoveFreeNotification(self);
    field = images;
    if (field) field->FreeNotification(self);
}
}  // namespace

void TCustomListView::SetLargeImages(TImageList* images) {
    SetImages(this, FLargeImages, images);
    Changed("LargeImages");
}

void TCustomListView::SetSmallImages(TImageList* images) {
    SetImages(this, FSmallImages, images);
    Changed("SmallImages");
}

void TCustomListView::SetStateImages(TImageList* images) {
    SetImages(this, FStateImages, images);
    Changed("StateImages");
}

void TCustomListView::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    // These are separate tests, not an else chain, because one image list may be used for more
    // than one purpose and each pointer to it must be cleared.
    if (component == FLargeImages) FLargeImages = nullptr;
    if (component == FSmallImages) FSmallImages = nullptr;
    if (component == FStateImages) FStateImages = nullptr;
}

// ---- selection ----

TListItem* TCustomListView::Selected() const {
    // FSelCount must equal the number of items with FSelected set; it saves the scan when nothing
    // is selected. With several selected, the first in list order is returned.
    if (FSelCount == 0) return nullptr;
    for (TListItem* item : FItems->FItems)
        if (item->FSelected) return item;
    return nullptr;
}

// Makes item the only selected one and the start for later Shift selections. Null clears the
// selection but leaves focus and anchor as they are, and an item of another list is ignored. The
// focus moves even when OnChanging refuses the selection.
void TCustomListView::SetSelected(TListItem* item) {
    if (item && item->ListView() != this) return;
    for (TListItem* other : FItems->FItems)
        if (other != item && other->FSelected) ItemSelectChanged(other, false);
    if (item) {
        if (!item->FSelected) ItemSelectChanged(item, true);
        SetItemFocused(item);
        FAnchor = item->Index();
    }
}

int TCustomListView::ItemIndex() const {
    TListItem* item = Selected();
    return item ? item->Index() : -1;
}

// An index out of range clears the selection; it does not throw.
void TCustomListView::SetItemIndex(int index) {
    SetSelected(index >= 0 && index < FItems->Count() ? FItems->Item(index) : nullptr);
}

void TCustomListView::SetItemFocused(TListItem* item) {
    if (item && item->ListView() != this) return;
    if (item == FFocused) return;
    FFocused = item;
    Invalidate();
}

// Pass the previous result to walk the selection. With rows 1 and 4 selected, null gives row 1,
// row 1 gives row 4, and row 4 gives null.
TListItem* TCustomListView::GetNextSelected(TListItem* start) const {
    int from = start ? start->Index() + 1 : 0;
    for (int i = std::max(from, 0); i < FItems->Count(); ++i)
        if (FItems->FItems[static_cast<std::size_t>(i)]->FSelected)
            return FItems->FItems[static_cast<std::size_t>(i)];
    return nullptr;
}

void TCustomListView::ClearSelection() {
    for (TListItem* item : FItems->FItems)
        if (item->FSelected) ItemSelectChanged(item, false);
}

void TCustomListView::SelectAll() {
    // Without multi-select each newly selected item would deselect the one before, ending with
    // just the last.
    if (!FMultiSelect) return;
    for (TListItem* item : FItems->FItems)
        if (!item->FSelected) ItemSelectChanged(item, true);
}

// Selection changes with events pass through here, in the order OnChanging, OnChange,
// OnSelectItem. In single-select mode the others are deselected first; that nested call passes
// false, so it goes no deeper. Callers loop over the item vector while these events run, so
// handlers must not add or delete items.
void TCustomListView::ItemSelectChanged(TListItem* item, bool selected) {
    if (item->FSelected == selected) return;
    if (!CanChange(item, ctState)) return;
    if (selected && !FMultiSelect) {
        for (TListItem* other : FItems->FItems)
            if (other != item && other->FSelected) ItemSelectChanged(other, false);
    }
    item->FSelected = selected;
    FSelCount += selected ? 1 : -1;
    Change(item, ctState);
    OnSelectItem(this, item, selected);
}

bool TCustomListView::CanChange(TListItem* item, TItemChange change) {
    bool allow = true;
    // allow starts as true, so a handler must clear it to refuse the change.
    if (!FItems->FClearing) OnChanging(this, item, change, allow);
    return allow;
}

void TCustomListView::Change(TListItem* item, TItemChange change) {
    if (FItems->Updating()) return;
    OnChange(this, item, change);
    Invalidate();
}

// ---- adding, removing, sorting ----

void TCustomListView::ItemInserted(TListItem* item) {
    // Inside an update a sorted view only notes that a sort is due. Otherwise the item is placed
    // before OnInsert runs, so the handler sees its sorted position.
    if (FItems->Updating()) {
        if (FSortType != stNone) FSortPending = true;
    } else if (FSortType != stNone) {
        Reposition(item);
    }
    OnInsert(this, item);
    Invalidate();
}

// Removes what the view knows about the item before it goes. A running edit is dropped without
// OnEdited, and the selection flag and FSelCount are corrected directly, without selection events.
void TCustomListView::ItemDeleting(TListItem* item) {
    if (item == FEditing) {
        FEditing = nullptr;
        FEditText.clear();
    }
    if (item == FFocused) FFocused = nullptr;
    if (item->FSelected) {
        item->FSelected = false;
        --FSelCount;
    }
    // FAnchor is an index, and deleting shifts the rows after it: with anchor 5, removing row 2
    // would leave it on the former row 6. -1 makes the next Shift action choose a new anchor.
    FAnchor = -1;
    // Auto-sized columns may shrink; they are measured again when next read.
    for (int c = 0; c < FColumns->Count(); ++c)
        if (FColumns->Items(c)->FAutoSize) FWidthsPending = true;
    OnDeletion(this, item);
}

// The row is moved before the change is reported, so an OnChange handler sees its new index.
void TCustomListView::ItemTextChanged(TListItem* item) {
    MeasureItem(item);
    if (SortsByText()) Reposition(item);
    Change(item, ctText);
}

void TCustomListView::MeasureItem(const TListItem* item) {
    if (FWidthsPending) return;  // a full measure follows anyway
    for (int c = 0; c < FColumns->Count(); ++c) {
        TListColumn* col = FColumns->Items(c);
        // This can only widen a column. If a text shrinks from 100 to 40 pixels, the width stays
        // 112 until a full measure, because another row might still need it and finding out would
        // mean a scan.
        if (col->FAutoSize) col->FAutoWidth = std::max(col->FAutoWidth, CellTextWidth(item->ColumnText(c)));
    }
}

// Starts from 0, so unlike MeasureItem it can also make columns narrower. It measures one text per
// item for each auto-sized column, which is why it waits until a width is read. An empty list
// gives 0, and Width then falls back on the caption.
void TCustomListView::UpdateColumnWidths() {
    FWidthsPending = false;
    for (int c = 0; c < FColumns->Count(); ++c) {
        TListColumn* col = FColumns->Items(c);
        if (!col->FAutoSize) continue;
        int w = 0;
        for (TListItem* item : FItems->FItems) w = std::max(w, CellTextWidth(item->ColumnText(c)));
        col->FAutoWidth = w;
    }
}

// Adds the margin for both sides together: a 40 pixel text needs 52, and Paint takes 6 off at each
// side, which leaves 40 for the text.
int TCustomListView::CellTextWidth(std::string_view text) const {
    return WidgetSet().TextWidth(*Font(), text) + kCellMargin;
}

// Moves one item to its sorted place by binary search, which works only if the other items are
// already in CompareItems order. An item renamed to C beside A, C, C, E goes to index 3, after its
// equals.
void TCustomListView::Reposition(TListItem* item) {
    if (FSortType == stNone) return;
    if (FItems->Updating()) {
        FSortPending = true;
        return;
    }
    auto& items = FItems->FItems;
    int index = item->Index();
    if (index < 0) return;
    // The item is out of the vector while the comparisons run, so an OnCompare handler that asks
    // for its Index gets -1.
    items.erase(items.begin() + index);
    // The others are in order: the item goes after its equals, as a stable sort would put it.
    auto pos = std::upper_bound(items.begin(), items.end(), item,
                                [this](TListItem* a, TListItem* b) { return CompareItems(a, b, 0) < 0; });
    pos = items.insert(pos, item);
    item->FIndexHint = static_cast<int>(pos - items.begin());
    FAnchor = -1;
}

void TCustomListView::EndUpdateItems() {
    if (FSortPending) {
        // Cleared before sorting, and cleared even if the sort type has become stNone since the
        // flag was set.
        FSortPending = false;
        if (FSortType != stNone) AlphaSort();
    }
    Invalidate();
}

// An OnCompare handler replaces the caption order completely. A result left at 0 means equal, and
// the stable sort then keeps the items as they were. data is 0 unless the call comes from
// CustomSort.
int TCustomListView::CompareItems(TListItem* a, TListItem* b, int data) {
    if (OnCompare) {
        int result = 0;
        OnCompare(this, a, b, data, result);
        return result;
    }
    return CompareText(a->FCaption, b->FCaption);
}

// compare must give a consistent ordering, as std::stable_sort requires. Only pointers move, so
// the focused item stays the same object, but the anchor is an index and is dropped. Rewriting the
// hints lets Index answer without a search afterwards.
void TCustomListView::SortNow(const std::function<int(TListItem*, TListItem*)>& compare) {
    auto& items = FItems->FItems;
    TListItem* editing = FEditing;
    std::stable_sort(items.begin(), items.end(),
                     [&](TListItem* a, TListItem* b) { return compare(a, b) < 0; });
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->FIndexHint = static_cast<int>(i);
    FEditing = editing;
    FAnchor = -1;
    Invalidate();
}

bool TCustomListView::AlphaSort() {
    SortNow([this](TListItem* a, TListItem* b) { return CompareItems(a, b, 0); });
    return true;
}

// Sorts once and leaves FSortType alone. In a view that also has a sort type, later changes place
// items by CompareItems with data 0, not by the order given here.
bool TCustomListView::CustomSort(const TLVCompare& compare, int data) {
    if (compare)
        SortNow([&](TListItem* a, TListItem* b) { return compare(a, b, data); });
    else
        SortNow([this, data](TListItem* a, TListItem* b) { return CompareItems(a, b, data); });
    return true;
}

TListItem* TCustomListView::FindCaption(int startIndex, std::string_view value, bool partial, bool inclusive,
                                        bool wrap) const {
    int n = FItems->Count();
    if (n == 0) return nullptr;
    // With 5 items, startIndex 2, not inclusive and wrapping, the search visits 3, 4, 0, 1, 2, so
    // the start item is tried last. A startIndex of -1 searches from the top in either mode.
    int first = inclusive ? startIndex : startIndex + 1;
    if (first < 0) first = 0;
    auto matches = [&](const TListItem* item) {
        if (partial) return StartsText(value, item->FCaption);
        return SameText(value, item->FCaption);
    };
    for (int i = first; i < n; ++i)
        if (matches(FItems->FItems[static_cast<std::size_t>(i)]))
            return FItems->FItems[static_cast<std::size_t>(i)];
    if (wrap)
        for (int i = 0; i < std::min(first, n); ++i)
            if (matches(FItems->FItems[static_cast<std::size_t>(i)]))
                return FItems->FItems[static_cast<std::size_t>(i)];
    return nullptr;
}

// Walks the list in the same order as FindCaption but compares pointers only. A null data finds
// the first item that has no data set.
TListItem* TCustomListView::FindData(int startIndex, const void* data, bool inclusive, bool wrap) const {
    int n = FItems->Count();
    int first = std::max(inclusive ? startIndex : startIndex + 1, 0);
    for (int i = first; i < n; ++i)
        if (FItems->FItems[static_cast<std::size_t>(i)]->FData == data)
            return FItems->FItems[static_cast<std::size_t>(i)];
    if (wrap)
        for (int i = 0; i < std::min(first, n); ++i)
            if (FItems->FItems[static_cast<std::size_t>(i)]->FData == data)
                return FItems->FItems[static_cast<std::size_t>(i)];
    return nullptr;
}

// ---- editing ----

bool TCustomListView::BeginEdit(TListItem* item) {
    if (!item || item->ListView() != this || FReadOnly) return false;
    // The edit in progress is accepted first, as there is one FEditing and one FEditText for the
    // whole view.
    if (FEditing) EndEdit(true);
    bool allow = true;
    OnEditing(this, item, allow);
    if (!allow) return false;
    FEditing = item;
    FEditText = item->FCaption;
    PeerPropertyChanged("Editing");
    return true;
}

void TCustomListView::EndEdit(bool accept) {
    TListItem* item = FEditing;
    if (!item) return;
    // Cleared before any handler runs, so a nested EndEdit returns at once. The text moves to a
    // local for the same reason: a handler may start another edit, which overwrites FEditText.
    FEditing = nullptr;
    std::string text = std::move(FEditText);
    FEditText.clear();
    PeerPropertyChanged("Editing");
    if (!accept) return;
    // The item keeps its old caption while the handler runs, so it can compare and refuse; a
    // handler that raises leaves the caption as it was.
    OnEdited(this, item, text);
    // SetCaption still asks OnChanging and may move the row in a sorted view.
    if (item->ListView() == this) item->SetCaption(text);
}

// ---- columns ----

void TCustomListView::ColumnHeaderClick(int index) {
    if (index < 0 || index >= FColumns->Count()) return;
    ColumnClicked(FColumns->Items(index));
}

// A click sorts nothing by itself; that is left to the handler.
void TCustomListView::ColumnClicked(TListColumn* column) {
    if (FColumnClick) OnColumnClick(this, column);
}

// ---- geometry ----

int TCustomListView::ItemHeight() const {
    // Small images can raise the row: a 16 pixel text gives 20, and with 20 pixel images the row
    // becomes 22. The icon style is left out, as it draws the large images.
    int h = WidgetSet().TextHeight(*Font(), "Wg") + 4;
    if (FSmallImages && (FViewStyle != vsIcon)) h = std::max(h, FSmallImages->Height() + 2);
    return h;
}

// Returns 0 when no header is shown, so the row geometry can use it in the other styles too.
int TCustomListView::HeaderHeight() const {
    return (FViewStyle == vsReport && FShowColumnHeaders) ? WidgetSet().TextHeight(*Font(), "Wg") + 8 : 0;
}

void TCustomListView::SetTopIndex(int index) {
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs its
    // bounds in order.
    FTopIndex = std::clamp(index, 0, std::max(FItems->Count() - 1, 0));
    Invalidate();
}

// Gives a position relative to the scroll position, so items above the top get a negative Top. In
// the icon style with a 250 pixel wide client, 3 cells fit in a row; item 7 with FTopIndex 3 is in
// row 2 - 1 = 1 and column 1, at Left 75 and Top 70.
TRect TCustomListView::ItemRect(int index) const {
    TRect client = ClientRect();
    if (FViewStyle == vsIcon || FViewStyle == vsSmallIcon) {
        int cellW = FViewStyle == vsIcon ? kIconCellWidth : 150;
        int cellH = FViewStyle == vsIcon ? kIconCellHeight : ItemHeight();
        // At least one cell per row, or a client narrower than a cell would lead to a division by
        // zero.
        int perRow = std::max(client.Width() / cellW, 1);
        int row = index / perRow - FTopIndex / perRow;
        int col = index % perRow;
        return Bounds(col * cellW, row * cellH, cellW, cellH);
    }
    int width = client.Width();
    if (FViewStyle == vsReport) {
        int total = 0;
        for (int c = 0; c < FColumns->Count(); ++c) total += FColumns->Items(c)->Width();
        if (total > 0) width = total;
    }
    int h = ItemHeight();
    return Bounds(0, HeaderHeight() + (index - FTopIndex) * h, width, h);
}

TListItem* TCustomListView::GetItemAt(int x, int y) const {
    TPoint p{x, y};
    if (y < HeaderHeight()) return nullptr;
    if (FViewStyle == vsReport || FViewStyle == vsList) {
        int h = ItemHeight();
        // Finds the row by division: with a header of 24, rows of 20, FTopIndex 2 and y 70, it is
        // 2 + 46 / 20 = 4. The header test above has ruled out a negative difference. The icon
        // styles cannot use this and test the rectangles one by one.
        int index = FTopIndex + (y - HeaderHeight()) / h;
        if (index < 0 || index >= FItems->Count()) return nullptr;
        TRect r = ItemRect(index);
        // Without row select only the first column answers a click.
        if (FViewStyle == vsReport && !FRowSelect && FColumns->Count() > 0)
            r.Right = r.Left + FColumns->Items(0)->Width();
        return r.Contains(p) ? FItems->Item(index) : nullptr;
    }
    for (int i = FTopIndex; i < FItems->Count(); ++i)
        if (ItemRect(i).Contains(p)) return FItems->Item(i);
    return nullptr;
}

// ---- input ----

void TCustomListView::SelectRange(int from, int to) {
    // Swapping lets a range run upwards too: 5 to 2 selects rows 2 to 5. Rows outside it are
    // deselected, and only rows whose state differs raise events.
    if (from > to) std::swap(from, to);
    for (int i = 0; i < FItems->Count(); ++i) {
        TListItem* item = FItems->FItems[static_cast<std::size_t>(i)];
        bool want = i >= from && i <= to;
        if (item->FSelected != want) ItemSelectChanged(item, want);
    }
}

// The index is clamped, so callers may pass a target beyond either end. With Shift the anchor
// stays where it is, so repeated moves grow or shrink the range from the same end; a plain move
// sets a new anchor through SetSelected.
void TCustomListView::MoveFocusTo(int index, TShiftState shift) {
    int n = FItems->Count();
    if (n == 0) return;
    index = std::clamp(index, 0, n - 1);
    TListItem* item = FItems->Item(index);
    if (FMultiSelect && (shift & ssShift)) {
        if (FAnchor < 0) FAnchor = FFocused ? FFocused->Index() : index;
        SelectRange(FAnchor, index);
    } else if (FMultiSelect && (shift & ssCtrl)) {
        // Ctrl moves the focus only; Space then toggles.
    } else {
        SetSelected(item);
    }
    SetItemFocused(item);
    // Scrolls just far enough to show the row. A client height of 150 with a header of 24 and rows
    // of 20 shows 6 whole rows; moving to row 9 from top 0 sets the top to 9 - 6 + 1 = 4.
    int visible = std::max((ClientHeight() - HeaderHeight()) / std::max(ItemHeight(), 1), 1);
    if (index < FTopIndex) FTopIndex = index;
    if (index >= FTopIndex + visible) FTopIndex = index - visible + 1;
}

void TCustomListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (CanFocus() && !Focused()) SetFocus();
    // Must come before GetItemAt: accepting the edit may re-sort the list and put another item
    // under the mouse.
    if (FEditing) EndEdit(true);
    TListItem* item = GetItemAt(x, y);
    if (button == mbLeft) {
        if (!item) {
            // A click on empty space clears the selection, but not with Ctrl or Shift, where the
            // user is extending it.
            if (!(shift & (ssCtrl | ssShift))) ClearSelection();
        } else if (FMultiSelect && (shift & ssCtrl)) {
            ItemSelectChanged(item, !item->FSelected);
            SetItemFocused(item);
            FAnchor = item->Index();
        } else if (FMultiSelect && (shift & ssShift)) {
            if (FAnchor < 0) FAnchor = FFocused ? FFocused->Index() : item->Index();
            SelectRange(FAnchor, item->Index());
            SetItemFocused(item);
        } else {
            SetSelected(item);
        }
    } else if (button == mbRight && item && !item->FSelected) {
        // A right click on an unselected item selects it; on a selected one it leaves a multiple
        // selection as it is.
        SetSelected(item);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

// Return and Escape are claimed only during an edit, where they accept or cancel it.
bool TCustomListView::WantsKey(int key, TShiftState shift) const {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_HOME ||
           key == VK_END || key == VK_PRIOR || key == VK_NEXT ||
           (FEditing && (key == VK_RETURN || key == VK_ESCAPE));
}

void TCustomListView::KeyDown(int& key, TShiftState shift) {
    if (FEditing) {
        // Setting key to 0 marks it as handled. Other keys are left untouched during an edit and
        // do not move the selection.
        if (key == VK_RETURN || key == VK_ESCAPE) {
            EndEdit(key == VK_RETURN);
            key = 0;
        }
        return;
    }
    int n = FItems->Count();
    // With nothing focused cur is -1, so Up and Down both lead to row 0. Targets may run past the
    // ends: at row 2 with a page of 6, page up gives -4, which MoveFocusTo clamps to 0.
    int cur = FFocused ? FFocused->Index() : -1;
    int page = std::max((ClientHeight() - HeaderHeight()) / std::max(ItemHeight(), 1), 1);
    int target = -2;
    switch (key) {
        case VK_UP:
        case VK_LEFT:
            target = cur < 0 ? 0 : cur - 1;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            target = cur + 1;
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = n - 1;
            break;
        case VK_PRIOR:
            target = cur - page;
            break;
        case VK_NEXT:
            target = cur + page;
            break;
        case VK_SPACE:
            // Completes Ctrl navigation: Ctrl with an arrow moves the focus without selecting, and
            // Ctrl with Space toggles the focused item and anchors later Shift ranges there. Space
            // without Ctrl is left unhandled.
            if (FFocused && FMultiSelect && (shift & ssCtrl)) {
                ItemSelectChanged(FFocused, !FFocused->FSelected);
                FAnchor = cur;
                key = 0;
            }
            return;
        case 'A':
            if ((shift & ssCtrl) && FMultiSelect) {
                SelectAll();
                key = 0;
            }
            return;
        default:
            return;
    }
    if (n > 0) MoveFocusTo(target, shift);
    key = 0;
}

void TCustomListView::FontChanged() {
    TCustomControl::FontChanged();
    // The stored widths are pixels measured in the old font.
    FWidthsPending = true;
}

// ---- painting ----

void TCustomListView::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    TRect client = ClientRect();
    canvas->SetFont(Font());
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
    // HideSelection affects the drawing only: without the keyboard focus the items stay selected
    // but are painted as normal rows.
    bool showSelection = !FHideSelection || Focused();
    int header = HeaderHeight();
    if (header > 0) {
        int x = 0;
        canvas->Brush()->SetColor(clBtnFace);
        for (int c = 0; c < FColumns->Count(); ++c) {
            TListColumn* col = FColumns->Items(c);
            TRect r = Bounds(x, 0, col->Width(), header);
            canvas->FillRect(r);
            TRect text = Rect(r.Left + kCellMargin / 2, r.Top, r.Right - kCellMargin / 2, r.Bottom);
            canvas->DrawText(col->Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            x += col->Width();
        }
    }
    for (int i = FTopIndex; i < FItems->Count(); ++i) {
        TRect r = ItemRect(i);
        // Row tops never decrease with the index, in the grid styles as well, so no later item can
        // be visible.
        if (r.Top >= client.Bottom) break;
        TListItem* item = FItems->Item(i);
        bool highlight = item->FSelected && showSelection;
        canvas->Brush()->SetColor(highlight ? clHighlight : Color());
        // Set again for each row, because the row before may have left the highlight colours on
        // the canvas.
        canvas->Font()->SetColor(highlight ? clHighlightText : Font()->Color());
        if (FViewStyle == vsReport && FColumns->Count() > 0) {
            int x = 0;
            for (int c = 0; c < FColumns->Count(); ++c) {
                TListColumn* col = FColumns->Items(c);
                TRect cell = Bounds(x, r.Top, col->Width(), r.Height());
                if (highlight && (FRowSelect || c == 0)) canvas->FillRect(cell);
                int left = cell.Left + kCellMargin / 2;
                // Only the first column shows the item's image, and a negative index means none. A
                // 16 pixel image moves the start of the text from 6 to 24.
                if (c == 0 && FSmallImages && item->FImageIndex >= 0) {
                    FSmallImages->Draw(canvas, left, cell.Top + 1, item->FImageIndex);
                    left += FSmallImages->Width() + 2;
                }
                unsigned align = col->Alignment() == taRightJustify ? DT_RIGHT
                                 : col->Alignment() == taCenter     ? DT_CENTER
                                                                    : DT_LEFT;
                TRect text = Rect(left, cell.Top, cell.Right - kCellMargin / 2, cell.Bottom);
                canvas->DrawText(item->ColumnText(c), text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                x += col->Width();
            }
        } else {
            TImageList* images = FViewStyle == vsIcon ? FLargeImages : FSmallImages;
            int left = r.Left + 2;
            if (images && item->FImageIndex >= 0) {
                images->Draw(canvas, left, r.Top + 1, item->FImageIndex);
                left += images->Width() + 2;
            }
            TRect text = Rect(left, r.Top, r.Right, r.Bottom);
            // The text area starts after the image, so the highlight does not cover the icon.
            if (highlight) canvas->FillRect(text);
            canvas->DrawText(item->FCaption, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        // Drawn after the row's own fills, which would otherwise paint over it.
        if (item == FFocused && Focused()) canvas->DrawFocusRect(r);
        if (FGridLines && FViewStyle == vsReport) {
            canvas->Pen()->SetColor(clBtnFace);
            // The line uses the last pixel row inside the item, because the next item starts at
            // r.Bottom and its highlight would cover a line drawn there.
            canvas->MoveTo(r.Left, r.Bottom - 1);
            canvas->LineTo(r.Right, r.Bottom - 1);
        }
    }
}

// ---- TListView --------------------------------------------------------------------------------

const TClassInfo& TListView::StaticClassInfo() {
    // Adds only the Creatable mark to what it inherits from TCustomListView, whose own description
    // does not have it.
    static const TClassInfo info(
        "TListView", &TCustomListView::StaticClassInfo(),
        DescribeClass<TListView>([](TClassBuilder<TListView>& c) { c.Creatable(); }));
    return info;
}

TListView::TListView(TComponent* owner) : TCustomListView(owner) {}

}  // namespace kvt
