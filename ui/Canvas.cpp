/*
 * Turns drawing calls into pixel writes on a TBitmap. An operation first resolves its colours to
 * 24-bit RGB, then walks the pixels of its shape and sends them to Plot, directly or through
 * BrushPlot (hatching), PenPlot (dashes, width, pen mode) or DrawGlyphs (text boxes). Plot is the
 * one writer to the surface, so bounds, clip and one-bit reduction are handled there. Modes that
 * combine with the surface read it back through Pixels, where clNone means there is no pixel.
 * FClip counts only while FClipping is set, which TextRect and DrawText do around their text and
 * must undo. An operation that paints finishes with Changed.
 */
#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/SystemColors.h"
#include "ui/Utf8Chars.h"

namespace kvt {

namespace {

// Keeps the three colour bytes. The complements in the pen modes and raster operations also set
// the top byte, so results are masked before they are stored or compared.
constexpr std::uint32_t kRgbMask = 0xFFFFFF;

// Callers resolve a colour once per operation, before their pixel loops, and then work on plain
// RGB.
std::uint32_t Resolve(TColor color) {
    return static_cast<std::uint32_t>(ColorToRGB(color)) & kRgbMask;
}

// One-bit surfaces keep white and turn every other colour black.
std::uint32_t ToMono(std::uint32_t rgb) {
    return (rgb & kRgbMask) == kRgbMask ? kRgbMask : 0;
}

// The sign of the size is dropped and 0 becomes the default, so the metrics are never scaled by
// zero or by a negative number.
int FontPoints(const TFont& font) {
    const int size = std::abs(font.Size());
    return size == 0 ? DefaultFontSize : size;
}

// Combines pen p with surface pixel d bit by bit. An unlisted mode leaves d as it is. With pmXor,
// p = FF0000 over d = FFFFFF gives 00FFFF, and a second pass gives FFFFFF back.
std::uint32_t ApplyPenMode(TPenMode mode, std::uint32_t p, std::uint32_t d) {
    std::uint32_t r = d;
    switch (mode) {
        case pmBlack:
            r = 0;
            break;
        case pmWhite:
            r = kRgbMask;
            break;
        case pmNop:
            r = d;
            break;
        case pmNot:
            r = ~d;
            break;
        case pmCopy:
            r = p;
            break;
        case pmNotCopy:
            r = ~p;
            break;
        case pmMergePenNot:
            r = p | ~d;
            break;
        case pmMaskPenNot:
            r = p & ~d;
            break;
        case pmMergeNotPen:
            r = ~p | d;
            break;
        case pmMaskNotPen:
            r = ~p & d;
            break;
        case pmMerge:
            r = p | d;
            break;
        case pmNotMerge:
            r = ~(p | d);
            break;
        case pmMask:
            r = p & d;
            break;
        case pmNotMask:
            r = ~(p & d);
            break;
        case pmXor:
            r = p ^ d;
            break;
        case pmNotXor:
            r = ~(p ^ d);
            break;
    }
    return r & kRgbMask;
}

// On and off runs of the dashed pen styles, in pixels.
const std::vector<int>& PenPattern(TPenStyle style) {
    // Entries alternate between on and off, starting with on: dashDot is 9 drawn, 6 skipped, 3
    // drawn, 6 skipped. An empty list stands for an unbroken line. The lists are static because
    // the function returns references to them.
    static const std::vector<int> solid;
    static const std::vector<int> dash = {18, 6};
    static const std::vector<int> dot = {3, 3};
    static const std::vector<int> dashDot = {9, 6, 3, 6};
    static const std::vector<int> dashDotDot = {9, 3, 3, 3, 3, 3};
    switch (style) {
        case psDash:
            return dash;
        case psDot:
            return dot;
        case psDashDot:
            return dashDot;
        case psDashDotDot:
            return dashDotDot;
        default:
            return solid;
    }
}

// Reduces step to a position within one period and finds the run that holds it; runs at even
// indexes are drawn. For {18, 6}, step 20 passes the first run with 2 left over, which falls in
// run 1, a gap; step 24 starts again at 0.
bool PatternOn(const std::vector<int>& pattern, int step) {
    if (pattern.empty()) return true;
    int period = 0;
    for (int run : pattern) period += run;
    int pos = step % period;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (pos < pattern[k]) return k % 2 == 0;
        pos -= pattern[k];
    }
    return true;
}

// Characters that take up their width but get no box: control characters, the space, DEL and the
// ideographic space U+3000.
bool IsBlank(char32_t ch) {
    return ch <= U' ' || ch == 0x3000 || ch == 0x7F;
}

// The % operator keeps the sign of its left operand, so -3 % 8 is -3; this gives 5. Hatch lines
// thereby keep their spacing where x - y or a coordinate is negative.
int Mod8(int v) {
    return ((v % 8) + 8) % 8;
}

// Splits off the accelerator marks: "&&" is an ampersand, "&x" underlines x.
std::u32string StripPrefix(std::u32string_view text, int& underline) {
    std::u32string out;
    // Index into the stripped text, not the raw one; -1 means no accelerator.
    underline = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone "&" at the very end has nothing to mark and is kept as a character. The first
        // accelerator wins; later marks are removed without being recorded. "a&&b&c" becomes
        // "a&bc" with underline 3.
        if (text[i] == U'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != U'&' && underline < 0) underline = static_cast<int>(out.size());
        }
        out.push_back(text[i]);
    }
    return out;
}

