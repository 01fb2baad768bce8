/*
 * Checks promotions that are fetched from a server, shown as alerts and, when accepted, bought
 * through the shop. PromoDevice stands for one device: its files outlive a run, so show counts
 * carry over from one start to the next. A test first serves a document, then starts a run, which
 * loads the promotions module and waits for the answer. The offer named InitPromotion is shown
 * after every handled fetch while its limit allows, and the other names wait for displayPromo.
 * Tests then press buttons, resume or restart, and look at alerts, balances and counts.
 */
#include "gvkit/GVPromo.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gvkit/GVCredits.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVProducts.hpp"
#include "gvkit/GVShop.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Json.hpp"
#include "platform/files/Files.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/services/NativeAlerts.hpp"
#include "support/DeviceRuns.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TestApp.hpp"

using gv::GVPromo;
using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

constexpr const char* kCoins = "kCreditCoins";
constexpr const char* kMarker = "kCreditMarker";
// Alert buttons are counted from 1, and the refusing label stands first.
enum Button { Refuse = 1, Accept = 2 };

TablePtr credits(const char* name, double quantity) {
    return Table::list({Table::of({{"name", name}, {"quantity", quantity}})});
}

// Runs of a game on one device whose promotions come from a loopback server, with a marker sold
// for 100 coins. Each start loads the promotions module, which fetches at once.
struct PromoDevice {
    testing_support::LoopbackServer server;
    // Read when a run is configured, so it has to be set before start().
    double startingCoins = 0;
    std::vector<std::string> heard;
    gv::FunctionPtr didNotBuy;
    // Declared after the server and the listener, so it is destroyed before them and no run
    // outlives what it uses. The function captures this, so a PromoDevice must not be copied or
    // moved.
    testing_support::DeviceRuns runs{[this](testing_support::TestApp& app) { configure(app); }};

    // Prepares a run up to the point before the promotions module is loaded. The shop is loaded
    // here already, but the promotions module is left to start(), so a test can still put files in
    // place in between.
    void configure(testing_support::TestApp&) {
        gv::setGlobal("GVStore", Table::of({{"google", true}}));
        gv::setGlobal("configGV", Table::of({{"libPath", "gvkit."}}));
        gv::setGlobal("configGVCredits", Table::of({{kCoins, startingCoins}, {kMarker, 0}}));
        // One purchase gives 3 markers for 100 coins, the numbers behind the balances in the
        // tests.
        gv::setGlobal(
            "configGVProducts",
            Table::of({{"kProductMarker", Table::of({{"purchaseCredits", credits(kMarker, 3)},
                                                     {"chargeCredits", credits(kCoins, 100)},
                                                     {"consumable", true}})}}));
        gv::setGlobal("configGVPromo", Table::of({{"url", server.url("/promotions.json")}}));
        platform::require("gvkit.GVShop");
        // Kept in a member so that the listener lives on after this function returns.
        didNotBuy = gv::makeFunction([this](const gv::Args&) {
            heard.push_back(gv::GVShop::kDidNotBuy);
            return Value();
        });
        platform::requireAs<gv::GVNotification>("gvkit.GVNotification")
            ->registerListener(gv::GVShop::kDidNotBuy, Value(), didNotBuy);
    }
    void serve(const std::string& document) {
        server.answer("/promotions.json", {200, document, "application/json"});
    }
    // Starts a run and waits for its fetch to be handled.
    testing_support::TestApp& start() {
        // serve() has to come before this, since loading the module sends the request straight
        // away.
        auto& app = runs.start();
        platform::require("gvkit.GVPromo");
        settle();
        return app;
    }
    void resume() {
        // A resume makes the module fetch again, and with that it may show the offer again.
        app().runtime().raiseSystemEvent("applicationResume");
        settle();
    }
    // Returns at once when nothing is pending, as when no address is configured.
    void settle() {
        auto& http = app().runtime().service<platform::HttpClient>();
        app().runUntil([&] { return http.pendingCount() == 0; });
    }
    testing_support::TestApp& app() { return runs.app(); }
    std::shared_ptr<GVPromo> promo() { return platform::requireAs<GVPromo>("gvkit.GVPromo"); }
    // Counts by title, because the shop puts up alerts of its own. Answered alerts still count,
    // but those of an earlier run do not.
    std::size_t offersShown() {
        std::size_t n = 0;
        for (const auto& shown : app().alerts().shown())
            n += shown.alert.title == "Special Offer" ? 1u : 0u;
        return n;
    }
    // A balance that is no number reads as -1, which no test expects.
    double balance(const char* credit) {
        return platform::requireAs<gv::GVCredits>("gvkit.GVCredits")
            ->getCredits(credit)
            .toNumber()
            .value_or(-1);
    }
    // A missing file reads as empty text, which then fails the JSON check of the test and does not
    // stop here.
    std::string countsFile() {
        return platform::Files::readText(app().documentsDirectory() / GVPromo::kCountsFile)
            .value_or("");
    }
};

