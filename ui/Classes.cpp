/*
 * Implements ownership, naming and destruction of components, string lists and item collections.
 * An owner keeps its components in a list, with a name index and a version number that change
 * along with it; a dying component first tells its free-notification partners, then frees what it
 * owns, then leaves its owner. TStrings builds its operations on a few virtual primitives, and
 * TStringList supplies the storage, sorting and change events. Collection items enter and leave
 * their collection through SetCollection, which their constructor and destructor call. Lists and
 * collections both count nested updates, so a batch of changes ends in one report.
 */
#include "ui/Classes.h"

#include <algorithm>
#include <iterator>

#include "ui/UpdateBlock.h"

namespace kvt {

// ---- TPersistent ------------------------------------------------------------------------------

const TClassInfo& TPersistent::StaticClassInfo() {
    static const TClassInfo info("TPersistent", &TObject::StaticClassInfo(), TClassDescription{});
    return info;
}

// Copying is tried from both sides: an override handles the sources it knows and passes the rest
// here, where the source may write itself into this object through AssignTo. If neither side knows
// the other, the default AssignTo throws. An AssignTo that simply called dest->Assign back could
// recurse without end.
void TPersistent::Assign(const TPersistent* source) {
    if (source) {
        source->AssignTo(this);
        return;
    }
    throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* dest) const {
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest->ClassName());
}

// BeforeDestruction runs while the object is still whole, so descendants' overrides are reached;
// inside the destructor virtual calls no longer get to them. The object must have been created
// with new.
void TPersistent::Free() {
    BeforeDestruction();
    delete this;
}

// ---- TComponent -------------------------------------------------------------------------------

const TClassInfo& TComponent::StaticClassInfo() {
    static const TClassInfo info("TComponent", &TPersistent::StaticClassInfo(),
                                 DescribeClass<TComponent>([](TClassBuilder<TComponent>& c) {
                                     c.Creatable();
                                     c.String("Name", &TComponent::Name, &TComponent::SetName);
                                     c.Integer("Tag", &TComponent::Tag, &TComponent::SetTag);
                                 }));
    return info;
}

// Compares plain ASCII ranges, so the locale has no influence: "_a1" passes, while "1a" and the
// empty string fail.
bool IsValidIdent(std::string_view name) {
    if (name.empty()) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

// The name is still empty here, so the insert cannot fail on a duplicate. The owner's Notification
// sees the new component while only its TComponent part has been constructed.
TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Set here as well for a component deleted directly, without Free and its BeforeDestruction.
    FState |= csDestroying;
    // Everyone holding a pointer to this component hears of it before it goes.
    while (!FFreeNotifies.empty()) {
        // The link is taken off both sides before the partner is told, so the DropFreeLink in
        // Notification finds nothing left to drop. The list is read afresh on each pass because a
        // handler may change it.
        TComponent* other = FFreeNotifies.back().Other;
        FFreeNotifies.pop_back();
        other->DropFreeLink(this, true);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    // An owner that is freeing its components has already cleared FOwner, so this runs for a
    // component that goes on its own.
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
    if (!IsDestroying()) Destroying();
}

// Marks the whole tree before anything in it is freed, so each component can tell that its owner
// is going too. A component already marked ends the descent, as its own components were marked
// with it.
void TComponent::Destroying() {
    if (FState & csDestroying) return;
    FState |= csDestroying;
    for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        // Each component is detached completely before Free, so its destructor does not call back
        // into RemoveComponent. Taking the last entry anew each time also copes with a component
        // whose destruction removes others from the list.
        TComponent* c = FComponents.back();
        FComponents.pop_back();
        ++FComponentsVersion;
        UnindexName(c);
        c->FOwner = nullptr;
        // The owner's published field of that name no longer points anywhere.
        if (const TFieldInfo* f = ClassInfo().FindField(c->Name())) f->Set(this, nullptr);
        c->Free();
    }
}

