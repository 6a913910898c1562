#pragma once
// The module's binding to the glyph library "GlyResD5": button pictures by number. The library is
// opened by name on first use; tests put a scripted source in its place.
//
// The library's two calls (C linkage):
//   int GetMaxBmpID(void)                       the highest valid picture number
//   int LoadBmp(int id, unsigned char* buffer, int capacity)
//       the picture as Windows bitmap file bytes: returns the file size (0: no such picture) and
//       writes the bytes only when capacity is at least that size.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/DynamicLibrary.h"

namespace kvt {

class TBitmap;

// The glyph library cannot be loaded, lacks a call, or gave a picture that is no bitmap.
class EGlyphLibraryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Glyph numbers of the module's forms and controls.
inline constexpr int giClearList = 4;
inline constexpr int giLookup = 8;
inline constexpr int giDatePick = 9;
inline constexpr int giNotifyUsers = 39;
inline constexpr int giCurrency = 44;
inline constexpr int giDeleteRow = 47;
inline constexpr int giBankAccount = 74;
inline constexpr int giFooterSignIn = 81;
// The scheme panel's image lists (18 x 18: item, save, open, delete, view choice; 24 x 24: item).
inline constexpr int giSchemeItem = 90;
inline constexpr int giSchemeSave = 91;
inline constexpr int giSchemeOpen = 92;
inline constexpr int giSchemeDelete = 93;
inline constexpr int giSchemeView = 94;
inline constexpr int giSchemeItemLarge = 95;
// The output choices: report view, web page, direct print.
inline constexpr int giOutputView = 96;
inline constexpr int giOutputHtml = 97;
inline constexpr int giOutputPrint = 98;

class IGlyphSource {
  public:
    virtual ~IGlyphSource() = default;
    virtual int GetMaxBmpID() = 0;
    // True when bitmap now holds picture id; false leaves it unchanged. Errors throw.
    virtual bool LoadBmp(TBitmap& bitmap, int id) = 0;
};

class TGlyphLibrary : public IGlyphSource {
  public:
    // Throws EGlyphLibraryError when the library or one of its calls is missing.
    explicit TGlyphLibrary(std::string_view libraryName = "GlyResD5");
    int GetMaxBmpID() override;
    bool LoadBmp(TBitmap& bitmap, int id) override;
    const TDynamicLibrary& Library() const { return FLibrary; }

  private:
    using TGetMaxBmpID = int (*)();
    using TLoadBmp = int (*)(int, unsigned char*, int);
    TDynamicLibrary FLibrary;
    TGetMaxBmpID FGetMaxBmpID = nullptr;
    TLoadBmp FLoadBmp = nullptr;
};

// The process's glyph source: the library, opened on first use (throws when it cannot be).
IGlyphSource& GlyphSource();
// Installs source (nullptr: the library again) and returns the one installed before.
std::shared_ptr<IGlyphSource> SetGlyphSource(std::shared_ptr<IGlyphSource> source);

}  // namespace kvt
