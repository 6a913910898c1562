/*
 * Implements a bar that shows either one simple text or a row of panels. Panel setters report
 * through Changed, and TStatusPanels::Update passes collection updates on to the bar, which
 * informs its peer and repaints. The bar owns the collection, while the collection keeps a plain
 * pointer back, so teardown has to respect that link. Paint takes each panel's place from
 * PanelRect, which derives it from the widths, so no positions are stored.
 */
#include "ui/StatusBar.h"

#include <algorithm>

#include "ui/Canvas.h"
#include "ui/WidgetSet.h"

namespace kvt {

const TTypeInfo& StatusPanelBevelTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TStatusPanelBevel", tkEnumeration, {"pbNone", "pbLowered", "pbRaised"});
    return t;
}
const TTypeInfo& StatusPanelStyleTypeInfo() {
    static const TTypeInfo t = MakeTypeInfo("TStatusPanelStyle", tkEnumeration, {"psText", "psOwnerDraw"});
    return t;
}

// ---- TStatusPanel -----------------------------------------------------------------------------

const TClassInfo& TStatusPanel::StaticClassInfo() {
    using P = TStatusPanel;
    static const TClassInfo info(
        "TStatusPanel", &TCollectionItem::StaticClassInfo(), DescribeClass<P>([](TClassBuilder<P>& c) {
            c.Enum("Alignment", AlignmentTypeInfo(), &P::Alignment, &P::SetAlignment);
            c.Enum("Bevel", StatusPanelBevelTypeInfo(), &P::Bevel, &P::SetBevel);
            c.Enum("Style", StatusPanelStyleTypeInfo(), &P::Style, &P::SetStyle);
            c.String("Text", &P::Text, &P::SetText);
            c.Integer("Width", &P::Width, &P::SetWidth);
        }));
    return info;
}

TStatusPanel::TStatusPanel(TCollection* collection) : TCollectionItem(collection) {}

void TStatusPanel::SetText(const std::string& text) {
    if (text == FText) return;
    FText = text;
    // Text affects this panel alone, so false is passed; SetWidth passes true because a new width
    // shifts the panels after it.
    Changed(false);
}

void TStatusPanel::SetWidth(int width) {
    // Negative widths become 0, which keeps the running sum in PanelRect from going backwards.
    width = std::max(width, 0);
    if (width == FWidth) return;
    FWidth = width;
    Changed(true);
}

// Unlike SetText and SetWidth, the setters for alignment, bevel and style report a change even
// when the value is the same.
void TStatusPanel::SetAlignment(TAlignment a) {
    FAlignment = a;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel b) {
    FBevel = b;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle s) {
    FStyle = s;
    Changed(false);
}

std::string TStatusPanel::DisplayName() const {
    // A panel without text falls back to the name the base class gives it.
    return FText.empty() ? TCollectionItem::DisplayName() : FText;
}

void TStatusPanel::Assign(const TPersistent* source) {
    if (source && source->Is<TStatusPanel>()) {
        const auto* s = static_cast<const TStatusPanel*>(source);
        // The fields are copied directly rather than through the setters, so the whole copy ends
        // in one Changed call instead of five. True is passed because the width may differ.
        FText = s->FText;
        FWidth = s->FWidth;
        FAlignment = s->FAlignment;
        FBevel = s->FBevel;
        FStyle = s->FStyle;
        Changed(true);
        return;
    }
    // Any other source, including null, is left to the base class.
    TCollectionItem::Assign(source);
}

// ---- TStatusPanels ----------------------------------------------------------------------------

const TClassInfo& TStatusPanels::StaticClassInfo() {
    // The empty description adds no properties to those of TCollection.
    static const TClassInfo info("TStatusPanels", &TCollection::StaticClassInfo(), TClassDescription{});
    return info;
}

// The lambda is the factory with which the collection makes its items, so they are TStatusPanel
// objects, and the casts and typed access elsewhere rely on that. FOwner does not own the bar.
TStatusPanels::TStatusPanels(TStatusBar* owner)
    : TCollection(
          TStatusPanel::StaticClassInfo(), [](TCollection* c) { return new TStatusPanel(c); }, owner),
      FOwner(owner) {}

