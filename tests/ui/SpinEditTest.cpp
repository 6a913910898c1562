/*
 * Tests a numeric edit box whose text and value can differ for a while. Arrow keys step the value
 * within the limits, whereas typed text is filtered by character and brought into range when the
 * focus leaves. Text that is no number reads as MinValue. The fixture adds a second edit so that
 * Tab has somewhere to go.
 */
#include "ui/SpinEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

class SpinEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TForm>(Application());
        ReadComponentResource(*form, R"(object frmSpin: TForm
  object edHour: TSpinEdit
    MaxValue = 23
    MinValue = 0
    Value = 22
    TabOrder = 0
  end
  object edOther: TEdit
    TabOrder = 1
  end
end)",
                              "frmSpin");
        se = dynamic_cast<TSpinEdit*>(form->FindComponent("edHour"));
        form->Show();
        se->SetFocus();
    }
    void TearDown() override { ResetApplication(); }

    TForm* form = nullptr;
    TSpinEdit* se = nullptr;
};

TEST_F(SpinEditTest, ArrowKeysStepWithinTheLimits) {
    ASSERT_NE(se, nullptr);
    EXPECT_EQ(se->Text(), "22");
    std::vector<std::string> changes;
    se->OnChange = [&](TObject*) { changes.push_back(se->Text()); };
    TFocusManager::PressKey(*form, VK_UP);
    TFocusManager::PressKey(*form, VK_UP);
    // 22 steps to 23, and the second Up stops at MaxValue.
    EXPECT_EQ(se->Value(), 23);
    se->SetIncrement(10);
    TFocusManager::PressKey(*form, VK_DOWN);
    TFocusManager::PressKey(*form, VK_DOWN);
    TFocusManager::PressKey(*form, VK_DOWN);
    EXPECT_EQ(se->Value(), 0);
    // Steps of 10 give 13 and 3, then -7 is raised to 0. The blocked Up is absent, as it changed
    // no text.
    EXPECT_EQ(changes, (std::vector<std::string>{"23", "13", "3", "0"}));
    se->SetReadOnly(true);
    se->UpClick();
    EXPECT_EQ(se->Value(), 0);
}

TEST_F(SpinEditTest, OnlyNumbersCanBeTypedAndLeavingClampsTheValue) {
    // Selecting the text first makes the typing replace "22".
    se->SelectAll();
    TFocusManager::TypeText(*form, "4x5");
    // The x is dropped, and 45 may stand above the limit of 23 until Tab leaves the box.
    EXPECT_EQ(se->Text(), "45");
    TFocusManager::PressKey(*form, VK_TAB);
    EXPECT_EQ(se->Text(), "23");
    // Signs are typed; a text that is no number reads as MinValue.
    se->SetFocus();
    se->SelectAll();
    TFocusManager::TypeText(*form, "1-");
    EXPECT_EQ(se->Text(), "1-");
    EXPECT_EQ(se->Value(), 0);
    se->SetEditorEnabled(false);
    // Neither the digit nor the backspace gets through once typing is disabled.
    TFocusManager::TypeText(*form, "7\b");
    EXPECT_EQ(se->Text(), "1-");
}

TEST(SpinEditLimits, EqualLimitsMeanNoLimits) {
    TSpinEdit se(nullptr);
    EXPECT_EQ(se.Text(), "0");
    // Both limits are still equal here, so -500 is accepted.
    se.SetValue(-500);
    EXPECT_EQ(se.Value(), -500);
    se.SetMinValue(-99);
    se.SetMaxValue(99);
    // New limits do not rewrite the text; the next value set does.
    EXPECT_EQ(se.Value(), -500);
    // Setting the same number again is not skipped: it now meets the limits and becomes -99.
    se.SetValue(-500);
    EXPECT_EQ(se.Value(), -99);
    se.SetText("");
    // Empty text reads as MinValue, here -99.
    EXPECT_EQ(se.Value(), -99);
}

}  // namespace
}  // namespace kvt
