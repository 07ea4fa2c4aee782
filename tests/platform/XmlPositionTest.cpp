// Lines and columns of start tags and attributes, from the text and from the parser: markup that only
// looks like a tag does not count, and positions fall back to the parser's line where the text cannot be
// scanned.
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "platform/ContentSource.h"
#include "platform/XmlDocument.h"
#include "platform/XmlSourceMap.h"

namespace quintora {
namespace {

struct PositionCase {
    const char* text;
    std::size_t tags;  // start tags found
    std::size_t tag;   // the one asked about
    const char* attribute;
    int line;
    int column;
};

class SourceMapTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(SourceMapTest, FindsTheAttribute) {
    const PositionCase& c = GetParam();
    const std::string text = c.text;
    const XmlSourceMap map(text);
    ASSERT_EQ(map.startTags().size(), c.tags);
    const std::size_t at = map.attributeOffset(map.startTags()[c.tag], c.attribute);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(map.position(at).line, c.line);
    EXPECT_EQ(map.position(at).column, c.column);
}

const PositionCase kPositions[] = {
    {"<m a=\"1\"\n  b='2'>\n</m>", 1, 0, "b", 2, 3},
    {"<!DOCTYPE m [\n<!ENTITY e \"<item x='>'>\">\n<!-- <item> -->\n]>\n<m><item y=\"1\"/></m>", 2, 1, "y", 5,
     10},
    {"<m><!-- <a b=\"c\"> --><![CDATA[<item>]]><?pi <x>?><item z=\"1\"/></m>", 2, 1, "z", 1, 56},
    {"<m t=\"a>b\" u=\"2\"/>", 1, 0, "u", 1, 12},
    {"<item onSubmitUp=\"x\" onSubmit=\"y\"/>", 1, 0, "onSubmit", 1, 22},
    {"<item a=\"b=1\" b=\"2\"/>", 1, 0, "b", 1, 15},
};

INSTANTIATE_TEST_SUITE_P(Texts, SourceMapTest, ::testing::ValuesIn(kPositions));

TEST(XmlPositionTest, ElementsAndAttributesOfALoadedDocument) {
    TempFolder folder;
    const std::string path =
        folder.write("doc.zrk", "<?xml version=\"1.0\"?>\n<m>\n  <item\n    name=\"a\"/>\n</m>\n");
    XmlDocument document;
    ASSERT_TRUE(document.load(path));
    const XmlElement item = document.root().children().front();
    EXPECT_EQ(item.position().line, 3);
    EXPECT_EQ(item.position().column, 3);
    EXPECT_EQ(item.attributePosition("name").line, 4);
    EXPECT_EQ(item.attributePosition("name").column, 5);
    // An attribute that is not there gives the element's own position.
    EXPECT_EQ(item.attributePosition("image").line, 3);
}

TEST(XmlPositionTest, UnscannableTextGivesTheParsersLine) {
    XmlDocument document;
    ASSERT_TRUE(document.load(QUINTORA_SCRIPT_FIXTURES "/utf16.zrk"));
    const XmlElement item = document.root().children().front();
    EXPECT_EQ(item.position().line, 2);
    EXPECT_EQ(item.position().column, 1);
}

TEST(XmlPositionTest, LoadFailuresSayWhy) {
    TempFolder folder;
    XmlDocument document;
    EXPECT_FALSE(document.load(folder.path() + "/none.zrk"));
    EXPECT_EQ(document.error().kind, XmlError::Kind::NotFound);
    EXPECT_EQ(document.error().lookedFor, folder.path() + "/none.zrk");

    EXPECT_FALSE(document.load(folder.path()));
    EXPECT_EQ(document.error().kind, XmlError::Kind::Unreadable);

    EXPECT_FALSE(document.load(folder.write("bad.zrk", "<m>\n<a></b>\n</m>\n")));
    EXPECT_EQ(document.error().kind, XmlError::Kind::Malformed);
    EXPECT_EQ(document.error().position.line, 2);
    EXPECT_NE(document.error().message.find("mismatch"), std::string::npos) << document.error().message;

    ASSERT_TRUE(document.load(folder.write("good.zrk", "<m/>")));
    EXPECT_EQ(document.error().kind, XmlError::Kind::None);
}

TEST(XmlPositionTest, DocumentsOverABoundAreRefusedSayingWhich) {
    TempFolder folder;
    XmlDocument document;
    const auto repeated = [](const std::string& piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += piece;
        return text;
    };
    std::string twentyAttributes = "<a";
    for (int i = 0; i < 20; ++i) twentyAttributes += " b" + std::to_string(i) + "=''";
    twentyAttributes += "/>";
    const auto element = [](std::size_t attributes) {
        std::string text = "<a";
        for (std::size_t i = 0; i < attributes; ++i) text += " b" + std::to_string(i) + "=''";
        return text + "/>";
    };
    // Markup of two bytes a character, which the text scan leaves to the parser's own count.
    const auto utf16 = [](const std::string& ascii) {
        std::string text = "\xFF\xFE";
        for (char c : ascii) text += std::string{c, '\0'};
        return text;
    };
    struct Case {
        std::string text;
        bool loads;
        const char* says;
    };
    const Case cases[] = {
        {"<m>" + std::string(contentLimits::kDocumentBytes - 7, ' ') + "</m>", true, ""},
        {"<m>" + std::string(contentLimits::kDocumentBytes - 6, ' ') + "</m>", false, "larger than 64 MB"},
        {"<m>" + repeated("<a/>", kDocumentElementLimit - 1) + "</m>", true, ""},
        {"<m>" + repeated("<a/>", kDocumentElementLimit) + "</m>", false, "more than 100000 elements"},
        {"<m>" + repeated(twentyAttributes, kDocumentNodeLimit / 20) + "</m>", false,
         "more than 1000000 elements and attributes"},
        {"<m>" + element(kElementAttributeLimit) + "</m>", true, ""},
        {"<m>" + element(kElementAttributeLimit + 1) + "</m>", false, "more than 1000 attributes"},
        {utf16("<m>" + element(kElementAttributeLimit + 1) + "</m>"), false, "more than 1000 attributes"},
        // Signs in comments, CDATA and quoted values are no attributes, nor is a ">" among them.
        {"<m><!--" + repeated("a=", 2000) + "--><![CDATA[<" + repeated("=", 2000) + "]]><a v='>" +
             repeated("=>", 2000) + "' w=\"" + repeated("'=", 2000) + "\"/></m>",
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(document.load(folder.write("doc.zrk", c.text)), c.loads);
        if (c.loads) continue;
        EXPECT_EQ(document.error().kind, XmlError::Kind::Unreadable);
        EXPECT_NE(document.error().message.find(c.says), std::string::npos) << document.error().message;
    }
}

// A tag left open is reported where it was opened, not where the parser noticed (the end of the file or
// the parent's end tag): that is where the author adds the end tag.
TEST(XmlPositionTest, ATagLeftOpenIsReportedWhereItOpens) {
    struct Row {
        const char* text;
        int line;
        int column;
    };
    const Row rows[] = {
        {"<m>\n  <item name=\"a\">\n</m>\n", 2, 3},                     // closed by the parent
        {"<m>\n<a/> <a>\n</m>\n", 2, 6},                                // after an empty one
        {"<m>\n<a><a></a>\n</m>\n", 2, 1},                              // the outer one stays open
        {"<m>\n<a>\n  <b>\n", 3, 3},                                    // the file ends
        {"<m>\n<a></b>\n</m>\n", 2, 1},                                 // closed by another name
        {"<m>\n<!-- <a> -->\n  <a x=\"1\"\n  y=\"2\">\n</m>\n", 3, 3},  // a comment does not count
    };
    TempFolder folder;
    for (const Row& row : rows) {
        XmlDocument document;
        EXPECT_FALSE(document.load(folder.write("open.zrk", row.text)));
        EXPECT_EQ(document.error().kind, XmlError::Kind::Malformed) << row.text;
        EXPECT_EQ(document.error().position.line, row.line) << row.text << document.error().message;
        EXPECT_EQ(document.error().position.column, row.column) << row.text << document.error().message;
    }
}

}  // namespace
}  // namespace quintora
