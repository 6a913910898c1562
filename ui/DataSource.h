#pragma once
// The link between a data set and the controls that show it. A data source hears of the data
// set's record moves, field changes and state changes and passes them to its data links; a
// data-bound control owns a field data link that names one field. Any number of data sources
// may watch one data set.

#include <string>
#include <vector>

#include "ui/Classes.h"
#include "ui/DataSet.h"

namespace kvt {

class TDataLink;

using TDataChangeEvent = TEvent<TObject*, TField*>;

class TDataSource : public TComponent {
    KVT_CLASS(TDataSource)
  public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    // A disabled source tells its links the data set is inactive.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Typing into a bound control puts a browsing data set into edit state.
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool value) { FAutoEdit = value; }
    // The data set's state, dsInactive without one or while disabled.
    TDataSetState State() const;
    // Puts the data set into edit state when AutoEdit allows it and it is browsing.
    void Edit();
    bool IsLinkedTo(const TDataSet* dataSet) const { return dataSet && FDataSet == dataSet; }

    TDataChangeEvent OnDataChange;
    TNotifyEvent OnStateChange;
    TNotifyEvent OnUpdateData;

    void Notification(TComponent* component, TOperation operation) override;

  private:
    friend class TDataLink;
    friend struct TDataSetWatch;
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    void DataEvent(TField* field);
    void StateEvent();
    void UpdateRecord();

    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    bool FAutoEdit = true;
    TDataSetState FLastState = dsInactive;
    std::vector<TDataLink*> FLinks;
};

// One listener of a data source. Derived links override the reactions they need.
class TDataLink {
  public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    bool Active() const { return FActive; }
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // Puts the data set into edit state if the source allows it; true when it is editing then.
    bool Edit();
    // Writes pending changes of the control into the record.
    void UpdateRecord();

  protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    // A record moved or changed; field is the one that changed, or nullptr for the whole record.
    virtual void RecordChanged(TField* field) {}
    virtual void UpdateData() {}

  private:
    friend class TDataSource;
    void SyncState();

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
};

// A link to one field of the data set, for a control that shows and edits that field.
class TFieldDataLink : public TDataLink {
  public:
    explicit TFieldDataLink(TComponent* control = nullptr) : FControl(control) {}

    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(const std::string& name);
    // The field of that name while the data set is active, else nullptr.
    TField* Field() const { return FField; }
    TComponent* Control() const { return FControl; }
    // The control's text changed; the record is written on UpdateRecord.
    void Modified() { FModified = true; }
    bool IsModified() const { return FModified; }
    // Shows the field's value again, dropping what was typed.
    void Reset();
    // Whether the field can take typed text now (edit state reachable, field writable).
    bool CanModify() const;

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnUpdateData;
    TNotifyEvent OnActiveChange;

  protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

  private:
    void UpdateField();

    TComponent* FControl;
    std::string FFieldName;
    TField* FField = nullptr;
    bool FModified = false;
};

}  // namespace kvt
