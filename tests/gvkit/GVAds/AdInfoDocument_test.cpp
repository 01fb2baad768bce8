/*
 * Checks how readAdInfo turns JSON text into typed records plus a list of messages. Text that is
 * not a JSON object gives no document and one error. Inside an object, a badly shaped member costs
 * a warning and is left out while the rest is still read, and a field of the wrong type simply
 * counts as absent. The last test covers the escaping and shortening of names for printing.
 */
#include "gvkit/GVAds/AdInfoDocument.hpp"

#include <gtest/gtest.h>

#include <cmath>

using gv::readAdInfo;

namespace {

// Mixes ordinary values with edge cases: zeros that must survive, "enabled" given as a string,
// weights that are left out, and members of "types" that are empty, a list or a number. None of
// these may produce a message.
const char* kDocument = R"({
  "configs": {"banner": {"cyclingPeriod": 0}, "interstitial": {"cutOffTimer": 120},
              "incentivizedInterstitial": {"anything": 1}},
  "networks": [
    {"name": "mopub", "type": ["interstitial", "banner"], "enabled": true, "weight": 2,
     "bannerWeight": 0, "networkParams": {"phoneBannerId": "MARKER-1234"}},
    {"name": "chartboost", "type": ["moreGames"], "enabled": true, "weight": 0, "cache": true},
    {"name": "mmedia", "type": ["banner"], "enabled": "true", "bannerBackfillPriority": 0}
  ],
  "types": {"interstitials": {"ScreenGameOver": {"prob": 0.5, "networks": ["mopub"],
                                                 "ignoreCutOff": true, "enabled": false}},
            "banner": {}, "audio": [], "alert": 3}
})";

}  // namespace

TEST(AdInfoDocument, AValidDocumentBecomesTypedRecordsWhereZeroIsAValue) {
    const auto reading = readAdInfo(kDocument);
    ASSERT_TRUE(reading.document);
    EXPECT_TRUE(reading.messages.empty());
    const auto& d = *reading.document;
    ASSERT_TRUE(d.banner);
    EXPECT_EQ(d.banner->cyclingPeriod, 0.0);
    ASSERT_TRUE(d.interstitial);
    EXPECT_EQ(d.interstitial->cutOffTimer, 120.0);
    // Presence is all that is checked for this member; its one inner key has no counterpart in the
    // assertions.
    EXPECT_TRUE(d.incentivizedInterstitial);

    ASSERT_EQ(d.networks.size(), 3u);
    const auto& mopub = d.networks[0];
    EXPECT_EQ(mopub.name, "mopub");
    EXPECT_EQ(mopub.type, (std::vector<std::string>{"interstitial", "banner"}));
    EXPECT_TRUE(mopub.serves("banner"));
    EXPECT_FALSE(mopub.serves("moreGames"));
    EXPECT_TRUE(mopub.enabled);
    EXPECT_EQ(mopub.weight, 2.0);
    EXPECT_EQ(mopub.bannerWeight, 0.0);
    // Weights that the entry does not give stay empty and are not filled from the common weight of
    // 2, so a later reader can still tell "not given" from 0.
    EXPECT_FALSE(mopub.interstitialWeight);
    EXPECT_FALSE(mopub.moreGamesWeight);
    // The parameters stay a generic table with their own keys, since they differ from network to
    // network.
    ASSERT_TRUE(mopub.networkParams.isTable());
    EXPECT_EQ(mopub.networkParams.asTable()->get("phoneBannerId"), gv::Value("MARKER-1234"));
    EXPECT_EQ(d.networks[1].weight, 0.0);
    EXPECT_EQ(d.networks[1].cache, true);
    EXPECT_FALSE(d.networks[2].enabled) << "\"true\" is no boolean";
    EXPECT_EQ(d.networks[2].bannerBackfillPriority, 0.0);

    ASSERT_TRUE(d.interstitials);
    ASSERT_EQ(d.interstitials->size(), 1u);
    // Screens come as pairs of name and entry, the name being the JSON key.
    const auto& [screen, entry] = d.interstitials->front();
    EXPECT_EQ(screen, "ScreenGameOver");
    EXPECT_EQ(entry.prob, 0.5);
    EXPECT_EQ(entry.networks, std::vector<std::string>{"mopub"});
    EXPECT_TRUE(entry.ignoreCutOff);
    EXPECT_EQ(entry.enabled, gv::Value(false));
}