void TStatusPanels::Update(TCollectionItem* item) {
    TCollection::Update(item);
    // A bar that is being destroyed must not be asked to repaint or to talk to its peer, which
    // removing panels during teardown could otherwise cause.
    if (FOwner && !FOwner->IsDestroying()) {
        FOwner->PeerPropertyChanged("Panels");
        FOwner->Invalidate();
    }
}

// ---- TStatusBar -------------------------------------------------------------------------------

const TClassInfo& TStatusBar::StaticClassInfo() {
    using S = TStatusBar;
    static const TClassInfo info("TStatusBar", &TCustomControl::StaticClassInfo(),
                                 DescribeClass<S>([](TClassBuilder<S>& c) {
                                     c.Creatable();
                                     c.Boolean("AutoHint", &S::AutoHint, &S::SetAutoHint);
                                     c.Object("Panels", &S::Panels, &S::SetPanels);
                                     c.Boolean("SimplePanel", &S::SimplePanel, &S::SetSimplePanel);
                                     c.String("SimpleText", &S::SimpleText, &S::SetSimpleText);
                                     c.Boolean("SizeGrip", &S::SizeGrip, &S::SetSizeGrip);
                                     c.Event("OnDrawPanel", "TDrawPanelEvent", &S::OnDrawPanel);
                                     c.Event("OnHint", "TNotifyEvent", &S::OnHint);
                                 }));
    return info;
}

TStatusBar::TStatusBar(TComponent* owner)
    : TCustomControl(owner), FPanels(std::make_unique<TStatusPanels>(this)) {
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
    SetColor(clBtnFace);
}

TStatusBar::~TStatusBar() {
    // The panels are released in the destructor body, while the bar's other members still exist,
    // because Update can reach back through FOwner.
    FPanels.reset();
}

void TStatusBar::SetSimplePanel(bool value) {
    if (value == FSimplePanel) return;
    FSimplePanel = value;
    // The peer is told by property name, and Invalidate repaints what the bar draws itself.
    PeerPropertyChanged("SimplePanel");
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& text) {
    if (text == FSimpleText) return;
    FSimpleText = text;
    PeerPropertyChanged("SimpleText");
    Invalidate();
}

void TStatusBar::SetSizeGrip(bool value) {
    FSizeGrip = value;
    Invalidate();
}

// The last panel takes the rest of the bar but never less than its own width. With widths 50, 80
// and 60 in a client width of 300, the last starts at 130 and is 170 wide; at 150 it keeps 60 and
// runs past the edge. An index out of range gives an empty rectangle.
TRect TStatusBar::PanelRect(int index) const {
    if (index < 0 || index >= FPanels->Count()) return {};
    int x = 0;
    for (int i = 0; i < index; ++i) x += FPanels->Items(i)->Width();
    int w = index == FPanels->Count() - 1 ? std::max(ClientWidth() - x, FPanels->Items(index)->Width())
                                          : FPanels->Items(index)->Width();
    return Bounds(x, 0, w, ClientHeight());
}

void TStatusBar::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->SetFont(Font());
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    // Simple mode leaves the panels in the collection untouched and just does not draw them.
    if (FSimplePanel) {
        TRect r = ClientRect();
        r.Left += 2;
        canvas->DrawText(FSimpleText, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return;
    }
    for (int i = 0; i < FPanels->Count(); ++i) {
        TStatusPanel* panel = FPanels->Items(i);
        TRect r = PanelRect(i);
        if (panel->Style() == psOwnerDraw) {
            // The handler receives the full panel rectangle and draws the content; the background
            // is already filled.
            OnDrawPanel(this, panel, r);
            continue;
        }
        unsigned align = panel->Alignment() == taRightJustify ? DT_RIGHT
                         : panel->Alignment() == taCenter     ? DT_CENTER
                                                              : DT_LEFT;
        // Two pixels are kept free on each side: a panel from 50 to 130 has its text between 52
        // and 128.
        TRect text = Rect(r.Left + 2, r.Top, r.Right - 2, r.Bottom);
        canvas->DrawText(panel->Text(), text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

}  // namespace kvt
