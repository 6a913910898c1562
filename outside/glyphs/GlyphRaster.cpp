/*
 * Keeps a grid of pixels, row by row from the top, and draws shapes on it. The shapes end in Set,
 * which drops points outside the raster, so they need no clipping of their own. Transparency is an
 * ordinary pixel value, not a separate mask: Blit and Disabled leave such pixels out, while ToBmp
 * writes them as the colour 0xFF00FF.
 */
#include "outside/glyphs/GlyphRaster.h"

#include <algorithm>
#include <cstdlib>

namespace glyres {

Raster::Raster(int width, int height, Rgb background)
    : FWidth(width), FHeight(height), FPixels(static_cast<std::size_t>(width) * height, background) {}

Rgb Raster::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return Transparent;
    return FPixels[static_cast<std::size_t>(y) * FWidth + x];
}

void Raster::Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
    FPixels[static_cast<std::size_t>(y) * FWidth + x] = c;
}

void Raster::FillRect(int x1, int y1, int x2, int y2, Rgb c) {
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) Set(x, y, c);
}

// Line includes its end points while x2 and y2 are excluded here, hence the - 1: a frame of (1, 2,
// 15, 15) paints columns 1 and 14 and rows 2 and 14.
void Raster::FrameRect(int x1, int y1, int x2, int y2, Rgb c) {
    Line(x1, y1, x2 - 1, y1, c);
    Line(x1, y2 - 1, x2 - 1, y2 - 1, c);
    Line(x1, y1, x1, y2 - 1, c);
    Line(x2 - 1, y1, x2 - 1, y2 - 1, c);
}

// Bresenham's algorithm, with dy kept negative so that one loop serves every slope and direction.
// From (0, 0) to (2, 1) err starts at 1; the first step moves both ways to (1, 1), the second only
// sideways to (2, 1).
void Raster::Line(int x1, int y1, int x2, int y2, Rgb c) {
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    while (true) {
        Set(x1, y1, c);
        if (x1 == x2 && y1 == y2) break;
        // Taken once per step, as both tests must judge the error from before either move.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// The limit r * r + r rounds the edge: for r = 2 it is 6, so the offset (1, 2) with 5 is painted
// and the corner (2, 2) with 8 is not.
void Raster::Disk(int cx, int cy, int r, Rgb c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r + r) Set(cx + x, cy + y, c);
}

void Raster::Circle(int cx, int cy, int r, Rgb c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            int d = x * x + y * y;
            // Keeps what Disk paints for r but not for r - 1: for r = 2, the sums 3 to 6.
            if (d <= r * r + r && d > (r - 1) * (r - 1) + (r - 1)) Set(cx + x, cy + y, c);
        }
}

void Raster::Blit(const Raster& other, int x, int y) {
    for (int sy = 0; sy < other.FHeight; ++sy)
        for (int sx = 0; sx < other.FWidth; ++sx) {
            Rgb c = other.At(sx, sy);
            if (c != Transparent) Set(x + sx, y + sy, c);
        }
}

Raster Raster::Scaled(int width, int height) const {
    Raster out(width, height);
    // Whole-number division leads each target pixel back to a source pixel: from 16 to 18 wide,
    // columns 0 and 8 come twice.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.Set(x, y, At(x * FWidth / width, y * FHeight / height));
    return out;
}

Raster Raster::Disabled() const {
    Raster out(FWidth, FHeight);
    // Every pixel that is not transparent counts as shape whatever its colour, so inner detail is
    // lost. The grey pass comes second and leaves white only where the shifted copy sticks out.
    auto shape = [this](int x, int y) { return At(x, y) != Transparent; };
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            if (shape(x, y)) out.Set(x + 1, y + 1, 0xFFFFFF);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            if (shape(x, y)) out.Set(x, y, 0x808080);
    // The bottom-left pixel keeps naming the transparent colour.
    out.Set(0, FHeight - 1, Transparent);
    return out;
}

std::vector<unsigned char> Raster::ToBmp() const {
    // The format wants rows in multiples of four bytes: 18 pixels take 54 bytes and are padded to
    // 56, while 16 pixels take 48 and need no padding.
    const int rowBytes = (FWidth * 3 + 3) / 4 * 4;
    const int imageSize = rowBytes * FHeight;
    const int fileSize = 54 + imageSize;
    // The zeros also serve as row padding and as the header fields not set below, such as the
    // compression, where 0 means none.
    std::vector<unsigned char> b(static_cast<std::size_t>(fileSize), 0);
    auto put16 = [&b](int at, int v) {
        b[at] = static_cast<unsigned char>(v & 0xFF);
        b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
    };
    auto put32 = [&b](int at, int v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, FWidth);
    put32(22, FHeight);
    put16(26, 1);
    put16(28, 24);
    put32(34, imageSize);
    put32(38, 2835);
    put32(42, 2835);
    for (int y = 0; y < FHeight; ++y) {
        // A positive height in the header means bottom-up rows, so picture row 0 goes last.
        unsigned char* row = &b[54 + static_cast<std::size_t>(FHeight - 1 - y) * rowBytes];
        for (int x = 0; x < FWidth; ++x) {
            Rgb c = At(x, y);
            // The file wants blue, green, red, lowest byte of the colour first.
            row[x * 3] = static_cast<unsigned char>(c & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>((c >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<unsigned char>((c >> 16) & 0xFF);
        }
    }
    return b;
}

}  // namespace glyres
