/*
 * Reads and writes properties through the class's property information instead of compiled member
 * access. The simple getters and setters look the property up with Find and check its kind before
 * using the matching accessor, so a mismatch has no effect. SetPropertyByPath instead walks
 * through nested objects and throws where the walk breaks off, which TrySetProperty turns into
 * false.
 */
#include "config/PropAccess.h"

#include "platform/SysUtils.h"
#include "ui/Classes.h"
#include "ui/Controls.h"

namespace kvt {

namespace {
const TPropInfo* Find(const TObject* object, std::string_view name) {
    // The routines built on Find pass their object on unchecked, since a property found here
    // proves that it is not null.
    if (!object || name.empty()) return nullptr;
    return object->ClassInfo().FindProperty(name);
}

// "Items_12" -> 12; -1 when the step is not an item step.
int ItemStep(std::string_view step) {
    // Seven characters are "Items_" and at least one digit, so a bare "Items_" is no item step.
    if (step.size() < 7 || !StartsText("Items_", step)) return -1;
    int index = 0;
    for (char c : step.substr(6)) {
        if (c < '0' || c > '9') return -1;
        index = index * 10 + (c - '0');
        // Tested after every digit, so a long row of digits is refused before index can overflow.
        if (index > 1000000) return -1;
    }
    return index;
}
}  // namespace

bool HasProperty(const TObject* component, std::string_view name) {
    return Find(component, name) != nullptr;
}

std::string GetStringProperty(const TObject* component, std::string_view name) {
    const TPropInfo* p = Find(component, name);
    // The kind has to be tested first, because GetStr fits string properties only.
    return p && p->Kind() == tkString ? p->GetStr(component) : std::string();
}

void SetStringProperty(TObject* component, std::string_view name, const std::string& text) {
    const TPropInfo* p = Find(component, name);
    if (p && p->Kind() == tkString && p->IsWritable()) p->SetStr(component, text);
}

int GetOrdinalProperty(const TObject* control, std::string_view name) {
    const TPropInfo* p = Find(control, name);
    return p && IsOrdinalKind(p->Kind()) ? static_cast<int>(p->GetOrd(control)) : 0;
}

void SetOrdinalProperty(TObject* object, std::string_view name, int value) {
    const TPropInfo* p = Find(object, name);
    // A read-only property is passed over silently, just like a missing one.
    if (p && IsOrdinalKind(p->Kind()) && p->IsWritable()) p->SetOrd(object, value);
}

TMethod GetMethodProperty(const TObject* object, std::string_view name) {
    const TPropInfo* p = Find(object, name);
    return p && p->Kind() == tkMethod ? p->GetMethod(object) : TMethod();
}

void SetMethodProperty(TObject* object, std::string_view name, const TMethod& handler) {
    const TPropInfo* p = Find(object, name);
    if (p && p->Kind() == tkMethod) p->SetMethod(object, handler);
}

TObject* GetObjectProperty(const TObject* object, std::string_view name) {
    const TPropInfo* p = Find(object, name);
    return p && p->Kind() == tkClass ? p->GetObject(object) : nullptr;
}

void SetPropertyByPath(TObject* object, std::string_view path, const Variant& value) {
    if (!object || path.empty()) return;
    std::size_t dot;
    // Each round consumes one step and moves object one level down.
    // "Columns.Items_0.Title.Caption" goes through Columns, item 0 and Title, and leaves "Caption"
    // for the assignment after the loop.
    while ((dot = path.find('.')) != std::string_view::npos) {
        std::string_view step = path.substr(0, dot);
        path = path.substr(dot + 1);
        int item = ItemStep(step);
        // Both conditions are needed: on an object that is no collection, a step named like an
        // item is looked up as an ordinary property.
        if (item >= 0 && object->Is<TCollection>()) {
            auto* collection = static_cast<TCollection*>(object);
            // ItemStep gives no negative index here, so only the upper end needs a test.
            if (item >= collection->Count())
                throw EPropertyError("Item " + std::to_string(item) + " does not exist in the collection");
            object = collection->Items(item);
            continue;
        }
        const TPropInfo* p = object->ClassInfo().FindProperty(step);
        if (!p || p->Kind() != tkClass)
            throw EPropertyError("Property " + std::string(step) + " of " + object->ClassName() +
                                 " holds no object");
        // The right kind of property may still hold no object, and the next round would use that
        // pointer.
        TObject* next = p->GetObject(object);
        if (!next)
            throw EPropertyError("Property " + std::string(step) + " of " + object->ClassName() +
                                 " is empty");
        object = next;
    }
    const TPropInfo* p = object->ClassInfo().FindProperty(path);
    // Only the last name may be missing without an error; a missing step on the way there throws
    // above.
    if (!p) return;
    p->SetValue(object, value);
}

bool TrySetProperty(TObject* object, std::string_view path, const Variant& value) {
    try {
        // The walk only reads, so a path that breaks off has changed nothing by the time it
        // throws.
        SetPropertyByPath(object, path, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

LRESULT ClickControl(TControl* control, WPARAM wParam, LPARAM lParam) {
    if (!control) return 0;
    // Press and release go to the control in this order, as in a real click, and only the result
    // of the release is kept.
    control->Perform(WM_LBUTTONDOWN, wParam, lParam);
    return control->Perform(WM_LBUTTONUP, wParam, lParam);
}

}  // namespace kvt
