#pragma once
// The condition input of the report option forms: a captioned group box that takes one condition
// either as a range (begin and end in two masked edits, each with a lookup button) or as a list of
// chosen rows, or lets the user choose between the two with a check box. The panel holds the values
// and lays its children out by fixed pixel rules; the form reads and writes the values, saves them
// as a value text and asks for lookups when a lookup button is clicked.

#include <memory>
#include <stdexcept>
#include <string>

#include "controls/RangeOrder.h"
#include "controls/ZelListView.h"
#include "ui/GroupBox.h"

namespace kvt {

class TF2Button;
class TGSpeedButton;
class TLabel;
class TPanel;
class TStringList;
class TZelCheckBox;
class TZelMaskEdit;

enum TSelectStyle { sp_Range, sp_Discrete, sp_UserChoice };
const TTypeInfo& SelectStyleTypeInfo();
const TTypeInfo& ValueTypeTypeInfo();
const TTypeInfo& DateTypeTypeInfo();

// A stored list value that cannot be rebuilt.
class ESelectPanelError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
inline constexpr const char* SParseSaveValueError = "parse spSaveValue error";

using TStyleChangingEvent =
    TEvent<TObject*, TSelectStyle /*NowStyle*/, TSelectStyle& /*NewStyle*/, bool& /*Accept*/>;
using TStyleChangeEvent = TEvent<TObject*, TSelectStyle /*OldStyle*/, TSelectStyle /*NewStyle*/>;
using TOpenWinClickEvent = TEvent<TObject* /*SenderParent*/, TObject* /*Sender*/>;
using TDeleteClickEvent = TEvent<TObject*, bool& /*Accept*/>;
using TItemSelectEvent = TEvent<TObject*, TListItem* /*xItem*/, int /*xIndex*/, bool /*xIsSelect*/>;

// Registers the panel and its child classes with the class registry (so form resources can name
// them) and the panel's texts with the form conversion of the code-page converter.
void RegisterSelectPanelClasses();

class TSelectPanel : public TGroupBox {
    KVT_CLASS(TSelectPanel)
  public:
    explicit TSelectPanel(TComponent* owner);
    ~TSelectPanel() override;

    // ---- published properties ----
    bool AutoChangeDateSite() const { return FAutoChangeDateSite; }
    void SetAutoChangeDateSite(bool value) { FAutoChangeDateSite = value; }
    TStrings* BeginWords() const;
    void SetBeginWords(const TStrings* words);
    bool ColumnsAutoSize() const;
    void SetColumnsAutoSize(bool value);
    bool CanOpenWin() const { return FCanOpenWin; }
    void SetCanOpenWin(bool value);
    TCheckDuplicate CheckDuplicate() const;
    void SetCheckDuplicate(TCheckDuplicate value);
    TStrings* ChildHints() const;
    void SetChildHints(const TStrings* hints);
    // Reading gives the current column captions; writing makes one auto-width column per entry.
    TStrings* ColumnCaptions() const;
    void SetColumnCaptions(const TStrings* captions);
    TListColumns* Columns() const;
    void SetColumns(const TListColumns* columns);
    TDateType DateType() const { return FDateType; }
    void SetDateType(TDateType value) { FDateType = value; }
    const std::string& DateSign() const { return FDateSign; }
    void SetDateSign(const std::string& value) { FDateSign = value; }
    const std::string& Discard() const { return FDiscard; }
    void SetDiscard(const std::string& value) { FDiscard = value; }
    const std::string& EditMask() const { return FEditMask; }
    void SetEditMask(const std::string& mask);
    TStrings* FinalWords() const;
    void SetFinalWords(const TStrings* words);
    int GlyphIndex() const { return FGlyphIndex; }
    void SetGlyphIndex(int value);
    const std::string& HintWord() const { return FHintWord; }
    void SetHintWord(const std::string& value);
    bool HideSelection() const;
    void SetHideSelection(bool value);
    TListItems* Items() const;
    void SetItems(const TListItems* items);
    int OtherHeight() const { return FOtherHeight; }
    void SetOtherHeight(int value) { FOtherHeight = value; }
    int OtherWidth() const { return FOtherWidth; }
    void SetOtherWidth(int value) { FOtherWidth = value; }
    bool ShowColumnHeader() const;
    void SetShowColumnHeader(bool value);
    bool SortListBox() const;
    void SetSortListBox(bool value);
    TSelectStyle Style() const { return FStyle; }
    void SetStyle(TSelectStyle value);
    bool UseDiscard() const { return FUseDiscard; }
    void SetUseDiscard(bool value) { FUseDiscard = value; }
    bool UserChoice() const { return FUserChoice; }
    void SetUserChoice(bool value);
    bool UseVertical() const { return FUseVertical; }
    void SetUseVertical(bool value);
    TValueType ValueType() const { return FValueType; }
    void SetValueType(TValueType value) { FValueType = value; }

