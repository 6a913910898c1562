/*
 * Types into a memo on a form built from resource text and checks that Text and Lines stay two
 * readings of one value. The class info of TfrmNote ties names in the resource to members, which
 * gives the fixture its memo pointer and lets the default button count its clicks. Each test
 * starts with the form shown and the memo focused, since keys are sent to the form and reach the
 * focused control. That route also shows whether Enter and Tab are used by the memo or by the
 * form.
 */
#include "ui/Memo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

// The button is the default one, so an Enter that the memo does not take shows up as a counted
// click.
const char* kNoteForm = R"(object frmNote: TForm
  object mmNote: TMemo
    Left = 8
    Top = 8
    Lines.Strings = ('第一行' 'second')
    MaxLength = 40
    ScrollBars = ssVertical
    WordWrap = False
  end
  object btnOk: TButton
    Default = True
    OnClick = OkClick
  end
end)";

class TfrmNote : public TForm {
    KVT_CLASS(TfrmNote)
  public:
    explicit TfrmNote(TComponent* owner) : TForm(owner) {}
    void OkClick(TObject*) { ++OkClicks; }
    TMemo* mmNote = nullptr;
    int OkClicks = 0;
};

const TClassInfo& TfrmNote::StaticClassInfo() {
    // Built once, on the first call, and shared afterwards.
    static const TClassInfo info("TfrmNote", &TForm::StaticClassInfo(),
                                 DescribeClass<TfrmNote>([](TClassBuilder<TfrmNote>& c) {
                                     // The names given here must match the resource text:
                                     // "OkClick" is the value of the button's OnClick, and
                                     // "mmNote" is the memo's object name.
                                     c.Method("OkClick", &TfrmNote::OkClick);
                                     c.Field("mmNote", &TfrmNote::mmNote);
                                     c.Resource(kNoteForm);
                                 }));
    return info;
}

class MemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TfrmNote>(Application());
        form->Show();
        // The pointer is set while the form is created from its resource, so it can only be read
        // after CreateForm.
        memo = form->mmNote;
        memo->SetFocus();
    }
    void TearDown() override { ResetApplication(); }
    std::vector<std::string> Lines() const { return memo->Lines()->ToVector(); }

    TfrmNote* form = nullptr;
    TMemo* memo = nullptr;
};

TEST_F(MemoTest, ReadsLinesAndPropertiesFromTheResource) {
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"第一行", "second"}));
    // Lines that come from the string list each end with a break in Text, the last one included.
    EXPECT_EQ(memo->Text(), "第一行\r\nsecond\r\n");
    EXPECT_EQ(memo->MaxLength(), 40);
    EXPECT_EQ(memo->ScrollBars(), ssVertical);
    EXPECT_FALSE(memo->WordWrap());
    EXPECT_TRUE(memo->WantReturns());
    // Lines is the published string list; the property system hands it out.
    const TPropInfo* p = memo->ClassInfo().FindProperty("Lines");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetObject(memo), memo->Lines());
}

TEST_F(MemoTest, TextAndLinesAreOneValue) {
    // CRLF, a lone LF and a lone CR each end a line. A break at the very end closes the last line
    // and does not open another, so "a\r\n" is one line, while "a\r\n\r\n" is "a" and an empty
    // line.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    for (const Case& c : std::vector<Case>{{"", {}},
                                           {"one", {"one"}},
                                           {"a\r\nb", {"a", "b"}},
                                           {"a\nb\rc", {"a", "b", "c"}},
                                           {"a\r\n", {"a"}},
                                           {"a\r\n\r\n", {"a", ""}},
                                           {"\r\n", {""}}}) {
        memo->SetText(c.text);
        EXPECT_EQ(Lines(), c.lines) << c.text;
    }
    memo->Lines()->Clear();
    memo->Lines()->Add("x");
    memo->Lines()->Add("");  // an empty last line survives the round trip through the text
    EXPECT_EQ(memo->Text(), "x\r\n\r\n");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"x", ""}));
    memo->Lines()->Put(0, "y");
    memo->Lines()->Insert(0, "w");
    // The lines are now w, y and the empty one, so index 2 removes the empty line.
    memo->Lines()->Delete(2);
    EXPECT_EQ(memo->Text(), "w\r\ny\r\n");
    EXPECT_THROW(memo->Lines()->Delete(5), EStringListError);

    // A batch of changes writes the text once.
    int changes = 0;
    // Attached only now, so the edits above are not counted.
    memo->OnChange = [&](TObject*) { ++changes; };
    memo->Lines()->BeginUpdate();
    for (int i = 0; i < 10; ++i) memo->Lines()->Add(std::to_string(i));
    memo->Lines()->EndUpdate();
    EXPECT_EQ(changes, 1);
    // Two lines were left from before and ten were added.
    EXPECT_EQ(memo->Lines()->Count(), 12);
}

