/*
 * Exercises keyboard focus on a form: which control becomes active, in what order Enter and Exit
 * events run through nested containers, and how a key press passes between the form, its buttons
 * and the focused edit. The fixture builds a small tree, attaches handlers that append to a shared
 * log, shows the form and empties the log. The tests then move the focus through SetFocus or
 * simulated keys and compare the log, the active control or the text received. A test that assigns
 * its own handler to a control replaces the logging one.
 */
#include "ui/FocusManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/Panel.h"

namespace kvt {
namespace {

// form
//   pnlOuter
//     pnlA: edA1, edA2
//     pnlB: edB1
//   edTop
class FocusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TForm>(Application());
        pnlOuter = Panel("pnlOuter", form);
        pnlA = Panel("pnlA", pnlOuter);
        pnlB = Panel("pnlB", pnlOuter);
        edA1 = Edit("edA1", pnlA);
        edA2 = Edit("edA2", pnlA);
        edB1 = Edit("edB1", pnlB);
        edTop = Edit("edTop", form);
        for (TWinControl* c : std::vector<TWinControl*>{pnlOuter, pnlA, pnlB, edA1, edA2, edB1, edTop})
            Trace(c);
        form->Show();
        // Show itself focuses a control and so fires Enter events; dropping them lets a test start
        // with an empty log.
        log.clear();
    }
    void TearDown() override { ResetApplication(); }

    // The form is the owner and parent is only the place in the tree, so a panel nested in
    // pnlOuter still belongs to the form. The returned pointer is not the fixture's to delete.
    TPanel* Panel(const char* name, TWinControl* parent) {
        auto* p = new TPanel(form);
        p->SetName(name);
        p->SetParent(parent);
        return p;
    }
    TEdit* Edit(const char* name, TWinControl* parent) {
        auto* e = new TEdit(form);
        e->SetName(name);
        e->SetParent(parent);
        return e;
    }
    // Each entry is the sender's name plus the event, such as "edA1.Exit", so the controls must be
    // named before their events are compared. The handlers capture the fixture and write to its
    // log.
    void Trace(TWinControl* c) {
        c->OnEnter = [this](TObject* s) { log.push_back(static_cast<TComponent*>(s)->Name() + ".Enter"); };
        c->OnExit = [this](TObject* s) { log.push_back(static_cast<TComponent*>(s)->Name() + ".Exit"); };
    }

    TForm* form = nullptr;
    TPanel *pnlOuter = nullptr, *pnlA = nullptr, *pnlB = nullptr;
    TEdit *edA1 = nullptr, *edA2 = nullptr, *edB1 = nullptr, *edTop = nullptr;
    std::vector<std::string> log;
};

using V = std::vector<std::string>;

TEST_F(FocusTest, ShowingFocusesTheFirstControlEnteringItsContainersOutermostFirst) {
    // A second form is built by hand, because the fixture's helpers make controls owned by its own
    // form.
    TForm* other = CreateForm<TForm>(Application());
    auto* p = new TPanel(other);
    p->SetParent(other);
    auto* e = new TEdit(other);
    e->SetParent(p);
    std::vector<std::string> seen;
    p->OnEnter = [&](TObject*) { seen.push_back("panel"); };
    e->OnEnter = [&](TObject*) { seen.push_back("edit"); };
    other->Show();
    EXPECT_EQ(seen, (V{"panel", "edit"}));
    EXPECT_TRUE(e->Focused());
}

TEST_F(FocusTest, ExitRunsOutwardsToTheCommonContainerAndEnterInwards) {
    edA1->SetFocus();
    log.clear();
    // Both edits lie under pnlOuter, which is the common container and therefore logs neither an
    // Exit nor an Enter.
    edB1->SetFocus();
    EXPECT_EQ(log, (V{"edA1.Exit", "pnlA.Exit", "pnlB.Enter", "edB1.Enter"}));
    log.clear();
    // edTop sits directly on the form, so the common container is now the form itself and pnlOuter
    // is left as well.
    edTop->SetFocus();
    EXPECT_EQ(log, (V{"edB1.Exit", "pnlB.Exit", "pnlOuter.Exit", "edTop.Enter"}));
    log.clear();
    edA2->SetFocus();
    EXPECT_EQ(log, (V{"edTop.Exit", "pnlOuter.Enter", "pnlA.Enter", "edA2.Enter"}));
    log.clear();
    edA1->SetFocus();  // siblings: no container is left
    EXPECT_EQ(log, (V{"edA2.Exit", "edA1.Enter"}));
}

TEST_F(FocusTest, DuringExitTheActiveControlIsTheOneBeingEntered) {
    edA1->SetFocus();
    TWinControl* seen = nullptr;
    // The handler samples the active control in the middle of the move; it already reads edTop
    // although edA1 is still being exited.
    edA1->OnExit = [&](TObject*) { seen = form->ActiveControl(); };
    edTop->SetFocus();
    EXPECT_EQ(seen, edTop);
}

TEST_F(FocusTest, AnExitHandlerThatRefocusesStopsTheMove) {
    edA1->SetFocus();
    log.clear();
    // This handler replaces the tracing one, so it has to log its own line. The nested SetFocus
    // does not fire Exit a second time, which would otherwise recurse, and the outward walk stops
    // before pnlA.Exit.
    edA1->OnExit = [&](TObject*) {
        log.push_back("edA1.Exit");
        edA1->SetFocus();
    };
    edB1->SetFocus();
    // The refocus enters edA1 again; nothing of pnlB runs.
    EXPECT_EQ(log, (V{"edA1.Exit", "edA1.Enter"}));
    EXPECT_EQ(form->ActiveControl(), edA1);
    EXPECT_TRUE(edA1->Focused());
}

