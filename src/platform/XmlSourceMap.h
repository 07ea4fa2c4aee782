// Where the start tags and attributes of an XML file stand in its text, for messages that name a line
// and a column. The parser keeps only a line per element (the line its start tag ends on), so the text
// itself is scanned. Works on encodings in which markup characters are single bytes (UTF-8, ASCII,
// ISO-8859-x, Windows-1252); columns count bytes from 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quintora {

struct XmlPosition {
    int line = 0;  // 0: unknown
    int column = 0;
};

class XmlSourceMap {
  public:
    // Scans `text` once; the map refers to it, so it must outlive the map.
    explicit XmlSourceMap(std::string_view text);

    // The offsets of the "<" of every start tag (empty-element tags included), in document order. Tags in
    // comments, CDATA sections, processing instructions and the document type declaration do not count.
    const std::vector<std::size_t>& startTags() const { return startTags_; }

    // The element name of the start tag at `tag`.
    std::string_view tagName(std::size_t tag) const;
    // The offset of the attribute `name` in the start tag at `tag`, or npos when the tag has none. The
    // attributes of the tag asked about last are kept, so that many questions about one tag (a finding
    // per attribute of an item with thousands) scan it once.
    std::size_t attributeOffset(std::size_t tag, std::string_view name) const;
    // The offset of the ">" that closes the start tag at `tag`.
    std::size_t tagEnd(std::size_t tag) const;

    XmlPosition position(std::size_t offset) const;

  private:
    void scanAttributes(std::size_t tag) const;

    std::string_view text_;
    std::vector<std::size_t> startTags_;
    std::vector<std::size_t> lineStarts_;
    mutable std::size_t scannedTag_ = std::string_view::npos;
    mutable std::unordered_map<std::string_view, std::size_t> scannedAttributes_;  // name: offset
};

}  // namespace quintora
