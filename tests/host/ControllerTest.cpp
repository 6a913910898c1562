// The controller driven as a shell drives it: the module is loaded from its file and reached only
// through GetController and the controller's operations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/DLLBaseCtrller.h"
#include "host/DLLRPCtrller.h"
#include "host/ModuleController.h"
#include "platform/DynamicLibrary.h"
#include "tests/host/support/HostSandbox.h"
#include "ui/Application.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/Screen.h"

namespace kvt {
namespace {

// Controllers are locals of the test bodies, so they are destroyed before TearDown runs and before
// the fixture's members go. A controller that raises an event from its destructor can therefore
// still write to Events and Senders. FModule stands first among the members and is destroyed last,
// after the recorded pointers and the log.
class ControllerTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests may call
    // FGetController without checking it. The address can only be looked up once the module is
    // loaded.
    void SetUp() override {
        ResetApplication();
        ASSERT_TRUE(FModule.Load(KVT_MODULE_PATH)) << FModule.LastError();
        FGetController = FModule.GetProc<TGetControllerProc>("GetController");
        ASSERT_NE(FGetController, nullptr);
    }
    void TearDown() override { ResetApplication(); }

    // A controller wired as the shell wires it; events land in Events.
    std::unique_ptr<TDLLBaseController> NewController(const test::THostScript& script = {}) {
        // GetController hands out a raw pointer and the caller owns it; the unique_ptr deletes the
        // controller when the test ends.
        std::unique_ptr<TDLLBaseController> c(FGetController());
        c->Host = Variant(test::MakeScriptedHost(script, HostLog));
        // The handler is set before CreateForm, because 256 is already raised during that call.
        c->OnEvent = [this](int code, TDLLBaseController* sender) {
            Events.push_back(code);
            Senders.push_back(sender);
        };
        return c;
    }
    // Elements 0 and 1 come back as the first two elements of GetInfo. All five are needed: the
    // three-element array further down is refused.
    static Variant FullParams() { return VarArrayOf({"ann", "C01", "DEMO", 0, ""}); }
    // The form behind the controller, reached as the shell's toolkit sees it.
    static TCustomForm* FormOf(TDLLBaseController& c) {
        // Yields null when the control found is no form, or when none is found, so callers assert
        // on the result before using it.
        return dynamic_cast<TCustomForm*>(FindControl(c.GetFormHandle()));
    }
    // The modal log also holds forms shown modally; keeping only message dialogs lets a test
    // compare the exact list of reported texts.
    std::vector<std::string> DialogTexts() const {
        std::vector<std::string> out;
        for (const TModalRecord& r : Application()->ModalLog())
            if (r.MessageDialog) out.push_back(r.Text);
        return out;
    }

