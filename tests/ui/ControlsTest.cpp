/*
 * Runs the headless controls through a fresh 400 by 300 form per test: layout, label sizing,
 * inherited fonts and colours, edit typing and selection, ownership, free notifications and mouse
 * messages. Make hands out controls that the form owns and that sit on whichever parent the test
 * names. Keystrokes enter through TFocusManager and are addressed to the form, so a typing test
 * shows the form and focuses the edit first; mouse messages go straight to the control with
 * Perform. TearDown resets the application after each test, so the next one starts from a new
 * form.
 */
#include "ui/Controls.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/FocusManager.h"
#include "ui/Forms.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace kvt {
namespace {

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TForm>(Application());
        form->SetClientWidth(400);
        form->SetClientHeight(300);
    }
    void TearDown() override { ResetApplication(); }
    // The form is the owner whatever the parent, so a control on a nested panel is still counted
    // among the form's components. Bounds go in before the alignment, because an aligned control
    // keeps one of its own measures: the height at the top or bottom, the width at the left or
    // right.
    template <class T>
    T* Make(TWinControl* parent, TAlign align = alNone, int w = 50, int h = 30) {
        auto* c = new T(form);
        c->SetParent(parent);
        c->SetBounds(0, 0, w, h);
        c->SetAlign(align);
        return c;
    }
    TForm* form = nullptr;
};

TEST_F(ControlsTest, AlignedControlsShareTheClientAreaTopBottomLeftRightThenClient) {
    auto* top = Make<TPanel>(form, alTop, 10, 40);
    auto* bottom = Make<TPanel>(form, alBottom, 10, 20);
    auto* left = Make<TPanel>(form, alLeft, 60, 10);
    auto* right = Make<TPanel>(form, alRight, 70, 10);
    auto* client = Make<TPanel>(form, alClient);
    // Top and bottom take the full width first, which leaves 300 - 40 - 20 = 240 in height for the
    // other three. Left and right then leave 400 - 60 - 70 = 270 in width for the client panel.
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 400, 40));
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 280, 400, 20));
    EXPECT_EQ(left->BoundsRect(), Bounds(0, 40, 60, 240));
    EXPECT_EQ(right->BoundsRect(), Bounds(330, 40, 70, 240));
    EXPECT_EQ(client->BoundsRect(), Bounds(60, 40, 270, 240));
    // Resizing the form lays them out again; a hidden one gives its room away.
    form->SetClientWidth(500);
    EXPECT_EQ(client->BoundsRect(), Bounds(60, 40, 370, 240));
    top->SetVisible(false);
    // Without the top panel the middle band starts at 0 and is 300 - 20 = 280 high.
    EXPECT_EQ(client->BoundsRect(), Bounds(60, 0, 370, 280));
    // A panel's bevel narrows its own client area.
    auto* inner = Make<TPanel>(client, alClient);
    // The bevel takes one pixel on each side, so 370 by 280 becomes 368 by 278. The origin stays
    // at 0, 0 because a child's position counts from the parent's client area.
    EXPECT_EQ(inner->BoundsRect(), Bounds(0, 0, 368, 278));
}

TEST_F(ControlsTest, ALabelSizesItselfToItsCaptionWithTheHeadlessMetrics) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption("Code");
    EXPECT_EQ(label->Width(), 28);  // 4 ASCII characters at 7 px
    EXPECT_EQ(label->Height(), 12);
    label->SetCaption("银行(&B)");
    EXPECT_EQ(label->Width(), 2 * 12 + 3 * 7);  // the accelerator mark is not drawn
    label->Font()->SetSize(18);
    // Changing the font alone measures the caption again: doubled glyph widths turn 24 + 21 = 45
    // into 48 + 42 = 90.
    EXPECT_EQ(label->Width(), 2 * 24 + 3 * 14);
    EXPECT_EQ(label->Height(), 24);
    label->SetAutoSize(false);
    label->SetCaption("a much longer caption");
    // With AutoSize off the label keeps the 90 pixels of the earlier caption, though the new one
    // is longer.
    EXPECT_EQ(label->Width(), 2 * 24 + 3 * 14);
}

