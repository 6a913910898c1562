/*
 * Reads forms from their text resources and checks the resulting objects, event order and error
 * reports. A form class registers its resource, fields and handlers in its class info; CreateForm
 * reads the text, fills the fields and connects the events. Handlers and probe components write to
 * a global log, which the tests take in portions after each step from creation to closing. Further
 * tests lay a derived resource over its ancestor's, feed in malformed texts and check the line and
 * reason reported, and look up resources registered by name.
 */
#include "ui/FormResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/FocusManager.h"
#include "ui/Forms.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Screen.h"

namespace kvt {
namespace {

// Global rather than a form member, so that the entries written while a form is being destroyed
// can still be read afterwards. The fixture clears it before each test.
std::vector<std::string> gLog;

// ActiveControl names edName before that object has been declared, so the reference can be settled
// only once the children are read. chkAll has the lowest TabOrder but does not get the first
// focus, because ActiveControl decides that.
const char* kOrderForm = R"(object frmOrder: TfrmOrder
  Left = 100
  Top = 50
  Caption = '订单'#65
  ClientWidth = 300
  ClientHeight = 200
  KeyPreview = True
  ActiveControl = edName
  OnCreate = FormCreate
  OnShow = FormShow
  OnActivate = FormActivate
  OnClose = FormClose
  OnCloseQuery = FormCloseQuery
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  object chkAll: TCheckBox
    Left = 8
    Top = 70
    Caption = '&All'
    TabOrder = 0
  end
  object pnlTop: TPanel
    Align = alTop
    Height = 60
    BevelOuter = bvNone
    TabOrder = 1
    OnEnter = pnlTopEnter
    OnExit = pnlTopExit
    object edName: TEdit
      Left = 8
      Top = 8
      TabOrder = 0
      OnEnter = edNameEnter
      OnExit = edNameExit
      OnChange = edNameChange
    end
    object edCode: TEdit
      Left = 8
      Top = 32
      TabOrder = 1
      CharCase = ecUpperCase
      OnEnter = edCodeEnter
      OnExit = edCodeExit
    end
  end
  object btnOk: TButton
    Left = 100
    Top = 160
    Caption = 'OK'
    Default = True
    TabOrder = 2
    OnClick = btnOkClick
  end
  object lblName: TLabel
    Caption = '名称(&N)'
    FocusControl = edName
    Font.Style = [fsBold]
  end
end
)";

class TfrmOrder : public TForm {
    KVT_CLASS(TfrmOrder)
  public:
    explicit TfrmOrder(TComponent* owner) : TForm(owner) {}

    // These pointers are set by the reader through the Field entries in the class info. The panel,
    // label and check box have no field, and the tests look them up with FindComponent.
    TEdit* edName = nullptr;
    TEdit* edCode = nullptr;
    TButton* btnOk = nullptr;

