/*
 * Checks a job packet and extracts its header. ReadJobPacket tests the outer bounds, then
 * ReadEnvironment fills the header and yields the option count, which ReadConditions needs to
 * check the two option arrays; ReadPeriodic runs last and only for recurring jobs. The first
 * failed check ends the reading with a reason in error, and a header is returned only when all
 * checks have passed.
 */
#include "outside/appserver/JobPacket.h"

#include "outside/storage/StorageEngine.h"

namespace kvt {

namespace {

constexpr int MinEnvironment = 11;  // up to the run moment
constexpr int MaxEnvironment = 64;

bool IsOneDim(const Variant& v) {
    return v.IsArray() && v.DimCount() == 1;
}

// Accepts 1 to 20 ASCII letters, digits or underscores. The explicit ranges keep the result
// independent of the locale.
bool IsProgramCode(const std::string& code) {
    if (code.empty() || code.size() > 20) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Returns false in every case, so a check can set its reason and leave in one statement.
bool Fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

bool ReadEnvironment(const Variant& env, TJobHeader& h, int& optionCount, std::string& error) {
    if (!IsOneDim(env)) return Fail(error, "作业包第 0 个元素（环境）不是数组");
    TVarBound b = env.Bound(1);
    if (b.Low != 1 || b.High < MinEnvironment || b.High > MaxEnvironment)
        return Fail(error, "环境数组的下标范围应为 1.." + std::to_string(MinEnvironment) +
                               " 或更大，而不是 " + std::to_string(b.Low) + ".." + std::to_string(b.High));
    // Elements past 11 must hold a value too, although nothing here reads them.
    for (int i = 1; i <= b.High; ++i)
        if (env[i].IsEmpty() || env[i].IsNull() || env[i].VarType() == varDispatch)
            return Fail(error, "环境第 " + std::to_string(i) + " 个元素未赋值");
    // The packet states its own environment size. As the low bound is 1, the high bound is also
    // the count: an array 1..14 must hold 14 in element 2.
    int count = 0;
    if (!TryStrToInt(Trim(env[2].AsString()), count) || count != b.High)
        return Fail(error, "环境第 2 个元素（" + env[2].AsString() + "）与实际的 " + std::to_string(b.High) +
                               " 个元素不符");
    if (!TryStrToInt(Trim(env[3].AsString()), optionCount) || optionCount < 0)
        return Fail(error, "环境第 3 个元素（条件个数）不是有效的个数");
    // Trimmed and upper-cased before the check, so " abcr01 " is accepted and stored as "ABCR01".
    h.Program = UpperCase(Trim(env[1].AsString()));
    if (!IsProgramCode(h.Program)) return Fail(error, "程序代号“" + env[1].AsString() + "”不正确");
    h.Company = Trim(env[4].AsString());
    h.User = Trim(env[5].AsString());
    h.Database = Trim(env[6].AsString());
    if (h.Company.empty()) return Fail(error, "作业包中没有公司代号");
    if (h.User.empty()) return Fail(error, "作业包中没有用户代号");
    if (!IsValidDatabaseCode(h.Database)) return Fail(error, "数据库代号“" + h.Database + "”不正确");
    h.ProgramKind = Trim(env[9].AsString());
    if (h.ProgramKind.empty()) return Fail(error, "作业包中没有程序类型");
    if (!TryStrToInt(Trim(env[10].AsString()), h.GenerationKind) || h.GenerationKind < 0 ||
        h.GenerationKind > 2)
        return Fail(error, "生成方式“" + env[10].AsString() + "”不是 0、1 或 2");
    // Caught here rather than in ReadJobPacket, so that the reason can name the element at fault.
    try {
        h.RunAt = env[11].AsDateTime();
    } catch (const EVariantError&) {
        return Fail(error, "环境第 11 个元素（运行时间）不是日期时间");
    }
    // Written as a negation so that NaN is refused along with zero and negative moments.
    if (!(h.RunAt > 0)) return Fail(error, "环境第 11 个元素（运行时间）不是日期时间");
    return true;
}

bool ReadConditions(const Variant& captions, const Variant& values, int n, std::string& error) {
    if (!IsOneDim(captions) || !IsOneDim(values))
        return Fail(error, "作业包第 1、2 个元素（条件文字、条件值）必须是数组");
    // Both arrays must run exactly 1..n; with n = 0 that means the bounds 1..0.
    TVarBound cb = captions.Bound(1), vb = values.Bound(1);
    if (cb.Low != 1 || cb.High != n || vb.Low != 1 || vb.High != n)
        return Fail(error, "条件文字和条件值的下标范围应为 1.." + std::to_string(n) + "，与条件个数相符");
    for (int i = 1; i <= n; ++i) {
        const Variant& c = captions[i];
        if (!IsOneDim(c) || c.Bound(1).Count() < 2)
            return Fail(error, "第 " + std::to_string(i) + " 个条件文字不是 [文字, 控件名称]");
    }
    return true;
}

bool ReadPeriodic(const Variant& info, const Variant& rules, TJobHeader& h, std::string& error) {
    // The shape is tested before the first element is read. Any low bound will do, since the four
    // fields are addressed relative to it.
    if (!IsOneDim(info) || info.Bound(1).Count() != 4 || Trim(VarToStr(info[info.Bound(1).Low])) != "Y")
        return Fail(error, "作业包第 3 个元素不是周期信息 [\"Y\", 时间, 周期, 范围]");
    int low = info.Bound(1).Low;
    h.RunTime = VarToStr(info[low + 1]);
    h.Recurrence = info[low + 2];
    h.CycleRange = info[low + 3];
    if (!IsOneDim(rules) || rules.Bound(1).Low != 0)
        return Fail(error, "作业包第 4 个元素不是规则数组 [个数, 规则...]");
    // Element 0 holds the count and the rules start at 1, so the high bound equals the number of
    // rules: bounds 0..3 need a count of 3.
    if (!TryStrToInt(Trim(VarToStr(rules[0])), h.RuleCount) || h.RuleCount != rules.Bound(1).High)
        return Fail(error, "作业包第 4 个元素记有 " + VarToStr(rules[0]) + " 条规则，实际有 " +
                               std::to_string(rules.Bound(1).High) + " 条");
    return true;
}

}  // namespace

std::optional<TJobHeader> ReadJobPacket(const Variant& packet, std::string& error) {
    TJobHeader h;
    try {
        if (!IsOneDim(packet)) {
            error = "作业包不是数组";
            return std::nullopt;
        }
        TVarBound b = packet.Bound(1);
        // Three elements make a single job, five a recurring one; a high bound of 3 would be
        // periodic information without its rules.
        if (b.Low != 0 || (b.High != 2 && b.High != 4)) {
            error = "作业包的下标范围应为 0..2 或 0..4，而不是 " + std::to_string(b.Low) + ".." +
                    std::to_string(b.High);
            return std::nullopt;
        }
        int n = 0;
        if (!ReadEnvironment(packet[0], h, n, error)) return std::nullopt;
        if (!ReadConditions(packet[1], packet[2], n, error)) return std::nullopt;
        h.Periodic = b.High == 4;
        if (h.Periodic && !ReadPeriodic(packet[3], packet[4], h, error)) return std::nullopt;
    } catch (const EVariantError& e) {
        error = std::string("无法读取作业包：") + e.what();
        return std::nullopt;
    }
    return h;
}

}  // namespace kvt
