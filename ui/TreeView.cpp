/*
 * Keeps a tree of text nodes and shows it as rows of equal height that can be selected, expanded
 * and edited. Nodes hold their children and a parent pointer, while the node collection owns the
 * roots, does the linking and unlinking, and keeps a flat index that is rebuilt on demand.
 * Structural changes go through the collection, which marks the index stale and notifies the view
 * unless an update block is open. The view owns the collection, holds the selected and the edited
 * node as plain pointers, and must hear of a deletion before the node is unlinked. Painting, hit
 * testing and keyboard movement all walk the nodes with GetNextVisible, so they agree on which
 * rows exist.
 */
#include "ui/TreeView.h"

#include <algorithm>

#include "ui/Canvas.h"
#include "ui/ImageList.h"
#include "ui/UpdateBlock.h"
#include "ui/Utf8Chars.h"

namespace kvt {

// ---- TTreeNode --------------------------------------------------------------------------------

const TClassInfo& TTreeNode::StaticClassInfo() {
    static const TClassInfo info(
        "TTreeNode", &TPersistent::StaticClassInfo(),
        DescribeClass<TTreeNode>([](TClassBuilder<TTreeNode>& c) {
            c.String("Text", &TTreeNode::Text, &TTreeNode::SetText);
            c.Integer("ImageIndex", &TTreeNode::ImageIndex, &TTreeNode::SetImageIndex);
            c.Integer("SelectedIndex", &TTreeNode::SelectedIndex, &TTreeNode::SetSelectedIndex);
            c.Integer("StateIndex", &TTreeNode::StateIndex, &TTreeNode::SetStateIndex);
            c.Boolean("Expanded", &TTreeNode::Expanded, &TTreeNode::SetExpanded);
        }));
    return info;
}

TTreeNode::TTreeNode(TTreeNodes* owner) : FOwner(owner) {}

TTreeNode::~TTreeNode() {
    // A node owns its children, so deleting one frees the whole subtree. No deletion handler runs
    // on this path; TTreeNodes::Delete is the one that calls them.
    for (TTreeNode* child : FChildren) delete child;
}

void TTreeNode::Changed() {
    if (TCustomTreeView* tv = TreeView()) tv->NodesChanged();
}

void TTreeNode::SetText(const std::string& text) {
    if (text == FText) return;
    FText = text;
    Changed();
}

void TTreeNode::SetImageIndex(int i) {
    if (i == FImageIndex) return;
    FImageIndex = i;
    Changed();
}

void TTreeNode::SetSelectedIndex(int i) {
    if (i == FSelectedIndex) return;
    FSelectedIndex = i;
    Changed();
}

void TTreeNode::SetStateIndex(int i) {
    if (i == FStateIndex) return;
    FStateIndex = i;
    Changed();
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count())
        throw ETreeViewError("List index out of bounds (" + std::to_string(index) + ")");
    return FChildren[static_cast<std::size_t>(index)];
}

int TTreeNode::Index() const {
    // A root has no parent, so its siblings are the collection's roots.
    const auto& list = FParent ? FParent->FChildren : FOwner->FRoots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Position in the depth-first order of the whole tree, collapsed nodes included. The index may be
// stale after a change and is brought up to date first.
int TTreeNode::AbsoluteIndex() const {
    FOwner->RebuildIndex();
    auto it = std::find(FOwner->FIndex.begin(), FOwner->FIndex.end(), this);
    return it == FOwner->FIndex.end() ? -1 : static_cast<int>(it - FOwner->FIndex.begin());
}

// Counts the ancestors, so a root has level 0.
int TTreeNode::Level() const {
    int level = 0;
    for (const TTreeNode* p = FParent; p; p = p->FParent) ++level;
    return level;
}

// Strict: a node is not a child of itself. ExpansionChanged relies on this, so collapsing the
// selected node leaves the selection alone.
bool TTreeNode::IsChildOf(const TTreeNode* ancestor) const {
    for (const TTreeNode* p = FParent; p; p = p->FParent)
        if (p == ancestor) return true;
    return false;
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& list = FParent ? FParent->FChildren : FOwner->FRoots;
    int i = Index();
    return i >= 0 && i + 1 < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i + 1)] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const auto& list = FParent ? FParent->FChildren : FOwner->FRoots;
    int i = Index();
    return i > 0 ? list[static_cast<std::size_t>(i - 1)] : nullptr;
}