// The extra fields go in before the closing brace, so they must begin with a comma. For example,
// ", \"limit\": 2" after the name LevelUp gives "LevelUp": {"product": ..., "alertText": ...,
// "limit": 2}.
std::string offer(const std::string& event, const std::string& fields) {
    return "\"" + event + "\": {\"product\": \"kProductMarker\", \"alertText\": \"Markers!\"" +
           fields + "}";
}

}  // namespace

TEST(GVPromo, TheDefaultLimitShowsAnOfferOnceAlsoAfterARestart) {
    PromoDevice device;
    device.serve("{" + offer("InitPromotion", ", \"id\": \"markers\"") + "}");
    device.start();
    EXPECT_EQ(gv::global<GVPromo>("GVPromo"), device.promo());
    ASSERT_EQ(device.offersShown(), 1u);
    const auto& alert = device.app().alerts().shown().back().alert;
    EXPECT_EQ(alert.message, "Markers!");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"No, thanks.", "Yes!"}));
    // Read while the alert is still unanswered: the count is on disk from the moment of the show,
    // so quitting the game at the alert does not bring the offer back.
    const auto counts = gv::json::decode(device.countsFile());
    ASSERT_TRUE(counts && counts->isTable()) << "counted before the player answers";
    EXPECT_EQ(counts->asTable()->table("markers")->get("showCount"), Value(1));
    device.resume();
    EXPECT_EQ(device.offersShown(), 1u);
    // A new run with the same files, where the stored count of 1 has already reached the default
    // limit.
    device.start();
    EXPECT_EQ(device.offersShown(), 0u) << "the new run remembers the show";
}

TEST(GVPromo, AnOfferWithoutLimitShowsAtEveryFetchAndSharedIdsShareOneCount) {
    PromoDevice device;
    // A limit of -1 means no limit. The other two offers have the same id, and counts are kept by
    // id and not by event name.
    device.serve("{" + offer("InitPromotion", ", \"id\": \"always\", \"limit\": -1") + ", " +
                 offer("LevelUp", ", \"id\": \"shared\", \"limit\": 2") + ", " +
                 offer("Birthday", ", \"id\": \"shared\", \"limit\": 2") + "}");
    device.start();
    device.resume();
    device.resume();
    // One show for the start and one for each of the two resumes.
    EXPECT_EQ(device.offersShown(), 3u);
    const auto promo = device.promo();
    promo->displayPromo("LevelUp");
    promo->displayPromo("Birthday");
    promo->displayPromo("LevelUp");
    promo->displayPromo("Birthday");
    // The three earlier shows plus two: LevelUp and Birthday use up the shared limit with one show
    // each, and the next two calls do nothing.
    EXPECT_EQ(device.offersShown(), 5u) << "two shows between the two names";
    EXPECT_EQ(promo->showCount("shared"), 2);
    // A name that is not in the document is ignored.
    promo->displayPromo("Unknown");
    EXPECT_EQ(device.offersShown(), 5u);
}

