/*
 * Checks conversion between UTF-8 text and byte strings in code pages 936, 950, 437 and 65001. Two
 * tables of cases drive EncodeToCodePage and DecodeFromCodePage, and the single tests after them
 * cover the round trip, the byte count, unknown pages, and repeated or concurrent calls. In these
 * cases a character or byte that cannot be converted turns into "?" and the call succeeds, while
 * an unknown page number throws ECodePageError. One test changes the environment variable
 * KVT_SYSTEM_CODEPAGE, which the whole process shares, and puts it back at its end.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace kvt {
namespace {

struct TEncodeCase {
    const char* Name;
    int CodePage;
    // Held as std::string, not as a pointer, so that a case can contain a NUL: std::string("a\0b",
    // 3) keeps all three bytes, where a char pointer would end after "a".
    std::string Utf8;
    std::string Bytes;  // what the code page holds
};

class EncodeTest : public ::testing::TestWithParam<TEncodeCase> {};

TEST_P(EncodeTest, EncodesExpectedBytes) {
    const TEncodeCase& c = GetParam();
    EXPECT_EQ(EncodeToCodePage(c.Utf8, c.CodePage), c.Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, EncodeTest,
    ::testing::Values(TEncodeCase{"GbkChinese", 936, "ABC中文", "ABC\xD6\xD0\xCE\xC4"},
                      TEncodeCase{"GbkEuro", 936, "€", "\x80"},
                      TEncodeCase{"Big5Chinese", 950, "ABC中文", "ABC\xA4\xA4\xA4\xE5"},
                      TEncodeCase{"Big5SimplifiedOnly", 950, "银行", "?\xA6\xE6"},
                      // GBK holds every traditional character, but not those beyond the basic CJK block.
                      TEncodeCase{"GbkExtensionB", 936, "吉𠮷", "\xBC\xAA?"},
                      TEncodeCase{"GbkHangul", 936, "한국", "??"},
                      TEncodeCase{"EmojiOneQuestionMarkEach", 936, "a😀😀b", "a??b"},
                      TEncodeCase{"Big5Emoji", 950, "😀中", "?\xA4\xA4"},
                      TEncodeCase{"Oem437Accents", 437, "é½", "\x82\xAB"},
                      TEncodeCase{"Oem437Chinese", 437, "中文x", "??x"},
                      TEncodeCase{"InvalidUtf8InputByte", 936,
                                  std::string("a\xFF"
                                              "b"),
                                  "a?b"},
                      TEncodeCase{"TruncatedUtf8AtEnd", 936, std::string("a\xE4\xB8"), "a?"},
                      TEncodeCase{"TruncatedUtf8InText", 936,
                                  std::string("a\xE4\xB8"
                                              "b\xE4\xB8\xAD"),
                                  "a?b\xD6\xD0"},
                      TEncodeCase{"Utf8TruncatedInText", 65001,
                                  std::string("\xF0\x9F\x98"
                                              "x\xED\xA0\x80"),
                                  "?x???"},
                      TEncodeCase{"Utf8PassesThrough", 65001, "中文😀", "中文😀"},
                      TEncodeCase{"Utf8OverlongRejected", 65001,
                                  std::string("\xC0\xAF"
                                              "x"),
                                  "??x"},
                      TEncodeCase{"EmbeddedNulKept", 936, std::string("a\0b", 3), std::string("a\0b", 3)},
                      TEncodeCase{"Empty", 950, "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TDecodeCase {
    const char* Name;
    int CodePage;
    std::string Bytes;
    std::string Utf8;
};

class DecodeTest : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeTest, DecodesToUtf8) {
    const TDecodeCase& c = GetParam();
    EXPECT_EQ(DecodeFromCodePage(c.Bytes, c.CodePage), c.Utf8);
}

// These rows fix how many bytes one "?" replaces. FF costs only itself, so the "A" behind it
// survives. C3 announces a two-byte UTF-8 character, but "(" cannot continue it, so the bracket is
// kept and the result is "?(ok".
INSTANTIATE_TEST_SUITE_P(
    CodePages, DecodeTest,
    ::testing::Values(TDecodeCase{"Gbk", 936, "\xD6\xD0\xCE\xC4", "中文"},
                      TDecodeCase{"Big5", 950, "\xA4\xA4\xA4\xE5", "中文"},
                      TDecodeCase{"GbkInvalidByte", 936,
                                  "\xD6\xD0\xFF"
                                  "A",
                                  "中?A"},
                      TDecodeCase{"GbkIncompleteAtEnd", 936, "A\xD6", "A?"},
                      // A lead byte before a non-trail byte loses only itself.
                      TDecodeCase{"GbkLeadBeforeBlank", 936, "\x81 x", "? x"},
                      // An unmapped double-byte pair is one character: no stray "@" after the "?".
                      TDecodeCase{"Big5UnmappedPair", 950,
                                  "\x81\x40"
                                  "A",
                                  "?A"},
                      TDecodeCase{"Oem437AllBytesMap", 437, "\x82\xAB", "é½"},
                      TDecodeCase{"Utf8Invalid", 65001, "\xC3(ok", "?(ok"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CodePageTest, RoundTripKeepsWhatThePageHoldsOnly) {
    const std::string simplified = "银行账户报表：2024年";
    const std::string traditional = "銀行帳戶報表：2024年";
    EXPECT_EQ(RoundTripCodePage(simplified, 936), simplified);
    EXPECT_EQ(RoundTripCodePage(traditional, 950), traditional);
    // Page 936 holds the traditional forms as well as the simplified ones, while page 950 lacks
    // many simplified forms, as the next check shows.
    EXPECT_EQ(RoundTripCodePage(traditional, 936), traditional);
    // Of these four characters page 950 has only 行, so the other three come back as one "?" each.
    EXPECT_EQ(RoundTripCodePage("银行账户", 950), "?行??");
    EXPECT_EQ(RoundTripCodePage("Bank 中", 437), "Bank ?");
}

TEST(CodePageTest, AnsiByteLengthCountsBytesOfThePage) {
    const std::string mixed = "AB中文😀";
    // The terms are "AB", the two Chinese characters and the emoji. On page 936 that is 2 bytes, 2
    // times 2 bytes, and 1 byte for the "?" that stands in for the emoji.
    EXPECT_EQ(AnsiByteLength(mixed, 936), 2 + 4 + 1);
    EXPECT_EQ(AnsiByteLength(mixed, 950), 2 + 4 + 1);
    // Page 437 has no Chinese, so 中 and 文 count as one "?" byte each.
    EXPECT_EQ(AnsiByteLength(mixed, 437), 2 + 2 + 1);
    // UTF-8 replaces nothing here: three bytes for each Chinese character and four for the emoji.
    EXPECT_EQ(AnsiByteLength(mixed, 65001), 2 + 6 + 4);
}

TEST(CodePageTest, AnsiByteLengthDefaultsToSystemCodePage) {
    const char* saved = std::getenv("KVT_SYSTEM_CODEPAGE");
    // Copied before the first setenv, because changing the environment may invalidate the pointer
    // that getenv returned. After that, the pointer is only tested for null.
    const std::string keep = saved ? saved : "";
    ::setenv("KVT_SYSTEM_CODEPAGE", "936", 1);
    EXPECT_EQ(AnsiByteLength("中a"), 3);
    ::setenv("KVT_SYSTEM_CODEPAGE", "437", 1);
    // The second value must take effect at once, so the system page cannot be remembered from the
    // first call. 中 shrinks from two bytes to a single "?".
    EXPECT_EQ(AnsiByteLength("中a"), 2);
    // The pointer, not the copy, decides here: the copy is empty both for an unset variable and
    // for one set to nothing, and an unset one must be removed again.
    if (saved)
        ::setenv("KVT_SYSTEM_CODEPAGE", keep.c_str(), 1);
    else
        ::unsetenv("KVT_SYSTEM_CODEPAGE");
}

TEST(CodePageTest, UnknownCodePageIsAnError) {
    EXPECT_FALSE(IsKnownCodePage(1234));
    for (int cp : {936, 950, 437, 65001}) EXPECT_TRUE(IsKnownCodePage(cp)) << cp;
    try {
        // Caught by hand instead of with EXPECT_THROW, since the message text is compared too.
        EncodeToCodePage("x", 1234);
        FAIL() << "no exception";
    } catch (const ECodePageError& e) {
        EXPECT_STREQ(e.what(), "Unknown code page 1234");
    }
    // Zero and negative numbers are errors like any other unknown page; they do not stand for the
    // system page.
    EXPECT_THROW(DecodeFromCodePage("x", 0), ECodePageError);
    EXPECT_THROW(AnsiByteLength("x", -1), ECodePageError);
}

// A failed conversion must leave the cached converter clean for the next text.
TEST(CodePageTest, ConverterStateDoesNotLeakBetweenCalls) {
    // The lone lead byte D6 ends the text. If it stayed pending, the next call would pair it with
    // its first D0 and read 中 instead of 行.
    EXPECT_EQ(DecodeFromCodePage("A\xD6", 936), "A?");
    EXPECT_EQ(DecodeFromCodePage("\xD0\xD0\xC4", 936), "行?");
    // The same check for encoding: E4 B8 are the first two bytes of 中, which the next call
    // converts in full.
    EXPECT_EQ(EncodeToCodePage("\xE4\xB8", 950), "?");
    EXPECT_EQ(EncodeToCodePage("中", 950), "\xA4\xA4");
}

TEST(CodePageTest, ConvertsConcurrentlyFromManyThreads) {
    // Both pages hold all these characters, so any difference after a round trip comes from the
    // threads and not from a replacement.
    const std::string text = "銀行帳戶 bank 中文";
    std::vector<std::thread> threads;
    // Each thread writes only its own element and the vector is never resized, so the counters
    // need no lock. They are read after all threads have been joined.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        // The loop variable is captured by value because it changes while the threads run. The
        // other captures are references, which stay valid since the threads are joined before the
        // test ends.
        threads.emplace_back([&, t] {
            const int cp = t % 2 ? 950 : 936;
            for (int i = 0; i < 200; ++i)
                if (RoundTripCodePage(text, cp) != text) ++failures[t];
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace kvt