    void FormCreate(TObject*) { gLog.push_back("FormCreate"); }
    void FormShow(TObject*) { gLog.push_back("FormShow"); }
    void FormActivate(TObject*) { gLog.push_back("FormActivate"); }
    void FormCloseQuery(TObject*, bool& canClose) {
        gLog.push_back("FormCloseQuery");
        canClose = true;
    }
    // Choosing caFree makes closing also destroy the form, which is why FormDestroy follows
    // FormClose in the log.
    void FormClose(TObject*, TCloseAction& action) {
        gLog.push_back("FormClose");
        action = caFree;
    }
    void FormDestroy(TObject*) { gLog.push_back("FormDestroy"); }
    // KeyPreview is on in the resource, so this runs before the focused control sees the key.
    void FormKeyDown(TObject*, int& key, TShiftState) {
        // Enter moves on, except on a button, which it clicks.
        if (key == VK_RETURN && !(ActiveControl() && ActiveControl()->Is<TButton>())) {
            gLog.push_back("FormKeyDown:Enter");
            SelectNext(ActiveControl(), true, true);
            // Without this the same Return would go on after the move and could click btnOk, the
            // default button.
            key = 0;
        }
    }
    void pnlTopEnter(TObject*) { gLog.push_back("pnlTopEnter"); }
    void pnlTopExit(TObject*) { gLog.push_back("pnlTopExit"); }
    void edNameEnter(TObject*) { gLog.push_back("edNameEnter"); }
    void edNameExit(TObject*) { gLog.push_back("edNameExit"); }
    void edNameChange(TObject*) { gLog.push_back("edNameChange"); }
    void edCodeEnter(TObject*) { gLog.push_back("edCodeEnter"); }
    void edCodeExit(TObject*) { gLog.push_back("edCodeExit"); }
    void btnOkClick(TObject*) { gLog.push_back("btnOkClick"); }
};

// Each handler named in kOrderForm needs a Method entry here, since reading an event with an
// unknown method name is an error. A field needs an entry as well, or its pointer stays null.
const TClassInfo& TfrmOrder::StaticClassInfo() {
    static const TClassInfo info("TfrmOrder", &TForm::StaticClassInfo(),
                                 DescribeClass<TfrmOrder>([](TClassBuilder<TfrmOrder>& c) {
                                     c.Resource(kOrderForm);
                                     c.Field("edName", &TfrmOrder::edName);
                                     c.Field("edCode", &TfrmOrder::edCode);
                                     c.Field("btnOk", &TfrmOrder::btnOk);
                                     c.Method("FormCreate", &TfrmOrder::FormCreate);
                                     c.Method("FormShow", &TfrmOrder::FormShow);
                                     c.Method("FormActivate", &TfrmOrder::FormActivate);
                                     c.Method("FormCloseQuery", &TfrmOrder::FormCloseQuery);
                                     c.Method("FormClose", &TfrmOrder::FormClose);
                                     c.Method("FormDestroy", &TfrmOrder::FormDestroy);
                                     c.Method("FormKeyDown", &TfrmOrder::FormKeyDown);
                                     c.Method("pnlTopEnter", &TfrmOrder::pnlTopEnter);
                                     c.Method("pnlTopExit", &TfrmOrder::pnlTopExit);
                                     c.Method("edNameEnter", &TfrmOrder::edNameEnter);
                                     c.Method("edNameExit", &TfrmOrder::edNameExit);
                                     c.Method("edNameChange", &TfrmOrder::edNameChange);
                                     c.Method("edCodeEnter", &TfrmOrder::edCodeEnter);
                                     c.Method("edCodeExit", &TfrmOrder::edCodeExit);
                                     c.Method("btnOkClick", &TfrmOrder::btnOkClick);
                                 }));
    return info;
}

class FormResourceTest : public ::testing::Test {
  protected:
    void SetUp() override { gLog.clear(); }
    void TearDown() override { ResetApplication(); }
    // Returns the entries since the last call and empties the log, so that each comparison covers
    // one step.
    std::vector<std::string> TakeLog() {
        auto out = gLog;
        gLog.clear();
        return out;
    }
};

TEST_F(FormResourceTest, FormLivesThroughCreateShowTypeNavigateCloseAndFree) {
    using V = std::vector<std::string>;
    TfrmOrder* form = CreateForm<TfrmOrder>(Application());
    // OnCreate has run by the time CreateForm returns, while the show and activate events wait for
    // Show.
    EXPECT_EQ(TakeLog(), V{"FormCreate"});
    ASSERT_NE(form->edName, nullptr);
    EXPECT_EQ(form->Name(), "frmOrder");
    // A quoted part and a character code join without a separator: '订单' followed by #65, which is
    // 'A'.
    EXPECT_EQ(form->Caption(), "订单A");
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->Width(), 308);  // sizeable frame: 4 px each side
    auto* pnl = static_cast<TPanel*>(form->FindComponent("pnlTop"));
    // alTop stretches the panel over the client width of 300 and keeps the Height of 60 from the
    // resource.
    EXPECT_EQ(pnl->BoundsRect(), Bounds(0, 0, 300, 60));
    EXPECT_EQ(form->edName->Parent(), pnl);
    auto* lbl = static_cast<TLabel*>(form->FindComponent("lblName"));
    EXPECT_EQ(lbl->FocusControl(), form->edName);
    EXPECT_TRUE(lbl->Font()->Style() & FontStyle(fsBold));
    // The resource never mentions ParentFont; giving the label a font style of its own turns it
    // off.
    EXPECT_FALSE(lbl->ParentFont());
    EXPECT_FALSE(form->IsLoading());
    EXPECT_FALSE(form->edName->IsLoading());