// Rectangles that don't meet give Right below Left or Bottom below Top. The result isn't
// normalised; the callers' "<" loops simply run zero times.
TRect Intersect(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

}  // namespace

// ---- Text metrics ---------------------------------------------------------------------------

int THeadlessTextMeasurer::CharWidth(const TFont& font, char32_t ch) {
    // Adding half the divisor rounds to the nearest pixel. With the default of 9 points, an ASCII
    // character at 12 points is (7 * 12 + 4) / 9 = 9 pixels wide and a wide one (12 * 12 + 4) / 9
    // = 16.
    const int base = ch < 0x80 ? 7 : 12;
    return (base * FontPoints(font) + DefaultFontSize / 2) / DefaultFontSize;
}

int THeadlessTextMeasurer::LineHeight(const TFont& font) {
    return (12 * FontPoints(font) + DefaultFontSize / 2) / DefaultFontSize;
}

// The width is the plain sum of the character widths, without kerning, so measuring a whole text
// agrees with DrawGlyphs, which advances one character at a time.
TSize THeadlessTextMeasurer::TextExtent(const TFont& font, std::string_view text) {
    int width = 0;
    for (char32_t ch : Utf8ToChars(text)) width += CharWidth(font, ch);
    return {width, LineHeight(font)};
}

// Built on first use and shared by the canvases that have no measurer of their own.
ITextMeasurer& HeadlessTextMeasurer() {
    static THeadlessTextMeasurer measurer;
    return measurer;
}

// Builds the result from the set bits of the index; bit i contributes the positions where pattern,
// source and destination match the three bits of i. SRCCOPY has index CC, bits 2, 3, 6 and 7:
// these are the four cases with the source bit set, so the result equals the source.
std::uint32_t ApplyRop3(TCopyMode rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest) {
    const std::uint32_t index = (rop >> 16) & 0xFF;
    std::uint32_t result = 0;
    for (int i = 0; i < 8; ++i) {
        if (((index >> i) & 1) == 0) continue;
        const std::uint32_t p = (i & 4) ? pattern : ~pattern;
        const std::uint32_t s = (i & 2) ? source : ~source;
        const std::uint32_t d = (i & 1) ? dest : ~dest;
        result |= p & s & d;
    }
    return result & kRgbMask;
}

// ---- Canvas ---------------------------------------------------------------------------------

const TClassInfo& TCanvas::StaticClassInfo() {
    static const TClassInfo info("TCanvas", &TPersistent::StaticClassInfo(), TClassDescription{});
    return info;
}

TCanvas::TCanvas() = default;

// The canvas keeps the pointer without owning it, so the bitmap has to outlive the drawing done
// through it.
TCanvas::TCanvas(TBitmap* target) : FTarget(target) {}

