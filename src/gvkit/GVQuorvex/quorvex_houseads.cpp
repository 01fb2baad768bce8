/*
 * Turns a configured list into a rotation of banners. init() gathers the usable entries and draws
 * where to start; requestAd() then hands out the entry at that index and moves the index on. Until
 * init() has kept at least one entry the index is unset, and requestAd() answers false.
 */
#include "gvkit/GVQuorvex/quorvex_houseads.hpp"

#include "platform/core/Console.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

void quorvex_houseads::init(const Value& networkParams, AdCallback, AdCallback) {
    const auto list = networkParams.toTable();
    const std::size_t count = list ? list->length() : 0;
    for (std::size_t i = 1; i <= count; ++i) {
        const auto entry = list->at(i).toTable();
        const auto image = entry ? entry->string("image") : std::nullopt;
        const auto target = entry ? entry->string("target") : std::nullopt;
        const auto weight = entry ? entry->number("weight") : std::nullopt;
        if (!image || !target || !weight) {
            platform::print("GVAds :: Warning :: quorvex_houseads skips entry " +
                            std::to_string(i) +
                            ": it needs the texts image and target and a number weight");
            continue;
        }
        entries_.push_back({*image, *target, *weight});
    }
    if (entries_.empty()) return;
    // The weights are shares of 100: the first entry whose running sum reaches the draw.
    const auto draw = static_cast<double>(platform::Runtime::current().random().integer(0, 100));
    // With weights 30 and 70 a draw of 30 takes the first entry and 31 the second. If the sum
    // stays below the draw, as 20 and 30 do against 80, the preset index 0 stands.
    double sum = 0;
    current_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        sum += entries_[i].weight;
        if (sum >= draw) {
            current_ = i;
            break;
        }
    }
}

void quorvex_houseads::requestAd() {
    if (!current_) return answer(false);
    const HouseAdEntry entry = entries_[*current_];
    // An index exists only once entries_ has something in it, so the modulo never divides by zero.
    current_ = (*current_ + 1) % entries_.size();
    answer(Table::of({{"available", true}, {"imageUrl", entry.image}, {"adUrl", entry.target}}));
}

}  // namespace gv