TEST(AdInfoDocument, WrongMembersAreReportedAloneAndTheRestIsRead) {
    // The messages are compared whole and in order. The networks field is the number of entries
    // that survive, and hasScreens tells whether the interstitials object was accepted, even when
    // it is empty.
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> messages;
        std::size_t networks;
        bool hasScreens;
    };
    const std::string w = "GVAds :: Warning :: Ad info ";
    // An absent "configs" is silent, while absent "networks" or "types" is reported. Entries
    // without a usable name are numbered from 1, so the 7 is network 1 and the entry with the name
    // 3 is network 3; a named one is quoted instead. The entry "ok" survives although its type
    // list holds a 4. A wrong value deep inside, such as the "x" for cutOffTimer, gives no
    // message.
    const Case cases[] = {
        {"no configs", R"({"networks": [], "types": {}})", {}, 0, false},
        {"configs not an object",
         R"({"configs": [1], "networks": [{"name": "a", "type": []}], "types": {}})",
         {w + "member configs is not an object"},
         1,
         false},
        {"a bad config member",
         R"({"configs": {"banner": 5, "interstitial": {"cutOffTimer": "x"}}, "networks": [],
             "types": {}})",
         {w + "member configs.banner is not an object"},
         0,
         false},
        {"no networks",
         R"({"types": {"interstitials": {}}})",
         {w + "document has no member networks"},
         0,
         true},
        {"networks not a list",
         R"({"networks": {"a": 1}, "types": {}})",
         {w + "member networks is not a list"},
         0,
         false},
        {"entries without name or type",
         R"({"networks": [7, {"type": ["banner"]}, {"name": 3, "type": ["banner"]},
              {"name": "mopub", "type": "banner", "networkParams": {"id": "SECRET-ID"}},
              {"name": "ok", "type": ["banner", 4]}], "types": {}})",
         {w + "network 1 is not an object", w + "network 2 has no name",
          w + "network 3 has no name", w + "network \"mopub\" has no type list"},
         1,
         false},
        {"no types", R"({"networks": []})", {w + "document has no member types"}, 0, false},
        {"types not an object",
         R"({"networks": [], "types": [1, 2]})",
         {w + "member types is not an object"},
         0,
         false},
        {"screens not an object",
         R"({"networks": [], "types": {"interstitials": [1]}})",
         {w + "member types.interstitials is not an object"},
         0,
         false},
        {"a bad screen",
         R"({"networks": [], "types": {"interstitials": {"Home\nScreen": 1,
              "ScreenGameOver": {}}}})",
         {w + "screen \"Home\\x0aScreen\" is not an object"},
         0,
         true},
    };
    for (const auto& c : cases) {
        const auto reading = readAdInfo(c.text);
        ASSERT_TRUE(reading.document) << c.name;
        EXPECT_EQ(reading.messages, c.messages) << c.name;
        EXPECT_EQ(reading.document->networks.size(), c.networks) << c.name;
        EXPECT_EQ(reading.document->interstitials.has_value(), c.hasScreens) << c.name;
        for (const auto& line : reading.messages) {
            // The rejected "mopub" entry carries this id in its networkParams, and a warning about
            // the entry must not repeat it.
            EXPECT_EQ(line.find("SECRET-ID"), std::string::npos) << c.name;
        }
    }
}

// Two errors are told apart: text that does not parse, including JSON cut off halfway, and text
// that parses to a list, string, number or null at the top level.
TEST(AdInfoDocument, TextThatIsNoJsonObjectGivesNoDocument) {
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "GVAds :: Error :: Ad info response contained invalid json"},
        {"{\"networks\": [", "GVAds :: Error :: Ad info response contained invalid json"},
        {"[1, 2]", "GVAds :: Error :: Ad info document is not a JSON object"},
        {"\"text\"", "GVAds :: Error :: Ad info document is not a JSON object"},
        {"3", "GVAds :: Error :: Ad info document is not a JSON object"},
        {"null", "GVAds :: Error :: Ad info document is not a JSON object"},
    };
    for (const auto& [text, message] : cases) {
        const auto reading = readAdInfo(text);
        EXPECT_FALSE(reading.document) << text;
        EXPECT_EQ(reading.messages, std::vector<std::string>{message}) << text;
    }
}

TEST(AdInfoDocument, NullsAndWrongTypesCountAsAbsent) {
    // Each field gets a value of a wrong kind: null or a string for a number, 1 for a boolean, a
    // list for a table. The -0 is a valid number and must be read as present.
    const auto reading = readAdInfo(R"({"networks": [{"name": "a", "type": ["banner"],
        "weight": null, "bannerWeight": "3", "cache": 1, "networkParams": [1, 2],
        "moreGamesWeight": -0}], "types": {}})");
    ASSERT_TRUE(reading.document);
    ASSERT_EQ(reading.document->networks.size(), 1u);
    const auto& entry = reading.document->networks.front();
    EXPECT_FALSE(entry.weight);
    EXPECT_FALSE(entry.bannerWeight);
    EXPECT_FALSE(entry.cache);
    // A list is no parameter table, so the field is left nil and callers need only tell a table
    // from nil.
    EXPECT_TRUE(entry.networkParams.isNil());
    EXPECT_EQ(entry.moreGamesWeight, 0.0);
}

TEST(AdInfoDocument, NamesArePrintedOnlyAsPrintableText) {
    EXPECT_EQ(gv::printableName("mopub"), "mopub");
    // Control characters become \x and two hex digits, so a tab prints as \x09. The backslash is
    // escaped too, as \x5c, so a name that contains the text of an escape cannot be mistaken for
    // one.
    EXPECT_EQ(gv::printableName("a\tb\\c\x1b"), "a\\x09b\\x5cc\\x1b");
    // A name of 70 characters is cut to its first 64, and the dots mark the cut.
    EXPECT_EQ(gv::printableName(std::string(70, 'x')), std::string(64, 'x') + "...");
}