    form->Show();
    // The form's own events come first, then the focus enters from the panel inwards to edName.
    EXPECT_EQ(TakeLog(), (V{"FormShow", "FormActivate", "pnlTopEnter", "edNameEnter"}));
    EXPECT_TRUE(form->edName->Focused());
    EXPECT_EQ(Screen()->ActiveControl(), form->edName);

    TFocusManager::TypeText(*form, "abc");
    EXPECT_EQ(form->edName->Text(), "abc");
    // Typing fires OnChange once per character, so three letters give three entries.
    EXPECT_EQ(TakeLog(), (V{"edNameChange", "edNameChange", "edNameChange"}));

    TFocusManager::PressKey(*form, VK_TAB);
    // Both edits are inside pnlTop, so the panel itself is neither exited nor entered.
    EXPECT_EQ(TakeLog(), (V{"edNameExit", "edCodeEnter"}));
    TFocusManager::TypeText(*form, "x1");
    // CharCase turns the 'x' into 'X' and leaves the digit alone. edCode has no OnChange handler,
    // so this typing adds nothing to the log.
    EXPECT_EQ(form->edCode->Text(), "X1");

    TFocusManager::PressKey(*form, VK_TAB);
    EXPECT_EQ(TakeLog(), (V{"edCodeExit", "pnlTopExit"}));
    // btnOk has no OnEnter handler, so its arrival shows here and not in the log.
    EXPECT_EQ(form->ActiveControl(), form->btnOk);

    TFocusManager::PressKey(*form, VK_TAB, ssShift);
    EXPECT_EQ(TakeLog(), (V{"pnlTopEnter", "edCodeEnter"}));

    TFocusManager::PressKey(*form, VK_RETURN);
    // FormKeyDown logs before it calls SelectNext, and the exits run inside that call, so they
    // come after its entry.
    EXPECT_EQ(TakeLog(), (V{"FormKeyDown:Enter", "edCodeExit", "pnlTopExit"}));
    TFocusManager::PressKey(*form, VK_RETURN);
    // The focus is now on btnOk, so FormKeyDown leaves the key alone and the button clicks itself.
    EXPECT_EQ(TakeLog(), V{"btnOkClick"});

    // Tab wraps round to the check box, which is first in tab order.
    TFocusManager::PressKey(*form, VK_TAB);
    EXPECT_EQ(form->ActiveControl()->Name(), "chkAll");

    int forms = Screen()->FormCount();
    // Posting only queues the message: the log stays empty until ProcessMessages delivers it.
    Application()->PostMessage(form, WM_CLOSE, 0, 0);
    EXPECT_TRUE(TakeLog().empty());
    Application()->ProcessMessages();
    EXPECT_EQ(TakeLog(), (V{"FormCloseQuery", "FormClose", "FormDestroy"}));
    // The form has been freed by now, so its pointer must not be used from here on.
    EXPECT_EQ(Screen()->FormCount(), forms - 1);
    EXPECT_EQ(Application()->ComponentCount(), 0);
}

TEST_F(FormResourceTest, AcceleratorOfALabelFocusesItsControl) {
    TfrmOrder* form = CreateForm<TfrmOrder>(Application());
    form->Show();
    form->btnOk->SetFocus();
    // The '&N' in the label's caption makes Alt+N its accelerator. A label cannot take the focus,
    // so it passes to the FocusControl, even though the key was sent to the button.
    TFocusManager::KeyDown(*form->btnOk, 'N', ssAlt);
    EXPECT_EQ(form->ActiveControl(), form->edName);
    // A check box's accelerator typed on a button (which takes no characters) toggles it.
    form->btnOk->SetFocus();
    // The typed 'a' matches the '&A' of '&All' without regard to case.
    TFocusManager::TypeText(*form, "a");
    auto* chk = static_cast<TCheckBox*>(form->FindComponent("chkAll"));
    EXPECT_TRUE(chk->Checked());
}

// ---- inherited resources and the loading protocol ---------------------------------------------

