/*
 * Covers TBitmap as pixel store, as drawing surface and as reader and writer of image files. Pixel
 * tests work in memory on bitmaps of a few pixels. File tests build their input byte by byte with
 * MakeBmp, so that depth, palette and row order can be varied and single header fields damaged.
 * Saved BMP files are read back for comparison, and PNG output is checked at fixed byte positions.
 */
#include "ui/Bitmap.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "platform/Errors.h"
#include "ui/Canvas.h"
#include "ui/SystemColors.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// KVT_SOURCE_DIR takes priority. The fallback relies on __FILE__, the path the compiler was given,
// so a relative one works only from the matching working directory.
fs::path FixtureDir() {
    if (const char* src = std::getenv("KVT_SOURCE_DIR")) return fs::path(src) / "tests/ui/fixtures";
    return fs::path(__FILE__).parent_path() / "fixtures";
}

// A scratch folder that is deleted with everything in it when the object goes. The process id
// keeps test programs running side by side apart, but two objects in one process would share a
// folder, so only one may exist at a time.
class TempDir {
  public:
    TempDir() {
        FPath = fs::temp_directory_path() / ("kvt_bitmap_" + std::to_string(::getpid()));
        fs::create_directories(FPath);
    }
    ~TempDir() { fs::remove_all(FPath); }
    const fs::path& Path() const { return FPath; }

  private:
    fs::path FPath;
};

