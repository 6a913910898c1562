#pragma once
// Integers as profiles and the registry stand-in write them: decimal, or hexadecimal with "$" or "0x".

#include <string_view>

namespace kvt {

// Optional sign, then decimal digits or "$"/"0x" and up to 32 bits of hexadecimal digits (which
// wrap to a negative number above 7FFFFFFF). False for anything else, blanks included.
bool TryParseIntegerText(std::string_view text, int& out);

}  // namespace kvt
