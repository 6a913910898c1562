/*
 * Gives forms their life cycle: construction, loading from resource text, showing, activation,
 * closing and destruction. InitializeForm reads the resources while the loading state makes the
 * setters merely record values, then sets FCreated, after which SetVisible does the full work of
 * placing, announcing and activating the form. Closing takes one of two paths: Close handles an
 * ordinary form itself, while for a modal one it only sets FModalResult, which the loop in
 * ShowModal notices and passes to CloseModal. Control focus is recorded in FActiveControl while
 * the form is inactive and moved through TFocusManager once it is active.
 */
#include "ui/Forms.h"

#include <vector>

#include "ui/Application.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Menus.h"
#include "ui/Screen.h"

namespace kvt {

// The names stand in the same order as the enumerators of TFormBorderStyle in Forms.h; a change to
// one list needs the same change in the other.
const TTypeInfo& FormBorderStyleTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TFormBorderStyle", tkEnumeration,
                     {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
    return t;
}
// A set is held as bits, one per TBorderIcon value, so the names follow the bit numbers: the
// default of system menu, minimize and maximize is 1 + 2 + 4 = 7.
const TTypeInfo& BorderIconsTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TBorderIcons", tkSet, {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    return t;
}
const TTypeInfo& PositionTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TPosition", tkEnumeration,
                     {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                      "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
    return t;
}
const TTypeInfo& FormStyleTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TFormStyle", tkEnumeration, {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
    return t;
}
const TTypeInfo& WindowStateTypeInfo() {
    static const TTypeInfo t =
        MakeTypeInfo("TWindowState", tkEnumeration, {"wsNormal", "wsMinimized", "wsMaximized"});
    return t;
}

// Width of one edge. Callers double it, so a bsSizeable form loses 8 pixels of its width to the
// frame.
int FormBorderWidth(TFormBorderStyle style) {
    switch (style) {
        case bsNone:
            return 0;
        case bsSizeable:
        case bsSizeToolWin:
            return 4;
        default:
            return 3;
    }
}

// The caption is counted on top of the borders: a bsSizeable form loses 2 * 4 + 19 = 27 pixels of
// its height.
int FormCaptionHeight(TFormBorderStyle style) {
    switch (style) {
        case bsNone:
            return 0;
        case bsToolWindow:
        case bsSizeToolWin:
            return 15;
        default:
            return 19;
    }
}

// Climbs to the outermost parent and tests only that one, so a form without a parent yields
// itself, and a control whose topmost parent is no form yields nullptr, as does a null control.
TCustomForm* GetParentForm(const TControl* control) {
    const TControl* top = control;
    while (top && top->Parent()) top = top->Parent();
    if (top && top->Is<TCustomForm>()) return const_cast<TCustomForm*>(static_cast<const TCustomForm*>(top));
    return nullptr;
}

// ---- TCustomForm ------------------------------------------------------------------------------

