/*
 * Wraps the libxml2 tree in handles that pair a raw node pointer with shared ownership of the
 * document data, so a tree outlives its document object while a handle to it remains. Loading
 * starts from a fresh empty document, parses bytes held in memory, expands the DTD's own entities
 * within a budget, and installs the new tree as the last step; a failed load leaves the empty
 * document and a reason in FParseError. Nodes created or taken out are listed in Detached instead
 * of being freed at once. Queries pass through Select and output through SaveWith, both working on
 * raw nodes.
 */
#include "platform/XmlDom.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace kvt {

// The parser's document, and nodes taken out of its tree: they stay valid while any handle
// lives and are freed with the document.
struct TXmlDocumentData {
    xmlDocPtr Doc = nullptr;
    // Filled by CreateElement, CreateTextNode, SetText, RemoveChild and RemoveAttribute. Being a
    // set, it holds one entry for a node that is removed, appended and removed again.
    std::set<xmlNodePtr> Detached;

    // Takes ownership of doc. Copying is deleted because two owners would free the same tree.
    explicit TXmlDocumentData(xmlDocPtr doc) : Doc(doc) {}
    TXmlDocumentData(const TXmlDocumentData&) = delete;
    TXmlDocumentData& operator=(const TXmlDocumentData&) = delete;
    ~TXmlDocumentData() {
        for (xmlNodePtr n : Detached)
            if (n->parent == nullptr) xmlFreeNode(n);
        // The document goes last: freeing a node looks up the document's string dictionary to tell
        // shared names from names the node owns.
        xmlFreeDoc(Doc);
    }
};

