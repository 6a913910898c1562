#pragma once
// The whole-form conversion of the code-page converter: the form's caption and hints, the screen
// fonts, and every component the form owns, by published property and by component kind. Kinds
// that live in higher layers (selection panels, the string-align grid, tree views) register their
// own conversion here.

#include <functional>
#include <string_view>

#include "config/CorvaneINI.h"

namespace kvt {

class TCodeConverter;
class TComponent;
class TCustomForm;
class TCustomListView;
class TStrings;

// Runs for every component whose class is, or descends from, the registered class name, after
// the built-in rules and with every kind (the conversion decides what the kind means for it).
using TComponentConversion =
    std::function<void(const TCodeConverter& converter, TComponent& component, TCodeConvertKind kind)>;
// A second registration for the same class name replaces the first.
void RegisterComponentConversion(std::string_view className, TComponentConversion conversion);
void UnregisterComponentConversion(std::string_view className);

void ConvertFormTexts(const TCodeConverter& converter, TCustomForm& form);

// Building blocks for registered conversions, each a no-op for kinds that convert no text.
// A list view with columns: every column caption and every cell the items have.
void ConvertListViewTexts(const TCodeConverter& converter, TCustomListView& listView, TCodeConvertKind kind);
// The whole text converted at once; lines keep their attached objects.
void ConvertStringsText(const TCodeConverter& converter, TStrings& lines, TCodeConvertKind kind);
// Each line on its own.
void ConvertStringsLines(const TCodeConverter& converter, TStrings& lines, TCodeConvertKind kind);

}  // namespace kvt