// BMP numbers are stored lowest byte first: 0x1234 is written as 34 12.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A Windows bitmap file with a 40-byte header; indexes (or BGR bytes for 24 bits) given top row
// first, written bottom-up unless topDown.
std::vector<std::uint8_t> MakeBmp(int width, int height, int bits, const std::vector<TColor>& palette,
                                  const std::vector<std::vector<unsigned>>& rows, bool topDown = false) {
    // Each row is padded to a multiple of 4 bytes. Five pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes for 15 bytes of colour.
    const int stride = (width * bits + 31) / 32 * 4;
    std::vector<std::uint8_t> pixels;
    for (int k = 0; k < height; ++k) {
        // The callers list the top row first; for the usual bottom-up file the last row is
        // therefore written first.
        const auto& row = rows[topDown ? k : height - 1 - k];
        std::vector<std::uint8_t> line(stride, 0);
        for (int x = 0; x < width; ++x) {
            const unsigned v = row[x];
            if (bits == 24) {
                line[3 * x] = (v >> 16) & 0xFF;  // v is 0x00BBGGRR: blue first in the file
                line[3 * x + 1] = (v >> 8) & 0xFF;
                line[3 * x + 2] = v & 0xFF;
            } else {
                const int perByte = 8 / bits;
                // The leftmost pixel takes the highest bits of its byte. At 4 bits pixel 0 is
                // shifted by 4 and pixel 1 by 0; at 1 bit pixel 0 is shifted by 7, and pixel 8
                // starts the next byte.
                const int shift = 8 - bits * (1 + x % perByte);
                line[x / perByte] |= static_cast<std::uint8_t>(v << shift);
            }
        }
        pixels.insert(pixels.end(), line.begin(), line.end());
    }
    // The pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per palette
    // colour: a two-colour palette puts them at 62. RefusesMalformedFiles patches fields by their
    // byte offsets, so the order of the writes below must stay.
    const std::uint32_t off = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put32(out, off + static_cast<std::uint32_t>(pixels.size()));
    Put32(out, 0);
    Put32(out, off);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    // A negative height marks a file whose first row is the top one.
    Put32(out, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(pixels.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(palette.size()));
    Put32(out, 0);
    for (TColor c : palette) {
        // Palette entries are stored as blue, green, red and an unused zero byte.
        out.push_back(GetBValue(c));
        out.push_back(GetGValue(c));
        out.push_back(GetRValue(c));
        out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

TEST(BitmapTest, TransparentColourIsTheBottomLeftPixelUnlessFixed) {
    TBitmap b;
    EXPECT_EQ(b.TransparentColor(), clDefault);  // nothing to read yet
    b.SetSize(4, 3);
    b.Fill(clWhite);
    // Row 2 is the bottom one of three, so this is the pixel that gives the automatic transparent
    // colour.
    b.SetPixel(0, 2, clFuchsia);
    b.SetPixel(0, 0, clRed);  // the top-left pixel does not count
    EXPECT_EQ(b.TransparentMode(), tmAuto);
    EXPECT_EQ(b.TransparentColor(), clFuchsia);

    b.SetTransparentColor(clLime);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), clLime);
    // clDefault is not a colour to match here: setting it drops the fixed colour and goes back to
    // reading the pixel.
    b.SetTransparentColor(clDefault);
    EXPECT_EQ(b.TransparentMode(), tmAuto);
    EXPECT_EQ(b.TransparentColor(), clFuchsia);
}

TEST(BitmapTest, PixelsOutsideAreNotStoredAndSystemColoursAreResolved) {
    TBitmap b(2, 2);
    EXPECT_EQ(b.GetPixel(0, 0), clWhite);  // a new bitmap is white
    // Writing outside is ignored without an error, and reading outside gives clNone.
    b.SetPixel(5, 5, clRed);
    EXPECT_EQ(b.GetPixel(5, 5), clNone);
    EXPECT_EQ(b.GetPixel(-1, 0), clNone);
    // The system colour is turned into plain RGB when stored, so reading back does not return
    // clBtnShadow.
    b.SetPixel(1, 1, clBtnShadow);
    EXPECT_EQ(b.GetPixel(1, 1), RGB(128, 128, 128));

    b.SetPixel(0, 0, clRed);
    b.SetSize(3, 1);  // what still fits is kept, the new column is white
    EXPECT_EQ(b.GetPixel(0, 0), clRed);
    EXPECT_EQ(b.GetPixel(2, 0), clWhite);
}

TEST(BitmapTest, MaskAndMonochrome) {
    TBitmap b(3, 1);
    b.SetPixel(0, 0, clTeal);
    b.SetPixel(1, 0, clYellow);
    b.SetPixel(2, 0, clTeal);
    TBitmap mask;
    mask.Assign(&b);
    // The mask turns the given colour white and every other one black.
    mask.Mask(clTeal);
    EXPECT_TRUE(mask.Monochrome());
    EXPECT_EQ(mask.GetPixel(0, 0), clWhite);
    EXPECT_EQ(mask.GetPixel(1, 0), clBlack);
    EXPECT_EQ(mask.GetPixel(2, 0), clWhite);

    // A one-bit copy keeps white and makes every other colour black, light ones too.
    TBitmap mono(3, 1);
    mono.SetPixel(0, 0, clWhite);
    mono.SetPixel(1, 0, clSilver);
    mono.SetPixel(2, 0, clNavy);
    mono.SetMonochrome(true);
    EXPECT_EQ(mono.PixelFormat(), pf1bit);
    EXPECT_EQ(mono.GetPixel(0, 0), clWhite);
    EXPECT_EQ(mono.GetPixel(1, 0), clBlack);
    EXPECT_EQ(mono.GetPixel(2, 0), clBlack);
    // Yellow is light but not white, so the one-bit rule turns it black when a single pixel is
    // set, just as it did for the whole picture.
    mono.SetPixel(0, 0, clYellow);  // stays one-bit
    EXPECT_EQ(mono.GetPixel(0, 0), clBlack);
}

TEST(BitmapTest, AssignCopiesPixelsAndTransparency) {
    TBitmap a(2, 2);
    a.SetPixel(1, 0, clRed);
    a.SetTransparent(true);
    a.SetTransparentColor(clRed);
    TBitmap b;
    b.Assign(&a);
    a.SetPixel(1, 0, clBlue);  // a copy, not a view
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.GetPixel(1, 0), clRed);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.TransparentColor(), clRed);
    // Assigning null is allowed and empties the bitmap.
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

