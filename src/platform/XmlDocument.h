// A narrow, read-only view of one XML file: its elements in document order, their names and attribute
// values as UTF-8, whatever the file's encoding. Reading never touches the network, never loads a DTD
// and never expands entities; an external entity stays an unexpanded reference. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quintora {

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

  private:
    friend class XmlDocument;
    explicit XmlElement(void* node) : node_(node) {}

    void* node_ = nullptr;  // the parser's element node; opaque here to keep the parser out of callers
};

class XmlDocument {
  public:
    XmlDocument() = default;
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Reads the file named `path` (through the content path rules) and parses it, replacing what was
    // loaded before. False when it is missing, unreadable or not well-formed; nothing is loaded then.
    bool load(const std::string& path);

    // The root element; none when nothing is loaded.
    XmlElement root() const;

  private:
    void* document_ = nullptr;
};

}  // namespace quintora
