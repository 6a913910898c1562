/*
 * Tests calling objects by member name and creating them by class name. TSampleHost publishes
 * methods and properties through the Define calls, and the tests reach them with OleCall,
 * OleCallVar, OleGet and OleSet, checking results, written-back arguments and error codes. The
 * registry tests share a fixture that points KVT_REGISTRY at a fixture file and adds the plug-in
 * folder to the library search path; they create objects from factories registered in the process
 * or from the test plug-in.
 */
#include "platform/Automation.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/DynamicLibrary.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// A host-like object: a method with a "var" result, properties of both kinds, optional arguments.
class TSampleHost : public TAutomationObject {
  public:
    // A method entry holds its name, the argument count and the function; Sum gives a lowest and a
    // highest count instead, with AnyArgCount for no upper limit. A wrong count must fail before
    // the function runs, since the lambdas index their arguments unchecked.
    TSampleHost() {
        DefineMethods({
            {"GetMessage", 2, [](TOleArgs& a) { return Variant(a[0].AsString() + ";" + a[1].AsString()); }},
            {"CheckValue", 5,
             [](TOleArgs& a) {
                 a[4] = VarArrayOf({a[1], Variant("found")});
                 return Variant(a[1].AsString() == "A01");
             }},
            {"Sum", 1, AnyArgCount,
             [](TOleArgs& a) {
                 int total = 0;
                 // AsInteger also converts numeric text, so "4" adds 4, while "x" surfaces as
                 // oleTypeMismatch.
                 for (const Variant& v : a) total += v.AsInteger();
                 return Variant(total);
             }},
            {"Raise", 0, [](TOleArgs&) -> Variant { throw std::runtime_error("server said no"); }},
        });
        // Each entry is name, getter, setter; an empty getter makes the property write-only, an
        // empty setter read-only. Secret stores into FBaseLimited with a prefix so that a test can
        // see the value arrive.
        DefineProperties({
            {"ProductID", [] { return Variant(7); }, {}},
            {"BaseLimited", [this] { return Variant(FBaseLimited); },
             [this](const Variant& v) { FBaseLimited = v.AsString(); }},
            {"Secret", {}, [this](const Variant& v) { FBaseLimited = "set:" + v.AsString(); }},
        });
        DefineMethod("Ping", 0, &TSampleHost::Ping);
    }
    Variant Ping(TOleArgs&) { return Variant("pong"); }

    std::string FBaseLimited;
};

TEST(AutomationObject, CallsByNameWithoutRegardToCase) {
    auto host = std::make_shared<TSampleHost>();
    struct TCase {
        const char* Name;
        std::vector<Variant> Args;
        Variant Expected;
    } cases[] = {
        {"GetMessage", {Variant("E"), Variant("000038")}, Variant("E;000038")},
        {"getmessage", {Variant("I"), Variant("000004")}, Variant("I;000004")},
        {"SUM", {Variant(1), Variant(2), Variant(3)}, Variant(6)},
        {"sum", {Variant("4")}, Variant(4)},
        {"ping", {}, Variant("pong")},
        {"productid", {}, Variant(7)},  // a property read through a method call
    };
    for (TCase& c : cases) EXPECT_EQ(OleCall(host, c.Name, c.Args), c.Expected) << c.Name;
    EXPECT_EQ(OleGet(host, "PRODUCTID"), Variant(7));
    EXPECT_EQ(OleGet(host, "Ping"), Variant("pong"));  // a method read as a property
}

TEST(AutomationObject, VarArgumentsAreWrittenBack) {
    IDispatchPtr host = std::make_shared<TSampleHost>();
    // CheckValue takes exactly five arguments and writes its array into the last, so that slot
    // must be there, empty, before the call.
    std::vector<Variant> args{Variant("KVTMA"), Variant("A01"), Variant("db"), Variant(), Variant()};
    EXPECT_TRUE(OleCallVar(host, "CheckValue", args).AsBoolean());
    ASSERT_TRUE(args[4].IsArray());
    EXPECT_EQ(args[4][0], Variant("A01"));
    EXPECT_EQ(args[4][1], Variant("found"));

    // The by-value helper leaves the caller's vector alone.
    std::vector<Variant> copy{Variant("KVTMA"), Variant("B02"), Variant("db"), Variant(), Variant()};
    EXPECT_FALSE(OleCall(host, "CheckValue", copy).AsBoolean());
    EXPECT_TRUE(copy[4].IsEmpty());
}

TEST(AutomationObject, PropertiesReadAndWrite) {
    auto host = std::make_shared<TSampleHost>();
    OleSet(host, "baselimited", Variant("A;B"));
    EXPECT_EQ(OleGet(host, "BaseLimited"), Variant("A;B"));
    OleSet(host, "Secret", Variant("x"));
    EXPECT_EQ(host->FBaseLimited, "set:x");
}

