/*
 * Drives a TTreeView through its public interface and checks the node list, selection, events,
 * in-place editing and painted pixels. Every test gets a new form and tree from the fixture, whose
 * OnChange handler logs selection changes in events. Outline turns a tree into strings, so one
 * comparison covers texts, order and depth together. Within a test the order of calls matters,
 * since later checks build on the state left by earlier steps.
 */
#include "ui/TreeView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/SystemColors.h"

namespace kvt {
namespace {

// Every node as "level:text", in node-list order.
std::vector<std::string> Outline(const TCustomTreeView& tv) {
    // A parent comes directly before its subtree in the list, so level and position together fix
    // each parent: "2:A11" straight after "1:A1" is a child of A1.
    std::vector<std::string> out;
    for (int i = 0; i < tv.Items()->Count(); ++i) {
        TTreeNode* n = tv.Items()->Item(i);
        out.push_back(std::to_string(n->Level()) + ":" + n->Text());
    }
    return out;
}

// The form is created for the Application and the tree for the form; the fixture holds plain
// pointers and deletes neither itself.
class TreeViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TForm>(Application());
        tv = new TTreeView(form);
        tv->SetName("tvMenu");
        tv->SetParent(form);
        // The node may be null; it is then logged as "-" and its text is not read.
        tv->OnChange = [this](TObject*, TTreeNode* n) {
            events.push_back("change:" + (n ? n->Text() : "-"));
        };
    }
    void TearDown() override { ResetApplication(); }

    TForm* form = nullptr;
    TTreeView* tv = nullptr;
    std::vector<std::string> events;
};

TEST_F(TreeViewTest, AddInsertAndDeleteKeepTreeOrderAndParents) {
    TTreeNodes& items = *tv->Items();
    // Add puts a sibling last on its argument's level and Insert puts one in front of its
    // argument, so C follows A and B then lands between them. A null argument means the top level.
    TTreeNode* a = items.Add(nullptr, "A");
    TTreeNode* c = items.Add(a, "C");
    TTreeNode* b = items.Insert(c, "B");
    TTreeNode* a2 = items.AddChild(a, "A2");
    TTreeNode* a1 = items.AddChildFirst(a, "A1");
    TTreeNode* a11 = items.AddChild(a1, "A11");
    items.AddFirst(nullptr, "0");

    EXPECT_EQ(Outline(*tv), (std::vector<std::string>{"0:0", "0:A", "1:A1", "2:A11", "1:A2", "0:B", "0:C"}));
    EXPECT_EQ(a11->Parent(), a1);
    EXPECT_EQ(a1->Parent(), a);
    EXPECT_EQ(b->Parent(), nullptr);
    // Count covers direct children only: A1 and A2, but not A11 below A1.
    EXPECT_EQ(a->Count(), 2);
    // Index counts among siblings, AbsoluteIndex through the whole list: A2 is the second child of
    // A, while A11 has 0, A and A1 in front of it.
    EXPECT_EQ(a2->Index(), 1);
    EXPECT_EQ(a11->AbsoluteIndex(), 3);
    EXPECT_TRUE(a11->IsChildOf(a));
    EXPECT_FALSE(a->IsChildOf(a11));
    // GetPrev and GetNext walk the flat list across levels, from A2 back to the deeper A11 and on
    // to the top-level B.
    EXPECT_EQ(a2->GetPrev(), a11);
    EXPECT_EQ(a2->GetNext(), b);

    std::vector<std::string> deleted;
    // The handler reads the text, so a node must still be intact when OnDeletion runs.
    tv->OnDeletion = [&](TObject*, TTreeNode* n) { deleted.push_back(n->Text()); };
    a->Delete();
    // Children go before their parent, each reported once.
    EXPECT_EQ(deleted, (std::vector<std::string>{"A2", "A11", "A1", "A"}));
    EXPECT_EQ(Outline(*tv), (std::vector<std::string>{"0:0", "0:B", "0:C"}));
    // Three nodes are left at 0 to 2, so 3 is the first index out of range.
    EXPECT_THROW(items.Item(3), ETreeViewError);

    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.GetFirstNode(), nullptr);
}

