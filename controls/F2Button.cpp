/*
 * Puts a square button at the right of a control and, on a click, asks the control's owner window
 * for a lookup. SetF2Control makes the link and registers for the control's removal; Notification
 * clears the link when the control goes, and the destructor unregisters. Click moves the focus to
 * the control first and sends WM_F2REQUEST only if it arrived.
 */
#include "controls/F2Button.h"

#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace kvt {

// True means the message was sent, not that a handler answered it. The control travels as a
// pointer in LPARAM.
bool SendF2Request(TWinControl* control) {
    if (!control) return false;
    auto* window = dynamic_cast<TWinControl*>(control->Owner());
    if (!window) return false;
    Application()->SendMessage(window, WM_F2REQUEST, 0, reinterpret_cast<LPARAM>(control));
    return true;
}

const TClassInfo& TF2Button::StaticClassInfo() {
    static const TClassInfo info("TF2Button", &TGSpeedButton::StaticClassInfo(),
                                 DescribeClass<TF2Button>([](TClassBuilder<TF2Button>& c) {
                                     c.Creatable();
                                     c.Boolean("AutoAlign", &TF2Button::AutoAlign, &TF2Button::SetAutoAlign);
                                     c.Object("F2Control", &TF2Button::F2Control, &TF2Button::SetF2Control);
                                     c.Integer("Gap", &TF2Button::Gap, &TF2Button::SetGap);
                                 }));
    return info;
}

TF2Button::TF2Button(TComponent* owner) : TGSpeedButton(owner) {
    SetFlat(true);
    SetGlyphIndex(8);
}

TF2Button::~TF2Button() {
    // Otherwise the control could later notify a button that no longer exists.
    if (FF2Control) FF2Control->RemoveFreeNotification(this);
}

void TF2Button::SetAutoAlign(bool value) {
    FAutoAlign = value;
    AlignToControl();
}

void TF2Button::SetGap(int value) {
    // A byte, as stored.
    value &= 0xFF;
    if (value == FGap) return;
    FGap = value;
    AlignToControl();
}

// May return this button itself; SetF2Control then leaves without a message.
TF2Button* TF2Button::FindButtonFor(TWinControl* control) const {
    TWinControl* parent = Parent();
    if (!parent) return nullptr;
    // The buttons of a form resource are owned by the form, not by the container they sit on, so
    // the container's children are searched as well as what it owns.
    for (TComponent* c : parent->ComponentList()) {
        auto* b = dynamic_cast<TF2Button*>(c);
        if (b && b->FF2Control == control) return b;
    }
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* b = dynamic_cast<TF2Button*>(parent->Controls(i));
        if (b && b->FF2Control == control) return b;
    }
    return nullptr;
}

void TF2Button::SetF2Control(TWinControl* control) {
    if (control) {
        if (TF2Button* holder = FindButtonFor(control)) {
            if (holder != this) MessageDlg(SDuplicateF2Button, mtError, MsgDlgBtn(mbOK));
            return;
        }
    }
    // The old control is released before the link is overwritten, since afterwards its pointer is
    // gone.
    if (FF2Control) FF2Control->RemoveFreeNotification(this);
    FF2Control = control;
    if (FF2Control) {
        FF2Control->FreeNotification(this);
        AlignToControl();
    }
}

void TF2Button::AlignToControl() {
    if (!FAutoAlign || !FF2Control) return;
    const int h = FF2Control->Height();
    // The button's side is the control's height: a control at (10, 5), 100 x 21, with gap 2 gives
    // a 21 x 21 button at (112, 5).
    SetBounds(FF2Control->Left() + FF2Control->Width() + FGap, FF2Control->Top(), h, h);
}

void TF2Button::Click() {
    TGSpeedButton::Click();
    // Read after the inherited Click, whose handler may change the link. The last test compares
    // the link before it touches control, because Notification resets FF2Control to nullptr when
    // the control is destroyed meanwhile.
    TWinControl* control = FF2Control;
    if (!control || !control->Enabled()) return;
    if (control->CanFocus()) control->SetFocus();
    // A handler on the way may have kept the focus elsewhere; then no lookup is asked for.
    if (FF2Control == control && control->Focused()) SendF2Request(control);
}

void TF2Button::Notification(TComponent* component, TOperation operation) {
    TGSpeedButton::Notification(component, operation);
    if (operation == opRemove && component == FF2Control) FF2Control = nullptr;
}

}  // namespace kvt