TEST(BitmapTest, Saves24BitFilesAndReadsThemBack) {
    TBitmap b(5, 3);  // 15 bytes a row: padding to 16
    // Each channel changes along one axis only and stays within 0 to 255, so a flipped row or
    // swapped channel would show in the comparison below.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) b.SetPixel(x, y, RGB(x * 50, y * 100, 255 - x * 10));
    TempDir dir;
    const std::string file = (dir.Path() / "round.bmp").string();
    b.SaveToFile(file);
    // 54 bytes of headers, no palette, and three rows of 16 bytes make 102.
    EXPECT_EQ(fs::file_size(file), 54u + 3 * 16);

    TBitmap c;
    c.LoadFromFile(file);
    ASSERT_EQ(c.Width(), 5);
    ASSERT_EQ(c.Height(), 3);
    EXPECT_EQ(c.PixelFormat(), pf24bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(c.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
}

TEST(BitmapTest, ReadsPaletteBitmaps) {
    const std::vector<TColor> palette16 = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                           clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                           clBlue,  clFuchsia, clAqua,   clWhite};
    struct Case {
        int bits;
        std::vector<TColor> palette;
        std::vector<std::vector<unsigned>> rows;  // top row first
        bool topDown;
        TPixelFormat format;
    };
    // Nine pixels at 1 bit spill into a second byte, and five at 4 bits end in half a byte, so
    // both row ends are tested. Only the black and white palette is reported as pf1bit; red and
    // blue need real colours and become pf24bit.
    const Case cases[] = {
        {1, {clBlack, clWhite}, {{1, 0, 1, 1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 0, 0, 1, 0}}, false, pf1bit},
        {1, {clRed, clBlue}, {{1, 0, 1}, {0, 1, 0}}, false, pf24bit},  // two colours, not a mask
        {4, palette16, {{15, 9, 0, 12, 3}, {6, 6, 7, 8, 14}}, false, pf4bit},
        {4, palette16, {{15, 9, 0}, {6, 6, 7}}, true, pf4bit},
        {8, {clTeal, clWhite, clRed}, {{1, 2, 0}, {0, 0, 1}}, false, pf8bit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const int width = static_cast<int>(c.rows[0].size());
        TBitmap b;
        b.LoadFromBytes(MakeBmp(width, 2, c.bits, c.palette, c.rows, c.topDown));
        ASSERT_EQ(b.Width(), width);
        ASSERT_EQ(b.Height(), 2);
        EXPECT_EQ(b.PixelFormat(), c.format);
        // Both tables list the top row first, so bottom-up and top-down files must give the same
        // picture.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(b.GetPixel(x, y), c.palette[c.rows[y][x]]) << x << "," << y;
    }
}

TEST(BitmapTest, Reads24BitTopDownAndTheFixture) {
    TBitmap b;
    // The numbers hold blue in the high byte and red in the low one, so 0x0000FF is red and
    // 0xFF0000 is blue.
    b.LoadFromBytes(MakeBmp(2, 2, 24, {}, {{0x0000FF, 0x00FF00}, {0xFF0000, 0x123456}}, true));
    EXPECT_EQ(b.GetPixel(0, 0), clRed);
    EXPECT_EQ(b.GetPixel(1, 0), clLime);
    EXPECT_EQ(b.GetPixel(0, 1), clBlue);
    EXPECT_EQ(b.GetPixel(1, 1), 0x123456);

    TBitmap f;
    f.LoadFromFile((FixtureDir() / "glyph8.bmp").string());
    ASSERT_EQ(f.Width(), 3);
    ASSERT_EQ(f.Height(), 2);
    EXPECT_EQ(f.GetPixel(0, 0), clWhite);
    EXPECT_EQ(f.GetPixel(1, 0), clRed);
    EXPECT_EQ(f.GetPixel(2, 0), clNavy);
    EXPECT_EQ(f.TransparentColor(), clTeal);  // bottom-left
}

TEST(BitmapTest, RefusesMalformedFiles) {
    // A valid file of 70 bytes: pixels start at 62 and each of the two rows takes 4 bytes. Every
    // case below except the empty one is this file with a single defect.
    const std::vector<std::uint8_t> good = MakeBmp(2, 2, 8, {clRed, clBlue}, {{0, 1}, {1, 0}});
    auto patched = [&](std::size_t offset, std::uint32_t value) {
        std::vector<std::uint8_t> b = good;
        // Overwrites a four-byte header field in a copy, lowest byte first. The offsets used are
        // 10 for the pixel position, 14 for the header size, 18 for the width, 30 for the
        // compression and 46 for the number of colours.
        for (int k = 0; k < 4; ++k) b[offset + k] = (value >> (8 * k)) & 0xFF;
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"no signature",
         [&] {
             auto b = good;
             b[0] = 'X';
             return b;
         }()},
        {"truncated pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 3)},
        {"pixel offset past the end", patched(10, 100000)},
        {"huge width", patched(18, 1u << 20)},
        {"negative width", patched(18, 0xFFFFFFF0u)},
        {"palette larger than the bit count allows", patched(46, 300)},
        {"run-length compression", patched(30, 1)},
        {"unknown header size", patched(14, 20)},
        {"header size past the end", patched(14, 4000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at 1 by 1, which differs from the 2 by 2 of the file, so a partly applied load
        // would show in the width.
        TBitmap b(1, 1);
        EXPECT_THROW(b.LoadFromBytes(c.bytes), EInvalidGraphic);
        EXPECT_EQ(b.Width(), 1);  // the bitmap is left as it was
    }
    TBitmap b;
    // A file that cannot be opened raises EInOutError, which keeps it apart from one with bad
    // contents.
    EXPECT_THROW(b.LoadFromFile("/nonexistent/dir/x.bmp"), EInOutError);
}

TEST(BitmapTest, PngHasValidChunksAndTheRawRows) {
    TBitmap b(2, 1);
    b.SetPixel(0, 0, RGB(1, 2, 3));
    b.SetPixel(1, 0, RGB(4, 5, 6));
    const std::vector<std::uint8_t> png = b.SavePngToBytes();
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    // PNG stores its numbers highest byte first, the opposite of BMP.
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    // The first chunk starts after the 8-byte signature: its length at 8, its type at 12, then
    // width at 16 and height at 20.
    EXPECT_EQ(be32(8), 13u);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(be32(16), 2u);
    EXPECT_EQ(be32(20), 1u);
    // IDAT: zlib header, one stored block holding the filter byte and the RGB bytes.
    const std::size_t idat = 8 + 12 + 13;
    EXPECT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
    // The leading 0 is the row's filter type, meaning none, so the colour bytes follow unchanged
    // in the order red, green, blue.
    const std::vector<std::uint8_t> raw = {0, 1, 2, 3, 4, 5, 6};
    // Past the chunk's length and type (8 bytes) come 2 bytes of zlib header and 5 of stored-block
    // header. The check holds only while the data is written uncompressed.
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), png.begin() + idat + 8 + 2 + 5));
    // The file ends with a 4-byte checksum, and the chunk type stands just before it.
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
    EXPECT_THROW(TBitmap().SavePngToBytes(), EInvalidGraphic);
}

TEST(BitmapTest, CanvasDrawsIntoThePixelsAndReportsChanges) {
    TBitmap b(4, 4);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(1, 1, 3, 3));
    EXPECT_EQ(b.GetPixel(1, 1), clRed);
    // The rectangle's right and bottom edges are not filled: from 1 to 3 it covers pixels 1 and 2.
    EXPECT_EQ(b.GetPixel(3, 3), clWhite);
    // At least one notice is required; how many a single fill sends is left open.
    EXPECT_GE(changes, 1);
}

}  // namespace
}  // namespace kvt