    // ---- operations ----
    bool IsRangeMode() const;
    // In list mode the focus moves on to the list.
    void SetFocus() override;
    // Every child, down to the innermost, takes the same state.
    void SetEnabled(bool enabled) override;
    // The text the begin edit reports when emptied under the current mask.
    const std::string& BlankText() const { return FBlankText; }

    // The value in its stored text form, and back; see ValueText for the layout of the fields.
    std::string ValueText() const;
    // Throws ESelectPanelError when a discrete list cannot be rebuilt.
    void RestoreValueText(const std::string& text);
    // Rebuilds the list from its stored text; false when a row could not be added.
    bool RestoreList(const std::string& listText);
    std::string ListText() const;

    // Puts the range in order as leaving the panel does (without raising OnExit).
    void NormaliseRange();

    // ---- children ----
    TZelCheckBox* ChoiceBox() const { return FChoiceBox; }
    TPanel* RangePanel() const { return FRangePanel; }
    TLabel* BeginLabel() const { return FBeginLabel; }
    TZelMaskEdit* edBegin() const { return FedBegin; }
    TF2Button* BeginF2Button() const { return FBeginF2Button; }
    TLabel* FinalLabel() const { return FFinalLabel; }
    TZelMaskEdit* edFinal() const { return FedFinal; }
    TF2Button* FinalF2Button() const { return FFinalF2Button; }
    TPanel* ListPanel() const { return FListPanel; }
    TZelListView* ListBox() const { return FListBox; }
    TF2Button* ListF2Button() const { return FListF2Button; }
    TGSpeedButton* DeleteButton() const { return FDeleteButton; }
    TGSpeedButton* ClearButton() const { return FClearButton; }

    TOpenWinClickEvent OnOpenWinClick;
    TDeleteClickEvent OnDeleteClick;
    TNotifyEvent OnClearClick;
    TNotifyEvent OnTypeClick;
    TStyleChangingEvent OnStyleChanging;
    TStyleChangeEvent OnStyleChange;
    TItemSelectEvent OnItemSelect;
    TLVChangeEvent OnItemChange;
    TLVChangingEvent OnItemChanging;

    void Loaded() override;
    void DoExit() override;

  protected:
    void Resize() override;
    void FontChanged() override;

  private:
    void CreateChildren();
    void HookChildEvents();
    void ApplyChildHints();
    void WordsChanged(TObject* sender);
    void ColumnCaptionsChanged(TObject* sender);
    bool Loading() const;

    // Layout.
    int CaptionHeight() const;
    void SizeChoiceBox();
    void ApplyVisibility(TSelectStyle style);
    void ExchangeSize();
    void Layout();
    void LayoutFor(TSelectStyle style);
    void PlacePages(TPanel* front, TPanel* back, int top, int bottomMargin, int rightMargin);
    void RangeGeometry();
    void ListGeometry();
    void ChoiceGeometry();
    void OneRowRangeLayout();
    void TwoRowRangeLayout();
    void ListLayout();
    std::string Word(const TStrings* words, int index, const TLabel* label) const;
    void ShowWordCaptions();

    // User actions.
    void ChoiceBoxClick(TObject* sender);
    void ApplyChoice();
    void OpenWinClick(TObject* sender);
    void DeleteClick(TObject* sender);
    void ClearClick(TObject* sender);

    TZelCheckBox* FChoiceBox = nullptr;
    TPanel* FRangePanel = nullptr;
    TLabel* FBeginLabel = nullptr;
    TZelMaskEdit* FedBegin = nullptr;
    TF2Button* FBeginF2Button = nullptr;
    TLabel* FFinalLabel = nullptr;
    TZelMaskEdit* FedFinal = nullptr;
    TF2Button* FFinalF2Button = nullptr;
    TPanel* FListPanel = nullptr;
    TZelListView* FListBox = nullptr;
    TF2Button* FListF2Button = nullptr;
    TGSpeedButton* FDeleteButton = nullptr;
    TGSpeedButton* FClearButton = nullptr;

    std::unique_ptr<TStringList> FBeginWords;
    std::unique_ptr<TStringList> FFinalWords;
    std::unique_ptr<TStringList> FChildHints;
    std::unique_ptr<TStringList> FColumnCaptions;

    bool FAutoChangeDateSite = true;
    bool FCanOpenWin = true;
    TDateType FDateType = dt_NoneCare;
    std::string FDateSign = "/";
    std::string FDiscard;
    std::string FEditMask;
    int FGlyphIndex = 8;
    std::string FHintWord = "区间选择";
    int FOtherHeight = 105;
    int FOtherWidth = 200;
    TSelectStyle FStyle = sp_Range;
    bool FUseDiscard = false;
    bool FUserChoice = true;
    bool FUseVertical = false;
    TValueType FValueType = vt_String;
    std::string FBlankText;
    bool FLastEnabled = true;
    bool FLayingOut = false;
    bool FSettingWords = false;
    mutable bool FReadingColumns = false;
};

}  // namespace kvt