// Both checks come before any change, so a refused name leaves the old name and the index as they
// were.
void TComponent::SetName(const std::string& name) {
    if (name == FName) return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("'" + name + "' is not a valid component name");
    if (FOwner && !name.empty()) {
        TComponent* other = FOwner->FindComponent(name);
        // The component may find itself here: renaming Edit1 to EDIT1 gives the same upper-cased
        // key and is allowed.
        if (other && other != this) throw EComponentError("A component named " + name + " already exists");
    }
    // The index entry is found through the current FName, so it has to go before the name changes
    // and be added again afterwards.
    if (FOwner) FOwner->UnindexName(this);
    FName = name;
    if (FOwner) FOwner->IndexName(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FComponents[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Looks among directly owned components only, not in what those own in turn.
TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    auto it = FNameIndex.find(UpperCase(name));
    return it == FNameIndex.end() ? nullptr : it->second;
}

void TComponent::IndexName(TComponent* component) {
    if (!component->FName.empty()) FNameIndex[UpperCase(component->FName)] = component;
}

// Erases the entry only if it belongs to this component, so another one registered under the same
// key stays findable.
void TComponent::UnindexName(const TComponent* component) {
    if (component->FName.empty()) return;
    auto it = FNameIndex.find(UpperCase(component->FName));
    if (it != FNameIndex.end() && it->second == component) FNameIndex.erase(it);
}

void TComponent::SetLoadingState(bool loading) {
    if (loading)
        FState |= csLoading | csReading;
    else
        FState &= ~(csLoading | csReading);
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->FOwner == this) return;
    // Checked before the component leaves its old owner; a name clash then leaves its ownership
    // untouched.
    if (!component->FName.empty() && FindComponent(component->FName))
        throw EComponentError("A component named " + component->FName + " already exists");
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    ++FComponentsVersion;
    component->FOwner = this;
    IndexName(component);
    // Sent last, so a handler already finds the component in the list, by name and with its owner
    // set.
    Notification(component, opInsert);
}

// Ends the ownership without freeing the component; from here on the caller is responsible for it.
void TComponent::RemoveComponent(TComponent* component) {
    if (!component || component->FOwner != this) return;
    // Components mostly go last created first: look from the end.
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), component);
    // A reverse iterator's base() points one element further on. With a, b, c and b found,
    // it.base() is c and std::next(it).base() is b, the one to erase.
    if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
    ++FComponentsVersion;
    UnindexName(component);
    component->FOwner = nullptr;
    // While the owner itself is being destroyed, neither its fields nor its handlers are touched
    // any more.
    if (!IsDestroying()) {
        if (const TFieldInfo* f = ClassInfo().FindField(component->Name())) f->Set(this, nullptr);
        Notification(component, opRemove);
    }
}

// A pair has one link however often it registers: two calls give Count 2, and two removals are
// needed to end it.
void TComponent::AddFreeLink(TComponent* other) {
    for (TFreeLink& link : FFreeNotifies)
        if (link.Other == other) {
            ++link.Count;
            return;
        }
    FFreeNotifies.push_back({other, 1});
}

// Returns whether there was a link at all, not whether it is gone. The erase invalidates the
// iterator, which is why the function returns straight after it.
bool TComponent::DropFreeLink(TComponent* other, bool all) {
    for (auto it = FFreeNotifies.begin(); it != FFreeNotifies.end(); ++it)
        if (it->Other == other) {
            if (all || --it->Count == 0) FFreeNotifies.erase(it);
            return true;
        }
    return false;
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    AddFreeLink(component);
    component->AddFreeLink(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component || component == this) return;
    // The other side is lowered only when this side had a link, which keeps the two counts equal.
    if (DropFreeLink(component, false)) component->DropFreeLink(this, false);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // A component that goes is gone for every holder: its whole link goes with it.
    if (operation == opRemove && component && component != this && DropFreeLink(component, true))
        component->DropFreeLink(this, true);
    // Only removals travel down to the owned components (they may hold a pointer to the one
    // going); passing every insert on would make building a form quadratic in its size.
    if (operation != opRemove || FComponents.empty()) return;
    // A copy: a handler may free components of this owner. While the list is unchanged every
    // entry of the copy is still owned; only after a change is each one looked up again.
    std::vector<TComponent*> owned = FComponents;
    const std::uint64_t version = FComponentsVersion;
    for (TComponent* c : owned) {
        // The component going can still be in the list when the news came over a free link;
        // RemoveComponent has erased it before it notifies.
        if (c == component) continue;
        if (FComponentsVersion != version &&
            std::find(FComponents.begin(), FComponents.end(), c) == FComponents.end())
            continue;
        c->Notification(component, operation);
    }
}

