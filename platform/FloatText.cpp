/*
 * Turns doubles into text by way of a decimal digit string, so that rounding happens on decimal
 * digits and not on the binary value. FloatToStrF handles NaN and infinities, limits its
 * arguments, gets a TDecimal from ToDecimal and passes it to General, Exponential or Fixed. These
 * lay out the digits with the separators read from FormatSettings() at the time of the call.
 */
#include "platform/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/SysUtils.h"

namespace kvt {

namespace {

// value = 0.D1D2D3... x 10^Exponent; Digits carries no trailing zeros and is empty for zero.
struct TDecimal {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

// Restores the TDecimal rules after digits change. Zero loses its sign here, so -0.001 with two
// decimals reads "0.00" and not "-0.00".
void StripZeros(TDecimal& d) {
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    if (d.Digits.empty()) {
        d.Negative = false;
        d.Exponent = 0;
    }
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundTo(TDecimal& d, int keep) {
    if (keep >= static_cast<int>(d.Digits.size())) return;
    // The first dropped place lies before the first digit, so the value is below half a unit:
    // 0.004 with one decimal has Exponent -2, keep -1, and becomes zero.
    if (keep < 0) {
        d.Digits.clear();
        StripZeros(d);
        return;
    }
    // Works for keep 0 as well: 0.5 without decimals has "5" and Exponent 0, and turns into "1"
    // with Exponent 1.
    const bool up = d.Digits[keep] >= '5';
    d.Digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.Digits[i] == '9') d.Digits[i--] = '0';
        // The carry ran past the first digit: 9.96 cut to two digits goes from "99" to "00", then
        // "100" with Exponent 2, which is 10.
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        } else {
            ++d.Digits[i];
        }
    }
    StripZeros(d);
}

TDecimal ToDecimal(double v, int significant) {
    TDecimal d;
    if (v == 0) return d;
    d.Negative = std::signbit(v);
    // Fewer than 15 digits are reached in two steps, first 15 from to_chars and then RoundTo, so
    // the tail of the binary value cannot tip a half downwards.
    const int produced = std::clamp(significant, 15, 17);
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, produced - 1);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.Digits += text[i];
    // to_chars puts the point after the first digit, TDecimal before it, hence the 1: 2.675
    // arrives as 2.675e+00 and is stored as "2675" with Exponent 1.
    d.Exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    if (significant < produced) RoundTo(d, std::max(significant, 1));
    StripZeros(d);
    return d;
}

std::string ExponentText(int exponent, int minDigits, bool alwaysSign) {
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    if (exponent < 0) return "E-" + digits;
    return (alwaysSign ? "E+" : "E") + digits;
}

// Places outside the stored digits read as zero, which lets callers pad on either side without
// checking the length.
char DigitAt(const TDecimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[index] : '0';
}

std::string Exponential(const TDecimal& d, int precision, int minDigits) {
    std::string out = d.Negative ? "-" : "";
    out += DigitAt(d, 0);
    if (precision > 1) {
        out += FormatSettings().DecimalSeparator;
        for (int i = 1; i < precision; ++i) out += DigitAt(d, i);
    }
    // Zero has no digits and Exponent 0, so subtracting 1 would print E-001 instead of E+000.
    return out + ExponentText(d.Digits.empty() ? 0 : d.Exponent - 1, minDigits, true);
}

std::string General(const TDecimal& d, int precision, int minDigits) {
    if (d.Digits.empty()) return "0";
    const char point = FormatSettings().DecimalSeparator;
    const int count = static_cast<int>(d.Digits.size());
    std::string out = d.Negative ? "-" : "";
    // With precision 15, 1E15 has Exponent 16 and turns scientific. 0.0001 has Exponent -3 and
    // stays plain, while 0.00001 has -4 and reads "1E-5".
    if (d.Exponent > precision || d.Exponent < -3) {
        out += d.Digits[0];
        if (count > 1) out += point + d.Digits.substr(1);
        return out + ExponentText(d.Exponent - 1, minDigits, false);
    }
    // For 0.00123 the digits are "123" and Exponent is -2, which gives "0.", two zeros and "123".
    if (d.Exponent <= 0) return out + "0" + point + std::string(-d.Exponent, '0') + d.Digits;
    for (int i = 0; i < d.Exponent; ++i) out += DigitAt(d, i);
    if (count > d.Exponent) out += point + d.Digits.substr(d.Exponent);
    return out;
}

std::string Fixed(TDecimal d, int decimals, bool group) {
    // Exponent counts the integer digits, so adding decimals gives the digits to keep: 2.675 with
    // two decimals keeps 3 of "2675" and becomes "268".
    RoundTo(d, d.Exponent + decimals);
    std::string whole;
    for (int i = 0; i < d.Exponent; ++i) whole += DigitAt(d, i);
    if (whole.empty()) whole = "0";
    if (group) {
        const char sep = FormatSettings().ThousandSeparator;
        // Working from the right keeps the remaining positions valid: 1234567 gets separators at 4
        // and then at 1.
        for (int pos = static_cast<int>(whole.size()) - 3; pos > 0; pos -= 3) whole.insert(pos, 1, sep);
    }
    std::string out = d.Negative ? "-" + whole : whole;
    if (decimals > 0) {
        out += FormatSettings().DecimalSeparator;
        for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.Exponent + i);
    }
    return out;
}

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    // Must come before ToDecimal, which relies on finding an 'e' in the converted text.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Out-of-range arguments are pulled to the nearest limit, not rejected.
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    switch (format) {
        case ffGeneral:
            return General(ToDecimal(value, precision), precision, std::min(digits, 4));
        case ffExponent:
            return Exponential(ToDecimal(value, precision), precision, std::min(digits, 4));
        case ffFixed:
        case ffNumber:
        case ffCurrency: {
            TDecimal d = ToDecimal(value, 15);
            // More integer digits than the platform's widest precision: scientific, as it does.
            if (d.Exponent > 18) return Exponential(ToDecimal(value, 15), 15, 3);
            return Fixed(std::move(d), digits, format != ffFixed);
        }
    }
    return {};
}

}  // namespace kvt
