// The promotions document: any text gives offers or is refused with a line, and every product
// record that reaches the shop names only known credits in lists of {name, quantity}.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PrintableLine.hpp"
#include "gvkit/PromotionsDocument.hpp"

namespace {

// Handed to the reader as its test of credit names and used again by soundCreditList, so both
// sides judge a name by the same two entries.
bool knownCredit(const std::string& name) {
    return name == "kCreditCoins" || name == "kCreditMarker";
}

bool soundCreditList(const gv::Value& list) {
    // A product may leave out either credit list, so nil passes; any other value that is not a
    // table fails below.
    if (list.isNil()) return true;
    const auto entries = list.toTable();
    // Equal counts mean there are no keys beside the run 1..length, so a table with an extra text
    // key is refused although its numbered entries may be sound.
    if (!entries || entries->size() != entries->length()) return false;
    for (std::size_t i = 1; i <= entries->length(); ++i) {
        const auto entry = entries->at(i).toTable();
        const auto name = entry ? entry->string("name") : std::nullopt;
        const auto quantity = entry ? entry->number("quantity") : std::nullopt;
        if (!name || !knownCredit(*name) || !quantity || !std::isfinite(*quantity)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto reading = gv::readPromotions(text, knownCredit);
    if (!reading.promotions && reading.messages.empty()) std::abort();
    // Lines can come with accepted promotions too, so they are checked before the return for a
    // refused text.
    for (const auto& line : reading.messages) {
        if (!line.starts_with("GVPromo :: ") || !fuzz_checks::printable(line)) std::abort();
    }
    if (!reading.promotions) return 0;
    for (const auto& [event, offer] : *reading.promotions) {
        // Checked before the product, so it also holds for offers whose product is not a table and
        // is passed over below.
        if (!std::isfinite(offer.limit)) std::abort();
        const auto record = offer.product.toTable();
        if (!record) continue;
        // The name is required, while the two credit lists may be absent; with all three present,
        // one further field still fits.
        if (!record->string("name") || record->size() > 4) std::abort();
        if (!soundCreditList(record->get("purchaseCredits")) ||
            !soundCreditList(record->get("chargeCredits"))) {
            std::abort();
        }
    }
    return 0;
}
