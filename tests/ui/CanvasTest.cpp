/*
 * Checks drawing on in-memory bitmaps and text measuring without a window. Most tests paint
 * through a bitmap's canvas and read the pixels back, either as rows of letters from Picture or as
 * the bounds of one colour from ExtentOf. New bitmaps start out white, and the expected pictures
 * count on that. Text has fixed headless character cells, so its coordinates can be worked out by
 * hand. The system colour table is shared state, and the test that changes it puts it back. The
 * last tests chain mask, raster operation and offset copy into a disabled button glyph.
 */
#include "ui/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/support/Picture.h"
#include "ui/HeadlessWidgetSet.h"
#include "ui/SystemColors.h"

namespace kvt {
namespace {

using test::Picture;

// The smallest rectangle holding every pixel of a colour.
TRect ExtentOf(const TBitmap& b, TColor color, const TRect& area) {
    // Starts inside out so that the first match sets all four edges. With no match it stays that
    // way, for example {24, 20, 17, 0} for the area (17, 0, 24, 20), which IsEmpty() must report
    // as empty.
    TRect r{area.Right, area.Bottom, area.Left, area.Top};
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (b.GetPixel(x, y) == color) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                // Right and bottom are exclusive, so a single pixel at (3, 4) gives (3, 4, 4, 5).
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

TEST(CanvasTest, FillFrameAndRectangle) {
    TBitmap b(6, 5);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(clRed);
    // The right and bottom edges are left out: columns 1 and 2 of rows 1 and 2 turn red.
    c->FillRect(Rect(1, 1, 3, 3));
    c->Brush()->SetColor(clBlue);
    // FrameRect takes its colour from the brush, not the pen, and draws one pixel wide inside the
    // rectangle, so (4, 1) and (4, 2) stay white.
    c->FrameRect(Rect(3, 0, 6, 4));
    EXPECT_EQ(Picture(b, {{clWhite, '.'}, {clRed, 'R'}, {clBlue, 'B'}}),
              (std::vector<std::string>{"...BBB", ".RRB.B", ".RRB.B", "...BBB", "......"}));

    TBitmap r(5, 4);
    r.Canvas()->Pen()->SetColor(clBlack);
    r.Canvas()->Brush()->SetColor(clYellow);
    // The pen's outline lies within the bounds, on columns 0 and 4 and rows 0 and 3, which leaves
    // 3 x 2 pixels for the brush.
    r.Canvas()->Rectangle(0, 0, 5, 4);
    EXPECT_EQ(Picture(r, {{clBlack, '#'}, {clYellow, 'y'}}),
              (std::vector<std::string>{"#####", "#yyy#", "#yyy#", "#####"}));

    // Without a pen the fill ends one pixel short on the right and at the bottom.
    TBitmap n(4, 3);
    n.Canvas()->Pen()->SetStyle(psClear);
    n.Canvas()->Brush()->SetColor(clLime);
    n.Canvas()->Rectangle(0, 0, 4, 3);
    EXPECT_EQ(Picture(n, {{clWhite, '.'}, {clLime, 'g'}}),
              (std::vector<std::string>{"ggg.", "ggg.", "...."}));
}

TEST(CanvasTest, BrushStylesClearAndHatched) {
    // Nine columns are the fewest that show the hatch repeating, since its lines stand 8 pixels
    // apart, at columns 0 and 8.
    TBitmap b(9, 2);
    b.Canvas()->Brush()->SetStyle(bsClear);
    b.Canvas()->FillRect(Rect(0, 0, 9, 2));
    EXPECT_EQ(ExtentOf(b, clWhite, Rect(0, 0, 9, 2)), Rect(0, 0, 9, 2));
    b.Canvas()->Brush()->SetStyle(bsVertical);
    // Setting the colour after the style must keep the hatch; falling back to a solid brush would
    // paint both rows black.
    b.Canvas()->Brush()->SetColor(clBlack);
    b.Canvas()->FillRect(Rect(0, 0, 9, 2));
    EXPECT_EQ(Picture(b, {{clWhite, '.'}, {clBlack, '|'}}),
              (std::vector<std::string>{"|.......|", "|.......|"}));
}

TEST(CanvasTest, LinesLeaveOutTheEndPoint) {
    TBitmap b(5, 5);
    TCanvas* c = b.Canvas();
    c->Pen()->SetColor(clRed);
    c->MoveTo(0, 0);
    c->LineTo(4, 0);
    EXPECT_EQ(c->PenPos(), Point(4, 0));
    // Starts at (4, 0), where the last line ended, and paints that pixel as well as (4, 1) to (4,
    // 3).
    c->LineTo(4, 4);
    // Runs upwards from (0, 4) and leaves out (0, 1), which is why the second row is blank on the
    // left.
    c->Polyline({Point(0, 4), Point(0, 1)});
    EXPECT_EQ(c->PenPos(), Point(4, 4));  // Polyline does not move the pen
    EXPECT_EQ(Picture(b, {{clWhite, '.'}, {clRed, 'r'}}),
              (std::vector<std::string>{"rrrrr", "....r", "r...r", "r...r",
                                        "r...."}));  // (4, 0) starts the second line

    TBitmap d(4, 4);
    d.Canvas()->Pen()->SetColor(clBlack);
    d.Canvas()->MoveTo(0, 0);
    // The end point lies outside the 4 x 4 bitmap, but it would be left out anyway, so the whole
    // diagonal is painted.
    d.Canvas()->LineTo(4, 4);
    EXPECT_EQ(Picture(d, {{clWhite, '.'}, {clBlack, '#'}}),
              (std::vector<std::string>{"#...", ".#..", "..#.", "...#"}));

    // An XOR pen drawn twice restores the picture.
    d.Canvas()->Pen()->SetMode(pmXor);
    // XOR with white inverts a pixel: on row 1 the white (0, 1) turns black, and (1, 1), black
    // from the diagonal, turns white.
    d.Canvas()->Pen()->SetColor(clWhite);
    d.Canvas()->MoveTo(0, 1);
    d.Canvas()->LineTo(4, 1);
    EXPECT_EQ(d.GetPixel(0, 1), clBlack);
    EXPECT_EQ(d.GetPixel(1, 1), clWhite);
    // The first line left the pen at (4, 1), so it must go back to cover the same pixels.
    d.Canvas()->MoveTo(0, 1);
    d.Canvas()->LineTo(4, 1);
    EXPECT_EQ(d.GetPixel(0, 1), clWhite);
    EXPECT_EQ(d.GetPixel(1, 1), clBlack);
}

TEST(CanvasTest, HeadlessTextMetrics) {
    struct Case {
        int size;
        const char* text;
        TSize extent;
    };
    // The height is 4/3 of the size in whole pixels: 9 gives 12 and 10 gives 13. At size 9 an
    // ASCII character is 7 wide and the others here 12, so "A银" is 7 + 12 = 19. Width counts
    // characters, not bytes, and an empty text still has a line's height.
    const Case cases[] = {
        {9, "", {0, 12}},     {9, "Ab", {14, 12}}, {9, "银行", {24, 12}},
        {9, "A银", {19, 12}}, {9, "é—", {24, 12}}, {18, "Ab", {28, 24}},
        {18, "银", {24, 24}}, {12, "A", {9, 16}},  {10, "ABC", {24, 13}},
    };
    TCanvas canvas;  // no bitmap: still measures
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.text);
        canvas.Font()->SetSize(c.size);
        EXPECT_EQ(canvas.TextExtent(c.text), c.extent);
        EXPECT_EQ(canvas.TextWidth(c.text), c.extent.cx);
        EXPECT_EQ(canvas.TextHeight(c.text), c.extent.cy);
    }
}

// Compares the two measurers with each other instead of with fixed numbers, so a change to the
// metrics of one alone fails here.
TEST(CanvasTest, BitmapAndScreenMetricsAgreeHeadless) {
    THeadlessWidgetSet screen;
    TFont font;
    for (int size : {8, 9, 10, 11, 14, 36})
        for (const char* text : {"", "x", "Bank 银行帐户", "币种 (USD)"}) {
            font.SetSize(size);
            EXPECT_EQ(HeadlessTextMeasurer().TextExtent(font, text), screen.TextExtent(font, text))
                << size << " " << text;
        }
}

TEST(CanvasTest, AnotherMeasurerDecidesTheMetrics) {
    // Counts bytes and ignores the font, so its results differ clearly from the headless ones:
    // "abc" is 30 x 20 here and 21 x 12 there.
    struct TWide : ITextMeasurer {
        TSize TextExtent(const TFont&, std::string_view text) override {
            return {static_cast<int>(text.size()) * 10, 20};
        }
    } wide;
    // Declared after the measurer, so the canvas is destroyed first and its pointer never outlives
    // the object.
    TCanvas canvas;
    canvas.SetTextMeasurer(&wide);
    EXPECT_EQ(canvas.TextExtent("abc"), (TSize{30, 20}));
    // Null brings back the headless metrics; the default font then measures like size 9 in the
    // table above.
    canvas.SetTextMeasurer(nullptr);
    EXPECT_EQ(canvas.TextExtent("abc"), (TSize{21, 12}));
}

TEST(CanvasTest, TextOutDrawsABoxPerCharacterOnTheBrush) {
    TBitmap b(40, 20);
    TCanvas* c = b.Canvas();
    c->Font()->SetColor(clBlack);
    c->Brush()->SetColor(clYellow);
    c->TextOut(10, 5, "A B");  // 21 x 12; the blank draws no box
    // The pen ends at the right edge of the text, 10 + 21, and stays at the top of the line.
    EXPECT_EQ(c->PenPos(), Point(31, 5));
    EXPECT_EQ(ExtentOf(b, clYellow, Rect(0, 0, 40, 20)), Rect(10, 5, 31, 17));
    // Each search covers one 7-pixel cell, starting at 10, 17 and 24, because ExtentOf would merge
    // the boxes of neighbouring characters.
    EXPECT_EQ(ExtentOf(b, clBlack, Rect(10, 0, 17, 20)), Rect(11, 7, 16, 15));  // "A": inset 1 and 2
    EXPECT_EQ(ExtentOf(b, clBlack, Rect(17, 0, 24, 20)).IsEmpty(), true);       // " "
    EXPECT_EQ(ExtentOf(b, clBlack, Rect(24, 0, 31, 20)), Rect(25, 7, 30, 15));  // "B"

    // A clear brush leaves the background alone.
    TBitmap t(20, 14);
    t.Canvas()->Brush()->SetStyle(bsClear);
    t.Canvas()->Font()->SetColor(clRed);
    t.Canvas()->TextOut(0, 0, "中");
    EXPECT_EQ(ExtentOf(t, clRed, Rect(0, 0, 20, 14)), Rect(1, 2, 11, 10));
    // The corner belongs to the character's cell but not to its box, so a painted background would
    // show here.
    EXPECT_EQ(t.GetPixel(0, 0), clWhite);
}

TEST(CanvasTest, TextRectClipsAndFillsTheRectangle) {
    TBitmap b(30, 16);
    TCanvas* c = b.Canvas();
    c->Font()->SetColor(clBlack);
    c->Brush()->SetColor(clAqua);
    c->TextRect(Rect(2, 2, 12, 16), 2, 2, "WWW");  // the second box is cut at x = 12
    // The fill covers the whole rectangle, although the text ends at row 13. Of the three cells,
    // starting at 2, 9 and 16, the last lies wholly outside the clip.
    EXPECT_EQ(ExtentOf(b, clAqua, Rect(0, 0, 30, 16)), Rect(2, 2, 12, 16));
    EXPECT_EQ(ExtentOf(b, clBlack, Rect(0, 0, 30, 16)), Rect(3, 4, 12, 12));
}

TEST(CanvasTest, DrawTextAlignsAndUnderlinesTheAccelerator) {
    TBitmap b(60, 30);
    TCanvas* c = b.Canvas();
    c->Font()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    TRect r = Rect(0, 0, 60, 30);
    // The result is the text height, not the bottom position; the ampersand takes up no width.
    const int h = c->DrawText("&Ok", r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EXPECT_EQ(h, 12);
    // "Ok" is 14 wide: left (60 - 14) / 2 = 23, top (30 - 12) / 2 = 9; "O" underlined on the last row.
    EXPECT_EQ(ExtentOf(b, clBlack, Rect(0, 0, 60, 30)), Rect(23, 11, 36, 21));
    // The underline spans the full cell of "O", columns 23 to 29, while its box starts at 24. Row
    // 20 is the last of the line, 9 + 12 - 1.
    for (int x = 23; x < 30; ++x) EXPECT_EQ(b.GetPixel(x, 20), clBlack) << x;
    EXPECT_EQ(b.GetPixel(31, 20), clWhite);

    TRect calc = Rect(5, 5, 5, 5);
    EXPECT_EQ(c->DrawText("a&&b\nlonger", calc, DT_CALCRECT), 24);
    EXPECT_EQ(calc, Rect(5, 5, 5 + 42, 5 + 24));  // "a&b" and "longer": two lines, 6 characters wide

    TRect right = Rect(0, 0, 60, 12);
    TBitmap rb(60, 12);
    rb.Canvas()->Font()->SetColor(clBlack);
    // The text starts at 60 - 14 = 46, and the one-pixel inset of the boxes gives 47 and 59.
    rb.Canvas()->DrawText("ab", right, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
    EXPECT_EQ(ExtentOf(rb, clBlack, Rect(0, 0, 60, 12)), Rect(47, 2, 59, 10));
}

TEST(CanvasTest, TernaryRasterOperations) {
    // The low bytes 11110000, 11001100 and 10101010 run through all eight combinations of pattern,
    // source and destination bits, so one call checks an operation's whole truth table.
    const std::uint32_t P = 0xF0F0F0, S = 0xCCCCCC, D = 0xAAAAAA;
    struct Case {
        const char* name;
        TCopyMode rop;
        std::uint32_t result;
    };
    // Colours have 24 bits, so inverted results are masked. DSPDxax worked through for one byte:
    // F0 ^ AA = 5A, & CC = 48, ^ AA = E2, the same E2 that stands in its code.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, S},
        {"SRCAND", SRCAND, S & D},
        {"SRCPAINT", SRCPAINT, S | D},
        {"SRCINVERT", SRCINVERT, S ^ D},
        {"MERGEPAINT", MERGEPAINT, (~S | D) & 0xFFFFFF},
        {"NOTSRCCOPY", NOTSRCCOPY, ~S & 0xFFFFFF},
        {"SRCERASE", SRCERASE, S & ~D & 0xFFFFFF},
        {"PATCOPY", PATCOPY, P},
        {"PATINVERT", PATINVERT, P ^ D},
        {"DSTINVERT", DSTINVERT, ~D & 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"PSDPxax", ROP_PSDPxax, ((D ^ P) & S) ^ P},
        {"DSPDxax", 0x00E20746, ((P ^ D) & S) ^ D},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyRop3(c.rop, P, S, D), c.result) << c.name;
    // PSDPxax: the pattern where the source is black, the destination where it is white.
    EXPECT_EQ(ApplyRop3(ROP_PSDPxax, 0x808080, 0x000000, 0x123456), 0x808080u);
    // Traced: 0x123456 ^ 0x808080 = 0x92B4D6, the white source keeps every bit, and the second XOR
    // with the pattern gives 0x123456 back.
    EXPECT_EQ(ApplyRop3(ROP_PSDPxax, 0x808080, 0xFFFFFF, 0x123456), 0x123456u);
}

TEST(CanvasTest, CopyRectUsesTheCopyModeAndStretches) {
    TBitmap src(2, 1);
    src.SetPixel(0, 0, clBlack);
    src.SetPixel(1, 0, clWhite);
    TBitmap dst(4, 2);
    dst.Fill(clRed);
    TCanvas* c = dst.Canvas();
    c->SetCopyMode(SRCPAINT);  // OR: black keeps, white whitens
    // Each source pixel covers a 2 x 2 block of the target.
    c->CopyRect(Rect(0, 0, 4, 2), src.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(Picture(dst, {{clRed, 'r'}, {clWhite, 'w'}}), (std::vector<std::string>{"rrww", "rrww"}));

    // Copying within one canvas reads the source before writing.
    TBitmap self(4, 1);
    self.SetPixel(0, 0, clRed);
    self.SetPixel(1, 0, clBlue);
    // Source and target share column 1. Writing pixel by pixel from the left would overwrite the
    // blue before it was read and give "rrr.".
    self.Canvas()->CopyRect(Rect(1, 0, 3, 1), self.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(Picture(self, {{clRed, 'r'}, {clBlue, 'b'}, {clWhite, '.'}}),
              (std::vector<std::string>{"rrb."}));

    // A source rectangle reaching past its bitmap copies only what exists.
    TBitmap part(3, 1);
    part.Fill(clRed);
    // Only source column 1 exists, and it lands in column 0. It is not stretched over the rest, so
    // columns 1 and 2 stay red.
    part.Canvas()->CopyRect(Rect(0, 0, 3, 1), src.Canvas(), Rect(1, 0, 4, 1));
    EXPECT_EQ(Picture(part, {{clWhite, 'w'}, {clRed, 'r'}}), (std::vector<std::string>{"wrr"}));
}

TEST(CanvasTest, DrawHonoursTransparencyAndStretchDrawScales) {
    TBitmap glyph(3, 2);
    glyph.Fill(clFuchsia);
    glyph.SetPixel(1, 0, clNavy);
    glyph.SetTransparent(true);  // the bottom-left pixel, fuchsia, is transparent
    TBitmap dst(5, 3);
    dst.Fill(clSilver);
    // Only the navy pixel is drawn, at (1 + 1, 1 + 0).
    dst.Canvas()->Draw(1, 1, &glyph);
    EXPECT_EQ(Picture(dst, {{clSilver, '.'}, {clNavy, 'n'}, {clFuchsia, 'f'}}),
              (std::vector<std::string>{".....", "..n..", "....."}));

    glyph.SetTransparent(false);
    dst.Canvas()->Draw(1, 1, &glyph);
    EXPECT_EQ(Picture(dst, {{clSilver, '.'}, {clNavy, 'n'}, {clFuchsia, 'f'}}),
              (std::vector<std::string>{".....", ".fnf.", ".fff."}));

    TBitmap big(6, 4);
    // Both directions double, so the navy pixel (1, 0) fills columns 2 and 3 of rows 0 and 1.
    big.Canvas()->StretchDraw(Rect(0, 0, 6, 4), &glyph);
    EXPECT_EQ(Picture(big, {{clNavy, 'n'}, {clFuchsia, 'f'}}),
              (std::vector<std::string>{"ffnnff", "ffnnff", "ffffff", "ffffff"}));
}

TEST(CanvasTest, BrushCopyReplacesTheColourByTheBrush) {
    TBitmap glyph(3, 1);
    glyph.SetPixel(0, 0, clOlive);
    glyph.SetPixel(1, 0, clBlack);
    glyph.SetPixel(2, 0, clOlive);
    TBitmap dst(3, 1);
    dst.Canvas()->Brush()->SetColor(clBtnFace);
    // Olive pixels take the brush colour; the black one is copied as it is.
    dst.Canvas()->BrushCopy(Rect(0, 0, 3, 1), &glyph, Rect(0, 0, 3, 1), clOlive);
    EXPECT_EQ(Picture(dst, {{clBtnFace, 'F'}, {clBlack, '#'}}), (std::vector<std::string>{"F#F"}));
}

TEST(CanvasTest, FocusRectIsDottedAndUndoneByDrawingItAgain) {
    TBitmap b(5, 4);
    // The dots are the border pixels whose x + y is even, so the pattern does not restart at the
    // corners: row 3 has them at columns 1 and 3.
    b.Canvas()->DrawFocusRect(Rect(0, 0, 5, 4));
    EXPECT_EQ(Picture(b, {{clWhite, '.'}, {clBlack, '#'}}),
              (std::vector<std::string>{"#.#.#", ".....", "#...#", ".#.#."}));
    b.Canvas()->DrawFocusRect(Rect(0, 0, 5, 4));
    EXPECT_EQ(ExtentOf(b, clBlack, Rect(0, 0, 5, 4)).IsEmpty(), true);
}

TEST(CanvasTest, SystemColoursResolveThroughTheTable) {
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(0, 0, 128));
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(128, 128, 128));
    EXPECT_EQ(ColorToRGB(clGrayText), RGB(128, 128, 128));
    EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(clActiveCaption), RGB(0, 0, 128));
    EXPECT_EQ(ColorToRGB(clCaptionText), RGB(255, 255, 255));
    // Plain colours and clNone pass through unchanged, and an index without an entry gives black.
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);

