/*
 * Draws the tabs of a page control. The constructor switches owner drawing on, and DrawTab hands a
 * tab to OnDrawTab when that is set, or else fills it and writes the page caption.
 */
#include "controls/ExtPage.h"

#include "ui/Canvas.h"

namespace kvt {

const TClassInfo& TExtPageControl::StaticClassInfo() {
    static const TClassInfo info("TExtPageControl", &TPageControl::StaticClassInfo(),
                                 DescribeClass<TExtPageControl>([](TClassBuilder<TExtPageControl>& c) {
                                     c.Creatable();
                                     c.Event("OnDrawTab", "TDrawTabEvent", &TExtPageControl::OnDrawTab);
                                 }));
    return info;
}

TExtPageControl::TExtPageControl(TComponent* owner) : TPageControl(owner) {
    SetOwnerDraw(true);
}

void TExtPageControl::DrawTab(int tabIndex, const TRect& rect, bool active) {
    if (OnDrawTab) {
        OnDrawTab(this, tabIndex, rect, active);
        return;
    }
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    TRect r = rect;
    TFontStyles style = canvas->Font()->Style();
    if (active) {
        // An active tab of 80 x 20 at (0, 0) is filled from (2, 2) to (78, 18).
        r = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
        canvas->Font()->SetColor(clCaptionText);
        canvas->Font()->SetStyle(style | FontStyle(fsBold));
        canvas->Brush()->SetColor(clActiveCaption);
    } else {
        canvas->Font()->SetColor(clInactiveCaptionText);
        // Bold is removed explicitly because the canvas font may still carry it from an active tab
        // drawn before.
        canvas->Font()->SetStyle(style & ~FontStyle(fsBold));
        canvas->Brush()->SetColor(clInactiveCaption);
    }
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
    // Done after the fill, so only the caption moves down.
    if (!active) r.Top += 2;
    TTabSheet* page = PageForTab(tabIndex);
    if (!page) return;
    canvas->Brush()->SetStyle(bsClear);
    canvas->DrawText(page->Caption(), r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

}  // namespace kvt
