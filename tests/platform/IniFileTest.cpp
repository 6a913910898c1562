/*
 * Pins down how TIniFile parses, looks up and rewrites ini text. The reading rules run as tables
 * over FromText, which needs no file, while the tests of loading and saving use a fixture or a
 * temporary folder of their own. Changes go in through WriteString and reach the disk with
 * UpdateFile, whose result tells whether that worked. Saved files are compared byte for byte, so
 * comments, blank lines, line ends and the byte order mark all count.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/platform/support/TempDir.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// KVT_SOURCE_DIR takes precedence. Without it the folder comes from the path the compiler was
// given for this source, so a relative path there works only from the matching working directory.
fs::path FixtureDir() {
    if (const char* src = std::getenv("KVT_SOURCE_DIR")) return fs::path(src) / "tests/platform/fixtures";
    return fs::path(__FILE__).parent_path() / "fixtures";
}

// Binary mode keeps line ends untranslated, which the exact comparisons depend on.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Each test's own folder.
class TempDir : public test::TempDir {
public:
    TempDir() : test::TempDir("kvt-ini") {}
};

// One parsing rule: Text is parsed, then Section and Key are looked up in it. Name becomes part of
// the test's name, so GoogleTest needs it to be unique and made of letters and digits.
struct TReadCase {
    const char* Name;
    std::string Text;
    const char* Section;
    const char* Key;
    std::optional<std::string> Expected;  // nullopt: the value does not exist
};

class IniReadRuleTest : public ::testing::TestWithParam<TReadCase> {};

// Existence and reading are both checked because an empty value exists and reads as "", while a
// missing one gives the default. No case expects the text "<def>", so it can only come from the
// default.
TEST_P(IniReadRuleTest, FollowsRule) {
    const TReadCase& c = GetParam();
    const TIniFile ini = TIniFile::FromText(c.Text);
    EXPECT_EQ(ini.ValueExists(c.Section, c.Key), c.Expected.has_value());
    EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<def>"), c.Expected.value_or("<def>"));
}

// A repeated section continues the first one of that name, and the earliest key wins. With x=1 in
// [a] and x=2, y=3 in a later [A], y is found as 3 while x stays 1. A comment is recognised even
// after leading blanks, and a key above the first section header cannot be reached.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniReadRuleTest,
    ::testing::Values(TReadCase{"SectionAndKeyIgnoreCase", "[Server Information]\nComputerName=abc\n",
                                "SERVER information", "computername", "abc"},
                      TReadCase{"NamesTrimmed", "[  Code Page \t]\n  UICodePage\t =950\n", "Code Page",
                                "UICodePage", "950"},
                      TReadCase{"LookupNamesTrimmed", "[s]\nk=v\n", " s ", " k ", "v"},
                      TReadCase{"ValueTrimmedBothEnds", "[s]\nk=  a b \t \n", "s", "k", "a b"},
                      TReadCase{"FirstEqualsSplits", "[s]\nk=a=b\n", "s", "k", "a=b"},
                      TReadCase{"EmptyValueExists", "[s]\nk=\n", "s", "k", ""},
                      TReadCase{"LineWithoutEqualsIgnored", "[s]\njustaword\n", "s", "justaword",
                                std::nullopt},
                      TReadCase{"CommentIgnored", "[s]\n;k=1\n", "s", ";k", std::nullopt},
                      TReadCase{"IndentedCommentIgnored", "[s]\n   ; k=1\nk=2\n", "s", "k", "2"},
                      TReadCase{"KeyBeforeSectionIgnored", "k=1\n[s]\n", "s", "k", std::nullopt},
                      TReadCase{"FirstDuplicateWins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
                      TReadCase{"DuplicateSectionMerges", "[a]\nx=1\n[b]\n[A]\nx=2\ny=3\n", "a", "y", "3"},
                      TReadCase{"DuplicateSectionFirstKeyWins", "[a]\nx=1\n[A]\nx=2\n", "a", "x", "1"},
                      TReadCase{"CrLfEndsLine", "[s]\r\nk=v\r\nj=w\r\n", "s", "k", "v"},
                      TReadCase{"LastLineWithoutEnd", "[s]\nk=v", "s", "k", "v"},
                      TReadCase{"BomSkipped", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
                      TReadCase{"ChineseValue", "[Client Components]\nCaption=银行帐户报表\n",
                                "client components", "caption", "银行帐户报表"},
                      TReadCase{"BackslashKeyPathSection", "[HKEY_LOCAL_MACHINE\\Software\\KVT]\nA=1\n",
                                "hkey_local_machine\\software\\kvt", "a", "1"},
                      TReadCase{"MissingSection", "[s]\nk=v\n", "t", "k", std::nullopt},
                      TReadCase{"EmptyKeyNeverMatches", "[s]\n=v\n", "s", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(IniFileTest, SectionsAndKeysInFileOrder) {
    // [B] continues [b]: its w is added after z and y, its Y is dropped as a repeat of y, and the
    // section is listed once, as first spelled.
    const TIniFile ini = TIniFile::FromText("[b]\nz=1\ny=2\n; c=3\n[a]\nx=1\n[B]\nw=4\nY=5\n");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ini.ReadSection("B"), (std::vector<std::string>{"z", "y", "w"}));
    EXPECT_TRUE(ini.ReadSection("none").empty());
    EXPECT_TRUE(ini.SectionExists("A"));
    EXPECT_FALSE(ini.SectionExists("c"));
}

struct TIntCase {
    const char* Text;
    int Expected;  // with default 42
};

TEST(IniFileTest, ReadIntegerForms) {
    // Hexadecimal input may fill all 32 bits, so $FFFFFFFF is the bit pattern of -1, while a
    // decimal number has to lie between INT_MIN and INT_MAX. One step too far, as in 2147483648 or
    // $100000000, gives the default instead of a wrapped number. Trailing text and full-width
    // digits also give the default.
    const TIntCase cases[] = {
        {"10", 10},
        {"-7", -7},
        {"+3", 3},
        {"$FF", 255},
        {"0xff", 255},
        {"0XfF", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 42},
        {"$100000000", 42},
        {"12abc", 42},
        {"", 42},
        {"1 2", 42},
        {"0x", 42},
        {"$", 42},
        {"-", 42},
        {"１２", 42},
        {"3.5", 42},
    };
    for (const TIntCase& c : cases) {
        const TIniFile ini = TIniFile::FromText(std::string("[s]\nk=") + c.Text + "\n");
        EXPECT_EQ(ini.ReadInteger("s", "k", 42), c.Expected) << "'" << c.Text << "'";
    }
    EXPECT_EQ(TIniFile::FromText("[s]\n").ReadInteger("s", "k", -5), -5);
}

TEST(IniFileTest, ReadBoolFromIntegers) {
    const TIniFile ini = TIniFile::FromText("[s]\nzero=0\none=1\nneg=-1\nhex=$10\nword=yes\nhexzero=0x0\n");
    // Both defaults are tried because a readable number must override either of them, whereas
    // "yes" is no number and must return whichever was passed. Every nonzero number counts as
    // true, -1 and $10 included.
    for (bool def : {false, true}) {
        EXPECT_FALSE(ini.ReadBool("s", "zero", def));
        EXPECT_FALSE(ini.ReadBool("s", "hexzero", def));
        EXPECT_TRUE(ini.ReadBool("s", "one", def));
        EXPECT_TRUE(ini.ReadBool("s", "neg", def));
        EXPECT_TRUE(ini.ReadBool("s", "hex", def));
        EXPECT_EQ(ini.ReadBool("s", "word", def), def);
        EXPECT_EQ(ini.ReadBool("s", "missing", def), def);
    }
}

TEST(IniFileTest, ReadsFixtureWithBomAndCrLf) {
    const TIniFile ini((FixtureDir() / "profile_crlf_bom.ini").string());
    ASSERT_TRUE(ini.Exists());
    // If the byte order mark were taken as text, the first section header would not be recognised.
    // If the carriage returns stayed, the names and values below would end in them.
    EXPECT_EQ(ini.ReadSections(),
              (std::vector<std::string>{"Client Components", "Server Information", "WorkDLLPath"}));
    EXPECT_EQ(ini.ReadString("Client Components", "LangType", ""), "CHS");
    EXPECT_EQ(ini.ReadString("server information", "computername", ""), "10.0.0.5;10.0.0.6;");
    EXPECT_EQ(ini.ReadInteger("Server Information", "ServerPort", 0), 211);
    EXPECT_EQ(ini.ReadString("Server Information", "SupportCallBack", ""), "Y");
    EXPECT_EQ(ini.ReadSection("WorkDLLPath"), (std::vector<std::string>{"Path1", "Path2"}));
    EXPECT_EQ(ini.ReadString("WorkDLLPath", "Path1", ""), "\\C_PKG");
}

TEST(IniFileTest, MissingOrUnreadableFileIsEmpty) {
    TempDir dir;
    // The folder itself serves as a path that is there but cannot be read as a file. It has to
    // behave like an absent file, and the constructor must not throw for either.
    for (const fs::path& p : {dir.Path() / "absent.ini", dir.Path()}) {
        const TIniFile ini(p.string());
        EXPECT_FALSE(ini.Exists()) << p;
        EXPECT_TRUE(ini.ReadSections().empty()) << p;
        EXPECT_EQ(ini.ReadString("s", "k", "def"), "def");
        EXPECT_EQ(ini.FileName(), p.string());
    }
}

TEST(IniFileTest, UpdateFileKeepsLayoutCommentsAndLineEnds) {
    TempDir dir;
    const fs::path file = dir.Path() / "CorvaneC.ini";
    WriteAll(file, "\xEF\xBB\xBF; profile\r\n[A]\r\nx = 1\r\n; note\r\n\r\n[B]\r\ny=2\r\ny=dup\r\n");
    TIniFile ini(file.string());
    // The lookup ignores case, so this changes x in [A]. The line keeps the key as the file spells
    // it but loses the blanks around the equals sign: "x = 1" becomes "x=9".
    ini.WriteString("a", "X", "9");
    // The new key lands right after x, ahead of the comment that follows it, and its value is
    // trimmed to 3.
    ini.WriteString("A", "z", " 3 ");
    // A section the file lacks is added at the end after a blank line, with the CR LF line ends of
    // the rest.
    ini.WriteString("C", "w", "银行");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(file),
              "\xEF\xBB\xBF; profile\r\n[A]\r\nx=9\r\nz=3\r\n; "
              "note\r\n\r\n[B]\r\ny=2\r\ny=dup\r\n\r\n[C]\r\nw=银行\r\n");

    // Reading the result back shows that the new lines parse. y is still 2 because the repeated
    // line was kept and the first one wins.
    const TIniFile again(file.string());
    EXPECT_EQ(again.ReadString("A", "x", ""), "9");
    EXPECT_EQ(again.ReadString("A", "z", ""), "3");
    EXPECT_EQ(again.ReadString("B", "y", ""), "2");
    EXPECT_EQ(again.ReadString("C", "w", ""), "银行");
}

TEST(IniFileTest, UpdateFileCreatesNewFileAndLeavesNoTempFiles) {
    TempDir dir;
    const fs::path file = dir.Path() / "new.ini";
    TIniFile ini(file.string());
    EXPECT_FALSE(ini.Exists());
    ini.WriteString("CodePage", "UICodePage", "950");
    ini.WriteString("CodePage", "DBCodePage", "936");
    ASSERT_TRUE(ini.UpdateFile());
    // With no layout to follow, a new file gets plain LF line ends, no byte order mark and no
    // blank line before its first section.
    EXPECT_EQ(ReadAll(file), "[CodePage]\nUICodePage=950\nDBCodePage=936\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
    // The single entry is new.ini itself, so a helper file used while saving must be gone by now.
    EXPECT_EQ(entries, 1);
}

TEST(IniFileTest, UpdateFileKeepsPermissionsAndSymbolicLinks) {
    TempDir dir;
    const fs::path real = dir.Path() / "real.ini";
    const fs::path link = dir.Path() / "link.ini";
    WriteAll(real, "[s]\nk=1\n");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a save that
    // replaced the file without carrying its mode over would show.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    fs::create_symlink(real, link);

    // The file is opened through the link, and the save has to reach the target. Replacing the
    // link's own name would turn it into a plain file and leave real.ini with the old value.
    TIniFile ini(link.string());
    ini.WriteString("s", "k", "2");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(real), "[s]\nk=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(IniFileTest, UpdateFileReportsFailure) {
    TempDir dir;
    // Missing parent folders make the save return false; it neither creates them nor throws.
    TIniFile missingDir((dir.Path() / "no" / "such" / "x.ini").string());
    missingDir.WriteString("s", "k", "v");
    EXPECT_FALSE(missingDir.UpdateFile());

    TIniFile onDirectory(dir.Path().string());
    onDirectory.WriteString("s", "k", "v");
    EXPECT_FALSE(onDirectory.UpdateFile());
    EXPECT_TRUE(fs::is_directory(dir.Path()));

    // An object made from text has no file behind it, so there is nowhere to save to.
    TIniFile fromText = TIniFile::FromText("[s]\n");
    EXPECT_FALSE(fromText.UpdateFile());
}

TEST(IniFileTest, WriteRejectsTextThatWouldCorruptTheFile) {
    TIniFile ini = TIniFile::FromText("[s]\nk=1\n");
    // Written as it stands, this value would spill onto further lines and add a section [Other]
    // with a key of its own.
    EXPECT_THROW(ini.WriteString("s", "k", "x\n[Other]\nPassword=1"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("s", "k", "x\r"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("s\n", "k", "x"), std::invalid_argument);
    // Reading splits a line at the first equals sign, so this entry would come back as key a with
    // the value "b=x".
    EXPECT_THROW(ini.WriteString("s", "a=b", "x"), std::invalid_argument);
    // A blank name trims to nothing, and an empty key never matches a lookup. The name in the next
    // check would turn its line into a comment.
    EXPECT_THROW(ini.WriteString("s", "  ", "x"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("s", ";k", "x"), std::invalid_argument);
    // A rejected write must leave the earlier contents as they were.
    EXPECT_EQ(ini.ReadString("s", "k", ""), "1");
    EXPECT_FALSE(ini.SectionExists("Other"));
}

}  // namespace
}  // namespace kvt
