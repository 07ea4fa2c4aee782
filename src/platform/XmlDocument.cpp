// XmlDocument over libxml2. The file is read into memory through the content source and parsed from there
// with network access, DTD loading and entity substitution off; the external entity loader refuses everything
// as well, so that no document can make the player open or fetch anything else.
#include "platform/XmlDocument.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ContentSource.h"
#include "platform/XmlEncodings.h"

namespace quintora {

// libxml2 takes the size as an int.
static_assert(contentLimits::kDocumentBytes <= static_cast<std::uint64_t>(INT_MAX));

namespace {

xmlNodePtr nodeOf(void* node) {
    return static_cast<xmlNodePtr>(node);
}

std::string asString(const xmlChar* text) {
    return text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
}

std::string qualifiedName(const xmlChar* name, const xmlNs* ns) {
    if (ns != nullptr && ns->prefix != nullptr) return asString(ns->prefix) + ":" + asString(name);
    return asString(name);
}

// What a message says about a document over one of the bounds.
std::string tooLargeMessage() {
    return "it is larger than " + std::to_string(contentLimits::kDocumentBytes >> 20) +
           " MB, the most a document may be";
}
std::string tooManyAttributesMessage() {
    return "it has an element with more than " + std::to_string(kElementAttributeLimit) +
           " attributes, the most an element may have";
}
std::string tooManyNodesMessage(bool elements) {
    return elements ? "it has more than " + std::to_string(kDocumentElementLimit) +
                          " elements, the most a document may have"
                    : "it has more than " + std::to_string(kDocumentNodeLimit) +
                          " elements and attributes together, the most a document may have";
}

// The parser's messages end in a line feed; ours are single lines.
std::string trimmedMessage(const char* message) {
    std::string text = message == nullptr ? "not well-formed" : message;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Only texts whose markup is written in single bytes can be scanned for positions.
bool scannable(const std::string& bytes) {
    if (bytes.size() >= 2 && (static_cast<unsigned char>(bytes[0]) >= 0xFE)) return false;
    return bytes.find('\0') == std::string::npos;
}

// Whether in the declared encoding every byte below 0x40 is the ASCII character, so that quotes, "<",
// ">", "=", "/" and white space found in the bytes are markup. Multi-byte encodings whose later bytes
// start at 0x40 qualify; ISO-2022 ones, UTF-7 and EBCDIC write text with such bytes and do not, nor does
// any encoding not named here. No declaration means UTF-8 (UTF-16 is told by scannable).
bool markupInAscii(const xmlChar* declared) {
    if (declared == nullptr) return true;
    std::string name = asString(declared);
    for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    static const char* const kExact[] = {"UTF-8",   "UTF8",  "US-ASCII", "ASCII", "SHIFT_JIS",   "SHIFT-JIS",
                                         "SJIS",    "CP932", "BIG5",     "GBK",   "WINDOWS-31J", "GB2312",
                                         "GB18030", "CP936", "CP949",    "CP950"};
    static const char* const kFamilies[] = {"ISO-8859-",   "ISO8859-", "ISO_8859-", "LATIN",
                                            "WINDOWS-125", "CP125",    "KOI8-",     "EUC-"};
    for (const char* exact : kExact) {
        if (name == exact) return true;
    }
    for (const char* family : kFamilies) {
        if (name.starts_with(family)) return true;
    }
    return false;
}

// The encoding the XML declaration at the start of `bytes` names, or none.
std::optional<std::string> declaredEncoding(std::string_view bytes) {
    if (!bytes.starts_with("<?xml")) return std::nullopt;
    const std::string_view declaration = bytes.substr(0, bytes.find("?>", 5));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return std::nullopt;
    at = declaration.find_first_of("\"'", at);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(declaration.substr(at + 1, end - at - 1));
}

// Whether a start tag in `bytes` has more attributes than an element may have, counted as the "=" signs
// outside quoted values before its ">", so that the parser is not started on it. Comments, CDATA sections,
// declarations and processing instructions are stepped over. Only for text whose markup is ASCII; the
// parser's own count (startElementFollowed) catches the rest after the fact.
bool aStartTagHasTooManyAttributes(std::string_view text) {
    constexpr auto npos = std::string_view::npos;
    for (std::size_t at = text.find('<'); at != npos; at = text.find('<', at)) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--") || rest.starts_with("<![CDATA[")) {
            const std::size_t end = text.find(rest[2] == '-' ? "-->" : "]]>", at + 4);
            if (end == npos) return false;
            at = end + 3;
            continue;
        }
        ++at;
        if (rest.starts_with("<!") || rest.starts_with("<?")) continue;
        std::size_t signs = 0;
        char quote = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                if (++signs > kElementAttributeLimit) return true;
            } else if (c == '>' || c == '<') {
                break;
            }
        }
    }
    return false;
}

// The parser's first error, the cause (later ones mostly follow from it). For a tag left open or closed by
// another name, also which start tag it was, counted in document order: the elements still open are
// followed through the parser's own element callbacks, so that nesting is never guessed from the text.
// Beside it, how many more elements, and elements and attributes together, the tree may take.
struct FirstError {
    XmlError error;
    std::size_t started = 0;              // start tags seen so far
    std::vector<std::size_t> open;        // the start tags not yet closed, innermost last
    std::optional<std::size_t> leftOpen;  // the one the first error is about
    std::string leftOpenName;             // its name, as the parser's message gives it
    std::size_t elementsLeft = kDocumentElementLimit;
    std::size_t nodesLeft = kDocumentNodeLimit;
    bool tooManyElements = false;
    bool tooManyNodes = false;
    bool tooManyAttributes = false;
};

FirstError* firstErrorOf(void* context) {
    return static_cast<FirstError*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void keepFirstError(void* context, xmlErrorPtr error) {
    FirstError* first = firstErrorOf(context);
    if (first == nullptr || error == nullptr || error->level < XML_ERR_ERROR || !first->error.message.empty())
        return;
    first->error.message = trimmedMessage(error->message);
    first->error.position = XmlPosition{error->line, error->int2 > 0 ? error->int2 : 1};
    const bool tagLeftOpen =
        error->code == XML_ERR_TAG_NAME_MISMATCH || error->code == XML_ERR_TAG_NOT_FINISHED;
    if (tagLeftOpen && !first->open.empty() && error->str1 != nullptr) {
        first->leftOpen = first->open.back();
        first->leftOpenName = error->str1;
    }
}

// Also counts each element with its attributes before the tree builder stores them, and stops the
// parser at a bound: the tree costs a few hundred bytes a node and the player's item a kilobyte an
// element, however few bytes the document spends on them.
void startElementFollowed(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                          int namespaceCount, const xmlChar** namespaces, int attributeCount,
                          int defaultedCount, const xmlChar** attributes) {
    FirstError* first = firstErrorOf(context);
    if (first->tooManyNodes || first->tooManyElements || first->tooManyAttributes) return;
    if (attributeCount > static_cast<int>(kElementAttributeLimit)) {
        first->tooManyAttributes = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
        return;
    }
    const auto nodes = static_cast<std::size_t>(1 + std::max(attributeCount, 0));
    if (nodes > first->nodesLeft || first->elementsLeft == 0) {
        first->tooManyElements = first->elementsLeft == 0;
        first->tooManyNodes = !first->tooManyElements;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
        return;
    }
    --first->elementsLeft;
    first->nodesLeft -= nodes;
    xmlSAX2StartElementNs(context, name, prefix, uri, namespaceCount, namespaces, attributeCount,
                          defaultedCount, attributes);
    first->open.push_back(first->started++);
}

void endElementFollowed(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri) {
    xmlSAX2EndElementNs(context, name, prefix, uri);
    FirstError* first = firstErrorOf(context);
    if (!first->open.empty()) first->open.pop_back();
}

// Where the start tag counted `index` in document order stands; unknown when the text cannot be scanned
// or the tag found there is not the one named.
XmlPosition startTagPosition(const std::string& bytes, std::size_t index, const std::string& name) {
    if (!scannable(bytes)) return {};
    const XmlSourceMap map(bytes);
    if (index >= map.startTags().size() || map.tagName(map.startTags()[index]) != name) return {};
    return map.position(map.startTags()[index]);
}

xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

void prepareParser() {
    static const bool prepared = [] {
        xmlInitParser();
        registerSystemEncodings();
        xmlSetExternalEntityLoader(&refuseExternalEntity);
        return true;
    }();
    (void)prepared;
}

// Network off, parser messages off, line numbers past 65535 kept; deliberately without XML_PARSE_NOENT,
// XML_PARSE_DTDLOAD, XML_PARSE_DTDATTR, XML_PARSE_DTDVALID and XML_PARSE_XINCLUDE.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;

// Visits the elements from `top` on in document order, until `visit` returns false. Entity references
// are not entered, as elsewhere.
template <typename Visit>
void walkElements(xmlNodePtr top, Visit visit) {
    for (xmlNodePtr at = top; at != nullptr;) {
        if (!visit(at)) return;
        xmlNodePtr down = at->children;
        while (down != nullptr && down->type != XML_ELEMENT_NODE) down = down->next;
        if (down != nullptr) {
            at = down;
            continue;
        }
        while (at != nullptr && at != top) {
            xmlNodePtr side = at->next;
            while (side != nullptr && side->type != XML_ELEMENT_NODE) side = side->next;
            if (side != nullptr) {
                at = side;
                break;
            }
            at = at->parent;
        }
        if (at == top) at = nullptr;
    }
}

}  // namespace

std::string XmlElement::name() const {
    if (node_ == nullptr) return {};
    return qualifiedName(nodeOf(node_)->name, nodeOf(node_)->ns);
}

XmlElement XmlElement::parent() const {
    if (node_ == nullptr) return {};
    xmlNodePtr up = nodeOf(node_)->parent;
    if (up == nullptr || up->type != XML_ELEMENT_NODE) return {};
    return XmlElement(up);
}

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> result;
    if (node_ == nullptr) return result;
    for (xmlNodePtr child = nodeOf(node_)->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) result.push_back(XmlElement(child));
    }
    return result;
}

