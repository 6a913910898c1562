/*
 * Converts the texts and fonts of a form and its components in place, finding most properties by
 * name through the class information, so that a component's class need not be known here.
 * ConvertFormTexts deals with the form and the shared screen fonts, then passes each component to
 * ConvertComponent. That runs the general property steps first, then the steps for text kinds, and
 * last the conversions registered for the component's class. Those registrations sit in one shared
 * list that other layers fill by class name.
 */
#include "i18n/FormConversion.h"

#include <string>
#include <utility>
#include <vector>

#include "config/PropAccess.h"
#include "i18n/CodeConverter.h"
#include "platform/SysUtils.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/Graphics.h"
#include "ui/ListView.h"
#include "ui/Screen.h"
#include "ui/StringGrid.h"

namespace kvt {

namespace {

// ClassName is matched against a component's class and its ancestors, so one entry also covers
// descendants.
struct TRegisteredConversion {
    std::string ClassName;
    TComponentConversion Conversion;
};

std::vector<TRegisteredConversion>& Conversions() {
    // A local static is built on first use, so a registration made during another unit's static
    // initialization finds the list ready.
    static std::vector<TRegisteredConversion> conversions;
    return conversions;
}

bool IsTextKind(TCodeConvertKind kind) {
    // cckBig5FontOnly is neither cckNone nor a text kind: it passes through the font and style
    // steps but converts no text.
    return kind == cckBig5ToGB || kind == cckGBToBig5;
}

// The class or one of its ancestors carries the name (kinds of other layers are known by name).
bool ClassIs(const TObject& object, std::string_view className) {
    for (const TClassInfo* cls = &object.ClassInfo(); cls; cls = cls->Parent())
        if (SameText(cls->Name(), className)) return true;
    return false;
}

const TPropInfo* FindProp(const TObject& object, std::string_view name) {
    return object.ClassInfo().FindProperty(name);
}

TStrings* StringsProperty(const TObject& object, std::string_view name) {
    // The published type is checked before the value is fetched; the cast then also covers a
    // property that holds no object.
    if (!TCodeConverter::HasPropertyOfType(&object, name, "TStrings")) return nullptr;
    return dynamic_cast<TStrings*>(GetObjectProperty(&object, name));
}

std::string ConvertedString(const TCodeConverter& converter, TCodeConvertKind kind, const std::string& text) {
    return VarToStr(converter.ConvertVariant(kind, Variant(text)));
}

// Property converters: each does nothing when the component lacks the property or its type differs.

void ConvertStringProperty(const TCodeConverter& converter, TComponent& c, std::string_view name,
                           TCodeConvertKind kind) {
    const TPropInfo* prop = FindProp(c, name);
    if (!prop || prop->Kind() != tkString || !prop->IsWritable()) return;
    const std::string text = prop->GetStr(&c);
    if (text.empty()) return;
    std::string converted = ConvertedString(converter, kind, text);
    // The setter runs only for a changed text, which spares the component the work a setter may
    // do.
    if (converted != text) prop->SetStr(&c, converted);
}

void ConvertCaption(const TCodeConverter& converter, TComponent& c, TCodeConvertKind kind) {
    ConvertStringProperty(converter, c, "Caption", kind);
}

void ConvertHints(const TCodeConverter& converter, TComponent& c, TCodeConvertKind kind) {
    ConvertStringProperty(converter, c, "Hint", kind);
    ConvertStringProperty(converter, c, "ButtonHint", kind);
}

void ApplyFontProperty(TComponent& c, std::string_view name, TCodeConvertKind kind) {
    if (!TCodeConverter::HasPropertyOfType(&c, name, "TFont")) return;
    TCodeConverter::ApplyFontCharset(kind, dynamic_cast<TFont*>(GetObjectProperty(&c, name)));
}

void ApplyFont(TComponent& c, TCodeConvertKind kind) {
    ApplyFontProperty(c, "Font", kind);
}
void ApplyTitleFont(TComponent& c, TCodeConvertKind kind) {
    ApplyFontProperty(c, "TitleFont", kind);
}

int ItemIndexOf(const TComponent& c) {
    const TPropInfo* prop = FindProp(c, "ItemIndex");
    // -1 stands both for no selection and for no such property. RestoreItemIndex ignores negative
    // values, so callers need not tell the two apart.
    return prop && IsOrdinalKind(prop->Kind()) ? static_cast<int>(prop->GetOrd(&c)) : -1;
}

void RestoreItemIndex(TComponent& c, int index) {
    const TPropInfo* prop = FindProp(c, "ItemIndex");
    if (!prop || !IsOrdinalKind(prop->Kind()) || !prop->IsWritable()) return;
    if (index >= 0 && prop->GetOrd(&c) != index) prop->SetOrd(&c, index);
}

// Reassigning items loses the selection of a combo box, list box or radio group, so it is put back.
void ConvertItems(const TCodeConverter& converter, TComponent& c, TCodeConvertKind kind) {
    TStrings* items = StringsProperty(c, "Items");
    if (!items || items->Count() == 0) return;
    // Has to be read before the items are rewritten, because the old selection cannot be found
    // afterwards.
    const int index = ItemIndexOf(c);
    ConvertStringsText(converter, *items, kind);
    RestoreItemIndex(c, index);
}

void ConvertLines(const TCodeConverter& converter, TComponent& c, TCodeConvertKind kind) {
    if (TStrings* lines = StringsProperty(c, "Lines")) ConvertStringsText(converter, *lines, kind);
}

std::string EnumPropertyName(const TComponent& c, const TPropInfo& prop) {
    // Styles are compared by name, since their enum types are reached here only through type
    // information.
    return GetEnumName(*prop.Type, static_cast<int>(prop.GetOrd(&c)));
}

void SetEnumPropertyName(TComponent& c, const TPropInfo& prop, std::string_view name) {
    const int value = GetEnumValue(*prop.Type, name);
    // A name the enum does not have gives a negative value, and the property then stays as it is.
    if (value >= 0 && prop.IsWritable() && prop.GetOrd(&c) != value) prop.SetOrd(&c, value);
}

// Switches standard combo and list boxes to the matching owner-drawn style and leaves other styles
// alone. A csDropDown box becomes csOwnerDrawVariable here; for a text kind ConvertComboBox runs
// later and makes it csOwnerDrawFixed, so the variable style lasts only under cckBig5FontOnly.
void ApplyOwnerDrawStyle(TComponent& c, TCodeConvertKind kind) {
    if (kind == cckNone) return;
    const TPropInfo* style = FindProp(c, "Style");
    if (!style || style->Kind() != tkEnumeration) return;
    if (SameText(style->TypeName(), "TComboBoxStyle")) {
        // Taken before the style changes, since the change can cost the selection; it is put back
        // below only if it was lost.
        const int index = ItemIndexOf(c);
        // Both tests below use this earlier name, so the style set by the first cannot set off the
        // second.
        const std::string current = EnumPropertyName(c, *style);
        if (SameText(current, "csDropDown")) SetEnumPropertyName(c, *style, "csOwnerDrawVariable");
        if (SameText(current, "csDropDownList")) SetEnumPropertyName(c, *style, "csOwnerDrawFixed");
        if (ItemIndexOf(c) < 0) RestoreItemIndex(c, index);
    } else if (SameText(style->TypeName(), "TListBoxStyle")) {
        if (SameText(EnumPropertyName(c, *style), "lbStandard"))
            SetEnumPropertyName(c, *style, "lbOwnerDrawFixed");
    }
}

void ConvertPanels(const TCodeConverter& converter, TComponent& c, TCodeConvertKind kind) {
    if (!TCodeConverter::HasPropertyOfType(&c, "Panels", "TStatusPanels")) return;
    // Panels are collection items, not components of the form, so the walk over the form's
    // components does not reach them.
    auto* panels = dynamic_cast<TCollection*>(GetObjectProperty(&c, "Panels"));
    if (!panels) return;
    for (int i = 0; i < panels->Count(); ++i) {
        TCollectionItem* panel = panels->Items(i);
        const std::string text = GetStringProperty(panel, "Text");
        if (text.empty()) continue;
        std::string converted = ConvertedString(converter, kind, text);
        if (converted != text) SetStringProperty(panel, "Text", converted);
    }
}

// ---- kinds ----------------------------------------------------------------------------------

void ConvertTabs(const TCodeConverter& converter, TComponent& c, TCodeConvertKind kind) {
    TStrings* tabs = StringsProperty(c, "Tabs");
    if (!tabs) return;
    // The index is taken before the tabs are rewritten and put back if it moved. Without a
    // TabIndex property the value read means nothing, so hasIndex guards the write.
    const bool hasIndex = HasProperty(&c, "TabIndex");
    const int index = GetOrdinalProperty(&c, "TabIndex");
    ConvertStringsText(converter, *tabs, kind);
    if (hasIndex && GetOrdinalProperty(&c, "TabIndex") != index) SetOrdinalProperty(&c, "TabIndex", index);
}

// Selection panels reached through their published lists; the inner list view is left to the
// conversion the panel's own layer registers.
void ConvertSelectionPanelLists(const TCodeConverter& converter, TComponent& c, TCodeConvertKind kind) {
    // ChildHints serves as the mark of a selection panel: a component without it is left alone
    // even if it has one of the other properties.
    TStrings* childHints = StringsProperty(c, "ChildHints");
    if (!childHints) return;
    ConvertStringsLines(converter, *childHints, kind);
    for (const char* name : {"BeginWords", "FinalWords"}) {
        TStrings* words = StringsProperty(c, name);
        if (!words) continue;
        // Converted in a separate list and assigned back whole, so the component sees one
        // assignment instead of a change for each line.
        TStringList converted;
        converted.Assign(words);
        ConvertStringsLines(converter, converted, kind);
        words->Assign(&converted);
    }
    const TPropInfo* hintWord = FindProp(c, "HintWord");
    if (hintWord && hintWord->Kind() == tkString && hintWord->IsWritable())
        hintWord->SetStr(&c, converter.ConvertText(kind, hintWord->GetStr(&c)));
}

void ConvertComboBox(TComponent& c) {
    const TPropInfo* style = FindProp(c, "Style");
    if (!style || !SameText(style->TypeName(), "TComboBoxStyle")) return;
    // csSimple is the one style kept; the others, including those set by ApplyOwnerDrawStyle, end
    // as csOwnerDrawFixed.
    if (!SameText(EnumPropertyName(c, *style), "csSimple"))
        SetEnumPropertyName(c, *style, "csOwnerDrawFixed");
    TStrings* items = StringsProperty(c, "Items");
    // A box that has items but no selection ends on its first one: an ItemIndex of -1 becomes 0.
    if (items && items->Count() > 0 && ItemIndexOf(c) < 0) RestoreItemIndex(c, 0);
}

bool IsMenu(const TComponent& c) {
    return ClassIs(c, "TMenu") || ClassIs(c, "TMainMenu") || ClassIs(c, "TPopupMenu");
}

void ConvertNavigatorHints(const TCodeConverter& converter, TComponent& c, TCodeConvertKind kind) {
    if (!ClassIs(c, "TDBNavigator") && !ClassIs(c, "TCustomDBNavigator")) return;
    TStrings* hints = StringsProperty(c, "Hints");
    // Converted line by line because a hint belongs to a button by its position in the list.
    if (hints && hints->Count() > 0) ConvertStringsLines(converter, *hints, kind);
}

void ConvertStringGrid(const TCodeConverter& converter, TStringGrid& grid, TCodeConvertKind kind) {
    // Counting from 0 takes in the fixed rows and columns, so heading cells are converted as well.
    for (int col = 0; col < grid.ColCount(); ++col) {
        for (int row = 0; row < grid.RowCount(); ++row) {
            const std::string text = grid.Cells(col, row);
            if (text.empty()) continue;
            std::string converted = converter.ConvertText(kind, text);
            if (converted != text) grid.SetCells(col, row, converted);
        }
    }
}

void ConvertComponent(const TCodeConverter& converter, TComponent& c, TCodeConvertKind kind) {
    ApplyFont(c, kind);
    ApplyTitleFont(c, kind);
    ConvertCaption(converter, c, kind);
    ConvertHints(converter, c, kind);
    ConvertItems(converter, c, kind);
    ConvertLines(converter, c, kind);
    ApplyOwnerDrawStyle(c, kind);
    ConvertPanels(converter, c, kind);

    // 1 stands for True. The flag is set for cckBig5FontOnly too, as the menu font then has
    // another character set.
    if (IsMenu(c)) SetOrdinalProperty(&c, "OwnerDraw", 1);
    // With cckBig5FontOnly the steps above have changed only fonts, styles and the menu flag, and
    // these are skipped.
    if (IsTextKind(kind)) {
        if (auto* listView = dynamic_cast<TCustomListView*>(&c))
            ConvertListViewTexts(converter, *listView, kind);
        ConvertTabs(converter, c, kind);
        ConvertSelectionPanelLists(converter, c, kind);
        ConvertComboBox(c);
        ConvertNavigatorHints(converter, c, kind);
        if (auto* grid = dynamic_cast<TStringGrid*>(&c)) ConvertStringGrid(converter, *grid, kind);
    }
    // A copy: a conversion may register or unregister others while it runs.
    const std::vector<TRegisteredConversion> registered = Conversions();
    // Entries run in the order of registration, after the built-in steps, and a component that
    // matches several gets them all. They also run for cckBig5FontOnly, so a conversion has to
    // look at the kind itself. One that is unregistered during the loop is still called for this
    // component, because the loop works on the copy.
    for (const TRegisteredConversion& entry : registered)
        if (ClassIs(c, entry.ClassName)) entry.Conversion(converter, c, kind);
}

}  // namespace

// Keeps one entry for each class name, without regard to case. Registering a name again replaces
// its conversion but keeps its place in the running order.
void RegisterComponentConversion(std::string_view className, TComponentConversion conversion) {
    for (TRegisteredConversion& entry : Conversions()) {
        if (SameText(entry.ClassName, className)) {
            entry.Conversion = std::move(conversion);
            return;
        }
    }
    Conversions().push_back({std::string(className), std::move(conversion)});
}

// A module must call this before it is unloaded, or the next form conversion would call code that
// is gone. An unknown name is ignored.
void UnregisterComponentConversion(std::string_view className) {
    std::erase_if(Conversions(),
                  [className](const TRegisteredConversion& e) { return SameText(e.ClassName, className); });
}

// Converts the list as one text, then writes back only the lines that differ. If three lines come
// back as three and only the second changed, there is a single Put at index 1.
void ConvertStringsText(const TCodeConverter& converter, TStrings& lines, TCodeConvertKind kind) {
    if (!IsTextKind(kind) || lines.Count() == 0) return;
    const std::string text = lines.Text();
    const std::string converted = ConvertedString(converter, kind, text);
    if (converted == text) return;
    TStringList result;
    result.SetText(converted);
    // With another number of lines the indexes no longer match, so the whole text is replaced
    // instead.
    if (result.Count() != lines.Count()) {
        lines.SetText(converted);
        return;
    }
    lines.BeginUpdate();
    for (int i = 0; i < lines.Count(); ++i)
        if (lines.Get(i) != result.Get(i)) lines.Put(i, result.Get(i));
    lines.EndUpdate();
}

// Unlike ConvertStringsText, converts each line on its own and only through Put, so the count and
// the positions cannot change. Lists whose lines have a meaning by index need this.
void ConvertStringsLines(const TCodeConverter& converter, TStrings& lines, TCodeConvertKind kind) {
    if (!IsTextKind(kind)) return;
    lines.BeginUpdate();
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Get(i);
        std::string converted = converter.ConvertText(kind, line);
        if (converted != line) lines.Put(i, converted);
    }
    lines.EndUpdate();
}

