/*
 * Applies a parsed package to a component and, recursively, to what it owns. TLangReader looks up
 * the element named after each component, raises the load events around it and asks TReaderFactory
 * for a reader suited to the component's class; that reader passes attribute names and texts to
 * ApplyLangProperty. Forms and data modules also take the root element's attributes. A component
 * that has no element is passed over, but its children are still visited.
 */
#include "i18n/LangReader.h"

#include <unordered_map>
#include <vector>

#include "config/PropAccess.h"
#include "i18n/LangPropertyPath.h"
#include "platform/SysUtils.h"
#include "ui/Forms.h"

namespace kvt {

namespace {

// Classes from outside the toolkit (the data-aware combo box, data modules) are known to us
// only by name, so kinds are told by the class chain's names, once per class.
enum TClassKind : unsigned { ckDataModule = 1, ckComboBox = 2, ckDBComboBox = 4 };

unsigned KindOf(const TObject* object) {
    // Each thread has its own cache, so no lock is needed. The key is the address of the class
    // info, which must therefore stay valid as long as the thread uses the cache.
    thread_local std::unordered_map<const TClassInfo*, unsigned> kinds;
    const TClassInfo* info = &object->ClassInfo();
    auto it = kinds.find(info);
    if (it != kinds.end()) return it->second;
    unsigned kind = 0;
    // The whole chain is walked and the bits add up: a class descending from both combo box names
    // gets 2 | 4 = 6.
    for (const TClassInfo* cls = info; cls; cls = cls->Parent()) {
        if (SameText(cls->Name(), "TDataModule")) kind |= ckDataModule;
        if (SameText(cls->Name(), "TCustomComboBox")) kind |= ckComboBox;
        if (SameText(cls->Name(), "TwwDBCustomComboBox")) kind |= ckDBComboBox;
    }
    kinds.emplace(info, kind);
    return kind;
}

bool IsFormOrDataModule(const TComponent* component) {
    return component->Is<TCustomForm>() || (KindOf(component) & ckDataModule) != 0;
}

template <class F>
void KeepingItemIndex(TComponent* combo, F readAll) {
    const bool hasIndex = HasProperty(combo, "ItemIndex");
    const int itemIndex = hasIndex ? GetOrdinalProperty(combo, "ItemIndex") : -1;
    readAll();
    // Written back last, so the index from before the read also overrides an ItemIndex attribute
    // in the element. The -1 that stands in for a missing property is not written.
    if (hasIndex) TrySetProperty(combo, "ItemIndex", Variant(itemIndex));
}

}  // namespace

// ---- component readers --------------------------------------------------------------------------

TComponentRead::TComponentRead(TComponent* component, const TXmlNode& componentNode)
    : FComponent(component), FComponentNode(componentNode) {}

void TComponentRead::ReadProperty(const Variant& key) {
    if (!FComponentNode) return;
    if (key.VarType() == varInteger) {
        const std::vector<TXmlNode> attributes = FComponentNode.AttributeNodes();
        const int index = key.AsInteger();
        // Positions count from 0: with three attributes, 0 to 2 select one, while 3 or -1 does
        // nothing.
        if (index >= 0 && index < static_cast<int>(attributes.size())) ApplyAttribute(attributes[index]);
        return;
    }
    if (!key.IsText()) return;
    const std::string name = key.AsString();
    for (const TXmlNode& attribute : FComponentNode.AttributeNodes())
        if (attribute.Name() == name) {
            ApplyAttribute(attribute);
            return;
        }
}

void TComponentRead::ReadProperties() {
    if (!FComponentNode) return;
    // In attribute order: a later attribute may overwrite what an earlier one set.
    for (const TXmlNode& attribute : FComponentNode.AttributeNodes()) ApplyAttribute(attribute);
}

void TComponentRead::ApplyAttribute(const TXmlNode& attribute) {
    // The result is dropped, so an attribute that cannot be applied does not stop the ones after
    // it.
    ApplyLangProperty(FComponent, attribute.Name(), attribute.Text());
}

void TCustomComboBoxRead::ReadProperties() {
    KeepingItemIndex(GetComponent(), [this] { TComponentRead::ReadProperties(); });
}

void TwwDBCustomComboBoxRead::ReadProperties() {
    KeepingItemIndex(GetComponent(), [this] { TComponentRead::ReadProperties(); });
}

std::shared_ptr<ILangRead> TReaderFactory::CreateReader(TComponent* component,
                                                        const TXmlNode& componentNode) {
    const unsigned kind = component ? KindOf(component) : 0;
    // The data-aware kind is tested first because a class may carry both combo box bits. A null
    // component has kind 0 and gets the plain reader, whose writes ApplyLangProperty turns down.
    if (kind & ckDBComboBox) return std::make_shared<TwwDBCustomComboBoxRead>(component, componentNode);
    if (kind & ckComboBox) return std::make_shared<TCustomComboBoxRead>(component, componentNode);
    return std::make_shared<TComponentRead>(component, componentNode);
}

// ---- the package reader ---------------------------------------------------------------------------

TLangReader::TLangReader(std::shared_ptr<const TLangPackage> document)
    : FExcludeControls(std::make_unique<TStringList>()), FDocument(std::move(document)) {}

TLangReader::~TLangReader() = default;

void TLangReader::SetExcludeControls(const TStrings* list) {
    if (list)
        FExcludeControls->Assign(list);
    else
        FExcludeControls->Clear();
}

TXmlNode TLangReader::FindComponentNode(std::string_view name) const {
    if (!FDocument || name.empty()) return {};
    return FDocument->FindElement(name);
}

bool TLangReader::IsExcluded(std::string_view name) const {
    const std::string wanted = Trim(name);
    for (int i = 0; i < FExcludeControls->Count(); ++i)
        if (SameText(Trim(FExcludeControls->Get(i)), wanted)) return true;
    return false;
}

void TLangReader::DoBeforeLoadComponent(TComponent* component, const TXmlNode& node) {
    BeforeLoadComponent(component, node);
}

void TLangReader::DoAfterLoadComponent(TComponent* component, const TXmlNode& node) {
    AfterLoadComponent(component, node);
}

void TLangReader::ReadElement(TComponent* component, const TXmlNode& node) {
    DoBeforeLoadComponent(component, node);
    TReaderFactory::CreateReader(component, node)->ReadProperties();
    DoAfterLoadComponent(component, node);
}

void TLangReader::ReadComponent(TComponent* component) {
    if (!component) return;
    // The root element goes first, so an element named after the form can overwrite what it set. A
    // form with both is read twice, with the load events raised each time. The exclude list is not
    // consulted for the root.
    if (FDocument && IsFormOrDataModule(component))
        if (TXmlNode root = FDocument->Root()) ReadElement(component, root);
    const std::string& name = component->Name();
    // Exclusion covers this component's own element alone; the components it owns are still read.
    if (!name.empty() && !IsExcluded(name))
        if (TXmlNode node = FindComponentNode(name)) ReadElement(component, node);
    // A copy: a handler may add components while the tree is read.
    const std::vector<TComponent*> owned = component->ComponentList();
    // The copy holds bare pointers, so a handler must not delete an owned component that is still
    // waiting its turn.
    for (TComponent* child : owned) ReadComponent(child);
}

}  // namespace kvt
