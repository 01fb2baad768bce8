/*
 * Drives purchases through the shop together with the credits, the products and the notification
 * bus. ShopWorld publishes the configuration globals, and shop() then loads the module and
 * attaches listeners that record each announcement with the balances at that moment. Tests set
 * balances through bank(), call buy(), unlockProduct() or displayCreditsOffer(), and compare
 * alerts, announcements, analytics events and credits. The globals have to be in place before a
 * module is required. An offer, or the alert for a missing product, takes effect only once the
 * test answers it with press().
 */
#include "gvkit/GVShop.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/GVCredits.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVProducts.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "support/TestApp.hpp"

using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

constexpr const char* kCoins = "kCreditCoins";
constexpr const char* kMarker = "kCreditMarker";
constexpr const char* kEndless = "kCreditEndless";
constexpr const char* kNoAds = "kCreditNoAds";

// Makes one record per entry and keeps the order. A name given twice stays two entries, which the
// "twice" product relies on.
TablePtr credits(std::initializer_list<std::pair<const char*, double>> entries) {
    auto list = Table::make();
    for (const auto& [name, quantity] : entries) {
        list->append(Table::of({{"name", name}, {"quantity", quantity}}));
    }
    return list;
}

// What a listener of the shop's notifications saw.
struct Heard {
    std::string name;
    Value product;
    // Both balances are read while the listener runs, so they show whether the credits had already
    // changed when the announcement was made.
    double coins;
    double marker;
};

// A test world: credits, products and a listener of every shop notification.
struct ShopWorld {
    // Declared first and so destroyed last: the values and functions in the other members are
    // released while the application still exists.
    testing_support::TestApp app;
    std::vector<Heard> heard;
    // Keeps the registered functions, and by being non-empty tells shop() that listening has
    // already been set up.
    std::vector<gv::FunctionPtr> listeners;

    ShopWorld() {
        gv::setGlobal("GVStore", Table::of({{"google", true}}));
        gv::setGlobal("configGVCredits",
                      Table::of({{kCoins, 0}, {kMarker, 0}, {kEndless, 0}, {kNoAds, 0}}));
        // The products differ in the rule they exercise: "marker" is consumable and "endless" is
        // not, "bundle" has two prices, "twice" charges the same credit two times, "free" has no
        // price, and "unknownGrant" grants a credit that is absent from configGVCredits.
        gv::setGlobal(
            "configGVProducts",
            Table::of({
                {"marker", Table::of({{"purchaseCredits", credits({{kMarker, 3}})},
                                      {"chargeCredits", credits({{kCoins, 100}})},
                                      {"consumable", true}})},
                {"endless", Table::of({{"purchaseCredits", credits({{kEndless, 1}})},
                                       {"chargeCredits", credits({{kCoins, 1500}})}})},
                {"bundle", Table::of({{"purchaseCredits", credits({{kEndless, 1}, {kNoAds, 1}})},
                                      {"chargeCredits", credits({{kCoins, 100}, {kMarker, 2}})}})},
                {"twice", Table::of({{"purchaseCredits", credits({{kEndless, 1}})},
                                     {"chargeCredits", credits({{kCoins, 60}, {kCoins, 60}})}})},
                {"free", Table::of({{"purchaseCredits", credits({{kEndless, 1}})}})},
                {"unknownGrant",
                 Table::of({{"purchaseCredits", credits({{kMarker, 1}, {"kCreditNobody", 1}})},
                            {"chargeCredits", credits({{kCoins, 10}})},
                            {"consumable", true}})},
            }));
    }

    std::shared_ptr<gv::GVShop> shop() {
        auto module = platform::requireAs<gv::GVShop>("gvkit.GVShop");
        // Listeners are attached on the first call only. Registering them on each call would
        // record one announcement several times and upset the counts on heard.
        if (listeners.empty()) listen();
        return module;
    }
    gv::GVCredits& bank() { return *platform::requireAs<gv::GVCredits>("gvkit.GVCredits"); }
    TablePtr product(const char* name) { return gv::GVProducts::getProduct(name); }
    // An amount that is not a number reads as 0, so this cannot tell a missing credit from an
    // empty one.
    double balance(const char* credit) { return bank().getCredits(credit).toNumber().value_or(0); }
    // Reads the credits file instead of the bank's memory, so the file has to exist by then. The
    // fallback of -999 equals no expected amount, which makes a credit missing from the file fail
    // the comparison where 0 could pass.
    double stored(const char* credit) {
        const auto text =
            platform::Files::readText(app.documentsDirectory() / gv::GVCredits::kFileName);
        return gv::json::decode(*text)->asTable()->numberOr(credit, -999);
    }

