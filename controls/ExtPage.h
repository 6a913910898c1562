#pragma once
// The option forms' page control: tabs of fixed size drawn by the control in the caption colours
// (the active tab bold), or by OnDrawTab when set.

#include "ui/PageControl.h"

namespace kvt {

using TDrawTabEvent =
    TEvent<TCustomTabControl* /*Control*/, int /*TabIndex*/, const TRect& /*Rect*/, bool /*Active*/>;

class TExtPageControl : public TPageControl {
    KVT_CLASS(TExtPageControl)
  public:
    explicit TExtPageControl(TComponent* owner);

    TDrawTabEvent OnDrawTab;

  protected:
    void DrawTab(int tabIndex, const TRect& rect, bool active) override;
};

}  // namespace kvt