TCanvas::~TCanvas() = default;

// Right and Bottom are excluded, to suit the "<" loops. FClip plays no part here; Plot applies it
// separately.
TRect TCanvas::ClipRect() const {
    if (!FTarget) return {};
    return {0, 0, FTarget->Width(), FTarget->Height()};
}

// The bitmap is told before the canvas's own listener. Operations call this once at their end
// rather than per pixel, and OnChange is raised even without a target.
void TCanvas::Changed() {
    if (FTarget) FTarget->Changed();
    OnChange(this);
}

// The bounds test must come before the ScanLine access, which indexes the row directly. Callers
// may therefore pass coordinates outside the surface.
void TCanvas::Plot(int x, int y, std::uint32_t rgb) {
    if (!FTarget || x < 0 || y < 0 || x >= FTarget->Width() || y >= FTarget->Height()) return;
    if (FClipping && !FClip.Contains({x, y})) return;
    FTarget->ScanLine(y)[x] = FTarget->Monochrome() ? ToMono(rgb) : (rgb & kRgbMask);
}

TColor TCanvas::Pixels(int x, int y) const {
    return FTarget ? FTarget->GetPixel(x, y) : clNone;
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    Plot(x, y, Resolve(color));
    Changed();
}

// Hatches are anchored to the surface origin and not to the shape, so neighbouring fills join
// without a seam. Pixels between the hatch lines keep what was there. For bsFDiagonal, (8, 0) and
// (9, 1) are both drawn, since x - y is 8.
void TCanvas::BrushPlot(int x, int y, std::uint32_t brushColor) {
    bool on = true;
    switch (FBrush.Style()) {
        case bsSolid:
            break;
        case bsClear:
            on = false;
            break;
        case bsHorizontal:
            on = Mod8(y) == 0;
            break;
        case bsVertical:
            on = Mod8(x) == 0;
            break;
        case bsFDiagonal:
            on = Mod8(x - y) == 0;
            break;
        case bsBDiagonal:
            on = Mod8(x + y) == 0;
            break;
        case bsCross:
            on = Mod8(x) == 0 || Mod8(y) == 0;
            break;
        case bsDiagCross:
            on = Mod8(x - y) == 0 || Mod8(x + y) == 0;
            break;
    }
    if (on) Plot(x, y, brushColor);
}

// Draws one step of a line as a square of the pen's width. The step counter advances even in a gap
// or off the surface, so the dashes don't shift when part of a line is outside.
void TCanvas::PenPlot(int x, int y, std::uint32_t penColor, int& step) {
    const bool on = PatternOn(PenPattern(FPen.Style()), step++);
    if (!on || !FTarget) return;
    const int w = std::max(FPen.Width(), 1);
    // Centres the square; an even width puts its extra pixel to the right and below. Width 3
    // covers x - 1 to x + 1, width 4 covers x - 1 to x + 2.
    const int x0 = x - (w - 1) / 2, y0 = y - (w - 1) / 2;
    for (int py = y0; py < y0 + w; ++py)
        for (int px = x0; px < x0 + w; ++px) {
            const TColor d = Pixels(px, py);
            // clNone is a marker and not a colour, so it must not reach the pen mode arithmetic.
            if (d == clNone) continue;
            Plot(px, py, ApplyPenMode(FPen.Mode(), penColor, static_cast<std::uint32_t>(d)));
        }
}

// Bresenham's algorithm in integers, for all directions; dy is held negative and err tells which
// axis to step. From (0, 0) to (3, 1) it draws (0, 0), (1, 0) and (2, 1). Leaving out the end
// point lets a following segment start there without drawing it twice, which matters for modes
// such as pmXor.
void TCanvas::Line(int x0, int y0, int x1, int y1, int& step) {
    if (FPen.Style() == psClear) return;
    const std::uint32_t color = Resolve(FPen.Color());
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        PenPlot(x, y, color, step);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void TCanvas::MoveTo(int x, int y) {
    FPenPos = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    // A new call starts the dash pattern afresh, unlike Polyline, which carries one counter across
    // its segments.
    int step = 0;
    Line(FPenPos.X, FPenPos.Y, x, y, step);
    FPenPos = {x, y};
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    int step = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y, step);
    Changed();
}