    void listen() {
        auto bus = platform::requireAs<gv::GVNotification>("gvkit.GVNotification");
        for (const char* name :
             {gv::GVShop::kDidBuy, gv::GVShop::kDidNotBuy, gv::GVShop::kProductNotAvailable}) {
            // The name is captured by value because the loop variable changes with each round. The
            // world is captured by address, so it must stay in place as long as its listeners can
            // be called.
            auto listener = gv::makeFunction([this, name](const gv::Args& args) {
                // Registered without a target: (bus, payload).
                heard.push_back(Heard{name, gv::arg(args, 1), balance(kCoins), balance(kMarker)});
                return Value();
            });
            bus->registerListener(name, Value(), listener);
            listeners.push_back(listener);
        }
    }
    std::vector<platform::NativeAlerts::Alert> alerts() {
        std::vector<platform::NativeAlerts::Alert> out;
        for (const auto& shown : app.alerts().shown()) out.push_back(shown.alert);
        return out;
    }
};

// Inheriting the world lets the single-scenario tests use its members directly; the table test
// below creates worlds of its own.
struct ShopFixture : ::testing::Test, ShopWorld {};

}  // namespace

TEST_F(ShopFixture, LoadingPublishesTheShopAndItsNotificationNames) {
    const auto module = shop();
    EXPECT_EQ(gv::global<gv::GVShop>("GVShop"), module);
    EXPECT_EQ(gv::globals()->get("kNotificationDidBuy"), Value("ShopNotificationDidBuy"));
    EXPECT_EQ(gv::globals()->get("kNotificationDidNotBuy"), Value("ShopNotificationDidNotBuy"));
    EXPECT_EQ(gv::globals()->get("kNotificationProductNotAvailable"),
              Value("ShopNotificationProductNotAvailable"));
    // The test never requires the products module itself, so finding its global shows that loading
    // the shop brings it in.
    EXPECT_NE(gv::global<gv::GVProducts>("GVProducts"), nullptr);
}

