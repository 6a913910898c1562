/*
 * Keeps one of three states in FState and paints the matching picture, the caption and the focus
 * frame. User input goes through Toggle, which asks NextCheckBoxState for the next state, and
 * SetState, which stores it, tells the peer and asks for a repaint. Paint takes its positions from
 * CaptionRect, GlyphCellRect and GlyphOrigin, which compute them afresh from the current state,
 * font and size, so no layout is stored.
 */
#include "controls/BtChkBox.h"

#include <algorithm>

#include "controls/CheckGlyphs.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"

namespace kvt {
namespace {
// Indexed by TCheckBoxState, like FGlyphs and FNumGlyphs, so the order must follow the values of
// that enum.
const char* const kResourceNames[3] = {"UNCHECKED", "CHECKED", "GRAYED"};
}

const TTypeInfo& LeftRightTypeInfo() {
    static const TTypeInfo info{"TLeftRight", tkEnumeration, {"taLeftJustify", "taRightJustify"}};
    return info;
}

const TClassInfo& TBitCheckBox::StaticClassInfo() {
    static const TClassInfo info(
        "TBitCheckBox", &TCustomControl::StaticClassInfo(),
        DescribeClass<TBitCheckBox>([](TClassBuilder<TBitCheckBox>& c) {
            c.Creatable();
            c.Enum("Alignment", LeftRightTypeInfo(), &TBitCheckBox::Alignment, &TBitCheckBox::SetAlignment);
            c.Boolean("AllowGrayed", &TBitCheckBox::AllowGrayed, &TBitCheckBox::SetAllowGrayed);
            c.String("Caption", &TBitCheckBox::Caption, &TBitCheckBox::SetCaption);
            c.Boolean("Checked", &TBitCheckBox::Checked, &TBitCheckBox::SetChecked);
            c.Enum("State", CheckBoxStateTypeInfo(), &TBitCheckBox::State, &TBitCheckBox::SetState);
            c.Object("CheckedGlyph", &TBitCheckBox::CheckedGlyph, &TBitCheckBox::SetCheckedGlyph);
            c.Object("UncheckedGlyph", &TBitCheckBox::UncheckedGlyph, &TBitCheckBox::SetUncheckedGlyph);
            c.Object("GrayedGlyph", &TBitCheckBox::GrayedGlyph, &TBitCheckBox::SetGrayedGlyph);
            c.Integer("CheckedNumGlyphs", &TBitCheckBox::CheckedNumGlyphs,
                      &TBitCheckBox::SetCheckedNumGlyphs);
            c.Integer("UncheckedNumGlyphs", &TBitCheckBox::UncheckedNumGlyphs,
                      &TBitCheckBox::SetUncheckedNumGlyphs);
            c.Integer("GrayedNumGlyphs", &TBitCheckBox::GrayedNumGlyphs, &TBitCheckBox::SetGrayedNumGlyphs);
            c.Message(CM_DIALOGCHAR, &TBitCheckBox::CMDialogChar);
            c.Message(WM_LBUTTONDBLCLK, &TBitCheckBox::WMLButtonDblClk);
        }));
    return info;
}

TBitCheckBox::TBitCheckBox(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
    // A double click is two clicks.
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
    for (int s = 0; s < 3; ++s) FGlyphs[s] = LoadCheckResource(kResourceNames[s]);
}

// Defined here because the header only forward-declares TBitmap, and unique_ptr needs the complete
// type to delete it.
TBitCheckBox::~TBitCheckBox() = default;

void TBitCheckBox::SetAlignment(TAlignment value) {
    if (value != taLeftJustify) value = taRightJustify;
    if (value == FAlignment) return;
    FAlignment = value;
    Invalidate();
}

void TBitCheckBox::SetState(TCheckBoxState value) {
    if (value == FState) return;
    FState = value;
    PeerPropertyChanged("State");
    Invalidate();
}

void TBitCheckBox::SetGlyph(TCheckBoxState state, const TBitmap* glyph) {
    if (glyph && !glyph->Empty()) {
        // The copy is finished before the old picture is released, so passing the control's own
        // current glyph works too.
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(glyph);
        FGlyphs[state] = std::move(copy);
    } else {
        FGlyphs[state] = LoadCheckResource(kResourceNames[state]);
    }
    const TBitmap* b = FGlyphs[state].get();
    // A strip of square images tells its own count: 32 x 16 gives 2, 16 x 16 gives 1, and 64 x 16
    // gives 4, cut to 2. Other widths leave the count alone.
    if (b && b->Height() > 0 && b->Width() % b->Height() == 0)
        FNumGlyphs[state] = std::clamp(b->Width() / b->Height(), 1, 2);
    Invalidate();
}

void TBitCheckBox::SetNumGlyphs(TCheckBoxState state, int value) {
    // At least 1, because GlyphCellRect divides by this count.
    value = std::clamp(value, 1, 2);
    if (value == FNumGlyphs[state]) return;
    FNumGlyphs[state] = value;
    Invalidate();
}

void TBitCheckBox::Toggle() {
    SetState(NextCheckBoxState(FState, FAllowGrayed));
}

void TBitCheckBox::Click() {
    // Toggling first lets a click handler read the new state. The focus test comes last, since a
    // handler may have disabled the control.
    Toggle();
    TCustomControl::Click();
    if (CanFocus()) SetFocus();
}

void TBitCheckBox::KeyPress(char32_t& key) {
    if (key != U' ') return;
    key = 0;
    Click();
}

void TBitCheckBox::CMDialogChar(TMessage& m) {
    if (!IsAccel(static_cast<char32_t>(m.WParam), Caption())) return;
    if (!Enabled() || !CanFocus()) return;
    SetFocus();
    // Toggles only when the focus really arrived, yet the key counts as handled either way; the
    // early returns above leave m.Result alone.
    if (Focused()) Toggle();
    m.Result = 1;
}

void TBitCheckBox::WMLButtonDblClk(TMessage& m) {
    // Reported as the second click's press.
    TMessage down = m;
    down.Msg = WM_LBUTTONDOWN;
    Dispatch(down);
    m.Result = down.Result;
}

void TBitCheckBox::EnabledChanged() {
    TCustomControl::EnabledChanged();
    Invalidate();
}
void TBitCheckBox::TextChanged() {
    TCustomControl::TextChanged();
    Invalidate();
}
void TBitCheckBox::FontChanged() {
    TCustomControl::FontChanged();
    Invalidate();
}
void TBitCheckBox::FocusGained() {
    Invalidate();
}
void TBitCheckBox::FocusLost() {
    Invalidate();
}

TRect TBitCheckBox::GlyphCellRect() const {
    const TBitmap* b = FGlyphs[FState].get();
    if (!b || b->Empty()) return Rect(0, 0, 0, 0);
    const int n = FNumGlyphs[FState];
    const int w = b->Width() / n;
    // The second image is the disabled one. In a 32 x 16 strip with count 2 it gives the cell (16,
    // 0) to (32, 16); with count 1 the same image serves both cases.
    const int index = (!EnabledInParents() && n >= 2) ? 1 : 0;
    return Rect(index * w, 0, index * w + w, b->Height());
}

TPoint TBitCheckBox::GlyphOrigin() const {
    const TBitmap* b = FGlyphs[FState].get();
    const TRect cell = GlyphCellRect();
    const TRect client = ClientRect();
    // Right-justified refers to the caption, so the picture then stands at the left edge. A 19 x
    // 14 picture in a 97 x 17 client lands at (0, 1), or at (78, 1) when left-justified.
    const int x = FAlignment == taRightJustify ? 0 : client.Width() - cell.Width();
    const int y = b ? (client.Height() - b->Height()) / 2 : 0;
    return {x, y};
}

TRect TBitCheckBox::CaptionRect() const {
    // A separate canvas keeps the control's own font untouched and lets the measuring run even
    // when Canvas() is null.
    TCanvas measure;
    measure.SetFont(Font());
    if (Canvas()) measure.SetTextMeasurer(&Canvas()->TextMeasurer());
    const TRect client = ClientRect();
    const TRect cell = GlyphCellRect();
    const int textHeight = measure.TextHeight(Caption());
    int width = measure.TextWidth(Caption());
    // The accelerator mark is not drawn.
    if (Caption().find('&') != std::string::npos) width -= measure.TextWidth("&");
    TRect r;
    r.Left = FAlignment == taRightJustify ? cell.Width() + 4 : 1;
    r.Right = r.Left + width;
    // Text 13 high in a client 17 high gives top 0 and bottom 16; the limits below keep a longer
    // or taller caption inside the client.
    r.Top = (client.Height() - textHeight) / 2 - 2;
    r.Bottom = r.Top + textHeight + 3;
    r.Left = std::max(r.Left, client.Left);
    r.Top = std::max(r.Top, client.Top);
    r.Right = std::min(r.Right, client.Right);
    r.Bottom = std::min(r.Bottom, client.Bottom);
    return r;
}

void TBitCheckBox::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    const TRect client = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);

    canvas->SetFont(Font());
    TRect caption = CaptionRect();
    canvas->Brush()->SetStyle(bsClear);
    const unsigned format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    if (EnabledInParents()) {
        TRect r = caption;
        canvas->DrawText(Caption(), r, format);
    } else {
        // The highlight copy, one pixel right and down, must come first so that the gray text
        // covers it and looks engraved.
        TRect shifted = caption;
        shifted.Left += 1;
        shifted.Top += 1;
        shifted.Right += 1;
        shifted.Bottom += 1;
        canvas->Font()->SetColor(clBtnHighlight);
        canvas->DrawText(Caption(), shifted, format);
        canvas->Font()->SetColor(clGrayText);
        TRect r = caption;
        canvas->DrawText(Caption(), r, format);
    }
    if (Focused()) {
        TRect f = caption;
        f.Left = std::max(f.Left - 1, client.Left);
        f.Top = std::max(f.Top - 1, client.Top);
        f.Right += 1;
        f.Bottom = std::min(f.Bottom + 1, client.Bottom);
        canvas->DrawFocusRect(f);
    }

    TBitmap* glyph = FGlyphs[FState].get();
    if (!glyph || glyph->Empty()) return;
    const TRect cell = GlyphCellRect();
    const TPoint at = GlyphOrigin();
    // BrushCopy paints the transparent pixels with the brush, which was set to clear for the text.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->BrushCopy(Bounds(at.X, at.Y, cell.Width(), cell.Height()), glyph, cell,
                      glyph->TransparentColor());
}

}  // namespace kvt
