/*
 * Takes an in-memory data set through keyed search, edit, append, post and cancel, and follows the
 * current record by RecNo, which counts from 1 in index order. The fixture loads three records out
 * of order, so the checks on position test the sorting as well. Other tests cover the handlers
 * that convert a field's text, and fields that are read from a form resource and join their data
 * set by name.
 */
#include "ui/DataSet.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

class DataSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ds = new TDataSet(&form);
        ds->SetName("ClientDataSet1");
        ds->AddField("NCONDITION", ftString, 20);
        ds->AddField("CREATOR", ftString, 10);
        ds->AddField("PROGRAMME", ftString, 10);
        ds->AddIndex("Index1", "NCONDITION;CREATOR;PROGRAMME");
        ds->SetIndexName("Index1");
        // The index sorts these as a/ann, a/bob, b/ann, so the record loaded last becomes the
        // current one.
        ds->LoadRecords({{Variant("b"), Variant("ann"), Variant("BNKR07")},
                         {Variant("a"), Variant("bob"), Variant("BNKR07")},
                         {Variant("a"), Variant("ann"), Variant("BNKR07")}});
    }
    void TearDown() override { ResetApplication(); }
    TForm form{nullptr};
    TDataSet* ds = nullptr;
};

TEST_F(DataSetTest, FindKeyOnTheCurrentIndexAndPostKeepsTheRecordCurrent) {
    EXPECT_EQ(ds->FieldByName("ncondition")->AsString(), "a");  // index order
    EXPECT_EQ(ds->FieldByName("CREATOR")->AsString(), "ann");
    ASSERT_TRUE(ds->FindKey({Variant("a"), Variant("bob"), Variant("BNKR07")}));
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_FALSE(ds->FindKey({Variant("c"), Variant("ann"), Variant("BNKR07")}));
    EXPECT_EQ(ds->RecNo(), 2);  // a miss stays where it was

    ds->Edit();
    ds->FieldByName("NCONDITION")->SetAsString("z");
    ds->Post();
    EXPECT_EQ(ds->FieldByName("NCONDITION")->AsString(), "z");
    // The edited a/bob is now z/bob and sorts behind a/ann and b/ann.
    EXPECT_EQ(ds->RecNo(), 3);  // moved to its place in the index
    EXPECT_THROW(ds->FieldByName("NOPE"), EDatabaseError);
    // Four values for an index of three fields are an error, not a miss.
    EXPECT_THROW(ds->FindKey({Variant("a"), Variant("b"), Variant("c"), Variant("d")}), EDatabaseError);
}

TEST_F(DataSetTest, DisplayLabelsAndTextHandlers) {
    TField* name = ds->FieldByName("NCONDITION");
    EXPECT_EQ(name->DisplayLabel(), "NCONDITION");
    name->SetDisplayLabel("方案名称");
    EXPECT_EQ(name->DisplayLabel(), "方案名称");
    name->OnGetText =
        TFieldGetTextEvent([](TField* f, std::string& text, bool) { text = "[" + f->AsString() + "]"; });
    name->OnSetText =
        TFieldSetTextEvent([](TField* f, const std::string& text) { f->SetAsString(text + "!"); });
    EXPECT_EQ(name->DisplayText(), "[a]");
    name->SetText("x");
    // SetText put the data set into edit state by itself; no Edit call came before it.
    EXPECT_EQ(ds->State(), dsEdit);
    ds->Post();
    // AsString gives the stored value, with the mark OnSetText added but without the brackets
    // OnGetText puts on for display.
    EXPECT_EQ(name->AsString(), "x!");

    ds->FieldByName("CREATOR")->SetRequired(true);
    ds->Append();
    ds->FieldByName("NCONDITION")->SetAsString("new");
    // CREATOR is still empty in the appended record. The failed Post leaves that record pending,
    // and Cancel then drops it, so the count is back at 3.
    EXPECT_THROW(ds->Post(), EDatabaseError);
    ds->Cancel();
    EXPECT_EQ(ds->RecordCount(), 3);
}

TEST(DataSetResource, FieldsReadFromAResourceJoinTheirDataSet) {
    TForm form(nullptr);
    ReadComponentResource(form, R"(object F: TForm
  object cds: TDataSet
    IndexFieldNames = 'CODE'
  end
  object cdsCODE: TField
    FieldName = 'CODE'
    DisplayLabel = '编号'
    DataSet = cds
  end
end
)",
                          "F");
    auto* ds = static_cast<TDataSet*>(form.FindComponent("cds"));
    ASSERT_NE(ds, nullptr);
    ASSERT_EQ(ds->FieldCount(), 1);
    EXPECT_EQ(ds->Fields(0)->DisplayLabel(), "编号");
    ds->LoadRecords({{Variant("02")}, {Variant("01")}});
    // The resource names CODE as the index before the field itself is read, yet the loaded records
    // come out sorted by it.
    EXPECT_EQ(ds->Fields(0)->AsString(), "01");
    EXPECT_TRUE(ds->FindKey({Variant("02")}));
    form.FindComponent("cdsCODE")->Free();
    EXPECT_EQ(ds->FieldCount(), 0);
    ResetApplication();
}

}  // namespace
}  // namespace kvt
