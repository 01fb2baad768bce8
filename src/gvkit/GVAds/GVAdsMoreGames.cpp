/*
 * Registers networks that offer a more-games wall and shows one drawn by weight. showMoreGames and
 * hasMoreGamesNetwork both start from candidates, so they agree on which networks count.
 */
#include "gvkit/GVAds/GVAdsMoreGames.hpp"

#include "platform/core/Console.hpp"

namespace gv {

namespace {

constexpr AdNetworkRow kNetworks[] = {
    {"chartboost", "GVNatives.GVChartboost"},
};

}  // namespace

std::span<const AdNetworkRow> GVAdsMoreGames::networkTable() {
    return kNetworks;
}

void GVAdsMoreGames::addNetwork(const AdNetworkEntry& entry) {
    const auto module = moduleForEntry(types_, entry);
    if (!module) return;
    // The module is stored only after it has been prepared and given its fields. An entry without
    // a moreGamesWeight gets 1 and takes part in the draw; an explicit 0 registers the network but
    // keeps it out.
    module->init(entry.networkParams, {}, {});
    // The common `weight` is not consulted for walls.
    module->fields.moreGamesWeight = entry.moreGamesWeight.value_or(1);
    module->fields.cache = entry.cache.value_or(false);
    networks_.add(entry.name, module);
}

std::vector<WeightedNetwork> GVAdsMoreGames::candidates() const {
    std::vector<WeightedNetwork> out;
    for (const auto& [name, module] : networks_.all()) {
        if (module->fields.moreGamesWeight > 0)
            out.push_back({name, module->fields.moreGamesWeight});
    }
    return out;
}

void GVAdsMoreGames::showMoreGames() {
    const auto all = candidates();
    if (all.empty()) return;
    const std::string chosen = drawNetwork(all);
    platform::print(printableName(chosen));
    if (const auto module = networks_.find(chosen)) module->showMoreGames();
}

bool GVAdsMoreGames::hasMoreGamesNetwork() const {
    return !candidates().empty();
}

}  // namespace gv