namespace {

namespace fs = std::filesystem;

// The result points into s, so s must be a named string that outlives the call using it. Callers
// holding a string_view copy it first, since a view need not end in a zero byte. The library reads
// up to the first zero byte.
const xmlChar* X(const std::string& s) {
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

// Copies the text and leaves ownership with the library; a null pointer becomes an empty string.
// Use Take where the caller must free the source.
std::string S(const xmlChar* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// Takes ownership of a string the parser allocated.
std::string Take(xmlChar* s) {
    std::string r = S(s);
    if (s) xmlFree(s);
    return r;
}

// The library ends its messages with a line feed, which would break the one-line texts built from
// them. A null message gives an empty string.
std::string TrimmedMessage(const char* message) {
    std::string m = message ? message : "";
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r' || m.back() == ' ')) m.pop_back();
    return m;
}

// An empty document with no root element. Each load attempt begins with one, so FData is valid
// even after a failure.
std::shared_ptr<TXmlDocumentData> NewData() {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc) throw std::bad_alloc();
    return std::make_shared<TXmlDocumentData>(doc);
}

// The name as written in the markup: prefix "x" and local name "href" give "x:href". The node type
// is tested before ns is read, because other node kinds do not carry a namespace in that field.
std::string QualifiedName(const xmlNode* n) {
    std::string name = S(n->name);
    if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
        return S(n->ns->prefix) + ":" + name;
    return name;
}

// Compares the full written name, so "href" does not find "x:href". Attributes are matched by
// prefix, not by namespace address.
xmlAttrPtr FindAttribute(xmlNodePtr element, std::string_view name) {
    for (xmlAttrPtr a = element->properties; a; a = a->next)
        if (QualifiedName(reinterpret_cast<xmlNodePtr>(a)) == name) return a;
    return nullptr;
}

// Links a node as last child without the text merging the library's own append does, so every
// handle stays valid.
void LinkLast(xmlNodePtr parent, xmlNodePtr child) {
    // The child must already be unlinked: its old neighbours are not touched here and would go on
    // pointing at it. With no children yet, parent->last is null and the child becomes first and
    // last at once.
    child->parent = parent;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

// ---- Parse errors ------------------------------------------------------------------------------

struct TErrorSink {
    bool Has = false;
    TXmlParseError First;
};

// Receives the parser context as user data and finds the sink through the _private field that
// Parse sets. Warnings are dropped and the first error is kept, since later ones are often just
// consequences of it.
void CollectParseError(void* userData, xmlErrorPtr error) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    if (!ctxt || !ctxt->_private || !error || error->level < XML_ERR_ERROR) return;
    auto* sink = static_cast<TErrorSink*>(ctxt->_private);
    if (sink->Has) return;
    sink->Has = true;
    sink->First.ErrorCode = error->code;
    sink->First.Line = error->line;
    // For parser errors the library puts the column in int2.
    sink->First.Column = error->int2;
    sink->First.Reason = TrimmedMessage(error->message);
}

// Errors raised without a parser context (encoders, output) would go to the standard error
// stream; while the guard lives they go to the sink instead.
void CollectLooseError(void* userData, xmlErrorPtr error) {
    auto* sink = static_cast<TErrorSink*>(userData);
    if (!sink || !error || error->level < XML_ERR_ERROR || sink->Has) return;
    sink->Has = true;
    sink->First.ErrorCode = error->code;
    sink->First.Line = error->line;
    sink->First.Column = error->int2;
    sink->First.Reason = TrimmedMessage(error->message);
}

// Swallows the library's printf-style messages, which go to standard error by default.
void DiscardGenericError(void*, const char*, ...) {}

class TErrorGuard {
  public:
    // Remembers the handlers in force before replacing them, so guards can nest and a host
    // program's own handlers come back afterwards. The sink must outlive the guard, so declare it
    // first.
    explicit TErrorGuard(TErrorSink* sink)
        : FStructured(xmlStructuredError),
          FStructuredContext(xmlStructuredErrorContext),
          FGeneric(xmlGenericError),
          FGenericContext(xmlGenericErrorContext) {
        xmlSetStructuredErrorFunc(sink, CollectLooseError);
        xmlSetGenericErrorFunc(nullptr, DiscardGenericError);
    }
    ~TErrorGuard() {
        xmlSetStructuredErrorFunc(FStructuredContext, FStructured);
        xmlSetGenericErrorFunc(FGenericContext, FGeneric);
    }
    TErrorGuard(const TErrorGuard&) = delete;
    TErrorGuard& operator=(const TErrorGuard&) = delete;

  private:
    xmlStructuredErrorFunc FStructured;
    void* FStructuredContext;
    xmlGenericErrorFunc FGeneric;
    void* FGenericContext;
};

// ---- Entity expansion ----------------------------------------------------------------------------
//
// The parser keeps references to declared entities as reference nodes (it never substitutes, so it
// never reads an external entity). References to entities of the document's own DTD subset are
// replaced here by their content, within a budget, so a small document cannot expand to gigabytes.
// References to external or undeclared entities stay as they are.

class TEntityExpander {
  public:
    // The budget is one total for the whole document, shared by element content and attribute
    // values. It counts one unit per node plus the bytes of its text.
    TEntityExpander(xmlDocPtr doc, std::size_t budget) : FDoc(doc), FBudget(budget) {}

    // Walks the children in document order, replaces references in place and descends into
    // elements. Returns false once the depth or the budget is exceeded; the tree is then half
    // expanded and Parse discards it. It has to run before any handle exists, because it frees
    // reference nodes and merges text nodes.
    bool ExpandChildren(xmlNodePtr parent, int depth) {
        // Depth grows with nested elements, not with references that expand to further references
        // at one level. Those chains are stopped by the budget, as each replacement costs at least
        // one unit.
        if (depth > MaxDepth) return Fail();
        for (xmlNodePtr cur = parent->children; cur;) {
            if (cur->type == XML_ENTITY_REF_NODE) {
                xmlEntityPtr ent = xmlGetDocEntity(FDoc, cur->name);
                // Keeps the reference node when the entity is undeclared or is not an internal
                // general one. Nothing is charged for it.
                if (!ent || ent->etype != XML_INTERNAL_GENERAL_ENTITY) {
                    cur = cur->next;
                    continue;
                }
                xmlNodePtr copy = nullptr;
                // Prefers a copy of the entity's parsed nodes, which may contain elements. Without
                // them the stored text is turned into text and reference nodes. Either way the
                // entity keeps its own content for the next reference.
                if (ent->children)
                    copy = xmlDocCopyNodeList(FDoc, ent->children);
                else if (ent->content)
                    copy = xmlStringGetNodeList(FDoc, ent->content);
                // Charged before the copy is linked in, so on failure the copy is still loose and
                // is freed here. An entity "abc" costs 5: one for the reference, one for the text
                // node and three for its bytes.
                if (!Charge(1 + Weight(copy))) {
                    xmlFreeNodeList(copy);
                    return false;
                }
                // Taken before ReplaceByList frees cur.
                xmlNodePtr next = cur->next;
                ReplaceByList(parent, cur, copy);
                cur = copy ? copy : next;  // look again at what came in: it may hold references
                continue;
            }
            if (cur->type == XML_ELEMENT_NODE &&
                (!ExpandAttributes(cur, depth) || !ExpandChildren(cur, depth + 1)))
                return false;
            cur = cur->next;
        }
        // Runs after the loop, when all references at this level are settled, so the pieces on
        // both sides of each replacement are present.
        MergeTexts(parent);
        return true;
    }

    bool Overflowed() const { return FOverflow; }

  private:
    static constexpr int MaxDepth = 512;

    bool Fail() {
        FOverflow = true;
        return false;
    }
    bool Charge(std::size_t n) {
        // Compares before subtracting because the unsigned budget would wrap around. With 10 left,
        // a charge of 6 leaves 4, and a following charge of 5 fails and leaves the 4 untouched.
        if (n > FBudget) return Fail();
        FBudget -= n;
        return true;
    }

    // Text pieces around an expanded reference become one text node, as if the parser had read
    // the replacement in place.
    static void MergeTexts(xmlNodePtr parent) {
        // After a merge cur stays where it is, so a run "a", "b", "c" becomes "ab" and then "abc".
        // The names must match because xmlTextMerge does nothing for differing names, and the loop
        // would then never move on.
        for (xmlNodePtr cur = parent->children; cur && cur->next;) {
            if (cur->type == XML_TEXT_NODE && cur->next->type == XML_TEXT_NODE &&
                cur->name == cur->next->name)
                xmlTextMerge(cur, cur->next);
            else
                cur = cur->next;
        }
    }

    // Counts a list with everything below it. An element a with attribute b="xy" and no content
    // weighs 5: the element, the attribute, the attribute's text node and two bytes. A nested
    // reference counts 1 here; its content is charged when it is expanded in turn.
    static std::size_t Weight(xmlNodePtr list) {
        std::size_t w = 0;
        for (xmlNodePtr n = list; n; n = n->next) {
            w += 1;
            if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE || n->type == XML_COMMENT_NODE)
                w += static_cast<std::size_t>(xmlStrlen(n->content));
            if (n->type == XML_ELEMENT_NODE) {
                for (xmlAttrPtr a = n->properties; a; a = a->next) w += 1 + Weight(a->children);
                w += Weight(n->children);
            }
        }
        return w;
    }

    // Puts list where ref stood and frees ref; list may be null, and then the neighbours are
    // joined directly. The nodes are linked by hand so that text pieces are not merged on the way,
    // which would free the node from which ExpandChildren resumes.
    void ReplaceByList(xmlNodePtr parent, xmlNodePtr ref, xmlNodePtr list) {
        xmlNodePtr prev = ref->prev;
        xmlNodePtr next = ref->next;
        // Unlinking closes the gap between prev and next, and both were read beforehand. Freeing a
        // reference node leaves the entity it refers to alone.
        xmlUnlinkNode(ref);
        xmlFreeNode(ref);
        xmlNodePtr last = prev;
        for (xmlNodePtr n = list; n;) {
            xmlNodePtr following = n->next;
            n->parent = parent;
            n->prev = last;
            if (last)
                last->next = n;
            else
                parent->children = n;
            last = n;
            n = following;
        }
        // last is now the end of the inserted list, or prev if the list was empty. It is null when
        // the reference was the first child and nothing replaced it, so next becomes the first
        // child.
        if (last) {
            last->next = next;
            if (next)
                next->prev = last;
            else
                parent->last = last;
        } else {
            parent->children = next;
            if (next)
                next->prev = nullptr;
            else
                parent->last = nullptr;
        }
    }

    // Flattens an attribute's text and references into one string, following references
    // recursively. Unlike element content, nesting here does raise the depth, so an entity that
    // leads back to itself ends at MaxDepth or at the budget, whichever comes first.
    bool AppendText(xmlNodePtr list, std::string& out, int depth) {
        if (depth > MaxDepth) return Fail();
        for (xmlNodePtr n = list; n; n = n->next) {
            if (n->type == XML_TEXT_NODE) {
                std::size_t len = static_cast<std::size_t>(xmlStrlen(n->content));
                if (!Charge(len + 1)) return false;
                out += S(n->content);
            } else if (n->type == XML_ENTITY_REF_NODE) {
                if (!Charge(1)) return false;
                xmlEntityPtr ent = xmlGetDocEntity(FDoc, n->name);
                if (!ent || ent->etype != XML_INTERNAL_GENERAL_ENTITY) continue;
                if (ent->children) {
                    if (!AppendText(ent->children, out, depth + 1)) return false;
                } else if (ent->content) {
                    // These nodes are temporary and belong to this call, so they are freed before
                    // a failure is passed on.
                    xmlNodePtr tmp = xmlStringGetNodeList(FDoc, ent->content);
                    bool ok = AppendText(tmp, out, depth + 1);
                    xmlFreeNodeList(tmp);
                    if (!ok) return false;
                }
            }
        }
        return true;
    }

    // Rewrites only attributes that contain a reference; the others cost nothing. With n declared
    // as "ab", the value "x &n; y" becomes "x ab y" and is charged 3 + 1 + 3 + 3 = 10.
    bool ExpandAttributes(xmlNodePtr element, int depth) {
        for (xmlAttrPtr a = element->properties; a; a = a->next) {
            bool hasReference = false;
            for (xmlNodePtr c = a->children; c; c = c->next)
                if (c->type == XML_ENTITY_REF_NODE) hasReference = true;
            if (!hasReference) continue;
            std::string value;
            if (!AppendText(a->children, value, depth)) return false;
            // The new value is complete in a separate string by now, so the old nodes can go. Both
            // list ends are reset before the single text node takes their place.
            xmlFreeNodeList(a->children);
            a->children = a->last = nullptr;
            xmlNodePtr text = xmlNewDocText(FDoc, X(value));
            text->parent = reinterpret_cast<xmlNodePtr>(a);
            a->children = a->last = text;
        }
        return true;
    }

    xmlDocPtr FDoc;
    std::size_t FBudget;
    bool FOverflow = false;
};

// ---- Encodings -----------------------------------------------------------------------------------

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The encoding named by the declaration of an 8-bit text; empty without one or with a mark.
std::string DeclaredEncoding(std::string_view bytes) {
    if (bytes.size() >= 2 &&
        ((static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF) ||
         (static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)))
        return {};
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // The declaration must be the very first thing in the text, as XML requires; leading white
    // space means there is none.
    if (bytes.substr(0, 5) != "<?xml") return {};
    std::size_t end = bytes.find("?>");
    if (end == std::string_view::npos) return {};
    std::string_view decl = bytes.substr(0, end);
    std::size_t p = decl.find("encoding");
    if (p == std::string_view::npos) return {};
    // Steps over the eight letters of "encoding". White space is allowed on either side of the
    // equals sign, and the value may stand in single or double quotes, closed by the same kind.
    p += 8;
    while (p < decl.size() && (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n')) ++p;
    if (p >= decl.size() || decl[p] != '=') return {};
    ++p;
    while (p < decl.size() && (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n')) ++p;
    if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\'')) return {};
    char quote = decl[p++];
    std::size_t close = decl.find(quote, p);
    if (close == std::string_view::npos) return {};
    return std::string(decl.substr(p, close - p));
}

// Ignores case, as encoding names do; an empty name gives false.
bool IsGb2312(std::string_view name) {
    std::string n;
    for (char c : name) n += LowerAscii(c);
    return n == "gb2312" || n == "gb_2312-80" || n == "csgb2312";
}

// ---- Selection -----------------------------------------------------------------------------------

struct TXPathMessage {
    std::string Text;
};

void CollectXPathError(void* userData, xmlErrorPtr error) {
    auto* m = static_cast<TXPathMessage*>(userData);
    if (m && error && m->Text.empty()) m->Text = TrimmedMessage(error->message);
}

// Evaluates relative to context and returns raw pointers into the tree, which the caller wraps in
// handles. No namespace prefixes are registered, so an expression using one other than "xml"
// fails, and a name without a prefix matches only nodes in no namespace.
std::vector<xmlNodePtr> Select(xmlDocPtr doc, xmlNodePtr context, std::string_view xpath) {
    const std::string expr(xpath);
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    if (!ctx) throw std::bad_alloc();
    TXPathMessage message;
    ctx->node = context;
    ctx->userData = &message;
    // Sends the reason for a failed expression to message, which lives on this stack frame; the
    // context is freed before the function returns.
    ctx->error = CollectXPathError;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expr), ctx);
    xmlXPathFreeContext(ctx);
    if (!result)
        throw EXmlError("Invalid XPath expression \"" + expr + "\"" +
                        (message.Text.empty() ? "" : ": " + message.Text));
    // An expression such as count(a) is valid but yields a number, so it is refused. The result is
    // freed before the throw.
    if (result->type != XPATH_NODESET) {
        xmlXPathFreeObject(result);
        throw EXmlError("XPath expression \"" + expr + "\" does not select nodes");
    }
    std::vector<xmlNodePtr> nodes;
    // The set is null when nothing matches. Namespace entries are skipped because they are not
    // tree nodes but structures owned by the result, and they vanish when it is freed below.
    if (xmlNodeSetPtr set = result->nodesetval)
        for (int i = 0; i < set->nodeNr; ++i)
            if (set->nodeTab[i] && set->nodeTab[i]->type != XML_NAMESPACE_DECL)
                nodes.push_back(set->nodeTab[i]);
    xmlXPathFreeObject(result);
    return nodes;
}

// ---- Output --------------------------------------------------------------------------------------

std::string SaveWith(const char* encoding, int options, xmlDocPtr doc, xmlNodePtr node) {
    TErrorSink sink;
    TErrorGuard guard(&sink);
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) throw std::bad_alloc();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, encoding, options);
    // The library returns null here for an encoding it does not know.
    if (!save) {
        xmlBufferFree(buffer);
        throw EXmlError(std::string("Cannot write XML in encoding ") + (encoding ? encoding : ""));
    }
    if (node)
        xmlSaveTree(save, node);
    else
        xmlSaveDoc(save, doc);
    // Closing flushes pending output into the buffer, so it must come before the buffer is read.
    xmlSaveClose(save);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                    static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return out;
}

