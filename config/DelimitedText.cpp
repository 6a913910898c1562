/*
 * Cuts texts into fields, counts them, replaces parts of them, and joins an array into one text.
 * The functions share no state. ExtractField and CountFields leave their input alone and scan from
 * its start on every call, while SplitFirst consumes the text, which suits a loop that takes one
 * field after another.
 */
#include "config/DelimitedText.h"

#include "platform/SysUtils.h"

namespace kvt {

namespace {
// An element without a text form (an array, a dispatch) joins as the empty text.
std::string ElementText(const Variant& item) {
    try {
        return VarToStr(item);
    } catch (const EVariantError&) {
        return {};
    }
}
}  // namespace

std::string ExtractField(std::string_view text, std::string_view separator, int n) {
    if (text.empty() || n < 1) return {};
    // An empty separator would be found at every position without moving the search on, so it is
    // settled before the loop.
    if (separator.empty()) return n == 1 ? std::string(text) : std::string();
    std::size_t start = 0;
    for (int field = 1; field < n; ++field) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) return {};
        // Never goes past the end of the text: for "a/" and field 2 it equals the length, and the
        // substr below gives an empty field.
        start = at + separator.size();
    }
    std::size_t end = text.find(separator, start);
    return std::string(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

int CountFields(std::string_view text, std::string_view separator) {
    if (text.empty()) return 0;
    // Without this the loop would find the empty separator at the same place for ever.
    if (separator.empty()) return 1;
    // One more than the separators, so empty fields count too: "a,b," has 3.
    int count = 1;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, at + separator.size())) {
        ++count;
    }
    return count;
}

void SplitFirst(std::string& text, std::string_view separator, std::string& head) {
    std::size_t at = separator.empty() ? std::string::npos : text.find(separator);
    if (at == std::string::npos) {
        head = std::move(text);
        // The state of a moved-from string is unspecified, so it is cleared explicitly. Afterwards
        // "a" and "a/" can no longer be told apart: both leave head "a" and an empty text.
        text.clear();
        return;
    }
    head = text.substr(0, at);
    text.erase(0, at + separator.size());
}

std::string ReplaceText(std::string_view text, std::string_view oldText, std::string_view newText,
                        bool trim) {
    std::string result(text);
    if (!oldText.empty() && !SameText(oldText, newText)) {
        std::string replaced;
        std::size_t start = 0;
        for (std::size_t at = result.find(oldText); at != std::string::npos;
             at = result.find(oldText, start)) {
            replaced.append(result, start, at - start);
            replaced += newText;
            // The search goes on in the unchanged source, so inserted text is never searched:
            // replacing "a" by "aa" ends, and "aaa" with "aa" replaced by "b" gives "ba".
            start = at + oldText.size();
        }
        replaced.append(result, start, std::string::npos);
        result = std::move(replaced);
    }
    return trim ? Trim(result) : result;
}

std::string JoinCountedList(std::string_view name, const Variant& list) {
    constexpr char sep = '\x03';
    std::string result(name);
    result += sep;
    // Index 0 has to lie inside the bounds, as it holds the count. The array test comes first so
    // that bounds are only asked of an array.
    if (!VarIsArray(list) || list.DimCount() != 1 || list.Bound(1).Low > 0 || list.Bound(1).High < 0) {
        result += sep;
        return result;
    }
    const Variant& countItem = list[0];
    result += ElementText(countItem);
    result += sep;
    int count = 0;
    try {
        count = countItem.AsInteger();
    } catch (const EVariantError&) {
        // The element's text has already been joined as it stands; a count that is no number only
        // means that no elements follow.
        count = 0;
    }
    const int high = list.Bound(1).High;
    // The joined count is not lowered to the array's size: with a count of 5 and a highest index
    // of 2, the text says 5 but holds two elements.
    for (int i = 1; i <= count && i <= high; ++i) {
        result += ElementText(list[i]);
        result += sep;
    }
    return result;
}

}  // namespace kvt
