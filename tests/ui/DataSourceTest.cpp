/*
 * Checks the chain from a data set through a data source to a bound edit, in both directions.
 * Moving, editing, cancelling or closing the data set changes what the edit shows. Typing puts the
 * data set into edit state at once, but the text waits in the edit until a Post or a change of
 * focus writes it to the field, and Escape drops it. The remaining tests cover refused typing, two
 * sources on one data set, freed objects and bindings read from a resource.
 */
#include "ui/DataSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

class DataSourceTest : public ::testing::Test {
  protected:
    // Also called from inside a test, so it builds a complete new set of objects and points the
    // members at it. The form is shown last, ready for the tests to move the focus.
    void SetUp() override {
        form = CreateForm<TForm>(Application());
        ds = new TDataSet(form);
        ds->SetName("cdsBank");
        ds->AddField("MB001", ftString, 10);
        ds->AddField("MB002", ftString, 30)->SetDisplayLabel("银行名称");
        ds->AddField("MB003", ftInteger);
        ds->LoadRecords({{Variant("001"), Variant("工商银行"), Variant(1)},
                         {Variant("002"), Variant("建设银行"), Variant(2)}});
        src = new TDataSource(form);
        src->SetName("dsBank");
        src->SetDataSet(ds);
        ed = new TDBEdit(form);
        ed->SetName("edName");
        ed->SetParent(form);
        ed->SetDataSource(src);
        ed->SetDataField("MB002");
        other = new TEdit(form);
        other->SetParent(form);
        form->Show();
    }
    void TearDown() override { ResetApplication(); }

    TForm* form = nullptr;
    TDataSet* ds = nullptr;
    TDataSource* src = nullptr;
    TDBEdit* ed = nullptr;
    TEdit* other = nullptr;
};

TEST_F(DataSourceTest, EditShowsTheFieldAndFollowsTheCurrentRecord) {
    EXPECT_EQ(ed->Field(), ds->FieldByName("MB002"));
    EXPECT_EQ(ed->Text(), "工商银行");
    ds->Next();
    EXPECT_EQ(ed->Text(), "建设银行");
    // A change made in code reaches the edit.
    ds->Edit();
    ds->FieldByName("MB002")->SetAsString("农业银行");
    EXPECT_EQ(ed->Text(), "农业银行");
    ds->Cancel();
    EXPECT_EQ(ed->Text(), "建设银行");
    // Closing empties it; reopening shows the first record.
    ds->Close();
    EXPECT_EQ(ed->Field(), nullptr);
    EXPECT_EQ(ed->Text(), "");
    ds->Open();
    EXPECT_EQ(ed->Text(), "工商银行");
}

TEST_F(DataSourceTest, TypingPutsTheDataSetInEditAndPostWritesTheField) {
    std::vector<TDataSetState> states;
    // Installed after SetUp, so the list holds only the changes that typing and posting cause.
    // Four typed characters give a single dsEdit.
    src->OnStateChange = [&](TObject*) { states.push_back(src->State()); };
    ed->SetFocus();
    ed->SelectAll();
    TFocusManager::TypeText(*form, "中国银行");
    EXPECT_EQ(ds->State(), dsEdit);
    // Not written yet: the field keeps its value until the record is updated.
    EXPECT_EQ(ds->FieldByName("MB002")->AsString(), "工商银行");
    // Post first collects the text still waiting in the edit; without that step the old name would
    // be stored again.
    ds->Post();
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->FieldByName("MB002")->AsString(), "中国银行");
    EXPECT_EQ(ed->Text(), "中国银行");
    EXPECT_EQ(states, (std::vector<TDataSetState>{dsEdit, dsBrowse}));
}

TEST_F(DataSourceTest, LeavingTheEditWritesTheTypedText) {
    ed->SetFocus();
    ed->SelectAll();
    TFocusManager::TypeText(*form, "招商");
    other->SetFocus();
    EXPECT_EQ(ds->FieldByName("MB002")->AsString(), "招商");
    // Leaving the edit writes the field but does not post the record, which is why Cancel can
    // still bring back the old name.
    EXPECT_EQ(ds->State(), dsEdit);
    ds->Cancel();
    EXPECT_EQ(ed->Text(), "工商银行");
}

