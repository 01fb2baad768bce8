/*
 * Runs GVDameReader on small JSON levels and checks the link lists it puts on items, the warnings
 * it prints and what it returns. The tests that read a level go through read(), which writes the
 * text into the temporary resources and hands the matching dotted path to readFile; item() then
 * picks single items out of the result. Links refer to items by linkId and turn into linksTo and
 * linksFrom lists that hold the item tables themselves. The last test calls link() on a decoded
 * table directly, because it needs a reader whose lifetime it controls.
 */
#include "gvkit/GVDameReader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../platform/display/Fixtures.hpp"
#include "platform/core/Json.hpp"
#include "platform/runtime/Require.hpp"
#include "support/CaseNames.hpp"
#include "support/TestApp.hpp"

using gv::GVDameReader;
using gv::TablePtr;
using gv::Value;

namespace {

struct DameReader : ::testing::Test {
    // Declared before the reader, so the application is built first and destroyed last.
    testing_support::TestApp app;
    std::shared_ptr<GVDameReader> reader;

    DameReader() {
        app.useTemporaryResources();
        reader = platform::requireAs<GVDameReader>("gvkit.GVDameReader");
    }

    // Writes assets/levels/<name>.json and reads it as "assets.levels.<name>".
    TablePtr read(const std::string& name, const std::string& text) {
        // The path on disk and the dotted path must stay in step: "forest" is written to
        // assets/levels/forest.json and read as assets.levels.forest. A name containing a dot or a
        // space would not map so plainly, which is why the table of damaged levels passes its
        // names through caseName first.
        fixtures::writeText(app.temporaryDirectory() / "assets" / "levels" / (name + ".json"),
                            text);
        return reader->readFile("assets.levels." + name);
    }

    // Layer and index count from 1, as the warnings do, so item(level, 1, 2) is the second item of
    // the first layer. Use it only where both tables are known to exist, since nothing is checked
    // on the way.
    static TablePtr item(const TablePtr& level, std::size_t layer, std::size_t index) {
        return level->table("layers")->at(layer).asTable()->table("items")->at(index).asTable();
    }
};

}  // namespace

TEST_F(DameReader, ItemsAreLinkedThroughTheirIdsOnceHoweverOftenTheLevelIsRead) {
    // Four items, of which "tree" has no linkId and can take no part in a link. The three links
    // give door and the text item one outgoing entry each, and give the second item one outgoing
    // entry and three incoming ones.
    const auto level = read("forest", R"({
        "name": "forest",
        "layers": [{"items": [{"linkId": 1, "kind": "door"}, {"linkId": 2}, {"kind": "tree"}]},
                   {"items": [{"linkId": "1", "kind": "text id"}]}],
        "links": [{"from": 1, "to": 2}, {"from": "1", "to": 2}, {"from": 2, "to": 2}]
    })");
    ASSERT_TRUE(level);
    const auto door = item(level, 1, 1);
    const auto target = item(level, 1, 2);
    const auto textId = item(level, 2, 1);
    ASSERT_EQ(door->table("linksTo")->length(), 1u);
    // The comparison is with the item's own table, so the list must refer to the very item in the
    // layer and not to its id.
    EXPECT_EQ(door->table("linksTo")->at(1), Value(target));
    // An end that no link touches gets no list at all, not an empty one.
    EXPECT_FALSE(door->has("linksFrom"));
    // 1 and "1" are different items.
    EXPECT_EQ(textId->table("linksTo")->at(1), Value(target));
    // Links in the order of the file; a link from an item to itself is recorded at both ends.
    const auto from = target->table("linksFrom");
    ASSERT_EQ(from->length(), 3u);
    EXPECT_EQ(from->at(1), Value(door));
    EXPECT_EQ(from->at(2), Value(textId));
    EXPECT_EQ(from->at(3), Value(target));
    EXPECT_EQ(target->table("linksTo")->at(1), Value(target));
    EXPECT_FALSE(item(level, 1, 3)->has("linksTo"));
    EXPECT_EQ(level->string("name"), "forest");  // the rest passes through

    // Read again: the same table and the same lists.
    EXPECT_EQ(reader->readFile("assets.levels.forest"), level);
    // Lengths of 1 and 3 again show that the second read did not append the same links once more.
    EXPECT_EQ(door->table("linksTo")->length(), 1u);
    EXPECT_EQ(target->table("linksFrom")->length(), 3u);
}

