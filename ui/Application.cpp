/*
 * Holds the process-wide application and screen objects and drives the message loop. Posted
 * messages wait in a queue; HandleMessage takes one out and passes it to SendMessage, which finds
 * the receiver by window handle and delivers it. Exceptions derived from std::exception that
 * escape a delivery go to OnException or, without a handler, into a message box. Run repeats this
 * processing until the application terminates, the main form is no longer visible, or the widget
 * set is headless.
 */
#include "ui/Application.h"

#include "ui/Dialogs.h"
#include "ui/Screen.h"
#include "ui/Timer.h"

namespace kvt {

namespace {
TApplication* gApplication = nullptr;
TScreen* gScreen = nullptr;
}  // namespace

TApplication* Application() {
    if (!gApplication) gApplication = new TApplication(nullptr);
    return gApplication;
}

TApplication* ApplicationIfExists() {
    return gApplication;
}

TScreen* Screen() {
    if (!gScreen) gScreen = new TScreen(nullptr);
    return gScreen;
}

TScreen* ScreenIfExists() {
    return gScreen;
}

// The globals are cleared only after Free, so code running during teardown still finds the old
// object instead of creating a new one. The screen outlives the application and the forms it owns.
void ResetApplication() {
    if (gApplication) {
        TApplication* app = gApplication;
        app->Free();
        gApplication = nullptr;
    }
    if (gScreen) {
        TScreen* screen = gScreen;
        screen->Free();
        gScreen = nullptr;
    }
}

const TClassInfo& TApplication::StaticClassInfo() {
    static const TClassInfo info(
        "TApplication", &TComponent::StaticClassInfo(),
        DescribeClass<TApplication>([](TClassBuilder<TApplication>& c) {
            c.String("Title", &TApplication::Title, &TApplication::SetTitle);
            c.Boolean("ShowHint", &TApplication::ShowHint, &TApplication::SetShowHint);
            c.Integer("HintPause", &TApplication::HintPause, &TApplication::SetHintPause);
            c.Integer("HintHidePause", &TApplication::HintHidePause, &TApplication::SetHintHidePause);
        }));
    return info;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() {
    // Forms owned by the application go first, while the application still answers.
    DestroyComponents();
    // Another instance may be constructed directly; destroying that one must not clear the global.
    if (gApplication == this) gApplication = nullptr;
}

// Counts up before returning, so the first handle is 0x11; 0 stays the mark for "no handle yet".
HWND TApplication::NextAppHandle() {
    static HWND next = 0x10;
    return ++next;
}

HWND TApplication::Handle() {
    if (FHandle == 0) FHandle = NextAppHandle();
    return FHandle;
}

void TApplication::SetMainForm(TCustomForm* form) {
    FMainForm = form;
}

void TApplication::PostMessage(HWND target, unsigned msg, WPARAM wParam, LPARAM lParam) {
    FQueue.push_back({target, TMessage{msg, wParam, lParam, 0}});
}

// The queue keeps the handle, not the pointer, so a control destroyed before delivery is looked up
// and missed rather than touched.
void TApplication::PostMessage(TWinControl* target, unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (target) PostMessage(target->Handle(), msg, wParam, lParam);
}

LRESULT TApplication::SendMessage(HWND target, unsigned msg, WPARAM wParam, LPARAM lParam) {
    // FHandle is 0 until Handle is first called; without the test for 0, a message to no window
    // would reach the application.
    if (target != 0 && target == FHandle) {
        TMessage m{msg, wParam, lParam, 0};
        Dispatch(m);
        return m.Result;
    }
    TWinControl* control = FindControl(target);
    if (!control) return 0;
    return control->Perform(msg, wParam, lParam);
}

LRESULT TApplication::SendMessage(TWinControl* target, unsigned msg, WPARAM wParam, LPARAM lParam) {
    return target ? target->Perform(msg, wParam, lParam) : 0;
}

bool TApplication::HandleMessage() {
    if (FQueue.empty()) return false;
    // Copied and removed before delivery, because the handler may post, remove or process messages
    // itself and so change the queue.
    TQueued q = FQueue.front();
    FQueue.pop_front();
    try {
        SendMessage(q.Target, q.Message.Msg, q.Message.WParam, q.Message.LParam);
    } catch (const std::exception& e) {
        // Looked up afresh, since the handler may have destroyed the control. Exceptions not
        // derived from std::exception pass through to the caller.
        HandleException(FindControl(q.Target), e);
    }
    return true;
}

void TApplication::ProcessMessages() {
    WidgetSet().ProcessEvents();
    // Due timers queue their messages here, so they fire through the loop like any other.
    TTimer::CheckTimers();
    // Messages posted by handlers are delivered in this same call, so a handler that always posts
    // another keeps the loop from ending.
    while (HandleMessage()) {
    }
}

void TApplication::RemoveMessages(HWND target) {
    for (auto it = FQueue.begin(); it != FQueue.end();) {
        if (it->Target == target)
            it = FQueue.erase(it);
        else
            ++it;
    }
}

// Without a main form, or headless, the queue is worked off once and Run returns. FTerminated is
// not reset, so a later Run processes nothing after Terminate.
void TApplication::Run() {
    if (FMainForm && !FMainForm->Visible()) FMainForm->Show();
    while (!FTerminated) {
        ProcessMessages();
        if (FTerminated) break;
        if (!FMainForm || !FMainForm->Visible()) break;
        if (WidgetSet().IsHeadless()) break;
        WidgetSet().WaitForEvent();
    }
}

void TApplication::HandleException(TObject* sender, const std::exception& error) {
    if (OnException) {
        OnException(sender, error);
        return;
    }
    ShowException(error);
}

void TApplication::HandleCurrentException(TObject* sender) {
    try {
        // Rethrows to get at the exception in flight, so this may only be called from within a
        // catch block; with none active, the bare throw ends the program.
        throw;
    } catch (const std::exception& e) {
        HandleException(sender, e);
    }
}

void TApplication::ShowException(const std::exception& error) {
    std::string text = error.what();
    // "Disk full" is shown as "Disk full."; an empty text stays empty.
    if (!text.empty() && text.back() != '.') text += '.';
    MessageBox(text, FTitle, MB_OK | MB_ICONERROR);
}

// Each hex digit of flags makes one choice: buttons, icon, default button. MB_YESNO |
// MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124: Yes and No, a confirmation, and order[1], which is No.
int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    TMsgDlgButtons buttons = 0;
    switch (flags & 0xF) {
        case MB_OKCANCEL:
            buttons = mbOKCancel;
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = mbAbortRetryIgnore;
            break;
        case MB_YESNOCANCEL:
            buttons = mbYesNoCancel;
            break;
        case MB_YESNO:
            buttons = mbYesNo;
            break;
        case MB_RETRYCANCEL:
            buttons = MsgDlgBtn(mbRetry) | MsgDlgBtn(mbCancel);
            break;
        default:
            buttons = MsgDlgBtn(mbOK);
            break;
    }
    TMsgDlgType type = mtCustom;
    switch (flags & 0xF0) {
        case MB_ICONERROR:
            type = mtError;
            break;
        case MB_ICONQUESTION:
            type = mtConfirmation;
            break;
        case MB_ICONWARNING:
            type = mtWarning;
            break;
        case MB_ICONINFORMATION:
            type = mtInformation;
            break;
        default:
            break;
    }
    // The button order of the message box, for MB_DEFBUTTONn.
    std::vector<TMsgDlgBtn> order;
    for (TMsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore})
        if (buttons & MsgDlgBtn(b)) order.push_back(b);
    if (flags & 0xF) {
        // Message boxes put OK/Yes/Abort/Retry first.
        if ((flags & 0xF) == MB_RETRYCANCEL) order = {mbRetry, mbCancel};
    }
    std::size_t defIndex = (flags >> 8) & 0xF;
    TForm* dlg = CreateMessageDialog(text, type, buttons);
    try {
        dlg->SetCaption(caption.empty() ? FTitle : caption);
        // An index past the last button, such as MB_DEFBUTTON3 with Yes and No, leaves the
        // dialog's own default.
        if (defIndex < order.size()) SetMessageDialogDefault(*dlg, order[defIndex]);
        int result = dlg->ShowModal();
        dlg->Free();
        return result;
    } catch (...) {
        // The dialog has no other owner to rely on here, so it is freed on the failing path as
        // well.
        dlg->Free();
        throw;
    }
}

}  // namespace kvt