// A component that records what it sees while it is read.
class TProbe : public TComponent {
    KVT_CLASS(TProbe)
  public:
    explicit TProbe(TComponent* owner) : TComponent(owner) {}
    int Value() const { return FValue; }
    // Records the loading state at the moment of assignment, which shows whether the value arrived
    // while the resource was being read.
    void SetValue(int v) {
        FValue = v;
        gLog.push_back(Name() + ".Value loading=" + (IsLoading() ? "1" : "0"));
    }
    // The place of this entry among the Value entries shows when reading of the component was
    // complete.
    void Loaded() override {
        TComponent::Loaded();
        gLog.push_back(Name() + ".Loaded");
    }

  private:
    int FValue = 0;
};

const TClassInfo& TProbe::StaticClassInfo() {
    static const TClassInfo info("TProbe", &TComponent::StaticClassInfo(),
                                 DescribeClass<TProbe>([](TClassBuilder<TProbe>& c) {
                                     // The reader has to make probes itself from the class name in
                                     // the resource, so the class is marked as creatable.
                                     c.Creatable();
                                     // Binding the property to SetValue means that a line such as
                                     // Value = 1 passes through the setter and is logged.
                                     c.Integer("Value", &TProbe::Value, &TProbe::SetValue);
                                 }));
    return info;
}

// The ancestor's resource: it creates btnSave and the first probe.
const char* kBaseForm = R"(object frmBase: TfrmBase
  Caption = 'Base'
  object btnSave: TButton
    Caption = 'Save'
  end
  object prbA: TProbe
    Value = 1
  end
end
)";

// An "inherited" entry changes an object that the ancestor's resource has already created, while
// an "object" entry adds a new one. btnSave is therefore recaptioned and prbB is created.
const char* kDerivedForm = R"(inherited frmDerived: TfrmDerived
  Caption = 'Derived'
  inherited btnSave: TButton
    Caption = 'Save all'
  end
  object prbB: TProbe
    Value = 2
  end
end
)";

class TfrmBase : public TForm {
    KVT_CLASS(TfrmBase)
  public:
    explicit TfrmBase(TComponent* owner) : TForm(owner) {}
};
class TfrmDerived : public TfrmBase {
    KVT_CLASS(TfrmDerived)
  public:
    explicit TfrmDerived(TComponent* owner) : TfrmBase(owner) {}
};

const TClassInfo& TfrmBase::StaticClassInfo() {
    static const TClassInfo info(
        "TfrmBase", &TForm::StaticClassInfo(),
        DescribeClass<TfrmBase>([](TClassBuilder<TfrmBase>& c) { c.Resource(kBaseForm); }));
    return info;
}
// Naming TfrmBase as the parent class is what brings kBaseForm into play before kDerivedForm.
const TClassInfo& TfrmDerived::StaticClassInfo() {
    static const TClassInfo info(
        "TfrmDerived", &TfrmBase::StaticClassInfo(),
        DescribeClass<TfrmDerived>([](TClassBuilder<TfrmDerived>& c) { c.Resource(kDerivedForm); }));
    return info;
}

TEST_F(FormResourceTest, InheritedResourceAppliesOverTheAncestorsWithLoadedInOrder) {
    // The resources mention TProbe only by name, so its class info is built before they are read.
    TProbe::StaticClassInfo();
    TfrmDerived* form = CreateForm<TfrmDerived>(Application());
    EXPECT_EQ(form->Caption(), "Derived");
    EXPECT_EQ(form->Name(), "frmDerived");
    auto* save = static_cast<TButton*>(form->FindComponent("btnSave"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->Caption(), "Save all");
    // btnSave, prbA and prbB: the button appears in both resources but must exist once.
    EXPECT_EQ(form->ComponentCount(), 3);
    // The ancestor's resource is finished, including its Loaded calls, before the first value of
    // the derived one is set. Both values are assigned while loading.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"prbA.Value loading=1", "prbA.Loaded",
                                                   "prbB.Value loading=1", "prbB.Loaded"}));
    form->Free();
}

// ---- errors -----------------------------------------------------------------------------------

struct TBadResource {
    const char* Text;
    // Counted from 1 within Text.
    int Line;
    // Only a part of the reported reason, which is searched for rather than compared whole.
    const char* Reason;
};