xmlNodePtr N(void* p) {
    return static_cast<xmlNodePtr>(p);
}

// Follows the parent links upward. AppendChild uses it to prevent a cycle, which would make every
// later walk of the tree endless.
bool IsAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr node) {
    for (xmlNodePtr n = node; n; n = n->parent)
        if (n == candidate) return true;
    return false;
}

}  // namespace

// ---- TXmlParseError ------------------------------------------------------------------------------

std::string TXmlParseError::Text() const {
    if (Line > 0)
        return "line " + std::to_string(Line) + ", column " + std::to_string(Column) + ": " + Reason;
    return Reason;
}

// ---- TXmlNode ------------------------------------------------------------------------------------

TXmlNodeType TXmlNode::NodeType() const {
    if (!FNode) return TXmlNodeType::Other;
    switch (N(FNode)->type) {
        case XML_ELEMENT_NODE:
            return TXmlNodeType::Element;
        case XML_ATTRIBUTE_NODE:
            return TXmlNodeType::Attribute;
        case XML_TEXT_NODE:
            return TXmlNodeType::Text;
        case XML_CDATA_SECTION_NODE:
            return TXmlNodeType::CData;
        case XML_ENTITY_REF_NODE:
            return TXmlNodeType::EntityReference;
        case XML_PI_NODE:
            return TXmlNodeType::ProcessingInstruction;
        case XML_COMMENT_NODE:
            return TXmlNodeType::Comment;
        case XML_DOCUMENT_NODE:
            return TXmlNodeType::Document;
        case XML_DTD_NODE:
            return TXmlNodeType::DocumentType;
        default:
            return TXmlNodeType::Other;
    }
}

