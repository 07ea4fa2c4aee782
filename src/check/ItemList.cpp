// The rows are read with the loader's own attribute readings and natural sizes, and a text item's lines
// come from the line breaking its first draw does, over glyphs measured from the same decoded font.
#include "check/ItemList.h"

#include <algorithm>

#include "gfx/TextureCache.h"
#include "scene/CellText.h"
#include "scene/Sprite.h"
#include "scene/TextLayout.h"
#include "script/DocumentLoader.h"

namespace quintora {

namespace {

// The size a Sprite takes from its picture: 400 x 300 for a text visual, nothing without a picture.
struct Natural {
    float width = 0;
    float height = 0;
};

class ItemWalk {
  public:
    void item(const XmlElement& element, int depth) {
        ItemRow row;
        const std::string image = readAttribute(element, "image", "");
        const std::string font = readAttribute(element, "font", "");
        row.name = readAttribute(element, "name", image);
        row.depth = depth;
        row.line = element.position().line;
        TextureEntry picture;
        bool decoded = false;
        if (!font.empty()) {
            row.kind = "text";
            decoded = decodeImageFile(font, picture);
        } else if (isTextVisualName(image)) {
            row.kind = "text visual";
        } else if (!image.empty()) {
            row.kind = "picture";
            decoded = decodeImageFile(image, picture);
        } else {
            row.kind = "empty";
        }
        Natural natural;
        if (row.kind == "text visual") {
            natural = {400, 300};
        } else if (decoded) {
            natural = {static_cast<float>(picture.width), static_cast<float>(picture.height)};
        }
        row.x = readNumber(element, "x", 0);
        row.y = readNumber(element, "y", 0);
        row.width = readNumber(element, "w", natural.width);
        row.height = readNumber(element, "h", natural.height);
        row.shown = readFlag(element, "show", true);
        if (!font.empty() && decoded) layOut(row, picture, image, natural);
        rows.push_back(std::move(row));
        for (const XmlElement& child : element.children()) {
            if (child.name() == "item") item(child, depth + 1);
        }
    }

    std::vector<ItemRow> rows;

  private:
    // As TextItem: cells of the font's 16 x 16 grid, lines broken for the box width, and a line drawn
    // only where all of its cell height fits, so the last one is whole once oy reaches lines x cellH - h.
    static void layOut(ItemRow& row, TextureEntry& font, const std::string& textFile, Natural natural) {
        font.glyphWidths.fill(0);
        font.glyphWidths[0] = -1;
        measureGlyphs(&font);
        const std::string cells = toCellText(readTextFile(textFile)).cells;
        const float cellW = natural.width * 0.0625f;
        const float cellH = natural.height * 0.0625f;
        row.text = true;
        row.lines = breakLineStarts(cells, font.glyphWidths, cellW, row.width).size();
        row.lastLineOffset = std::max(0.0f, static_cast<float>(row.lines) * cellH - row.height);
    }
};

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

std::vector<ItemRow> listItems(const XmlDocument& document) {
    ItemWalk walk;
    const XmlElement root = document.root();
    if (!root) return {};
    for (const XmlElement& element : root.elementsByTagName("item")) {
        const XmlElement parent = element.parent();
        if (parent && parent.name() == "item") continue;
        walk.item(element, 0);
    }
    return std::move(walk.rows);
}

void printItemList(const std::string& path, std::FILE* out) {
    XmlDocument document;
    if (!document.load(path)) return;
    const std::vector<ItemRow> rows = listItems(document);
    std::vector<std::vector<std::string>> table{
        {"NAME", "LINE", "KIND", "POSITION", "BOX", "SHOWN", "LINES", "LAST LINE AT OY"}};
    for (const ItemRow& row : rows) {
        table.push_back(
            {std::string(2 * static_cast<std::size_t>(row.depth), ' ') + (row.name.empty() ? "-" : row.name),
             std::to_string(row.line), row.kind, number(row.x) + "," + number(row.y),
             number(row.width) + "x" + number(row.height), row.shown ? "yes" : "no",
             row.text ? std::to_string(row.lines) : "", row.text ? number(row.lastLineOffset) : ""});
    }
    std::vector<std::size_t> widths(table.front().size(), 0);
    for (const auto& cells : table) {
        for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], cells[i].size());
    }
    for (const auto& cells : table) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            line += cells[i];
            if (i + 1 < cells.size()) line += std::string(widths[i] - cells[i].size() + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::fprintf(out, "%s\n", line.c_str());
    }
    std::fflush(out);
}

}  // namespace quintora