    SetSysColor(COLOR_BTNFACE, RGB(212, 208, 200));
    TBitmap b(1, 1);
    b.Canvas()->Brush()->SetColor(clBtnFace);
    b.Canvas()->FillRect(Rect(0, 0, 1, 1));
    // The bitmap holds the resolved RGB value, not the system colour's code.
    EXPECT_EQ(b.GetPixel(0, 0), RGB(212, 208, 200));
    EXPECT_EQ(DefaultSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    // The table outlives this test; without the reset, running it again would fail at its first
    // expectation.
    ResetSysColors();
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
}

// A button glyph's disabled half, built the way the forms build it: a mask of the dark pixels and
// of the light pixels on the outline, drawn twice through PSDPxax onto the button face.
class DisabledGlyphTest : public ::testing::Test {
  protected:
    // Returns a new bitmap of the glyph's size, owned by the caller.
    static std::unique_ptr<TBitmap> Disabled(TBitmap& glyph) {
        const int w = glyph.Width(), h = glyph.Height();
        const TColor t = glyph.TransparentColor();
        // Clamping makes a neighbour beyond the edge the edge pixel itself, so the bitmap's border
        // alone does not turn a light pixel into outline.
        auto isT = [&](int x, int y) {
            return glyph.GetPixel(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)) == t;
        };
        TBitmap mask(w, h);
        mask.Fill(t);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (isT(x, y)) continue;
                const TColor p = glyph.GetPixel(x, y);
                // 384 is 3 * 128: a grey of 127 sums to 381 and is dark, a grey of 128 is not.
                const bool dark = GetRValue(p) + GetGValue(p) + GetBValue(p) < 384;
                if (dark || isT(x - 1, y) || isT(x + 1, y) || isT(x, y - 1) || isT(x, y + 1))
                    mask.SetPixel(x, y, clBlack);
            }
        // Makes the transparent colour white and the marked pixels black, the two values PSDPxax
        // needs to choose between destination and brush.
        mask.Mask(t);

