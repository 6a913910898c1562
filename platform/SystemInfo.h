#pragma once
// Facts about the machine and the process, as the Windows calls gave them.

#include <string>
#include <vector>

namespace kvt {

// Host name, at most 15 characters (the NetBIOS limit the server records rely on).
std::string GetComputerName();
std::string GetUserName();
// The temporary folder in its long form, ending in the separator: TMPDIR, else /tmp/.
std::string GetLongTempPath();
// File name of the shared library or program that holds the given address (default: this code).
std::string GetModuleFileName(const void* addressInModule = nullptr);
// File name of the running program (the host).
std::string GetHostProgramFileName();
// "Linux <release> (<machine>)", like the platform's version text.
std::string GetOSVersionText();
// The system (ANSI) code page: KVT_SYSTEM_CODEPAGE when set, else from the locale
// (zh_CN 936, zh_TW / zh_HK 950, otherwise 437).
int SystemCodePage();
// Opens a document or address with the desktop's handler (KVT_SHELL_OPEN names the program,
// default xdg-open). The target is passed as one argument, never through a shell. False when it
// could not be started.
bool ShellOpen(const std::string& target, const std::string& verb = "open");

}  // namespace kvt
