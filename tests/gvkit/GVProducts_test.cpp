/*
 * Checks the queries on products, which are plain tables in the global configGVProducts, against
 * the balances kept by the credits module. A product lists the credits it grants and the credits
 * it costs, and ownership and affordability follow from comparing these lists with the balances.
 * The module has to be loaded before its static functions are used, and loading also starts the
 * fetch of a remote product table when an address is configured. The last test builds item levels
 * on top of product ownership. Tests change globals and balances directly to set up each
 * situation.
 */
#include "gvkit/GVProducts.hpp"

#include <gtest/gtest.h>

#include "gvkit/GVCredits.hpp"
#include "gvkit/GVUpgradableItems.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Require.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::GVProducts;
using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

TablePtr entry(const char* name, Value quantity) {
    auto made = Table::of({{"name", name}});
    // A nil quantity leaves the field out altogether, which makes the malformed price entry of
    // "odd".
    if (!quantity.isNil()) made->set("quantity", quantity);
    return made;
}

struct ProductsFixture : ::testing::Test {
    testing_support::TestApp app;

    ProductsFixture() {
        gv::setGlobal("configGVCredits",
                      Table::of({{"kCreditCoins", 0}, {"kCreditSword", 0}, {"kCreditShield", 0}}));
        // The sword grants one kCreditSword for 40 coins. The record "bare" grants nothing and has
        // no price list at all. In "odd" the entry without a quantity stands before the valid one
        // for coins, and the test of the walk depends on that order.
        gv::setGlobal(
            "configGVProducts",
            Table::of({
                {"sword", Table::of({{"purchaseCredits", Table::list({entry("kCreditSword", 1)})},
                                     {"chargeCredits", Table::list({entry("kCreditCoins", 40)})},
                                     {"level", 7}})},
                {"bare", Table::of({{"purchaseCredits", Table::make()}})},
                {"odd", Table::of({{"purchaseCredits", Table::make()},
                                   {"chargeCredits", Table::list({entry("kCreditGems", Value()),
                                                                  entry("kCreditCoins", 5)})}})},
            }));
    }
    // Many tests drop the result, since they need the loading and not the object.
    std::shared_ptr<GVProducts> load() {
        return platform::requireAs<GVProducts>("gvkit.GVProducts");
    }
    // The shared pointer is gone when this returns, so the reference is good only while the
    // runtime's modules keep the credits module alive.
    gv::GVCredits& bank() { return *platform::requireAs<gv::GVCredits>("gvkit.GVCredits"); }
};

}  // namespace

TEST_F(ProductsFixture, GetProductHandsOutTheStoredRecordWithItsNameAndQueries) {
    const auto module = load();
    EXPECT_EQ(gv::global<GVProducts>("GVProducts"), module);
    const auto sword = GVProducts::getProduct("sword");
    ASSERT_NE(sword, nullptr);
    // Both are pointers to the same table: getProduct adds the name and the query functions to the
    // configured record itself, so a change made through the result is seen by everyone who reads
    // the configuration.
    EXPECT_EQ(sword, gv::globalTable("configGVProducts")->table("sword"));
    EXPECT_EQ(GVProducts::getProduct("sword"), sword);
    EXPECT_EQ(sword->get("name"), Value("sword"));
    EXPECT_EQ(sword->get("level"), Value(7));

    // The queries are fields of the record, called with the record first.
    EXPECT_EQ(sword->get("chargedCreditsOfType").call({sword, "kCreditCoins"}), Value(40));
    EXPECT_EQ(sword->get("purchasedCreditsOfType").call({sword, "kCreditSword"}), Value(1));
    EXPECT_EQ(sword->get("productIsCreditPurchaseable").call({sword}), Value(true));
    // With a balance of 0 the sword is neither owned nor affordable.
    EXPECT_EQ(sword->get("alreadyBoughtProduct").call({sword}), Value(false));
    EXPECT_EQ(sword->get("hasEnoughChargedCredits").call({sword}), Value(false));
    // Exactly the price is enough.
    bank().setCredits("kCreditCoins", 40);
    EXPECT_EQ(sword->get("canBuyProductWithCredits").call({sword}), Value(true));
    // Owning what the product grants makes it unbuyable, although the 40 coins are still there.
    bank().setCredits("kCreditSword", 1);
    EXPECT_EQ(sword->get("canBuyProductWithCredits").call({sword}), Value(false));

    // An unknown name gives null, and asking for it must not leave an empty record in the table.
    EXPECT_EQ(GVProducts::getProduct("shield"), nullptr);
    EXPECT_FALSE(gv::globalTable("configGVProducts")->has("shield"));
}