TEST(GVShop, BuyChargesGrantsOrRefusesAsTheBalancesAllow) {
    struct Case {
        const char* what;
        const char* product;
        std::map<std::string, double> before;
        std::optional<std::pair<std::string, std::string>> alert;  // title, message
        const char* notification;
        // Lists the credits to check after the purchase. The coins have to be among them, because
        // at() throws for a missing key.
        std::map<std::string, double> after;
    };
    const std::pair<std::string, std::string> notEnough{"Oops!",
                                                        "Not enough credits to make purchase."};
    // A non-consumable is refused when the credit it grants is anything but zero, so a counter of
    // -1 counts as owned just as 1 does.
    const std::pair<std::string, std::string> owned{"Attention", "You already bought this item."};
    // A price is covered when the balance equals it: 100 coins pay for 100 and leave 0, while 99
    // are refused. Prices on the same credit are added up, so "twice" needs 60 + 60 = 120 and
    // fails with 100, although each part alone would pass. A purchase is all or nothing: "bundle"
    // with 500 coins and 1 marker takes no coins, while 2 markers leave 500 - 100 = 400 coins and
    // 2 - 2 = 0 markers.
    const Case cases[] = {
        {"enough coins",
         "marker",
         {{kCoins, 150}},
         std::nullopt,
         gv::GVShop::kDidBuy,
         {{kCoins, 50}, {kMarker, 3}}},
        {"exactly the price",
         "marker",
         {{kCoins, 100}},
         std::nullopt,
         gv::GVShop::kDidBuy,
         {{kCoins, 0}, {kMarker, 3}}},
        {"one coin short",
         "marker",
         {{kCoins, 99}},
         notEnough,
         gv::GVShop::kDidNotBuy,
         {{kCoins, 99}, {kMarker, 0}}},
        {"a non-consumable already owned",
         "endless",
         {{kCoins, 5000}, {kEndless, 1}},
         owned,
         gv::GVShop::kDidNotBuy,
         {{kCoins, 5000}, {kEndless, 1}}},
        {"owned counts a negative counter",
         "endless",
         {{kCoins, 5000}, {kEndless, -1}},
         owned,
         gv::GVShop::kDidNotBuy,
         {{kCoins, 5000}, {kEndless, -1}}},
        {"a non-consumable not yet owned",
         "endless",
         {{kCoins, 1500}},
         std::nullopt,
         gv::GVShop::kDidBuy,
         {{kCoins, 0}, {kEndless, 1}}},
        {"two prices, one not covered",
         "bundle",
         {{kCoins, 500}, {kMarker, 1}},
         notEnough,
         gv::GVShop::kDidNotBuy,
         {{kCoins, 500}, {kMarker, 1}, {kEndless, 0}, {kNoAds, 0}}},
        {"two prices, both covered",
         "bundle",
         {{kCoins, 500}, {kMarker, 2}},
         std::nullopt,
         gv::GVShop::kDidBuy,
         {{kCoins, 400}, {kMarker, 0}, {kEndless, 1}, {kNoAds, 1}}},
        {"one credit charged twice, covered once only",
         "twice",
         {{kCoins, 100}},
         notEnough,
         gv::GVShop::kDidNotBuy,
         {{kCoins, 100}, {kEndless, 0}}},
        {"no price in credits",
         "free",
         {{kCoins, 100}},
         notEnough,
         gv::GVShop::kDidNotBuy,
         {{kCoins, 100}, {kEndless, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world per case starts with zero balances and no alerts, announcements or events,
        // so the exact counts below belong to one purchase.
        ShopWorld world;
        for (const auto& [credit, amount] : c.before) world.bank().setCredits(credit, amount);
        const auto product = world.product(c.product);
        world.shop()->buy(product);

        const auto shown = world.alerts();
        if (c.alert) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].title, c.alert->first);
            EXPECT_EQ(shown[0].message, c.alert->second);
            EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // Announced at once, with the record itself and the balances already changed.
        ASSERT_EQ(world.heard.size(), 1u);
        EXPECT_EQ(world.heard[0].name, c.notification);
        EXPECT_EQ(world.heard[0].product, Value(product));
        EXPECT_EQ(world.heard[0].coins, c.after.at(kCoins));
        for (const auto& [credit, amount] : c.after) {
            EXPECT_EQ(world.balance(credit.c_str()), amount) << credit;
            // The file has to agree as soon as buy() returns, with no save requested by the test.
            EXPECT_EQ(world.stored(credit.c_str()), amount) << credit;
        }
        const auto& events = world.app.analytics().events();
        // Wrapped in std::string because == on two const char* would compare addresses instead of
        // text.
        const bool bought = std::string(c.notification) == gv::GVShop::kDidBuy;
        // A completed purchase logs one event; a refusal logs none.
        ASSERT_EQ(events.size(), bought ? 1u : 0u);
        if (bought) {
            EXPECT_EQ(events[0].name, "shopFakeMoneyPurchased");
            EXPECT_EQ(events[0].parameters->get("name"), Value(c.product));
        }
    }
}

TEST_F(ShopFixture, AConsumableBoughtTwiceIsChargedTwice) {
    bank().setCredits(kCoins, 250);
    const auto marker = product("marker");
    shop()->buy(marker);
    // Holding 3 markers does not block the second purchase, because the product is consumable: 250
    // - 100 - 100 = 50 coins and 3 + 3 = 6 markers.
    shop()->buy(marker);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].name, gv::GVShop::kDidBuy);
    EXPECT_EQ(heard[0].coins, 150);
    EXPECT_EQ(heard[1].name, gv::GVShop::kDidBuy);
    EXPECT_EQ(heard[1].coins, 50);
    EXPECT_EQ(heard[1].marker, 6);
}

