/*
 * Fixes the exact behaviour of the text, number, path and file helpers, edge cases included. The
 * routines without side effects are checked by direct calls or by tables of input and expected
 * result, and the table loops name the failing input. The number readers come in two styles: the
 * Try forms return false on bad input and the plain forms throw EConvertError. File routines run
 * in the Files fixture, which gives each test a fresh folder under /tmp and removes it at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/SysUtils.h"

using namespace kvt;

namespace {

TEST(Text, TrimRemovesBlanksAndControlCharactersOnly) {
    // The control character \x01 is cut along with the blanks, though isspace would not count it
    // as white space. The space between a and b stays.
    EXPECT_EQ(Trim(" \t\r\n a b \x01"), "a b");
    EXPECT_EQ(TrimLeft("  a  "), "a  ");
    EXPECT_EQ(TrimRight("  a  "), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    // Bytes of a multi-byte character are above the blank range and stay.
    EXPECT_EQ(Trim(" 银行 "), "银行");
}

TEST(Text, CaseRoutinesTouchAsciiLettersOnly) {
    // The bytes of é and of the Chinese characters pass through unchanged, which keeps the UTF-8
    // text intact.
    EXPECT_EQ(UpperCase("abc-xyz 银行 é"), "ABC-XYZ 银行 é");
    EXPECT_EQ(LowerCase("ABC-XYZ"), "abc-xyz");
    EXPECT_TRUE(SameText("Bnkr07", "BNKR07"));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_TRUE(StartsText("bnk", "BNKR07"));
    // An empty prefix matches, while a prefix longer than the text cannot.
    EXPECT_TRUE(StartsText("", "x"));
    EXPECT_FALSE(StartsText("BNKR07X", "BNKR07"));
}

TEST(Text, ComparisonsGiveTheSignOfTheOrder) {
    struct TCase {
        const char* A;
        const char* B;
        // The sign expected from CompareText, which ignores case; Str below is the one expected
        // from CompareStr, which does not.
        int Text;
        int Str;
    };
    // "abc" and "ABC" are equal without case, but by byte value a (97) comes after A (65). The
    // byte \xE9 must compare as 233: taken as a signed char it would be -23 and sort before a.
    const TCase cases[] = {
        {"abc", "ABC", 0, 1}, {"abc", "abd", -1, -1}, {"ab", "abc", -1, -1}, {"b", "A", 1, 1},
        {"", "", 0, 0},       {"a_", "A[", 1, 1},     {"\xE9", "a", 1, 1},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(CompareText(c.A, c.B), c.Text) << c.A << " vs " << c.B;
        // Swapping the arguments has to flip the sign, and equal texts stay at 0.
        EXPECT_EQ(CompareText(c.B, c.A), -c.Text) << c.B << " vs " << c.A;
        EXPECT_EQ(CompareStr(c.A, c.B), c.Str) << c.A << " vs " << c.B;
    }
}

TEST(Text, PosReplaceAndStringOfChar) {
    // Positions count from 1, which leaves 0 free to mean not found. Of several matches the first
    // is reported, here 2 and not 4.
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("abc", "ab"), 0);
    EXPECT_EQ(StringReplaceAll("a;b;;c", ";", ""), "abc");
    // Inserted text is not searched again, so three letters become six and the replacement comes
    // to an end. An empty search text, as in the next check, changes nothing.
    EXPECT_EQ(StringReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(StringReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(StringReplaceAll("line\r\nnext\r\n", "\r\n", " "), "line next ");
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', 0), "");
    EXPECT_EQ(StringOfChar('-', -2), "");
}

TEST(Numbers, IntToStrAndIntToHex) {
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    // The second argument is a minimum width: 255 is padded to 00FF, while ABCDEF is not cut to
    // two digits.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0xABCDEF, 2), "ABCDEF");
    EXPECT_EQ(IntToHex(0, 0), "0");
    // A negative number that fits in 32 bits is written as its 32-bit pattern, so -1 gives eight
    // digits and not sixteen. The next value needs more than 32 bits and keeps all nine of its
    // digits, padded to ten.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(0x1FFFFFFFFLL, 10), "01FFFFFFFF");
}

TEST(Numbers, StrToIntAcceptsWhatThePlatformReads) {
    struct TCase {
        const char* Text;
        bool Valid;
        int Value;
    };
    // Leading spaces are accepted, but a leading tab or a trailing space is not. Leading zeros do
    // not mean octal, so "007" is 7. Hexadecimal input may use all 32 bits, which makes $FFFFFFFF
    // -1, while decimal input has to stay within the range of int.
    const TCase cases[] = {
        {"12", true, 12},
        {"  12", true, 12},
        {"+7", true, 7},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483647", true, std::numeric_limits<int>::max()},
        {"$1F", true, 31},
        {"0x1f", true, 31},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"007", true, 7},
        {"12 ", false, 0},
        {"\t12", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"$100000000", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"1.5", false, 0},
        {"1e3", false, 0},
        {"12a", false, 0},
        {"- 1", false, 0},
    };
    for (const TCase& c : cases) {
        // No case expects -999, so finding it afterwards shows that the output was not written.
        int v = -999;
        EXPECT_EQ(TryStrToInt(c.Text, v), c.Valid) << "'" << c.Text << "'";
        if (c.Valid) {
            EXPECT_EQ(v, c.Value) << "'" << c.Text << "'";
            EXPECT_EQ(StrToInt(c.Text), c.Value);
        } else {
            EXPECT_EQ(v, -999) << "a failed read must leave the output alone: '" << c.Text << "'";
            EXPECT_EQ(StrToIntDef(c.Text, 5), 5);
        }
    }
    try {
        StrToInt("abc");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

TEST(Numbers, StrToFloatReadsAFixedDecimalPoint) {
    struct TCase {
        const char* Text;
        bool Valid;
        double Value;
    };
    // The decimal separator is a point, so "1,5" fails. Forms that strtod would take, such as inf,
    // nan and 0x10, are refused here. Overflow is an error, as with 1e999, but a number too small
    // to represent, as 1e-400, is accepted as 0.
    const TCase cases[] = {
        {"1.5", true, 1.5},  {"  -2.25", true, -2.25}, {"+3", true, 3},         {".5", true, 0.5},
        {"5.", true, 5},     {"1e3", true, 1000},      {"1.5E-2", true, 0.015}, {"0", true, 0},
        {"1,5", false, 0},   {"1.5 ", false, 0},       {"", false, 0},          {".", false, 0},
        {"1e", false, 0},    {"e3", false, 0},         {"inf", false, 0},       {"nan", false, 0},
        {"0x10", false, 0},  {"1e999", false, 0},      {"--1", false, 0},       {"1.2.3", false, 0},
        {"1e-400", true, 0},
    };
    for (const TCase& c : cases) {
        double v = -999;
        EXPECT_EQ(TryStrToFloat(c.Text, v), c.Valid) << "'" << c.Text << "'";
        // The output is compared only after a successful read; these cases settle nothing about
        // its value after a failed one.
        if (c.Valid) {
            EXPECT_DOUBLE_EQ(v, c.Value) << "'" << c.Text << "'";
        }
    }
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
    EXPECT_DOUBLE_EQ(StrToFloat("12.5"), 12.5);
}

TEST(Numbers, FloatToStrIsTheShortestFormWithFifteenDigits) {
    struct TCase {
        double Value;
        const char* Text;
    };
    // 0.1 + 0.2 is stored as roughly 0.30000000000000004 and becomes 0.3 when rounded to fifteen
    // digits. Plain notation reaches up to 1e14 and down to 0.0001 in these cases; 1e15 and 1e-5
    // switch to an exponent, written without a plus sign or padding zeros.
    const TCase cases[] = {
        {0, "0"},
        {1.5, "1.5"},
        {-1.5, "-1.5"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e20, "1E20"},
        {1e15, "1E15"},
        {1e14, "100000000000000"},
        {0.0001, "0.0001"},
        {1e-5, "1E-5"},
        {-1.25e-7, "-1.25E-7"},
        {123456.789, "123456.789"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const TCase& c : cases) EXPECT_EQ(FloatToStr(c.Value), c.Text) << c.Value;
    // What FloatToStr writes reads back as the same number.
    for (double v : {0.1, 1234.5678, -98765.4321, 3.25e-3}) EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(v)), v);
}

TEST(Paths, SplittingAndJoining) {
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/b"), "/a/b/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/b/"), "/a/b/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/b/"), "/a/b");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/b"), "/a/b");
    EXPECT_EQ(ExtractFilePath("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(ExtractFilePath("c.txt"), "");
    EXPECT_EQ(ExtractFileDir("/a/b/c.txt"), "/a/b");
    // The slash of the root is kept, since removing it would leave empty text, which is the answer
    // for a name without a folder.
    EXPECT_EQ(ExtractFileDir("/c.txt"), "/");
    EXPECT_EQ(ExtractFileDir("c.txt"), "");
    EXPECT_EQ(ExtractFileName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(ExtractFileName("/a/b/"), "");
    EXPECT_EQ(ExtractFileExt("/a/b/c.tar.gz"), ".gz");
    // The dot belongs to the folder name, so it does not start an extension. In the file name
    // itself the last dot counts, which is why c.tar.gz gives .gz.
    EXPECT_EQ(ExtractFileExt("/a.d/c"), "");
    EXPECT_EQ(ExtractFileExt("BNKR07C.so"), ".so");
    EXPECT_EQ(ChangeFileExt("/a/b/c.txt", ".ini"), "/a/b/c.ini");
    // A name without an extension gets the new one appended, and an empty extension removes the
    // old one together with its dot.
    EXPECT_EQ(ChangeFileExt("/a.d/c", ".ini"), "/a.d/c.ini");
    EXPECT_EQ(ChangeFileExt("c.txt", ""), "c");
}

// Gives each test its own folder, with Path building names inside it. A fatal failure in SetUp
// keeps the test body from running, so the tests can rely on FDir being set.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kvt_sysutils_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        FDir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }
    std::string Path(const std::string& name) const { return FDir + "/" + name; }

    std::string FDir;
};

TEST_F(Files, WriteReadAppendDelete) {
    const std::string file = Path("a.txt");
    EXPECT_FALSE(FileExists(file));
    ASSERT_TRUE(WriteTextFile(file, "first\n"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(DirectoryExists(file));
    ASSERT_TRUE(AppendToFile(file, "second\n"));
    // The length is given because the text starts with a zero byte and would otherwise end there.
    // The 6, 7 and 7 bytes written add up to the 20 compared below.
    ASSERT_TRUE(AppendToFile(file, std::string("\0binary", 7)));
    EXPECT_EQ(ReadTextFile(file), std::string("first\nsecond\n\0binary", 20));
    // Writing replaces the whole file, so nothing of the longer earlier text may remain.
    ASSERT_TRUE(WriteTextFile(file, "replaced"));
    EXPECT_EQ(ReadTextFile(file), "replaced");
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(DeleteFile(file));
}

TEST_F(Files, AppendCreatesTheFileAndFailsWhereItCannot) {
    EXPECT_TRUE(AppendToFile(Path("new.log"), "x"));
    EXPECT_EQ(ReadTextFile(Path("new.log")), "x");
    // Neither appending nor writing creates missing parent folders; that is left to
    // ForceDirectories.
    EXPECT_FALSE(AppendToFile(Path("missing/dir/new.log"), "x"));
    EXPECT_FALSE(AppendToFile(FDir, "x"));
    EXPECT_FALSE(WriteTextFile(Path("missing/dir/new.txt"), "x"));
}

TEST_F(Files, ReadingAMissingFileNamesItAndTheReason) {
    const std::string file = Path("none.txt");
    try {
        ReadTextFile(file);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(file), std::string::npos) << what;
        EXPECT_NE(what.find("No such file"), std::string::npos) << what;
    }
    // On Linux a folder can be opened for reading and fails only at the read itself, so that later
    // error has to end in an exception too.
    EXPECT_THROW(ReadTextFile(FDir), std::runtime_error);
}

TEST_F(Files, ForceDirectoriesCreatesParents) {
    const std::string deep = Path("x/y/z/");
    EXPECT_FALSE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(Path("x/y/z")));
    // An existing folder counts as success, so the call can be repeated.
    EXPECT_TRUE(ForceDirectories(deep));  // already there
    ASSERT_TRUE(WriteTextFile(Path("file"), ""));
    // A regular file stands in the way, and no folder can be made below it.
    EXPECT_FALSE(ForceDirectories(Path("file/sub")));
    EXPECT_FALSE(ForceDirectories(""));
    EXPECT_FALSE(DeleteFile(Path("x")));  // a directory is not a file
    EXPECT_TRUE(DirectoryExists(Path("x")));
}

TEST_F(Files, ForceDirectoriesFailsInAReadOnlyParent) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ASSERT_TRUE(ForceDirectories(Path("ro")));
    // Mode 0500 lets the owner list and enter the folder but not create anything in it.
    ASSERT_EQ(chmod(Path("ro").c_str(), 0500), 0);
    EXPECT_FALSE(ForceDirectories(Path("ro/sub")));
    // Write access is given back so that TearDown could also clear away anything made inside.
    chmod(Path("ro").c_str(), 0700);
}

}  // namespace
