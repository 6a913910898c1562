/*
 * Tracks the application's forms and the active one, and gets screen size and fonts from the
 * widget set. AddForm appends to FForms, while SetActiveForm moves its form to the front, and that
 * order decides which form takes over later. The list holds plain pointers, so a form must leave
 * through RemoveForm before it is destroyed.
 */
#include "ui/Screen.h"

#include <algorithm>

#include "ui/Forms.h"
#include "ui/WidgetSet.h"

namespace kvt {

const TClassInfo& TScreen::StaticClassInfo() {
    // The empty description leaves Create unset, so TScreen cannot be created by class name.
    static const TClassInfo info("TScreen", &TComponent::StaticClassInfo(), TClassDescription{});
    return info;
}

TScreen::TScreen(TComponent* owner)
    : TComponent(owner),
      FIconFont(std::make_unique<TFont>()),
      FHintFont(std::make_unique<TFont>()),
      FMenuFont(std::make_unique<TFont>()) {}

TScreen::~TScreen() = default;

TWinControl* TScreen::ActiveControl() const {
    return FActiveForm ? FActiveForm->ActiveControl() : nullptr;
}

TStrings* TScreen::Fonts() {
    // Filled once and then kept, so fonts installed later do not appear.
    if (!FFonts) {
        FFonts = std::make_unique<TStringList>();
        for (const auto& f : WidgetSet().ScreenFonts()) FFonts->Add(f);
        FFonts->SetSorted(true);
    }
    return FFonts.get();
}

int TScreen::Width() const {
    return WidgetSet().ScreenSize().cx;
}
int TScreen::Height() const {
    return WidgetSet().ScreenSize().cy;
}

void TScreen::AddForm(TCustomForm* form) {
    if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) FForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
    if (FActiveForm == form) {
        FActiveForm = nullptr;
        OnActiveFormChange(this);
    }
}

void TScreen::SetActiveForm(TCustomForm* form) {
    if (form == FActiveForm) return;
    TCustomForm* old = FActiveForm;
    // Set before Deactivate runs, so code called from there already sees the new form.
    FActiveForm = form;
    if (old) old->Deactivate();
    if (form) {
        // The form last activated comes first, so closing it returns to the one before.
        FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
        // With A, B, C, activating C gives C, A, B; SetActiveForm(nullptr) then skips C and tries
        // A first.
        FForms.insert(FForms.begin(), form);
        form->Activate();
    } else {
        // Another visible form takes over, as the window manager would.
        for (TCustomForm* f : FForms) {
            if (f != old && f->Visible() && !f->IsDestroying()) {
                FActiveForm = f;
                f->Activate();
                break;
            }
        }
    }
    OnActiveFormChange(this);
    ActiveControlChanged();
}

void TScreen::ActiveControlChanged() {
    OnActiveControlChange(this);
}

}  // namespace kvt
