/*
 * Fetches button pictures by number from a dynamically loaded library and hands them out through
 * one process-wide source. The getter and the setter work on the same static pointer, which is
 * filled on the first request or replaced from outside.
 */
#include "controls/GlyphLibrary.h"

#include <cstdint>
#include <vector>

#include "ui/Bitmap.h"

namespace kvt {

TGlyphLibrary::TGlyphLibrary(std::string_view libraryName) {
    if (!FLibrary.Load(libraryName))
        throw EGlyphLibraryError("Cannot load the glyph library " + std::string(libraryName) + ": " +
                                 FLibrary.LastError());
    FGetMaxBmpID = FLibrary.GetProc<TGetMaxBmpID>("GetMaxBmpID");
    FLoadBmp = FLibrary.GetProc<TLoadBmp>("LoadBmp");
    if (!FGetMaxBmpID || !FLoadBmp) {
        FLibrary.Unload();
        throw EGlyphLibraryError("The glyph library " + std::string(libraryName) +
                                 " lacks GetMaxBmpID or LoadBmp");
    }
}

int TGlyphLibrary::GetMaxBmpID() {
    return FGetMaxBmpID();
}

bool TGlyphLibrary::LoadBmp(TBitmap& bitmap, int id) {
    // Without a buffer the call only reports the size, which then fixes the length of the vector.
    const int size = FLoadBmp(id, nullptr, 0);
    if (size <= 0) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // The size is asked again with the buffer: a library may not write more than it announced.
    if (FLoadBmp(id, bytes.data(), size) != size) return false;
    // Decoding goes into a local bitmap, so invalid bytes throw before the caller's bitmap is
    // touched.
    TBitmap picture;
    try {
        picture.LoadFromBytes(bytes);
    } catch (const EInvalidGraphic& e) {
        throw EGlyphLibraryError(std::string("Glyph ") + std::to_string(id) + " is no bitmap: " + e.what());
    }
    bitmap.Assign(&picture);
    return true;
}

namespace {
std::shared_ptr<IGlyphSource>& CurrentSource() {
    static std::shared_ptr<IGlyphSource> source;
    return source;
}
}  // namespace

IGlyphSource& GlyphSource() {
    std::shared_ptr<IGlyphSource>& source = CurrentSource();
    // When the constructor throws, the pointer stays empty and the next call tries to open the
    // library again.
    if (!source) source = std::make_shared<TGlyphLibrary>();
    return *source;
}

std::shared_ptr<IGlyphSource> SetGlyphSource(std::shared_ptr<IGlyphSource> source) {
    std::shared_ptr<IGlyphSource> previous = std::move(CurrentSource());
    CurrentSource() = std::move(source);
    return previous;
}

}  // namespace kvt