std::string TXmlNode::Name() const {
    if (!FNode) return {};
    xmlNodePtr n = N(FNode);
    switch (n->type) {
        case XML_TEXT_NODE:
            return "#text";
        case XML_CDATA_SECTION_NODE:
            return "#cdata-section";
        case XML_COMMENT_NODE:
            return "#comment";
        case XML_DOCUMENT_NODE:
            return "#document";
        default:
            return QualifiedName(n);
    }
}

// For an element this is the text of all its descendants joined together, so "a", a child holding
// "b", then "c" give "abc". The library allocates the result, hence Take.
std::string TXmlNode::Text() const {
    if (!FNode) return {};
    return Take(xmlNodeGetContent(N(FNode)));
}

// The text is taken literally: "&" and "<" are stored as they are and escaped on output. Which
// nodes change depends on the type; a document, reference or DTD node is refused.
void TXmlNode::SetText(std::string_view text) {
    if (!FNode) throw EXmlError("SetText on a null node");
    xmlNodePtr n = N(FNode);
    const std::string value(text);
    switch (n->type) {
        case XML_ATTRIBUTE_NODE:
            if (n->parent) {
                // Setting through the parent element updates this attribute in place, so the
                // handle stays valid. A removed attribute has no parent, and its value node is
                // replaced by hand below.
                xmlSetNsProp(n->parent, n->ns, n->name, X(value));
            } else {
                xmlFreeNodeList(n->children);
                n->children = n->last = xmlNewDocText(FDoc->Doc, X(value));
                n->children->parent = n;
            }
            return;
        case XML_ELEMENT_NODE:
            // Old children are only detached, so handles to them stay valid.
            while (xmlNodePtr c = n->children) {
                xmlUnlinkNode(c);
                FDoc->Detached.insert(c);
            }
            // An empty text leaves the element with no child at all rather than an empty text
            // node.
            if (!value.empty())
                LinkLast(n, xmlNewDocTextLen(FDoc->Doc, X(value), static_cast<int>(value.size())));
            return;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            xmlNodeSetContentLen(n, X(value), static_cast<int>(value.size()));
            return;
        default:
            throw EXmlError("Cannot set the text of node " + Name());
    }
}

