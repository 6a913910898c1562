// The two steps a form takes when it is shown to a user of a traditional-script system: its
// language package replaces the built-in texts, then the converter turns them into the user's script.

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "i18n/CodeConverter.h"
#include "i18n/LangPackages.h"
#include "i18n/LanguageController.h"
#include "platform/DynamicLibrary.h"
#include "tests/i18n/support/CodePageSandbox.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

std::string Fixture(const std::string& name) {
    const char* dir = std::getenv("KVT_SOURCE_DIR");
    if (dir == nullptr || *dir == '\0') throw std::runtime_error("KVT_SOURCE_DIR is not set");
    return std::string(dir) + "/tests/i18n/fixtures/" + name;
}

class TranslateAndConvertTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AddLibrarySearchPath(KVT_TRANSLATOR_DIR);
        ClearLangPackageCache();
    }
    void TearDown() override {
        RemoveLibrarySearchPath(KVT_TRANSLATOR_DIR);
        ResetApplication();
    }
};

TEST_F(TranslateAndConvertTest, PackageTextsReachTheUserInTraditionalScript) {
    TCodePageSandbox machine("936", "950");
    TForm form(nullptr);
    form.SetName("TfrmLangTest");
    form.SetCaption("Built-in caption");
    auto* btnOk = new TButton(&form);
    btnOk->SetName("btnOk");
    btnOk->SetParent(&form);
    btnOk->SetCaption("OK");
    auto* btnCancel = new TButton(&form);  // the package says nothing of it
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(&form);
    btnCancel->SetCaption("取消");

    TKvLangController controller(&form);
    controller.SetFileName(Fixture("TfrmLangTest.GB2312.Lng"));
    controller.SetActive(true);
    controller.GetReader()->ReadComponent(&form);
    ASSERT_EQ(form.Caption(), "银行账户报表");
    ASSERT_EQ(btnOk->Hint(), "提交报表作业");

    TCodeConverter converter(&form);
    converter.ConvertForm(&form);
    // The title bar shows the system's code page: on a simplified-script system it stays as it is.
    EXPECT_EQ(form.Caption(), "银行账户报表");
    EXPECT_EQ(btnOk->Caption(), "確定");
    EXPECT_EQ(btnOk->Hint(), "提交報表作業");
    EXPECT_EQ(btnCancel->Caption(), "取消");
    EXPECT_EQ(btnOk->Font()->Charset(), 136);  // the traditional-script character set
}

}  // namespace
}  // namespace kvt
