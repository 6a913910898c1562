#pragma once
// The drawing surface of bitmaps and custom-drawn controls: brush, pen and font, pixels,
// rectangles, lines, text, bitmaps and block copies with raster operations.
//
// This canvas rasterises into a TBitmap. A widget backend that paints on the screen derives
// from it and overrides the drawing operations (all virtual); a control's canvas in headless
// mode is given a bitmap of the control's size, so what it paints can be inspected.
//
// Text without a real font engine: every character that is not a blank is drawn as a filled
// box of the font colour, inset by one pixel left and right and by a sixth of the line height
// (at least two pixels) at the top and bottom of its cell; an accelerator ("&x") is underlined
// on the cell's bottom row. Cell sizes come from the canvas's text measurer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Bitmap.h"
#include "ui/Graphics.h"
#include "ui/Types.h"

namespace kvt {

// Text metrics: a backend's font engine, or the fixed headless metrics.
struct ITextMeasurer {
    virtual ~ITextMeasurer() = default;
    virtual TSize TextExtent(const TFont& font, std::string_view text) = 0;
};

// Fixed metrics, the same as the headless widgetset's: at 9 points an ASCII character is 7
// pixels wide and any other one 12 (the double-width characters of a Chinese font), and a line is
// 12 pixels high; other sizes scale linearly, each character rounded on its own. A size of 0
// counts as 9 points. The height of an empty text is the line height.
class THeadlessTextMeasurer : public ITextMeasurer {
  public:
    TSize TextExtent(const TFont& font, std::string_view text) override;
    static int CharWidth(const TFont& font, char32_t ch);
    static int LineHeight(const TFont& font);
};
ITextMeasurer& HeadlessTextMeasurer();

// Raster operations: the ternary operation index sits in bits 16 to 23 of the code; bit
// (P * 4 + S * 2 + D) of the index is the result for pattern P, source S and destination D.
using TCopyMode = std::uint32_t;
inline constexpr TCopyMode BLACKNESS = 0x00000042;
inline constexpr TCopyMode NOTSRCERASE = 0x001100A6;
inline constexpr TCopyMode NOTSRCCOPY = 0x00330008;
inline constexpr TCopyMode SRCERASE = 0x00440328;
inline constexpr TCopyMode DSTINVERT = 0x00550009;
inline constexpr TCopyMode PATINVERT = 0x005A0049;
inline constexpr TCopyMode SRCINVERT = 0x00660046;
inline constexpr TCopyMode SRCAND = 0x008800C6;
inline constexpr TCopyMode MERGEPAINT = 0x00BB0226;
inline constexpr TCopyMode MERGECOPY = 0x00C000CA;
inline constexpr TCopyMode SRCCOPY = 0x00CC0020;
inline constexpr TCopyMode SRCPAINT = 0x00EE0086;
inline constexpr TCopyMode PATCOPY = 0x00F00021;
inline constexpr TCopyMode PATPAINT = 0x00FB0A09;
inline constexpr TCopyMode WHITENESS = 0x00FF0062;
// "PSDPxax": the brush where the source is black, the destination where it is white.
inline constexpr TCopyMode ROP_PSDPxax = 0x00B8074A;

inline constexpr TCopyMode cmBlackness = BLACKNESS;
inline constexpr TCopyMode cmDstInvert = DSTINVERT;
inline constexpr TCopyMode cmMergeCopy = MERGECOPY;
inline constexpr TCopyMode cmMergePaint = MERGEPAINT;
inline constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
inline constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
inline constexpr TCopyMode cmPatCopy = PATCOPY;
inline constexpr TCopyMode cmPatInvert = PATINVERT;
inline constexpr TCopyMode cmPatPaint = PATPAINT;
inline constexpr TCopyMode cmSrcAnd = SRCAND;
inline constexpr TCopyMode cmSrcCopy = SRCCOPY;
inline constexpr TCopyMode cmSrcErase = SRCERASE;
inline constexpr TCopyMode cmSrcInvert = SRCINVERT;
inline constexpr TCopyMode cmSrcPaint = SRCPAINT;
inline constexpr TCopyMode cmWhiteness = WHITENESS;

// One pixel through a ternary raster operation (RGB values, bit by bit).
std::uint32_t ApplyRop3(TCopyMode rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);

// DrawText formats.
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_CALCRECT = 0x0400;
inline constexpr unsigned DT_NOPREFIX = 0x0800;

using HDC = std::uintptr_t;

class TCanvas : public TPersistent {
    KVT_CLASS(TCanvas)
  public:
    // Without a bitmap the canvas measures text but draws nothing.
    TCanvas();
    explicit TCanvas(TBitmap* target);
    ~TCanvas() override;

