/*
 * Runs a radio button whose mark, group exclusion and drawing are handled in code. Clicks, Space
 * and the arrow keys end in Click, which calls SetChecked; there the state is stored, the other
 * buttons of the parent are unchecked, and only then do CheckedChanged and the click event go out.
 * A program that sets Checked takes the same route, with FClicksDisabled or a running load holding
 * back the event.
 */
#include "controls/KvRadioButton.h"

#include "controls/BtChkBox.h"
#include "ui/Canvas.h"
#include "ui/GroupNavigation.h"

namespace kvt {

// The first range that holds the size gives the indent: size 12 lies in 9..15 and yields 19. Sizes
// outside 1..80, zero and negative ones included, fall through to 44.
int RadioCaptionIndent(int fontSize) {
    struct TRange {
        int From, To, Indent;
    };
    static const TRange ranges[] = {{1, 8, 17},   {9, 15, 19},  {16, 17, 20}, {18, 23, 21}, {24, 29, 23},
                                    {30, 35, 25}, {36, 41, 27}, {42, 43, 29}, {44, 60, 31}, {61, 80, 39}};
    for (const TRange& r : ranges)
        if (fontSize >= r.From && fontSize <= r.To) return r.Indent;
    return 44;
}

const TClassInfo& TKvRadioButton::StaticClassInfo() {
    static const TClassInfo info(
        "TKvRadioButton", &TButtonControl::StaticClassInfo(),
        DescribeClass<TKvRadioButton>([](TClassBuilder<TKvRadioButton>& c) {
            c.Creatable();
            c.Enum("Alignment", LeftRightTypeInfo(), &TKvRadioButton::Alignment,
                   &TKvRadioButton::SetAlignment);
            c.String("Caption", &TKvRadioButton::Caption, &TKvRadioButton::SetCaption);
            c.Boolean("Checked", &TKvRadioButton::Checked, &TKvRadioButton::SetChecked);
            c.Message(CM_DIALOGCHAR, &TKvRadioButton::CMDialogChar);
            c.Message(WM_LBUTTONDBLCLK, &TKvRadioButton::WMLButtonDblClk);
        }));
    return info;
}

TKvRadioButton::TKvRadioButton(TComponent* owner) : TButtonControl(owner) {
    SetBounds(0, 0, 113, 17);
    SetTabStop(false);
}

void TKvRadioButton::SetAlignment(TAlignment value) {
    // Every value but taLeftJustify becomes taRightJustify before the comparison, so such a value
    // does not rebuild a button that is already right-justified.
    if (value != taLeftJustify) value = taRightJustify;
    if (value == FAlignment) return;
    FAlignment = value;
    RecreateNative();
}

void TKvRadioButton::RecreateNative() {
    ++FRecreateCount;
    PeerPropertyChanged("Alignment");
    PeerPropertyChanged("Checked");
    Invalidate();
}

std::vector<TKvRadioButton*> TKvRadioButton::Siblings() const {
    std::vector<TKvRadioButton*> list;
    // Without a parent there is no group, and the button is its own only sibling.
    if (!Parent()) {
        list.push_back(const_cast<TKvRadioButton*>(this));
        return list;
    }
    for (TWinControl* c : Parent()->TabOrderChildren())
        if (c->Parent() == Parent() && c->Is<TKvRadioButton>())
            list.push_back(static_cast<TKvRadioButton*>(c));
    return list;
}

void TKvRadioButton::SetChecked(bool value) {
    if (value == FChecked) return;
    FChecked = value;
    // Only the checked button of a group is reached by Tab.
    SetTabStop(value);
    PeerPropertyChanged("Checked");
    Invalidate();
    // Unchecking ends here: it raises no event and touches no sibling. That also stops the loop
    // below from recursing further when it unchecks the others.
    if (!value) return;
    if (Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TKvRadioButton*>(Parent()->Controls(i));
            if (other && other != this) other->SetChecked(false);
        }
    }
    CheckedChanged();
    // The base Click is named explicitly, because the virtual one would lead straight back into
    // SetChecked.
    if (!FClicksDisabled && !IsLoading()) TButtonControl::Click();
}

void TKvRadioButton::Click() {
    // On a button that is already checked this does nothing, since SetChecked returns when the
    // value is unchanged.
    SetChecked(true);
}

void TKvRadioButton::KeyDown(int& key, TShiftState shift) {
    const int step = ArrowStep(key, shift);
    if (step == 0) return;
    // A zero key tells the callers that the arrow has been used up.
    key = 0;
    // The arrows move the focus within the parent's radio buttons; the one reached is clicked.
    TKvRadioButton* next = FocusNextInGroup(Siblings(), this, step);
    // The focus may not have reached the next button, so it is clicked only if it really holds the
    // focus.
    if (next && next->Focused()) next->Click();
}

void TKvRadioButton::KeyUp(int& key, TShiftState shift) {
    if (key == VK_SPACE && shift == 0) {
        key = 0;
        Click();
    }
}

void TKvRadioButton::EnabledChanged() {
    TButtonControl::EnabledChanged();
    Invalidate();
}

// The accelerator moves the focus but does not itself check the button. Result stays as it was
// when the character belongs to another control or this one cannot take the focus.
void TKvRadioButton::CMDialogChar(TMessage& m) {
    if (!IsAccel(static_cast<char32_t>(m.WParam), Caption()) || !CanFocus()) return;
    SetFocus();
    m.Result = 1;
}

void TKvRadioButton::WMLButtonDblClk(TMessage& m) {
    DblClick();
    m.Result = 1;
}

TRect TKvRadioButton::CaptionArea() const {
    const TRect c = ClientRect();
    // The area begins 4 pixels left of the text and reaches 4 pixels past the client area on the
    // other sides. With a client area of 113 x 17 at 0,0 and an indent of 19 it is 15, -4, 117,
    // 21, just right of the mark, which ends at 14.
    return Rect(c.Left + CaptionIndent() - 4, c.Top - 4, c.Right + 4, c.Bottom + 4);
}

void TKvRadioButton::Paint(TCanvas& target) const {
    TCanvas* canvas = &target;
    const TRect c = ClientRect();
    // The mark, as the platform would draw it: a circle with a dot when checked.
    const int size = 13;
    // Centres the mark vertically: a height of 17 gives (17 - 13) / 2 = 2. The 5 pixel dot below
    // is inset by 4 on each side of the 13 pixel circle.
    const int top = (c.Height() - size) / 2;
    canvas->Pen()->SetColor(clBtnShadow);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(EnabledInParents() ? clWindow : clBtnFace);
    canvas->Ellipse(c.Left + 1, top, c.Left + 1 + size, top + size);
    if (FChecked) {
        canvas->Brush()->SetColor(EnabledInParents() ? clWindowText : clGrayText);
        canvas->Pen()->SetColor(EnabledInParents() ? clWindowText : clGrayText);
        canvas->Ellipse(c.Left + 5, top + 4, c.Left + 10, top + 9);
    }
    // Then the caption area is painted over in the control's own colours.
    const TRect area = CaptionArea();
    canvas->Brush()->SetColor(Color());
    canvas->Pen()->SetColor(Color());
    canvas->Rectangle(area);
    canvas->SetFont(Font());
    canvas->Brush()->SetStyle(bsClear);
    TRect text = Rect(c.Left + CaptionIndent(), c.Top, c.Right, c.Bottom);
    canvas->DrawText(Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

}  // namespace kvt
