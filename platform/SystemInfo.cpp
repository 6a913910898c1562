/*
 * Answers questions about the host and the process through POSIX and loader calls, and hands
 * documents to the desktop's opener. The queries report failure through an empty text or a fixed
 * fallback rather than an exception. Environment variables can override or supply some answers,
 * and an empty variable is treated like an unset one. Opening a document starts a child process
 * and waits for it, so that call blocks until the opener exits.
 */
#include "platform/SystemInfo.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/IntegerText.h"

extern char** environ;

namespace kvt {

namespace {

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsTextAscii(std::string_view prefix, std::string_view s) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(prefix[i]) != AsciiLower(s[i])) return false;
    return true;
}

std::string EnvText(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// A locale name such as "zh_TW.UTF-8" or "zh_CN.GB18030@stroke" decides the ANSI code page.
int CodePageOfLocale(std::string_view locale) {
    // Just the language and region at the start count; the charset suffix is ignored, so
    // "zh_CN.UTF-8" gives 936.
    for (const char* name : {"zh_CN", "zh_SG"})
        if (StartsTextAscii(name, locale)) return 936;
    for (const char* name : {"zh_TW", "zh_HK"})
        if (StartsTextAscii(name, locale)) return 950;
    return 437;
}

}  // namespace

std::string GetComputerName() {
    char buf[HOST_NAME_MAX + 1] = {};
    // The last byte is held back and stays zero, because gethostname need not terminate a name
    // that fills the buffer.
    if (::gethostname(buf, sizeof buf - 1) != 0) return std::string();
    std::string name(buf);
    if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    // The domain part is already gone, so "accounting-server-01.local" ends up as
    // "accounting-serv".
    if (name.size() > 15) name.resize(15);
    return name;
}

std::string GetUserName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit; the fallback also keeps the size above
    // zero, which the doubling below depends on.
    std::string buf(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd pw{};
    passwd* result = nullptr;
    while (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) == ERANGE)
        buf.resize(buf.size() * 2);
    // pw_name points into buf, so it is copied into the returned string before buf goes away. A
    // user id without an account entry leaves result null and falls back to USER.
    if (result != nullptr && result->pw_name != nullptr && *result->pw_name) return result->pw_name;
    return EnvText("USER");
}

std::string GetLongTempPath() {
    std::string dir = EnvText("TMPDIR");
    struct stat st {};
    // stat follows symbolic links, so a link to a directory is accepted; anything else gives way
    // to /tmp.
    if (dir.empty() || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) dir = "/tmp";
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string GetModuleFileName(const void* addressInModule) {
    // The address of this very function stands for the module that contains this code.
    if (addressInModule == nullptr) addressInModule = reinterpret_cast<const void*>(&GetModuleFileName);
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(addressInModule, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return std::string();
    // The main program has no name of its own in the loader's list.
    if (map == nullptr || map->l_name == nullptr || *map->l_name == '\0') return GetHostProgramFileName();
    std::string name = map->l_name;
    // Resolves links and relative parts into a buffer that realpath allocates and the caller must
    // free. If it fails, the loader's own name is kept.
    if (char* real = ::realpath(name.c_str(), nullptr)) {
        name = real;
        std::free(real);
    }
    return name;
}

std::string GetHostProgramFileName() {
    std::string buf(PATH_MAX, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return std::string();
        // readlink neither terminates the text nor reports truncation, so a result that fills the
        // buffer may be cut off and is read again into a larger one.
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

std::string GetOSVersionText() {
    utsname u{};
    if (::uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " (" + u.machine + ")";
}

int SystemCodePage() {
    int cp = 0;
    // An override that is not a number or not a known code page is ignored, and the locale
    // decides.
    if (TryParseIntegerText(EnvText("KVT_SYSTEM_CODEPAGE"), cp) && IsKnownCodePage(cp)) return cp;
    // POSIX precedence: LC_ALL over LC_CTYPE over LANG, the first one that is set.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string locale = EnvText(var);
        // The first variable with a value settles it, even if its locale is not a Chinese one:
        // LC_ALL=C with LANG=zh_TW.UTF-8 gives 437.
        if (!locale.empty()) return CodePageOfLocale(locale);
    }
    return 437;
}

bool ShellOpen(const std::string& target, const std::string& verb) {
    // The length check turns the prefix test into a full comparison, so "Open" passes and "opened"
    // does not.
    if (!(verb.empty() || (verb.size() == 4 && StartsTextAscii("open", verb)))) return false;
    // The target is passed on as a C string, which would end at an embedded zero byte and name
    // something else.
    if (target.empty() || target.find('\0') != std::string::npos) return false;
    std::string program = EnvText("KVT_SHELL_OPEN");
    if (program.empty()) program = "xdg-open";
    // A document named like an option must not be taken for one; no address starts with "-".
    const std::string argument = target.front() == '-' ? "./" + target : target;

    // The program is a single file name looked up in PATH, not a command line, so options cannot
    // be added to the variable.
    char* argv[] = {program.data(), const_cast<char*>(argument.c_str()), nullptr};
    // The opener starts with default signal handling, whatever the host ignores or blocks.
    posix_spawnattr_t attr;
    if (::posix_spawnattr_init(&attr) != 0) return false;
    // Ignored signals and the blocked mask are inherited across exec, unlike handlers, so both
    // have to be reset explicitly.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attr, &all);
    ::posix_spawnattr_setsigmask(&attr, &none);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    ::posix_spawnattr_destroy(&attr);
    if (spawned != 0) return false;
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, 0) == pid) break;
        if (errno == EINTR) continue;
        // This happens, for instance, when the host ignores SIGCHLD; the exit status is lost then,
        // and the start counts as success.
        return errno == ECHILD;  // someone else reaped it: it did start
    }
    // An opener that ran but exited with a non-zero status or was killed by a signal gives false
    // as well.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kvt
