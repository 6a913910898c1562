#pragma once
// Text is UTF-8 in memory; these convert at the borders where bytes of a code page are needed
// (936 GBK, 950 Big5, 437 OEM United States; 65001 is UTF-8 itself).

#include <stdexcept>
#include <string>
#include <string_view>

namespace kvt {

// An unknown code page number, or a converter that cannot be opened.
class ECodePageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsKnownCodePage(int codePage);
// UTF-8 to the code page's bytes; characters the code page lacks become "?".
std::string EncodeToCodePage(std::string_view utf8, int codePage);
// The code page's bytes to UTF-8; byte sequences that are not valid there become "?".
std::string DecodeFromCodePage(std::string_view bytes, int codePage);
// UTF-8 through the code page and back: what survives a trip through that code page.
std::string RoundTripCodePage(std::string_view utf8, int codePage);
// Number of bytes the text takes in the code page (default: the system code page).
int AnsiByteLength(std::string_view utf8, int codePage);
int AnsiByteLength(std::string_view utf8);

}  // namespace kvt
