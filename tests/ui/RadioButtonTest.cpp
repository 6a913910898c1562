/*
 * Checks how radio buttons share a group, and how focus and checking move together. The resource
 * puts three buttons in a group box and one straight on the form, so each test can see that a
 * change in the box leaves the outer button alone. The form's handler records the name of each
 * clicked button. Keys are sent through the focus manager, which covers Tab, arrows, accelerators
 * and Space, and the tests then compare the focused control, the checks and the recorded clicks.
 */
#include "ui/RadioButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/GroupBox.h"

namespace kvt {
namespace {

// edFirst, grpGenTime { rdoRealTime, rdoQueue, rdoExceptTime }, rdoAlone (on the form), edLast
const char* kGenTimeForm = R"(object frmGen: TForm
  object edFirst: TEdit
    TabOrder = 0
  end
  object grpGenTime: TGroupBox
    TabOrder = 1
    object rdoRealTime: TRadioButton
      Caption = '&Real time'
      TabOrder = 0
      OnClick = Clicked
    end
    object rdoQueue: TRadioButton
      Caption = '&Queue'
      Checked = True
      TabOrder = 1
      OnClick = Clicked
    end
    object rdoExceptTime: TRadioButton
      Caption = 'At a &time'
      TabOrder = 2
      OnClick = Clicked
    end
  end
  object rdoAlone: TRadioButton
    Checked = True
    TabOrder = 2
  end
  object edLast: TEdit
    TabOrder = 3
  end
end)";

class TfrmGen : public TForm {
    KVT_CLASS(TfrmGen)
  public:
    explicit TfrmGen(TComponent* owner) : TForm(owner) {}
    // Senders are the radio buttons wired in the resource, which are components, so the downcast
    // to reach Name holds.
    void Clicked(TObject* sender) { Clicks.push_back(static_cast<TComponent*>(sender)->Name()); }
    std::vector<std::string> Clicks;
};

const TClassInfo& TfrmGen::StaticClassInfo() {
    static const TClassInfo info("TfrmGen", &TForm::StaticClassInfo(),
                                 DescribeClass<TfrmGen>([](TClassBuilder<TfrmGen>& c) {
                                     // The three OnClick entries in the resource refer to this
                                     // name, so a rename must be made in both places.
                                     c.Method("Clicked", &TfrmGen::Clicked);
                                     c.Resource(kGenTimeForm);
                                 }));
    return info;
}

class RadioButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TfrmGen>(Application());
        real = R("rdoRealTime");
        queue = R("rdoQueue");
        except = R("rdoExceptTime");
        alone = R("rdoAlone");
        // The focus tests need a shown form. Clicks is emptied after Show, so the counts in the
        // tests cover just what the test itself does.
        form->Show();
        form->Clicks.clear();
    }
    void TearDown() override { ResetApplication(); }
    TRadioButton* R(const char* name) { return dynamic_cast<TRadioButton*>(form->FindComponent(name)); }
    // With no active control this gives an empty string, so a comparison fails plainly instead of
    // reading through null.
    std::string Focused() const { return form->ActiveControl() ? form->ActiveControl()->Name() : ""; }

    TfrmGen* form = nullptr;
    TRadioButton *real = nullptr, *queue = nullptr, *except = nullptr, *alone = nullptr;
};

TEST_F(RadioButtonTest, ReadFromResourceWithoutClicks) {
    ASSERT_TRUE(real && queue && except && alone);
    // The resource sets Checked on rdoQueue alone within the box, and reading it leaves the
    // siblings unchecked.
    EXPECT_TRUE(queue->Checked());
    EXPECT_FALSE(real->Checked());
    // Another parent is another group.
    EXPECT_TRUE(alone->Checked());
    EXPECT_EQ(queue->Caption(), "&Queue");
    EXPECT_EQ(queue->Parent()->Name(), "grpGenTime");
}

