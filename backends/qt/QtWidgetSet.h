#pragma once
// The Qt 6 Widgets backend.
//
// Implemented:
//   [x] forms: top-level QWidget; caption, position, client size, visibility, modality,
//       window state, raise; close box and window-system moves/resizes reported to the model
//   [x] labels (QLabel, shown by the parent's peer): caption, bounds, font, colour, transparency,
//       alignment, layout, word wrap, visible, enabled, mouse
//   [x] edits (QLineEdit): text, password mask, caret and selection, read-only, colour;
//       keys typed through the model, input-method commits and pastes reported as edited text
//   [x] buttons (QPushButton): caption, default frame, pressed look; clicks through the model
//   [x] check boxes (QCheckBox): caption, state (grayed as partial), alignment; toggled by the model
//   [x] panels (QFrame with bevel and centred caption), group boxes (QGroupBox)
//   [x] any other windowed control: a plain widget that hosts its children
//   [x] every windowed peer: bounds, text, visible, enabled, colour, font and its colour, focus,
//       repaint, re-parenting; a new peer receives the whole state of its control
//   [x] input: keys, characters, mouse buttons, moves and double clicks, focus, close requests
//       through TWidgetDelegate only; the native widgets never take the focus on their own
//   [x] text metrics (QFontMetrics), system colours from the palette, screen fonts, screen size
//   [x] event loop: ProcessEvents, WaitForEvent over the application's event loop
// Not yet: custom-drawn controls painting through TCanvas, list views, grids, page controls,
// tool bars, status bars (shown as plain host widgets), native caret placement by mouse.

#include <QApplication>
#include <map>
#include <memory>

#include "ui/WidgetSet.h"

class QWidget;

namespace kvt {

class TQtPeerCore;

class TQtWidgetSet : public TWidgetSet {
  public:
    // Uses the running QApplication, or starts one (the platform comes from QT_QPA_PLATFORM).
    TQtWidgetSet();
    ~TQtWidgetSet() override;

    std::string Name() const override { return "qt6"; }
    bool IsHeadless() const override { return false; }
    std::unique_ptr<TWinControlPeer> CreatePeer(TWinControl& control) override;
    TSize TextExtent(const TFont& font, std::string_view text) override;
    TColor SysColor(int index) override;
    std::vector<std::string> ScreenFonts() override;
    TSize ScreenSize() override;
    void ProcessEvents() override;
    void WaitForEvent() override;

    // The native widget showing control (a windowed control's own, or a label's), or nullptr.
    QWidget* WidgetOf(const TControl& control) const;
    TQtPeerCore* PeerOf(const TControl& control) const;
    void Register(TQtPeerCore& peer);
    void Unregister(TQtPeerCore& peer);
    // Takes the application palette into the model's system colour table.
    void LoadSystemColors();

  private:
    // QApplication keeps references to its arguments.
    static inline int FArgc = 1;
    static inline char FArg0[4] = "kvt";
    static inline char* FArgv[2] = {FArg0, nullptr};
    std::map<const TControl*, TQtPeerCore*> FPeers;
};

}  // namespace kvt
