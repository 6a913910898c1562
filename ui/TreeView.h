#pragma once
// A tree of nodes: each node has a text, images, a pointer of the caller's and child nodes, and
// can be expanded, collapsed, selected and edited in place. The node list (TTreeNodes) counts
// every node in tree order, so "Items[n]" is the n-th node of the whole tree.
//
// In a form resource the nodes are given as lines, one node per line, each leading tab or blank
// going one level deeper:
//   Items.Strings = ( '总帐' #9'科目' #9'凭证' '报表' )

#include <memory>
#include <string>
#include <vector>

#include "ui/Classes.h"
#include "ui/Controls.h"

namespace kvt {

class TCustomTreeView;
class TImageList;
class TTreeNodes;

// A node operation the tree cannot do (a bad index, a node of another tree, a bad level).
class ETreeViewError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

class TTreeNode : public TPersistent {
    KVT_CLASS(TTreeNode)
  public:
    explicit TTreeNode(TTreeNodes* owner);
    ~TTreeNode() override;

    const std::string& Text() const { return FText; }
    void SetText(const std::string& text);
    void* Data() const { return FData; }
    void SetData(void* data) { FData = data; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int i);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int i);
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int i);

    TTreeNode* Parent() const { return FParent; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    TTreeNode* Item(int index) const;
    TTreeNode* operator[](int index) const { return Item(index); }
    bool HasChildren() const { return !FChildren.empty(); }
    // Position among its siblings.
    int Index() const;
    // Position in the whole tree's node list.
    int AbsoluteIndex() const;
    // 0 for a top-level node.
    int Level() const;
    bool IsChildOf(const TTreeNode* ancestor) const;

    TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
    TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next and previous nodes in tree order (children before the next sibling).
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    // The same, skipping the children of collapsed nodes.
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;
    // Every parent expanded.
    bool IsVisible() const;

    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool value);
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool Selected() const;
    void SetSelected(bool value);
    bool Focused() const { return Selected(); }

    // Starts the in-place editor on this node; false when the tree does not allow it.
    bool EditText();
    void EndEdit(bool cancel);
    // Moves this node (with its children) next to or under destination.
    void MoveTo(TTreeNode* destination, TNodeAttachMode mode);
    void Delete();
    void DeleteChildren();

    TTreeNodes* Owner() const { return FOwner; }
    TCustomTreeView* TreeView() const;
    TPersistent* GetOwner() const override;
    void Assign(const TPersistent* source) override;

  private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    void Changed();

    TTreeNodes* FOwner;
    TTreeNode* FParent = nullptr;
    std::vector<TTreeNode*> FChildren;
    std::string FText;
    void* FData = nullptr;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    int FStateIndex = -1;
    bool FExpanded = false;
    bool FDeleting = false;
};

class TTreeNodes : public TPersistent {
    KVT_CLASS(TTreeNodes)
  public:
    explicit TTreeNodes(TCustomTreeView* owner);
    ~TTreeNodes() override;

    // Every node of the tree, in tree order.
    int Count() const;
    TTreeNode* Item(int index) const;
    TTreeNode* operator[](int index) const { return Item(index); }
    TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
    int TopLevelCount() const { return static_cast<int>(FRoots.size()); }
    TTreeNode* TopLevelItem(int index) const;

    // A new last (first) sibling of sibling; a top-level node when sibling is nullptr.
    TTreeNode* Add(TTreeNode* sibling, const std::string& text);
    TTreeNode* AddFirst(TTreeNode* sibling, const std::string& text);
    // A new last (first) child of parent; a top-level node when parent is nullptr.
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildFirst(TTreeNode* parent, const std::string& text);
    // A new node in front of sibling; the last top-level node when sibling is nullptr.
    TTreeNode* Insert(TTreeNode* sibling, const std::string& text);
    TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, void* data);
    TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
    void Delete(TTreeNode* node);
    void Clear();

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

    // The nodes as indented lines (a tab per level), and back; see the top of this file.
    TStrings* Strings() const;
    void SetStrings(const TStrings* lines);
    void LoadFromLines(const TStrings& lines);

    TCustomTreeView* Owner() const { return FOwner; }
    TPersistent* GetOwner() const override;
    void Assign(const TPersistent* source) override;

  private:
    friend class TTreeNode;
    friend class TCustomTreeView;
    TTreeNode* AttachNew(TTreeNode* target, TNodeAttachMode mode, const std::string& text, void* data);
    void Attach(TTreeNode* node, TTreeNode* target, TNodeAttachMode mode);
    void Detach(TTreeNode* node);
    std::vector<TTreeNode*>& SiblingsOf(TTreeNode* parent) { return parent ? parent->FChildren : FRoots; }
    void StructureChanged();
    void RebuildIndex() const;
    void LinesChanged(TObject* sender);

    TCustomTreeView* FOwner;
    std::vector<TTreeNode*> FRoots;
    mutable std::vector<TTreeNode*> FIndex;  // every node in tree order, rebuilt when stale
    mutable bool FIndexStale = false;
    int FUpdateCount = 0;
    bool FClearing = false;
    std::unique_ptr<TStringList> FLines;  // the view behind Strings()
    mutable bool FFillingLines = false;
};

