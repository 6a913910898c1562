#pragma once
// The library's pictures, drawn on demand.

#include <optional>

#include "outside/glyphs/GlyphRaster.h"

namespace glyres {

// The highest picture number; every number the module's forms use lies below it.
int MaxGlyphId();
// Picture id, or nothing for a number without a picture.
std::optional<Raster> DrawGlyph(int id);

}  // namespace glyres
