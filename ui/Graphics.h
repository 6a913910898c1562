/*
 * Defines the numbers that drawing properties are made of, and the font, pen and brush objects
 * that store them. A colour fits in one integer whether it is plain, a system index or one of the
 * markers clNone and clDefault; the top byte tells these kinds apart. The three classes share
 * TGraphicsObject, through which a holder learns of changes: it sets OnChange, and the setters and
 * Assign reach it by way of Changed. The enumerations are tied to lists of names by position, so
 * their order is part of the interface.
 */
#pragma once
// Colours, fonts, pens and brushes of the toolkit model. Colours are the platform's 32-bit values:
// 0x00BBGGRR for a plain colour, 0x80000000 | index for a system colour (negative as int32).

#include <cstdint>
#include <string>

#include "ui/Classes.h"

namespace kvt {

using TColor = std::int32_t;

// Red goes into the lowest byte: RGB(255, 128, 0) is 0x0080FF. Each part is cut to eight bits and
// not clamped, so 256 counts as 0.
inline constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The bare flag, which is also the system colour with index 0, clScrollBar.
inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
// System colour indexes (as the platform numbers them).
inline constexpr int COLOR_SCROLLBAR = 0;
// These are indexes and not colours; they become a TColor through SystemColor. Used directly as a
// colour, 5 would be a very dark red and not the window colour.
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;

// Sets the top bit over the index: 15 becomes 0x8000000F. The index must be at least 0 and fit in
// 24 bits, or IsSystemColor will not recognise the result.
inline constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index));
}
// Compares the whole top byte and not just the sign, so a value with other bits set there, such as
// 0x81000000, does not count as a system colour.
inline constexpr bool IsSystemColor(TColor c) {
    return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0x80000000u;
}

inline constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
inline constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
inline constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
inline constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
inline constexpr TColor clMenu = SystemColor(COLOR_MENU);
inline constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
inline constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
inline constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
inline constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
inline constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
inline constexpr TColor clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
inline constexpr TColor clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
inline constexpr TColor clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
inline constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
inline constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
inline constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
inline constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
inline constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
inline constexpr TColor clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
inline constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
inline constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
inline constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
inline constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
inline constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);

inline constexpr TColor clBlack = 0x000000;
// The digits read blue, green, red, the reverse of the usual web notation: 0x000080 is a dark red,
// and the dark blue clNavy is 0x800000.
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
// A second name for the value of clSilver, as clDkGray is for clGray. ColorToString therefore
// writes "clSilver" for it.
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
// Marker values with a top byte that RGB never produces and IsSystemColor rejects. The low 24 bits
// of clNone are all ones, so code that masks off the top byte would take it for white and must
// test for clNone first.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// Character sets, by their platform numbers.
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SYMBOL_CHARSET = 2;
inline constexpr int SHIFTJIS_CHARSET = 128;
inline constexpr int HANGEUL_CHARSET = 129;
inline constexpr int GB2312_CHARSET = 134;
inline constexpr int CHINESEBIG5_CHARSET = 136;
inline constexpr int OEM_CHARSET = 255;
using TFontCharset = int;

// Cursors.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
// The predefined cursors other than crDefault are negative, which leaves the positive numbers free
// of them.
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// Identifier maps and type information of these integer types ("clRed", "crHourGlass", "GB2312_CHARSET").
const TIdentMap& ColorIdents();
const TIdentMap& CursorIdents();
const TIdentMap& CharsetIdents();
const TTypeInfo& ColorTypeInfo();
const TTypeInfo& CursorTypeInfo();
const TTypeInfo& CharsetTypeInfo();
bool ColorToIdent(TColor color, std::string& ident);
bool IdentToColor(std::string_view ident, TColor& color);
// "clRed" for a named colour, else "$00BBGGRR" as the platform writes it.
std::string ColorToString(TColor color);
TColor StringToColor(std::string_view text);  // names, "$hex" or decimal; throws EConvertError

// The position of a style is its bit number in TFontStyles, so inserting one in the middle changes
// the meaning of stored sets.
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = unsigned;  // bit n = TFontStyle n
// Turns a style into its bit: fsUnderline is 2 and gives 4. Sets are formed by combining such
// bits, so bold and underline together are 1 | 4 = 5.
inline constexpr TFontStyles FontStyle(TFontStyle s) {
    return 1u << s;
}
enum TFontPitch { fpDefault, fpVariable, fpFixed };
const TTypeInfo& FontStylesTypeInfo();
const TTypeInfo& FontPitchTypeInfo();

// Anything whose change a holder wants to hear of (fonts, pens, brushes).
class TGraphicsObject : public TPersistent {
    KVT_CLASS(TGraphicsObject)
  public:
    // Belongs to the holder of the object and not to its value: the Assign methods of font, pen
    // and brush leave it alone when they copy.
    TNotifyEvent OnChange;

  protected:
    // Descendants can override this to react to a change themselves; an override must call the
    // inherited method if OnChange is still to fire.
    virtual void Changed();
};

// The default font of the system: "宋体" at 9 points, character set GB2312.
inline constexpr const char* DefaultFontName = "宋体";
// At 96 dots per inch this is a Height of -12.
inline constexpr int DefaultFontSize = 9;

// A font description made of values only. The size is kept in points, and the pixel height is
// worked out from it on demand, so the two cannot drift apart.
class TFont : public TGraphicsObject {
    KVT_CLASS(TFont)
  public:
    TFont();

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    // Size in points; Height in pixels at 96 dots per inch, negative for the character height.
    int Size() const { return FSize; }
    void SetSize(int size);
    int Height() const;
    void SetHeight(int height);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset charset);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);
    // Height and SetHeight have the same 96 written into their arithmetic, so a different
    // resolution has to be changed there as well.
    int PixelsPerInch() const { return 96; }

    void Assign(const TPersistent* source) override;
    bool operator==(const TFont& other) const;

  private:
    // The initial values are set without the setters, so constructing a font notifies nobody.
    std::string FName = DefaultFontName;
    int FSize = DefaultFontSize;
    TFontCharset FCharset = GB2312_CHARSET;
    // A system index, so the default text colour depends on the colour table in force when it is
    // resolved.
    TColor FColor = clWindowText;
    // No bit set means plain text.
    TFontStyles FStyle = 0;
    TFontPitch FPitch = fpDefault;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// The values count from pmBlack = 0 to pmNotXor = 15, and the name list of PenModeTypeInfo follows
// the same order.
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
// The order must match the name list of BrushStyleTypeInfo, in which bsClear is the second name
// and has the value 1.
enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
const TTypeInfo& PenStyleTypeInfo();
const TTypeInfo& PenModeTypeInfo();
const TTypeInfo& BrushStyleTypeInfo();

// Starts as a solid black line, one pixel wide, drawn in copy mode.
class TPen : public TGraphicsObject {
    KVT_CLASS(TPen)
  public:
    TPen() = default;
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode mode);
    void Assign(const TPersistent* source) override;

  private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

// Colour and style are not fully independent: a new colour makes a clear brush solid. Code that
// sets both must therefore set the style last if the brush is to end up clear.
class TBrush : public TGraphicsObject {
    KVT_CLASS(TBrush)
  public:
    TBrush() = default;
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style);
    void Assign(const TPersistent* source) override;

  private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

}  // namespace kvt
