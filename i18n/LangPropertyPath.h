#pragma once
// Property paths of language packages: an attribute name such as "Font.Name", "Items_2" or
// "Columns.Items_0.Title.Caption" walked from a component and set from the attribute's text.

#include <string>
#include <string_view>

namespace kvt {

class TObject;

// Highest line or item index a path may name; a larger one is no index.
inline constexpr int LangPathMaxIndex = 100000;

// Walks path from component and sets what it reaches to value. False when a step reaches no
// object or the value does not fit; nothing is raised.
bool ApplyLangProperty(TObject* component, std::string_view path, const std::string& value);

}  // namespace kvt
