/*
 * Expands a percent-style format string with a list of typed arguments. Run copies literal text
 * and calls Specifier at each percent sign; Specifier reads index, alignment, width and precision,
 * has Convert render the argument, and pads the result. FPos and FArgIndex are shared by these
 * steps, so the order in which the parts are read is also the order in which arguments are used
 * up. An argument of the wrong kind, or none left, ends the whole call with EConvertError instead
 * of giving partial text.
 */
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/FloatText.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {

// Being noreturn, it can serve as a bare guard statement, and Convert's default branch can end
// without returning a value.
[[noreturn]] void FormatError(std::string_view format) {
    throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// Code points, so padding and truncation never split a multi-byte character.
std::size_t CharCount(std::string_view s) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9
    // count as 1.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Stops at the first byte of character count + 1, so the continuation bytes of the last kept
// character stay with it. For count 1 over C3 A9 78, C3 raises seen to 1, A9 is passed over and 78
// ends the loop with i at 2. A shorter text comes back whole.
std::string_view FirstChars(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == count) break;
    }
    return s.substr(0, i);
}

// A 32-bit argument is the platform's Integer: -1 reads FFFFFFFF, not sixteen F's.
std::uint64_t AsUnsigned(const TFormatArg& arg) {
    if (!arg.Wide()) return static_cast<std::uint32_t>(arg.Int());
    return static_cast<std::uint64_t>(arg.Int());
}

std::string Digits(std::uint64_t v, unsigned base) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The body runs before the test so that zero gives "0" and not an empty string.
    do {
        out.insert(out.begin(), hex[v % base]);
        v /= base;
    } while (v != 0);
    return out;
}

// Padding beyond this is a broken format or argument, not a layout; refusing it keeps a stray
// "%*d" from allocating gigabytes.
constexpr int MaxPadding = 1'000'000;

void ZeroPad(std::string& digits, int precision) {
    // The size is cast to int because a precision of -1 (none given) would turn into a huge number
    // in an unsigned comparison.
    if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
}

class TFormatter {
  public:
    TFormatter(std::string_view format, const std::vector<TFormatArg>& args) : FFormat(format), FArgs(args) {}

    std::string Run() {
        std::string out;
        std::size_t i = 0;
        while (i < FFormat.size()) {
            const std::size_t pct = FFormat.find('%', i);
            if (pct == std::string_view::npos) {
                out += FFormat.substr(i);
                break;
            }
            out += FFormat.substr(i, pct - i);
            // Specifier starts just after the percent sign and leaves FPos after the last
            // character it used, which is where literal copying resumes.
            FPos = pct + 1;
            out += Specifier();
            i = FPos;
        }
        return out;
    }

  private:
    // Gives '\0' at the end, so the parsing steps can look ahead without a bounds check of their
    // own.
    char Peek() const { return FPos < FFormat.size() ? FFormat[FPos] : '\0'; }

    const TFormatArg& NextArg() {
        // An index prefix can set FArgIndex to any value, so the bound is checked here, at the
        // moment of use.
        if (FArgIndex >= FArgs.size()) FormatError(FFormat);
        return FArgs[FArgIndex++];
    }