TEST_F(DataSourceTest, EscapeDropsTypedText) {
    ed->SetFocus();
    ed->SelectAll();
    TFocusManager::TypeText(*form, "X");
    TFocusManager::PressKey(*form, VK_ESCAPE);
    EXPECT_EQ(ed->Text(), "工商银行");
    // Escape has already dropped the X, so Post finds no waiting text to write.
    ds->Post();
    EXPECT_EQ(ds->FieldByName("MB002")->AsString(), "工商银行");
}

TEST_F(DataSourceTest, TypingIsRefusedWhenTheFieldCannotChange) {
    // The lambdas reach src, ds and ed through this when they are called, so each works on the
    // objects of the latest SetUp.
    struct Case {
        const char* what;
        std::function<void()> setup;
    } cases[] = {
        {"auto edit off", [this] { src->SetAutoEdit(false); }},
        {"field read-only", [this] { ds->FieldByName("MB002")->SetReadOnly(true); }},
        {"edit read-only", [this] { ed->SetReadOnly(true); }},
        {"source disabled", [this] { src->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        // Every case starts from its own form and ends with ResetApplication, so one case's
        // setting does not carry over to the next.
        SetUp();
        c.setup();
        ed->SetFocus();
        ed->SelectAll();
        // Read after the case's setup, so the comparison is with whatever the edit shows under
        // that setting.
        std::string before = ed->Text();
        TFocusManager::TypeText(*form, "Z");
        EXPECT_EQ(ed->Text(), before) << c.what;
        EXPECT_EQ(ds->State(), dsBrowse) << c.what;
        ResetApplication();
    }
}

TEST_F(DataSourceTest, TwoSourcesOnOneDataSetBothHearAndKeepAnEarlierHandler) {
    int earlier = 0;
    TDataSet set(form);
    set.AddField("A", ftString);
    // Assigned before any source is attached. The sources have to pass events on to it while they
    // listen, and hand the place back when they leave.
    set.OnDataEvent = [&](TDataSet*, TField*) { ++earlier; };
    set.LoadRecords({{Variant("x")}, {Variant("y")}});
    TDataSource s1(form), s2(form);
    std::vector<std::string> log;
    s1.OnDataChange = [&](TObject*, TField*) { log.push_back("s1"); };
    s2.OnDataChange = [&](TObject*, TField*) { log.push_back("s2"); };
    s1.SetDataSet(&set);
    s2.SetDataSet(&set);
    // Cleared after attaching, so that only what Next causes is compared.
    log.clear();
    int before = earlier;
    set.Next();
    EXPECT_EQ(log, (std::vector<std::string>{"s1", "s2"}));
    // Only a rise is asked for, since one move may raise more than one event.
    EXPECT_GT(earlier, before);
    // Detaching both puts the earlier handler back in place.
    s1.SetDataSet(nullptr);
    s2.SetDataSet(nullptr);
    before = earlier;
    log.clear();
    set.Prior();
    EXPECT_TRUE(log.empty());
    EXPECT_GT(earlier, before);
}

TEST_F(DataSourceTest, FreeingTheDataSetOrSourceClearsThePointers) {
    // The edit has no direct link to the data set: it loses its field through the source, which
    // itself stays attached until it is deleted too.
    delete ds;
    EXPECT_EQ(src->DataSet(), nullptr);
    EXPECT_EQ(ed->Field(), nullptr);
    EXPECT_EQ(ed->Text(), "");
    delete src;
    EXPECT_EQ(ed->DataSource(), nullptr);
}

TEST_F(DataSourceTest, ReadFromResourceBindsSourceAndField) {
    TForm* f = CreateForm<TForm>(Application());
    auto* set = new TDataSet(f);
    // The resource refers to the data set by this name, so it must be set before the resource is
    // read.
    set->SetName("cdsMain");
    set->AddField("NAME", ftString);
    set->LoadRecords({{Variant("甲")}});
    ReadComponentResource(*f, R"(object F: TForm
  object dsMain: TDataSource
    DataSet = cdsMain
    AutoEdit = False
  end
  object edMain: TDBEdit
    DataSource = dsMain
    DataField = 'NAME'
  end
end
)",
                          "F");
    auto* e = static_cast<TDBEdit*>(f->FindComponent("edMain"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->DataSource(), f->FindComponent("dsMain"));
    EXPECT_FALSE(e->DataSource()->AutoEdit());
    // The form was never shown: the binding alone fills the edit.
    EXPECT_EQ(e->Text(), "甲");
}

}  // namespace
}  // namespace kvt
