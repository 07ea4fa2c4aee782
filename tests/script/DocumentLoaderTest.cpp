// The document loader over small fixture documents: the tree it builds, the attribute readings, the
// Load events, the macros, encodings, broken and hostile files, progress and reloading.
#include "script/DocumentLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "ScriptFixture.h"
#include "platform/TempFolder.h"
#include "scene/TextItem.h"
#include "timers/TimerCommands.h"

namespace quintora::testing {
namespace {

// Runs every test inside the fixture folder, as the player runs inside its content folder: documents
// name their files relative to the working directory.
class DocumentLoaderTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        commandRegistry().add("SetTimer", &commands::SetTimer);
        commandRegistry().add("SetTimerEnd", &commands::SetTimerEnd);
        // The working directory belongs to the whole process, so the old one is kept before the
        // switch. TearDown goes back to it, or later tests would resolve their relative paths
        // inside the fixture folder.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(QUINTORA_SCRIPT_FIXTURES);
    }

    void TearDown() override {
        // Hooks set by a test capture its local variables by reference. They are replaced by empty
        // ones here, because a load in a later test would otherwise call into variables that no
        // longer exist.
        setLoaderHooks({});
        std::filesystem::current_path(previous_);
        ScriptTest::TearDown();
    }

    // Returns the first match in rootItems order. A miss is recorded as a non-fatal failure and
    // gives nullptr, so the test goes on running and a caller that cannot be sure of the name has
    // to check before dereferencing.
    static Item* rootNamed(const std::string& name) {
        for (Item* entry : sceneState().rootItems) {
            if (entry->name == name) return entry;
        }
        ADD_FAILURE() << "no top-level item " << name;
        return nullptr;
    }

  private:
    std::filesystem::path previous_;
};

TEST_F(DocumentLoaderTest, BuildsTheTreeByNestingAndSendsLoadBottomUp) {
    ASSERT_TRUE(loadDocumentFrom("nesting.zrk"));
    // X stands inside a non-item element inside A, so it is top-level.
    EXPECT_EQ(names(sceneState().rootItems), (std::vector<std::string>{"A", "X", "B"}));
    Item* a = rootNamed("A");
    // A's children stand in the reverse of the order in which their Load events arrive below,
    // while top-level items keep that order. So children.back() is C1 and the second entry is C2,
    // the parent of G.
    EXPECT_EQ(names(a->children), (std::vector<std::string>{"C3", "C2", "C1"}));
    EXPECT_EQ(names(a->children.back()->children), std::vector<std::string>{});
    EXPECT_EQ(names((*std::next(a->children.begin()))->children), std::vector<std::string>{"G"});
    EXPECT_EQ(rootNamed("X")->parent, nullptr);
    // Three top-level items, three children of A, and G.
    EXPECT_EQ(sceneState().allSprites.size(), 7u);

    std::vector<std::string> loadOrder;
    for (const Call& call : calls()) {
        // The argument names the item whose line ran. Its being equal to the sender shows that
        // each event was handled by that item itself and did not bubble up from a child.
        EXPECT_EQ(call.args, call.sender);
        loadOrder.push_back(call.args);
    }
    EXPECT_EQ(loadOrder, (std::vector<std::string>{"C1", "G", "C2", "C3", "A", "X", "B"}));
}

TEST_F(DocumentLoaderTest, UnhandledLoadBubblesToTheParent) {
    ASSERT_TRUE(loadDocumentFrom("bubbling.zrk"));
    // P's line runs twice. The first run is for an item below it that left its Load unhandled, and
    // P is then the sender. L's own line succeeds, so that event stops there. The last run is P's
    // own Load, which comes after those of the items below it.
    EXPECT_EQ(calls(), (std::vector<Call>{{"Hide", "P", "P"}, {"Ok", "L", "L"}, {"Hide", "P", "P"}}));
}

