/*
 * A group box in which the user enters either a begin and end value or a list of discrete values,
 * with a third style where a check box switches between the two. The constructor builds both pages
 * once; style and check box then decide which page is in front and how the controls are placed.
 * Child events are passed on as events of the panel. The entered values travel as one delimited
 * text, written by ValueText and read by RestoreValueText. Changes of size, font or style lead to
 * LayoutFor, and leaving the panel puts the range in order through NormaliseRange.
 */
#include "controls/SelectPnl.h"

#include <algorithm>
#include <vector>

#include "controls/F2Button.h"
#include "controls/GSpdBtn.h"
#include "controls/ZelCheckBox.h"
#include "controls/ZelMaskEdit.h"
#include "i18n/CodeConverter.h"
#include "i18n/FormConversion.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/WidgetSet.h"

namespace kvt {

namespace {

// kFieldSep stands between fields, kRowEnd closes each list row and kColumnSep stands between the
// columns of a row. ValueText does not escape them, so entered texts must not contain these
// characters, and changing one makes texts written before unreadable.
constexpr char kFieldSep = '\3';
constexpr char kRowEnd = '\4';
constexpr char kColumnSep = '\1';

// n separators give n + 1 parts, so empty text yields one empty part and text ending in a
// separator yields an empty last part.
std::vector<std::string> SplitText(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t pos = text.find(sep); pos != std::string::npos; pos = text.find(sep, start)) {
        parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Field n (1-based) of a value text; beyond the end the empty text.
std::string Field(const std::vector<std::string>& fields, std::size_t n) {
    return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
}

// The entries follow the order of the targets array in ApplyChildHints. A hint belongs to a
// control by position alone, so move or add entries in both places.
const char* const kDefaultHints[] = {
    "用户自定输入方式",  "区间选择-起始信息",     "区间选择-起始信息开窗",
    "区间选择-截止信息", "区间选择-截止信息开窗", "多选-己选择的信息",
    "多选-信息开窗",     "多选-删除一笔信息",     "多选-删除己选信息",
};

void EnableTree(TWinControl* parent, bool enabled) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* child = parent->Controls(i);
        child->SetEnabled(enabled);
        if (auto* win = dynamic_cast<TWinControl*>(child)) EnableTree(win, enabled);
    }
}

// The form the panel belongs to: the first form among its owners, else the one it sits on.
TWinControl* OwningForm(const TSelectPanel* panel) {
    for (TComponent* owner = panel->Owner(); owner; owner = owner->Owner())
        if (auto* form = dynamic_cast<TCustomForm*>(owner)) return form;
    return panel->GetParentForm();
}

// Registered for the class name TSelectPanel, which is what the static_cast relies on. The words
// are converted in a copy and handed back through the setters, which refresh captions and layout
// once per list. The hints go to the converter directly, and their OnChange handler brings changes
// to the controls.
void ConvertPanel(const TCodeConverter& converter, TComponent& component, TCodeConvertKind kind) {
    auto& panel = static_cast<TSelectPanel&>(component);
    ConvertStringsLines(converter, *panel.ChildHints(), kind);
    TStringList words;
    words.Assign(panel.BeginWords());
    ConvertStringsLines(converter, words, kind);
    panel.SetBeginWords(&words);
    words.Assign(panel.FinalWords());
    ConvertStringsLines(converter, words, kind);
    panel.SetFinalWords(&words);
    panel.SetHintWord(converter.ConvertText(kind, panel.HintWord()));
    ConvertListViewTexts(converter, *panel.ListBox(), kind);
}

// The local static runs the registration once, however many panels are built. The constructor
// calls this too, so a panel created directly in code is covered without
// RegisterSelectPanelClasses.
void RegisterPanelConversion() {
    static const bool registered = [] {
        RegisterComponentConversion("TSelectPanel", &ConvertPanel);
        return true;
    }();
    (void)registered;
}

}  // namespace

void RegisterSelectPanelClasses() {
    RegisterPanelConversion();
    RegisterClass(TSelectPanel::StaticClassInfo());
    RegisterClass(TZelMaskEdit::StaticClassInfo());
    RegisterClass(TZelListView::StaticClassInfo());
    RegisterClass(TZelCheckBox::StaticClassInfo());
}

const TTypeInfo& SelectStyleTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TSelectStyle", tkEnumeration, {"sp_Range", "sp_Discrete", "sp_UserChoice"});
    return t;
}
const TTypeInfo& ValueTypeTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TValueType", tkEnumeration,
                     {"vt_String", "vt_Number", "vt_Date", "vt_Time", "vt_Float", "vt_OtherMask"});
    return t;
}
const TTypeInfo& DateTypeTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TDateType", tkEnumeration,
                     {"dt_NoneCare", "dt_YYYYMMDD", "dt_MMDDYYYY", "dt_DDMMYYYY", "dt_YYMMDD", "dt_YYYMMDD"});
    return t;
}