// Depth-first successor whether or not nodes are expanded: the first child, else the next sibling
// of the nearest ancestor-or-self that has one. After the last node of the tree it returns null.
TTreeNode* TTreeNode::GetNext() const {
    if (!FChildren.empty()) return FChildren.front();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* s = n->GetNextSibling()) return s;
    return nullptr;
}

// The reverse of GetNext: the previous sibling's last descendant, or the parent when there is no
// previous sibling. For the first root that is null.
TTreeNode* TTreeNode::GetPrev() const {
    TTreeNode* prev = GetPrevSibling();
    if (!prev) return FParent;
    while (!prev->FChildren.empty()) prev = prev->FChildren.back();
    return prev;
}

// Only the ancestors count; the node's own expanded state affects its children, not itself.
bool TTreeNode::IsVisible() const {
    for (const TTreeNode* p = FParent; p; p = p->FParent)
        if (!p->FExpanded) return false;
    return true;
}

// Like GetNext, but it skips the children of collapsed nodes. It expects to start from a visible
// node: from inside a collapsed branch it would return siblings that are hidden as well.
TTreeNode* TTreeNode::GetNextVisible() const {
    if (FExpanded && !FChildren.empty()) return FChildren.front();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* s = n->GetNextSibling()) return s;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
    TTreeNode* prev = GetPrevSibling();
    if (!prev) return FParent;
    while (prev->FExpanded && !prev->FChildren.empty()) prev = prev->FChildren.back();
    return prev;
}

void TTreeNode::SetExpanded(bool value) {
    if (value == FExpanded) return;
    TCustomTreeView* tv = TreeView();
    // The handlers can veto before anything changes, so FExpanded and the drawn state stay as they
    // were after a refusal.
    if (tv && !tv->CanChangeExpansion(this, value)) return;
    FExpanded = value;
    if (tv) tv->ExpansionChanged(this, value);
}

// The children are read after this node has expanded, so nodes that an OnExpanding handler adds
// are expanded too. Looping over a copy keeps the iteration valid when a handler adds more on the
// way.
void TTreeNode::Expand(bool recurse) {
    SetExpanded(true);
    if (recurse)
        for (TTreeNode* c : std::vector<TTreeNode*>(FChildren)) c->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
    SetExpanded(false);
    if (recurse)
        for (TTreeNode* c : std::vector<TTreeNode*>(FChildren)) c->Collapse(true);
}

bool TTreeNode::Selected() const {
    TCustomTreeView* tv = TreeView();
    return tv && tv->Selected() == this;
}

// Passing false clears the selection only if this node holds it; another node's selection is left
// alone.
void TTreeNode::SetSelected(bool value) {
    TCustomTreeView* tv = TreeView();
    if (!tv) return;
    if (value)
        tv->SetSelected(this);
    else if (tv->Selected() == this)
        tv->SetSelected(nullptr);
}

bool TTreeNode::EditText() {
    TCustomTreeView* tv = TreeView();
    return tv && tv->BeginEdit(this);
}

void TTreeNode::EndEdit(bool cancel) {
    TCustomTreeView* tv = TreeView();
    // The parameter here means cancel while the view's means accept, hence the negation.
    if (tv && tv->EditingNode() == this) tv->EndEdit(!cancel);
}

void TTreeNode::MoveTo(TTreeNode* destination, TNodeAttachMode mode) {
    if (destination == this) return;
    // Moving a node under its own descendant would cut the branch off from the roots and close it
    // into a loop.
    if (destination && (destination->FOwner != FOwner || destination->IsChildOf(this)))
        throw ETreeViewError("Cannot move a node into itself or into another tree");
    // Detached before the new position is worked out, so the index refers to the list without the
    // node. Moving A before C in A, B, C leaves B, C, finds C at 1 and gives B, A, C.
    FOwner->Detach(this);
    FOwner->Attach(this, destination, mode);
    FOwner->StructureChanged();
}

void TTreeNode::Delete() {
    FOwner->Delete(this);
}

void TTreeNode::DeleteChildren() {
    // The update block holds back the notifications of the single deletions, so the view gets one
    // at the end.
    FOwner->BeginUpdate();
    while (!FChildren.empty()) FOwner->Delete(FChildren.back());
    FOwner->EndUpdate();
}

TCustomTreeView* TTreeNode::TreeView() const {
    return FOwner ? FOwner->Owner() : nullptr;
}

TPersistent* TTreeNode::GetOwner() const {
    return FOwner;
}

