#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/GVAds/AdNetworkModule.hpp"
#include "gvkit/GVAds/GVBanner.hpp"
#include "gvkit/GVInterstitial/GVInterstitial.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Table.hpp"
#include "platform/runtime/Runtime.hpp"
#include "support/TestApp.hpp"

namespace ads_testing {

// A network module that writes every call into a journal shared by the test's networks
// ("mmedia.init", "mopub.showBanner 0 272") and keeps the managers' callbacks so that the test
// can answer when it likes.
struct RecordingNetwork : gv::AdNetworkModule {
    std::string name;
    std::vector<std::string>& journal;
    gv::Value params;
    AdCallback onClick, onClose;
    BannerResult bannerResult;
    InterstitialResult interstitialResult;
    OfferFinished offerFinished;
    bool closeButton = false;
    bool offerReady = false;
    // An error that `init` raises, as a module does when the document lacks its ids.
    std::optional<std::string> initError;
    // Answers at once, from inside the request.
    std::optional<bool> answerAtOnce;

    RecordingNetwork(std::string networkName, std::vector<std::string>& sharedJournal)
        : name(std::move(networkName)), journal(sharedJournal) {}

    void note(const std::string& call) { journal.push_back(name + "." + call); }

    void init(const gv::Value& networkParams, AdCallback click, AdCallback close) override {
        note(click ? "init with callbacks" : "init");
        if (initError) gv::checkMessage(false, *initError);
        params = networkParams;
        if (click) onClick = std::move(click);
        if (close) onClose = std::move(close);
    }
    void showBanner(double x, double y, std::optional<gv::BannerAnchor> anchor,
                    BannerResult result) override {
        note("showBanner " + gv::formatNumber(x) + " " + gv::formatNumber(y) +
             (anchor ? " anchored" : ""));
        bannerResult = std::move(result);
        if (answerAtOnce) bannerResult(*answerAtOnce, name);
    }
    void hideBanner() override { note("hideBanner"); }
    void requestAd() override {
        note("requestAd");
        if (answerAtOnce) answer(*answerAtOnce);
    }
    void hideAd() override { note("hideAd"); }
    void showInterstitial(const std::string& screen, InterstitialResult result) override {
        note("showInterstitial " + screen);
        interstitialResult = std::move(result);
        if (answerAtOnce) interstitialResult(*answerAtOnce);
    }
    void interstitialEnabled(bool enabled) override {
        note(std::string("interstitialEnabled ") + (enabled ? "true" : "false"));
    }
    void cacheScreen(const std::string& screen) override { note("cacheScreen " + screen); }
    void showMoreGames() override { note("showMoreGames"); }
    void showIncentivizedInterstitial(OfferFinished finished, bool withCloseButton) override {
        note(std::string("showIncentivizedInterstitial ") +
             (withCloseButton ? "close" : "no close"));
        offerFinished = std::move(finished);
        closeButton = withCloseButton;
    }
    bool hasOfferAvailable() override { return offerReady; }

    // A script adapter's answer event, as the adapters send it.
    void answer(bool available, const gv::TablePtr& extra = nullptr) {
        auto event = gv::Table::of(
            {{"name", gv::GVBanner::kAnswerEvent}, {"available", available}, {"source", name}});
        if (extra) {
            for (const auto& [key, value] : extra->entries()) event->set(key, value);
        }
        platform::Runtime::current().events().dispatchEvent(event);
    }
};

// Recording modules at the module paths of network names, made when a manager first loads them.
struct RecordingNetworks {
    std::vector<std::string> journal;
    std::map<std::string, std::shared_ptr<RecordingNetwork>> byName;

    RecordingNetworks(testing_support::TestApp& app, const std::vector<std::string>& names) {
        for (const auto& network : names) {
            auto module = std::make_shared<RecordingNetwork>(network, journal);
            byName[network] = module;
            app.runtime().modules().add(modulePath(network),
                                        [module] { return gv::Value(module); });
        }
    }

    RecordingNetwork& operator[](const std::string& network) { return *byName.at(network); }

    // The module path the managers load a network name from.
    static std::string modulePath(const std::string& network) {
        for (const auto table :
             {gv::GVBanner::networkTable(), gv::GVInterstitial::networkTable()}) {
            if (const auto path = gv::modulePathOf(table, network)) {
                return "gvkit." + std::string(*path);
            }
        }
        if (network == "vungle") return "gvkit.GVNatives.GVVungle";
        if (network == "chartboost") return "gvkit.GVNatives.GVChartboost";
        return "gvkit.unknown." + network;
    }

    // The journal's calls that begin with the prefix.
    std::vector<std::string> calls(const std::string& prefix = "") const {
        std::vector<std::string> out;
        for (const auto& call : journal) {
            if (call.starts_with(prefix)) out.push_back(call);
        }
        return out;
    }
    void clear() { journal.clear(); }
};

}  // namespace ads_testing
