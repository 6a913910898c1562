/*
 * Checks how stored passwords are written as hexadecimal digits and read back. The plain tests
 * cover the fixed format, round trips and code pages. The DecodeFailure tests send the alert log
 * to a temporary directory through the registry file, then check what a bad stored text returns
 * and what its report may contain. Environment variables are process-wide, so tests that change
 * them put the old values back.
 */
#include "config/Password.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace kvt {
namespace {

// Stored profiles hold these; the digits are fixed by the format, not by this code.
TEST(EncodePassword, WritesEachByteRotatedByItsPosition) {
    struct TCase {
        std::string Text;
        const char* Encoded;
    };
    // Byte n, counted from 1, is rotated right by n modulo 8 bits and written as two digits. For
    // "sa", 73 turned by one gives B9 and 61 turned by two gives 58. The ninth byte starts the
    // cycle again with a turn of one. 密码 is three UTF-8 bytes per character, hence twelve digits.
    const TCase cases[] = {
        {"A", "A0"},
        {"sa", "B958"},
        {"12345678", "988C6643A9D86E38"},  // the eighth byte is not rotated
        {"123456789", "988C6643A9D86E389C"},
        {"DecodeSQLSa", "22596CF62395A65126D42C"},
        {"密码", "F2EBD07E0506"},
        {"", "A595EB350BE5BE4EB7142C379B5DDE7232D78A862B41C273B9D5ED272325E645B61C8E97"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(EncodePassword(c.Text), c.Encoded);
        std::string decoded;
        ASSERT_TRUE(TryDecodePassword(c.Encoded, decoded));
        EXPECT_EQ(decoded, c.Text);
    }
    // Two digits per byte, so the marker that takes the place of an empty password is 36 bytes
    // long. It decodes to empty text again.
    EXPECT_EQ(EncodePassword("").size(), 72u);
    EXPECT_EQ(EncodePassword(""), EncodePassword(EmptyPasswordMarker));
}

TEST(DecodePassword, RoundTripsAnyText) {
    std::string everyByte;
    // Stays below 128 so that the text is valid UTF-8, and leaves out the zero byte. Its 127 bytes
    // pass through every rotation many times.
    for (int b = 1; b < 128; ++b) everyByte += static_cast<char>(b);
    const std::string texts[] = {"",
                                 "sa",
                                 "P@ss w0rd!; =[]",
                                 "临时密码",
                                 "繁體中文密碼",
                                 "a\tb",
                                 "0123456789ABCDEF0123",
                                 everyByte,
                                 "混合Mixed123!"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::string encoded = EncodePassword(text);
        EXPECT_EQ(encoded.size(), 2 * (text.empty() ? EmptyPasswordMarker.size() : text.size()));
        EXPECT_EQ(encoded.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(DecodePassword(encoded), text);
    }
}

TEST(DecodePassword, ReadsPairsAsTheyStand) {
    struct TCase {
        const char* Encoded;
        const char* Password;
    };
    const TCase cases[] = {
        {"b958", "sa"},   // lower-case digits
        {"B9587", "sa"},  // a last single character is ignored
        {"B", ""},        // no pair at all
        {"", ""},         // an empty stored password stays empty
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Encoded);
        // Shows that success overwrites the result even when the decoded password is empty, as for
        // "B".
        std::string password = "untouched";
        EXPECT_TRUE(TryDecodePassword(c.Encoded, password));
        EXPECT_EQ(password, c.Password);
        EXPECT_EQ(DecodePassword(c.Encoded), c.Password);
    }
}

TEST(DecodePassword, ReadsAPasswordStoredInTheSystemCodePage) {
    const char* old = std::getenv("KVT_SYSTEM_CODEPAGE");
    // Copied before the first setenv, which may make the pointer from getenv invalid.
    const std::string saved = old ? old : "";
    ::setenv("KVT_SYSTEM_CODEPAGE", "936", 1);
    // The bytes encoded here are in code page 936 and not UTF-8; DecodePassword has to convert
    // them with the system code page to give UTF-8 text. The checks are EXPECT and not ASSERT so
    // that a mismatch still reaches the restoring code below.
    EXPECT_EQ(DecodePassword(EncodePassword(EncodeToCodePage("密码", 936))), "密码");
    ::setenv("KVT_SYSTEM_CODEPAGE", "950", 1);
    EXPECT_EQ(DecodePassword(EncodePassword(EncodeToCodePage("密碼", 950))), "密碼");
    if (old) {
        ::setenv("KVT_SYSTEM_CODEPAGE", saved.c_str(), 1);
    } else {
        ::unsetenv("KVT_SYSTEM_CODEPAGE");
    }
}

// Gives each test its own server directory: the registry file names FRoot as ServerPath, and the
// reports then appear under FRoot/Log.
class DecodeFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X characters, so it needs a buffer of its own
        // that can be changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "kvt-password-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        FRoot = pattern;
        const char* old = std::getenv("KVT_REGISTRY");
        // Remembered apart from the value, because a variable that was unset must be unset again
        // and not left empty.
        FHadRegistry = old != nullptr;
        if (FHadRegistry) FOldRegistry = old;
        ASSERT_TRUE(
            WriteTextFile(FRoot + "/registry.ini",
                          "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Corvane]\nServerPath=" + FRoot + "\n"));
        ::setenv("KVT_REGISTRY", (FRoot + "/registry.ini").c_str(), 1);
    }
    void TearDown() override {
        if (FHadRegistry) {
            ::setenv("KVT_REGISTRY", FOldRegistry.c_str(), 1);
        } else {
            ::unsetenv("KVT_REGISTRY");
        }
        std::filesystem::remove_all(FRoot);
    }
    // Returns empty text while no report exists, so callers can compare the log before and after a
    // call.
    std::string AlertLog() const {
        const std::string fileName =
            FRoot + "/Log/Alert_ORVALGenerator_" + FormatDateTime("yyyymmdd", Now()) + ".log";
        return FileExists(fileName) ? ReadTextFile(fileName) : std::string();
    }