// Copies the node's own properties and its data pointer, but neither children nor the expanded
// state; TTreeNodes::Assign takes care of those two.
void TTreeNode::Assign(const TPersistent* source) {
    if (source && source->Is<TTreeNode>()) {
        const auto* s = static_cast<const TTreeNode*>(source);
        SetText(s->FText);
        FData = s->FData;
        SetImageIndex(s->FImageIndex);
        SetSelectedIndex(s->FSelectedIndex);
        SetStateIndex(s->FStateIndex);
        return;
    }
    TPersistent::Assign(source);
}

// ---- TTreeNodes -------------------------------------------------------------------------------

const TClassInfo& TTreeNodes::StaticClassInfo() {
    static const TClassInfo info("TTreeNodes", &TPersistent::StaticClassInfo(),
                                 DescribeClass<TTreeNodes>([](TClassBuilder<TTreeNodes>& c) {
                                     c.Object("Strings", &TTreeNodes::Strings, &TTreeNodes::SetStrings);
                                 }));
    return info;
}

TTreeNodes::TTreeNodes(TCustomTreeView* owner) : FOwner(owner), FLines(std::make_unique<TStringList>()) {
    // Edits to the list handed out by Strings come back through this event and rebuild the tree.
    FLines->OnChange = MakeEvent(this, &TTreeNodes::LinesChanged);
}

TTreeNodes::~TTreeNodes() {
    // The nodes are deleted directly here, so neither deletion handlers nor view notifications
    // run.
    FClearing = true;
    for (TTreeNode* n : FRoots) delete n;
    FRoots.clear();
    FIndex.clear();
}

// Rebuilds the flat list in GetNext order, and only when it is stale. A series of additions
// therefore costs one rebuild, at the next Count, Item or AbsoluteIndex.
void TTreeNodes::RebuildIndex() const {
    if (!FIndexStale) return;
    FIndex.clear();
    for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) FIndex.push_back(n);
    FIndexStale = false;
}

int TTreeNodes::Count() const {
    RebuildIndex();
    return static_cast<int>(FIndex.size());
}

TTreeNode* TTreeNodes::Item(int index) const {
    RebuildIndex();
    if (index < 0 || index >= static_cast<int>(FIndex.size()))
        throw ETreeViewError("List index out of bounds (" + std::to_string(index) + ")");
    return FIndex[static_cast<std::size_t>(index)];
}

TTreeNode* TTreeNodes::TopLevelItem(int index) const {
    if (index < 0 || index >= TopLevelCount())
        throw ETreeViewError("List index out of bounds (" + std::to_string(index) + ")");
    return FRoots[static_cast<std::size_t>(index)];
}

// Links a node that is not in any list yet. The add modes append to or head a sibling list,
// naInsert goes right before the target, and a null target means the roots. Inserting before B in
// A, B, C gives position 1. Callers must follow up with StructureChanged, since the index is not
// touched here.
void TTreeNodes::Attach(TTreeNode* node, TTreeNode* target, TNodeAttachMode mode) {
    if (target && target->FOwner != this) throw ETreeViewError("The node belongs to another tree");
    TTreeNode* parent = nullptr;
    std::size_t pos = 0;
    switch (mode) {
        case naAdd:
        case naAddFirst:
            parent = target ? target->FParent : nullptr;
            pos = mode == naAdd ? SiblingsOf(parent).size() : 0;
            break;
        case naAddChild:
        case naAddChildFirst:
            // The target is the parent here, whereas the other modes treat it as a sibling.
            parent = target;
            pos = mode == naAddChild ? SiblingsOf(parent).size() : 0;
            break;
        case naInsert:
            parent = target ? target->FParent : nullptr;
            pos = target ? static_cast<std::size_t>(target->Index()) : SiblingsOf(parent).size();
            break;
    }
    auto& list = SiblingsOf(parent);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), node);
    node->FParent = parent;
}

// Unlinks without deleting; the caller either attaches the node again or frees it.
void TTreeNodes::Detach(TTreeNode* node) {
    auto& list = SiblingsOf(node->FParent);
    list.erase(std::remove(list.begin(), list.end(), node), list.end());
    node->FParent = nullptr;
}

