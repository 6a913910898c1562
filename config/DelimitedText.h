#pragma once
// Fields of texts cut at a separator, and text replacement as the forms use it. Texts are UTF-8,
// where no ASCII byte occurs inside a multibyte character, so plain byte searches never match a
// separator inside a character.

#include <string>
#include <string_view>

#include "platform/Variant.h"

namespace kvt {

// The n-th field (from 1) of text cut at each occurrence of separator (which may be longer than
// one character); empty when there are fewer fields, n < 1 or the text is empty. Not trimmed.
// An empty separator leaves the whole text as the only field.
std::string ExtractField(std::string_view text, std::string_view separator, int n);
// 0 for an empty text, else the occurrences of separator + 1.
int CountFields(std::string_view text, std::string_view separator);
// Cuts text at the first separator: head gets the part before it and text the part after it;
// without a separator head gets all of text and text becomes empty.
void SplitFirst(std::string& text, std::string_view separator, std::string& head);
// Replaces every occurrence of oldText (compared exactly), scanning on after each inserted text,
// unless oldText and newText are equal without regard to case (or oldText is empty). With trim the
// result loses blanks and control characters at both ends.
std::string ReplaceText(std::string_view text, std::string_view oldText, std::string_view newText, bool trim);
// name + #3 + text of element 0 (the count c) + #3, then the text of elements 1..c, each + #3.
// Elements past the array's end are not there to join; a value that is no array joins as an
// empty list.
std::string JoinCountedList(std::string_view name, const Variant& list);

}  // namespace kvt
