/*
 * Ties one windowed control to its native widget and holds the work that the kinds of peers share.
 * A kind's constructor hands its widget to Attach, DoSync loads the full state, and later Do calls
 * refresh single parts through the virtual Apply methods. Values are read afresh from FControl, so
 * a call says only what to refresh. FWidget becomes null if Qt deletes the widget first, hence the
 * tests before it is used.
 */
#include "backends/qt/QtPeerCore.h"

#include <QPalette>

#include "backends/qt/QtConvert.h"
#include "backends/qt/QtEventBridge.h"
#include "backends/qt/QtLabelPeer.h"
#include "backends/qt/QtWidgetSet.h"
#include "ui/Forms.h"
#include "ui/Label.h"

namespace kvt {

TQtPeerCore::TQtPeerCore(TQtWidgetSet& widgetSet, TWinControl& control)
    : FWidgetSet(widgetSet), FControl(control) {}

// The control must still exist at this point, since its list of children is read below.
TQtPeerCore::~TQtPeerCore() {
    // Deletes the QLabels while their parent widget is still there.
    FLabels.clear();
    FWidgetSet.Unregister(*this);
    if (!FWidget) return;
    // Children that keep their peers must not go down with this widget.
    for (int i = 0; i < FControl.ControlCount(); ++i)
        if (TQtPeerCore* child = FWidgetSet.PeerOf(*FControl.Controls(i))) child->Detach();
    // Qt deletes what is still parented to the widget, its event filter included; children with a
    // peer were moved out above.
    delete FWidget.data();
}

void TQtPeerCore::Attach(QWidget* widget) {
    FWidget = widget;
    // The model owns the focus: the native widget never takes it on its own (click or Tab).
    widget->setFocusPolicy(Qt::NoFocus);
    widget->installEventFilter(new TQtEventBridge(FControl, this, widget));
    // From here on PeerOf can find this peer, which is how parents and children reach each other's
    // widgets.
    FWidgetSet.Register(*this);
}

QPoint TQtPeerCore::ClientOrigin() const {
    TPoint p = FControl.ClientOffset();
    return {p.X, p.Y};
}

TQtLabelPeer* TQtPeerCore::LabelPeer(const TControl& label) const {
    auto it = FLabels.find(&label);
    return it == FLabels.end() ? nullptr : it->second.get();
}

// Qt shows a widget without a parent as a window of its own, so a control other than a form stays
// hidden until it has one.
bool TQtPeerCore::Placed() const {
    return FWidget && (FControl.Is<TCustomForm>() || FWidget->parentWidget() != nullptr);
}

void TQtPeerCore::PlaceInParent() {
    if (!FWidget || FControl.Is<TCustomForm>()) return;
    TWinControl* parent = FControl.Parent();
    QWidget* target = nullptr;
    if (parent) {
        parent->HandleNeeded();
        if (TQtPeerCore* p = FWidgetSet.PeerOf(*parent)) target = p->Widget();
    }
    // Changing the parent hides the widget, so both callers go on to DoSetVisible. Without a
    // parent peer the target is null and the widget is taken out.
    if (FWidget->parentWidget() != target) FWidget->setParent(target);
}

void TQtPeerCore::Detach() {
    if (!FWidget || FControl.Is<TCustomForm>()) return;
    FWidget->hide();
    FWidget->setParent(nullptr);
}

// The order matters: the parent comes first because a change of parent hides the widget, the
// children are inserted before it is shown, and the focus comes last, when the widget can take it.
void TQtPeerCore::DoSync() {
    if (!FWidget) return;
    PlaceInParent();
    ApplyBounds();
    ApplyFont();
    ApplyColor();
    FWidget->setEnabled(FControl.Enabled());
    ApplyText();
    ApplyProperties();
    for (int i = 0; i < FControl.ControlCount(); ++i) DoChildInserted(*FControl.Controls(i));
    DoSetVisible();
    if (FControl.Focused()) ApplyFocus();
}

void TQtPeerCore::ApplyBounds() {
    if (!FWidget) return;
    QPoint origin;
    // Model positions count from the parent's client origin, native ones from the widget's corner:
    // Left 10 with an origin x of 2 gives 12.
    if (TWinControl* parent = FControl.Parent())
        if (TQtPeerCore* p = FWidgetSet.PeerOf(*parent)) origin = p->ClientOrigin();
    FWidget->setGeometry(FControl.Left() + origin.x(), FControl.Top() + origin.y(), FControl.Width(),
                         FControl.Height());
}

void TQtPeerCore::ApplyColor() {
    if (!FWidget) return;
    QPalette pal = FWidget->palette();
    pal.setColor(QPalette::Window, ToQColor(FControl.Color()));
    FWidget->setPalette(pal);
    FWidget->setAutoFillBackground(true);
}

void TQtPeerCore::ApplyFont() {
    if (!FWidget) return;
    FWidget->setFont(ToQFont(*FControl.Font()));
    QPalette pal = FWidget->palette();
    QColor text = ToQColor(FControl.Font()->Color());
    // Widgets draw their text with different roles: line edits use Text, push buttons ButtonText,
    // and labels WindowText.
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    FWidget->setPalette(pal);
}

void TQtPeerCore::ApplyFocus() {
    if (!FWidget) return;
    // Focus in an inactive window would not receive keys. A window not yet shown is left alone
    // here.
    if (QWidget* window = FWidget->window(); window->isVisible() && !window->isActiveWindow())
        window->activateWindow();
    FWidget->setFocus(Qt::OtherFocusReason);
}

void TQtPeerCore::DoSetVisible() {
    if (!FWidget) return;
    FWidget->setVisible(FControl.Visible() && Placed());
}

void TQtPeerCore::DoSetEnabled() {
    if (FWidget) FWidget->setEnabled(FControl.Enabled());
}

void TQtPeerCore::DoSetFont() {
    ApplyFont();
    // A caption in the frame (a group box's) moves the client origin with the font.
    PlaceChildren();
}

void TQtPeerCore::DoInvalidate() {
    if (FWidget) FWidget->update();
}

void TQtPeerCore::DoPropertyChanged(std::string_view name) {
    // The base properties arrive through their own calls as well; re-applying them is harmless.
    if (name == "Text")
        ApplyText();
    else if (name == "Bounds")
        ApplyBounds();
    else if (name == "Font")
        ApplyFont();
    else if (name == "Color")
        ApplyColor();
    else if (name == "Visible")
        DoSetVisible();
    else if (name == "Enabled")
        DoSetEnabled();
    else
        ApplyProperties();
}

void TQtPeerCore::DoParentChanged() {
    PlaceInParent();
    ApplyBounds();
    DoSetVisible();
}

void TQtPeerCore::DoChildInserted(TControl& child) {
    // Ignores a notice about a child that by now belongs to another parent.
    if (!FWidget || child.Parent() != &FControl) return;
    if (child.Is<TWinControl>()) {
        auto& w = static_cast<TWinControl&>(child);
        // A child that already has its native side is only moved over and keeps its widget.
        if (!w.HandleAllocated())
            w.HandleNeeded();
        else if (TQtPeerCore* peer = FWidgetSet.PeerOf(w))
            peer->DoParentChanged();
        return;
    }
    // DoSync runs through all the children again, so a label that is already shown keeps its peer.
    if (child.Is<TLabel>() && !FLabels.count(&child))
        FLabels[&child] = std::make_unique<TQtLabelPeer>(static_cast<TLabel&>(child), *this);
}

void TQtPeerCore::DoChildRemoved(TControl& child) {
    if (child.Is<TWinControl>()) {
        // The child keeps its peer and widget, hidden and without a parent, ready to be inserted
        // elsewhere; a label's peer is destroyed instead.
        if (TQtPeerCore* peer = FWidgetSet.PeerOf(child)) peer->Detach();
        return;
    }
    FLabels.erase(&child);
}

void TQtPeerCore::DoChildChanged(TControl& child, std::string_view name) {
    // Finds nothing for a windowed child, whose changes are not handled here.
    if (TQtLabelPeer* label = LabelPeer(child)) label->Apply();
}

// Native positions contain the client origin, so they go stale when a font or bevel moves it,
// although the model's own Left and Top stay the same.
void TQtPeerCore::PlaceChildren() {
    for (int i = 0; i < FControl.ControlCount(); ++i) {
        TControl& child = *FControl.Controls(i);
        if (TQtPeerCore* peer = FWidgetSet.PeerOf(child))
            peer->ApplyBounds();
        else if (TQtLabelPeer* label = LabelPeer(child))
            label->Apply();
    }
}

TQtWinControlPeer::TQtWinControlPeer(TQtWidgetSet& widgetSet, TWinControl& control)
    : TQtPeer<TWinControlPeer>(widgetSet, control) {
    Attach(new QWidget());
}

}  // namespace kvt
