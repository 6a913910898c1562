/*
 * Tests how language packages, XML files whose elements are named after components, are applied to
 * a form. The fixture builds a form with Chinese texts, a controller opens a package, and its
 * reader writes the element attributes into the components, so a changed text shows what was
 * reached. The order is fixed: set a file or package name, activate, then ask for the reader,
 * because a new name closes the open package and a closed controller has no reader. Tests that
 * need an installation, scratch files or a cold package cache put a temporary folder behind the
 * registry variable. The remaining tests check path handling, message lookup with its fallback,
 * caching, and that the shipped languages match each other.
 */
#include "i18n/LanguageController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "i18n/LangPackages.h"
#include "i18n/LangPropertyPath.h"
#include "i18n/XmlMessages.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"

namespace kvt {

// A grid with a column collection whose items carry a title object, as the data grids have.
class TTestColumnTitle : public TPersistent {
    KVT_CLASS(TTestColumnTitle)
  public:
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption) { FCaption = caption; }

  private:
    std::string FCaption;
};

// The column owns its title for its whole life and hands out a plain pointer, so a path such as
// column, Title, Caption has an object to pass through even before a caption is set.
class TTestColumn : public TCollectionItem {
    KVT_CLASS(TTestColumn)
  public:
    explicit TTestColumn(TCollection* collection) : TCollectionItem(collection) {}
    TTestColumnTitle* Title() const { return FTitle.get(); }

  private:
    std::unique_ptr<TTestColumnTitle> FTitle = std::make_unique<TTestColumnTitle>();
};

// The collection is given a function that creates its items, so Columns()->Add() yields a
// TTestColumn rather than a plain collection item. TitleOf and SetUp rely on this when they
// downcast.
class TTestGrid : public TCustomControl {
    KVT_CLASS(TTestGrid)
  public:
    explicit TTestGrid(TComponent* owner)
        : TCustomControl(owner),
          FColumns(std::make_unique<TCollection>(
              TTestColumn::StaticClassInfo(), [](TCollection* c) { return new TTestColumn(c); }, this)) {}
    TCollection* Columns() const { return FColumns.get(); }

  private:
    std::unique_ptr<TCollection> FColumns;
};

// The description is built on the first call and shared afterwards, as it is a function-local
// static. Registering Caption here is what lets package code reach it by name; the C++ accessors
// alone would not be enough.
const TClassInfo& TTestColumnTitle::StaticClassInfo() {
    static const TClassInfo info("TTestColumnTitle", &TPersistent::StaticClassInfo(),
                                 DescribeClass<TTestColumnTitle>([](TClassBuilder<TTestColumnTitle>& c) {
                                     c.String("Caption", &TTestColumnTitle::Caption,
                                              &TTestColumnTitle::SetCaption);
                                 }));
    return info;
}

const TClassInfo& TTestColumn::StaticClassInfo() {
    static const TClassInfo info("TTestColumn", &TCollectionItem::StaticClassInfo(),
                                 DescribeClass<TTestColumn>([](TClassBuilder<TTestColumn>& c) {
                                     // Registered with a getter but no setter: the title can be
                                     // walked through to its own properties, but not replaced.
                                     c.Object("Title", &TTestColumn::Title, nullptr);
                                 }));
    return info;
}

const TClassInfo& TTestGrid::StaticClassInfo() {
    static const TClassInfo info("TTestGrid", &TCustomControl::StaticClassInfo(),
                                 DescribeClass<TTestGrid>([](TClassBuilder<TTestGrid>& c) {
                                     c.Object("Columns", &TTestGrid::Columns, nullptr);
                                 }));
    return info;
}

