// A TextItem shows the contents of a text file in its box with a bitmap font of 16 x 16 character cells,
// broken into lines at its first draw and scrolled by srcOffset. imageName and image are the font image;
// `text` holds the file's characters as font cells (UTF-8 files mapped to them, CellText.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/Item.h"

namespace quintora {

class TextItem : public Item {
  public:
    TextItem(const std::string& fontImageName, const std::string& textFileName);
    ~TextItem() override;

    // Draws the visible lines (breaking them at the first draw), then the children. False without a
    // device or without a font image; then nothing is drawn or recorded in drawnItems.
    bool draw(bool render, const Sprite* highlight) override;

    // Breaks `text` into lines for the current box width and font cell size.
    void breakLines();
    std::size_t lineCount() const { return lineStarts.size(); }
    std::string_view line(std::size_t k) const;

    // Where each line begins in `text`: the lines themselves are never copied, so a long text costs four
    // bytes a line beyond itself, and a draw touches only the lines it shows.
    std::vector<std::uint32_t> lineStarts;
    bool linesReady = false;

  private:
    void drawText();
};

}  // namespace quintora