using TTVChangedEvent = TEvent<TObject*, TTreeNode*>;
using TTVChangingEvent = TEvent<TObject*, TTreeNode*, bool& /*AllowChange*/>;
using TTVExpandingEvent = TEvent<TObject*, TTreeNode*, bool& /*AllowExpansion*/>;
using TTVCollapsingEvent = TEvent<TObject*, TTreeNode*, bool& /*AllowCollapse*/>;
using TTVExpandedEvent = TEvent<TObject*, TTreeNode*>;
using TTVEditingEvent = TEvent<TObject*, TTreeNode*, bool& /*AllowEdit*/>;
using TTVEditedEvent = TEvent<TObject*, TTreeNode*, std::string& /*S*/>;

class TCustomTreeView : public TCustomControl {
    KVT_CLASS(TCustomTreeView)
  public:
    explicit TCustomTreeView(TComponent* owner);
    ~TCustomTreeView() override;

    TTreeNodes* Items() const { return FItems.get(); }
    void SetItems(TTreeNodes* items) { FItems->Assign(items); }
    // The selected node; selecting runs OnChanging (which may refuse) and then OnChange.
    TTreeNode* Selected() const { return FSelected; }
    void SetSelected(TTreeNode* node);
    TTreeNode* TopItem() const { return FItems->GetFirstNode(); }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool value);
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool AutoExpand() const { return FAutoExpand; }
    void SetAutoExpand(bool value) { FAutoExpand = value; }
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool value) { FRightClickSelect = value; }
    int Indent() const { return FIndent; }
    void SetIndent(int value);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);
    TImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TImageList* images);

    void FullExpand();
    void FullCollapse();
    // The first node (in tree order) whose text is text, without regard to case, or nullptr.
    TTreeNode* FindNode(std::string_view text) const;

    // In-place editing: Begin checks ReadOnly and OnEditing; End raises OnEdited with the new
    // text, which the handler may change, and stores what it returns.
    bool IsEditing() const { return FEditing != nullptr; }
    TTreeNode* EditingNode() const { return FEditing; }
    const std::string& EditText() const { return FEditText; }
    void SetEditText(const std::string& text) { FEditText = text; }
    bool BeginEdit(TTreeNode* node);
    void EndEdit(bool accept);

    // Headless geometry: one row of ItemHeight per visible node, from the top.
    int ItemHeight() const;
    // The visible node on row y (client coordinates), or nullptr.
    TTreeNode* GetNodeAt(int x, int y) const;
    TRect NodeRect(const TTreeNode* node) const;

    // Headless drawing: a row per visible node, its text indented by level, the selected row
    // highlighted (unless HideSelection and the view is not focused).
    void Paint() override;

    bool WantsChars() const override { return FEditing != nullptr; }
    bool WantsKey(int key, TShiftState shift) const override;

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;
    TTVExpandedEvent OnDeletion;

    void Notification(TComponent* component, TOperation operation) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

  private:
    friend class TTreeNode;
    friend class TTreeNodes;
    // Runs the expanding/collapsing handlers; false when refused.
    bool CanChangeExpansion(TTreeNode* node, bool expand);
    void ExpansionChanged(TTreeNode* node, bool expanded);
    void NodeDeleting(TTreeNode* node);
    void NodesChanged();

    std::unique_ptr<TTreeNodes> FItems;
    TTreeNode* FSelected = nullptr;
    TTreeNode* FEditing = nullptr;
    std::string FEditText;
    bool FReadOnly = false;
    bool FShowButtons = true;
    bool FShowLines = true;
    bool FShowRoot = true;
    bool FHideSelection = true;
    bool FAutoExpand = false;
    bool FRightClickSelect = false;
    int FIndent = 19;
    TImageList* FImages = nullptr;
    TImageList* FStateImages = nullptr;
};

class TTreeView : public TCustomTreeView {
    KVT_CLASS(TTreeView)
  public:
    explicit TTreeView(TComponent* owner) : TCustomTreeView(owner) {}
};

}  // namespace kvt