namespace {

namespace fs = std::filesystem;

// An unset and an empty KVT_SOURCE_DIR are treated alike: both give ".", so the tests must then be
// started from the top of the source tree.
std::string Fixture(const std::string& name) {
    const char* dir = std::getenv("KVT_SOURCE_DIR");
    const std::string root = dir && *dir ? dir : ".";
    return root + "/tests/i18n/fixtures/" + name;
}

// Binary mode keeps the bytes as given, which matters because some packages copied through here
// are in GB2312 or Big5. An existing file is replaced as a whole.
void WriteFile(const std::string& fileName, const std::string& text) {
    fs::create_directories(fs::path(fileName).parent_path());
    std::ofstream out(fileName, std::ios::binary);
    out << text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A temporary folder, and a registry naming it as the installation while the test runs.
class TSandbox {
  public:
    TSandbox() {
        std::string pattern = (fs::temp_directory_path() / "kvt-lang-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the buffer it is given, so the pattern has to be a
        // writable string and holds the real folder name only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
        FRoot = pattern;
        const char* old = std::getenv("KVT_REGISTRY");
        FHadRegistry = old != nullptr;
        // The old value is copied because the pointer from getenv may no longer be valid once
        // setenv changes the same variable.
        if (old) FOldRegistry = old;
        WriteFile(FRoot + "/registry.ini",
                  "[HKEY_LOCAL_MACHINE\\Software\\KVT\\Corvane]\nClientPath=" + FRoot +
                      "/client\nServerPath=" + FRoot + "/server\nProfileType=0\n");
        ::setenv("KVT_REGISTRY", (FRoot + "/registry.ini").c_str(), 1);
        // Packages parsed by an earlier test must not answer for files of this sandbox.
        ClearLangPackageCache();
    }
    // Restores the registry variable exactly: one that was absent is removed again, not left set
    // to an empty string. The folder is removed through the overload that reports errors in a
    // code, since an exception leaving a destructor would end the test program.
    ~TSandbox() {
        if (FHadRegistry)
            ::setenv("KVT_REGISTRY", FOldRegistry.c_str(), 1);
        else
            ::unsetenv("KVT_REGISTRY");
        std::error_code ignored;
        fs::remove_all(FRoot, ignored);
        ClearLangPackageCache();
    }
    const std::string& Root() const { return FRoot; }
    std::string Path(const std::string& relative) const { return FRoot + "/" + relative; }
    // Rewrites the whole ini file, so a test can call this several times to switch the language,
    // the last call counting. The path matches the ClientPath entry written by the constructor.
    void ClientCodePage(const std::string& codePage) {
        WriteFile(Path("client/CorvaneC.ini"), "[CodePage]\nUICodePage=" + codePage + "\n");
    }
    // Copies a fixture into the client's package folder of a language.
    std::string InstallPackage(const std::string& language, const std::string& fixture,
                               const std::string& name) {
        // The name is given without its extension. For example CHT and TfrmLangTest give
        // client/MultiLanguage/CHT/TfrmLangTest.Lng below the root, the same path the controller
        // is expected to build from a package name.
        const std::string target = Path("client/MultiLanguage/" + language + "/" + name + ".Lng");
        WriteFile(target, ReadFile(Fixture(fixture)));
        return target;
    }

  private:
    std::string FRoot;
    std::string FOldRegistry;
    bool FHadRegistry = false;
};

// The test form: one of each kind of control a package reaches.
class LanguageControllerTest : public ::testing::Test {
  protected:
    // Runs before each test, so every test starts from the same untranslated form. The texts set
    // here are the ones later tests expect to find again wherever a package must not reach.
    void SetUp() override {
        form.SetName("frmLangTest");
        form.SetCaption("银行账户");
        btnOk = Add<TButton>("btnOk");
        btnOk->SetCaption("确定");
        btnCancel = Add<TButton>("btnCancel");
        btnCancel->SetCaption("取消");
        edName = Add<TEdit>("edName");
        edName->Font()->SetName("宋体");
        cboKind = Add<TComboBox>("cboKind");
        cboKind->Items()->SetText("现金\n银行\n");
        // The selections are 1 here and 2 below, not the first line, so a selection reset while
        // the lines are rewritten would be noticed.
        cboKind->SetItemIndex(1);
        cboCurrency = Add<TComboBox>("cboCurrency");
        cboCurrency->Items()->SetText("人民币\n美元\n港币\n");
        cboCurrency->SetItemIndex(2);
        lvAccounts = Add<TListView>("lvAccounts");
        lvAccounts->Columns()->Add()->SetCaption("账号");
        lvAccounts->Columns()->Add()->SetCaption("币别");
        lvAccounts->Items()->AddRow({"001"});
        grdRows = Add<TTestGrid>("grdRows");
        grdRows->Columns()->Add();
        grdRows->Columns()->Add();
        // The first column's title is left empty and only the second gets a text. After a package
        // is applied, the first shows a translated title and the second shows one that was left
        // alone.
        static_cast<TTestColumn*>(grdRows->Columns()->Items(1))->Title()->SetCaption("名称");
        tabMain = Add<TTabControl>("tabMain");
        // A single tab, so a package line with a higher index has to grow the list.
        tabMain->Tabs()->Add("一");
        pnlHidden = Add<TPanel>("pnlHidden");
        pnlHidden->SetCaption("面板");
        lblInside = new TLabel(pnlHidden);  // owned by the panel, not by the form
        lblInside->SetName("lblInside");
        lblInside->SetParent(pnlHidden);
        ClearLangPackageCache();
    }

    // The name is what package elements are matched against, so it must be set before a package is
    // read. The form is passed as owner as well as parent; the tests keep only plain pointers and
    // delete nothing themselves.
    template <class T>
    T* Add(const std::string& name) {
        T* control = new T(&form);
        control->SetName(name);
        control->SetParent(&form);
        return control;
    }

    // The order matters: setting a file name closes any open package, and GetReader throws while
    // none is open. An error while opening is passed on to the caller, before the form has been
    // touched.
    void Apply(TKvLangController& controller, const std::string& fileName) {
        controller.SetFileName(fileName);
        controller.SetActive(true);
        controller.GetReader()->ReadComponent(&form);
    }

    // The cast holds because TTestGrid's collection creates its items as TTestColumn. The column
    // must exist; SetUp adds 0 and 1.
    std::string TitleOf(int column) const {
        return static_cast<TTestColumn*>(grdRows->Columns()->Items(column))->Title()->Caption();
    }

    // The form has no owner and belongs to the fixture, so it outlives the controllers, which are
    // locals of the test bodies and are given the form in their constructor.
    TForm form{nullptr};
    TButton* btnOk = nullptr;
    TButton* btnCancel = nullptr;
    TEdit* edName = nullptr;
    TComboBox* cboKind = nullptr;
    TComboBox* cboCurrency = nullptr;
    TListView* lvAccounts = nullptr;
    TTestGrid* grdRows = nullptr;
    TTabControl* tabMain = nullptr;
    TPanel* pnlHidden = nullptr;
    TLabel* lblInside = nullptr;
};

TEST_F(LanguageControllerTest, PackageTranslatesTheForm) {
    TKvLangController controller(&form);
    Apply(controller, Fixture("TfrmLangTest.Lng"));

    // The root element's attributes belong to the form.
    EXPECT_EQ(form.Caption(), "Bank accounts");
    EXPECT_EQ(form.Hint(), "报表条件 / 報表條件");
    // The first element named after a component wins, at whatever depth it stands.
    EXPECT_EQ(btnOk->Caption(), "OK");
    EXPECT_EQ(btnOk->Hint(), "Submit the report job");
    // A value that does not fit and a property that does not exist are skipped; the rest applies.
    EXPECT_EQ(btnCancel->Caption(), "Cancel");
    EXPECT_TRUE(btnCancel->Enabled());
    EXPECT_EQ(edName->Font()->Name(), "Tahoma");
    EXPECT_EQ(edName->Font()->Charset(), 136);
    // The blanks at both ends are part of the value and must not be trimmed.
    EXPECT_EQ(edName->Hint(), " Account name ");
    // Lines past the end are added empty; the selection survives the rewritten lines.
    EXPECT_EQ(cboKind->Items()->ToVector(), (std::vector<std::string>{"Cash", "Bank", "", "Other"}));
    EXPECT_EQ(cboKind->ItemIndex(), 1);
    EXPECT_EQ(cboCurrency->Items()->ToVector(), (std::vector<std::string>{"RMB", "USD", "HKD"}));
    EXPECT_EQ(cboCurrency->ItemIndex(), 2);
    EXPECT_EQ(lvAccounts->Column(0)->Caption(), "Account");
    EXPECT_EQ(lvAccounts->Column(1)->Caption(), "Currency");
    EXPECT_EQ(lvAccounts->Items()->Item(0)->Caption(), "First row");
    EXPECT_EQ(TitleOf(0), "Code");
    EXPECT_EQ(TitleOf(1), "名称");
    EXPECT_EQ(tabMain->Tabs()->ToVector(), (std::vector<std::string>{"一", "", "Third tab"}));
    EXPECT_EQ(pnlHidden->Caption(), "Excluded panel");
    // The label is owned by the panel, so this shows that reading goes on into the components a
    // component owns, not just those of the form.
    EXPECT_EQ(lblInside->Caption(), "Inside the excluded panel");
}

TEST_F(LanguageControllerTest, PathsThatReachNothingChangeNothing) {
    struct TCase {
        TObject* Component;
        const char* Path;
        bool Applied;
    };
    // The same value, "Courier", is offered to every path, and the result tells whether it was
    // stored somewhere. Both outcomes are checked again after the loop on the controls themselves.
    for (const TCase& c : {
             TCase{edName, " Font . Name ", true},  // blanks around steps are ignored
             TCase{edName, "Font..Name", false}, TCase{edName, "Fonts.Name", false},
             TCase{tabMain, "Tabs_x", false},
             TCase{tabMain, "Tabs_100001", false},  // no list is grown that far
             TCase{btnOk, "Items_0", false},        // the button has no such list
             TCase{lvAccounts, "Rows_0.Caption", false},
             TCase{lvAccounts, "Items_4.Caption", true},  // past the end: the view itself
         }) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(ApplyLangProperty(c.Component, c.Path, "Courier"), c.Applied);
    }
    EXPECT_EQ(edName->Font()->Name(), "Courier");
    // Still one line: the refused index did not grow the list part of the way before giving up.
    EXPECT_EQ(tabMain->Tabs()->ToVector(), (std::vector<std::string>{"一"}));
    // The last case reported success, yet row 0 is unchanged, because the caption went to the view
    // and not to some other row.
    EXPECT_EQ(lvAccounts->Items()->Item(0)->Caption(), "001");
}

TEST_F(LanguageControllerTest, ExcludedComponentKeepsItsTextsButItsOwnComponentsAreRead) {
    TKvLangController controller(&form);
    TStringList exclude;
    // Written in other case and with blanks around it, so the match with pnlHidden must ignore
    // both.
    exclude.Add(" PNLHIDDEN ");
    controller.SetExcludeControls(&exclude);
    controller.SetFileName(Fixture("TfrmLangTest.Lng"));
    controller.SetActive(true);
    controller.GetReader()->ReadComponent(&form);
    EXPECT_EQ(pnlHidden->Caption(), "面板");
    // Excluding a component covers its own properties only; the label inside it is still
    // translated.
    EXPECT_EQ(lblInside->Caption(), "Inside the excluded panel");

    // A new list reaches the open reader at once; nil clears it.
    controller.SetExcludeControls(nullptr);
    EXPECT_FALSE(controller.GetReader()->IsExcluded("pnlHidden"));
    // Reads the same open package a second time, which now applies the caption that was skipped
    // before. No reopening is needed after the list changes.
    controller.GetReader()->ReadComponent(&form);
    EXPECT_EQ(pnlHidden->Caption(), "Excluded panel");
}

TEST_F(LanguageControllerTest, PackagesInTheirDeclaredEncodings) {
    struct TCase {
        const char* File;
        const char* FormCaption;
        const char* OkCaption;
        const char* Message;
    };
    // The cases share one form, each with a new controller, so each package overwrites the texts
    // of the one before. The expected strings are all in this source file's encoding, whatever
    // encoding the package declares.
    for (const TCase& c : {
             TCase{"TfrmLangTest.GB2312.Lng", "银行账户报表", "确定", "[您现在运行的是Exe版本!]"},
             TCase{"TfrmLangTest.Big5.Lng", "銀行帳戶報表", "確定", "[您現在運行的是Exe版本!]"},
             TCase{"TfrmLangTest.Lng", "Bank accounts", "OK", "[You are running the program version!]"},
         }) {
        SCOPED_TRACE(c.File);
        TKvLangController controller(&form);
        Apply(controller, Fixture(c.File));
        EXPECT_EQ(form.Caption(), c.FormCaption);
        EXPECT_EQ(btnOk->Caption(), c.OkCaption);
        // Looks the message up straight from the file, without the controller, so the declared
        // encoding is checked on this way in as well.
        EXPECT_EQ(ReadXmlMessage(Fixture(c.File), "sExeVer", "default"), c.Message);
    }
}

TEST_F(LanguageControllerTest, BrokenPackagesFailWithTheReasonAndApplyNothing) {
    TSandbox sandbox;
    const std::string huge = sandbox.Path("Huge.Lng");
    {
        // The inner block closes the stream, so the file is complete on disk before it is opened
        // as a package.
        std::ofstream out(huge, std::ios::binary);
        out << "<?xml version=\"1.0\"?><TfrmLangTest Caption=\"huge\">";
        const std::string element =
            "<lblFiller Caption=\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"/>\n";
        while (static_cast<std::size_t>(out.tellp()) <= LangPackageMaxSize) out << element;
        out << "</TfrmLangTest>";
    }
    const std::string missing = sandbox.Path("NoSuchForm.Lng");
    struct TCase {
        std::string File;
        std::string Reason;  // part of the error text
    };
    for (const TCase& c : {
             TCase{Fixture("Malformed.Lng"), "line 4"},
             TCase{Fixture("BillionLaughs.Lng"), "ntit"},  // the parser's entity limit
             TCase{Fixture("ExternalEntity.Lng"), "line"},
             TCase{huge, "exceeds the limit"},
             TCase{missing, "Cannot Find File " + missing + "!"},
             TCase{"", "Cannot Find File !"},
         }) {
        SCOPED_TRACE(c.File);
        TKvLangController controller(&form);
        // Starts from a package that opens, so the checks below show that a failed open leaves
        // nothing of the earlier package behind, neither the active state nor the document.
        controller.SetFileName(Fixture("TfrmLangTest.GB2312.Lng"));
        controller.SetActive(true);
        ASSERT_TRUE(controller.Active());

        controller.SetFileName(c.File);
        EXPECT_FALSE(controller.Active());  // a new file name closes the open package
        try {
            controller.SetActive(true);
            // Reached only if no exception came. EXPECT_THROW would check the type but not the
            // message, hence the explicit try.
            ADD_FAILURE() << "opened";
        } catch (const LanguageControllerError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
        }
        EXPECT_FALSE(controller.Active());
        EXPECT_EQ(controller.Document(), nullptr);
        try {
            controller.GetReader();
            ADD_FAILURE() << "a reader without a package";
        } catch (const LanguageControllerError& e) {
            EXPECT_STREQ(e.what(), "No active LanguageController!");
        }
        // The good package was opened but never read, and opening alone writes nothing to the
        // form, so the texts from SetUp must still be there.
        EXPECT_EQ(form.Caption(), "银行账户");
        EXPECT_EQ(btnOk->Caption(), "确定");
        // The message lookup does not throw for the same files; it gives back the caller's
        // default.
        EXPECT_EQ(ReadXmlMessage(c.File, "sSecret", "default"), "default");
    }
}

TEST_F(LanguageControllerTest, OpenAndCloseRaiseTheirEventsOnlyOnChange) {
    TKvLangController controller(&form);
    std::vector<std::string> seen;
    controller.BeforeOpen = [&](TObject* sender) {
        seen.push_back(sender == &controller ? "BeforeOpen" : "?");
    };
    // Records the state the handler sees: to_string turns the flag into 1 or 0. AfterOpen and
    // BeforeClose must still see an open package, AfterClose a closed one.
    controller.AfterOpen = [&](TObject*) {
        seen.push_back("AfterOpen:" + std::to_string(controller.Active()));
    };
    controller.BeforeClose = [&](TObject*) {
        seen.push_back("BeforeClose:" + std::to_string(controller.Active()));
    };
    controller.AfterClose = [&](TObject*) {
        seen.push_back("AfterClose:" + std::to_string(controller.Active()));
    };

    EXPECT_FALSE(controller.Active());
    // Closing a closed controller and, below, opening an open one raise no events, so these five
    // calls leave just one open pair and one close pair.
    controller.SetActive(false);
    controller.SetFileName(Fixture("TfrmLangTest.Lng"));
    controller.SetActive(true);
    controller.SetActive(true);
    controller.SetActive(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"BeforeOpen", "AfterOpen:1", "BeforeClose:1", "AfterClose:0"}));