// The two price queries differ for a credit that is not in the price list: chargedCreditsOfType
// answers 0, while quantityChargeCredit answers false. A missing list counts the same as a list
// without that credit.
TEST_F(ProductsFixture, QueriesOfPricesAndGrants) {
    load();
    const auto sword = GVProducts::getProduct("sword");
    const auto bare = GVProducts::getProduct("bare");
    EXPECT_EQ(GVProducts::chargedCreditsOfType(sword, "kCreditGems"), 0);
    EXPECT_EQ(GVProducts::chargedCreditsOfType(bare, "kCreditCoins"), 0);
    EXPECT_EQ(GVProducts::quantityChargeCredit(sword, "kCreditCoins"), Value(40));
    EXPECT_EQ(GVProducts::quantityChargeCredit(sword, "kCreditGems"), Value(false));
    EXPECT_EQ(GVProducts::quantityChargeCredit(bare, "kCreditCoins"), Value(false));
    // Nothing to grant: owned already; no price: never affordable.
    EXPECT_TRUE(GVProducts::alreadyBoughtProduct(bare));
    EXPECT_FALSE(GVProducts::hasEnoughChargedCredits(bare));
    EXPECT_FALSE(GVProducts::productIsCreditPurchaseable(bare));
}

// The walk goes through the price list in order and raises at the first entry without a quantity.
// Coins are the second entry of "odd", so their valid price of 5 is never reached.
TEST_F(ProductsFixture, AChargeEntryWithoutQuantityStopsTheWalkEvenBeforeTheCreditAskedFor) {
    load();
    // Caught by hand and not with EXPECT_THROW so that the text of the message can be compared
    // too.
    try {
        GVProducts::quantityChargeCredit(GVProducts::getProduct("odd"), "kCreditCoins");
        ADD_FAILURE() << "no error";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(),
                     "ERROR : GVProduct : quantityChargeCredits - no quantity found for a "
                     "chargeCredit already defined");
    }
}

TEST_F(ProductsFixture, WithoutTheProductTableGetProductStops) {
    load();
    // The table is taken away after loading, which shows that getProduct looks the global up at
    // the call and does not keep the table it saw at load time.
    gv::setGlobal("configGVProducts", Value());
    try {
        GVProducts::getProduct("sword");
        ADD_FAILURE() << "no error";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ERROR : GVProduct : getProduct - configGVProducts not found!");
    }
}

TEST_F(ProductsFixture, AddNewProductStoresTheRecordUnderItsName) {
    load();
    auto shield = Table::of({{"name", "shield"}, {"purchaseCredits", Table::make()}});
    GVProducts::addNewProduct(shield);
    EXPECT_EQ(GVProducts::getProduct("shield"), shield);
    // The second record takes the place of the first and nothing is merged. It is consumable and
    // has no purchaseCredits field, and it does not count as owned, unlike "bare" with its empty
    // list.
    auto replacement = Table::of({{"name", "shield"}, {"consumable", true}});
    GVProducts::addNewProduct(replacement);
    EXPECT_EQ(GVProducts::getProduct("shield"), replacement);
    EXPECT_FALSE(GVProducts::alreadyBoughtProduct(replacement));
}