// The item has a linkId but nothing refers to it, so the id alone must not create empty lists.
TEST_F(DameReader, ALevelWithoutLinksIsReturnedAsLoaded) {
    const auto level = read("plain", R"({"layers": [{"items": [{"linkId": 1}]}]})");
    ASSERT_TRUE(level);
    EXPECT_FALSE(item(level, 1, 1)->has("linksTo"));
    EXPECT_FALSE(item(level, 1, 1)->has("linksFrom"));
}

TEST_F(DameReader, DamagedLevelsAreReadAsFarAsTheyMakeSense) {
    struct Case {
        const char* name;
        const char* text;
        bool returned;
        // Parts of lines that must be printed; an empty list means that nothing may be printed at
        // all.
        std::vector<std::string> messages;
        std::size_t links;  // entries of every linksTo list once read
    };
    // The level, its layers, a layer, its items and an item are five levels of the JSON bridge's
    // limit of 200; what nests deeper than the limit is no JSON document at all.
    const auto nested = [](std::size_t depth) {
        return R"({"layers": [{"items": [{"linkId": 1, "shape": )" + std::string(depth, '[') +
               std::string(depth, ']') + R"(}]}], "links": [{"from": 1, "to": 1}]})";
    };
    // Case::text is a bare pointer, so both strings need names that outlive the table. With 195
    // brackets the document is exactly 5 + 195 = 200 levels deep and still loads; with 1000 it
    // reaches 1005 and is refused.
    const std::string deepLevel = nested(195);
    const std::string tooDeepLevel = nested(1000);
    // A damaged part costs only itself: in "unknown ids" the first three links each give a
    // warning, while the fourth, from 1 to 2, is still made and accounts for the single entry
    // expected. Only text that is not JSON, or whose top value is not a table, makes the whole
    // read return nothing.
    const Case cases[] = {
        {"not JSON", R"({"layers": [{"items": )", false, {"is not valid JSON"}, 0},
        {"no table",
         "42",
         false,
         {"WARNING : GVDameReader : readFile - level 'assets.levels.no_table' is not a table"},
         0},
        {"layers of the wrong type",
         R"({"layers": 5, "links": [{"from": 1, "to": 1}]})",
         true,
         {"WARNING : GVDameReader : readFile - layers is not a list",
          "WARNING : GVDameReader : readFile - link 1 names no item with linkId 1"},
         0},
        {"a layer without items",
         R"({"layers": [{"name": "empty"}, {"items": [{"linkId": 1}]}, 7],
             "links": [{"from": 1, "to": 1}]})",
         true,
         {"WARNING : GVDameReader : readFile - layer 1 has no list of items",
          "WARNING : GVDameReader : readFile - layer 3 has no list of items"},
         1},
        {"items of the wrong type",
         R"({"layers": [{"items": [3, {"linkId": true}, {"linkId": [1]}, {"linkId": 1}]}],
             "links": [{"from": 1, "to": 1}]})",
         true,
         {"WARNING : GVDameReader : readFile - item 1 of layer 1 is not a table",
          "WARNING : GVDameReader : readFile - item 2 of layer 1 has a linkId that is neither a "
          "number nor a text",
          "WARNING : GVDameReader : readFile - item 3 of layer 1 has a linkId that is neither a "
          "number nor a text"},
         1},
        {"unknown ids",
         R"({"layers": [{"items": [{"linkId": 1}, {"linkId": 2}]}],
             "links": [{"from": 1, "to": 9}, {"from": "1", "to": 2}, {"to": 2}, {"from": 1, "to": 2}]})",
         true,
         {"WARNING : GVDameReader : readFile - link 1 names no item with linkId 9",
          "WARNING : GVDameReader : readFile - link 2 names no item with linkId \"1\"",
          "WARNING : GVDameReader : readFile - link 3 names no item with linkId nil"},
         1},
        {"links of the wrong type",
         R"({"layers": [{"items": [{"linkId": 1}]}], "links": "all"})",
         true,
         {"WARNING : GVDameReader : readFile - links is not a list"},
         0},
        {"a link that is no table",
         R"({"layers": [{"items": [{"linkId": 1}]}], "links": [7, {"from": 1, "to": 1}]})",
         true,
         {"WARNING : GVDameReader : readFile - link 1 is not a table"},
         1},
        {"deep nesting inside an item", deepLevel.c_str(), true, {}, 1},
        {"nesting beyond the limit",
         tooDeepLevel.c_str(),
         false,
         {"is not valid JSON", "nested deeper than 200 levels"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the previous case would otherwise satisfy or spoil the checks of this one.
        app.clearPrinted();
        // Turns the description into a usable file name; "no table" becomes no_table, as the
        // expected warning shows.
        const std::string name = testing_support::caseName(c.name);
        const auto level = read(name, c.text);
        EXPECT_EQ(static_cast<bool>(level), c.returned);
        for (const auto& message : c.messages) {
            EXPECT_TRUE(app.printedContaining(message)) << message;
        }
        if (c.messages.empty()) {
            EXPECT_TRUE(app.printed().empty());
        }
        // A refused level has no layers to count, and its expected count is 0 anyway.
        if (!level) continue;
        std::size_t links = 0;
        if (const auto layers = level->table("layers")) {
            for (std::size_t l = 1; l <= layers->length(); ++l) {
                // Layers and items can be plain numbers here, such as the 7 in the third layer, so
                // each toTable result is tested before use. With layers given as 5 the outer
                // condition fails and the count stays 0.
                const auto layer = layers->at(l).toTable();
                const auto items = layer ? layer->table("items") : nullptr;
                for (std::size_t i = 1; items && i <= items->length(); ++i) {
                    const auto it = items->at(i).toTable();
                    if (it && it->table("linksTo")) links += it->table("linksTo")->length();
                }
            }
        }
        EXPECT_EQ(links, c.links);
    }
}