    // A failed open raises BeforeOpen but not AfterOpen.
    seen.clear();
    // The controller is closed at this point, so the new file name adds no close events to the
    // list.
    controller.SetFileName(Fixture("Malformed.Lng"));
    EXPECT_THROW(controller.SetActive(true), LanguageControllerError);
    EXPECT_EQ(seen, (std::vector<std::string>{"BeforeOpen"}));
}

TEST_F(LanguageControllerTest, ComponentEventsSurroundEachElementRead) {
    TKvLangController controller(&form);
    std::vector<std::string> seen;
    // The last digit tells whether btnOk was translated when the handler ran. It must be 0 even
    // for btnOk's own element, which proves that the handler comes before the attributes are
    // applied.
    controller.BeforeLoadComponent = [&](TComponent* c, TXmlNode node) {
        seen.push_back("before " + c->Name() + " " + node.Name() + " " +
                       std::to_string(btnOk->Caption() == "OK"));
    };
    controller.AfterLoadComponent = [&](TComponent* c, TXmlNode node) {
        // Filtered to one component so that the "after" entries of others do not shift the
        // positions checked below.
        if (c == btnOk) seen.push_back("after " + c->Name() + " " + node.GetAttribute("Caption"));
    };
    Apply(controller, Fixture("TfrmLangTest.Lng"));
    // Stops the test before the indexing below could run past the end. More components follow, so
    // the exact count is left open.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "before frmLangTest TfrmLangTest 0");
    EXPECT_EQ(seen[1], "before btnOk btnOk 0");
    EXPECT_EQ(seen[2], "after btnOk OK");
}

