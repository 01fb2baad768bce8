/*
 * Answers questions about product records and the credits a player holds, working directly on the
 * shared table `configGVProducts`. getProduct finds a record there and writes the query functions
 * onto it, so a caller can ask the record itself. The ownership and affordability queries compare
 * the record's credit lists, read through creditEntries, with the amounts the credits module
 * reports, while the quantity queries read the record alone. No state is kept here, so a change to
 * the table or to the held credits shows in the next answer.
 */
#include "gvkit/GVProducts.hpp"

#include "gvkit/GVCredits.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVProduct";

// Stops at the first entry of that name and does not add up duplicates: for entries of 5 and 7 of
// one credit the result is 5. A matching entry without a quantity gives 0, the same as no entry.
double firstQuantityOf(const TablePtr& product, const char* list, const Value& credit) {
    for (const auto& entry : GVProducts::creditEntries(product, list)) {
        if (entry->get("name") == credit) return entry->numberOr("quantity", 0);
    }
    return 0;
}

// Wraps a static query as a function value that can be stored in a record. An argument that is no
// table reaches the query as null, which the queries below answer without reading it.
template <class Query>
FunctionPtr recordQuery(Query query) {
    return makeFunction([query](const Args& args) { return Value(query(arg(args, 0).toTable())); });
}

template <class Query>
FunctionPtr recordQueryOfCredit(Query query) {
    return makeFunction(
        [query](const Args& args) { return Value(query(arg(args, 0).toTable(), arg(args, 1))); });
}

}  // namespace

std::vector<TablePtr> GVProducts::creditEntries(const TablePtr& product, const char* list) {
    std::vector<TablePtr> out;
    const auto entries = product ? product->table(list) : nullptr;
    if (!entries) return out;
    // Lists count from 1. A position that holds no table is skipped and the walk goes on, so
    // callers can use each returned entry without a null test.
    for (std::size_t i = 1; i <= entries->length(); ++i) {
        if (auto entry = entries->at(i).toTable()) out.push_back(std::move(entry));
    }
    return out;
}

std::shared_ptr<GVProducts> GVProducts::load() {
    requireLibraryModule("GVCredits");
    auto module = std::make_shared<GVProducts>();
    // Published before the remote table's module is loaded, so code that runs during that load
    // already finds the global.
    setGlobal("GVProducts", module);
    // The remote product table, when one is configured, replaces records as it arrives.
    requireLibraryModule("GVRemoteIAP");
    return module;
}

std::shared_ptr<GVCredits> GVProducts::credits() {
    // Looked up anew on each call, so a later replacement of the global is used. Callers still
    // test the result for null.
    if (auto published = global<GVCredits>("GVCredits")) return published;
    return requireLibraryModule("GVCredits").toObject<GVCredits>();
}

TablePtr GVProducts::getProduct(const Value& productName) {
    const auto products = globalTable("configGVProducts");
    check(products != nullptr, kModule, "getProduct", "configGVProducts not found!");
    auto product = products->table(productName);
    if (!product) return nullptr;
    // An unknown name gives null, while a missing `configGVProducts` is an error. The key is then
    // written over the record's `name`, so the two agree afterwards.
    product->set("name", productName);
    addProductFunctions(product);
    return product;
}

void GVProducts::addProductFunctions(const TablePtr& product) {
    if (!product) return;
    // The queries take the record as their first argument, so they hold no reference to it.
    product->set("alreadyBoughtProduct", recordQuery(&GVProducts::alreadyBoughtProduct));
    product->set("hasEnoughChargedCredits", recordQuery(&GVProducts::hasEnoughChargedCredits));
    product->set("canBuyProductWithCredits", recordQuery(&GVProducts::canBuyProductWithCredits));
    product->set("productIsCreditPurchaseable",
                 recordQuery(&GVProducts::productIsCreditPurchaseable));
    product->set("chargedCreditsOfType", recordQueryOfCredit(&GVProducts::chargedCreditsOfType));
    product->set("purchasedCreditsOfType",
                 recordQueryOfCredit(&GVProducts::purchasedCreditsOfType));
    product->set("quantityChargeCredit", recordQueryOfCredit(&GVProducts::quantityChargeCredit));
}

void GVProducts::addNewProduct(const TablePtr& product) {
    auto products = globalTable("configGVProducts");
    check(products != nullptr, kModule, "addNewProduct", "configGVProducts not found!");
    // A null or nameless record is dropped silently, but only after the table check, so a missing
    // table is reported even then.
    if (!product || product->get("name").isNil()) return;
    products->set(product->get("name"), product);
}

bool GVProducts::alreadyBoughtProduct(const TablePtr& product) {
    if (!product || product->truthy("consumable")) return false;
    const auto bank = credits();
    for (const auto& entry : creditEntries(product, "purchaseCredits")) {
        const Value held = bank ? bank->getCredits(entry->get("name")) : Value();
        // Nil and 0 both mean not held, and one such credit settles the answer. A non-consumable
        // that grants nothing never gets here and counts as bought.
        if (held.isNil() || held == Value(0)) return false;
    }
    return true;
}

bool GVProducts::hasEnoughChargedCredits(const TablePtr& product) {
    if (!productIsCreditPurchaseable(product)) return false;
    const auto bank = credits();
    for (const auto& entry : creditEntries(product, "chargeCredits")) {
        const auto held = bank ? bank->getCredits(entry->get("name")).toNumber() : std::nullopt;
        // With a price of 50 and 2 of two credits and holdings of 60 and 1, the first entry passes
        // and 1 < 2 makes the answer false. An entry without a quantity asks for 0 but still needs
        // a held number.
        if (!held || *held < entry->numberOr("quantity", 0)) return false;
    }
    return true;
}

bool GVProducts::canBuyProductWithCredits(const TablePtr& product) {
    // A consumable is never already bought, so for it only the held credits decide.
    return !alreadyBoughtProduct(product) && hasEnoughChargedCredits(product);
}

bool GVProducts::productIsCreditPurchaseable(const TablePtr& product) {
    // Tests only that the field is present: an empty price list counts as a price, which
    // hasEnoughChargedCredits then finds met.
    return product && product->has("chargeCredits");
}

double GVProducts::chargedCreditsOfType(const TablePtr& product, const Value& credit) {
    return firstQuantityOf(product, "chargeCredits", credit);
}

double GVProducts::purchasedCreditsOfType(const TablePtr& product, const Value& credit) {
    return firstQuantityOf(product, "purchaseCredits", credit);
}

Value GVProducts::quantityChargeCredit(const TablePtr& product, const Value& credit) {
    if (!productIsCreditPurchaseable(product)) return false;
    for (const auto& entry : creditEntries(product, "chargeCredits")) {
        // Checked before the name is compared, so the order of entries matters: after a complete
        // first entry and a second without a quantity, asking for the first gives its quantity,
        // and asking for any other credit is an error.
        check(entry->get("name").isNil() || entry->has("quantity"), kModule,
              "quantityChargeCredits", "no quantity found for a chargeCredit already defined");
        if (entry->get("name") == credit) return entry->get("quantity");
    }
    return false;
}

}  // namespace gv
