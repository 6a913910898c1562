#pragma once
// Single message texts kept in language packages: an element named after the key carries the
// text in its attribute "Msg".

#include <string>
#include <string_view>

#include "i18n/CodeConverter.h"  // TDesignType
#include "platform/XmlDom.h"

namespace kvt {

// The node's text when it is an attribute node, else empty.
std::string AttributeText(const TXmlNode& node);
// The "Msg" text of the first element named key in the package file; defaultText when the file
// is missing, cannot be parsed or has no such text. Never raises.
std::string ReadXmlMessage(const std::string& fileName, std::string_view key, const std::string& defaultText);
// ReadXmlMessage on the package of that name in the language folder of the design type.
void ReadLangMessage(TDesignType designType, std::string_view packageName, std::string_view key,
                     std::string& text, const std::string& defaultText);

}  // namespace kvt