TEST(GVPromo, TheAnswersOfTheOfferGoToTheShopOrChangeNothing) {
    struct Case {
        const char* what;
        double coins;
        Button button;
        double coinsAfter;
        double markersAfter;
        bool didNotBuy;
        std::string lastAlert;
    };
    // Accepting with 150 coins leaves 150 - 100 = 50 and gives 3 markers. With 40 coins nothing
    // changes hands, and the shop reports it with an alert and a notification.
    const Case cases[] = {
        {"accepted with enough coins", 150, Accept, 50, 3, false, "Special Offer"},
        {"accepted without enough coins", 40, Accept, 40, 0, true,
         "Not enough credits to make purchase."},
        {"refused", 150, Refuse, 150, 0, false, "Special Offer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PromoDevice device;
        device.startingCoins = c.coins;
        device.serve("{" + offer("InitPromotion", ", \"id\": \"markers\"") + "}");
        device.start();
        ASSERT_TRUE(device.app().alerts().press(c.button));
        EXPECT_EQ(device.balance(kCoins), c.coinsAfter);
        EXPECT_EQ(device.balance(kMarker), c.markersAfter);
        EXPECT_EQ(device.heard.size(), c.didNotBuy ? 1u : 0u);
        const auto& last = device.app().alerts().shown().back().alert;
        // The offer is recognised by its title and the shop's alert by its message. After a good
        // purchase or a refusal no further alert follows, so the offer is still the last one.
        EXPECT_EQ(c.lastAlert == "Special Offer" ? last.title : last.message, c.lastAlert);
        // The show counts once whatever the answer was, even when the purchase failed.
        EXPECT_EQ(device.promo()->showCount("markers"), 1);
    }
}

TEST(GVPromo, AProductRecordOfTheDocumentJoinsTheProductTable) {
    PromoDevice device;
    device.startingCoins = 80;
    // The offer carries a whole product record in place of a name. The record is copied field by
    // field and "extra" is not taken over, so a document cannot add arbitrary fields to a product.
    device.serve(R"({"InitPromotion": {"product": {"name": "kProductPack",
        "purchaseCredits": [{"name": "kCreditMarker", "quantity": 5}],
        "chargeCredits": [{"name": "kCreditCoins", "quantity": 60}], "consumable": true,
        "extra": "left out"},
      "alertText": "Five markers", "id": "pack", "acceptButton": "Buy", "refuseButton": "Later"}})");
    device.start();
    const auto product = gv::GVProducts::getProduct("kProductPack");
    ASSERT_TRUE(product);
    EXPECT_EQ(product->get("extra"), Value());
    EXPECT_TRUE(product->get("canBuyProductWithCredits").isFunction());
    // The offer and the product table share one record, already fitted with the query functions.
    EXPECT_EQ(device.promo()->promotion("InitPromotion")->product, product);
    EXPECT_EQ(device.app().alerts().shown().back().alert.buttons,
              (std::vector<std::string>{"Later", "Buy"}));
    device.app().alerts().press(Accept);
    // 80 - 60 = 20 coins are left, and the 5 markers of the new record are granted.
    EXPECT_EQ(device.balance(kCoins), 20);
    EXPECT_EQ(device.balance(kMarker), 5);
}

TEST(GVPromo, OffersThatCannotBeShownOrBoughtAreSkippedWithAWarning) {
    struct Case {
        const char* what;
        std::string entry;
        const char* warning;
    };
    // Each entry is wrong in one place, and the warning has to name that place. Positions in a
    // credit list count from 1, so the first entry is "purchaseCredits 1".
    const Case cases[] = {
        {"not an object", R"("InitPromotion": [1, 2])", "it is not an object"},
        {"no text", R"("InitPromotion": {"alertText": 5, "id": "x"})", "it has no text alertText"},
        {"no id", R"("InitPromotion": {"alertText": "t", "id": 7})", "it has no text id"},
        {"a credit list that is no list",
         R"("InitPromotion": {"alertText": "t", "id": "x", "product": {"name": "p",
            "chargeCredits": "kCreditCoins"}})",
         "its product chargeCredits is not a list"},
        {"a credit without a quantity",
         R"("InitPromotion": {"alertText": "t", "id": "x", "product": {"name": "p",
            "purchaseCredits": [{"name": "kCreditMarker"}]}})",
         "its product purchaseCredits 1 is not {name, quantity}"},
        {"a credit the game does not have",
         R"("InitPromotion": {"alertText": "t", "id": "x", "product": {"name": "p",
            "purchaseCredits": [{"name": "kCreditGold", "quantity": 1}]}})",
         "its product purchaseCredits names the unknown credit \"kCreditGold\""},
        {"a record without a name",
         R"("InitPromotion": {"alertText": "t", "id": "x", "product": {"purchaseCredits": []}})",
         "its product record has no name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PromoDevice device;
        device.serve("{" + c.entry + "}");
        device.start();
        EXPECT_TRUE(device.app().printedLine(
            std::string("GVPromo :: Warning :: promotion \"InitPromotion\" skipped: ") +
            c.warning));
        EXPECT_EQ(device.offersShown(), 0u);
        EXPECT_FALSE(device.promo()->promotion("InitPromotion"));
        // A record that fails the check must not reach the product table either, even where its
        // name "p" is fine.
        EXPECT_FALSE(gv::GVProducts::getProduct("p"));
    }
}