// Guards the operations that change attributes. The reading methods do not use it; on a null or
// non-element node they return empty results instead of throwing.
void* TXmlNode::CheckedElement(const char* operation) const {
    if (!FNode || N(FNode)->type != XML_ELEMENT_NODE)
        throw EXmlError(std::string(operation) + " needs an element node");
    return FNode;
}

bool TXmlNode::HasAttribute(std::string_view name) const {
    return FNode && N(FNode)->type == XML_ELEMENT_NODE && FindAttribute(N(FNode), name) != nullptr;
}

std::string TXmlNode::GetAttribute(std::string_view name) const {
    if (!FNode || N(FNode)->type != XML_ELEMENT_NODE) return {};
    xmlAttrPtr a = FindAttribute(N(FNode), name);
    return a ? Take(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a))) : std::string();
}

void TXmlNode::SetAttribute(std::string_view name, std::string_view value) {
    xmlNodePtr e = N(CheckedElement("SetAttribute"));
    const std::string n(name), v(value);
    // xmlValidateName returns 0 for a valid name and accepts a colon, so prefixed names pass.
    if (xmlValidateName(X(n), 0) != 0) throw EXmlError("Invalid attribute name \"" + n + "\"");
    if (xmlAttrPtr a = FindAttribute(e, name)) {
        // Reuses the attribute's own namespace and name, so the value changes in place instead of
        // a second attribute appearing.
        xmlSetNsProp(e, a->ns, a->name, X(v));
        return;
    }
    // For a new "p:x" the library binds the prefix if it is declared in scope and otherwise keeps
    // the colon as part of the name. Both forms read back as "p:x", so FindAttribute finds them
    // again.
    if (!xmlSetProp(e, X(n), X(v))) throw EXmlError("Cannot set attribute \"" + n + "\"");
}

bool TXmlNode::RemoveAttribute(std::string_view name) {
    xmlNodePtr e = N(CheckedElement("RemoveAttribute"));
    xmlAttrPtr a = FindAttribute(e, name);
    if (!a) return false;
    xmlNodePtr node = reinterpret_cast<xmlNodePtr>(a);
    xmlUnlinkNode(node);
    // Kept rather than freed, so a handle from AttributeNodes can still read the removed
    // attribute.
    FDoc->Detached.insert(node);
    return true;
}