TEST_F(DocumentLoaderTest, LoadHandlersRunWhileTheLoadIsMarkedAsRunning) {
    // Being static, the vector can be used in the lambda without a capture. It also outlives the
    // test, so it is cleared in case the test is repeated in the same process.
    static std::vector<bool> marked;
    marked.clear();
    commandRegistry().add("Ok", [](std::string, Vec3, Item*) {
        marked.push_back(sceneState().documentLoading);
        return true;
    });
    ASSERT_TRUE(loadDocumentFrom("nesting.zrk"));
    // Comparing with seven true values checks the count too: the handler ran for all seven items,
    // and the flag was set each time.
    EXPECT_EQ(marked, std::vector<bool>(7, true));
    EXPECT_FALSE(sceneState().documentLoading);
    EXPECT_FALSE(loadDocumentFrom("malformed.zrk"));
    EXPECT_FALSE(sceneState().documentLoading) << "also after a failed load";
}

TEST_F(DocumentLoaderTest, ReadsAttributesByKind) {
    ASSERT_TRUE(loadDocumentFrom("attributes.zrk"));
    const std::vector<Item*> items(sceneState().rootItems.begin(), sceneState().rootItems.end());
    ASSERT_EQ(items.size(), 14u);

    const Item* numbers = items[0];
    EXPECT_FLOAT_EQ(numbers->pos.x, 12.5f);
    EXPECT_FLOAT_EQ(numbers->pos.y, 0.0f);
    EXPECT_FLOAT_EQ(numbers->scale.x, 1.0f) << "empty keeps the default";
    EXPECT_FLOAT_EQ(numbers->scale.y, -20.0f);
    EXPECT_FLOAT_EQ(numbers->srcOffset.x, 0.0f) << "no hexadecimal";
    EXPECT_FLOAT_EQ(numbers->srcOffset.y, 0.5f);
    EXPECT_TRUE(std::isinf(numbers->center.x) && numbers->center.x > 0) << "beyond float range";

    // A text visual has the natural size 400 x 300; w and h do not move the centre.
    EXPECT_EQ(items[1]->name, "page.txt");
    EXPECT_EQ(items[1]->text, "A page of text.\n");
    EXPECT_FLOAT_EQ(items[1]->center.x, 200.0f);
    EXPECT_EQ(items[2]->name, "");
    // The size follows w and h, but the centre stays at half the natural size: 400 / 2 = 200 and
    // 300 / 2 = 150, not 50 and 25.
    EXPECT_FLOAT_EQ(items[2]->size.x, 100.0f);
    EXPECT_FLOAT_EQ(items[2]->size.y, 50.0f);
    EXPECT_FLOAT_EQ(items[2]->center.x, 200.0f);
    EXPECT_FLOAT_EQ(items[2]->center.y, 150.0f);
    EXPECT_EQ(items[3]->name, "");

    const struct {
        std::size_t index;
        bool shown;
        bool clip;
    } flags[] = {{4, false, false}, {5, false, false}, {6, false, false}, {7, false, false},
                 {8, true, false},  {9, true, false},  {10, true, true},  {11, true, true}};
    for (const auto& row : flags) {
        EXPECT_EQ(items[row.index]->shown, row.shown) << items[row.index]->name;
        EXPECT_EQ(items[row.index]->clip, row.clip) << items[row.index]->name;
    }

    const auto* text = dynamic_cast<const TextItem*>(items[12]);
    ASSERT_NE(text, nullptr) << "a font makes a TextItem";
    EXPECT_EQ(text->imageName, "font.png");
    EXPECT_EQ(text->text, "");

    const Item* handlers = items[13];
    std::string letters;
    // Each handler is a different single letter, so the joined string shows which one landed on
    // which code; two swapped attributes would swap two letters. The result of handlerFor is
    // dereferenced unchecked, so the item needs a handler for every code in the range.
    for (EventCode code = kSubmit; code <= kRight; ++code) letters += *handlers->handlerFor(code);
    // In event-code order: Submit, SubmitUp, Escape, EscapeUp, HoverOn, HoverOff, Load, Activate, Hide,
    // PgDn, PgUp, Down, Up, Left, Right.
    EXPECT_EQ(letters, "abcdefoghjilkmn");
}

