#pragma once

#include <memory>
#include <vector>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVCredits;

// The catalogue of things bought with credits: the records of `configGVProducts`, product name to
// {name, purchaseCredits, chargeCredits, consumable}, where a credit list holds {name, quantity}
// entries. A record handed out by getProduct is the table's own record with the seven queries
// written onto it as fields, each called with the record first. Published as `GVProducts`;
// loading it also loads the remote product table.
class GVProducts : public Module {
public:
    static std::shared_ptr<GVProducts> load();

    // The stored record itself, completed with `name` and the queries; nothing for a name the
    // table lacks.
    static TablePtr getProduct(const Value& productName);
    static void addProductFunctions(const TablePtr& product);
    // Stores the record under its own `name`, replacing any record of that name.
    static void addNewProduct(const TablePtr& product);

    // False for a consumable; else whether every credit the product grants is held and not 0.
    static bool alreadyBoughtProduct(const TablePtr& product);
    // Whether every credit of the price is held at least `quantity` times; false without a price.
    static bool hasEnoughChargedCredits(const TablePtr& product);
    static bool canBuyProductWithCredits(const TablePtr& product);
    static bool productIsCreditPurchaseable(const TablePtr& product);
    // The quantity of the first price (grant) entry of that credit; 0 when there is none.
    static double chargedCreditsOfType(const TablePtr& product, const Value& credit);
    static double purchasedCreditsOfType(const TablePtr& product, const Value& credit);
    // The quantity of the first price entry of that credit, or false; a named entry without a
    // quantity met on the way is an error.
    static Value quantityChargeCredit(const TablePtr& product, const Value& credit);

    // The {name, quantity} entries of a credit list ("purchaseCredits" or "chargeCredits");
    // empty when the product has none.
    static std::vector<TablePtr> creditEntries(const TablePtr& product, const char* list);

private:
    static std::shared_ptr<GVCredits> credits();
};

}  // namespace gv
