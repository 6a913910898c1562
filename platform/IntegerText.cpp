/*
 * Parses a complete string as a signed 32-bit integer, decimal or hexadecimal, and sets the result
 * only on success, so callers can keep their own default.
 */
#include "platform/IntegerText.h"

#include <cstdint>
#include <limits>

namespace kvt {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool TryParseIntegerText(std::string_view text, int& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with nothing after it is not a number.
    if (i >= text.size()) return false;

    std::int64_t value = 0;
    if (hex) {
        for (; i < text.size(); ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0) return false;
            value = value * 16 + d;
            if (value > 0xFFFFFFFFLL) return false;
        }
        // Reads the 32 bits as signed: "$FFFFFFFF" becomes -1, and "-$FFFFFFFF" therefore 1.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        if (negative) value = -value;
    } else {
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
            // One above the maximum is let through because the sign is applied later:
            // "-2147483648" is valid, while "2147483648" fails the final range check. Testing at
            // each digit also prevents overflow.
            if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) return false;
        }
        if (negative) value = -value;
    }
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace kvt