// Style is listed ahead of UserChoice and UseVertical, whose setters ignore a write under the
// wrong style. Code that sets the properties in this order has the style in place first, so keep
// that order when adding entries.
const TClassInfo& TSelectPanel::StaticClassInfo() {
    using P = TSelectPanel;
    static const TClassInfo info(
        "TSelectPanel", &TGroupBox::StaticClassInfo(), DescribeClass<P>([](TClassBuilder<P>& c) {
            c.Creatable();
            c.Boolean("AutoChangeDateSite", &P::AutoChangeDateSite, &P::SetAutoChangeDateSite);
            c.Object("BeginWords", &P::BeginWords, &P::SetBeginWords);
            c.Boolean("ColumnsAutoSize", &P::ColumnsAutoSize, &P::SetColumnsAutoSize);
            c.Boolean("CanOpenWin", &P::CanOpenWin, &P::SetCanOpenWin);
            c.Enum("CheckDuplicate", CheckDuplicateTypeInfo(), &P::CheckDuplicate, &P::SetCheckDuplicate);
            c.Object("ChildHints", &P::ChildHints, &P::SetChildHints);
            c.Object("ColumnCaptions", &P::ColumnCaptions, &P::SetColumnCaptions);
            c.Object("Columns", &P::Columns, &P::SetColumns);
            c.Enum("DateType", DateTypeTypeInfo(), &P::DateType, &P::SetDateType);
            c.String("DateSign", &P::DateSign, &P::SetDateSign);
            c.String("Discard", &P::Discard, &P::SetDiscard);
            c.String("EditMask", &P::EditMask, &P::SetEditMask);
            c.Object("FinalWords", &P::FinalWords, &P::SetFinalWords);
            c.Integer("GlyphIndex", &P::GlyphIndex, &P::SetGlyphIndex);
            c.String("HintWord", &P::HintWord, &P::SetHintWord);
            c.Boolean("HideSelection", &P::HideSelection, &P::SetHideSelection);
            c.Object("Items", &P::Items, &P::SetItems);
            c.Integer("OtherHeight", &P::OtherHeight, &P::SetOtherHeight);
            c.Integer("OtherWidth", &P::OtherWidth, &P::SetOtherWidth);
            c.Boolean("ShowColumnHeader", &P::ShowColumnHeader, &P::SetShowColumnHeader);
            c.Boolean("SortListBox", &P::SortListBox, &P::SetSortListBox);
            c.Enum("Style", SelectStyleTypeInfo(), &P::Style, &P::SetStyle);
            c.Boolean("UseDiscard", &P::UseDiscard, &P::SetUseDiscard);
            c.Boolean("UserChoice", &P::UserChoice, &P::SetUserChoice);
            c.Boolean("UseVertical", &P::UseVertical, &P::SetUseVertical);
            c.Enum("ValueType", ValueTypeTypeInfo(), &P::ValueType, &P::SetValueType);
            c.Event("OnOpenWinClick", "TOpenWinClickEvent", &P::OnOpenWinClick);
            c.Event("OnDeleteClick", "TDeleteClickEvent", &P::OnDeleteClick);
            c.Event("OnClearClick", "TNotifyEvent", &P::OnClearClick);
            c.Event("OnTypeClick", "TNotifyEvent", &P::OnTypeClick);
            c.Event("OnStyleChanging", "TStyleChangingEvent", &P::OnStyleChanging);
            c.Event("OnStyleChange", "TStyleChangeEvent", &P::OnStyleChange);
            c.Event("OnItemSelect", "TItemSelectEvent", &P::OnItemSelect);
            c.Event("OnItemChange", "TLVChangeEvent", &P::OnItemChange);
            c.Event("OnItemChanging", "TLVChangingEvent", &P::OnItemChanging);
        }));
    return info;
}

TSelectPanel::TSelectPanel(TComponent* owner)
    : TGroupBox(owner),
      FBeginWords(std::make_unique<TStringList>()),
      FFinalWords(std::make_unique<TStringList>()),
      FChildHints(std::make_unique<TStringList>()),
      FColumnCaptions(std::make_unique<TStringList>()) {
    RegisterPanelConversion();
    // Entry 0 is the caption for the one-row layout, entry 1 for the two-row layout. The lists are
    // filled before CreateChildren, which reads entry 1, and before the OnChange handlers are
    // attached, since ApplyChildHints needs controls that do not exist yet.
    FBeginWords->Add("起");
    FBeginWords->Add("起");
    FFinalWords->Add("止");
    FFinalWords->Add("止");
    for (const char* hint : kDefaultHints) FChildHints->Add(hint);
    FBeginWords->OnChange = MakeEvent(this, &TSelectPanel::WordsChanged);
    FFinalWords->OnChange = MakeEvent(this, &TSelectPanel::WordsChanged);
    FChildHints->OnChange = [this](TObject*) { ApplyChildHints(); };
    FColumnCaptions->OnChange = MakeEvent(this, &TSelectPanel::ColumnCaptionsChanged);

    CreateChildren();
    HookChildEvents();
    ApplyVisibility(FStyle);
    SetBounds(Left(), Top(), 353, 45);
    SizeChoiceBox();
    Layout();
}

TSelectPanel::~TSelectPanel() {
    // The children's handlers call into this panel: free them while its members still live.
    FBeginWords->OnChange = nullptr;
    FFinalWords->OnChange = nullptr;
    FChildHints->OnChange = nullptr;
    FColumnCaptions->OnChange = nullptr;
    Destroying();
    DestroyComponents();
}

