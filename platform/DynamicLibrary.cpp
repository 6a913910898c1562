/*
 * Finds shared libraries by name, loads them through the dynamic loader and looks up their
 * symbols. Load maps the name with NativeLibraryName, then tries FindLibraryFile, the loader's own
 * search and the current folder in turn. The search folders are one process-wide list guarded by a
 * mutex, while handle, file name and last error belong to each TDynamicLibrary, which closes its
 * handle on destruction.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/SystemInfo.h"

namespace kvt {

namespace {

namespace fs = std::filesystem;

// A function-local static is built on first use, so the list and its mutex work even when called
// from another file's static initialisation.
std::mutex& SearchPathMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::string>& SearchPathList() {
    static std::vector<std::string> list;
    return list;
}

// The error_code overload turns an unreadable or missing path into false instead of an exception.
bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// dlerror hands out the pending message and clears it, so call this once, right after the failing
// call.
std::string DlError() {
    const char* e = dlerror();
    return e ? e : "unknown error";
}

}  // namespace

std::string NativeLibraryName(std::string_view name) {
    std::size_t slash = name.rfind('/');
    std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    std::string_view file = name.substr(start);
    std::size_t dot = file.rfind('.');
    std::string result(name);
    if (file.empty()) return result;
    // Only the part after the last slash is examined, so "v1.2/core" still gets ".so"; a leading
    // dot is no extension either, and ".core" becomes ".core.so".
    if (dot == std::string_view::npos || dot == 0) return result + ".so";
    std::string_view ext = file.substr(dot + 1);
    if (ext.size() == 3 && (ext[0] == 'd' || ext[0] == 'D') && (ext[1] == 'l' || ext[1] == 'L') &&
        (ext[2] == 'l' || ext[2] == 'L')) {
        result.resize(start + dot);
        result += ".so";
    }
    return result;
}

void AddLibrarySearchPath(const std::string& folder) {
    if (folder.empty()) return;
    std::lock_guard lock(SearchPathMutex());
    auto& list = SearchPathList();
    // Folders are compared as plain text: "/opt/x" and "/opt/x/" count as two entries.
    if (std::find(list.begin(), list.end(), folder) == list.end()) list.push_back(folder);
}

void RemoveLibrarySearchPath(const std::string& folder) {
    std::lock_guard lock(SearchPathMutex());
    auto& list = SearchPathList();
    list.erase(std::remove(list.begin(), list.end(), folder), list.end());
}

// Returns a copy made under the lock, so FindLibraryFile can walk the folders and touch the disk
// without holding the mutex.
std::vector<std::string> LibrarySearchPaths() {
    std::lock_guard lock(SearchPathMutex());
    return SearchPathList();
}

std::string FindLibraryFile(std::string_view name) {
    std::string file = NativeLibraryName(name);
    if (file.empty() || file.find('/') != std::string::npos) return {};
    std::vector<fs::path> folders;
    for (const std::string& f : LibrarySearchPaths()) folders.emplace_back(f);
    std::string host = GetHostProgramFileName();
    if (!host.empty()) folders.push_back(fs::path(host).parent_path());
    for (const fs::path& folder : folders) {
        fs::path candidate = folder / file;
        if (IsRegularFile(candidate)) return candidate.string();
    }
    return {};
}

TDynamicLibrary::~TDynamicLibrary() {
    Unload();
}

// The source's handle is set to null, so its destructor does not close the library now owned here.
TDynamicLibrary::TDynamicLibrary(TDynamicLibrary&& other) noexcept
    : FHandle(std::exchange(other.FHandle, nullptr)),
      FFileName(std::move(other.FFileName)),
      FLastError(std::move(other.FLastError)) {}

TDynamicLibrary& TDynamicLibrary::operator=(TDynamicLibrary&& other) noexcept {
    // Without this test a self-move would unload the library it is meant to keep.
    if (this != &other) {
        Unload();
        FHandle = std::exchange(other.FHandle, nullptr);
        FFileName = std::move(other.FFileName);
        FLastError = std::move(other.FLastError);
    }
    return *this;
}

bool TDynamicLibrary::Load(std::string_view nameOrPath) {
    Unload();
    FLastError.clear();
    std::string file = NativeLibraryName(nameOrPath);
    if (file.empty()) {
        FLastError = "No library name given";
        return false;
    }
    const int flags = RTLD_NOW | RTLD_LOCAL;
    if (file.find('/') != std::string::npos) {
        FHandle = dlopen(file.c_str(), flags);
        if (!FHandle) {
            FLastError = DlError();
            return false;
        }
        FFileName = file;
        return true;
    }
    // A file found here settles the search: if dlopen rejects it, Load fails rather than trying
    // the later places. Mapping the name a second time inside FindLibraryFile changes nothing.
    if (std::string found = FindLibraryFile(file); !found.empty()) {
        FHandle = dlopen(found.c_str(), flags);
        if (!FHandle) {
            FLastError = DlError();
            return false;
        }
        FFileName = found;
        return true;
    }
    FHandle = dlopen(file.c_str(), flags);
    if (FHandle) {
        FFileName = file;
        return true;
    }
    // Kept because a later dlopen of the local file may replace it; if there is no such file, the
    // loader's own message is reported.
    std::string loaderError = DlError();
    // The current folder comes last, so a file dropped there cannot stand in for one the system
    // would have found.
    std::error_code ec;
    fs::path local = fs::current_path(ec) / file;
    if (!ec && IsRegularFile(local)) {
        FHandle = dlopen(local.c_str(), flags);
        if (FHandle) {
            FFileName = local.string();
            return true;
        }
        loaderError = DlError();
    }
    FLastError = loaderError;
    return false;
}

void* TDynamicLibrary::GetProcAddress(std::string_view name) {
    if (!FHandle) {
        FLastError = "Library not loaded";
        return nullptr;
    }
    // dlsym needs a terminated string, which a string_view does not promise.
    std::string symbol(name);
    dlerror();
    void* p = dlsym(FHandle, symbol.c_str());
    if (!p) FLastError = "Symbol " + symbol + " not found in " + FFileName;
    return p;
}

// May be called repeatedly. Addresses obtained from GetProcAddress must not be used afterwards.
// FLastError is left alone.
void TDynamicLibrary::Unload() {
    if (FHandle) {
        dlclose(FHandle);
        FHandle = nullptr;
    }
    FFileName.clear();
}

}  // namespace kvt
