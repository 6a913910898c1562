/*
 * Checks the conversion of interface and data texts between simplified and traditional Chinese.
 * Each test sets the machine's code pages through a sandbox and then builds a converter, which
 * takes its conversion kinds from them at construction; the sandbox therefore has to come first.
 * The kinds then decide what happens to single texts, to variants, to fonts and to whole forms.
 * Small component classes defined here stand for kinds that the converter knows only by class name
 * or through a registered conversion.
 */
#include "i18n/CodeConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/FormConversion.h"
#include "platform/DynamicLibrary.h"
#include "tests/i18n/support/CodePageSandbox.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/Graphics.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"
#include "ui/StringGrid.h"

namespace kvt {
namespace {

// Menus known by class name only, as kinds of other layers are.
class TMainMenu : public TComponent {
    KVT_CLASS(TMainMenu)
  public:
    explicit TMainMenu(TComponent* owner) : TComponent(owner) {}
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool value) { FOwnerDraw = value; }

  private:
    bool FOwnerDraw = false;
};

// The description is built once, on the first call. OwnerDraw is published in it, so code that has
// no declaration of this class can still set it by name.
const TClassInfo& TMainMenu::StaticClassInfo() {
    static const TClassInfo info("TMainMenu", &TComponent::StaticClassInfo(),
                                 DescribeClass<TMainMenu>([](TClassBuilder<TMainMenu>& c) {
                                     c.Boolean("OwnerDraw", &TMainMenu::OwnerDraw, &TMainMenu::SetOwnerDraw);
                                 }));
    return info;
}

// Its text is reachable only as the published Caption property, which is how the converter gets at
// it.
class TMenuItem : public TComponent {
    KVT_CLASS(TMenuItem)
  public:
    explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption) { FCaption = caption; }

  private:
    std::string FCaption;
};

const TClassInfo& TMenuItem::StaticClassInfo() {
    static const TClassInfo info("TMenuItem", &TComponent::StaticClassInfo(),
                                 DescribeClass<TMenuItem>([](TClassBuilder<TMenuItem>& c) {
                                     c.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
                                 }));
    return info;
}

// A kind of a higher layer with texts the published properties do not reach.
class TKvWordPanel : public TComponent {
    KVT_CLASS(TKvWordPanel)
  public:
    explicit TKvWordPanel(TComponent* owner) : TComponent(owner) {}
    std::string Words;
};

// Publishes nothing, so a walk over the properties cannot find Words; only a registered conversion
// can.
const TClassInfo& TKvWordPanel::StaticClassInfo() {
    static const TClassInfo info("TKvWordPanel", &TComponent::StaticClassInfo(),
                                 DescribeClass<TKvWordPanel>([](TClassBuilder<TKvWordPanel>&) {}));
    return info;
}

// Adds nothing of its own. It is there to show that a conversion registered for the base class
// also serves its descendants.
class TKvWordPanelEx : public TKvWordPanel {
    KVT_CLASS(TKvWordPanelEx)
  public:
    using TKvWordPanel::TKvWordPanel;
};

const TClassInfo& TKvWordPanelEx::StaticClassInfo() {
    static const TClassInfo info("TKvWordPanelEx", &TKvWordPanel::StaticClassInfo(),
                                 DescribeClass<TKvWordPanelEx>([](TClassBuilder<TKvWordPanelEx>&) {}));
    return info;
}

class CodeConverterTest : public ::testing::Test {
  protected:
    // The translator library is looked up along the search path when a converter is built, so the
    // folder has to be added before that.
    void SetUp() override { AddLibrarySearchPath(KVT_TRANSLATOR_DIR); }
    void TearDown() override {
        RemoveLibrarySearchPath(KVT_TRANSLATOR_DIR);
        ResetApplication();
    }
};

