#pragma once
// Shared libraries loaded by name at run time. Callers keep the names the installation uses
// ("Kvlanguage.dll", "GlyResD5"); NativeLibraryName maps them to this platform's file names.

#include <string>
#include <string_view>
#include <vector>

namespace kvt {

// A trailing ".dll" (any case) becomes ".so"; a file name without extension gets ".so"; any other
// name is kept ("Kvlanguage.dll" -> "Kvlanguage.so", "GlyResD5" -> "GlyResD5.so", "libz.so.1" stays).
std::string NativeLibraryName(std::string_view name);

// Process-wide folders searched first for bare library names, in the order they were added.
// Adding a folder twice keeps its first place.
void AddLibrarySearchPath(const std::string& folder);
void RemoveLibrarySearchPath(const std::string& folder);
std::vector<std::string> LibrarySearchPaths();

// Where Load would find a bare name: the search folders, then the host program's folder. Empty
// when the name is left to the dynamic loader (and finally to the current folder).
std::string FindLibraryFile(std::string_view name);

class TDynamicLibrary {
  public:
    TDynamicLibrary() = default;
    ~TDynamicLibrary();
    TDynamicLibrary(const TDynamicLibrary&) = delete;
    TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;
    TDynamicLibrary(TDynamicLibrary&& other) noexcept;
    TDynamicLibrary& operator=(TDynamicLibrary&& other) noexcept;

    // A name with "/" is loaded as given (after the name mapping). A bare name is searched in the
    // folders of AddLibrarySearchPath, the host program's folder, the dynamic loader's own search
    // and last the current folder. Symbols resolve at once and stay local to the library.
    // A library already loaded by this object is unloaded first. False on failure, see LastError.
    bool Load(std::string_view nameOrPath);
    // nullptr when not loaded or when the library lacks the symbol (LastError tells which).
    void* GetProcAddress(std::string_view name);
    template <class TProc>
    TProc GetProc(std::string_view name) {
        return reinterpret_cast<TProc>(GetProcAddress(name));
    }
    void Unload();

    bool Loaded() const { return FHandle != nullptr; }
    // The file actually loaded (or the name handed to the loader when it searched itself).
    const std::string& FileName() const { return FFileName; }
    const std::string& LastError() const { return FLastError; }

  private:
    void* FHandle = nullptr;
    std::string FFileName;
    std::string FLastError;
};

}  // namespace kvt