TTreeNode* TTreeNodes::AttachNew(TTreeNode* target, TNodeAttachMode mode, const std::string& text,
                                 void* data) {
    // Held by a unique_ptr because Attach throws for a target of another tree; the new node is
    // then freed instead of leaking.
    auto node = std::make_unique<TTreeNode>(this);
    node->FText = text;
    node->FData = data;
    Attach(node.get(), target, mode);
    StructureChanged();
    return node.release();
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
    return AttachNew(sibling, naAdd, text, nullptr);
}
TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const std::string& text) {
    return AttachNew(sibling, naAddFirst, text, nullptr);
}
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    return AttachNew(parent, naAddChild, text, nullptr);
}
TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const std::string& text) {
    return AttachNew(parent, naAddChildFirst, text, nullptr);
}
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text) {
    return AttachNew(sibling, naInsert, text, nullptr);
}
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data) {
    return AttachNew(sibling, naAdd, text, data);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
    return AttachNew(parent, naAddChild, text, data);
}

void TTreeNodes::Delete(TTreeNode* node) {
    // The FDeleting flag makes a second Delete of the same node, for instance from its own
    // deletion handler, a no-op instead of a double free.
    if (!node || node->FOwner != this || node->FDeleting) return;
    node->FDeleting = true;
    // Children go first, so the deletion handler sees each node still in its place.
    while (!node->FChildren.empty()) Delete(node->FChildren.back());
    // Called while the node is still linked, since the view looks for a sibling or parent to take
    // over the selection.
    if (FOwner) FOwner->NodeDeleting(node);
    Detach(node);
    delete node;
    StructureChanged();
}

void TTreeNodes::Clear() {
    if (FRoots.empty()) return;
    BeginUpdate();
    // While this is set, NodeDeleting drops the selection instead of moving it from node to node
    // and does not call OnChange. Deletion handlers still run for the nodes.
    FClearing = true;
    try {
        while (!FRoots.empty()) Delete(FRoots.back());
    } catch (...) {
        // A deletion handler may throw; the flag and the update count must be restored, or the
        // view would stay silent from then on.
        FClearing = false;
        EndUpdate();
        throw;
    }
    FClearing = false;
    EndUpdate();
}

void TTreeNodes::BeginUpdate() {
    ++FUpdateCount;
}

void TTreeNodes::EndUpdate() {
    // Blocks nest, and only the outermost end notifies the view. A surplus call is ignored, so the
    // count cannot go below zero.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FOwner) FOwner->NodesChanged();
}

void TTreeNodes::StructureChanged() {
    // Marked stale inside an update block too, so Count and Item are right even before the block
    // ends.
    FIndexStale = true;
    if (FOwner && FUpdateCount == 0) FOwner->NodesChanged();
}

// Writes the tree afresh into the one list the collection owns, one tab per level, so a child of a
// root becomes a line with a single leading tab. Each call refills that list, which replaces what
// an earlier caller saw in it.
TStrings* TTreeNodes::Strings() const {
    // Keeps LinesChanged from taking this refill for an edit and rebuilding the tree from it.
    FFillingLines = true;
    FLines->BeginUpdate();
    FLines->Clear();
    RebuildIndex();
    for (const TTreeNode* n : FIndex)
        FLines->Add(std::string(static_cast<std::size_t>(n->Level()), '\t') + n->Text());
    FLines->EndUpdate();
    FFillingLines = false;
    return FLines.get();
}

void TTreeNodes::SetStrings(const TStrings* lines) {
    if (lines) LoadFromLines(*lines);
}

void TTreeNodes::LinesChanged(TObject*) {
    if (FFillingLines) return;
    // Rebuilding may throw on a bad level; the list is rebuilt from a copy so it can be refilled.
    TStringList copy;
    copy.Assign(FLines.get());
    LoadFromLines(copy);
}

void TTreeNodes::LoadFromLines(const TStrings& lines) {
    // Parse everything first: a bad level leaves the tree as it was.
    struct TLine {
        int Level;
        std::string Text;
    };
    std::vector<TLine> parsed;
    // Starting at -1 forces the first line to level 0, as only previous + 1 is allowed at most.
    int previous = -1;
    for (int i = 0; i < lines.Count(); ++i) {
        std::string s = lines.Get(i);
        std::size_t n = 0;
        while (n < s.size() && (s[n] == '\t' || s[n] == ' ')) ++n;
        // Each leading tab or space counts as one level. Lines with 0, 1, 1 and 0 of them are
        // accepted; 0 followed by 2 throws, because the node between them would be absent.
        int level = static_cast<int>(n);
        if (level > previous + 1)
            throw ETreeViewError("Invalid level (" + std::to_string(level) + ") for item \"" + s.substr(n) +
                                 "\"");
        parsed.push_back({level, s.substr(n)});
        previous = level;
    }
    WithinUpdate(*this, [&] {
        Clear();
        std::vector<TTreeNode*> path;  // the last node of each level
        for (const TLine& l : parsed) {
            // Cuts the path down to the ancestors of this line. For levels 0, 1, 1, 0 named A, B,
            // C, D, the path is [A, B] when C arrives and shrinks to [A], so C goes under A; for D
            // it becomes empty and D is a root. The level check above guarantees that resize never
            // grows the path with null entries.
            path.resize(static_cast<std::size_t>(l.Level));
            TTreeNode* node = AddChild(path.empty() ? nullptr : path.back(), l.Text);
            path.push_back(node);
        }
    });
}