void TSelectPanel::CreateChildren() {
    auto page = [this](const char* name) {
        auto* p = new TPanel(this);
        p->SetName(name);
        p->SetBevelOuter(bvNone);
        p->SetBevelInner(bvNone);
        p->SetCaption(" ");
        p->SetParent(this);
        return p;
    };
    auto label = [](TPanel* parent, const char* name, const std::string& caption) {
        auto* l = new TLabel(parent->Owner());
        l->SetName(name);
        l->SetAutoSize(true);
        l->SetCaption(caption);
        l->SetParent(parent);
        return l;
    };
    auto edit = [this](TPanel* parent, const char* name) {
        auto* e = new TZelMaskEdit(this);
        e->SetName(name);
        e->SetParent(parent);
        e->SetHeight(24);
        return e;
    };
    auto glyphButton = [](TGSpeedButton* b, TWinControl* parent, const char* name, int glyph, int images) {
        b->SetName(name);
        b->SetFlat(true);
        b->SetBounds(0, 0, 23, 23);
        b->SetGlyphIndex(glyph);
        b->SetNumGlyphs(images);
        b->SetParent(parent);
        return b;
    };

    FChoiceBox = new TZelCheckBox(this);
    FChoiceBox->SetName("ChoiceBox");
    FChoiceBox->SetParent(this);
    FChoiceBox->SetLeft(16);
    FChoiceBox->SetTop(17);
    FChoiceBox->SetCaption(FHintWord);
    FChoiceBox->SetChecked(false);

    FRangePanel = page("RangePanel");
    FBeginLabel = label(FRangePanel, "BeginLabel", FBeginWords->Strings(1));
    FedBegin = edit(FRangePanel, "edBegin");
    FBeginF2Button = new TF2Button(this);
    glyphButton(FBeginF2Button, FRangePanel, "BeginF2Button", FGlyphIndex, 1);
    FFinalLabel = label(FRangePanel, "FinalLabel", FFinalWords->Strings(1));
    FedFinal = edit(FRangePanel, "edFinal");
    FedFinal->SetHeight(FedBegin->Height());
    FFinalF2Button = new TF2Button(this);
    glyphButton(FFinalF2Button, FRangePanel, "FinalF2Button", FGlyphIndex, 1);

    FListPanel = page("ListPanel");
    FListBox = new TZelListView(this);
    FListBox->SetName("ListBox");
    FListBox->SetParent(FListPanel);
    FListBox->SetViewStyle(vsReport);
    FListBox->SetMultiSelect(true);
    FListBox->SetRowSelect(true);
    FListBox->SetReadOnly(true);
    FListBox->SetShowColumnHeaders(false);
    FListBox->SetSortType(stNone);
    FListBox->SetCursor(crHandPoint);
    FListBox->SetHideSelection(false);
    FListF2Button = new TF2Button(this);
    glyphButton(FListF2Button, FListPanel, "ListF2Button", FGlyphIndex, 1);
    FDeleteButton = glyphButton(new TGSpeedButton(this), FListPanel, "DeleteButton", 47, 1);
    // FClearButton is created last, and LayoutFor takes a null here as the sign that the children
    // are not complete. A child created after this line could be used by a layout before it
    // exists.
    FClearButton = glyphButton(new TGSpeedButton(this), FListPanel, "ClearButton", 4, 2);
}

// Takes over the children's events for the panel. Other code should attach to the panel's events,
// since assigning to one of these child events replaces the forwarding set here.
void TSelectPanel::HookChildEvents() {
    FChoiceBox->OnClick = MakeEvent(this, &TSelectPanel::ChoiceBoxClick);
    FBeginF2Button->OnClick = MakeEvent(this, &TSelectPanel::OpenWinClick);
    FFinalF2Button->OnClick = MakeEvent(this, &TSelectPanel::OpenWinClick);
    FListF2Button->OnClick = MakeEvent(this, &TSelectPanel::OpenWinClick);
    FDeleteButton->OnClick = MakeEvent(this, &TSelectPanel::DeleteClick);
    FClearButton->OnClick = MakeEvent(this, &TSelectPanel::ClearClick);

    FListBox->OnSelectItem = [this](TObject* sender, TListItem* item, bool selected) {
        OnItemSelect(sender, item, item ? item->Index() : -1, selected);
    };
    FListBox->OnChange = [this](TObject* sender, TListItem* item, TItemChange change) {
        OnItemChange(sender, item, change);
    };
    FListBox->OnChanging = [this](TObject* sender, TListItem* item, TItemChange change, bool& allow) {
        OnItemChanging(sender, item, change, allow);
    };

    // The edits and the list report themselves; every other child reports the panel, in the
    // panel's coordinates.
    for (TWinControl* input : std::vector<TWinControl*>{FedBegin, FedFinal, FListBox}) {
        input->OnKeyDown = [this](TObject* s, int& key, TShiftState shift) { OnKeyDown(s, key, shift); };
        input->OnKeyUp = [this](TObject* s, int& key, TShiftState shift) { OnKeyUp(s, key, shift); };
        input->OnKeyPress = [this](TObject* s, char32_t& key) { OnKeyPress(s, key); };
        input->OnClick = [this](TObject* s) { OnClick(s); };
        input->OnDblClick = [this](TObject* s) { OnDblClick(s); };
        input->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            OnMouseDown(s, b, sh, x, y);
        };
        input->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            OnMouseUp(s, b, sh, x, y);
        };
        input->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { OnMouseMove(s, sh, x, y); };
    }
    // The check box and the buttons are left out of this loop: their OnClick already runs the
    // panel's own actions, and an assignment here would replace it.
    for (TControl* other : std::vector<TControl*>{FRangePanel, FListPanel, FBeginLabel, FFinalLabel}) {
        // Goes by way of screen coordinates, so it holds for the labels, which lie inside a page,
        // as well as for the pages. The control is captured by value because the loop variable is
        // gone when the event fires.
        auto toPanel = [this, other](int x, int y) { return ScreenToClient(other->ClientToScreen({x, y})); };
        other->OnClick = [this](TObject*) { OnClick(this); };
        other->OnDblClick = [this](TObject*) { OnDblClick(this); };
        other->OnMouseDown = [this, toPanel](TObject*, TMouseButton b, TShiftState sh, int x, int y) {
            TPoint p = toPanel(x, y);
            OnMouseDown(this, b, sh, p.X, p.Y);
        };
        other->OnMouseUp = [this, toPanel](TObject*, TMouseButton b, TShiftState sh, int x, int y) {
            TPoint p = toPanel(x, y);
            OnMouseUp(this, b, sh, p.X, p.Y);
        };
        other->OnMouseMove = [this, toPanel](TObject*, TShiftState sh, int x, int y) {
            TPoint p = toPanel(x, y);
            OnMouseMove(this, sh, p.X, p.Y);
        };
    }

    // Drag and dock events of every child report the panel, in the panel's coordinates.
    const std::vector<TControl*> children{
        FChoiceBox,     FRangePanel, FBeginLabel, FedBegin,      FBeginF2Button, FFinalLabel, FedFinal,
        FFinalF2Button, FListPanel,  FListBox,    FListF2Button, FDeleteButton,  FClearButton};
    for (TControl* child : children) {
        auto toPanel = [this, child](int x, int y) { return ScreenToClient(child->ClientToScreen({x, y})); };
        child->OnDragOver = [this, toPanel](TObject*, TObject* source, int x, int y, TDragState state,
                                            bool& accept) {
            // Without a panel handler the child refuses, as the panel itself would.
            accept = static_cast<bool>(OnDragOver);
            TPoint p = toPanel(x, y);
            // accept is true at this point, so a panel handler has to clear it to refuse the drop.
            if (accept) OnDragOver(this, source, p.X, p.Y, state, accept);
        };
        child->OnDragDrop = [this, toPanel](TObject*, TObject* source, int x, int y) {
            TPoint p = toPanel(x, y);
            OnDragDrop(this, source, p.X, p.Y);
        };
        child->OnStartDrag = [this](TObject*, TDragObject*& dragObject) { OnStartDrag(this, dragObject); };
        child->OnStartDock = [this](TObject*, TDragDockObject*& dragObject) {
            OnStartDock(this, dragObject);
        };
        // The end point is given in the target's coordinates.
        auto endPoint = [this](TObject* target, int x, int y) {
            auto* t = dynamic_cast<TControl*>(target);
            return t ? ScreenToClient(t->ClientToScreen({x, y})) : TPoint{x, y};
        };
        child->OnEndDrag = [this, endPoint](TObject*, TObject* target, int x, int y) {
            TPoint p = endPoint(target, x, y);
            OnEndDrag(this, target, p.X, p.Y);
        };
        child->OnEndDock = [this, endPoint](TObject*, TObject* target, int x, int y) {
            TPoint p = endPoint(target, x, y);
            OnEndDock(this, target, p.X, p.Y);
        };
    }
}

