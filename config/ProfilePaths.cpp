/*
 * Decides whether a folder path stands on its own and, if not, places it below a base folder. The
 * work is done on the text alone, so the folders need not exist.
 */
#include "config/ProfilePaths.h"

namespace kvt {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string Native(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

bool HasDrivePart(std::string_view path) {
    if (path.empty()) return false;
    if (path.front() == '/') return true;
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') return true;
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

std::string ExpandProfilePath(std::string_view path, std::string_view base) {
    if (HasDrivePart(path)) return Native(std::string(path));
    std::string result(base);
    // An empty base gets no "/", which would turn a relative path into one from the root.
    if (!result.empty() && !IsSeparator(result.back())) result += '/';
    // A leading "/" has already returned as a full path, so only "\" can be left: "\data" below
    // "/opt/app" gives "/opt/app/data".
    if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
    result.append(path);
    return Native(std::move(result));
}

std::string WithClosingSeparator(std::string_view path) {
    std::string result(path);
    if (result.empty() || !IsSeparator(result.back())) result += '\\';
    return result;
}

}  // namespace kvt
