#pragma once
// What every Qt peer of a windowed control does: it owns one native widget, places it inside its
// parent's widget, mirrors the model state the seam delivers, and shows the control's labels
// (which have no peer of their own). TQtPeer binds this to the model's peer interfaces.

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string_view>

#include "ui/Controls.h"
#include "ui/WidgetSet.h"

namespace kvt {

class TQtWidgetSet;
class TQtLabelPeer;
class TQtEventBridge;

class TQtPeerCore {
  public:
    TQtPeerCore(TQtWidgetSet& widgetSet, TWinControl& control);
    virtual ~TQtPeerCore();
    TQtPeerCore(const TQtPeerCore&) = delete;
    TQtPeerCore& operator=(const TQtPeerCore&) = delete;

    TWinControl& Control() const { return FControl; }
    QWidget* Widget() const { return FWidget.data(); }
    // Where the model's client origin lies inside the widget; children are placed from there.
    virtual QPoint ClientOrigin() const;
    // The label's native widget, when this control shows it.
    TQtLabelPeer* LabelPeer(const TControl& label) const;

    // User input reached the model: re-read what it may have changed without a peer call.
    virtual void InputDelivered() {}
    // The window system moved or resized the widget (top-level windows only).
    virtual void NativeGeometryChanged() {}
    // Whether keys the model left alone go on to the native widget (an edit's clipboard keys).
    virtual bool PassesUnhandledKeys() const { return false; }
    // The widget leaves its parent's widget (the control was taken out of its parent).
    void Detach();

    // The peer interface's operations, shared by every kind of peer.
    void DoSync();
    void DoSetBounds() { ApplyBounds(); }
    void DoSetText() { ApplyText(); }
    void DoSetVisible();
    void DoSetEnabled();
    void DoSetColor() { ApplyColor(); }
    void DoSetFont();
    void DoSetFocus() { ApplyFocus(); }
    void DoInvalidate();
    void DoPropertyChanged(std::string_view name);
    void DoParentChanged();
    void DoChildInserted(TControl& child);
    void DoChildRemoved(TControl& child);
    void DoChildChanged(TControl& child, std::string_view name);

  protected:
    // Called by each kind's constructor with the widget it made.
    void Attach(QWidget* widget);
    virtual void ApplyBounds();
    virtual void ApplyText() {}
    virtual void ApplyColor();
    virtual void ApplyFont();
    // Kind-specific published state (checked, read-only, default ...), re-read as a whole.
    virtual void ApplyProperties() {}
    virtual void ApplyFocus();
    // Places the children again after the client origin moved.
    void PlaceChildren();
    TQtWidgetSet& WidgetSet() const { return FWidgetSet; }

  private:
    void PlaceInParent();
    bool Placed() const;

    TQtWidgetSet& FWidgetSet;
    TWinControl& FControl;
    QPointer<QWidget> FWidget;
    std::map<const TControl*, std::unique_ptr<TQtLabelPeer>> FLabels;
};

// The model's peer interface (TWinControlPeer or TFormPeer) over the shared Qt behaviour.
template <class TBase>
class TQtPeer : public TBase, public TQtPeerCore {
  public:
    using TQtPeerCore::TQtPeerCore;
    void Sync(const TWinControl&) override { DoSync(); }
    void SetBounds(const TRect&) override { DoSetBounds(); }
    void SetText(const std::string&) override { DoSetText(); }
    void SetVisible(bool) override { DoSetVisible(); }
    void SetEnabled(bool) override { DoSetEnabled(); }
    void SetColor(TColor) override { DoSetColor(); }
    void SetFont(const TFont&) override { DoSetFont(); }
    void SetFocus() override { DoSetFocus(); }
    void Invalidate() override { DoInvalidate(); }
    void PropertyChanged(std::string_view name) override { DoPropertyChanged(name); }
    void ParentChanged() override { DoParentChanged(); }
    void ChildInserted(TControl& child) override { DoChildInserted(child); }
    void ChildRemoved(TControl& child) override { DoChildRemoved(child); }
    void ChildChanged(TControl& child, std::string_view name) override { DoChildChanged(child, name); }
};

// A windowed control of no kind the backend knows: a plain widget that hosts its children.
class TQtWinControlPeer : public TQtPeer<TWinControlPeer> {
  public:
    TQtWinControlPeer(TQtWidgetSet& widgetSet, TWinControl& control);
};

}  // namespace kvt
