#pragma once
// An in-memory data set: named fields with display labels and text handlers, records kept in
// memory, a current record, edit and insert states, and an index over named fields for key
// look-ups. Data sets that fetch their rows elsewhere fill it through LoadRecords.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Variant.h"
#include "ui/Classes.h"

namespace kvt {

class TDataSet;

// A missing field, a write outside edit or insert, a bad index.
class EDatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftBoolean, ftDateTime, ftMemo };
enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
const TTypeInfo& FieldTypeTypeInfo();

class TField;
using TFieldGetTextEvent = TEvent<TField*, std::string& /*Text*/, bool /*DisplayText*/>;
using TFieldSetTextEvent = TEvent<TField*, const std::string& /*Text*/>;
using TFieldNotifyEvent = TEvent<TField*>;

class TField : public TComponent {
    KVT_CLASS(TField)
  public:
    explicit TField(TComponent* owner);
    ~TField() override;

    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(const std::string& name);
    // The caption shown for the field; the field name until one is set.
    std::string DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const std::string& label) { FDisplayLabel = label; }
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType type) { FDataType = type; }
    int Size() const { return FSize; }
    void SetSize(int size) { FSize = size; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool Required() const { return FRequired; }
    void SetRequired(bool value) { FRequired = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : (FSize > 0 ? FSize : 10); }
    void SetDisplayWidth(int w) { FDisplayWidth = w; }
    const std::string& EditMask() const { return FEditMask; }
    void SetEditMask(const std::string& mask) { FEditMask = mask; }
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    int Index() const;

    // The value of the current record (Null when there is none or it is empty).
    Variant Value() const;
    void SetValue(const Variant& value);
    bool IsNull() const;
    void Clear() { SetValue(Variant::Null()); }
    std::string AsString() const;
    void SetAsString(const std::string& s);
    int AsInteger() const;
    void SetAsInteger(int v) { SetValue(Variant(v)); }
    double AsFloat() const;
    void SetAsFloat(double v) { SetValue(Variant(v)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(Variant(v)); }
    // Text for showing (DisplayText) and editing (Text), through OnGetText when assigned;
    // writing Text goes through OnSetText when assigned.
    std::string DisplayText() const { return GetTextOf(true); }
    std::string Text() const { return GetTextOf(false); }
    void SetText(const std::string& text);

    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;
    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;

  private:
    friend class TDataSet;
    std::string GetTextOf(bool display) const;
    std::string FFieldName;
    std::string FDisplayLabel;
    TFieldType FDataType = ftString;
    int FSize = 0;
    bool FReadOnly = false;
    bool FRequired = false;
    bool FVisible = true;
    int FDisplayWidth = 0;
    std::string FEditMask;
    TDataSet* FDataSet = nullptr;
};

struct TIndexDef {
    std::string Name;
    std::string Fields;  // field names separated by ";"
    bool Descending = false;
    bool CaseInsensitive = false;
};

using TDataSetNotifyEvent = TEvent<TDataSet*>;

class TDataSet : public TComponent {
    KVT_CLASS(TDataSet)
  public:
    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    // ---- fields ----
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TField* Fields(int index) const;
    TField* FindField(std::string_view name) const;
    // Throws EDatabaseError "<Name>: Field 'X' not found".
    TField* FieldByName(std::string_view name) const;
    // A field of this data set, owned by owner (the form) or by the data set itself.
    TField* AddField(const std::string& name, TFieldType type, int size = 0, TComponent* owner = nullptr);

    // ---- state and navigation ----
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return FState; }
    int RecordCount() const { return static_cast<int>(FOrder.size()); }
    // 1-based position in the current order, 0 when empty.
    int RecNo() const { return FCurrent < 0 ? 0 : FCurrent + 1; }
    void SetRecNo(int recNo);
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    bool IsEmpty() const { return FOrder.empty(); }
    void First();
    void Last();
    void Next();
    void Prior();

    // ---- editing ----
    void Edit();
    void Append();
    void Insert() { Append(); }
    // Stores the edited record; a required field left Null throws EDatabaseError.
    void Post();
    void Cancel();
    void Delete();
    void EmptyDataSet();
    // Replaces the records (rows of values in field order) and opens the data set.
    void LoadRecords(const std::vector<std::vector<Variant>>& rows);

    // ---- indexes and look-ups ----
    std::vector<TIndexDef>& IndexDefs() { return FIndexDefs; }
    void AddIndex(const std::string& name, const std::string& fields, bool caseInsensitive = false);
    const std::string& IndexName() const { return FIndexName; }
    void SetIndexName(const std::string& name);
    const std::string& IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const std::string& fields);
    // Finds the first record whose current index fields equal keys (in order; fewer keys compare
    // a prefix) and makes it current.
    bool FindKey(const std::vector<Variant>& keys);
    // fields separated by ";", one value per field.
    bool Locate(const std::string& fields, const std::vector<Variant>& values, bool caseInsensitive = false);

    // ---- attached controls ----
    void DisableControls() { ++FDisableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    void Notification(TComponent* component, TOperation operation) override;

    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent AfterScroll;
    TDataSetNotifyEvent AfterOpen;
    TDataSetNotifyEvent OnNewRecord;
    // The data sources listen here: a record moved or changed (field nullptr: the whole record).
    TEvent<TDataSet*, TField*> OnDataEvent;
    TEvent<TDataSet*> OnStateEvent;
    // Post asks the data sources first, so controls still holding typed text write it back.
    TEvent<TDataSet*> OnUpdateRecord;

  private:
    friend class TField;
    void InsertField(TField* field);
    void RemoveField(TField* field);
    Variant GetFieldValue(const TField* field) const;
    void SetFieldValue(TField* field, const Variant& value);
    std::vector<TField*> IndexFields(const std::string& names) const;
    void Rebuild();
    void SetState(TDataSetState state);
    void DataChanged(TField* field);
    void CheckActive() const;
    void CheckBrowse();

    std::vector<TField*> FFields;
    std::vector<std::vector<Variant>> FRecords;  // stored rows, in field order
    std::vector<int> FOrder;                     // record numbers in index order
    std::vector<Variant> FBuffer;                // the record being edited or inserted
    int FCurrent = -1;                           // position in FOrder
    bool FBof = true;
    bool FEof = true;
    TDataSetState FState = dsInactive;
    std::vector<TIndexDef> FIndexDefs;
    std::string FIndexName;
    std::string FIndexFieldNames;
    bool FIndexCaseInsensitive = false;
    int FDisableCount = 0;
    bool FPendingChange = false;
};

}  // namespace kvt