// An override that leaves out this call keeps the component in its loading state, and IsLoading()
// stays true.
void TComponent::Loaded() {
    FState &= ~(csLoading | csReading);
}

// ---- TStrings ---------------------------------------------------------------------------------

const TClassInfo& TStrings::StaticClassInfo() {
    static const TClassInfo info(
        "TStrings", &TPersistent::StaticClassInfo(), DescribeClass<TStrings>([](TClassBuilder<TStrings>& c) {
            // SetText takes a string_view, so a small lambda adapts it to the setter form used
            // here, which receives a std::string.
            c.String("Text", &TStrings::Text, [](TStrings* s, const std::string& v) { s->SetText(v); });
            c.String("CommaText", &TStrings::CommaText,
                     [](TStrings* s, const std::string& v) { s->SetCommaText(v); });
        }));
    return info;
}

// With three items the valid indexes are 0 to 2; allowEnd adds 3, the position behind the last
// item, for inserting.
void TStrings::CheckIndex(int index, bool allowEnd) const {
    if (index < 0 || index > Count() || (!allowEnd && index == Count()))
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// The default replaces a line by deleting and inserting it, so the object is fetched first and put
// back with the new text.
void TStrings::Put(int index, const std::string& s) {
    TObject* obj = GetObject(index);
    Delete(index);
    InsertObject(index, s, obj);
}

int TStrings::Add(const std::string& s) {
    int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const std::string& s, TObject* object) {
    // Uses the index Add returns, since a sorted list may place the string anywhere. When a sorted
    // list ignores a duplicate, this is the index of the existing item, whose object is then
    // replaced.
    int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const std::string& s, TObject* object) {
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& strings) {
    WithinUpdate(*this, [&] {
        for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
    });
}

// Both indexes are checked before anything changes, and a's text and object are saved because the
// first Put overwrites them. A sorted TStringList refuses that first Put, so it stays unchanged.
void TStrings::Exchange(int a, int b) {
    CheckIndex(a);
    CheckIndex(b);
    std::string sa = Get(a);
    TObject* oa = GetObject(a);
    Put(a, Get(b));
    PutObject(a, GetObject(b));
    Put(b, sa);
    PutObject(b, oa);
}

// The target index counts after the removal: with A, B, C, Move(0, 2) leaves B, C, inserts at 2
// and gives B, C, A.
void TStrings::Move(int from, int to) {
    if (from == to) return;
    CheckIndex(from);
    std::string s = Get(from);
    TObject* o = GetObject(from);
    Delete(from);
    InsertObject(to, s, o);
}

int TStrings::IndexOf(std::string_view s) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Get(i), s)) return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

// The name ends at the first '=', so "a=b=c" has the name a; lines without '=' are passed over.
int TStrings::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        std::string s = Get(i);
        auto eq = s.find('=');
        if (eq != std::string::npos && SameText(std::string_view(s).substr(0, eq), name)) return i;
    }
    return -1;
}

std::string TStrings::Text() const {
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        out += Get(i);
        out += "\r\n";
    }
    return out;
}

// A break ends a line rather than starting one: "a\r\nb\r\n" gives a and b with no empty third
// line, while "a\n\nb" gives a, an empty line and b.
void TStrings::SetText(std::string_view text) {
    WithinUpdate(*this, [&] {
        Clear();
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t j = i;
            while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
            Add(std::string(text.substr(i, j - i)));
            // Taking one CR and then one LF treats CRLF as a single break.
            if (j < text.size() && text[j] == '\r') ++j;
            if (j < text.size() && text[j] == '\n') ++j;
            i = j;
        }
    });
}