    TBitmap* Target() const { return FTarget; }
    void SetTarget(TBitmap* target) { FTarget = target; }

    TFont* Font() { return &FFont; }
    TPen* Pen() { return &FPen; }
    TBrush* Brush() { return &FBrush; }
    void SetFont(const TFont* font) { FFont.Assign(font); }
    void SetPen(const TPen* pen) { FPen.Assign(pen); }
    void SetBrush(const TBrush* brush) { FBrush.Assign(brush); }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint p) { FPenPos = p; }
    // The whole drawing surface.
    TRect ClipRect() const;
    HDC Handle() const { return reinterpret_cast<HDC>(this); }

    // The measurer is not owned; nullptr restores the headless metrics.
    void SetTextMeasurer(ITextMeasurer* measurer) { FMeasurer = measurer; }
    ITextMeasurer& TextMeasurer() const { return FMeasurer ? *FMeasurer : HeadlessTextMeasurer(); }

    // Outside the surface a pixel reads clNone and is not written.
    virtual TColor Pixels(int x, int y) const;
    virtual void SetPixels(int x, int y, TColor color);

    // Lines with the pen; the end point itself is not drawn. Polyline leaves PenPos alone.
    virtual void MoveTo(int x, int y);
    virtual void LineTo(int x, int y);
    virtual void Polyline(const std::vector<TPoint>& points);
    // The brush over the rectangle (Right and Bottom excluded).
    virtual void FillRect(const TRect& rect);
    // A one-pixel border in the brush colour.
    virtual void FrameRect(const TRect& rect);
    // Outline with the pen, inside filled with the brush.
    virtual void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    virtual void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }

    // Text at (x, y), its background in the brush colour unless the brush is clear; PenPos moves
    // to the end of the text.
    virtual void TextOut(int x, int y, std::string_view text);
    // Text at (x, y) clipped to rect, which is filled with the brush unless it is clear.
    virtual void TextRect(const TRect& rect, int x, int y, std::string_view text);
    // Text laid out in rect by DT_ flags ("&" marks an accelerator unless DT_NOPREFIX); with
    // DT_CALCRECT only rect is adjusted. Returns the height of the text.
    virtual int DrawText(std::string_view text, TRect& rect, unsigned format);
    virtual TSize TextExtent(std::string_view text) const;
    int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
    int TextHeight(std::string_view text) const { return TextExtent(text).cy; }

    // A transparent bitmap leaves its transparent colour out; others go through CopyMode.
    virtual void Draw(int x, int y, TBitmap* bitmap);
    virtual void StretchDraw(const TRect& rect, TBitmap* bitmap);
    // Source pixels combined with this canvas's pixels (and its brush as the pattern) by CopyMode;
    // a different size stretches.
    virtual void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    // Copies part of a bitmap with its pixels of color replaced by the brush colour.
    virtual void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color);
    // A dotted frame drawn by inverting every other pixel; drawing it twice removes it.
    virtual void DrawFocusRect(const TRect& rect);

    TNotifyEvent OnChange;

  protected:
    void Changed();

  private:
    // Writes one pixel inside the surface and the clip; rgb is resolved.
    void Plot(int x, int y, std::uint32_t rgb);
    void PenPlot(int x, int y, std::uint32_t penColor, int& step);
    void Line(int x0, int y0, int x1, int y1, int& step);
    void BrushPlot(int x, int y, std::uint32_t brushColor);
    void DrawGlyphs(int x, int y, std::u32string_view chars, int underline);

    TBitmap* FTarget = nullptr;
    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    TCopyMode FCopyMode = SRCCOPY;
    TPoint FPenPos;
    ITextMeasurer* FMeasurer = nullptr;
    // Active while clipped text is drawn.
    bool FClipping = false;
    TRect FClip;
};

}  // namespace kvt
