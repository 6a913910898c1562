/*
 * Checks reading and writing of component properties by name, and clicks sent to a control from
 * code. Small test classes publish the property kinds that are needed, each through a class
 * description with a link to its parent's. The fixture puts one control of each sort on a form.
 * The tests then go from single properties by kind to dotted paths such as Font.Color, which pass
 * from object to object and convert the value at the last step.
 */
#include "config/PropAccess.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/Label.h"

namespace kvt {
namespace {

// A memo-like control: Lines is a string list, Text a plain string.
class TNoteBox : public TWinControl {
    // Brings the declaration of StaticClassInfo, which is defined after the class. A class using
    // this macro needs such a definition to link.
    KVT_CLASS(TNoteBox)
  public:
    explicit TNoteBox(TComponent* owner) : TWinControl(owner) {}
    TStringList* Lines() const { return FLines.get(); }
    // Hands l to Assign and keeps its own list, so a pointer taken from Lines() stays valid as
    // long as the box lives.
    void SetLines(TStringList* l) { FLines->Assign(l); }

  private:
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
};

// The description is a local static, built on the first call and shared afterwards. The pointer to
// the parent's description links the classes together. Names given to the builder are the ones by
// which the properties are found.
const TClassInfo& TNoteBox::StaticClassInfo() {
    static const TClassInfo info(
        "TNoteBox", &TWinControl::StaticClassInfo(), DescribeClass<TNoteBox>([](TClassBuilder<TNoteBox>& c) {
            c.Object("Lines", &TNoteBox::Lines, &TNoteBox::SetLines);
            // The setter is a lambda here, which fits in where a member function pointer is used
            // elsewhere.
            c.String("Text", &TNoteBox::Text, [](TNoteBox* b, const std::string& v) { b->SetText(v); });
        }));
    return info;
}

// A grid-like control with a collection of columns, each with a title.
class TColumnTitle : public TPersistent {
    KVT_CLASS(TColumnTitle)
  public:
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& c) { FCaption = c; }

  private:
    std::string FCaption;
};

// A collection item that owns its title object, giving paths one more object to pass through below
// the item.
class TColumn : public TCollectionItem {
    KVT_CLASS(TColumn)
  public:
    explicit TColumn(TCollection* c) : TCollectionItem(c) {}
    TColumnTitle* Title() const { return FTitle.get(); }
    int Width() const { return FWidth; }
    void SetWidth(int w) { FWidth = w; }

  private:
    std::unique_ptr<TColumnTitle> FTitle = std::make_unique<TColumnTitle>();
    int FWidth = 64;
};

// Publishes Columns, whose items are reached by a step such as Items_0, and Empty, an object
// property without an object.
class TColumnGrid : public TWinControl {
    KVT_CLASS(TColumnGrid)
  public:
    explicit TColumnGrid(TComponent* owner) : TWinControl(owner) {}
    TCollection* Columns() const { return FColumns.get(); }
    // Is null on purpose: the path "Empty.Caption" then finds the property but has no object to go
    // on with.
    TPersistent* Empty() const { return nullptr; }