TEST_F(TreeViewTest, MoveToReparentsAndRefusesItsOwnSubtree) {
    TTreeNodes& items = *tv->Items();
    TTreeNode* a = items.Add(nullptr, "A");
    TTreeNode* a1 = items.AddChild(a, "A1");
    TTreeNode* b = items.Add(nullptr, "B");
    // The whole subtree moves and its levels shift with it: A goes from 0 to 1, A1 from 1 to 2.
    a->MoveTo(b, naAddChild);
    EXPECT_EQ(Outline(*tv), (std::vector<std::string>{"0:B", "1:A", "2:A1"}));
    // B is by now the grandparent of A1, so this move would close a ring. The refusal must come
    // before any relinking, which the unchanged outline shows.
    EXPECT_THROW(b->MoveTo(a1, naAddChild), ETreeViewError);
    EXPECT_EQ(Outline(*tv), (std::vector<std::string>{"0:B", "1:A", "2:A1"}));
}

TEST_F(TreeViewTest, ExpandCollapseRunTheirHandlersAndCanBeRefused) {
    TTreeNode* a = tv->Items()->Add(nullptr, "A");
    TTreeNode* a1 = tv->Items()->AddChild(a, "A1");
    tv->Items()->AddChild(a1, "A11");
    TTreeNode* b = tv->Items()->Add(nullptr, "B");
    std::vector<std::string> log;
    bool allowCollapse = false;
    // The flag is left as it arrives and the expansion still goes ahead, so a handler that ignores
    // it gives consent.
    tv->OnExpanding = [&](TObject*, TTreeNode* n, bool&) { log.push_back("expanding:" + n->Text()); };
    tv->OnExpanded = [&](TObject*, TTreeNode* n) { log.push_back("expanded:" + n->Text()); };
    tv->OnCollapsing = [&](TObject*, TTreeNode* n, bool& allow) {
        log.push_back("collapsing:" + n->Text());
        allow = allowCollapse;
    };
    tv->OnCollapsed = [&](TObject*, TTreeNode* n) { log.push_back("collapsed:" + n->Text()); };

    // A is still closed, so the walk skips A1 and A11, although both come before B in the node
    // list.
    EXPECT_EQ(a->GetNextVisible(), b);
    // The argument false opens this node alone; A1 below it stays closed.
    a->Expand(false);
    EXPECT_TRUE(a->Expanded());
    EXPECT_EQ(a->GetNextVisible(), a1);
    EXPECT_FALSE(a1->Expanded());
    a->Collapse(false);  // refused
    EXPECT_TRUE(a->Expanded());
    allowCollapse = true;
    a->Collapse(false);
    EXPECT_FALSE(a->Expanded());
    // Two "collapsing" entries but one "collapsed": a refused collapse ends before OnCollapsed.
    EXPECT_EQ(log, (std::vector<std::string>{"expanding:A", "expanded:A", "collapsing:A", "collapsing:A",
                                             "collapsed:A"}));

    tv->FullExpand();
    EXPECT_TRUE(a1->Expanded());
    // Rows follow the visible nodes: A, A1, A11, B.
    EXPECT_EQ(tv->GetNodeAt(2, tv->ItemHeight() * 3 + 1), b);
}

TEST_F(TreeViewTest, SelectionRaisesChangeCanBeRefusedAndFollowsDeletionAndCollapse) {
    TTreeNode* a = tv->Items()->Add(nullptr, "A");
    TTreeNode* a1 = tv->Items()->AddChild(a, "A1");
    TTreeNode* b = tv->Items()->Add(nullptr, "B");

    a1->SetSelected(true);
    EXPECT_EQ(tv->Selected(), a1);
    EXPECT_TRUE(a->Expanded());  // a selected node is shown
    bool allow = false;
    // Installed after the first selection, which therefore needs no consent. The handler captures
    // allow by reference, so the assignments below switch its answer.
    tv->OnChanging = [&](TObject*, TTreeNode*, bool& ok) { ok = allow; };
    tv->SetSelected(b);
    EXPECT_EQ(tv->Selected(), a1);
    allow = true;

    // Collapsing the parent of the selection moves it to the parent.
    a->Collapse(false);
    EXPECT_EQ(tv->Selected(), a);
    // Deleting the selected node selects a neighbour.
    a->Delete();
    EXPECT_EQ(tv->Selected(), b);
    // The refused attempt to select B left no entry: OnChange runs only for a selection that took
    // place.
    EXPECT_EQ(events, (std::vector<std::string>{"change:A1", "change:A", "change:B"}));

    // A node belongs to one tree, and another tree must not take it as its selection, even when
    // both trees have the same form.
    TTreeView other(form);
    TTreeNode* foreign = other.Items()->Add(nullptr, "X");
    EXPECT_THROW(tv->SetSelected(foreign), ETreeViewError);
}