void ConvertListViewTexts(const TCodeConverter& converter, TCustomListView& listView, TCodeConvertKind kind) {
    if (!IsTextKind(kind)) return;
    TListColumns* columns = listView.Columns();
    const int columnCount = columns->Count();
    // Without columns nothing is converted, item captions included.
    if (columnCount == 0) return;
    for (int c = 0; c < columnCount; ++c) {
        TListColumn* column = columns->Items(c);
        column->SetCaption(converter.ConvertText(kind, column->Caption()));
    }
    TListItems* items = listView.Items();
    items->BeginUpdate();
    for (int i = 0; i < items->Count(); ++i) {
        TListItem* item = items->Item(i);
        item->SetCaption(converter.ConvertText(kind, item->Caption()));
        TStrings* subItems = item->SubItems();
        // Column 0 shows the item's caption, so sub-item c - 1 belongs to column c. With three
        // columns and five sub-items only sub-items 0 and 1 are converted; with one sub-item the
        // loop stops after it.
        for (int c = 1; c < columnCount && c - 1 < subItems->Count(); ++c)
            subItems->Put(c - 1, converter.ConvertText(kind, subItems->Get(c - 1)));
    }
    items->EndUpdate();
}

void ConvertFormTexts(const TCodeConverter& converter, TCustomForm& form) {
    // The title bar shows text in the system code page, whatever the interface's kinds.
    if (converter.SystemCodePage() == "950") form.SetCaption(converter.TextGBToBig5(form.Caption()));
    const TCodeConvertKind kind = converter.UIConvertKind();
    // The form is not among its own components, so its hints are handled here.
    ConvertHints(converter, form, kind);
    TScreen* screen = Screen();
    // The screen's fonts are shared by the whole application, so converting one form sets them for
    // all the others too.
    TCodeConverter::ApplyFontCharset(kind, screen->IconFont());
    TCodeConverter::ApplyFontCharset(kind, screen->HintFont());
    TCodeConverter::ApplyFontCharset(kind, screen->MenuFont());
    // Toggling the setting rebuilds the hint window with the new hint font.
    TApplication* application = Application();
    // Two toggles end where they began: False goes to True and back to False.
    application->SetShowHint(!application->ShowHint());
    application->SetShowHint(!application->ShowHint());
    // ConvertForm does not get here with cckNone, but a direct caller can; the screen fonts are
    // then set and the components left alone.
    if (kind == cckNone) return;
    // By index: a conversion may create or free components of the form as it goes.
    for (int i = 0; i < form.ComponentCount(); ++i) ConvertComponent(converter, *form.Components(i), kind);
}

}  // namespace kvt
