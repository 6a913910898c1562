/*
 * Builds message boxes as ordinary forms, runs them modally and hands back the result of the
 * chosen button. CreateMessageDialog lays out a label and a button row from a bit set; MessageDlg
 * adds showing and freeing. The form class keeps no pointers to its controls: later lookups go
 * through the component list by name and type, so the names given while building must match those
 * used for searching.
 */
#include "ui/Dialogs.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace kvt {

namespace {
// The order here is the left-to-right order of the buttons and the fallback order of
// DefaultButtonOf. A button missing from this table is never shown.
constexpr TMsgDlgBtn kButtons[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                   mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

// Display text only. Lookups use ButtonName, so a caption can change without breaking FindButton.
const char* ButtonCaption(TMsgDlgBtn b) {
    switch (b) {
        case mbYes:
            return "&Yes";
        case mbNo:
            return "&No";
        case mbOK:
            return "OK";
        case mbCancel:
            return "Cancel";
        case mbAbort:
            return "&Abort";
        case mbRetry:
            return "&Retry";
        case mbIgnore:
            return "&Ignore";
        case mbAll:
            return "&All";
        case mbNoToAll:
            return "N&o to All";
        case mbYesToAll:
            return "Yes to &All";
        case mbHelp:
            return "&Help";
    }
    return "";
}

// Returns nullptr for mtCustom, which makes CreateMessageDialog fall back to the application
// title.
const char* DialogCaption(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return "Warning";
        case mtError:
            return "Error";
        case mtInformation:
            return "Information";
        case mtConfirmation:
            return "Confirm";
        case mtCustom:
            break;
    }
    return nullptr;
}

// The result may be a button that is not in the set: Abort, Retry and Ignore give mbOK, so no
// button of that dialog is marked as cancel.
TMsgDlgBtn CancelButtonOf(TMsgDlgButtons buttons) {
    if (buttons & MsgDlgBtn(mbCancel)) return mbCancel;
    if (buttons & MsgDlgBtn(mbNo)) return mbNo;
    return mbOK;
}

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonSpacing = 8;
constexpr int kMargin = 8;
constexpr int kIconSize = 32;
}  // namespace

// Help carries no answer, so it gets mrNone, as does a value outside the enumeration.
TModalResult ModalResultOf(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
        case mbAbort:
            return mrAbort;
        case mbRetry:
            return mrRetry;
        case mbIgnore:
            return mrIgnore;
        case mbAll:
            return mrAll;
        case mbNoToAll:
            return mrNoToAll;
        case mbYesToAll:
            return mrYesToAll;
        case mbHelp:
            return mrNone;
    }
    return mrNone;
}

// These strings become component names in CreateMessageDialog and are the keys for FindButton and
// SetMessageDialogDefault, so they have to stay unique and stable.
const char* ButtonName(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return "Yes";
        case mbNo:
            return "No";
        case mbOK:
            return "OK";
        case mbCancel:
            return "Cancel";
        case mbAbort:
            return "Abort";
        case mbRetry:
            return "Retry";
        case mbIgnore:
            return "Ignore";
        case mbAll:
            return "All";
        case mbNoToAll:
            return "NoToAll";
        case mbYesToAll:
            return "YesToAll";
        case mbHelp:
            return "Help";
    }
    return "";
}

// After the three preferred buttons the table order decides: No with Cancel gives No. An empty set
// gives mbOK.
TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons) {
    if (buttons & MsgDlgBtn(mbOK)) return mbOK;
    if (buttons & MsgDlgBtn(mbYes)) return mbYes;
    if (buttons & MsgDlgBtn(mbRetry)) return mbRetry;
    for (TMsgDlgBtn b : kButtons)
        if (buttons & MsgDlgBtn(b)) return b;
    return mbOK;
}

const TClassInfo& TMessageForm::StaticClassInfo() {
    static const TClassInfo info("TMessageForm", &TForm::StaticClassInfo(), TClassDescription{});
    return info;
}

TMessageForm::TMessageForm(TComponent* owner) : TForm(owner) {}

// The type is checked before the cast, so a missing component or one of another type named
// "Message" gives nullptr.
TLabel* TMessageForm::MessageLabel() const {
    TComponent* c = FindComponent("Message");
    return c && c->Is<TLabel>() ? static_cast<TLabel*>(c) : nullptr;
}

TButton* TMessageForm::FindButton(TMsgDlgBtn button) const {
    TComponent* c = FindComponent(ButtonName(button));
    return c && c->Is<TButton>() ? static_cast<TButton*>(c) : nullptr;
}

std::string TMessageForm::MessageText() const {
    TLabel* l = MessageLabel();
    return l ? l->Caption() : "";
}