// A limit that is text falls back to 1, as the resume at the end shows. A product given by name is
// not looked up before the offer is shown, so the player learns from the shop that it does not
// exist.
TEST(GVPromo, ALimitThatIsNoNumberIsOneAndAnUnknownProductIsOfferedAllTheSame) {
    PromoDevice device;
    device.serve(R"({"InitPromotion": {"product": "kProductNobody", "alertText": "?",
        "id": "ghost", "limit": "many"}})");
    device.start();
    ASSERT_EQ(device.offersShown(), 1u);
    device.app().alerts().press(Accept);
    EXPECT_EQ(device.app().alerts().shown().back().alert.message, "Product not available");
    device.resume();
    EXPECT_EQ(device.offersShown(), 1u);
}

TEST(GVPromo, AnUnreadableCountsFileIsKeptAsideAndCountingStartsAgain) {
    PromoDevice device;
    device.serve("{" + offer("InitPromotion", ", \"id\": \"markers\"") + "}");
    // Starts the run without loading the promotions module, because the damaged file has to be
    // there before the module reads it.
    device.runs.start();
    // The text breaks off in the middle of a key, like a write that was cut short. writeText gives
    // back an error, so false means that it worked.
    ASSERT_FALSE(platform::Files::writeText(
        device.app().documentsDirectory() / GVPromo::kCountsFile, "{\"markers\": {\"showC"));
    platform::require("gvkit.GVPromo");
    device.settle();
    EXPECT_EQ(device.offersShown(), 1u);
    EXPECT_TRUE(
        device.app().printedContaining("GVPromo :: Warning :: GVPromo.json could not be read"));
    // The damaged text is kept unchanged under another name, and the count starts from nothing, so
    // the offer is shown and counted as 1.
    EXPECT_EQ(platform::Files::readText(device.app().documentsDirectory() / "GVPromo.json.corrupt"),
              "{\"markers\": {\"showC");
    EXPECT_EQ(device.promo()->showCount("markers"), 1);
}

TEST(GVPromo, TwoResumesDuringOneFetchAreHandledInTheOrderTheyArrive) {
    PromoDevice device;
    device.serve("{" + offer("InitPromotion", ", \"id\": \"always\", \"limit\": -1") + "}");
    device.start();
    ASSERT_EQ(device.offersShown(), 1u);
    // Held answers keep both requests open at the same time. The events are raised directly
    // because device.resume() would wait for answers that cannot come yet.
    device.server.hold("/promotions.json");
    device.app().runtime().raiseSystemEvent("applicationResume");
    device.app().runtime().raiseSystemEvent("applicationResume");
    // The request of the start is among the three.
    device.app().runUntil([&] { return device.server.received().size() == 3; });
    EXPECT_EQ(device.offersShown(), 1u) << "nothing before the answers";
    device.server.release();
    device.settle();
    // Each of the two answers leads to its own show, and neither replaces the other: 1 + 2 = 3.
    EXPECT_EQ(device.offersShown(), 3u);
    EXPECT_EQ(device.promo()->showCount("always"), 3);
}

TEST(GVPromo, WithoutAnAddressOrWithAFailedFetchNothingIsShown) {
    PromoDevice device;
    device.server.answer("/promotions.json", {500, "", "text/plain"});
    device.start();
    EXPECT_EQ(device.offersShown(), 0u);
    // The address is looked up at each fetch, so clearing it now stops the resume from sending a
    // request. The server has a good offer ready by then, yet it has still received only the one
    // request of the start.
    gv::setGlobal("configGVPromo", Value());
    device.serve("{" + offer("InitPromotion", ", \"id\": \"markers\"") + "}");
    device.resume();
    EXPECT_EQ(device.server.received().size(), 1u);
    EXPECT_EQ(device.offersShown(), 0u);
}