std::vector<XmlElement> XmlElement::elementsByTagName(const std::string& name) const {
    std::vector<XmlElement> result;
    if (node_ == nullptr) return result;
    // Walks the element tree in document order without recursion. Entity references are not entered:
    // their content is never part of the document here.
    const xmlNodePtr top = nodeOf(node_);
    xmlNodePtr node = top->children;
    while (node != nullptr) {
        if (node->type == XML_ELEMENT_NODE) {
            if (qualifiedName(node->name, node->ns) == name) result.push_back(XmlElement(node));
            if (node->children != nullptr) {
                node = node->children;
                continue;
            }
        }
        while (node != nullptr && node->next == nullptr) {
            node = node->parent;
            if (node == top) node = nullptr;
        }
        if (node != nullptr) node = node->next;
    }
    return result;
}

std::optional<std::string> XmlElement::attribute(const std::string& name) const {
    if (node_ == nullptr) return std::nullopt;
    for (xmlAttrPtr attr = nodeOf(node_)->properties; attr != nullptr; attr = attr->next) {
        if (qualifiedName(attr->name, attr->ns) != name) continue;
        // The parser has already decoded character references and the predefined entities into text;
        // what remains as entity reference nodes is kept as written rather than expanded.
        std::string value;
        for (xmlNodePtr part = attr->children; part != nullptr; part = part->next) {
            if (part->type == XML_TEXT_NODE) {
                value += asString(part->content);
            } else if (part->type == XML_ENTITY_REF_NODE) {
                value += "&" + asString(part->name) + ";";
            }
        }
        return value;
    }
    return std::nullopt;
}

