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
        {"utf-8 that windows-1252 text happens to be",
         "CAF\xC3\x89 \xC3\xA0 la carte",
         "CAF\xC9 \xE0 la carte",
         {}},
        // Valid UTF-8 with a character that no cell draws was not meant as UTF-8: its bytes stay.
        {"windows-1252 that happens to be utf-8 keeps its bytes", "CAF\xC9\x85", "CAF\xC9\x85", {}},
        {"arrow without a byte-order mark keeps its bytes",
         "a\xE2\x86\x92"
         "b",
         "a\xE2\x86\x92"
         "b",
         {}},
        {"four-byte character without a mark keeps its bytes", "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!", {}},
        {"c1 control without a mark keeps its bytes", "\xC2\x80\xC2\x81", "\xC2\x80\xC2\x81", {}},
        // After a byte-order mark the file is UTF-8 whatever it holds; what has no cell draws as "?".
        {"arrow after a byte-order mark has no cell",
         "\xEF\xBB\xBF"
         "a\xE2\x86\x92"
         "b",
         "a?b",
         {4}},
        {"four-byte character after a mark has no cell", "\xEF\xBB\xBF\xF0\x9F\x98\x80!", "?!", {3}},
        {"c1 control after a mark has no cell", "\xEF\xBB\xBF\xC2\x80\xC2\x81", "?\x81", {3}},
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