// Items a b, c and d"e become "a b",c,"d""e" with a comma as delimiter. Empty items among others
// are written as nothing between two delimiters.
std::string TStrings::DelimitedTextWith(char delimiter) const {
    // A single empty item still has to read back as one item.
    if (Count() == 1 && Get(0).empty()) return "\"\"";
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        std::string s = Get(i);
        bool quote = false;
        // The bytes are compared as unsigned; otherwise, where char is signed, those from 0x80 up,
        // as in UTF-8 text, would count as blanks and force quotes.
        for (char c : s)
            if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == delimiter) quote = true;
        if (i > 0) out += delimiter;
        if (quote) {
            out += '"';
            for (char c : s) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        } else {
            out += s;
        }
    }
    return out;
}

// Reverses DelimitedTextWith and also accepts looser input: blanks separate unquoted items, so a
// b,c gives a, b and c. A missing closing quote lets the item run to the end of the text.
void TStrings::SetDelimitedTextWith(std::string_view text, char delimiter) {
    WithinUpdate(*this, [&] {
        Clear();
        std::size_t i = 0;
        // The delimiter is never skipped as a blank, so a space or a tab can serve as one.
        auto skipBlanks = [&] {
            while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ' && text[i] != delimiter) ++i;
        };
        skipBlanks();
        while (i < text.size()) {
            std::string item;
            if (text[i] == '"') {
                ++i;
                while (i < text.size()) {
                    if (text[i] == '"') {
                        // A doubled quote stands for one quote character and the item goes on; a
                        // single one closes it.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            item += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    item += text[i++];
                }
            } else {
                // Unquoted items end at the delimiter or a blank, as the platform splits them.
                while (i < text.size() && text[i] != delimiter && static_cast<unsigned char>(text[i]) > ' ')
                    item += text[i++];
            }
            Add(item);
            skipBlanks();
            if (i < text.size() && text[i] == delimiter) {
                ++i;
                skipBlanks();
                // A delimiter at the very end announces one more, empty item: "a," reads as a and
                // an empty string.
                if (i >= text.size()) Add("");
            }
        }
    });
}

std::string TStrings::Names(int index) const {
    std::string s = Get(index);
    auto eq = s.find('=');
    return eq == std::string::npos ? "" : s.substr(0, eq);
}

// An absent name and an empty value both give "". The '=' is certain to be found, because
// IndexOfName returns only lines that have one.
std::string TStrings::Values(std::string_view name) const {
    int i = IndexOfName(name);
    if (i < 0) return "";
    std::string s = Get(i);
    return s.substr(s.find('=') + 1);
}

void TStrings::SetValue(std::string_view name, const std::string& value) {
    int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    std::string line = std::string(name) + "=" + value;
    if (i >= 0)
        Put(i, line);
    else
        Add(line);
}

// Calls may be nested; only the outermost pair reaches SetUpdateState.
void TStrings::BeginUpdate() {
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

// An EndUpdate without a BeginUpdate is ignored. The count is already back at zero when
// SetUpdateState runs, which lets TStringList::Changed raise its event.
void TStrings::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

// Copies lines and their objects, not settings such as the delimiter or the sort mode. Assigning a
// list to itself must stop early, as Clear would empty the source.
void TStrings::Assign(const TPersistent* source) {
    if (source && source->Is<TStrings>()) {
        const auto* other = static_cast<const TStrings*>(source);
        if (other == this) return;
        WithinUpdate(*this, [&] {
            Clear();
            AddStrings(*other);
        });
        return;
    }
    TPersistent::Assign(source);
}

// Compares the text exactly, case included, unlike IndexOf; attached objects are not looked at.
bool TStrings::Equals(const TStrings& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i) out.push_back(Get(i));
    return out;
}

// ---- TStringList ------------------------------------------------------------------------------

const TClassInfo& TStringList::StaticClassInfo() {
    static const TClassInfo info("TStringList", &TStrings::StaticClassInfo(),
                                 DescribeClass<TStringList>([](TClassBuilder<TStringList>& c) {
                                     c.Boolean("Sorted", &TStringList::Sorted, &TStringList::SetSorted);
                                     c.Event("OnChange", "TNotifyEvent", &TStringList::OnChange);
                                     c.Event("OnChanging", "TNotifyEvent", &TStringList::OnChanging);
                                 }));
    return info;
}

// Sort, Find and IndexOf all compare through here; a sorted list can only be searched with the
// same order it was sorted by.
int TStringList::Compare(std::string_view a, std::string_view b) const {
    return FCaseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

void TStringList::Changing() {
    if (UpdateCount() == 0) OnChanging(this);
}

// Stays silent during an update; SetUpdateState calls it once more when the outermost update ends,
// so the batch raises one OnChange.
void TStringList::Changed() {
    if (UpdateCount() == 0) OnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
    if (updating)
        Changing();
    else
        Changed();
}

std::string TStringList::Get(int index) const {
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)].Text;
}

