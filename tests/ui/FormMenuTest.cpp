/*
 * Loads a form whose main menu is nested in a text resource, then checks the item tree and the
 * path of a key press. The class info of TfrmMain links the resource's names to handlers and
 * fields, and the fixture shows the form with its edit focused. Keys go to the form's preview
 * handler, then to the menu's short cuts, then to the edit, and the handlers write to one log so
 * that their order can be compared. Further tests free the menu and read an item that lies outside
 * any menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

namespace kvt {
namespace {

// A main menu two levels deep, read from the resource, with short cuts on the inner items.
const char* kMain = R"(object frmMain: TForm
  Menu = mnuMain
  object edCode: TEdit
  end
  object mnuMain: TMainMenu
    object miFile: TMenuItem
      Caption = '文件(&F)'
      object miSave: TMenuItem
        Caption = '保存(&S)'
        ShortCut = 16467
        OnClick = SaveClick
      end
      object miLine: TMenuItem
        Caption = '-'
      end
      object miExport: TMenuItem
        Caption = '导出'
        object miExportXls: TMenuItem
          Caption = 'Excel'
          ShortCut = 117
          OnClick = ExportClick
        end
      end
    end
  end
end)";

// The click handlers have no effect other than a log entry, so the log shows which menu item a key
// reached.
class TfrmMain : public TForm {
    KVT_CLASS(TfrmMain)
  public:
    explicit TfrmMain(TComponent* owner) : TForm(owner) {}
    void SaveClick(TObject*) { Log.push_back("save"); }
    void ExportClick(TObject*) { Log.push_back("export"); }
    // Filled in when the resource is read, from the object of the same name; null until then.
    TEdit* edCode = nullptr;
    TMainMenu* mnuMain = nullptr;
    std::vector<std::string> Log;
};

// The registered names must match the resource text: OnClick = SaveClick is resolved through the
// Method entry, and mnuMain through the Field entry. The static local is built once, on the first
// call.
const TClassInfo& TfrmMain::StaticClassInfo() {
    static const TClassInfo info("TfrmMain", &TForm::StaticClassInfo(),
                                 DescribeClass<TfrmMain>([](TClassBuilder<TfrmMain>& c) {
                                     c.Method("SaveClick", &TfrmMain::SaveClick);
                                     c.Method("ExportClick", &TfrmMain::ExportClick);
                                     c.Field("edCode", &TfrmMain::edCode);
                                     c.Field("mnuMain", &TfrmMain::mnuMain);
                                     c.Resource(kMain);
                                 }));
    return info;
}

class FormMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TfrmMain>(Application());
        form->Show();
        form->edCode->SetFocus();
    }
    void TearDown() override { ResetApplication(); }
    TfrmMain* form = nullptr;
};

TEST_F(FormMenuTest, NestedItemsBelongToTheirParentsInResourceOrder) {
    // An assertion that ends the test, since the lines below dereference the menu.
    ASSERT_NE(form->mnuMain, nullptr);
    EXPECT_EQ(form->Menu(), form->mnuMain);
    // Items() without an index gives the menu's invisible root item. The top level entries are its
    // children, here just miFile.
    TMenuItem* top = form->mnuMain->Items();
    ASSERT_EQ(top->Count(), 1);
    TMenuItem* file = top->Items(0);
    EXPECT_EQ(file->Name(), "miFile");
    ASSERT_EQ(file->Count(), 3);
    EXPECT_EQ(file->Items(0)->Name(), "miSave");
    // A caption of '-' makes a separator, which still takes up position 1, so miExport is at index
    // 2.
    EXPECT_TRUE(file->Items(1)->IsLine());
    EXPECT_EQ(file->Items(2)->Items(0)->Name(), "miExportXls");
    EXPECT_EQ(form->mnuMain->FindItemByName("miExportXls")->GetParentMenu(), form->mnuMain);
    // The items stay owned by the form, so the form can find them by name.
    EXPECT_NE(form->FindComponent("miSave"), nullptr);
}

TEST_F(FormMenuTest, ShortCutsComeAfterKeyPreviewAndBeforeTheFocusedControl) {
    std::vector<std::string>& log = form->Log;
    form->edCode->OnKeyDown = [&](TObject*, int&, TShiftState) { log.push_back("edit"); };
    // The resource stores miSave's short cut as 16467, which is 16384 for Ctrl plus 83 for 'S',
    // and miExportXls has 117, the code of VK_F6. Neither key leaves an "edit" entry, because a
    // short cut that fires uses up the key.
    TFocusManager::PressKey(*form, 'S', ssCtrl);
    TFocusManager::PressKey(*form, VK_F6);
    EXPECT_EQ(log, (std::vector<std::string>{"save", "export"}));

    // A previewing form that consumes the key keeps it from the menu.
    form->SetKeyPreview(true);
    form->OnKeyDown = [&](TObject*, int& key, TShiftState) {
        log.push_back("preview");
        if (key == VK_F6) key = 0;
    };
    log.clear();
    TFocusManager::PressKey(*form, VK_F6);
    TFocusManager::PressKey(*form, 'S', ssCtrl);
    TFocusManager::PressKey(*form, 'X', ssCtrl);
    // F6 is zeroed by the preview handler and gives one entry. Ctrl+S passes the preview and fires
    // miSave. Ctrl+X matches no short cut, so it goes on to the edit.
    EXPECT_EQ(log, (std::vector<std::string>{"preview", "preview", "save", "preview", "edit"}));

    // A disabled item lets the key through to the control.
    form->mnuMain->FindItemByName("miSave")->SetEnabled(false);
    log.clear();
    TFocusManager::PressKey(*form, 'S', ssCtrl);
    EXPECT_EQ(log, (std::vector<std::string>{"preview", "edit"}));
}

TEST_F(FormMenuTest, FreeingTheMenuClearsTheFormsReference) {
    form->mnuMain->Free();
    EXPECT_EQ(form->Menu(), nullptr);
    // With the menu gone, its short cuts are gone too, and Ctrl+S must not reach SaveClick.
    TFocusManager::PressKey(*form, 'S', ssCtrl);
    EXPECT_TRUE(form->Log.empty());
}

// This test does not use the fixture, so it resets the application itself at the end.
TEST(FormMenuResource, ItemsOutsideAMenuStayFreeStanding) {
    // Older resources list items beside their menu; they are read and left unattached.
    auto* form = CreateForm<TForm>(Application());
    ReadComponentResource(*form, R"(object frmLoose: TForm
  object pmLoose: TPopupMenu
  end
  object miLoose: TMenuItem
    Caption = 'x'
  end
end)",
                          "frmLoose");
    auto* item = dynamic_cast<TMenuItem*>(form->FindComponent("miLoose"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Parent(), nullptr);
    // The popup menu stands right before the item in the resource, yet it must not adopt it.
    EXPECT_EQ(static_cast<TMenu*>(form->FindComponent("pmLoose"))->Items()->Count(), 0);
    ResetApplication();
}

}  // namespace
}  // namespace kvt