// Each row makes one failing call and gives the code and a piece of the message it must carry. A
// name that was not defined gives oleUnknownName, while a member that exists but cannot be used
// that way, such as ProductID being written, gives oleMemberNotFound.
TEST(AutomationObject, FailuresThrowOleErrors) {
    IDispatchPtr host = std::make_shared<TSampleHost>();
    struct TCase {
        const char* What;
        std::function<void()> Call;
        std::int32_t Code;
        const char* MessagePart;
    } cases[] = {
        {"unknown method", [&] { OleCall(host, "NoSuchCall"); }, oleUnknownName,
         "Unknown name \"NoSuchCall\""},
        {"unknown property", [&] { OleGet(host, "Colour"); }, oleUnknownName, "Colour"},
        {"too few", [&] { OleCall(host, "GetMessage", {Variant("E")}); }, oleBadParamCount,
         "expected 2, got 1"},
        {"too many", [&] { OleCall(host, "Ping", {Variant(1)}); }, oleBadParamCount, "expected 0, got 1"},
        {"none for at least one", [&] { OleCall(host, "Sum"); }, oleBadParamCount, "at least 1"},
        {"property with arguments", [&] { OleCall(host, "ProductID", {Variant(1)}); }, oleBadParamCount,
         "ProductID"},
        {"read-only", [&] { OleSet(host, "ProductID", Variant(3)); }, oleMemberNotFound, "read-only"},
        {"write-only", [&] { OleGet(host, "Secret"); }, oleMemberNotFound, "write-only"},
        {"put on a method", [&] { OleSet(host, "Ping", Variant(3)); }, oleMemberNotFound, "method"},
        {"member throws", [&] { OleCall(host, "Raise"); }, oleException, "server said no"},
        {"bad argument kind", [&] { OleCall(host, "Sum", {Variant("x")}); }, oleTypeMismatch, ""},
        {"null object", [&] { OleCall(IDispatchPtr(), "Ping"); }, oleNullObject, "Ping"},
        {"not an object", [&] { OleCall(Variant(5), "Ping"); }, oleTypeMismatch, "Integer"},
    };
    // An empty MessagePart is found at position 0 in any text, so that row checks the code alone.
    // ADD_FAILURE does not return, so one missing error does not hide the rows after it.
    for (TCase& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << c.What << ": no error";
        } catch (const EOleError& e) {
            EXPECT_EQ(e.ErrorCode(), c.Code) << c.What << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.MessagePart), std::string::npos)
                << c.What << ": " << e.what();
        }
    }
}

TEST(AutomationObject, CallsThroughAVariantHoldingTheObject) {
    Variant obj(IDispatchPtr(std::make_shared<TSampleHost>()));
    EXPECT_EQ(OleCall(obj, "Ping"), Variant("pong"));
    OleSet(obj, "BaseLimited", Variant("Z"));
    EXPECT_EQ(OleGet(obj, "BaseLimited"), Variant("Z"));
    EXPECT_TRUE(obj.AsDispatch()->HasMember("baselimited"));
    EXPECT_FALSE(obj.AsDispatch()->HasMember("Nothing"));
}

// ---- Class registry -----------------------------------------------------------------------------

fs::path FixtureDir() {
    // Without the variable, the folder comes from this source file's path as the compiler was
    // given it; if that path is relative, it holds only from the matching working directory.
    if (const char* src = std::getenv("KVT_SOURCE_DIR")) return fs::path(src) / "tests/platform/fixtures";
    return fs::path(__FILE__).parent_path() / "fixtures";
}

class OleClassRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string because setenv may invalidate the pointer from getenv. FSaved stays
        // without a value if the variable was unset, and TearDown then removes it instead of
        // leaving it as empty text.
        if (const char* old = std::getenv("KVT_REGISTRY")) FSaved = old;
        ::setenv("KVT_REGISTRY", (FixtureDir() / "ole_classes.ini").c_str(), 1);
        AddLibrarySearchPath(KVT_TEST_PLUGIN_DIR);
    }
    void TearDown() override {
        RemoveLibrarySearchPath(KVT_TEST_PLUGIN_DIR);
        if (FSaved)
            ::setenv("KVT_REGISTRY", FSaved->c_str(), 1);
        else
            ::unsetenv("KVT_REGISTRY");
    }
    static bool PluginLoaded() {
        // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does
        // not load it. The handle still counts as one more reference, hence the dlclose.
        void* h =
            dlopen((fs::path(KVT_TEST_PLUGIN_DIR) / "KvtTestPlugin.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h) dlclose(h);
        return h != nullptr;
    }

  private:
    std::optional<std::string> FSaved;
};

TEST_F(OleClassRegistryTest, BuiltInClassesComeFirst) {
    int created = 0;
    RegisterOleClass("KvtTest.Counter", [&] {
        ++created;
        return std::make_shared<TSampleHost>();
    });
    IDispatchPtr obj = CreateOleObject("kvttest.COUNTER");
    EXPECT_EQ(created, 1);
    EXPECT_EQ(OleCall(obj, "Ping"), Variant("pong"));  // the built-in one, not the plug-in's counter
    // The factory refers to the local counter and the registry outlives this test, so it must be
    // unregistered before returning. The same name then falls through to the plug-in.
    EXPECT_TRUE(UnregisterOleClass("KvtTest.Counter"));
    EXPECT_FALSE(IsOleClassRegistered("KvtTest.Counter"));
    EXPECT_TRUE(OleCall(CreateOleObject("KvtTest.Counter"), "Increment").AsInteger() ==
                1);  // now the plug-in
}

TEST_F(OleClassRegistryTest, CreatesPluginObjectsNamedInTheRegistry) {
    IDispatchPtr a = CreateOleObject("KvtTest.Counter");
    IDispatchPtr b = CreateOleObject("kvttest.counter");
    // A new counter starts at 0 and Increment adds 1 unless given a step: 0 + 1 = 1, then 1 + 4 =
    // 5.
    EXPECT_EQ(OleCall(a, "Increment"), Variant(1));
    EXPECT_EQ(OleCall(a, "Increment", {Variant(4)}), Variant(5));
    EXPECT_EQ(OleGet(b, "Count"), Variant(0));  // each creation is a new object
    OleSet(b, "Label", Variant("账户"));
    EXPECT_EQ(OleGet(b, "label"), Variant("账户"));

    std::vector<Variant> args{Variant(1), Variant("two")};
    OleCallVar(a, "Swap", args);
    EXPECT_EQ(args[0], Variant("two"));
    EXPECT_EQ(args[1], Variant(1));

    // Errors raised inside the plug-in reach the caller as automation errors.
    try {
        OleCall(a, "Fail");
        ADD_FAILURE() << "no error";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.ErrorCode(), oleException);
        EXPECT_STREQ(e.what(), "plug-in failure");
    }
}

TEST_F(OleClassRegistryTest, LibraryStaysLoadedWhileItsObjectsLive) {
    IDispatchPtr obj = CreateOleObject("KvtTest.Counter");
    ASSERT_TRUE(PluginLoaded());
    // probe holds the library open on its own account, so live can still be called after the last
    // object is gone. The count of 1 also relies on earlier tests having released their plug-in
    // objects.
    TDynamicLibrary probe;
    ASSERT_TRUE(probe.Load(std::string(KVT_TEST_PLUGIN_DIR) + "/KvtTestPlugin.so"));
    auto live = probe.GetProc<int (*)()>("KvtTestPluginLiveObjects");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live(), 1);
    IDispatchPtr copy = obj;
    obj.reset();
    EXPECT_EQ(OleCall(copy, "Increment"), Variant(1));  // still callable through the copy
    EXPECT_EQ(live(), 1);
    copy.reset();
    EXPECT_EQ(live(), 0);  // destroyed by the plug-in's own code
}

// A name that leads to no class gives oleInvalidClassString; one whose library, factory or object
// fails gives oleClassNotRegistered, with the message telling which step stopped. The id with
// backslashes must be refused whole: followed as a path, it would end at KvtTest.NoFactory and
// give the other code.
TEST_F(OleClassRegistryTest, UnknownAndBrokenClassesFailClearly) {
    struct TCase {
        const char* ProgId;
        std::int32_t Code;
        const char* MessagePart;
    } cases[] = {
        {"No.SuchClass", oleInvalidClassString, "Invalid class string \"No.SuchClass\""},
        {"", oleInvalidClassString, "Invalid class string"},
        {"KvtTest.Counter\\..\\KvtTest.NoFactory", oleInvalidClassString, "Invalid class string"},
        {"KvtTest.NoFactory", oleClassNotRegistered, "NoSuchExport"},
        {"KvtTest.NoLibrary", oleClassNotRegistered, "KvtNoSuchPlugin.dll"},
        {"KvtTest.NoObject", oleClassNotRegistered, "created no object"},
        {"KvtTest.Incomplete", oleClassNotRegistered, "names no Library and Factory"},
    };
    for (const TCase& c : cases) {
        try {
            CreateOleObject(c.ProgId);
            ADD_FAILURE() << c.ProgId << ": no error";
        } catch (const EOleError& e) {
            EXPECT_EQ(e.ErrorCode(), c.Code) << c.ProgId << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.MessagePart), std::string::npos) << e.what();
        }
    }
}

TEST_F(OleClassRegistryTest, RegistrationIsSafeFromManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            // Each thread has its own class name, so no other thread can unregister the class
            // between its registration and creation; what they contend for is the shared table,
            // over 8 * 200 = 1600 rounds.
            const std::string id = "KvtTest.Thread" + std::to_string(t);
            for (int i = 0; i < 200; ++i) {
                RegisterOleClass(id, [] { return std::make_shared<TSampleHost>(); });
                EXPECT_EQ(OleCall(CreateOleObject(id), "Ping"), Variant("pong"));
                UnregisterOleClass(id);
            }
        });
    for (std::thread& th : threads) th.join();
    EXPECT_FALSE(IsOleClassRegistered("KvtTest.Thread0"));
}

}  // namespace
}  // namespace kvt
