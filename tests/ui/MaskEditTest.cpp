/*
 * Checks a masked edit on a shown form by sending keys through the focus manager and comparing two
 * readings: EditText, the picture with literals and blank marks, and Text, the value a program
 * gets. The fixture sets a plain edit beside the masked one, so tests can try to move the focus
 * away and see whether a half-filled mask holds it. The last test creates its own form and loads
 * mask and text from form text.
 */
#include "ui/MaskEdit.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

class MaskEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TForm>(Application());
        me = new TMaskEdit(form);
        me->SetName("meDate");
        me->SetParent(form);
        other = new TEdit(form);
        other->SetName("edOther");
        other->SetParent(form);
        form->Show();
    }
    void TearDown() override { ResetApplication(); }

    // Focuses the masked edit and puts the cursor at position 0 first, so each call overwrites
    // from the start. The text is sent to the form, which makes focus a precondition.
    void Type(const std::string& text) {
        me->SetFocus();
        me->SetSelStart(0);
        TFocusManager::TypeText(*form, text);
    }

    TForm* form = nullptr;
    TMaskEdit* me = nullptr;
    TEdit* other = nullptr;
};

TEST_F(MaskEditTest, TypingSkipsLiteralsAndTextFollowsSaveLiterals) {
    // The second mask field decides whether Text keeps the literals: the same digits give
    // "2005/03/01" with 1 and "20050301" with 0. The third is the blank mark shown in EditText;
    // where literals are kept, Text has a space in its place.
    struct Case {
        const char* mask;
        const char* typed;
        const char* editText;
        const char* text;
    } cases[] = {
        {"0000/00/00;1;_", "20050301", "2005/03/01", "2005/03/01"},
        {"0000/00/00;0;_", "20050301", "2005/03/01", "20050301"},
        // Typing the separator itself lands on the field after it.
        {"0000/00/00;1;_", "2005/03/01", "2005/03/01", "2005/03/01"},
        {"0000/00/00;1;_", "2005", "2005/__/__", "2005/  /  "},
        // Characters the mask does not take are refused.
        {"000;1;_", "1x2", "12_", "12 "},
        {">LL;1;_", "ab", "AB", "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask + std::string(" <- ") + c.typed);
        // Setting a mask keeps characters already typed, so mask and text are both emptied first,
        // or one case would leak into the next.
        me->SetEditMask("");
        me->SetText("");
        me->SetEditMask(c.mask);
        Type(c.typed);
        EXPECT_EQ(me->EditText(), c.editText);
        EXPECT_EQ(me->Text(), c.text);
        // Seen as a plain control the window shows the picture.
        EXPECT_EQ(static_cast<TControl*>(me)->Text(), c.editText);
    }
}

TEST_F(MaskEditTest, BlankPictureAndTextOfAnEmptyMask) {
    me->SetEditMask("9999/99/99;1;_");
    EXPECT_EQ(me->EditText(), "____/__/__");
    EXPECT_EQ(me->BlankPicture(), "____/__/__");
    EXPECT_EQ(me->Text(), "    /  /  ");
    me->SetEditMask("9999/99/99;0;_");
    EXPECT_EQ(me->Text(), "");
}

TEST_F(MaskEditTest, SettingTheMaskKeepsTheTypedCharacters) {
    me->SetText("20050301");
    me->SetEditMask("0000/00/00;1;_");
    EXPECT_EQ(me->EditText(), "2005/03/01");
    me->SetEditMask("0000-00-00;1;_");
    EXPECT_EQ(me->EditText(), "2005-03-01");
    me->SetEditMask("");
    // The literals go with the mask, although the last mask kept them in Text.
    EXPECT_EQ(me->Text(), "20050301");
}

TEST_F(MaskEditTest, BackspaceAndDeleteBlankPositionsAndKeepLiterals) {
    me->SetEditMask("0000/00/00;1;_");
    Type("20050301");
    // The cursor is at the end: two backspaces blank the day.
    TFocusManager::PressKey(*form, VK_BACK);
    TFocusManager::PressKey(*form, VK_BACK);
    EXPECT_EQ(me->EditText(), "2005/03/__");
    // A third one steps over the separator into the month.
    TFocusManager::PressKey(*form, VK_BACK);
    EXPECT_EQ(me->EditText(), "2005/0_/__");
    me->SetSelStart(0);
    TFocusManager::PressKey(*form, VK_DELETE);
    // Delete blanks the position and does not pull the following digits to the left.
    EXPECT_EQ(me->EditText(), "_005/0_/__");
    EXPECT_EQ(me->SelStart(), 0);
}

TEST_F(MaskEditTest, TypingRaisesOnChangeAndSetsModified) {
    me->SetEditMask("000;1;_");
    int changes = 0;
    me->OnChange = [&](TObject*) { ++changes; };
    Type("12");
    // One change is raised for each accepted character.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(me->Modified());
}

TEST_F(MaskEditTest, LeavingAHalfFilledRequiredMaskKeepsTheFocus) {
    me->SetEditMask("000;1;_");
    // Untouched, the field may be left.
    me->SetFocus();
    other->SetFocus();
    EXPECT_TRUE(other->Focused());

    Type("1");
    // The edit now shows "1__", and leaving raises the error before the focus can move.
    EXPECT_THROW(other->SetFocus(), EMaskError);
    EXPECT_TRUE(me->Focused());
    EXPECT_EQ(me->SelStart(), 1);  // the cursor goes to the blank required position

    // Typing starts at position 0 again and fills all three required positions, so the edit may
    // now be left.
    Type("123");
    other->SetFocus();
    EXPECT_TRUE(other->Focused());
}

TEST_F(MaskEditTest, EscapeAbandonsTheTyping) {
    me->SetEditMask("0000/00/00;1;_");
    me->SetText("2005/01/31");
    Type("1999");
    EXPECT_EQ(me->EditText(), "1999/01/31");
    TFocusManager::PressKey(*form, VK_ESCAPE);
    // Only the year had been overtyped; Escape brings back the whole text as it was before typing.
    EXPECT_EQ(me->EditText(), "2005/01/31");
    EXPECT_FALSE(me->Modified());
}

TEST_F(MaskEditTest, ReadOnlyRefusesTyping) {
    me->SetEditMask("000;1;_");
    me->SetReadOnly(true);
    Type("12");
    EXPECT_EQ(me->EditText(), "___");
}

// Does not use the fixture, so it has to reset the application itself.
TEST(MaskEditResource, ReadsMaskThenText) {
    TForm* form = CreateForm<TForm>(Application());
    ReadComponentResource(*form, R"(object frmMask: TForm
  object meStart: TMaskEdit
    EditMask = '9999/99/99;1;_'
    Text = '2005/01/02'
  end
end)",
                          "frmMask");
    auto* me = dynamic_cast<TMaskEdit*>(form->FindComponent("meStart"));
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->EditMask(), "9999/99/99;1;_");
    EXPECT_EQ(me->EditText(), "2005/01/02");
    EXPECT_EQ(me->Text(), "2005/01/02");
    EXPECT_EQ(me->Parent(), form);
    ResetApplication();
}

}  // namespace
}  // namespace kvt
