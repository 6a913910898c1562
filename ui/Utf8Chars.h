#pragma once
// Characters of a UTF-8 text, for code that works position by position (masks, text metrics).

#include <string>
#include <string_view>

namespace kvt {

// Invalid byte sequences become U+FFFD, one per offending byte.
std::u32string Utf8ToChars(std::string_view text);
std::string CharsToUtf8(std::u32string_view chars);
std::string CharToUtf8(char32_t ch);

}  // namespace kvt
