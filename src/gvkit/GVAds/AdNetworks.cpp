/*
 * Turns network names from the ad document into loaded modules and keeps the ones a manager has
 * registered. A name is looked up in an AdNetworkTable, its module is loaded through the resolver,
 * and the manager stores the result in RegisteredNetworks. Later the manager builds weighted
 * candidates from that list, and drawNetwork picks the name to look up again.
 */
#include "gvkit/GVAds/AdNetworks.hpp"

#include "gvkit/GVAds/AdInfoDocument.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVMath.hpp"
#include "platform/core/Console.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

std::optional<std::string_view> modulePathOf(std::span<const AdNetworkRow> table,
                                             std::string_view name) {
    // The first matching row wins. The returned view points at the row's own text, so it is valid
    // as long as that text is.
    for (const auto& row : table) {
        if (row.name == name) return row.module;
    }
    return std::nullopt;
}

void reportMissingModule(const std::string& networkName) {
    platform::print("Warning :: GVAds :: Couldnt find module for network \t" +
                    printableName(networkName));
}

std::shared_ptr<AdNetworkModule> loadNetworkModule(std::string_view modulePath,
                                                   const std::string& networkName) {
    auto module =
        platform::require(libraryModulePath(std::string(modulePath))).toObject<AdNetworkModule>();
    if (!module) reportMissingModule(networkName);
    return module;
}

AdNetworkTable::AdNetworkTable(std::span<const AdNetworkRow> rows) {
    for (const auto& row : rows) {
        // The adapter flag comes from the path prefix: "GVQuorvex.quorvex_tapit" is a script
        // adapter, "GVNatives.GVMoPub" is not. Networks added later state the flag themselves.
        types_.push_back(
            {std::string(row.name), std::string(row.module), row.module.starts_with("GVQuorvex.")});
    }
}

void AdNetworkTable::add(const std::string& name, const std::string& modulePath,
                         bool scriptAdapter) {
    for (auto& type : types_) {
        if (type.name == name) {
            type.module = modulePath;
            type.scriptAdapter = scriptAdapter;
            return;
        }
    }
    types_.push_back({name, modulePath, scriptAdapter});
}

const AdNetworkTable::Type* AdNetworkTable::find(std::string_view name) const {
    for (const auto& type : types_) {
        // The pointer leads into the vector, so a later add that grows the table invalidates it.
        if (type.name == name) return &type;
    }
    return nullptr;
}

std::shared_ptr<AdNetworkModule> moduleForEntry(const AdNetworkTable& table,
                                                const AdNetworkEntry& entry) {
    // Tested before the lookup, so a disabled entry does not cause its module to be loaded.
    if (!entry.enabled) return nullptr;
    const auto* type = table.find(entry.name);
    return type ? loadNetworkModule(type->module, entry.name) : nullptr;
}

void RegisteredNetworks::add(const std::string& name, std::shared_ptr<AdNetworkModule> module) {
    // Replacing in place keeps the order of the list, which the banner backfill relies on to
    // settle equal priorities.
    for (auto& entry : entries_) {
        if (entry.first == name) {
            entry.second = std::move(module);
            return;
        }
    }
    entries_.emplace_back(name, std::move(module));
}

std::shared_ptr<AdNetworkModule> RegisteredNetworks::find(const std::string& name) const {
    for (const auto& entry : entries_) {
        if (entry.first == name) return entry.second;
    }
    return nullptr;
}

std::string drawNetwork(const std::vector<WeightedNetwork>& candidates) {
    std::vector<WeightedEntry> entries;
    entries.reserve(candidates.size());
    for (const auto& candidate : candidates) entries.push_back({candidate.name, candidate.weight});
    return GVMath::drawNumberFromDistribution(entries).toString().value_or("");
}

}  // namespace gv