std::vector<std::pair<std::string, std::string>> TXmlNode::Attributes() const {
    std::vector<std::pair<std::string, std::string>> list;
    if (!FNode || N(FNode)->type != XML_ELEMENT_NODE) return list;
    // Namespace declarations read by the parser are stored apart from the properties, so xmlns
    // entries do not appear in this list.
    for (xmlAttrPtr a = N(FNode)->properties; a; a = a->next) {
        xmlNodePtr node = reinterpret_cast<xmlNodePtr>(a);
        list.emplace_back(QualifiedName(node), Take(xmlNodeGetContent(node)));
    }
    return list;
}

std::vector<TXmlNode> TXmlNode::AttributeNodes() const {
    std::vector<TXmlNode> list;
    if (!FNode || N(FNode)->type != XML_ELEMENT_NODE) return list;
    for (xmlAttrPtr a = N(FNode)->properties; a; a = a->next) list.push_back(TXmlNode(FDoc, a));
    return list;
}

// Gives the element for an attribute, the document node for the root element, and a null handle
// for a detached node.
TXmlNode TXmlNode::ParentNode() const {
    if (!FNode || !N(FNode)->parent) return {};
    return TXmlNode(FDoc, N(FNode)->parent);
}

TXmlNode TXmlNode::FirstChild() const {
    // In a reference node the children pointer leads to the entity's declaration inside the DTD,
    // not to real children, so it is treated as childless.
    if (!FNode || N(FNode)->type == XML_ENTITY_REF_NODE || !N(FNode)->children) return {};
    return TXmlNode(FDoc, N(FNode)->children);
}

TXmlNode TXmlNode::NextSibling() const {
    if (!FNode || !N(FNode)->next) return {};
    return TXmlNode(FDoc, N(FNode)->next);
}

// Returns a list made in advance, so a caller may remove or move children while going through it.
std::vector<TXmlNode> TXmlNode::ChildNodes() const {
    std::vector<TXmlNode> list;
    for (TXmlNode c = FirstChild(); c; c = c.NextSibling()) list.push_back(c);
    return list;
}

std::vector<TXmlNode> TXmlNode::ChildElements() const {
    std::vector<TXmlNode> list;
    for (TXmlNode c = FirstChild(); c; c = c.NextSibling())
        if (N(c.FNode)->type == XML_ELEMENT_NODE) list.push_back(c);
    return list;
}

// Moves the node if it already has a place in the tree; the checks all come before the first
// change, so a refused call leaves the tree as it was.
TXmlNode TXmlNode::AppendChild(const TXmlNode& child) {
    if (!FNode || !child.FNode) throw EXmlError("AppendChild with a null node");
    // Nodes are freed with their own document, so one linked into another document's tree would be
    // freed under the wrong owner.
    if (child.FDoc != FDoc) throw EXmlError("AppendChild: the node belongs to another document");
    xmlNodePtr parent = N(FNode);
    xmlNodePtr c = N(child.FNode);
    if (parent->type == XML_DOCUMENT_NODE) return TXmlDocument::AppendChildTo(FDoc, child);
    if (parent->type != XML_ELEMENT_NODE)
        throw EXmlError("AppendChild: node " + Name() + " cannot hold children");
    if (c->type == XML_ATTRIBUTE_NODE || c->type == XML_DOCUMENT_NODE || c->type == XML_DTD_NODE)
        throw EXmlError("AppendChild: node " + child.Name() + " cannot be a child");
    if (IsAncestorOrSelf(c, parent))
        throw EXmlError("AppendChild: a node cannot hold itself or its ancestor");
    xmlUnlinkNode(c);
    LinkLast(parent, c);
    return child;
}

TXmlNode TXmlNode::RemoveChild(const TXmlNode& child) {
    // An attribute's parent is the element too, so the parent test alone would accept it;
    // attributes are taken out by RemoveAttribute.
    if (!FNode || !child.FNode || N(child.FNode)->parent != N(FNode) ||
        N(child.FNode)->type == XML_ATTRIBUTE_NODE)
        throw EXmlError("RemoveChild: the node is not a child of " + Name());
    xmlNodePtr c = N(child.FNode);
    xmlUnlinkNode(c);
    FDoc->Detached.insert(c);
    return child;
}

TXmlNode TXmlNode::SelectSingleNode(std::string_view xpath) const {
    if (!FNode) throw EXmlError("SelectSingleNode on a null node");
    std::vector<xmlNodePtr> nodes = Select(FDoc->Doc, N(FNode), xpath);
    // The first node of the selection, or a null handle when nothing matches. An invalid
    // expression throws instead.
    return nodes.empty() ? TXmlNode() : TXmlNode(FDoc, nodes.front());
}

std::vector<TXmlNode> TXmlNode::SelectNodes(std::string_view xpath) const {
    if (!FNode) throw EXmlError("SelectNodes on a null node");
    std::vector<TXmlNode> list;
    for (xmlNodePtr n : Select(FDoc->Doc, N(FNode), xpath)) list.push_back(TXmlNode(FDoc, n));
    return list;
}

std::string TXmlNode::Xml() const {
    if (!FNode) return {};
    xmlNodePtr n = N(FNode);
    if (n->type == XML_DOCUMENT_NODE) return SaveWith("UTF-8", XML_SAVE_NO_DECL, FDoc->Doc, nullptr);
    std::string out = SaveWith("UTF-8", XML_SAVE_NO_DECL, FDoc->Doc, n);
    // The library writes an attribute with the space that separates it inside a tag, so " id="7""
    // becomes "id="7"".
    if (n->type == XML_ATTRIBUTE_NODE && !out.empty() && out.front() == ' ') out.erase(0, 1);
    return out;
}

