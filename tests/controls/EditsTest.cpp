/*
 * Reads one form resource into a live form for each test and checks how a label bound to a
 * control, a captioned edit, a spin edit and a page control behave on it. The fixture registers
 * the control classes, reads the text and shows the form, and the tests then fetch controls by
 * name through C. The application object is shared between tests and keeps the log of modal
 * messages, so TearDown resets it to stop one test's messages from reaching the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ControlClasses.h"
#include "controls/DBLabel.h"
#include "controls/ExtPage.h"
#include "controls/KvSpin.h"
#include "controls/KvtEdit.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/SystemColors.h"

namespace kvt {
namespace {

// The order of the two labels matters: both name edPrintDate, so the first one read gets it and
// the second is refused with a message. Page tsOption1 has no visible tab, which makes tab numbers
// run one behind page numbers.
const char* kForm = R"(object frmEdits: TForm
  object edPrintDate: TEdit
    Left = 30
    Top = 8
    Width = 80
    Height = 21
  end
  object lblToday: TDBLabel
    AutoSize = False
    Width = 52
    Height = 13
    FocusControl = edPrintDate
  end
  object lblAgain: TDBLabel
    FocusControl = edPrintDate
  end
  object edHours: TKvEdit
    Left = 200
    Top = 40
    Width = 60
    Height = 21
    Caption = 'Hours'
  end
  object seDays: TKvSpinEdit
    Left = 200
    Top = 80
    Width = 60
    Height = 21
  end
  object pgOption: TExtPageControl
    Left = 0
    Top = 120
    Width = 300
    Height = 200
    object tsOption1: TTabSheet
      Caption = 'one'
      TabVisible = False
    end
    object tsOption2: TTabSheet
      Caption = 'two'
    end
    object tsOption3: TTabSheet
      Caption = 'three'
    end
  end
end)";

class EditsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The resource text names its controls by class, so the classes are registered before it
        // is read.
        RegisterControlClasses();
        form = CreateForm<TForm>(Application());
        ReadComponentResource(*form, kForm, "frmEdits");
        form->Show();
    }
    void TearDown() override { ResetApplication(); }
    template <class T>
    T* C(const char* name) {
        // The cast gives null for a component of another class, so a wrong type in the resource
        // shows up as a failed pointer check.
        return dynamic_cast<T*>(form->FindComponent(name));
    }
    TForm* form = nullptr;
};

TEST_F(EditsTest, AttachedLabelStandsBesideItsControlAndIsNeverShared) {
    auto* lbl = C<TDBLabel>("lblToday");
    ASSERT_TRUE(lbl);
    // 30 - 52 - 4 is below 0; 8 + 21 div 2 - 13 div 2 = 12.
    EXPECT_EQ(lbl->Left(), 0);
    EXPECT_EQ(lbl->Top(), 12);
    EXPECT_EQ(C<TDBLabel>("lblAgain")->FocusControl(), nullptr);
    ASSERT_EQ(Application()->ModalLog().size(), 1u);
    EXPECT_EQ(Application()->ModalLog()[0].Text, SDuplicateDBLabel);
    struct TCase {
        TPos Pos;
        int Left, Top;
    };
    // The edit spans 30 to 110 across and 8 to 29 down. psTop gives 8 - 13 - 4 = -9, held at 0;
    // psRight gives 110 + 4 = 114; psBottom gives 29 + 4 = 33.
    const TCase cases[] = {{psTop, 30, 0}, {psRight, 114, 12}, {psBottom, 30, 33}};
    for (const TCase& c : cases) {
        lbl->SetPos(c.Pos);
        EXPECT_EQ(lbl->Left(), c.Left) << c.Pos;
        EXPECT_EQ(lbl->Top(), c.Top) << c.Pos;
    }
    // A plain edit has no data field: the caption stays.
    EXPECT_EQ(lbl->Caption(), "挂靠标签");
}

TEST_F(EditsTest, EditLabelFollowsTheEdit) {
    auto* ed = C<TKvEdit>("edHours");
    ASSERT_TRUE(ed && ed->EditLabel());
    TLabel* l = ed->EditLabel();
    EXPECT_EQ(l->Caption(), "Hours");
    EXPECT_EQ(l->Parent(), ed->Parent());
    EXPECT_EQ(l->Left(), 200 - l->Width() - 4);
    EXPECT_EQ(l->Top(), 40 + (21 - l->Height()) / 2);
    // A negative spacing is ignored and the 4 px used in the Left check above stay.
    ed->SetLabelSpacing(-3);
    EXPECT_EQ(ed->LabelSpacing(), 4);
    ed->SetLabelPosition(lpBelow);
    EXPECT_EQ(l->BoundsRect().Top, 40 + 21 + 4);
    ed->SetBounds(100, 50, 60, 21);
    EXPECT_EQ(l->Left(), 100);
    ed->SetEnabled(false);
    EXPECT_FALSE(l->Enabled());
    // The label may be freed on its own. The edit must drop its pointer then, or the two caption
    // calls below would reach a dead object.
    l->Free();
    EXPECT_EQ(ed->Caption(), "");
    ed->SetCaption("x");  // the edit has forgotten its label
}

TEST_F(EditsTest, SpinEditDropsALateSignAndStaysQuietWhileEmpty) {
    auto* se = C<TKvSpinEdit>("seDays");
    se->SetText("12");
    std::vector<std::string> changes;
    se->OnChange = [&](TObject*) { changes.push_back(se->Text()); };
    se->SetFocus();
    se->SelectAll();
    se->SetSelStart(2);
    TFocusManager::TypeText(*form, "+");
    EXPECT_EQ(se->Text(), "12");
    // The refused sign still costs two change events, and the handler reads "12" in both.
    EXPECT_EQ(changes, (std::vector<std::string>{"12", "12"}));
    changes.clear();
    se->SetText("");
    EXPECT_TRUE(changes.empty());
    se->SetText("-5");
    EXPECT_EQ(se->Text(), "-5");
    EXPECT_EQ(changes, std::vector<std::string>{"-5"});
}

TEST_F(EditsTest, TabsDrawTheCaptionOfTheirVisiblePageInCaptionColours) {
    auto* pg = C<TExtPageControl>("pgOption");
    ASSERT_TRUE(pg);
    // Tab 1 is the second visible tab, which is the third page because the first page is hidden.
    EXPECT_EQ(pg->TabCaption(1), "three");
    // This index counts hidden pages too: page 1 is tsOption2, drawn as tab 0.
    pg->SetActivePageIndex(1);
    TBitmap surface(pg->Width(), pg->Height());
    TCanvas canvas(&surface);
    pg->SetCanvas(&canvas);
    pg->Paint();
    const TRect active = pg->TabRect(0);
    const TRect other = pg->TabRect(1);
    EXPECT_EQ(surface.GetPixel(active.Left + 2, active.Top + 2), ColorToRGB(clActiveCaption));
    // The active tab has an edge in another colour around its fill, while the inactive one is
    // filled right from its corner.
    EXPECT_NE(surface.GetPixel(active.Left + 1, active.Top + 1), ColorToRGB(clActiveCaption));
    EXPECT_EQ(surface.GetPixel(other.Left, other.Top), ColorToRGB(clInactiveCaption));
    std::vector<int> drawn;
    pg->OnDrawTab = [&](TCustomTabControl*, int tab, const TRect&, bool isActive) {
        // Packs tab number and state into one value: 1 is tab 0 active, 10 is tab 1 inactive.
        drawn.push_back(tab * 10 + (isActive ? 1 : 0));
    };
    pg->Paint();
    EXPECT_EQ(drawn, (std::vector<int>{1, 10}));
    // The canvas and its bitmap are locals that die before the form does, so the control must let
    // go of them here.
    pg->SetCanvas(nullptr);
}

}  // namespace
}  // namespace kvt