// Flags and numbers of any length read in one pass: a long run of digits once made the flag reading
// stop advancing and spin for ever.
TEST_F(DocumentLoaderTest, LongFlagsAndNumbersReadInOnePass) {
    const std::string manyDigits(200000, '7');
    // A flag is true when the leading whole number is above zero: "-10" is false, "0." with any
    // digits after it is false, and "1e..." is true because of its 1. Numbers also stop at the
    // first character that does not fit, so "99x" gives 99, and those too large for a float become
    // infinity with their sign.
    const struct {
        std::string value;
        bool flag;
        float number;
    } rows[] = {
        {"10", true, 10.0f},
        {"0010", true, 10.0f},
        {"-10", false, -10.0f},
        {"000", false, 0.0f},
        {"99x", true, 99.0f},
        {std::string(100000, '0') + "1", true, 1.0f},
        {manyDigits, true, std::numeric_limits<float>::infinity()},
        {"-" + manyDigits, false, -std::numeric_limits<float>::infinity()},
        {"0." + manyDigits, false, 0.77777777f},
        {"1e" + manyDigits, true, std::numeric_limits<float>::infinity()},
    };
    const TempFolder folder;
    // The document is content, read only inside the magazine folder.
    std::filesystem::current_path(folder.path());
    for (const auto& row : rows) {
        // The same value goes to two flags and two numbers, so both readings meet each long run of
        // digits.
        const std::string attrs = "show=\"" + row.value + "\" clip=\"" + row.value + "\" x=\"" + row.value +
                                  "\" w=\"" + row.value + "\"";
        folder.write("flags.zrk", "<doc><item name=\"f\" " + attrs + "/></doc>");
        ASSERT_TRUE(loadDocumentFrom("flags.zrk"));
        const Item* item = rootNamed("f");
        ASSERT_NE(item, nullptr);
        // Failure messages show only the first 12 characters, since a value can be over 200,000
        // long.
        const std::string shown = row.value.substr(0, 12);
        EXPECT_EQ(item->shown, row.flag) << shown;
        EXPECT_EQ(item->clip, row.flag) << shown;
        EXPECT_FLOAT_EQ(item->pos.x, row.number) << shown;
        EXPECT_FLOAT_EQ(item->size.x, row.number) << shown;
    }
}

TEST_F(DocumentLoaderTest, DefinesMacrosAfterAllItems) {
    ASSERT_TRUE(loadDocumentFrom("macros.zrk"));
    EXPECT_EQ(calls(), std::vector<Call>{}) << "onLoad ran before its macro existed";
    EXPECT_EQ(macroTable().size(), 3u);
    EXPECT_EQ(*macroTable().find("Open"), "Hide replaced");
    EXPECT_EQ(*macroTable().find("Inner"), "Hide inner");
    EXPECT_EQ(*macroTable().find("Two"), " Hide a");

    // A reload keeps the macros, so this time the onLoad line finds the earlier definition.
    ASSERT_TRUE(loadDocumentFrom("macros.zrk"));
    // The macro's text "Hide replaced" splits into the command Hide and its argument, sent by item
    // i. It is the only call, as the first load made none.
    EXPECT_EQ(calls(), (std::vector<Call>{{"Hide", "replaced", "i"}}));
}

