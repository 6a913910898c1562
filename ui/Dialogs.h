#pragma once
// Message dialogs: real forms with a message label and one button per choice. Button names are
// "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help".
// The default button is OK when offered, else Yes, else Retry; the cancel button is Cancel,
// else No, else OK.

#include <string>

#include "ui/Forms.h"

namespace kvt {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = unsigned;  // bit n = TMsgDlgBtn n
inline constexpr TMsgDlgButtons MsgDlgBtn(TMsgDlgBtn b) {
    return 1u << b;
}
inline constexpr TMsgDlgButtons mbYesNoCancel = MsgDlgBtn(mbYes) | MsgDlgBtn(mbNo) | MsgDlgBtn(mbCancel);
inline constexpr TMsgDlgButtons mbOKCancel = MsgDlgBtn(mbOK) | MsgDlgBtn(mbCancel);
inline constexpr TMsgDlgButtons mbAbortRetryIgnore =
    MsgDlgBtn(mbAbort) | MsgDlgBtn(mbRetry) | MsgDlgBtn(mbIgnore);
inline constexpr TMsgDlgButtons mbYesNo = MsgDlgBtn(mbYes) | MsgDlgBtn(mbNo);

// The modal result of each button.
TModalResult ModalResultOf(TMsgDlgBtn button);
const char* ButtonName(TMsgDlgBtn button);
TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons);  // OK, Yes or Retry; the first offered otherwise

class TLabel;
class TButton;

// The form of a message dialog. Headless and without a modal driver it answers its default button.
class TMessageForm : public TForm {
    KVT_CLASS(TMessageForm)
  public:
    explicit TMessageForm(TComponent* owner);
    TModalResult DefaultModalAnswer() const override;
    bool IsMessageDialogForm() const override { return true; }
    std::string MessageText() const override;
    TLabel* MessageLabel() const;
    TButton* FindButton(TMsgDlgBtn button) const;
};

// A dialog form owned by the application; the caller shows and frees it. The text label is
// named "Message".
TForm* CreateMessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
// Shows a message dialog modally and returns the modal result of the button chosen.
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
void ShowMessage(const std::string& text);

// Makes button the default one (Enter, the headless answer, the first focus).
void SetMessageDialogDefault(TForm& dialog, TMsgDlgBtn button);
bool IsMessageDialog(const TCustomForm& form);

}  // namespace kvt
