/*
 * Tests TRegistry, which presents an ini file as a registry: a section name is a key path below a
 * root, and the entries of the section are the values of that key. The fixture class points
 * KVT_REGISTRY at a stored file before each test and puts the old setting back afterwards; as the
 * environment belongs to the whole process, these tests must not run at the same time in one
 * process. A TRegistry holds a root and at most one open key, from which values and relative paths
 * are resolved. The expected names and values mirror registry.ini in the fixtures folder, so the
 * two have to change together.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace kvt {
namespace {

namespace fs = std::filesystem;

// The variable helps when the sources are no longer where they were compiled. Otherwise the
// fixtures are looked for beside this source.
fs::path FixtureDir() {
    if (const char* src = std::getenv("KVT_SOURCE_DIR")) return fs::path(src) / "tests/platform/fixtures";
    return fs::path(__FILE__).parent_path() / "fixtures";
}

// The leading backslash makes the path start at the root, whatever key is open.
const char* const CorvaneKey = "\\Software\\KVT\\Corvane";

// Points the registry at a file for one test and restores what was set before.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied at once because the setenv call in UseFile may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv("KVT_REGISTRY")) FSaved = old;
        UseFile(FixtureDir() / "registry.ini");
    }
    void TearDown() override {
        if (FSaved)
            ::setenv("KVT_REGISTRY", FSaved->c_str(), 1);
        else
            ::unsetenv("KVT_REGISTRY");
    }
    static void UseFile(const fs::path& p) { ::setenv("KVT_REGISTRY", p.c_str(), 1); }

private:
    // Empty when the variable was not set at all, which is not the same as set to empty text;
    // TearDown then removes it again.
    std::optional<std::string> FSaved;
};

TEST_F(RegistryTest, FileNameFromEnvironmentElseDefault) {
    EXPECT_EQ(RegistryFileName(), (FixtureDir() / "registry.ini").string());
    ::unsetenv("KVT_REGISTRY");
    // The name follows the environment on each call. An unset variable and an empty one both lead
    // to the default.
    EXPECT_EQ(RegistryFileName(), "/etc/kvt/registry.ini");
    ::setenv("KVT_REGISTRY", "", 1);
    EXPECT_EQ(RegistryFileName(), "/etc/kvt/registry.ini");
}

TEST_F(RegistryTest, ReadsInstallationKey) {
    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(CorvaneKey));
    EXPECT_EQ(reg.CurrentPath(), "HKEY_LOCAL_MACHINE\\Software\\KVT\\Corvane");
    EXPECT_EQ(reg.ReadString("ClientPath"), "/home/ann/.local/share/kvt/client");
    EXPECT_EQ(reg.ReadString("serverpath"), "/srv/kvt/server");
    EXPECT_EQ(reg.ReadInteger("PROFILETYPE"), 0);
    EXPECT_TRUE(reg.ValueExists("profiletype"));
    // The abbreviated spelling of the same key adds its values; the first of a name wins.
    EXPECT_EQ(reg.GetValueNames(),
              (std::vector<std::string>{"ClientPath", "ServerPath", "ProfileType", "Extra"}));
    EXPECT_EQ(reg.ReadString("Extra"), "yes");
}

TEST_F(RegistryTest, KeyPathsMatchWithoutRegardToCaseOrSeparators) {
    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    // Leading, doubled and trailing backslashes do not matter. CurrentPath gives the spelling of
    // the store, not that of the caller, so all three paths report the same text.
    for (const char* path :
         {"Software\\KVT\\Corvane", "\\software\\kvt\\CORVANE", "Software\\\\KVT\\Corvane\\"}) {
        EXPECT_TRUE(reg.KeyExists(path)) << path;
        ASSERT_TRUE(reg.OpenKey(path, false)) << path;
        EXPECT_EQ(reg.CurrentPath(), "HKEY_LOCAL_MACHINE\\Software\\KVT\\Corvane") << path;
        // The last path has no leading backslash, so with a key still open it would be looked up
        // below that key instead of below the root.
        reg.CloseKey();
    }
    // Paths are compared by whole parts: "KV" is only the start of the name KVT and is no key.
    EXPECT_FALSE(reg.KeyExists("Software\\KV"));
    EXPECT_FALSE(reg.KeyExists("Software\\KVT\\Corvane\\Missing"));
}

TEST_F(RegistryTest, KeyWithOnlySubKeysExists) {
    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    // This key has no values of its own and exists because a deeper key has it in its path. The
    // count stored further down, in Leaf, does not show through here.
    ASSERT_TRUE(reg.OpenKeyReadOnly("software\\classes\\deep"));
    EXPECT_EQ(reg.CurrentPath(), "HKEY_LOCAL_MACHINE\\Software\\Classes\\Deep");
    EXPECT_TRUE(reg.GetValueNames().empty());
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"Only"}));
    EXPECT_EQ(reg.ReadString("Count"), "");
}

TEST_F(RegistryTest, SubKeysAreDistinctDirectChildren) {
    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\KVT\\Corvane\\Languages"));
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"CHS", "CHT"}));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software"));
    // Each direct child is listed once, however many deeper keys pass through it. Corvane lies one
    // level further down and is left out.
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"KVT", "Classes"}));
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\KVT\\Corvane\\Languages\\CHT"));
    EXPECT_TRUE(reg.GetKeyNames().empty());
}

TEST_F(RegistryTest, RelativePathsStartAtTheOpenKey) {
    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(CorvaneKey));
    ASSERT_TRUE(reg.OpenKeyReadOnly("Languages\\CHS"));
    EXPECT_EQ(reg.CurrentPath(), "HKEY_LOCAL_MACHINE\\Software\\KVT\\Corvane\\Languages\\CHS");
    EXPECT_EQ(reg.ReadString("File"), "chs.lng");
    EXPECT_TRUE(reg.KeyExists("Fonts"));
    // With CHS open, the name is looked up below CHS, where there is no such key, although Corvane
    // has one. The leading backslash in the next check goes back to the root.
    EXPECT_FALSE(reg.KeyExists("Languages"));
    EXPECT_TRUE(reg.KeyExists("\\Software\\KVT"));
}

TEST_F(RegistryTest, RootsAreSeparate) {
    TRegistry user;  // HKEY_CURRENT_USER by default
    EXPECT_EQ(user.RootKey(), THKey::HKEY_CURRENT_USER);
    ASSERT_TRUE(user.OpenKeyReadOnly(CorvaneKey));
    EXPECT_EQ(user.ReadInteger("ProfileType"), 1);
    EXPECT_FALSE(user.ValueExists("ClientPath"));

    user.SetRootKey(THKey::HKEY_USERS);
    // Changing the root closes the open key, because its path belonged to the old root.
    EXPECT_EQ(user.CurrentPath(), "");
    EXPECT_FALSE(user.OpenKeyReadOnly(CorvaneKey));
    // A section under a root nobody knows is unreachable.
    for (THKey root :
         {THKey::HKEY_CLASSES_ROOT, THKey::HKEY_CURRENT_USER, THKey::HKEY_LOCAL_MACHINE, THKey::HKEY_USERS}) {
        TRegistry reg(root);
        EXPECT_FALSE(reg.KeyExists("\\Software\\KVT\\Stray"));
    }
}

TEST_F(RegistryTest, StoreIsReadOnly) {
    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    // The second argument asks for a missing key to be created. The store refuses by returning
    // false, and the next check shows that nothing was added.
    EXPECT_FALSE(reg.OpenKey("\\Software\\KVT\\NewKey", true));
    EXPECT_FALSE(reg.KeyExists("\\Software\\KVT\\NewKey"));
    EXPECT_TRUE(reg.OpenKey(CorvaneKey, true));  // an existing key opens as usual
}

TEST_F(RegistryTest, IntegerReads) {
    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Classes\\Deep\\Only\\Leaf"));
    EXPECT_EQ(reg.ReadInteger("count"), 16);
    // ReadInteger has no default to fall back on, so it throws where ReadString would return empty
    // text, and the message has to name the value.
    for (const char* name : {"Bad", "Missing"}) {
        try {
            reg.ReadInteger(name);
            ADD_FAILURE() << name << ": no exception";
        } catch (const ERegistryException& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST_F(RegistryTest, ClosedKeyHasNoValues) {
    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(CorvaneKey));
    // From here on reads find nothing: text comes back empty, and an integer read throws.
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), "");
    EXPECT_FALSE(reg.ValueExists("ClientPath"));
    EXPECT_EQ(reg.ReadString("ClientPath"), "");
    EXPECT_THROW(reg.ReadInteger("ProfileType"), ERegistryException);
    EXPECT_TRUE(reg.GetValueNames().empty());
}

TEST_F(RegistryTest, FailedOpenKeepsThePreviousKey) {
    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(CorvaneKey));
    // A failed open leaves the old key in place, so a caller that ignores the result goes on
    // reading values from the earlier key.
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\Software\\Nothing"));
    EXPECT_EQ(reg.ReadString("ServerPath"), "/srv/kvt/server");
}

TEST_F(RegistryTest, MissingFileHasNoKeys) {
    UseFile(FixtureDir() / "no-such-registry.ini");
    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.KeyExists(CorvaneKey));
    EXPECT_FALSE(reg.OpenKeyReadOnly(CorvaneKey));
    // Without a file even the root cannot be opened.
    EXPECT_FALSE(reg.OpenKeyReadOnly("\\"));
    EXPECT_TRUE(reg.GetKeyNames().empty());
}

TEST_F(RegistryTest, FileIsReadAgainOnEachOpen) {
    // A writable array is needed because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/kvt-reg-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const fs::path file = fs::path(dir) / "registry.ini";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the registry opens it.
    std::ofstream(file) << "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Corvane]\nClientPath=/first\n";
    UseFile(file);

    TRegistry reg(THKey::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(CorvaneKey));
    EXPECT_EQ(reg.ReadString("ClientPath"), "/first");

    std::ofstream(file, std::ios::trunc)
        << "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Corvane]\r\nClientPath=/second\r\n";
    // The same object sees the new contents without a CloseKey in between, as the open itself
    // reads the file again.
    ASSERT_TRUE(reg.OpenKeyReadOnly(CorvaneKey));
    EXPECT_EQ(reg.ReadString("ClientPath"), "/second");

    // A change of path also takes effect with the next open.
    UseFile(FixtureDir() / "registry.ini");
    ASSERT_TRUE(reg.OpenKeyReadOnly(CorvaneKey));
    EXPECT_EQ(reg.ReadString("ClientPath"), "/home/ann/.local/share/kvt/client");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kvt