// The parent counts as well. While either is loading, SetStyle and SetUseVertical skip
// ExchangeSize, so a width and height being loaded are not swapped.
bool TSelectPanel::Loading() const {
    return IsLoading() || (Parent() && Parent()->IsLoading());
}

// ---- properties -------------------------------------------------------------------------------

TStrings* TSelectPanel::BeginWords() const {
    return FBeginWords.get();
}
TStrings* TSelectPanel::FinalWords() const {
    return FFinalWords.get();
}
TStrings* TSelectPanel::ChildHints() const {
    return FChildHints.get();
}

namespace {
// A write keeps at most the first two entries.
void TakeWords(TStringList& list, const TStrings* words) {
    // The list is emptied before words is read, so words must be a different list, or nothing is
    // left to copy. A null words just empties the list.
    list.BeginUpdate();
    list.Clear();
    if (words)
        for (int i = 0; i < words->Count() && i < 2; ++i) list.Add(words->Strings(i));
    list.EndUpdate();
}
}  // namespace

void TSelectPanel::SetBeginWords(const TStrings* words) {
    // FSettingWords keeps WordsChanged from laying out while the list is refilled; the setter does
    // it once at the end. With an empty list the labels keep their captions.
    FSettingWords = true;
    TakeWords(*FBeginWords, words);
    FSettingWords = false;
    if (FBeginWords->Count() == 0) return;
    ShowWordCaptions();
    Layout();
}

void TSelectPanel::SetFinalWords(const TStrings* words) {
    FSettingWords = true;
    TakeWords(*FFinalWords, words);
    FSettingWords = false;
    if (FFinalWords->Count() == 0) return;
    ShowWordCaptions();
    Layout();
}

// Picks the entry by style and does not look at FUseVertical: for a vertical range, the Layout
// call that follows sets entry 1 through TwoRowRangeLayout. Callers must lay out afterwards, also
// because new captions change the label widths.
void TSelectPanel::ShowWordCaptions() {
    const int index = FStyle == sp_UserChoice ? 1 : 0;
    FBeginLabel->SetCaption(Word(FBeginWords.get(), index, FBeginLabel));
    FFinalLabel->SetCaption(Word(FFinalWords.get(), index, FFinalLabel));
}

void TSelectPanel::WordsChanged(TObject* sender) {
    if (FSettingWords) return;
    // Reached when code edits the list in place. Waiting for two entries avoids a layout in the
    // half-filled state between a Clear and the second Add.
    if (static_cast<TStrings*>(sender)->Count() >= 2) Layout();
}

void TSelectPanel::ApplyChildHints() {
    TControl* targets[] = {FChoiceBox, FedBegin,      FBeginF2Button, FedFinal,    FFinalF2Button,
                           FListBox,   FListF2Button, FDeleteButton,  FClearButton};
    // With fewer than nine hints the remaining controls keep the hint they had, so clearing the
    // list removes none. Entries after the ninth are ignored.
    for (int i = 0; i < FChildHints->Count() && i < 9; ++i) targets[i]->SetHint(FChildHints->Strings(i));
}

void TSelectPanel::SetChildHints(const TStrings* hints) {
    if (hints)
        FChildHints->Assign(hints);
    else
        FChildHints->Clear();
}

bool TSelectPanel::ColumnsAutoSize() const {
    return FListBox->ColumnsAutoSize();
}
void TSelectPanel::SetColumnsAutoSize(bool value) {
    FListBox->SetColumnsAutoSize(value);
}

// Hidden buttons give their space in the range rows to the edits, hence the Layout call. On the
// list page the button column stays, since the delete and clear buttons share it.
void TSelectPanel::SetCanOpenWin(bool value) {
    if (value == FCanOpenWin) return;
    FCanOpenWin = value;
    FBeginF2Button->SetVisible(value);
    FFinalF2Button->SetVisible(value);
    FListF2Button->SetVisible(value);
    Layout();
}

TCheckDuplicate TSelectPanel::CheckDuplicate() const {
    return FListBox->CheckDuplicate();
}
void TSelectPanel::SetCheckDuplicate(TCheckDuplicate value) {
    FListBox->SetCheckDuplicate(value);
    if (!IsRangeMode()) FListBox->RemoveDuplicates();
}

