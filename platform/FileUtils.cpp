/*
 * Splits and rebuilds path strings, tests and creates folders, and reads, writes, appends to and
 * deletes files. The path functions work on text alone and never look at the disk. ReadTextFile
 * reports failure by throwing, whereas the writing, deleting and folder functions return false.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/SysUtils.h"

namespace kvt {

namespace fs = std::filesystem;

namespace {

std::size_t LastDelimiter(std::string_view fileName) {
    return fileName.rfind(PathDelim);
}

}  // namespace

// An empty path becomes "/", which names the root rather than the current folder.
std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string out(path);
    if (out.empty() || out.back() != PathDelim) out += PathDelim;
    return out;
}

// Removes one separator at most: "a//" gives "a/", and "/" gives an empty string.
std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    if (!path.empty() && path.back() == PathDelim) path.remove_suffix(1);
    return std::string(path);
}

std::string ExtractFilePath(std::string_view fileName) {
    const std::size_t at = LastDelimiter(fileName);
    return at == std::string_view::npos ? std::string() : std::string(fileName.substr(0, at + 1));
}

std::string ExtractFileDir(std::string_view fileName) {
    std::size_t at = LastDelimiter(fileName);
    if (at == std::string_view::npos) return {};
    // The root keeps its separator, and so does a doubled one ("a//b" gives "a//").
    if (at > 0 && fileName[at - 1] != PathDelim) return std::string(fileName.substr(0, at));
    return std::string(fileName.substr(0, at + 1));
}

std::string ExtractFileName(std::string_view fileName) {
    const std::size_t at = LastDelimiter(fileName);
    return std::string(at == std::string_view::npos ? fileName : fileName.substr(at + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
    // Searching for dot and slash together finds whichever comes last, so the dot in "v1.2/core"
    // is not taken for an extension. For ".profile" the whole name is the extension.
    const std::size_t at = fileName.find_last_of("./");
    if (at == std::string_view::npos || fileName[at] != '.') return {};
    return std::string(fileName.substr(at));
}

// ext brings its own dot, and an empty ext just removes the old one: "a.txt" with ".bak" gives
// "a.bak".
std::string ChangeFileExt(std::string_view fileName, std::string_view ext) {
    const std::size_t at = fileName.find_last_of("./");
    const std::size_t stem = at != std::string_view::npos && fileName[at] == '.' ? at : fileName.size();
    return std::string(fileName.substr(0, stem)) + std::string(ext);
}

// Anything that exists and is not a folder counts, devices included; links are followed.
bool FileExists(const std::string& fileName) {
    std::error_code ec;
    const fs::file_status st = fs::status(fileName, ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool DirectoryExists(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir, ec);
}

bool ForceDirectories(const std::string& dir) {
    const std::string path = ExcludeTrailingPathDelimiter(dir);
    // Stripping leaves nothing for both "" and "/"; only the root counts as present.
    if (path.empty()) return dir == std::string(1, PathDelim);
    std::error_code ec;
    fs::create_directories(path, ec);
    // The result rests on the folder being there, not on ec, so one created meanwhile by another
    // process is a success.
    return DirectoryExists(path);
}

bool DeleteFile(const std::string& fileName) {
    // unlink refuses directories, which is what deleting a file should do.
    return !fileName.empty() && ::unlink(fileName.c_str()) == 0;
}

std::string ReadTextFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file '" + fileName + "': " + std::strerror(errno));
    // Opening a folder for reading can succeed on this platform, so it has to be ruled out
    // separately.
    if (DirectoryExists(fileName))
        throw std::runtime_error("Cannot read file '" + fileName + "': Is a directory");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Cannot read file '" + fileName + "': " + std::strerror(errno));
    return content.str();
}

bool WriteTextFile(const std::string& fileName, std::string_view content) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so a full disk may show up only here; fail() must be asked
    // afterwards. The old content is already gone by then.
    out.close();
    return !out.fail();
}

bool AppendToFile(const std::string& fileName, std::string_view bytes) {
    // O_APPEND places each write at the current end of the file, even when other processes append
    // too.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    // write may accept only part: if 4 of 10 bytes go out, the next round sends the other 6 from
    // offset 4. Bytes written before a failure stay in the file.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // close comes first in the condition so that the descriptor is released even when writing
    // failed.
    return ::close(fd) == 0 && ok;
}

}  // namespace kvt
