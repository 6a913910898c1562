/*
 * Keeps an INI file in memory, answers lookups and writes it back. Parse splits the text into a
 * preamble and sections whose entries stay in file order, with lines that are not usable keys
 * stored as they are. Lookups go through Find and FindEntry, and WriteString changes only the copy
 * in memory. UpdateFile rebuilds the complete text and renames a finished temporary file over the
 * old one, so a failed write leaves the old contents in place.
 */
#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/IntegerText.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {

// Line feed is missing on purpose: Parse has already split there. Carriage return counts, so stray
// ones are trimmed off names and values.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into s and is valid only as long as the text behind s.
std::string_view TrimBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// The process umask without changing it (umask() would, for every thread at once).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The value is octal and follows the six characters of "Umask:"; strtoul skips the white
        // space between them.
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    // Used when the status file or its Umask line is not there; new files then get mode 0644.
    return 022;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // write may take only part of the data, so the loop goes on from done; a call interrupted
        // by a signal is repeated.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {
    std::ifstream in(FFileName, std::ios::binary);
    // FFileName is already set, so UpdateFile can still create the file later.
    if (!in) return;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return;
    // A directory opens on some systems but reads nothing useful.
    struct stat st {};
    if (::stat(FFileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
    FExists = true;
    Parse(buffer.str());
}

// The result has no file name, so UpdateFile on it returns false.
TIniFile TIniFile::FromText(std::string_view text) {
    TIniFile ini;
    ini.Parse(text);
    return ini;
}

void TIniFile::Parse(std::string_view text) {
    // Left in place, the mark would hide a "[" at the start of the text, and the first section
    // would land in the preamble.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        FBom = true;
        text.remove_prefix(3);
    }
    // The first line end decides for the whole file; UpdateFile writes that kind on every line.
    // The lf > 0 test covers a text that starts with a line feed.
    if (auto lf = text.find('\n'); lf != std::string_view::npos) FCrLf = lf > 0 && text[lf - 1] == '\r';

    TSection* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // After a final line feed start equals the size, so no extra empty line is stored.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::string_view t = TrimBlanks(line);
        if (!t.empty() && t.front() == '[') {
            // The last bracket closes the name, so "[a]b]" names the section "a]b". A line with no
            // closing bracket is treated like any other line.
            if (auto close = t.rfind(']'); close != std::string_view::npos) {
                const std::string_view name = TrimBlanks(t.substr(1, close - 1));
                // A header that repeats an earlier name continues that section, so its entries are
                // merged there.
                current = const_cast<TSection*>(Find(name));
                if (current == nullptr) {
                    FSections.push_back(TSection{std::string(name), {}});
                    // push_back may move the sections, so current is taken afresh from the vector.
                    current = &FSections.back();
                }
                continue;
            }
        }
        if (current == nullptr) {
            FPreamble.emplace_back(line);
            continue;
        }
        // Only the first "=" separates: "a=b=c" gives key "a" and value "b=c".
        const auto eq = t.find('=');
        const std::string_view key =
            eq == std::string_view::npos ? std::string_view() : TrimBlanks(t.substr(0, eq));
        bool isKey = !key.empty() && t.front() != ';';
        if (isKey) {
            for (const TEntry& e : current->Entries) {
                if (!e.Key.empty() && SameText(e.Key, key)) {
                    isKey = false;  // the first of duplicate keys wins
                    break;
                }
            }
        }
        if (isKey)
            current->Entries.push_back(TEntry{std::string(key), std::string(TrimBlanks(t.substr(eq + 1)))});
        else
            current->Entries.push_back(TEntry{std::string(), std::string(line)});
    }
}

const TIniFile::TSection* TIniFile::Find(std::string_view section) const {
    section = TrimBlanks(section);
    for (const TSection& s : FSections)
        if (SameText(s.Name, section)) return &s;
    return nullptr;
}

const TIniFile::TEntry* TIniFile::FindEntry(std::string_view section, std::string_view key) const {
    const TSection* s = Find(section);
    key = TrimBlanks(key);
    // Lines kept as they are have an empty key, so an empty key must never match an entry.
    if (s == nullptr || key.empty()) return nullptr;
    for (const TEntry& e : s->Entries)
        if (!e.Key.empty() && SameText(e.Key, key)) return &e;
    return nullptr;
}

