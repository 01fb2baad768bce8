/*
 * Registers networks with rewarded ads and shows one from those that have an offer at that moment.
 * Availability is asked afresh at each show and not stored, so the set of candidates can change
 * between calls.
 */
#include "gvkit/GVAds/GVIncentivizedInterstitial.hpp"

#include <algorithm>

#include "platform/core/Console.hpp"

namespace gv {

namespace {

constexpr AdNetworkRow kNetworks[] = {
    {"vungle", "GVNatives.GVVungle"},
};

constexpr const char* kNoNetwork =
    "GVAds :: Warning :: Trying to display incentivized interstitial with no network enabled";

}  // namespace

std::span<const AdNetworkRow> GVIncentivizedInterstitial::networkTable() {
    return kNetworks;
}

void GVIncentivizedInterstitial::addNetwork(const AdNetworkEntry& entry) {
    const auto module = moduleForEntry(types_, entry);
    if (!module) return;
    module->init(entry.networkParams, {}, {});
    module->fields.incentivizedInterWeight =
        entry.incentivizedInterstitialWeight.value_or(entry.weight.value_or(0));
    module->fields.cache = entry.cache.value_or(false);
    networks_.add(entry.name, module);
}

void GVIncentivizedInterstitial::showIncentivizedInterstitial(
    AdNetworkModule::OfferFinished finished, bool closeButton) {
    std::vector<WeightedNetwork> candidates;
    for (const auto& [name, module] : networks_.all()) {
        const double weight = module->fields.incentivizedInterWeight;
        // Availability is checked before the draw, so the weights are shared among networks that
        // can deliver. With weights 3 and 1 but an offer only from the second, the second is
        // shown.
        if (weight > 0 && module->hasOfferAvailable()) candidates.push_back({name, weight});
    }
    // The finished callback is not called on this path, so a caller cannot count on it to learn
    // that nothing was shown.
    if (candidates.empty()) {
        platform::print(kNoNetwork);
        return;
    }
    const std::string chosen =
        candidates.size() == 1 ? candidates.front().name : drawNetwork(candidates);
    if (const auto module = networks_.find(chosen)) {
        module->showIncentivizedInterstitial(std::move(finished), closeButton);
    }
}

bool GVIncentivizedInterstitial::hasOfferAvailable() const {
    const auto& all = networks_.all();
    // Stops at the first network with an offer and gives false when none is registered.
    return std::any_of(all.begin(), all.end(),
                       [](const auto& entry) { return entry.second->hasOfferAvailable(); });
}

void GVIncentivizedInterstitial::setConfiguration(const Value&) {
    platform::print("Nothing for now");
}

}  // namespace gv
