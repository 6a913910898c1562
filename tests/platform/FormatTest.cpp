/*
 * Checks Format and FloatToStrF against tables of expected text. The integer, string and float
 * tables share the FormatCases suite, while FormatErrors expects an EConvertError with a fixed
 * message for a format that is malformed or does not suit its arguments. The kind of each argument
 * is set by its C++ type, so 1, 1.0 and "1" are accepted by different specifiers. The last test
 * changes the process-wide FormatSettings and restores them itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/FloatText.h"
#include "platform/SysUtils.h"

using namespace kvt;

namespace {

struct TFormatCase {
    const char* Format;
    std::vector<TFormatArg> Args;
    const char* Expected;
};

class FormatCases : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(FormatCases, Formats) {
    const TFormatCase& c = GetParam();
    EXPECT_EQ(Format(c.Format, c.Args), c.Expected) << "format " << c.Format;
}

// Precision is the least number of digits and does not count the sign, so -5 with "%.3d" gives
// "-005". "%u" and "%x" depend on the width of the argument's type: -1 as an int prints as 32
// bits, "FFFFFFFF", and -1LL as 64 bits. "*" takes width or precision from the argument before the
// value. A negative one is ignored: width -3 with 7 gives "7|", with no left alignment.
INSTANTIATE_TEST_SUITE_P(
    Integers, FormatCases,
    ::testing::Values(
        TFormatCase{"%d", {42}, "42"}, TFormatCase{"%d", {-42}, "-42"}, TFormatCase{"%.2d", {5}, "05"},
        TFormatCase{"%.2d", {123}, "123"}, TFormatCase{"%.3d", {-5}, "-005"},
        TFormatCase{"%.4d%s%.2d%s%.2d", {2024, "/", 3, "/", 5}, "2024/03/05"},
        TFormatCase{"%5d|", {42}, "   42|"}, TFormatCase{"%-5d|", {42}, "42   |"},
        TFormatCase{"%6.3d", {7}, "   007"}, TFormatCase{"%D", {7}, "7"},
        TFormatCase{"%d", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
        TFormatCase{"%u", {-1}, "4294967295"}, TFormatCase{"%u", {17}, "17"}, TFormatCase{"%x", {255}, "FF"},
        TFormatCase{"%X", {255}, "FF"}, TFormatCase{"%.4x", {255}, "00FF"},
        TFormatCase{"%x", {-1}, "FFFFFFFF"}, TFormatCase{"%x", {-1LL}, "FFFFFFFFFFFFFFFF"},
        TFormatCase{"%u", {-1LL}, "18446744073709551615"}, TFormatCase{"%u", {4294967295U}, "4294967295"},
        TFormatCase{"%x", {0x1234567890LL}, "1234567890"}, TFormatCase{"%p", {255}, "000000FF"},
        TFormatCase{"%*d|", {4, 7}, "   7|"}, TFormatCase{"%-*d|", {4, 7}, "7   |"},
        TFormatCase{"%.*d", {3, 7}, "007"}, TFormatCase{"%*.*d", {5, 3, 7}, "  007"},
        TFormatCase{"%d", {std::size_t{12}}, "12"}, TFormatCase{"%u", {~0ULL}, "18446744073709551615"},
        TFormatCase{"%x", {~0ULL}, "FFFFFFFFFFFFFFFF"}, TFormatCase{"%.*d|", {-1, 7}, "7|"},
        TFormatCase{"%*d|", {-3, 7}, "7|"}));

// An index such as "1:" counts from zero and also moves the position for the specifiers that
// follow. In "%1:s %s %0:s" the first takes "b", the plain one goes on to "c", and the last goes
// back to "a". For strings precision is the greatest length, and surplus arguments are ignored.
INSTANTIATE_TEST_SUITE_P(
    Strings, FormatCases,
    ::testing::Values(TFormatCase{"%s", {"abc"}, "abc"}, TFormatCase{"%s%%", {"50"}, "50%"},
                      TFormatCase{"%%", {}, "%"}, TFormatCase{"100%%%s", {"!"}, "100%!"},
                      TFormatCase{"%-5s|", {"ab"}, "ab   |"}, TFormatCase{"%5s|", {"ab"}, "   ab|"},
                      TFormatCase{"%.2s", {"abcdef"}, "ab"}, TFormatCase{"%5.2s|", {"abcdef"}, "   ab|"},
                      TFormatCase{"%.0s|", {"abc"}, "|"}, TFormatCase{"%s", {""}, ""},
                      TFormatCase{"%1:s %0:s", {"a", "b"}, "b a"},
                      TFormatCase{"%1:s %s %0:s", {"a", "b", "c"}, "b c a"},
                      TFormatCase{"%0:s-%0:s", {"x"}, "x-x"}, TFormatCase{"no specs", {"unused"}, "no specs"},
                      TFormatCase{"%s=%d", {std::string("n"), 3}, "n=3"},
                      TFormatCase{"[%s]", {std::string_view("view")}, "[view]"},
                      // Width and precision count characters, never cutting one in half.
                      TFormatCase{"%.2s", {"银行账户"}, "银行"}, TFormatCase{"%4s|", {"银行"}, "  银行|"},
                      TFormatCase{"E;%.6d;%s", {13, "服务器错误"}, "E;000013;服务器错误"}));

// Halves round away from zero, judged by the decimal text of the number: 1.005 gives "1.01"
// although the stored double lies slightly below it. A result that rounds to zero loses its minus
// sign. For "%e" and "%g" precision counts all significant digits, so "%.3e" gives "-1.23E-004",
// and 9.96 with one digit carries over to "1E+001". Without a precision they use 15 digits, which
// hides the error in 0.1 + 0.2.
INSTANTIATE_TEST_SUITE_P(
    Floats, FormatCases,
    ::testing::Values(
        TFormatCase{"%f", {1.5}, "1.50"}, TFormatCase{"%.0f", {2.5}, "3"}, TFormatCase{"%.0f", {-2.5}, "-3"},
        TFormatCase{"%5.1f|", {3.14159}, "  3.1|"}, TFormatCase{"%-7.1f|", {3.14159}, "3.1    |"},
        TFormatCase{"%.2f", {2.675}, "2.68"}, TFormatCase{"%.2f", {1.005}, "1.01"},
        TFormatCase{"%.2f", {-0.001}, "0.00"}, TFormatCase{"%.3f", {0.0005}, "0.001"},
        TFormatCase{"%.2f", {0.0}, "0.00"}, TFormatCase{"%.2f", {999.995}, "1000.00"},
        TFormatCase{"%.1f", {1e15}, "1000000000000000.0"}, TFormatCase{"%n", {1234567.891}, "1,234,567.89"},
        TFormatCase{"%.0n", {-1234.5}, "-1,235"}, TFormatCase{"%n", {999.999}, "1,000.00"},
        TFormatCase{"%n", {12.0}, "12.00"}, TFormatCase{"%m", {-1234.5}, "-1,234.50"},
        TFormatCase{"%.1m", {1234.56}, "1,234.6"}, TFormatCase{"%e", {1000.0}, "1.00000000000000E+003"},
        TFormatCase{"%.3e", {-0.00012345}, "-1.23E-004"}, TFormatCase{"%.1e", {9.96}, "1E+001"},
        TFormatCase{"%e", {0.0}, "0.00000000000000E+000"}, TFormatCase{"%g", {0.1 + 0.2}, "0.3"},
        TFormatCase{"%g", {123.456}, "123.456"}, TFormatCase{"%.3g", {123.456}, "123"},
        TFormatCase{"%g", {1e20}, "1E020"}, TFormatCase{"%*.*f", {8, 3, 2.0}, "   2.000"},
        TFormatCase{"%f", {std::nan("")}, "NAN"},
        TFormatCase{"%f", {-std::numeric_limits<double>::infinity()}, "-INF"}));

// Message formatting catches exactly this error and text.
struct TBadCase {
    const char* Format;
    std::vector<TFormatArg> Args;
};

class FormatErrors : public ::testing::TestWithParam<TBadCase> {};

TEST_P(FormatErrors, ThrowsConvertErrorNamingTheFormat) {
    const TBadCase& c = GetParam();
    try {
        // The result is kept so that a format accepted by mistake is reported with what it
        // produced.
        const std::string out = Format(c.Format, c.Args);
        ADD_FAILURE() << "format " << c.Format << " gave " << out;
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Format '" + std::string(c.Format) + "' invalid or incompatible with argument");
    }
}

// Nothing is converted to fit: "%f" refuses the integer 1 and "%d" refuses 1.0. With two arguments
// the index 2 is already out of range. A format that ends before its type letter is an error, and
// so is a width or precision of two billion, which would otherwise ask for a huge string.
INSTANTIATE_TEST_SUITE_P(
    Mismatches, FormatErrors,
    ::testing::Values(TBadCase{"%d", {}}, TBadCase{"%s and %s", {"one"}}, TBadCase{"%d", {"12"}},
                      TBadCase{"%s", {12}}, TBadCase{"%d", {1.0}}, TBadCase{"%f", {1}}, TBadCase{"%e", {1}},
                      TBadCase{"%g", {1}}, TBadCase{"%n", {1}}, TBadCase{"%m", {1}}, TBadCase{"%x", {1.5}},
                      TBadCase{"%u", {"1"}}, TBadCase{"%s", {2.5}}, TBadCase{"%*d", {"4", 7}},
                      TBadCase{"%.*d", {1.0, 7}}, TBadCase{"%2:s", {"a", "b"}}, TBadCase{"%q", {1}},
                      TBadCase{"trailing %", {}}, TBadCase{"%5", {1}}, TBadCase{"%.3", {1}},
                      TBadCase{"%*d", {2000000000, 1}}, TBadCase{"%.2000000000d", {1}}));

TEST(FloatToStrF, GeneralFormSwitchesToExponentAtThePlatformsLimits) {
    EXPECT_EQ(FloatToStrF(123456789012345.0, ffGeneral, 15, 0), "123456789012345");
    // The number has 16 digits before the point, more than the precision of 15, so it switches to
    // an exponent and its last digit is rounded away.
    EXPECT_EQ(FloatToStrF(1234567890123456.0, ffGeneral, 15, 0), "1.23456789012346E15");
    EXPECT_EQ(FloatToStrF(0.00012, ffGeneral, 15, 0), "0.00012");
    // One more zero after the point than in the line above is enough to switch to the exponent
    // form.
    EXPECT_EQ(FloatToStrF(0.000012, ffGeneral, 15, 0), "1.2E-5");
    // Precision 3 covers the digit before the point as well, which leaves two decimals.
    EXPECT_EQ(FloatToStrF(1e20, ffExponent, 3, 2), "1.00E+20");
}

TEST(FloatToStrF, SeparatorsComeFromTheSettings) {
    TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
    const std::string number = Format("%n", {1234567.5});
    const std::string fixed = Format("%.1f", {0.25});
    // Both texts are made first and the settings restored before the checks, since this test has
    // no fixture to do it.
    FormatSettings() = saved;
    EXPECT_EQ(number, "1.234.567,50");
    // 0.25 rounds up to 0.3, and the decimal comma comes from the changed setting.
    EXPECT_EQ(fixed, "0,3");
}

}  // namespace
