#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Table.hpp"

namespace gv {

// One network of the remote ad configuration. A field the document does not give (or gives in
// the wrong type, or as a number that is not finite) is absent; 0 is a value.
struct AdNetworkEntry {
    std::string name;
    std::vector<std::string> type;  // the kinds it serves: "banner", "interstitial", ...
    bool enabled = false;           // only true registers
    Value networkParams;            // an object, handed unchanged to the module; nil when absent
    std::optional<double> weight;
    std::optional<double> bannerWeight;
    std::optional<double> interstitialWeight;
    std::optional<double> incentivizedInterstitialWeight;
    std::optional<double> moreGamesWeight;
    std::optional<double> bannerBackfillPriority;
    std::optional<double> interstitialBackfillPriority;
    std::optional<bool> cache;

    bool serves(std::string_view kind) const;
};

// How a screen asks for interstitials.
struct AdScreenEntry {
    std::optional<double> prob;
    std::optional<std::vector<std::string>> networks;
    bool ignoreCutOff = false;
    Value enabled;  // kept with the screen, used by nothing
};

// `configs.banner`: seconds a shown banner stays.
struct BannerConfiguration {
    std::optional<double> cyclingPeriod;
};

// `configs.interstitial`: the least number of seconds between two interstitials.
struct InterstitialConfiguration {
    std::optional<double> cutOffTimer;
};

struct AdInfoDocument {
    // `configs`: the managers' settings, each present only when the document gives it.
    std::optional<BannerConfiguration> banner;
    std::optional<InterstitialConfiguration> interstitial;
    std::optional<Value> incentivizedInterstitial;
    // `networks`, in document order.
    std::vector<AdNetworkEntry> networks;
    // `types.interstitials`: screen name to entry.
    std::optional<std::vector<std::pair<std::string, AdScreenEntry>>> interstitials;
};

// The outcome of reading the document: the records (none when the text is not a JSON object)
// and the console lines about what was wrong. A member that is wrong is reported alone and
// skipped; the rest is read. The lines name members by index or name, never their values.
struct AdInfoReading {
    std::optional<AdInfoDocument> document;
    std::vector<std::string> messages;
};

AdInfoReading readAdInfo(std::string_view text);

// A name from outside as it may be printed: printable ASCII kept, other bytes as \xNN, at most
// 64 bytes.
std::string printableName(std::string_view name);

}  // namespace gv