// The list view's columns are the real store, and the string list is refilled from them on each
// read. FReadingColumns stays set until after EndUpdate, because a change reported there would
// make ColumnCaptionsChanged delete and rebuild the very columns being read.
TStrings* TSelectPanel::ColumnCaptions() const {
    FReadingColumns = true;
    FColumnCaptions->BeginUpdate();
    FColumnCaptions->Clear();
    for (int i = 0; i < FListBox->Columns()->Count(); ++i)
        FColumnCaptions->Add(FListBox->Column(i)->Caption());
    FColumnCaptions->EndUpdate();
    FReadingColumns = false;
    return FColumnCaptions.get();
}

void TSelectPanel::SetColumnCaptions(const TStrings* captions) {
    // A caller may hand back the list that ColumnCaptions returned. The columns are then rebuilt
    // from it directly instead of assigning the list to itself.
    if (captions == FColumnCaptions.get()) {
        ColumnCaptionsChanged(nullptr);
        return;
    }
    if (captions)
        FColumnCaptions->Assign(captions);
    else
        FColumnCaptions->Clear();
}

// Rebuilds the columns from scratch, so settings made on the old columns are lost and each new one
// is set to size itself.
void TSelectPanel::ColumnCaptionsChanged(TObject*) {
    if (FReadingColumns) return;
    TListColumns* columns = FListBox->Columns();
    columns->BeginUpdate();
    columns->Clear();
    for (int i = 0; i < FColumnCaptions->Count(); ++i) {
        TListColumn* column = columns->Add();
        column->SetCaption(FColumnCaptions->Strings(i));
        column->SetAutoSize(true);
    }
    columns->EndUpdate();
}

TListColumns* TSelectPanel::Columns() const {
    return FListBox->Columns();
}
void TSelectPanel::SetColumns(const TListColumns* columns) {
    FListBox->SetColumns(columns);
}

// FBlankText is what an emptied edit returns under the new mask; the order check uses it to
// recognise an unfilled value. It is measured by emptying the begin edit, so the old text is kept
// aside and put back, with change events suppressed meanwhile. One edit is enough because both
// take the same mask.
void TSelectPanel::SetEditMask(const std::string& mask) {
    FEditMask = mask;
    const std::string kept = FedBegin->Text();
    FedBegin->SetSuppressChange(true);
    try {
        FedBegin->SetText("");
        FedBegin->SetEditMask(mask);
        FedFinal->SetEditMask(mask);
        FBlankText = FedBegin->Text();
        FedBegin->SetText(kept);
    } catch (...) {
        FedBegin->SetSuppressChange(false);
        throw;
    }
    FedBegin->SetSuppressChange(false);
}

void TSelectPanel::SetGlyphIndex(int value) {
    if (value == FGlyphIndex) return;
    FBeginF2Button->SetGlyphIndex(value);
    FFinalF2Button->SetGlyphIndex(value);
    FListF2Button->SetGlyphIndex(value);
    FGlyphIndex = value;
}

void TSelectPanel::SetHintWord(const std::string& value) {
    FChoiceBox->SetCaption(value);
    SizeChoiceBox();
    FHintWord = value;
}

bool TSelectPanel::HideSelection() const {
    return FListBox->HideSelection();
}
void TSelectPanel::SetHideSelection(bool value) {
    FListBox->SetHideSelection(value);
}

TListItems* TSelectPanel::Items() const {
    return FListBox->Items();
}
void TSelectPanel::SetItems(const TListItems* items) {
    FListBox->SetItems(items);
}

bool TSelectPanel::ShowColumnHeader() const {
    return FListBox->ShowColumnHeaders();
}
void TSelectPanel::SetShowColumnHeader(bool value) {
    FListBox->SetShowColumnHeaders(value);
}

bool TSelectPanel::SortListBox() const {
    return FListBox->SortListBox();
}
void TSelectPanel::SetSortListBox(bool value) {
    FListBox->SetSortListBox(value);
}

// The handler can veto first; then pages, size and layout move to the new style, and FStyle
// changes last, so handlers of both events still find the old style in the panel. That is why
// ApplyVisibility and LayoutFor take the style as an argument. LayoutFor must follow ExchangeSize,
// since a layout started by the new bounds would still go by the old FStyle.
void TSelectPanel::SetStyle(TSelectStyle value) {
    TSelectStyle newStyle = value;
    bool accept = true;
    OnStyleChanging(this, FStyle, newStyle, accept);
    if (!accept) return;
    ApplyVisibility(newStyle);
    // The panel keeps two sizes, one for the one-row range and one for the other arrangements.
    // Range to discrete swaps them, discrete to user choice does not, and a vertical range already
    // uses the second size.
    if (FStyle != newStyle && (FStyle == sp_Range || newStyle == sp_Range) && !FUseVertical && !Loading())
        ExchangeSize();
    LayoutFor(newStyle);
    OnStyleChange(this, FStyle, newStyle);
    FStyle = newStyle;
}

// Has no effect in the other two styles. ApplyChoice runs even when the box already has this
// value, so FUserChoice and the pages are brought in line with it.
void TSelectPanel::SetUserChoice(bool value) {
    if (FStyle != sp_UserChoice) return;
    FChoiceBox->SetChecked(value);
    ApplyChoice();
}

// Applies to the range style only. Going from one row to two swaps in the remembered size, and
// going back swaps again.
void TSelectPanel::SetUseVertical(bool value) {
    if (FStyle != sp_Range || value == FUseVertical) return;
    FUseVertical = value;
    if (!Loading()) ExchangeSize();
    Layout();
}

// ---- operations -------------------------------------------------------------------------------

bool TSelectPanel::IsRangeMode() const {
    return FStyle == sp_Range || (FStyle == sp_UserChoice && FChoiceBox->Checked());
}

void TSelectPanel::SetFocus() {
    TGroupBox::SetFocus();
    if (!IsRangeMode() && FListBox->CanFocus()) FListBox->SetFocus();
}

