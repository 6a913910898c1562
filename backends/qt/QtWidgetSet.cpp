/*
 * Connects the model's controls to Qt: it picks a native peer for each windowed control, answers
 * questions about text size, colours, fonts and the screen, and runs Qt's event queue. The
 * constructor makes sure an application exists and then copies its palette into the system colour
 * table that SysColor reads. FPeers links a control to its peer by address without owning either;
 * Register and Unregister keep it current, and PeerOf and WidgetOf search it.
 */
#include "backends/qt/QtWidgetSet.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QScreen>

#include "backends/qt/QtButtonPeer.h"
#include "backends/qt/QtCheckBoxPeer.h"
#include "backends/qt/QtConvert.h"
#include "backends/qt/QtEditPeer.h"
#include "backends/qt/QtFormPeer.h"
#include "backends/qt/QtGroupBoxPeer.h"
#include "backends/qt/QtLabelPeer.h"
#include "backends/qt/QtPanelPeer.h"
#include "backends/qt/QtPeerCore.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/GroupBox.h"
#include "ui/Panel.h"
#include "ui/SystemColors.h"

namespace kvt {

TQtWidgetSet::TQtWidgetSet() {
    // An application started here lives as long as the process: the widgetset is released in
    // static destruction, after some of Qt's own globals (made on first use) are already gone.
    if (!QApplication::instance()) new QApplication(FArgc, FArgv);
    // Reads the application's palette, so it has to come after the application exists.
    LoadSystemColors();
}

TQtWidgetSet::~TQtWidgetSet() {
    // The colours were written to a table outside this object, so they would not go away with it.
    ResetSysColors();
}

std::unique_ptr<TWinControlPeer> TQtWidgetSet::CreatePeer(TWinControl& control) {
    // The first match wins: if a class passes two of these tests, the earlier one decides its
    // peer. A control that passes none gets the plain host peer, so the result is never null.
    if (control.Is<TCustomForm>()) return std::make_unique<TQtFormPeer>(*this, control);
    if (control.Is<TCustomEdit>()) return std::make_unique<TQtEditPeer>(*this, control);
    if (control.Is<TCheckBox>()) return std::make_unique<TQtCheckBoxPeer>(*this, control);
    if (control.Is<TButton>()) return std::make_unique<TQtButtonPeer>(*this, control);
    if (control.Is<TGroupBox>()) return std::make_unique<TQtGroupBoxPeer>(*this, control);
    if (control.Is<TCustomPanel>()) return std::make_unique<TQtPanelPeer>(*this, control);
    return std::make_unique<TQtWinControlPeer>(*this, control);
}

TSize TQtWidgetSet::TextExtent(const TFont& font, std::string_view text) {
    // The height belongs to the font, not the text: an empty string measures 0 wide but still one
    // line high, and line breaks add no height.
    QFontMetrics metrics(ToQFont(font));
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

TColor TQtWidgetSet::SysColor(int index) {
    return GetSysColor(index);
}

std::vector<std::string> TQtWidgetSet::ScreenFonts() {
    std::vector<std::string> fonts;
    for (const QString& family : QFontDatabase::families()) fonts.push_back(FromQString(family));
    return fonts;
}

TSize TQtWidgetSet::ScreenSize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Qt returns null when no screen is connected; callers then get 0 by 0.
    if (!screen) return {0, 0};
    QRect r = screen->geometry();
    return {r.width(), r.height()};
}

void TQtWidgetSet::ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TQtWidgetSet::WaitForEvent() {
    // Sleeps until an event arrives if none is pending, whereas ProcessEvents returns at once.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QWidget* TQtWidgetSet::WidgetOf(const TControl& control) const {
    if (TQtPeerCore* peer = PeerOf(control)) return peer->Widget();
    // A label has no peer of its own, so its widget is looked up in the peer of its parent.
    if (TWinControl* parent = control.Parent())
        if (TQtPeerCore* container = PeerOf(*parent))
            if (TQtLabelPeer* label = container->LabelPeer(control)) return label->Widget();
    return nullptr;
}

TQtPeerCore* TQtWidgetSet::PeerOf(const TControl& control) const {
    auto it = FPeers.find(&control);
    return it == FPeers.end() ? nullptr : it->second;
}

void TQtWidgetSet::Register(TQtPeerCore& peer) {
    // A second peer for the same control replaces the first entry.
    FPeers[&peer.Control()] = &peer;
}

void TQtWidgetSet::Unregister(TQtPeerCore& peer) {
    auto it = FPeers.find(&peer.Control());
    // If peer B has registered for the control before peer A leaves, the entry already points to
    // B, and A must not remove it.
    if (it != FPeers.end() && it->second == &peer) FPeers.erase(it);
}

void TQtWidgetSet::LoadSystemColors() {
    // This is a snapshot: later palette changes reach the table only through another call.
    QPalette pal = QApplication::palette();
    // The group defaults to Active. COLOR_WINDOWTEXT and COLOR_GRAYTEXT, for example, share the
    // Text role, but the second takes it from the Disabled group.
    auto set = [&](int index, QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        SetSysColor(index, FromQColor(pal.color(group, role)));
    };
    set(COLOR_SCROLLBAR, QPalette::Button);
    set(COLOR_BACKGROUND, QPalette::Window);
    set(COLOR_ACTIVECAPTION, QPalette::Highlight);
    set(COLOR_INACTIVECAPTION, QPalette::Highlight, QPalette::Inactive);
    set(COLOR_MENU, QPalette::Window);
    set(COLOR_WINDOW, QPalette::Base);
    set(COLOR_WINDOWFRAME, QPalette::Shadow);
    set(COLOR_MENUTEXT, QPalette::WindowText);
    set(COLOR_WINDOWTEXT, QPalette::Text);
    set(COLOR_CAPTIONTEXT, QPalette::HighlightedText);
    set(COLOR_ACTIVEBORDER, QPalette::Window);
    set(COLOR_INACTIVEBORDER, QPalette::Window, QPalette::Inactive);
    set(COLOR_APPWORKSPACE, QPalette::Mid);
    set(COLOR_HIGHLIGHT, QPalette::Highlight);
    set(COLOR_HIGHLIGHTTEXT, QPalette::HighlightedText);
    set(COLOR_BTNFACE, QPalette::Button);
    set(COLOR_BTNSHADOW, QPalette::Dark);
    set(COLOR_GRAYTEXT, QPalette::Text, QPalette::Disabled);
    set(COLOR_BTNTEXT, QPalette::ButtonText);
    set(COLOR_INACTIVECAPTIONTEXT, QPalette::HighlightedText, QPalette::Inactive);
    set(COLOR_BTNHIGHLIGHT, QPalette::Light);
    set(COLOR_3DDKSHADOW, QPalette::Shadow);
    set(COLOR_3DLIGHT, QPalette::Midlight);
    set(COLOR_INFOTEXT, QPalette::ToolTipText);
    set(COLOR_INFOBK, QPalette::ToolTipBase);
}

}  // namespace kvt
