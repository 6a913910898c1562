#pragma once
// Forms: top-level windows with an active control, modal results and the close protocol.
// A form class is created with CreateForm<T>(owner): the object is constructed, then its form
// resources are read (ancestors' first), published fields bound, and OnCreate raised.

#include <string>
#include <utility>

#include "ui/Controls.h"

namespace kvt {

class TMainMenu;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = unsigned;
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
const TTypeInfo& FormBorderStyleTypeInfo();
const TTypeInfo& BorderIconsTypeInfo();
const TTypeInfo& PositionTypeInfo();
const TTypeInfo& FormStyleTypeInfo();
const TTypeInfo& WindowStateTypeInfo();

// Frame sizes of the headless model: the client area is the size less the borders and caption.
int FormBorderWidth(TFormBorderStyle style);
int FormCaptionHeight(TFormBorderStyle style);

class TCustomForm : public TWinControl {
    KVT_CLASS(TCustomForm)
  public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // Reads the class's form resources, binds fields and raises OnCreate (CreateForm calls it).
    void InitializeForm();

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons icons) { FBorderIcons = icons; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style) { FFormStyle = style; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState state);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
    bool OldCreateOrder() const { return FOldCreateOrder; }
    void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
    // The form's main menu; its short cuts take keys before the focused control does.
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* menu);
    // Offers a key down to the menu's short cuts; true when an item took it.
    virtual bool IsShortCut(int key, TShiftState shift);
    // Enter moves to the next control when no button takes it (the system's data-entry forms).
    bool EnterAsTab() const { return FEnterAsTab; }
    void SetEnterAsTab(bool value) { FEnterAsTab = value; }

    TRect ClientRect() const override;
    TPoint ClientOffset() const override;
    int TextHeight() const { return FTextHeight; }
    void SetTextHeight(int value) { FTextHeight = value; }
    void SetClientWidth(int v) override;
    void SetClientHeight(int v) override;
    // A change of position sends the form WM_MOVE (not while it is read from its resource).
    void SetBounds(int left, int top, int width, int height) override;

    // The control that has (or gets, when the form is shown) the focus on this form.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    // The focus manager's view: the control the focus walk has reached, and a count of moves
    // that tells a handler's nested move from the one running.
    TWinControl* FocusedControl() const { return FFocusedControl; }
    void SetFocusState(TWinControl* active, TWinControl* focused);
    int FocusCount() const { return FFocusCount; }
    int NextFocusCount() { return ++FFocusCount; }
    // What ShowModal answers headless when no driver is installed.
    virtual TModalResult DefaultModalAnswer() const { return mrCancel; }
    // Message dialogs say so, and give their text for the modal log.
    virtual bool IsMessageDialogForm() const { return false; }
    virtual std::string MessageText() const { return ""; }
    // Moves the focus to control, running the exit and enter handlers (see FocusManager).
    bool SetFocusedControl(TWinControl* control);
    void FocusControl(TWinControl* control);
    bool Active() const { return FActive; }

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    bool IsModal() const { return FModal; }

    void Show();
    void Hide() { SetVisible(false); }
    // Asks OnCloseQuery, then OnClose; the action decides (caHide by default, caFree for an
    // owned-by-nobody form is the caller's choice). A modal form only gets its ModalResult set.
    void Close();
    bool CloseQuery();
    // Runs the modal loop until ModalResult is set; see TApplication's modal driver.
    TModalResult ShowModal();
    // Frees the form once the messages pending now have been processed.
    void Release();
    void SetVisible(bool visible) override;
    void SetFocus() override;
    bool CanFocus() const override;
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;

    // The form became (or stopped being) the active form of the screen.
    void Activate();
    void Deactivate();

  protected:
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    void WMClose(TMessage& m);
    void CMRelease(TMessage& m);
    void CMDialogKeyForm(TMessage& m);

  private:
    void CloseModal();
    void PlaceOnShow();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = (1u << biSystemMenu) | (1u << biMinimize) | (1u << biMaximize);
    TPosition FPosition = poDesigned;
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    bool FScaled = true;
    int FPixelsPerInch = 96;
    bool FOldCreateOrder = false;
    bool FEnterAsTab = false;
    TMainMenu* FMenu = nullptr;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    int FFocusCount = 0;
    int FTextHeight = 12;
    bool FActive = false;
    bool FModal = false;
    bool FShowing = false;
    bool FCreated = false;
    TModalResult FModalResult = mrNone;
};

class TForm : public TCustomForm {
    KVT_CLASS(TForm)
  public:
    explicit TForm(TComponent* owner);
};

// Constructs a form class, then initialises it from its resources; frees it when that fails.
template <class T, class... Args>
T* CreateForm(TComponent* owner, Args&&... args) {
    T* form = new T(owner, std::forward<Args>(args)...);
    try {
        form->InitializeForm();
    } catch (...) {
        form->Free();
        throw;
    }
    return form;
}

// The form of a control, or nullptr.
TCustomForm* GetParentForm(const TControl* control);

}  // namespace kvt