TEST_F(ControlsTest, FontAndColourFollowTheParentUntilSetOwnValues) {
    auto* panel = Make<TPanel>(form);
    auto* edit = Make<TEdit>(panel);
    panel->Font()->SetName("Tahoma");
    EXPECT_EQ(edit->Font()->Name(), "Tahoma");
    edit->Font()->SetSize(12);
    EXPECT_FALSE(edit->ParentFont());
    panel->Font()->SetName("Arial");
    // Setting the size cut the link to the panel's font, but the name inherited up to then stays,
    // so the edit keeps Tahoma and does not hear of Arial.
    EXPECT_EQ(edit->Font()->Name(), "Tahoma");
    form->SetColor(clYellow);
    EXPECT_EQ(panel->Color(), clYellow);
    EXPECT_EQ(edit->Color(), clWindow);  // an edit keeps the window colour
}

struct TTypingCase {
    const char* Name;
    // Counted in bytes, not characters; 0 sets no limit.
    int MaxLength;
    TEditCharCase CharCase;
    bool ReadOnly;
    const char* Typed;
    const char* Expected;
};

class EditTypingTest : public ControlsTest, public ::testing::WithParamInterface<TTypingCase> {
  protected:
    // Byte limits count in the system code page; these cases are written for GBK.
    void SetUp() override {
        // Set before the base SetUp so that the code page is in place when the application, the
        // form and the edit are created.
        setenv("KVT_SYSTEM_CODEPAGE", "936", 1);
        ControlsTest::SetUp();
    }
};

TEST_P(EditTypingTest, TypedTextFollowsTheEditsRules) {
    const TTypingCase& c = GetParam();
    auto* edit = Make<TEdit>(form);
    edit->SetMaxLength(c.MaxLength);
    edit->SetCharCase(c.CharCase);
    edit->SetReadOnly(c.ReadOnly);
    form->Show();
    edit->SetFocus();
    TFocusManager::TypeText(*form, c.Typed);
    EXPECT_EQ(edit->Text(), c.Expected) << c.Name;
}

// In the backspace case two deletions cut "abc" to "a" before the d arrives. In the Chinese case
// two characters use 4 of the 5 bytes and a third would need 6, so it is refused whole and one
// byte stays unused.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditTypingTest,
    ::testing::Values(TTypingCase{"plain", 0, ecNormal, false, "abC 1", "abC 1"},
                      TTypingCase{"upper", 0, ecUpperCase, false, "abc", "ABC"},
                      TTypingCase{"lower", 0, ecLowerCase, false, "ABC", "abc"},
                      TTypingCase{"backspace", 0, ecNormal, false, "abc\b\bd", "ad"},
                      TTypingCase{"max bytes ascii", 3, ecNormal, false, "abcd", "abc"},
                      // Chinese characters take two bytes in the system code page.
                      TTypingCase{"max bytes chinese", 5, ecNormal, false, "银行账户", "银行"},
                      TTypingCase{"read only", 0, ecNormal, true, "abc", ""},
                      TTypingCase{"enter types nothing", 0, ecNormal, false, "a\rb", "ab"}));

TEST_F(ControlsTest, EditSelectionIsReplacedByTypingAndChangeIsRaised) {
    auto* edit = Make<TEdit>(form);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetText("账户1234");
    EXPECT_EQ(changes, 1);
    form->Show();
    edit->SetFocus();  // AutoSelect selects all on entry
    // Selection positions count characters, not bytes: two Chinese characters and four digits make
    // 6.
    EXPECT_EQ(edit->SelLength(), 6);
    edit->SetSelStart(2);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->SelText(), "12");
    TFocusManager::TypeText(*form, "x");
    EXPECT_EQ(edit->Text(), "账户x34");
    // The two selected digits give way to one x at position 2, which leaves the caret behind it at
    // 3.
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_TRUE(edit->Modified());
    TFocusManager::PressKey(*form, VK_HOME);
    TFocusManager::PressKey(*form, VK_DELETE);
    EXPECT_EQ(edit->Text(), "户x34");
    edit->SetPasswordChar(U'*');
    EXPECT_EQ(edit->DisplayText(), "****");
    // One for SetText, one for the x that replaced the selection, one for Delete. Moving the
    // caret, selecting and masking add none.
    EXPECT_EQ(changes, 3);
}

