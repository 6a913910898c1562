/*
 * Walks a dotted property path from a component to an object and writes a text value to the last
 * property named. The path is split at the dots; each step but the last must lead to an object. A
 * path of one indexed step takes a separate route that writes a line of a string list. Where a
 * step could be read both ways, a property bearing the whole step as its name wins over the
 * reading as name and index.
 */
#include "i18n/LangPropertyPath.h"

#include <vector>

#include "config/PropAccess.h"
#include "platform/SysUtils.h"
#include "ui/Classes.h"
#include "ui/ListView.h"

namespace kvt {

namespace {

struct TStep {
    std::string Text;  // the whole step, trimmed
    std::string Name;  // of an indexed step: the part before the last "_"
    bool Indexed = false;
    bool ValidIndex = false;
    int Index = 0;
};

TStep ParseStep(std::string_view text) {
    TStep step;
    step.Text = Trim(text);
    // The last underscore splits the step, so "My_List_4" gives the name "My_List" and index 4.
    // With its only underscore in front, as in "_3", a step stays plain; "Items_" and "Items_x"
    // count as indexed but keep ValidIndex false.
    const std::size_t underscore = step.Text.rfind('_');
    if (underscore == std::string::npos || underscore == 0) return step;
    step.Indexed = true;
    step.Name = step.Text.substr(0, underscore);
    const std::string digits = step.Text.substr(underscore + 1);
    if (digits.empty()) return step;
    long long index = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return step;
        index = index * 10 + (c - '0');
        // Checked after each digit, so the number cannot overflow however long the text is: 100000
        // passes, 100001 returns without a valid index.
        if (index > LangPathMaxIndex) return step;
    }
    step.Index = static_cast<int>(index);
    step.ValidIndex = true;
    return step;
}

std::vector<TStep> SplitPath(std::string_view path) {
    std::vector<TStep> steps;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        // Even an empty path yields one step, which ApplyLangProperty relies on when it takes the
        // last one; "Font." yields "Font" and an empty step, which is refused there.
        steps.push_back(ParseStep(path.substr(start, dot == std::string_view::npos ? dot : dot - start)));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return steps;
}

bool IsItemsOrColumns(const std::string& name) {
    return SameText(name, "Items") || SameText(name, "Columns");
}

// Element index of the current object for an "Items_n" or "Columns_n" step; the object itself
// when the index lies at or past the end; null when the object has no such elements.
TObject* IndexedElement(TObject* object, const TStep& step) {
    if (object->Is<TCollection>()) {
        auto* collection = static_cast<TCollection*>(object);
        return step.Index < collection->Count() ? collection->Items(step.Index) : object;
    }
    if (object->Is<TCustomListView>()) {
        auto* listView = static_cast<TCustomListView*>(object);
        if (SameText(step.Name, "Columns")) {
            TListColumns* columns = listView->Columns();
            return step.Index < columns->Count() ? columns->Items(step.Index) : object;
        }
        // Follow admits just the names Items and Columns, so whatever is not Columns means the
        // items here.
        TListItems* items = listView->Items();
        return step.Index < items->Count() ? items->Item(step.Index) : object;
    }
    return GetObjectProperty(object, step.Name);
}

// One step short of the last: the object reached, or null when the walk ends.
TObject* Follow(TObject* object, const TStep& step) {
    const TPropInfo* plain = object->ClassInfo().FindProperty(step.Text);
    if (plain || !step.Indexed) return plain && plain->Kind() == tkClass ? plain->GetObject(object) : nullptr;
    if (!step.ValidIndex || !IsItemsOrColumns(step.Name)) return nullptr;
    return IndexedElement(object, step);
}

bool SetLine(TStrings& lines, int index, const std::string& value) {
    while (lines.Count() <= index) lines.Add(std::string());
    lines.Put(index, value);
    return true;
}

}  // namespace

bool ApplyLangProperty(TObject* component, std::string_view path, const std::string& value) {
    if (!component) return false;
    const std::vector<TStep> steps = SplitPath(path);
    const TStep& last = steps.back();
    if (last.Text.empty()) return false;

    if (steps.size() == 1 && last.Indexed && !component->ClassInfo().FindProperty(last.Text)) {
        // "Items_3": line 3 of the string list of that name.
        if (!last.ValidIndex) return false;
        TObject* lines = GetObjectProperty(component, last.Name);
        if (!lines || !lines->Is<TStrings>()) return false;
        try {
            return SetLine(*static_cast<TStrings*>(lines), last.Index, value);
        } catch (const std::exception&) {
            return false;
        }
    }

    TObject* object = component;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        object = Follow(object, steps[i]);
        if (!object) return false;
    }
    if (object->Is<TListItem>() && SameText(last.Text, "Caption")) {
        static_cast<TListItem*>(object)->SetCaption(value);
        return true;
    }
    // In a path of several steps the last one is used whole, as a property name, so a trailing
    // "_2" there is not read as an index.
    return TrySetProperty(object, last.Text, Variant(value));
}

}  // namespace kvt
