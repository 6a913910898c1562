/*
 * Checks the helpers that choose variants, read numbers and carry texts through a code page. A
 * converted text comes back in the same encoding as the literals here, with "?" for what the page
 * lacks, so a conversion shows only as lost characters and as a change between wide and byte text.
 * Results that depend on the system page are tested under TSystemCodePage, which must outlive the
 * calls it is meant for. The last test swaps in a converter that throws and reads the log from a
 * TLogSandbox.
 */
#include "config/VariantText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/CodePage.h"
#include "tests/config/support/LogSandbox.h"

namespace kvt {
namespace {

// 汉 is a simplified character Big5 lacks; 字 and 中 exist in both pages.
const std::string Han = "汉字";
// What is left of Han after a trip through page 950: one "?" for each lost character, not one for
// each byte.
const std::string HanIn950 = "?字";

Variant Wide(const std::string& s) {
    return Variant::FromWide(s);
}
Variant Ansi(const std::string& s) {
    return Variant::FromAnsi(s);
}

// Sets KVT_SYSTEM_CODEPAGE for one test and puts the old value back.
class TSystemCodePage {
  public:
    explicit TSystemCodePage(const char* value) {
        const char* old = std::getenv("KVT_SYSTEM_CODEPAGE");
        // An unset variable and an empty one are different states, and the destructor has to
        // restore the right one.
        FHad = old != nullptr;
        // Copied before setenv runs, since that call may invalidate the pointer from getenv.
        if (FHad) FOld = old;
        ::setenv("KVT_SYSTEM_CODEPAGE", value, 1);
    }
    ~TSystemCodePage() {
        if (FHad) {
            ::setenv("KVT_SYSTEM_CODEPAGE", FOld.c_str(), 1);
        } else {
            ::unsetenv("KVT_SYSTEM_CODEPAGE");
        }
    }