class FormResourceErrorTest : public ::testing::TestWithParam<TBadResource> {
  protected:
    void TearDown() override { ResetApplication(); }
};

TEST_P(FormResourceErrorTest, NamesTheResourceLineAndReason) {
    const TBadResource& bad = GetParam();
    // The form lives on the stack without an owner, so it is destroyed at the end of the test even
    // when reading stopped halfway.
    TForm form(nullptr);
    try {
        ReadComponentResource(form, bad.Text, "frmBad");
        // Reached only when no exception was thrown; FAIL then ends the test with the offending
        // text.
        FAIL() << "no error for " << bad.Text;
    } catch (const EFormResourceError& e) {
        // The error carries the name passed to ReadComponentResource, not the object name F
        // written in the text.
        EXPECT_EQ(e.Resource(), "frmBad");
        EXPECT_EQ(e.Line(), bad.Line) << e.what();
        EXPECT_NE(e.Reason().find(bad.Reason), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("frmBad"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormResourceErrorTest,
    ::testing::Values(
        TBadResource{"object F: TForm\n  object x: TNoSuchClass\n  end\nend\n", 2,
                     "Class TNoSuchClass not found"},
        TBadResource{"object F: TForm\n  Caption = 'a'\n  Colour = clRed\nend\n", 3,
                     "Property Colour does not exist"},
        TBadResource{"object F: TForm\n  object p: TPanel\n    Align = alMiddle\n  end\nend\n", 3,
                     "Invalid property value alMiddle"},
        TBadResource{"object F: TForm\n  OnShow = FormShowMissing\nend\n", 2,
                     "Method FormShowMissing not found"},
        TBadResource{"object F: TForm\n  Caption = 'open\nend\n", 2, "Unterminated string"},
        TBadResource{"object F: TForm\n  Caption = 'a'\n", 3, "'end' expected"},
        TBadResource{"object F: TForm\n  Left = 'ten'\nend\n", 2, "An integer expected"},
        TBadResource{"object F: TForm\n  object a: TButton\n  end\n  object a: TEdit\n  end\nend\n", 4,
                     "A component named a already exists"},
        TBadResource{"object F: TForm\n  object l: TLabel\n    FocusControl = edMissing\n  end\nend\n", 3,
                     "Component edMissing not found"},
        TBadResource{"object F: TForm\n  Font.Style = [fsBold, fsWide]\nend\n", 2,
                     "Invalid set element fsWide"},
        TBadResource{"object F: TLabel\nend\n", 1, "Resource is for class TLabel"},
        TBadResource{"object F: TForm\n  Left 10\nend\n", 2, "'=' expected"}));

TEST(FormResourceRegistry, RegisteredTextsAreFoundWithoutRegardToCase) {
    // Registered in mixed case and looked up in capitals below. An unknown name gives a null
    // pointer, not an error.
    RegisterFormResource("frmLoose", "object frmLoose: TForm\n  Caption = 'x'\nend\n");
    ASSERT_NE(FindFormResource("FRMLOOSE"), nullptr);
    EXPECT_EQ(FindFormResource("frmUnknownResource"), nullptr);
    // The root object's class comes from the text itself. It gets no owner, so the test has to
    // free it.
    TComponent* c = CreateComponentFromResource(*FindFormResource("frmLoose"), "frmLoose", nullptr);
    ASSERT_TRUE(c->Is<TForm>());
    EXPECT_EQ(static_cast<TForm*>(c)->Caption(), "x");
    c->Free();
    ResetApplication();
}

TEST(FormResourceValues, CharacterCodesAndContinuationsMakeOneText) {
    // Character codes and "+" continuation build one text.
    TForm form(nullptr);
    ReadComponentResource(
        form, "object F: TForm\n  Caption = 'it''s '#20013#25991 +\n    ' ok'\n  Hint = 'h'\nend\n", "F");
    // The doubled quote stands for a single one, the codes 20013 and 25991 are the two Chinese
    // characters, and "+" joins the literal on the next line.
    EXPECT_EQ(form.Caption(), "it's 中文 ok");
    EXPECT_EQ(form.Hint(), "h");
    ResetApplication();
}

}  // namespace
}  // namespace kvt
