/*
 * Carries a data set's record, state and update events to the data sources watching it, and from
 * each source on to its links, which keep controls in step. A per-data-set dispatcher calls the
 * sources, then the handler it displaced. Each source turns an event into calls on its links
 * before firing its own event. The links keep active and editing flags derived from the source's
 * state, and the field link also resolves a field by name and tracks whether typed text is
 * waiting. State is brought up to date before record changes are announced, because record changes
 * reach only active links.
 */
#include "ui/DataSource.h"

#include <algorithm>
#include <map>

namespace kvt {

// A data set has one handler per hook; the first data source that watches it installs a
// dispatcher there (chaining to whatever handler was in place) and the last one puts that
// handler back, unless somebody replaced the dispatcher in the meantime.
struct TDataSetWatch {
    TEvent<TDataSet*, TField*> PrevData;
    TEvent<TDataSet*> PrevState;
    TEvent<TDataSet*> PrevUpdate;
    // Copies of the installed dispatchers, kept so that Unwatch can compare them with the hooks
    // and tell whether they are still in place.
    TEvent<TDataSet*, TField*> MyData;
    TEvent<TDataSet*> MyState;
    TEvent<TDataSet*> MyUpdate;
    std::vector<TDataSource*> Sources;

    // Keyed by data set address. An entry lives from the first Watch until Unwatch removes the
    // last source.
    static std::map<TDataSet*, TDataSetWatch>& All() {
        static std::map<TDataSet*, TDataSetWatch> all;
        return all;
    }

    static void Watch(TDataSet* ds, TDataSource* source) {
        // An existing entry comes back with fresh false, so a second source joins the list without
        // the dispatcher being chained to itself.
        auto [it, fresh] = All().try_emplace(ds);
        TDataSetWatch& w = it->second;
        if (fresh) {
            w.PrevData = ds->OnDataEvent;
            w.PrevState = ds->OnStateEvent;
            w.PrevUpdate = ds->OnUpdateRecord;
            w.MyData = TEvent<TDataSet*, TField*>([ds](TDataSet* d, TField* f) {
                // The lambda captures ds rather than w and looks the entry up again afterwards,
                // because a source's handler may have caused the last Unwatch, which erases the
                // entry.
                Dispatch(ds, [f](TDataSource* s) { s->DataEvent(f); });
                if (auto found = All().find(ds); found != All().end()) found->second.PrevData(d, f);
            });
            w.MyState = TEvent<TDataSet*>([ds](TDataSet* d) {
                Dispatch(ds, [](TDataSource* s) { s->StateEvent(); });
                if (auto found = All().find(ds); found != All().end()) found->second.PrevState(d);
            });
            w.MyUpdate = TEvent<TDataSet*>([ds](TDataSet* d) {
                Dispatch(ds, [](TDataSource* s) { s->UpdateRecord(); });
                if (auto found = All().find(ds); found != All().end()) found->second.PrevUpdate(d);
            });
            ds->OnDataEvent = w.MyData;
            ds->OnStateEvent = w.MyState;
            ds->OnUpdateRecord = w.MyUpdate;
        }
        if (std::find(w.Sources.begin(), w.Sources.end(), source) == w.Sources.end())
            w.Sources.push_back(source);
    }

    static void Unwatch(TDataSet* ds, TDataSource* source) {
        auto it = All().find(ds);
        if (it == All().end()) return;
        TDataSetWatch& w = it->second;
        w.Sources.erase(std::remove(w.Sources.begin(), w.Sources.end(), source), w.Sources.end());
        if (!w.Sources.empty()) return;
        // Each hook is checked separately, so a handler installed later on one of them stays while
        // the other two are restored.
        if (ds->OnDataEvent == w.MyData) ds->OnDataEvent = w.PrevData;
        if (ds->OnStateEvent == w.MyState) ds->OnStateEvent = w.PrevState;
        if (ds->OnUpdateRecord == w.MyUpdate) ds->OnUpdateRecord = w.PrevUpdate;
        All().erase(it);
    }