// ---- TXmlDocument --------------------------------------------------------------------------------

TXmlDocument::TXmlDocument() : FData(NewData()) {}

// Shared by TXmlDocument::AppendChild and by TXmlNode::AppendChild on a document node, so both
// enforce the same rule: one root element, plus comments and processing instructions.
TXmlNode TXmlDocument::AppendChildTo(const std::shared_ptr<TXmlDocumentData>& data, const TXmlNode& child) {
    if (!child.FNode) throw EXmlError("AppendChild with a null node");
    if (child.FDoc != data) throw EXmlError("AppendChild: the node belongs to another document");
    xmlNodePtr c = N(child.FNode);
    xmlNodePtr docNode = reinterpret_cast<xmlNodePtr>(data->Doc);
    switch (c->type) {
        case XML_ELEMENT_NODE:
            // Appending the present root again is allowed and moves it behind its siblings.
            if (xmlNodePtr root = xmlDocGetRootElement(data->Doc); root && root != c)
                throw EXmlError("AppendChild: the document already has a root element");
            break;
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            break;
        default:
            throw EXmlError("AppendChild: node " + child.Name() + " cannot stand at the top of a document");
    }
    xmlUnlinkNode(c);
    LinkLast(docNode, c);
    return child;
}

bool TXmlDocument::LoadXml(std::string_view bytes) {
    return Parse(bytes, nullptr, std::string());
}

// For text already converted to UTF-8 in memory: the encoding its declaration names is ignored for
// reading but kept as the document's encoding.
bool TXmlDocument::LoadXmlUtf8(std::string_view text) {
    return Parse(text, "UTF-8", std::string());
}

bool TXmlDocument::Load(const std::string& fileName) {
    FData = NewData();
    FParseError = {};
    std::error_code ec;
    const auto size = fs::file_size(fileName, ec);
    // Checked before reading, so an oversized file is not pulled into memory. If the size cannot
    // be determined, the open below reports the reason, and Parse checks the length again in any
    // case.
    if (!ec && size > FMaxSize) {
        FParseError.ErrorCode = XML_ERR_INTERNAL_ERROR;
        FParseError.Reason = "File \"" + fileName + "\" of " + std::to_string(size) +
                             " bytes exceeds the limit of " + std::to_string(FMaxSize) + " bytes";
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        // Saved at once, since building the message could change errno. If the stream left it at
        // 0, the text for a missing file is used.
        const int err = errno;
        FParseError.ErrorCode = XML_IO_LOAD_ERROR;
        FParseError.Reason = "Cannot open file \"" + fileName + "\": " + std::strerror(err ? err : ENOENT);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes, nullptr, fileName);
}

bool TXmlDocument::Parse(std::string_view bytes, const char* forcedEncoding, const std::string& url) {
    FData = NewData();
    FParseError = {};
    // The parser takes the length as an int, so INT_MAX caps whatever FMaxSize allows.
    const std::size_t limit = std::min<std::size_t>(FMaxSize, INT_MAX);
    if (bytes.size() > limit) {
        FParseError.ErrorCode = XML_ERR_INTERNAL_ERROR;
        FParseError.Reason = "Document of " + std::to_string(bytes.size()) + " bytes exceeds the limit of " +
                             std::to_string(FMaxSize) + " bytes";
        return false;
    }
    const std::string declared = DeclaredEncoding(bytes);
    // Texts declared GB2312 are written in the wider GBK code page in practice; read them so.
    const char* encoding = forcedEncoding ? forcedEncoding : (IsGb2312(declared) ? "GBK" : nullptr);

    // Declared before the guard, so it is destroyed after the guard has put the old handlers back.
    TErrorSink sink;
    TErrorGuard guard(&sink);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) throw std::bad_alloc();
    ctxt->_private = &sink;
    ctxt->sax->serror = CollectParseError;
    // NONET forbids fetching over the network. Entity substitution is not requested, so references
    // arrive as nodes for TEntityExpander.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // Without FPreserveWhiteSpace, blank text nodes that serve as indentation are dropped.
    if (!FPreserveWhiteSpace) options |= XML_PARSE_NOBLANKS;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()),
                                      url.empty() ? nullptr : url.c_str(), encoding, options);
    const bool wellFormed = ctxt->wellFormed != 0;
    // Falls back to the context's last error when no error reached the sink.
    if (!sink.Has) {
        if (xmlErrorPtr e = xmlCtxtGetLastError(ctxt); e && e->code != XML_ERR_OK) {
            sink.Has = true;
            sink.First.ErrorCode = e->code;
            sink.First.Line = e->line;
            sink.First.Column = e->int2;
            sink.First.Reason = TrimmedMessage(e->message);
        }
    }
    xmlFreeParserCtxt(ctxt);
    if (!doc || !wellFormed) {
        if (doc) xmlFreeDoc(doc);
        FParseError = sink.Has ? sink.First
                               : TXmlParseError{XML_ERR_INTERNAL_ERROR, 0, 0, "Document is not well-formed"};
        // A failed load must not carry code 0, which stands for no error.
        if (FParseError.ErrorCode == 0) FParseError.ErrorCode = XML_ERR_INTERNAL_ERROR;
        return false;
    }
    TEntityExpander expander(doc, MaxExpandedEntityText);
    // doc is still a bare pointer at this point, so this failure path has to free it itself.
    if (!expander.ExpandChildren(reinterpret_cast<xmlNodePtr>(doc), 0)) {
        xmlFreeDoc(doc);
        FParseError.ErrorCode = XML_ERR_ENTITY_LOOP;
        FParseError.Reason =
            "Entity expansion exceeds the limit of " + std::to_string(MaxExpandedEntityText) + " characters";
        return false;
    }
    // Overriding the encoding makes the library record the override. For a text declared GB2312
    // and read as GBK the declared name is put back, so Encoding() and Xml() use "GB2312". With no
    // declaration the field becomes null and Xml() falls back to UTF-8.
    if (encoding) {
        if (doc->encoding) xmlFree(const_cast<xmlChar*>(doc->encoding));
        doc->encoding = declared.empty() ? nullptr : xmlStrdup(X(declared));
    }
    // Handles from an earlier load hold the old data and stay usable; they belong to a different
    // document from now on.
    FData = std::make_shared<TXmlDocumentData>(doc);
    return true;
}

