#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Table.hpp"

namespace gv {

// One offer of the studio's promotions document, under its event name.
struct PromotionEntry {
    // A product name (any value that is not a record is looked up as a name), or a product
    // record {name, purchaseCredits, chargeCredits, consumable} whose credit lists are sound.
    Value product;
    std::string alertText;
    std::string id;    // the key its shows are counted under
    double limit = 1;  // negative: no limit
    std::string acceptButton = "Yes!";
    std::string refuseButton = "No, thanks.";
};

// The outcome of reading the document: the offers in document order (none when the text is not
// JSON or gives no table) and console lines about the offers that were skipped.
struct PromotionsReading {
    std::optional<std::vector<std::pair<std::string, PromotionEntry>>> promotions;
    std::vector<std::string> messages;
};

// Texts larger than this are not read.
inline constexpr std::size_t kMaxPromotionsDocumentBytes = 256 * 1024;

// `isCredit` tells the credits a product record may name (those of `configGVCredits`): a record
// whose credit lists are not lists of {name, quantity} or name another credit would fail when it
// is bought, so its offer is skipped.
PromotionsReading readPromotions(std::string_view text,
                                 const std::function<bool(const std::string&)>& isCredit);

}  // namespace gv
