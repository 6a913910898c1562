/*
 * C entry points over the glyph drawing code: each LoadBmp call draws the picture anew, encodes it
 * and copies it out only when the buffer can take it whole.
 */
#include "outside/glyphs/GlyResD5.h"

#include <cstring>
#include <exception>

#include "outside/glyphs/GlyphArt.h"

extern "C" int GetMaxBmpID(void) {
    return glyres::MaxGlyphId();
}

extern "C" int LoadBmp(int id, unsigned char* buffer, int capacity) {
    // Nothing may escape into the caller, which is not C++ code necessarily.
    try {
        if (id < 1 || id > glyres::MaxGlyphId()) return 0;
        std::optional<glyres::Raster> picture = glyres::DrawGlyph(id);
        if (!picture) return 0;
        std::vector<unsigned char> bytes = picture->ToBmp();
        const int size = static_cast<int>(bytes.size());
        if (buffer && capacity >= size) std::memcpy(buffer, bytes.data(), bytes.size());
        // Returned whether or not anything was copied, so callers must compare it with their
        // capacity.
        return size;
    } catch (const std::exception&) {
        return 0;
    }
}