TEST_F(CodeConverterTest, ReadsTheClientProfileAndLoadsTheTranslatorOnlyWhenNeeded) {
    {
        TCodePageSandbox machine("936", "950");
        TCodeConverter converter(nullptr);
        EXPECT_EQ(converter.SystemCodePage(), "936");
        EXPECT_EQ(converter.UICodePage(), "950");
        EXPECT_EQ(converter.DBCodePage(), "936");
        // The interface kind compares the system with the interface: 936 to 950 means simplified
        // texts have to become traditional.
        EXPECT_EQ(converter.UIConvertKind(), cckGBToBig5);
        // The data kind compares the database with the interface, here again 936 to 950.
        EXPECT_EQ(converter.DataConvertKind(), cckGBToBig5);
        EXPECT_EQ(converter.DesignType(), dtClient);
        EXPECT_NE(converter.Translator(), nullptr);
    }
    {
        // The third argument sets the database code page. System and interface now agree, so the
        // interface needs no conversion, while data goes from 950 to 936.
        TCodePageSandbox machine("936", "936", "950");
        TCodeConverter converter(nullptr);
        EXPECT_EQ(converter.UIConvertKind(), cckNone);
        EXPECT_EQ(converter.DataConvertKind(), cckBig5ToGB);
        // The interface kind alone decides whether the library is loaded, so a data kind that asks
        // for conversion does not bring it in.
        EXPECT_EQ(converter.Translator(), nullptr);
        // Without a translator nothing converts, the data kind notwithstanding.
        EXPECT_EQ(converter.ConvertDataText(Variant("銀行")), Variant("銀行"));
        TForm form(nullptr);
        form.SetCaption("银行");
        auto* label = new TLabel(&form);
        label->SetCaption("银行");
        converter.ConvertForm(&form);
        EXPECT_EQ(form.Caption(), "银行");
        EXPECT_EQ(label->Caption(), "银行");
    }
}

TEST_F(CodeConverterTest, MissingLibraryFailsConstructionWithTheExactMessage) {
    TCodePageSandbox machine("936", "950");
    // Takes back what SetUp added, so the library cannot be found although the code pages call for
    // it.
    RemoveLibrarySearchPath(KVT_TRANSLATOR_DIR);
    try {
        TCodeConverter converter(nullptr);
        FAIL() << "the converter was built without its library";
    } catch (const ETranslatorError& e) {
        EXPECT_STREQ(e.what(), "Load Library Kvlanguage.dll Error!");
    }
}

