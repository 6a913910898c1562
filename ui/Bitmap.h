#pragma once
// A bitmap in memory: 24-bit RGB pixels (held as 0x00BBGGRR values, the colour layout of the
// toolkit), a monochrome (one-bit) form for masks, transparency by the bottom-left pixel, a
// canvas to draw on, and Windows bitmap files (1, 4, 8, 16, 24 and 32 bits read, 24 bits
// written). A PNG writer is there for screenshots while debugging.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Graphics.h"
#include "ui/Messages.h"
#include "ui/Types.h"

namespace kvt {

class TCanvas;

// A picture file that cannot be read or written.
class EInvalidGraphic : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Kept in the platform's order; every format except pf1bit is stored with 24 bits.
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

using HBITMAP = std::uintptr_t;

class TBitmap : public TPersistent {
    KVT_CLASS(TBitmap)
  public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetWidth(int width) { SetSize(width, FHeight); }
    void SetHeight(int height) { SetSize(FWidth, height); }
    // Keeps the pixels that still fit; new pixels are white. Negative sizes count as 0.
    void SetSize(int width, int height);
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // pf1bit keeps white pixels and turns all others black, as a one-bit copy does; other formats
    // keep the colours.
    void SetPixelFormat(TPixelFormat format);
    bool Monochrome() const { return FPixelFormat == pf1bit; }
    void SetMonochrome(bool monochrome);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode mode);
    // With tmAuto the colour of the bottom-left pixel (clDefault while empty); with tmFixed the
    // colour set. Setting a colour makes the mode tmFixed, setting clDefault makes it tmAuto.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);

    // Pixels outside the bitmap read as clNone and are not written. System colours are resolved.
    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    // One row of Width() values, top row first.
    const std::uint32_t* ScanLine(int y) const;
    std::uint32_t* ScanLine(int y);
    void Fill(TColor color);

    TCanvas* Canvas();
    HBITMAP Handle() const { return reinterpret_cast<HBITMAP>(this); }

    // Turns the bitmap into its mask: pixels of transparentColor white, all others black, one bit.
    void Mask(TColor transparentColor);

    void Assign(const TPersistent* source) override;

    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;
    void LoadFromStream(std::istream& stream);
    void SaveToStream(std::ostream& stream) const;
    // Bytes of a Windows bitmap file.
    void LoadFromBytes(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> SaveToBytes() const;
    void SavePngToFile(const std::string& fileName) const;
    std::vector<std::uint8_t> SavePngToBytes() const;

    // Raised after the pixels, the size or the transparency changed through the bitmap itself.
    TNotifyEvent OnChange;
    void Changed();

  private:
    std::uint32_t Snap(TColor color) const;

    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint32_t> FPixels;
    TPixelFormat FPixelFormat = pf24bit;
    bool FTransparent = false;
    TTransparentMode FTransparentMode = tmAuto;
    TColor FTransparentColor = clDefault;
    std::unique_ptr<TCanvas> FCanvas;
};

// Largest width or height a bitmap file may declare; larger ones are refused as invalid.
inline constexpr int MaxBitmapDimension = 16384;

}  // namespace kvt
