#pragma once
// XML documents with XPath selection. Text in and out of nodes is UTF-8; a whole document is
// read from and written to bytes in the encoding its declaration names (GB2312, GBK, Big5,
// UTF-8, UTF-16 with byte-order mark ...).
//
// Parsing is safe for outside input: nothing is fetched from the network, external entities and
// external DTDs are never read (a reference to one stays unexpanded), entity expansion is bounded
// and documents beyond a size limit are refused. Entities declared in the document's own DTD
// subset expand as usual.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvt {

// Misuse of the DOM: an invalid XPath expression, a node from another document, a missing node.
class EXmlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TXmlParseError {
    int ErrorCode = 0;  // 0: no error
    int Line = 0;       // 1-based; 0 when the failure is not at a place in the text
    int Column = 0;
    std::string Reason;
    // "line 3, column 7: <reason>", or the reason alone without a place.
    std::string Text() const;
};

enum class TXmlNodeType {
    Element,
    Attribute,
    Text,
    CData,
    EntityReference,
    ProcessingInstruction,
    Comment,
    Document,
    DocumentType,
    Other
};

struct TXmlDocumentData;

// A node handle. It keeps its document alive; a default-constructed handle is null.
class TXmlNode {
  public:
    TXmlNode() = default;

    bool IsNull() const { return FNode == nullptr; }
    explicit operator bool() const { return FNode != nullptr; }
    bool operator==(const TXmlNode& other) const { return FNode == other.FNode; }

    TXmlNodeType NodeType() const;
    // Tag or attribute name with its prefix; "#text", "#comment", "#document" ... for the others.
    std::string Name() const;
    // Text content: of an element all descendant text, of an attribute its value.
    std::string Text() const;
    // Replaces the content by one text node (of an attribute: its value). The text is literal.
    void SetText(std::string_view text);

    // Attributes of an element; on other nodes reads give nothing and writes throw EXmlError.
    bool HasAttribute(std::string_view name) const;
    std::string GetAttribute(std::string_view name) const;  // empty when missing
    void SetAttribute(std::string_view name, std::string_view value);
    bool RemoveAttribute(std::string_view name);
    std::vector<std::pair<std::string, std::string>> Attributes() const;  // in document order
    std::vector<TXmlNode> AttributeNodes() const;

    TXmlNode ParentNode() const;  // of an attribute: its element
    TXmlNode FirstChild() const;
    TXmlNode NextSibling() const;
    std::vector<TXmlNode> ChildNodes() const;     // every kind, in order
    std::vector<TXmlNode> ChildElements() const;  // elements only

    // Appends a node of the same document as last child (moving it when it sits elsewhere).
    // Returns the appended node. A node of another document throws EXmlError.
    TXmlNode AppendChild(const TXmlNode& child);
    // Detaches a child; the node stays usable and can be appended again.
    TXmlNode RemoveChild(const TXmlNode& child);

    // XPath from this node. No match: a null node / an empty list. An invalid expression, or one
    // that does not give nodes, throws EXmlError.
    TXmlNode SelectSingleNode(std::string_view xpath) const;
    std::vector<TXmlNode> SelectNodes(std::string_view xpath) const;

    // Markup of the node and its descendants, UTF-8, without declaration.
    std::string Xml() const;

  private:
    friend class TXmlDocument;
    TXmlNode(std::shared_ptr<TXmlDocumentData> doc, void* node) : FDoc(std::move(doc)), FNode(node) {}
    void* CheckedElement(const char* operation) const;

    std::shared_ptr<TXmlDocumentData> FDoc;
    void* FNode = nullptr;  // the parser's node
};

class TXmlDocument {
  public:
    static constexpr std::size_t DefaultMaxSize = 64u * 1024u * 1024u;
    static constexpr std::size_t MaxExpandedEntityText = 1000000;

    TXmlDocument();  // empty: no root element

    // Parses bytes in the encoding the text declares (UTF-8 without declaration or mark).
    // On failure the document is left empty, ParseError() tells why and the result is False.
    bool LoadXml(std::string_view bytes);
    // Parses UTF-8 text whatever encoding its declaration names (text from memory); the
    // declared encoding is still the one Xml() writes.
    bool LoadXmlUtf8(std::string_view text);
    bool Load(const std::string& fileName);
    const TXmlParseError& ParseError() const { return FParseError; }

    // Largest document Load and LoadXml accept, in bytes.
    std::size_t MaxSize() const { return FMaxSize; }
    void SetMaxSize(std::size_t bytes) { FMaxSize = bytes; }
    // Off (default): blank text between elements is dropped on parse.
    bool PreserveWhiteSpace() const { return FPreserveWhiteSpace; }
    void SetPreserveWhiteSpace(bool value) { FPreserveWhiteSpace = value; }

    TXmlNode DocumentElement() const;
    // The document node itself (parent of the root element).
    TXmlNode DocumentNode() const;
    TXmlNode CreateElement(std::string_view name);
    TXmlNode CreateTextNode(std::string_view text);
    // Appends to the document: an element becomes the root when there is none; a second root
    // element throws EXmlError.
    TXmlNode AppendChild(const TXmlNode& child);

    TXmlNode SelectSingleNode(std::string_view xpath) const;
    std::vector<TXmlNode> SelectNodes(std::string_view xpath) const;

    // Encoding the declaration names ("" without one; written as UTF-8).
    std::string Encoding() const;
    void SetEncoding(std::string_view encoding);
    // The whole document as bytes in its declared encoding, with its declaration. Characters the
    // encoding lacks are written as character references, so nothing is lost.
    std::string Xml() const;
    // The whole document as UTF-8, its declaration naming UTF-8.
    std::string XmlText() const;
    // Writes Xml() to the file. False when it cannot be written.
    bool Save(const std::string& fileName) const;

  private:
    friend class TXmlNode;
    static TXmlNode AppendChildTo(const std::shared_ptr<TXmlDocumentData>& data, const TXmlNode& child);
    bool Parse(std::string_view bytes, const char* forcedEncoding, const std::string& url);

    std::shared_ptr<TXmlDocumentData> FData;
    TXmlParseError FParseError;
    std::size_t FMaxSize = DefaultMaxSize;
    bool FPreserveWhiteSpace = false;
};

}  // namespace kvt