void TCanvas::FillRect(const TRect& rect) {
    // Clipping first limits the loops to the surface, however large the rectangle is.
    const TRect r = Intersect(rect, ClipRect());
    const std::uint32_t color = Resolve(FBrush.Color());
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) BrushPlot(x, y, color);
    Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
    if (rect.IsEmpty()) return;
    const std::uint32_t color = Resolve(FBrush.Color());
    // The two rows include the corners, so the columns below start at Top + 1 and stop before
    // Bottom - 1. The inner tests keep a rectangle one pixel high or wide from being plotted
    // twice.
    for (int x = rect.Left; x < rect.Right; ++x) {
        BrushPlot(x, rect.Top, color);
        if (rect.Bottom - 1 > rect.Top) BrushPlot(x, rect.Bottom - 1, color);
    }
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        BrushPlot(rect.Left, y, color);
        if (rect.Right - 1 > rect.Left) BrushPlot(rect.Right - 1, y, color);
    }
    Changed();
}

// Corners may come in any order. For (1, 1, 5, 4) the border covers columns 1 to 4 and rows 1 to
// 3, and the brush fills columns 2 and 3 of row 2.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    const std::uint32_t brush = Resolve(FBrush.Color());
    const bool noPen = FPen.Style() == psClear;
    // Without a pen the filled area ends one pixel short, where the border would have been.
    const TRect inside = noPen ? TRect{x1, y1, x2 - 1, y2 - 1} : TRect{x1 + 1, y1 + 1, x2 - 1, y2 - 1};
    const TRect fill = Intersect(inside, ClipRect());
    for (int y = fill.Top; y < fill.Bottom; ++y)
        for (int x = fill.Left; x < fill.Right; ++x) BrushPlot(x, y, brush);
    if (!noPen) {
        // The sides run round the rectangle with one dash counter. As Line omits its end point, a
        // corner is drawn by the side that starts there.
        int step = 0;
        Line(x1, y1, x2 - 1, y1, step);
        Line(x2 - 1, y1, x2 - 1, y2 - 1, step);
        Line(x2 - 1, y2 - 1, x1, y2 - 1, step);
        Line(x1, y2 - 1, x1, y1, step);
        // In a 1 x 1 rectangle the four lines have equal end points and draw nothing, so the
        // single pixel is set here.
        if (x2 - x1 == 1 && y2 - y1 == 1) {
            int one = 0;
            PenPlot(x2 - 1, y2 - 1, Resolve(FPen.Color()), one);
        }
    }
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    // The centre is that of the pixel grid: for columns 0 to 4 (x2 = 5), cx is 2 and rx is 2.5, so
    // column 0 lies at -0.8 and belongs to the middle row.
    const double cx = (x1 + x2 - 1) / 2.0, cy = (y1 + y2 - 1) / 2.0;
    const double rx = std::max((x2 - x1) / 2.0, 0.5), ry = std::max((y2 - y1) / 2.0, 0.5);
    auto inside = [&](int x, int y) {
        // Neighbours beyond the bounding box count as outside, so pixels touching the box become
        // part of the edge.
        if (x < x1 || x >= x2 || y < y1 || y >= y2) return false;
        const double ex = (x - cx) / rx, ey = (y - cy) / ry;
        return ex * ex + ey * ey <= 1.0;
    };
    const std::uint32_t brush = Resolve(FBrush.Color());
    const std::uint32_t pen = Resolve(FPen.Color());
    const bool noPen = FPen.Style() == psClear;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            if (!inside(x, y)) continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            // Without a pen, edge pixels fall through to the brush and the fill reaches the full
            // shape.
            if (edge && !noPen) {
                const TColor d = Pixels(x, y);
                if (d != clNone) Plot(x, y, ApplyPenMode(FPen.Mode(), pen, static_cast<std::uint32_t>(d)));
            } else {
                BrushPlot(x, y, brush);
            }
        }
    Changed();
}