TPersistent* TTreeNodes::GetOwner() const {
    return FOwner;
}

void TTreeNodes::Assign(const TPersistent* source) {
    if (source && source->Is<TTreeNodes>()) {
        const auto* s = static_cast<const TTreeNodes*>(source);
        // Clearing below would otherwise empty the source before it is copied.
        if (s == this) return;
        WithinUpdate(*this, [&] {
            Clear();
            // Copy level by level, keeping each node's properties.
            std::vector<std::pair<const TTreeNode*, TTreeNode*>> stack;
            // Pushed in reverse so that the first root is popped first. With roots A and B and C
            // under A, the nodes are made in the order A, C, B, and a parent exists before its
            // children are added to it.
            for (auto it = s->FRoots.rbegin(); it != s->FRoots.rend(); ++it) stack.push_back({*it, nullptr});
            while (!stack.empty()) {
                auto [from, parent] = stack.back();
                stack.pop_back();
                TTreeNode* node = AddChild(parent, from->FText);
                node->Assign(from);
                // Set directly, so copying a tree neither asks nor tells the expansion handlers.
                node->FExpanded = from->FExpanded;
                for (auto it = from->FChildren.rbegin(); it != from->FChildren.rend(); ++it)
                    stack.push_back({*it, node});
            }
        });
        return;
    }
    // A plain string list is accepted as well, with its indentation read as levels.
    if (source && source->Is<TStrings>()) {
        LoadFromLines(*static_cast<const TStrings*>(source));
        return;
    }
    TPersistent::Assign(source);
}

// ---- TCustomTreeView --------------------------------------------------------------------------

const TClassInfo& TCustomTreeView::StaticClassInfo() {
    using V = TCustomTreeView;
    static const TClassInfo info(
        "TCustomTreeView", &TCustomControl::StaticClassInfo(), DescribeClass<V>([](TClassBuilder<V>& c) {
            c.Boolean("AutoExpand", &V::AutoExpand, &V::SetAutoExpand);
            c.Boolean("HideSelection", &V::HideSelection, &V::SetHideSelection);
            c.Object("Images", &V::Images, &V::SetImages);
            c.Integer("Indent", &V::Indent, &V::SetIndent);
            c.Object("Items", &V::Items, &V::SetItems);
            c.Boolean("ReadOnly", &V::ReadOnly, &V::SetReadOnly);
            c.Boolean("RightClickSelect", &V::RightClickSelect, &V::SetRightClickSelect);
            c.Boolean("ShowButtons", &V::ShowButtons, &V::SetShowButtons);
            c.Boolean("ShowLines", &V::ShowLines, &V::SetShowLines);
            c.Boolean("ShowRoot", &V::ShowRoot, &V::SetShowRoot);
            c.Object("StateImages", &V::StateImages, &V::SetStateImages);
            c.Event("OnChange", "TTVChangedEvent", &V::OnChange);
            c.Event("OnChanging", "TTVChangingEvent", &V::OnChanging);
            c.Event("OnCollapsed", "TTVExpandedEvent", &V::OnCollapsed);
            c.Event("OnCollapsing", "TTVCollapsingEvent", &V::OnCollapsing);
            // Deletion shares the event type of OnExpanded, as both pass just the view and the
            // node.
            c.Event("OnDeletion", "TTVExpandedEvent", &V::OnDeletion);
            c.Event("OnEdited", "TTVEditedEvent", &V::OnEdited);
            c.Event("OnEditing", "TTVEditingEvent", &V::OnEditing);
            c.Event("OnExpanded", "TTVExpandedEvent", &V::OnExpanded);
            c.Event("OnExpanding", "TTVExpandingEvent", &V::OnExpanding);
        }));
    return info;
}