bool TIniFile::SectionExists(std::string_view section) const {
    return Find(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindEntry(section, key) != nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const TEntry* e = FindEntry(section, key);
    // A key that is present with an empty value gives the empty string, not def.
    return e ? e->Value : std::string(def);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    const TEntry* e = FindEntry(section, key);
    int value = 0;
    // An empty value is not a number either, so it gives def just as a missing key does.
    return e && TryParseIntegerText(e->Value, value) ? value : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    const TEntry* e = FindEntry(section, key);
    int value = 0;
    return e && TryParseIntegerText(e->Value, value) ? value != 0 : def;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    names.reserve(FSections.size());
    for (const TSection& s : FSections) names.push_back(s.Name);
    return names;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    if (const TSection* s = Find(section))
        for (const TEntry& e : s->Entries)
            if (!e.Key.empty()) keys.push_back(e.Key);
    return keys;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Anything that would read back as another line, section or comment would corrupt the file.
    const std::string_view sectionName = TrimBlanks(section);
    const std::string_view keyName = TrimBlanks(key);
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        throw std::invalid_argument("INI names and values cannot contain line breaks");
    if (keyName.empty() || keyName.find('=') != std::string_view::npos || keyName.front() == ';' ||
        keyName.front() == '[')
        throw std::invalid_argument("Invalid INI key name '" + std::string(key) + "'");
    // Trimmed as Parse would do it, so a value reads the same now and after a save and reload.
    const std::string trimmedValue(TrimBlanks(value));

    auto* s = const_cast<TSection*>(Find(sectionName));
    if (s == nullptr) {
        // Keep a blank line between sections, as the files are written by hand too.
        if (!FSections.empty()) {
            // An entry with empty key and value is written as a bare line end, which makes the
            // blank line. None is added if the last section already ends in one.
            auto& last = FSections.back().Entries;
            if (last.empty() || !(last.back().Key.empty() && TrimBlanks(last.back().Value).empty()))
                last.push_back(TEntry{});
        } else if (!FPreamble.empty() && !TrimBlanks(FPreamble.back()).empty()) {
            FPreamble.emplace_back();
        }
        FSections.push_back(TSection{std::string(sectionName), {}});
        s = &FSections.back();
    }
    if (auto* e = const_cast<TEntry*>(FindEntry(sectionName, keyName))) {
        e->Value = trimmedValue;
        return;
    }
    // New keys go after the section's last key, ahead of blank lines and comments that trail it.
    const auto isBlankLine = [](const TEntry& e) { return e.Key.empty() && TrimBlanks(e.Value).empty(); };
    // With "a=1", a comment and a blank line, the new key goes right after "a=1". In a section
    // without keys the walk reaches the beginning, and the second loop places the key after the
    // comments but before trailing blank lines.
    auto pos = s->Entries.end();
    while (pos != s->Entries.begin() && std::prev(pos)->Key.empty()) --pos;
    if (pos == s->Entries.begin()) {
        pos = s->Entries.end();
        while (pos != s->Entries.begin() && isBlankLine(*std::prev(pos))) --pos;
    }
    s->Entries.insert(pos, TEntry{std::string(keyName), trimmedValue});
}

bool TIniFile::UpdateFile() const {
    if (FFileName.empty()) return false;
    const char* eol = FCrLf ? "\r\n" : "\n";
    std::string text;
    if (FBom) text += "\xEF\xBB\xBF";
    for (const std::string& line : FPreamble) text.append(line).append(eol);
    for (const TSection& s : FSections) {
        text.append("[").append(s.Name).append("]").append(eol);
        for (const TEntry& e : s.Entries) {
            if (e.Key.empty())
                text.append(e.Value);
            else
                text.append(e.Key).append("=").append(e.Value);
            text.append(eol);
        }
    }

    // Write through a symbolic link rather than replacing it; keep the file's permissions.
    std::string target = FFileName;
    // realpath gives null when the file does not exist yet; the target is then the name as given.
    // Its result is allocated with malloc and must be freed.
    if (char* real = ::realpath(FFileName.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    // For a new file: a umask of 022 gives 0644. An existing file's own mode replaces this below.
    mode_t mode = 0666 & ~CurrentUmask();
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // The rename would put a regular file in the place of a device or directory, so those are
        // refused.
        if (!S_ISREG(st.st_mode)) return false;
        mode = st.st_mode & 07777;
    }

    // Placed next to the target because rename works only within one file system.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp creates the file with mode 0600, so the wanted mode has to be set. fsync comes
    // before the rename so that the name does not point to data that has not reached the disk.
    bool ok = WriteAll(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close stands first so that it runs even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace kvt