// The state is pushed down to each nested child, so a child disabled on its own is enabled again
// together with the panel.
void TSelectPanel::SetEnabled(bool enabled) {
    TGroupBox::SetEnabled(enabled);
    FLastEnabled = enabled;
    EnableTree(this, enabled);
}

// Each row is closed by kRowEnd, the last one too. Rows "A, B" and "C" give A, kColumnSep, B,
// kRowEnd, C, kRowEnd.
std::string TSelectPanel::ListText() const {
    std::string text;
    for (int i = 0; i < FListBox->Items()->Count(); ++i) {
        const TListItem* item = FListBox->Items()->Item(i);
        text += item->Caption();
        for (int s = 0; s < item->SubItems()->Count(); ++s) {
            text += kColumnSep;
            text += item->SubItems()->Strings(s);
        }
        text += kRowEnd;
    }
    return text;
}

// The first field names the style; for user choice the second says which page counts. A range from
// 5 to 20 gives sp_Range, 5 and 20 joined by kFieldSep; under user choice it gives sp_UserChoice,
// True, 5 and 20. RestoreValueText reads the fields by position, so the two methods must change
// together.
std::string TSelectPanel::ValueText() const {
    const std::string sep(1, kFieldSep);
    switch (FStyle) {
        case sp_Range:
            return "sp_Range" + sep + FedBegin->Text() + sep + FedFinal->Text();
        case sp_Discrete:
            return "sp_Discrete" + sep + ListText();
        case sp_UserChoice:
            if (FUserChoice)
                return "sp_UserChoice" + sep + "True" + sep + FedBegin->Text() + sep + FedFinal->Text();
            return "sp_UserChoice" + sep + "False" + sep + ListText();
    }
    return std::string();
}

// Replaces the current list. A row the list view refuses ends the work with false, and the rows
// added before it stay.
bool TSelectPanel::RestoreList(const std::string& listText) {
    FListBox->ClearListItems();
    for (const std::string& row : SplitText(listText, kRowEnd)) {
        // The text ends in kRowEnd, so the split leaves an empty piece after the last row.
        if (row.empty()) continue;
        std::vector<std::string> columns = SplitText(row, kColumnSep);
        if (columns.size() == 1 && columns[0].empty()) continue;
        if (!FListBox->AddListItem(columns)) return false;
    }
    return true;
}

// The first field decides which controls are filled, while the panel's own style stays as it is; a
// user-choice text switches pages only if the panel already has that style. Missing fields read as
// empty text, and an unknown first field changes nothing.
void TSelectPanel::RestoreValueText(const std::string& text) {
    const std::vector<std::string> fields = SplitText(text, kFieldSep);
    const std::string kind = Field(fields, 1);
    if (kind == "sp_Range") {
        FedBegin->SetText(Field(fields, 2));
        FedFinal->SetText(Field(fields, 3));
    } else if (kind == "sp_Discrete") {
        if (!RestoreList(Field(fields, 2))) throw ESelectPanelError(SParseSaveValueError);
    } else if (kind == "sp_UserChoice") {
        const bool range = SameText(Trim(Field(fields, 2)), "True");
        // Comes before the values are filled in, so an OnTypeClick handler runs while the edits
        // and the list still hold their earlier content.
        SetUserChoice(range);
        if (range) {
            FedBegin->SetText(Field(fields, 3));
            FedFinal->SetText(Field(fields, 4));
        } else {
            RestoreList(Field(fields, 3));
        }
    }
}

void TSelectPanel::NormaliseRange() {
    // With a mask that starts with '!' the texts are left untrimmed, so their blanks stay.
    if (FEditMask.empty() || FEditMask[0] != '!') {
        FedBegin->SetText(Trim(FedBegin->Text()));
        FedFinal->SetText(Trim(FedFinal->Text()));
    }
    std::string b = FedBegin->Text();
    std::string e = FedFinal->Text();
    // With one end empty there is nothing to put in order, and decimals are not rewritten either.
    if (b.empty() || e.empty()) return;
    if (FValueType == vt_Float) {
        // "7." becomes 7.0 here, for example. The texts are read back from the edits, so the
        // comparison uses what the edits made of them under the mask.
        FedBegin->SetText(NormaliseFloatText(b));
        FedFinal->SetText(NormaliseFloatText(e));
        b = FedBegin->Text();
        e = FedFinal->Text();
    }
    TRangeRules rules;
    rules.ValueType = FValueType;
    rules.DateType = FDateType;
    rules.DateSign = FDateSign;
    rules.BlankText = FBlankText;
    rules.UseDiscard = FUseDiscard;
    rules.Discard = FDiscard;
    rules.AutoChangeDateSite = FAutoChangeDateSite;
    if (!RangeNeedsSwap(b, e, rules)) return;
    // b and e are copies, so the first write loses nothing: the numbers 20 and 5 end up as 5 and
    // 20.
    FedBegin->SetText(e);
    FedFinal->SetText(b);
}

void TSelectPanel::DoExit() {
    // Runs before the inherited exit handling, so a handler called from there finds the values in
    // order.
    NormaliseRange();
    TGroupBox::DoExit();
}

// Layouts made while properties were being read may have used unfinished values, so the box is
// measured and the pages are placed again at the end.
void TSelectPanel::Loaded() {
    TGroupBox::Loaded();
    SizeChoiceBox();
    ApplyVisibility(FStyle);
    Layout();
}

void TSelectPanel::Resize() {
    SizeChoiceBox();
    Layout();
    TGroupBox::Resize();
}

void TSelectPanel::FontChanged() {
    TGroupBox::FontChanged();
    if (!FChoiceBox) return;
    SizeChoiceBox();
    Layout();
}

// ---- user actions -----------------------------------------------------------------------------

void TSelectPanel::ChoiceBoxClick(TObject*) {
    if (FStyle != sp_UserChoice) return;
    ApplyChoice();
}

