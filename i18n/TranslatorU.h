#pragma once
// The binding of the GB/Big5 translation library "Kvlanguage.dll", loaded by name. The library
// converts simplified to traditional Chinese and back; texts stay UTF-8 on both sides.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/DynamicLibrary.h"
#include "platform/Errors.h"

namespace kvt {

// The library's C contract: a UTF-8 text of the given length in, a new NUL-terminated UTF-8 text
// out (or nullptr when it could not convert), given back through the free routine.
extern "C" {
using TKvlanguageConvertProc = char* (*)(const char* text, std::size_t length);
using TKvlanguageFreeProc = void (*)(char* text);
}

inline constexpr std::string_view KvlanguageLibraryName = "Kvlanguage.dll";
inline constexpr std::string_view GBToBig5ProcName = "GBtoBIG5";
inline constexpr std::string_view Big5ToGBProcName = "BIG5toGB";
inline constexpr std::string_view KvlanguageFreeProcName = "KvlanguageFree";

// The library cannot be loaded ("Load Library Kvlanguage.dll Error!") or lacks an export
// ("Get Library Procedure Address Error!").
class ETranslatorError : public Exception {
  public:
    using Exception::Exception;
    std::string ClassName() const override { return "ETranslatorError"; }
};

class TTranslator {
  public:
    // Loads the library (LoadLanguageLibrary); throws ETranslatorError when that fails.
    explicit TTranslator(std::string_view libraryName = KvlanguageLibraryName);
    ~TTranslator();
    TTranslator(const TTranslator&) = delete;
    TTranslator& operator=(const TTranslator&) = delete;

    // The converted text; the text itself when the library has no conversion for it.
    std::string Big5ToGB(std::string_view text) const;
    std::string GBToBig5(std::string_view text) const;

    const TDynamicLibrary& LibraryHandle() const { return FLibraryHandle; }

  private:
    void LoadLanguageLibrary();
    std::string Call(TKvlanguageConvertProc proc, std::string_view text) const;

    TDynamicLibrary FLibraryHandle;
    TKvlanguageConvertProc FGBToBig5Proc = nullptr;
    TKvlanguageConvertProc FBig5ToGBProc = nullptr;
    TKvlanguageFreeProc FFreeProc = nullptr;
    std::string FLibraryName;
};

}  // namespace kvt