  private:
    bool FHad = false;
    std::string FOld;
};

TEST(IfThenVariant, CopiesTheChosenValue) {
    const Variant list = VarArrayOf({1, "a"});
    Variant chosen = IfThenVariant(true, list, Variant(2));
    EXPECT_EQ(chosen, list);
    chosen[0] = 9;  // a copy: the original array is not shared
    EXPECT_EQ(list[0], Variant(1));
    EXPECT_EQ(IfThenVariant(false, list, Variant(2)), Variant(2));
}

TEST(IsEmptyOrNull, OnlyUnassignedAndNull) {
    EXPECT_TRUE(IsEmptyOrNull(Variant()));
    EXPECT_TRUE(IsEmptyOrNull(Variant::Null()));
    // An empty text, a zero and an array without elements are all values, so none of them counts
    // as empty.
    EXPECT_FALSE(IsEmptyOrNull(Variant("")));
    EXPECT_FALSE(IsEmptyOrNull(Variant(0)));
    EXPECT_FALSE(IsEmptyOrNull(VarArrayOf({})));
}

TEST(StrToFloatDefault, ReadsDecimalPointNumbersOnly) {
    struct TCase {
        const char* Text;
        double Expected;
    };
    // No text in the table reads as -99, so a fallback cannot be mistaken for a parsed number.
    const double def = -99;
    // Leading blanks and tabs are skipped, but anything left after the number rejects the whole
    // text: "  2.25" gives 2.25 while "2.5 " gives the default. "inf", "nan" and "0x10" are
    // refused too, although strtod would accept them.
    const TCase cases[] = {
        {"1.5", 1.5},  {"1,5", def},  {"  2.25", 2.25}, {"\t3", 3},    {"2.5 ", def}, {"", def},
        {"-3", -3},    {"+0.5", 0.5}, {".5", 0.5},      {"abc", def},  {"inf", def},  {"nan", def},
        {"1e3", 1000}, {"--1", def},  {"-", def},       {"1.5x", def}, {"0x10", def}, {"  ", def},
    };
    for (const TCase& c : cases) EXPECT_DOUBLE_EQ(StrToFloatDefault(c.Text, def), c.Expected) << c.Text;
}

TEST(WideToCodePage, KeepsWhatThePageHolds) {
    // Page 950 makes the unknown page 12345 show its fallback: Han loses its first character,
    // which it would keep if the system page were 936.
    TSystemCodePage system("950");
    struct TCase {
        std::string Text;
        int CodePage;
        std::string Expected;
    };
    const TCase cases[] = {
        {Han, 936, Han},     {Han, 950, HanIn950},   {"abc", 437, "abc"},
        {"中文", 437, "??"}, {Han, 12345, HanIn950},  // an unknown page converts with the system page
        {"", 936, ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(WideToCodePage(c.Text, c.CodePage), c.Expected) << c.Text << " " << c.CodePage;
        EXPECT_EQ(CodePageToWide(c.Text, c.CodePage), c.Expected) << c.Text << " " << c.CodePage;
    }
}

TEST(ToCodePageText, ConvertsScalarsToByteTexts) {
    EXPECT_EQ(ToCodePageText(Wide(Han), 950), Ansi(HanIn950));
    // A byte text on its own is converted as well; the same text as an array element is left
    // alone, as the next test shows.
    EXPECT_EQ(ToCodePageText(Ansi(Han), 950), Ansi(HanIn950));
    EXPECT_EQ(ToCodePageText(Wide(Han), 936), Ansi(Han));
    EXPECT_EQ(ToCodePageText(Variant(7), 950), Variant(7));
    EXPECT_EQ(ToCodePageText(Variant(), 950), Variant());
    EXPECT_EQ(ToCodePageText(Variant::Null(), 950), Variant::Null());
}

TEST(ToCodePageText, WalksOneDimensionalArraysAndTheirNestedArrays) {
    const Variant nested2D = [] {
        Variant grid = VarArrayCreate({{0, 1}, {0, 1}});
        grid.At(0, 0) = Wide(Han);
        grid.At(0, 1) = Ansi(Han);
        grid.At(1, 0) = VarArrayOf({Wide(Han)});
        grid.At(1, 1) = 3;
        return grid;
    }();
    const Variant value = VarArrayOf({Wide(Han), Ansi(Han), 5, Variant::Null(),
                                      VarArrayOf({Wide(Han), VarArrayOf({Wide("中")})}), nested2D});
    // Starting from a copy makes the three cells not rewritten part of the check: the byte text,
    // the nested array with its wide text, and the number must come back as they were.
    Variant expected2D = nested2D;
    expected2D.At(0, 0) = Ansi(HanIn950);  // inside a grid only wide texts change; nested arrays stay
    // Wide texts turn into byte texts at every level of the one-dimensional arrays here, even "中",
    // which page 950 holds and which therefore changes only its kind.
    const Variant expected = VarArrayOf({Ansi(HanIn950), Ansi(Han), 5, Variant::Null(),
                                         VarArrayOf({Ansi(HanIn950), VarArrayOf({Ansi("中")})}), expected2D});
    EXPECT_EQ(ToCodePageText(value, 950), expected);
}

TEST(ToCodePageText, KeepsTheBoundsOfTwoDimensionalArrays) {
    // The first dimension starts at 1, so a result rebuilt with bounds from 0 would fail.
    Variant grid = VarArrayCreate({{1, 2}, {0, 2}});
    grid.At(1, 0) = Wide(Han);
    grid.At(2, 2) = Wide("中文");
    grid.At(2, 1) = Ansi(Han);
    const Variant result = ToCodePageText(grid, 950);
    EXPECT_EQ(result.Bound(1), (TVarBound{1, 2}));
    EXPECT_EQ(result.Bound(2), (TVarBound{0, 2}));
    EXPECT_EQ(result.At(1, 0), Ansi(HanIn950));
    EXPECT_EQ(result.At(2, 2), Ansi("中文"));
    EXPECT_EQ(result.At(2, 1), Ansi(Han));
    // A cell that was never written stays unassigned and does not become an empty text.
    EXPECT_EQ(result.At(1, 1), Variant());
}

TEST(FromCodePageText, GivesWideTextsAndLeavesByteElements) {
    // Page 936 holds both characters of Han, so the step through the system page loses nothing and
    // the "?" below comes from page 950 alone.
    TSystemCodePage system("936");
    const Variant value = VarArrayOf({Wide(Han), Ansi(Han), VarArrayOf({Wide(Han), 1})});
    const Variant expected = VarArrayOf({Wide(HanIn950), Ansi(Han), VarArrayOf({Wide(HanIn950), 1})});
    EXPECT_EQ(FromCodePageText(value, 950), expected);
    EXPECT_EQ(FromCodePageText(Ansi(Han), 950), Wide(HanIn950));
    EXPECT_EQ(FromCodePageText(Wide(Han), 936), Wide(Han));
}

TEST(FromCodePageText, WideTextsGoThroughTheSystemPageFirst) {
    TSystemCodePage system("437");
    // A wide text's byte form is its system page form; a byte text already is bytes.
    EXPECT_EQ(FromCodePageText(Wide(Han), 936), Wide("??"));
    EXPECT_EQ(FromCodePageText(Ansi(Han), 936), Wide(Han));
    EXPECT_EQ(FromCodePageText(VarArrayOf({Wide(Han)}), 936), VarArrayOf({Wide("??")}));
}

TEST(CodePageWalks, AFailureLeavesTheValueAndWritesTheNamedLog) {
    test::TLogSandbox box;
    box.UseRegistry("client-and-server.ini");
    box.SetNow(EncodeDateTime(2024, 3, 5, 9, 7, 3, 45));
    // Only the second element fails. Equality with the whole value therefore also rules out a
    // half-converted array: after ToCodePageText, "fine" must still be a wide text.
    const TCodePageTrip failing = [](std::string_view text, int) -> std::string {
        if (text == "bad") throw ECodePageError("Cannot open a converter for code page 950");
        return std::string(text);
    };
    const Variant value = VarArrayOf({Wide("fine"), Wide("bad")});
    EXPECT_EQ(ToCodePageText(value, 950, failing), value);
    EXPECT_EQ(FromCodePageText(value, 950, failing), value);
    // The fixed clock supplies both the date in the file name and the stamps, with 45 milliseconds
    // written as 045. Each failed walk adds one line, in the order of the calls.
    EXPECT_EQ(box.Read("client/Log/Alert_libstrs_20240305.log"),
              "[2024/03/05 09:07:03:045] LINE[2735] Cannot open a converter for code page 950\r\n"
              "[2024/03/05 09:07:03:045] LINE[115] Cannot open a converter for code page 950\r\n");
}

}  // namespace
}  // namespace kvt
