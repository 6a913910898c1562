#pragma once
// Reading and writing published properties by name (compared without regard to case), for the
// code that handles components generically: option capture, language packages, the converter.
// Each routine does nothing, or returns its empty result, for no object, an empty name or a
// property that does not exist.

#include <string>
#include <string_view>

#include "platform/Variant.h"
#include "ui/Events.h"
#include "ui/Messages.h"

namespace kvt {

class TObject;
class TControl;

bool HasProperty(const TObject* component, std::string_view name);
std::string GetStringProperty(const TObject* component, std::string_view name);
void SetStringProperty(TObject* component, std::string_view name, const std::string& text);
// Integers, enumerations, sets (as bits), characters and Booleans; 0 for any other kind.
int GetOrdinalProperty(const TObject* control, std::string_view name);
void SetOrdinalProperty(TObject* object, std::string_view name, int value);
// The handler an event property holds; the empty handler for any other kind.
TMethod GetMethodProperty(const TObject* object, std::string_view name);
void SetMethodProperty(TObject* object, std::string_view name, const TMethod& handler);
// The object an object property holds; nullptr for any other kind.
TObject* GetObjectProperty(const TObject* object, std::string_view name);

// Sets the property at path. "Font.Charset" goes through the object property Font; a step
// "Items_N" of a collection is its item N ("Columns.Items_0.Title.Caption"). A missing last
// property is ignored; a step that cannot be followed (no such object property, an object
// property holding nothing, an item index out of range) or a value that does not fit raises
// EPropertyError. Integer types with identifier maps take identifiers ("clRed"); enumerations
// and sets take their member names, trimmed ("True", "[fsBold]").
void SetPropertyByPath(TObject* object, std::string_view path, const Variant& value);
// SetPropertyByPath, reporting a failure as false (the property is then unchanged).
bool TrySetProperty(TObject* object, std::string_view path, const Variant& value);

// A left-button press and release with the same parameters; the result of the release.
LRESULT ClickControl(TControl* control, WPARAM wParam, LPARAM lParam);

}  // namespace kvt