TEST_F(DocumentLoaderTest, ValuesArriveAsUtf8WhateverTheEncoding) {
    ASSERT_TRUE(loadDocumentFrom("cp1252.zrk"));
    EXPECT_EQ(sceneState().rootItems.front()->name, "M\xC3\xBCller \xE2\x82\xAC");
    ASSERT_TRUE(loadDocumentFrom("utf16.zrk"));
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // written in one piece, the "e" would be read as part of \x9F.
    EXPECT_EQ(sceneState().rootItems.front()->name,
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x82\xAC");
}

// The encodings magazines made on Windows declare, the code pages of its languages and the one Japanese
// mail uses, beside one that libxml2 knows by itself: each reads as the same UTF-8 on every build.
TEST_F(DocumentLoaderTest, EveryDeclaredEncodingReadsAsTheSameUtf8) {
    const struct {
        const char* encoding;
        std::string name;  // in that encoding
        std::string utf8;
    } rows[] = {
        {"windows-1252", "\x93Zeitung\x94 \x96 M\xFCller",
         "\xE2\x80\x9CZeitung\xE2\x80\x9D \xE2\x80\x93 M\xC3\xBCller"},
        {"cp1252", "\x80", "\xE2\x82\xAC"},
        {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"ISO-8859-2",
         "\xB3\xF3"
         "d\xBC",
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA"},
        // The second byte of the first character is a backslash, of the third an opening brace.
        {"Shift_JIS", "\x83\x5C\x93\xFA\x96{\xB1", "\xE3\x82\xBD\xE6\x97\xA5\xE6\x9C\xAC\xEF\xBD\xB1"},
        {"EUC-JP", "\xC6\xFC\xCB\xDC\x8E\xB1", "\xE6\x97\xA5\xE6\x9C\xAC\xEF\xBD\xB1"},
        {"ISO-2022-JP",
         "\x1B$B$\x22"
         "F|K\\\x1B(B a",
         "\xE3\x81\x82\xE6\x97\xA5\xE6\x9C\xAC a"},
        {"ISO-2022-JP", "\x1B(J\\~\x1B(B\\", "\xC2\xA5\xE2\x80\xBE\\"},
        {"GBK", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"Big5", "\xA4\xA4\xA4\xE5", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"EUC-KR", "\xC7\xD1\xB1\xB9", "\xED\x95\x9C\xEA\xB5\xAD"},
    };
    const TempFolder folder;
    std::filesystem::current_path(folder.path());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.encoding);
        folder.write("encoded.zrk", std::string("<?xml version=\"1.0\" encoding=\"") + row.encoding +
                                        "\"?>\n<doc><item name=\"" + row.name + "\"/></doc>\n");
        ASSERT_TRUE(loadDocumentFrom("encoded.zrk"));
        ASSERT_EQ(sceneState().rootItems.size(), 1u);
        EXPECT_EQ(sceneState().rootItems.front()->name, row.utf8);
    }
}

