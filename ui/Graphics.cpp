/*
 * Gives the numbers for colours, cursors and character sets their names, describes the related
 * types for the property system, and implements the fonts, pens and brushes that hold such values.
 * The name tables and type records are function-local statics built on first use, so class
 * descriptions can refer to them without relying on initialisation order between translation
 * units. A setter of a graphics object compares, stores the new value and then calls Changed,
 * which fires OnChange; setting the current value is silent. Assign writes the fields directly, so
 * a copy notifies once at most and not once per field.
 */
#include "ui/Graphics.h"

#include <cstdio>

#include "platform/SysUtils.h"

namespace kvt {

// The numbers in this table are all different, which keeps the way from number to name
// unambiguous. clLtGray and clDkGray have the values of clSilver and clGray and therefore get no
// entry of their own.
const TIdentMap& ColorIdents() {
    static const TIdentMap map = {
        {clBlack, "clBlack"},
        {clMaroon, "clMaroon"},
        {clGreen, "clGreen"},
        {clOlive, "clOlive"},
        {clNavy, "clNavy"},
        {clPurple, "clPurple"},
        {clTeal, "clTeal"},
        {clGray, "clGray"},
        {clSilver, "clSilver"},
        {clRed, "clRed"},
        {clLime, "clLime"},
        {clYellow, "clYellow"},
        {clBlue, "clBlue"},
        {clFuchsia, "clFuchsia"},
        {clAqua, "clAqua"},
        {clWhite, "clWhite"},
        {clMoneyGreen, "clMoneyGreen"},
        {clSkyBlue, "clSkyBlue"},
        {clCream, "clCream"},
        {clMedGray, "clMedGray"},
        {clScrollBar, "clScrollBar"},
        {clBackground, "clBackground"},
        {clActiveCaption, "clActiveCaption"},
        {clInactiveCaption, "clInactiveCaption"},
        {clMenu, "clMenu"},
        {clWindow, "clWindow"},
        {clWindowFrame, "clWindowFrame"},
        {clMenuText, "clMenuText"},
        {clWindowText, "clWindowText"},
        {clCaptionText, "clCaptionText"},
        {clActiveBorder, "clActiveBorder"},
        {clInactiveBorder, "clInactiveBorder"},
        {clAppWorkSpace, "clAppWorkSpace"},
        {clHighlight, "clHighlight"},
        {clHighlightText, "clHighlightText"},
        {clBtnFace, "clBtnFace"},
        {clBtnShadow, "clBtnShadow"},
        {clGrayText, "clGrayText"},
        {clBtnText, "clBtnText"},
        {clInactiveCaptionText, "clInactiveCaptionText"},
        {clBtnHighlight, "clBtnHighlight"},
        {cl3DDkShadow, "cl3DDkShadow"},
        {cl3DLight, "cl3DLight"},
        {clInfoText, "clInfoText"},
        {clInfoBk, "clInfoBk"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
    };
    return map;
}

// The keys run from 0 down to -22; -5 has no entry, so it has no name to be written under.
const TIdentMap& CursorIdents() {
    static const TIdentMap map = {
        {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
        {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
        {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
        {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
        {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
        {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
        {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
        {crSizeAll, "crSizeAll"},
    };
    return map;
}

// Sets without a constant in the header are keyed by their bare number, so a name can be known
// here that has no C++ constant.
const TIdentMap& CharsetIdents() {
    static const TIdentMap map = {
        {ANSI_CHARSET, "ANSI_CHARSET"},
        {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
        {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
        {77, "MAC_CHARSET"},
        {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
        {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
        {130, "JOHAB_CHARSET"},
        {GB2312_CHARSET, "GB2312_CHARSET"},
        {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
        {161, "GREEK_CHARSET"},
        {162, "TURKISH_CHARSET"},
        {177, "HEBREW_CHARSET"},
        {178, "ARABIC_CHARSET"},
        {186, "BALTIC_CHARSET"},
        {204, "RUSSIAN_CHARSET"},
        {222, "THAI_CHARSET"},
        {238, "EASTEUROPE_CHARSET"},
        {OEM_CHARSET, "OEM_CHARSET"},
    };
    return map;
}

namespace {
// The record keeps a pointer to idents, so the map must live as long as the record does; the
// callers pass function-local statics. The record is allocated once per caller and not deleted,
// which keeps the returned reference valid for the rest of the run.
const TTypeInfo& IntType(const char* name, const TIdentMap& idents) {
    // Each caller keeps its own static; registering makes the map findable by type name.
    auto* t = new TTypeInfo{name, tkInteger, {}, &idents};
    RegisterIntegerConsts(*t);
    return *t;
}
}  // namespace

// The static reference makes IntType run once, on the first call. Registration by type name
// happens at that moment and not at program start.
const TTypeInfo& ColorTypeInfo() {
    static const TTypeInfo& t = IntType("TColor", ColorIdents());
    return t;
}
const TTypeInfo& CursorTypeInfo() {
    static const TTypeInfo& t = IntType("TCursor", CursorIdents());
    return t;
}
const TTypeInfo& CharsetTypeInfo() {
    static const TTypeInfo& t = IntType("TFontCharset", CharsetIdents());
    return t;
}
// The names stand in the order of TFontStyle, so position n names bit n: the value 5 has bits 0
// and 2 set, which are fsBold and fsUnderline. A new style must be added at the same place in both
// lists.
const TTypeInfo& FontStylesTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TFontStyles", tkSet, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return t;
}
const TTypeInfo& FontPitchTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TFontPitch", tkEnumeration, {"fpDefault", "fpVariable", "fpFixed"});
    return t;
}
const TTypeInfo& PenStyleTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TPenStyle", tkEnumeration,
                     {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
    return t;
}
// Names are matched to values by position: pmCopy is the fifth name and has the value 4.
// Reordering this list or the enumeration alone would give the modes wrong names.
const TTypeInfo& PenModeTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TPenMode", tkEnumeration,
                     {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                      "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask",
                      "pmNotMask", "pmXor", "pmNotXor"});
    return t;
}
const TTypeInfo& BrushStyleTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("TBrushStyle", tkEnumeration,
                                            {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                             "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"});
    return t;
}

bool ColorToIdent(TColor color, std::string& ident) {
    return IntToIdent(ColorIdents(), color, ident);
}

// Returns false for an unknown name and leaves color as it was, so a caller may preset a fallback.
bool IdentToColor(std::string_view ident, TColor& color) {
    int v = 0;
    if (!IdentToInt(ColorIdents(), ident, v)) return false;
    color = v;
    return true;
}

std::string ColorToString(TColor color) {
    std::string ident;
    if (ColorToIdent(color, ident)) return ident;
    char buf[16];
    // The cast to unsigned makes a negative system value print as eight plain digits: an unnamed
    // 0x80000019 becomes "$80000019". With the dollar sign and the terminator that is 10
    // characters, within the buffer.
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
    return buf;
}

// Tries a colour name first, then "$" with hexadecimal digits, and leaves the rest to StrToInt.
// Surrounding blanks are trimmed before any of these, so they count neither as part of a name nor
// towards the digit limit.
TColor StringToColor(std::string_view text) {
    std::string s = Trim(text);
    TColor c = 0;
    if (IdentToColor(s, c)) return c;
    if (!s.empty() && s[0] == '$') {
        std::uint32_t v = 0;
        // A lone "$" has no digits, and more than eight would push the first ones out of the
        // 32-bit value. Both are refused before the loop starts.
        if (s.size() == 1 || s.size() > 9) throw EConvertError("'" + s + "' is not a valid integer value");
        for (std::size_t i = 1; i < s.size(); ++i) {
            char ch = s[i];
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (d < 0) throw EConvertError("'" + s + "' is not a valid integer value");
            // Each digit moves the earlier ones up by four bits: "$FF" gives 15, then 15 * 16 + 15
            // = 255, which is clRed.
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        // Eight digits can set the top bit, so the value is built unsigned and turned into the
        // signed type last: "$80000005" comes out as clWindow.
        return static_cast<TColor>(v);
    }
    // Empty text also arrives here, since it is neither a name nor starts with "$".
    return StrToInt(s);
}

// ---- graphics objects -------------------------------------------------------------------------

const TClassInfo& TGraphicsObject::StaticClassInfo() {
    static const TClassInfo info("TGraphicsObject", &TPersistent::StaticClassInfo(),
                                 DescribeClass<TGraphicsObject>([](TClassBuilder<TGraphicsObject>& c) {
                                     c.Event("OnChange", "TNotifyEvent", &TGraphicsObject::OnChange);
                                 }));
    return info;
}

// Runs the handler inside the call that made the change. The setters store first and call this
// last, so a handler that reads the object sees the new value.
void TGraphicsObject::Changed() {
    OnChange(this);
}

const TClassInfo& TFont::StaticClassInfo() {
    static const TClassInfo info(
        "TFont", &TGraphicsObject::StaticClassInfo(), DescribeClass<TFont>([](TClassBuilder<TFont>& c) {
            c.Integer("Charset", &TFont::Charset, &TFont::SetCharset, CharsetTypeInfo());
            c.Integer("Color", &TFont::Color, &TFont::SetColor, ColorTypeInfo());
            // Height and Size are two views of the one field FSize, so when both are written the
            // later one decides.
            c.Integer("Height", &TFont::Height, &TFont::SetHeight);
            c.String("Name", &TFont::Name, &TFont::SetName);
            c.Enum("Pitch", FontPitchTypeInfo(), &TFont::Pitch, &TFont::SetPitch);
            c.Integer("Size", &TFont::Size, &TFont::SetSize);
            c.Set("Style", FontStylesTypeInfo(), &TFont::Style, &TFont::SetStyle);
        }));
    return info;
}

TFont::TFont() = default;

void TFont::SetName(const std::string& name) {
    // An empty name is ignored and the font keeps the name it has, so a font cannot lose its name
    // through this setter.
    if (name.empty() || name == FName) return;
    FName = name;
    Changed();
}

void TFont::SetSize(int size) {
    if (size == FSize) return;
    FSize = size;
    Changed();
}

int TFont::Height() const {
    // Points to pixels at 96 dots per inch, rounded; negative: the character height.
    int px = (FSize * 96 + (FSize >= 0 ? 36 : -36)) / 72;
    return -px;
}

// The sign is dropped, so 12 and -12 both give (864 + 48) / 96 = 9 points. Only whole points are
// stored, so a height may read back differently: -14 becomes 11 points, which Height reports as
// -15.
void TFont::SetHeight(int height) {
    int px = height < 0 ? -height : height;
    SetSize((px * 72 + 48) / 96);
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == FCharset) return;
    FCharset = charset;
    Changed();
}

// A system colour is stored as its index value and not resolved to red, green and blue here.
void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

// The given set replaces the old one as a whole; to add one style, combine its bit with the
// current Style first.
void TFont::SetStyle(TFontStyles style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == FPitch) return;
    FPitch = pitch;
    Changed();
}

void TFont::Assign(const TPersistent* source) {
    if (source && source->Is<TFont>()) {
        const auto* f = static_cast<const TFont*>(source);
        // Equal fonts end here without a notification, which also covers assigning a font to
        // itself.
        if (*this == *f) return;
        FName = f->FName;
        FSize = f->FSize;
        FCharset = f->FCharset;
        FColor = f->FColor;
        FStyle = f->FStyle;
        FPitch = f->FPitch;
        // Comes after all the fields are copied, so a handler never sees a mixture of the old and
        // the new font. OnChange itself is not copied; the target keeps its own listener.
        Changed();
        return;
    }
    // Null and objects that are not fonts are handed to the base class.
    TPersistent::Assign(source);
}

// Compares the drawing attributes only. OnChange is left out, so two fonts with different
// listeners can be equal.
bool TFont::operator==(const TFont& o) const {
    return FName == o.FName && FSize == o.FSize && FCharset == o.FCharset && FColor == o.FColor &&
           FStyle == o.FStyle && FPitch == o.FPitch;
}

const TClassInfo& TPen::StaticClassInfo() {
    static const TClassInfo info("TPen", &TGraphicsObject::StaticClassInfo(),
                                 DescribeClass<TPen>([](TClassBuilder<TPen>& c) {
                                     c.Integer("Color", &TPen::Color, &TPen::SetColor, ColorTypeInfo());
                                     c.Enum("Mode", PenModeTypeInfo(), &TPen::Mode, &TPen::SetMode);
                                     c.Enum("Style", PenStyleTypeInfo(), &TPen::Style, &TPen::SetStyle);
                                     c.Integer("Width", &TPen::Width, &TPen::SetWidth);
                                 }));
    return info;
}

void TPen::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}
// The width is stored as given, with no limit applied.
void TPen::SetWidth(int width) {
    if (width == FWidth) return;
    FWidth = width;
    Changed();
}
void TPen::SetStyle(TPenStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}
void TPen::SetMode(TPenMode mode) {
    if (mode == FMode) return;
    FMode = mode;
    Changed();
}
// Unlike TFont::Assign there is no test for equality, so assigning an identical pen still
// notifies. The copy bypasses the setters to give one notification for the four fields.
void TPen::Assign(const TPersistent* source) {
    if (source && source->Is<TPen>()) {
        const auto* p = static_cast<const TPen*>(source);
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

const TClassInfo& TBrush::StaticClassInfo() {
    static const TClassInfo info("TBrush", &TGraphicsObject::StaticClassInfo(),
                                 DescribeClass<TBrush>([](TClassBuilder<TBrush>& c) {
                                     c.Integer("Color", &TBrush::Color, &TBrush::SetColor, ColorTypeInfo());
                                     c.Enum("Style", BrushStyleTypeInfo(), &TBrush::Style, &TBrush::SetStyle);
                                 }));
    return info;
}

void TBrush::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    // A clear brush that receives a new colour becomes solid, and one notification covers both
    // changes. The rule applies only when the colour really changes: giving a clear white brush
    // clWhite returns earlier and leaves it clear.
    if (FStyle == bsClear) FStyle = bsSolid;
    Changed();
}
void TBrush::SetStyle(TBrushStyle style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}
void TBrush::Assign(const TPersistent* source) {
    if (source && source->Is<TBrush>()) {
        const auto* b = static_cast<const TBrush*>(source);
        // The fields are written directly because SetColor could turn a clear brush solid; this
        // way a clear source arrives clear, together with its colour.
        FColor = b->FColor;
        FStyle = b->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

}  // namespace kvt
