#pragma once
// The application: the message queue, exception handling, hints and the modal driver that lets a
// headless run (a test, the scripted shell) answer modal forms and message dialogs.

#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "ui/Classes.h"
#include "ui/Forms.h"
#include "ui/Messages.h"

namespace kvt {

// One modal run, as the application recorded it.
struct TModalRecord {
    std::string FormClass;
    std::string FormName;
    std::string Caption;
    std::string Text;  // the message of a message dialog
    bool MessageDialog = false;
    bool Driven = false;  // a modal driver handled it
    TModalResult Result = mrNone;
};

// Receives each modal form (message dialogs included) right after it is shown modal; it acts on
// the form (types, clicks, sets ModalResult). When it returns without ending the modal state and
// no posted message does, the form ends with mrCancel, as if the user closed its window.
using TModalDriver = std::function<void(TCustomForm& form)>;

using TExceptionEvent = TEvent<TObject*, const std::exception&>;

class TApplication : public TComponent {
    KVT_CLASS(TApplication)
  public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title) { FTitle = title; }
    HWND Handle();
    TCustomForm* MainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* form);

    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value) { FShowHint = value; }
    int HintPause() const { return FHintPause; }
    void SetHintPause(int ms) { FHintPause = ms; }
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int ms) { FHintHidePause = ms; }
    TColor HintColor() const { return FHintColor; }
    void SetHintColor(TColor c) { FHintColor = c; }

    // Queues a message for the window; delivered by ProcessMessages (dropped if the window is gone).
    void PostMessage(HWND target, unsigned msg, WPARAM wParam, LPARAM lParam);
    void PostMessage(TWinControl* target, unsigned msg, WPARAM wParam, LPARAM lParam);
    // Delivers at once; 0 when the window does not exist.
    LRESULT SendMessage(HWND target, unsigned msg, WPARAM wParam, LPARAM lParam);
    LRESULT SendMessage(TWinControl* target, unsigned msg, WPARAM wParam, LPARAM lParam);
    // Delivers queued messages (also those posted meanwhile) until the queue is empty.
    void ProcessMessages();
    // Delivers one message; false when the queue was empty.
    bool HandleMessage();
    int PendingMessages() const { return static_cast<int>(FQueue.size()); }
    // Forgets queued messages for a window being destroyed.
    void RemoveMessages(HWND target);

    // Runs the main form until it closes or Terminate is called (headless: until idle).
    void Run();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    // An exception that reached the event loop: OnException, else ShowException.
    void HandleException(TObject* sender, const std::exception& error);
    void HandleCurrentException(TObject* sender);
    void ShowException(const std::exception& error);
    TExceptionEvent OnException;

    // A message box: text, caption and the platform's MB_ flags; returns ID_ values.
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

    void SetModalDriver(TModalDriver driver) { FModalDriver = std::move(driver); }
    const TModalDriver& ModalDriver() const { return FModalDriver; }
    const std::vector<TModalRecord>& ModalLog() const { return FModalLog; }
    void ClearModalLog() { FModalLog.clear(); }
    void RecordModal(TModalRecord record) { FModalLog.push_back(std::move(record)); }

    // Hides the hint window if one shows.
    void CancelHint() {}

  private:
    struct TQueued {
        HWND Target;
        TMessage Message;
    };

    std::string FTitle;
    HWND FHandle = 0;
    TCustomForm* FMainForm = nullptr;
    bool FShowHint = true;
    int FHintPause = 500;
    int FHintHidePause = 2500;
    TColor FHintColor = clInfoBk;
    std::deque<TQueued> FQueue;
    bool FTerminated = false;
    TModalDriver FModalDriver;
    std::vector<TModalRecord> FModalLog;
    static HWND NextAppHandle();
};

// MessageBox flags and results.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The process's application object, created on first use.
TApplication* Application();
// The application when it exists (for code running while it is torn down).
TApplication* ApplicationIfExists();
// Frees the application and screen (a test's clean slate); the next use creates new ones.
void ResetApplication();

}  // namespace kvt
