/*
 * Encodes a password as hexadecimal text and decodes it again. Encoding rotates each byte right by
 * its position and decoding rotates left by the same amount, so the two loops must count positions
 * alike. DecodePassword builds on TryDecodePassword and turns its failure into a log report and a
 * marker text.
 */
#include "config/Password.h"

#include <cstdint>

#include "config/ErrorReport.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/SystemInfo.h"

namespace kvt {

namespace {

// The failure the report names; the class name is the one a bad number has on the platform.
class EPasswordDecodeError : public Exception {
  public:
    using Exception::Exception;
    // WriteErrorReport prints this name in its "Exception is" line.
    std::string ClassName() const override { return "EConvertError"; }
};

std::uint8_t RotateRight(std::uint8_t b, unsigned n) {
    n %= 8;
    // The shifts work on int, and the cast drops what lies above the low byte: 0x41 rotated by 1
    // is 0x20A0 before the cast and 0xA0 after it.
    return n == 0 ? b : static_cast<std::uint8_t>((b >> n) | (b << (8 - n)));
}

std::uint8_t RotateLeft(std::uint8_t b, unsigned n) {
    n %= 8;
    return n == 0 ? b : static_cast<std::uint8_t>((b << n) | (b >> (8 - n)));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Lower case is read as well, although EncodePassword writes upper case only.
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        // The smallest code point that needs this length; anything below it is an overlong form,
        // such as C0 80 for 0.
        char32_t cp = 0, min = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // Has to precede the loop, which reads all len bytes.
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E5 B9 B4 builds up to U+5E74.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

std::string AsText(std::string bytes) {
    // UTF-8 is tried first because its strict form makes chance matches rare. Code-page bytes that
    // happen to be well-formed UTF-8 are still taken as UTF-8.
    if (IsUtf8(bytes)) return bytes;
    const int codePage = SystemCodePage();
    try {
        // Code page 936 (simplified Chinese) steps in when the system's code page is unknown, and
        // again below when decoding with the system's page fails.
        return DecodeFromCodePage(bytes, IsKnownCodePage(codePage) ? codePage : 936);
    } catch (const ECodePageError&) {
        return DecodeFromCodePage(bytes, 936);
    }
}

}  // namespace

std::string EncodePassword(std::string_view text) {
    if (text.empty()) text = EmptyPasswordMarker;
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Positions count from 1, and every eighth byte is rotated by 0 and stays as it is. "AB"
        // gives 0x41 rotated by 1 (A0) and 0x42 rotated by 2 (90), so "A090".
        const std::uint8_t b =
            RotateRight(static_cast<std::uint8_t>(text[i]), static_cast<unsigned>((i + 1) % 8));
        result += digits[b >> 4];
        result += digits[b & 0x0F];
    }
    return result;
}

bool TryDecodePassword(std::string_view text, std::string& password, std::string* failure) {
    std::string bytes;
    bytes.reserve(text.size() / 2);
    // p numbers the digit pairs from 1 and so equals i + 1 in EncodePassword. A single character
    // left over at the end is not read.
    for (std::size_t p = 1; 2 * p <= text.size(); ++p) {
        const int high = HexDigit(text[2 * p - 2]);
        const int low = HexDigit(text[2 * p - 1]);
        if (high < 0 || low < 0) {
            if (failure != nullptr)
                *failure = "the stored password is not hexadecimal at character " + std::to_string(2 * p - 1);
            return false;
        }
        bytes += static_cast<char>(
            RotateLeft(static_cast<std::uint8_t>(high * 16 + low), static_cast<unsigned>(p % 8)));
    }
    // The marker is compared as raw bytes, before any code-page conversion. The output is set only
    // here, so it keeps its old value when a pair is bad.
    password = bytes == EmptyPasswordMarker ? std::string() : AsText(std::move(bytes));
    return true;
}

std::string DecodePassword(std::string_view text) {
    std::string password, reason;
    if (TryDecodePassword(text, password, &reason)) return password;
    // Never thrown; it only carries the reason and a class name into the report.
    const EPasswordDecodeError failure(reason);
    WriteErrorReport(&failure, EncodePassword("DecodeSQLSa"), "解析 Sa 时发生错误!");
    // This return value is the caller's only sign of failure, so it has to be compared with the
    // marker before use as a password.
    return std::string(PasswordErrorMarker);
}

}  // namespace kvt