const TClassInfo& TTreeView::StaticClassInfo() {
    // Only this class is registered as creatable; the custom base supplies the properties and
    // behaviour.
    static const TClassInfo info(
        "TTreeView", &TCustomTreeView::StaticClassInfo(),
        DescribeClass<TTreeView>([](TClassBuilder<TTreeView>& c) { c.Creatable(); }));
    return info;
}

TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TCustomControl(owner), FItems(std::make_unique<TTreeNodes>(this)) {
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    // Keeps the window colour set above instead of following the parent's.
    SetParentColor(false);
}

TCustomTreeView::~TCustomTreeView() {
    FEditing = nullptr;
    FSelected = nullptr;
    // The nodes go without deletion handlers: the view is half destroyed by now.
    FItems.reset();
}

// The one path for selection changes by mouse, keyboard or code. OnChanging may refuse, in which
// case nothing has changed yet; OnChange comes last, when selection and expansion are settled.
// Null clears the selection.
void TCustomTreeView::SetSelected(TTreeNode* node) {
    if (node && node->TreeView() != this) throw ETreeViewError("The node belongs to another tree");
    if (node == FSelected) return;
    bool allow = true;
    OnChanging(this, node, allow);
    if (!allow) return;
    // Accepts an open edit before the selection moves, so the typed text goes to the node it was
    // meant for.
    if (FEditing) EndEdit(true);
    FSelected = node;
    // A selected node is shown: its parents open.
    if (node)
        for (TTreeNode* p = node->Parent(); p; p = p->Parent()) p->SetExpanded(true);
    // The ancestors were opened above; AutoExpand opens the selected node itself as well.
    if (node && FAutoExpand) node->SetExpanded(true);
    PeerPropertyChanged("Selected");
    Invalidate();
    OnChange(this, node);
}

void TCustomTreeView::SetShowButtons(bool value) {
    if (value == FShowButtons) return;
    FShowButtons = value;
    Invalidate();
}

void TCustomTreeView::SetShowLines(bool value) {
    if (value == FShowLines) return;
    FShowLines = value;
    Invalidate();
}

void TCustomTreeView::SetShowRoot(bool value) {
    if (value == FShowRoot) return;
    FShowRoot = value;
    Invalidate();
}

void TCustomTreeView::SetHideSelection(bool value) {
    if (value == FHideSelection) return;
    FHideSelection = value;
    Invalidate();
}

void TCustomTreeView::SetIndent(int value) {
    if (value < 0) value = 0;
    if (value == FIndent) return;
    FIndent = value;
    Invalidate();
}

void TCustomTreeView::SetImages(TImageList* images) {
    if (images == FImages) return;
    if (FImages) RemoveFreeNotification(FImages);
    FImages = images;
    // Registers for the list's removal, so that Notification can clear the pointer.
    if (images) FreeNotification(images);
    Invalidate();
}

void TCustomTreeView::SetStateImages(TImageList* images) {
    if (images == FStateImages) return;
    if (FStateImages) RemoveFreeNotification(FStateImages);
    FStateImages = images;
    if (images) FreeNotification(images);
    Invalidate();
}

void TCustomTreeView::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FImages) FImages = nullptr;
    if (component == FStateImages) FStateImages = nullptr;
}

void TCustomTreeView::FullExpand() {
    // Starting from the roots is enough, since Expand(true) goes down through the children itself.
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling()) n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextSibling()) n->Collapse(true);
}

// Searches the whole tree depth first, collapsed branches included, and returns the first match.
// SameText ignores case.
TTreeNode* TCustomTreeView::FindNode(std::string_view text) const {
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNext())
        if (SameText(n->Text(), text)) return n;
    return nullptr;
}

bool TCustomTreeView::CanChangeExpansion(TTreeNode* node, bool expand) {
    // Starts as true, so without a handler the change goes ahead.
    bool allow = true;
    if (expand)
        OnExpanding(this, node, allow);
    else
        OnCollapsing(this, node, allow);
    return allow;
}

void TCustomTreeView::ExpansionChanged(TTreeNode* node, bool expanded) {
    // Collapsing hides the selection inside: the collapsed node takes it over.
    if (!expanded && FSelected && FSelected->IsChildOf(node)) SetSelected(node);
    Invalidate();
    if (expanded)
        OnExpanded(this, node);
    else
        OnCollapsed(this, node);
}

