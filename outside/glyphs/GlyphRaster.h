#pragma once
// A small RGB raster the library draws its pictures on, and its bitmap file form.

#include <cstdint>
#include <vector>

namespace glyres {

using Rgb = std::uint32_t;  // 0xRRGGBB

inline constexpr Rgb Transparent = 0xFF00FF;

class Raster {
  public:
    Raster(int width, int height, Rgb background = Transparent);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    Rgb At(int x, int y) const;
    void Set(int x, int y, Rgb c);
    // Right and bottom excluded.
    void FillRect(int x1, int y1, int x2, int y2, Rgb c);
    void FrameRect(int x1, int y1, int x2, int y2, Rgb c);
    // Both end points included.
    void Line(int x1, int y1, int x2, int y2, Rgb c);
    void Disk(int cx, int cy, int r, Rgb c);
    void Circle(int cx, int cy, int r, Rgb c);
    // Draws other with its top-left at (x, y), leaving its transparent pixels out.
    void Blit(const Raster& other, int x, int y);
    // Nearest-neighbour scaling to a new size.
    Raster Scaled(int width, int height) const;
    // The greyed look of a disabled button: the shape embossed in grey.
    Raster Disabled() const;

    std::vector<unsigned char> ToBmp() const;

  private:
    int FWidth;
    int FHeight;
    std::vector<Rgb> FPixels;
};

}  // namespace glyres