std::vector<std::string> XmlElement::attributeNames() const {
    std::vector<std::string> names;
    if (node_ == nullptr) return names;
    for (xmlAttrPtr attr = nodeOf(node_)->properties; attr != nullptr; attr = attr->next) {
        names.push_back(qualifiedName(attr->name, attr->ns));
    }
    return names;
}

XmlPosition XmlElement::position() const {
    if (node_ == nullptr) return {};
    return static_cast<const XmlDocument*>(nodeOf(node_)->doc->_private)->locate(node_, nullptr);
}

XmlPosition XmlElement::attributePosition(const std::string& name) const {
    if (node_ == nullptr) return {};
    return static_cast<const XmlDocument*>(nodeOf(node_)->doc->_private)->locate(node_, &name);
}

// The start tag of every element, matched with the elements in document order on the first question and
// kept in each element node's spare pointer (offset + 1). When the text and the tree disagree nothing is
// kept, and positions fall back to the parser's.
XmlPosition XmlDocument::locate(void* node, const std::string* attribute) const {
    const xmlNodePtr element = nodeOf(node);
    const XmlPosition parsed{static_cast<int>(xmlGetLineNo(element)), 1};
    if (!sourceMap_) {
        sourceMap_ = std::make_unique<XmlSourceMap>(scannable_ ? std::string_view(source_) : "");
        const std::vector<std::size_t>& tags = sourceMap_->startTags();
        const xmlNodePtr top = xmlDocGetRootElement(static_cast<xmlDocPtr>(document_));
        std::size_t next = 0;
        bool agree = true;
        walkElements(top, [&](xmlNodePtr at) {
            agree = next < tags.size() && sourceMap_->tagName(tags[next]) == qualifiedName(at->name, at->ns);
            ++next;
            return agree;
        });
        if (agree && next == tags.size()) {
            next = 0;
            walkElements(top, [&](xmlNodePtr at) {
                at->_private = reinterpret_cast<void*>(static_cast<std::uintptr_t>(tags[next++]) + 1);
                return true;
            });
        }
    }
    const auto mark = reinterpret_cast<std::uintptr_t>(element->_private);
    if (mark == 0) return parsed;
    std::size_t offset = mark - 1;
    if (attribute != nullptr) {
        const std::size_t at = sourceMap_->attributeOffset(offset, *attribute);
        if (at != std::string_view::npos) offset = at;
    }
    return sourceMap_->position(offset);
}

