#pragma once
// The screen: the forms that exist, which one is active, its focused control, fonts and cursor.

#include <memory>
#include <vector>

#include "ui/Classes.h"
#include "ui/Graphics.h"

namespace kvt {

class TCustomForm;
class TWinControl;

class TScreen : public TComponent {
    KVT_CLASS(TScreen)
  public:
    explicit TScreen(TComponent* owner);
    ~TScreen() override;

    TCustomForm* ActiveForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const;
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int index) const { return FForms.at(static_cast<std::size_t>(index)); }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor) { FCursor = cursor; }
    // The fonts the widgetset offers.
    TStrings* Fonts();
    TFont* IconFont() const { return FIconFont.get(); }
    TFont* HintFont() const { return FHintFont.get(); }
    TFont* MenuFont() const { return FMenuFont.get(); }
    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return 96; }

    TNotifyEvent OnActiveFormChange;
    TNotifyEvent OnActiveControlChange;

    // Kept by the forms themselves.
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);
    void SetActiveForm(TCustomForm* form);
    void ActiveControlChanged();

  private:
    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
    TCursor FCursor = crDefault;
    std::unique_ptr<TStringList> FFonts;
    std::unique_ptr<TFont> FIconFont;
    std::unique_ptr<TFont> FHintFont;
    std::unique_ptr<TFont> FMenuFont;
};

TScreen* Screen();
// The screen when it exists (for code running while it is torn down).
TScreen* ScreenIfExists();

}  // namespace kvt