TEST_F(LanguageControllerTest, ReadPropertySelectsByPositionOrName) {
    TXmlDocument document;
    ASSERT_TRUE(document.LoadXml(R"(<r><btnOk Caption="first" Hint="second"/></r>)"));
    const TXmlNode node = document.SelectSingleNode("//btnOk");
    TComponentRead reader(btnOk, node);
    // Positions count the attributes from 0: Caption is 0 and Hint is 1, so this applies Hint and
    // leaves the caption alone.
    reader.ReadProperty(Variant(1));
    EXPECT_EQ(btnOk->Hint(), "second");
    EXPECT_EQ(btnOk->Caption(), "确定");
    reader.ReadProperty(Variant(2.0));  // neither a position nor a name
    // The element has just two attributes, so position 7 is out of range and is ignored without an
    // error.
    reader.ReadProperty(Variant(7));
    EXPECT_EQ(btnOk->Caption(), "确定");
    reader.ReadProperty(Variant("Caption"));
    EXPECT_EQ(btnOk->Caption(), "first");
}

TEST_F(LanguageControllerTest, FactoryGivesComboBoxesTheirReader) {
    // An empty node will do, because the kind of reader is chosen by the component and nothing is
    // read here.
    const TXmlNode none;
    EXPECT_NE(dynamic_cast<TCustomComboBoxRead*>(TReaderFactory::CreateReader(cboKind, none).get()), nullptr);
    auto plain = TReaderFactory::CreateReader(btnOk, none);
    EXPECT_EQ(dynamic_cast<TCustomComboBoxRead*>(plain.get()), nullptr);
    EXPECT_EQ(plain->GetComponent(), btnOk);
}

