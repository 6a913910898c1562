/*
 * Changes a model form and compares what the backend shows with what Expected derives from the
 * model. HandleNeeded divides each test: state set before it has to reach the backend when the
 * peers are created, and changes after it through single peer calls. The comparison covers a whole
 * TShown, so a change that disturbs another property fails too. The tests are templates over the
 * backend, which supplies Install, Shown, HasFocus and Pump.
 */
#pragma once
// The peer contract, one suite per peer interface, for any backend: a new peer shows the whole
// state of its control, every later change shows, and the operations a backend does not need
// leave what it shows alone. Instantiated once per backend (one widgetset per process).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/backends/support/Backends.h"
#include "ui/Application.h"
#include "ui/Button.h"

namespace kvt {

// A form freed at the end of the test, with one control of each kind on it.
struct TContractForm {
    // Only Form is freed by the destructor; the other controls are created with Form as their
    // owner.
    TForm* Form;
    TEdit* Edit;
    TButton* Button;
    TCheckBox* Check;
    TPanel* Panel;
    TGroupBox* Group;
    TLabel* Label;
    TEdit* Inner;  // inside the group box, below its caption
    TWinControl* Plain;

    TContractForm() {
        Form = CreateForm<TForm>(nullptr);
        Form->SetName("frmContract");
        Form->SetCaption("合同 Contract");
        Form->SetBounds(40, 30, 420, 320);
        auto place = [&](TControl* c, TWinControl* parent, int l, int t, int w, int h) {
            c->SetParent(parent);
            c->SetBounds(l, t, w, h);
        };
        Edit = new TEdit(Form);
        place(Edit, Form, 8, 8, 120, 21);
        Edit->SetText("初始");
        Button = new TButton(Form);
        place(Button, Form, 8, 40, 75, 25);
        Button->SetCaption("&OK");
        Check = new TCheckBox(Form);
        place(Check, Form, 8, 72, 120, 17);
        Check->SetCaption("选中(&C)");
        Panel = new TPanel(Form);
        place(Panel, Form, 200, 8, 150, 60);
        Panel->SetCaption("面板");
        Group = new TGroupBox(Form);
        place(Group, Form, 200, 80, 180, 100);
        Group->SetCaption("分组(&G)");
        Inner = new TEdit(Form);
        // Owner and parent differ here: Form owns the edit, but it sits in Group, and its (10, 10)
        // counts from the group's client area.
        place(Inner, Group, 10, 10, 100, 21);
        Label = new TLabel(Form);
        place(Label, Form, 8, 100, 60, 13);
        Label->SetCaption("标签(&L)");
        // ExpectedText gives "" for this one, so it stands for controls whose kind has no text to
        // show.
        Plain = new TWinControl(Form);
        place(Plain, Form, 8, 200, 100, 40);
    }
    ~TContractForm() { Form->Free(); }
    // Parents come before their children, so a test that walks the list has already changed Group
    // when it reaches Inner.
    std::vector<TControl*> Controls() const {
        return {Form, Edit, Button, Check, Panel, Group, Inner, Label, Plain};
    }
};

template <class TBackend>
class PeerContract : public ::testing::Test {
  protected:
    void SetUp() override { TBackend::Install(); }
    static void ExpectShowsModel(const TControl& c) {
        // Pending native events have to be delivered first, or the backend could be read before a
        // change has arrived.
        TBackend::Pump();
        EXPECT_EQ(TBackend::Shown(c), Expected(c)) << c.Name() << " (" << c.ClassName() << ")";
    }
};
TYPED_TEST_SUITE_P(PeerContract);

// Windowed controls of every kind, and the labels their parents show.
TYPED_TEST_P(PeerContract, NewPeerShowsTheWholeStateOfItsControl) {
    TContractForm f;
    // These values differ from the ones the form was built with and are set while no peer exists,
    // so no later change call can bring them to the backend.
    f.Edit->SetEnabled(false);
    f.Button->Font()->SetStyle(FontStyle(fsBold));
    f.Check->SetAllowGrayed(true);
    f.Check->SetState(cbGrayed);
    f.Panel->SetVisible(false);
    f.Label->Font()->SetSize(12);
    f.Inner->SetText("abc");
    // Start 1 and length 2 select "bc" of "abc".
    f.Inner->SetSelStart(1);
    f.Inner->SetSelLength(2);
    // Makes sure the setters above have not created a peer early, which would turn this into a
    // test of single changes.
    for (TControl* c : f.Controls()) EXPECT_FALSE(TypeParam::Shown(*c).Exists) << c->Name();

    // One call on the form has to bring up the whole tree, including Inner two levels down and the
    // label, which has no peer of its own.
    f.Form->HandleNeeded();
    for (TControl* c : f.Controls()) this->ExpectShowsModel(*c);
}

TYPED_TEST_P(PeerContract, EveryChangeOfAWindowedControlShows) {
    TContractForm f;
    f.Form->HandleNeeded();
    // The changes add up in this order on each control: it is shown again before it is disabled,
    // and it stays disabled while the font changes. For Button the first one turns 8, 40, 75x25
    // into 13, 43, 85x27.
    const std::vector<std::pair<const char*, std::function<void(TControl&)>>> changes = {
        {"bounds",
         [](TControl& c) { c.SetBounds(c.Left() + 5, c.Top() + 3, c.Width() + 10, c.Height() + 2); }},
        {"text", [](TControl& c) { c.SetText(c.Text() + "改"); }},
        {"hidden", [](TControl& c) { c.SetVisible(false); }},
        {"shown again", [](TControl& c) { c.SetVisible(true); }},
        {"disabled", [](TControl& c) { c.SetEnabled(false); }},
        {"font",
         [](TControl& c) {
             c.Font()->SetName("WenQuanYi Micro Hei");
             c.Font()->SetSize(11);
             c.Font()->SetStyle(FontStyle(fsBold));
         }},
    };
    for (TControl* c : f.Controls()) {
        // The form has a test of its own below, with its client size and caption.
        if (c == f.Form) continue;
        for (const auto& [what, change] : changes) {
            // Adds the name of the change to a failure message, since all of them fail at the same
            // line.
            SCOPED_TRACE(what);
            change(*c);
            this->ExpectShowsModel(*c);
        }
    }
}

TYPED_TEST_P(PeerContract, ChildrenAddedToAShownControlGetPeers) {
    TContractForm f;
    f.Form->HandleNeeded();
    auto* late = new TEdit(f.Form);
    // The form already has its peer, so this edit and the label below have to come in as newly
    // inserted children.
    late->SetParent(f.Panel);
    late->SetBounds(4, 4, 80, 21);
    auto* lateLabel = new TLabel(f.Form);
    lateLabel->SetParent(f.Group);
    lateLabel->SetCaption("后加");
    this->ExpectShowsModel(*late);
    this->ExpectShowsModel(*lateLabel);
    // Moving a control to another parent keeps it shown there.
    late->SetParent(f.Form);
    // The bounds still read (4, 4) in the model but now count from the form's client area instead
    // of the panel's.
    this->ExpectShowsModel(*late);
}

TYPED_TEST_P(PeerContract, OperationsABackendDoesNotNeedChangeNothing) {
    TContractForm f;
    f.Form->HandleNeeded();
    for (TControl* c : f.Controls()) {
        // A label has no peer to call; its parent shows it.
        if (!c->Is<TWinControl>()) continue;
        TWinControlPeer* peer = static_cast<TWinControl*>(c)->Peer();
        ASSERT_NE(peer, nullptr) << c->Name();
        TShown before = TypeParam::Shown(*c);
        // A peer has to ignore a property name it does not know.
        peer->PropertyChanged("NoSuchProperty");
        peer->Invalidate();
        // The parent has not changed, so the peer must end up with the same state when told to
        // look again.
        peer->ParentChanged();
        TypeParam::Pump();
        EXPECT_EQ(TypeParam::Shown(*c), before) << c->Name();
    }
    // The base interfaces themselves do nothing, whatever they are handed.
    TWinControlPeer base;
    TFormPeer formBase;
    TFont font;
    // The cast gives both list entries the same pointer type, which the braced list needs.
    for (TWinControlPeer* p : {&base, static_cast<TWinControlPeer*>(&formBase)}) {
        p->Sync(*f.Edit);
        // A rectangle with a width and height of -5, to show that the base peers do not act on
        // their arguments.
        p->SetBounds(Rect(0, 0, -5, -5));
        p->SetText("x");
        p->SetVisible(false);
        p->SetFont(font);
        p->SetFocus();
        p->ChildInserted(*f.Label);
        p->ChildChanged(*f.Label, "Text");
        p->ChildRemoved(*f.Label);
    }
    // These two belong to the form interface only, so they are outside the loop.
    formBase.SetModal(true);
    formBase.BringToFront();
    // The edit was handed to both base peers; what the backend shows of it must be unaffected.
    EXPECT_EQ(TypeParam::Shown(*f.Edit), Expected(*f.Edit));
}

// Check boxes: every state, set by the program, shows.
TYPED_TEST_P(PeerContract, CheckBoxStateShows) {
    TContractForm f;
    f.Form->HandleNeeded();
    f.Check->SetAllowGrayed(true);
    // Each state differs from the one before, so every step is a real change, and cbGrayed is
    // entered and left in both directions.
    for (TCheckBoxState state : {cbChecked, cbGrayed, cbUnchecked, cbGrayed, cbChecked}) {
        f.Check->SetState(state);
        this->ExpectShowsModel(*f.Check);
    }
    // The model picks the state that follows cbChecked; the test only requires the backend to
    // agree.
    f.Check->Toggle();
    this->ExpectShowsModel(*f.Check);
}

// Edits: the mask of a password and the selection show.
TYPED_TEST_P(PeerContract, EditMaskAndSelectionShow) {
    TContractForm f;
    f.Form->HandleNeeded();
    f.Edit->SetText("密码abc");
    f.Edit->SetPasswordChar(U'*');
    this->ExpectShowsModel(*f.Edit);
    // One star for each of the five characters, not for each of the nine UTF-8 bytes. The literal
    // also pins the result apart from Expected.
    EXPECT_EQ(TypeParam::Shown(*f.Edit).Text, "*****");
    // Zero takes the mask off, so the next comparison expects the plain text again.
    f.Edit->SetPasswordChar(0);
    f.Edit->SetSelStart(1);
    // Selects 码ab, a range that mixes wide and ASCII characters and so shows positions counted in
    // the wrong unit.
    f.Edit->SetSelLength(3);
    this->ExpectShowsModel(*f.Edit);
    f.Edit->SetSelLength(0);
    // Position 5 is the end of the text; with nothing selected it is the cursor that has to show
    // there.
    f.Edit->SetSelStart(5);
    this->ExpectShowsModel(*f.Edit);
}

// Forms: caption, place and client size, showing and hiding, and the focus the model gives.
TYPED_TEST_P(PeerContract, FormShowsCaptionPlaceAndFocus) {
    TContractForm f;
    f.Form->SetClientWidth(400);
    f.Form->SetClientHeight(260);
    f.Form->Show();
    this->ExpectShowsModel(*f.Form);
    EXPECT_TRUE(TypeParam::Shown(*f.Form).Visible);
    // Literal numbers check the client size independently of Expected, which reads it from the
    // model.
    EXPECT_EQ(TypeParam::Shown(*f.Form).Bounds.Width(), 400);
    EXPECT_EQ(TypeParam::Shown(*f.Form).Bounds.Height(), 260);

    f.Form->SetCaption("新标题");
    // Width and Height are the form's outer size, while the comparison that follows is again in
    // client size.
    f.Form->SetBounds(60, 50, f.Form->Width() + 20, f.Form->Height() + 10);
    this->ExpectShowsModel(*f.Form);

    // The form is already shown at this point; a Qt widget in a hidden window would not become the
    // focus widget.
    f.Inner->SetFocus();
    TypeParam::Pump();
    EXPECT_TRUE(TypeParam::HasFocus(*f.Inner));
    f.Button->SetFocus();
    TypeParam::Pump();
    EXPECT_TRUE(TypeParam::HasFocus(*f.Button));
    // Focus has to leave the old control as well as reach the new one.
    EXPECT_FALSE(TypeParam::HasFocus(*f.Inner));

    f.Form->Hide();
    this->ExpectShowsModel(*f.Form);
    EXPECT_FALSE(TypeParam::Shown(*f.Form).Visible);
}

// GoogleTest needs every TYPED_TEST_P of the suite named here; a new test has to be added to this
// list as well.
REGISTER_TYPED_TEST_SUITE_P(PeerContract, NewPeerShowsTheWholeStateOfItsControl,
                            EveryChangeOfAWindowedControlShows, ChildrenAddedToAShownControlGetPeers,
                            OperationsABackendDoesNotNeedChangeNothing, CheckBoxStateShows,
                            EditMaskAndSelectionShow, FormShowsCaptionPlaceAndFocus);

}  // namespace kvt