TEST_F(DameReader, AManyTimesDamagedLevelSaysHowManyProblemsWereNotShown) {
    std::string items;
    // Joins 0 to 29 with commas: thirty items that are numbers instead of tables, hence thirty
    // problems.
    for (int i = 0; i < 30; ++i) items += (i ? ", " : "") + std::to_string(i);
    app.clearPrinted();
    const auto level = read("noisy", R"({"layers": [{"items": [)" + items + "]}]}");
    ASSERT_TRUE(level);
    // The extra line is the closing summary. Thirty problems with 10 reported as not shown means
    // that 20 were printed one by one, so changing kMaxWarnings also changes the number in the
    // text below.
    EXPECT_EQ(app.printed().size(), static_cast<std::size_t>(GVDameReader::kMaxWarnings) + 1);
    EXPECT_EQ(app.printed().back(), "WARNING : GVDameReader : readFile - 10 more problems");
}

TEST_F(DameReader, APathThatDoesNotLoadGivesNothing) {
    app.clearPrinted();
    // A missing file is an ordinary result, an empty pointer, and the printed message has to name
    // the path asked for.
    EXPECT_FALSE(reader->readFile("assets.levels.missing"));
    EXPECT_TRUE(app.printedContaining("assets.levels.missing"));
}

TEST_F(DameReader, LinkedItemsAreFreedWithTheReader) {
    // A weak pointer observes the item without keeping it alive, so it can tell when the last
    // owner has gone.
    std::weak_ptr<gv::Table> door;
    {
        // A reader and a level of their own: the links form cycles between the items.
        auto own = std::make_shared<GVDameReader>();
        auto level = gv::json::decode(R"({"layers": [{"items": [{"linkId": 1}, {"linkId": 2}]}],
                                          "links": [{"from": 1, "to": 2}, {"from": 2, "to": 1}]})")
                         ->asTable();
        // The two links point in opposite directions, so each item's lists hold the other item.
        own->link(level);
        door = item(level, 1, 1);
        ASSERT_TRUE(door.lock()->has("linksTo"));
        // Drops the only outside reference to the level; from here on just the links can keep the
        // item alive.
        level.reset();
        EXPECT_FALSE(door.expired());  // the cycle holds it while the reader lives
    }
    // Leaving the block destroyed the reader, and that has to break the cycle; otherwise both
    // tables would stay allocated for good.
    EXPECT_TRUE(door.expired());
}