// Gives a null handle while the document has no root element, as after a failed load.
TXmlNode TXmlDocument::DocumentElement() const {
    xmlNodePtr root = xmlDocGetRootElement(FData->Doc);
    return root ? TXmlNode(FData, root) : TXmlNode();
}

TXmlNode TXmlDocument::DocumentNode() const {
    return TXmlNode(FData, FData->Doc);
}

TXmlNode TXmlDocument::CreateElement(std::string_view name) {
    const std::string n(name);
    if (xmlValidateName(X(n), 0) != 0) throw EXmlError("Invalid element name \"" + n + "\"");
    // Creates the element without a namespace; a prefix in the name stays part of the name and is
    // not looked up.
    xmlNodePtr node = xmlNewDocNode(FData->Doc, nullptr, X(n), nullptr);
    if (!node) throw std::bad_alloc();
    // Listed as detached from the start, so an element that is never appended is still released
    // with the document.
    FData->Detached.insert(node);
    return TXmlNode(FData, node);
}

TXmlNode TXmlDocument::CreateTextNode(std::string_view text) {
    // Passes the length along with the pointer, so the view needs no closing zero byte.
    xmlNodePtr node = xmlNewDocTextLen(FData->Doc, reinterpret_cast<const xmlChar*>(text.data()),
                                       static_cast<int>(text.size()));
    if (!node) throw std::bad_alloc();
    FData->Detached.insert(node);
    return TXmlNode(FData, node);
}

TXmlNode TXmlDocument::AppendChild(const TXmlNode& child) {
    return AppendChildTo(FData, child);
}

// The context is the document node, so a relative path starts at the top: "a/b" finds b under a
// root element a.
TXmlNode TXmlDocument::SelectSingleNode(std::string_view xpath) const {
    return DocumentNode().SelectSingleNode(xpath);
}

std::vector<TXmlNode> TXmlDocument::SelectNodes(std::string_view xpath) const {
    return DocumentNode().SelectNodes(xpath);
}

std::string TXmlDocument::Encoding() const {
    return S(FData->Doc->encoding);
}

// Changes the name used for writing; the tree itself is held in UTF-8 and is not converted. An
// empty name removes the setting, and an unknown one throws before anything changes.
void TXmlDocument::SetEncoding(std::string_view encoding) {
    const std::string e(encoding);
    if (!e.empty()) {
        xmlCharEncodingHandlerPtr h = xmlFindCharEncodingHandler(e.c_str());
        if (!h) throw EXmlError("Unknown encoding \"" + e + "\"");
        xmlCharEncCloseFunc(h);
    }
    if (FData->Doc->encoding) xmlFree(const_cast<xmlChar*>(FData->Doc->encoding));
    FData->Doc->encoding = e.empty() ? nullptr : xmlStrdup(X(e));
}

// Bytes in the document's own encoding, including the XML declaration, which the options value 0
// leaves in.
std::string TXmlDocument::Xml() const {
    const std::string enc = Encoding();
    return SaveWith(enc.empty() ? "UTF-8" : enc.c_str(), 0, FData->Doc, nullptr);
}

std::string TXmlDocument::XmlText() const {
    return SaveWith("UTF-8", 0, FData->Doc, nullptr);
}

bool TXmlDocument::Save(const std::string& fileName) const {
    // Built before the file is opened, because opening truncates it; if writing the XML throws,
    // the existing file is still intact.
    const std::string bytes = Xml();
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushes before testing, so a write error that shows up only when the buffer is emptied is
    // also reported as false.
    return static_cast<bool>(out.flush());
}

}  // namespace kvt
