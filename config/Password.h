#pragma once
// The reversible encoding of the database passwords in the server profile: each byte rotated by
// its position and written as two upper-case hexadecimal digits. Stored profiles rely on the exact
// format, the marker of the empty password included.

#include <string>
#include <string_view>

namespace kvt {

// Stands for the empty password, so that an encoded password is never empty.
inline constexpr std::string_view EmptyPasswordMarker = "KV_Say_NoPassWord_ThePassWordIsEmpty";
// What DecodePassword gives for a text that is not an encoded password.
inline constexpr std::string_view PasswordErrorMarker = "KV_Say_Password_Error";

std::string EncodePassword(std::string_view text);
// Decodes without reporting: false when a pair is not hexadecimal (the reason, which never quotes
// the input, goes to failure). Bytes that are not UTF-8 are read in the system code page, as a
// password stored by a code-page installation holds them.
bool TryDecodePassword(std::string_view text, std::string& password, std::string* failure = nullptr);
// TryDecodePassword, or PasswordErrorMarker after an error report in the alert log; the report
// names the failure but never holds the stored text or the password.
std::string DecodePassword(std::string_view text);

}  // namespace kvt