TEST_F(CodeConverterTest, EachKindConvertsItsWayOnly) {
    TCodePageSandbox machine("936", "950");
    TCodeConverter converter(nullptr);
    struct TCase {
        TCodeConvertKind Kind;
        const char* FromGB;
        const char* FromBig5;
    };
    // Each kind is tried on a simplified and a traditional text. cckBig5ToGB changes only the
    // traditional one and cckGBToBig5 only the simplified one; cckNone and the font-only kinds
    // leave both as they are.
    const TCase cases[] = {
        {cckNone, "银行帐户", "銀行帳戶"},       {cckBig5ToGB, "银行帐户", "银行帐户"},
        {cckGBToBig5, "銀行帳戶", "銀行帳戶"},   {cckBig5FontOnly, "银行帐户", "銀行帳戶"},
        {cckGBFontOnly, "银行帐户", "銀行帳戶"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(VarToStr(converter.ConvertVariant(c.Kind, Variant("银行帐户"))), c.FromGB) << c.Kind;
        EXPECT_EQ(VarToStr(converter.ConvertVariant(c.Kind, Variant("銀行帳戶"))), c.FromBig5) << c.Kind;
        EXPECT_EQ(converter.ConvertText(c.Kind, "银行帐户"), c.FromGB) << c.Kind;
    }
    // Texts on their way back to the server take the inverse direction.
    EXPECT_EQ(VarToStr(converter.ConvertUIText(Variant("币别"))), "幣別");
    // The interface kind here is cckGBToBig5, so reverting uses cckBig5ToGB and gives the
    // simplified text back.
    EXPECT_EQ(VarToStr(converter.RevertUIText(Variant("幣別"))), "币别");
    EXPECT_EQ(VarToStr(converter.RevertDataText(Variant("幣別"))), "币别");
    EXPECT_EQ(InverseConvertKind(cckGBToBig5), cckBig5ToGB);
    EXPECT_EQ(InverseConvertKind(cckBig5ToGB), cckGBToBig5);
    // A font-only kind changed no text, so there is nothing to undo on the way back.
    EXPECT_EQ(InverseConvertKind(cckGBFontOnly), cckNone);
    EXPECT_EQ(converter.TextGBToBig5(""), "");
    EXPECT_EQ(converter.TextBig5ToGB("報表"), "报表");
}

TEST_F(CodeConverterTest, VariantsKeepShapeBoundsAndKinds) {
    TCodePageSandbox machine("936", "950");
    TCodeConverter converter(nullptr);

    // Conversion goes through text, so a number comes back as a string. Callers that need the
    // number have to convert it again.
    const Variant five = converter.ConvertVariant(cckGBToBig5, Variant(5));
    EXPECT_EQ(five.VarType(), varString);
    EXPECT_EQ(five.AsString(), "5");
    // Null and empty are kept apart from each other and from an empty string.
    EXPECT_TRUE(converter.ConvertVariant(cckGBToBig5, Variant::Null()).IsNull());
    EXPECT_TRUE(converter.ConvertVariant(cckGBToBig5, Variant()).IsEmpty());

    // Arrays are followed to any depth used here, and an Ansi string stays an Ansi string beside
    // the ordinary ones.
    const Variant nested = VarArrayOf({"银行", VarArrayOf({"报表", Variant::FromAnsi("币别")})});
    EXPECT_EQ(converter.ConvertVariant(cckGBToBig5, nested),
              VarArrayOf({"銀行", VarArrayOf({"報表", Variant::FromAnsi("幣別")})}));

    // A lower bound of 1 shows that the bounds are copied; a result rebuilt from 0 would shift
    // each element.
    Variant packet = VarArrayCreate({{1, 6}});
    packet[6] = Variant(IDispatchPtr());
    packet[1] = "选项";
    packet[2] = Variant::Null();
    packet[3] = 12;
    packet[4] = true;
    const Variant result = converter.ConvertVariant(cckGBToBig5, packet);
    EXPECT_EQ(result.Bound(1), (TVarBound{1, 6}));
    EXPECT_EQ(result[1], Variant("選項"));
    EXPECT_TRUE(result[2].IsNull());
    EXPECT_EQ(result[3], Variant::FromAnsi("12"));
    EXPECT_EQ(result[4].VarType(), varString);
    // Element 5 was never assigned and has to stay empty rather than become an empty string.
    EXPECT_TRUE(result[5].IsEmpty());
    // An object has no text; it stays in the packet as it was.
    EXPECT_EQ(result[6].VarType(), varDispatch);
    // The source is a value of its own and stays as it was.
    EXPECT_EQ(packet[1], Variant("选项"));

    // The two dimensions have different lower bounds, 0 and 2, so mixing them up would miss the
    // cells or fail.
    Variant grid = VarArrayCreate({{0, 1}, {2, 3}});
    grid.At(0, 2) = "银行";
    grid.At(1, 3) = "帐户";
    const Variant converted = converter.ConvertVariant(cckGBToBig5, grid);
    EXPECT_EQ(converted.Bound(1), (TVarBound{0, 1}));
    EXPECT_EQ(converted.Bound(2), (TVarBound{2, 3}));
    EXPECT_EQ(converted.At(0, 2), Variant("銀行"));
    EXPECT_EQ(converted.At(1, 3), Variant("帳戶"));
    // A cell that was not filled stays empty in the copy.
    EXPECT_TRUE(converted.At(0, 3).IsEmpty());
}

TEST_F(CodeConverterTest, FontCharsetFollowsTheKind) {
    struct TCase {
        TCodeConvertKind Kind;
        int Charset;
    };
    const TCase cases[] = {{cckNone, GB2312_CHARSET},
                           {cckBig5ToGB, GB2312_CHARSET},
                           {cckGBToBig5, CHINESEBIG5_CHARSET},
                           {cckBig5FontOnly, CHINESEBIG5_CHARSET},
                           {cckGBFontOnly, GB2312_CHARSET}};
    for (const TCase& c : cases) {
        TFont font;
        // Starting from a name and charset that no kind sets makes the change visible. Even
        // cckNone replaces both.
        font.SetName("Arial");
        font.SetCharset(ANSI_CHARSET);
        TCodeConverter::ApplyFontCharset(c.Kind, &font);
        EXPECT_EQ(font.Charset(), c.Charset) << c.Kind;
        EXPECT_EQ(font.Name(), "SimSun") << c.Kind;
    }
    // A missing font is accepted and ignored, so callers need not check for one.
    TCodeConverter::ApplyFontCharset(cckGBToBig5, nullptr);
}

TEST_F(CodeConverterTest, PropertyTypesMatchByNameWithoutRegardToCase) {
    TListView view(nullptr);
    TComboBox combo(nullptr);
    EXPECT_TRUE(TCodeConverter::HasPropertyOfType(&view, "font", "tfont"));
    EXPECT_TRUE(TCodeConverter::HasPropertyOfType(&combo, "Items", "TStrings"));
    EXPECT_TRUE(TCodeConverter::HasPropertyOfType(&combo, "Style", "TComboBoxStyle"));
    // Name and type have to match together: the list view has Items, but they are not a TStrings.
    EXPECT_FALSE(TCodeConverter::HasPropertyOfType(&view, "Items", "TStrings"));
    EXPECT_FALSE(TCodeConverter::HasPropertyOfType(&view, "Lines", "TStrings"));
    EXPECT_FALSE(TCodeConverter::HasPropertyOfType(nullptr, "Font", "TFont"));
}

// A form of toolkit controls, all texts in simplified Chinese.
struct TSampleForm {
    // The form owns the components created here and frees them, so the pointers are valid only as
    // long as the form and are not deleted by the struct.
    TSampleForm() {
        form.SetCaption("银行帐户报表");
        form.SetHint("报表选项");
        label = new TLabel(&form);
        label->SetCaption("币别");
        label->SetHint("选择币别");
        button = new TButton(&form);
        button->SetCaption("确定");
        button->SetHint("执行报表");
        edit = new TEdit(&form);
        edit->SetText("银行");
        pages = new TPageControl(&form);
        pages->SetParent(&form);
        for (const char* caption : {"条件", "选项"}) {
            auto* sheet = new TTabSheet(&form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
        }
        tabs = new TTabControl(&form);
        tabs->Tabs()->SetText("银行\r\n帐户\r\n");
        // The second tab is selected because replacing the tab texts could reset the selection;
        // index 1 would show that.
        tabs->SetTabIndex(1);
        list = new TListView(&form);
        list->SetViewStyle(vsReport);
        list->Columns()->Add()->SetCaption("银行");
        list->Columns()->Add()->SetCaption("帐户");
        // Has one sub-item more than the two columns can show, which matters for what gets
        // converted.
        list->Items()->AddRow({"人民币", "报表", "选项"});
        list->Items()->AddRow({"港币"});
        // Has neither columns nor report style, so it shows what happens to items without them.
        bare = new TListView(&form);
        bare->Items()->AddRow({"人民币"});
        combo = new TComboBox(&form);
        combo->SetStyle(csDropDownList);
        combo->Items()->SetText("人民币\r\n港币\r\n");
        status = new TStatusBar(&form);
        status->Panels()->Add()->SetText("帐户");
        grid = new TStringGrid(&form);
        grid->SetColCount(2);
        grid->SetRowCount(2);
        grid->SetCells(0, 0, "银行");
        grid->SetCells(1, 1, "帐户");
        menu = new TMainMenu(&form);
        menuItem = new TMenuItem(&form);
        menuItem->SetCaption("帮助");
    }

    TForm form{nullptr};
    TLabel* label;
    TButton* button;
    TEdit* edit;
    TPageControl* pages;
    TTabControl* tabs;
    TListView* list;
    TListView* bare;
    TComboBox* combo;
    TStatusBar* status;
    TStringGrid* grid;
    TMainMenu* menu;
    TMenuItem* menuItem;
};

TEST_F(CodeConverterTest, TraditionalInterfaceOnASimplifiedSystemConvertsEveryComponent) {
    TCodePageSandbox machine("936", "950");
    TCodeConverter converter(nullptr);
    TSampleForm s;
    // Switched on beforehand so that the last check can tell whether the conversion left it on.
    Application()->SetShowHint(true);
    converter.ConvertForm(&s.form);

    // The title bar keeps the system's script; the form's hint follows the interface.
    EXPECT_EQ(s.form.Caption(), "银行帐户报表");
    EXPECT_EQ(s.form.Hint(), "報表選項");
    EXPECT_EQ(s.label->Caption(), "幣別");
    EXPECT_EQ(s.label->Hint(), "選擇幣別");
    EXPECT_EQ(s.button->Caption(), "確定");
    EXPECT_EQ(s.button->Hint(), "執行報表");
    // The content of an edit is the user's input and not interface text, so it is left alone.
    EXPECT_EQ(s.edit->Text(), "银行");
    EXPECT_EQ(s.pages->Pages(0)->Caption(), "條件");
    EXPECT_EQ(s.pages->TabCaption(1), "選項");
    EXPECT_EQ(s.tabs->Tabs()->ToVector(), (std::vector<std::string>{"銀行", "帳戶"}));
    // The selected tab survives the replacement of the texts.
    EXPECT_EQ(s.tabs->TabIndex(), 1);
    EXPECT_EQ(s.list->Column(0)->Caption(), "銀行");
    EXPECT_EQ(s.list->Column(1)->Caption(), "帳戶");
    EXPECT_EQ(s.list->Items()->Item(0)->Caption(), "人民幣");
    // Two columns cover the caption and one sub-item. "报表" belongs to the second column and is
    // converted; "选项" has no column and stays as it was.
    EXPECT_EQ(s.list->Items()->Item(0)->SubItems()->ToVector(), (std::vector<std::string>{"報表", "选项"}));
    EXPECT_EQ(s.list->Items()->Item(1)->Caption(), "港幣");
    // With no columns not even the caption of the item is converted.
    EXPECT_EQ(s.bare->Items()->Item(0)->Caption(), "人民币");
    EXPECT_EQ(s.combo->Items()->ToVector(), (std::vector<std::string>{"人民幣", "港幣"}));
    EXPECT_EQ(s.combo->Style(), csOwnerDrawFixed);
    // No item was chosen in the sample. A list-only combo box ends on its first item, whereas the
    // editable one in the next test stays at -1.
    EXPECT_EQ(s.combo->ItemIndex(), 0);
    EXPECT_EQ(s.status->Panels()->Items(0)->Text(), "帳戶");
    EXPECT_EQ(s.grid->Cells(0, 0), "銀行");
    EXPECT_EQ(s.grid->Cells(1, 1), "帳戶");
    EXPECT_TRUE(s.menu->OwnerDraw());
    EXPECT_EQ(s.menuItem->Caption(), "幫助");

    // The screen's shared fonts change as well as those of the controls, so a conversion also
    // affects windows other than this form.
    for (TFont* font : {s.label->Font(), s.button->Font(), s.list->Font(), Screen()->IconFont(),
                        Screen()->HintFont(), Screen()->MenuFont()}) {
        EXPECT_EQ(font->Charset(), CHINESEBIG5_CHARSET);
        EXPECT_EQ(font->Name(), "SimSun");
    }
    EXPECT_TRUE(Application()->ShowHint());
}

TEST_F(CodeConverterTest, SimplifiedInterfaceOnATraditionalSystemChangesFontsOnly) {
    TCodePageSandbox machine("950", "936");
    TCodeConverter converter(nullptr);
    // With 950 as system and 936 as interface the texts are already in the interface's script and
    // only need a font that can show them.
    ASSERT_EQ(converter.UIConvertKind(), cckGBFontOnly);
    TSampleForm s;
    // The editable style is set to reach the other owner-draw style, csOwnerDrawVariable.
    s.combo->SetStyle(csDropDown);
    converter.ConvertForm(&s.form);

    // The title is the exception: it follows the system's script, so it becomes traditional while
    // the other texts stay simplified.
    EXPECT_EQ(s.form.Caption(), "銀行帳戶報表");
    EXPECT_EQ(s.label->Caption(), "币别");
    EXPECT_EQ(s.button->Hint(), "执行报表");
    EXPECT_EQ(s.list->Column(0)->Caption(), "银行");
    EXPECT_EQ(s.grid->Cells(0, 0), "银行");
    EXPECT_EQ(s.menuItem->Caption(), "帮助");
    EXPECT_EQ(s.combo->Style(), csOwnerDrawVariable);
    EXPECT_EQ(s.combo->ItemIndex(), -1);
    EXPECT_TRUE(s.menu->OwnerDraw());
    EXPECT_EQ(s.label->Font()->Charset(), GB2312_CHARSET);
    EXPECT_EQ(Screen()->MenuFont()->Charset(), GB2312_CHARSET);
}

TEST_F(CodeConverterTest, ComboBoxKeepsItsSelectionAndTheObjectsOfItsItems) {
    TCodePageSandbox machine("936", "950");
    TCodeConverter converter(nullptr);
    TForm form(nullptr);
    auto* combo = new TComboBox(&form);
    // Serves only as an address to attach to an item; its own content plays no part.
    TLabel tagged(nullptr);
    combo->Items()->AddObject("人民币", &tagged);
    combo->Items()->Add("港币");
    combo->SetItemIndex(1);
    converter.ConvertForm(&form);
    // Replacing the strings could drop both the selection and the attached objects, so each is
    // checked.
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Items()->Strings(0), "人民幣");
    EXPECT_EQ(combo->Items()->Objects(0), &tagged);
}

TEST_F(CodeConverterTest, RegisteredConversionsReachKindsOfHigherLayers) {
    TCodePageSandbox machine("936", "950");
    TCodeConverter converter(nullptr);
    // Records each call with its kind, so the test can tell how often the conversion ran.
    std::vector<TCodeConvertKind> seen;
    RegisterComponentConversion(
        "tkvwordpanel", [&seen](const TCodeConverter& c, TComponent& component, TCodeConvertKind kind) {
            seen.push_back(kind);
            // The cast holds because the conversion is called only for the registered class and
            // its descendants.
            auto& panel = static_cast<TKvWordPanel&>(component);
            panel.Words = c.ConvertText(kind, panel.Words);
        });
    TForm form(nullptr);
    auto* panel = new TKvWordPanelEx(&form);
    panel->Words = "起始帐户";
    // A component of another kind on the same form. If the conversion were called for it too, two
    // entries would be seen.
    new TLabel(&form);
    converter.ConvertForm(&form);
    // The registration outlives the converter and holds a reference to a local vector, so it has
    // to be removed before the test ends. The name matches in spite of its different case.
    UnregisterComponentConversion("TKvWordPanel");
    EXPECT_EQ(panel->Words, "起始帳戶");
    EXPECT_EQ(seen, (std::vector<TCodeConvertKind>{cckGBToBig5}));

    converter.ConvertForm(&form);
    // The count stays at 1: once unregistered, the conversion no longer runs.
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(CodeConverterTest, MessageDialogTakesTheOwnerFormsCaptionAndTheInterfaceFont) {
    TCodePageSandbox machine("936", "950");
    TForm owner(nullptr);
    owner.SetCaption("银行帐户报表");
    owner.SetWindowState(wsMinimized);
    // Owned by the form, which frees it and also gives the dialog its caption.
    auto* converter = new TCodeConverter(&owner);
    // An empty text opens no dialog and gives 0, so a caller has to expect that besides the button
    // results.
    EXPECT_EQ(converter->ShowMessageDialog("", mtInformation, MsgDlgBtn(mbOK)), 0);
    EXPECT_TRUE(Application()->ModalLog().empty());

    std::string caption, text;
    int charset = 0;
    // Plays the user. The dialog has to be read here, because it exists only while it is shown.
    Application()->SetModalDriver([&](TCustomForm& dialog) {
        caption = dialog.Caption();
        text = dialog.MessageText();
        charset = dialog.Font()->Charset();
        dialog.SetModalResult(mrNo);
    });
    EXPECT_EQ(converter->ShowMessageDialog("是否继续？", mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(caption, "银行帐户报表");
    // The message is padded with trailing spaces and is not converted; only its font follows the
    // interface, as the charset below shows.
    EXPECT_EQ(text, "是否继续？      ");
    EXPECT_EQ(charset, CHINESEBIG5_CHARSET);
    // A minimised owner ends up restored, so the user does not face a dialog without its form.
    EXPECT_EQ(owner.WindowState(), wsNormal);
}

}  // namespace
}  // namespace kvt