  private:
    // The factory makes each new item a TColumn, and the static_cast on Items(0) further down
    // relies on that.
    std::unique_ptr<TCollection> FColumns = std::make_unique<TCollection>(
        TColumn::StaticClassInfo(), [](TCollection* c) -> TCollectionItem* { return new TColumn(c); }, this);
};

const TClassInfo& TColumnTitle::StaticClassInfo() {
    static const TClassInfo info("TColumnTitle", &TPersistent::StaticClassInfo(),
                                 DescribeClass<TColumnTitle>([](TClassBuilder<TColumnTitle>& c) {
                                     c.String("Caption", &TColumnTitle::Caption, &TColumnTitle::SetCaption);
                                 }));
    return info;
}
const TClassInfo& TColumn::StaticClassInfo() {
    static const TClassInfo info("TColumn", &TCollectionItem::StaticClassInfo(),
                                 DescribeClass<TColumn>([](TClassBuilder<TColumn>& c) {
                                     // There is no setter, so the title object cannot be replaced;
                                     // a path still reads it and writes the Caption inside it.
                                     c.Object("Title", &TColumn::Title, nullptr);
                                     c.Integer("Width", &TColumn::Width, &TColumn::SetWidth);
                                 }));
    return info;
}
const TClassInfo& TColumnGrid::StaticClassInfo() {
    static const TClassInfo info("TColumnGrid", &TWinControl::StaticClassInfo(),
                                 DescribeClass<TColumnGrid>([](TClassBuilder<TColumnGrid>& c) {
                                     c.Object("Columns", &TColumnGrid::Columns, nullptr);
                                     c.Object("Empty", &TColumnGrid::Empty, nullptr);
                                 }));
    return info;
}

// Builds a new form and its controls for each test. The form comes first because the controls take
// it as their owner, and nothing is deleted here by hand; TearDown resets the whole application
// instead.
class PropAccessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TForm>(Application());
        label = new TLabel(form);
        edit = new TEdit(form);
        check = new TCheckBox(form);
        button = new TButton(form);
        memo = new TNoteBox(form);
        grid = new TColumnGrid(form);
        // The list type is spelled out because the pointers have different classes and no common
        // type would be deduced from them.
        for (TControl* c : std::initializer_list<TControl*>{label, edit, check, button, memo, grid})
            c->SetParent(form);
    }
    void TearDown() override { ResetApplication(); }

    TForm* form = nullptr;
    TLabel* label = nullptr;
    TEdit* edit = nullptr;
    TCheckBox* check = nullptr;
    TButton* button = nullptr;
    TNoteBox* memo = nullptr;
    TColumnGrid* grid = nullptr;
};

TEST_F(PropAccessTest, OnlyPublishedPropertiesExistAndNamesIgnoreCase) {
    EXPECT_TRUE(HasProperty(label, "caption"));
    EXPECT_FALSE(HasProperty(label, "ImeName"));
    EXPECT_TRUE(HasProperty(edit, "IMENAME"));
    EXPECT_FALSE(HasProperty(edit, "Caption"));  // an edit publishes Text, not Caption
    // A null object and an empty name are answered with false, so callers need no check of their
    // own.
    EXPECT_FALSE(HasProperty(nullptr, "Caption"));
    EXPECT_FALSE(HasProperty(label, ""));
}

TEST_F(PropAccessTest, TypedGettersAndSettersIgnoreOtherKinds) {
    SetStringProperty(label, "Caption", "名称");
    EXPECT_EQ(GetStringProperty(label, "CAPTION"), "名称");
    // Asking with the wrong kind is no error: the getters give "" or 0, and the setters leave the
    // property as it was.
    EXPECT_EQ(GetStringProperty(label, "Left"), "");  // not a string property
    SetStringProperty(label, "Left", "5");            // ignored
    SetOrdinalProperty(label, "Left", 17);
    EXPECT_EQ(GetOrdinalProperty(label, "left"), 17);
    SetOrdinalProperty(label, "Caption", 3);  // ignored
    EXPECT_EQ(GetStringProperty(label, "Caption"), "名称");
    EXPECT_EQ(GetOrdinalProperty(label, "Caption"), 0);
    EXPECT_EQ(GetOrdinalProperty(check, "Checked"), 0);
    SetOrdinalProperty(check, "Checked", 1);
    EXPECT_TRUE(check->Checked());
    label->Font()->SetStyle(FontStyle(fsBold) | FontStyle(fsUnderline));
    // A set is read as a bit mask by position: bold is bit 0 and underline bit 2, so 1 + 4 = 5.
    EXPECT_EQ(GetOrdinalProperty(label->Font(), "Style"), 0b101);
    EXPECT_EQ(GetOrdinalProperty(nullptr, "Left"), 0);
}

