/*
 * Tests the data-bound edits together with the label and lookup button each may carry, on a form
 * with a small data set in memory. The resource links edit, data source, data set and field by
 * name, and the records are loaded once those links exist. A button click focuses the edit and
 * then asks the form through WM_F2REQUEST, with the edit in LParam; the test form records each
 * request. Typed text takes the other way, from the edit through the data set into the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ControlClasses.h"
#include "controls/DBLabel.h"
#include "controls/F2Button.h"
#include "controls/GSpdBtn.h"
#include "controls/KvtEdit.h"
#include "ui/Application.h"
#include "ui/DataSet.h"
#include "ui/DataSource.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/WidgetSet.h"

namespace kvt {

// Records the lookup requests it receives, with the control that had the focus at the time.
class TDBEditsForm : public TForm {
    KVT_CLASS(TDBEditsForm)
  public:
    explicit TDBEditsForm(TComponent* owner) : TForm(owner) {}
    void WMF2Request(TMessage& m) {
        Requests.push_back(reinterpret_cast<TWinControl*>(m.LParam));
        // Read while the request is being handled, so the entry shows that the focus had moved
        // before the form was asked.
        Focused.push_back(ActiveControl());
    }
    std::vector<TWinControl*> Requests;
    std::vector<TWinControl*> Focused;
};

const TClassInfo& TDBEditsForm::StaticClassInfo() {
    // Built once, on the first call. The parent's class info links the form to what TForm
    // declares, and the builder ties the message number to its handler, without which no request
    // would be recorded.
    static const TClassInfo info("TDBEditsForm", &TForm::StaticClassInfo(),
                                 DescribeClass<TDBEditsForm>([](TClassBuilder<TDBEditsForm>& c) {
                                     c.Message(WM_F2REQUEST, &TDBEditsForm::WMF2Request);
                                 }));
    return info;
}

namespace {

// edLost names a field that cdsBank does not have, on purpose. Neither TDBLabel sets a caption, so
// the text it shows comes from the bound field or from the class default.
const char* kForm = R"(object frmDBEdits: TDBEditsForm
  object cdsBank: TDataSet
  end
  object cdsBankMB001: TField
    FieldName = 'MB001'
    DisplayLabel = '银行编号'
    Size = 10
    DataSet = cdsBank
  end
  object cdsBankMB002: TField
    FieldName = 'MB002'
    DisplayLabel = '银行名称'
    Size = 30
    DataSet = cdsBank
  end
  object dsBank: TDataSource
    DataSet = cdsBank
  end
  object edCode: TKvBtnDBEdit
    Left = 100
    Top = 10
    Width = 80
    Height = 21
    DataSource = dsBank
    DataField = 'MB001'
    Caption = 'Code'
    ButtonHint = 'pick a bank'
  end
  object edName: TKvDBEdit
    Left = 100
    Top = 50
    Width = 160
    Height = 21
    DataSource = dsBank
    DataField = 'MB002'
    LabelPosition = lpAbove
  end
  object edLost: TKvDBEdit
    Left = 100
    Top = 90
    Width = 60
    Height = 21
    DataSource = dsBank
    DataField = 'NOSUCH'
  end
  object lblName: TDBLabel
    FocusControl = edName
  end
  object lblLost: TDBLabel
    FocusControl = edLost
  end
end)";

class DBEditsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterControlClasses();
        // The resource names the form's own class too, which RegisterControlClasses cannot know,
        // as it exists only in this test.
        RegisterClass(TDBEditsForm::StaticClassInfo());
        form = CreateForm<TDBEditsForm>(Application());
        ReadComponentResource(*form, kForm, "frmDBEdits");
        ds = C<TDataSet>("cdsBank");
        // Values stand in the order of the fields in the resource, MB001 and then MB002. The first
        // record is the current one after loading, so edName starts with "工商银行".
        ds->LoadRecords({{Variant("001"), Variant("工商银行")}, {Variant("002"), Variant("建设银行")}});
        form->Show();
    }
    void TearDown() override { ResetApplication(); }
    template <class T>
    T* C(const char* name) {
        return dynamic_cast<T*>(form->FindComponent(name));
    }
    // Press and release both fall at (3, 3), inside the button, and so make one full click.
    void ClickButton(TControl& button) {
        TWidgetDelegate::MouseDown(button, mbLeft, 0, 3, 3);
        TWidgetDelegate::MouseUp(button, mbLeft, 0, 3, 3);
    }

    TDBEditsForm* form = nullptr;
    TDataSet* ds = nullptr;
};

// Gives only what the class itself publishes, in its order, so the comparisons also notice a moved
// entry. Inherited properties such as DataSource do not appear and are looked up separately.
std::vector<std::string> OwnProperties(const TClassInfo& cls) {
    std::vector<std::string> names;
    for (const TPropInfo& p : cls.OwnProperties()) names.push_back(p.Name);
    return names;
}

TEST_F(DBEditsTest, PublishedPropertiesAndDefaults) {
    EXPECT_EQ(OwnProperties(TKvDBEdit::StaticClassInfo()),
              (std::vector<std::string>{"Caption", "LabelPosition", "LabelSpacing", "DataField"}));
    EXPECT_EQ(OwnProperties(TKvBtnDBEdit::StaticClassInfo()),
              (std::vector<std::string>{"ButtonSpacing", "GlyphIndex", "ButtonHint", "OnDialog"}));
    // DataSource stays published, so labels and resources can reach it.
    ASSERT_TRUE(TKvDBEdit::StaticClassInfo().FindProperty("DataSource"));

    // Made in code and not from the resource, so every value read here is a default. It lives on
    // the stack with the form as owner, which works because it goes before TearDown resets the
    // application.
    TKvBtnDBEdit fresh(form);
    EXPECT_EQ(fresh.Caption(), "");
    EXPECT_EQ(fresh.LabelPosition(), lpLeft);
    EXPECT_EQ(fresh.LabelSpacing(), 4);
    EXPECT_EQ(fresh.ButtonSpacing(), 2);
    EXPECT_EQ(fresh.GlyphIndex(), 8);
    EXPECT_EQ(fresh.ButtonHint(), "");
    ASSERT_TRUE(fresh.EditLabel() && fresh.F2Button());
    EXPECT_EQ(fresh.EditLabel()->Name(), "EditLabel");
    EXPECT_EQ(fresh.EditLabel()->FocusControl(), &fresh);
    EXPECT_EQ(fresh.F2Button()->Name(), "F2Button");
    EXPECT_TRUE(fresh.F2Button()->Flat());
    EXPECT_EQ(fresh.F2Button()->GlyphIndex(), 8);
}

TEST_F(DBEditsTest, AttachedLabelTakesTheDisplayLabelOfTheBoundField) {
    EXPECT_EQ(C<TDBLabel>("lblName")->Caption(), "银行名称");
    // A field the data set does not have leaves the caption as it was.
    EXPECT_EQ(C<TDBLabel>("lblLost")->Caption(), "挂靠标签");
    // Rebinding the edit and refreshing follows the new field.
    auto* edName = C<TKvDBEdit>("edName");
    edName->SetDataField("MB001");
    // The test refreshes the label itself after the edit is bound to another field; it does not
    // expect SetDataField to do so.
    C<TDBLabel>("lblName")->RefreshLabel();
    EXPECT_EQ(C<TDBLabel>("lblName")->Caption(), "银行编号");
    // The unknown field of edLost is passed over quietly, without a modal message.
    EXPECT_TRUE(Application()->ModalLog().empty());
}

TEST_F(DBEditsTest, TypingIntoTheEditWritesTheFieldOnPost) {
    auto* edName = C<TKvDBEdit>("edName");
    EXPECT_EQ(edName->Text(), "工商银行");
    TLabel* l = edName->EditLabel();
    EXPECT_EQ(l->Parent(), form);
    EXPECT_EQ(l->Left(), 100);
    // With lpAbove the label ends 4 pixels, the default spacing, above the edit's top at 50.
    EXPECT_EQ(l->Top(), 50 - l->Height() - 4);
    edName->SetFocus();
    // With everything selected, the typed text replaces the old name; otherwise it would be
    // inserted into it.
    edName->SelectAll();
    TFocusManager::TypeText(*form, "中国银行");
    // Typing alone puts the data set into edit state; the test reads the new value from the field
    // only after Post.
    EXPECT_EQ(ds->State(), dsEdit);
    ds->Post();
    EXPECT_EQ(ds->FieldByName("MB002")->AsString(), "中国银行");
    EXPECT_EQ(ds->FieldByName("MB001")->AsString(), "001");
}

TEST_F(DBEditsTest, ButtonStandsRightOfTheEditAndFollowsIt) {
    auto* ed = C<TKvBtnDBEdit>("edCode");
    TGSpeedButton* b = ed->F2Button();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Parent(), form);
    // Left is 100 + 80 + 2 = 182, and the button is a square with the edit's height, 21, as its
    // side.
    EXPECT_EQ(b->BoundsRect(), Bounds(182, 10, 21, 21));
    EXPECT_EQ(b->Hint(), "pick a bank");
    EXPECT_EQ(ed->EditLabel()->Caption(), "Code");
    ed->SetButtonSpacing(6);
    ed->SetBounds(20, 30, 50, 25);
    // After the move, left is 20 + 50 + 6 = 76 and the side follows the new height, 25.
    EXPECT_EQ(b->BoundsRect(), Bounds(76, 30, 25, 25));
    EXPECT_EQ(ed->EditLabel()->Left(), 20 - ed->EditLabel()->Width() - 4);
    ed->SetGlyphIndex(12);
    EXPECT_EQ(b->GlyphIndex(), 12);
    // Button and label have the form as parent, not the edit, so the edit must pass its enabled
    // and visible state on to them.
    ed->SetEnabled(false);
    EXPECT_FALSE(b->Enabled());
    EXPECT_FALSE(ed->EditLabel()->Enabled());
    ed->SetVisible(false);
    EXPECT_FALSE(b->Visible());
    EXPECT_FALSE(ed->EditLabel()->Visible());
}

TEST_F(DBEditsTest, ButtonClickFocusesTheEditAndAsksTheForm) {
    auto* ed = C<TKvBtnDBEdit>("edCode");
    auto* edName = C<TKvDBEdit>("edName");
    // The focus starts elsewhere, so finding the edit in Focused proves that the click moved it.
    edName->SetFocus();
    ClickButton(*ed->F2Button());
    ASSERT_EQ(form->Requests.size(), 1u);
    EXPECT_EQ(form->Requests[0], ed);
    EXPECT_EQ(form->Focused[0], ed);

    // A handler of its own replaces the request and leaves the focus where it is.
    std::vector<TObject*> dialogs;
    ed->OnDialog = [&](TObject* s) { dialogs.push_back(s); };
    edName->SetFocus();
    ClickButton(*ed->F2Button());
    // The handler gets the edit as its sender, not the button that was clicked.
    EXPECT_EQ(dialogs, std::vector<TObject*>{ed});
    EXPECT_EQ(form->Requests.size(), 1u);
    EXPECT_EQ(form->ActiveControl(), edName);

    // An edit that cannot take the focus asks nothing.
    ed->OnDialog = nullptr;
    ed->SetEnabled(false);
    // Called directly, because the button of a disabled edit is disabled too and a click would not
    // test the edit's own check.
    ed->LookupRequest();
    EXPECT_EQ(form->Requests.size(), 1u);
}

TEST_F(DBEditsTest, FreedPartsAreForgotten) {
    auto* ed = C<TKvBtnDBEdit>("edCode");
    // The edit outlives both parts and must drop its pointers to them, or the setters below would
    // reach freed objects.
    ed->F2Button()->Free();
    ed->EditLabel()->Free();
    EXPECT_EQ(ed->F2Button(), nullptr);
    // The hint was "pick a bank" and the caption "Code"; both read as empty once the part that
    // showed them is gone.
    EXPECT_EQ(ed->ButtonHint(), "");
    EXPECT_EQ(ed->Caption(), "");
    // Each setter must accept its value without a part to pass it to. The glyph index is kept by
    // the edit itself, so 3 can still be read back.
    ed->SetGlyphIndex(3);
    ed->SetButtonHint("x");
    ed->SetBounds(0, 0, 40, 21);
    ed->SetCaption("y");
    EXPECT_EQ(ed->GlyphIndex(), 3);
}

}  // namespace
}  // namespace kvt