// The escape sequences of ISO-2022-JP switch a state that holds over many lines of a long document and
// over a long run of Japanese characters, whose UTF-8 takes more room than its bytes.
TEST_F(DocumentLoaderTest, ALongIso2022JpDocumentKeepsEveryName) {
    const std::string kanji = "\x1B$BF|K\\\x1B(B";             // two characters
    const std::string kanjiUtf8 = "\xE6\x97\xA5\xE6\x9C\xAC";  // the same in UTF-8
    std::string run = "\x1B$B";
    std::string runUtf8;
    for (int i = 0; i < 30000; ++i) {
        run += "F|";
        runUtf8 += "\xE6\x97\xA5";
    }
    run += "\x1B(B";
    std::string document = "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?>\n<doc>\n";
    const int items = 5000;
    for (int i = 0; i < items; ++i) document += "<item name=\"" + kanji + std::to_string(i) + "\"/>\n";
    document += "<item name=\"" + run + "\"/>\n</doc>\n";
    ASSERT_GT(document.size(), 200000u);
    const TempFolder folder;
    std::filesystem::current_path(folder.path());
    folder.write("long.zrk", document);
    ASSERT_TRUE(loadDocumentFrom("long.zrk"));
    ASSERT_EQ(sceneState().rootItems.size(), static_cast<std::size_t>(items + 1));
    std::vector<std::string> wrong;
    int index = 0;
    for (const Item* item : sceneState().rootItems) {
        const std::string expected = index < items ? kanjiUtf8 + std::to_string(index) : runUtf8;
        if (item->name != expected) wrong.push_back(item->name.substr(0, 40));
        ++index;
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " names differ, the first: " << wrong.front();
}

TEST_F(DocumentLoaderTest, EntitiesAreNeitherFetchedNorExpanded) {
    ASSERT_TRUE(loadDocumentFrom("entity.zrk"));
    EXPECT_EQ(names(sceneState().rootItems), std::vector<std::string>{"real"});
    EXPECT_EQ(sceneState().rootItems.front()->onSubmit, "Hide &word; & A");

    // Neither the external DTD nor the parameter entity is read, so its attribute default never applies.
    ASSERT_TRUE(loadDocumentFrom("dtd.zrk"));
    EXPECT_EQ(names(sceneState().rootItems), std::vector<std::string>{"x.png"});
}

TEST_F(DocumentLoaderTest, DocumentsWithoutARootElementFailAndBuildNothing) {
    for (const char* path : {"missing.zrk", "malformed.zrk", "page.txt", "."}) {
        // A good document is loaded before each bad one, so the empty lists below prove that a
        // failed load also discards the earlier scene.
        ASSERT_TRUE(loadDocumentFrom("nesting.zrk"));
        EXPECT_FALSE(loadDocumentFrom(path)) << path;
        EXPECT_TRUE(sceneState().rootItems.empty()) << path;
        EXPECT_TRUE(sceneState().allSprites.empty()) << path;
    }
}

TEST_F(DocumentLoaderTest, OddButValidDocumentsLoadWithWhatTheyHold) {
    // A root named item is never loaded, nor anything below it.
    ASSERT_TRUE(loadDocumentFrom("rootitem.zrk"));
    EXPECT_TRUE(sceneState().rootItems.empty());
    ASSERT_TRUE(loadDocumentFrom("empty.zrk"));
    EXPECT_TRUE(sceneState().rootItems.empty());
    ASSERT_TRUE(loadDocument()) << "data//Quintora.ZRK";
    EXPECT_EQ(names(sceneState().rootItems), std::vector<std::string>{"default"});
}

TEST_F(DocumentLoaderTest, ProgressStepsAndMessagePumping) {
    std::vector<int> steps;
    int pumps = 0;
    setLoaderHooks({[&pumps] { ++pumps; }, [&steps](int step) { steps.push_back(step); }});
    ASSERT_TRUE(loadDocumentFrom("seven.zrk"));
    // Each of the seven items reports the same amount, so a step is an increment and not a running
    // total.
    EXPECT_EQ(steps, std::vector<int>(7, 7021));
    EXPECT_EQ(pumps, 14) << "before and after each item";

    // The hooks are still installed and append to the same vector, so it is emptied first. A
    // document without items must then report no step.
    steps.clear();
    ASSERT_TRUE(loadDocumentFrom("empty.zrk"));
    EXPECT_TRUE(steps.empty());
}

TEST_F(DocumentLoaderTest, ReloadDiscardsTheEarlierSceneButKeepsMacros) {
    ASSERT_TRUE(loadDocumentFrom("before-reload.zrk"));
    ASSERT_EQ(timerList().size(), 1u);
    Item* old = sceneState().rootItems.front();
    // These are plain pointers to an item the reload destroys. They are set by hand so that the
    // test can see each of them cleared; one left behind would dangle. For the same reason `old`
    // must not be used after the next load.
    sceneState().hoveredItem = old;
    sceneState().submitTarget = old;
    sceneState().drawnItems.push_back(old);

    ASSERT_TRUE(loadDocumentFrom("after-reload.zrk"));
    EXPECT_EQ(names(sceneState().rootItems), std::vector<std::string>{"new"});
    EXPECT_EQ(sceneState().allSprites.size(), 1u);
    EXPECT_TRUE(sceneState().drawnItems.empty());
    EXPECT_EQ(sceneState().hoveredItem, nullptr);
    EXPECT_EQ(sceneState().submitTarget, nullptr);
    EXPECT_TRUE(timerList().empty());
    EXPECT_EQ(calls(), std::vector<Call>{}) << "no end command runs on a reload";
    EXPECT_NE(macroTable().find("Kept"), nullptr);
}

TEST_F(DocumentLoaderTest, ReloadDuringALoadIsRefused) {
    std::vector<bool> nested;
    // The pump hook runs in the middle of a load, which makes it a way to ask for a second one.
    // The test above loads this same document successfully, so a false result here comes from the
    // load already running. The progress hook is left empty, which a load has to accept.
    setLoaderHooks({[&nested] { nested.push_back(loadDocumentFrom("after-reload.zrk")); }, {}});
    ASSERT_TRUE(loadDocumentFrom("nesting.zrk"));
    // Two pumps for each of the seven items give 14 refused attempts, and the outer load still
    // builds its whole tree.
    EXPECT_EQ(nested, std::vector<bool>(14, false));
    EXPECT_EQ(names(sceneState().rootItems), (std::vector<std::string>{"A", "X", "B"}));
}

}  // namespace
}  // namespace quintora::testing
