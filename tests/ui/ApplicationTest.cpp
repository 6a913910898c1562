/*
 * Exercises the application object's message queue and its handling of modal forms without a real
 * user. Posted messages wait for ProcessMessages, while sent ones run inside the call. A modal
 * form is answered by the driver set with SetModalDriver, or, when there is none, is cancelled or
 * given its default button. Each modal run leaves a record in ModalLog, which the tests read
 * afterwards. The application is shared by all tests, so both fixtures reset it in TearDown.
 */
#include "ui/Application.h"

#include <gtest/gtest.h>

#include "ui/Button.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/FocusManager.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace kvt {
namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetApplication(); }
};

TEST_F(ApplicationTest, PostedMessagesWaitForProcessingAndSentOnesRunAtOnce) {
    TForm* form = CreateForm<TForm>(Application());
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    int clicks = 0;
    edit->OnClick = [&](TObject*) { ++clicks; };
    // A click takes both a button-down and a button-up message, so two messages are pending but
    // OnClick runs once.
    Application()->PostMessage(edit, WM_LBUTTONDOWN, 0, 0);
    Application()->PostMessage(edit, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Application()->PendingMessages(), 2);
    Application()->ProcessMessages();
    EXPECT_EQ(clicks, 1);
    Application()->SendMessage(edit->Handle(), WM_LBUTTONDOWN, 0, 0);
    Application()->SendMessage(edit->Handle(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(clicks, 2);
    // A message for a window that is gone is dropped.
    HWND gone = edit->Handle();
    // The message is queued while the window still exists, and the edit is freed before it is
    // handled. Only the saved handle may be used from here on, because edit then points to a
    // destroyed object.
    Application()->PostMessage(gone, WM_LBUTTONUP, 0, 0);
    edit->Free();
    EXPECT_EQ(FindControl(gone), nullptr);
    EXPECT_EQ(Application()->SendMessage(gone, WM_CLOSE, 0, 0), 0);
    Application()->ProcessMessages();
    EXPECT_EQ(Application()->PendingMessages(), 0);
}

TEST_F(ApplicationTest, AnErrorInAPostedMessageGoesToOnException) {
    TForm* form = CreateForm<TForm>(Application());
    form->OnCloseQuery = [](TObject*, bool&) { throw std::runtime_error("cannot close now"); };
    std::string caught;
    // ProcessMessages must return normally here: the exception thrown by OnCloseQuery is passed to
    // this handler and does not reach the caller.
    Application()->OnException = [&](TObject*, const std::exception& e) { caught = e.what(); };
    Application()->PostMessage(form, WM_CLOSE, 0, 0);
    Application()->ProcessMessages();
    EXPECT_EQ(caught, "cannot close now");
}

TEST_F(ApplicationTest, WithoutADriverAModalFormIsCancelledAndRecorded) {
    TForm* form = CreateForm<TForm>(Application());
    form->SetName("frmPick");
    form->SetCaption("Pick");
    std::vector<std::string> calls;
    form->OnShow = [&](TObject*) { calls.push_back("show"); };
    form->OnCloseQuery = [&](TObject*, bool&) { calls.push_back("closequery"); };
    form->OnClose = [&](TObject*, TCloseAction&) { calls.push_back("close"); };
    form->OnHide = [&](TObject*) { calls.push_back("hide"); };
    // Nobody answers the form, so ShowModal ends by itself, yet it still goes through the full
    // closing sequence, including the question whether it may close.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "closequery", "close", "hide"}));
    EXPECT_FALSE(form->Visible());
    ASSERT_EQ(Application()->ModalLog().size(), 1u);
    const TModalRecord& r = Application()->ModalLog()[0];
    EXPECT_EQ(r.FormName, "frmPick");
    EXPECT_EQ(r.Caption, "Pick");
    // Driven is what tells this automatic cancel from one that a driver caused.
    EXPECT_FALSE(r.Driven);
    EXPECT_FALSE(r.MessageDialog);
    EXPECT_EQ(r.Result, mrCancel);
}

TEST_F(ApplicationTest, ADriverActsOnTheModalFormLikeAUser) {
    TForm* form = CreateForm<TForm>(Application());
    auto* edit = new TEdit(form);
    edit->SetName("edName");
    edit->SetParent(form);
    auto* ok = new TButton(form);
    ok->SetName("btnOk");
    ok->SetParent(form);
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    // The text goes to the edit and the final \r acts as Enter, which presses the default button;
    // its modal result of mrOk then ends the form.
    Application()->SetModalDriver([](TCustomForm& f) { TFocusManager::TypeText(f, "王五\r"); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(edit->Text(), "王五");
    EXPECT_TRUE(Application()->ModalLog().back().Driven);
    // A refused close keeps it open while messages may still answer; then it ends as cancelled.
    int queries = 0;
    // The first query refuses and a second would allow. The count of 1 afterwards shows that the
    // form was not asked again, and the refused mrOk comes back as mrCancel.
    form->OnCloseQuery = [&](TObject*, bool& can) { can = ++queries > 1; };
    Application()->SetModalDriver([](TCustomForm& f) { f.SetModalResult(mrOk); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(queries, 1);
    // A form that is already visible cannot be shown modally.
    EXPECT_THROW(
        {
            form->Show();
            form->ShowModal();
        },
        EInvalidOperation);
}

TEST_F(ApplicationTest, AModalFormReturnsThroughAPostedClose) {
    TForm* form = CreateForm<TForm>(Application());
    // The driver only queues the close and returns without setting a result, so ShowModal has to
    // process messages after the driver has finished.
    Application()->SetModalDriver([](TCustomForm& f) { Application()->PostMessage(&f, WM_CLOSE, 0, 0); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_TRUE(Application()->ModalLog().back().Driven);
}

// One set of dialog buttons with the component names expected for it, in creation order, the name
// of the default button, and the answer when nobody drives the dialog.
struct TDialogCase {
    TMsgDlgButtons Buttons;
    std::vector<std::string> Names;
    std::string Default;
    TModalResult Answer;
};

class MessageDialogTest : public ::testing::TestWithParam<TDialogCase> {
  protected:
    void TearDown() override { ResetApplication(); }
};

TEST_P(MessageDialogTest, HasNamedButtonsAndAnswersItsDefaultWhenNobodyDrivesIt) {
    const TDialogCase& c = GetParam();
    TForm* dlg = CreateMessageDialog("保存吗?", mtConfirmation, c.Buttons);
    std::vector<std::string> names;
    std::string def;
    for (TComponent* comp : dlg->ComponentList()) {
        // The dialog also owns components that are not buttons, such as the message label, so the
        // type is checked before the cast.
        if (!comp->Is<TButton>()) continue;
        names.push_back(comp->Name());
        if (static_cast<TButton*>(comp)->Default()) def = comp->Name();
    }
    EXPECT_EQ(names, c.Names);
    EXPECT_EQ(def, c.Default);
    auto* label = static_cast<TLabel*>(dlg->FindComponent("Message"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "保存吗?");
    EXPECT_EQ(dlg->Caption(), "Confirm");
    dlg->Free();
    // The dialog above was only built for inspection. MessageDlg makes its own and runs it, and
    // without a driver the default button gives the answer.
    EXPECT_EQ(MessageDlg("保存吗?", mtConfirmation, c.Buttons), c.Answer);
    const TModalRecord& r = Application()->ModalLog().back();
    EXPECT_TRUE(r.MessageDialog);
    EXPECT_EQ(r.Text, "保存吗?");
    EXPECT_EQ(r.Result, c.Answer);
}

// The buttons form a set, so the order in which they are joined does not matter: the last case
// names YesToAll before All but expects All first. The default need not be the first button
// either, as Retry shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageDialogTest,
    ::testing::Values(TDialogCase{mbYesNoCancel, {"Yes", "No", "Cancel"}, "Yes", mrYes},
                      TDialogCase{mbOKCancel, {"OK", "Cancel"}, "OK", mrOk},
                      TDialogCase{mbAbortRetryIgnore, {"Abort", "Retry", "Ignore"}, "Retry", mrRetry},
                      TDialogCase{MsgDlgBtn(mbNo) | MsgDlgBtn(mbNoToAll), {"No", "NoToAll"}, "No", mrNo},
                      TDialogCase{
                          MsgDlgBtn(mbYes) | MsgDlgBtn(mbYesToAll) | MsgDlgBtn(mbAll) | MsgDlgBtn(mbHelp),
                          {"Yes", "All", "YesToAll", "Help"},
                          "Yes",
                          mrYes}));

TEST_F(ApplicationTest, ADriverAnswersAMessageDialogByItsButtons) {
    // ASSERT_TRUE leaves only this lambda when it fails, which is enough to keep the cast below
    // from running on a form that is no message dialog.
    Application()->SetModalDriver([](TCustomForm& f) {
        ASSERT_TRUE(IsMessageDialog(f));
        static_cast<TButton*>(f.FindComponent("No"))->Click();
    });
    EXPECT_EQ(MessageDlg("Replace?", mtWarning, mbYesNo), mrNo);
    EXPECT_EQ(Application()->MessageBox("Go on?", "Title", MB_YESNO | MB_DEFBUTTON2), IDNO);
    Application()->SetModalDriver(nullptr);
    // MB_DEFBUTTON2 makes the second button the answer nobody gives.
    EXPECT_EQ(Application()->MessageBox("Go on?", "Title", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(Application()->MessageBox("Go on?", "Title", MB_OKCANCEL), IDOK);
    EXPECT_EQ(Application()->ModalLog().back().Caption, "Title");
}

}  // namespace
}  // namespace kvt
