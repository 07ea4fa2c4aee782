// Which text files are read as UTF-8 for bitmap fonts, and the cells their characters map to.
#include "scene/CellText.h"

#include <gtest/gtest.h>

namespace quintora {
namespace {

TEST(CellText, Utf8FilesMapToWindows1252CellsAndOtherFilesStayByteForByte) {
    struct Case {
        const char* name;
        std::string file;
        std::string cells;
        std::vector<std::size_t> unmapped;
    };
    const Case cases[] = {
        {"ascii stays", "Hello\r\n", "Hello\r\n", {}},
        {"empty", "", "", {}},
        {"windows-1252 umlaut and euro", "K\xE4se \x80", "K\xE4se \x80", {}},
        {"utf-8 umlaut and euro", "K\xC3\xA4se \xE2\x82\xAC", "K\xE4se \x80", {}},
        {"utf-8 quotes and dash", "\xE2\x80\x9C\xE2\x80\x93\xE2\x80\x9D", "\x93\x96\x94", {}},
        {"byte-order mark dropped", "\xEF\xBB\xBFPlain", "Plain", {}},
        {"arrow has no cell",
         "a\xE2\x86\x92"
         "b",
         "a?b",
         {1}},
        {"four-byte character has no cell", "\xF0\x9F\x98\x80!", "?!", {0}},
        {"c1 control has no cell", "\xC2\x80\xC2\x81", "?\x81", {0}},
        {"broken byte after a byte-order mark", "\xEF\xBB\xBF\xE4x", "?x", {3}},
        {"not utf-8 as a whole stays", "\xC3\xA4 and \xE4", "\xC3\xA4 and \xE4", {}},
        {"a lone byte-order mark", "\xEF\xBB\xBF", "", {}},
    };
    for (const Case& c : cases) {
        const CellText mapped = toCellText(c.file);
        EXPECT_EQ(mapped.cells, c.cells) << c.name;
        EXPECT_EQ(mapped.unmapped, c.unmapped) << c.name;
    }
}

}  // namespace
}  // namespace quintora
