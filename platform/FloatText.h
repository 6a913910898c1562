#pragma once
// Floating-point numbers as text, in the platform's general, exponent, fixed and number forms.
// Values are first taken to 15 significant digits (what a double holds reliably) and then rounded
// half away from zero, so 2.675 with two decimals reads "2.68" as a user expects.

#include <string>

namespace kvt {

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// ffGeneral: shortest form with at most `precision` significant digits; scientific when the
//            integer part has more than `precision` digits or the value is below 0.0001, with at
//            least `digits` exponent digits and a sign only when negative ("1E20", "1E-5").
// ffExponent: `precision` significant digits, exponent with sign and at least `digits` digits
//            ("1.00000000000000E+003").
// ffFixed, ffNumber, ffCurrency: `digits` decimals; ffNumber and ffCurrency group thousands.
// The decimal and thousands separators come from FormatSettings(). NaN and infinities read
// "NAN", "INF" and "-INF".
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

}  // namespace kvt
