#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVCredits;
class GVNotification;

// Buying products with credits. The outcome is announced on the shared notification bus:
// "ShopNotificationDidBuy" or "ShopNotificationDidNotBuy" with the product record, or
// "ShopNotificationProductNotAvailable" without payload. Loading it publishes `GVShop` and the
// globals kNotificationDidBuy, kNotificationDidNotBuy and kNotificationProductNotAvailable.
class GVShop : public Module {
public:
    static constexpr const char* kDidBuy = "ShopNotificationDidBuy";
    static constexpr const char* kDidNotBuy = "ShopNotificationDidNotBuy";
    static constexpr const char* kProductNotAvailable = "ShopNotificationProductNotAvailable";

    static std::shared_ptr<GVShop> load();

    // Charges the price and grants the purchase, or refuses with an alert. No credit changes
    // unless the whole purchase can be made.
    void buy(const TablePtr& product);
    // Asks the player in an alert whether to spend credits on the product ("Oops! It's over." /
    // "Would you like to buy one?" unless told otherwise).
    void displayCreditsOffer(const TablePtr& product,
                             const std::optional<std::string>& message = std::nullopt,
                             const std::optional<std::string>& title = std::nullopt);
    // Grants the product's purchase credits without charging and without announcing it.
    void unlockProduct(const TablePtr& product);

private:
    void purchaseWithCredits(const TablePtr& product);
    void notify(const char* name, const TablePtr& product);
    void alert(const std::string& title, const std::string& message);

    std::shared_ptr<GVCredits> credits_;
    std::shared_ptr<GVNotification> notifications_;
};

}  // namespace gv