        auto result = std::make_unique<TBitmap>(w, h);
        TCanvas* c = result->Canvas();
        c->Brush()->SetColor(clBtnFace);
        // The face must be there first, because the copies keep the destination wherever the mask
        // is white.
        c->FillRect(Rect(0, 0, w, h));
        c->SetCopyMode(ROP_PSDPxax);
        c->Brush()->SetColor(clBtnHighlight);
        // The target reaches one pixel past the bitmap to keep the scale at 1:1; that last row and
        // column are cut off.
        c->CopyRect(Rect(1, 1, w + 1, h + 1), mask.Canvas(), Rect(0, 0, w, h));
        c->Brush()->SetColor(clBtnShadow);
        // Drawn second so that the shadow wins where both shapes overlap.
        c->CopyRect(Rect(0, 0, w, h), mask.Canvas(), Rect(0, 0, w, h));
        return result;
    }
};

TEST_F(DisabledGlyphTest, EmbossesTheShapeWithHighlightOffsetAndShadow) {
    // A white square (its centre has no transparent neighbour) and one black pixel, on teal.
    const std::vector<std::string> rows = {".......", ".www...", ".www...", ".www...",
                                           ".......", ".....k.", "......."};
    TBitmap glyph(7, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            glyph.SetPixel(x, y, rows[y][x] == 'w' ? clWhite : rows[y][x] == 'k' ? clBlack : clTeal);
    EXPECT_EQ(glyph.TransparentColor(), clTeal);

    // The centre (2, 2) is not in the mask, but the highlight of (1, 1) lands there. The black
    // pixel (5, 5) gives a shadow in place and a highlight at (6, 6).
    const auto disabled = Disabled(glyph);
    EXPECT_EQ(Picture(*disabled, {{clBtnFace, 'F'}, {clBtnHighlight, 'H'}, {clBtnShadow, 'S'}}),
              (std::vector<std::string>{"FFFFFFF", "FSSSFFF", "FSHSHFF", "FSSSHFF", "FFHHHFF", "FFFFFSF",
                                        "FFFFFFH"}));

    // The button's strip: twice as wide, the glyph unchanged on the left, the disabled half right.
    TBitmap strip(14, 7);
    strip.Fill(glyph.TransparentColor());
    strip.Canvas()->Draw(0, 0, &glyph);
    strip.Canvas()->Draw(7, 0, disabled.get());
    EXPECT_EQ(strip.GetPixel(2, 2), clWhite);
    EXPECT_EQ(strip.GetPixel(7 + 1, 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(strip.GetPixel(7 + 2, 2), ColorToRGB(clBtnHighlight));
    // The bottom-left pixel comes from the glyph's half, so the strip keeps the glyph's
    // transparent colour.
    EXPECT_EQ(strip.TransparentColor(), clTeal);
}

TEST_F(DisabledGlyphTest, AnAllTransparentGlyphGivesPlainButtonFace) {
    TBitmap glyph(4, 3);
    glyph.Fill(clFuchsia);
    // No pixel is marked, so the mask is white throughout and both copies leave the face alone.
    const auto disabled = Disabled(glyph);
    EXPECT_EQ(Picture(*disabled, {{clBtnFace, 'F'}}), (std::vector<std::string>{"FFFF", "FFFF", "FFFF"}));
}

}  // namespace
}  // namespace kvt
