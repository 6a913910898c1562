#include "outside/appserver/JobPacket.h"

#include "outside/storage/StorageEngine.h"

namespace kvt {

namespace {

constexpr int MinEnvironment = 11;  // up to the run moment
constexpr int MaxEnvironment = 64;

bool IsOneDim(const Variant& v) { return v.IsArray() && v.DimCount() == 1; }

bool IsProgramCode(const std::string& code) {
    if (code.empty() || code.size() > 20) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

bool Fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

bool ReadEnvironment(const Variant& env, TJobHeader& h, int& optionCount, std::string& error) {
    if (!IsOneDim(env)) return Fail(error, "job packet element 0 (environment) is not an array");
    TVarBound b = env.Bound(1);
    if (b.Low != 1 || b.High < MinEnvironment || b.High > MaxEnvironment)
        return Fail(error, "the environment must have bounds 1.." + std::to_string(MinEnvironment) + " or more, not " +
                               std::to_string(b.Low) + ".." + std::to_string(b.High));
    for (int i = 1; i <= b.High; ++i)
        if (env[i].IsEmpty() || env[i].IsNull() || env[i].VarType() == varDispatch)
            return Fail(error, "environment element " + std::to_string(i) + " is unassigned");
    int count = 0;
    if (!TryStrToInt(Trim(env[2].AsString()), count) || count != b.High)
        return Fail(error, "environment element 2 (" + env[2].AsString() + ") does not match its " +
                               std::to_string(b.High) + " elements");
    if (!TryStrToInt(Trim(env[3].AsString()), optionCount) || optionCount < 0)
        return Fail(error, "environment element 3 (option count) is not a count");
    h.Program = UpperCase(Trim(env[1].AsString()));
    if (!IsProgramCode(h.Program)) return Fail(error, "invalid program code '" + env[1].AsString() + "'");
    h.Company = Trim(env[4].AsString());
    h.User = Trim(env[5].AsString());
    h.Database = Trim(env[6].AsString());
    if (h.Company.empty()) return Fail(error, "the packet names no company");
    if (h.User.empty()) return Fail(error, "the packet names no user");
    if (!IsValidDatabaseCode(h.Database)) return Fail(error, "invalid database code '" + h.Database + "'");
    h.ProgramKind = Trim(env[9].AsString());
    if (h.ProgramKind.empty()) return Fail(error, "the packet names no program kind");
    if (!TryStrToInt(Trim(env[10].AsString()), h.GenerationKind) || h.GenerationKind < 0 || h.GenerationKind > 2)
        return Fail(error, "generation kind '" + env[10].AsString() + "' is not 0, 1 or 2");
    try {
        h.RunAt = env[11].AsDateTime();
    } catch (const EVariantError&) {
        return Fail(error, "environment element 11 (run moment) is not a date and time");
    }
    if (!(h.RunAt > 0)) return Fail(error, "environment element 11 (run moment) is not a date and time");
    return true;
}

bool ReadConditions(const Variant& captions, const Variant& values, int n, std::string& error) {
    if (!IsOneDim(captions) || !IsOneDim(values))
        return Fail(error, "job packet elements 1 and 2 (captions, values) must be arrays");
    TVarBound cb = captions.Bound(1), vb = values.Bound(1);
    if (cb.Low != 1 || cb.High != n || vb.Low != 1 || vb.High != n)
        return Fail(error, "captions and values must have bounds 1.." + std::to_string(n) + " as the option count says");
    for (int i = 1; i <= n; ++i) {
        const Variant& c = captions[i];
        if (!IsOneDim(c) || c.Bound(1).Count() < 2)
            return Fail(error, "caption " + std::to_string(i) + " is not a [caption, control name] pair");
    }
    return true;
}

bool ReadPeriodic(const Variant& info, const Variant& rules, TJobHeader& h, std::string& error) {
    if (!IsOneDim(info) || info.Bound(1).Count() != 4 || Trim(VarToStr(info[info.Bound(1).Low])) != "Y")
        return Fail(error, "job packet element 3 is not the periodic information [\"Y\", time, recurrence, range]");
    int low = info.Bound(1).Low;
    h.RunTime = VarToStr(info[low + 1]);
    h.Recurrence = info[low + 2];
    h.CycleRange = info[low + 3];
    if (!IsOneDim(rules) || rules.Bound(1).Low != 0)
        return Fail(error, "job packet element 4 is not the rule array [count, rules...]");
    if (!TryStrToInt(Trim(VarToStr(rules[0])), h.RuleCount) || h.RuleCount != rules.Bound(1).High)
        return Fail(error, "job packet element 4 counts " + VarToStr(rules[0]) + " rules but holds " +
                               std::to_string(rules.Bound(1).High));
    return true;
}

}  // namespace

std::optional<TJobHeader> ReadJobPacket(const Variant& packet, std::string& error) {
    TJobHeader h;
    try {
        if (!IsOneDim(packet)) {
            error = "the job packet is not an array";
            return std::nullopt;
        }
        TVarBound b = packet.Bound(1);
        if (b.Low != 0 || (b.High != 2 && b.High != 4)) {
            error = "the job packet must have bounds 0..2 or 0..4, not " + std::to_string(b.Low) + ".." +
                    std::to_string(b.High);
            return std::nullopt;
        }
        int n = 0;
        if (!ReadEnvironment(packet[0], h, n, error)) return std::nullopt;
        if (!ReadConditions(packet[1], packet[2], n, error)) return std::nullopt;
        h.Periodic = b.High == 4;
        if (h.Periodic && !ReadPeriodic(packet[3], packet[4], h, error)) return std::nullopt;
    } catch (const EVariantError& e) {
        error = std::string("the job packet cannot be read: ") + e.what();
        return std::nullopt;
    }
    return h;
}

}  // namespace kvt
