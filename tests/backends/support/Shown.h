#pragma once
// What a backend shows of a control, read back from the backend, and what the model says it
// should show. A form's size is its client size (the frame belongs to the window system).

#include <ostream>
#include <string>

#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace kvt {

struct TShown {
    bool Exists = false;
    TRect Bounds;
    std::string Text;
    bool Visible = false;
    bool Enabled = false;
    std::string FontName;
    int FontSize = 0;
    bool Bold = false;
    int State = -1;     // check boxes only
    int SelStart = -1;  // edits only
    int SelLength = -1;
    bool operator==(const TShown&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TShown& s) {
    return os << "{exists " << s.Exists << " bounds " << s.Bounds.Left << "," << s.Bounds.Top << " "
              << s.Bounds.Width() << "x" << s.Bounds.Height() << " text '" << s.Text << "' visible "
              << s.Visible << " enabled " << s.Enabled << " font " << s.FontName << " " << s.FontSize
              << (s.Bold ? " bold" : "") << " state " << s.State << " sel " << s.SelStart << "+"
              << s.SelLength << "}";
}

inline std::string ExpectedText(const TControl& c) {
    if (c.Is<TCustomEdit>()) return static_cast<const TCustomEdit&>(c).DisplayText();
    if (c.Is<TLabel>()) return static_cast<const TLabel&>(c).DisplayText();
    if (c.Is<TGroupBox>() || c.Is<TCustomPanel>()) return StripAccelChars(c.Caption());
    if (c.Is<TCustomForm>() || c.Is<TButtonControl>()) return c.Caption();
    // A control of no kind a backend knows shows no text of its own.
    return "";
}

// The model's view, in the same terms.
inline TShown Expected(const TControl& c) {
    TShown s;
    s.Exists = true;
    s.Bounds =
        c.Is<TCustomForm>() ? Bounds(c.Left(), c.Top(), c.ClientWidth(), c.ClientHeight()) : c.BoundsRect();
    s.Text = ExpectedText(c);
    s.Visible = c.Visible() && (c.Is<TCustomForm>() || c.Parent() != nullptr);
    s.Enabled = c.Enabled();
    s.FontName = c.Font()->Name();
    s.FontSize = c.Font()->Size();
    s.Bold = (c.Font()->Style() & FontStyle(fsBold)) != 0;
    if (c.Is<TCheckBox>()) s.State = static_cast<const TCheckBox&>(c).State();
    if (c.Is<TCustomEdit>()) {
        s.SelStart = static_cast<const TCustomEdit&>(c).SelStart();
        s.SelLength = static_cast<const TCustomEdit&>(c).SelLength();
    }
    return s;
}

}  // namespace kvt