TEST_F(PropAccessTest, MethodPropertiesHoldTheHandlerSetOnThem) {
    struct THandler {
        int Clicks = 0;
        void Click(TObject*) { ++Clicks; }
    } target;
    button->OnClick = MakeEvent(&target, &THandler::Click);
    TMethod got = GetMethodProperty(button, "OnClick");
    EXPECT_FALSE(got.IsEmpty());
    // The method value carries the object as well as the function, and two values made from the
    // same pair compare equal.
    EXPECT_EQ(got.Data(), &target);
    EXPECT_EQ(got, TMethod(MakeEvent(&target, &THandler::Click)));
    // A property of another kind and a name that does not exist both give an empty method.
    EXPECT_TRUE(GetMethodProperty(button, "Caption").IsEmpty());
    EXPECT_TRUE(GetMethodProperty(button, "OnNothing").IsEmpty());
    // Moving a handler from one component to another keeps it working.
    SetMethodProperty(check, "OnClick", got);
    // A change of the checked state from code raises OnClick too, which is how the moved handler
    // is seen to run.
    check->SetChecked(true);
    EXPECT_EQ(target.Clicks, 1);
    // An empty method clears the handler, so the next change leaves the count at 1.
    SetMethodProperty(check, "OnClick", TMethod());
    check->SetChecked(false);
    EXPECT_EQ(target.Clicks, 1);
    // A handler of another event type does not fit.
    EXPECT_THROW(SetMethodProperty(edit, "OnKeyDown", got), EPropertyError);
}

TEST_F(PropAccessTest, ObjectPropertiesGiveTheirObjectOnly) {
    memo->Lines()->Add("a");
    // The result is the very object the control holds, not a copy.
    EXPECT_EQ(GetObjectProperty(memo, "Lines"), memo->Lines());
    EXPECT_EQ(GetObjectProperty(memo, "Text"), nullptr);
    EXPECT_EQ(GetObjectProperty(edit, "Font"), edit->Font());
}

// One row for the path test. The target is a name and not a pointer because the table is made
// before SetUp has created the controls.
struct TPathCase {
    const char* Name;
    const char* Target;  // "edit", "check", "grid", "form"
    const char* Path;
    Variant Value;
    // The expected return value, which does not promise that something was written: a missing last
    // property also counts as completed.
    bool Completes;
};

class PropAccessPathTest : public PropAccessTest, public ::testing::WithParamInterface<TPathCase> {
  protected:
    // Turns the name in a row into the fixture's control; any name not listed gives the form.
    TObject* TargetOf(const std::string& which) {
        if (which == "edit") return edit;
        if (which == "check") return check;
        if (which == "grid") return grid;
        return form;
    }
};

TEST_P(PropAccessPathTest, TrySetPropertyReportsWhetherThePathCompleted) {
    const TPathCase& c = GetParam();
    // Adds exactly one column, so that Items_0 exists and Items_3 is out of range.
    grid->Columns()->Add();
    EXPECT_EQ(TrySetProperty(TargetOf(c.Target), c.Path, c.Value), c.Completes) << c.Name;
}

