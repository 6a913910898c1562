/*
 * Tests the run-time type information that lets forms be built from text. Classes are looked up
 * and created by name, and properties are listed, read and set through their descriptions, with
 * values converted to the property's type. Published methods are found by name, bound to an object
 * and assigned to events. The tests also fix when two event handlers count as equal, because
 * finding a handler's name again depends on that identity.
 */
#include "ui/Rtti.h"

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/Graphics.h"

namespace kvt {
namespace {

class TfrmRtti : public TForm {
    KVT_CLASS(TfrmRtti)
  public:
    explicit TfrmRtti(TComponent* owner) : TForm(owner) {}
    // Clicks proves that a bound handler reached this very object; the empty btnCancelClick below
    // exists to be compared as a different method.
    void btnOkClick(TObject*) { ++Clicks; }
    void btnCancelClick(TObject*) {}
    int Clicks = 0;
};

const TClassInfo& TfrmRtti::StaticClassInfo() {
    static const TClassInfo info("TfrmRtti", &TForm::StaticClassInfo(),
                                 DescribeClass<TfrmRtti>([](TClassBuilder<TfrmRtti>& c) {
                                     // No resource is attached here, so the form starts without
                                     // the button and the test adds one itself.
                                     c.Creatable();
                                     c.Method("btnOkClick", &TfrmRtti::btnOkClick);
                                     c.Method("btnCancelClick", &TfrmRtti::btnCancelClick);
                                 }));
    return info;
}

class RttiTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetApplication(); }
};

TEST_F(RttiTest, ClassesAreFoundAndCreatedByNameWithAnOwner) {
    // Class lookup ignores case: "tbutton" finds TButton.
    const TClassInfo* cls = FindClass("tbutton");
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->InheritsFrom(TWinControl::StaticClassInfo()));
    EXPECT_EQ(cls->Parent()->Name(), "TButtonControl");
    TComponent owner(nullptr);
    // The owner lives on the stack and frees the created edit when it goes out of scope.
    TComponent* c = CreateComponent("TEdit", &owner);
    EXPECT_EQ(c->ClassName(), "TEdit");
    EXPECT_EQ(c->Owner(), &owner);
    EXPECT_TRUE(c->Is<TCustomEdit>());
    EXPECT_FALSE(c->Is<TButton>());
    // An unknown name and a known class that cannot be created end in the same exception type.
    EXPECT_THROW(GetClass("TNoSuch"), EClassNotFound);
    EXPECT_THROW(CreateComponent("TWinControl", &owner), EClassNotFound);  // abstract
}

TEST_F(RttiTest, PropertiesHaveKindsTypeNamesAndInheritedOnesComeFirst) {
    const TClassInfo& cls = TButton::StaticClassInfo();
    struct TExpect {
        const char* Name;
        TTypeKind Kind;
        const char* Type;
    };
    for (const TExpect& e :
         {TExpect{"caption", tkString, "string"}, TExpect{"Color", tkInteger, "TColor"},
          TExpect{"Align", tkEnumeration, "TAlign"}, TExpect{"Default", tkBoolean, "Boolean"},
          TExpect{"Anchors", tkSet, "TAnchors"}, TExpect{"Font", tkClass, "TFont"},
          TExpect{"OnClick", tkMethod, "TNotifyEvent"}, TExpect{"OnKeyDown", tkMethod, "TKeyEvent"}}) {
        const TPropInfo* p = cls.FindProperty(e.Name);
        // The assertion leaves the test before p is used. The name is added to each message
        // because the loop would otherwise not show which row failed.
        ASSERT_NE(p, nullptr) << e.Name;
        EXPECT_EQ(p->Kind(), e.Kind) << e.Name;
        EXPECT_EQ(p->TypeName(), e.Type) << e.Name;
    }
    auto props = cls.Properties();
    ASSERT_FALSE(props.empty());
    // Inherited properties come first, so the list opens with Name from a base class, not with one
    // of the button's own.
    EXPECT_EQ(props.front()->Name, "Name");
    // The addresses are compared: the lookup must return the shared table itself, not an equal
    // copy.
    EXPECT_EQ(FindIdentMap("TColor"), &ColorIdents());
}