// Removes the view's references to a node about to go. Called by TTreeNodes::Delete for each node,
// children before their parent.
void TCustomTreeView::NodeDeleting(TTreeNode* node) {
    if (FEditing == node) {
        // The edit is dropped without OnEdited, since there will be no node to store the text in.
        FEditing = nullptr;
        FEditText.clear();
    }
    if (FSelected == node) {
        // The selection moves to a neighbour without asking: the node is going anyway.
        TTreeNode* next = node->GetNextSibling();
        if (!next) next = node->GetPrevSibling();
        if (!next) next = node->Parent();
        // When a whole branch goes, the parent is already marked and cannot take the selection.
        // With C1 and C2 under a deleted P and C2 selected, the selection passes to C1 and then
        // becomes null.
        if (next && next->FDeleting) next = nullptr;
        FSelected = next;
        if (!FItems->FClearing) OnChange(this, FSelected);
        if (FItems->FClearing) FSelected = nullptr;
    }
    if (!IsDestroying()) OnDeletion(this, node);
}

void TCustomTreeView::NodesChanged() {
    PeerPropertyChanged("Items");
    Invalidate();
}

// Starts editing in a separate buffer that KeyDown and KeyPress change; the node's text stays
// untouched until EndEdit accepts. Returns false for a foreign or null node, for a read-only view,
// or when OnEditing refuses.
bool TCustomTreeView::BeginEdit(TTreeNode* node) {
    if (!node || node->TreeView() != this || FReadOnly) return false;
    // Only one edit can be open, so the previous one is accepted first.
    if (FEditing) EndEdit(true);
    bool allow = true;
    OnEditing(this, node, allow);
    if (!allow) return false;
    FEditing = node;
    FEditText = node->Text();
    PeerPropertyChanged("Editing");
    return true;
}

void TCustomTreeView::EndEdit(bool accept) {
    TTreeNode* node = FEditing;
    if (!node) return;
    // Cleared before any handler runs, so a nested EndEdit, for instance from a handler that moves
    // the selection, finds nothing to end.
    FEditing = nullptr;
    std::string text = std::move(FEditText);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    FEditText.clear();
    PeerPropertyChanged("Editing");
    if (!accept) return;
    // The node keeps its old text while the handler runs, so it can compare and refuse.
    OnEdited(this, node, text);
    node->SetText(text);
}

// The row height shared by painting, hit testing and NodeRect. A text height of 13 gives 17; a 16
// high image needs 18 and wins.
int TCustomTreeView::ItemHeight() const {
    int h = WidgetSet().TextHeight(*Font(), "Wg") + 4;
    if (FImages) h = std::max(h, FImages->Height() + 2);
    return h;
}

TTreeNode* TCustomTreeView::GetNodeAt(int x, int y) const {
    if (y < 0 || x < 0 || x >= ClientWidth()) return nullptr;
    // The rows have equal height and start at y = 0, so with 17 per row y = 40 falls in row 2, the
    // third one. Below the last row the walk runs out and yields null.
    int row = y / ItemHeight();
    TTreeNode* n = FItems->GetFirstNode();
    for (int i = 0; n && i < row; ++i) n = n->GetNextVisible();
    return n;
}

// Counts rows down to the node. A node hidden in a collapsed branch is never met and gets the
// empty rectangle.
TRect TCustomTreeView::NodeRect(const TTreeNode* node) const {
    int row = 0;
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextVisible(), ++row)
        if (n == node) return Rect(0, row * ItemHeight(), ClientWidth(), (row + 1) * ItemHeight());
    return Rect(0, 0, 0, 0);
}