TEST_F(RadioButtonTest, CheckingOneUnchecksItsSiblingsAndClicksOnce) {
    // Setting Checked in code raises OnClick for the button that becomes checked; rdoQueue, which
    // loses its check, raises none.
    except->SetChecked(true);
    EXPECT_TRUE(except->Checked());
    EXPECT_FALSE(queue->Checked());
    EXPECT_FALSE(real->Checked());
    EXPECT_TRUE(alone->Checked());
    EXPECT_EQ(form->Clicks, std::vector<std::string>{"rdoExceptTime"});
    // Clicking the checked one again neither unchecks it nor clicks.
    except->Click();
    EXPECT_TRUE(except->Checked());
    EXPECT_EQ(form->Clicks.size(), 1u);
    // Unchecking by program leaves the group with none checked, without a click.
    except->SetChecked(false);
    EXPECT_FALSE(real->Checked() || queue->Checked() || except->Checked());
    EXPECT_EQ(form->Clicks.size(), 1u);
}

TEST_F(RadioButtonTest, TabEntersTheGroupAtTheCheckedButton) {
    static_cast<TWinControl*>(form->FindComponent("edFirst"))->SetFocus();
    TFocusManager::PressKey(*form, VK_TAB);
    // rdoRealTime has the lower TabOrder, but the checked button is where Tab enters the group.
    EXPECT_EQ(Focused(), "rdoQueue");
    TFocusManager::PressKey(*form, VK_TAB);
    // Tab leaves the group at once; rdoExceptTime is passed over although it comes next in tab
    // order.
    EXPECT_EQ(Focused(), "rdoAlone");
    TFocusManager::PressKey(*form, VK_TAB, ssShift);
    // Going backwards also enters at the checked button, not at the last one in the box.
    EXPECT_EQ(Focused(), "rdoQueue");

    // The entry point follows the check: with rdoExceptTime checked, the same Tab from edFirst now
    // lands there.
    except->SetChecked(true);
    static_cast<TWinControl*>(form->FindComponent("edFirst"))->SetFocus();
    TFocusManager::PressKey(*form, VK_TAB);
    EXPECT_EQ(Focused(), "rdoExceptTime");
}

TEST_F(RadioButtonTest, ArrowKeysMoveWithinTheGroupAndCheck) {
    queue->SetFocus();
    // Down goes from rdoQueue to the next in tab order and checks it in the same step.
    TFocusManager::PressKey(*form, VK_DOWN);
    EXPECT_EQ(Focused(), "rdoExceptTime");
    EXPECT_TRUE(except->Checked());
    EXPECT_FALSE(queue->Checked());
    // Past the last one it wraps to the first of the group, never leaving it.
    TFocusManager::PressKey(*form, VK_RIGHT);
    EXPECT_EQ(Focused(), "rdoRealTime");
    TFocusManager::PressKey(*form, VK_UP);
    EXPECT_EQ(Focused(), "rdoExceptTime");
    // Three arrow moves give three clicks, one for each button reached. Focusing rdoQueue at the
    // start adds none, since it was already checked.
    EXPECT_EQ(form->Clicks, (std::vector<std::string>{"rdoExceptTime", "rdoRealTime", "rdoExceptTime"}));
    EXPECT_TRUE(alone->Checked());
}

TEST_F(RadioButtonTest, ArrowKeysSkipDisabledButtons) {
    except->SetEnabled(false);
    queue->SetFocus();
    TFocusManager::PressKey(*form, VK_DOWN);
    // From rdoQueue the next button is disabled, so the search passes it, wraps round and finds
    // rdoRealTime.
    EXPECT_EQ(Focused(), "rdoRealTime");
    EXPECT_TRUE(real->Checked());
}

TEST_F(RadioButtonTest, AcceleratorAndSpaceCheck) {
    static_cast<TWinControl*>(form->FindComponent("edLast"))->SetFocus();
    // The mark in 'At a &time' stands before a lower case t, so the match ignores case. It also
    // works from edLast, outside the group.
    TFocusManager::PressKey(*form, 'T', ssAlt);
    EXPECT_EQ(Focused(), "rdoExceptTime");
    EXPECT_TRUE(except->Checked());
    real->SetFocus();
    TFocusManager::PressKey(*form, VK_SPACE);
    EXPECT_TRUE(real->Checked());
    // Checking with Space clears the siblings just as a change in code does.
    EXPECT_FALSE(except->Checked());
}

}  // namespace
}  // namespace kvt
