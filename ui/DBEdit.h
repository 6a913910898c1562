#pragma once
// A single-line edit bound to one field: it shows the field's text, typing puts the data set
// into edit state, and the typed text is written into the field when the focus leaves or the
// record is posted. The field's edit mask applies while editing.

#include <memory>
#include <string>

#include "ui/DataSource.h"
#include "ui/MaskEdit.h"

namespace kvt {

class TCustomDBEdit : public TCustomMaskEdit {
    KVT_CLASS(TCustomDBEdit)
  public:
    explicit TCustomDBEdit(TComponent* owner);
    ~TCustomDBEdit() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* source);
    const std::string& DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const std::string& name) { FDataLink->SetFieldName(name); }
    // The bound field, while the data set is open and has it.
    TField* Field() const { return FDataLink->Field(); }
    // Read-only by itself, or because the field or the data source does not allow changes.
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool value);
    // Writes the typed text into the field now.
    void UpdateRecord() { FDataLink->UpdateRecord(); }
    const TFieldDataLink& DataLink() const { return *FDataLink; }

    void Notification(TComponent* component, TOperation operation) override;

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void Change() override;
    void FocusGained() override;
    void DoExit() override;

  private:
    void DataChange(TObject* sender);
    void EditingChange(TObject* sender);
    void UpdateData(TObject* sender);
    // Whether the text may change now; puts the data set into edit state when it can.
    bool BeginChange();
    void ShowField();

    std::unique_ptr<TFieldDataLink> FDataLink;
    bool FShowing = false;  // the edit is being filled from the field
};

class TDBEdit : public TCustomDBEdit {
    KVT_CLASS(TDBEdit)
  public:
    explicit TDBEdit(TComponent* owner) : TCustomDBEdit(owner) {}
};

}  // namespace kvt