TEST_F(LanguageControllerTest, PackageIsParsedOnceUntilItsFileChanges) {
    TSandbox sandbox;
    const std::string file = sandbox.Path("TfrmLangTest.Lng");
    WriteFile(file, R"(<TfrmLangTest Caption="one"/>)");
    std::string error;
    const auto first = LoadLangPackage(file, error);
    ASSERT_NE(first, nullptr) << error;
    // Compares the pointers, not the contents: the second call must return the very same parsed
    // package.
    EXPECT_EQ(LoadLangPackage(file, error), first);

    WriteFile(file, R"(<TfrmLangTest Caption="two"/>)");
    // "one" and "two" have the same length, so the file size cannot give the change away. The time
    // is moved on by two seconds because both writes could otherwise fall on the same time stamp.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    const auto second = LoadLangPackage(file, error);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_EQ(second->Root().GetAttribute("Caption"), "two");
    EXPECT_EQ(first->Root().GetAttribute("Caption"), "one");  // a controller holding it keeps its copy
}

TEST_F(LanguageControllerTest, PackageNameFindsTheFileInTheLanguageFolder) {
    TSandbox sandbox;
    sandbox.ClientCodePage("950");
    const std::string installed = sandbox.InstallPackage("CHT", "TfrmLangTest.Big5.Lng", "TfrmLangTest");
    // The folder is returned with its closing slash, so a file name can be appended directly.
    EXPECT_EQ(GetLanguageFolder(dtClient), sandbox.Path("client/MultiLanguage/CHT/"));

    TKvLangController controller(&form);
    controller.SetLangPackageName("TfrmLangTest");
    EXPECT_EQ(controller.FileName(), installed);
    controller.SetActive(true);
    controller.SetLangPackageName("TfrmLangTest");  // the same name keeps the package open
    EXPECT_TRUE(controller.Active());
    controller.GetReader()->ReadComponent(&form);
    EXPECT_EQ(form.Caption(), "銀行帳戶報表");

    std::string text;
    ReadLangMessage(dtClient, "TfrmLangTest", "sExeVer", text, "default");
    EXPECT_EQ(text, "[您現在運行的是Exe版本!]");
    // No such package is installed in the sandbox, so the text passed as default comes back in
    // place of the one left from the call above.
    ReadLangMessage(dtClient, "TfrmBaseGene", "sExeVer", text, "[您现在运行的是Exe版本!]");
    EXPECT_EQ(text, "[您现在运行的是Exe版本!]");

    controller.SetLangPackageName("TfrmOther");
    EXPECT_FALSE(controller.Active());
    // The name is built from the language folder without asking whether the file exists; a missing
    // file shows up only when the package is opened.
    EXPECT_EQ(controller.FileName(), sandbox.Path("client/MultiLanguage/CHT/TfrmOther.Lng"));
}

