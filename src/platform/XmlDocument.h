// A narrow, read-only view of one XML file: its elements in document order, their names and attribute
// values as UTF-8, whatever the file's encoding. Reading never touches the network, never loads a DTD
// and never expands entities; an external entity stays an unexpanded reference. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/XmlSourceMap.h"

namespace quintora {

// The most elements, and elements and attributes counted together, that a document may have; the parser
// stops at the next one. The document's size in bytes has its own bound (contentLimits::kDocumentBytes).
inline constexpr std::size_t kDocumentElementLimit = 100000;
inline constexpr std::size_t kDocumentNodeLimit = 1000000;
// The most attributes one element may have. The parser compares each attribute of a start tag with those
// before it and the tree appends it to a list walked from its start, so one element costs the square of
// its attributes (80,000 take seconds, and the node bound allows dozens of such elements); real items
// have a few dozen.
inline constexpr std::size_t kElementAttributeLimit = 1000;

// One element of a loaded XmlDocument, or none (false in a condition). Valid while its document lives.
class XmlElement {
  public:
    XmlElement() = default;

    explicit operator bool() const { return node_ != nullptr; }

    // The element name as written, with its namespace prefix if it has one.
    std::string name() const;
    // The enclosing element; none for the root element.
    XmlElement parent() const;
    // The elements directly inside this one, in document order.
    std::vector<XmlElement> children() const;
    // Every element below this one (not this one) named exactly `name`, in document order.
    std::vector<XmlElement> elementsByTagName(const std::string& name) const;
    // The value of the attribute named exactly `name`: none when absent, "" when present and empty.
    // A reference to an entity other than the five predefined ones stays in the value as written.
    std::optional<std::string> attribute(const std::string& name) const;
    // The names of the element's attributes as written, in document order.
    std::vector<std::string> attributeNames() const;

    // Where the start tag begins. Where the text cannot be scanned (UTF-16, ISO-2022-JP and other
    // encodings that write text with the bytes of markup), the line the parser gives (the one the start
    // tag ends on) and column 1.
    XmlPosition position() const;
    // Where the attribute `name` is written; the element's position when it is absent or not found.
    XmlPosition attributePosition(const std::string& name) const;

  private:
    friend class XmlDocument;
    explicit XmlElement(void* node) : node_(node) {}

    void* node_ = nullptr;  // the parser's element node; opaque here to keep the parser out of callers
};

// Why a load gave no document, with the parser's own message and position for malformed XML.
struct XmlError {
    enum class Kind { None, NotFound, Unreadable, Malformed };
    Kind kind = Kind::None;
    XmlPosition position;   // Malformed only; for a tag left open or closed by another, where it opens
    std::string message;    // the parser's message, or what went wrong with the file
    std::string lookedFor;  // the path that was opened, after the content path rules
};

class XmlDocument {
  public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Reads the file named `path` (through the content path rules) and parses it, replacing what was
    // loaded before. False when it is missing, unreadable, over one of the bounds (Unreadable, saying
    // which) or not well-formed; nothing is loaded then.
    bool load(const std::string& path);

    // The root element; none when nothing is loaded.
    XmlElement root() const;

    // Why the last load failed; Kind::None after a successful one.
    const XmlError& error() const { return error_; }

  private:
    friend class XmlElement;

    XmlPosition locate(void* node, const std::string* attribute) const;
    void release();

    void* document_ = nullptr;
    XmlError error_;
    std::string source_;      // the file's bytes, for positions
    bool scannable_ = false;  // whether markup can be told in source_ by its bytes (see markupInAscii)
    mutable std::unique_ptr<XmlSourceMap> sourceMap_;  // built on the first question about a position
};

}  // namespace quintora