TEST_F(RttiTest, SetValueConvertsByThePropertysType) {
    TComponent owner(nullptr);
    auto* b = new TButton(&owner);
    const TClassInfo& cls = b->ClassInfo();
    // A colour is an integer property, but its identifier is accepted as text and translated.
    cls.FindProperty("Color")->SetValue(b, Variant("clBtnFace"));
    EXPECT_EQ(b->Color(), clBtnFace);
    // Blanks around an enumeration name are ignored.
    cls.FindProperty("Align")->SetValue(b, Variant(" alClient "));
    EXPECT_EQ(b->Align(), alClient);
    cls.FindProperty("Anchors")->SetValue(b, Variant("[akLeft,akBottom]"));
    // A set is stored as one bit per element, so the two names become two shifted bits joined by
    // "or".
    EXPECT_EQ(b->Anchors(), (1u << akLeft) | (1u << akBottom));
    cls.FindProperty("Default")->SetValue(b, Variant(true));
    EXPECT_TRUE(b->Default());
    // Bad input is refused by exception: a number outside the enumeration, an unknown name, and a
    // plain number for an object property.
    EXPECT_THROW(cls.FindProperty("Align")->SetValue(b, Variant(17)), EPropertyError);
    EXPECT_THROW(cls.FindProperty("Align")->SetValue(b, Variant("alNowhere")), EPropertyError);
    EXPECT_THROW(cls.FindProperty("Font")->SetValue(b, Variant(1)), EPropertyError);
    // The failed calls above changed nothing, as Align still holds alClient.
    EXPECT_EQ(cls.FindProperty("Align")->GetValue(b).AsInteger(), alClient);
    EXPECT_EQ(SetToString(AnchorsTypeInfo(), b->Anchors()), "[akLeft,akBottom]");
}

TEST_F(RttiTest, PublishedMethodsBindToHandlersWithIdentity) {
    auto* form = CreateForm<TfrmRtti>(Application());
    const TMethodInfo* m = form->ClassInfo().FindMethod("BTNOKCLICK");
    ASSERT_NE(m, nullptr);
    // Binding joins the method description to one object, giving a value that any matching event
    // can hold.
    TMethod bound = m->Bind(form);
    auto* btn = new TButton(form);
    btn->SetParent(form);
    btn->ClassInfo().FindProperty("OnClick")->SetMethod(btn, bound);
    btn->Click();
    EXPECT_EQ(form->Clicks, 1);
    // Same object and method compare equal, however made; another method does not.
    EXPECT_TRUE(btn->OnClick == MakeEvent(form, &TfrmRtti::btnOkClick));
    EXPECT_FALSE(btn->OnClick == MakeEvent(form, &TfrmRtti::btnCancelClick));
    // The reverse lookup, from a handler back to its published name, which works because the
    // handler keeps its object and method.
    EXPECT_EQ(form->ClassInfo().FindMethodOf(form, TMethod(btn->OnClick))->Name, "btnOkClick");
    // Saving, replacing and chaining, as the forms do with handlers.
    TNotifyEvent saved = btn->OnClick;
    int mine = 0;
    // The old handler is captured by value, so the new one carries its own copy and calls that.
    // Reading btn->OnClick inside would find the new handler and recurse.
    btn->OnClick = [&, saved](TObject* s) {
        ++mine;
        saved(s);
    };
    btn->Click();
    EXPECT_EQ(mine, 1);
    // One click before the chaining and one passed on through saved make two.
    EXPECT_EQ(form->Clicks, 2);
    TNotifyEvent copy = btn->OnClick;
    EXPECT_TRUE(copy == btn->OnClick);
    // Two lambdas with the same text are still two handlers; just a copy of one, as above,
    // compares equal to it.
    EXPECT_FALSE(TNotifyEvent([](TObject*) {}) == TNotifyEvent([](TObject*) {}));
    EXPECT_TRUE(TNotifyEvent() == nullptr);
}

}  // namespace
}  // namespace kvt