TEST_F(LanguageControllerTest, LanguageFolderIsEmptyWithoutLanguageOrFolder) {
    TSandbox sandbox;
    sandbox.ClientCodePage("936");  // no CHS folder installed
    EXPECT_EQ(GetLanguageFolder(dtClient), "");
    sandbox.InstallPackage("CHS", "TfrmLangTest.GB2312.Lng", "TfrmLangTest");
    // The same call now gives a different answer than two lines earlier, so the earlier empty
    // result must not be remembered.
    EXPECT_EQ(GetLanguageFolder(dtClient), sandbox.Path("client/MultiLanguage/CHS/"));
    sandbox.ClientCodePage("1252");
    EXPECT_EQ(GetLanguageFolder(dtClient), "");
    TKvLangController controller(&form);
    controller.SetLangPackageName("TfrmLangTest");
    // With no language folder the name gets only its extension and no path.
    EXPECT_EQ(controller.FileName(), "TfrmLangTest.Lng");

    EXPECT_EQ(LanguageCodeOf("936"), "CHS");
    EXPECT_EQ(LanguageCodeOf("950"), "CHT");
    EXPECT_EQ(LanguageCodeOf("437"), "ENG");
    EXPECT_EQ(LanguageCodeOf(""), "");
}

TEST_F(LanguageControllerTest, ControllerReadFromAFormResourceOpensAfterLoading) {
    TSandbox sandbox;
    sandbox.ClientCodePage("437");
    sandbox.InstallPackage("ENG", "TfrmLangTest.Lng", "TfrmLangTest");
    TKvLangController::StaticClassInfo();  // registers the class for the resource reader
    // Code page 437 leads to the ENG folder, so the package named in the resource is the English
    // one installed above. The controller itself is created by the resource reader and found again
    // through its name in the form.
    ReadComponentResource(form, R"(object frmLangTest: TForm
  object LangController: TKvLangController
    LangPackageName = 'TfrmLangTest'
    Active = True
  end
end
)",
                          "test");
    auto* controller = static_cast<TKvLangController*>(form.FindComponent("LangController"));
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->Active());
    // Being active only means that the package is open; the texts reach the form through this
    // explicit read.
    controller->GetReader()->ReadComponent(&form);
    EXPECT_EQ(btnOk->Caption(), "OK");
}

