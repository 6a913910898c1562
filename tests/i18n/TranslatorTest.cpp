/*
 * Checks the translator against a real shared library that is found through the library search
 * path. The fixture adds the folder before a test and removes it afterwards, because the path
 * outlives a single translator. The tests then construct translators, compare both conversion
 * directions, and read the text of ETranslatorError when construction fails.
 */
#include "i18n/TranslatorU.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/DynamicLibrary.h"

namespace kvt {
namespace {

class TranslatorTest : public ::testing::Test {
  protected:
    void SetUp() override { AddLibrarySearchPath(KVT_TRANSLATOR_DIR); }
    void TearDown() override { RemoveLibrarySearchPath(KVT_TRANSLATOR_DIR); }
};

TEST_F(TranslatorTest, LoadsTheLibraryByItsInstallationName) {
    TTranslator translator;
    EXPECT_TRUE(translator.LibraryHandle().Loaded());
    // The file found is a .so, although the failure text further down names the same library as
    // Kvlanguage.dll.
    EXPECT_NE(translator.LibraryHandle().FileName().find("Kvlanguage.so"), std::string::npos);
}

TEST_F(TranslatorTest, ConvertsBothWays) {
    TTranslator translator;
    struct TCase {
        const char* Simplified;
        const char* Traditional;
    };
    const TCase cases[] = {
        {"银行帐户报表", "銀行帳戶報表"},           {"确定", "確定"}, {"币别：人民币", "幣別：人民幣"},
        {"起始日期 20240101", "起始日期 20240101"}, {"OK", "OK"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(translator.GBToBig5(c.Simplified), c.Traditional) << c.Simplified;
        EXPECT_EQ(translator.Big5ToGB(c.Traditional), c.Simplified) << c.Traditional;
    }
}

TEST_F(TranslatorTest, KeepsEverythingAroundEmbeddedNulCharacters) {
    TTranslator translator;
    // Each character takes three bytes in UTF-8, so 6 + 1 + 6 = 13. Without the explicit length
    // the string would end at the NUL.
    const std::string text("银行\0帐户", 13);
    const std::string expected("銀行\0帳戶", 13);
    EXPECT_EQ(translator.GBToBig5(text), expected);
    EXPECT_EQ(translator.GBToBig5(""), "");
}

TEST_F(TranslatorTest, MissingLibraryFailsWithTheLibraryName) {
    RemoveLibrarySearchPath(KVT_TRANSLATOR_DIR);
    try {
        TTranslator translator;
        FAIL() << "the library was found";
    } catch (const ETranslatorError& e) {
        EXPECT_STREQ(e.what(), "Load Library Kvlanguage.dll Error!");
    }
    try {
        TTranslator translator("NoSuchTranslator.dll");
        FAIL() << "the library was found";
    } catch (const ETranslatorError& e) {
        EXPECT_STREQ(e.what(), "Load Library NoSuchTranslator.dll Error!");
    }
}

TEST_F(TranslatorTest, LibraryWithoutAnExportFails) {
    try {
        TTranslator translator(KVT_BROKEN_TRANSLATOR);
        FAIL() << "a library without BIG5toGB was accepted";
    } catch (const ETranslatorError& e) {
        // This library loads but exports only GBtoBIG5, so the failure comes from the symbol
        // lookup and has its own text.
        EXPECT_STREQ(e.what(), "Get Library Procedure Address Error!");
    }
}

}  // namespace
}  // namespace kvt