TEST_F(TreeViewTest, KeysMoveAmongVisibleNodesAndExpand) {
    TTreeNode* a = tv->Items()->Add(nullptr, "A");
    TTreeNode* a1 = tv->Items()->AddChild(a, "A1");
    TTreeNode* b = tv->Items()->Add(nullptr, "B");
    form->Show();
    // Keys are sent to the form and reach the tree through the focus, so the form is shown and the
    // tree focused first.
    tv->SetFocus();
    // The steps are cumulative, each starting where the previous one ended. With nothing selected,
    // Down takes the first node; the next Down skips the hidden A1. Right first opens A and only
    // then enters it; Left first returns to the parent and only then closes it.
    struct Step {
        int key;
        TTreeNode* selected;
        bool aExpanded;
    } steps[] = {
        {VK_DOWN, a, false},  {VK_DOWN, b, false}, {VK_UP, a, false},   {VK_RIGHT, a, true},
        {VK_RIGHT, a1, true}, {VK_LEFT, a, true},  {VK_LEFT, a, false}, {VK_END, b, false},
    };
    for (const Step& s : steps) {
        TFocusManager::PressKey(*form, s.key);
        // The key code is added to a failure message, as the loop would otherwise not show which
        // step failed.
        EXPECT_EQ(tv->Selected(), s.selected) << s.key;
        EXPECT_EQ(a->Expanded(), s.aExpanded) << s.key;
    }
}

TEST_F(TreeViewTest, InPlaceEditingRunsOnEditingAndOnEdited) {
    TTreeNode* a = tv->Items()->Add(nullptr, "科目");
    bool allowEdit = true;
    std::string seenOld;
    tv->OnEditing = [&](TObject*, TTreeNode*, bool& allow) { allow = allowEdit; };
    // The string goes both ways: it arrives with the edited text, and what the handler leaves in
    // it is stored. The node still has its old text at this point.
    tv->OnEdited = [&](TObject*, TTreeNode* n, std::string& s) {
        seenOld = n->Text();
        if (s.empty()) s = n->Text();  // an empty text is refused
    };
    form->Show();
    tv->SetFocus();
    a->SetSelected(true);

    TFocusManager::PressKey(*form, VK_F2);
    ASSERT_TRUE(tv->IsEditing());
    EXPECT_EQ(tv->EditText(), "科目");
    // Backspace takes away one whole character, not one byte, leaving "科". The carriage return
    // typed after "表" then ends the edit and stores the text.
    TFocusManager::PressKey(*form, VK_BACK);
    TFocusManager::TypeText(*form, "表\r");
    EXPECT_FALSE(tv->IsEditing());
    EXPECT_EQ(seenOld, "科目");
    EXPECT_EQ(a->Text(), "科表");

    // The handler may change what is stored.
    ASSERT_TRUE(a->EditText());
    // OnEdited receives the empty string and replaces it with the node's present text, so
    // accepting the edit changes nothing.
    tv->SetEditText("");
    tv->EndEdit(true);
    EXPECT_EQ(a->Text(), "科表");

    // Escape drops the edit; refusal and ReadOnly keep the editor closed.
    ASSERT_TRUE(a->EditText());
    tv->SetEditText("x");
    TFocusManager::PressKey(*form, VK_ESCAPE);
    EXPECT_EQ(a->Text(), "科表");
    allowEdit = false;
    EXPECT_FALSE(a->EditText());
    // Editing is allowed again, so that ReadOnly alone can be the cause of the next refusal.
    allowEdit = true;
    tv->SetReadOnly(true);
    EXPECT_FALSE(a->EditText());
}

TEST_F(TreeViewTest, ReadFromResourceWithNestedItems) {
    TForm* f = CreateForm<TForm>(Application());
    // In the resource #9 is a tab, and the number of leading tabs is the level of the node: two in
    // front of '现金' put it under '科目'.
    ReadComponentResource(*f, R"(object F: TForm
  object tvTree: TTreeView
    Left = 8
    Width = 180
    ReadOnly = True
    ShowRoot = False
    Items.Strings = (
      '总帐'
      #9'科目'
      #9#9'现金'
      #9'凭证'
      '报表')
  end
end
)",
                          "F");
    auto* t = static_cast<TTreeView*>(f->FindComponent("tvTree"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->ReadOnly());
    EXPECT_FALSE(t->ShowRoot());
    EXPECT_EQ(t->Width(), 180);
    EXPECT_EQ(Outline(*t), (std::vector<std::string>{"0:总帐", "1:科目", "2:现金", "1:凭证", "0:报表"}));
    EXPECT_EQ(t->Items()->Item(2)->Parent()->Text(), "科目");

    // The node texts are reached the way language packages walk them.
    const TPropInfo* textProp = t->Items()->Item(4)->ClassInfo().FindProperty("Text");
    ASSERT_NE(textProp, nullptr);
    // Writes by way of the property table, not the node's own setter, and must reach the same
    // text.
    textProp->SetStr(t->Items()->Item(4), "Reports");
    EXPECT_EQ(t->Items()->Item(4)->Text(), "Reports");
    // Reading the list back gives the same outline.
    EXPECT_EQ(t->Items()->Strings()->Get(2), "\t\t现金");
}

