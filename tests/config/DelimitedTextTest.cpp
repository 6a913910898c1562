/*
 * Checks the helpers for text whose parts are divided by a separator: picking, counting and
 * cutting off fields, replacing text, and joining a counted array. The tests are independent
 * tables that pin down the edge cases, such as empty text, an empty separator and separators of
 * several bytes.
 */
#include "config/DelimitedText.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

TEST(ExtractField, CutsAtEveryOccurrence) {
    struct TCase {
        const char* Text;
        const char* Separator;
        int N;
        const char* Expected;
    };
    // N counts from 1, and a number below 1 or past the last field gives empty text, the same as a
    // field that is really empty. Blanks inside a field are kept. In the \x03 row the next letter
    // must not be a hexadecimal digit, or the compiler would read it as part of the escape.
    const TCase cases[] = {
        {"a;b;c", ";", 1, "a"},
        {"a;b;c", ";", 3, "c"},
        {"a;b;c", ";", 4, ""},
        {"a;b;", ";", 3, ""},
        {"a;b;", ";", 2, "b"},
        {";x", ";", 1, ""},
        {"a;b;c", ";", 0, ""},
        {"a;b;c", ";", -1, ""},
        {"", ";", 1, ""},
        {"abc", ";", 1, "abc"},
        {"abc", ";", 2, ""},
        {" a ; b ", ";", 2, " b "},
        {"k1\x03v1\x03k2", "\x03", 3, "k2"},
        {"a<>b<>c", "<>", 2, "b"},
        {"a<>b<c", "<>", 2, "b<c"},
        {"甲、乙、丙", "、", 2, "乙"},
        {"abc", "", 1, "abc"},
        {"abc", "", 2, ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ExtractField(c.Text, c.Separator, c.N), c.Expected)
            << c.Text << " | " << c.Separator << " | " << c.N;
    }
}

TEST(CountFields, IsOccurrencesPlusOne) {
    struct TCase {
        const char* Text;
        const char* Separator;
        int Expected;
    };
    // Empty text has no fields, although a lone ";" has two. Matches do not overlap: "aaa" holds
    // "aa" once, which makes two fields.
    const TCase cases[] = {
        {"", ";", 0},        {"a", ";", 1},    {"a;b;", ";", 3},    {";", ";", 2},
        {"a<><>b", "<>", 3}, {"aaa", "aa", 2}, {"甲、乙", "、", 2}, {"abc", "", 1},
    };
    for (const TCase& c : cases) EXPECT_EQ(CountFields(c.Text, c.Separator), c.Expected) << c.Text;
}

TEST(SplitFirst, TakesTheHeadOffTheText) {
    struct TCase {
        const char* Text;
        const char* Separator;
        const char* Head;
        const char* Rest;
    };
    const TCase cases[] = {
        {"2024/03/05", "/", "2024", "03/05"}, {"2024", "/", "2024", ""}, {"/x", "/", "", "x"},
        {"a::b::c", "::", "a", "b::c"},       {"", "/", "", ""},         {"abc", "", "abc", ""},
    };
    for (const TCase& c : cases) {
        std::string text = c.Text;
        // Starts with a value no case expects, so a SplitFirst that left head alone on empty text
        // would fail.
        std::string head = "stale";
        SplitFirst(text, c.Separator, head);
        EXPECT_EQ(head, c.Head) << c.Text;
        EXPECT_EQ(text, c.Rest) << c.Text;
    }
}

TEST(ReplaceText, ReplacesExactlyUnlessOldAndNewAreTheSameWord) {
    struct TCase {
        const char* Text;
        const char* Old;
        const char* New;
        bool Trim;
        const char* Expected;
    };
    // When Old and New differ in case alone, nothing is replaced, but trimming still happens, as "
    // x " shows. In "abab" the b put in for the first "ab" is not joined with what follows for a
    // new match, so the result is "bb".
    const TCase cases[] = {
        {"a;b;", ";", "", true, "ab"},
        {"line1\r\nline2\r\n", "\r\n", "", false, "line1line2"},
        {"aaa", "a", "aa", false, "aaaaaa"},  // scanning goes on after the inserted text
        {"abab", "ab", "b", false, "bb"},
        {"Hello hello", "hello", "HELLO", false, "Hello hello"},  // same word: unchanged
        {" x ", "hello", "HELLO", true, "x"},
        {"Aa", "a", "b", false, "Ab"},  // compared exactly
        {"  \tpadded;\r\n", ";", "", true, "padded"},
        {"keep", "", "x", false, "keep"},
        {"中文;中文", ";", "、", false, "中文、中文"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ReplaceText(c.Text, c.Old, c.New, c.Trim), c.Expected) << c.Text;
    }
}

TEST(JoinCountedList, JoinsTheCountedElements) {
    const std::string s = "\x03";
    // Element 0 is the count and is written out itself; every part, the last included, ends with
    // the separator.
    EXPECT_EQ(JoinCountedList("Banks", VarArrayOf({2, "001", "002"})),
              "Banks" + s + "2" + s + "001" + s + "002" + s);
    EXPECT_EQ(JoinCountedList("Banks", VarArrayOf({0, "unused"})), "Banks" + s + "0" + s);
    EXPECT_EQ(JoinCountedList("n", VarArrayOf({1, "a", "b"})), "n" + s + "1" + s + "a" + s);
    // The count may also be text, and the other elements are turned into text: 10 gives "10" and
    // true gives "True".
    EXPECT_EQ(JoinCountedList("n", VarArrayOf({"2", 10, true})), "n" + s + "2" + s + "10" + s + "True" + s);
    // A count larger than the array joins what is there instead of reading past its end.
    EXPECT_EQ(JoinCountedList("n", VarArrayOf({5, "a"})), "n" + s + "5" + s + "a" + s);
    // A value that is no array leaves the count empty, hence two separators in a row.
    EXPECT_EQ(JoinCountedList("n", Variant()), "n" + s + s);
}

}  // namespace
}  // namespace kvt
