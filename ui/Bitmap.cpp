/*
 * Holds a picture as one array of 24-bit values, top row first, and turns it into and out of
 * Windows bitmap bytes, plus PNG bytes for output only. Setters, drawing helpers and loaders
 * change that array or the settings beside it and then call Changed, which raises OnChange. A
 * monochrome bitmap uses the same array but holds just black and white, so code that stores a
 * colour passes it through Snap or ToMono. The file and stream methods are thin wrappers around
 * the byte methods, which do the parsing and encoding with the small helpers at the top.
 */
#include "ui/Bitmap.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Errors.h"
#include "ui/Canvas.h"
#include "ui/SystemColors.h"

namespace kvt {

namespace {

// Doubles as the mask that cuts a value down to its 24 colour bits.
constexpr std::uint32_t kWhite = 0xFFFFFF;

[[noreturn]] void Invalid(const std::string& reason) {
    throw EInvalidGraphic("Bitmap image is not valid: " + reason);
}

// Colour to one bit as the platform converts it: white stays white, every other colour is black.
std::uint32_t ToMono(std::uint32_t rgb) {
    // The top byte is masked off before the comparison, so only the colour counts. 0xFFFFFF stays
    // white, while the nearly white 0xFEFFFF becomes 0.
    return (rgb & kWhite) == kWhite ? kWhite : 0;
}

// Little-endian reads that never run past the data.
class TReader {
  public:
    explicit TReader(const std::vector<std::uint8_t>& data) : FData(data) {}
    std::size_t Size() const { return FData.size(); }
    bool Has(std::uint64_t offset, std::uint64_t count) const {
        // The count is compared with what is left after the offset, because offset + count could
        // wrap round. With 100 bytes, offset 90 and count 20, the test is 20 <= 10 and fails.
        return offset <= FData.size() && count <= FData.size() - offset;
    }
    std::uint8_t U8(std::uint64_t offset) const {
        if (!Has(offset, 1)) Invalid("unexpected end of file");
        return FData[offset];
    }
    std::uint16_t U16(std::uint64_t offset) const {
        return static_cast<std::uint16_t>(U8(offset) | (U8(offset + 1) << 8));
    }
    std::uint32_t U32(std::uint64_t offset) const {
        // Built from the smaller reads, so the range check in U8 covers all four bytes.
        return static_cast<std::uint32_t>(U16(offset)) | (static_cast<std::uint32_t>(U16(offset + 2)) << 16);
    }
    std::int32_t I32(std::uint64_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    // Makes no check of its own: the caller must first have proved the range with Has, as
    // LoadFromBytes does for the whole pixel area.
    const std::uint8_t* At(std::uint64_t offset) const { return FData.data() + offset; }

  private:
    // Only a reference, so the byte vector must outlive the reader.
    const std::vector<std::uint8_t>& FData;
};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// High byte first, the order PNG chunk fields and the zlib checksum use, unlike the little-endian
// bitmap fields written by Put16 and Put32.
void Put32BE(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct TChannel {
    // Shift is the position of the lowest set bit and Bits the length of the run of ones from
    // there. Mask 0x7C00 gives Shift 10 and Bits 5.
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
    explicit TChannel(std::uint32_t mask) : Mask(mask) {
        // Without this return the search for the lowest set bit would not end on an empty mask.
        if (mask == 0) return;
        while (((mask >> Shift) & 1) == 0) ++Shift;
        while (Shift + Bits < 32 && ((mask >> (Shift + Bits)) & 1) != 0) ++Bits;
    }
    int Value(std::uint32_t pixel) const {
        if (Bits == 0) return 0;
        const std::uint32_t v = (pixel & Mask) >> Shift;
        // Shifting a 32-bit value by 32 is undefined, so a full-width mask gets its maximum
        // directly.
        const std::uint32_t max = Bits >= 32 ? 0xFFFFFFFFu : ((1u << Bits) - 1);
        // Adding max / 2 rounds to nearest. For 5 bits, 31 gives 255 and 16 gives (4080 + 15) / 31
        // = 132. The product needs 64 bits because v may fill all 32.
        return static_cast<int>((static_cast<std::uint64_t>(v) * 255 + max / 2) / max);
    }
};

// CRC-32 as PNG uses it, one byte per step through a table built on the first call. The complement
// on entry undoes the one on exit, so passing an earlier result as crc continues that checksum
// over more data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The length field counts the data alone, while the checksum covers the type and the data; start
// is therefore taken after the length is written. type must supply at least four characters.
void PngChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Put32BE(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32BE(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

const TClassInfo& TBitmap::StaticClassInfo() {
    static const TClassInfo info(
        "TBitmap", &TPersistent::StaticClassInfo(), DescribeClass<TBitmap>([](TClassBuilder<TBitmap>& c) {
            c.Integer("Width", &TBitmap::Width, &TBitmap::SetWidth);
            c.Integer("Height", &TBitmap::Height, &TBitmap::SetHeight);
            c.Boolean("Transparent", &TBitmap::Transparent, &TBitmap::SetTransparent);
            c.Boolean("Monochrome", &TBitmap::Monochrome, &TBitmap::SetMonochrome);
        }));
    return info;
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) {
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

void TBitmap::Changed() {
    OnChange(this);
}

std::uint32_t TBitmap::Snap(TColor color) const {
    // ColorToRGB resolves system colours first, then the top byte is dropped so that stored pixels
    // can be compared directly with kWhite and other keys.
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color)) & kWhite;
    return Monochrome() ? ToMono(rgb) : rgb;
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight) return;
    // A new buffer is needed because a pixel's index depends on the width: going from 2 to 3
    // columns moves the start of row 1 from index 2 to 3. The buffer starts white, so whatever the
    // row copies do not cover is white. Widening to size_t first keeps the product out of int
    // range limits.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, kWhite);
    const int w = std::min(width, FWidth), h = std::min(height, FHeight);
    for (int y = 0; y < h; ++y)
        std::copy_n(FPixels.begin() + static_cast<std::ptrdiff_t>(y) * FWidth, w,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    FPixels = std::move(pixels);
    FWidth = width;
    FHeight = height;
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == FPixelFormat) return;
    FPixelFormat = format;
    // The reduction to black and white loses the colours for good; choosing another format later
    // does not bring them back.
    if (format == pf1bit)
        for (auto& p : FPixels) p = ToMono(p);
    Changed();
}

void TBitmap::SetMonochrome(bool monochrome) {
    // Compares the flags, not the formats, so setting false on a pf8bit bitmap leaves it pf8bit
    // instead of forcing pf24bit.
    if (monochrome != Monochrome()) SetPixelFormat(monochrome ? pf1bit : pf24bit);
}

void TBitmap::SetTransparent(bool transparent) {
    if (transparent == FTransparent) return;
    FTransparent = transparent;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
    if (mode == FTransparentMode) return;
    // Automatic mode forgets the fixed colour, so returning to tmFixed does not restore it.
    if (mode == tmAuto) FTransparentColor = clDefault;
    FTransparentMode = mode;
    Changed();
}

TColor TBitmap::TransparentColor() const {
    if (FTransparentMode == tmFixed) return FTransparentColor;
    if (Empty()) return clDefault;
    // Read afresh on each call, so in automatic mode the transparent colour follows whatever is
    // drawn into the bottom-left corner.
    return GetPixel(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
    FTransparentColor = color;
    FTransparentMode = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

TColor TBitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return clNone;
    return static_cast<TColor>(FPixels[static_cast<std::size_t>(y) * FWidth + x]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
    FPixels[static_cast<std::size_t>(y) * FWidth + x] = Snap(color);
    // Every pixel written raises a notice. For many pixels, write through ScanLine and call
    // Changed once at the end.
    Changed();
}

const std::uint32_t* TBitmap::ScanLine(int y) const {
    if (y < 0 || y >= FHeight) throw std::out_of_range("Scan line index out of range");
    return FPixels.data() + static_cast<std::size_t>(y) * FWidth;
}

// Writes through this pointer bypass both Snap and Changed. The caller must store 0x00BBGGRR
// values, only black or white while monochrome, and call Changed afterwards. The pointer goes
// stale once a resize, Assign or load replaces the pixels.
std::uint32_t* TBitmap::ScanLine(int y) {
    if (y < 0 || y >= FHeight) throw std::out_of_range("Scan line index out of range");
    return FPixels.data() + static_cast<std::size_t>(y) * FWidth;
}

void TBitmap::Fill(TColor color) {
    std::fill(FPixels.begin(), FPixels.end(), Snap(color));
    Changed();
}

TCanvas* TBitmap::Canvas() {
    // Created on first use and owned by the bitmap; later calls return the same canvas, which
    // callers must not delete.
    if (!FCanvas) FCanvas = std::make_unique<TCanvas>(this);
    return FCanvas.get();
}

void TBitmap::Mask(TColor transparentColor) {
    const auto key = static_cast<std::uint32_t>(ColorToRGB(transparentColor)) & kWhite;
    // Each pixel is compared in full colour before the format changes. The results are already
    // pure black or white, so pf1bit can be set directly. With a red key, red pixels turn white
    // and pixels that were white turn black.
    for (auto& p : FPixels) p = p == key ? kWhite : 0;
    FPixelFormat = pf1bit;
    Changed();
}

void TBitmap::Assign(const TPersistent* source) {
    if (source == nullptr) {
        // A null source empties the picture but leaves the pixel format and the transparency
        // settings as they are.
        FPixels.clear();
        FWidth = FHeight = 0;
        Changed();
        return;
    }
    if (const auto* other = dynamic_cast<const TBitmap*>(source)) {
        if (other == this) return;
        // Copies pixels, format and transparency. The canvas and the OnChange handler belong to
        // the object itself and are not taken over.
        FWidth = other->FWidth;
        FHeight = other->FHeight;
        FPixels = other->FPixels;
        FPixelFormat = other->FPixelFormat;
        FTransparent = other->FTransparent;
        FTransparentMode = other->FTransparentMode;
        FTransparentColor = other->FTransparentColor;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// ---- Windows bitmap files -------------------------------------------------------------------

void TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& bytes) {
    // Everything is parsed into local variables and the members are written only at the end, so a
    // file refused part way leaves the bitmap as it was.
    const TReader r(bytes);
    // 14 bytes of file header plus 12 for the smallest information header.
    if (!r.Has(0, 14 + 12)) Invalid("file too short");
    if (r.U8(0) != 'B' || r.U8(1) != 'M') Invalid("no bitmap signature");
    const std::uint32_t offBits = r.U32(10);
    const std::uint32_t headerSize = r.U32(14);
    constexpr std::uint64_t info = 14;

    // 64 bits wide so that negating the lowest 32-bit height cannot overflow before the size
    // check.
    std::int64_t width = 0, height = 0;
    int bits = 0;
    std::uint32_t compression = 0, colorsUsed = 0;
    std::uint64_t paletteOffset = 0;
    int paletteEntrySize = 4;
    std::uint32_t masks[3] = {0, 0, 0};
    if (headerSize == 12) {
        // The 12-byte header has unsigned 16-bit sizes, no compression field, and palette entries
        // of three bytes instead of four.
        width = r.U16(info + 4);
        height = r.U16(info + 6);
        bits = r.U16(info + 10);
        paletteOffset = info + 12;
        paletteEntrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 4096) {
        if (!r.Has(info, headerSize)) Invalid("truncated header");
        width = r.I32(info + 4);
        height = r.I32(info + 8);
        bits = r.U16(info + 14);
        compression = r.U32(info + 16);
        colorsUsed = r.U32(info + 32);
        paletteOffset = info + headerSize;
        if (compression == 3) {
            // The masks sit at the same offset either way. Larger headers contain them; after a
            // 40-byte header they follow it at offset 54, which pushes the start of a palette back
            // by 12 bytes.
            if (headerSize >= 52) {
                for (int k = 0; k < 3; ++k) masks[k] = r.U32(info + 40 + 4 * k);
            } else {
                for (int k = 0; k < 3; ++k) masks[k] = r.U32(info + 40 + 4 * k);
                paletteOffset += 12;
            }
        }
    } else {
        Invalid("unknown header size " + std::to_string(headerSize));
    }

    // A negative height marks a file whose rows run from the top down; otherwise the bottom row
    // comes first.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width < 0 || width > MaxBitmapDimension || height > MaxBitmapDimension) Invalid("bad dimensions");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Invalid("unsupported bit count " + std::to_string(bits));
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32)))
        Invalid("unsupported compression " + std::to_string(compression));
    if (bits == 16 && compression == 0) {
        // Plain 16-bit files carry no masks and mean five bits per channel, with red highest.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (compression == 3 && (masks[0] == 0 || masks[1] == 0 || masks[2] == 0)) Invalid("empty colour masks");

    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        const std::uint32_t maxColors = 1u << bits;
        // Zero colours used stands for a full palette, such as 256 entries at 8 bits.
        const std::uint32_t count = colorsUsed == 0 ? maxColors : colorsUsed;
        if (count > maxColors) Invalid("palette too large");
        if (!r.Has(paletteOffset, static_cast<std::uint64_t>(count) * paletteEntrySize))
            Invalid("truncated palette");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t e = paletteOffset + static_cast<std::uint64_t>(i) * paletteEntrySize;
            // Entries are stored blue, green, red, hence the reversed offsets.
            palette.push_back(static_cast<std::uint32_t>(RGB(r.U8(e + 2), r.U8(e + 1), r.U8(e))));
        }
    }

    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes. The check below covers all rows at once, which is what lets the
    // loop read through At unchecked.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    if (!r.Has(offBits, stride * static_cast<std::uint64_t>(height))) Invalid("truncated pixel data");

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, kWhite);
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int row = 0; row < h; ++row) {
        const std::uint8_t* src = r.At(offBits + stride * static_cast<std::uint64_t>(row));
        const int y = topDown ? row : h - 1 - row;
        std::uint32_t* dst = pixels.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = 0;
            switch (bits) {
                case 1:
                case 4:
                case 8: {
                    const int perByte = 8 / bits;
                    // The leftmost pixel is in the highest bits. At 4 bits, x = 0 gives shift 4
                    // and x = 1 gives shift 0.
                    const int shift = 8 - bits * (1 + x % perByte);
                    const std::uint32_t index = (src[x / perByte] >> shift) & ((1u << bits) - 1);
                    c = index < palette.size() ? palette[index] : 0;  // outside the palette: black
                    break;
                }
                case 16: {
                    const std::uint32_t v = src[2 * x] | (src[2 * x + 1] << 8);
                    c = static_cast<std::uint32_t>(RGB(red.Value(v), green.Value(v), blue.Value(v)));
                    break;
                }
                case 24:
                    c = static_cast<std::uint32_t>(RGB(src[3 * x + 2], src[3 * x + 1], src[3 * x]));
                    break;
                case 32: {
                    // The last byte is cast before its shift because as an int it could run into
                    // the sign bit.
                    const std::uint32_t v = src[4 * x] | (src[4 * x + 1] << 8) | (src[4 * x + 2] << 16) |
                                            (static_cast<std::uint32_t>(src[4 * x + 3]) << 24);
                    if (compression == 3)
                        c = static_cast<std::uint32_t>(RGB(red.Value(v), green.Value(v), blue.Value(v)));
                    else
                        c = static_cast<std::uint32_t>(RGB(src[4 * x + 2], src[4 * x + 1], src[4 * x]));
                    break;
                }
            }
            dst[x] = c;
        }
    }