void TStringList::Put(int index, const std::string& s) {
    // New text in place could break the order that Find's binary search depends on.
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index);
    Changing();
    FItems[static_cast<std::size_t>(index)].Text = s;
    Changed();
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)].Object;
}

void TStringList::PutObject(int index, TObject* object) {
    CheckIndex(index);
    Changing();
    FItems[static_cast<std::size_t>(index)].Object = object;
    Changed();
}

// Makes no check of its own: index must lie in 0 to Count(), and in a sorted list it must be the
// position Find gave.
void TStringList::InsertItem(int index, const std::string& s, TObject* object) {
    Changing();
    FItems.insert(FItems.begin() + index, TItem{s, object});
    Changed();
}

void TStringList::Insert(int index, const std::string& s) {
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index, true);
    InsertItem(index, s, nullptr);
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list raises no events.
    if (FItems.empty()) return;
    Changing();
    FItems.clear();
    Changed();
}

// In a sorted list Find supplies the position: adding b to a, c misses at index 1 and gives a, b,
// c. FDuplicates matters only on a match; dupAccept then inserts the new item before its equals.
int TStringList::Add(const std::string& s) {
    if (!FSorted) {
        int index = Count();
        InsertItem(index, s, nullptr);
        return index;
    }
    int index = 0;
    if (Find(s, index)) {
        switch (FDuplicates) {
            case dupIgnore:
                return index;
            case dupError:
                throw EStringListError("String list does not allow duplicates");
            case dupAccept:
                break;
        }
    }
    InsertItem(index, s, nullptr);
    return index;
}

int TStringList::IndexOf(std::string_view s) const {
    if (FSorted) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (Compare(FItems[static_cast<std::size_t>(i)].Text, s) == 0) return i;
    return -1;
}

