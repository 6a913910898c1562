#pragma once
// A captioned group of radio buttons, one TKvGroupButton per line of Items, laid out in Columns.
// The group creates and frees its buttons; they are never stored with a form.

#include <memory>
#include <vector>

#include "controls/KvRadioButton.h"
#include "ui/Classes.h"
#include "ui/GroupBox.h"

namespace kvt {

class TKvRadioGroup;

class TKvGroupButton : public TKvRadioButton {
    KVT_CLASS(TKvGroupButton)
  public:
    TKvGroupButton(TKvRadioGroup* group);
    ~TKvGroupButton() override;
    TKvRadioGroup* Group() const { return FGroup; }
    void Click() override;

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

  private:
    TKvRadioGroup* FGroup;
    bool FInClick = false;
};

class TKvRadioGroup : public TGroupBox {
    KVT_CLASS(TKvRadioGroup)
  public:
    explicit TKvRadioGroup(TComponent* owner);
    ~TKvRadioGroup() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(const TStrings* items) { FItems->Assign(items); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    int Columns() const { return FColumns; }
    void SetColumns(int value);

    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TKvGroupButton* Buttons(int index) const { return FButtons.at(static_cast<std::size_t>(index)); }
    void ArrangeButtons();

    void Loaded() override;

  protected:
    friend class TKvGroupButton;
    // A button the user checked.
    void ButtonClick(TKvGroupButton* button);
    void ButtonGone(TKvGroupButton* button);
    void BoundsChanged() override;
    void FontChanged() override;
    void EnabledChanged() override;

  private:
    void ItemsChange(TObject* sender);
    void SetButtonCount(int count);

    std::unique_ptr<TStringList> FItems;
    std::vector<TKvGroupButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FUpdating = false;
};

}  // namespace kvt