void TCustomTreeView::Paint() {
    TCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    int h = ItemHeight();
    int row = 0;
    // With HideSelection on, the highlight shows only while the view has the focus.
    bool showSelection = !FHideSelection || Focused();
    for (TTreeNode* n = FItems->GetFirstNode(); n && row * h < ClientHeight();
         n = n->GetNextVisible(), ++row) {
        // ShowRoot shifts everything by one indent to make room for the roots' boxes. With an
        // indent of 19, a node of level 1 starts at 2 + 19 * 2 = 40, or at 21 without ShowRoot.
        int x = 2 + FIndent * (n->Level() + (FShowRoot ? 1 : 0));
        TRect textRect = Rect(x, row * h, x + canvas->TextWidth(n->Text()) + 4, (row + 1) * h);
        // Set for each row, since a highlighted row changes the canvas font's colour.
        canvas->SetFont(Font());
        if (n == FSelected && showSelection) {
            canvas->Brush()->SetColor(clHighlight);
            canvas->Font()->SetColor(clHighlightText);
        } else {
            // The brush may still hold the highlight colour or the box colour from the row before.
            canvas->Brush()->SetColor(Color());
        }
        canvas->TextRect(textRect, x + 2, row * h + 2, n->Text());
        // Without ShowRoot the roots start at x = 2 and have no room for a box.
        if (FShowButtons && n->HasChildren() && (FShowRoot || n->Level() > 0)) {
            // A small box left of the text; filled while collapsed.
            int side = std::min(9, h - 2);
            // For x = 40, indent 19 and side 9 the left edge is 40 - 9 - 4 = 27, which centres the
            // box in the indent before the text.
            TRect box = Bounds(x - FIndent / 2 - side / 2, row * h + (h - side) / 2, side, side);
            canvas->Brush()->SetColor(clWindowText);
            canvas->FrameRect(box);
            if (!n->Expanded() && side > 4)
                canvas->FillRect(Rect(box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2));
        }
    }
}

void TCustomTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    TTreeNode* node = GetNodeAt(x, y);
    // A click below the last row keeps the current selection.
    if (!node) return;
    if (button == mbLeft || (button == mbRight && FRightClickSelect)) SetSelected(node);
}

bool TCustomTreeView::WantsKey(int key, TShiftState shift) const {
    // While editing, Enter and Escape end the edit rather than press the form's buttons.
    return FEditing && (key == VK_RETURN || key == VK_ESCAPE);
}

void TCustomTreeView::KeyDown(int& key, TShiftState shift) {
    if (FEditing) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            // Enter accepts the text, Escape drops it.
            EndEdit(key == VK_RETURN);
            key = 0;
        } else if (key == VK_BACK) {
            // Backspace works on decoded characters, because cutting the last byte could split a
            // multi-byte UTF-8 sequence.
            std::u32string chars = Utf8ToChars(FEditText);
            if (!chars.empty()) chars.pop_back();
            FEditText = CharsToUtf8(chars);
            key = 0;
        }
        // While editing, no key moves the selection; keys not handled above are left unconsumed
        // for others.
        return;
    }
    TTreeNode* sel = FSelected;
    // The cases only choose a new node in sel, and the change itself is made once at the end. Up
    // and down stop at the ends of the visible rows and do not wrap round.
    switch (key) {
        case VK_DOWN:
            if (!sel)
                sel = FItems->GetFirstNode();
            else if (TTreeNode* n = sel->GetNextVisible())
                sel = n;
            break;
        case VK_UP:
            if (sel)
                if (TTreeNode* n = sel->GetPrevVisible()) sel = n;
            break;
        case VK_HOME:
            sel = FItems->GetFirstNode();
            break;
        case VK_END:
            // Walks all visible rows, so sel ends on the last one, which may be deep inside an
            // expanded branch.
            for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextVisible()) sel = n;
            break;
        case VK_RIGHT:
            if (sel && sel->HasChildren()) {
                // The first press opens a collapsed node and stays on it; the next one moves to
                // its first child.
                if (!sel->Expanded())
                    sel->SetExpanded(true);
                else
                    sel = sel->GetFirstChild();
            }
            break;
        case VK_LEFT:
            if (sel) {
                // Mirrors the right key: an open node closes first, and a closed or childless one
                // passes the selection to its parent.
                if (sel->Expanded() && sel->HasChildren())
                    sel->SetExpanded(false);
                else if (sel->Parent())
                    sel = sel->Parent();
            }
            break;
        case VK_F2:
            if (sel) BeginEdit(sel);
            // Consumed even if no edit could start.
            key = 0;
            return;
        default:
            return;
    }
    // Skipped when the node is unchanged, for example at the last row; the key still counts as
    // handled.
    if (sel != FSelected) SetSelected(sel);
    key = 0;
}

void TCustomTreeView::KeyPress(char32_t& key) {
    if (FEditing) {
        // Control characters such as the ones Enter and Backspace produce are swallowed but not
        // added, as KeyDown has dealt with those keys.
        if (key >= 0x20) FEditText += CharsToUtf8(std::u32string(1, key));
        key = 0;
        return;
    }
    // Plus and minus open and close the selected node; without a selection the key is passed on
    // untouched.
    if (FSelected && (key == U'+' || key == U'-')) {
        FSelected->SetExpanded(key == U'+');
        key = 0;
    }
}

}  // namespace kvt
