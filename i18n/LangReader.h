#pragma once
// Applying a language package to a component tree: the reader walks the components, a component
// reader applies the attributes of one element to one component.

#include <memory>
#include <string>
#include <string_view>

#include "i18n/LangPackages.h"
#include "platform/Variant.h"
#include "platform/XmlDom.h"
#include "ui/Classes.h"
#include "ui/Events.h"

namespace kvt {

// The component about to be read or just read, and its element.
using TLoadComponentEvent = TEvent<TComponent*, TXmlNode>;

// What applies one element to one component.
class ILangRead {
  public:
    virtual ~ILangRead() = default;
    virtual TComponent* GetComponent() const = 0;
    virtual TXmlNode GetComponentNode() const = 0;
    virtual void SetComponent(TComponent* component) = 0;
    virtual void SetComponentNode(const TXmlNode& node) = 0;
    // An integer key selects the attribute at that position, a text key the attribute of that
    // name; any other key selects nothing.
    virtual void ReadProperty(const Variant& key) = 0;
    virtual void ReadProperties() = 0;
};

class TComponentRead : public ILangRead {
  public:
    TComponentRead(TComponent* component, const TXmlNode& componentNode);

    TComponent* GetComponent() const override { return FComponent; }
    TXmlNode GetComponentNode() const override { return FComponentNode; }
    void SetComponent(TComponent* component) override { FComponent = component; }
    void SetComponentNode(const TXmlNode& node) override { FComponentNode = node; }
    void ReadProperty(const Variant& key) override;
    void ReadProperties() override;

  protected:
    // Sets the property the attribute's name leads to; a path that reaches nothing, a missing
    // property or a value that does not fit is skipped.
    virtual void ApplyAttribute(const TXmlNode& attribute);

  private:
    TComponent* FComponent;
    TXmlNode FComponentNode;
};

// Rewriting the item lines of a combo box would lose its selection: these keep it.
class TCustomComboBoxRead : public TComponentRead {
  public:
    using TComponentRead::TComponentRead;
    void ReadProperties() override;
};

class TwwDBCustomComboBoxRead : public TComponentRead {
  public:
    using TComponentRead::TComponentRead;
    void ReadProperties() override;
};

class TReaderFactory {
  public:
    static std::shared_ptr<ILangRead> CreateReader(TComponent* component, const TXmlNode& componentNode);
};

class TLangReader {
  public:
    explicit TLangReader(std::shared_ptr<const TLangPackage> document);
    virtual ~TLangReader();
    TLangReader(const TLangReader&) = delete;
    TLangReader& operator=(const TLangReader&) = delete;

    // Applies the package to the component and everything it owns.
    virtual void ReadComponent(TComponent* component);
    // The first element anywhere in the document whose tag is name; null without a document.
    TXmlNode FindComponentNode(std::string_view name) const;
    // A line of the exclude list equals name, both trimmed, without regard to case.
    bool IsExcluded(std::string_view name) const;

    TStrings* ExcludeControls() const { return FExcludeControls.get(); }
    void SetExcludeControls(const TStrings* list);
    const std::shared_ptr<const TLangPackage>& Document() const { return FDocument; }

    TLoadComponentEvent AfterLoadComponent;
    TLoadComponentEvent BeforeLoadComponent;

  protected:
    virtual void DoBeforeLoadComponent(TComponent* component, const TXmlNode& node);
    virtual void DoAfterLoadComponent(TComponent* component, const TXmlNode& node);

  private:
    void ReadElement(TComponent* component, const TXmlNode& node);

    std::unique_ptr<TStringList> FExcludeControls;
    std::shared_ptr<const TLangPackage> FDocument;
};

}  // namespace kvt
