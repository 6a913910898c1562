/*
 * Keeps the checked mark and the tab stop of a radio group consistent. No group object exists:
 * Group gathers the members from the parent's children on each call, so buttons that come and go
 * need no bookkeeping. Clicks, the space bar, arrow keys and accelerators all end in SetChecked,
 * which clears the siblings, then moves the tab stop, and raises the click last, when the group is
 * already settled.
 */
#include "ui/RadioButton.h"

#include "ui/Forms.h"
#include "ui/GroupNavigation.h"

namespace kvt {

const TClassInfo& TRadioButton::StaticClassInfo() {
    static const TClassInfo info("TRadioButton", &TButtonControl::StaticClassInfo(),
                                 DescribeClass<TRadioButton>([](TClassBuilder<TRadioButton>& c) {
                                     c.Creatable();
                                     c.Enum("Alignment", AlignmentTypeInfo(), &TRadioButton::Alignment,
                                            &TRadioButton::SetAlignment);
                                     c.String("Caption", &TRadioButton::Caption, &TRadioButton::SetCaption);
                                     c.Boolean("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked);
                                     c.Message(CM_DIALOGCHAR, &TRadioButton::CMDialogChar);
                                 }));
    return info;
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 113, 17);
    SetTabStop(false);
}

std::vector<TRadioButton*> TRadioButton::Group() const {
    std::vector<TRadioButton*> group;
    // A button without a parent is a group of its own, so callers still find it in the result.
    if (!Parent()) {
        group.push_back(const_cast<TRadioButton*>(this));
        return group;
    }
    for (TWinControl* c : Parent()->TabOrderChildren())
        if (c->Is<TRadioButton>()) group.push_back(static_cast<TRadioButton*>(c));
    return group;
}

void TRadioButton::UpdateGroupTabStops() {
    if (!Parent()) return;
    std::vector<TRadioButton*> group = Group();
    bool anyChecked = false;
    for (TRadioButton* r : group) anyChecked = anyChecked || r->FChecked;
    // With nothing checked, the first button in tab order is the stop; otherwise the keyboard
    // could not reach the group by Tab.
    for (std::size_t i = 0; i < group.size(); ++i)
        group[i]->SetTabStop(anyChecked ? group[i]->FChecked : i == 0);
}

void TRadioButton::SetChecked(bool value) {
    // Setting the same value again must not raise another click.
    if (value == FChecked) return;
    FChecked = value;
    PeerPropertyChanged("Checked");
    Invalidate();
    if (value && Parent()) {
        for (TRadioButton* r : Group()) {
            if (r == this || !r->FChecked) continue;
            // Written straight to the field: SetChecked(false) would recompute the tab stops for
            // each sibling while the group is half changed.
            r->FChecked = false;
            r->PeerPropertyChanged("Checked");
            r->Invalidate();
        }
    }
    UpdateGroupTabStops();
    // Calls the inherited Click because this class's own would only return to SetChecked and stop
    // at the equality test. Loading a stored checked state is not a click.
    if (value && !IsLoading()) TButtonControl::Click();
}

void TRadioButton::Click() {
    // A click checks the button; clicking the checked one again changes nothing.
    SetChecked(true);
}

void TRadioButton::SetParent(TWinControl* parent) {
    // Read before the inherited call, after which Parent() no longer names the group being left.
    TWinControl* old = Parent();
    TButtonControl::SetParent(parent);
    if (old && old != parent) {
        // The group left behind may need a new tab stop.
        for (TWinControl* c : old->TabOrderChildren()) {
            if (!c->Is<TRadioButton>()) continue;
            static_cast<TRadioButton*>(c)->UpdateGroupTabStops();
            // One member is enough, since it updates its whole group.
            break;
        }
    }
    if (Parent()) {
        // A checked newcomer wins over the group's checked button.
        if (FChecked) {
            for (TRadioButton* r : Group())
                if (r != this) r->FChecked = false;
        }
        UpdateGroupTabStops();
    }
}

void TRadioButton::Loaded() {
    TButtonControl::Loaded();
    UpdateGroupTabStops();
}

void TRadioButton::KeyDown(int& key, TShiftState shift) {
    const int step = ArrowStep(key, shift);
    if (step == 0) return;
    // The arrow is used up even when the focus finds nowhere to go.
    key = 0;
    TRadioButton* next = FocusNextInGroup(Group(), this, step);
    // Checks the button only if it really received the focus, so the mark does not run ahead of
    // the focus.
    if (next && next->Focused()) next->SetChecked(true);
}

void TRadioButton::KeyUp(int& key, TShiftState shift) {
    if (key == VK_SPACE && shift == 0) {
        key = 0;
        SetChecked(true);
    }
}

void TRadioButton::CMDialogChar(TMessage& m) {
    if (!IsAccel(static_cast<char32_t>(m.WParam), Caption()) || !CanFocus()) return;
    SetFocus();
    if (Focused()) SetChecked(true);
    m.Result = 1;
}

}  // namespace kvt
