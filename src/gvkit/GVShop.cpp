/*
 * Sells products for credits and announces the outcome. Direct purchases and accepted offers meet
 * in one routine that checks the balances and the credits to be granted before it charges, grants,
 * logs and notifies, in that order. The credits and notification modules are fetched once on
 * loading and shared by the methods. Alert callbacks hold the shop weakly, so an open alert does
 * not keep it alive.
 */
#include "gvkit/GVShop.hpp"

#include <map>

#include "gvkit/GVAnalytics.hpp"
#include "gvkit/GVCredits.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVProducts.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeAlerts.hpp"

namespace gv {

namespace {

// Whether the balance covers the whole price, entries of one credit added together.
bool coversWholePrice(GVCredits& credits, const TablePtr& product) {
    // Sums the price per credit name first. Two entries of 30 and 40 coins make 70, so a balance
    // of 50 is refused although it would cover either entry alone.
    std::map<std::string, double> price;
    for (const auto& entry : GVProducts::creditEntries(product, "chargeCredits")) {
        price[entry->get("name").describe()] += entry->numberOr("quantity", 0);
    }
    for (const auto& entry : GVProducts::creditEntries(product, "chargeCredits")) {
        const auto held = credits.getCredits(entry->get("name")).toNumber();
        // A credit without a numeric balance refuses the purchase. A product with no charge
        // entries passes, as there is nothing to cover.
        if (!held || *held < price[entry->get("name").describe()]) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<GVShop> GVShop::load() {
    requireLibraryModule("GVAnalytics");
    auto module = std::make_shared<GVShop>();
    module->credits_ = requireLibraryModule("GVCredits").toObject<GVCredits>();
    requireLibraryModule("GVProducts");
    module->notifications_ = requireLibraryModule("GVNotification").toObject<GVNotification>();
    setGlobal("kNotificationDidBuy", kDidBuy);
    setGlobal("kNotificationDidNotBuy", kDidNotBuy);
    setGlobal("kNotificationProductNotAvailable", kProductNotAvailable);
    // Published last, when the module's fields and the notification names are already set.
    setGlobal("GVShop", module);
    return module;
}

void GVShop::buy(const TablePtr& product) {
    if (!product) {
        // The announcement waits until the alert is answered, whichever button that is. The two
        // refusals that carry a product announce at once, without waiting for their alert.
        platform::Runtime::current().service<platform::NativeAlerts>().show(
            {"Error", "Product not available", {"OK"}},
            [weak =
                 std::weak_ptr<GVShop>(std::static_pointer_cast<GVShop>(shared_from_this()))](int) {
                if (auto self = weak.lock()) self->notify(kProductNotAvailable, nullptr);
            });
        return;
    }
    if (GVProducts::alreadyBoughtProduct(product)) {
        alert("Attention", "You already bought this item.");
        notify(kDidNotBuy, product);
        return;
    }
    purchaseWithCredits(product);
}

void GVShop::purchaseWithCredits(const TablePtr& product) {
    // The order of these tests matters: the null test must come first, because the last one
    // dereferences credits_.
    if (!credits_ || !GVProducts::hasEnoughChargedCredits(product) ||
        !coversWholePrice(*credits_, product)) {
        alert("Oops!", "Not enough credits to make purchase.");
        notify(kDidNotBuy, product);
        return;
    }
    // Every credit of the grant must exist before anything is charged, so a purchase that
    // cannot be granted changes no balance.
    const auto grants = GVProducts::creditEntries(product, "purchaseCredits");
    for (const auto& entry : grants) {
        check(credits_->getCredits(entry->get("name")).isNumber(), "GVCredits", "addCredits",
              "credits currentValue not found");
    }
    // Charges entry by entry, so 30 and 40 coins are removed in two calls that together match the
    // sum checked above.
    for (const auto& entry : GVProducts::creditEntries(product, "chargeCredits")) {
        credits_->removeCredits(entry->get("name"), entry->numberOr("quantity", 0));
    }
    for (const auto& entry : grants) {
        credits_->addCredits(entry->get("name"), entry->numberOr("quantity", 0));
    }
    GVAnalytics::logEvent("shopFakeMoneyPurchased", Table::of({{"name", product->get("name")}}));
    notify(kDidBuy, product);
}

void GVShop::displayCreditsOffer(const TablePtr& product, const std::optional<std::string>& message,
                                 const std::optional<std::string>& title) {
    platform::NativeAlerts::Alert offer{title.value_or("Oops! It's over."),
                                        message.value_or("Would you like to buy one?"),
                                        {"Maybe later...", "Yes, please!"}};
    // The callback captures the product itself, so the record stays available until the player
    // answers.
    platform::Runtime::current().service<platform::NativeAlerts>().show(
        offer, [weak = std::weak_ptr<GVShop>(std::static_pointer_cast<GVShop>(shared_from_this())),
                product](int button) {
            auto self = weak.lock();
            if (!self) return;
            // Button numbers follow the order of the labels from 1: 1 is "Maybe later..." and 2 is
            // "Yes, please!". Any other number is neither logged nor announced.
            if (button == 1) {
                GVAnalytics::logEvent("shopCreditsOfferRefuse");
                self->notify(kDidNotBuy, product);
            } else if (button == 2) {
                GVAnalytics::logEvent(
                    "shopCreditsOfferAccept",
                    Table::of({{"name", product ? product->get("name") : Value()}}));
                // An accepted offer goes straight to the charge and does not make the
                // already-bought test of buy. Without a product it goes through buy, which shows
                // the "not available" alert and announces it.
                if (product) {
                    self->purchaseWithCredits(product);
                } else {
                    self->buy(product);
                }
            }
        });
}

void GVShop::unlockProduct(const TablePtr& product) {
    // Does nothing without a product or without the credits module.
    if (!product || !credits_) return;
    for (const auto& entry : GVProducts::creditEntries(product, "purchaseCredits")) {
        credits_->addCredits(entry->get("name"), entry->numberOr("quantity", 0));
    }
}

void GVShop::notify(const char* name, const TablePtr& product) {
    // Without the notification module the outcome is dropped quietly, while the purchase itself
    // still stands.
    if (!notifications_) return;
    if (product) {
        notifications_->notify(name, {Value(product)});
    } else {
        notifications_->notify(name);
    }
}

void GVShop::alert(const std::string& title, const std::string& message) {
    platform::Runtime::current().service<platform::NativeAlerts>().show({title, message, {"OK"}},
                                                                        {});
}

}  // namespace gv
