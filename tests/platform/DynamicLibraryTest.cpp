/*
 * Tests how installation names such as "Kvlanguage.dll" become ".so" file names, and how
 * TDynamicLibrary finds, loads and releases the files. A bare name is looked up in registered
 * search folders, with the system loader and the current folder as fallback; a name with a path is
 * used as given. Failures are returned as false or null with a text in LastError. The list of
 * search folders is shared by the process, so the fixture removes the plugin folder after each
 * test.
 */
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kvt {
namespace {

namespace fs = std::filesystem;

// The macro must be defined when compiling, as the folder that holds the built KvtTestPlugin.so.
const std::string PluginDir = KVT_TEST_PLUGIN_DIR;

TEST(NativeLibraryName, MapsInstallationNames) {
    // A ".dll" ending in any letter case is replaced, names already in ".so" or ".so.1" form stay,
    // and the rest get ".so" added. "dll" without a dot is a plain name.
    struct TCase {
        const char* Name;
        const char* Expected;
    } cases[] = {
        {"Kvlanguage.dll", "Kvlanguage.so"},
        {"BNKR07S.DLL", "BNKR07S.so"},
        {"CallWebService.Dll", "CallWebService.so"},
        {"GlyResD5", "GlyResD5.so"},
        {"libz.so.1", "libz.so.1"},
        {"plugin.so", "plugin.so"},
        {"/opt/kvt/lib/KVDownLoad.dll", "/opt/kvt/lib/KVDownLoad.so"},
        {"./dir.v2/GlyResD5", "./dir.v2/GlyResD5.so"},  // a dot in a folder is no extension
        {"dll", "dll.so"},
    };
    for (const TCase& c : cases) EXPECT_EQ(NativeLibraryName(c.Name), c.Expected) << c.Name;
}

class DynamicLibraryTest : public ::testing::Test {
  protected:
    // Without this the first load in LoadsABareNameFromASearchFolder could succeed, and its count
    // of one folder would depend on the test order.
    void TearDown() override { RemoveLibrarySearchPath(PluginDir); }
};

TEST_F(DynamicLibraryTest, LoadsABareNameFromASearchFolder) {
    TDynamicLibrary lib;
    EXPECT_FALSE(lib.Load("KvtTestPlugin.dll"));  // not yet on any search path
    EXPECT_FALSE(lib.LastError().empty());
    AddLibrarySearchPath(PluginDir);
    AddLibrarySearchPath(PluginDir);  // once is enough
    EXPECT_EQ(LibrarySearchPaths().size(), 1u);
    ASSERT_TRUE(lib.Load("KvtTestPlugin.dll")) << lib.LastError();
    EXPECT_TRUE(lib.Loaded());
    EXPECT_EQ(fs::path(lib.FileName()), fs::path(PluginDir) / "KvtTestPlugin.so");
    auto live = lib.GetProc<int (*)()>("KvtTestPluginLiveObjects");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(lib.GetProcAddress("NoSuchSymbol"), nullptr);
    EXPECT_NE(lib.LastError().find("NoSuchSymbol"), std::string::npos);
    // After this the function pointer fetched above must not be called, since the library's code
    // may no longer be in memory.
    lib.Unload();
    EXPECT_FALSE(lib.Loaded());
    EXPECT_EQ(lib.GetProcAddress("KvtTestPluginLiveObjects"), nullptr);
}

TEST_F(DynamicLibraryTest, LoadsAPathAsGiven) {
    TDynamicLibrary lib;
    ASSERT_TRUE(lib.Load(PluginDir + "/KvtTestPlugin")) << lib.LastError();
    EXPECT_NE(lib.GetProcAddress("KvtCreateTestCounter"), nullptr);
    // The move hands over the loaded library and leaves the source empty, so only one object is
    // left to release it.
    TDynamicLibrary moved(std::move(lib));
    EXPECT_FALSE(lib.Loaded());
    EXPECT_TRUE(moved.Loaded());
    // Load gives up the library held so far even when the new one cannot be loaded.
    EXPECT_FALSE(moved.Load(PluginDir + "/Missing.dll"));
    EXPECT_FALSE(moved.Loaded());  // a failed load leaves nothing loaded
    EXPECT_NE(moved.LastError().find("Missing.so"), std::string::npos) << moved.LastError();
}

TEST_F(DynamicLibraryTest, FallsBackToTheLoaderAndTheCurrentFolder) {
    TDynamicLibrary lib;
    // A system library found by the loader's own search.
    ASSERT_TRUE(lib.Load("libm.so.6")) << lib.LastError();
    EXPECT_NE(lib.GetProcAddress("cos"), nullptr);

    const fs::path old = fs::current_path();
    fs::current_path(PluginDir);
    // The result is only stored here, because an ASSERT that fails leaves the test at once and the
    // process would stay in the plugin folder.
    const bool loaded = lib.Load("KvtTestPlugin");
    fs::current_path(old);
    ASSERT_TRUE(loaded) << lib.LastError();
    EXPECT_EQ(fs::path(lib.FileName()), fs::path(PluginDir) / "KvtTestPlugin.so");
    EXPECT_EQ(FindLibraryFile("KvtTestPlugin"), "");  // the current folder is not a search folder
}

TEST_F(DynamicLibraryTest, RejectsFilesThatAreNoLibraries) {
    // The process id keeps test runs at the same time from using the same file.
    const fs::path file =
        fs::temp_directory_path() / ("kvt_not_a_library_" + std::to_string(::getpid()) + ".so");
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("plain text", f);
        std::fclose(f);
    }
    TDynamicLibrary lib;
    EXPECT_FALSE(lib.Load(file.string()));
    EXPECT_FALSE(lib.LastError().empty());
    EXPECT_FALSE(lib.Load(""));
    fs::remove(file);
}

}  // namespace
}  // namespace kvt
