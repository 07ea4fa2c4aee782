// Which byte strings count as UTF-8, and what the Windows-1252 fallback makes of the others.
#include "gfx/TextEncoding.h"

#include <gtest/gtest.h>

namespace quintora {
namespace {

// Each row goes through both functions. When the flag is true the text must come back byte for
// byte. Otherwise every byte is converted by itself, so one bad byte puts the whole string on the
// fallback and none is dropped.
TEST(TextEncoding, ValidUtf8PassesUnchangedAndEverythingElseIsWindows1252) {
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
        std::string shown;
    };
    // The surrogate row shows the fallback at work: ED A0 80 would decode to U+D800, which UTF-8
    // forbids, so it becomes U+00ED, U+00A0 and, as 0x80 is the euro in Windows-1252, U+20AC.
    const Case cases[] = {
        {"ascii", "Hello", true, "Hello"},
        {"empty", "", true, ""},
        {"two-byte umlaut", "\xC3\xA4", true, "\xC3\xA4"},
        {"euro sign", "\xE2\x82\xAC", true, "\xE2\x82\xAC"},
        {"four-byte", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"lone umlaut byte", "K\xE4se", false, "K\xC3\xA4se"},
        {"1252 euro and quotes", "\x80\x93\x94", false, "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D"},
        {"undefined 1252 byte keeps its code point", "\x81", false, "\xC2\x81"},
        {"truncated sequence", "\xC3", false, "\xC3\x83"},
        {"overlong slash", "\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
        {"surrogate", "\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"nul byte inside", std::string("a\0b", 3), true, std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
        EXPECT_EQ(toDisplayUtf8(c.bytes), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace quintora