TEST_F(FocusTest, AnExitHandlerThatRaisesKeepsTheFocusAndTheCallerSeesTheError) {
    edA1->SetFocus();
    log.clear();
    edA1->OnExit = [&](TObject*) { throw std::runtime_error("invalid code"); };
    EXPECT_THROW(edB1->SetFocus(), std::runtime_error);
    EXPECT_EQ(form->ActiveControl(), edA1);
    EXPECT_TRUE(edA1->Focused());
    // edA1 no longer has its tracing handler, so an empty log means that pnlA was not exited and
    // nothing on the way to edB1 was entered.
    EXPECT_TRUE(log.empty());
    // Through the keyboard the error goes to the application.
    std::string shown;
    Application()->OnException = [&](TObject*, const std::exception& e) { shown = e.what(); };
    // This call has to return normally: the exception arrives in shown instead of reaching the
    // test, and the Tab leaves the focus where it was.
    TWidgetDelegate::KeyDown(*edA1, VK_TAB, 0);
    EXPECT_EQ(shown, "invalid code");
    EXPECT_EQ(form->ActiveControl(), edA1);
}

TEST_F(FocusTest, TabOrderSkipsHiddenDisabledAndNonStopControls) {
    edA1->SetFocus();
    edA2->SetEnabled(false);
    // From edA1 the next edit is the disabled edA2, so Tab passes it and crosses into pnlB.
    TFocusManager::PressKey(*form, VK_TAB);
    EXPECT_EQ(form->ActiveControl(), edB1);
    pnlB->SetVisible(false);
    EXPECT_EQ(form->ActiveControl(), nullptr);  // a hidden control loses the focus
    // The focus has to be set again because hiding pnlB left no active control to tab from. With
    // edA2 disabled and edB1 hidden, edTop is the next stop.
    edA1->SetFocus();
    TFocusManager::PressKey(*form, VK_TAB);
    EXPECT_EQ(form->ActiveControl(), edTop);
    edTop->SetTabStop(false);
    TFocusManager::PressKey(*form, VK_TAB, ssShift);
    EXPECT_EQ(form->ActiveControl(), edA1);  // wraps round backwards past edTop
    // Tab quietly skips a disabled control, but asking for it directly is an error.
    EXPECT_THROW(edA2->SetFocus(), EInvalidOperation);
}

TEST_F(FocusTest, KeyPreviewSeesTheKeyFirstAndAConsumedKeyGoesNoFurther) {
    edA1->SetFocus();
    std::vector<std::string> seen;
    form->SetKeyPreview(true);
    // The key is passed by reference, and setting it to 0 is how a handler consumes it. F3 is left
    // alone and reaches the edit, while F2 stops here.
    form->OnKeyDown = [&](TObject* s, int& key, TShiftState) {
        seen.push_back(s == form ? "form" : "?");
        if (key == VK_F2) key = 0;
    };
    edA1->OnKeyDown = [&](TObject*, int&, TShiftState) { seen.push_back("edit"); };
    TFocusManager::PressKey(*form, VK_F3);
    EXPECT_EQ(seen, (V{"form", "edit"}));
    seen.clear();
    TFocusManager::PressKey(*form, VK_F2);
    EXPECT_EQ(seen, V{"form"});
    // Consumed at the form, Tab does not navigate.
    form->OnKeyDown = [&](TObject*, int& key, TShiftState) { key = 0; };
    TFocusManager::PressKey(*form, VK_TAB);
    EXPECT_EQ(form->ActiveControl(), edA1);
    // Without key preview the form is not asked.
    form->SetKeyPreview(false);
    seen.clear();
    form->OnKeyDown = [&](TObject*, int&, TShiftState) { seen.push_back("form"); };
    TFocusManager::PressKey(*form, VK_F3);
    EXPECT_EQ(seen, V{"edit"});
}

TEST_F(FocusTest, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
    auto* ok = new TButton(form);
    ok->SetParent(form);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = new TButton(form);
    cancel->SetParent(form);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    int okClicks = 0, cancelClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };
    cancel->OnClick = [&](TObject*) { ++cancelClicks; };
    edA1->SetFocus();
    // The focus is in an edit, so Return goes to the default button and Escape to the cancel
    // button. Each click also hands the button's modal result to the form.
    TFocusManager::PressKey(*form, VK_RETURN);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(form->ModalResult(), mrOk);
    TFocusManager::PressKey(*form, VK_ESCAPE);
    EXPECT_EQ(cancelClicks, 1);
    // On a focused button Enter clicks that button.
    cancel->SetFocus();
    TFocusManager::PressKey(*form, VK_RETURN);
    // ok is still the default button, but its count stays at 1 because the focused button takes
    // precedence.
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(cancelClicks, 2);
    // EnterAsTab moves on when no button is the default.
    ok->SetDefault(false);
    form->SetEnterAsTab(true);
    edA1->SetFocus();
    TFocusManager::PressKey(*form, VK_RETURN);
    EXPECT_EQ(form->ActiveControl(), edA2);
}

TEST_F(FocusTest, AKeyDownHandlerThatMovesTheFocusSendsTheCharacterToTheNewControl) {
    edA1->SetFocus();
    // The key down event carries the key code 'Q' even though a lower case "q" is typed. The
    // character is delivered after this handler, to whichever control has the focus by then.
    edA1->OnKeyDown = [&](TObject*, int& key, TShiftState) {
        if (key == 'Q') edA2->SetFocus();
    };
    TFocusManager::TypeText(*form, "q");
    EXPECT_EQ(edA1->Text(), "");
    EXPECT_EQ(edA2->Text(), "q");
}

}  // namespace
}  // namespace kvt