XmlDocument::XmlDocument() = default;

XmlDocument::~XmlDocument() {
    release();
}

void XmlDocument::release() {
    if (document_ != nullptr) xmlFreeDoc(static_cast<xmlDocPtr>(document_));
    document_ = nullptr;
    sourceMap_.reset();
    source_.clear();
    scannable_ = false;
}

bool XmlDocument::load(const std::string& path) {
    release();
    error_ = XmlError{};
    std::string resolved = path;
    contentSource().locate(path, resolved);
    error_.lookedFor = resolved;
    std::string bytes;
    const ContentStatus status = readContent(path, contentLimits::kDocumentBytes, bytes);
    if (status == ContentStatus::NotFound || status == ContentStatus::Outside) {
        error_.kind = XmlError::Kind::NotFound;
        error_.message = describe(status);
        return false;
    }
    if (status != ContentStatus::Found) {
        error_.kind = XmlError::Kind::Unreadable;
        error_.message = status == ContentStatus::TooLarge ? tooLargeMessage() : describe(status);
        return false;
    }

    if (scannable(bytes)) {
        const std::optional<std::string> declared = declaredEncoding(bytes);
        const bool ascii =
            markupInAscii(declared ? reinterpret_cast<const xmlChar*>(declared->c_str()) : nullptr);
        if (ascii && aStartTagHasTooManyAttributes(bytes)) {
            error_.kind = XmlError::Kind::Unreadable;
            error_.message = tooManyAttributesMessage();
            return false;
        }
    }

    prepareParser();
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (context == nullptr) {
        error_.kind = XmlError::Kind::Unreadable;
        error_.message = "out of memory";
        return false;
    }
    FirstError first;
    context->_private = &first;
    context->sax->serror = &keepFirstError;
    context->sax->startElementNs = &startElementFollowed;
    context->sax->endElementNs = &endElementFollowed;
    xmlDocPtr document = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()),
                                           resolved.c_str(), nullptr, kParseOptions);
    if (first.tooManyNodes || first.tooManyElements || first.tooManyAttributes) {
        if (document != nullptr) xmlFreeDoc(document);
        xmlFreeParserCtxt(context);
        error_.kind = XmlError::Kind::Unreadable;
        error_.message =
            first.tooManyAttributes ? tooManyAttributesMessage() : tooManyNodesMessage(first.tooManyElements);
        return false;
    }
    if (document == nullptr || xmlDocGetRootElement(document) == nullptr) {
        const xmlError* last = xmlCtxtGetLastError(context);
        error_.kind = XmlError::Kind::Malformed;
        if (!first.error.message.empty()) {
            error_.message = first.error.message;
            error_.position = first.error.position;
            if (first.leftOpen && markupInAscii(context->encoding)) {
                const XmlPosition opened = startTagPosition(bytes, *first.leftOpen, first.leftOpenName);
                if (opened.line > 0) error_.position = opened;
            }
        } else {
            error_.message = trimmedMessage(last != nullptr ? last->message : nullptr);
            if (last != nullptr) error_.position = XmlPosition{last->line, last->int2 > 0 ? last->int2 : 1};
        }
        if (document != nullptr) xmlFreeDoc(document);
        xmlFreeParserCtxt(context);
        return false;
    }
    xmlFreeParserCtxt(context);
    document->_private = this;
    document_ = document;
    scannable_ = scannable(bytes) && markupInAscii(document->encoding);
    source_ = std::move(bytes);
    return true;
}

XmlElement XmlDocument::root() const {
    if (document_ == nullptr) return {};
    return XmlElement(xmlDocGetRootElement(static_cast<xmlDocPtr>(document_)));
}

}  // namespace quintora