    // Calls f for each source registered at the start that is still registered when its turn
    // comes. The entry is looked up before every call, since the previous one may have erased it
    // or changed its list.
    template <class F>
    static void Dispatch(TDataSet* ds, F&& f) {
        auto it = All().find(ds);
        if (it == All().end()) return;
        // A copy: a handler may detach a source.
        std::vector<TDataSource*> sources = it->second.Sources;
        for (TDataSource* s : sources) {
            auto again = All().find(ds);
            if (again == All().end()) return;
            const auto& now = again->second.Sources;
            if (std::find(now.begin(), now.end(), s) != now.end()) f(s);
        }
    }
};

// ---- TDataSource ------------------------------------------------------------------------------

const TClassInfo& TDataSource::StaticClassInfo() {
    static const TClassInfo info("TDataSource", &TComponent::StaticClassInfo(),
                                 DescribeClass<TDataSource>([](TClassBuilder<TDataSource>& c) {
                                     c.Creatable();
                                     c.Boolean("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit);
                                     c.Object("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
                                     c.Boolean("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled);
                                     c.Event("OnDataChange", "TDataChangeEvent", &TDataSource::OnDataChange);
                                     c.Event("OnStateChange", "TNotifyEvent", &TDataSource::OnStateChange);
                                     c.Event("OnUpdateData", "TNotifyEvent", &TDataSource::OnUpdateData);
                                 }));
    return info;
}

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
    // No events while going: the handlers' owners may be gone already.
    OnDataChange = nullptr;
    OnStateChange = nullptr;
    OnUpdateData = nullptr;
    if (FDataSet) {
        TDataSetWatch::Unwatch(FDataSet, this);
        RemoveFreeNotification(FDataSet);
        FDataSet = nullptr;
    }
    FLastState = dsInactive;
    while (!FLinks.empty()) FLinks.back()->SetDataSource(nullptr);
}

// Detaches from the old data set before attaching to the new one, so this source is never listed
// under both. StateEvent returns early when both sets are in the same state, for example dsBrowse,
// so DataEvent(nullptr) is what announces the new records then.
void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == FDataSet) return;
    if (FDataSet) {
        TDataSetWatch::Unwatch(FDataSet, this);
        RemoveFreeNotification(FDataSet);
    }
    FDataSet = dataSet;
    if (FDataSet) {
        FreeNotification(FDataSet);
        TDataSetWatch::Watch(FDataSet, this);
    }
    StateEvent();
    DataEvent(nullptr);
}

void TDataSource::SetEnabled(bool value) {
    if (value == FEnabled) return;
    FEnabled = value;
    StateEvent();
    DataEvent(nullptr);
}

// A disabled source reports dsInactive even over an open data set, so its links behave as if the
// data set were closed.
TDataSetState TDataSource::State() const {
    return FDataSet && FEnabled ? FDataSet->State() : dsInactive;
}

void TDataSource::Edit() {
    if (FAutoEdit && State() == dsBrowse) FDataSet->Edit();
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FDataSet) {
        TDataSetWatch::Unwatch(FDataSet, this);
        // Cleared before the events below, so State() already gives dsInactive when links and
        // handlers ask.
        FDataSet = nullptr;
        StateEvent();
        DataEvent(nullptr);
    }
}

void TDataSource::AddLink(TDataLink* link) {
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) FLinks.push_back(link);
}

void TDataSource::RemoveLink(TDataLink* link) {
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}

// A change to one field is dropped while the source is and was inactive, but nullptr, meaning the
// whole record, still reaches OnDataChange. The links are walked through a copy and checked
// against FLinks, because a callback may detach one.
void TDataSource::DataEvent(TField* field) {
    if (State() == dsInactive && FLastState == dsInactive && field) return;
    std::vector<TDataLink*> links = FLinks;
    for (TDataLink* l : links)
        if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end() && l->FActive) l->RecordChanged(field);
    OnDataChange(this, field);
}

