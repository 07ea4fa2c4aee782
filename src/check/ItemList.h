// `quintora --check --list`: the items as the loader builds them, one row each (name, line, kind,
// position, box, shown), and for a text item the lines its text breaks into and the vertical scroll
// offset at which its last line reaches the bottom of its box, so that scroll limits need no guessing.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/XmlDocument.h"

namespace quintora {

struct ItemRow {
    std::string name;
    int depth = 0;  // 0 for a top-level item
    int line = 0;
    std::string kind;  // "picture", "text" (a bitmap-font item), "text visual" (a .txt image) or "empty"
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool shown = true;
    bool text = false;  // a bitmap-font item: the two fields below hold
    std::size_t lines = 0;
    float lastLineOffset = 0;  // oy at which the last line's bottom meets the box's; 0 when all fit
};

// The rows of `document`'s items in document order, laid out with the drawing's own line breaking.
std::vector<ItemRow> listItems(const XmlDocument& document);

// Reads the document at `path` and prints its table on `out` (nothing when it does not load).
void printItemList(const std::string& path, std::FILE* out);

}  // namespace quintora
