#pragma once
// Logs for failures where nobody can be asked: the dated alert log and logs named by the caller,
// both in a "Log" folder of the installation. Every write opens, appends one line and closes.

#include <string>
#include <string_view>

#include "platform/SysUtils.h"

namespace kvt {

// "ClientPath" of the installation key, else "ServerPath"; empty when neither is set or the key
// cannot be opened.
std::string ReadInstallPath();
// ReadInstallPath, else the temporary folder, else "/tmp/" (also when reading the registry fails).
std::string ReadLogBasePath();

// The "Log" folder under a base folder; a trailing separator of the base is not doubled.
std::string LogFolderOf(std::string_view basePath);
// "Alert_" + name + "_" + stamp (+ ".log" unless the name holds a "."); the stamp is YYYYMMDD for
// period "D" and any unknown period, YYYYMM for "M", YYYY for "Y".
std::string NamedLogFileName(std::string_view logName, std::string_view period, TDateTime now);

// One line "[short date long time] text" into Log/Alert_ORVALGenerator_YYYYMMDD.log. False when
// the folder or file cannot be created or written; never throws.
bool WriteAlertLog(std::string_view text);
// One line "[yyyy/mm/dd hh:nn:ss:zzz] text" into the named log under ReadInstallPath(), or under
// the host program's folder when that is empty. False on any failure; never throws.
bool WriteNamedLog(std::string_view logName, std::string_view text, std::string_view period);
// The same line into the named log of the "Log" folder under baseFolder, for callers whose log
// always sits beside the host program.
bool WriteNamedLogIn(std::string_view baseFolder, std::string_view logName, std::string_view text,
                     std::string_view period);

}  // namespace kvt