TEST_F(TreeViewTest, AResourceThatSkipsALevelIsRejectedWithItsLine) {
    TForm* f = CreateForm<TForm>(Application());
    try {
        // A node may be at most one level deeper than the one before it. 'A' is at level 0, so two
        // tabs ask for level 2 where 1 is the limit.
        ReadComponentResource(*f, R"(object F: TForm
  object tvTree: TTreeView
    Items.Strings = (
      'A'
      #9#9'too deep')
  end
end
)",
                              "F");
        FAIL() << "no error";
    } catch (const EFormResourceError& e) {
        EXPECT_NE(e.Reason().find("Invalid level (2)"), std::string::npos) << e.Reason();
    }
}

TEST_F(TreeViewTest, PaintDrawsVisibleRowsIndentedAndTheSelectionHighlighted) {
    TTreeNode* a = tv->Items()->Add(nullptr, "A");
    TTreeNode* a1 = tv->Items()->AddChild(a, "A1");
    tv->Items()->Add(nullptr, "B");
    // The tree has no focus in this test, and a hidden selection would leave no highlight to
    // check.
    tv->SetHideSelection(false);
    tv->SetBounds(0, 0, 120, 60);
    a1->SetSelected(true);  // opens A: rows A, A1, B
    TBitmap bmp(120, 60);
    tv->PaintTo(*bmp.Canvas());
    int h = tv->ItemHeight();
    TColor ink = ColorToRGB(tv->Font()->Color());
    // With an indent of 19, for example, top-level text starts at 23 and child text at 42.
    int rootX = 2 + tv->Indent() + 2;   // where a top-level text starts
    int childX = rootX + tv->Indent();  // one level deeper
    // Gives a y 8 pixels below the top of the row, where the sampled column crosses the letter.
    auto rowY = [&](int row) { return row * h + 2 + 6; };
    EXPECT_EQ(bmp.GetPixel(rootX + 2, rowY(0)), ink);                           // "A"
    EXPECT_NE(bmp.GetPixel(rootX + 2, rowY(1)), ink);                           // A1 is indented
    EXPECT_EQ(bmp.GetPixel(childX + 2, rowY(1)), ColorToRGB(clHighlightText));  // selected text
    // Five pixels higher in the same column lies above the letter, so the fill shows there.
    EXPECT_EQ(bmp.GetPixel(childX + 2, rowY(1) - 5), ColorToRGB(clHighlight));  // selected fill
    EXPECT_EQ(bmp.GetPixel(rootX + 2, rowY(2)), ink);                           // "B"
    a->Collapse(false);  // the selection moves to A; B takes row 1
    // Paints over the first picture without clearing it, so row 2 shows the tree's colour only if
    // painting also covers rows that have become empty.
    tv->PaintTo(*bmp.Canvas());
    EXPECT_EQ(bmp.GetPixel(rootX + 2, rowY(1)), ink);
    EXPECT_EQ(bmp.GetPixel(rootX + 2, rowY(2)), ColorToRGB(tv->Color()));
}

TEST_F(TreeViewTest, AssignCopiesStructureAndProperties) {
    TTreeNode* a = tv->Items()->Add(nullptr, "A");
    TTreeNode* a1 = tv->Items()->AddChild(a, "A1");
    a1->SetImageIndex(3);
    a->SetExpanded(true);
    TTreeView copy(form);
    copy.Items()->Assign(tv->Items());
    EXPECT_EQ(Outline(copy), Outline(*tv));
    EXPECT_EQ(copy.Items()->Item(1)->ImageIndex(), 3);
    EXPECT_TRUE(copy.Items()->Item(0)->Expanded());
    // The nodes are new ones that belong to the copy, not shared with the source tree.
    EXPECT_EQ(copy.Items()->Item(1)->TreeView(), &copy);
}

}  // namespace
}  // namespace kvt
