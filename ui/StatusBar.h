/*
 * The bar holds its panels in a collection that it owns, and each panel is a collection item
 * carrying its own text, width, alignment, bevel and style. The collection points back at the bar
 * without owning it. SetPanels assigns into the existing collection instead of swapping the
 * pointer, so the collection stays tied to its bar.
 */
#pragma once
// A status bar along the bottom of a form: panels of text side by side, or one simple text.

#include <memory>
#include <string>

#include "ui/Classes.h"
#include "ui/Controls.h"

namespace kvt {

// Needed ahead of the class itself, because TStatusPanels keeps a pointer to the bar and the bar
// in turn holds a TStatusPanels.
class TStatusBar;

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
enum TStatusPanelStyle { psText, psOwnerDraw };
const TTypeInfo& StatusPanelBevelTypeInfo();
const TTypeInfo& StatusPanelStyleTypeInfo();

class TStatusPanel : public TCollectionItem {
    KVT_CLASS(TStatusPanel)
  public:
    explicit TStatusPanel(TCollection* collection);

    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel b);
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle s);

    std::string DisplayName() const override;
    void Assign(const TPersistent* source) override;

  private:
    std::string FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
    TStatusPanelStyle FStyle = psText;
};

class TStatusPanels : public TCollection {
    KVT_CLASS(TStatusPanels)
  public:
    explicit TStatusPanels(TStatusBar* owner);
    // The casts here and in Items are unchecked, so the collection must hold nothing but
    // TStatusPanel items.
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }
    TStatusPanel* operator[](int index) const { return Items(index); }

  protected:
    void Update(TCollectionItem* item) override;

  private:
    // Not owned. The bar owns this collection through FPanels, so deleting the bar from here would
    // destroy the collection too.
    TStatusBar* FOwner;
};

using TDrawPanelEvent = TEvent<TStatusBar*, TStatusPanel*, TRect>;

class TStatusBar : public TCustomControl {
    KVT_CLASS(TStatusBar)
  public:
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;

    TStatusPanels* Panels() const { return FPanels.get(); }
    void SetPanels(const TStatusPanels* panels) { FPanels->Assign(panels); }
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool value);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& text);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool value);
    bool AutoHint() const { return FAutoHint; }
    void SetAutoHint(bool value) { FAutoHint = value; }

    // Panels stand left to right at their widths; the last one takes the rest of the bar.
    TRect PanelRect(int index) const;
    void Paint() override;

    TDrawPanelEvent OnDrawPanel;
    TNotifyEvent OnHint;

  private:
    // Gives the collection's Update override access to the bar's private and protected members.
    friend class TStatusPanels;
    std::unique_ptr<TStatusPanels> FPanels;
    bool FSimplePanel = false;
    std::string FSimpleText;
    bool FSizeGrip = true;
    bool FAutoHint = false;
};

}  // namespace kvt
