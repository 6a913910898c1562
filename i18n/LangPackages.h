#pragma once
// Language packages: XML files named after a form's class, one folder per interface language.
// A package is parsed once per application and shared by every controller that opens it; it is
// parsed again only when its file changes.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "i18n/CodeConverter.h"  // TDesignType
#include "platform/XmlDom.h"

namespace kvt {

// Packages are small texts of captions; anything this large is refused before parsing.
inline constexpr std::size_t LangPackageMaxSize = 8u * 1024u * 1024u;
inline constexpr std::string_view LangPackageExt = ".Lng";

// A parsed package, read-only once built.
class TLangPackage {
  public:
    explicit TLangPackage(TXmlDocument document);

    const TXmlDocument& Document() const { return FDocument; }
    TXmlNode Root() const { return FDocument.DocumentElement(); }
    // The first element anywhere in the document (the root included) whose tag is tag; tags
    // compare exactly, as XML names do.
    TXmlNode FindElement(std::string_view tag) const;
    // The first element whose tag is tag among those carrying the attribute.
    TXmlNode FindElementWithAttribute(std::string_view tag, std::string_view attribute) const;
    // For each tag its first element, in document order.
    const std::vector<TXmlNode>& FirstElements() const { return FFirstElements; }

  private:
    TXmlDocument FDocument;
    std::unordered_map<std::string, std::vector<TXmlNode>> FByTag;
    std::vector<TXmlNode> FFirstElements;
};

// The package in the file, from the application's cache when the file is unchanged. Null when it
// cannot be read or parsed; error then holds the parser's reason.
std::shared_ptr<const TLangPackage> LoadLangPackage(const std::string& fileName, std::string& error);
// Forgets every cached package.
void ClearLangPackageCache();

// "CHS", "CHT", "ENG" for the code pages "936", "950", "437"; empty for any other.
std::string LanguageCodeOf(std::string_view codePage);
// The installation's package folder of the interface language of the profile the design type
// chooses, ending in "/"; empty when the code page has no language or the folder does not exist.
std::string GetLanguageFolder(TDesignType designType);
// Folder + name + ".Lng".
std::string LangPackageFileName(TDesignType designType, std::string_view packageName);

}  // namespace kvt
