/*
 * Provides the basic text and number conversions, with ASCII-only case rules and no dependence on
 * the process locale. Case-insensitive tests all come down to one comparison that folds to upper
 * case. Number parsing is built on Try functions that report failure through their result; the
 * throwing and defaulting forms wrap them, so a change to the accepted syntax belongs in the Try
 * functions.
 */
#include "platform/SysUtils.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/FloatText.h"
#include "platform/IntegerText.h"

namespace kvt {

namespace {

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsBlank(char c) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, compare
    // below the space and be trimmed, which would damage UTF-8 text.
    return static_cast<unsigned char>(c) <= ' ';
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

locale_t CLocale() {
    // Created once on first use and kept for the life of the process, so callers must not free it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

// ---- Text -----------------------------------------------------------------------------------

std::string Trim(std::string_view s) {
    return TrimLeft(TrimRight(s));
}

std::string TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    return CompareText(a, b) == 0;
}

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Folding to upper case also fixes the order: "_" sorts after the letters, so "ab" comes
        // before "a_". The unsigned casts place bytes from 0x80 up after ASCII.
        const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // When the common part is equal, the shorter text comes first; the two flags subtract to 1, 0
    // or -1.
    return Sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

int CompareStr(std::string_view a, std::string_view b) {
    // compare() promises just the sign of its result, so it is reduced to -1, 0 or 1.
    return Sign(a.compare(b));
}

std::string StringOfChar(char c, int count) {
    return count > 0 ? std::string(count, c) : std::string();
}

bool StartsText(std::string_view prefix, std::string_view s) {
    return prefix.size() <= s.size() && SameText(prefix, s.substr(0, prefix.size()));
}

int Pos(std::string_view sub, std::string_view s) {
    // find() would report an empty text at offset 0, which would come out as position 1.
    if (sub.empty()) return 0;
    const std::size_t at = s.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string StringReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    // An empty search text would match at the same offset again and again and the loop would never
    // advance.
    if (from.empty()) return std::string(s);
    std::string out;
    std::size_t i = 0;
    // The search resumes after the match in the source, so inserted text is never searched again:
    // replacing "aa" by "a" in "aaa" gives "aa", not "a".
    for (std::size_t at; (at = s.find(from, i)) != std::string_view::npos; i = at + from.size()) {
        out += s.substr(i, at - i);
        out += to;
    }
    out += s.substr(i);
    return out;
}

// ---- Numbers --------------------------------------------------------------------------------

std::string IntToStr(std::int64_t v) {
    return std::to_string(v);
}

std::string IntToHex(std::int64_t v, int digits) {
    // Values that fit 32 bits are the platform's Integer: -1 is FFFFFFFF, not 16 F's.
    const std::uint64_t u =
        v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()
            ? static_cast<std::uint32_t>(static_cast<std::int32_t>(v))
            : static_cast<std::uint64_t>(v);
    // A 64-bit value has at most 16 hex digits; to_chars adds no terminator, so the length comes
    // from res.ptr.
    char buf[17];
    const auto res = std::to_chars(buf, buf + sizeof buf, u, 16);
    std::string out = UpperCase(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    // digits is a minimum width, capped at 64, and never shortens the number: 255 with 4 digits
    // gives "00FF".
    if (digits > static_cast<int>(out.size())) out.insert(0, std::min(digits, 64) - out.size(), '0');
    return out;
}

bool TryStrToInt(std::string_view s, int& out) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    // Just leading spaces are skipped here; whatever follows the number is left to the parser to
    // judge.
    return TryParseIntegerText(s.substr(i), out);
}

int StrToInt(std::string_view s) {
    int v;
    if (!TryStrToInt(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return v;
}

int StrToIntDef(std::string_view s, int def) {
    int v;
    return TryStrToInt(s, v) ? v : def;
}

bool TryStrToFloat(std::string_view s, double& out) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "."
    // alone does not. Checking the syntax by hand also keeps out words such as "inf" and "nan",
    // which from_chars would accept.
    std::size_t digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++expDigits;
        if (expDigits == 0) return false;
    }
    // The whole text must be used up, so trailing blanks fail; callers that allow them trim first.
    if (i != s.size()) return false;
    // from_chars takes no "+" and ignores the locale, which is what a fixed "." needs.
    std::string_view number = s.substr(start);
    if (number.front() == '+') number.remove_prefix(1);
    double v = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is no number we can hold.
        const std::string text(number);
        // from_chars reports the same error for both extremes and leaves v untouched, so strtod_l
        // tells them apart: "1e-400" becomes 0 and is accepted, "1e400" becomes infinite and is
        // refused. It needs terminated text, hence the copy.
        v = strtod_l(text.c_str(), nullptr, CLocale());
        if (std::isinf(v)) return false;
    } else if (res.ec != std::errc() || res.ptr != number.data() + number.size()) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

double StrToFloat(std::string_view s) {
    double v;
    if (!TryStrToFloat(s, v))
        throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    return v;
}

std::string FloatToStr(double v) {
    return FloatToStrF(v, ffGeneral, 15, 0);
}

}  // namespace kvt
