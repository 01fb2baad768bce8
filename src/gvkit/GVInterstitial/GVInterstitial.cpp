/*
 * Decides whether a screen gets an interstitial, picks the ad network that serves it and moves on
 * to another network when one fails. Networks must be registered before screens, because a
 * screen's preloading reaches just the networks already present. A request passes a random draw
 * and the shared cut-off, a network is drawn by weight, and its report comes back through
 * onResult. A failure leads through a short timer to backfill, which calls showInterstitial again
 * with a forced network. Meanwhile pending_ tells a current report from a stale one, and tried_
 * keeps the chain of replacements finite.
 */
#include "gvkit/GVInterstitial/GVInterstitial.hpp"

#include <algorithm>
#include <limits>

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVTimer.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

// clang-format off
constexpr AdNetworkRow kNetworks[] = {
    // network              module
    {"chartboost",          "GVNatives.GVChartboost"},
    {"html_interstitial",   "GVInterstitial.GVInterstitialHTML"},
    {"playhaven",           "GVNatives.GVPlayhaven"},
    {"revmob",              "GVAds.GVRevMob"},
    {"mopub",               "GVNatives.GVMoPub"},
    {"revmob_native",       "GVNatives.GVRevMobNative"},
    {"vungle",              "GVNatives.GVVungle"},
    {"mmedia",              "GVNatives.GVMMedia"},
    {"jumptap",             "GVNatives.GVJumpTap"},
    {"smaato",              "GVNatives.GVSmaato"},
};
// clang-format on

constexpr const char* kNoNetwork =
    "GVAds :: Warning :: Trying to display interstitial with no network enabled";
constexpr double kFailureDelayMs = 1;

// The event table carries nothing but its name, so a listener cannot tell from it which network or
// screen was involved.
void announce(const char* name) {
    platform::Runtime::current().events().dispatchEvent(Table::of({{"name", name}}));
}

}  // namespace

std::span<const AdNetworkRow> GVInterstitial::networkTable() {
    return kNetworks;
}

const std::vector<std::string>& GVInterstitial::defaultNetworks() {
    static const std::vector<std::string> networks = {"chartboost", "playhaven",     "revmob",
                                                      "mopub",      "revmob_native", "vungle",
                                                      "mmedia",     "jumptap",       "smaato"};
    return networks;
}

std::shared_ptr<GVInterstitial> GVInterstitial::load() {
    auto manager = std::make_shared<GVInterstitial>(
        platform::requireAs<GVTimer>(libraryModulePath("GVTimer")));
    setGlobal("ClickedInterstitialEvent", kClickedEvent);
    setGlobal("ClosedInterstitialEvent", kClosedEvent);
    setGlobal("GVInterstitial", manager);
    return manager;
}

GVInterstitial::GVInterstitial(std::shared_ptr<GVTimer> timers)
    : timers_(std::move(timers)), lastInterstitial_(-std::numeric_limits<double>::infinity()) {
    // This record must exist from the start: screenRecord falls back on it with at(), which throws
    // when the key is absent.
    screens_[kDefaultScreen] =
        ScreenRecord{kDefaultProbability, Value(true), defaultNetworks(), -1};
}

void GVInterstitial::addNetwork(const AdNetworkEntry& entry) {
    const auto module = moduleForEntry(types_, entry);
    if (!module) return;
    module->init(
        entry.networkParams, [] { announce(kClickedEvent); }, [] { announce(kClosedEvent); });
    // The special weight wins over the general one. With neither, the weight is 0, which keeps the
    // network out of the weighted draw, yet its default priority of 1 still lets backfill choose
    // it.
    module->fields.interstitialWeight = entry.interstitialWeight.value_or(entry.weight.value_or(0));
    module->fields.interstitialBackfillPriority = entry.interstitialBackfillPriority.value_or(1);
    module->fields.cache = entry.cache.value_or(false);
    networks_.add(entry.name, module);
}

void GVInterstitial::setConfiguration(const InterstitialConfiguration& configuration) {
    configuredCutOff_ = configuration.cutOffTimer.value_or(-1);
}

void GVInterstitial::addScreensInfo(
    const std::vector<std::pair<std::string, AdScreenEntry>>& screens) {
    for (const auto& [name, entry] : screens) {
        ScreenRecord record;
        record.probability = entry.prob.value_or(1);
        record.enabled = entry.enabled;
        record.networks = entry.networks.value_or(defaultNetworks());
        // The cut-off is copied into the record here, so every screen carries its own limit
        // although all are measured against the one lastInterstitial_.
        record.cutOffTimer = entry.ignoreCutOff ? -1 : configuredCutOff_;
        for (const auto& network : record.networks) {
            // A network listed by the screen but not registered is passed over here; the record
            // still keeps its name, so it can serve later if it is added.
            const auto module = networks_.find(network);
            if (module && module->fields.cache) module->cacheScreen(name);
        }
        screens_[name] = std::move(record);
    }
}