    // Only a palette of pure black and white may become pf1bit. A one-bit file in, say, black and
    // red is kept as pf24bit, since a monochrome bitmap must not hold other colours.
    bool blackAndWhite = bits == 1;
    for (std::uint32_t c : palette)
        if (c != 0 && c != kWhite) blackAndWhite = false;
    static constexpr TPixelFormat kFormats[] = {pf24bit, pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit};
    const int formatIndex = bits == 1    ? 1
                            : bits == 4  ? 2
                            : bits == 8  ? 3
                            : bits == 16 ? 4
                            : bits == 24 ? 5
                                         : 6;

    // The transparency settings are not part of the file and stay as they were.
    FWidth = w;
    FHeight = h;
    FPixels = std::move(pixels);
    FPixelFormat = bits == 1 && !blackAndWhite ? pf24bit : kFormats[formatIndex];
    Changed();
}

std::vector<std::uint8_t> TBitmap::SaveToBytes() const {
    // Output is 24-bit whatever PixelFormat says, so a monochrome bitmap loads back as pf24bit.
    // Five pixels take 15 bytes and one of padding. The headers take 14 + 40 = 54 bytes, which is
    // all an empty bitmap writes.
    const std::uint32_t stride = ((static_cast<std::uint32_t>(FWidth) * 24 + 31) / 32) * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(FHeight);
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(FWidth));
    Put32(out, static_cast<std::uint32_t>(FHeight));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 3780);  // 96 dots per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    // The height was written as positive, which promises the bottom row first.
    for (int y = FHeight - 1; y >= 0; --y) {
        const std::uint32_t* row = FPixels.data() + static_cast<std::size_t>(y) * FWidth;
        for (int x = 0; x < FWidth; ++x) {
            out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            out.push_back(static_cast<std::uint8_t>(row[x]));
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(FWidth) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

void TBitmap::LoadFromStream(std::istream& stream) {
    // Reads to the end of the stream, so nothing that follows the bitmap is left for the caller.
    // The extra parentheses stop the line from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                    std::istreambuf_iterator<char>());
    LoadFromBytes(bytes);
}

void TBitmap::SaveToStream(std::ostream& stream) const {
    const std::vector<std::uint8_t> bytes = SaveToBytes();
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TBitmap::LoadFromFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EInOutError(errno, "Cannot open file \"" + fileName + "\". " + std::strerror(errno));
    LoadFromStream(in);
}

namespace {
void WriteFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw EInOutError(errno, "Cannot create file \"" + fileName + "\". " + std::strerror(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the state is tested after it to catch errors that show up
    // only then.
    out.close();
    if (!out) throw EInOutError(EIO, "Cannot write file \"" + fileName + "\"");
}
}  // namespace

void TBitmap::SaveToFile(const std::string& fileName) const {
    // The bytes are complete before the file is opened and truncated, so an error while encoding
    // leaves an existing file alone.
    WriteFile(fileName, SaveToBytes());
}

// ---- PNG, for looking at what was drawn ------------------------------------------------------

std::vector<std::uint8_t> TBitmap::SavePngToBytes() const {
    // PNG does not allow a width or height of zero.
    if (Empty()) throw EInvalidGraphic("Cannot save an empty bitmap as PNG");
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(FHeight) * (1 + 3 * static_cast<std::size_t>(FWidth)));
    for (int y = 0; y < FHeight; ++y) {
        raw.push_back(0);  // no filter
        const std::uint32_t* row = FPixels.data() + static_cast<std::size_t>(y) * FWidth;
        for (int x = 0; x < FWidth; ++x) {
            // Red is the lowest byte of a pixel and PNG wants it first, the reverse of the bitmap
            // file.
            raw.push_back(static_cast<std::uint8_t>(row[x]));
            raw.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            raw.push_back(static_cast<std::uint8_t>(row[x] >> 16));
        }
    }
    // A zlib stream of stored (uncompressed) blocks: no compressor needed.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        // A stored block holds at most 65535 bytes, so 100000 bytes become blocks of 65535 and
        // 34465. Its header is a flag, 1 on the last block only, then the length and its
        // complement.
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + len == raw.size() ? 1 : 0);
        Put16(z, static_cast<std::uint32_t>(len));
        Put16(z, static_cast<std::uint32_t>(~len & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    // The Adler-32 checksum that ends a zlib stream, taken over the raw bytes without the block
    // headers. Reducing at each step keeps both sums within 16 bits, so they pack into one value.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32BE(z, (b << 16) | a);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32BE(header, static_cast<std::uint32_t>(FWidth));
    Put32BE(header, static_cast<std::uint32_t>(FHeight));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", z);
    PngChunk(out, "IEND", {});
    return out;
}

void TBitmap::SavePngToFile(const std::string& fileName) const {
    WriteFile(fileName, SavePngToBytes());
}

}  // namespace kvt
