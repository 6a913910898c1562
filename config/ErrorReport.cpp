/*
 * Writes one failure to the alert log as a block of lines. WriteErrorReport frames the block with
 * a header and an optional note, and WriteFailureLines in between picks the line format by the
 * dynamic type of the exception. Each line is written on its own, so those already written stay
 * when a later one fails.
 */
#include "config/ErrorReport.h"

#include <string>

#include "config/AlertLog.h"
#include "platform/Errors.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {

constexpr std::string_view DashRun = "----------------------------------";

// The kind becomes part of the format string and so must not contain "%", while the message is an
// argument and may. Index 1 and code 5 of kind "EInOutError" give "EInOutError Error 01: Code: 5,
// Message: " and the message.
std::string CodeLine(std::string_view kind, int index, int code, const std::string& message) {
    return Format(std::string(kind) + " Error %.2d: Code: %d, Message: %s", {index, code, message});
}

void WriteFailureLines(const std::exception& failure) {
    WriteAlertLog("讯息信息:");
    int count = 1;
    if (const auto* db = dynamic_cast<const EDBEngineError*>(&failure)) {
        // A database failure can carry several errors, each with its own line. With none, only the
        // count line with 0 follows.
        count = db->ErrorCount();
        for (int i = 0; i < count; ++i) {
            const TDBError& error = db->Errors()[static_cast<std::size_t>(i)];
            WriteAlertLog(CodeLine("EDBEngineError", i + 1, error.ErrorCode, error.Message));
        }
    } else if (const auto* win32 = dynamic_cast<const EWin32Error*>(&failure)) {
        WriteAlertLog(CodeLine("EWin32Error", 1, win32->ErrorCode(), win32->Message()));
    } else if (const auto* io = dynamic_cast<const EInOutError*>(&failure)) {
        WriteAlertLog(CodeLine("EInOutError", 1, io->ErrorCode(), io->Message()));
    } else {
        const auto* ours = dynamic_cast<const Exception*>(&failure);
        // Exceptions from outside the platform's own hierarchy have no ClassName, so they are all
        // reported as "Exception".
        const std::string className = ours ? ours->ClassName() : std::string("Exception");
        // The message is appended, not formatted, so a "%" in it stays as it is.
        WriteAlertLog(Format("Exception is %s\r\nMessage %.2d: ", {className, 1}) + failure.what());
    }
    WriteAlertLog(Format("ErrorMessage Count: %d", {count}));
}

}  // namespace

void WriteErrorReport(const std::exception* failure, std::string_view location,
                      std::string_view programmerMessage) {
    try {
        std::string header(DashRun);
        // Trim only decides whether there is a location; the text is written with its blanks.
        // Without one the two dash runs join into a single line.
        if (!Trim(location).empty()) header += " on " + std::string(location) + " ";
        header += DashRun;
        WriteAlertLog(header);
        if (failure != nullptr) WriteFailureLines(*failure);
        if (!Trim(programmerMessage).empty())
            WriteAlertLog("Programer Message: " + std::string(programmerMessage));
    } catch (...) {
        // A report that cannot be built is lost like a line that cannot be written.
    }
}

}  // namespace kvt
