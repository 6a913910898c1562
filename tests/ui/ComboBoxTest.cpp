/*
 * Checks how a combo box keeps its text, item index and events in step when the program, the
 * keyboard or a form resource changes it. The fixture shows a form with a focused combo of seven
 * weekdays, and its handlers write to one event log, so tests can compare the order of events as
 * well as their number. Key presses go to the form, which makes the focus set in SetUp a
 * precondition for the typing tests. The resource test builds its own form and does its own
 * cleanup.
 */
#include "ui/ComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

class ComboBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TForm>(Application());
        cbo = new TComboBox(form);
        cbo->SetName("cboDay");
        cbo->SetParent(form);
        cbo->Items()->SetCommaText("Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday");
        // Records the text as it is during the event, which shows that the selection has already
        // changed by then.
        cbo->OnChange = [this](TObject*) { events.push_back("change:" + cbo->Text()); };
        cbo->OnClick = [this](TObject*) { events.push_back("click"); };
        form->Show();
        cbo->SetFocus();
    }
    // The fixture deletes neither form nor combo itself; this reset is its only cleanup between
    // tests.
    void TearDown() override { ResetApplication(); }

    TForm* form = nullptr;
    TComboBox* cbo = nullptr;
    std::vector<std::string> events;
};

TEST_F(ComboBoxTest, ProgramSelectionRaisesNoEvents) {
    cbo->SetStyle(csDropDownList);
    cbo->SetItemIndex(2);
    EXPECT_EQ(cbo->Text(), "Tuesday");
    // The match ignores case, and the text takes the item's own spelling.
    cbo->SetText("friday");
    EXPECT_EQ(cbo->ItemIndex(), 5);
    EXPECT_EQ(cbo->Text(), "Friday");
    // A text that is no item changes nothing in a list without an edit.
    cbo->SetText("Someday");
    EXPECT_EQ(cbo->ItemIndex(), 5);
    // An index past the end clears the selection instead of being limited to the last item.
    cbo->SetItemIndex(99);
    EXPECT_EQ(cbo->ItemIndex(), -1);
    EXPECT_EQ(cbo->Text(), "");
    EXPECT_TRUE(events.empty());
}

TEST_F(ComboBoxTest, TypingInADropDownListSelectsByPrefix) {
    cbo->SetStyle(csDropDownList);
    struct Step {
        const char* typed;
        const char* text;
    } steps[] = {
        {"t", "Tuesday"},
        {"h", "Thursday"},  // "th"
        {"x", "Thursday"},  // no item starts with "thx" or "x"
    };
    // The steps build on one another: the letters add up to "t", "th" and "thx", and the last
    // leaves Thursday selected.
    for (const Step& s : steps) {
        TFocusManager::TypeText(*form, s.typed);
        EXPECT_EQ(cbo->Text(), s.text) << s.typed;
    }
    // A key that is no character starts a new search; the same letter again cycles.
    TFocusManager::PressKey(*form, VK_UP);
    EXPECT_EQ(cbo->Text(), "Wednesday");
    // The search starts after Wednesday, so it finds Saturday before Sunday, which is first in the
    // list.
    TFocusManager::TypeText(*form, "s");
    EXPECT_EQ(cbo->Text(), "Saturday");
    // No item starts with "ss", so the search moves on to the next "s" item and wraps round to
    // index 0.
    TFocusManager::TypeText(*form, "s");
    EXPECT_EQ(cbo->Text(), "Sunday");
    // Each selection raises the click before the change; the "x" that found nothing raised
    // neither.
    EXPECT_EQ(events, (std::vector<std::string>{"click", "change:Tuesday", "click", "change:Thursday",
                                                "click", "change:Wednesday", "click", "change:Saturday",
                                                "click", "change:Sunday"}));
}

TEST_F(ComboBoxTest, OnSelectReplacesOnChangeForAUserSelection) {
    int selects = 0;
    cbo->OnSelect = [&](TObject*) { ++selects; };
    // Selecting from the program does not count as a select, so only the key press below brings
    // the counter to 1.
    cbo->SetItemIndex(0);
    TFocusManager::PressKey(*form, VK_DOWN);
    EXPECT_EQ(cbo->Text(), "Monday");
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(events, std::vector<std::string>{"click"});
    // At the end of the list Down changes nothing.
    cbo->SetItemIndex(6);
    TFocusManager::PressKey(*form, VK_DOWN);
    EXPECT_EQ(selects, 1);
}

TEST_F(ComboBoxTest, EditableStyleTypesTextAndRespectsMaxLength) {
    cbo->SetMaxLength(6);
    cbo->SetText("");
    // The seventh character exceeds the limit and is dropped. The typed text then equals an item,
    // which sets the index without a pick from the list.
    TFocusManager::TypeText(*form, "Monday!");
    EXPECT_EQ(cbo->Text(), "Monday");
    EXPECT_EQ(cbo->ItemIndex(), 1);
    TFocusManager::PressKey(*form, VK_BACK);
    EXPECT_EQ(cbo->Text(), "Monda");
    EXPECT_EQ(cbo->ItemIndex(), -1);
    EXPECT_EQ(events.back(), "change:Monda");
}

