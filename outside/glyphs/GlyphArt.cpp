/*
 * Draws the button pictures in code from lines, rectangles and discs. DrawGlyph maps a number to a
 * drawing function, which starts from a transparent raster and paints back to front, so later
 * strokes cover earlier ones. The results are 16 x 16, apart from number 4, a 32 x 16 strip, and
 * 90 to 95, which are 18 or 24 pixels square. New drawings must leave the bottom-left pixel
 * unpainted, since it names the transparent colour.
 */
#include "outside/glyphs/GlyphArt.h"

namespace glyres {
namespace {

// No drawing colour may equal 0xFF00FF, which the raster takes for transparent.
constexpr Rgb Black = 0x000000;
constexpr Rgb White = 0xFFFFFF;
constexpr Rgb Grey = 0x808080;
constexpr Rgb Silver = 0xC0C0C0;
constexpr Rgb Navy = 0x000080;
constexpr Rgb Blue = 0x2060C0;
constexpr Rgb Red = 0xC00000;
constexpr Rgb Gold = 0xE0B000;
constexpr Rgb Brown = 0x804000;
constexpr Rgb Green = 0x008000;
constexpr Rgb Yellow = 0xF0E060;

// A sheet of paper with a folded corner.
void Page(Raster& r, int x1, int y1, int x2, int y2) {
    r.FillRect(x1, y1, x2, y2, White);
    r.FrameRect(x1, y1, x2, y2, Grey);
    // With x2 = 14 and y1 = 1 the fold runs from (10, 1) to (13, 4); the next three calls clear
    // the 3, 2 and 1 pixels outside it.
    r.Line(x2 - 4, y1, x2 - 1, y1 + 3, Grey);
    r.FillRect(x2 - 3, y1, x2, y1 + 1, Transparent);
    r.FillRect(x2 - 2, y1 + 1, x2, y1 + 2, Transparent);
    r.Set(x2 - 1, y1 + 2, Transparent);
}

// Each diagonal is drawn three times, on itself and shifted to either side, for a thicker stroke.
// The shifted lines are shortened by one, so a square box from (x1, y1) to (x2, y2) is never left.
void Cross(Raster& r, int x1, int y1, int x2, int y2, Rgb c) {
    r.Line(x1, y1, x2, y2, c);
    r.Line(x1 + 1, y1, x2, y2 - 1, c);
    r.Line(x1, y1 + 1, x2 - 1, y2, c);
    r.Line(x2, y1, x1, y2, c);
    r.Line(x2 - 1, y1, x1, y2 - 1, c);
    r.Line(x2, y1 + 1, x1 + 1, y2, c);
}

Raster Magnifier() {  // 8: the common lookup picture
    Raster r(16, 16);
    r.Disk(6, 6, 5, 0xD0E8FF);
    r.Circle(6, 6, 5, Navy);
    r.Set(4, 4, White);
    r.Set(4, 5, White);
    r.Set(5, 4, White);
    // Each step adds a pixel to the right and one below to thicken the handle. The last one
    // reaches (15, 14) and (14, 15), still inside the raster.
    for (int i = 0; i < 5; ++i) {
        r.Set(10 + i, 10 + i, Brown);
        r.Set(11 + i, 10 + i, Brown);
        r.Set(10 + i, 11 + i, Brown);
    }
    return r;
}

Raster Calendar() {  // 9: date quick-pick
    Raster r(16, 16);
    r.FillRect(1, 2, 15, 15, White);
    r.FrameRect(1, 2, 15, 15, Grey);
    r.FillRect(1, 2, 15, 5, Red);
    r.FillRect(4, 1, 5, 3, Black);
    r.FillRect(11, 1, 12, 3, Black);
    // Columns 3, 6, 9 and 12 and rows 7, 9 and 11 give twelve day marks, of which the one at (9,
    // 9) is red.
    for (int y = 7; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3) r.FillRect(x, y, x + 2, y + 1, y == 9 && x == 9 ? Red : Navy);
    return r;
}

// Drawn on a small raster of its own, transparent around the shape, so that Users can lay two
// figures over each other.
Raster Person(Rgb shirt) {
    Raster r(8, 12);
    r.Disk(4, 3, 2, 0xF0C090);
    r.FillRect(1, 7, 8, 12, shirt);
    r.FillRect(2, 6, 7, 7, shirt);
    return r;
}

Raster Users() {  // 39: users to notify
    Raster r(16, 16);
    // The green figure goes first: the shirts overlap in column 8, where the blue one must cover
    // it to seem nearer.
    r.Blit(Person(Green), 7, 2);
    r.Blit(Person(Blue), 1, 4);
    return r;
}

Raster Coin() {  // 44: currency
    Raster r(16, 16);
    r.Disk(8, 8, 6, Gold);
    r.Circle(8, 8, 6, Brown);
    // A yen-like sign: two arms, a stem and two bars.
    r.Line(5, 4, 8, 7, Brown);
    r.Line(11, 4, 8, 7, Brown);
    r.Line(8, 7, 8, 12, Brown);
    r.Line(6, 8, 10, 8, Brown);
    r.Line(6, 10, 10, 10, Brown);
    return r;
}

Raster DeleteOne() {  // 47: delete one row
    Raster r(16, 16);
    Cross(r, 3, 3, 12, 12, Red);
    return r;
}

Raster ClearList() {  // 4: clear the chosen rows, a strip of normal and disabled images
    Raster one(16, 16);
    one.FillRect(2, 2, 12, 14, White);
    one.FrameRect(2, 2, 12, 14, Grey);
    for (int y = 4; y <= 11; y += 2) one.Line(4, y, 9, y, Navy);
    Cross(one, 7, 7, 14, 14, Red);
    Raster strip(32, 16);
    strip.Blit(one, 0, 0);
    strip.Blit(one.Disabled(), 16, 0);
    return strip;
}

Raster Bank() {  // 74: bank account
    Raster r(16, 16);
    // Builds the roof from seven rows, each a pixel wider on both sides: from the single pixel (8,
    // 1) down to columns 2 to 14 in row 7.
    for (int i = 0; i <= 6; ++i) r.Line(8 - i, 1 + i, 8 + i, 1 + i, Grey);
    r.FillRect(2, 7, 15, 8, Grey);
    for (int x = 3; x <= 12; x += 3) r.FillRect(x, 8, x + 2, 13, Silver);
    r.FillRect(1, 13, 16, 15, Grey);
    r.Disk(8, 4, 1, Gold);
    return r;
}

Raster FooterPage() {  // 81: page footer and sign-in texts
    Raster r(16, 16);
    Page(r, 2, 1, 14, 15);
    r.FillRect(4, 10, 12, 11, Blue);
    r.FillRect(4, 12, 10, 13, Blue);
    for (int y = 3; y <= 7; y += 2) r.Line(4, y, 10, y, Silver);
    return r;
}

Raster SchemeItem(int size) {  // a saved condition scheme
    Raster r(16, 16);
    Page(r, 2, 1, 14, 15);
    for (int y = 4; y <= 8; y += 2) r.Line(4, y, 11, y, Silver);
    // The tick is drawn twice, the second time one row higher, to double its thickness.
    r.Line(5, 11, 7, 13, Green);
    r.Line(7, 13, 11, 9, Green);
    r.Line(5, 10, 7, 12, Green);
    r.Line(7, 12, 11, 8, Green);
    // The drawing coordinates fit the 16 x 16 grid only, so other sizes are scaled from the
    // finished picture.
    return size == 16 ? r : r.Scaled(size, size);
}

Raster Floppy() {  // save
    Raster r(16, 16);
    r.FillRect(1, 1, 15, 15, Navy);
    r.FillRect(4, 1, 12, 6, White);
    r.FillRect(9, 2, 11, 5, Navy);
    r.FillRect(3, 9, 13, 15, Silver);
    return r;
}

Raster Folder() {  // open
    Raster r(16, 16);
    r.FillRect(1, 3, 7, 5, Gold);
    r.FillRect(1, 5, 14, 14, Gold);
    r.FrameRect(1, 5, 14, 14, Brown);
    // i / 2 drops the remainder, so the pairs of i share rows 8, 7 and 6, starting at columns 4, 6
    // and 8. That slants the left edge of the flap.
    for (int i = 0; i < 6; ++i) r.Line(4 + i, 8 - i / 2, 15, 8 - i / 2, Yellow);
    return r;
}

Raster ViewIcons() {  // the list view's view choice
    Raster r(16, 16);
    // x and y take only the values 2 and 9, giving four 5 x 5 tiles with two clear pixels between
    // them.
    for (int y = 2; y <= 9; y += 7)
        for (int x = 2; x <= 9; x += 7) {
            r.FillRect(x, y, x + 5, y + 5, Blue);
            r.FrameRect(x, y, x + 5, y + 5, Navy);
        }
    return r;
}

Raster ReportView() {  // output: a report to view
    Raster r(16, 16);
    Page(r, 1, 1, 12, 15);
    for (int y = 4; y <= 10; y += 2) r.Line(3, y, 9, y, Silver);
    // Only the ring is drawn, without a Disk, so the page shows through the lens.
    r.Circle(10, 10, 3, Navy);
    r.Line(12, 12, 14, 14, Brown);
    return r;
}

Raster Globe() {  // output: a web page
    Raster r(16, 16);
    r.Disk(8, 8, 6, 0x60A0E0);
    r.Circle(8, 8, 6, Navy);
    // The green squares end just before row and column 8 or begin just after, leaving those free
    // for the two lines.
    r.FillRect(5, 5, 8, 8, Green);
    r.FillRect(9, 9, 12, 12, Green);
    r.Line(2, 8, 14, 8, Navy);
    r.Line(8, 2, 8, 14, Navy);
    return r;
}

Raster Printer() {  // output: direct print
    Raster r(16, 16);
    r.FillRect(4, 1, 12, 6, White);
    r.FrameRect(4, 1, 12, 6, Grey);
    r.FillRect(1, 6, 15, 12, Silver);
    r.FrameRect(1, 6, 15, 12, Grey);
    // Painted after the body, so that the sheet coming out covers the body's rows 10 and 11.
    r.FillRect(4, 10, 12, 15, White);
    r.FrameRect(4, 10, 12, 15, Grey);
    r.Set(12, 8, Green);
    return r;
}

// The image lists of the scheme panel hold 18 x 18 and 24 x 24 pictures.
Raster Padded18(const Raster& r) {
    // Leaves a transparent border of one pixel around a 16 x 16 picture, which keeps its pixels
    // unscaled.
    Raster out(18, 18);
    out.Blit(r, 1, 1);
    return out;
}

}  // namespace

int MaxGlyphId() {
    // Must keep up with the highest case in DrawGlyph, because LoadBmp refuses larger numbers
    // before drawing.
    return 98;
}

// The numbers have gaps: 5 lies in the range but has no case, so it gives nothing, which LoadBmp
// turns into 0.
std::optional<Raster> DrawGlyph(int id) {
    switch (id) {
        case 4:
            return ClearList();
        case 8:
            return Magnifier();
        case 9:
            return Calendar();
        case 39:
            return Users();
        case 44:
            return Coin();
        case 47:
            return DeleteOne();
        case 74:
            return Bank();
        case 81:
            return FooterPage();
        case 90:
            return SchemeItem(18);
        case 91:
            return Padded18(Floppy());
        case 92:
            return Padded18(Folder());
        case 93:
            return Padded18(DeleteOne());
        case 94:
            return Padded18(ViewIcons());
        case 95:
            return SchemeItem(24);
        case 96:
            return ReportView();
        case 97:
            return Globe();
        case 98:
            return Printer();
        default:
            return std::nullopt;
    }
}

}  // namespace glyres
