/*
 * Lists the ad plugins with their network names and implements a plugin that records calls instead
 * of showing ads. Each operation adds a line of text to the call log, and the register methods
 * also store their callback. The fire methods then play the network's part by invoking what was
 * registered, without logging anything themselves.
 */
#include "platform/services/AdPlugin.hpp"

namespace platform {

namespace {

// clang-format off
constexpr AdPlugin::Name kNames[] = {
    // plugin           network
    {"GVNAmazonAds",    "amazon"},
    {"GVNChartboost",   "chartboost"},
    {"GVNFlurryAds",    "flurryads"},
    {"GVNInneractive",  "inneractive_native"},
    {"GVNJumpTap",      "jumptap"},
    {"GVNMMedia",       "mmedia"},
    {"GVNMoPub",        "mopub"},
    {"GVNMobclix",      "mobclix"},
    {"GVNPlayhaven",    "playhaven"},
    {"GVNRevMob",       "revmob_native"},
    {"GVNSmaato",       "smaato"},
    {"GVNVungle",       "vungle"},
};
// clang-format on

gv::Args locationArguments(const std::optional<std::string>& location) {
    // A missing location becomes an empty argument list, so the log line is the operation's name
    // alone.
    return location ? gv::Args{*location} : gv::Args{};
}

// Returns false when no callback is registered, which lets a test tell a missing registration from
// a delivered event.
template <class Callback, class... Arguments>
bool fire(const Callback& callback, Arguments&&... arguments) {
    if (!callback) return false;
    callback(std::forward<Arguments>(arguments)...);
    return true;
}

}  // namespace

// The span views a constant array of static storage, so it stays valid for the whole run.
std::span<const AdPlugin::Name> AdPlugin::names() {
    return kNames;
}

// Each argument follows the name after one space, in the form its describe method gives, so the
// log can be compared as plain text.
void RecordingAdPlugin::note(const std::string& operation, const gv::Args& arguments) {
    std::string line = operation;
    for (const auto& argument : arguments) line += " " + argument.describe();
    calls_.push_back(std::move(line));
}

// Registering again replaces the earlier callback, and an empty one removes it, after which
// fireLoaded returns false. The other register methods work alike.
void RecordingAdPlugin::registerAdsLoadedCallback(Loaded callback) {
    note("registerAdsLoadedCallback", {});
    loaded_ = std::move(callback);
}

void RecordingAdPlugin::registerDidClickCallback(Callback callback) {
    note("registerDidClickCallback", {});
    click_ = std::move(callback);
}

void RecordingAdPlugin::registerDidCloseCallback(Callback callback) {
    note("registerDidCloseCallback", {});
    close_ = std::move(callback);
}

void RecordingAdPlugin::registerFakeSuspend(Callback callback) {
    note("registerFakeSuspend", {});
    fakeSuspend_ = std::move(callback);
}

void RecordingAdPlugin::registerIncentivizedClosedCallback(OfferClosed callback) {
    note("registerIncentivizedClosedCallback", {});
    offerClosed_ = std::move(callback);
}

void RecordingAdPlugin::showInterstitial(const std::optional<std::string>& location) {
    note("showInterstitial", locationArguments(location));
}

void RecordingAdPlugin::cacheInterstitial(const std::optional<std::string>& location) {
    note("cacheInterstitial", locationArguments(location));
}

void RecordingAdPlugin::showIncentivizedInterstitial(bool closeButton) {
    note("showIncentivizedInterstitial", {closeButton});
}

// The query is logged too, so asking for an offer shows up among the calls; the answer is the
// stored flag.
bool RecordingAdPlugin::hasOfferAvailable() {
    note("hasOfferAvailable", {});
    return offerAvailable_;
}

bool RecordingAdPlugin::fireLoaded(bool success, const std::string& kind) const {
    return fire(loaded_, success, kind);
}

bool RecordingAdPlugin::fireClick() const {
    return fire(click_);
}

bool RecordingAdPlugin::fireClose() const {
    return fire(close_);
}

bool RecordingAdPlugin::fireFakeSuspend() const {
    return fire(fakeSuspend_);
}

// The outcome reaches the callback unchanged, whatever kind of value it is.
bool RecordingAdPlugin::fireOfferClosed(const gv::Value& outcome) const {
    return fire(offerClosed_, outcome);
}

}  // namespace platform