// The list must already be in Compare's order. On a miss, index is the first item greater than s,
// or Count() if there is none.
bool TStringList::Find(std::string_view s, int& index) const {
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = Compare(FItems[static_cast<std::size_t>(mid)].Text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Without accepted duplicates any match will do, and lo = mid ends the loop
                // because hi is now mid - 1. With dupAccept the search goes on to the left:
                // looking for b in a, b, b, c hits index 1, then rules out index 0 and returns 1.
                if (FDuplicates != dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

void TStringList::SetSorted(bool sorted) {
    if (sorted == FSorted) return;
    // Sorting comes before the flag is set, so Find never meets a list marked sorted but not yet
    // in order. Turning Sorted off keeps the present order.
    if (sorted) Sort();
    FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool value) {
    if (value == FCaseSensitive) return;
    FCaseSensitive = value;
    // The new case rule changes the order itself, so a sorted list has to be sorted again before
    // the next Find.
    if (FSorted) Sort();
}

void TStringList::Sort() {
    CustomSort([](const TStringList& list, int a, int b) {
        return list.Compare(list.FItems[static_cast<std::size_t>(a)].Text,
                            list.FItems[static_cast<std::size_t>(b)].Text);
    });
}

// The comparer gets indexes into the unchanged list, since FItems is replaced only after sorting.
// It must be consistent and must not alter the list; a negative result puts the first index
// earlier.
void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
    if (FItems.size() < 2) return;
    Changing();
    // Sort an index permutation so the comparer sees the list's own indexes.
    std::vector<int> order(FItems.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // The sort is stable, so items that compare equal keep their relative order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<TItem> sorted;
    sorted.reserve(FItems.size());
    // An order of 2, 0, 1 means that old item 2 comes first; text and object move together.
    for (int i : order) sorted.push_back(FItems[static_cast<std::size_t>(i)]);
    FItems = std::move(sorted);
    Changed();
}

// ---- TCollection ------------------------------------------------------------------------------

const TClassInfo& TCollectionItem::StaticClassInfo() {
    static const TClassInfo info("TCollectionItem", &TPersistent::StaticClassInfo(), TClassDescription{});
    return info;
}

TCollectionItem::TCollectionItem(TCollection* collection) {
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
}

// FCollection itself is set by RemoveItem and InsertItem. An item that moves to another collection
// goes to its end and gets a new ID there.
void TCollectionItem::SetCollection(TCollection* collection) {
    if (collection == FCollection) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (collection) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    auto& items = FCollection->FItems;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// The index is the final position: moving A to 2 in A, B, C erases it first and then inserts it
// behind B and C. An item outside any collection is left alone.
void TCollectionItem::SetIndex(int index) {
    int cur = Index();
    if (cur < 0 || index == cur) return;
    auto& items = FCollection->FItems;
    if (index < 0 || index >= static_cast<int>(items.size()))
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    items.erase(items.begin() + cur);
    items.insert(items.begin() + index, this);
    Changed(true);
}

std::string TCollectionItem::DisplayName() const {
    return ClassName();
}

TPersistent* TCollectionItem::GetOwner() const {
    return FCollection;
}

// Reports nothing during an update; EndUpdate then reports the collection as a whole.
void TCollectionItem::Changed(bool all) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(all ? nullptr : this);
}

const TClassInfo& TCollection::StaticClassInfo() {
    static const TClassInfo info("TCollection", &TPersistent::StaticClassInfo(), TClassDescription{});
    return info;
}

TCollection::TCollection(const TClassInfo& itemClass, TItemFactory factory, TPersistent* owner)
    : FItemClass(&itemClass), FFactory(std::move(factory)), FOwner(owner) {}

TCollection::~TCollection() {
    // Raised and never lowered, so the items leaving do not call Update on a collection being
    // destroyed. Each item's destructor takes it out of FItems, which is what ends the loop.
    ++FUpdateCount;
    while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FItems[static_cast<std::size_t>(index)];
}

TCollectionItem* TCollection::Add() {
    TCollectionItem* item = FFactory(this);
    // An item made by its usual constructor has already joined; a factory that left it detached is
    // made up for here.
    if (item->Collection() != this) item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int index) {
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index) {
    // The deleted item unlinks itself in its destructor; a bad index throws in Items before
    // anything is deleted.
    delete Items(index);
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    // Joins the single removals into one report at EndUpdate.
    BeginUpdate();
    while (!FItems.empty()) delete FItems.back();
    EndUpdate();
}

// Unlike an index, an ID stays with its item when others move or go; the counter is never set
// back, not even by Clear.
TCollectionItem* TCollection::FindItemID(int id) const {
    for (TCollectionItem* i : FItems)
        if (i->FID == id) return i;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::Assign(const TPersistent* source) {
    if (source && source->Is<TCollection>()) {
        const auto* other = static_cast<const TCollection*>(source);
        if (other == this) return;
        WithinUpdate(*this, [&] {
            Clear();
            // This collection's own factory makes the new items, and each then copies its
            // counterpart through its Assign, so the copies have IDs of their own.
            for (TCollectionItem* i : other->FItems) Add()->Assign(i);
        });
        return;
    }
    TPersistent::Assign(source);
}

void TCollection::Update(TCollectionItem* item) {
    OnUpdate(this, item);
}

// The back pointer and ID are set before the report, so an Update handler sees a complete item.
void TCollection::InsertItem(TCollectionItem* item) {
    FItems.push_back(item);
    item->FCollection = this;
    item->FID = FNextID++;
    Changed();
}

// Only unlinks the item; deleting it is left to the caller.
void TCollection::RemoveItem(TCollectionItem* item) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
    item->FCollection = nullptr;
    Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

}  // namespace kvt