TEST_F(MemoTest, EnterBreaksTheLineOnlyWhenWantReturns) {
    memo->SetText("ab");
    memo->SetSelStart(1);
    TFocusManager::TypeText(*form, "\r");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(memo->CaretPos(), (TPoint{0, 1}));
    EXPECT_TRUE(memo->Modified());
    EXPECT_EQ(form->OkClicks, 0);  // the default button did not take Enter

    memo->SetWantReturns(false);
    // With WantReturns off, Enter goes to the default button and the text stays as it was.
    TFocusManager::TypeText(*form, "\r");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(form->OkClicks, 1);
}

TEST_F(MemoTest, TabsTypeOnlyWhenWanted) {
    memo->SetText("");
    memo->SetWantTabs(true);
    TFocusManager::TypeText(*form, "\tx");
    EXPECT_EQ(memo->Text(), "\tx");
    EXPECT_TRUE(memo->Focused());
    memo->SetWantTabs(false);
    // The tab now moves the focus away and leaves no character in the text.
    TFocusManager::TypeText(*form, "\t");
    EXPECT_FALSE(memo->Focused());
    EXPECT_EQ(memo->Text(), "\tx");
}

TEST_F(MemoTest, BackspaceAndDeleteTakeALineBreakWhole) {
    memo->SetText("ab\r\ncd");
    // Positions count both characters of a break: "ab" takes 0 and 1, CR and LF take 2 and 3, so
    // "cd" starts at 4.
    memo->SetSelStart(4);  // start of "cd"
    TFocusManager::TypeText(*form, "\b");
    EXPECT_EQ(memo->Text(), "abcd");
    memo->SetText("ab\r\ncd");
    memo->SetSelStart(2);
    TFocusManager::PressKey(*form, VK_DELETE);
    EXPECT_EQ(memo->Text(), "abcd");
    // The caret steps over a break in one move.
    memo->SetText("ab\r\ncd");
    memo->SetSelStart(2);
    TFocusManager::PressKey(*form, VK_RIGHT);
    EXPECT_EQ(memo->SelStart(), 4);
    TFocusManager::PressKey(*form, VK_LEFT);
    EXPECT_EQ(memo->SelStart(), 2);
}

TEST_F(MemoTest, CaretMovesByLines) {
    memo->SetText("first\r\nab\r\nthird");
    memo->SetCaretPos({4, 0});
    TFocusManager::PressKey(*form, VK_DOWN);
    EXPECT_EQ(memo->CaretPos(), (TPoint{2, 1}));  // the short line clamps the column
    TFocusManager::PressKey(*form, VK_DOWN);
    TFocusManager::PressKey(*form, VK_END);
    EXPECT_EQ(memo->CaretPos(), (TPoint{5, 2}));
    TFocusManager::PressKey(*form, VK_HOME);
    EXPECT_EQ(memo->SelStart(), 11);
    TFocusManager::PressKey(*form, VK_UP);
    TFocusManager::PressKey(*form, VK_UP);
    TFocusManager::PressKey(*form, VK_UP);
    EXPECT_EQ(memo->CaretPos(), (TPoint{0, 0}));
}

TEST_F(MemoTest, ReadOnlyAndMaxLengthLimitTyping) {
    memo->SetText("");
    memo->SetMaxLength(5);
    TFocusManager::TypeText(*form, "abc\r");  // 3 + CRLF = 5 bytes
    // The limit is already used up, so both the letter and the line break are dropped.
    TFocusManager::TypeText(*form, "d\r");
    EXPECT_EQ(memo->Text(), "abc\r\n");
    memo->SetText("");
    // Bytes in the system code page count, not characters: a line break (2 bytes) no longer fits.
    memo->SetMaxLength(AnsiByteLength("ab中") + 1);
    TFocusManager::TypeText(*form, "ab中");
    TFocusManager::TypeText(*form, "\r");
    EXPECT_EQ(memo->Text(), "ab中");
    // Setting the text from code is not limited.
    memo->SetText("longer than five");
    EXPECT_EQ(memo->Text(), "longer than five");

    memo->SetReadOnly(true);
    memo->SetSelStart(0);
    // Tries a letter, a line break and Backspace in one go; Delete has no character of its own
    // here and is sent as a key.
    TFocusManager::TypeText(*form, "x\r\b");
    TFocusManager::PressKey(*form, VK_DELETE);
    EXPECT_EQ(memo->Text(), "longer than five");
}

}  // namespace
}  // namespace kvt
