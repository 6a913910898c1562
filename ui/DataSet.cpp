/*
 * Implements an in-memory table and the fields that give access to it. FRecords holds the rows in
 * storage order, FOrder lists row indexes in the order of the active index, and FCurrent is a
 * position in FOrder, or -1 for no record. Editing works on FBuffer, a copy of one row that Post
 * writes back and Cancel drops. Navigation, searches and index changes on an open set first go
 * through CheckBrowse, which posts a pending edit. Changes are announced through DataChanged,
 * which holds events back while controls are disabled.
 */
#include "ui/DataSet.h"

#include <algorithm>

#include "platform/SysUtils.h"

namespace kvt {

const TTypeInfo& FieldTypeTypeInfo() {
    static const TTypeInfo t = [] {
        TTypeInfo i;
        i.Name = "TFieldType";
        i.Kind = tkEnumeration;
        i.Names = {"ftUnknown", "ftString", "ftInteger", "ftFloat", "ftBoolean", "ftDateTime", "ftMemo"};
        return i;
    }();
    return t;
}

namespace {
// The added semicolon flushes the last name. Names are trimmed and blank ones dropped, so " Name;
// City;;" gives "Name" and "City".
std::vector<std::string> SplitNames(const std::string& names) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : names + ";") {
        if (c == ';') {
            std::string t = Trim(cur);
            if (!t.empty()) out.push_back(t);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

// Orders values as a key compare does: Null first, numbers by value, everything else as text.
int CompareValues(const Variant& a, const Variant& b, bool caseInsensitive) {
    bool an = a.IsNull() || a.IsEmpty();
    bool bn = b.IsNull() || b.IsEmpty();
    // Null and empty count as equal, so a Null search value in Locate matches a field without a
    // value.
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (a.IsNumeric() && b.IsNumeric()) {
        double x = a.AsFloat();
        double y = b.AsFloat();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Reached unless both values are numeric, so digits held as text compare by character: "10"
    // comes before "9".
    std::string x = VarToStr(a);
    std::string y = VarToStr(b);
    return caseInsensitive ? CompareText(x, y) : CompareStr(x, y);
}
}  // namespace

// ---- TField -----------------------------------------------------------------------------------

const TClassInfo& TField::StaticClassInfo() {
    static const TClassInfo info(
        "TField", &TComponent::StaticClassInfo(), DescribeClass<TField>([](TClassBuilder<TField>& c) {
            c.Creatable();
            c.Enum("DataType", FieldTypeTypeInfo(), &TField::DataType, &TField::SetDataType);
            c.String("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel);
            c.Integer("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth);
            c.String("EditMask", &TField::EditMask, &TField::SetEditMask);
            c.String("FieldName", &TField::FieldName, &TField::SetFieldName);
            c.Object("DataSet", &TField::DataSet, &TField::SetDataSet);
            c.Boolean("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly);
            c.Boolean("Required", &TField::Required, &TField::SetRequired);
            c.Integer("Size", &TField::Size, &TField::SetSize);
            c.Boolean("Visible", &TField::Visible, &TField::SetVisible);
            c.Event("OnChange", "TFieldNotifyEvent", &TField::OnChange);
            c.Event("OnGetText", "TFieldGetTextEvent", &TField::OnGetText);
            c.Event("OnSetText", "TFieldSetTextEvent", &TField::OnSetText);
            c.Event("OnValidate", "TFieldNotifyEvent", &TField::OnValidate);
        }));
    return info;
}

TField::TField(TComponent* owner) : TComponent(owner) {}

// Leaving through RemoveField also takes this field's column out of the stored rows.
TField::~TField() {
    SetDataSet(nullptr);
}

// An open data set looks its index fields up by name at each Rebuild, so the name is fixed until
// it closes.
void TField::SetFieldName(const std::string& name) {
    if (FDataSet && FDataSet->Active()) throw EDatabaseError("Cannot rename a field of an open data set");
    FFieldName = name;
}

// The field leaves its old data set first. If InsertField then refuses it, the field belongs to no
// data set.
void TField::SetDataSet(TDataSet* dataSet) {
    if (dataSet == FDataSet) return;
    if (FDataSet) FDataSet->RemoveField(this);
    if (dataSet) dataSet->InsertField(this);
}

// The position in FFields is also the column in every row and in FBuffer; RemoveField keeps them
// in step. Without a data set it is -1.
int TField::Index() const {
    if (!FDataSet) return -1;
    auto it = std::find(FDataSet->FFields.begin(), FDataSet->FFields.end(), this);
    return static_cast<int>(it - FDataSet->FFields.begin());
}

Variant TField::Value() const {
    return FDataSet ? FDataSet->GetFieldValue(this) : Variant::Null();
}

void TField::SetValue(const Variant& value) {
    if (!FDataSet) throw EDatabaseError("Field '" + FFieldName + "' has no data set");
    if (FReadOnly) throw EDatabaseError("Field '" + FFieldName + "' cannot be modified");
    FDataSet->SetFieldValue(this, value);
}

bool TField::IsNull() const {
    Variant v = Value();
    return v.IsNull() || v.IsEmpty();
}

std::string TField::AsString() const {
    return VarToStr(Value());
}

// Empty text means Null for integers, floats and booleans, while the remaining types store the
// empty string itself. Conversion runs before SetValue, so a conversion that throws leaves the
// value untouched.
void TField::SetAsString(const std::string& s) {
    switch (FDataType) {
        case ftInteger:
            SetValue(s.empty() ? Variant::Null() : Variant(StrToInt(s)));
            break;
        case ftFloat:
            SetValue(s.empty() ? Variant::Null() : Variant(StrToFloat(s)));
            break;
        case ftBoolean:
            // Whatever is not "True", ignoring case and outer blanks, becomes false: " true "
            // gives true, "yes" gives false.
            SetValue(s.empty() ? Variant::Null() : Variant(SameText(Trim(s), "True")));
            break;
        default:
            SetValue(Variant(s));
    }
}

int TField::AsInteger() const {
    Variant v = Value();
    return (v.IsNull() || v.IsEmpty()) ? 0 : v.AsInteger();
}

double TField::AsFloat() const {
    Variant v = Value();
    return (v.IsNull() || v.IsEmpty()) ? 0.0 : v.AsFloat();
}

bool TField::AsBoolean() const {
    Variant v = Value();
    return (v.IsNull() || v.IsEmpty()) ? false : v.AsBoolean();
}

// A handler starts from an empty text, not from the value's own text, and must fill it in; display
// tells it which of the two forms is wanted.
std::string TField::GetTextOf(bool display) const {
    std::string text;
    if (OnGetText)
        OnGetText(const_cast<TField*>(this), text, display);
    else
        text = AsString();
    return text;
}

// A handler replaces the conversion altogether, so it has to store the value itself.
void TField::SetText(const std::string& text) {
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}

// ---- TDataSet ---------------------------------------------------------------------------------

const TClassInfo& TDataSet::StaticClassInfo() {
    static const TClassInfo info(
        "TDataSet", &TComponent::StaticClassInfo(), DescribeClass<TDataSet>([](TClassBuilder<TDataSet>& c) {
            c.Creatable();
            c.Boolean("Active", &TDataSet::Active, &TDataSet::SetActive);
            c.String("IndexFieldNames", &TDataSet::IndexFieldNames, &TDataSet::SetIndexFieldNames);
            c.String("IndexName", &TDataSet::IndexName, &TDataSet::SetIndexName);
            c.Event("AfterOpen", "TDataSetNotifyEvent", &TDataSet::AfterOpen);
            c.Event("AfterPost", "TDataSetNotifyEvent", &TDataSet::AfterPost);
            c.Event("AfterScroll", "TDataSetNotifyEvent", &TDataSet::AfterScroll);
            c.Event("BeforePost", "TDataSetNotifyEvent", &TDataSet::BeforePost);
            c.Event("OnNewRecord", "TDataSetNotifyEvent", &TDataSet::OnNewRecord);
        }));
    return info;
}

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
    Destroying();
    // Fields are detached directly rather than through RemoveField, so a field destroyed later
    // finds no data set and does not call back into this one.
    for (TField* f : FFields) f->FDataSet = nullptr;
    FFields.clear();
}

TField* TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FFields[static_cast<std::size_t>(index)];
}

TField* TDataSet::FindField(std::string_view name) const {
    for (TField* f : FFields)
        if (SameText(f->FFieldName, name)) return f;
    return nullptr;
}

TField* TDataSet::FieldByName(std::string_view name) const {
    TField* f = FindField(name);
    if (!f) throw EDatabaseError(Name() + ": Field '" + std::string(name) + "' not found");
    return f;
}

TField* TDataSet::AddField(const std::string& name, TFieldType type, int size, TComponent* owner) {
    auto* f = new TField(owner ? owner : this);
    // The name has to be set before SetDataSet, because InsertField checks it for duplicates.
    f->FFieldName = name;
    f->FDataType = type;
    f->FSize = size;
    f->SetDataSet(this);
    return f;
}

void TDataSet::InsertField(TField* field) {
    if (Active()) throw EDatabaseError("Cannot add a field to an open data set");
    if (FindField(field->FFieldName))
        throw EDatabaseError(Name() + ": Duplicate field name '" + field->FFieldName + "'");
    FFields.push_back(field);
    field->FDataSet = this;
    field->FreeNotification(this);
}

void TDataSet::RemoveField(TField* field) {
    auto it = std::find(FFields.begin(), FFields.end(), field);
    if (it == FFields.end()) return;
    std::size_t col = static_cast<std::size_t>(it - FFields.begin());
    FFields.erase(it);
    // Removing the cell from each row keeps columns equal to field indexes: with three fields,
    // removing field 1 turns field 2 into field 1, and its values move down with it.
    for (auto& row : FRecords)
        if (col < row.size()) row.erase(row.begin() + static_cast<std::ptrdiff_t>(col));
    if (col < FBuffer.size()) FBuffer.erase(FBuffer.begin() + static_cast<std::ptrdiff_t>(col));
    field->FDataSet = nullptr;
    if (!IsDestroying()) field->RemoveFreeNotification(this);
}

void TDataSet::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component->Is<TField>() && static_cast<TField*>(component)->FDataSet == this)
        RemoveField(static_cast<TField*>(component));
}

void TDataSet::CheckActive() const {
    if (!Active()) throw EDatabaseError(Name() + ": Cannot perform this operation on a closed dataset");
}

// Raises the event on a real change only. Post assigns FState directly instead, because it must
// delay the event until the order and position are right.
void TDataSet::SetState(TDataSetState state) {
    if (state == FState) return;
    FState = state;
    OnStateEvent(this);
}

void TDataSet::DataChanged(TField* field) {
    if (ControlsDisabled()) {
        // Which field changed is not remembered; EnableControls later reports the whole record
        // with nullptr.
        FPendingChange = true;
        return;
    }
    OnDataEvent(this, field);
}

// Calls nest: after two disables, the second enable sends one event however many changes came
// between. An extra call does nothing, as the count stays at 0.
void TDataSet::EnableControls() {
    if (FDisableCount > 0 && --FDisableCount == 0 && FPendingChange) {
        FPendingChange = false;
        OnDataEvent(this, nullptr);
    }
}

void TDataSet::SetActive(bool value) {
    if (value == Active()) return;
    if (value) {
        // The state has to change first, since First goes through CheckBrowse, which rejects a
        // closed data set. AfterOpen therefore runs with the first record already current.
        SetState(dsBrowse);
        Rebuild();
        First();
        AfterOpen(this);
    } else {
        // Closing discards an unposted edit but leaves FRecords alone, so the same rows are there
        // on reopening.
        FBuffer.clear();
        FCurrent = -1;
        FBof = FEof = true;
        SetState(dsInactive);
        DataChanged(nullptr);
    }
}

// ---- records ----

Variant TDataSet::GetFieldValue(const TField* field) const {
    int col = field->Index();
    // During an edit or insert, reads see the unposted values. This also covers an insert into an
    // empty set, where FCurrent is -1.
    if (FState == dsEdit || FState == dsInsert) return FBuffer[static_cast<std::size_t>(col)];
    if (FCurrent < 0) return Variant::Null();
    // Two steps lead from position to row: with FOrder {2, 0, 1} and FCurrent 0, the row read is
    // FRecords[2].
    const auto& row = FRecords[static_cast<std::size_t>(FOrder[static_cast<std::size_t>(FCurrent)])];
    // A row stored before a field was added is shorter than the field list and reads as Null
    // there.
    return static_cast<std::size_t>(col) < row.size() ? row[static_cast<std::size_t>(col)] : Variant::Null();
}

void TDataSet::SetFieldValue(TField* field, const Variant& value) {
    CheckActive();
    if (FState == dsBrowse) Edit();
    // Stored before OnValidate runs, so the handler can read the new value through the field. An
    // exception from it skips OnChange and the change event.
    FBuffer[static_cast<std::size_t>(field->Index())] = value;
    field->OnValidate(field);
    field->OnChange(field);
    DataChanged(field);
}

// Callers run this before they move. If Post throws, for instance over a missing required value,
// the exception stops the move and the edit stays open.
void TDataSet::CheckBrowse() {
    CheckActive();
    if (FState == dsEdit || FState == dsInsert) Post();
}

void TDataSet::Edit() {
    CheckActive();
    if (FState == dsEdit || FState == dsInsert) return;
    // With no current record there is nothing to copy, so editing starts a new one.
    if (FCurrent < 0) {
        Append();
        return;
    }
    // The stored row stays unchanged until Post, which is why Cancel needs only to drop the
    // buffer.
    FBuffer = FRecords[static_cast<std::size_t>(FOrder[static_cast<std::size_t>(FCurrent)])];
    FBuffer.resize(FFields.size(), Variant::Null());
    SetState(dsEdit);
}

void TDataSet::Append() {
    CheckBrowse();
    FBuffer.assign(FFields.size(), Variant::Null());
    // The insert state is set before OnNewRecord, so values a handler assigns as defaults go into
    // the new buffer. FCurrent is not moved, so Cancel returns to the record that was current
    // before.
    SetState(dsInsert);
    OnNewRecord(this);
    DataChanged(nullptr);
}

void TDataSet::Post() {
    CheckActive();
    if (FState != dsEdit && FState != dsInsert) return;
    // Gives bound controls the chance to write typed text into their fields before BeforePost and
    // the required check look at the buffer.
    OnUpdateRecord(this);
    BeforePost(this);
    // Runs before anything is stored, so a missing value leaves the record in its edit or insert
    // state with the buffer intact.
    for (std::size_t i = 0; i < FFields.size(); ++i)
        if (FFields[i]->FRequired && (FBuffer[i].IsNull() || FBuffer[i].IsEmpty()))
            throw EDatabaseError("Field '" + FFields[i]->DisplayLabel() + "' must have a value");
    // This is an index into FRecords, not a position in FOrder, so it still identifies the row
    // after Rebuild has reordered the positions.
    int record;
    if (FState == dsInsert) {
        FRecords.push_back(FBuffer);
        record = static_cast<int>(FRecords.size()) - 1;
    } else {
        record = FOrder[static_cast<std::size_t>(FCurrent)];
        FRecords[static_cast<std::size_t>(record)] = FBuffer;
    }
    FBuffer.clear();
    FState = dsBrowse;
    Rebuild();
    // The posted record stays current, wherever the index put it.
    auto it = std::find(FOrder.begin(), FOrder.end(), record);
    // With keys C, A, B in rows 0 to 2, FOrder is {1, 2, 0}. Changing row 2 from B to D gives {1,
    // 0, 2}, and FCurrent goes from 1 to 2.
    FCurrent = static_cast<int>(it - FOrder.begin());
    FBof = FEof = false;
    // The events wait until here so that handlers find the row stored and FCurrent pointing at it.
    OnStateEvent(this);
    AfterPost(this);
    DataChanged(nullptr);
}

void TDataSet::Cancel() {
    if (FState != dsEdit && FState != dsInsert) return;
    FBuffer.clear();
    SetState(dsBrowse);
    DataChanged(nullptr);
}

void TDataSet::Delete() {
    CheckActive();
    // A new record is not in FRecords yet, so deleting it amounts to cancelling the insert.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FCurrent < 0) throw EDatabaseError(Name() + ": Cannot perform this operation on an empty dataset");
    FBuffer.clear();
    FState = dsBrowse;
    int record = FOrder[static_cast<std::size_t>(FCurrent)];
    // Erasing shifts the index of each later row down by one, so FOrder is stale until Rebuild has
    // run.
    FRecords.erase(FRecords.begin() + record);
    int keep = FCurrent;
    Rebuild();
    // The position is kept, so the following record becomes current, or the previous one when the
    // last was deleted. With three records, deleting position 0 stays at 0, and deleting position
    // 2 goes to min(2, 1) = 1.
    FCurrent = FOrder.empty() ? -1 : std::min(keep, RecordCount() - 1);
    FBof = FEof = FOrder.empty();
    DataChanged(nullptr);
}

// Removes the rows and any unposted edit; the data set stays open with its fields and indexes.
void TDataSet::EmptyDataSet() {
    CheckActive();
    FBuffer.clear();
    FState = dsBrowse;
    FRecords.clear();
    Rebuild();
    FCurrent = -1;
    FBof = FEof = true;
    DataChanged(nullptr);
}

void TDataSet::LoadRecords(const std::vector<std::vector<Variant>>& rows) {
    FRecords.clear();
    for (const auto& row : rows) {
        // Rows are fitted to the field list: with three fields, a row of two values gains a Null
        // and a row of five loses its last two.
        std::vector<Variant> r(row.begin(), row.begin() + std::min(row.size(), FFields.size()));
        r.resize(FFields.size(), Variant::Null());
        FRecords.push_back(std::move(r));
    }
    FBuffer.clear();
    if (FState == dsInactive) {
        SetActive(true);
    } else {
        // Set directly to abandon any open edit. Otherwise CheckBrowse in First would try to post
        // the old edit among the new rows.
        FState = dsBrowse;
        Rebuild();
        First();
    }
}

// ---- navigation ----

void TDataSet::First() {
    CheckBrowse();
    FCurrent = FOrder.empty() ? -1 : 0;
    FBof = true;
    FEof = FOrder.empty();
    AfterScroll(this);
    DataChanged(nullptr);
}

void TDataSet::Last() {
    CheckBrowse();
    FCurrent = FOrder.empty() ? -1 : RecordCount() - 1;
    FEof = true;
    FBof = FOrder.empty();
    AfterScroll(this);
    DataChanged(nullptr);
}

void TDataSet::Next() {
    CheckBrowse();
    FBof = false;
    // At the last record the position stays and FEof is set, without a scroll event. With three
    // records, two calls after First reach the last one with FEof still false, and a third sets
    // it, so a loop until end of file visits each record once.
    if (FCurrent + 1 >= RecordCount()) {
        FEof = true;
        return;
    }
    ++FCurrent;
    FEof = false;
    AfterScroll(this);
    DataChanged(nullptr);
}

void TDataSet::Prior() {
    CheckBrowse();
    FEof = false;
    // Mirrors Next: at the first record, or with none, FBof is set and the position stays.
    if (FCurrent <= 0) {
        FBof = true;
        return;
    }
    --FCurrent;
    FBof = false;
    AfterScroll(this);
    DataChanged(nullptr);
}

// Record numbers start at 1 and follow the active index order. One out of range is ignored, though
// a pending edit has been posted by then.
void TDataSet::SetRecNo(int recNo) {
    CheckBrowse();
    if (recNo < 1 || recNo > RecordCount()) return;
    FCurrent = recNo - 1;
    FBof = FEof = false;
    AfterScroll(this);
    DataChanged(nullptr);
}

// ---- indexes ----

std::vector<TField*> TDataSet::IndexFields(const std::string& names) const {
    std::vector<TField*> out;
    for (const std::string& n : SplitNames(names)) out.push_back(FieldByName(n));
    return out;
}

// Only the index name is checked here; the field names are looked up when the index is used.
void TDataSet::AddIndex(const std::string& name, const std::string& fields, bool caseInsensitive) {
    for (const auto& d : FIndexDefs)
        if (SameText(d.Name, name)) throw EDatabaseError(Name() + ": Duplicate index name '" + name + "'");
    FIndexDefs.push_back({name, fields, false, caseInsensitive});
}

void TDataSet::SetIndexName(const std::string& name) {
    if (!name.empty()) {
        auto it = std::find_if(FIndexDefs.begin(), FIndexDefs.end(),
                               [&](const TIndexDef& d) { return SameText(d.Name, name); });
        if (it == FIndexDefs.end()) throw EDatabaseError(Name() + ": Index '" + name + "' not found");
        // The definition is copied into the active settings that Rebuild and FindKey read. An
        // empty name clears them, which brings back storage order.
        FIndexFieldNames = it->Fields;
        FIndexCaseInsensitive = it->CaseInsensitive;
    } else {
        FIndexFieldNames.clear();
        FIndexCaseInsensitive = false;
    }
    FIndexName = name;
    if (Active()) {
        CheckBrowse();
        // Taken after CheckBrowse, which may move the record by posting, and before Rebuild
        // changes what positions mean. The same record then stays current under the new index.
        int record = FCurrent >= 0 ? FOrder[static_cast<std::size_t>(FCurrent)] : -1;
        Rebuild();
        auto it = std::find(FOrder.begin(), FOrder.end(), record);
        FCurrent = it == FOrder.end() ? (FOrder.empty() ? -1 : 0) : static_cast<int>(it - FOrder.begin());
        DataChanged(nullptr);
    }
}

// Sorts by fields directly, without a named index and with case respected. Unlike SetIndexName, it
// goes to the first record rather than keeping the current one.
void TDataSet::SetIndexFieldNames(const std::string& fields) {
    FIndexName.clear();
    FIndexFieldNames = fields;
    FIndexCaseInsensitive = false;
    if (Active()) {
        CheckBrowse();
        Rebuild();
        First();
    }
}

// Starts from storage order and sorts only when an index is active. Positions change meaning here,
// so callers must set FCurrent again afterwards.
void TDataSet::Rebuild() {
    FOrder.resize(FRecords.size());
    for (std::size_t i = 0; i < FOrder.size(); ++i) FOrder[i] = static_cast<int>(i);
    if (FIndexFieldNames.empty()) return;
    std::vector<int> cols;
    for (TField* f : IndexFields(FIndexFieldNames)) cols.push_back(f->Index());
    bool ci = FIndexCaseInsensitive;
    // The stable sort keeps records with equal keys in storage order: keys b, a, b give {1, 0, 2}.
    // The first column that differs decides.
    std::stable_sort(FOrder.begin(), FOrder.end(), [&](int a, int b) {
        for (int c : cols) {
            int r = CompareValues(FRecords[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)],
                                  FRecords[static_cast<std::size_t>(b)][static_cast<std::size_t>(c)], ci);
            if (r != 0) return r < 0;
        }
        return false;
    });
}

// Fewer keys than index fields search on the leading fields: with the index "Country;City", a
// single key looks for Country alone.
bool TDataSet::FindKey(const std::vector<Variant>& keys) {
    CheckBrowse();
    if (FIndexFieldNames.empty()) throw EDatabaseError(Name() + ": No index currently active");
    std::vector<TField*> fields = IndexFields(FIndexFieldNames);
    if (keys.size() > fields.size()) throw EDatabaseError(Name() + ": Too many key values");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < keys.size(); ++i) names.push_back(fields[i]->FFieldName);
    std::string joined;
    for (const auto& n : names) joined += (joined.empty() ? "" : ";") + n;
    return Locate(joined, keys, FIndexCaseInsensitive);
}

// Scans in index order and stops at the first match. Without a match the position stays, though a
// pending edit has been posted and its values were part of the search.
bool TDataSet::Locate(const std::string& fields, const std::vector<Variant>& values, bool caseInsensitive) {
    CheckBrowse();
    std::vector<TField*> list = IndexFields(fields);
    if (list.size() != values.size()) throw EDatabaseError(Name() + ": Locate needs one value per field");
    for (int pos = 0; pos < RecordCount(); ++pos) {
        const auto& row = FRecords[static_cast<std::size_t>(FOrder[static_cast<std::size_t>(pos)])];
        bool match = true;
        for (std::size_t i = 0; i < list.size() && match; ++i)
            match = CompareValues(row[static_cast<std::size_t>(list[i]->Index())], values[i],
                                  caseInsensitive) == 0;
        if (match) {
            FCurrent = pos;
            FBof = FEof = false;
            AfterScroll(this);
            DataChanged(nullptr);
            return true;
        }
    }
    return false;
}

}  // namespace kvt
