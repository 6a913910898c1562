/*
 * Draws a panel as a QFrame, with its caption in a QLabel that fills the frame. ApplyBounds and
 * ApplyFont run the shared step first and then bring the caption into line with the frame. The
 * frame owns the label, so FCaption may be used only while Widget() is not null.
 */
#include "backends/qt/QtPanelPeer.h"

#include <QFrame>
#include <QLabel>

#include "backends/qt/QtConvert.h"
#include "ui/Panel.h"

namespace kvt {

TQtPanelPeer::TQtPanelPeer(TQtWidgetSet& widgetSet, TWinControl& control)
    : TQtPeer<TWinControlPeer>(widgetSet, control) {
    auto* frame = new QFrame();
    FCaption = new QLabel(frame);
    FCaption->setObjectName(QStringLiteral("caption"));
    FCaption->setTextFormat(Qt::PlainText);
    // The caption covers the whole frame, so the mouse has to pass through it to reach the frame,
    // where the event filter sits.
    FCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    Attach(frame);
}

void TQtPanelPeer::ApplyBounds() {
    TQtPeerCore::ApplyBounds();
    if (QWidget* w = Widget()) {
        FCaption->setGeometry(w->rect());
        // Sibling widgets overlap in stacking order; at the bottom the caption cannot hide the
        // panel's children.
        FCaption->lower();
    }
}

void TQtPanelPeer::ApplyText() {
    if (Widget()) FCaption->setText(ToQString(StripAccelChars(Control().Caption())));
}

void TQtPanelPeer::ApplyFont() {
    TQtPeerCore::ApplyFont();
    if (Widget()) FCaption->setFont(Widget()->font());
}

void TQtPanelPeer::ApplyProperties() {
    auto* frame = static_cast<QFrame*>(Widget());
    if (!frame) return;
    const auto& panel = static_cast<const TCustomPanel&>(Control());
    switch (panel.BevelOuter()) {
        case bvRaised:
            frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
            break;
        case bvLowered:
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
        // Any other bevel value gets no frame.
        default:
            frame->setFrameStyle(QFrame::NoFrame);
            break;
    }
    frame->setLineWidth(panel.BevelWidth());
    Qt::Alignment h = panel.Alignment() == taLeftJustify    ? Qt::AlignLeft
                      : panel.Alignment() == taRightJustify ? Qt::AlignRight
                                                            : Qt::AlignHCenter;
    FCaption->setAlignment(h | Qt::AlignVCenter);
    // The bevel moves the client origin.
    PlaceChildren();
}

}  // namespace kvt
