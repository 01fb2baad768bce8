#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gvkit/GVAds/AdNetworkModule.hpp"

namespace gv {

// A row of a manager's network table: a network name of the document and the path of its module
// behind the library's `libPath`.
struct AdNetworkRow {
    std::string_view name;
    std::string_view module;
};

// The module path of a network name, none when the table lacks it.
std::optional<std::string_view> modulePathOf(std::span<const AdNetworkRow> table,
                                             std::string_view name);

// A manager's network names and their modules: the library's table, to which a game can add
// networks of its own (made from the interstitial template, say) before the document arrives.
class AdNetworkTable {
public:
    struct Type {
        std::string name;
        std::string module;
        bool scriptAdapter = false;  // answers with "quorvex_adResponse" (banners only)
    };

    explicit AdNetworkTable(std::span<const AdNetworkRow> rows);
    // Adds a network name, or gives a known one another module.
    void add(const std::string& name, const std::string& modulePath, bool scriptAdapter = false);
    const Type* find(std::string_view name) const;

private:
    std::vector<Type> types_;
};

// "Warning :: GVAds :: Couldnt find module for network", a tab and the name.
void reportMissingModule(const std::string& networkName);

// Loads a network's module through the module resolver. When it cannot be had (the resolver has
// said why) or is no network module, prints "Warning :: GVAds :: Couldnt find module for network"
// with the name and gives null.
std::shared_ptr<AdNetworkModule> loadNetworkModule(std::string_view modulePath,
                                                   const std::string& networkName);

struct AdNetworkEntry;

// The module of an enabled entry whose name the table has; null (silently) for other entries,
// and (with the warning of loadNetworkModule) when the module cannot be had.
std::shared_ptr<AdNetworkModule> moduleForEntry(const AdNetworkTable& table,
                                                const AdNetworkEntry& entry);

// The networks a manager has registered, in the order of their first registration; registering
// a name again replaces its module in place.
class RegisteredNetworks {
public:
    using Entry = std::pair<std::string, std::shared_ptr<AdNetworkModule>>;

    void add(const std::string& name, std::shared_ptr<AdNetworkModule> module);
    std::shared_ptr<AdNetworkModule> find(const std::string& name) const;
    bool has(const std::string& name) const { return static_cast<bool>(find(name)); }
    const std::vector<Entry>& all() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// A candidate of a weighted draw.
struct WeightedNetwork {
    std::string name;
    double weight = 0;
};

// Draws a name with probability weight over the total (the library's weighted draw); the empty
// name when nothing can be drawn.
std::string drawNetwork(const std::vector<WeightedNetwork>& candidates);

}  // namespace gv