const GVInterstitial::ScreenRecord& GVInterstitial::screenRecord(const std::string& screen) const {
    const auto it = screens_.find(screen);
    return it != screens_.end() ? it->second : screens_.at(kDefaultScreen);
}

bool GVInterstitial::isPending(const std::string& network) const {
    const auto it = pending_.find(network);
    return it != pending_.end() && it->second;
}

void GVInterstitial::interstitialEnabled(bool enabled) {
    for (const auto& [name, module] : networks_.all()) module->interstitialEnabled(enabled);
}

// A forced network skips the draw, the cut-off and the weights, and leaves lastInterstitial_
// alone, so a replacement is not blocked by the time its failed predecessor has just stamped.
void GVInterstitial::showInterstitial(const std::optional<std::string>& screen,
                                      const std::optional<std::string>& forcedNetwork) {
    const std::string screenName = screen.value_or(kDefaultScreen);
    const ScreenRecord& record = screenRecord(screenName);
    std::vector<WeightedNetwork> candidates;
    if (forcedNetwork) {
        candidates.push_back({*forcedNetwork, 1});
    } else {
        auto& runtime = platform::Runtime::current();
        // A probability of 1 lets 99 of 100 requests through.
        const auto roll = static_cast<double>(runtime.random().integer(1, 100));
        // With the default probability of 0.3 the rolls 1 to 29 go on and 30 to 100 end the
        // request here.
        if (roll >= 100 * record.probability) return;
        const double now = runtime.getTimer() / 1000;
        // With a cut-off of 60 and the last interstitial at 100 s, a request at 150 s is dropped
        // and one at 160 s passes. The initial minus infinity makes the difference infinite, so
        // the first request passes.
        if (now - lastInterstitial_ < record.cutOffTimer) return;
        lastInterstitial_ = now;
        for (const auto& name : record.networks) {
            const auto module = networks_.find(name);
            if (module && module->fields.interstitialWeight > 0) {
                candidates.push_back({name, module->fields.interstitialWeight});
            }
        }
    }
    if (candidates.empty()) {
        platform::print(kNoNetwork);
        return;
    }
    const std::string chosen =
        candidates.size() == 1 ? candidates.front().name : drawNetwork(candidates);
    const auto module = networks_.find(chosen);
    if (!module) return;
    // The weak pointer lets a network report late without keeping the manager alive. Taking it
    // needs a manager owned by a shared_ptr, as load() makes it.
    const std::weak_ptr<GVInterstitial> weak =
        std::static_pointer_cast<GVInterstitial>(shared_from_this());
    module->showInterstitial(screenName, [weak, chosen, screenName](bool success) {
        if (auto self = weak.lock()) self->onResult(chosen, screenName, success);
    });
    // Set after the call: a report made during it is judged by the previous request's mark.
    for (auto& [name, mark] : pending_) mark = false;
    // One network at most is marked after a request, so a late failure from an earlier network no
    // longer starts a backfill.
    pending_[chosen] = true;
}

void GVInterstitial::onResult(const std::string& network, const std::string& screen, bool success) {
    if (!success && isPending(network)) {
        const std::weak_ptr<GVInterstitial> weak =
            std::static_pointer_cast<GVInterstitial>(shared_from_this());
        // The replacement is requested from the timer, not inside the failing network's own
        // callback. By then the mark below has been cleared and onResult has returned.
        const auto listener = makeProcedure([weak, screen, network](const Args&) {
            if (auto self = weak.lock()) self->backfill(screen, network);
        });
        timers_->performWithDelay(kFailureDelayMs, Value(listener));
    } else if (success) {
        // A success ends the chain, so the next failure may choose from all networks again.
        tried_.clear();
    }
    pending_[network] = false;
}

void GVInterstitial::backfill(const std::string& screen, const std::string& failed) {
    std::optional<std::string> chosen;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& name : screenRecord(screen).networks) {
        const auto module = networks_.find(name);
        const bool tried = std::find(tried_.begin(), tried_.end(), name) != tried_.end();
        if (name == failed || !module || tried) continue;
        // A priority of 0 or less excludes a network. If a with priority 2, b with 1 and c with 1
        // are listed and a failed, b sets best to 1 and c then replaces it.
        const double priority = module->fields.interstitialBackfillPriority;
        // Among equal priorities the later one in the list wins.
        if (priority > 0 && priority <= best) {
            best = priority;
            chosen = name;
        }
    }
    if (!chosen) {
        // With no network left the chain stops, and the list is emptied so that a later request
        // starts afresh.
        tried_.clear();
        return;
    }
    showInterstitial(screen, *chosen);
    tried_.push_back(*chosen);
}

}  // namespace gv
