/*
 * Turns the JSON text of the promotions into checked offers, keeping the sound ones and adding a
 * warning for an offer it rejects. The text passes a size check and decoding first; then each
 * entry goes through its own check, which hands its product on to the product and credit list
 * checks. A failure in one entry drops that entry alone, while a failure of the whole text leaves
 * the promotions unset.
 */
#include "gvkit/PromotionsDocument.hpp"

#include <cmath>

#include "gvkit/GVAds/AdInfoDocument.hpp"
#include "platform/core/Json.hpp"

namespace gv {

namespace {

std::string skipped(const std::string& event, const std::string& reason) {
    return "GVPromo :: Warning :: promotion \"" + printableName(event) + "\" skipped: " + reason;
}

// A table is a list when its sequence covers all its entries; an empty table therefore counts as
// one.
bool isList(const TablePtr& table) {
    return table && table->size() == table->length();
}

// Why a credit list of a product record cannot be bought with, nothing when it can.
std::optional<std::string> creditListProblem(
    const Value& list, const char* member,
    const std::function<bool(const std::string&)>& isCredit) {
    // An absent list is no problem, so a product may have either list, both or neither.
    if (list.isNil()) return std::nullopt;
    const auto entries = list.toTable();
    if (!isList(entries)) return std::string(member) + " is not a list";
    for (std::size_t i = 1; i <= entries->length(); ++i) {
        const auto entry = entries->at(i).toTable();
        const auto name = entry ? entry->string("name") : std::nullopt;
        const auto quantity = entry ? entry->number("quantity") : std::nullopt;
        if (!name || !quantity || !std::isfinite(*quantity)) {
            return std::string(member) + " " + std::to_string(i) + " is not {name, quantity}";
        }
        // Without a credit test no name is known, so any list that has entries is refused.
        if (!isCredit || !isCredit(*name)) {
            return std::string(member) + " names the unknown credit \"" + printableName(*name) +
                   "\"";
        }
    }
    return std::nullopt;
}

// The outer optional tells whether the offer survives: nothing means it is skipped, with the
// message already added. Anything that is not a record, nil included, passes through unchanged.
std::optional<Value> readProduct(const Value& product, const std::string& event,
                                 const std::function<bool(const std::string&)>& isCredit,
                                 std::vector<std::string>& messages) {
    const auto record = product.toTable();
    if (!record) return product;
    const auto name = record->string("name");
    if (!name || name->empty()) {
        messages.push_back(skipped(event, "its product record has no name"));
        return std::nullopt;
    }
    for (const char* member : {"purchaseCredits", "chargeCredits"}) {
        if (const auto problem = creditListProblem(record->get(member), member, isCredit)) {
            messages.push_back(skipped(event, "its product " + *problem));
            return std::nullopt;
        }
    }
    // A record of its own, of the four fields only.
    return Value(Table::of({{"name", *name},
                            {"purchaseCredits", record->get("purchaseCredits")},
                            {"chargeCredits", record->get("chargeCredits")},
                            {"consumable", record->get("consumable")}}));
}

std::optional<PromotionEntry> readEntry(const std::string& event, const Value& value,
                                        const std::function<bool(const std::string&)>& isCredit,
                                        std::vector<std::string>& messages) {
    const auto table = value.toTable();
    // Only a list with entries is turned away here. An empty table can't be told from an empty
    // object, so it goes on and is reported for its missing alertText.
    if (!table || (table->length() > 0 && table->size() == table->length())) {
        messages.push_back(skipped(event, "it is not an object"));
        return std::nullopt;
    }
    const auto text = table->string("alertText");
    const auto id = table->string("id");
    if (!text || !id) {
        // When both texts are missing, alertText is the one reported.
        messages.push_back(skipped(event, text ? "it has no text id" : "it has no text alertText"));
        return std::nullopt;
    }
    auto product = readProduct(table->get("product"), event, isCredit, messages);
    if (!product) return std::nullopt;
    PromotionEntry entry;
    entry.product = std::move(*product);
    entry.alertText = *text;
    entry.id = *id;
    const auto limit = table->number("limit");
    // A missing or non-finite limit becomes 1, while zero and negative numbers are kept as given.
    entry.limit = limit && std::isfinite(*limit) ? *limit : 1;
    entry.acceptButton = table->stringOr("acceptButton", entry.acceptButton);
    entry.refuseButton = table->stringOr("refuseButton", entry.refuseButton);
    return entry;
}

}  // namespace

PromotionsReading readPromotions(std::string_view text,
                                 const std::function<bool(const std::string&)>& isCredit) {
    PromotionsReading reading;
    // Checked before decoding, so an oversized text is never copied or parsed; one of exactly
    // 262144 bytes is still read.
    if (text.size() > kMaxPromotionsDocumentBytes) {
        reading.messages.push_back("GVPromo :: Warning :: the promotions are larger than 256 KiB");
        return reading;
    }
    const auto decoded = json::decode(std::string(text));
    const auto document = decoded ? decoded->toTable() : nullptr;
    if (!document) {
        reading.messages.push_back("GVPromo :: Warning :: the promotions are not a JSON object");
        return reading;
    }
    std::vector<std::pair<std::string, PromotionEntry>> promotions;
    for (const auto& [key, value] : document->entries()) {
        const auto event = key.toString();
        if (!event) continue;
        if (auto entry = readEntry(*event, value, isCredit, reading.messages)) {
            promotions.emplace_back(*event, std::move(*entry));
        }
    }
    // Set even when every offer was skipped, so callers can tell an empty result from a text that
    // could not be read.
    reading.promotions = std::move(promotions);
    return reading;
}

}  // namespace gv
