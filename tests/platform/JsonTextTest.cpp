// The JSON string literals of the page's manifest and unpacking report: what must be escaped is, and a
// file name's other bytes reach the page unchanged, so that it asks for the very name.
#include <gtest/gtest.h>

#include <string>

#include "platform/JsonText.h"

namespace quintora {
namespace {

TEST(JsonText, EscapesOnlyWhatJsonRequires) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"data/page 1.xml", "\"data/page 1.xml\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"data\\sub", "\"data\\\\sub\""},
        {"tab\there\nnew", "\"tab\\u0009here\\u000anew\""},
        {std::string("nul\0end", 7), "\"nul\\u0000end\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {"caf\xE9", "\"caf\xE9\""},
        {"\x7F", "\"\x7F\""},
    };
    for (const Case& c : cases) EXPECT_EQ(jsonString(c.text), c.json) << c.text;
}

}  // namespace
}  // namespace quintora