// FUserChoice is set first because ChoiceGeometry reads it to choose the front page. The contents
// need no new layout: both pages share one rectangle, and LayoutFor arranges both in this style.
void TSelectPanel::ApplyChoice() {
    FUserChoice = FChoiceBox->Checked();
    ChoiceGeometry();
    ApplyVisibility(FStyle);
    OnTypeClick(this);
}

// The clicked button tells which control the lookup is for; a sender other than the two range
// buttons stands for the list. The order is fixed: focus, then WM_F2REQUEST to the form with the
// target's pointer in LPARAM, then OnOpenWinClick, which is raised even when there is no form.
void TSelectPanel::OpenWinClick(TObject* sender) {
    TWinControl* target = sender == FBeginF2Button   ? static_cast<TWinControl*>(FedBegin)
                          : sender == FFinalF2Button ? static_cast<TWinControl*>(FedFinal)
                                                     : static_cast<TWinControl*>(FListBox);
    if (target->GetParentForm() && target->CanFocus()) target->SetFocus();
    if (TWinControl* form = OwningForm(this))
        Application()->SendMessage(form, WM_F2REQUEST, 0, reinterpret_cast<LPARAM>(target));
    OnOpenWinClick(this, target);
}

void TSelectPanel::DeleteClick(TObject*) {
    bool accept = true;
    OnDeleteClick(FDeleteButton, accept);
    if (!accept) return;
    TListItems* items = FListBox->Items();
    // i moves on only when nothing was deleted, as the next item slides into the free place. With
    // A and B selected out of A, B and C, both are deleted at index 0.
    for (int i = 0; i < items->Count();) {
        if (items->Item(i)->Selected())
            items->Delete(i);
        else
            ++i;
    }
}

void TSelectPanel::ClearClick(TObject*) {
    FListBox->ClearListItems();
    if (FListBox->GetParentForm() && FListBox->CanFocus()) FListBox->SetFocus();
    OnClearClick(FClearButton);
}

// ---- layout -----------------------------------------------------------------------------------

int TSelectPanel::CaptionHeight() const {
    return WidgetSet().TextHeight(*Font(), Caption());
}

// Fits the box to its caption and keeps its position: text 60 wide and 13 high gives a box of 84
// by 15.
void TSelectPanel::SizeChoiceBox() {
    if (!FChoiceBox) return;
    const TFont& font = *FChoiceBox->Font();
    FChoiceBox->SetBounds(FChoiceBox->Left(), FChoiceBox->Top(),
                          WidgetSet().TextWidth(font, FChoiceBox->Caption()) + 24,
                          WidgetSet().TextHeight(font, FChoiceBox->Caption()) + 2);
}

void TSelectPanel::ApplyVisibility(TSelectStyle style) {
    FChoiceBox->SetVisible(style == sp_UserChoice);
    // The line above shows the check box for user choice only, so its state cannot affect the
    // other styles. One page is shown and the other hidden in each case.
    const bool range = style == sp_Range || (FChoiceBox->Visible() && FChoiceBox->Checked());
    FRangePanel->SetVisible(range);
    FListPanel->SetVisible(!range);
}

// Current and remembered size change places: a panel of 353 by 45 that remembers 353 by 120
// becomes 120 high and remembers 45. A second call restores both.
void TSelectPanel::ExchangeSize() {
    const int w = Width(), h = Height();
    SetBounds(Left(), Top(), FOtherWidth, FOtherHeight);
    FOtherWidth = w;
    FOtherHeight = h;
}

void TSelectPanel::Layout() {
    LayoutFor(FStyle);
}

void TSelectPanel::LayoutFor(TSelectStyle style) {
    // FClearButton is null until the children are complete. If placing a child leads back to
    // Layout, FLayingOut turns the nested call into a no-op; it is reset on failure too, or one
    // failed layout would block the later ones.
    if (!FClearButton || FLayingOut) return;
    FLayingOut = true;
    try {
        switch (style) {
            case sp_Range:
                FChoiceBox->Hide();
                // The page gets its size first, because the row layouts compute widths and gaps
                // from it.
                RangeGeometry();
                if (FUseVertical)
                    TwoRowRangeLayout();
                else
                    OneRowRangeLayout();
                break;
            case sp_Discrete:
                FChoiceBox->Hide();
                ListGeometry();
                ListLayout();
                break;
            case sp_UserChoice:
                FChoiceBox->Show();
                ChoiceGeometry();
                // Both pages are arranged, the hidden one included, so that ticking the box only
                // has to change which page is in front.
                TwoRowRangeLayout();
                ListLayout();
                break;
        }
    } catch (...) {
        FLayingOut = false;
        throw;
    }
    FLayingOut = false;
}

// The back page takes the rectangle of the front page. For a panel of 353 by 45, top 17 and both
// margins 2, each page is 349 by 26.
void TSelectPanel::PlacePages(TPanel* front, TPanel* back, int top, int bottomMargin, int rightMargin) {
    front->BringToFront();
    back->SendToBack();
    const int left = 2;
    front->SetBounds(left, top, Width() - left - rightMargin, Height() - top - bottomMargin);
    back->SetBoundsRect(front->BoundsRect());
}

void TSelectPanel::RangeGeometry() {
    FChoiceBox->SendToBack();
    const int bevel = FRangePanel->BevelWidth();
    PlacePages(FRangePanel, FListPanel, CaptionHeight() + 3, bevel + 2, bevel + 2);
}

void TSelectPanel::ListGeometry() {
    FChoiceBox->SendToBack();
    const int bevel = FListPanel->BevelWidth();
    PlacePages(FListPanel, FRangePanel, CaptionHeight() + 3, bevel + 2, bevel + 2);
}