TEST(XmlMessagesTest, MessagesFallBackToTheDefault) {
    const std::string file = Fixture("TfrmLangTest.Lng");
    struct TCase {
        std::string File;
        std::string Key;
        std::string Expected;
    };
    // Wrong keys and unreadable files end the same way, with the caller's default and no
    // exception, so a caller cannot tell one from the other by the result.
    for (const TCase& c : {
             TCase{file, "sExeVer", "[You are running the program version!]"},
             TCase{file, "sNoMsg", "default"},  // the element has no Msg attribute
             TCase{file, "sTwice", "second entry carries the text"},
             TCase{file, "sMissing", "default"},
             TCase{file, "", "default"},
             TCase{file, "sExeVer/@Msg | //sNoMsg", "default"},  // keys are names, not expressions
             TCase{file, "*", "default"},
             TCase{Fixture("NoSuchFile.Lng"), "sExeVer", "default"},
             TCase{Fixture("Malformed.Lng"), "sExeVer", "default"},
             TCase{Fixture("BillionLaughs.Lng"), "sExeVer", "default"},
         }) {
        SCOPED_TRACE(c.File + " " + c.Key);
        EXPECT_EQ(ReadXmlMessage(c.File, c.Key, "default"), c.Expected);
    }
}

// Every shipped package parses, and each language carries the same packages and message keys.
TEST(ShippedPackagesTest, LanguagesAgree) {
    const char* dir = std::getenv("KVT_SOURCE_DIR");
    const fs::path root = fs::path(dir && *dir ? dir : ".") / "data" / "MultiLanguage";
    std::map<std::string, std::map<std::string, std::vector<std::string>>>
        keys;  // package -> language -> keys
    // The iterator throws if a language folder is missing, which fails the test. The order in
    // which it lists files does not matter, since results are filed by package name.
    for (const char* language : {"CHS", "CHT", "ENG"})
        for (const auto& entry : fs::directory_iterator(root / language)) {
            SCOPED_TRACE(entry.path().string());
            std::string error;
            const auto package = LoadLangPackage(entry.path().string(), error);
            ASSERT_NE(package, nullptr) << error;
            // The stem drops the extension, so TfrmBaseGene.Lng is filed under TfrmBaseGene.
            // Taking the reference creates the entry at once, so a package without elements still
            // counts as present for its language.
            std::vector<std::string>& names = keys[entry.path().stem().string()][language];
            for (const TXmlNode& element : package->FirstElements()) {
                if (element.HasAttribute("Msg")) {
                    EXPECT_NE(element.GetAttribute("Msg"), "") << element.Name();
                }
                // Names are kept for every element, with or without a message, and in the order
                // they come. The comparison at the end is between vectors, so a different order
                // fails as well as a missing key.
                names.push_back(element.Name());
            }
        }
    // Also makes sure that something was collected; with an empty map the loop below would pass
    // without checking anything.
    ASSERT_TRUE(keys.count("TfrmBaseGene"));
    EXPECT_EQ(ReadXmlMessage((root / "CHT" / "TfrmBaseGene.Lng").string(), "sProjectName", ""), "方案名稱");
    for (const auto& [package, languages] : keys) {
        SCOPED_TRACE(package);
        // Must stop the test here if a language lacks the package, because at() below throws for a
        // missing key.
        ASSERT_EQ(languages.size(), 3u);
        EXPECT_EQ(languages.at("CHT"), languages.at("CHS"));
        EXPECT_EQ(languages.at("ENG"), languages.at("CHS"));
    }
}

}  // namespace
}  // namespace kvt