TEST_F(ShopFixture, AGrantOfAnUnknownCreditStopsBeforeAnythingIsCharged) {
    bank().setCredits(kCoins, 100);
    try {
        shop()->buy(product("unknownGrant"));
        ADD_FAILURE() << "no error";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ERROR : GVCredits : addCredits - credits currentValue not found");
    }
    // The product lists the known marker credit before the unknown one, yet the marker balance is
    // still 0: the error leaves neither a charge nor half a grant.
    EXPECT_EQ(balance(kCoins), 100);
    EXPECT_EQ(balance(kMarker), 0);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ShopFixture, NoProductShowsAnErrorAndAnnouncesItOnlyOnceDismissed) {
    shop()->buy(nullptr);
    ASSERT_NE(app.alerts().openAlert(), nullptr);
    EXPECT_EQ(app.alerts().openAlert()->alert.title, "Error");
    EXPECT_EQ(app.alerts().openAlert()->alert.message, "Product not available");
    EXPECT_TRUE(heard.empty());
    // Opening the alert announces nothing; pressing its button does, and the announcement then
    // carries nil as its product.
    app.alerts().press(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, gv::GVShop::kProductNotAvailable);
    EXPECT_TRUE(heard[0].product.isNil());
}

TEST_F(ShopFixture, TheCreditsOfferBuysOnYesRefusesOnMaybeLaterAndIgnoresADismissal) {
    bank().setCredits(kCoins, 2000);
    bank().setCredits(kEndless, 1);
    const auto endless = product("endless");

    shop()->displayCreditsOffer(endless);
    const auto* offer = app.alerts().openAlert();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->alert.title, "Oops! It's over.");
    EXPECT_EQ(offer->alert.message, "Would you like to buy one?");
    EXPECT_EQ(offer->alert.buttons, (std::vector<std::string>{"Maybe later...", "Yes, please!"}));
    // Buttons count from 1, and 0 closes the alert without a choice, which is neither announced
    // nor logged.
    app.alerts().press(0);
    EXPECT_TRUE(heard.empty());

    // Accepting skips the ownership test: the owned product is charged and granted again.
    shop()->displayCreditsOffer(endless, "Spend?", "Offer");
    // The third argument is the title; the earlier call without it showed the default one.
    EXPECT_EQ(app.alerts().openAlert()->alert.title, "Offer");
    // Button 2 is "Yes, please!". It takes 2000 - 1500 = 500 coins and raises the counter from 1
    // to 2.
    app.alerts().press(2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, gv::GVShop::kDidBuy);
    EXPECT_EQ(balance(kCoins), 500);
    EXPECT_EQ(balance(kEndless), 2);

    shop()->displayCreditsOffer(endless);
    app.alerts().press(1);
    ASSERT_EQ(heard.size(), 2u);
    // Declining an offer is announced in the same way as a refused purchase, so a listener cannot
    // tell the two apart by name.
    EXPECT_EQ(heard[1].name, gv::GVShop::kDidNotBuy);
    EXPECT_EQ(balance(kCoins), 500);

    std::vector<std::string> logged;
    for (const auto& event : app.analytics().events()) logged.push_back(event.name);
    // Accepting is logged before the purchase it leads to, so the order of the first two entries
    // matters.
    EXPECT_EQ(logged, (std::vector<std::string>{"shopCreditsOfferAccept", "shopFakeMoneyPurchased",
                                                "shopCreditsOfferRefuse"}));
}

TEST_F(ShopFixture, UnlockingGrantsWithoutChargeOrAnnouncement) {
    bank().setCredits(kCoins, 10);
    // The bundle costs 100 coins and 2 markers, and the world has 10 coins and no markers.
    // Unlocking succeeds all the same because it does not consult the price, and both granted
    // credits go up by 1.
    shop()->unlockProduct(product("bundle"));
    EXPECT_EQ(balance(kCoins), 10);
    EXPECT_EQ(balance(kEndless), 1);
    EXPECT_EQ(balance(kNoAds), 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(app.analytics().events().empty());
}