// The first button marked as default wins. Without one, the first button in the component list
// answers, and a form with no buttons answers mrCancel.
TModalResult TMessageForm::DefaultModalAnswer() const {
    TButton* first = nullptr;
    for (TComponent* c : ComponentList()) {
        if (!c->Is<TButton>()) continue;
        auto* b = static_cast<TButton*>(c);
        if (b->Default()) return b->ModalResult();
        if (!first) first = b;
    }
    return first ? first->ModalResult() : mrCancel;
}

// Visits every button, not just the chosen one, so that the previous default is cleared and only
// one remains. The focus moves only if the chosen button exists.
void SetMessageDialogDefault(TForm& dialog, TMsgDlgBtn button) {
    for (TComponent* c : dialog.ComponentList())
        if (c->Is<TButton>()) static_cast<TButton*>(c)->SetDefault(c->Name() == ButtonName(button));
    if (TComponent* c = dialog.FindComponent(ButtonName(button)); c && c->Is<TButton>())
        dialog.SetActiveControl(static_cast<TButton*>(c));
}

bool IsMessageDialog(const TCustomForm& form) {
    return form.IsMessageDialogForm();
}

TForm* CreateMessageDialog(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    // mbHelp is bit 10, so the mask is 0x7FF and covers the eleven known buttons. A set with none
    // of them becomes OK alone, which keeps the row below from being empty.
    if ((buttons & ((1u << (mbHelp + 1)) - 1)) == 0) buttons = MsgDlgBtn(mbOK);
    auto* dlg = CreateForm<TMessageForm>(Application());
    try {
        dlg->SetBorderStyle(bsDialog);
        dlg->SetPosition(poScreenCenter);
        const char* caption = DialogCaption(type);
        dlg->SetCaption(caption ? caption : Application()->Title());

        auto* label = new TLabel(dlg);
        label->SetName("Message");
        label->SetParent(dlg);
        label->SetCaption(text);
        // Text starts at 8 for mtCustom and at 8 + 32 + 8 = 48 for the other types, which keep an
        // icon column free. The label is only moved and keeps its own size.
        int textLeft = type == mtCustom ? kMargin : kMargin + kIconSize + kMargin;
        label->SetBounds(textLeft, kMargin, label->Width(), label->Height());

        std::vector<TMsgDlgBtn> shown;
        for (TMsgDlgBtn b : kButtons)
            if (buttons & MsgDlgBtn(b)) shown.push_back(b);
        int n = static_cast<int>(shown.size());
        // There is one gap fewer than there are buttons: three take 3 * 75 + 2 * 8 = 241.
        int rowWidth = n * kButtonWidth + (n - 1) * kButtonSpacing;
        // The wider of text and button row decides. With three buttons and a short text the width
        // is 241 + 16 = 257.
        int clientWidth = std::max(label->Left() + label->Width() + kMargin, rowWidth + 2 * kMargin);
        // Outside mtCustom the body is at least as high as the icon. A label 13 high still gives
        // 32, so the buttons start at 8 + 32 + 16 = 56.
        int bodyHeight = std::max(label->Height(), type == mtCustom ? 0 : kIconSize);
        int buttonTop = kMargin + bodyHeight + kMargin + kMargin;
        dlg->SetClientWidth(clientWidth);
        dlg->SetClientHeight(buttonTop + kButtonHeight + kMargin);

        TMsgDlgBtn def = DefaultButtonOf(buttons);
        TMsgDlgBtn cancel = CancelButtonOf(buttons);
        // Centres the row: a client width of 300 with a row of 241 starts at 29, rounded down.
        int x = (clientWidth - rowWidth) / 2;
        for (TMsgDlgBtn b : shown) {
            auto* button = new TButton(dlg);
            button->SetName(ButtonName(b));
            button->SetParent(dlg);
            button->SetCaption(ButtonCaption(b));
            button->SetModalResult(ModalResultOf(b));
            button->SetBounds(x, buttonTop, kButtonWidth, kButtonHeight);
            // The default button also takes the first focus. When OK is the only button, it is
            // both default and cancel.
            if (b == def && (buttons & MsgDlgBtn(def))) {
                button->SetDefault(true);
                dlg->SetActiveControl(button);
            }
            if (b == cancel && (buttons & MsgDlgBtn(cancel))) button->SetCancel(true);
            x += kButtonWidth + kButtonSpacing;
        }
    } catch (...) {
        // The application owns the form, so a half-built one would stay with it if it were not
        // freed here.
        dlg->Free();
        throw;
    }
    return dlg;
}

// The caller never sees the form: the result is copied out before the form is freed, and an
// exception from ShowModal passes on after the form is freed.
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    TForm* dlg = CreateMessageDialog(text, type, buttons);
    try {
        int result = dlg->ShowModal();
        dlg->Free();
        return result;
    } catch (...) {
        dlg->Free();
        throw;
    }
}

// Being mtCustom, the box has the application title and no icon column; the answer is dropped.
void ShowMessage(const std::string& text) {
    MessageDlg(text, mtCustom, MsgDlgBtn(mbOK));
}

}  // namespace kvt
