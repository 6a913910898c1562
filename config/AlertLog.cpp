/*
 * Appends time-stamped lines to files in a "Log" folder whose place comes from the registry, with
 * fallbacks. The write functions build folder, file name and line, and AppendLine does the disk
 * work for them. Exceptions stop at the functions that read the registry or write, which answer
 * with a fallback path or false.
 */
#include "config/AlertLog.h"

#include "platform/Registry.h"
#include "platform/SystemInfo.h"

namespace kvt {

namespace {

constexpr std::string_view InstallKey = "Software\\KVT\\Corvane";
constexpr std::string_view FallbackLogBase = "/tmp/";

// Throws what the registry throws; the callers decide what a failure means for them.
std::string ReadInstallPathOrThrow() {
    TRegistry registry(THKey::HKEY_LOCAL_MACHINE);
    if (!registry.OpenKeyReadOnly(InstallKey)) return {};
    std::string path = registry.ReadString("ClientPath");
    // A ClientPath that is present but empty counts as not set.
    if (path.empty()) path = registry.ReadString("ServerPath");
    return path;
}

bool AppendLine(const std::string& folder, const std::string& fileName, std::string_view line) {
    // Checked on every write, so a folder removed between two writes is created again.
    if (!DirectoryExists(folder) && !ForceDirectories(folder)) return false;
    std::string bytes(line);
    bytes += "\r\n";
    return AppendToFile(IncludeTrailingPathDelimiter(folder) + fileName, bytes);
}

}  // namespace

std::string ReadInstallPath() {
    try {
        return ReadInstallPathOrThrow();
    } catch (...) {
        return {};
    }
}

std::string ReadLogBasePath() {
    try {
        // Uses the throwing reader to tell two cases apart: a path that is not set tries the
        // temporary folder first, while a registry exception goes straight to the fallback.
        std::string path = ReadInstallPathOrThrow();
        if (path.empty()) path = GetLongTempPath();
        return path.empty() ? std::string(FallbackLogBase) : path;
    } catch (...) {
        return std::string(FallbackLogBase);
    }
}

std::string LogFolderOf(std::string_view basePath) {
    // An empty base, or one made only of separators, ends up as a "Log" folder directly under the
    // root.
    std::string base(basePath);
    while (!base.empty() && base.back() == PathDelim) base.pop_back();
    return base + PathDelim + "Log";
}

std::string NamedLogFileName(std::string_view logName, std::string_view period, TDateTime now) {
    std::string stamp;
    if (period == "M") {
        stamp = FormatDateTime("yyyymm", now);
    } else if (period == "Y") {
        stamp = FormatDateTime("yyyy", now);
    } else {
        stamp = FormatDateTime("yyyymmdd", now);
    }
    // The stamp follows the whole name: "jobs.txt" with period "Y" gives "Alert_jobs.txt_" and the
    // year, with nothing after it.
    std::string name = "Alert_" + std::string(logName) + "_" + stamp;
    if (logName.find('.') == std::string_view::npos) name += ".log";
    return name;
}

bool WriteAlertLog(std::string_view text) {
    try {
        // One clock reading serves both the line and the file name, so a line written around
        // midnight lands in the file of its own day.
        const TDateTime now = Now();
        const TFormatSettings& settings = FormatSettings();
        std::string line = "[" +
                           FormatDateTime(settings.ShortDateFormat + " " + settings.LongTimeFormat, now) +
                           "] " + std::string(text);
        return AppendLine(LogFolderOf(ReadLogBasePath()),
                          "Alert_ORVALGenerator_" + FormatDateTime("yyyymmdd", now) + ".log", line);
    } catch (...) {
        return false;
    }
}

bool WriteNamedLogIn(std::string_view baseFolder, std::string_view logName, std::string_view text,
                     std::string_view period) {
    try {
        const TDateTime now = Now();
        std::string line = "[" + FormatDateTime("yyyy/mm/dd hh:nn:ss:zzz", now) + "] " + std::string(text);
        return AppendLine(LogFolderOf(baseFolder), NamedLogFileName(logName, period, now), line);
    } catch (...) {
        return false;
    }
}

bool WriteNamedLog(std::string_view logName, std::string_view text, std::string_view period) {
    try {
        // ReadInstallPath turns a registry failure into an empty text, so that case also leads to
        // the host program's folder, not to the temporary one.
        std::string base = ReadInstallPath();
        if (base.empty()) base = ExtractFilePath(GetHostProgramFileName());
        return WriteNamedLogIn(base, logName, text, period);
    } catch (...) {
        return false;
    }
}

}  // namespace kvt