const TClassInfo& TCustomForm::StaticClassInfo() {
    // Built on the first call, which also builds the parent's description first, so no load-time
    // initialisation order matters.
    static const TClassInfo info(
        "TCustomForm", &TWinControl::StaticClassInfo(),
        DescribeClass<TCustomForm>([](TClassBuilder<TCustomForm>& c) {
            c.Object("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
            c.Set("BorderIcons", BorderIconsTypeInfo(), &TCustomForm::BorderIcons,
                  &TCustomForm::SetBorderIcons);
            c.Enum("BorderStyle", FormBorderStyleTypeInfo(), &TCustomForm::BorderStyle,
                   &TCustomForm::SetBorderStyle);
            c.String("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption);
            c.Integer("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight);
            c.Integer("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth);
            c.Enum("FormStyle", FormStyleTypeInfo(), &TCustomForm::FormStyle, &TCustomForm::SetFormStyle);
            c.Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview);
            c.Object("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
            c.Boolean("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder);
            c.Integer("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
            c.Enum("Position", PositionTypeInfo(), &TCustomForm::Position, &TCustomForm::SetPosition);
            c.Boolean("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled);
            c.Integer("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight);
            c.Enum("WindowState", WindowStateTypeInfo(), &TCustomForm::WindowState,
                   &TCustomForm::SetWindowState);
            c.Event("OnActivate", "TNotifyEvent", &TCustomForm::OnActivate);
            c.Event("OnClose", "TCloseEvent", &TCustomForm::OnClose);
            c.Event("OnCloseQuery", "TCloseQueryEvent", &TCustomForm::OnCloseQuery);
            c.Event("OnCreate", "TNotifyEvent", &TCustomForm::OnCreate);
            c.Event("OnDeactivate", "TNotifyEvent", &TCustomForm::OnDeactivate);
            c.Event("OnDestroy", "TNotifyEvent", &TCustomForm::OnDestroy);
            c.Event("OnHide", "TNotifyEvent", &TCustomForm::OnHide);
            c.Event("OnPaint", "TNotifyEvent", &TCustomForm::OnPaint);
            c.Event("OnResize", "TNotifyEvent", &TCustomForm::OnResize);
            c.Event("OnShow", "TNotifyEvent", &TCustomForm::OnShow);
            c.Message(WM_CLOSE, &TCustomForm::WMClose);
            c.Message(CM_RELEASE, &TCustomForm::CMRelease);
            c.Message(CM_DIALOGKEY, &TCustomForm::CMDialogKeyForm);
        }));
    return info;
}

// FCreated is still false here, so SetVisible below only stores the flag and raises no events.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    // A form starts hidden, at the platform's default size, with its own font and colour.
    SetVisible(false);
    SetParentFont(false);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    Screen()->AddForm(this);
}

TCustomForm::~TCustomForm() {
    // The IfExists accessors keep a form destroyed late in shutdown from bringing the screen or
    // application back to life.
    if (TScreen* screen = ScreenIfExists()) screen->RemoveForm(this);
    if (TApplication* app = ApplicationIfExists(); app && app->MainForm() == this) app->SetMainForm(nullptr);
}

void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu == FMenu) return;
    // The notification follows the pointer: dropped for the old menu and requested for the new
    // one, so that Notification can clear FMenu when the menu is destroyed first.
    if (FMenu) RemoveFreeNotification(FMenu);
    FMenu = menu;
    if (FMenu) FreeNotification(FMenu);
}

bool TCustomForm::IsShortCut(int key, TShiftState shift) {
    return FMenu && FMenu->IsShortCut(key, shift);
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == FMenu) FMenu = nullptr;
}

void TCustomForm::InitializeForm() {
    // The class chain, most derived first, down to the first class that starts afresh ("object").
    std::vector<const TClassInfo*> chain;
    // Classes without a resource are skipped. If TfrmB is "inherited" over TfrmA, whose text
    // starts with "object", the chain becomes B, A and the walk stops there.
    for (const TClassInfo* c = &ClassInfo(); c; c = c->Parent()) {
        const std::string* text = FindFormResource(c->Name());
        if (!text) continue;
        chain.push_back(c);
        if (!IsInheritedResource(*text)) break;
    }
    // While loading, SetVisible and SetActiveControl only record their values and SetBounds sends
    // no WM_MOVE.
    SetLoadingState(true);
    try {
        // Read backwards, ancestor first, so that a derived resource finds the components it
        // modifies and its values win.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const std::string* text = FindFormResource((*it)->Name());
            ReadComponentResource(*this, *text, (*it)->Name());
        }
    } catch (...) {
        // Leaves the loading state before passing the error on; CreateForm then frees the form.
        SetLoadingState(false);
        throw;
    }
    if (IsLoading()) {
        // No resource was read: end the loading state the same way.
        TCustomForm::Loaded();
    }
    // Set before OnCreate runs, so a handler that shows the form gets the full sequence in
    // SetVisible instead of a recorded flag.
    FCreated = true;
    DoCreate();
    if (Visible()) {
        // A resource that says Visible = True shows the form once it is created.
        TControl::SetVisible(false);
        // The flag was cleared through the base class just above because SetVisible returns at
        // once when the value does not change.
        SetVisible(true);
    }
}

void TCustomForm::DoCreate() {
    OnCreate(this);
}
void TCustomForm::DoDestroy() {
    OnDestroy(this);
}
void TCustomForm::DoShow() {
    OnShow(this);
}
void TCustomForm::DoHide() {
    OnHide(this);
}
void TCustomForm::DoClose(TCloseAction& action) {
    OnClose(this, action);
}

// The form gives up its place as active form before OnDestroy is raised, while the object is still
// whole and its handlers can use its members.
void TCustomForm::BeforeDestruction() {
    TComponent::BeforeDestruction();
    if (Screen()->ActiveForm() == this) Screen()->SetActiveForm(nullptr);
    DoDestroy();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == FBorderStyle) return;
    // The client size stays; the frame around it changes.
    int cw = ClientWidth();
    // Both client sizes are taken before FBorderStyle changes, because ClientRect computes with
    // it. From bsSizeable at 320 x 240 the client is 312 x 213, so bsDialog gives 318 x 238.
    int ch = ClientHeight();
    FBorderStyle = style;
    SetBounds(Left(), Top(), cw + 2 * FormBorderWidth(style),
              ch + 2 * FormBorderWidth(style) + FormCaptionHeight(style));
}

// A form smaller than its own frame has an empty client area, not a negative one.
TRect TCustomForm::ClientRect() const {
    int b = FormBorderWidth(FBorderStyle);
    int w = Width() - 2 * b;
    int h = Height() - 2 * b - FormCaptionHeight(FBorderStyle);
    return Rect(0, 0, w < 0 ? 0 : w, h < 0 ? 0 : h);
}

// Where the client area begins within the form: (4, 23) for bsSizeable, (0, 0) for bsNone.
TPoint TCustomForm::ClientOffset() const {
    int b = FormBorderWidth(FBorderStyle);
    return {b, b + FormCaptionHeight(FBorderStyle)};
}

void TCustomForm::SetBounds(int left, int top, int width, int height) {
    int oldLeft = Left();
    int oldTop = Top();
    // The position is compared after the base class has applied it, so a call that changes only
    // the size sends no WM_MOVE. The message carries the client area's origin on the screen, not
    // the frame's corner.
    TWinControl::SetBounds(left, top, width, height);
    if (IsLoading() || (Left() == oldLeft && Top() == oldTop)) return;
    TPoint origin = ClientToScreen(Point(0, 0));
    Perform(WM_MOVE, 0, MakeLParam(origin.X, origin.Y));
}

// The reverse of ClientRect: a client width of 312 on a bsSizeable form asks for a width of 320.
void TCustomForm::SetClientWidth(int v) {
    SetWidth(v + 2 * FormBorderWidth(FBorderStyle));
}
void TCustomForm::SetClientHeight(int v) {
    SetHeight(v + 2 * FormBorderWidth(FBorderStyle) + FormCaptionHeight(FBorderStyle));
}

void TCustomForm::SetWindowState(TWindowState state) {
    if (state == FWindowState) return;
    FWindowState = state;
    PeerPropertyChanged("WindowState");
}

// Stores both pointers without checks or events; moving the focus goes through
// TFocusManager::MoveFocus.
void TCustomForm::SetFocusState(TWinControl* active, TWinControl* focused) {
    FActiveControl = active;
    FFocusedControl = focused;
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == FActiveControl) return;
    // Null is accepted and clears the active control. Otherwise it must lie on this form and not
    // be the form itself. CanFocus is not asked while loading, since the control may not be fully
    // read yet; Activate checks it later.
    if (control &&
        (kvt::GetParentForm(control) != this || control == this || (!IsLoading() && !control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (IsLoading() || !FActive) {
        // Recorded; the focus goes there when the form is activated.
        FActiveControl = control;
        return;
    }
    TFocusManager::MoveFocus(*this, control);
}

bool TCustomForm::SetFocusedControl(TWinControl* control) {
    return TFocusManager::MoveFocus(*this, control);
}

// Unlike SetActiveControl, this accepts the form itself, which an inactive form records as having
// no active control.
void TCustomForm::FocusControl(TWinControl* control) {
    if (control && control != this && !control->CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (!FActive) {
        FActiveControl = control == this ? nullptr : control;
        return;
    }
    TFocusManager::MoveFocus(*this, control);
}

bool TCustomForm::CanFocus() const {
    return Visible() && Enabled();
}

void TCustomForm::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // Only the form is made active here; which control gets the focus is decided in Activate.
    Screen()->SetActiveForm(this);
}

void TCustomForm::Activate() {
    if (FActive) return;
    // Set before OnActivate, so a nested call returns at once and a handler that sets
    // ActiveControl moves the focus directly. The target is read after the handler and so reflects
    // its choice.
    FActive = true;
    OnActivate(this);
    // The focus goes to the active control (or the first in tab order) as the window gets it.
    TWinControl* target = FActiveControl;
    // The recorded control may have been hidden or disabled since, or never checked if it came
    // from a resource; the first control in tab order then takes its place.
    if (target && !target->CanFocus()) target = nullptr;
    if (!target) target = FindNextControl(nullptr, true, true, false);
    TFocusManager::MoveFocus(*this, target);
}

// FActiveControl is left alone, so the next activation returns to the same control.
void TCustomForm::Deactivate() {
    if (!FActive) return;
    FActive = false;
    OnDeactivate(this);
}

void TCustomForm::PlaceOnShow() {
    TSize screen = WidgetSet().ScreenSize();
    switch (FPosition) {
        case poScreenCenter:
        case poDesktopCenter:
            // On a 1024 x 768 screen a 320 x 240 form goes to (352, 264).
            SetBounds((screen.cx - Width()) / 2, (screen.cy - Height()) / 2, Width(), Height());
            break;
        case poMainFormCenter:
        case poOwnerFormCenter: {
            // An owner that is a form is preferred for both positions, with the main form as
            // fallback. Around a form at (100, 50) sized 800 x 600, a 320 x 240 one lands at (340,
            // 230). With no such form, or when it is this one, the screen is used.
            TCustomForm* center = Owner() && Owner()->Is<TCustomForm>() ? static_cast<TCustomForm*>(Owner())
                                                                        : Application()->MainForm();
            if (center && center != this)
                SetBounds(center->Left() + (center->Width() - Width()) / 2,
                          center->Top() + (center->Height() - Height()) / 2, Width(), Height());
            else
                SetBounds((screen.cx - Width()) / 2, (screen.cy - Height()) / 2, Width(), Height());
            break;
        }
        // The other positions keep the bounds the form already has.
        default:
            break;
    }
}

void TCustomForm::SetVisible(bool visible) {
    if (IsLoading() || !FCreated) {
        // Read from a resource (or set while constructing): shown once the form is complete.
        TControl::SetVisible(visible);
        return;
    }
    if (visible == Visible()) return;
    if (visible) {
        // The order matters to handlers: the form is placed and has its handle before OnShow, but
        // Visible() is still false there. It becomes the active form only once visible, as
        // CanFocus requires.
        PlaceOnShow();
        HandleNeeded();
        DoShow();
        TControl::SetVisible(true);
        Screen()->SetActiveForm(this);
    } else {
        // OnHide runs while the form is still visible, the mirror image of showing.
        DoHide();
        TControl::SetVisible(false);
        if (Screen()->ActiveForm() == this) Screen()->SetActiveForm(nullptr);
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    // SetVisible does nothing for a form already visible, so Show activates it here.
    if (Screen()->ActiveForm() != this) Screen()->SetActiveForm(this);
}

bool TCustomForm::CloseQuery() {
    // Closing is allowed unless the handler clears the flag.
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (FModal) {
        // The modal loop picks this up and asks OnCloseQuery and OnClose through CloseModal;
        // asking here too would raise them twice.
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // For the main form any action other than caNone, even caMinimize or caFree, hides it and ends
    // the application.
    if (Application()->MainForm() == this) {
        Hide();
        Application()->Terminate();
        return;
    }
    switch (action) {
        case caHide:
            Hide();
            break;
        case caMinimize:
            SetWindowState(wsMinimized);
            break;
        case caFree:
            Release();
            // Release posts a message instead of deleting at once, as Close may have been called
            // from one of the form's own handlers.
            break;
        case caNone:
            break;
    }
}

// A refusal by OnCloseQuery, or caNone from OnClose, resets the result to mrNone, which keeps the
// loop in ShowModal running. With caFree the release is only posted, because ShowModal still reads
// the form afterwards.
void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone) FModalResult = mrNone;
    if (action == caFree) Release();
}

TModalResult TCustomForm::ShowModal() {
    // The form must be hidden, enabled and not already modal.
    if (Visible() || !Enabled() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
    TApplication* app = Application();
    TCustomForm* previous = Screen()->ActiveForm();
    FModal = true;
    FModalResult = mrNone;
    if (TFormPeer* peer = dynamic_cast<TFormPeer*>(Peer())) peer->SetModal(true);
    // Shared by the normal and the exception path. FModal is cleared first, so handlers run by
    // Hide already see an ordinary form.
    auto finish = [&] {
        FModal = false;
        if (Visible()) Hide();
        if (previous && previous != this && previous->Visible()) Screen()->SetActiveForm(previous);
    };
    bool driven = static_cast<bool>(app->ModalDriver());
    try {
        Show();
        // The driver answers in place of a user, typically by setting ModalResult; if it leaves
        // mrNone, the loop below carries on.
        if (driven)
            app->ModalDriver()(*this);
        else if (WidgetSet().IsHeadless())
            FModalResult = DefaultModalAnswer();
        bool forced = false;
        while (true) {
            app->ProcessMessages();
            if (FModalResult != mrNone) {
                // A forced result skips CloseModal: a handler could refuse there, and with nobody
                // left to answer the loop would never end.
                if (forced) break;
                CloseModal();
                if (FModalResult != mrNone) break;
            }
            // Handlers may have posted more messages; these are processed before the loop waits or
            // gives up.
            if (app->PendingMessages() > 0) continue;
            if (WidgetSet().IsHeadless()) {
                // Nobody is left to answer: the window is closed as by its close box.
                FModalResult = mrCancel;
                forced = true;
                continue;
            }
            WidgetSet().WaitForEvent();
            WidgetSet().ProcessEvents();
        }
    } catch (...) {
        finish();
        throw;
    }
    // Copied before finish, because hiding the form runs handlers that could change FModalResult.
    TModalResult result = FModalResult;
    finish();
    // Reached only on a normal return; a dialog left by an exception is not recorded.
    TModalRecord record;
    record.FormClass = ClassName();
    record.FormName = Name();
    record.Caption = Caption();
    record.Driven = driven;
    record.Result = result;
    record.MessageDialog = IsMessageDialogForm();
    record.Text = MessageText();
    app->RecordModal(std::move(record));
    return result;
}

void TCustomForm::Release() {
    Application()->PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::WMClose(TMessage&) {
    Close();
}
void TCustomForm::CMRelease(TMessage&) {
    // The object is gone after this call, so nothing may touch its members afterwards.
    Free();
}

void TCustomForm::CMDialogKeyForm(TMessage& m) {
    // Buttons and pages see the dialog keys (Enter, Escape, Ctrl+Tab ...).
    Broadcast(m);
}

// ---- TForm ------------------------------------------------------------------------------------

const TClassInfo& TForm::StaticClassInfo() {
    // Creatable is declared here and not on TCustomForm, which leaves the base class described but
    // not marked for creation.
    static const TClassInfo info("TForm", &TCustomForm::StaticClassInfo(),
                                 DescribeClass<TForm>([](TClassBuilder<TForm>& c) { c.Creatable(); }));
    return info;
}

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}

}  // namespace kvt