TEST_F(ControlsTest, FreeNotificationClearsReferencesToAFreedComponent) {
    auto* edit = Make<TEdit>(form);
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetFocusControl(edit);
    form->Show();
    // Focus makes the edit the form's active control, so freeing it has two references to clear:
    // this one and the label's.
    edit->SetFocus();
    edit->Free();
    EXPECT_EQ(label->FocusControl(), nullptr);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_EQ(form->FindComponent(""), nullptr);
    EXPECT_EQ(form->ComponentCount(), 1);
}

// Two components that point at each other: one of them dropping its interest (a label whose
// focus control changes) must not cost the other its notification.
TEST_F(ControlsTest, DroppingOneInterestKeepsTheOtherHoldersNotification) {
    struct THolder : TComponent {
        using TComponent::TComponent;
        // The holder in this test has no owner, so it cannot hear of the removal through a common
        // one; it has to register with the component it points at.
        void Hold(TComponent* c) {
            FHeld = c;
            c->FreeNotification(this);
        }
        void Notification(TComponent* c, TOperation op) override {
            TComponent::Notification(c, op);
            if (op == opRemove && c == FHeld) FHeld = nullptr;
        }
        TComponent* FHeld = nullptr;
    };
    auto* label = new TLabel(form);
    auto* holder = new THolder(nullptr);
    holder->Hold(label);
    label->FreeNotification(holder);        // the same pair linked again from the other side
    holder->RemoveFreeNotification(label);  // one of the two registrations
    label->Free();
    // The registration that is left must still deliver opRemove, otherwise FHeld would point at
    // the freed label.
    EXPECT_EQ(holder->FHeld, nullptr);
    holder->Free();
}

TEST_F(ControlsTest, OwnersFreeWhatTheyOwnLastCreatedFirstAndParentsTheirChildren) {
    std::vector<std::string> freed;
    struct TTracked : TComponent {
        TTracked(TComponent* o, std::vector<std::string>& log, const char* n) : TComponent(o), FLog(log) {
            SetName(n);
        }
        // Runs before the base destructor, so the name can still be read. The log is held by
        // reference and must outlive the component.
        ~TTracked() override { FLog.push_back(Name()); }
        std::vector<std::string>& FLog;
    };
    auto* owner = new TComponent(nullptr);
    new TTracked(owner, freed, "first");
    new TTracked(owner, freed, "second");
    // The name is refused inside the constructor, so the object never counts as built and
    // ~TTracked does not run for it: the log gets no "FIRST".
    EXPECT_THROW(new TTracked(owner, freed, "FIRST"), EComponentError);  // names ignore case
    owner->Free();
    EXPECT_EQ(freed, (std::vector<std::string>{"second", "first"}));
    // A panel owned by nobody frees the controls it holds.
    auto* panel = new TPanel(nullptr);
    auto* child = new TEdit(form);
    child->SetParent(panel);
    int before = form->ComponentCount();
    panel->Free();
    // The form owns the edit but not the panel, so the count falls by exactly one, for the child
    // freed through its parent.
    EXPECT_EQ(form->ComponentCount(), before - 1);
}

TEST_F(ControlsTest, MessagesGoToTheMostDerivedHandlerAndOnToTheDefault) {
    auto* edit = Make<TEdit>(form);
    int clicks = 0;
    edit->OnClick = [&](TObject*) { ++clicks; };
    EXPECT_EQ(edit->Perform(WM_LBUTTONUP, 0, 0), 0);  // a release without a press is no click
    EXPECT_EQ(clicks, 0);
    edit->Perform(WM_LBUTTONDOWN, 0, 0);
    edit->Perform(WM_LBUTTONUP, 0, MakeLParam(3, 4));
    EXPECT_EQ(clicks, 1);
    edit->SetEnabled(false);
    edit->Perform(WM_LBUTTONDOWN, 0, 0);
    edit->Perform(WM_LBUTTONUP, 0, 0);
    // A disabled edit gets the same press and release as before, and the count stays at 1.
    EXPECT_EQ(clicks, 1);
    // No handler takes this message, so it runs through to the default, which answers 0.
    EXPECT_EQ(edit->Perform(WM_USER + 99, 1, 2), 0);
}

}  // namespace
}  // namespace kvt
