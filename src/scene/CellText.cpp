// Mapping UTF-8 text files to the Windows-1252 cells of bitmap fonts.
#include "scene/CellText.h"

#include <cstdint>

#include "gfx/TextEncoding.h"

namespace quintora {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kNoCell = '?';

// The Windows-1252 byte of `code`, or none.
bool cellOf(char32_t code, char& cell) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        cell = static_cast<char>(code);
        return true;
    }
    for (int byte = 0x80; byte < 0xA0; ++byte) {
        if (windows1252CodePoint(static_cast<std::uint8_t>(byte)) == code) {
            cell = static_cast<char>(byte);
            return true;
        }
    }
    return false;
}

}  // namespace

bool isUtf8Text(std::string_view fileText) {
    if (fileText.starts_with(kByteOrderMark)) return true;
    // Without the mark, Windows-1252 text can pass for UTF-8 by chance ("CAF\xC9\x85" decodes to
    // "CAF" and U+0245); a character that no cell draws says that the bytes were not meant as UTF-8.
    bool multibyte = false;
    char32_t code = 0;
    char cell = 0;
    for (std::size_t at = 0; at < fileText.size();) {
        const std::size_t length = decodeUtf8(fileText, at, code);
        if (length == 0 || !cellOf(code, cell)) return false;
        multibyte = multibyte || length > 1;
        at += length;
    }
    return multibyte;
}

CellText toCellText(std::string_view fileText) {
    CellText out;
    if (!isUtf8Text(fileText)) {
        out.cells = fileText;
        return out;
    }
    out.cells.reserve(fileText.size());
    std::size_t at = fileText.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (at < fileText.size()) {
        char32_t code = 0;
        const std::size_t length = decodeUtf8(fileText, at, code);
        char cell = kNoCell;
        if (length == 0 || !cellOf(code, cell)) {
            cell = kNoCell;
            out.unmapped.push_back(at);
        }
        out.cells += cell;
        at += length == 0 ? 1 : length;
    }
    return out;
}

}  // namespace quintora