// A path fails when a step before the last is missing, null or out of range, or when the value
// cannot be converted. So "Fnt.Color" is false, yet "Font.Colour" is true, since just its last
// name is unknown. Text is converted to the property's kind: "  True " loses its blanks, colour
// and set names are looked up, and "twelve" is no integer. Null is refused for a string.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropAccessPathTest,
    ::testing::Values(TPathCase{"charset number", "edit", "Font.Charset", Variant(134), true},
                      TPathCase{"colour name", "edit", "Font.Color", Variant("clRed"), true},
                      TPathCase{"missing last property", "edit", "Font.Colour", Variant("clRed"), true},
                      TPathCase{"checked text with blanks", "check", "Checked", Variant("  True "), true},
                      TPathCase{"empty object property", "grid", "Empty.Caption", Variant("x"), false},
                      TPathCase{"missing middle step", "edit", "Fnt.Color", Variant(1), false},
                      TPathCase{"collection item", "grid", "Columns.Items_0.Title.Caption", Variant("代码"),
                                true},
                      TPathCase{"item out of range", "grid", "Columns.Items_3.Width", Variant(10), false},
                      TPathCase{"bad enumeration name", "edit", "Align", Variant("alMiddle"), false},
                      TPathCase{"set by names", "edit", "Font.Style", Variant("[fsBold, fsItalic]"), true},
                      TPathCase{"integer from text", "edit", "Left", Variant("12"), true},
                      TPathCase{"integer from bad text", "edit", "Left", Variant("twelve"), false},
                      TPathCase{"null into a string", "edit", "Text", Variant::Null(), false},
                      TPathCase{"value into an event", "edit", "OnChange", Variant("x"), false}),
    [](const ::testing::TestParamInfo<TPathCase>& info) {
        // Test names may hold only letters, digits and underscores, so "charset number" becomes
        // charset_number. Rows need names that still differ after this. The cast matters because
        // isalnum is undefined for negative char values.
        std::string n = info.param.Name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PropAccessTest, PathsReachTheirTargetsAndFailuresChangeNothing) {
    ASSERT_TRUE(TrySetProperty(edit, "Font.Charset", 134));
    EXPECT_EQ(edit->Font()->Charset(), GB2312_CHARSET);
    ASSERT_TRUE(TrySetProperty(edit, "Font.Color", "clRed"));
    EXPECT_EQ(edit->Font()->Color(), clRed);
    // Kept to show that the misspelt name on the next line reports success and still leaves the
    // colour alone.
    TColor before = edit->Font()->Color();
    ASSERT_TRUE(TrySetProperty(edit, "Font.Colour", "clBlue"));
    EXPECT_EQ(edit->Font()->Color(), before);
    ASSERT_TRUE(TrySetProperty(check, "Checked", " True "));
    EXPECT_TRUE(check->Checked());
    grid->Columns()->Add();
    ASSERT_TRUE(TrySetProperty(grid, "Columns.Items_0.Title.Caption", "代码"));
    EXPECT_EQ(static_cast<TColumn*>(grid->Columns()->Items(0))->Title()->Caption(), "代码");
    // A colour that is no identifier is taken as a number.
    ASSERT_TRUE(TrySetProperty(edit, "Color", 255));
    EXPECT_EQ(edit->Color(), 255);
    // Sets a known value first, so that the refused text can be seen to leave 7 in place.
    edit->SetLeft(7);
    EXPECT_FALSE(TrySetProperty(edit, "Left", "twelve"));
    EXPECT_EQ(edit->Left(), 7);
    // The same path gives false in TrySetProperty; this form throws instead, but accepts a null
    // object without complaint.
    EXPECT_THROW(SetPropertyByPath(grid, "Empty.Caption", "x"), EPropertyError);
    EXPECT_NO_THROW(SetPropertyByPath(nullptr, "Caption", "x"));
}

TEST_F(PropAccessTest, ClickControlTogglesACheckBoxAndRaisesOnClickOnce) {
    int clicks = 0;
    // Counts the events, because toggling and clicking must together raise OnClick once and not
    // twice.
    check->OnClick = [&](TObject*) { ++clicks; };
    ClickControl(check, 0, 0);
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(clicks, 1);
    // The position is packed with x in the low word and y in the high word, so this click falls at
    // x 2, y 3.
    ClickControl(check, 0, MakeLParam(2, 3));
    EXPECT_FALSE(check->Checked());
    EXPECT_EQ(clicks, 2);
    // A release outside the control is no click.
    ClickControl(check, 0, MakeLParam(500, 3));
    EXPECT_FALSE(check->Checked());
    // A null control is not clicked, and the result is 0.
    EXPECT_EQ(ClickControl(nullptr, 0, 0), 0);
}

}  // namespace
}  // namespace kvt
