/*
 * Provides the temporary database folder and the sample data that the tests share. The sandbox
 * makes its folder and an SQLite engine over it on construction and deletes the folder on
 * destruction, while StorageEngineKinds supplies factories that build further engines over a given
 * folder. The two packet functions build nested variant arrays, the periodic one by extending the
 * one-off one.
 */
#include "tests/outside/support/OutsideSandbox.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/SysUtils.h"

namespace kvt::test {

TOutsideSandbox::TOutsideSandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvt-outside-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name only
    // after this call.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    FFolder = pattern;
    FEngine = std::make_shared<TSqliteEngine>(FFolder);
}

TOutsideSandbox::~TOutsideSandbox() {
    std::error_code ec;
    // The error_code overload reports file errors through ec instead of throwing, which a
    // destructor must not do.
    std::filesystem::remove_all(FFolder, ec);
}

std::vector<TEngineKind> StorageEngineKinds() {
    return {{"SQLite", [](const std::string& folder) { return std::make_shared<TSqliteEngine>(folder); }}};
}

Variant SampleJobPacket(const std::string& db, const std::string& user) {
    TDateTime now = EncodeDateTime(2026, 12, 18, 9, 30, 0, 0);
    Variant env = VarArrayCreate({{1, 14}});
    env[1] = "BNKR07";
    env[2] = 14;
    env[3] = 6;
    env[4] = "01";
    env[5] = user;
    env[6] = db;
    env[7] = Variant::FromDate(now);
    env[8] = "BNKR07S.Class1";
    env[9] = "R";
    env[10] = 0;
    env[11] = Variant::FromDate(now);
    env[12] = "";
    env[13] = 1;
    env[14] = "";
    Variant captions = VarArrayCreate({{1, 6}});
    captions[1] = VarArrayOf({"选择信息日期", "sp01"});
    captions[2] = VarArrayOf({"选择银行编号", "sp02"});
    captions[3] = VarArrayOf({"选择币种", "ed03"});
    captions[4] = VarArrayOf({"不同银行自动分页", "chk04"});
    captions[5] = VarArrayOf({"打印本期无异动", "chk05"});
    captions[6] = VarArrayOf({"相同币别合计", "chk06"});
    Variant values = VarArrayCreate({{1, 6}});
    values[1] = VarArrayOf({"\x04", "20261101", "20261130"});
    values[2] = VarArrayOf({"\x05", "1001", "1004"});
    values[3] = "CNY";
    values[4] = "Y";
    values[5] = "N";
    values[6] = "Y";
    return VarArrayOf({env, captions, values});
}

Variant SamplePeriodicPacket(const std::string& db) {
    Variant one = SampleJobPacket(db);
    Variant env = one[0];
    env[9] = "r";
    env[10] = 2;
    Variant info =
        VarArrayOf({"Y", "08:30", VarArrayOf({"M", 1, 1}), VarArrayOf({1, "20270101", "20271231"})});
    // The literal is split wherever a digit follows \x03, since a hex escape takes in as many hex
    // digits as it finds: "\x030" would be one character.
    Variant rules = VarArrayOf({1,
                                "D\x03sp01\x03Y\x03"
                                "0\x03"
                                "1\x03"
                                "1\x03"
                                "0\x03"
                                "1"});
    return VarArrayOf({env, one[1], one[2], info, rules});
}

}  // namespace kvt::test