void TDataSource::StateEvent() {
    TDataSetState state = State();
    if (state == FLastState) return;
    // Stored before anyone is called, so a nested StateEvent compares against the new state and
    // does not repeat this one.
    FLastState = state;
    std::vector<TDataLink*> links = FLinks;
    for (TDataLink* l : links)
        if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end()) l->SyncState();
    OnStateChange(this);
}

void TDataSource::UpdateRecord() {
    std::vector<TDataLink*> links = FLinks;
    for (TDataLink* l : links)
        if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end()) l->UpdateRecord();
    OnUpdateData(this);
}

// ---- TDataLink --------------------------------------------------------------------------------

TDataLink::~TDataLink() {
    if (FDataSource) FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == FDataSource) return;
    if (FDataSource) FDataSource->RemoveLink(this);
    FDataSource = source;
    if (FDataSource) FDataSource->AddLink(this);
    // Refreshes FActive for the new source, which the next test relies on.
    SyncState();
    if (FActive) RecordChanged(nullptr);
}

void TDataLink::SetReadOnly(bool value) {
    if (value == FReadOnly) return;
    FReadOnly = value;
    SyncState();
}

// Derives both flags from the source's state and reports only those that changed. Going from
// dsBrowse to dsEdit leaves active true and fires EditingChanged alone; going from dsInactive to
// dsEdit fires ActiveChanged first, then EditingChanged. A read-only link never counts as editing.
void TDataLink::SyncState() {
    TDataSetState state = FDataSource ? FDataSource->State() : dsInactive;
    bool active = state != dsInactive;
    if (active != FActive) {
        FActive = active;
        ActiveChanged();
    }
    bool editing = !FReadOnly && (state == dsEdit || state == dsInsert);
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

bool TDataLink::Edit() {
    if (!FReadOnly && FDataSource) FDataSource->Edit();
    // FEditing changes only in SyncState, so the result tells whether the link really is editing,
    // not whether it asked. With AutoEdit off, a browsing source stays as it is and this returns
    // false.
    return FEditing;
}

void TDataLink::UpdateRecord() {
    // Ignores a nested call made while UpdateData is still running. The flag is also reset on an
    // exception, otherwise every later update would be skipped.
    if (FUpdating) return;
    FUpdating = true;
    try {
        UpdateData();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

// ---- TFieldDataLink ---------------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const std::string& name) {
    if (name == FFieldName) return;
    FFieldName = name;
    UpdateField();
}

void TFieldDataLink::UpdateField() {
    TDataSet* ds = DataSet();
    // The field stays null while the link is inactive or has no name. OnDataChange still runs
    // then, so the control learns that it has no field.
    TField* field = Active() && ds && !FFieldName.empty() ? ds->FindField(FFieldName) : nullptr;
    FField = field;
    FModified = false;
    OnDataChange(FControl);
}

// True when typing could be accepted now: either the link is editing already, or the source is
// browsing and AutoEdit lets Edit start it.
bool TFieldDataLink::CanModify() const {
    return !ReadOnly() && FField && !FField->ReadOnly() && DataSource() &&
           (Editing() || (DataSource()->AutoEdit() && DataSource()->State() == dsBrowse));
}

void TFieldDataLink::Reset() {
    FModified = false;
    OnDataChange(FControl);
}

void TFieldDataLink::ActiveChanged() {
    UpdateField();
    OnActiveChange(FControl);
}

void TFieldDataLink::EditingChanged() {
    OnEditingChange(FControl);
}

// Changes to other fields are ignored. If no field was found earlier, an active link looks it up
// again, and UpdateField does the notifying itself, hence the return.
void TFieldDataLink::RecordChanged(TField* field) {
    if (!FField || (field && field != FField)) {
        if (!FField && Active()) UpdateField();
        return;
    }
    FModified = false;
    OnDataChange(FControl);
}

void TFieldDataLink::UpdateData() {
    if (!FModified || !FField) return;
    // The control writes its text into the field; the data set reports it back as a change.
    OnUpdateData(FControl);
    // Not reached when the handler throws, so the exception itself does not mark the text as
    // written.
    FModified = false;
}

}  // namespace kvt
