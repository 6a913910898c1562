#pragma once
// Variants and numbers: choice and emptiness tests, decimal text, and the code-page form of texts
// handed to the server and back. Text stays UTF-8 in memory; a trip through a code page keeps what
// the page can hold and turns the rest into "?".

#include <functional>
#include <string>
#include <string_view>

#include "platform/Variant.h"

namespace kvt {

Variant IfThenVariant(bool condition, const Variant& a, const Variant& b);
// Unassigned or Null.
bool IsEmptyOrNull(const Variant& value);
// The text as a decimal number with "." (leading blanks allowed, nothing after the number), else def.
double StrToFloatDefault(std::string_view text, double def);

// One text through the code page; an unknown code page falls back to the system code page. A text
// that cannot be converted at all comes back unchanged.
std::string WideToCodePage(std::string_view wideText, int codePage);
std::string CodePageToWide(std::string_view text, int codePage);

// One text through a code page and back (RoundTripCodePage unless a caller brings its own).
using TCodePageTrip = std::function<std::string(std::string_view text, int codePage)>;

// Texts of value (a scalar, a 1-D array with nested arrays walked, or a 2-D array) converted to
// byte texts of the code page; in arrays only wide texts are converted. On failure the value comes
// back unchanged and the named log "libstrs" gets the error.
Variant ToCodePageText(const Variant& value, int codePage);
Variant ToCodePageText(const Variant& value, int codePage, const TCodePageTrip& trip);
// The reverse walk: texts read as the code page's byte texts, returned as wide texts.
Variant FromCodePageText(const Variant& value, int codePage);
Variant FromCodePageText(const Variant& value, int codePage, const TCodePageTrip& trip);

}  // namespace kvt