// ---- Text -----------------------------------------------------------------------------------

TSize TCanvas::TextExtent(std::string_view text) const {
    return TextMeasurer().TextExtent(FFont, text);
}

// (x, y) is the top left of the first cell. An ASCII character in a 7 x 12 cell has inset 2 and
// fills columns 1 to 5 and rows 2 to 9 of it.
void TCanvas::DrawGlyphs(int x, int y, std::u32string_view chars, int underline) {
    const std::uint32_t color = Resolve(FFont.Color());
    ITextMeasurer& measurer = TextMeasurer();
    int left = x;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const TSize cell = measurer.TextExtent(FFont, CharToUtf8(chars[i]));
        if (!IsBlank(chars[i])) {
            const int inset = std::max(2, cell.cy / 6);
            for (int py = y + inset; py < y + cell.cy - inset; ++py)
                for (int px = left + 1; px < left + cell.cx - 1; ++px) Plot(px, py, color);
        }
        // The underline spans the full cell, without the box's side inset; -1 matches no index.
        if (static_cast<int>(i) == underline)
            for (int px = left; px < left + cell.cx; ++px) Plot(px, y + cell.cy - 1, color);
        left += cell.cx;
    }
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    const TSize size = TextExtent(text);
    // The background has to go down before the glyphs. It is plotted directly and not through
    // BrushPlot, so a hatched brush gives a solid background.
    if (FBrush.Style() != bsClear) {
        const std::uint32_t brush = Resolve(FBrush.Color());
        const TRect r = Intersect(Bounds(x, y, size.cx, size.cy), ClipRect());
        for (int py = r.Top; py < r.Bottom; ++py)
            for (int px = r.Left; px < r.Right; ++px) Plot(px, py, brush);
    }
    DrawGlyphs(x, y, Utf8ToChars(text), -1);
    FPenPos = {x + size.cx, y};
    Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
    if (FBrush.Style() != bsClear) {
        const std::uint32_t brush = Resolve(FBrush.Color());
        const TRect r = Intersect(rect, ClipRect());
        for (int py = r.Top; py < r.Bottom; ++py)
            for (int px = r.Left; px < r.Right; ++px) Plot(px, py, brush);
    }
    // The clip is switched on for the glyphs alone. It must be off again before returning, or Plot
    // would go on cutting later drawing to this rectangle.
    FClipping = true;
    FClip = rect;
    DrawGlyphs(x, y, Utf8ToChars(text), -1);
    FClipping = false;
    Changed();
}