// Each case gets its own world and server, and the answer is set before the module is loaded
// because loading sends the request. The case of status 500 with a good table shows that the
// status decides and not the body alone.
TEST(GVRemoteIAP, TheRemoteTableReplacesWholeRecordsOnlyFromASuccessfulAnswer) {
    struct Case {
        const char* what;
        testing_support::LoopbackServer::Reply reply;
        bool replaced;
    };
    const Case cases[] = {
        {"a product table",
         {200, R"({"sword": {"purchaseCredits": [], "consumable": true}, "axe": {}})",
          "application/json"},
         true},
        {"an error status with a table", {500, R"({"sword": {"consumable": true}})"}, false},
        {"a body that is no JSON", {200, "<html>"}, false},
        {"an empty body", {200, ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TestApp world;
        testing_support::LoopbackServer server;
        server.answer("/products.json", c.reply);
        gv::setGlobal("configGVCredits", Table::of({{"kCreditCoins", 0}}));
        // Both fields are missing from the record the server sends, so they would still be there
        // if the two were merged.
        const auto before = Table::of({{"chargeCredits", Table::make()}, {"level", 7}});
        gv::setGlobal("configGVProducts", Table::of({{"sword", before}}));
        gv::setGlobal("configGVRemoteIAP", Table::of({{"url", server.url("/products.json")}}));
        platform::require("gvkit.GVProducts");
        auto& http = world.runtime().service<platform::HttpClient>();
        // The request is already under way when require returns, though its answer is handled only
        // while the world runs.
        ASSERT_EQ(http.pendingCount(), 1u);
        ASSERT_TRUE(world.runUntil([&] { return http.pendingCount() == 0; }));
        EXPECT_EQ(server.received()[0].method, "GET");
        const auto sword = GVProducts::getProduct("sword");
        if (c.replaced) {
            // A different table, with the old fields gone, and a product the game did not know
            // before is added.
            EXPECT_NE(sword, before);
            EXPECT_FALSE(sword->has("level"));
            EXPECT_FALSE(sword->has("chargeCredits"));
            EXPECT_TRUE(sword->truthy("consumable"));
            EXPECT_NE(GVProducts::getProduct("axe"), nullptr);
        } else {
            // After a failed fetch the very same table must still be in place, not an equal copy.
            EXPECT_EQ(sword, before);
            EXPECT_EQ(sword->get("level"), Value(7));
        }
    }
}

TEST_F(ProductsFixture, AnItemIsAtTheHighestLevelWhoseProductIsOwned) {
    load();
    auto products = gv::globalTable("configGVProducts");
    // Each level has a product and a credit of the same name, and the product grants one of that
    // credit. A level is therefore owned as soon as its balance is 1.
    for (const char* level : {"kCreditL1", "kCreditL2", "kCreditL3"}) {
        bank().setCredits(level, 0);
        products->set(level, Table::of({{"purchaseCredits", Table::list({entry(level, 1)})}}));
    }
    gv::setGlobal(
        "configGVUpgradableItems",
        Table::of({{"items",
                    Table::of({{"sword",
                                Table::of({{"levels",
                                            Table::list({
                                                Table::of({{"product", "kCreditL1"}, {"power", 1}}),
                                                Table::of({{"product", "kCreditL2"}, {"power", 2}}),
                                                Table::of({{"product", "kCreditL3"}, {"power", 3}}),
                                            })}})}})}}));
    struct Case {
        const char* what;
        std::vector<const char*> owned;
        double level;
    };
    // With nothing owned the item is at level 1. Owning level 2 alone gives 2, although level 1 is
    // not owned, so the highest owned level counts and not the number of owned ones.
    const Case cases[] = {
        {"none owned", {}, 1},
        {"only level 2", {"kCreditL2"}, 2},
        {"levels 2 and 3", {"kCreditL2", "kCreditL3"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* level : {"kCreditL1", "kCreditL2", "kCreditL3"}) {
            // Balances last from case to case, so they go back to 0 before the owned ones are set.
            bank().setCredits(level, 0);
        }
        for (const char* level : c.owned) bank().setCredits(level, 1);
        const auto [level, count] = gv::GVUpgradableItems::getCurrentLevelForItem("sword");
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(count, 3);
        const auto item = gv::GVUpgradableItems::getItem("sword");
        // The item carries the fields of its level entry, here power, together with the current
        // level, the highest level and its own name.
        EXPECT_EQ(item->get("power"), Value(c.level));
        EXPECT_EQ(item->get("currentLevel"), Value(c.level));
        EXPECT_EQ(item->get("maxLevel"), Value(3));
        EXPECT_EQ(item->get("name"), Value("sword"));
    }
    // A copy: the configured level stays as it was.
    EXPECT_FALSE(gv::globalTable("configGVUpgradableItems")
                     ->table("items")
                     ->table("sword")
                     ->table("levels")
                     ->table(1)
                     ->has("currentLevel"));
    // An unknown item is answered with null, while the missing configuration below is an error.
    EXPECT_EQ(gv::GVUpgradableItems::getItemLevel("shield", 1), nullptr);

    gv::setGlobal("configGVUpgradableItems", Value());
    try {
        gv::GVUpgradableItems::getItem("sword");
        ADD_FAILURE() << "no error";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(),
                     "ERROR : GVUpgradableItems : getItem - configGVUpgradableItems not found!");
    }
}