    TDynamicLibrary FModule;
    TGetControllerProc FGetController = nullptr;
    std::shared_ptr<test::TScriptLog> HostLog = std::make_shared<test::TScriptLog>();
    std::vector<int> Events;
    std::vector<TDLLBaseController*> Senders;
};

TEST_F(ControllerTest, EveryCallMakesANewController) {
    std::unique_ptr<TDLLBaseController> a(FGetController());
    std::unique_ptr<TDLLBaseController> b(FGetController());
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(a->IsFormFreed());
}

TEST_F(ControllerTest, CallsBeforeCreateFormAnswerAsThereIsNoForm) {
    auto c = NewController();
    // The out arguments start with a marker value, so a refused call that wrote to them would be
    // noticed.
    Variant info("untouched");
    EXPECT_EQ(c->GetInfo(info), -1);
    EXPECT_EQ(info, Variant("untouched"));
    std::string version = "before";
    c->GetVersion(version);
    EXPECT_EQ(version, "before");
    EXPECT_EQ(c->GetFormHandle(), 0u);
    EXPECT_EQ(c->GetFormVisible(), 0);
    Variant modal;
    c->ShowFormModal(modal);
    // Without a form the modal answer is 2, the same value as a cancelled dialog, so the variable
    // is filled here while GetInfo leaves its own alone.
    EXPECT_EQ(modal, Variant(2));
    EXPECT_EQ(c->ApplyPreset(VarArrayOf({0})), -1);
    EXPECT_EQ(c->NotifyForm(5, 0, VarArrayOf({0})), -1);
    c->SetFormVisible(true);
    c->FreeForm();
    EXPECT_TRUE(c->IsFormFreed());
    EXPECT_TRUE(Events.empty());
}

TEST_F(ControllerTest, LifeCycleRaisesEventsInOrderAndAnswersFromTheForm) {
    test::THostSandbox sandbox;
    auto c = NewController();
    // On failure the dialog texts are printed, since the reason for a -1 is told to the user and
    // not returned.
    ASSERT_EQ(c->CreateForm(FullParams()), 0) << ::testing::PrintToString(DialogTexts());
    EXPECT_EQ(Events, (std::vector<int>{256}));
    EXPECT_FALSE(c->IsFormFreed());
    EXPECT_EQ(c->GetFormVisible(), 0);  // initialised hidden

    Variant info;
    ASSERT_EQ(c->GetInfo(info), 0);
    ASSERT_TRUE(info.IsArray());
    EXPECT_EQ(info.Bound(), (TVarBound{0, 3}));
    EXPECT_EQ(info[0].AsString(), "ann");
    EXPECT_EQ(info[1].AsString(), "C01");
    EXPECT_EQ(info[2].AsString(), "BNKR07");
    EXPECT_EQ(info[3].AsString(), "银行存款明细表");
    std::string version;
    c->GetVersion(version);
    EXPECT_EQ(version, "890908-1.4.1.0");
    EXPECT_NE(c->GetFormHandle(), 0u);
    EXPECT_EQ(c->GetFormHandle(), c->GetFormHandle());

    c->SetFormVisible(true);
    // Visible is answered as -1 and hidden as 0, the automation form of True and False, so a
    // comparison with 1 would fail.
    EXPECT_EQ(c->GetFormVisible(), -1);
    EXPECT_EQ(FormOf(*c)->Caption(), "银行存款明细表[示范公司]");  // the form's own OnShow still ran
    c->SetFormVisible(false);
    EXPECT_EQ(c->GetFormVisible(), 0);
    c->FreeForm();
    EXPECT_TRUE(c->IsFormFreed());
    // Creation raises 256, showing 272, hiding 288 and freeing 304. The hide comes from
    // SetFormVisible(false): a form freed while still visible goes from 272 straight to 304.
    EXPECT_EQ(Events, (std::vector<int>{256, 272, 288, 304}));
    for (TDLLBaseController* sender : Senders) EXPECT_EQ(sender, c.get());
    EXPECT_EQ(c->ResultCode, 0);

    // A new form can follow the old one.
    EXPECT_EQ(c->CreateForm(FullParams()), 0);
    EXPECT_EQ(Events.back(), 256);
}

TEST_F(ControllerTest, OutcomeIsCopiedBeforeEvent304AndFormStillAnswers) {
    test::THostSandbox sandbox;
    auto c = NewController();
    ASSERT_EQ(c->CreateForm(FullParams()), 0);
    TCustomForm* form = FormOf(*c);
    ASSERT_NE(form, nullptr);
    // The test knows the form only as a TCustomForm, so it sets the outcome by property name
    // through the class information.
    form->ClassInfo().FindProperty("CloseResult")->SetOrd(form, 1);
    form->ClassInfo().FindProperty("JobResult")->SetVariant(form, Variant("J0042"));

    int codeAt304 = -1;
    Variant dataAt304;
    Variant infoAt304;
    // This replaces the recording handler, so Events gets nothing more in this test. Reading the
    // sender inside the handler is what shows that the outcome is already copied and that the form
    // still answers at that moment.
    c->OnEvent = [&](int code, TDLLBaseController* sender) {
        if (code != 304) return;
        codeAt304 = sender->ResultCode;
        dataAt304 = sender->ResultData;
        sender->GetInfo(infoAt304);
    };
    c->SetFormVisible(true);
    // Closing by the form's own close request ends in its destruction.
    Application()->PostMessage(c->GetFormHandle(), WM_CLOSE, 0, 0);
    // The close request is only posted; nothing happens to the form until the messages are
    // processed.
    Application()->ProcessMessages();
    EXPECT_TRUE(c->IsFormFreed());
    EXPECT_EQ(codeAt304, 1);
    EXPECT_EQ(dataAt304, Variant("J0042"));
    ASSERT_TRUE(infoAt304.IsArray());
    EXPECT_EQ(infoAt304[2].AsString(), "BNKR07");
}

TEST_F(ControllerTest, FreeingTheControllerWithAnOpenFormRaises304First) {
    test::THostSandbox sandbox;
    auto c = NewController();
    ASSERT_EQ(c->CreateForm(FullParams()), 0);
    c->SetFormVisible(true);
    // Kept for comparing addresses only. After the reset it points to a deleted object and must
    // not be dereferenced.
    TDLLBaseController* raw = c.get();
    c.reset();
    EXPECT_EQ(Events, (std::vector<int>{256, 272, 304}));
    EXPECT_EQ(Senders.back(), raw);
}

TEST_F(ControllerTest, ShortParameterArrayReportsAndTheFormClosesItself) {
    test::THostSandbox sandbox;
    auto c = NewController();
    EXPECT_EQ(c->CreateForm(VarArrayOf({"ann", "C01", "DEMO"})), -1);
    const auto texts = DialogTexts();
    ASSERT_FALSE(texts.empty());
    // The scripted host joins kind and number, so "E" and "000038" give this text. Only the first
    // dialog is checked, which leaves room for others after it.
    EXPECT_EQ(texts.front(), "message E000038");
    EXPECT_FALSE(c->IsFormFreed());  // the controller does not free it
    Application()->ProcessMessages();
    EXPECT_TRUE(c->IsFormFreed());
    // 256 is raised although initialisation failed, so a shell cannot take that event as a sign of
    // success; the return value tells.
    EXPECT_EQ(Events, (std::vector<int>{256, 304}));
}

TEST_F(ControllerTest, ProfileWithoutServerFailsWithNoServerMessage) {
    // The empty address leaves ComputerName without a value in the profile.
    test::THostSandbox sandbox("");
    auto c = NewController();
    EXPECT_EQ(c->CreateForm(FullParams()), -1);
    EXPECT_EQ(DialogTexts(), (std::vector<std::string>{"message E000006"}));
    Application()->ProcessMessages();
    EXPECT_TRUE(c->IsFormFreed());
}

TEST_F(ControllerTest, RemoteServerAddressFailsAsAFailedConnection) {
    test::THostSandbox sandbox("10.1.2.3");
    auto c = NewController();
    EXPECT_EQ(c->CreateForm(FullParams()), -1);
    const auto texts = DialogTexts();
    ASSERT_FALSE(texts.empty());
    // A connection that cannot be opened ends with the same message as a missing server, here
    // checked as the last dialog.
    EXPECT_EQ(texts.back(), "message E000006");
}

TEST_F(ControllerTest, MissingServiceObjectsLeaveTheProgramCodeAsName) {
    test::THostSandbox sandbox;
    test::THostScript script;
    // The host then raises "Unknown name" for both properties. Creation still succeeds, and
    // element 3 of GetInfo falls back from the program's title to its code.
    script.WithCounter = false;
    script.WithValidator = false;
    auto c = NewController(script);
    ASSERT_EQ(c->CreateForm(FullParams()), 0);
    Variant info;
    ASSERT_EQ(c->GetInfo(info), 0);
    EXPECT_EQ(info[3].AsString(), "BNKR07");
}

TEST_F(ControllerTest, SecondCreateFormDoesNotChainAgain) {
    test::THostSandbox sandbox;
    auto c = NewController();
    ASSERT_EQ(c->CreateForm(FullParams()), 0);
    EXPECT_EQ(c->CreateForm(FullParams()), -1);  // a form initialises once
    c->SetFormVisible(true);
    // If the second call had hooked the form's events again, showing the form would record 272
    // twice.
    EXPECT_EQ(Events, (std::vector<int>{256, 272}));
}

TEST_F(ControllerTest, NotifyFormForwardsKinds5And9Only) {
    test::THostSandbox sandbox;
    auto c = NewController();
    ASSERT_EQ(c->CreateForm(FullParams()), 0);
    // Empties the log so that the dialogs checked below can only come from NotifyForm.
    Application()->ClearModalLog();
    // A by-name preset naming a control the form lacks is reported, so the form is seen to get it.
    const Variant byName = VarArrayOf(
        {0, VarArrayOf(
                {true, VarArrayOf({VarArrayOf({VarArrayOf({"Caption", "edNoSuch"})}), VarArrayOf({"x"})})})});
    // Kind 7 is turned down before the form sees it: the answer is -1 and the preset that would
    // cause a message causes none.
    EXPECT_EQ(c->NotifyForm(7, 0, byName), -1);
    EXPECT_TRUE(DialogTexts().empty());
    for (int kind : {5, 9}) {
        Application()->ClearModalLog();
        // The answer is 0 even though the form reports the unknown control, so 0 means delivered
        // and not applied in full.
        EXPECT_EQ(c->NotifyForm(kind, 0, byName), 0) << kind;
        EXPECT_EQ(DialogTexts(), (std::vector<std::string>{"message W000014"})) << kind;
    }
}

TEST_F(ControllerTest, ApplyPresetRefusesUnsuitableRequests) {
    test::THostSandbox sandbox;
    auto c = NewController();
    ASSERT_EQ(c->CreateForm(FullParams()), 0);
    EXPECT_EQ(c->ApplyPreset(Variant::Null()), -1);
    EXPECT_EQ(c->ApplyPreset(Variant("not an array")), -1);
    // A mode that is no number raises inside the form; the shell only sees -1.
    EXPECT_EQ(c->ApplyPreset(VarArrayOf({"x"})), -1);
    // The same argument gave -1 before CreateForm; with a form, a single numeric mode is enough.
    EXPECT_EQ(c->ApplyPreset(VarArrayOf({0})), 0);
}

TEST_F(ControllerTest, ShowingAMinimisedFormRestoresItAndBringsItToFront) {
    test::THostSandbox sandbox;
    auto c = NewController();
    ASSERT_EQ(c->CreateForm(FullParams()), 0);
    TCustomForm* form = FormOf(*c);
    ASSERT_NE(form, nullptr);
    form->SetWindowState(wsMinimized);
    c->SetFormVisible(false);
    EXPECT_EQ(form->WindowState(), wsMinimized);  // hiding leaves the state alone
    c->SetFormVisible(true);
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_EQ(Screen()->ActiveForm(), form);
}

TEST_F(ControllerTest, ShowFormModalAnswersTheModalResult) {
    test::THostSandbox sandbox;
    auto c = NewController();
    ASSERT_EQ(c->CreateForm(FullParams()), 0);
    // The driver takes the user's place: it runs in the modal loop and sets the result, where mrOk
    // arrives at the caller as 1.
    Application()->SetModalDriver([](TCustomForm& f) { f.SetModalResult(mrOk); });
    Variant result;
    c->ShowFormModal(result);
    EXPECT_EQ(result, Variant(1));
    Application()->ProcessMessages();  // the closed form frees itself
    EXPECT_TRUE(c->IsFormFreed());
    EXPECT_EQ(Events.back(), 304);
}

TEST_F(ControllerTest, ShowFormModalOnAShownFormAnswersCancelInsteadOfRaising) {
    test::THostSandbox sandbox;
    auto c = NewController();
    ASSERT_EQ(c->CreateForm(FullParams()), 0);
    c->SetFormVisible(true);
    Variant result;
    // A visible form cannot be made modal and the toolkit raises on the attempt; the controller
    // turns that into the cancel answer.
    EXPECT_NO_THROW(c->ShowFormModal(result));
    EXPECT_EQ(result, Variant(2));
    EXPECT_EQ(c->GetFormVisible(), -1);  // the form stays as it was
}

// ---- the class references, checked on this program's own copy of the controller unit ----

TEST(ControllerClassTest, MissingClassReferencesRaiseTheirMessages) {
    // The reference is global to the program, so it has to be put back for the second half and for
    // later tests.
    const TDLLControllerClass* saved = DLLControllerClass;
    ASSERT_NE(saved, nullptr);  // set by the unit itself
    DLLControllerClass = nullptr;
    try {
        NewDLLController();
        // ADD_FAILURE does not leave the test, so the restoring line below is reached even when no
        // exception comes.
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "KVT DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible");
    }
    DLLControllerClass = saved;
    std::unique_ptr<TDLLBaseController> c(NewDLLController());

    ASSERT_EQ(frmBaseGeneClass, nullptr);  // no main block in this program
    try {
        // With the controller class back in place construction works, and the missing form class
        // is noticed only when a form is asked for.
        c->CreateForm(VarArrayOf({"ann", "C01", "DEMO", 0, ""}));
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "KVT DLL Internal Error :\rNot Assign \"frmBaseGeneClass\" varible");
    }
    EXPECT_TRUE(c->IsFormFreed());
}

}  // namespace
}  // namespace kvt
