// XmlDocument over libxml2. The file is read into memory by us and parsed from there with network
// access, DTD loading and entity substitution off; the external entity loader refuses everything as well,
// so that no document can make the player open or fetch anything else.
#include "platform/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstdio>

#include "platform/ContentPath.h"

namespace quintora {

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

// C stdio rather than a stream: a stream throws when the name is a folder, and nothing may throw here.
bool readWholeFile(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

void prepareParser() {
    static const bool prepared = [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(&refuseExternalEntity);
        return true;
    }();
    (void)prepared;
}

// Network off, parser messages off; deliberately without XML_PARSE_NOENT, XML_PARSE_DTDLOAD,
// XML_PARSE_DTDATTR, XML_PARSE_DTDVALID and XML_PARSE_XINCLUDE.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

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

XmlDocument::~XmlDocument() {
    if (document_ != nullptr) xmlFreeDoc(static_cast<xmlDocPtr>(document_));
}

bool XmlDocument::load(const std::string& path) {
    if (document_ != nullptr) {
        xmlFreeDoc(static_cast<xmlDocPtr>(document_));
        document_ = nullptr;
    }
    const std::string resolved = resolveContentPath(path);
    std::string bytes;
    if (!readWholeFile(resolved, bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;

    prepareParser();
    xmlDocPtr document =
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), resolved.c_str(), nullptr, kParseOptions);
    if (document == nullptr) return false;
    if (xmlDocGetRootElement(document) == nullptr) {
        xmlFreeDoc(document);
        return false;
    }
    document_ = document;
    return true;
}

XmlElement XmlDocument::root() const {
    if (document_ == nullptr) return {};
    return XmlElement(xmlDocGetRootElement(static_cast<xmlDocPtr>(document_)));
}

}  // namespace quintora
