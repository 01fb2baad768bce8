/*
 * Runs banner requests one at a time. showBanner records the network in states_ and starts a
 * time-out; the module then answers through its callback or, for a script adapter, through the
 * shared answer event, and both ways lead to handleResult. A success starts the cycle timer, which
 * hides the banner and draws again, while a failure passes to handleFailure, which may backfill. A
 * request hidden while outstanding stays in states_ as Canceled until its answer or time-out, and
 * a show made meanwhile waits in pending_.
 */
#include "gvkit/GVAds/GVBanner.hpp"

#include <algorithm>
#include <limits>

#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVNativeInfo.hpp"
#include "gvkit/GVQuorvex/AdPage.hpp"
#include "gvkit/GVTimer.hpp"
#include "platform/core/Console.hpp"
#include "platform/files/Files.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/services/NativeGlobal.hpp"
#include "platform/services/SystemServices.hpp"

namespace gv {

namespace {

// clang-format off
constexpr AdNetworkRow kNetworks[] = {
    // network                 module
    {"mobclix",                "GVNatives.GVMobclix"},
    {"mopub",                  "GVNatives.GVMoPub"},
    {"revmob",                 "GVAds.GVRevMob"},
    {"revmob_native",          "GVNatives.GVRevMobNative"},
    {"inneractive_native",     "GVNatives.GVInnerActive"},
    {"mmedia",                 "GVNatives.GVMMedia"},
    {"jumptap",                "GVNatives.GVJumpTap"},
    {"smaato",                 "GVNatives.GVSmaato"},
    {"amazon",                 "GVNatives.GVAmazonAds"},
    {"quorvex_inneractive",    "GVQuorvex.quorvex_inneractive"},
    {"quorvex_tapit",          "GVQuorvex.quorvex_tapit"},
    {"quorvex_customHtml",     "GVQuorvex.quorvex_customHtml"},
    {"quorvex_houseads",       "GVQuorvex.quorvex_houseads"},
    {"quorvex_inmobi",         "GVQuorvex.quorvex_inmobi"},
};
// clang-format on

constexpr const char* kLateResponse =
    "GVBanner :: Warning :: Somehow reached an unreachable state (late response)";
constexpr const char* kUnavailable =
    "GVAds :: Warning : Trying to display banner from unavailable network or no network enabled";
// Failures are handled from a timer, so a network that fails inside its own showBanner call does
// not start the next request from within that call.
constexpr double kFailureDelayMs = 1;
constexpr double kLinkDelayMs = 10;

}  // namespace

std::span<const AdNetworkRow> GVBanner::networkTable() {
    return kNetworks;
}

std::shared_ptr<GVBanner> GVBanner::load() {
    auto timers = platform::requireAs<GVTimer>(libraryModulePath("GVTimer"));
    const auto nativeInfo = platform::requireAs<GVNativeInfo>(libraryModulePath("GVNativeInfo"));
    // Without the native info module the host is published with an empty user agent.
    std::string userAgent = nativeInfo ? nativeInfo->getUserAgent() : std::string();
    return std::make_shared<GVBanner>(std::move(timers), std::move(userAgent));
}

GVBanner::GVBanner(std::shared_ptr<GVTimer> timers, std::string userAgent)
    : timers_(std::move(timers)), host_(Quorvex::publish(std::move(userAgent))) {}

// Needs a shared_ptr that already owns the banner, as load provides, so it cannot be used from the
// constructor.
std::shared_ptr<GVBanner> GVBanner::self() {
    return std::static_pointer_cast<GVBanner>(shared_from_this());
}

PausableTimerPtr GVBanner::after(double ms, std::function<void(GVBanner&)> action, bool tracked) {
    // The timer holds the banner weakly: a pending delay does not keep it alive, and an action
    // whose banner is gone is skipped.
    const std::weak_ptr<GVBanner> weak = self();
    const auto listener = makeProcedure([weak, action = std::move(action)](const Args&) {
        if (auto banner = weak.lock()) action(*banner);
    });
    return timers_->performWithDelay(ms, Value(listener), 1, tracked);
}

// Registering
// --------------------------------------------------------------------------------------

void GVBanner::addNetwork(const AdNetworkEntry& entry) {
    // A disabled entry is passed over silently, whereas an enabled one with an unknown name prints
    // the warning. This is why the lookup is done here and not through moduleForEntry; the adapter
    // flag is also needed before loading.
    if (!entry.enabled) return;
    const auto* type = types_.find(entry.name);
    if (!type) return reportMissingModule(entry.name);
    const bool script = type->scriptAdapter;
    // The platform code must be known before an adapter's module loads: adapters read it then.
    if (script && !answerListener_) installAnswerListener();
    const auto module = loadNetworkModule(type->module, entry.name);
    if (!module) return;
    if (script) module->fields.isQuorvex = true;
    module->init(entry.networkParams, {}, {});
    // The banner's own weight goes before the common one: with no bannerWeight and a weight of 30
    // the network gets 30, with neither it gets 0. A weight of 0 keeps it out of the draw, but its
    // default backfill priority of 1 still lets it replace a failed network.
    module->fields.bannerWeight = entry.bannerWeight.value_or(entry.weight.value_or(0));
    module->fields.bannerBackfillPriority = entry.bannerBackfillPriority.value_or(1);
    networks_.add(entry.name, module);
}

void GVBanner::installAnswerListener() {
    host_->choosePlatform();
    const std::weak_ptr<GVBanner> weak = self();
    // One listener serves all script adapters, and the answer's "source" tells them apart. The
    // weak pointer keeps the event registration from owning the banner; answers that are not
    // tables are ignored.
    answerListener_ = makeProcedure([weak](const Args& args) {
        auto banner = weak.lock();
        const auto answer = arg(args, 0).toTable();
        if (banner && answer) banner->onAnswer(answer);
    });
    platform::Runtime::current().events().addEventListener(kAnswerEvent, Value(answerListener_));
}

void GVBanner::setConfiguration(const BannerConfiguration& configuration) {
    // Read when the next banner arrives, so a cycle timer already running keeps its old length. A
    // period of 0 or less leaves a banner up without cycling.
    cyclingPeriod_ = configuration.cyclingPeriod.value_or(kDefaultCyclingPeriod);
}

void GVBanner::setBannerPosition(double x, double y) {
    x_ = x;
    y_ = y;
}

void GVBanner::setAnchorPoint(std::optional<BannerAnchor> anchor) {
    anchor_ = anchor;
}

std::optional<GVBanner::RequestState> GVBanner::requestState(const std::string& network) const {
    const auto it = states_.find(network);
    // No entry means that no request to this network is outstanding.
    if (it == states_.end()) return std::nullopt;
    return it->second;
}

// Showing and hiding ----------------------------------------------------------------------------

std::string GVBanner::draw() const {
    std::vector<WeightedNetwork> candidates;
    for (const auto& [name, module] : networks_.all()) {
        if (module->fields.bannerWeight > 0)
            candidates.push_back({name, module->fields.bannerWeight});
    }
    return drawNetwork(candidates);
}

void GVBanner::showBanner(std::optional<std::string> network) {
    // One request at a time: a show while one is outstanding waits for its end.
    if (!states_.empty()) {
        // A later show overwrites an earlier waiting one. An unnamed show is drawn now, not when
        // its turn comes.
        pending_ = network ? *network : draw();
        return;
    }
    current_ = network ? *network : draw();
    const auto module = networks_.find(current_);
    // Leaves before a state is recorded, so an unavailable network cannot block later shows.
    if (!module) {
        platform::print(kUnavailable);
        return;
    }
    // State and time-out are set before the module is asked, because a module that reports during
    // the call must already find its request here.
    states_[current_] = RequestState::Waiting;
    startTimeOut(current_);
    if (module->fields.isQuorvex) {
        // A script adapter has nothing on screen yet, so shown_ waits for showPage. For a native
        // module it is set at the request, which lets hideBanner reach a banner that has not
        // reported.
        scriptHidden_ = false;
        module->requestAd();
        return;
    }
    shown_ = true;
    const std::weak_ptr<GVBanner> weak = self();
    module->showBanner(x_, y_, anchor_, [weak](bool success, std::optional<std::string> name) {
        if (auto banner = weak.lock()) banner->handleResult(success, name);
    });
}

void GVBanner::startTimeOut(const std::string& network) {
    if (timeOut_) timers_->cancel(timeOut_);
    timeOutOwner_ = network;
    // Untracked, as the cycle timer: the play scene's cancel-all must not end them.
    timeOut_ = after(
        kRequestTimeOutMs, [network](GVBanner& banner) { banner.handleResult(false, network); },
        false);
}

void GVBanner::hideBanner() {
    // Requests are marked, not erased, because their answers may still come. Until then states_ is
    // not empty and a new show has to wait.
    for (auto& [name, state] : states_) state = RequestState::Canceled;
    if (cycleTimer_) {
        timers_->cancel(cycleTimer_);
        cycleTimer_.reset();
    }
    if (shown_) {
        const auto module = networks_.find(current_);
        // The popup is checked first because it belongs to the banner and not to the adapter's
        // module.
        if (popupOpen_) {
            platform::nativeGlobal()->get("cancelWebPopup").call();
            popupOpen_ = false;
        } else if (module && module->fields.isQuorvex) {
            module->hideAd();
        } else if (module) {
            module->hideBanner();
        }
    }
    shown_ = false;
    scriptHidden_ = true;
    pending_.reset();
}

// Results ---------------------------------------------------------------------------------------

void GVBanner::handleResult(bool success, const std::optional<std::string>& network) {
    // A report without a name is credited to the network asked last.
    const std::string name = network ? *network : current_;
    const auto state = requestState(name);
    // Only the outstanding request's own outcome ends its time-out: a late answer of another
    // network must not leave the rotation waiting for one that may never come.
    if (timeOut_ && name == timeOutOwner_) {
        timers_->cancel(timeOut_);
        timeOut_.reset();
    }
    // The state is captured now, while the request stays in states_ for the short delay. A show
    // made in between therefore becomes pending, and handleFailure picks it up.
    if (!success) {
        // Untracked too, so that a cancel-all in between cannot leave the network cancelled for
        // good.
        after(
            kFailureDelayMs, [name, state](GVBanner& banner) { banner.handleFailure(name, state); },
            false);
        return;
    }
    tried_.clear();
    if (!state) {
        platform::print(kLateResponse);
        return;
    }
    // Must go before any new show, which would otherwise find the request outstanding and only
    // queue itself.
    states_.erase(name);
    // The banner was still wanted, so it stays for the period: 30 seconds become a timer of 30000
    // ms.
    if (*state == RequestState::Waiting) {
        if (cyclingPeriod_ > 0) {
            cycleTimer_ = after(
                cyclingPeriod_ * 1000, [](GVBanner& banner) { banner.cycle(); }, false);
        }
        return;
    }
    // The request was cancelled while outstanding, so what arrived is hidden again. The waiting
    // name is taken out first because hideBanner clears pending_.
    const auto pending = std::exchange(pending_, std::nullopt);
    hideBanner();
    if (pending) showBanner(*pending);
}

void GVBanner::handleFailure(const std::string& network, std::optional<RequestState> state) {
    // Taken before hideBanner, which clears it. That call also marks the remaining requests
    // Canceled, so the choice below relies on the state passed in.
    const auto pending = std::exchange(pending_, std::nullopt);
    hideBanner();
    if (!state) return;
    states_.erase(network);
    // A waiting show takes precedence over backfilling, and a request that was cancelled is not
    // replaced.
    if (pending) {
        showBanner(*pending);
    } else if (*state == RequestState::Waiting) {
        backfill();
    }
}

void GVBanner::backfill() {
    std::optional<std::string> chosen;
    // Starting at infinity lets the first eligible network in. With eligible priorities 1, 1 and 2
    // the second network is chosen; a priority of 0 or less opts out of backfilling.
    double best = std::numeric_limits<double>::infinity();
    for (const auto& [name, module] : networks_.all()) {
        const double priority = module->fields.bannerBackfillPriority;
        const bool tried = std::find(tried_.begin(), tried_.end(), name) != tried_.end();
        if (name == current_ || tried || priority <= 0) continue;
        // Among equal priorities the last one met wins.
        if (priority <= best) {
            best = priority;
            chosen = name;
        }
    }
    // With no network left the list is emptied for the next round and no timer is started, so the
    // rotation rests until showBanner is called again.
    if (!chosen) {
        tried_.clear();
        return;
    }
    tried_.push_back(*chosen);
    showBanner(*chosen);
}

void GVBanner::cycle() {
    cycleTimer_.reset();
    hideBanner();
    showBanner();
}

// Script answers and the popup ----------------------------------------------------------------

void GVBanner::onAnswer(const TablePtr& answer) {
    const auto source = answer->string("source");
    if (!answer->truthy("available")) {
        handleResult(false, source);
        return;
    }
    // Settles the request before anything is displayed: if it was cancelled and nothing is
    // pending, hideBanner runs in here and sets scriptHidden_, which stops the page below.
    handleResult(true, source);
    double left = x_;
    double top = y_;
    // Moves from the anchor point to the popup's top left corner. With position (160, 480) and
    // anchor (0.5, 1), a 320 x 50 popup lands at (0, 430).
    if (anchor_) {
        left -= anchor_->dx * kScriptAdWidth;
        top -= anchor_->dy * kScriptAdHeight;
    }
    std::string page;
    if (const auto html = answer->string("htmlContent")) {
        page = insertStyleBlock(*html);
    } else {
        page = imageLinkPage(answer->stringOr("imageUrl", ""), answer->stringOr("adUrl", ""),
                             Quorvex::viewportMetaTagForPlatform());
    }
    // Nothing is shown once the banner has been hidden since a script adapter was last asked.
    if (scriptHidden_) return;
    showPage(page, left, top);
}

void GVBanner::showPage(const std::string& page, double left, double top) {
    auto& runtime = platform::Runtime::current();
    const auto& folders = runtime.service<platform::Folders>();
    // Each ad overwrites the same file in the temporary folder, which is also the popup's base
    // URL, so the bare file name is enough as address. The seconds in the query make that address
    // change between ads.
    const auto file =
        platform::Files::pathIn(folders, kPageFile, platform::Folders::Base::Temporary);
    if (const auto problem = platform::Files::writeText(file, page)) {
        platform::print("GVBanner :: Warning :: The ad page could not be written: " + *problem);
        return;
    }
    const std::weak_ptr<GVBanner> weak = self();
    auto options = Table::of({{"baseUrl", folders.temporaryDirectory().string()},
                              {"hasBackground", false},
                              {"autoCancel", false}});
    options->set("urlRequest", makeFunction([weak](const Args& args) {
                     auto banner = weak.lock();
                     const auto event = arg(args, 0).toTable();
                     return Value(banner && event && banner->onLink(event->stringOr("url", "")));
                 }));
    const std::string address =
        std::string(kPageFile) + "?" + std::to_string(runtime.epochSeconds());
    platform::nativeGlobal()
        ->get("showWebPopup")
        .call({left, top, kScriptAdWidth, kScriptAdHeight, address, options});
    popupOpen_ = true;
    shown_ = true;
}

bool GVBanner::onLink(const std::string& url) {
    // The page itself has a file URL and is let through. Other URLs are refused to the popup and
    // opened by the system once this listener has returned; that timer is tracked, so unlike the
    // rotation's timers a cancel-all can drop it.
    if (url.starts_with("file://")) return true;
    after(
        kLinkDelayMs,
        [url](GVBanner&) {
            platform::Runtime::current().service<platform::SystemServices>().openURL(url);
        },
        true);
    return false;
}

}  // namespace gv
