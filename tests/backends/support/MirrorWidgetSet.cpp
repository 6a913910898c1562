/*
 * Records what the model reports to its peers, as a display for tests without a window system.
 * Each peer writes to the set's shared FShown map, keyed by control address, and Shown hands out a
 * copy of an entry. Sync records a control whole, and later calls update only the piece they name.
 * Windowed children get peers and entries of their own, while other children, such as labels, are
 * recorded by their parent's peer.
 */
#include "tests/backends/support/MirrorWidgetSet.h"

namespace kvt {

namespace {

// Derives from TFormPeer so that one class serves forms and all other windowed controls.
class TMirrorPeer : public TFormPeer {
  public:
    TMirrorPeer(TMirrorWidgetSet& set, TWinControl& control) : FSet(set), FControl(control) {}
    ~TMirrorPeer() override {
        FSet.FShown.erase(&FControl);
        for (const auto* label : FLabels) FSet.FShown.erase(label);
        // Keeps Focused() from returning a control whose peer is gone.
        if (FSet.FFocused == &FControl) FSet.FFocused = nullptr;
    }
    void Sync(const TWinControl& control) override {
        Me() = Expected(control);
        // Children that were there before this peer are picked up here; each windowed one syncs
        // its own children in turn, down the whole tree.
        for (int i = 0; i < FControl.ControlCount(); ++i) ChildInserted(*FControl.Controls(i));
    }
    // The rectangle handed in is not used: a form is recorded with its client size, which Expected
    // works out.
    void SetBounds(const TRect&) override { Me().Bounds = Expected(FControl).Bounds; }
    void SetText(const std::string&) override { Me().Text = ExpectedText(FControl); }
    void SetVisible(bool) override { Me().Visible = Expected(FControl).Visible; }
    void SetEnabled(bool enabled) override { Me().Enabled = enabled; }
    void SetFont(const TFont& font) override {
        Me().FontName = font.Name();
        Me().FontSize = font.Size();
        Me().Bold = (font.Style() & FontStyle(fsBold)) != 0;
    }
    void SetFocus() override { FSet.FFocused = &FControl; }
    void PropertyChanged(std::string_view name) override {
        TShown now = Expected(FControl);
        if (name == "State") Me().State = now.State;
        if (name == "SelStart" || name == "SelLength") {
            Me().SelStart = now.SelStart;
            Me().SelLength = now.SelLength;
        }
        // A new PasswordChar changes the displayed text while the text itself stays the same.
        if (name == "PasswordChar" || name == "Text") Me().Text = now.Text;
    }
    // Expected counts a control without a parent as not visible, unless it is a form, so a new
    // parent can change this value.
    void ParentChanged() override { Me().Visible = Expected(FControl).Visible; }
    void ChildInserted(TControl& child) override {
        if (child.Is<TWinControl>()) {
            static_cast<TWinControl&>(child).HandleNeeded();
        } else {
            FSet.FShown[&child] = Expected(child);
            FLabels.push_back(&child);
        }
    }
    void ChildRemoved(TControl& child) override {
        if (!child.Is<TWinControl>()) FSet.FShown.erase(&child);
    }
    void ChildChanged(TControl& child, std::string_view) override {
        // The check matters because operator[] would insert an entry for a child that is not being
        // shown.
        if (FSet.FShown.count(&child)) FSet.FShown[&child] = Expected(child);
    }

  private:
    // Creates a default entry when there is none; its Exists stays false until Sync.
    TShown& Me() { return FSet.FShown[&FControl]; }
    TMirrorWidgetSet& FSet;
    TWinControl& FControl;
    std::vector<const TControl*> FLabels;
};

}  // namespace

std::unique_ptr<TWinControlPeer> TMirrorWidgetSet::CreatePeer(TWinControl& control) {
    return std::make_unique<TMirrorPeer>(*this, control);
}

TShown TMirrorWidgetSet::Shown(const TControl& control) const {
    auto it = FShown.find(&control);
    return it == FShown.end() ? TShown{} : it->second;
}

}  // namespace kvt
