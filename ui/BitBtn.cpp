/*
 * Gives a button a predefined role and a glyph. SetKind translates the kind into the inherited
 * button properties (default, cancel, caption, modal result) using the two lookup functions, so
 * the ordinary button code does the work on a click. Only bkClose needs a path of its own in
 * Click. The layout setters store a value and invalidate, and Paint later hands the current state
 * to the glyph to draw.
 */
#include "ui/BitBtn.h"

#include "ui/Forms.h"

namespace kvt {

const TTypeInfo& BitBtnKindTypeInfo() {
    static const TTypeInfo t{"TBitBtnKind",
                             tkEnumeration,
                             {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                              "bkRetry", "bkIgnore", "bkAll"},
                             nullptr};
    return t;
}

// bkClose gives mrNone because Click closes the form directly; bkHelp and bkCustom end no modal
// form either.
int BitBtnModalResult(TBitBtnKind kind) {
    switch (kind) {
        case bkOK:
            return mrOk;
        case bkCancel:
            return mrCancel;
        case bkYes:
            return mrYes;
        case bkNo:
            return mrNo;
        case bkAbort:
            return mrAbort;
        case bkRetry:
            return mrRetry;
        case bkIgnore:
            return mrIgnore;
        case bkAll:
            return mrAll;
        case bkCustom:
        case bkHelp:
        case bkClose:
            break;
    }
    return mrNone;
}

// The ampersand marks the access key. bkCustom has no caption of its own, and SetKind does not ask
// for one.
std::string BitBtnCaption(TBitBtnKind kind) {
    switch (kind) {
        case bkOK:
            return "OK";
        case bkCancel:
            return "Cancel";
        case bkHelp:
            return "&Help";
        case bkYes:
            return "&Yes";
        case bkNo:
            return "&No";
        case bkClose:
            return "&Close";
        case bkAbort:
            return "Abort";
        case bkRetry:
            return "&Retry";
        case bkIgnore:
            return "&Ignore";
        case bkAll:
            return "&All";
        case bkCustom:
            break;
    }
    return "";
}

const TClassInfo& TBitBtn::StaticClassInfo() {
    static const TClassInfo info(
        "TBitBtn", &TButton::StaticClassInfo(), DescribeClass<TBitBtn>([](TClassBuilder<TBitBtn>& c) {
            c.Creatable();
            c.Object("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
            c.Enum("Kind", BitBtnKindTypeInfo(), &TBitBtn::Kind, &TBitBtn::SetKind);
            c.Enum("Layout", ButtonLayoutTypeInfo(), &TBitBtn::Layout, &TBitBtn::SetLayout);
            c.Integer("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin);
            c.Integer("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, NumGlyphsTypeInfo());
            c.Integer("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing);
        }));
    return info;
}

// The callback captures this, which is sound because the glyph is a member and goes away with the
// button.
TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), FGlyph([this] { Invalidate(); }) {}

// Going from bkOK to bkNo turns Default off and Cancel on, and sets "&No" and mrNo. Switching to
// bkCustom keeps whatever the former kind had set and changes only FKind.
void TBitBtn::SetKind(TBitBtnKind kind) {
    if (kind == FKind) return;
    if (kind != bkCustom) {
        SetDefault(kind == bkOK || kind == bkYes);
        SetCancel(kind == bkCancel || kind == bkNo);
        // A caption read from the resource wins over the kind's.
        if (!IsLoading() || Caption().empty() || Caption() == Name()) SetCaption(BitBtnCaption(kind));
        SetModalResult(BitBtnModalResult(kind));
    }
    FKind = kind;
    PeerPropertyChanged("Kind");
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout layout) {
    if (layout == FLayout) return;
    FLayout = layout;
    Invalidate();
}

void TBitBtn::SetMargin(int value) {
    // Limited before the comparison, so setting -5 when the margin is already -1 causes no
    // repaint.
    if (value < -1) value = -1;
    if (value == FMargin) return;
    FMargin = value;
    Invalidate();
}

void TBitBtn::SetSpacing(int value) {
    // Follows the same rule as SetMargin: -1 is the lowest value kept.
    if (value < -1) value = -1;
    if (value == FSpacing) return;
    FSpacing = value;
    Invalidate();
}

// Reads caption, font and state at drawing time, so nothing is cached here that a setter would
// have to refresh.
void TBitBtn::Paint(TCanvas& canvas) const {
    FGlyph.Draw(canvas, ClientRect(), Caption(), *Font(), FLayout, FMargin, FSpacing, State());
}

void TBitBtn::Click() {
    // A close button asks its form to close and then calls TButtonControl::Click, passing over
    // TButton::Click. Without a parent form it behaves like any other button.
    if (FKind == bkClose) {
        if (TCustomForm* form = GetParentForm()) {
            form->Close();
            TButtonControl::Click();
            return;
        }
    }
    TButton::Click();
}

}  // namespace kvt