    // A decimal number or "*" (taken from the arguments); -1 when neither is there.
    int Number() {
        if (Peek() == '*') {
            ++FPos;
            const TFormatArg& arg = NextArg();
            if (arg.Kind() != TFormatArg::fkInteger) FormatError(FFormat);
            // The argument can be 64 bits wide; the range is checked before the cast so that a
            // large value is refused, not wrapped.
            if (arg.Int() > std::numeric_limits<int>::max() || arg.Int() < std::numeric_limits<int>::min())
                FormatError(FFormat);
            return static_cast<int>(arg.Int());
        }
        if (Peek() < '0' || Peek() > '9') return -1;
        long long n = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            n = n * 10 + (FFormat[FPos++] - '0');
            // Checked after each digit, which keeps n far from overflowing however long the digit
            // run is.
            if (n > std::numeric_limits<int>::max()) FormatError(FFormat);
        }
        return static_cast<int>(n);
    }

    std::string Specifier() {
        if (Peek() == '%') {
            ++FPos;
            return "%";
        }
        bool left = false;
        if (Peek() == '-') {
            left = true;
            ++FPos;
        }
        // This number may be a width or an argument index; only a colon after it tells which. With
        // "*" the width is taken before the value, so "%*d" uses two arguments in that order.
        int width = Number();
        if (Peek() == ':') {
            ++FPos;
            if (width < 0) FormatError(FFormat);
            // The index also moves the position for later specifiers: "%1:d %d" with 10, 20, 30
            // gives "20 30".
            FArgIndex = static_cast<std::size_t>(width);
            if (Peek() == '-') {
                left = true;
                ++FPos;
            }
            width = Number();
        }
        int precision = -1;
        if (Peek() == '.') {
            ++FPos;
            precision = Number();
            // A point without digits, or a negative number from "*", counts as no precision.
            if (precision < 0) precision = -1;
        }
        if (FPos >= FFormat.size()) FormatError(FFormat);
        // toupper is only defined for unsigned char values and EOF, hence the inner cast. The type
        // letter may be given in either case.
        const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(FFormat[FPos++])));
        // For S the precision only cuts the text and allocates nothing, so it has no upper limit
        // here.
        if (width > MaxPadding || (type != 'S' && precision > MaxPadding)) FormatError(FFormat);
        std::string text = Convert(type, precision);
        // Width is in characters for S: a lone two-byte character under "%4s" gets three spaces,
        // not two.
        const std::size_t len = type == 'S' ? CharCount(text) : text.size();
        if (width > 0 && static_cast<std::size_t>(width) > len) {
            const std::string pad(width - len, ' ');
            text = left ? text + pad : pad + text;
        }
        return text;
    }

    std::string Convert(char type, int precision) {
        switch (type) {
            case 'D': {
                const std::int64_t v = IntegerArg().Int();
                // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose
                // positive counterpart does not fit in int64_t.
                std::string s =
                    Digits(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v), 10);
                // Zeros go in before the sign, so "%.5d" with -42 gives "-00042".
                ZeroPad(s, precision);
                return v < 0 ? "-" + s : s;
            }
            case 'U':
            case 'X': {
                std::string s = Digits(AsUnsigned(IntegerArg()), type == 'U' ? 10 : 16);
                ZeroPad(s, precision);
                return s;
            }
            case 'P': {
                std::string s = Digits(AsUnsigned(IntegerArg()), 16);
                // Eight digits at least: 255 gives "000000FF", while a wide value above 32 bits
                // keeps all its digits.
                ZeroPad(s, 8);
                return s;
            }
            case 'E':
                // E and G hand the precision to FloatToStrF as its third argument, 15 by default.
                // F, N and M fix that one at 18 and use the precision as the fourth, 2 by default.
                return FloatToStrF(Float(), ffExponent, InRange(precision) ? precision : 15, 3);
            case 'G':
                return FloatToStrF(Float(), ffGeneral, InRange(precision) ? precision : 15, 3);
            case 'F':
                return FloatToStrF(Float(), ffFixed, 18, InRange(precision) ? precision : 2);
            case 'N':
                return FloatToStrF(Float(), ffNumber, 18, InRange(precision) ? precision : 2);
            case 'M':
                return FloatToStrF(Float(), ffCurrency, 18, InRange(precision) ? precision : 2);
            case 'S': {
                const TFormatArg& arg = NextArg();
                if (arg.Kind() != TFormatArg::fkString) FormatError(FFormat);
                if (precision >= 0) return std::string(FirstChars(arg.Text(), precision));
                return arg.Text();
            }
            default:
                FormatError(FFormat);
        }
    }

    // Outside this range, which includes the -1 for no precision, Convert uses the default of the
    // type: "%.19f" formats like "%.2f".
    static bool InRange(int precision) { return precision >= 0 && precision <= 18; }

    // Kinds are not converted into each other: a float passed to D is an error, as is an integer
    // passed to F.
    const TFormatArg& IntegerArg() {
        const TFormatArg& arg = NextArg();
        if (arg.Kind() != TFormatArg::fkInteger) FormatError(FFormat);
        return arg;
    }

    double Float() {
        const TFormatArg& arg = NextArg();
        if (arg.Kind() != TFormatArg::fkFloat) FormatError(FFormat);
        return arg.Float();
    }

    // The view and the reference below do not own their data, so a formatter must not outlive the
    // arguments of Format.
    std::string_view FFormat;
    const std::vector<TFormatArg>& FArgs;
    std::size_t FPos = 0;
    std::size_t FArgIndex = 0;
};

}  // namespace

std::string Format(std::string_view format, const std::vector<TFormatArg>& args) {
    return TFormatter(format, args).Run();
}

std::string Format(std::string_view format, std::initializer_list<TFormatArg> args) {
    // The temporary vector lives until the call has returned, long enough for the reference the
    // formatter holds.
    return Format(format, std::vector<TFormatArg>(args));
}

}  // namespace kvt