// Splits the text into lines, wraps them, measures them, and then either reports the size or
// paints. Accelerator marks are stripped before measuring, so they add no width.
int TCanvas::DrawText(std::string_view text, TRect& rect, unsigned format) {
    struct TLine {
        std::u32string Chars;
        int Underline;
    };
    std::vector<TLine> lines;
    auto addLine = [&](std::u32string_view raw) {
        TLine line{std::u32string(raw), -1};
        if ((format & DT_NOPREFIX) == 0) line.Chars = StripPrefix(raw, line.Underline);
        lines.push_back(std::move(line));
    };
    const std::u32string chars = Utf8ToChars(text);
    if (format & DT_SINGLELINE) {
        std::u32string one;
        // Line breaks are removed, not replaced by blanks: "a", CR, LF, "b" becomes "ab".
        for (char32_t ch : chars)
            if (ch != U'\r' && ch != U'\n') one.push_back(ch);
        addLine(one);
    } else {
        std::size_t start = 0;
        // The loop runs one past the end so that the last line is added too. An empty text gives
        // one empty line, and a text ending in a break gets an empty last line.
        for (std::size_t i = 0; i <= chars.size(); ++i) {
            if (i < chars.size() && chars[i] != U'\r' && chars[i] != U'\n') continue;
            addLine(std::u32string_view(chars).substr(start, i - start));
            // CR followed by LF counts as one break.
            if (i + 1 < chars.size() && chars[i] == U'\r' && chars[i + 1] == U'\n') ++i;
            start = i + 1;
        }
    }
    auto widthOf = [&](std::u32string_view s) { return TextExtent(CharsToUtf8(s)).cx; };
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        std::vector<TLine> wrapped;
        for (const TLine& line : lines) {
            std::u32string rest = line.Chars;
            int underline = line.Underline;
            while (widthOf(rest) > rect.Width()) {
                // Break after the last blank that still fits; a word longer than the line stays whole.
                std::size_t cut = std::u32string::npos;
                // cut counts the characters up to and including the blank. With 7-pixel characters
                // and a width of 45, "ab cd ef" fits 6 characters (42 pixels), so cut is 6, the
                // line is "ab cd" and the rest is "ef".
                for (std::size_t k = 1; k <= rest.size(); ++k) {
                    if (widthOf(std::u32string_view(rest).substr(0, k)) > rect.Width()) break;
                    if (rest[k - 1] == U' ') cut = k;
                }
                if (cut == std::u32string::npos) break;
                // The blank at the break is dropped from both parts. The underline index follows
                // its character: with cut 6, index 6 becomes 0 in the rest and -1 in the line just
                // finished. As cut is at least 1, the rest shrinks with each pass and the loop
                // ends.
                wrapped.push_back(
                    {rest.substr(0, cut - 1), underline < static_cast<int>(cut) ? underline : -1});
                underline = underline >= static_cast<int>(cut) ? underline - static_cast<int>(cut) : -1;
                rest.erase(0, cut);
            }
            wrapped.push_back({rest, underline});
        }
        lines = std::move(wrapped);
    }

    const int lineHeight = TextExtent("").cy;
    const int total = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (const TLine& line : lines) widest = std::max(widest, widthOf(line.Chars));
    // Left and Top stay as given. Returning here skips both the painting and the change
    // notification. The new width can exceed the old one when a word was too long to wrap.
    if (format & DT_CALCRECT) {
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + total;
        return total;
    }

    int top = rect.Top;
    // Vertical placement applies to single-line text; several lines start at the top. A 12-pixel
    // line in a height of 20 starts 4 pixels down.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect.Top + (rect.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect.Bottom - lineHeight;
    }
    const bool opaque = FBrush.Style() != bsClear;
    const std::uint32_t brush = Resolve(FBrush.Color());
    // Set before the backgrounds, since these loops rely on Plot for clipping. The brush covers
    // the area behind each line's text, not the whole rectangle.
    FClipping = (format & DT_NOCLIP) == 0;
    FClip = rect;
    for (const TLine& line : lines) {
        const int w = widthOf(line.Chars);
        int left = rect.Left;
        if (format & DT_CENTER)
            left = rect.Left + (rect.Width() - w) / 2;
        else if (format & DT_RIGHT)
            left = rect.Right - w;
        if (opaque)
            for (int py = top; py < top + lineHeight; ++py)
                for (int px = left; px < left + w; ++px) Plot(px, py, brush);
        DrawGlyphs(left, top, line.Chars, line.Underline);
        top += lineHeight;
    }
    FClipping = false;
    Changed();
    return total;
}

// ---- Bitmaps and block copies ---------------------------------------------------------------

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
    if (!bitmap || bitmap->Empty()) return;
    StretchDraw(Bounds(x, y, bitmap->Width(), bitmap->Height()), bitmap);
}