void TSelectPanel::ChoiceGeometry() {
    FChoiceBox->BringToFront();
    FChoiceBox->SetBounds(16, CaptionHeight() + 1, FChoiceBox->Width(), FChoiceBox->Height());
    // SizeChoiceBox makes the box 2 higher than its text, so this is the box's lower edge: with
    // caption and text both 13 high, the box starts at 14 and the page at 29.
    const int top =
        FChoiceBox->Top() + WidgetSet().TextHeight(*FChoiceBox->Font(), FChoiceBox->Caption()) + 2;
    if (FUserChoice)
        PlacePages(FRangePanel, FListPanel, top, 2, 2);
    else
        PlacePages(FListPanel, FRangePanel, top, 2, 2);
}

std::string TSelectPanel::Word(const TStrings* words, int index, const TLabel* label) const {
    // A list shorter than the layout needs keeps what the label shows rather than failing.
    if (index < words->Count()) return words->Strings(index);
    // With a single entry the same word serves both layouts; an empty list falls back to the
    // label's caption.
    if (words->Count() > 0) return words->Strings(words->Count() - 1);
    return label->Caption();
}

void TSelectPanel::OneRowRangeLayout() {
    const int pageWidth = FRangePanel->Width();
    // The caption comes first because the label sizes itself to it and the edit starts at its
    // right edge.
    FBeginLabel->SetCaption(Word(FBeginWords.get(), 0, FBeginLabel));
    const int top = (FRangePanel->Height() - FedBegin->Height()) / 2;
    FBeginLabel->SetBounds(2, top, FBeginLabel->Width(), FBeginLabel->Height());
    const int labelRight = FBeginLabel->Left() + FBeginLabel->Width();
    int w = 0;
    // Each edit gets half of what labels, buttons and gaps leave. On a page 349 wide, with labels
    // 14 and buttons 23 wide, 265 remain, so w is 131. Without the buttons 315 remain and w is
    // 156.
    if (FCanOpenWin)
        w = ((pageWidth - FBeginLabel->Left() - FBeginLabel->Width() - FBeginF2Button->Width() -
              FFinalLabel->Width() - FFinalF2Button->Width() - 8) /
             2) -
            1;
    else
        w = ((pageWidth - FBeginLabel->Left() - FBeginLabel->Width() - FFinalLabel->Width() - 4) / 2) - 1;
    FedBegin->SetBounds(labelRight + 1, top, w, FedBegin->Height());
    const int beginRight = FedBegin->Left() + FedBegin->Width();
    FBeginF2Button->SetBounds(beginRight + 2, top, FBeginF2Button->Width(), FBeginF2Button->Height());
    FFinalLabel->SetCaption(Word(FFinalWords.get(), 0, FFinalLabel));
    // Hidden buttons are still placed, but the final label then starts 4 after the begin edit.
    const int finalLeft = FCanOpenWin ? FBeginF2Button->Left() + FBeginF2Button->Width() + 2 : beginRight + 4;
    FFinalLabel->SetBounds(finalLeft, top, FFinalLabel->Width(), FFinalLabel->Height());
    FedFinal->SetBounds(FFinalLabel->Left() + FFinalLabel->Width() + 2, top, w, FedFinal->Height());
    FFinalF2Button->SetBounds(FedFinal->Left() + FedFinal->Width() + 2, top, FFinalF2Button->Width(),
                              FFinalF2Button->Height());
}

void TSelectPanel::TwoRowRangeLayout() {
    const int pageWidth = FRangePanel->Width();
    FBeginLabel->SetCaption(Word(FBeginWords.get(), 1, FBeginLabel));
    // The free height is split into three equal gaps. A page 90 high with two edits of 24 leaves
    // 42, so g is 14 and the second row runs from 52 to 76.
    const int g = (FRangePanel->Height() - FedBegin->Height() - FedFinal->Height()) / 3;
    FBeginLabel->SetBounds(2, g, FBeginLabel->Width(), FBeginLabel->Height());
    const int rest = pageWidth - FBeginLabel->Left() - FBeginLabel->Width();
    const int w = FCanOpenWin ? rest - FBeginF2Button->Width() - 4 : rest - 2;
    FedBegin->SetBounds(FBeginLabel->Left() + FBeginLabel->Width() + 2, g, w, FedBegin->Height());
    FBeginF2Button->SetBounds(FedBegin->Left() + FedBegin->Width() + 1, g, FBeginF2Button->Width(),
                              FBeginF2Button->Height());
    FFinalLabel->SetCaption(Word(FFinalWords.get(), 1, FFinalLabel));
    const int finalTop = g + g + FedBegin->Height();
    FFinalLabel->SetBounds(2, finalTop, FFinalLabel->Width(), FFinalLabel->Height());
    // The second row copies the first row's edges, so the edits line up whatever the width of the
    // final label.
    FedFinal->SetBounds(FedBegin->Left(), finalTop, FedBegin->Width(), FedFinal->Height());
    FFinalF2Button->SetBounds(FBeginF2Button->Left(), finalTop, FFinalF2Button->Width(),
                              FFinalF2Button->Height());
}

void TSelectPanel::ListLayout() {
    // The right side is kept free for the buttons: on a page 349 wide with buttons 23 wide, the
    // list gets 323 and the buttons start at 325.
    FListBox->SetBounds(FListBox->Left(), 0,
                        FListPanel->Width() - FListBox->Left() - FListF2Button->Width() - 3,
                        FListPanel->Height());
    const int left = FListBox->Width() + 2;
    FListF2Button->SetBounds(left, FListBox->Top(), FListF2Button->Width(), FListF2Button->Height());
    // Each button starts where the one above ends, so heights of 23 give tops of 0, 23 and 46. A
    // hidden lookup button keeps its place.
    FDeleteButton->SetBounds(left, FListF2Button->Top() + FListF2Button->Height(), FDeleteButton->Width(),
                             FDeleteButton->Height());
    FClearButton->SetBounds(left, FDeleteButton->Top() + FDeleteButton->Height(), FClearButton->Width(),
                            FClearButton->Height());
}

}  // namespace kvt
