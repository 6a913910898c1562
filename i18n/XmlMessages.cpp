/*
 * Looks up one message text in a language package and answers the caller's default when the lookup
 * fails. ReadLangMessage works out the file name and passes it to ReadXmlMessage, which loads the
 * package anew on each call.
 */
#include "i18n/XmlMessages.h"

#include "i18n/LangPackages.h"
#include "platform/SysUtils.h"

namespace kvt {

std::string AttributeText(const TXmlNode& node) {
    return node && node.NodeType() == TXmlNodeType::Attribute ? node.Text() : std::string();
}

std::string ReadXmlMessage(const std::string& fileName, std::string_view key,
                           const std::string& defaultText) {
    try {
        if (key.empty() || !FileExists(fileName)) return defaultText;
        std::string error;
        const auto package = LoadLangPackage(fileName, error);
        if (!package) return defaultText;
        // The key is matched as a tag name, never put into an XPath expression: a caller's key
        // cannot change what is selected.
        const TXmlNode element = package->FindElementWithAttribute(key, "Msg");
        if (!element) return defaultText;
        // A "Msg" attribute that is found is returned as it stands, even when empty; defaultText
        // stands in only for a missing one.
        for (const TXmlNode& attribute : element.AttributeNodes())
            if (attribute.Name() == "Msg") return AttributeText(attribute);
        return defaultText;
    } catch (const std::exception&) {
        return defaultText;
    }
}

void ReadLangMessage(TDesignType designType, std::string_view packageName, std::string_view key,
                     std::string& text, const std::string& defaultText) {
    // LangPackageFileName runs outside ReadXmlMessage's own handler, so its exceptions have to be
    // caught here.
    try {
        text = ReadXmlMessage(LangPackageFileName(designType, packageName), key, defaultText);
    } catch (const std::exception&) {
        text = defaultText;
    }
}

}  // namespace kvt