    std::string FRoot;
    bool FHadRegistry = false;
    std::string FOldRegistry;
};

TEST_F(DecodeFailure, APairThatIsNotHexadecimalGivesTheErrorMarker) {
    // Good pairs before the bad one do not help: "B9ZZ" fails as a whole. Blanks, signs and "0x"
    // are listed because common number readers accept them, whereas here both characters of a pair
    // must be hexadecimal digits.
    const char* inputs[] = {"ZZ", "B9ZZ", "A0Z1", "0x41", "G0", " A", "-1", "+1", "B958\n0"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        std::string password = "untouched", reason;
        EXPECT_FALSE(TryDecodePassword(input, password, &reason));
        EXPECT_EQ(password, "untouched");
        EXPECT_FALSE(reason.empty());
        // The reason may say where decoding stopped but must not quote the stored text.
        EXPECT_EQ(reason.find(input), std::string::npos);
        EXPECT_EQ(DecodePassword(input), "KV_Say_Password_Error");
    }
    // No report for the texts that decode.
    const std::string before = AlertLog();
    EXPECT_EQ(DecodePassword("B958"), "sa");
    EXPECT_EQ(AlertLog(), before);
}

TEST_F(DecodeFailure, TheReportNamesTheFailureButNeverThePassword) {
    // Ten digits are five good pairs, so the bad pair begins at character 11, the position named
    // in the expected message.
    const std::string stored = EncodePassword("topsecret").substr(0, 10) + "QQ";
    EXPECT_EQ(DecodePassword(stored), "KV_Say_Password_Error");
    const std::string log = AlertLog();
    const std::string dashes(34, '-');
    // The location in the heading is itself in encoded form: it equals the digits for
    // "DecodeSQLSa" in the first table.
    const std::string lines[] = {
        dashes + " on 22596CF62395A65126D42C " + dashes,
        "讯息信息:",
        "Exception is EConvertError\r\nMessage 01: the stored password is not hexadecimal at character 11",
        "ErrorMessage Count: 1",
        "Programer Message: 解析 Sa 时发生错误!",
    };
    std::size_t at = 0;
    for (const std::string& line : lines) {
        // Starts at the previous match, so the lines must come in this order. The "] " that closes
        // the time stamp and the line end make sure that a whole entry matches.
        const std::size_t found = log.find("] " + line + "\r\n", at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << log;
        at = found + line.size();
    }
    EXPECT_EQ(log.find(stored.substr(0, 10)), std::string::npos) << log;
    EXPECT_EQ(log.find("topsecret"), std::string::npos) << log;
    EXPECT_EQ(log.find("QQ"), std::string::npos) << log;
}

}  // namespace
}  // namespace kvt
