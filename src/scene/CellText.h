// Text for bitmap fonts. Their 256 cells hold the Windows-1252 characters, so a text file made on Windows
// picks its cells byte for byte. A file that starts with a UTF-8 byte-order mark, or that is valid UTF-8
// with at least one multibyte sequence and only characters that have a cell, was written as UTF-8: its
// characters are mapped to their cells instead, so that an article saved by a current editor draws as it
// reads there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quintora {

struct CellText {
    // One byte per character: the cell that draws it.
    std::string cells;
    // Byte offsets, in the text that was mapped, of the characters that have no cell and draw as "?".
    std::vector<std::size_t> unmapped;
};

// True when `fileText` is read as UTF-8: it starts with the byte-order mark, or it is well-formed UTF-8
// with at least one character outside ASCII and every character it decodes to has a Windows-1252 cell.
bool isUtf8Text(std::string_view fileText);

// The cells that draw `fileText`. UTF-8 text loses its byte-order mark and has each character mapped to
// its Windows-1252 cell; after a byte-order mark, a character without one and any byte that does not form
// a UTF-8 sequence become "?". Any other text is its own cells, with nothing unmapped.
CellText toCellText(std::string_view fileText);

}  // namespace quintora