TEST_F(ComboBoxTest, SelectionFollowsItsItemWhenItemsChange) {
    cbo->SetStyle(csDropDownList);
    cbo->SetItemIndex(3);  // Wednesday
    // Inserting before the selection moves its index from 3 to 4, so the same day stays selected.
    cbo->Items()->Insert(0, "Holiday");
    EXPECT_EQ(cbo->ItemIndex(), 4);
    cbo->Items()->Delete(0);
    EXPECT_EQ(cbo->ItemIndex(), 3);
    // Sorting puts Wednesday last, so the index has to follow the text; the check looks the item
    // up through the new index.
    cbo->SetSorted(true);
    EXPECT_EQ(cbo->Text(), "Wednesday");
    EXPECT_EQ(cbo->Items()->Get(cbo->ItemIndex()), "Wednesday");
    // Deleting the selected item clears the selection and does not pass it to a neighbour.
    cbo->Items()->Delete(cbo->ItemIndex());
    EXPECT_EQ(cbo->ItemIndex(), -1);
    EXPECT_EQ(cbo->Text(), "");
}

TEST_F(ComboBoxTest, DropDownAndCloseUp) {
    std::vector<std::string> log;
    cbo->OnDropDown = [&](TObject*) { log.push_back("drop"); };
    cbo->OnCloseUp = [&](TObject*) { log.push_back("close"); };
    TFocusManager::PressKey(*form, VK_DOWN, ssAlt);
    EXPECT_TRUE(cbo->DroppedDown());
    // Escape closes the list; it does not reach the form.
    TFocusManager::PressKey(*form, VK_ESCAPE);
    EXPECT_FALSE(cbo->DroppedDown());
    EXPECT_EQ(log, (std::vector<std::string>{"drop", "close"}));
}

TEST_F(ComboBoxTest, OwnerDrawCallbacks) {
    std::vector<std::string> drawn;
    cbo->OnDrawItem = [&](TWinControl* c, int index, TRect r, TOwnerDrawState state) {
        drawn.push_back(static_cast<TComboBox*>(c)->Items()->Get(index) + "@" + std::to_string(r.Top) +
                        ((state & odSelected) ? "*" : ""));
    };
    // Gives 13 for item 3, which differs from the fixed height of 14, so the result shows whether
    // the callback was asked.
    cbo->OnMeasureItem = [&](TWinControl*, int index, int& height) { height = 10 + index; };
    cbo->SetItemHeight(14);
    // Plain styles draw themselves and measure nothing.
    cbo->DrawItem(0, Rect(0, 0, 100, 14), 0);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(cbo->MeasureItem(3), 14);

    cbo->SetStyle(csOwnerDrawFixed);
    EXPECT_EQ(cbo->MeasureItem(3), 14);
    // The log entry is the item's text, the rectangle's top and a star for the selected state:
    // "Monday@14*".
    cbo->DrawItem(1, Rect(0, 14, 100, 28), odSelected);
    EXPECT_EQ(drawn, std::vector<std::string>{"Monday@14*"});

    cbo->SetStyle(csOwnerDrawVariable);
    EXPECT_EQ(cbo->MeasureItem(3), 13);
}

TEST(ComboBoxResource, ItemIndexBeforeItemsSelectsAfterReading) {
    TForm* form = CreateForm<TForm>(Application());
    int changes = 0;
    // ItemIndex is read while the list is still empty, so it must be kept until the items arrive;
    // applied at once, 1 would be out of range.
    ReadComponentResource(*form, R"(object frmCbo: TForm
  object cboDateType: TComboBox
    Style = csDropDownList
    ItemIndex = 1
    DropDownCount = 12
    Items.Strings = (
      'YYYY/MM/DD'
      'MM/DD/YYYY')
  end
end)",
                          "frmCbo");
    auto* cbo = dynamic_cast<TComboBox*>(form->FindComponent("cboDateType"));
    ASSERT_NE(cbo, nullptr);
    cbo->OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(cbo->Style(), csDropDownList);
    EXPECT_EQ(cbo->DropDownCount(), 12);
    EXPECT_EQ(cbo->Items()->Count(), 2);
    EXPECT_EQ(cbo->ItemIndex(), 1);
    EXPECT_EQ(cbo->Text(), "MM/DD/YYYY");
    // The published properties are what the converter and the option capture walk.
    const TPropInfo* style = cbo->ClassInfo().FindProperty("Style");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->TypeName(), "TComboBoxStyle");
    EXPECT_EQ(cbo->ClassInfo().FindProperty("Items")->TypeName(), "TStrings");
    // Sets the style by its name through the property information; the selection must survive and
    // raise no change.
    style->SetValue(cbo, Variant("csOwnerDrawFixed"));
    EXPECT_EQ(cbo->ItemIndex(), 1);
    EXPECT_EQ(changes, 0);
    ResetApplication();
}

}  // namespace
}  // namespace kvt
