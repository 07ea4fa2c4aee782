// The start-tag scan. It only has to agree with the parser on documents the parser accepted, so it skips
// constructs wholesale rather than checking them.
#include "platform/XmlSourceMap.h"

#include <algorithm>

namespace quintora {

namespace {

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The slash counts as an end so that "<a/>" gives the name "a" and not "a/".
bool isNameEnd(char c) {
    return isXmlSpace(c) || c == '=' || c == '>' || c == '/';
}

// The offset just past the first `end` at or after `from`, or the text's size.
std::size_t after(std::string_view text, std::size_t from, std::string_view end) {
    const std::size_t found = text.find(end, from);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

// Skips a document type declaration from its "<!": its internal subset may hold quoted strings,
// comments and declarations with ">" of their own.
std::size_t afterDoctype(std::string_view text, std::size_t at) {
    // Counts open square brackets, so a ">" ends the declaration only outside the internal subset.
    // In <!DOCTYPE a [<!ENTITY b ">">]> the "[" makes it 1, the entity is skipped up to its own
    // ">", the "]" brings it back to 0 and the last ">" returns.
    int depth = 0;
    for (at += 2; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"' || c == '\'') {
            // One less than the offset past the closing quote, because the loop's ++at adds it
            // back. With no closing quote the loop ends at the text's size.
            at = after(text, at + 1, std::string_view(&c, 1)) - 1;
        } else if (text.compare(at, 4, "<!--") == 0) {
            // Tested before the plain "<" below, since an apostrophe inside a comment must not
            // start a quoted string.
            at = after(text, at + 4, "-->") - 1;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            return at + 1;
        } else if (c == '<' && depth > 0) {
            // A markup declaration of the internal subset: up to its own ">", quotes respected.
            for (++at; at < text.size() && text[at] != '>'; ++at) {
                if (text[at] == '"' || text[at] == '\'') at = after(text, at + 1, text.substr(at, 1)) - 1;
            }
        }
    }
    return text.size();
}

}  // namespace

XmlSourceMap::XmlSourceMap(std::string_view text) : text_(text) {
    lineStarts_.push_back(0);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') lineStarts_.push_back(at + 1);
    }
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        // The longer openings come first: "<!--" and "<![CDATA[" also begin with "<!" and would
        // otherwise be skipped as a document type declaration.
        if (text.compare(at, 4, "<!--") == 0) {
            at = after(text, at + 4, "-->");
        } else if (text.compare(at, 9, "<![CDATA[") == 0) {
            at = after(text, at + 9, "]]>");
        } else if (text.compare(at, 2, "<?") == 0) {
            at = after(text, at + 2, "?>");
        } else if (text.compare(at, 2, "<!") == 0) {
            at = afterDoctype(text, at);
        } else if (text.compare(at, 2, "</") == 0) {
            at = after(text, at + 2, ">");
        } else {
            startTags_.push_back(at);
            // For an unclosed tag this is one past the text's size, where find gives npos and the
            // scan ends.
            at = tagEnd(at) + 1;
        }
    }
}

std::string_view XmlSourceMap::tagName(std::size_t tag) const {
    std::size_t end = tag + 1;
    while (end < text_.size() && !isNameEnd(text_[end])) ++end;
    return text_.substr(tag + 1, end - tag - 1);
}

std::size_t XmlSourceMap::tagEnd(std::size_t tag) const {
    std::size_t at = tag + 1;
    while (at < text_.size() && text_[at] != '>') {
        if (text_[at] == '"' || text_[at] == '\'') {
            // Jumps to the matching quote, so a ">" inside an attribute value does not close the
            // tag.
            const std::size_t close = text_.find(text_[at], at + 1);
            if (close == std::string_view::npos) return text_.size();
            at = close;
        }
        ++at;
    }
    return at;
}

std::size_t XmlSourceMap::attributeOffset(std::size_t tag, std::string_view name) const {
    if (tag != scannedTag_) scanAttributes(tag);
    const auto found = scannedAttributes_.find(name);
    return found == scannedAttributes_.end() ? std::string_view::npos : found->second;
}

void XmlSourceMap::scanAttributes(std::size_t tag) const {
    // Set before scanning, so a tag without attributes is remembered too. The keys are views into
    // text_, not copies.
    scannedTag_ = tag;
    scannedAttributes_.clear();
    const std::size_t end = tagEnd(tag);
    std::size_t at = tag + 1 + tagName(tag).size();
    while (at < end) {
        while (at < end && (isXmlSpace(text_[at]) || text_[at] == '/')) ++at;
        const std::size_t nameStart = at;
        while (at < end && !isNameEnd(text_[at])) ++at;
        if (at == nameStart) return;
        // emplace keeps the first offset if a name occurs twice.
        scannedAttributes_.emplace(text_.substr(nameStart, at - nameStart), nameStart);
        while (at < end && text_[at] != '"' && text_[at] != '\'') ++at;
        if (at >= end) return;
        const std::size_t close = text_.find(text_[at], at + 1);
        if (close == std::string_view::npos) return;
        at = close + 1;
    }
}

XmlPosition XmlSourceMap::position(std::size_t offset) const {
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const std::size_t line = static_cast<std::size_t>(next - lineStarts_.begin());
    return XmlPosition{static_cast<int>(line), static_cast<int>(offset - lineStarts_[line - 1] + 1)};
}

}  // namespace quintora