// Scales by picking the nearest lower source pixel. A transparent bitmap bypasses CopyMode;
// otherwise the brush colour serves as the pattern.
void TCanvas::StretchDraw(const TRect& rect, TBitmap* bitmap) {
    if (!bitmap || bitmap->Empty() || rect.IsEmpty() || !FTarget) return;
    const bool transparent = bitmap->Transparent();
    const std::uint32_t key = transparent ? Resolve(bitmap->TransparentColor()) : 0;
    const std::uint32_t pattern = Resolve(FBrush.Color());
    const TRect r = Intersect(rect, ClipRect());
    for (int y = r.Top; y < r.Bottom; ++y) {
        // Measured from rect.Top and not from the clipped r.Top, so a partly hidden picture isn't
        // shifted. The product is widened to avoid overflow. Four source rows over 10 target rows
        // put row 9 at 36 / 10 = 3, the last one. The IsEmpty test above rules out division by
        // zero.
        const int sy =
            static_cast<int>(static_cast<long long>(y - rect.Top) * bitmap->Height() / rect.Height());
        const std::uint32_t* src = bitmap->ScanLine(sy);
        for (int x = r.Left; x < r.Right; ++x) {
            const int sx =
                static_cast<int>(static_cast<long long>(x - rect.Left) * bitmap->Width() / rect.Width());
            const std::uint32_t s = src[sx];
            if (transparent) {
                if (s != key) Plot(x, y, s);
            } else {
                Plot(x, y, ApplyRop3(FCopyMode, pattern, s, static_cast<std::uint32_t>(Pixels(x, y))));
            }
        }
    }
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
    if (!canvas || dest.IsEmpty() || source.IsEmpty() || !FTarget) return;
    // Read the source first: it may be this canvas and overlap the destination.
    const int sw = source.Width(), sh = source.Height();
    // Holds the unscaled source, with clNone where the source rectangle leaves its surface.
    std::vector<TColor> pixels(static_cast<std::size_t>(sw) * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            pixels[static_cast<std::size_t>(y) * sw + x] = canvas->Pixels(source.Left + x, source.Top + y);
    const std::uint32_t pattern = Resolve(FBrush.Color());
    const TRect r = Intersect(dest, ClipRect());
    for (int y = r.Top; y < r.Bottom; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y - dest.Top) * sh / dest.Height());
        for (int x = r.Left; x < r.Right; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x - dest.Left) * sw / dest.Width());
            const TColor s = pixels[static_cast<std::size_t>(sy) * sw + sx];
            if (s == clNone) continue;  // outside the source surface
            Plot(x, y,
                 ApplyRop3(FCopyMode, pattern, static_cast<std::uint32_t>(s),
                           static_cast<std::uint32_t>(Pixels(x, y))));
        }
    }
    Changed();
}

// Scales like CopyRect but reads the bitmap directly and ignores CopyMode: a pixel is either
// copied or, if it equals the key, painted in the brush colour.
void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color) {
    if (!bitmap || dest.IsEmpty() || source.IsEmpty() || !FTarget) return;
    const std::uint32_t key = Resolve(color);
    const std::uint32_t brush = Resolve(FBrush.Color());
    const TRect r = Intersect(dest, ClipRect());
    for (int y = r.Top; y < r.Bottom; ++y) {
        const int sy = source.Top + static_cast<int>(static_cast<long long>(y - dest.Top) * source.Height() /
                                                     dest.Height());
        for (int x = r.Left; x < r.Right; ++x) {
            const int sx = source.Left + static_cast<int>(static_cast<long long>(x - dest.Left) *
                                                          source.Width() / dest.Width());
            const TColor s = bitmap->GetPixel(sx, sy);
            // The source rectangle may reach past the bitmap; target pixels there stay unchanged.
            if (s == clNone) continue;
            const auto rgb = static_cast<std::uint32_t>(s);
            Plot(x, y, rgb == key ? brush : rgb);
        }
    }
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    if (rect.IsEmpty()) return;
    auto toggle = [&](int x, int y) {
        // The choice depends on surface coordinates, so a second call with the same rectangle
        // inverts the same pixels and restores them.
        if (((x + y) & 1) != 0) return;
        const TColor d = Pixels(x, y);
        if (d != clNone) Plot(x, y, static_cast<std::uint32_t>(d) ^ kRgbMask);
    };
    for (int x = rect.Left; x < rect.Right; ++x) {
        toggle(x, rect.Top);
        // Without this test a rectangle one pixel high would have its row inverted twice and show
        // nothing; the column test below does the same for width.
        if (rect.Bottom - 1 > rect.Top) toggle(x, rect.Bottom - 1);
    }
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        toggle(rect.Left, y);
        if (rect.Right - 1 > rect.Left) toggle(rect.Right - 1, y);
    }
    Changed();
}

}  // namespace kvt
